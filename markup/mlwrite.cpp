// Writing: the tree becomes a flat token list, the tokens become text pieces with line breaks
// after them by fixed rules and the inline-tag lists, and the pieces become the page's bytes.
#include <utility>

#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "markup/mltext.h"
#include "platform/fs/fs.h"

namespace {

// Length of `cursor <b> : <b> <value> <b> ;` (letters without case) at `i`, or 0 when it does not
// stand there whole. `semicolon` asks for the closing ";".
std::size_t CursorDeclAt(std::string_view s, std::size_t i, std::string_view value, bool semicolon) {
  if (!mltext::StartsWithNoCase(s, i, "cursor")) return 0;
  std::size_t k = i + 6;
  k = mltext::SkipBlanks(s, k);
  if (k >= s.size() || s[k] != ':') return 0;
  ++k;
  k = mltext::SkipBlanks(s, k);
  if (!mltext::StartsWithNoCase(s, k, value)) return 0;
  k += value.size();
  if (!semicolon) return k - i;
  k = mltext::SkipBlanks(s, k);
  if (k >= s.size() || s[k] != ';') return 0;
  return k + 1 - i;
}

// Browsers other than the old one know only "cursor:pointer": a style that asks for the hand gets
// the standard declaration in front, once. A value written without quotes gets it without the
// blank, which would end the value there and turn the rest into an attribute of its own.
std::string FixStyleCursor(std::string written, bool quoted) {
  std::size_t hand = std::string::npos;
  for (std::size_t i = 0; i < written.size(); i += mltext::CharLenAt(written, i)) {
    if (CursorDeclAt(written, i, "pointer", false) != 0) return written;
    if (hand == std::string::npos && CursorDeclAt(written, i, "hand", true) != 0) hand = i;
  }
  if (hand != std::string::npos) written.insert(hand, quoted ? "cursor:pointer; " : "cursor:pointer;");
  return written;
}

// Whether a tag stands in an inline-tag list: a start tag under its name, an end tag under "/"
// and its name.
bool InTagList(const std::vector<std::string>& list, const TAG_TOKEN& t) {
  for (const std::string& entry : list) {
    if (t.start != 0) {
      if (EqualsNoCaseMb(entry, t.name)) return true;
    } else if (!entry.empty() && entry[0] == '/' && EqualsNoCaseMb(std::string_view(entry).substr(1), t.name)) {
      return true;
    }
  }
  return false;
}

}  // namespace

void MLManagerC::Flatten(const std::vector<std::unique_ptr<TAG_NODE>>& list, int break_allowed) {
  // Explicit stack: one frame per open element, so nesting depth costs no call stack.
  struct Frame {
    const std::vector<std::unique_ptr<TAG_NODE>>* list;
    std::size_t next;
    int flag;              // break flag of the tokens of this list
    long start_token;      // the element's start token, -1 for the outer list
    const TAG_NODE* node;  // the element, null for the outer list
    int end_flag;          // break flag of the element's end token
  };
  std::vector<Frame> stack;
  stack.push_back(Frame{&list, 0, break_allowed, -1, nullptr, 0});
  token_end_.resize(tokens_.size(), -1);
  while (!stack.empty()) {
    Frame& f = stack.back();
    if (f.next == f.list->size()) {
      if (f.node != nullptr) {
        TAG_TOKEN end;
        end.kind = 0;
        end.name = f.node->name;
        end.start = 0;
        end.break_flag = f.end_flag;
        token_end_[static_cast<std::size_t>(f.start_token)] = static_cast<long>(tokens_.size());
        tokens_.push_back(std::move(end));
        token_end_.push_back(-1);
      }
      stack.pop_back();
      continue;
    }
    const TAG_NODE* node = (*f.list)[f.next++].get();
    TAG_TOKEN t;
    t.kind = node->kind == 2 ? 0 : node->kind;
    t.name = node->name;
    t.text_flag = node->text_flag;
    t.start = node->kind == 2 ? 1 : node->start;
    t.attrs = node->attrs;
    if (node->kind == 2) {
      // An element whose only child is a text stays on one line with it.
      const bool single = node->children.size() == 1 && node->children.front()->kind == 1;
      t.break_flag = (f.flag == 1 && !single) ? 1 : 0;
      const long start_token = static_cast<long>(tokens_.size());
      const int inner = t.break_flag;
      const int end_flag = f.flag;
      tokens_.push_back(std::move(t));
      token_end_.push_back(-1);
      stack.push_back(Frame{&node->children, 0, inner, start_token, node, end_flag});
    } else {
      t.break_flag = f.flag;
      tokens_.push_back(std::move(t));
      token_end_.push_back(-1);
    }
  }
}

std::string MLManagerC::FormatTag(const std::string& name, int start, const AttrList& attrs) {
  if (name == "!--") return std::string();
  std::string out = "<";
  if (start == 0) out += '/';
  out += name;
  for (const TAG_ATTR& a : attrs) {
    out += ' ';
    out += a.name;
    if (a.has_value == 0) continue;
    std::string written = "=";
    written += a.quoted != 0 ? mltext::QuoteAttributeValue(a.value) : a.value;
    if (EqualsNoCaseMb(a.name, "style")) written = FixStyleCursor(std::move(written), a.quoted != 0);
    out += written;
  }
  out += '>';
  return out;
}

bool MLManagerC::Serialize(std::vector<std::string>& pieces) const {
  pieces.clear();
  pieces.reserve(tokens_.size());

  for (std::size_t i = 0; i < tokens_.size(); ++i) {
    const TAG_TOKEN& t = tokens_[i];
    std::string piece;
    if (t.kind == 1) {
      piece = EncodeEntities(t.name);
    } else if (t.name == "!--") {
      piece = "<!--";
      if (!t.attrs.empty()) piece += t.attrs.front().name;
      piece += "-->";
    } else {
      piece = FormatTag(t.name, t.start, t.attrs);
    }
    bool line_break = t.break_flag != 0;
    if (t.kind == 0 && (InTagList(no_break_after_, t) || IsPlaceholderImage(t.name, t.attrs))) line_break = false;
    if (i + 1 < tokens_.size()) {
      const TAG_TOKEN& next = tokens_[i + 1];
      if (next.kind == 0 && (InTagList(no_break_before_, next) || IsPlaceholderImage(next.name, next.attrs))) {
        line_break = false;
      }
    }
    if (line_break) piece += '\n';
    pieces.push_back(std::move(piece));
  }
  return true;
}

void MLManagerC::TreePieces(std::vector<std::string>& pieces) {
  tokens_.clear();
  token_end_.clear();
  Flatten(nodes_, 1);
  Serialize(pieces);
}

void MLManagerC::BuildPageBytes(const std::string& folder, std::string& page, std::vector<SCRIPT_FILE>& scripts) {
  std::vector<std::string> pieces;
  TreePieces(pieces);
  ConvertObjectTags(pieces, folder, scripts);
  // As a text file is written: every piece without its CR bytes, each LF as CR LF.
  std::string text;
  std::size_t size = 0;
  for (const std::string& piece : pieces) size += piece.size();
  text.reserve(size);
  for (const std::string& piece : pieces) text += piece;
  page = platform::fs::ToTextMode(RemoveCarriageReturns(text));
}
