/*
 * Checks the items a flow is built from, and the text type that holds bytes for them, directly in
 * memory without a flow object or a file. One group of tests covers what items have in common:
 * kind, ids, and the list of lines that return to them, including copying and remapping. A second
 * covers the ordered list of conditions on a branch, its lookups and its handling of indexes
 * outside the list. The last follows one text through copies, moves and assignments, where the
 * question is who owns the bytes.
 */
#include <gtest/gtest.h>

#include "flowfile/flowitem.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

// Reduces the arms to their expressions in list order, so that tests of moving and inserting can
// compare the order alone.
std::vector<std::string> Expressions(const DDBranchC& b) {
  std::vector<std::string> out;
  for (const BRANCH_CONDITION& c : b.Conditions()) out.push_back(c.expression);
  return out;
}

TEST(FlowItem, KindsOfEveryClass) {
  struct Case {
    const char* what;
    std::unique_ptr<DDSuperC> item;
    int kind;
  };
  // The arguments are the line id and then the item id. The third one selects between two kinds of
  // the same class: 0 or 1 makes a term a start or an end, and makes a branch item branch-capable
  // or a true branch.
  Case cases[] = {
      {"super", std::make_unique<DDSuperC>(0, 1), kFlowNone},
      {"start", std::make_unique<DDTermC>(0, 1, 0), kFlowStart},
      {"end", std::make_unique<DDTermC>(0, 1, 1), kFlowEnd},
      {"branch", std::make_unique<DDBranchC>(0, 1, 1), kFlowBranch},
      {"branch-capable", std::make_unique<DDBranchC>(0, 1, 0), kFlowBranchable},
      {"screen", std::make_unique<DDScreenC>(0, 1), kFlowScreen},
      {"sub flow", std::make_unique<DDOtherFlowC>(0, 1), kFlowSubFlow},
      {"course", std::make_unique<DDCourseC>(0, 1), kFlowCourse},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.item->GetKind(), c.kind);
  }
}

TEST(FlowItem, ReturnLinesKeepInsertionOrderWithoutDuplicates) {
  DDSuperC item(0, 5);
  item.AddReturnLine(7);
  item.AddReturnLine(3);
  item.AddReturnLine(7);
  EXPECT_EQ(item.ReturnLines(), (FlowIdList{7, 3}));
  EXPECT_EQ(item.IndexOfReturnLine(3), 1);
  EXPECT_EQ(item.IndexOfReturnLine(9), -1);
  item.RemoveReturnLine(7);
  item.RemoveReturnLine(9);
  EXPECT_EQ(item.ReturnLines(), (FlowIdList{3}));

  DDSuperC other(0, 6);
  other.AddReturnLine(4);
  other.AddReturnLine(3);
  other.AddReturnLine(8);
  // The lines taken go behind those already held, and one present on both sides is not repeated: 3
  // followed by 4, 3, 8 gives 3, 4, 8. The giver ends up empty.
  item.TakeReturnLines(other);
  EXPECT_EQ(item.ReturnLines(), (FlowIdList{3, 4, 8}));
  EXPECT_TRUE(other.ReturnLines().empty());
}

