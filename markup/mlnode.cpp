// The fields of a node as read: strings that view or own their bytes, children lists in a block of
// nodes or of pointers, attributes read from a tag's bytes; and the arena and tag scanner behind them.
#include "markup/mlnode.h"

#include <sanitizer/asan_interface.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "core/strutil.h"
#include "markup/mlblocks.h"
#include "markup/mltext.h"
#include "platform/memory/memory.h"
#include "platform/text/cp932.h"

// ---- MarkupString -------------------------------------------------------------------------------

void MarkupString::TooLong() { throw std::length_error("markup text too long"); }

void MarkupString::Assign(std::string_view text) {
  if (text.size() > UINT32_MAX) TooLong();
  // Copy before letting go of the old bytes: the text may be a part of them.
  char* copy = nullptr;
  if (!text.empty()) {
    copy = new char[text.size()];
    std::memcpy(copy, text.data(), text.size());
  }
  Release();
  if (copy != nullptr) {
    data_ = copy;
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = 1;
  }
}

void MarkupString::Release() {
  if (owned_ != 0) delete[] data_;
  Forget();
}

std::string MarkupString::Join(std::string_view a, std::string_view b) {
  std::string out;
  out.reserve(a.size() + b.size());
  out.append(a);
  out.append(b);
  return out;
}

std::ostream& operator<<(std::ostream& out, const MarkupString& s) { return out.write(s.data(), static_cast<std::streamsize>(s.size())); }

// ---- Children -----------------------------------------------------------------------------------

NodeChildren& NodeChildren::operator=(NodeChildren&& other) noexcept {
  if (this != &other) {
    mlnode::NoteStructureEdit();
    Release();
    block_ = other.block_;
    other.block_ = nullptr;
  }
  return *this;
}

void NodeChildren::Release() {
  if (block_ != nullptr && !block_->HoldsNodes()) std::free(block_);
  block_ = nullptr;
}

std::size_t NodeChildren::size() const { return block_ == nullptr ? 0 : block_->count; }

NodeRef NodeChildren::operator[](std::size_t i) const { return NodeRef(block_->At(i)); }

NodeRef NodeChildren::at(std::size_t i) const {
  if (i >= size()) throw std::out_of_range("NodeChildren::at");
  return (*this)[i];
}

// ---- Attributes ---------------------------------------------------------------------------------

namespace {

using mlnode::AttrBlock;
using mlnode::AttrListBlock;

MarkupAttr FromRaw(const mlscan::RawAttr& a) {
  MarkupAttr out;
  out.name = MarkupString::View(a.name, a.name_size);
  out.has_value = a.has_value;
  out.value = mlscan::ValueOf(a);
  out.quoted = a.quoted;
  return out;
}

MarkupAttr FromList(const MLManagerC::TAG_ATTR& a) {
  MarkupAttr out;
  out.name = MarkupString::View(a.name.data(), a.name.size());
  out.has_value = a.has_value;
  out.value = MarkupString::View(a.value.data(), a.value.size());
  out.quoted = a.quoted;
  return out;
}

MarkupAttr CommentAttr(const AttrBlock& b) {
  MarkupAttr out;
  out.name = MarkupString::View(b.data, b.size);
  return out;
}

// Steps over one attribute in a tag's bytes and the blanks after it.
void SkipRawAttr(const char*& p) {
  mlscan::SkipAttribute(p);
  mlscan::SkipSpace(p);
}

bool AtAttrsEnd(const char* p) { return *p == '\0' || mlscan::IsTagEnd(p); }

}  // namespace

NodeAttrs& NodeAttrs::operator=(NodeAttrs&& other) noexcept {
  if (this != &other) {
    Release();
    bits_ = other.bits_;
    other.bits_ = 0;
  }
  return *this;
}

void NodeAttrs::Release() {
  AttrBlock* block = mlnode::AttrForm::Block(*this);
  if (block != nullptr && block->form == AttrBlock::kList) delete static_cast<AttrListBlock*>(block);
  bits_ = 0;
}

std::size_t NodeAttrs::size() const {
  if (const AttrBlock* block = mlnode::AttrForm::Block(*this)) {
    return block->form == AttrBlock::kComment ? 1 : static_cast<const AttrListBlock*>(block)->list.size();
  }
  std::size_t n = 0;
  for (const char* p = mlnode::AttrForm::TagBytes(*this); p != nullptr && !AtAttrsEnd(p); ++n) SkipRawAttr(p);
  return n;
}

