// Reading: the tokenizer, the reversal of script includes back into object tags, and the pairing
// of end tags with start tags into the tree.
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>

#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "markup/mlscript.h"
#include "markup/mltext.h"

using mltext::CharLen;

namespace {

bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// A value read in single quotes that holds a double quote is in the form our writer uses for such
// values: "&" and "'" stand as "&amp;" and "&#39;". Any other single-quoted value is kept as read.
std::string DecodeSingleQuotedValue(const std::string& value) {
  if (value.find('"') == std::string::npos || value.find('&') == std::string::npos) return value;
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size();) {
    if (value.compare(i, 5, "&#39;") == 0) {
      out += '\'';
      i += 5;
    } else if (value.compare(i, 5, "&amp;") == 0) {
      out += '&';
      i += 5;
    } else {
      std::size_t n = mltext::CharLenAt(value, i);
      out.append(value, i, n);
      i += n;
    }
  }
  return out;
}

TAG_TOKEN TagToken(std::string name, int start, MLManagerC::AttrList attrs) {
  TAG_TOKEN t;
  t.kind = 0;
  t.name = std::move(name);
  t.start = start;
  t.attrs = std::move(attrs);
  return t;
}

const MLManagerC::TAG_ATTR* FirstAttr(const MLManagerC::AttrList& attrs, std::string_view name) {
  for (const auto& a : attrs) {
    if (EqualsNoCaseMb(a.name, name)) return &a;
  }
  return nullptr;
}

}  // namespace

struct MLManagerC::ParseState {
  const char* begin = nullptr;
  const char* pos = nullptr;
  std::string folder;
  bool after_placeholder = false;
  bool in_body = false;
  bool div_with_id = false;
  bool last_read_is_text = false;  // the last token read is named "text"
  long last_text_token = -1;       // index of the last text token in the token list
  std::size_t fail_offset = 0;
};

// ---- Tokenizer steps ----------------------------------------------------------------------------

bool MLManagerC::IsSpace(const char* pos) { return pos != nullptr && IsSpaceByte(*pos); }

bool MLManagerC::IsTagEnd(const char* pos) {
  return pos != nullptr && (*pos == '>' || (*pos == '/' && pos[1] == '>'));
}

bool MLManagerC::SkipSpace(const char*& pos) {
  const char* start = pos;
  while (IsSpaceByte(*pos)) ++pos;
  return pos != start;
}

void MLManagerC::SkipTagEnd(const char*& pos) {
  if (*pos == '>') {
    ++pos;
  } else if (*pos == '/' && pos[1] == '>') {
    pos += 2;
  }
}

void MLManagerC::ReadTagName(const char*& pos, std::string& name) {
  if (pos[0] == '!' && pos[1] == '-' && pos[2] == '-') {
    name = "!--";
    pos += 3;
    return;
  }
  const char* start = pos;
  while (*pos != '\0' && !IsSpace(pos) && !IsTagEnd(pos)) pos += CharLen(pos);
  name.assign(start, pos);
}

void MLManagerC::ReadQuoted(const char*& pos, std::string& value) {
  const char quote = *pos++;
  value.clear();
  while (*pos != '\0' && *pos != quote) {
    int n = CharLen(pos);
    if (n == 1 && (*pos == '\r' || *pos == '\n')) {
      ++pos;
      continue;
    }
    value.append(pos, n);
    pos += n;
  }
  if (*pos == quote) ++pos;
}

void MLManagerC::ReadAttribute(const char*& pos, std::string& name, int& has_value, std::string& value,
                               int& quoted) {
  name.clear();
  value.clear();
  has_value = 0;
  quoted = 1;
  const char* start = pos;
  while (*pos != '\0' && *pos != '=' && !IsTagEnd(pos) && !IsSpace(pos)) pos += CharLen(pos);
  name.assign(start, pos);
  SkipSpace(pos);
  if (*pos != '=') return;
  ++pos;
  SkipSpace(pos);
  has_value = 1;
  if (*pos == '"' || *pos == '\'') {
    const bool single = *pos == '\'';
    ReadQuoted(pos, value);
    if (single) value = DecodeSingleQuotedValue(value);
  } else if (*pos == '\0') {
    quoted = 0;
  } else {
    start = pos;
    while (*pos != '\0' && !IsTagEnd(pos) && !IsSpace(pos)) pos += CharLen(pos);
    value.assign(start, pos);
    quoted = 0;
  }
}