// An item keeps its first few returning lines inside itself and moves to memory of its own past
// them: every count on either side of that edge adds, copies, removes, remaps and hands over alike.
TEST(FlowItem, ReturnLinesOfEveryCountAcrossTheInlineRoom) {
  for (std::uint32_t count : {0u, 1u, 3u, 4u, 5u, 8u, 9u, 40u}) {
    SCOPED_TRACE(count);
    FlowIdList expected;
    DDSuperC item(0, 1);
    for (std::uint32_t i = 0; i < count; ++i) {
      item.AddReturnLine(100 + i);
      item.AddReturnLine(100 + i);  // a duplicate is not added
      expected.push_back(100 + i);
    }
    EXPECT_EQ(item.ReturnLines(), expected);
    EXPECT_EQ(item.ReturnLines().size(), expected.size());

    // Copies, by construction and by Copy onto items holding fewer and more lines.
    const DDSuperC constructed(item);
    DDSuperC fewer(0, 2);
    fewer.AddReturnLine(1);
    fewer.Copy(item);
    DDSuperC more(0, 3);
    // Twelve lines with ids from 500 on, none of them in item. Copy has to replace them, both when
    // the new list is shorter and when, at 40, it is longer.
    for (std::uint32_t i = 0; i < 12; ++i) more.AddReturnLine(500 + i);
    more.Copy(item);
    const DDSuperC* copies[] = {&constructed, &fewer, &more};
    for (const DDSuperC* copy : copies) EXPECT_EQ(copy->ReturnLines(), expected);

    // The copies are apart from the item: its changes leave them as they were.
    item.AddReturnLine(999);
    if (count > 0) item.RemoveReturnLine(100);
    EXPECT_EQ(constructed.ReturnLines(), expected);
    EXPECT_EQ(fewer.ReturnLines(), expected);

    // Removing the middle one keeps the order of the rest.
    if (count > 2) {
      more.RemoveReturnLine(100 + count / 2);
      expected.erase(expected.begin() + count / 2);
      EXPECT_EQ(more.ReturnLines(), expected);
    }
    // Remapping keeps the mapped ones, in order, with their new ids.
    LineIdMap map;
    FlowIdList remapped;
    for (std::uint32_t line : expected) {
      if (line % 2 == 0) {
        map.emplace_back(line, line + 1000);
        remapped.push_back(line + 1000);
      }
    }
    EXPECT_EQ(more.RemapIds(map), static_cast<int>(remapped.size()));
    EXPECT_EQ(more.ReturnLines(), remapped);

    // Handing all of them over to an item that holds a few already.
    DDSuperC target(0, 4);
    target.AddReturnLine(1);
    target.AddReturnLine(2);
    target.TakeReturnLines(fewer);
    FlowIdList taken{1, 2};
    // Built from count and not from expected, because fewer did not take part in the removal or
    // the remapping.
    for (std::uint32_t i = 0; i < count; ++i) taken.push_back(100 + i);
    EXPECT_EQ(target.ReturnLines(), taken);
    EXPECT_TRUE(fewer.ReturnLines().empty());
    // An item whose lines were taken can be filled again.
    fewer.AddReturnLine(3);
    EXPECT_EQ(fewer.ReturnLines(), (FlowIdList{3}));
  }
}

TEST(FlowItem, RemapIdsMapsLineAndDropsUnmappedReturns) {
  DDSuperC item(4, 1);
  item.AddReturnLine(4);
  item.AddReturnLine(5);
  item.AddReturnLine(6);
  // The result counts the returning lines that were kept, here 4 and 6. The item's own line is
  // mapped too but not counted.
  EXPECT_EQ(item.RemapIds({{4, 40}, {6, 60}}), 2);
  EXPECT_EQ(item.GetLineId(), 40u);
  EXPECT_EQ(item.ReturnLines(), (FlowIdList{40, 60}));

  // An id missing from the map is treated differently in the two places: a returning line is
  // dropped, while the item's own line becomes 0.
  EXPECT_EQ(item.RemapIds({}), 0);
  EXPECT_EQ(item.GetLineId(), 0u);
  EXPECT_TRUE(item.ReturnLines().empty());
}

TEST(FlowItem, CopyTakesTheFieldsOfTheKind) {
  DDScreenC screen(2, 10);
  screen.SetName("d0000001");
  screen.SetTitle("A");
  screen.AddReturnLine(3);
  screen.AddCondition("X=1", "one", "Y=2", 0);
  screen.AddCondition("X=2", "two", "", 3);
  screen.SetBranchData(1);

  DDScreenC copy(0, 99);
  // Copy takes over the ids as well, so the item made with id 99 becomes item 10. A caller who
  // wants a separate item must give it an id of its own.
  copy.Copy(screen);
  EXPECT_EQ(copy.GetId(), 10u);
  EXPECT_EQ(copy.GetLineId(), 2u);
  EXPECT_EQ(copy.GetName(), "d0000001");
  EXPECT_EQ(copy.GetTitle(), "A");
  EXPECT_EQ(copy.ReturnLines(), (FlowIdList{3}));
  EXPECT_EQ(copy.Conditions(), screen.Conditions());
  EXPECT_EQ(copy.GetBranchData(), 1);

  // A start screen copied from a screen keeps its end flag; from an end screen it takes it.
  DDTermC term(0, 1, 0);
  term.Copy(screen);
  EXPECT_EQ(term.GetKind(), kFlowStart);
  DDTermC end(0, 2, 1);
  term.Copy(end);
  EXPECT_EQ(term.GetKind(), kFlowEnd);

  // Copying an item onto itself changes nothing.
  copy.Copy(copy);
  EXPECT_EQ(copy.GetConditionCount(), 2);
}

