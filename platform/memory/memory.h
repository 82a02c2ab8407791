// Memory advice for the few buffers of many megabytes a program of ours fills at once (a page with
// a long text read and written, its bytes kept with the tree). Each 4 KiB page of a new buffer
// costs the system a fault when it is first written; on a busy machine tens of microseconds. Large
// pages let the system map such a buffer in 2 MiB steps instead.
#pragma once

#include <cstddef>

namespace platform::memory {

// Buffers below this size are left alone: the advice would save little.
constexpr std::size_t kLargeBufferBytes = 4u << 20;

// Asks the system to back the buffer with large pages where it can. Call it before the buffer is
// first written. Only the whole 2 MiB steps inside the buffer are affected; the bytes and the
// ownership do not change. Nothing happens for a buffer below kLargeBufferBytes or where the system
// has no large pages; there is no failure to report.
void AdviseLargeBuffer(void* data, std::size_t size);

}  // namespace platform::memory
