#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

// The lines a reader makes, in runs of rising owners or in any other order, stand as lines made by
// CreateLine would, and later edits place their lines by the same rule.
TEST(FlowLineMan, LinesOfAReadTakeTheOrderRuleAsOthersDo) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> read;  // owners of the lines the reader makes, in turn
    std::uint32_t new_owner;
    std::vector<std::uint32_t> expected_owners;
  };
  const Case cases[] = {
      {"runs of rising owners, then an earlier owner: before the last line", {0, 2, 2, 5}, 2, {0, 2, 2, 2, 5}},
      {"then the last owner: appended", {0, 2, 2}, 2, {0, 2, 2, 2}},
      {"then a new owner: appended", {0, 2, 5}, 7, {0, 2, 5, 7}},
      {"an owner read again after another", {0, 3, 2, 3}, 2, {0, 3, 3, 2, 2}},
      {"a falling owner first", {4, 1, 1}, 4, {4, 1, 4, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DFlowLineManC read(nullptr);
    DFlowLineManC made(nullptr);
    for (std::uint32_t owner : c.read) {
      const FLOW_LINE* line = read.CreateReadLine(owner);
      ASSERT_NE(line, nullptr);
      EXPECT_EQ(line->id, made.CreateLine(owner));
      EXPECT_EQ(std::as_const(read).FindLine(line->id), line);
    }
    EXPECT_EQ(LineOrder(read), LineOrder(made));
    EXPECT_EQ(read.CreateLine(c.new_owner), made.CreateLine(c.new_owner));
    std::vector<std::uint32_t> owners;
    for (std::uint32_t line : LineOrder(read)) owners.push_back(read.GetLineOwner(line));
    EXPECT_EQ(owners, c.expected_owners);
    EXPECT_EQ(LineOrder(read), LineOrder(made));
    // A deletion first, then a line of each owner: still as the other manager does.
    DFlowLineManC read_again(nullptr);
    for (std::uint32_t owner : c.read) read_again.CreateReadLine(owner);
    read_again.DeleteLine(read_again.GetLineIdAt(1));
    DFlowLineManC made_again(nullptr);
    for (std::uint32_t owner : c.read) made_again.CreateLine(owner);
    made_again.DeleteLine(made_again.GetLineIdAt(1));
    for (std::uint32_t owner : c.read) EXPECT_EQ(read_again.CreateLine(owner), made_again.CreateLine(owner));
    EXPECT_EQ(LineOrder(read_again), LineOrder(made_again));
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

// A line keeps its first few members inside itself (an arm holds one) and moves to memory of its
// own past them: lines of every count on either side of that edge, made by a reader or by edits,
// take inserts and removals at the front, in the middle and at the end as a plain list does.
TEST(FlowLineMan, MembersOfEveryCountAcrossTheInlineRoom) {
  for (const bool read : {false, true}) {
    for (std::uint32_t count : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 40u}) {
      SCOPED_TRACE(std::string(read ? "read" : "made") + " line of " + std::to_string(count));
      DFlowLineManC lines(nullptr);
      std::uint32_t line = 0;
      if (read) {
        FLOW_LINE* made = lines.CreateReadLine(7);
        for (std::uint32_t i = 0; i < count; ++i) {
          // Room made by a reader after the first two, too small on purpose.
          if (i == 2 && count > 6) made->members.Reserve(count - 2);
          made->members.push_back(100 + i);
        }
        line = made->id;
      } else {
        line = lines.CreateLine(7);
        for (std::uint32_t i = 0; i < count; ++i) lines.InsertMember(line, 100 + i);
      }
      FlowIdList expected;
      for (std::uint32_t i = 0; i < count; ++i) expected.push_back(100 + i);
      auto expect_members = [&](const char* step) {
        SCOPED_TRACE(step);
        FlowIdList got{1};
        lines.GetMembers(line, got);
        EXPECT_EQ(got, expected);
        EXPECT_EQ(*lines.Members(line), expected);
        EXPECT_EQ(lines.GetMemberCount(line), static_cast<int>(expected.size()));
        for (std::size_t k = 0; k < expected.size(); ++k) {
          EXPECT_EQ(lines.IndexOfMember(line, expected[k]), static_cast<int>(k));
          EXPECT_EQ(lines.GetMemberAt(line, 0, static_cast<int>(k)), expected[k]);
        }
      };
      expect_members("as made");
      // Copies own their ids, whichever side of the edge the list and its target stood on.
      const FlowShortIdList copy(*lines.Members(line));
      EXPECT_EQ(copy, expected);
      for (const std::uint32_t before : {0u, 2u, 6u, 50u}) {
        FlowShortIdList assigned;
        for (std::uint32_t i = 0; i < before; ++i) assigned.push_back(9);
        assigned = copy;
        EXPECT_EQ(assigned, expected);
        if (count > 0) {
          EXPECT_NE(assigned.data(), copy.data());
        }
      }

      // Inserts before the first, a middle and the last member, and an append.
      const std::uint32_t middle = 100 + count / 2;
      lines.InsertMember(line, 1, count > 0 ? 100 : 0);
      expected.insert(expected.begin(), 1);
      lines.InsertMember(line, 2, count > 0 ? middle : 0);
      expected.insert(count > 0 ? std::find(expected.begin(), expected.end(), middle) : expected.end(), 2);
      lines.InsertMember(line, 3, count > 0 ? 100 + count - 1 : 0);
      expected.insert(count > 0 ? expected.end() - 1 : expected.end(), 3);
      lines.InsertMember(line, 4);
      expected.push_back(4);
      expect_members("after the inserts");

      // Removals: by id from the middle, by position at the front and at the end.
      lines.RemoveMember(line, 2);
      std::erase(expected, 2u);
      lines.RemoveMemberAt(line, 0);
      expected.erase(expected.begin());
      lines.RemoveMemberAt(line, lines.GetMemberCount(line) - 1);
      expected.pop_back();
      expect_members("after the removals");
    }
  }
  // Room past what the list can count is refused before any memory is taken, and the list stays.
  FlowShortIdList ids;
  ids.push_back(5);
  EXPECT_THROW(ids.Reserve(std::size_t{UINT32_MAX} + 1), std::length_error);
  EXPECT_EQ(ids, (FlowIdList{5}));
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

// Ids far from the ones handed out (a copy from another screen group, a wrapped counter) are found
// like any other: an item under the id a copy gave it, the first of two items sharing an id, and
// that one's entry passed to the other when it goes.
TEST(FlowDataMan, ItemsUnderIdsFarOutAreFound) {
  const std::uint32_t ids[] = {65535u, 65536u, 70000u, 0xFFFFFFu};
  for (std::uint32_t far : ids) {
    SCOPED_TRACE(far);
    DFlowDataManC items(nullptr);
    const std::uint32_t a = items.CreateItem(kFlowScreen, 0);
    const std::uint32_t b = items.CreateItem(kFlowBranch, 0);
    const std::uint32_t c = items.CreateItem(kFlowScreen, 0);
    DDScreenC record(0, far);
    record.SetTitle("first");
    items.GetItem(a)->Copy(record);
    record.SetTitle("second");
    items.GetItem(c)->Copy(record);
    EXPECT_EQ(items.GetItem(a), nullptr);
    EXPECT_EQ(items.GetItem(c), nullptr);
    ASSERT_NE(items.GetItem(far), nullptr);
    EXPECT_EQ(items.GetItem(far)->GetTitle(), "first");
    EXPECT_EQ(items.GetItemKind(b), kFlowBranch);
    EXPECT_EQ(items.GetItem(far + 1), nullptr);
    items.DeleteItem(far);
    ASSERT_NE(items.GetItem(far), nullptr);
    EXPECT_EQ(items.GetItem(far)->GetTitle(), "second");
    items.DeleteItem(far);
    EXPECT_EQ(items.GetItem(far), nullptr);
    EXPECT_EQ(items.GetItemCount(), 1);
  }
}

// The index grows by steps from the first id past its end: ids beside and beyond its array part,
// met in that order, each find their own item.
TEST(FlowDataMan, IdsMetInAnyOrderFindTheirItems) {
  DFlowDataManC items(nullptr);
  const std::uint32_t far[] = {60000u, 60001u, 70000u, 65535u, 65536u};
  std::vector<std::uint32_t> made;
  for (std::size_t i = 0; i < std::size(far); ++i) made.push_back(items.CreateItem(kFlowScreen, 0));
  for (std::size_t i = 0; i < std::size(far); ++i) {
    DDScreenC record(0, far[i]);
    record.SetTitle(std::to_string(far[i]));
    items.GetItem(made[i])->Copy(record);
    // Each lookup in between rebuilds the index with the ids so far.
    for (std::size_t j = 0; j <= i; ++j) {
      SCOPED_TRACE(far[j]);
      ASSERT_NE(items.GetItem(far[j]), nullptr);
      EXPECT_EQ(items.GetItem(far[j])->GetTitle(), std::to_string(far[j]));
    }
  }
  EXPECT_EQ(items.GetItem(70001u), nullptr);
  EXPECT_EQ(items.GetItem(60002u), nullptr);
}

// Items and lines made after the managers were cleared, many times over, are whole and separate:
// the memory of the ones cleared is given back, not shared with the new ones.
TEST(FlowManagers, ClearedModelsMakeNewItemsAndLines) {
  DFlowDataManC items(nullptr);
  DFlowLineManC lines(nullptr);
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    items.Clear();
    lines.Clear();
    items.Reserve(600);
    lines.Reserve(600);
    std::vector<std::uint32_t> made;
    for (int i = 0; i < 500; ++i) {
      const std::uint32_t line = lines.CreateLine(static_cast<std::uint32_t>(i % 7));
      const std::uint32_t id = items.CreateItem(i % 2 == 0 ? kFlowScreen : kFlowBranch, line);
      lines.InsertMember(line, id);
      DDBranchC* item = items.GetBranching(id);
      ASSERT_NE(item, nullptr);
      item->SetTitle(std::string(40, static_cast<char>('a' + round)) + std::to_string(i));
      item->AddCondition("SCR>=" + std::to_string(i), std::string(30, 'x'), "", line);
      made.push_back(id);
    }
    EXPECT_EQ(items.GetItemCount(), 500);
    EXPECT_EQ(lines.GetLineCount(), 500);
    for (int i = 0; i < 500; ++i) {
      const DDBranchC* item = items.GetBranching(made[static_cast<std::size_t>(i)]);
      ASSERT_NE(item, nullptr);
      EXPECT_EQ(item->GetTitle(), std::string(40, static_cast<char>('a' + round)) + std::to_string(i));
      ASSERT_EQ(item->GetConditionCount(), 1);
      EXPECT_EQ(item->Conditions()[0].expression, "SCR>=" + std::to_string(i));
      EXPECT_EQ(lines.GetLineOwner(item->GetLineId()), static_cast<std::uint32_t>(i % 7));
      EXPECT_EQ(lines.GetMemberAt(item->GetLineId(), 0, 0), item->GetId());
    }
    // A few deleted in between leave the others as they were.
    items.DeleteItem(made[10]);
    lines.DeleteLine(lines.GetLineIdAt(3));
    EXPECT_EQ(items.GetItem(made[10]), nullptr);
    EXPECT_EQ(items.GetItemTitle(made[11]), std::string(40, static_cast<char>('a' + round)) + "11");
    EXPECT_EQ(lines.GetLineCount(), 499);
  }
}

// More lines than the first 65,536 ids: each later line is found under its id, keeps its owner, and
// the order rule for a new line of an owner whose id is far out holds as for any other.
TEST(FlowLineMan, LinesPastTheFirstIdsAreFound) {
  DFlowLineManC lines(nullptr);
  const std::uint32_t far_owner = 0x200000;
  for (std::uint32_t i = 0; i < 65540; ++i) lines.CreateLine(i < 65536 ? 1 : far_owner);
  EXPECT_EQ(lines.GetLineCount(), 65540);
  for (std::uint32_t id : {65535u, 65536u, 65539u}) {
    SCOPED_TRACE(id);
    EXPECT_TRUE(lines.HasLine(id));
    EXPECT_EQ(lines.GetLineOwner(id), id < 65536 ? 1u : far_owner);
  }
  EXPECT_FALSE(lines.HasLine(65540));
  lines.CreateLine(2);
  const std::uint32_t again = lines.CreateLine(far_owner);
  // Before the last line of the other owner, after the owner's own lines.
  EXPECT_EQ(lines.IndexOfLine(again), lines.GetLineCount() - 2);
  lines.DeleteLine(65537);
  EXPECT_FALSE(lines.HasLine(65537));
  EXPECT_EQ(lines.GetLineOwner(65538), far_owner);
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