bool NodeAttrs::empty() const {
  if (bits_ == 0) return true;
  const AttrBlock* block = mlnode::AttrForm::Block(*this);
  if (block != nullptr && block->form == AttrBlock::kList) return static_cast<const AttrListBlock*>(block)->list.empty();
  // A tag's bytes are kept only when they hold at least one attribute.
  return false;
}

MarkupAttr NodeAttrs::operator[](std::size_t i) const {
  if (const AttrBlock* block = mlnode::AttrForm::Block(*this)) {
    if (block->form == AttrBlock::kComment) return CommentAttr(*block);
    return FromList(static_cast<const AttrListBlock*>(block)->list[i]);
  }
  const char* p = mlnode::AttrForm::TagBytes(*this);
  for (; i > 0; --i) SkipRawAttr(p);
  mlscan::RawAttr a;
  mlscan::ScanAttribute(p, a);
  return FromRaw(a);
}

namespace mlnode {

namespace {
std::atomic<std::uint64_t> structure_edits{0};
}  // namespace

void NoteStructureEdit() { structure_edits.fetch_add(1, std::memory_order_relaxed); }

}  // namespace mlnode

std::uint64_t MLManagerC::StructureEdits() { return mlnode::structure_edits.load(std::memory_order_relaxed); }

namespace mlnode {

// ---- Arena --------------------------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every chunk goes back to the system, so that a node used after its
// document is gone is reported.
constexpr bool kKeepChunks = false;
#else
constexpr bool kKeepChunks = true;
#endif

// The chunks arenas gave back, for the next arenas; at most kLimit bytes.
class ChunkCache {
 public:
  static constexpr std::size_t kLimit = 16u << 20;

  // A chunk of at least `size` bytes (and not much more); `got` is its size.
  char* Take(std::size_t size, std::size_t& got) {
    if (kKeepChunks) {
      std::lock_guard<std::mutex> lock(mutex_);
      std::size_t best = chunks_.size();
      for (std::size_t i = 0; i < chunks_.size(); ++i) {
        const std::size_t s = chunks_[i].second;
        if (s >= size && s <= size + size / 2 && (best == chunks_.size() || s < chunks_[best].second)) best = i;
      }
      if (best != chunks_.size()) {
        char* data = chunks_[best].first;
        got = chunks_[best].second;
        bytes_ -= got;
        chunks_[best] = chunks_.back();
        chunks_.pop_back();
        return data;
      }
    }
    void* data = std::malloc(size);
    if (data == nullptr) throw std::bad_alloc();
    // The chunk of a long text or of a whole page's bytes: mapped in large steps when it is filled.
    platform::memory::AdviseLargeBuffer(data, size);
    got = size;
    return static_cast<char*>(data);
  }

  // A block mapped in large pages of at least `size` bytes: the smallest kept one that is large
  // enough (its steps written before stay backed, so it costs no new memory), else a new one.
  // Empty when the system gives none.
  platform::memory::LargeBlock TakeMapped(std::size_t size) {
    if (kKeepChunks) {
      std::lock_guard<std::mutex> lock(mutex_);
      std::size_t best = mapped_.size();
      for (std::size_t i = 0; i < mapped_.size(); ++i) {
        const std::size_t s = mapped_[i].size();
        if (s >= size && (best == mapped_.size() || s < mapped_[best].size())) best = i;
      }
      if (best != mapped_.size()) {
        platform::memory::LargeBlock block = std::move(mapped_[best]);
        bytes_ -= block.size();
        mapped_[best] = std::move(mapped_.back());
        mapped_.pop_back();
        return block;
      }
    }
    return platform::memory::LargeBlock(size);
  }

  void Give(char* data, std::size_t size) {
    ASAN_UNPOISON_MEMORY_REGION(data, size);
    if (kKeepChunks) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (bytes_ + size <= kLimit) {
        chunks_.emplace_back(data, size);
        bytes_ += size;
        return;
      }
    }
    std::free(data);
  }

  // Keeps the block for the next arenas, or gives it back to the system.
  void Give(platform::memory::LargeBlock&& block) {
    ASAN_UNPOISON_MEMORY_REGION(block.data(), block.size());
    if (kKeepChunks) {
      std::lock_guard<std::mutex> lock(mutex_);
      if (bytes_ + block.size() <= kLimit) {
        bytes_ += block.size();
        mapped_.push_back(std::move(block));
        return;
      }
    }
    platform::memory::LargeBlock gone = std::move(block);
  }

