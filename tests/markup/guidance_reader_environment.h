// The curriculum guideline reader installed for a whole test program, as the program's start-up
// installs it.
#pragma once

#include <gtest/gtest.h>

#include "core/appenv.h"
#include "markup/guidance.h"

namespace vt_test {

class GuidanceReaderEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { SetGuidanceReader(&reader_); }
  void TearDown() override {
    if (GetGuidanceReader() == &reader_) SetGuidanceReader(nullptr);
  }

 private:
  GuidanceReaderC reader_;
};

}  // namespace vt_test
