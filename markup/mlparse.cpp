// Reading: the tokenizer, the reversal of script includes back into object tags, and the pairing
// of end tags with start tags into the tree. The tokenizer hands each token to a sink that places
// it at once: no token list is kept. Texts, names and attributes view the page's bytes, which the
// read owns: a text that a line break or an entity changes is written over the bytes it came from
// (it never grows), and only a text joined around a stand-in picture is copied into the arena.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "core/strutil.h"
#include "markup/mlblocks.h"
#include "markup/mlmanager.h"
#include "markup/mlscript.h"
#include "markup/mltext.h"

using mlnode::Arena;
using mlnode::AttrBlock;
using mlnode::ChildBlock;
using mlscan::IsSpaceByte;
using mlscan::IsTagEnd;
using mlscan::NameIs;
using mlscan::RawAttr;
using mlscan::ScannedTag;
using mlscan::ScanTag;
using mlscan::SkipSpace;

namespace {

// The first attribute of the tag whose name is `lower_ascii` (any case).
bool FindRawAttr(const char* attrs, std::string_view lower_ascii, RawAttr& out) {
  if (attrs == nullptr) return false;
  for (const char* p = attrs; *p != '\0' && !IsTagEnd(p);) {
    mlscan::ScanAttribute(p, out);
    SkipSpace(p);
    if (NameIs(out.Name(), lower_ascii)) return true;
  }
  return false;
}

// Whether the value as read is `lower_ascii` (any case).
bool ValueIs(const RawAttr& a, std::string_view lower_ascii) {
  if (a.ValueIsView()) return NameIs(std::string_view(a.value, a.value_size), lower_ascii);
  return NameIs(mlscan::DecodedValue(a), lower_ascii);
}

bool IsPlaceholderTag(const ScannedTag& tag) {
  if (tag.attrs == nullptr || !NameIs(tag.name, "img")) return false;
  int marks = 0;
  for (const char* p = tag.attrs; *p != '\0' && !IsTagEnd(p);) {
    RawAttr a;
    mlscan::ScanAttribute(p, a);
    SkipSpace(p);
    if (a.has_value == 0) continue;
    if ((NameIs(a.Name(), "src") && ValueIs(a, "../dmy.png")) || (NameIs(a.Name(), "dammy") && ValueIs(a, "y"))) {
      ++marks;
    }
  }
  return marks >= 2;
}

// What a tag is to the blanks of an HTML page, as a browser lays the page out.
enum class FlowRole {
  kBreak,     // ends the words before it (blocks, line breaks, form controls, anything unknown)
  kInline,    // lies inside a line of words: a blank next to it still parts two words
  kRubyPart,  // the base, reading and brackets of a ruby: inside the line, but no blank of their own
  kVerbatim,  // keeps its white space as written (pre, textarea)
};

// A tag name as one number, for quick comparison with the few names the reader knows: up to 7
// bytes, single-byte letters folded to lower case, the size in the top byte; "textarea" (the one
// longer name it knows) a number of its own; 0 for every other longer name.
constexpr std::uint64_t kTextareaKey = std::uint64_t{0xFF} << 56;

constexpr std::uint64_t NameKey(std::string_view name) {
  if (name.size() > 7) {
    if (name.size() != 8) return 0;
    constexpr std::string_view kTextarea = "textarea";
    for (std::size_t i = 0; i < 8; ++i) {
      char c = name[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != kTextarea[i]) return 0;
    }
    return kTextareaKey;
  }
  std::uint64_t key = static_cast<std::uint64_t>(name.size()) << 56;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    key |= static_cast<std::uint64_t>(static_cast<unsigned char>(c)) << (8 * i);
  }
  return key;
}
static_assert(NameKey("Textarea") == kTextareaKey && NameKey("DIV") == NameKey("div") && NameKey("a") != NameKey(std::string_view("a\0", 2)));

FlowRole FlowRoleOf(std::uint64_t key) {
  switch (key) {
    case NameKey("a"): case NameKey("abbr"): case NameKey("acronym"): case NameKey("b"): case NameKey("bdi"):
    case NameKey("bdo"): case NameKey("big"): case NameKey("blink"): case NameKey("cite"): case NameKey("code"):
    case NameKey("del"): case NameKey("dfn"): case NameKey("em"): case NameKey("font"): case NameKey("i"):
    case NameKey("ins"): case NameKey("kbd"): case NameKey("label"): case NameKey("mark"): case NameKey("nobr"):
    case NameKey("q"): case NameKey("ruby"): case NameKey("s"): case NameKey("samp"): case NameKey("small"):
    case NameKey("span"): case NameKey("strike"): case NameKey("strong"): case NameKey("sub"): case NameKey("sup"):
    case NameKey("time"): case NameKey("tt"): case NameKey("u"): case NameKey("var"): case NameKey("!--"):
      return FlowRole::kInline;
    case NameKey("rb"): case NameKey("rp"): case NameKey("rt"): case NameKey("rtc"):
      return FlowRole::kRubyPart;
    case NameKey("pre"): case kTextareaKey:
      return FlowRole::kVerbatim;
    default:
      return FlowRole::kBreak;
  }
}