 private:
  std::mutex mutex_;
  std::vector<std::pair<char*, std::size_t>> chunks_;
  std::vector<platform::memory::LargeBlock> mapped_;
  std::size_t bytes_ = 0;
};

// Never destroyed: an arena may end after static destruction has begun.
ChunkCache& Chunks() {
  static ChunkCache* cache = new ChunkCache();
  return *cache;
}

char* AlignUp(char* p, std::size_t align) {
  const std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(p) + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
  return reinterpret_cast<char*>(at);
}

}  // namespace

Arena::Chunk& Arena::NewChunk(std::size_t size) {
  std::size_t got = 0;
  char* data = Chunks().Take(size, got);
  chunks_.push_back(Chunk{data, got, platform::memory::LargeBlock()});
  return chunks_.back();
}

void Arena::Reserve(std::size_t bytes) {
  if (bytes < kLargeRoomBytes) return;
  if (next_ != nullptr && static_cast<std::size_t>(end_ - next_) >= bytes) return;
  platform::memory::LargeBlock block = Chunks().TakeMapped(bytes);
  // Without such a block the pieces go to ordinary chunks, as for a small read.
  if (block.data() == nullptr) return;
  char* data = static_cast<char*>(block.data());
  const std::size_t size = block.size();
  chunks_.push_back(Chunk{data, size, std::move(block)});
  next_ = data;
  end_ = data + size;
}

void* Arena::Allocate(std::size_t size, std::size_t align) {
  if (next_ != nullptr) {
    char* at = AlignUp(next_, align);
    if (at <= end_ && static_cast<std::size_t>(end_ - at) >= size) {
      next_ = at + size;
      return at;
    }
  }
  // A large piece gets a chunk of its own, so the chunk being filled is not given up for it.
  if (size + align > chunk_size_ / 4) return AlignUp(NewChunk(size + align).data, align);
  const Chunk& chunk = NewChunk(chunk_size_);
  next_ = chunk.data;
  end_ = chunk.data + chunk.size;
  if (chunk_size_ < (1u << 20)) chunk_size_ *= 2;
  return Allocate(size, align);
}

const char* Arena::Copy(std::string_view bytes, bool terminate) {
  if (bytes.empty() && !terminate) return "";
  char* out = static_cast<char*>(Allocate(bytes.size() + (terminate ? 1 : 0), 1));
  if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
  if (terminate) out[bytes.size()] = '\0';
  return out;
}

void Arena::Absorb(Arena& other) {
  for (Chunk& chunk : other.chunks_) chunks_.push_back(std::move(chunk));
  other.chunks_.clear();
  if (next_ == nullptr) {
    // The room left behind the other's pieces (a read's large room most of all) is used on.
    next_ = other.next_;
    end_ = other.end_;
    chunk_size_ = other.chunk_size_;
  }
  other.next_ = other.end_ = nullptr;
  other.chunk_size_ = 64 * 1024;
}

void Arena::Clear() {
  for (Chunk& chunk : chunks_) {
    if (chunk.mapped.data() != nullptr) {
      Chunks().Give(std::move(chunk.mapped));
    } else {
      Chunks().Give(chunk.data, chunk.size);
    }
  }
  chunks_.clear();
  next_ = end_ = nullptr;
  chunk_size_ = 64 * 1024;
}

void DestroyNode(TAG_NODE* node) {
  NoteStructureEdit();
  std::vector<TAG_NODE*> todo{node};
  while (!todo.empty()) {
    TAG_NODE* n = todo.back();
    todo.pop_back();
    for (NodeRef child : n->children) todo.push_back(child.get());
    n->~TAG_NODE();
    // A node used after it was taken out of the tree is reported under the address sanitizer.
    ASAN_POISON_MEMORY_REGION(n, sizeof(TAG_NODE));
  }
}

void DestroyNodes(NodeChildren& list) {
  for (NodeRef node : list) DestroyNode(node.get());
  list = NodeChildren();
}

