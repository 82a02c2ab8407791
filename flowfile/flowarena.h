// Where the flow model keeps its items, their conditions and its lines: a reader makes thousands of
// small objects and lists at once and drops them all together, so they come from blocks handed out
// in order and given back when the model is cleared, not from one allocation each. A list that
// grows leaves its old room in the block until then; an edit grows a few lists, a read clears all.
// Beside it, the index of items and lines by id: ids are handed out from 1 (items) and 0 (lines)
// upwards, so most of them are slots of an array, and only ids far out (after a copy or a wrap) go
// to a hash table.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <memory_resource>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// Objects of one model, freed all at once by Release (after each has been destroyed: the pointer
// type FlowArenaPtr runs the destructor and leaves the memory to the arena). Blocks are of one
// modest size, so that the heap hands back the memory of a model just dropped instead of mapping
// fresh pages for every read.
class FlowArena final : public std::pmr::memory_resource {
 public:
  FlowArena() = default;
  FlowArena(const FlowArena&) = delete;
  FlowArena& operator=(const FlowArena&) = delete;
  ~FlowArena() override { Release(); }

  template <class T, class... Args>
  T* New(Args&&... args) {
    void* memory = Take(sizeof(T), alignof(T));
    return ::new (memory) T(std::forward<Args>(args)...);
  }
  // For the texts and lists of the objects, through FlowArenaAllocator without a virtual call:
  // freed with them, by Release. Handing memory back to it frees nothing; a list that grows leaves
  // its old room in the block until then.
  void* Allocate(std::size_t bytes, std::size_t alignment) { return Take(bytes, alignment); }
  // Gives every block back; no object made here may still be alive.
  void Release() {
    for (void* block : blocks_) ::operator delete(block);
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
  }

 private:
  static constexpr std::size_t kBlockSize = 32 * 1024;

  // The common case inline: the piece fits in the current block. Alignments are powers of two
  // (as memory_resource requires), so the padding is a mask, not a division.
  void* Take(std::size_t bytes, std::size_t alignment) {
    const std::size_t pad = (0 - reinterpret_cast<std::uintptr_t>(next_)) & (alignment - 1);
    if (next_ != nullptr && pad + bytes <= left_) {
      char* p = next_ + pad;
      next_ = p + bytes;
      left_ -= pad + bytes;
      return p;
    }
    return TakeFromNewBlock(bytes, alignment);
  }
  // Apart from Take, so that the common case stays a few instructions wherever it is inlined.
  [[gnu::noinline]] void* TakeFromNewBlock(std::size_t bytes, std::size_t alignment) {
    if (bytes + alignment > kBlockSize / 4) {
      // A large piece gets a block of its own; the current block stays in use.
      void* own = ::operator new(bytes + alignment);
      blocks_.push_back(own);
      void* p = own;
      std::size_t space = bytes + alignment;
      return std::align(alignment, bytes, p, space);
    }
    next_ = static_cast<char*>(::operator new(kBlockSize));
    blocks_.push_back(next_);
    left_ = kBlockSize;
    return Take(bytes, alignment);
  }
  void* do_allocate(std::size_t bytes, std::size_t alignment) override { return Take(bytes, alignment); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  std::vector<void*> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

// An allocator of a container whose elements live in an arena (null: on the heap). It behaves as a
// polymorphic allocator does: a copy of the container takes the heap, and an assignment or a swap
// keeps each container's own memory. Unlike one, it hands out arena memory without a virtual call,
// which a reader making thousands of small lists pays for each.
template <class T>
class FlowArenaAllocator {
 public:
  using value_type = T;
  using propagate_on_container_copy_assignment = std::false_type;
  using propagate_on_container_move_assignment = std::false_type;
  using propagate_on_container_swap = std::false_type;
  using is_always_equal = std::false_type;

  FlowArenaAllocator() noexcept = default;
  explicit FlowArenaAllocator(FlowArena* arena) noexcept : arena_(arena) {}
  template <class U>
  FlowArenaAllocator(const FlowArenaAllocator<U>& other) noexcept : arena_(other.Arena()) {}

  T* allocate(std::size_t n) {
    if (arena_ == nullptr) return std::allocator<T>().allocate(n);
    if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
    return static_cast<T*>(arena_->Allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (arena_ == nullptr) std::allocator<T>().deallocate(p, n);
  }
  FlowArenaAllocator select_on_container_copy_construction() const noexcept { return FlowArenaAllocator(); }

  // Where the elements live: the arena, or null for the heap.
  FlowArena* Arena() const noexcept { return arena_; }

  template <class U>
  friend bool operator==(const FlowArenaAllocator& a, const FlowArenaAllocator<U>& b) noexcept {
    return a.arena_ == b.Arena();
  }

 private:
  FlowArena* arena_ = nullptr;
};

// Destroys an object of the arena without freeing its memory.
struct FlowArenaDelete {
  template <class T>
  void operator()(T* p) const {
    p->~T();
  }
};
template <class T>
using FlowArenaPtr = std::unique_ptr<T, FlowArenaDelete>;

// Values by id; a value-initialised T (null, 0) stands for "none".
template <class T>
class FlowIdIndex {
 public:
  T Find(std::uint32_t id) const {
    if (id < dense_.size()) return dense_[id];
    if (id < kDenseIds) return T{};
    auto it = sparse_.find(id);
    return it == sparse_.end() ? T{} : it->second;
  }
  // The slot of the id, made ("none") when missing.
  T& Slot(std::uint32_t id) {
    if (id < kDenseIds) {
      if (id >= dense_.size()) [[unlikely]] Grow(id);
      return dense_[id];
    }
    return sparse_[id];
  }
  void Erase(std::uint32_t id) {
    if (id < dense_.size()) {
      dense_[id] = T{};
    } else if (id >= kDenseIds) {
      sparse_.erase(id);
    }
  }
  // Room for ids below `ids`, taken into use a page at a time: a reader reserves for every row,
  // and uses the slots of its items or lines only.
  void Reserve(std::size_t ids) { dense_.reserve(std::min<std::size_t>(ids, kDenseIds)); }
  void clear() {
    dense_.clear();
    sparse_.clear();
  }

 private:
  // Ids below this are array slots (at most 512 KB of pointers).
  static constexpr std::uint32_t kDenseIds = 65536;
  // Slots made at once within the reserved room: a page of them.
  static constexpr std::size_t kStep = 4096 / sizeof(T);

  // Slots up to `id` at least; beyond the reserved room the array doubles. Slots are zeroed as they
  // are made, so none is made long before it is used.
  [[gnu::noinline]] void Grow(std::uint32_t id) {
    const std::size_t size = dense_.size();
    std::size_t want = std::max<std::size_t>(id + 1, size * 2);
    if (id < dense_.capacity()) want = std::min(dense_.capacity(), std::max<std::size_t>(id + 1, size + kStep));
    dense_.resize(std::min<std::size_t>(kDenseIds, want));
  }
  std::vector<T> dense_;
  std::unordered_map<std::uint32_t, T> sparse_;
};