// The bytes that end a run of text: NUL, "<", CR, LF.
struct TextRunEnds {
  bool of[256] = {};
  constexpr TextRunEnds() {
    for (unsigned char c : {'\0', '<', '\r', '\n'}) of[c] = true;
  }
};
constexpr TextRunEnds kEndsTextRun;

// What the nodes of a read of `text` are expected to take in its arena, for Arena::Reserve: a node
// for each "<" (an end tag that closes its start tag makes none, and about as many texts stand
// between the tags). One pass that only counts, far cheaper than the memory it sizes; a page that
// needs more goes on in ordinary chunks.
std::size_t NodeRoomFor(std::string_view text) {
  std::size_t tags = 0;
  for (const char c : text) tags += c == '<' ? 1 : 0;
  return tags * sizeof(TAG_NODE);
}

// The caller notes the change of structure (once for a read).
ChildBlock* NewNodeBlock(Arena& arena, std::size_t count) {
  void* memory = arena.Allocate(sizeof(ChildBlock) + count * sizeof(TAG_NODE), alignof(TAG_NODE));
  ChildBlock* block = static_cast<ChildBlock*>(memory);
  block->count = static_cast<std::uint32_t>(count);
  block->capacity = 0;
  return block;
}

// A hash of a tag name that agrees with mlscan::FoldedEqual: every letter byte folded (also a
// trail byte, which FoldedEqual compares as it is: names it tells apart may share a hash).
inline std::size_t OpenNameHash(std::string_view name) {
  std::uint64_t h = name.size();
  for (const char c : name) {
    const unsigned char b = static_cast<unsigned char>(c);
    const unsigned folded = b - unsigned{'A'} < 26u ? b + 32u : b;
    h = (h ^ folded) * 0x100000001b3ull;
  }
  return static_cast<std::size_t>(h ^ (h >> 29));
}

// mlscan::FoldedEqual, quick for the usual names written alike.
inline bool SameOpenName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return mlscan::FoldedEqual(a, b);
  }
  return true;
}

// The start tags still open at the top level: all of them in order, each with the one of the same
// name (single-byte letters folded) opened before it, and per name the latest, so the nearest
// match is found without scanning back over the list. The names live in a table of open addressing
// that only grows (a read meets few names).
class OpenTags {
 public:
  void Open(std::string_view name, std::size_t index) {
    Slot& slot = SlotOf(name);
    in_order_.push_back(Entry{index, slot.latest, static_cast<std::size_t>(&slot - slots_.data())});
    slot.latest = in_order_.size() - 1;
  }
  // The index of the nearest open start tag of that name; false when none.
  bool Find(std::string_view name, std::size_t& index) const {
    if (slots_.empty()) return false;
    const std::size_t hash = OpenNameHash(name);
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      const Slot& slot = slots_[i];
      if (slot.name.data() == nullptr) return false;
      if (slot.hash == hash && SameOpenName(slot.name, name)) {
        if (slot.latest == kNone) return false;
        index = in_order_[slot.latest].index;
        return true;
      }
    }
  }
  // Forgets every open start tag at `index` or after it.
  void CloseFrom(std::size_t index) {
    while (!in_order_.empty() && in_order_.back().index >= index) {
      slots_[in_order_.back().slot].latest = in_order_.back().before;
      in_order_.pop_back();
    }
  }

 private:
  static constexpr std::size_t kNone = SIZE_MAX;
  struct Entry {
    std::size_t index;
    std::size_t before;  // the entry of the same name opened before, or kNone
    std::size_t slot;
  };
  struct Slot {
    std::string_view name;  // null data: a free slot
    std::size_t hash = 0;
    std::size_t latest = kNone;  // the latest open entry of the name, or kNone
  };

  Slot& SlotOf(std::string_view name) {
    if (2 * (used_ + 1) > slots_.size()) Grow();
    const std::size_t hash = OpenNameHash(name);
    for (std::size_t i = hash & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
      Slot& slot = slots_[i];
      if (slot.name.data() == nullptr) {
        // Names are views of the read's bytes; an empty one still needs an address.
        slot.name = name.data() != nullptr ? name : std::string_view("", 0);
        slot.hash = hash;
        ++used_;
        return slot;
      }
      if (slot.hash == hash && SameOpenName(slot.name, name)) return slot;
    }
  }

  void Grow() {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
    std::vector<std::size_t> moved(old.size(), kNone);
    for (std::size_t k = 0; k < old.size(); ++k) {
      if (old[k].name.data() == nullptr) continue;
      std::size_t i = old[k].hash & (slots_.size() - 1);
      while (slots_[i].name.data() != nullptr) i = (i + 1) & (slots_.size() - 1);
      slots_[i] = old[k];
      moved[k] = i;
    }
    for (Entry& e : in_order_) e.slot = moved[e.slot];
  }

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
  std::vector<Entry> in_order_;
};

