#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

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

// A large block is zeroed, starts on a 2 MiB step, holds at least what was asked for in whole steps,
// keeps every byte written to it, and passes to another owner whole.
TEST(LargeBlock, IsZeroedAlignedAndKeepsItsBytes) {
  constexpr std::size_t kStep = 2u << 20;
  const struct {
    const char* name;
    std::size_t size;
    std::size_t expected;
  } rows[] = {
      {"one byte", 1, kStep},
      {"a step exactly", kStep, kStep},
      {"a byte past a step", kStep + 1, 2 * kStep},
      {"a picture of 1,280 x 1,024", 1280u * 1024u * 4u, 3 * kStep},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::memory::LargeBlock block(row.size);
    ASSERT_NE(block.data(), nullptr);
    EXPECT_EQ(block.size(), row.expected);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.data()) % kStep, 0u);
    auto* bytes = static_cast<unsigned char*>(block.data());
    std::size_t nonzero = 0;
    for (std::size_t i = 0; i < block.size(); i += 4093) nonzero += bytes[i] != 0;
    nonzero += bytes[block.size() - 1] != 0;
    EXPECT_EQ(nonzero, 0u);
    for (std::size_t i = 0; i < block.size(); i += 4093) bytes[i] = static_cast<unsigned char>(1 + i % 251);
    bytes[block.size() - 1] = 7;

    platform::memory::LargeBlock moved(std::move(block));
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(block.size(), 0u);
    platform::memory::LargeBlock taken;
    taken = std::move(moved);
    ASSERT_EQ(taken.data(), bytes);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < taken.size(); i += 4093) wrong += bytes[i] != static_cast<unsigned char>(1 + i % 251);
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(bytes[taken.size() - 1], 7);
  }
  platform::memory::LargeBlock none(0);
  EXPECT_EQ(none.data(), nullptr);
  EXPECT_EQ(none.size(), 0u);
}

}  // namespace
