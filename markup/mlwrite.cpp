// Writing: the tree is walked in document order as a stream of tokens (a start tag, a text, an end
// tag), each token becomes its piece of text with a line break after it by fixed rules and the
// inline-tag lists, and each piece goes straight into the page's one buffer as a text file is
// written (CR bytes left out, each LF as CR LF). Objects after the body start tag (embed, applet,
// object) go into script files of "document.write" lines, with an include in their place.
#include <cstring>
#include <utility>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/mlblocks.h"
#include "markup/mlmanager.h"
#include "markup/mlscript.h"
#include "markup/mltext.h"
#include "platform/memory/memory.h"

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

// Whether "cursor" stands anywhere in the bytes, letters without case. A place that starts a
// character is also a place in the bytes, so without one here there is none by characters either.
bool MayHoldCursor(std::string_view s) {
  for (std::size_t i = 0; i + 6 <= s.size(); ++i) {
    if ((s[i] == 'c' || s[i] == 'C') && mltext::StartsWithNoCase(s, i, "cursor")) return true;
  }
  return false;
}

// Browsers other than the old one know only "cursor:pointer": a style that asks for the hand gets
// the standard declaration in front, once. A value written without quotes gets it without the
// blank, which would end the value there and turn the rest into an attribute of its own.
void FixStyleCursor(std::string& written, bool quoted) {
  if (!MayHoldCursor(written)) return;
  std::size_t hand = std::string::npos;
  for (std::size_t i = 0; i < written.size(); i += mltext::CharLenAt(written, i)) {
    if (CursorDeclAt(written, i, "pointer", false) != 0) return;
    if (hand == std::string::npos && CursorDeclAt(written, i, "hand", true) != 0) hand = i;
  }
  if (hand != std::string::npos) written.insert(hand, quoted ? "cursor:pointer; " : "cursor:pointer;");
}

// An attribute as the writer puts it behind a tag's name.
void AppendAttribute(std::string& out, std::string_view name, int has_value, std::string_view value, int quoted) {
  out += ' ';
  out += name;
  if (has_value == 0) return;
  if (mlscan::NameIs(name, "style")) {
    std::string written = "=";
    written += quoted != 0 ? mltext::QuoteAttributeValue(value) : std::string(value);
    FixStyleCursor(written, quoted != 0);
    out += written;
  } else if (quoted == 0) {
    out += '=';
    out += value;
  } else if (value.find('"') == std::string_view::npos) {
    out += "=\"";
    out += value;
    out += '"';
  } else {
    out += '=';
    out += mltext::QuoteAttributeValue(value);
  }
}

// The tag of a piece (after its leading blanks and TABs); false when the piece holds no tag.
bool ReadPieceTag(std::string_view piece, std::string& name, int& start, MLManagerC::AttrList& attrs) {
  const std::string text(piece);
  const char* p = text.c_str() + mltext::SkipBlanks(text);
  return MLManagerC::ReadTag(p, name, start, attrs);
}

// A quick look before the full read: whether the piece starts with one of the start tags that the
// conversion acts on.
bool MayHoldObjectTag(std::string_view piece) {
  const std::size_t b = mltext::SkipBlanks(piece);
  if (b >= piece.size() || piece[b] != '<') return false;
  for (std::string_view name : {"div", "embed", "applet", "object"}) {
    if (mltext::StartsWithNoCase(piece, b + 1, name)) return true;
  }
  return false;
}

// Value of the last attribute of that name ("" when none); `found` tells whether there was one.
std::string LastValue(const MLManagerC::AttrList& attrs, std::string_view name, bool* found = nullptr) {
  std::string value;
  if (found != nullptr) *found = false;
  for (const auto& a : attrs) {
    if (EqualsNoCaseMb(a.name, name)) {
      value = a.value;
      if (found != nullptr) *found = true;
    }
  }
  return value;
}

// The piece without trailing white space and without leading blanks and TABs.
std::string ScriptLineText(std::string_view piece) {
  const std::string text = TrimWhiteRight(piece);
  return text.substr(mltext::SkipBlanks(text));
}

std::string AttrText(std::string_view name, std::string_view value) {
  std::string out(name);
  out += '=';
  out += mltext::QuoteAttributeValue(value);
  return out;
}

