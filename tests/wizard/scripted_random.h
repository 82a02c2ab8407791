// A random source for the wizard's tests that gives the draws it was told to, in order, and
// fails the test when the code under test draws more often than scripted (or, checked with
// ExpectAllDrawn, less often): the order and number of draws are part of what is tested.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "wizard/mirnrandom.h"

namespace wizard_test {

class ScriptedRandomSource : public MirnRandomSource {
 public:
  explicit ScriptedRandomSource(std::vector<int> draws = {}) : draws_(std::move(draws)) {}

  int Draw() override {
    if (next_ >= draws_.size()) {
      ADD_FAILURE() << "draw " << next_ + 1 << " was not scripted (" << draws_.size() << " were)";
      ++next_;
      return 0;
    }
    return draws_[next_++];
  }
  // Adds draws to the script.
  void Append(std::vector<int> more) { draws_.insert(draws_.end(), more.begin(), more.end()); }
  std::size_t drawn() const { return next_; }
  void ExpectAllDrawn() const { EXPECT_EQ(next_, draws_.size()) << "draws taken / scripted"; }

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

}  // namespace wizard_test