ChildBlock* ToPointerBlock(NodeChildren& list, std::size_t room) {
  // Every change of a children list goes through here.
  NoteStructureEdit();
  ChildBlock*& block = ChildBlock::Of(list);
  const std::size_t count = block == nullptr ? 0 : block->count;
  if (block != nullptr && !block->HoldsNodes() && block->capacity >= room) return block;
  std::size_t capacity = std::max<std::size_t>({room, count, 4});
  if (block != nullptr && !block->HoldsNodes()) capacity = std::max<std::size_t>(capacity, 2u * block->capacity);
  if (capacity > UINT32_MAX) throw std::length_error("too many children");
  void* memory = std::malloc(sizeof(ChildBlock) + capacity * sizeof(TAG_NODE*));
  if (memory == nullptr) throw std::bad_alloc();
  ChildBlock* grown = static_cast<ChildBlock*>(memory);
  grown->count = static_cast<std::uint32_t>(count);
  grown->capacity = static_cast<std::uint32_t>(capacity);
  for (std::size_t i = 0; i < count; ++i) grown->Pointers()[i] = block->At(i);
  if (block != nullptr && !block->HoldsNodes()) std::free(block);
  block = grown;
  return grown;
}

std::vector<MLManagerC::TAG_ATTR>& ToAttrList(NodeAttrs& attrs) {
  AttrBlock* block = AttrForm::Block(attrs);
  if (block != nullptr && block->form == AttrBlock::kList) return static_cast<AttrListBlock*>(block)->list;
  auto owned = std::make_unique<AttrListBlock>();
  owned->form = AttrBlock::kList;
  owned->size = 0;
  owned->data = nullptr;
  mlscan::ForEachAttr(attrs, [&](std::string_view name, int has_value, std::string_view value, int quoted) {
    owned->list.push_back(MLManagerC::TAG_ATTR{std::string(name), has_value, std::string(value), quoted});
    return false;
  });
  // What the attributes were before (a tag's bytes, a comment in the arena) needs no freeing.
  AttrForm::SetBlock(attrs, owned.release());
  return static_cast<AttrListBlock*>(AttrForm::Block(attrs))->list;
}

}  // namespace mlnode

// ---- Tag scanner --------------------------------------------------------------------------------

namespace mlscan {

namespace {

// What a byte means to the scanner: bit 0 ends a name (NUL, blanks, "=", ">", "/" before ">"),
// bit 1 ends an unquoted value (the same without "="), bit 2 ends a quoted value or marks what its
// reading must know of (NUL, quotes, CR, LF, "&").
constexpr unsigned char kEndsName = 1;
constexpr unsigned char kEndsValue = 2;
constexpr unsigned char kInQuotes = 4;

struct ByteClasses {
  unsigned char of[256] = {};
  constexpr ByteClasses() {
    for (unsigned char c : {'\0', ' ', '\t', '\r', '\n', '>', '/'}) of[c] |= kEndsName | kEndsValue;
    of[static_cast<unsigned char>('=')] |= kEndsName;
    for (unsigned char c : {'\0', '"', '\'', '\r', '\n', '&'}) of[c] |= kInQuotes;
  }
};
constexpr ByteClasses kBytes;

// Moves `p` to the first byte of class `mask`, a "/" counting only before ">".
inline void RunTo(const char*& p, unsigned char mask) {
  for (;;) {
    while ((kBytes.of[static_cast<unsigned char>(*p)] & mask) == 0) ++p;
    if (*p == '/' && p[1] != '>') {
      ++p;
      continue;
    }
    return;
  }
}

}  // namespace

void SkipAttribute(const char*& p) {
  // Moves as ScanAttribute does, noting nothing on the way.
  RunTo(p, kEndsName);
  SkipSpace(p);
  if (*p != '=') return;
  ++p;
  SkipSpace(p);
  if (*p == '"' || *p == '\'') {
    const char quote = *p++;
    p = strchrnul(p, quote);
    if (*p == quote) ++p;
  } else if (*p != '\0') {
    RunTo(p, kEndsValue);
  }
}

void ScanAttribute(const char*& p, RawAttr& a) {
  a = RawAttr{};
  a.name = p;
  RunTo(p, kEndsName);
  a.name_size = static_cast<std::size_t>(p - a.name);
  SkipSpace(p);
  if (*p != '=') return;
  ++p;
  SkipSpace(p);
  a.has_value = 1;
  if (*p == '"' || *p == '\'') {
    const char quote = *p++;
    a.single = quote == '\'';
    a.value = p;
    bool dquote = false;
    bool amp = false;
    for (;; ++p) {
      while ((kBytes.of[static_cast<unsigned char>(*p)] & kInQuotes) == 0) ++p;
      const char c = *p;
      if (c == quote || c == '\0') break;
      if (c == '\r' || c == '\n') a.line_ends = true;
      if (c == '"') dquote = true;
      if (c == '&') amp = true;
    }
    a.value_size = static_cast<std::size_t>(p - a.value);
    a.dquote_and_amp = dquote && amp;
    if (*p == quote) ++p;
  } else if (*p == '\0') {
    a.quoted = 0;
  } else {
    a.value = p;
    RunTo(p, kEndsValue);
    a.value_size = static_cast<std::size_t>(p - a.value);
    a.quoted = 0;
  }
}

bool ScanTag(const char*& pos, ScannedTag& tag) {
  tag = ScannedTag{};
  if (pos == nullptr || *pos != '<') return false;
  const char* p = pos + 1;
  if (p[0] == '!' && p[1] == '-' && p[2] == '-') {
    tag.name = std::string_view(p, 3);
    p += 3;
  } else {
    const char* name = p;
    // A name ends where an unquoted value would: at NUL, a blank, ">" or "/>".
    RunTo(p, kEndsValue);
    tag.name = std::string_view(name, static_cast<std::size_t>(p - name));
  }
  if (!tag.name.empty() && tag.name[0] == '/') {
    tag.start = 0;
    tag.name.remove_prefix(1);
  }
  if (tag.name == "!--") {
    const char* end = nullptr;
    FindCommentEnd(p, end);
    if (*end == '\0') return false;
    tag.comment = true;
    tag.body = std::string_view(p, static_cast<std::size_t>(end - p));
    pos = end + 3;
    return true;
  }
  SkipSpace(p);
  if (*p != '\0' && !IsTagEnd(p)) tag.attrs = p;
  while (*p != '\0' && !IsTagEnd(p)) {
    SkipAttribute(p);
    SkipSpace(p);
  }
  if (*p == '>') {
    ++p;
  } else if (*p == '/' && p[1] == '>') {
    p += 2;
  }
  pos = p;
  return true;
}


std::string DecodedValue(const RawAttr& a) {
  std::string value;
  value.reserve(a.value_size);
  for (std::size_t i = 0; i < a.value_size; ++i) {
    const char c = a.value[i];
    if (c != '\r' && c != '\n') value += c;
  }
  if (!(a.single && a.dquote_and_amp)) return value;
  // Our writer's form of a value that holds both quotes; "&" never follows a lead byte as its trail.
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
      out += value[i++];
    }
  }
  return out;
}

