#include <gtest/gtest.h>

#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "flowfile/flwobj.h"
#include "flow_support.h"

namespace {

std::vector<std::uint32_t> LineOrder(const DFlowLineManC& lines) {
  std::vector<std::uint32_t> out;
  for (int i = 0; i < lines.GetLineCount(); ++i) out.push_back(lines.GetLineIdAt(i));
  return out;
}

TEST(FlowLineMan, LineIdsStartAtZeroAndAgainAfterClearing) {
  DFlowLineManC lines(nullptr);
  EXPECT_EQ(lines.CreateLine(0), 0u);
  EXPECT_EQ(lines.CreateLine(0), 1u);
  lines.Clear();
  EXPECT_EQ(lines.GetLineCount(), 0);
  EXPECT_EQ(lines.CreateLine(0), 0u);
}

TEST(FlowLineMan, NewLineGoesBeforeTheLastLineOfAnotherOwnerAfterItsOwnLines) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> owners;  // the lines present, by owner, in order
    std::uint32_t new_owner;
    std::vector<std::uint32_t> expected_owners;
  };
  const Case cases[] = {
      {"A(x) B(x) C(y) D(z): between C and D", {1, 1, 2, 3}, 1, {1, 1, 2, 1, 3}},
      {"no line of that owner: appended", {1, 2}, 3, {1, 2, 3}},
      {"own lines last: appended", {2, 1, 1}, 1, {2, 1, 1, 1}},
      {"other owner right after", {1, 2}, 1, {1, 1, 2}},
      {"other owner before and after", {2, 1, 1, 3, 3}, 1, {2, 1, 1, 3, 1, 3}},
      {"empty manager", {}, 4, {4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DFlowLineManC lines(nullptr);
    for (std::uint32_t owner : c.owners) lines.CreateLine(owner);
    const std::uint32_t id = lines.CreateLine(c.new_owner);
    std::vector<std::uint32_t> owners;
    for (std::uint32_t line : LineOrder(lines)) owners.push_back(lines.GetLineOwner(line));
    EXPECT_EQ(owners, c.expected_owners);
    EXPECT_EQ(lines.GetLineOwner(id), c.new_owner);
    // The same rule again after a deletion in the middle.
    if (lines.GetLineCount() > 2) {
      lines.DeleteLine(lines.GetLineIdAt(1));
      const std::uint32_t again = lines.CreateLine(c.new_owner);
      EXPECT_GE(lines.IndexOfLine(again), 0);
    }
  }
}

TEST(FlowLineMan, MembersAndPositions) {
  DFlowLineManC lines(nullptr);
  const std::uint32_t line = lines.CreateLine(0);
  lines.InsertMember(line, 10);
  lines.InsertMember(line, 30);
  lines.InsertMember(line, 20, 30);
  lines.InsertMember(line, 99, 77);  // before an item not on the line: unchanged
  lines.InsertMember(5, 1);          // missing line: nothing
  FlowIdList members;
  lines.GetMembers(line, members);
  EXPECT_EQ(members, (FlowIdList{10, 20, 30}));
  EXPECT_EQ(lines.GetMemberCount(line), 3);
  EXPECT_EQ(lines.GetMemberCount(5), 0);

  struct At {
    std::uint32_t from;
    int offset;
    std::uint32_t expected;
  };
  for (const At& a : {At{20, -1, 10}, At{10, -1, 0}, At{0, 2, 30}, At{30, 1, 0}, At{77, 0, 0}, At{0, -1, 0}}) {
    SCOPED_TRACE(std::to_string(a.from) + "+" + std::to_string(a.offset));
    EXPECT_EQ(lines.GetMemberAt(line, a.from, a.offset), a.expected);
  }
  EXPECT_EQ(lines.GetMemberByPosition(0, 1), 20u);
  EXPECT_EQ(lines.GetMemberByPosition(1, 0), 0u);
  EXPECT_EQ(lines.GetMemberByPosition(0, 3), 0u);
  EXPECT_EQ(lines.IndexOfMember(line, 30), 2);
  EXPECT_EQ(lines.IndexOfMember(line, 31), -1);
  EXPECT_EQ(lines.FindLineOfItem(20), line);
  EXPECT_EQ(lines.FindLineOfItem(21), kNoLine);

  EXPECT_EQ(lines.GetItemsBetween(30, 10, members), 1);
  EXPECT_EQ(members, (FlowIdList{20}));
  const std::uint32_t other = lines.CreateLine(10);
  lines.InsertMember(other, 40);
  EXPECT_EQ(lines.GetItemsBetween(10, 40, members), 0);
  EXPECT_TRUE(members.empty());

  lines.RemoveMember(line, 20);
  lines.RemoveMemberAt(line, 5);
  lines.RemoveMemberAt(line, 0);
  lines.GetMembers(line, members);
  EXPECT_EQ(members, (FlowIdList{30}));
}

TEST(FlowLineMan, ForwardLines) {
  DFlowLineManC lines(nullptr);
  const std::uint32_t main = lines.CreateLine(0);
  for (std::uint32_t item : {1u, 2u, 3u}) lines.InsertMember(main, item);
  const std::uint32_t forward = lines.CreateLine(1);
  lines.SetLineReturn(forward, 3);
  const std::uint32_t back = lines.CreateLine(3);
  lines.SetLineReturn(back, 1);
  const std::uint32_t unset = lines.CreateLine(2);
  const std::uint32_t off_line = lines.CreateLine(9);
  lines.SetLineReturn(off_line, 2);
  EXPECT_EQ(lines.IsForwardLine(forward), 1);
  EXPECT_EQ(lines.IsForwardLine(back), 0);
  EXPECT_EQ(lines.IsForwardLine(unset), 1);
  EXPECT_EQ(lines.IsForwardLine(off_line), 1);
  EXPECT_EQ(lines.IsForwardLine(77), 1);
}

TEST(FlowLineMan, LineEndsAndScratch) {
  DFlowLineManC lines(nullptr);
  const std::uint32_t line = lines.CreateLine(0);
  std::string target = "x";
  std::int32_t number = 5;
  std::uint16_t kind = 9;
  EXPECT_TRUE(lines.GetLineEnd(line, &target, &number, &kind));
  EXPECT_EQ(target, "");
  EXPECT_EQ(number, 0);
  EXPECT_EQ(kind, 0);
  const std::string jump = "f0000002";
  EXPECT_EQ(lines.SetLineEnd(line, &jump, 4, kLineEndJump), 1);
  EXPECT_EQ(lines.SetLineEnd(line, nullptr, -1, kLineEndReturn), 1) << "only the kind changes";
  lines.GetLineEnd(line, &target, &number, &kind);
  EXPECT_EQ(target, jump);
  EXPECT_EQ(number, 4);
  EXPECT_EQ(kind, kLineEndReturn);
  EXPECT_EQ(lines.SetLineEnd(42, &jump), 0);

  const std::uint32_t second = lines.CreateLine(0);
  lines.MarkLine(line);
  lines.MarkLine(line);
  lines.MarkLineSecond(second);
  EXPECT_TRUE(lines.IsLineMarked(line));
  EXPECT_FALSE(lines.IsLineMarked(second));
  EXPECT_TRUE(lines.IsLineMarkedSecond(second));
  EXPECT_EQ(lines.SetLineValue(line, 3), -1) << "no values yet";
  lines.ResetLineValues();
  EXPECT_EQ(lines.SetLineValue(second, 8), 1);
  EXPECT_EQ(lines.GetLineValue(second), 8);
  lines.DeleteLine(line);
  EXPECT_FALSE(lines.IsLineMarked(line));
  EXPECT_EQ(lines.GetLineValue(second), 8) << "the value moved with its line";
  lines.DeleteLine(second);
  EXPECT_FALSE(lines.IsLineMarkedSecond(second));
  EXPECT_EQ(lines.GetLineCount(), 0);
}

TEST(FlowDataMan, CreateItemsOfEveryKind) {
  DFlowDataManC items(nullptr);
  struct Case {
    int kind;
    bool made;
  };
  const Case cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}, {5, true}, {6, true}, {7, false}, {-1, false}};
  std::uint32_t expected_id = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    const int before = items.GetItemCount();
    const std::uint32_t id = items.CreateItem(c.kind, 3);
    if (c.made) {
      EXPECT_EQ(id, expected_id);
      EXPECT_EQ(items.GetItemKind(id), c.kind);
      EXPECT_EQ(items.GetItemLine(id), 3u);
    } else {
      EXPECT_EQ(id, 0u);
      EXPECT_EQ(items.GetItemCount(), before);
    }
    ++expected_id;  // the counter moves on either way
  }
  items.Clear();
  EXPECT_EQ(items.CreateItem(kFlowScreen, 0), 1u);
}