bool MLManagerC::ReadTag(const char*& pos, std::string& name, int& start, AttrList& attrs) {
  name.clear();
  start = 1;
  attrs.clear();
  if (pos == nullptr || *pos != '<') return false;
  const char* p = pos + 1;
  ReadTagName(p, name);
  if (!name.empty() && name[0] == '/') {
    start = 0;
    name.erase(0, 1);
  }
  if (name == "!--") {
    const char* end = p;
    while (*end != '\0' && !(end[0] == '-' && end[1] == '-' && end[2] == '>')) end += CharLen(end);
    if (*end == '\0') return false;
    attrs.push_back(TAG_ATTR{RemoveChar(std::string_view(p, end - p), '\r'), 0, "", 1});
    pos = end + 3;
    return true;
  }
  SkipSpace(p);
  while (*p != '\0' && !IsTagEnd(p)) {
    TAG_ATTR a;
    ReadAttribute(p, a.name, a.has_value, a.value, a.quoted);
    SkipSpace(p);
    attrs.push_back(std::move(a));
  }
  SkipTagEnd(p);
  pos = p;
  return true;
}

// ---- Parse --------------------------------------------------------------------------------------

bool MLManagerC::Parse(std::string_view text, const std::string& folder) {
  tokens_.clear();
  token_end_.clear();
  const std::size_t nul = text.find('\0');
  // The scanner relies on a terminating NUL; a NUL inside the data ends the text there.
  const std::string buffer(text.substr(0, nul));
  // At least one token per "<": room for them up front spares the list most of its regrowth.
  std::size_t tags = 0;
  for (const char* p = buffer.c_str(); (p = std::strchr(p, '<')) != nullptr; ++p) ++tags;
  tokens_.reserve(tags + 16);
  ParseState st;
  st.begin = buffer.c_str();
  st.pos = st.begin;
  st.folder = folder;
  while (*st.pos != '\0') {
    if (*st.pos == '<') {
      if (!TagStep(st)) {
        read_result_ = {MarkupStop::kCommentNotClosed, st.fail_offset};
        return false;
      }
    } else {
      TextStep(st);
    }
  }
  read_result_ = {nul == std::string_view::npos ? MarkupStop::kEndOfText : MarkupStop::kNulByte,
                  static_cast<std::size_t>(st.pos - st.begin)};
  return true;
}

bool MLManagerC::TagStep(ParseState& st) {
  const char* tag_start = st.pos;
  std::string name;
  int start = 1;
  AttrList attrs;
  if (!ReadTag(st.pos, name, start, attrs)) {
    st.fail_offset = static_cast<std::size_t>(tag_start - st.begin);
    return false;
  }
  // A "br" right after a stand-in picture belongs to the picture and goes with it.
  if (st.after_placeholder && EqualsNoCaseMb(name, "br")) {
    SkipSpace(st.pos);
    st.after_placeholder = false;
    return true;
  }
  if (st.in_body && EqualsNoCaseMb(name, "script") && ReverseScriptInclude(st, attrs)) return true;
  if (EqualsNoCaseMb(name, "body")) st.in_body = start == 1;

  st.last_read_is_text = EqualsNoCaseMb(name, "text");
  if (IsPlaceholderImage(name, attrs)) {
    SkipSpace(st.pos);
    st.after_placeholder = true;
    return true;
  }
  st.after_placeholder = false;

  // A DIV with an ID whose end tag follows at once gets an empty text, which keeps it on one line
  // when written.
  if (EqualsNoCaseMb(name, "DIV")) {
    if (start == 1) {
      st.div_with_id = FirstAttr(attrs, "ID") != nullptr;
    } else if (st.div_with_id) {
      TAG_TOKEN empty;
      empty.kind = 1;
      st.last_text_token = static_cast<long>(tokens_.size());
      tokens_.push_back(std::move(empty));
      st.div_with_id = false;
    }
  } else {
    st.div_with_id = false;
  }
  tokens_.push_back(TagToken(std::move(name), start, std::move(attrs)));
  SkipSpace(st.pos);
  return true;
}