// Builds the tree of one read into an arena: the top-level nodes wait in a list; when an end tag
// closes one, everything after it moves into one block as its children. Each node is moved once.
class BlockTreeSink {
 public:
  // `bytes`: the size of the text read. The waiting nodes are at most the longest list of
  // children; room for one node in 64 bytes is taken at once, so that the list is not moved to
  // ever larger blocks, each of them fresh memory, while it grows (room never used costs nothing).
  BlockTreeSink(Arena& arena, std::size_t bytes) : arena_(arena) { stack_.reserve(std::max<std::size_t>(256, bytes / 64)); }

  void Add(TAG_NODE&& node) {
    ++count_;
    if (node.kind == 0 && node.start == 0) {
      std::size_t j = 0;
      if (open_.Find(node.name, j)) {
        Close(j);
        return;  // the end tag itself goes
      }
    } else if (node.kind == 0 && node.start == 1) {
      open_.Open(node.name, stack_.size());
    }
    if (node.kind == 1) {
      last_text_index_ = stack_.size();
      last_text_in_stack_ = true;
      last_text_ = nullptr;
    }
    stack_.push_back(std::move(node));
  }

  std::size_t Count() const { return count_; }

  TAG_NODE* LastText() {
    if (last_text_in_stack_) return &stack_[last_text_index_];
    return last_text_;
  }

  // Puts what is left at the top level into `top` and gives every node its parent.
  void Finish(NodeChildren& top) {
    mlnode::NoteStructureEdit();
    ChildBlock* block = MoveIntoBlock(0);
    ChildBlock::Of(top) = block;
    std::vector<TAG_NODE*> todo;
    if (block != nullptr) {
      for (std::size_t i = 0; i < block->count; ++i) {
        if (ChildBlock::Of(block->Nodes()[i].children) != nullptr) todo.push_back(&block->Nodes()[i]);
      }
    }
    while (!todo.empty()) {
      TAG_NODE* node = todo.back();
      todo.pop_back();
      ChildBlock* children = ChildBlock::Of(node->children);
      TAG_NODE* first = children->Nodes();
      for (std::size_t i = 0; i < children->count; ++i) {
        first[i].parent = node;
        if (ChildBlock::Of(first[i].children) != nullptr) todo.push_back(&first[i]);
      }
    }
  }

 private:
  void Close(std::size_t j) {
    open_.CloseFrom(j);
    stack_[j].kind = 2;
    // An open start tag has no children yet.
    ChildBlock::Of(stack_[j].children) = MoveIntoBlock(j + 1);
  }

  // Moves the waiting nodes from `from` on into a new block; null when there are none.
  ChildBlock* MoveIntoBlock(std::size_t from) {
    const std::size_t count = stack_.size() - from;
    if (count == 0) return nullptr;
    ChildBlock* block = NewNodeBlock(arena_, count);
    TAG_NODE* nodes = block->Nodes();
    for (std::size_t k = 0; k < count; ++k) new (&nodes[k]) TAG_NODE(std::move(stack_[from + k]));
    if (last_text_in_stack_ && last_text_index_ >= from) {
      last_text_ = &nodes[last_text_index_ - from];
      last_text_in_stack_ = false;
    }
    stack_.resize(from);
    return block;
  }

  Arena& arena_;
  std::vector<TAG_NODE> stack_;
  OpenTags open_;
  std::size_t count_ = 0;
  bool last_text_in_stack_ = false;
  std::size_t last_text_index_ = 0;
  TAG_NODE* last_text_ = nullptr;
};

// Builds onto a document that already has top-level nodes: those are placed first, and every node
// keeps its address (callers may hold them), so lists are blocks of pointers.
class PointerTreeSink {
 public:
  explicit PointerTreeSink(Arena& arena) : arena_(arena) {}

  void Seed(NodeChildren& top) {
    std::vector<TAG_NODE*> incoming;
    for (NodeRef n : top) incoming.push_back(n.get());
    top = NodeChildren();
    for (TAG_NODE* node : incoming) Place(node);
  }

  void Add(TAG_NODE&& token) {
    ++count_;
    TAG_NODE* node = new (arena_.Allocate(sizeof(TAG_NODE), alignof(TAG_NODE))) TAG_NODE(std::move(token));
    if (node->kind == 1) last_text_ = node;
    Place(node);
  }

  std::size_t Count() const { return count_; }
  TAG_NODE* LastText() { return last_text_; }

  void Finish(NodeChildren& top) {
    if (nodes_.empty()) return;
    ChildBlock* block = mlnode::ToPointerBlock(top, nodes_.size());
    for (TAG_NODE* node : nodes_) block->Pointers()[block->count++] = node;
  }

 private:
  void Place(TAG_NODE* node) {
    if (node->kind == 0 && node->start == 0) {
      std::size_t j = 0;
      if (open_.Find(node->name, j)) {
        open_.CloseFrom(j);
        TAG_NODE* element = nodes_[j];
        element->kind = 2;
        const std::size_t moved = nodes_.size() - j - 1;
        if (moved > 0) {
          ChildBlock* block = mlnode::ToPointerBlock(element->children, ChildrenCount(element) + moved);
          for (std::size_t k = j + 1; k < nodes_.size(); ++k) {
            nodes_[k]->parent = element;
            block->Pointers()[block->count++] = nodes_[k];
          }
        }
        nodes_.resize(j + 1);
        mlnode::DestroyNode(node);  // the end tag itself goes
        return;
      }
    } else if (node->kind == 0 && node->start == 1) {
      open_.Open(node->name, nodes_.size());
    }
    node->parent = nullptr;
    nodes_.push_back(node);
  }