// The script lines of an embed: an object element around it when its file's extension has a row
// in the object table.
std::string EmbedScriptLines(std::string_view start_piece, const std::vector<MLManagerC::HTML_OBJECT>& table) {
  const std::string piece = ScriptLineText(start_piece);
  std::string name;
  int start = 1;
  MLManagerC::AttrList attrs;
  ReadPieceTag(piece, name, start, attrs);
  std::string file, width, height;
  MLManagerC::AttrList params;
  for (const MLManagerC::TAG_ATTR& a : attrs) {
    if (EqualsNoCaseMb(a.name, "src")) {
      file = a.value;
    } else if (EqualsNoCaseMb(a.name, "width")) {
      width = a.value;
    } else if (EqualsNoCaseMb(a.name, "height")) {
      height = a.value;
    } else {
      params.push_back(a);
    }
  }
  const MLManagerC::HTML_OBJECT* row = &table.front();
  const std::string ext = GetPathExtension(file);
  for (std::size_t r = 1; r < table.size() && row == &table.front(); ++r) {
    if (FindStringInArray(table[r].extensions, ext, true) >= 0) row = &table[r];
  }
  std::string lines;
  if (row->name.empty()) return mlscript::DocumentWriteLine(piece);
  lines += mlscript::DocumentWriteLine("<object " + AttrText("id", row->name) + " " + AttrText("width", width) + " " +
                                       AttrText("height", height) + " " + AttrText("classid", row->classid) + " " +
                                       AttrText("type", row->type) + ">");
  lines += mlscript::DocumentWriteLine("<param " + AttrText("name", row->source_key) + " " + AttrText("value", file) + ">");
  for (const MLManagerC::TAG_ATTR& p : params) {
    lines += mlscript::DocumentWriteLine("<param " + AttrText("name", p.name) + " " +
                                         AttrText("value", p.has_value != 0 ? p.value : "") + ">");
  }
  lines += mlscript::DocumentWriteLine(piece);
  lines += mlscript::DocumentWriteLine("</object>");
  return lines;
}

}  // namespace

// ---- The text of one tag ------------------------------------------------------------------------

std::string MLManagerC::FormatTag(const std::string& name, int start, const AttrList& attrs) {
  if (name == "!--") return std::string();
  std::string out = "<";
  if (start == 0) out += '/';
  out += name;
  for (const TAG_ATTR& a : attrs) AppendAttribute(out, a.name, a.has_value, a.value, a.quoted);
  out += '>';
  return out;
}

// ---- The writer ---------------------------------------------------------------------------------

class MLManagerC::PageWriter {
 public:
  PageWriter(MLManagerC& ml, const std::string& folder, std::string* page, std::vector<SCRIPT_FILE>& scripts)
      : ml_(ml), folder_(folder), page_(page), scripts_(scripts) {
    if (!ml_.inline_table_) ml_.inline_table_ = std::make_unique<InlineTagTable>(ml_.no_break_before_, ml_.no_break_after_);
    table_ = ml_.inline_table_.get();
    if (page_ != nullptr) objects_ = &ml_.GetObjectTable();
    stack_.push_back(Frame{&ml_.nodes_, 0, 1, nullptr, 0});
  }

  void Run() {
    Token current;
    bool have = NextToken(current);
    while (have) {
      Token next;
      const bool have_next = NextToken(next);
      const bool line_break = PageLineBreak(current, have_next ? &next : nullptr,
                                            LineBreakAfter(current, have_next ? &next : nullptr));
      if (page_ != nullptr && span_ == nullptr) {
        // Most pieces go to the page as they are: each is made where it will stay, at the page's
        // end, and taken back out only when it goes elsewhere or needs its line ends changed.
        const std::size_t mark = page_->size();
        const bool line_ends = AppendPiece(current, *page_);
        if (line_break) page_->push_back('\n');
        // A text tells whether it holds a line end as it is encoded; a tag is looked at again.
        if (line_ends || !TakeInPlace(mark, current.kind() != 1)) {
          piece_.assign(*page_, mark, std::string::npos);
          page_->resize(mark);
          Take(current);
        }
      } else {
        piece_.clear();
        AppendPiece(current, piece_);
        if (line_break) piece_ += '\n';
        Take(current);
      }
      current = next;
      have = have_next;
    }
  }

