#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "platform/memory/memory.h"

namespace {

// The advice may change how the system maps a buffer, never what it holds: bytes written before
// are still there (advice that drops pages would zero them) and the buffer takes new ones.
TEST(MemoryAdvice, LeavesTheBytesOfEveryBufferAsTheyAre) {
  const struct {
    const char* name;
    std::size_t size;
    std::size_t offset;  // into a larger block, so the buffer does not start on a page
  } rows[] = {
      {"below the size that is advised", platform::memory::kLargeBufferBytes - 1, 0},
      {"large, from the block's start", 12u << 20, 0},
      {"large, starting inside a page", 9u << 20, 17},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<char[]> block(new char[row.size + row.offset]);
    char* data = block.get() + row.offset;
    for (std::size_t i = 0; i < row.size; i += 4093) data[i] = static_cast<char>('a' + i % 26);
    data[row.size - 1] = 'z';
    platform::memory::AdviseLargeBuffer(data, row.size);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < row.size - 1; i += 4093) wrong += data[i] != static_cast<char>('a' + i % 26);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(data[row.size - 1], 'z');
    data[row.size / 2] = 'q';
    EXPECT_EQ(data[row.size / 2], 'q');
  }
  platform::memory::AdviseLargeBuffer(nullptr, 8u << 20);  // nothing to advise: nothing happens
}

}  // namespace