  static std::size_t ChildrenCount(const TAG_NODE* node) { return node->children.size(); }

  Arena& arena_;
  std::vector<TAG_NODE*> nodes_;
  OpenTags open_;
  std::size_t count_ = 0;
  TAG_NODE* last_text_ = nullptr;
};

}  // namespace

// ---- The tokenizer ------------------------------------------------------------------------------

template <class Sink>
class MLManagerC::PageReader {
 public:
  // `rewritten` lists the texts written over their own bytes: filled by a first read, followed by
  // a second read of the same bytes (`again`), which writes nothing.
  PageReader(const MLManagerC& ml, Sink& sink, Storage& storage, const std::string& folder,
             std::vector<RewrittenText>& rewritten, bool again)
      : ml_(ml),
        sink_(sink),
        arena_(storage.arena),
        folder_(folder),
        rewritten_(rewritten),
        again_(again),
        keep_blanks_(ml.mode_ == 1) {}

  // Reads from `begin` to its first NUL. False for an unclosed comment; `offset` is where the
  // read stopped (the comment's "<" then).
  bool Run(char* begin, std::size_t& offset) {
    begin_ = begin;
    pos_ = begin;
    bool ok = true;
    while (*pos_ != '\0' || AtRewrittenText()) {
      if (*pos_ == '<' && !AtRewrittenText()) {
        if (!TagStep()) {
          ok = false;
          break;
        }
      } else {
        TextStep();
      }
    }
    FlushJoin();
    offset = ok ? static_cast<std::size_t>(pos_ - begin_) : fail_offset_;
    return ok;
  }

 private:
  TAG_NODE MakeTag(const ScannedTag& tag) {
    TAG_NODE node;
    node.kind = 0;
    node.name = MarkupString::View(tag.name.data(), tag.name.size());
    node.start = static_cast<std::uint8_t>(tag.start);
    if (tag.comment) {
      // The body is kept without its CR bytes (double-byte characters whole).
      std::string_view body = tag.body;
      if (std::memchr(body.data(), '\r', body.size()) != nullptr) {
        // Made once, straight into the arena; kept a view when only broken characters held a CR.
        char* out = static_cast<char*>(arena_.Allocate(body.size(), 1));
        const std::size_t size = mlscan::CommentBodyInto(body, out);
        if (size != body.size()) body = std::string_view(out, size);
      }
      AttrBlock* block = NewAttrBlock(AttrBlock::kComment);
      block->data = body.data();
      block->size = static_cast<std::uint32_t>(body.size());
      mlnode::AttrForm::SetBlock(node.attrs, block);
    } else if (tag.attrs != nullptr) {
      mlnode::AttrForm::SetTagBytes(node.attrs, tag.attrs);
    }
    return node;
  }

  AttrBlock* NewAttrBlock(AttrBlock::Form form) {
    AttrBlock* block = static_cast<AttrBlock*>(arena_.Allocate(sizeof(AttrBlock), alignof(AttrBlock)));
    block->form = form;
    block->size = 0;
    block->data = nullptr;
    return block;
  }

  static TAG_NODE MakeText(std::string_view text) {
    TAG_NODE node;
    node.kind = 1;
    node.name = MarkupString::View(text.data(), text.size());
    return node;
  }

  void Emit(TAG_NODE&& node) {
    if (node.kind == 1) FlushJoin();
    sink_.Add(std::move(node));
  }

  // A joined text is gathered here and copied once, when the next text comes or the read ends.
  void FlushJoin() {
    if (!joining_) return;
    joining_ = false;
    TAG_NODE* node = sink_.LastText();
    node->name = MarkupString::View(arena_.Copy(join_), join_.size());
  }

  bool TagStep() {
    const char* tag_start = pos_;
    ScannedTag tag;
    if (!ScanTag(pos_, tag)) {
      fail_offset_ = static_cast<std::size_t>(tag_start - begin_);
      return false;
    }
    const std::uint64_t key = NameKey(tag.name);
    // A "br" right after a stand-in picture belongs to the picture and goes with it.
    if (after_placeholder_ && key == NameKey("br")) {
      SkipBlanks();
      after_placeholder_ = false;
      return true;
    }
    if (in_body_ && key == NameKey("script") && ReverseScriptInclude(tag)) return true;
    if (key == NameKey("body")) in_body_ = tag.start == 1;

    last_read_is_text_ = key == NameKey("text");
    if (key == NameKey("img") && IsPlaceholderTag(tag)) {
      SkipBlanks();
      after_placeholder_ = true;
      return true;
    }
    after_placeholder_ = false;

    // A DIV with an ID whose end tag follows at once gets an empty text, which keeps it on one
    // line when written.
    if (key == NameKey("div")) {
      RawAttr id;
      if (tag.start == 1) {
        div_with_id_ = FindRawAttr(tag.attrs, "id", id);
      } else if (div_with_id_) {
        Emit(MakeText(std::string_view()));
        div_with_id_ = false;
      }
    } else {
      div_with_id_ = false;
    }
    Emit(MakeTag(tag));
    AfterTag(tag, key);
    return true;
  }

