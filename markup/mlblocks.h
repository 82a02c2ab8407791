// The storage behind the markup tree, for the engine's own files only: the arena that holds the
// nodes and texts of a read, the blocks behind a node's children and attributes, and the scanner
// that reads the attributes of a tag from its bytes (at parse time to find the tag's end, later
// whenever the attributes are asked for).
//
// Every delimiter the scanner looks for (NUL, blanks, line ends, quotes, "=", "<", ">", "/", "&",
// "-") is below 0x40 and so never the trail byte of a CP932 character: scanning byte by byte finds
// exactly what a scan by characters finds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <forward_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "platform/memory/memory.h"

namespace mlnode {

// Counts a change of some tree's structure (MLManagerC::StructureEdits).
void NoteStructureEdit();

// A bump allocator: everything it hands out lives until Clear or its end. Memory comes in chunks;
// chunks an arena gives back are kept for the next arena up to a limit, so reading one page after
// another reuses memory the system has already handed out instead of faulting in fresh pages.
class Arena {
 public:
  // The least a read must expect to fill for Reserve to map its room in large pages (2 MiB each):
  // three quarters of one. The room then holds at most one large page more than the read writes
  // where the guess holds (the last one, part used); a read of a page that big takes several MB.
  static constexpr std::size_t kLargeRoomBytes = 3u << 19;

  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() { Clear(); }

  void* Allocate(std::size_t size, std::size_t align = alignof(std::max_align_t));
  // A copy of the bytes (not NUL-terminated unless `terminate`).
  const char* Copy(std::string_view bytes, bool terminate = false);
  // Room for about `bytes` of pieces to come (a read's copy of the page and its nodes), in one
  // chunk mapped in large pages when that is kLargeRoomBytes or more: the system then backs it in
  // 2 MiB steps as it is first written instead of with a fault for every 4 KiB page, which makes
  // most of a first read's cost. Steps never written are never backed, so a guess too high costs
  // address space only; pieces past the room go to ordinary chunks. Smaller reads are left alone.
  void Reserve(std::size_t bytes);
  // Takes over the other arena's chunks; both keep what they handed out. An arena that has no
  // room of its own goes on filling the other's.
  void Absorb(Arena& other);
  void Clear();

 private:
  struct Chunk {
    char* data;
    std::size_t size;
    // Owns `data` when the chunk is mapped in large pages; empty for a chunk from the heap.
    platform::memory::LargeBlock mapped;
  };
  Chunk& NewChunk(std::size_t size);

  std::vector<Chunk> chunks_;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t chunk_size_ = 64 * 1024;
};

// The children of one node. `capacity` 0: `count` nodes follow the header (made by a read, in an
// arena). Otherwise a heap block of `capacity` node pointers, `count` of them used (after edits).
struct ChildBlock {
  std::uint32_t count;
  std::uint32_t capacity;

  bool HoldsNodes() const { return capacity == 0; }
  TAG_NODE* Nodes() { return std::launder(reinterpret_cast<TAG_NODE*>(reinterpret_cast<char*>(this) + sizeof(ChildBlock))); }
  TAG_NODE** Pointers() {
    return std::launder(reinterpret_cast<TAG_NODE**>(reinterpret_cast<char*>(this) + sizeof(ChildBlock)));
  }
  TAG_NODE* At(std::size_t i) { return HoldsNodes() ? Nodes() + i : Pointers()[i]; }