// SetCondition looks an arm up by its expression. A match gets the new explanation and execute
// text but keeps its destination, and without a match a new arm is added at the end.
TEST(FlowItem, SetConditionUpdatesTheArmOfTheSameExpression) {
  DDBranchC b(0, 1, 1);
  b.SetCondition("A", "first", "x", 0);
  b.SetCondition("B", "second", "", 5);
  b.SetCondition("A", "changed", "y", 9);
  ASSERT_EQ(b.GetConditionCount(), 2);
  std::string explanation, expression, execute;
  std::uint32_t destination = 1;
  // The order differs from the setters: explanation comes before expression here, and destination
  // before execute. Two swapped strings would still compile.
  ASSERT_TRUE(b.GetCondition(0, &explanation, &expression, &destination, &execute));
  EXPECT_EQ(explanation, "changed");
  EXPECT_EQ(execute, "y");
  EXPECT_EQ(destination, 0u) << "the destination stays";
  EXPECT_EQ(b.FindConditionByExpression("B"), 1);
  EXPECT_EQ(b.FindConditionByExpression("b"), -1) << "case counts";
  EXPECT_EQ(b.FindConditionByDestination(5), 1);
  EXPECT_EQ(b.FindConditionByDestination(6), -1);
}

TEST(FlowItem, GetConditionOutsideTheList) {
  DDBranchC b(0, 1, 1);
  std::uint32_t destination = 7;
  std::string text = "kept";
  // On an empty list the destination is set to 0xFFFFFFFF although the call fails. With arms
  // present, an index outside the list leaves the outputs as they were.
  EXPECT_FALSE(b.GetCondition(0, &text, nullptr, &destination, nullptr));
  EXPECT_EQ(destination, 0xFFFFFFFFu) << "no conditions";
  b.AddCondition("A", "a", "", 4);
  destination = 7;
  EXPECT_FALSE(b.GetCondition(1, &text, nullptr, &destination, nullptr));
  EXPECT_FALSE(b.GetCondition(-1, &text, nullptr, &destination, nullptr));
  EXPECT_EQ(destination, 7u);
  EXPECT_EQ(text, "kept");
  EXPECT_TRUE(b.GetCondition(0, nullptr, nullptr, &destination, nullptr)) << "absent outputs are skipped";
  EXPECT_EQ(destination, 4u);
}

TEST(FlowItem, ConditionFieldSettersAndDestinations) {
  DDBranchC b(0, 1, 1);
  b.AddCondition("A", "", "", 0);
  b.AddCondition("B", "", "", 3);
  b.AddCondition("C", "", "", 3);
  b.AddCondition("D", "", "", 0);
  b.SetConditionExplain(1, "why");
  b.SetConditionExpression(2, "CC");
  b.SetConditionExecute(3, "run");
  b.SetConditionDestination(3, 8);
  // There are four arms, so 4 is one past the end. This call and the one with -1 must change
  // nothing.
  b.SetConditionExplain(4, "nothing");
  b.SetConditionDestination(-1, 8);
  EXPECT_EQ(b.Conditions()[1].explanation, "why");
  EXPECT_EQ(b.Conditions()[2].expression, "CC");
  EXPECT_EQ(b.Conditions()[3].execute, "run");
  FlowIdList destinations{99};
  b.GetDestinations(destinations);
  // The arms now lead to 0, 3, 3 and 8. Each destination is given once, in order of first use, and
  // the 99 already in the list is replaced.
  EXPECT_EQ(destinations, (FlowIdList{0, 3, 8}));
}