  // The white space after a tag. In a page it is laid out as a browser does: it goes at the start
  // and end of a line and around blocks, stays as written inside pre and textarea, and between the
  // words of a line (tags like span, b or a between them) it is one blank, which a reader of the
  // page's words must not lose. Elsewhere it goes.
  void AfterTag(const ScannedTag& tag, std::uint64_t key) {
    if (!keep_blanks_) {
      SkipBlanks();
      return;
    }
    const FlowRole role = tag.comment ? FlowRole::kInline : FlowRoleOf(key);
    if (role == FlowRole::kVerbatim) {
      EndWords();
      if (tag.start == 1) {
        ++verbatim_;
        // A line end right after the start tag is not part of the content.
        if (!AtRewrittenText() && *pos_ == '\r') ++pos_;
        if (!AtRewrittenText() && *pos_ == '\n') ++pos_;
      } else {
        if (verbatim_ > 0) --verbatim_;
        if (verbatim_ == 0) SkipBlanks();
      }
      return;
    }
    if (verbatim_ > 0) return;
    if (role == FlowRole::kBreak) {
      EndWords();
      SkipBlanks();
      return;
    }
    const char* const blanks = pos_;
    SkipBlanks();
    if (role != FlowRole::kInline || pos_ == blanks || !words_ || words_end_blank_ || AtRewrittenText() ||
        !WordsAhead(pos_)) {
      return;
    }
    if (*pos_ != '<') {
      // The next text starts with the blank, from the last white-space byte on.
      --pos_;
      lead_blank_ = true;
      return;
    }
    // Only tags stand between the words here: the blank is a text of its own.
    const char* blank = *blanks == ' ' ? blanks : arena_.Copy(" ");
    Emit(MakeText(std::string_view(blank, 1)));
    words_end_blank_ = true;
  }

  void EndWords() {
    words_ = false;
    words_end_blank_ = false;
  }

  // Whether words follow `p` before anything that ends the line: only white space and tags inside
  // a line (span, b, a, a comment...) may stand between. Reading only moves on, so the answer holds
  // for every place up to where the last look ended.
  bool WordsAhead(const char* p) {
    if (p <= ahead_end_) return ahead_words_;
    bool words = false;
    for (;;) {
      if (again_ && IsRewrittenStart(p)) {
        words = true;
        break;
      }
      if (IsSpaceByte(*p)) {
        ++p;
        continue;
      }
      if (*p == '\0') break;
      if (*p != '<') {
        words = true;
        break;
      }
      const char* q = p;
      ScannedTag tag;
      if (!ScanTag(q, tag)) break;
      const FlowRole role = tag.comment ? FlowRole::kInline : FlowRoleOf(NameKey(tag.name));
      if ((role != FlowRole::kInline && role != FlowRole::kRubyPart) || IsPlaceholderTag(tag)) break;
      p = q;
    }
    ahead_end_ = p;
    ahead_words_ = words;
    return words;
  }

  // In a second read: whether a text the first read wrote over its bytes starts at `p`.
  bool IsRewrittenStart(const char* p) const {
    const std::size_t offset = static_cast<std::size_t>(p - begin_);
    auto it = std::lower_bound(rewritten_.begin() + static_cast<std::ptrdiff_t>(next_rewritten_), rewritten_.end(),
                               offset, [](const RewrittenText& r, std::size_t o) { return r.start < o; });
    return it != rewritten_.end() && it->start == offset;
  }

  // The bytes up to the next NUL, "<", CR or LF.
  static const char* TextRunEnd(const char* p) {
    while (!kEndsTextRun.of[static_cast<unsigned char>(*p)]) ++p;
    return p;
  }

  // In a second read: whether a text the first read wrote over its bytes starts at `pos_`. Its
  // bytes are no longer the page's, so no tag, blank or end is looked for in them.
  bool AtRewrittenText() const {
    return again_ && next_rewritten_ < rewritten_.size() &&
           rewritten_[next_rewritten_].start == static_cast<std::size_t>(pos_ - begin_);
  }

  // The blanks after a tag; a second read stops where a text written over begins.
  void SkipBlanks() {
    while (IsSpaceByte(*pos_) && !AtRewrittenText()) ++pos_;
  }

