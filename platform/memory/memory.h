// Memory advice for the few buffers of many megabytes a program of ours fills at once (a page with
// a long text read and written, its bytes kept with the tree). Each 4 KiB page of a new buffer
// costs the system a fault when it is first written; on a busy machine tens of microseconds. Large
// pages let the system map such a buffer in 2 MiB steps instead.
#pragma once

#include <cstddef>
#include <utility>

namespace platform::memory {

// Buffers below this size are left alone: the advice would save little.
constexpr std::size_t kLargeBufferBytes = 4u << 20;

// Asks the system to back the buffer with large pages where it can. Call it before the buffer is
// first written. Only the whole 2 MiB steps inside the buffer are affected; the bytes and the
// ownership do not change. Nothing happens for a buffer below kLargeBufferBytes or where the system
// has no large pages; there is no failure to report.
void AdviseLargeBuffer(void* data, std::size_t size);

// A buffer of at least this size that is written whole as soon as it is made (a whole file read,
// a view's picture) is worth a block of its own (below).
constexpr std::size_t kLargeBlockBytes = 1u << 20;

// A block of zeroed memory mapped on its own, its start on a 2 MiB step and its whole length
// advised for large pages, for the few buffers of megabytes a view makes in one go and writes at
// once (a picture of the window, the boxes of a large flowchart): the system maps such a block in
// a handful of steps where a block from the heap takes a fault for every 4 KiB page. Empty when the
// system gives no memory.
class LargeBlock {
 public:
  LargeBlock() = default;
  explicit LargeBlock(std::size_t size);
  ~LargeBlock();
  LargeBlock(LargeBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}
  LargeBlock& operator=(LargeBlock&& other) noexcept;
  LargeBlock(const LargeBlock&) = delete;
  LargeBlock& operator=(const LargeBlock&) = delete;

  // The first byte; null for an empty block.
  void* data() const { return data_; }
  // The bytes that may be used: the size asked for, rounded up to whole 2 MiB steps.
  std::size_t size() const { return size_; }

 private:
  void* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace platform::memory