TEST(FlowDataMan, LookupsAndDeletion) {
  DFlowDataManC items(nullptr);
  const std::uint32_t a = items.CreateItem(kFlowScreen, 0);
  const std::uint32_t b = items.CreateItem(kFlowSubFlow, 0);
  const std::uint32_t c = items.CreateItem(kFlowScreen, 0);
  items.GetItem(a)->SetName("d0000001");
  items.GetItem(b)->SetName("F0000001");
  items.GetItem(c)->SetName("D0000001");
  items.GetItem(a)->SetTitle("A");
  EXPECT_EQ(items.GetItemName(a), "d0000001");
  EXPECT_EQ(items.GetItemTitle(a), "A");
  EXPECT_EQ(items.GetItemName(77), "");
  EXPECT_EQ(items.GetItemKind(77), kFlowNone);
  EXPECT_EQ(items.FindItemByName("D0000001"), items.GetItem(a));
  std::vector<DDSuperC*> found;
  items.FindItemsByName("d0000001", found);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(items.FindItemByName("f0000009"), nullptr);
  items.SetItemLine(b, 4);
  EXPECT_EQ(items.GetItemLine(b), 4u);
  EXPECT_EQ(items.IndexOfItem(c), 2);
  items.DeleteItem(b);
  EXPECT_EQ(items.GetItem(b), nullptr);
  EXPECT_EQ(items.IndexOfItem(c), 1);
  FlowIdList ids;
  items.GetItemIds(ids);
  EXPECT_EQ(ids, (FlowIdList{a, c}));
}