MarkupString ValueOf(const RawAttr& a) {
  if (a.ValueIsView()) return MarkupString::View(a.value, a.value_size);
  return MarkupString(DecodedValue(a));
}

void FindCommentEnd(const char* p, const char*& end) {
  for (;;) {
    const char* dash = std::strchr(p, '-');
    if (dash == nullptr) {
      end = p + std::strlen(p);
      return;
    }
    if (dash[1] == '-' && dash[2] == '>') {
      end = dash;
      return;
    }
    p = dash + 1;
  }
}

std::string CommentBody(std::string_view raw) {
  std::string out(raw.size(), '\0');
  out.resize(CommentBodyInto(raw, out.data()));
  return out;
}

std::size_t CommentBodyInto(std::string_view raw, char* out) {
  // A CR is never a trail byte, but one right after a lead byte stays with it.
  char* to = out;
  const std::size_t n = raw.size();
  for (std::size_t i = 0; i < n;) {
    const char c = raw[i];
    if (platform::text::IsLeadByte(static_cast<unsigned char>(c))) {
      *to++ = c;
      if (i + 1 < n) *to++ = raw[i + 1];
      i += 2;
    } else {
      if (c != '\r') *to++ = c;
      ++i;
    }
  }
  return static_cast<std::size_t>(to - out);
}

namespace {

bool IsLead(char c) { return platform::text::IsLeadByte(static_cast<unsigned char>(c)); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool FoldedEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  if (a == b) return true;
  for (std::size_t i = 0; i < a.size();) {
    if (IsLead(a[i])) {
      // The same lead byte in both (letters never fold to one), so both step over the same trail.
      const std::size_t n = std::min<std::size_t>(2, a.size() - i);
      if (a.compare(i, n, b, i, n) != 0) return false;
      i += n;
    } else {
      if (Lower(a[i]) != Lower(b[i])) return false;
      ++i;
    }
  }
  return true;
}

}  // namespace mlscan