  static ChildBlock*& Of(NodeChildren& list) { return list.block_; }
  static ChildBlock* Of(const NodeChildren& list) { return list.block_; }
};
static_assert(sizeof(ChildBlock) % alignof(TAG_NODE) == 0);

// The attributes of one node when they are not a tag's own bytes.
struct AttrBlock {
  enum Form : std::uint8_t {
    kComment,  // one valueless attribute: the comment's body, `data` and `size` (in an arena)
    kList,     // an AttrListBlock on the heap (after edits)
  };
  Form form;
  std::uint32_t size;
  const char* data;
};

struct AttrListBlock : AttrBlock {
  std::vector<MLManagerC::TAG_ATTR> list;
};

// Where a node's attributes are: in the tag's bytes (read on each use), in a block, or nowhere.
struct AttrForm {
  static_assert(sizeof(std::uintptr_t) == 8, "tag-byte addresses are kept shifted left by one");
  static const char* TagBytes(const NodeAttrs& attrs) {
    return (attrs.bits_ & 1u) != 0 ? reinterpret_cast<const char*>(attrs.bits_ >> 1) : nullptr;
  }
  static AttrBlock* Block(const NodeAttrs& attrs) {
    return (attrs.bits_ & 1u) == 0 ? reinterpret_cast<AttrBlock*>(attrs.bits_) : nullptr;
  }
  // The tag's first attribute, never null; the attributes end at the tag's end.
  static void SetTagBytes(NodeAttrs& attrs, const char* first) {
    attrs.Release();
    attrs.bits_ = (reinterpret_cast<std::uintptr_t>(first) << 1) | 1u;
  }
  static void SetBlock(NodeAttrs& attrs, AttrBlock* block) {
    attrs.Release();
    attrs.bits_ = reinterpret_cast<std::uintptr_t>(block);
  }
};

// Ends the node and everything below it: names, attribute lists and children lists give back what
// they own; the nodes' own memory stays with the arena. The node's place in its parent's list is
// the caller's to clear.
void DestroyNode(TAG_NODE* node);
// Ends every node of the list and below, and empties the list.
void DestroyNodes(NodeChildren& list);

// The children as a heap block of pointers with room for `room` of them (at least), the nodes
// kept where they are.
ChildBlock* ToPointerBlock(NodeChildren& list, std::size_t room);
// The attributes as an owned list that edits may change.
std::vector<MLManagerC::TAG_ATTR>& ToAttrList(NodeAttrs& attrs);

}  // namespace mlnode

// The bytes the nodes of a document view (the page as read, script files, copies of the few texts
// a read changes) and the arena their nodes live in.
struct MLManagerC::Storage {
  mlnode::Arena arena;
  std::forward_list<std::string> texts;
  std::size_t page_bytes = 0;  // of the pages read, for the writer's first guess at its size

  // Keeps the bytes where they are (the strings never move) and gives their first byte.
  char* Keep(std::string&& bytes) {
    texts.push_front(std::move(bytes));
    return texts.front().data();
  }
  void Absorb(Storage& other) {
    arena.Absorb(other.arena);
    texts.splice_after(texts.before_begin(), other.texts);
    page_bytes += other.page_bytes;
    other.page_bytes = 0;
  }
};

// A text the read wrote over its own bytes (decoded, or its line breaks changed): it stood from
// `start` to `end` (offsets into the bytes read) and now is the `size` bytes from `start` on.
struct RewrittenText {
  std::size_t start;
  std::size_t end;
  std::size_t size;
};

// What Parse read, waiting for BuildTree.
struct MLManagerC::PendingRead {
  Storage storage;
  NodeChildren top;
  // The bytes read, in `storage`, ending at their first NUL. The read's own: a text that the
  // read changes is written over the bytes it came from, which a decoded text (or one with its
  // line breaks joined) never outgrows.
  char* text = nullptr;
  // The texts written over, in the order of the bytes, for a second read of the same bytes.
  std::vector<RewrittenText> rewritten;
  std::string folder;

  PendingRead() = default;
  PendingRead(const PendingRead&) = delete;
  PendingRead& operator=(const PendingRead&) = delete;
  ~PendingRead() { mlnode::DestroyNodes(top); }
};

// The inline-tag lists by the first character of the names they hold, so that the writer asks
// each tag about a few candidates only.
struct MLManagerC::InlineTagTable {
  struct Entry {
    bool empty;
    char key;  // the first byte, letters folded to lower case
    std::string_view name;
  };
  // [no break before, no break after][for start tags, for end tags]
  std::vector<Entry> lists[2][2];

  InlineTagTable(const std::vector<std::string>& before, const std::vector<std::string>& after);
  bool Holds(int list, bool end_tag, std::string_view name) const;
};