  void TextStep() {
    div_with_id_ = false;
    const char* run = pos_;
    const std::size_t run_offset = static_cast<std::size_t>(run - begin_);
    if (AtRewrittenText()) {
      // The first read wrote this text over its bytes: it stands there as the tree has it.
      const RewrittenText& r = rewritten_[next_rewritten_++];
      pos_ = begin_ + r.end;
      PlaceText(std::string_view(run, r.size));
      return;
    }
    if (keep_blanks_ && verbatim_ > 0) {
      VerbatimTextStep(run);
      return;
    }
    const bool lead_blank = lead_blank_;
    lead_blank_ = false;
    const char* p = TextRunEnd(run);
    std::string_view text(run, static_cast<std::size_t>(p - run));
    if (*p == '\r' || *p == '\n') {
      // Line breaks: the white space around each becomes one blank (in a "text" element a CR LF
      // stays a line feed). White space is never a trail byte, so trimming by bytes is safe.
      std::string& out = scratch_;
      out.assign(text);
      while (*p != '\0' && *p != '<') {
        if (*p == '\r' || *p == '\n') {
          if (*p == '\r' && p[1] == '\n' && last_read_is_text_) {
            out += '\n';
            p += 2;
            continue;
          }
          while (!out.empty() && IsWhiteSpace(out.back())) out.pop_back();
          ++p;
          if (last_read_is_text_) continue;
          out += ' ';
          while (IsSpaceByte(*p)) ++p;
          continue;
        }
        const char* more = p;
        p = TextRunEnd(p);
        out.append(more, p);
      }
      text = out;
    }
    pos_ = p;
    const bool white_at_end = p > run && IsWhiteSpace(p[-1]);
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    const bool trail_blank = keep_blanks_ && !text.empty() && white_at_end && WordsAhead(p);
    if (keep_blanks_ && !text.empty() && (lead_blank || trail_blank)) {
      PlaceWithBlanks(run, run_offset, p, text, lead_blank, trail_blank);
      return;
    }
    // Most texts are bytes of the page as they stand; the rest is written once, over the bytes
    // the text came from (from `run` to `p`, never fewer than it needs): a text with entities is
    // decoded straight there. A second read finds them in `rewritten_` instead and writes nothing.
    char* const own = again_ ? nullptr : begin_ + run_offset;
    auto room = [&](std::size_t size) {
      return own != nullptr ? own : static_cast<char*>(arena_.Allocate(size, 1));
    };
    bool rewrote = false;
    const std::size_t entity = ml_.FindEntity(text, 0);
    if (entity != std::string_view::npos) {
      char* out = room(text.size());
      text = std::string_view(out, ml_.DecodeEntitiesInto(text, entity, out));
      rewrote = out == own;
    } else {
      const char* in_page = run;
      while (in_page < p && IsWhiteSpace(*in_page)) ++in_page;
      if (text.data() != in_page && !(static_cast<std::size_t>(p - in_page) >= text.size() &&
                                      std::memcmp(in_page, text.data(), text.size()) == 0)) {
        // Only a text with line breaks gets here, made in `scratch_`, never in the page.
        char* out = room(text.size());
        if (!text.empty()) std::memcpy(out, text.data(), text.size());
        text = std::string_view(out, text.size());
        rewrote = out == own;
      } else {
        text = std::string_view(in_page, text.size());
      }
    }
    if (rewrote) rewritten_.push_back(RewrittenText{run_offset, static_cast<std::size_t>(p - begin_), text.size()});
    PlaceText(text);
  }

  // A text of a line of words that keeps one blank at its start or end (see AfterTag): written
  // over its bytes from `run` to `end`, which hold a white-space byte for each blank added.
  void PlaceWithBlanks(const char* run, std::size_t run_offset, const char* end, std::string_view trimmed,
                       bool lead, bool trail) {
    std::string& built = blank_scratch_;
    built.clear();
    const std::string decoded = ml_.DecodeEntities(trimmed);
    if (lead && (decoded.empty() || decoded.front() != ' ')) built += ' ';
    built += decoded;
    if (trail && built.back() != ' ') built += ' ';
    const std::size_t room_size = static_cast<std::size_t>(end - run);
    std::string_view text;
    if (built.size() <= room_size && std::memcmp(run, built.data(), built.size()) == 0) {
      text = std::string_view(run, built.size());
    } else {
      // A second read makes the same text again; it writes nothing over the page's bytes.
      const bool over_own = !again_ && built.size() <= room_size;
      char* out = over_own ? begin_ + run_offset : static_cast<char*>(arena_.Allocate(built.size(), 1));
      std::memcpy(out, built.data(), built.size());
      text = std::string_view(out, built.size());
      if (over_own) rewritten_.push_back(RewrittenText{run_offset, static_cast<std::size_t>(end - begin_), built.size()});
    }
    PlaceText(text);
  }