void MLManagerC::TextStep(ParseState& st) {
  st.div_with_id = false;
  // White space is never the trail byte of a double-byte character, so trimming by bytes is safe.
  std::string text;
  const char* p = st.pos;
  while (*p != '\0' && *p != '<') {
    if (*p == '\r' || *p == '\n') {
      if (*p == '\r' && p[1] == '\n' && st.last_read_is_text) {
        text += '\n';
        p += 2;
        continue;
      }
      while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
      ++p;
      if (st.last_read_is_text) continue;
      text += ' ';
      while (IsSpaceByte(*p)) ++p;
      continue;
    }
    // A run of ordinary characters is taken as it stands.
    const char* run = p;
    while (*p != '\0' && *p != '<' && *p != '\r' && *p != '\n') p += CharLen(p);
    text.append(run, p);
  }
  st.pos = p;
  while (!text.empty() && IsWhiteSpace(text.back())) text.pop_back();
  std::size_t lead = 0;
  while (lead < text.size() && IsWhiteSpace(text[lead])) ++lead;
  if (lead > 0) text.erase(0, lead);
  if (text.find('&') != std::string::npos) text = DecodeEntities(text);

  if (st.after_placeholder && !tokens_.empty()) {
    // The text around a stand-in picture is one text: join it to the text before the picture.
    if (st.last_text_token >= 0) tokens_[static_cast<std::size_t>(st.last_text_token)].name += text;
    return;
  }
  st.last_read_is_text = EqualsNoCaseMb(text, "text");
  TAG_TOKEN t;
  t.kind = 1;
  t.name = std::move(text);
  st.last_text_token = static_cast<long>(tokens_.size());
  tokens_.push_back(std::move(t));
}

// ---- Script-include reversal --------------------------------------------------------------------

bool MLManagerC::ReverseScriptInclude(ParseState& st, const AttrList& attrs) {
  const TAG_ATTR* src = FirstAttr(attrs, "src");
  // Only a script in the page's own folder is read: a name from the page never leads elsewhere.
  if (src == nullptr || st.folder.empty() || !mlscript::IsPlainFileName(src->value)) return false;
  const std::string& file = src->value;
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || !EqualsNoCaseMb(std::string_view(file).substr(dot), ".js")) return false;
  std::string bytes;
  if (!script_reader_(st.folder + file, bytes)) return false;

  std::string base = file.substr(0, dot);
  std::vector<TAG_TOKEN> found;
  bool inside_object = false;
  bool after_tag_line = false;
  int open_objects = 0;  // applets and objects opened in this file and not yet closed

  // Reads the tag at `p` (NUL-terminated text) and keeps it; false when no tag reads there.
  auto take_tag = [&](const char* p) -> bool {
    std::string name;
    int start = 1;
    AttrList tag_attrs;
    if (!ReadTag(p, name, start, tag_attrs)) return false;
    const bool is_object = EqualsNoCaseMb(name, "object");
    if (is_object) inside_object = start == 1;
    if (is_object || EqualsNoCaseMb(name, "applet")) {
      open_objects = start == 1 ? open_objects + 1 : (open_objects > 0 ? open_objects - 1 : 0);
    }
    if (EqualsNoCaseMb(name, "param") && inside_object) {
      for (const TAG_ATTR& a : tag_attrs) {
        if (EqualsNoCaseMb(a.name, "name") && EqualsNoCaseMb(a.value, "id")) return true;
      }
    }
    if (EqualsNoCaseMb(name, "embed")) {
      if (const TAG_ATTR* id = FirstAttr(tag_attrs, "id")) {
        base = id->value;
      } else {
        tag_attrs.push_back(TAG_ATTR{"id", 1, base, 1});
      }
    }
    found.push_back(TagToken(std::move(name), start, std::move(tag_attrs)));
    return true;
  };

  // A text or another tag inside an applet or object (fallback content) is a line of its own.
  auto take_piece = [&](const std::string& content) -> bool {
    const std::size_t b = mltext::SkipBlanks(content);
    if (b < content.size() && content[b] == '<') return take_tag(content.c_str() + b);
    TAG_TOKEN t;
    t.kind = 1;
    t.name = DecodeEntities(TrimWhite(content));
    found.push_back(std::move(t));
    return true;
  };

  static constexpr std::string_view kObjectStarts[] = {"<embed ", "<applet ", "<object "};
  static constexpr std::string_view kObjectParts[] = {"<param ", "</applet>", "</object>"};
  std::size_t line_start = 0;
  while (line_start < bytes.size()) {
    std::size_t line_end = bytes.find('\n', line_start);
    if (line_end == std::string::npos) line_end = bytes.size();
    std::string_view raw(bytes.data() + line_start, line_end - line_start);
    line_start = line_end + 1;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);

    std::string content;
    const bool js = mlscript::ReadDocumentWrite(raw, content);
    std::string_view line = js ? std::string_view(content) : raw;
    std::size_t at = std::string_view::npos;
    for (std::string_view w : kObjectStarts) {
      if ((at = mltext::FindNoCase(line, w)) != std::string_view::npos) break;
    }
    if (at == std::string_view::npos && after_tag_line) {
      for (std::string_view w : kObjectParts) {
        if ((at = mltext::FindNoCase(line, w)) != std::string_view::npos) break;
      }
    }
    if (at == std::string_view::npos) {
      if (!after_tag_line) continue;
      if (js && open_objects > 0 && take_piece(content)) continue;
      break;
    }
    after_tag_line = true;
    // The line ends after its last ">"; a tag with no ">" behind it runs to the line's end.
    const std::size_t gt = line.rfind('>');
    const std::string cut(line.substr(0, gt == std::string_view::npos || gt < at ? line.size() : gt + 1));
    if (!take_tag(cut.c_str() + at)) break;
  }
  if (found.empty()) return false;

  for (TAG_TOKEN& t : found) {
    if (t.kind == 1) st.last_text_token = static_cast<long>(tokens_.size());
    tokens_.push_back(std::move(t));
  }
  st.last_read_is_text = EqualsNoCaseMb(tokens_.back().name, "text");
  st.div_with_id = false;
  SkipSpace(st.pos);
  // The writer puts the end tag right behind every include; it goes with the include.
  if (*st.pos == '<') {
    const char* p = st.pos;
    std::string name;
    int start = 1;
    AttrList end_attrs;
    if (ReadTag(p, name, start, end_attrs) && start == 0 && EqualsNoCaseMb(name, "script")) {
      st.pos = p;
      SkipSpace(st.pos);
    }
  }
  return true;
}

