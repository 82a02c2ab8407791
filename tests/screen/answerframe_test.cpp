// Answer-column frames: the page markup of every answer kind against markup written by hand from
// the page-player contract, the run of the screen's answer list that each frame owns, previews
// and natural sizes, undo snapshots and frame records as bytes.
#include <gtest/gtest.h>

#include "answer_support.h"

namespace {

using answer_test::AnswerScreen;

TEST_F(AnswerScreen, Explore) {
  Open();
  SetKinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  AddChoices(0, {"a", "b"});
  AddChoices(1, {"a", "b"});
  AddChoices(2, {"a", "b"});
  std::printf("%s\n", FormText().c_str());
}

}  // namespace