  // A text inside pre or textarea: its white space stays, each line end as one line feed.
  void VerbatimTextStep(const char* run) {
    const std::size_t run_offset = static_cast<std::size_t>(run - begin_);
    const char* p = run;
    bool changed = false;
    while (*p != '\0' && *p != '<') {
      if (*p == '\r') changed = true;
      ++p;
    }
    pos_ = p;
    std::string_view text(run, static_cast<std::size_t>(p - run));
    const std::size_t entity = ml_.FindEntity(text, 0);
    if (!changed && entity == std::string_view::npos) {
      PlaceText(text);
      return;
    }
    std::string& built = blank_scratch_;
    built.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r') {
        built += text[i];
      } else if (i + 1 >= text.size() || text[i + 1] != '\n') {
        built += '\n';
      }
    }
    built = ml_.DecodeEntities(built);
    char* out = again_ ? static_cast<char*>(arena_.Allocate(built.size() + 1, 1)) : begin_ + run_offset;
    if (!built.empty()) std::memcpy(out, built.data(), built.size());
    if (!again_) rewritten_.push_back(RewrittenText{run_offset, static_cast<std::size_t>(p - begin_), built.size()});
    PlaceText(std::string_view(out, built.size()));
  }

  // The text read goes to the tree, or is joined to the text before a stand-in picture.
  void PlaceText(std::string_view text) {
    if (keep_blanks_ && !text.empty()) {
      words_ = true;
      words_end_blank_ = text.back() == ' ';
    }
    if (after_placeholder_ && sink_.Count() > 0) {
      // The text around a stand-in picture is one text: join it to the text before the picture.
      if (sink_.LastText() != nullptr) {
        if (!joining_) {
          join_.assign(sink_.LastText()->name.view());
          joining_ = true;
        }
        join_ += text;
      }
      return;
    }
    last_read_is_text_ = NameIs(text, "text");
    Emit(MakeText(text));
  }

  // ---- Script-include reversal ----

  bool ReverseScriptInclude(const ScannedTag& include);

  const MLManagerC& ml_;
  Sink& sink_;
  Arena& arena_;
  const std::string& folder_;
  std::vector<RewrittenText>& rewritten_;
  const bool again_;
  std::size_t next_rewritten_ = 0;
  char* begin_ = nullptr;
  const char* pos_ = nullptr;
  bool after_placeholder_ = false;
  bool in_body_ = false;
  bool div_with_id_ = false;
  bool last_read_is_text_ = false;  // the last token read is named "text"
  // Blanks of a page (mode 1) as a browser lays them out; see AfterTag.
  const bool keep_blanks_;
  int verbatim_ = 0;             // open pre and textarea elements
  bool words_ = false;           // a text stands in the line since the last break
  bool words_end_blank_ = false;  // and it ends in a blank
  bool lead_blank_ = false;      // the next text starts with the blank before it
  const char* ahead_end_ = nullptr;  // where the last look for words ahead ended, and its answer
  bool ahead_words_ = false;
  std::string blank_scratch_;
  std::size_t fail_offset_ = 0;
  bool joining_ = false;
  std::string join_;
  std::string scratch_;
};

template <class Sink>
bool MLManagerC::PageReader<Sink>::ReverseScriptInclude(const ScannedTag& include) {
  RawAttr src_attr;
  if (!FindRawAttr(include.attrs, "src", src_attr)) return false;
  const std::string file = mlscan::DecodedValue(src_attr);
  // Only a script in the page's own folder is read: a name from the page never leads elsewhere.
  if (folder_.empty() || !mlscript::IsPlainFileName(file)) return false;
  const std::size_t dot = file.rfind('.');
  if (dot == std::string::npos || !EqualsNoCaseMb(std::string_view(file).substr(dot), ".js")) return false;
  std::string bytes;
  if (!ml_.script_reader_(folder_ + file, bytes)) return false;

  std::string base = file.substr(0, dot);
  std::vector<TAG_NODE> found;
  bool inside_object = false;
  bool after_tag_line = false;
  int open_objects = 0;  // applets and objects opened in this file and not yet closed

  // Reads the tag at the start of `text` and keeps it; false when no tag reads there. The tag's
  // bytes are copied first: the node views them.
  auto take_tag = [&](std::string_view text) -> bool {
    const char* p = arena_.Copy(text, true);
    ScannedTag tag;
    if (!ScanTag(p, tag)) return false;
    const bool is_object = NameIs(tag.name, "object");
    if (is_object) inside_object = tag.start == 1;
    if (is_object || NameIs(tag.name, "applet")) {
      open_objects = tag.start == 1 ? open_objects + 1 : (open_objects > 0 ? open_objects - 1 : 0);
    }
    if (NameIs(tag.name, "param") && inside_object && tag.attrs != nullptr) {
      for (const char* a = tag.attrs; *a != '\0' && !IsTagEnd(a);) {
        RawAttr attr;
        mlscan::ScanAttribute(a, attr);
        SkipSpace(a);
        if (NameIs(attr.Name(), "name") && ValueIs(attr, "id")) return true;
      }
    }
    TAG_NODE node = MakeTag(tag);
    if (NameIs(tag.name, "embed")) {
      RawAttr id;
      if (FindRawAttr(tag.attrs, "id", id)) {
        base = mlscan::DecodedValue(id);
      } else {
        mlnode::ToAttrList(node.attrs).push_back(TAG_ATTR{"id", 1, base, 1});
      }
    }
    found.push_back(std::move(node));
    return true;
  };

  // A text or another tag inside an applet or object (fallback content) is a line of its own.
  auto take_piece = [&](const std::string& content) -> bool {
    const std::size_t b = mltext::SkipBlanks(content);
    if (b < content.size() && content[b] == '<') return take_tag(std::string_view(content).substr(b));
    const std::string text = ml_.DecodeEntities(TrimWhite(content));
    found.push_back(MakeText(std::string_view(arena_.Copy(text), text.size())));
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
    const std::string_view cut = line.substr(0, gt == std::string_view::npos || gt < at ? line.size() : gt + 1);
    if (!take_tag(cut.substr(at))) break;
  }
  if (found.empty()) return false;

  last_read_is_text_ = NameIs(found.back().name, "text");
  for (TAG_NODE& node : found) Emit(std::move(node));
  div_with_id_ = false;
  words_ = false;
  words_end_blank_ = false;
  SkipBlanks();
  // The writer puts the end tag right behind every include; it goes with the include.
  if (*pos_ == '<' && !AtRewrittenText()) {
    const char* p = pos_;
    ScannedTag end;
    if (ScanTag(p, end) && end.start == 0 && NameIs(end.name, "script")) {
      pos_ = p;
      SkipBlanks();
    }
  }
  return true;
}