TEST(FlowItem, MoveDeleteAndInsertConditions) {
  struct Case {
    int from, to;
    std::vector<std::string> expected;
  };
  // The arm is taken out and put back so that it ends at index "to": moving 0 to 3 gives B, C, D,
  // A. If either index is outside the list, nothing moves.
  const Case cases[] = {
      {0, 3, {"B", "C", "D", "A"}}, {3, 0, {"D", "A", "B", "C"}}, {1, 2, {"A", "C", "B", "D"}},
      {1, 1, {"A", "B", "C", "D"}}, {4, 0, {"A", "B", "C", "D"}}, {0, -1, {"A", "B", "C", "D"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.from) + "->" + std::to_string(c.to));
    DDBranchC b(0, 1, 1);
    for (const char* e : {"A", "B", "C", "D"}) b.AddCondition(e, "", "", 0);
    b.MoveCondition(c.from, c.to);
    EXPECT_EQ(Expressions(b), c.expected);
  }

  DDBranchC b(0, 1, 1);
  b.AddCondition("A", "", "", 0);
  // The fields of the condition are explanation, expression, execute and destination, so Z is the
  // expression. Index -1 appends, as does an index equal to the count: A, then A Z, then Y A Z,
  // then Y A Z E. Anything further out is refused.
  EXPECT_TRUE(b.InsertCondition(-1, {"", "Z", "", 0}));
  EXPECT_TRUE(b.InsertCondition(0, {"", "Y", "", 0}));
  EXPECT_TRUE(b.InsertCondition(3, {"", "E", "", 0}));
  EXPECT_FALSE(b.InsertCondition(5, {"", "no", "", 0}));
  EXPECT_FALSE(b.InsertCondition(-2, {"", "no", "", 0}));
  EXPECT_EQ(Expressions(b), (std::vector<std::string>{"Y", "A", "Z", "E"}));
  b.DeleteCondition(1);
  b.DeleteCondition(9);
  EXPECT_EQ(Expressions(b), (std::vector<std::string>{"Y", "Z", "E"}));
  b.ClearConditions();
  EXPECT_EQ(b.GetConditionCount(), 0);
}

// Two arms of equal expression (two empty ones, say) are two arms: a working copy keeps both.
TEST(FlowItem, CopyKeepsArmsOfEqualExpression) {
  DDScreenC screen(0, 3);
  screen.AddCondition("", "first", "a", 0);
  screen.AddCondition("", "second", "b", 4);
  screen.SetName("d0000001");
  // Copying must not go through SetCondition, which would take the second empty expression for the
  // first arm and leave one arm out of two.
  DDScreenC working(screen);
  ASSERT_EQ(working.GetConditionCount(), 2);
  EXPECT_EQ(working.Conditions(), screen.Conditions());
  EXPECT_EQ(working.GetName(), "d0000001");
  DDBranchC other(0, 9, 1);
  other.Copy(screen);
  EXPECT_EQ(other.Conditions(), screen.Conditions());
}

