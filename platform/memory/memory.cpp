#include "platform/memory/memory.h"

#include <sys/mman.h>

#include <cstdint>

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

}  // namespace platform::memory
