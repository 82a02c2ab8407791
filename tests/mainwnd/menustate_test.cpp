// The property item of the menus follows the active view and, in a flowchart, the kind of the
// first selected flow box.
#include "mainwnd/menustate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Both answers are fixed at construction, so two numbers describe a case completely: (1, 5) is a
// flowchart whose first selected box has kind 5.
class FlowView : public ViewTargetI, public FlowSelectionI {
 public:
  FlowView(int type, int selected) : type_(type), selected_(selected) {}
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  std::string GetDocumentKey() override { return "f0000001"; }
  // Matches exactly one kind. A view built with type 0 denies both 1 and 2, which is how the
  // "another view" row is made.
  bool IsViewType(int kind) override { return kind == type_; }
  int GetSelectedBoxKind() override { return selected_; }

 private:
  int type_;
  int selected_;
};

// A flowchart view that cannot tell its selection.
class BareFlowView : public ViewTargetI {
 public:
  std::intptr_t SendMessage(unsigned, std::uintptr_t, std::intptr_t) override { return 0; }
  std::string GetDocumentKey() override { return "f0000001"; }
  // Says it is a flowchart but does not implement FlowSelectionI, so the selected kind cannot be
  // asked of it.
  bool IsViewType(int kind) override { return kind == 1; }
};

TEST(PropertyItem, FollowsTheActiveViewAndTheSelectedBox) {
  const struct {
    const char* name;
    int viewType;      // 1 flowchart, 2 screen, 0 neither
    int selectedKind;  // box kind of the first selected flow box
    const char* text;
    bool enabled;
  } cases[] = {
      {"screen view", 2, 0, "学習制御", true},
      {"flowchart, screen selected", 1, 3, "学習制御", true},
      {"flowchart, sub screen group selected", 1, 5, "画面群のﾌﾟﾛﾊﾟﾃｨ", true},
      {"flowchart, nothing selected", 1, 13, "画面群のﾌﾟﾛﾊﾟﾃｨ", true},
      {"flowchart, course jump selected", 1, 7, "ﾌﾟﾛﾊﾟﾃｨ", true},
      {"flowchart, plain arm end selected", 1, 0, "ﾌﾟﾛﾊﾟﾃｨ", false},
      {"flowchart, junction selected", 1, 6, "ﾌﾟﾛﾊﾟﾃｨ", false},
      {"flowchart, branch selected", 1, 4, "ﾌﾟﾛﾊﾟﾃｨ", false},
      {"flowchart, start screen selected", 1, 1, "ﾌﾟﾛﾊﾟﾃｨ", false},
      {"another view", 0, 3, "ﾌﾟﾛﾊﾟﾃｨ", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh view for each row, so no selection carries over from the row before.
    FlowView view(c.viewType, c.selectedKind);
    const PropertyItemState state = PropertyItemFor(&view);
    EXPECT_TRUE(state.change);
    // Compares the characters, not the pointers, because equal literals in two source files may
    // have different addresses.
    EXPECT_STREQ(state.text, c.text);
    EXPECT_EQ(state.enabled, c.enabled);
  }
  BareFlowView bare;
  // Expects the same text and enabled state as the row with selected kind 13.
  const PropertyItemState bareState = PropertyItemFor(&bare);
  EXPECT_TRUE(bareState.enabled) << "no selection to tell: as nothing selected";
  EXPECT_STREQ(bareState.text, "画面群のﾌﾟﾛﾊﾟﾃｨ");
  // Only change is checked here; text and enabled are left open when there is no view.
  EXPECT_FALSE(PropertyItemFor(nullptr).change) << "without an active view the item stays";
}

}  // namespace