// Texts that go into the rows of the flow file lose what would break a row.
TEST(FlowItem, SettersKeepTextsOnOneRow) {
  struct Case {
    const char* what;
    std::string in;
    std::string out;
  };
  const std::string kanji = Sjis("表示");
  // A lead byte without its second byte is removed as well. Left in, 0x81 would join with "b" once
  // the tab was gone, and at the end of a text it would join with the separator after it.
  const Case cases[] = {
      {"tab", "a\tb", "ab"},
      {"line breaks", "a\r\nb\nc\rd", "abcd"},
      {"ctrl-z", "a\x1a" "b", "ab"},
      {"double-byte kept", kanji + "\t" + kanji, kanji + kanji},
      {"trail byte 0x5c kept", Sjis("ソ"), Sjis("ソ")},
      {"lead byte before a tab", std::string("a\x81\tb"), "ab"},
      {"lead byte at the end", std::string("ab\x81"), "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DDBranchC b(0, 1, 1);
    b.SetTitle(c.in);
    b.SetName(c.in);
    b.AddCondition(c.in, c.in, c.in, 0);
    // None of the inputs is "x", so this adds a second arm instead of updating the first. The next
    // line relies on it being at index 1.
    b.SetCondition("x", c.in, c.in, 0);
    b.SetConditionExpression(1, c.in);
    EXPECT_EQ(b.GetTitle(), c.out);
    EXPECT_EQ(b.GetName(), c.out);
    EXPECT_EQ(b.Conditions()[0], (BRANCH_CONDITION{c.out, c.out, c.out, 0}));
    EXPECT_EQ(b.Conditions()[1].expression, c.out);
    EXPECT_EQ(b.Conditions()[1].explanation, c.out);
  }
}

// A text reads back the bytes it was given whatever its size and however it is copied or moved; a
// view stays a view of the same bytes until it is assigned or copied.
TEST(FlowText, SizesKindsCopiesAndMoves) {
  const std::size_t sizes[] = {0, 1, 4096, std::size_t{1} << 20};
  for (const std::size_t size : sizes) {
    std::string bytes(size, '\0');
    // The letters depend on position and size, so shifted or cut bytes show up: a text of 4096
    // bytes begins with "o" and "v", since 4096 % 26 is 14 and each step adds 7.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('a' + (i * 7 + size) % 26);
    for (const bool borrowed : {true, false}) {
      SCOPED_TRACE(std::to_string(size) + (borrowed ? " borrowed" : " owned"));
      // An empty text does not count as borrowed, even when made by Borrow.
      const bool view = borrowed && size != 0;
      FlowText text = borrowed ? FlowText::Borrow(bytes) : FlowText(bytes);
      EXPECT_EQ(text.view(), bytes);
      EXPECT_EQ(text.size(), size);
      EXPECT_EQ(text.empty(), size == 0);
      EXPECT_EQ(text.IsBorrowed(), view);
      if (view) {
        // A borrowed text points straight at the caller's bytes, so these have to outlive it.
        EXPECT_EQ(text.data(), bytes.data());
      }
      if (size != 0) {
        EXPECT_NE(text.data(), nullptr);
        EXPECT_EQ(text[size - 1], bytes[size - 1]);
      }

      const FlowText copy(text);
      EXPECT_EQ(copy, bytes);
      EXPECT_FALSE(copy.IsBorrowed());
      if (size != 0) {
        EXPECT_NE(copy.data(), text.data());
      }

      // The address is noted before the move and must be the same after it, for both kinds: a move
      // hands over the pointer and copies no bytes. The source is then empty and not borrowed.
      const char* where = text.data();
      FlowText moved(std::move(text));
      EXPECT_EQ(moved, bytes);
      EXPECT_EQ(moved.IsBorrowed(), view);
      EXPECT_EQ(moved.data(), where);
      EXPECT_TRUE(text.empty());
      EXPECT_FALSE(text.IsBorrowed());

      // Assigned over a text of the other kind, and back.
      FlowText other = borrowed ? FlowText("other") : FlowText::Borrow("other");
      other = moved;
      EXPECT_EQ(other, bytes);
      EXPECT_FALSE(other.IsBorrowed());
      // The literal lives as long as the program, so a view of it can be held without a copy.
      other = FlowText::Borrow("else");
      EXPECT_EQ(other, "else");
      EXPECT_TRUE(other.IsBorrowed());
      // Moving keeps the kind, borrowed or owned, whereas the copy assignment above always gave an
      // owned text.
      other = std::move(moved);
      EXPECT_EQ(other, bytes);
      EXPECT_EQ(other.IsBorrowed(), view);
      EXPECT_TRUE(moved.empty());

      // Assigned itself, it stays what it was; assigned a part of itself, it holds that part.
      FlowText& same = other;
      other = same;
      EXPECT_EQ(other, bytes);
      EXPECT_EQ(other.IsBorrowed(), view);
      // An assignment that released its old bytes first would lose the text here, as source and
      // target are the same object.
      other = std::move(same);
      EXPECT_EQ(other, bytes);
      EXPECT_EQ(other.IsBorrowed(), view);
      if (size != 0) {
        // The right side is a view into the text's own bytes, so they must be copied before the
        // old memory is released. At 4096 bytes the last 2048 remain, and at size 1 the whole text
        // does. The result is owned even if the text was borrowed.
        other = other.view().substr(size / 2);
        EXPECT_EQ(other, std::string_view(bytes).substr(size / 2));
        EXPECT_FALSE(other.IsBorrowed());
      }
    }
  }
}

}  // namespace