 private:
  // A start tag or text (`end` false) or the end tag of an element with children (`end` true).
  struct Token {
    const TAG_NODE* node = nullptr;
    bool end = false;
    int break_flag = 1;

    int kind() const { return end || node->kind == 2 ? 0 : node->kind; }
    int start() const { return end ? 0 : (node->kind == 2 ? 1 : node->start); }
    // The start tag of an element with children: its end token closes a span.
    bool opens() const { return !end && node->kind == 2; }
  };

  // One open list of children: `flag` is the break flag of its tokens; the element's end token
  // gets `end_flag`.
  struct Frame {
    const NodeChildren* list;
    std::size_t next;
    int flag;
    const TAG_NODE* element;
    int end_flag;
  };

  bool NextToken(Token& token) {
    while (!stack_.empty()) {
      Frame& f = stack_.back();
      if (f.next == f.list->size()) {
        const Frame done = f;
        stack_.pop_back();
        if (done.element != nullptr) {
          token = Token{done.element, true, done.end_flag};
          return true;
        }
        continue;
      }
      const TAG_NODE* node = (*f.list)[f.next++].get();
      if (node->kind == 2) {
        // An element whose only child is a text stays on one line with it.
        const bool single = node->children.size() == 1 && node->children.front()->kind == 1;
        const int flag = (f.flag == 1 && !single) ? 1 : 0;
        const int end_flag = f.flag;
        stack_.push_back(Frame{&node->children, 0, flag, node, end_flag});
        token = Token{node, false, flag};
        return true;
      }
      token = Token{node, false, f.flag};
      return true;
    }
    return false;
  }

  static bool IsComment(const Token& t) { return t.kind() == 0 && !t.end && t.node->name == "!--"; }
  static bool IsWords(const Token& t) { return t.kind() == 1 && !t.node->name.empty(); }
  static bool IsPlaceholder(const Token& t) { return !t.end && MLManagerC::IsPlaceholderImage(t.node); }

  bool LineBreakAfter(const Token& t, const Token* next) const {
    if (t.break_flag == 0) return false;
    if (t.kind() == 0 && (table_->Holds(1, t.start() == 0, t.node->name) || IsPlaceholder(t))) return false;
    if (next != nullptr && next->kind() == 0 &&
        (table_->Holds(0, next->start() == 0, next->node->name) || IsPlaceholder(*next))) {
      return false;
    }
    return true;
  }

  // In a page a line end between words shows as a blank. Inside pre and textarea it is content:
  // none is added there, and after the start tag only when the content starts with a line end,
  // which browsers and the reader drop right after that tag. A comment lies inside a line of words:
  // no line end joins it to a text beside it. `line_break` is what the rules outside would give.
  bool PageLineBreak(const Token& t, const Token* next, bool line_break) {
    if (ml_.mode_ != 1) return line_break;
    if (line_break && next != nullptr &&
        ((IsComment(t) && IsWords(*next)) || (IsWords(t) && IsComment(*next)))) {
      line_break = false;
    }
    if (t.kind() == 0 && (mlscan::NameIs(t.node->name, "pre") || mlscan::NameIs(t.node->name, "textarea"))) {
      if (t.start() == 1) {
        ++verbatim_;
        return next != nullptr && next->kind() == 1 && !next->node->name.empty() &&
               (next->node->name.front() == '\n' || next->node->name.front() == '\r');
      }
      if (verbatim_ > 0 && --verbatim_ == 0) return line_break;
    }
    return verbatim_ > 0 ? false : line_break;
  }

  // Appends the text of the token (without its line break) to `out`. True when a text appended
  // holds a CR or LF, which a text file is written with changed.
  bool AppendPiece(const Token& t, std::string& out) const {
    const TAG_NODE* node = t.node;
    if (t.kind() == 1) return AppendEncoded(node->name, out);
    AppendTag(t, out);
    return false;
  }

  void AppendTag(const Token& t, std::string& out) const {
    const TAG_NODE* node = t.node;
    if (node->name == "!--") {
      out += "<!--";
      if (!t.end && !node->attrs.empty()) out += node->attrs.front().name.view();
      out += "-->";
      return;
    }
    out += '<';
    if (t.start() == 0) out += '/';
    out += node->name.view();
    if (!t.end) {
      mlscan::ForEachAttr(node->attrs, [&out](std::string_view name, int has_value, std::string_view value, int quoted) {
        AppendAttribute(out, name, has_value, value, quoted);
        return false;
      });
    }
    out += '>';
  }