// ---- Tree ---------------------------------------------------------------------------------------

void MLManagerC::BuildTree() {
  // Every end tag closes the nearest still-open start tag of its name at the top level and takes
  // everything after it as children. Open start tags are kept per lower-cased name, and all of
  // them in order, so the nearest match is found without scanning back over the list.
  std::vector<std::unique_ptr<TAG_NODE>> incoming = std::move(nodes_);
  nodes_.clear();
  nodes_.reserve(incoming.size() + tokens_.size());
  std::unordered_map<std::string, std::vector<std::size_t>> open_by_name;
  std::vector<std::pair<std::size_t, std::vector<std::size_t>*>> open_in_order;

  auto place = [&](std::unique_ptr<TAG_NODE> node) {
    if (node->kind == 0 && node->start == 0) {
      auto it = open_by_name.find(ToLowerMb(node->name));
      if (it != open_by_name.end() && !it->second.empty()) {
        const std::size_t j = it->second.back();
        while (!open_in_order.empty() && open_in_order.back().first >= j) {
          open_in_order.back().second->pop_back();
          open_in_order.pop_back();
        }
        TAG_NODE* element = nodes_[j].get();
        element->kind = 2;
        for (std::size_t k = j + 1; k < nodes_.size(); ++k) {
          nodes_[k]->parent = element;
          element->children.push_back(std::move(nodes_[k]));
        }
        nodes_.resize(j + 1);
        return;  // the end tag itself goes
      }
    } else if (node->kind == 0 && node->start == 1) {
      auto& stack = open_by_name[ToLowerMb(node->name)];
      stack.push_back(nodes_.size());
      open_in_order.emplace_back(nodes_.size(), &stack);
    }
    node->parent = nullptr;
    nodes_.push_back(std::move(node));
  };

  for (auto& node : incoming) place(std::move(node));
  // The token list is not read again before the next write rebuilds it: its tokens move into the
  // nodes instead of being copied.
  for (TAG_TOKEN& t : tokens_) place(std::make_unique<TAG_NODE>(std::move(t)));
  tokens_.clear();
  token_end_.clear();
}