// ---- Public tag reader --------------------------------------------------------------------------

bool MLManagerC::ReadTag(const char*& pos, std::string& name, int& start, AttrList& attrs) {
  name.clear();
  start = 1;
  attrs.clear();
  const char* p = pos;
  ScannedTag tag;
  if (!ScanTag(p, tag)) return false;
  name.assign(tag.name);
  start = tag.start;
  if (tag.comment) {
    attrs.push_back(TAG_ATTR{mlscan::CommentBody(tag.body), 0, "", 1});
  } else if (tag.attrs != nullptr) {
    for (const char* a = tag.attrs; *a != '\0' && !IsTagEnd(a);) {
      RawAttr raw;
      mlscan::ScanAttribute(a, raw);
      SkipSpace(a);
      attrs.push_back(TAG_ATTR{std::string(raw.Name()), raw.has_value, mlscan::DecodedValue(raw), raw.quoted});
    }
  }
  pos = p;
  return true;
}

// ---- Parse and tree -----------------------------------------------------------------------------

bool MLManagerC::Parse(std::string_view text, const std::string& folder) {
  pending_.reset();
  // The read stops at a NUL: the bytes before it are kept, in the read's own arena.
  const std::size_t nul = text.find('\0');
  const std::string_view kept = text.substr(0, nul);
  auto read = std::make_unique<PendingRead>();
  read->storage.arena.Reserve(kept.size() + 1 + NodeRoomFor(kept));
  char* copy = static_cast<char*>(read->storage.arena.Allocate(kept.size() + 1, 1));
  if (!kept.empty()) std::memcpy(copy, kept.data(), kept.size());
  copy[kept.size()] = '\0';
  read->text = copy;
  read->storage.page_bytes = kept.size();
  return ReadPending(std::move(read), nul != std::string_view::npos, folder);
}

bool MLManagerC::ParseOwned(std::string&& bytes, const std::string& folder) {
  pending_.reset();
  const void* nul = std::memchr(bytes.data(), '\0', bytes.size());
  auto read = std::make_unique<PendingRead>();
  read->storage.page_bytes = nul == nullptr ? bytes.size() : static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data());
  read->text = read->storage.Keep(std::move(bytes));
  read->storage.arena.Reserve(NodeRoomFor(std::string_view(read->text, read->storage.page_bytes)));
  return ReadPending(std::move(read), nul != nullptr, folder);
}

bool MLManagerC::ReadPending(std::unique_ptr<PendingRead> read, bool nul, const std::string& folder) {
  read->folder = folder;
  BlockTreeSink sink(read->storage.arena, read->storage.page_bytes);
  PageReader<BlockTreeSink> reader(*this, sink, read->storage, read->folder, read->rewritten, false);
  std::size_t offset = 0;
  const bool ok = reader.Run(read->text, offset);
  sink.Finish(read->top);
  pending_ = std::move(read);
  if (!ok) {
    read_result_ = {MarkupStop::kCommentNotClosed, offset};
    return false;
  }
  read_result_ = {nul ? MarkupStop::kNulByte : MarkupStop::kEndOfText, offset};
  return true;
}

void MLManagerC::BuildTree() {
  if (!pending_) return;
  std::unique_ptr<PendingRead> read = std::move(pending_);
  if (nodes_.empty()) {
    // The usual case: the read's tree becomes the document as it is.
    storage_ = std::make_unique<Storage>();
    storage_->Absorb(read->storage);
    nodes_ = std::move(read->top);
    return;
  }
  // Onto nodes already there an end tag of the read may close a start tag before it, so the read
  // is done again, each token placed after those nodes. The bytes are those of the first read, with
  // the texts it wrote over them listed, so it reads the same tokens.
  mlnode::DestroyNodes(read->top);
  Storage& storage = DocumentStorage();
  storage.Absorb(read->storage);
  PointerTreeSink sink(storage.arena);
  sink.Seed(nodes_);
  PageReader<PointerTreeSink> reader(*this, sink, storage, read->folder, read->rewritten, true);
  std::size_t offset = 0;
  reader.Run(read->text, offset);
  sink.Finish(nodes_);
}