  // The text with the entities of the manager's mode. Every character the table knows is below
  // 0x40, never a trail byte, so the bytes are looked at one by one.
  // True when the text holds a CR or LF.
  bool AppendEncoded(std::string_view text, std::string& out) const {
    const int mode = ml_.mode_;
    if (mode != 1 && mode != 2) {
      out += text;
      return text.find_first_of("\r\n") != std::string_view::npos;
    }
    // The bytes that may become an entity, CR and LF are all below 0x40: one test sends every
    // other byte on.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text.data());
    bool line_ends = false;
    std::size_t run = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (bytes[i] >= 0x40) continue;
      std::string_view entity;
      switch (text[i]) {
        case '\r':
        case '\n':
          line_ends = true;
          break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '&': entity = "&amp;"; break;
        case '"': entity = "&quot;"; break;
        case ' ': entity = "&nbsp;"; break;
        case '\'':
          if (mode == 2) entity = "&apos;";
          break;
        default:
          break;
      }
      if (entity.empty()) continue;
      out.append(text, run, i - run);
      out += entity;
      run = i + 1;
    }
    out.append(text, run, std::string_view::npos);
    return line_ends;
  }

  // Takes the piece standing at the page's end from `mark` on, where it goes to the page with no
  // line end to change but its last (LF made CR LF). False when it must be taken out and go
  // through Take: it may start an object, or (looked for with `scan`) holds a CR or LF of its own.
  bool TakeInPlace(std::size_t mark, bool scan) {
    std::string& page = *page_;
    const std::string_view piece(page.data() + mark, page.size() - mark);
    const bool body_start = !after_body_ && mltext::StartsWithNoCase(piece, mltext::SkipBlanks(piece), "<body");
    if (after_body_ && MayHoldObjectTag(piece)) return false;
    const bool line_end = !piece.empty() && piece.back() == '\n';
    const std::size_t body = line_end ? piece.size() - 1 : piece.size();
    if (scan && (std::memchr(piece.data(), '\n', body) != nullptr || std::memchr(piece.data(), '\r', body) != nullptr)) {
      return false;
    }
    if (line_end) {
      page.back() = '\r';
      page.push_back('\n');
    }
    if (body_start) after_body_ = true;
    return true;
  }

  // As a text file is written: CR bytes left out, each LF as CR LF.
  void Emit(std::string_view piece) {
    if (page_ == nullptr) return;
    // Most pieces hold no CR and no LF but the line break at their end.
    const std::size_t body = !piece.empty() && piece.back() == '\n' ? piece.size() - 1 : piece.size();
    if (std::memchr(piece.data(), '\n', body) == nullptr && std::memchr(piece.data(), '\r', body) == nullptr) {
      page_->append(piece.data(), body);
      if (body != piece.size()) page_->append("\r\n", 2);
      return;
    }
    std::size_t run = 0;
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const char c = piece[i];
      if (c != '\r' && c != '\n') continue;
      page_->append(piece, run, i - run);
      if (c == '\n') page_->append("\r\n", 2);
      run = i + 1;
    }
    page_->append(piece, run, std::string_view::npos);
  }

  // ---- Objects into script files ----

  // Where the piece of token `t` goes: the page, or the script of the object it belongs to.
  void Take(const Token& t) {
    if (span_ != nullptr) {
      if (span_converted_) {
        span_lines_ += mlscript::DocumentWriteLine(ScriptLineText(piece_));
      } else {
        Emit(piece_);
      }
      if (t.end && t.node == span_) EndSpan();
      return;
    }
    if (!after_body_) {
      Emit(piece_);
      if (mltext::StartsWithNoCase(piece_, mltext::SkipBlanks(piece_), "<body")) after_body_ = true;
      return;
    }
    if (!MayHoldObjectTag(piece_)) {
      Emit(piece_);
      return;
    }
    // The piece is read back as a tag, as the player's reader of the script file would.
    const char* at = piece_.c_str() + mltext::SkipBlanks(piece_);
    mlscan::ScannedTag tag;
    if (!mlscan::ScanTag(at, tag) || tag.start == 0) {
      Emit(piece_);
      return;
    }
    if (mlscan::NameIs(tag.name, "div")) {
      // A name set by a DIV serves the next object only.
      pending_name_.clear();
      for (const char* p = tag.attrs; p != nullptr && *p != '\0' && !mlscan::IsTagEnd(p);) {
        mlscan::RawAttr a;
        mlscan::ScanAttribute(p, a);
        mlscan::SkipSpace(p);
        if (mlscan::NameIs(a.Name(), "id")) {
          pending_name_ = mlscan::DecodedValue(a);
          break;
        }
      }
      Emit(piece_);
      return;
    }
    std::string name;
    int start = 1;
    AttrList attrs;
    ReadPieceTag(piece_, name, start, attrs);
    std::string script;
    bool embed = false;
    if (EqualsNoCaseMb(name, "embed")) {
      embed = true;
      script = pending_name_;
      // A sound without a place on the page is named after its file.
      if (LastValue(attrs, "width") == "0" && LastValue(attrs, "height") == "0") {
        script = LastValue(attrs, "src");
        const std::size_t dot = script.rfind('.');
        if (dot != std::string::npos) script.erase(dot, 1);
      }
    } else if (EqualsNoCaseMb(name, "applet") || EqualsNoCaseMb(name, "object")) {
      bool has_name = false;
      std::string own = LastValue(attrs, "name", &has_name);
      script = has_name ? own : pending_name_;
    } else {
      Emit(piece_);
      return;
    }
    pending_name_.clear();
    // Each object uses its name up, so one script never overwrites another's; a name met twice
    // leaves the later object in the page.
    std::string file = mlscript::ConfineScriptName(script);
    if (!file.empty()) {
      if (FindStringInArray(used_, file, true) >= 0) {
        file.clear();
      } else {
        used_.push_back(file);
      }
    }
    span_name_ = std::move(file);
    span_converted_ = !span_name_.empty();
    span_lines_.clear();
    if (embed || !t.opens()) {
      // The object is this one piece.
      if (span_converted_) {
        span_lines_ = embed ? (page_ != nullptr ? EmbedScriptLines(piece_, *objects_) : std::string())
                            : mlscript::DocumentWriteLine(ScriptLineText(piece_));
      } else {
        Emit(piece_);
      }
      EndSpan();
      return;
    }
    // An applet or object with children: every piece up to its end tag goes with it.
    span_ = t.node;
    if (span_converted_) {
      span_lines_ += mlscript::DocumentWriteLine(ScriptLineText(piece_));
    } else {
      Emit(piece_);
    }
  }

  void EndSpan() {
    span_ = nullptr;
    if (!span_converted_) return;
    const std::string file_name = span_name_ + ".js";
    Emit("<script src=\"" + file_name + "\"></script>");
    scripts_.push_back(SCRIPT_FILE{folder_ + file_name, std::move(span_lines_)});
    span_lines_.clear();
  }

  MLManagerC& ml_;
  const std::string& folder_;
  std::string* page_;
  std::vector<SCRIPT_FILE>& scripts_;
  const InlineTagTable* table_ = nullptr;
  const std::vector<HTML_OBJECT>* objects_ = nullptr;
  std::vector<Frame> stack_;
  std::string piece_;
  bool after_body_ = false;
  int verbatim_ = 0;  // open pre and textarea elements of a page
  std::string pending_name_;
  std::vector<std::string> used_;
  const TAG_NODE* span_ = nullptr;  // the applet or object whose pieces are being taken
  bool span_converted_ = false;
  std::string span_name_;
  std::string span_lines_;
};

void MLManagerC::WriteTree(const std::string& folder, std::string* page, std::vector<SCRIPT_FILE>& scripts) {
  PageWriter writer(*this, folder, page, scripts);
  writer.Run();
}

void MLManagerC::BuildPageBytes(const std::string& folder, std::string& page, std::vector<SCRIPT_FILE>& scripts) {
  page.clear();
  // About the size the page was read from: the writer's buffer then rarely grows.
  const std::size_t read_size = storage_ ? storage_->page_bytes : 0;
  page.reserve(read_size + read_size / 8 + 256);
  platform::memory::AdviseLargeBuffer(page.data(), page.capacity());
  WriteTree(folder, &page, scripts);
}
