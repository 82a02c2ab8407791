#include "platform/memory/memory.h"

#include <sys/mman.h>

#include <cstdint>
#include <limits>

namespace platform::memory {

void AdviseLargeBuffer(void* data, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  if (data == nullptr || size < kLargeBufferBytes) return;
  constexpr std::uintptr_t kStep = 2u << 20;
  const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kStep - 1) & ~(kStep - 1);
  const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(kStep - 1);
  if (end <= begin) return;
  // Advice only: a system without large pages answers with an error and the buffer works as before.
  madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

namespace {
constexpr std::size_t kStepBytes = 2u << 20;
}  // namespace

LargeBlock::LargeBlock(std::size_t size) {
  if (size == 0 || size > std::numeric_limits<std::size_t>::max() / 2 - kStepBytes) return;
  const std::size_t rounded = (size + kStepBytes - 1) & ~(kStepBytes - 1);
  // Mapped one step longer than needed, so that a start on a step can be cut out of it; what lies
  // before and after that start goes back at once.
  const std::size_t mapped = rounded + kStepBytes;
  void* raw = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t start = (first + kStepBytes - 1) & ~(kStepBytes - 1);
  if (start > first) munmap(raw, start - first);
  const std::uintptr_t tail = start + rounded;
  if (tail < first + mapped) munmap(reinterpret_cast<void*>(tail), first + mapped - tail);
  data_ = reinterpret_cast<void*>(start);
  size_ = rounded;
#if defined(MADV_HUGEPAGE)
  // Advice only: without large pages the block is mapped page by page as any other.
  madvise(data_, size_, MADV_HUGEPAGE);
#endif
}

LargeBlock::~LargeBlock() {
  if (data_ != nullptr) munmap(data_, size_);
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept {
  if (this != &other) {
    if (data_ != nullptr) munmap(data_, size_);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
  }
  return *this;
}

}  // namespace platform::memory