// An item's id changed by Copy (an undo record put back, say) is found under its new id.
TEST(FlowDataMan, ItemFoundUnderTheIdACopyGaveIt) {
  DFlowDataManC items(nullptr);
  const std::uint32_t a = items.CreateItem(kFlowScreen, 0);
  items.CreateItem(kFlowScreen, 0);
  DDScreenC record(0, 40);
  record.SetTitle("record");
  items.GetItem(a)->Copy(record);
  EXPECT_EQ(items.GetItem(a), nullptr);
  ASSERT_NE(items.GetItem(40), nullptr);
  EXPECT_EQ(items.GetItem(40)->GetTitle(), "record");
  // The id counter does not hand out an id in use.
  for (int i = 0; i < 40; ++i) EXPECT_NE(items.CreateItem(kFlowScreen, 0), 40u);
}

TEST(FlowManagers, EveryChangeMarksTheFlowModified) {
  flow_test::FakeCourseEnv env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  const std::uint32_t line = lines.CreateLine(0);
  const std::uint32_t item = items.CreateItem(kFlowScreen, line);
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const std::string target = "f0000001";
  const Step steps[] = {
      {"create line", [&] { lines.CreateLine(item); }},
      {"set return", [&] { lines.SetLineReturn(line, 3); }},
      {"insert member", [&] { lines.InsertMember(line, item); }},
      {"remove member", [&] { lines.RemoveMember(line, 99); }},
      {"set line end", [&] { lines.SetLineEnd(line, &target); }},
      {"delete line", [&] { lines.DeleteLine(lines.CreateLine(0)); }},
      {"create item", [&] { items.CreateItem(kFlowBranch, line); }},
      {"set item line", [&] { items.SetItemLine(item, 0); }},
      {"delete item", [&] { items.DeleteItem(items.CreateItem(kFlowCourse, 0)); }},
      {"clear lines", [&] { lines.ClearAndMark(); }},
      {"clear items", [&] { items.ClearAndMark(); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    flow.ClearModified();
    s.change();
    EXPECT_TRUE(flow.IsModified());
  }
}

}  // namespace
