/*
 * Checks a flow held in memory against the rules that tie its lines and items together, and builds
 * small flows to check. The checker walks the lines first, comparing them with their members,
 * their owner's conditions and the item they return to, then walks the items and tests the links
 * from the other side, so a link written on one side alone shows up. The builder changes the
 * caller's flow in place and adds main-line items in the order of the calls.
 */
#include "tests/flowfile/flow_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/temp_dir.h"

namespace flow_test {

// An ASSERT that fails returns from this function at once, since the code after it relies on what
// it tested; a failed EXPECT lets the walk go on and report further broken rules in the same run.
void ExpectModelRules(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  ASSERT_TRUE(lines.HasLine(0)) << "no main line";
  EXPECT_EQ(lines.GetLineReturn(0), -1) << "main line return";

  // Every item sits on exactly one line, and the line is the item's line.
  std::map<std::uint32_t, int> seen;
  for (int li = 0; li < lines.GetLineCount(); ++li) {
    const std::uint32_t line = lines.GetLineIdAt(li);
    const FlowShortIdList* members = lines.Members(line);
    for (std::uint32_t m : *members) {
      ++seen[m];
      const DDSuperC* item = items.GetItem(m);
      ASSERT_NE(item, nullptr) << "line " << line << " lists missing item " << m;
      EXPECT_EQ(item->GetLineId(), line) << "item " << m << " thinks it is on line " << item->GetLineId();
    }
    if (line == 0) continue;
    SCOPED_TRACE("line " + std::to_string(line));
    EXPECT_LE(members->size(), 1u) << "an arm holds at most one item";
    const DDBranchC* owner = AsBranching(items.GetItem(lines.GetLineOwner(line)));
    ASSERT_NE(owner, nullptr) << "arm without a screen or branch owning it";
    // Counts the owner's conditions that lead to this line: 0 means no condition reaches the arm,
    // 2 means two conditions share it, and both fail.
    int pointing = 0;
    for (const BRANCH_CONDITION& c : owner->Conditions()) pointing += c.destination == line ? 1 : 0;
    EXPECT_EQ(pointing, 1) << "conditions pointing at the arm";
    const std::int32_t ret = lines.GetLineReturn(line);
    if (ret != 0) {
      const DDSuperC* back = items.GetItem(static_cast<std::uint32_t>(ret));
      ASSERT_NE(back, nullptr) << "returns to missing item " << ret;
      EXPECT_GE(lines.IndexOfMember(0, back->GetId()), 0) << "return item not on the main line";
      EXPECT_TRUE(back->HasReturnLine(line)) << "return item does not list the line";
    }
  }
  FlowIdList ids;
  items.GetItemIds(ids);
  for (std::uint32_t id : ids) {
    SCOPED_TRACE("item " + std::to_string(id));
    // An item on no line has no entry, so the map yields 0; one listed twice has 2. Both fail
    // here.
    EXPECT_EQ(seen[id], 1) << "lines listing the item";
    const DDSuperC* item = items.GetItem(id);
    for (std::uint32_t line : item->ReturnLines()) {
      EXPECT_TRUE(lines.HasLine(line)) << "returning line " << line << " is gone";
      EXPECT_EQ(lines.GetLineReturn(line), static_cast<std::int32_t>(id)) << "returning line " << line;
    }
    if (const DDBranchC* b = AsBranching(item)) {
      for (int c = 0; c < b->GetConditionCount(); ++c) {
        std::uint32_t d = 0;
        b->GetCondition(c, nullptr, nullptr, &d, nullptr);
        if (c == 0) {
          EXPECT_EQ(d, 0u) << "the first arm has no line";
        } else {
          EXPECT_NE(d, 0u) << "arm " << c << " has no line";
          EXPECT_EQ(lines.GetLineOwner(d), id) << "arm " << c << " line owner";
        }
      }
      // The flag makes the next main-line item the item of the first arm, so it needs both an arm
      // and a neighbour after this item.
      if (b->GetBranchData() != 0) {
        EXPECT_GT(b->GetConditionCount(), 0) << "branch-data flag without arms";
        EXPECT_NE(lines.GetMemberAt(0, id, 1), 0u) << "branch-data flag without a next item";
      }
    }
  }
  const FlowShortIdList* main = lines.Members(0);
  if (!main->empty()) {
    EXPECT_EQ(items.GetItemKind(main->front()), kFlowStart);
    EXPECT_EQ(items.GetItemKind(main->back()), kFlowEnd);
  }
}

std::vector<std::string> MainLine(const DFlwObjC& flow) {
  std::vector<std::string> out;
  for (std::uint32_t id : *flow.LineMan().Members(0)) {
    const DDSuperC* item = flow.DataMan().GetItem(id);
    out.push_back(std::to_string(item->GetKind()) + ":" + item->GetName());
  }
  return out;
}

FlowBuilder::FlowBuilder(DFlwObjC& flow) : flow_(flow) {
  DFlowLineManC& l = flow.LineMan();
  DFlowDataManC& d = flow.DataMan();
  l.Clear();
  d.Clear();
  const std::uint32_t main = l.CreateLine(0);
  l.SetLineReturn(main, -1);
  start_ = d.CreateItem(kFlowStart, 0);
  l.InsertMember(0, start_);
  end_ = d.CreateItem(kFlowEnd, 0);
  l.InsertMember(0, end_);
}

std::uint32_t FlowBuilder::Add(int kind, const std::string& name, const std::string& title) {
  const std::uint32_t id = items().CreateItem(kind, 0);
  lines().InsertMember(0, id, end_);
  items().GetItem(id)->SetName(name);
  items().GetItem(id)->SetTitle(title);
  return id;
}

void FlowBuilder::FirstArm(std::uint32_t owner, const std::string& expression, bool take_next) {
  DDBranchC* b = items().GetBranching(owner);
  // Goes in at index 0 with destination 0, matching the checker's rule that the first arm has no
  // line. The owner must be a screen or branch, as the pointer is used unchecked.
  b->InsertCondition(0, BRANCH_CONDITION{"", expression, "", 0});
  if (take_next) b->SetBranchData(1);
}

std::uint32_t FlowBuilder::Arm(std::uint32_t owner, const std::string& expression, std::uint32_t return_item,
                               int item_kind, const std::string& item_name, const std::string& item_title) {
  const std::uint32_t line = lines().CreateLine(owner);
  items().GetBranching(owner)->AddCondition(expression, "", "", line);
  // The return is stored twice, on the line and in the item's list; the checker fails if either is
  // left out.
  if (return_item != 0) {
    lines().SetLineReturn(line, static_cast<std::int32_t>(return_item));
    items().GetItem(return_item)->AddReturnLine(line);
  }
  if (item_kind != kFlowNone) {
    const std::uint32_t id = items().CreateItem(item_kind, line);
    lines().InsertMember(line, id);
    items().GetItem(id)->SetName(item_name);
    items().GetItem(id)->SetTitle(item_title);
  }
  return line;
}

// The flow files are the flow-file model's fixtures, read from their folder whichever test program
// (the model's, the editor's, the course tree's) is running.
std::string Fixture(const std::string& name) {
  return vt_test::ReadFileBytes(std::filesystem::path(VT_SOURCE_DIR) / "tests" / "flowfile" / "data" / name);
}

// Expects bare line feeds: LF becomes CR LF, while a text already holding CR LF would get a second
// CR.
std::string WithCrLf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace flow_test