namespace mlscan {

// ' ', TAB, CR, LF: the blanks between a tag's parts.
inline bool IsSpaceByte(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
inline bool IsTagEnd(const char* p) { return *p == '>' || (*p == '/' && p[1] == '>'); }
inline void SkipSpace(const char*& p) {
  while (IsSpaceByte(*p)) ++p;
}

// One attribute as it stands in a tag's bytes.
struct RawAttr {
  const char* name = nullptr;
  std::size_t name_size = 0;
  int has_value = 0;
  const char* value = "";
  std::size_t value_size = 0;  // between the quotes, as written
  int quoted = 1;
  bool single = false;     // in single quotes
  bool line_ends = false;  // a CR or LF stands between the quotes
  bool dquote_and_amp = false;

  std::string_view Name() const { return std::string_view(name, name_size); }
  // Whether the value as read is the bytes as written.
  bool ValueIsView() const { return !line_ends && !(single && dquote_and_amp); }
};

// One tag as it stands in the bytes.
struct ScannedTag {
  std::string_view name;
  int start = 1;
  const char* attrs = nullptr;  // the first attribute, null when there is none
  bool comment = false;
  std::string_view body;  // a comment's body as written
};

// Reads one tag at `pos` and moves `pos` behind it, as MLManagerC::ReadTag does, without copying.
bool ScanTag(const char*& pos, ScannedTag& tag);

// Reads the attribute at `p` (NUL-terminated bytes, at neither NUL, a tag end nor a blank) and moves
// `p` behind it (not over the blanks after it).
void ScanAttribute(const char*& p, RawAttr& a);
// Moves `p` as ScanAttribute does, without reading the attribute.
void SkipAttribute(const char*& p);

// The value as the reader gives it: CR and LF out of a quoted value; in a single-quoted value that
// holds a double quote, "&#39;" and "&amp;" back to "'" and "&".
std::string DecodedValue(const RawAttr& a);

// The value as the reader gives it, viewing the tag's bytes when it can.
MarkupString ValueOf(const RawAttr& a);

// Reads a comment's body: `p` stands behind "<!--"; `end` is set to the "-->", or to the NUL when
// the comment is not closed.
void FindCommentEnd(const char* p, const char*& end);

// The comment body as the reader keeps it: without its CR bytes, double-byte characters whole.
std::string CommentBody(std::string_view raw);
// The same written to `out` (room for raw.size() bytes); gives its size.
std::size_t CommentBodyInto(std::string_view raw, char* out);

// Calls fn(name, has_value, value, quoted) for each attribute of a node, the value as read, until
// fn returns true; true when it did.
template <class Fn>
bool ForEachAttr(const NodeAttrs& attrs, Fn&& fn);

// Single-byte letters folded to lower case, the way the reader pairs end tags with start tags.
bool FoldedEqual(std::string_view a, std::string_view b);

// EqualsNoCaseMb, quick where the lengths already tell: names of different lengths are equal only
// when one ends in a broken double-byte character and the other holds that character with a NUL.
inline bool SameNameNoCase(std::string_view a, std::string_view b) {
  if (a.size() == b.size()) return FoldedEqual(a, b);
  return (a.size() + 1 == b.size() || b.size() + 1 == a.size()) && EqualsNoCaseMb(a, b);
}

// True when `name` is `lower_ascii` (a lower-case ASCII word) with single-byte letters in any case.
inline bool NameIs(std::string_view name, std::string_view lower_ascii) {
  if (name.size() != lower_ascii.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_ascii[i]) return false;
  }
  return true;
}

}  // namespace mlscan

template <class Fn>
bool mlscan::ForEachAttr(const NodeAttrs& attrs, Fn&& fn) {
  if (const mlnode::AttrBlock* block = mlnode::AttrForm::Block(attrs)) {
    if (block->form == mlnode::AttrBlock::kComment) return fn(std::string_view(block->data, block->size), 0, std::string_view(), 1);
    for (const MLManagerC::TAG_ATTR& a : static_cast<const mlnode::AttrListBlock*>(block)->list) {
      if (fn(std::string_view(a.name), a.has_value, std::string_view(a.value), a.quoted)) return true;
    }
    return false;
  }
  for (const char* p = mlnode::AttrForm::TagBytes(attrs); p != nullptr && *p != '\0' && !IsTagEnd(p);) {
    RawAttr a;
    ScanAttribute(p, a);
    SkipSpace(p);
    if (a.ValueIsView()) {
      if (fn(a.Name(), a.has_value, std::string_view(a.value, a.value_size), a.quoted)) return true;
    } else {
      const std::string value = DecodedValue(a);
      if (fn(a.Name(), a.has_value, std::string_view(value), a.quoted)) return true;
    }
  }
  return false;
}
