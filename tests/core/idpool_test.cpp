#include "core/idpool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> InUse(const IDObjC& pool) {
  std::vector<int> ids;
  for (std::int64_t i = 0; i < pool.GetSize(); ++i) ids.push_back(pool.GetAt(i));
  return ids;
}

TEST(IdPool, RangeFromTheConstructor) {
  struct Row {
    int largest;
    int smallest;
    int want_smallest;
    int want_largest;
  } rows[] = {
      {100000, 1, 1, 100000},
      {99999, 0, 1, 99999},  // 0 is never an id
      {5, -4, 1, 5},
      {3, 10, 10, 10},        // the top is raised to the bottom
      {0, 0, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.largest << ".." << row.smallest);
    IDObjC pool(row.largest, row.smallest);
    EXPECT_EQ(pool.GetSmallest(), row.want_smallest);
    EXPECT_EQ(pool.GetLargest(), row.want_largest);
    EXPECT_EQ(pool.Allocate(), row.want_smallest);
  }
}

TEST(IdPool, HandsOutUpwardAndReusesOnlyGapsOnceTheTopIsTaken) {
  IDObjC pool(100000, 1);
  EXPECT_EQ(pool.Allocate(), 1);
  EXPECT_EQ(pool.Allocate(), 2);
  EXPECT_EQ(pool.Allocate(), 3);
  pool.Remove(2);
  EXPECT_EQ(pool.Allocate(), 4);  // not 2: the top is still free
  pool.Add(100000);
  EXPECT_EQ(pool.Allocate(), 2);  // now the first gap
  EXPECT_EQ(pool.Allocate(), 5);
  pool.Remove(1);
  pool.Remove(2);
  EXPECT_EQ(pool.Allocate(), 6);  // nothing below the lowest id in use
  EXPECT_EQ(InUse(pool), (std::vector<int>{3, 4, 5, 6, 100000}));
}

TEST(IdPool, FullPoolHandsOutZeroAndRegistersNothing) {
  IDObjC pool(3, 1);
  for (int want : {1, 2, 3}) EXPECT_EQ(pool.Allocate(), want);
  EXPECT_EQ(pool.Allocate(), 0);
  EXPECT_EQ(InUse(pool), (std::vector<int>{1, 2, 3}));

  // Free ids below the lowest in use are never found by the gap search.
  pool.Remove(1);
  EXPECT_EQ(pool.Allocate(), 0);
  EXPECT_EQ(InUse(pool), (std::vector<int>{2, 3}));
}

TEST(IdPool, AddKeepsTheListAscendingAndIgnoresOutsideOrTaken) {
  IDObjC pool(10, 2);
  for (int id : {7, 3, 1, 11, 7, 10, 2, 0, -5}) pool.Add(id);
  EXPECT_EQ(InUse(pool), (std::vector<int>{2, 3, 7, 10}));
  EXPECT_EQ(pool.Allocate(), 4);
  pool.Remove(42);  // not in use: nothing happens
  pool.Remove(3);
  EXPECT_EQ(InUse(pool), (std::vector<int>{2, 4, 7, 10}));
  pool.RemoveAll();
  EXPECT_EQ(pool.GetSize(), 0);
  EXPECT_EQ(pool.Allocate(), 2);
}

TEST(IdPool, SetMaxBoundsWhatIsHandedOut) {
  IDObjC pool(10, 1);
  for (int id : {1, 2, 3, 4, 5}) pool.Add(id);
  pool.SetMax(3);
  EXPECT_EQ(pool.GetLargest(), 3);
  EXPECT_EQ(pool.Allocate(), 0);  // ids above the new top are not handed out
  pool.Remove(2);
  EXPECT_EQ(pool.Allocate(), 2);
  pool.SetMax(-7);
  EXPECT_EQ(pool.GetLargest(), 1);
  pool.SetMax(7);
  EXPECT_EQ(pool.Allocate(), 6);
  EXPECT_EQ(pool.Allocate(), 7);
  EXPECT_EQ(pool.Allocate(), 0);
}

}  // namespace
