// The flow boxes on their own: each kind's outline in normal and ghost mode, which tests find
// which kind (terminals only through HitTestTerminal), the junction's segment hit, the connector
// circle, the condition label's text rectangle, registration with the view and invalidation.
#include <gtest/gtest.h>

#include <memory>

#include "flow/flowbox.h"
#include "flowbox_support.h"

namespace {

using flow_test::FakeBoxView;

// Gives each test its own recording view and a 96 dpi display coordinate system in tenths of a
// millimetre. Boxes get plain pointers to both, so they must die before the fixture; boxes local
// to a test body do.
class BoxTest : public ::testing::Test {
 protected:
  BoxTest() { root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96); }

  // Fixes the leading constructor arguments and passes extra ones after the line id, so a kind
  // that takes a further value needs the id spelled out, as in Make<DORetFlwC>(0, 2). The position
  // is the middle of the top edge: a box 300 wide placed at x 1000 spans 850 to 1150.
  template <class Box, class... Extra>
  std::unique_ptr<Box> Make(std::uint32_t line_id = 0, Extra... extra) {
    auto box = std::make_unique<Box>(nullptr, &view, &root, 5, line_id, extra...);
    box->SetPosition(1000, 2000);
    return box;
  }
  // Ghost mode has to be set before BuildOutline, since that is where the shape is chosen. It is
  // cleared again afterwards, so one box can be measured in both modes. A null entry becomes an
  // empty vector, which keeps the indexes of the later entries.
  static std::vector<std::vector<VPoint>> Points(DOSuperC& box, bool ghost) {
    box.SetGhost(ghost);
    FlowOutlineList list;
    box.BuildOutline(list);
    box.SetGhost(false);
    std::vector<std::vector<VPoint>> out;
    for (const auto& p : list) out.push_back(p ? p->GetPoints() : std::vector<VPoint>{});
    return out;
  }
  static std::vector<int> PenStyles(DOSuperC& box, bool ghost) {
    box.SetGhost(ghost);
    FlowOutlineList list;
    box.BuildOutline(list);
    box.SetGhost(false);
    std::vector<int> out;
    for (const auto& p : list) {
      // Stays -1 for a null entry, so a missing outline can't pass for a real pen style.
      int style = -1;
      if (p) p->GetStyle(&style, nullptr, nullptr, nullptr, nullptr);
      out.push_back(style);
    }
    return out;
  }

  FakeBoxView view;
  VCoordC root;
};

using Pts = std::vector<std::vector<VPoint>>;
const std::vector<VPoint> kRect = {{850, 2000}, {1150, 2000}, {1150, 2150}, {850, 2150}};
// Repeats the first corner at the end. The normal outline has four points and the selected ghost
// five, so the two constants are not interchangeable in a comparison.
const std::vector<VPoint> kClosedRect = {{850, 2000}, {1150, 2000}, {1150, 2150}, {850, 2150}, {850, 2000}};
const std::vector<VPoint> kDropLine = {{1000, 2000}, {1000, 2150}};

// Selection changes the ghost but not the normal outline. An unselected screen, sub screen group
// or course jump shrinks to a vertical line as a ghost, and a selected one keeps its closed
// rectangle. The branch and the terminals look the same either way.
TEST_F(BoxTest, OutlinesOfEachKindInNormalAndGhostMode) {
  struct Case {
    const char* name;
    std::unique_ptr<DOSuperC> box;
    bool selected;
    Pts normal;
    Pts ghost;
  };
  const std::vector<VPoint> diamond = {{1000, 2000}, {850, 2075}, {1000, 2150}, {1150, 2075}};
  std::vector<VPoint> closed_diamond = diamond;
  closed_diamond.push_back({1000, 2000});
  // Terminals are half as high as the other boxes, 75 against 150, so they end at y 2075.
  const std::vector<VPoint> term = {{850, 2000}, {1150, 2000}, {1150, 2075}, {850, 2075}};
  std::vector<Case> cases;
  cases.push_back({"screen", Make<DOScreenC>(), false, {kRect}, {kDropLine}});
  cases.push_back({"selected screen", Make<DOScreenC>(), true, {kRect}, {kClosedRect}});
  cases.push_back({"branch", Make<DOBranchC>(), false, {diamond}, {closed_diamond}});
  cases.push_back({"selected branch", Make<DOBranchC>(), true, {diamond}, {closed_diamond}});
  cases.push_back({"sub screen group", Make<DOOtherFlowC>(), false, {kRect}, {kDropLine}});
  // The two extra lines stand 20 inside the left and right edges: 850 + 20 = 870 and 1150 - 20 =
  // 1130.
  cases.push_back({"selected sub screen group", Make<DOOtherFlowC>(), true, {kRect},
                   {kClosedRect, {{870, 2000}, {870, 2150}}, {{1130, 2000}, {1130, 2150}}}});
  cases.push_back({"course jump", Make<DOCourseC>(), false, {kRect}, {kDropLine}});
  cases.push_back({"selected course jump", Make<DOCourseC>(), true, {kRect},
                   {kClosedRect, {{870, 2000}, {870, 2150}}, {{1130, 2000}, {1130, 2150}}}});
  cases.push_back({"terminal", Make<DOTermC>(), false, {term}, {term}});
  cases.push_back({"start", Make<DOStartC>(), true, {term}, {term}});
  cases.push_back({"end", Make<DOEndC>(), false, {term}, {term}});
  cases.push_back({"course end", Make<DOCapEndC>(), false, {term}, {term}});
  cases.push_back({"jump", Make<DOJumpFlwC>(), false, {term}, {term}});
  cases.push_back({"return", Make<DORetFlwC>(0, 2), false, {term}, {term}});
  // The empty lists are null entries. Normal mode keeps all five places, while the ghost list
  // holds just the line that exists, from 2000 down by the default height of 100.
  cases.push_back({"junction", Make<DONodeC>(), false, {{{1000, 2000}, {1000, 2100}}, {}, {}, {}, {}},
                   {{{1000, 2000}, {1000, 2100}}}});
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.box->SetSelected(c.selected);
    EXPECT_EQ(Points(*c.box, false), c.normal);
    EXPECT_EQ(Points(*c.box, true), c.ghost);
  }
}

TEST_F(BoxTest, GhostOutlinesAreDottedExceptForTerminals) {
  auto screen = Make<DOScreenC>();
  EXPECT_EQ(PenStyles(*screen, true), (std::vector<int>{3}));
  EXPECT_EQ(PenStyles(*screen, false), (std::vector<int>{1}));
  auto branch = Make<DOBranchC>();
  EXPECT_EQ(PenStyles(*branch, true), (std::vector<int>{3}));
  auto term = Make<DOTermC>();
  EXPECT_EQ(PenStyles(*term, true), (std::vector<int>{1}));
  // A line id other than 0 turns the terminal into a connector, whose ghost changes its pen while
  // the plain terminal's does not.
  auto connector = Make<DOTermC>(3);
  EXPECT_EQ(PenStyles(*connector, true), (std::vector<int>{3}));
  // The branch diamond is filled yellow in normal mode.
  FlowOutlineList list;
  // Relies on PenStyles having switched ghost mode off again; otherwise this would read the
  // ghost's fill.
  branch->BuildOutline(list);
  int fill = 0;
  COLORREF colour = 0;
  list[0]->GetStyle(nullptr, nullptr, nullptr, &fill, &colour);
  EXPECT_EQ(fill, 1);
  // COLORREF holds red in the lowest byte and green in the next, so 0x00FFFF is full red plus full
  // green.
  EXPECT_EQ(colour, 0x00FFFFu);
}

// The places are fixed: line down to the split, line below it, side line, side arrow head, down
// arrow head. A side offset fills two of them, so the ghost count is 1 + 2 = 3 for the side line
// alone and 5 with everything on.
TEST_F(BoxTest, JunctionBuildsFiveEntriesWithNullsAndOnlyItsPartsWhenGhost) {
  struct Case {
    const char* name;
    int split, side, down, height;
    std::vector<bool> present;  // normal mode
    std::size_t ghost_count;
  };
  const Case cases[] = {
      {"plain", 0, 0, 0, 100, {true, false, false, false, false}, 1},
      {"split", 1, 0, 0, 100, {true, true, false, false, false}, 2},
      {"side line", 0, -700, 0, 100, {true, false, true, true, false}, 3},
      {"down arrow", 0, 0, 1, 100, {true, false, false, false, true}, 2},
      {"everything", 1, 350, 1, -300, {true, true, true, true, true}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto j = Make<DONodeC>();
    j->SetKindFlag(c.split);
    j->SetSideOffset(c.side);
    j->SetArrowDown(c.down);
    j->SetHeight(c.height);
    const Pts normal = Points(*j, false);
    // Must stop the test on failure, because the loop below indexes five entries.
    ASSERT_EQ(normal.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(!normal[i].empty(), c.present[i]) << i;
    EXPECT_EQ(Points(*j, true).size(), c.ghost_count);
  }
  // Geometry of the full junction: split 50 above the bottom, side arrow pointing back to the
  // line, down arrow head turned for an upward junction.
  auto j = Make<DONodeC>();
  j->SetKindFlag(1);
  j->SetSideOffset(350);
  j->SetArrowDown(1);
  j->SetHeight(-300);
  // With height -300 the end is at 1700 and m is 1650. Both arrow heads have their tip on the end
  // of their line, with wings 15 back and 7 to each side: the side head at (1350, 1700) has wings
  // at x 1335, y 1693 and 1707.
  const int b = 2000 - 300, m = b - 50;
  EXPECT_EQ(Points(*j, false), (Pts{{{1000, 2000}, {1000, m}},
                                     {{1000, m}, {1000, b}},
                                     {{1000, b}, {1350, b}},
                                     {{1335, b - 7}, {1350, b}, {1335, b + 7}},
                                     {{993, b + 15}, {1000, b}, {1007, b + 15}}}));
}

TEST_F(BoxTest, TerminalsAreFoundOnlyByTheTerminalTest) {
  struct Case {
    const char* name;
    std::unique_ptr<DOSuperC> box;
  };
  std::vector<Case> cases;
  cases.push_back({"terminal", Make<DOTermC>()});
  cases.push_back({"connector", Make<DOTermC>(4)});
  cases.push_back({"start", Make<DOStartC>()});
  cases.push_back({"end", Make<DOEndC>()});
  cases.push_back({"return", Make<DORetFlwC>(0, 0)});
  cases.push_back({"jump", Make<DOJumpFlwC>()});
  cases.push_back({"course end", Make<DOCapEndC>()});
  // Encloses the boxes completely, so a false band test below means the kind refuses it and not
  // that the band missed.
  const VRect band{0, 0, 5000, 5000};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(c.box->HitTest(1000, 2030));
    EXPECT_FALSE(c.box->IntersectsRect(band));
    // y 2030 lies inside both the 75 high terminal and the connector's circle, and 2200 lies below
    // both.
    EXPECT_TRUE(c.box->HitTestTerminal(1000, 2030));
    EXPECT_FALSE(c.box->HitTestTerminal(1000, 2200));
  }
  // The others answer the point and the band test, never the terminal test.
  std::vector<Case> others;
  others.push_back({"screen", Make<DOScreenC>()});
  others.push_back({"branch", Make<DOBranchC>()});
  others.push_back({"sub screen group", Make<DOOtherFlowC>()});
  others.push_back({"course jump", Make<DOCourseC>()});
  for (auto& c : others) {
    SCOPED_TRACE(c.name);
    // Half height is where the diamond is widest, so this one point suits the branch as well as
    // the rectangles.
    EXPECT_TRUE(c.box->HitTest(1000, 2075));
    EXPECT_TRUE(c.box->IntersectsRect(band));
    EXPECT_FALSE(c.box->HitTestTerminal(1000, 2075));
  }
  // The branch is a diamond: its corner region is no hit.
  EXPECT_FALSE(Make<DOBranchC>()->HitTest(860, 2005));
  // At y 2005 the diamond reaches only from 990 to 1010, so x 860 misses it, while the screen's
  // rectangle starts at 850 and takes the same point.
  EXPECT_TRUE(Make<DOScreenC>()->HitTest(860, 2005));
}

// The split of this 100 high junction is at 2050, so y 2020 falls in segment 0 and 2080 in segment
// 1. Being 10 beside the line still hits; being 100 beside it does not.
TEST_F(BoxTest, JunctionHitsTellTheSegment) {
  auto j = Make<DONodeC>();
  j->SetKindFlag(1);
  EXPECT_TRUE(j->HitTest(1010, 2020));
  EXPECT_EQ(j->GetHitSegment(), 0);
  EXPECT_TRUE(j->IsUpperHit());
  EXPECT_TRUE(j->HitTest(1010, 2080));
  EXPECT_EQ(j->GetHitSegment(), 1);
  EXPECT_FALSE(j->HitTest(1100, 2080));
  // A miss leaves the segment of the previous hit in place, so GetHitSegment means something only
  // after HitTest returned true.
  EXPECT_EQ(j->GetHitSegment(), 1);
  EXPECT_FALSE(j->IntersectsRect({0, 0, 5000, 5000})) << "never caught by a band";
  auto plain = Make<DONodeC>();
  EXPECT_TRUE(plain->HitTest(1000, 2080));
  // The outline has no entry 1 without a split, yet the hit reports 1. The segment number must not
  // be used to index the outline list.
  EXPECT_EQ(plain->GetHitSegment(), 1) << "without a split the upper segment counts as entry 0 only when drawn";
}

// Two half circles of 13 points each, in steps of 15 degrees, with the shared point at 270 degrees
// stored twice. The radius is 75 / 2 = 37 in whole numbers, and the centre lies one radius below
// the box position.
TEST_F(BoxTest, ConnectorIsACircleOfTwentySixPoints) {
  auto c = Make<DOTermC>(3);
  const Pts outline = Points(*c, false);
  ASSERT_EQ(outline.size(), 1u);
  const auto& p = outline[0];
  ASSERT_EQ(p.size(), 26u);
  const int r = 37, cx = 1000, cy = 2000 + 37;
  EXPECT_EQ(p[0], (VPoint{cx, cy - r})) << "90 degrees";
  EXPECT_EQ(p[6], (VPoint{cx - r, cy})) << "180 degrees";
  EXPECT_EQ(p[12], (VPoint{cx, cy + r})) << "270 degrees";
  EXPECT_EQ(p[13], p[12]) << "270 degrees starts the second half again";
  EXPECT_EQ(p[19], (VPoint{cx + r, cy})) << "360 degrees";
  EXPECT_EQ(p[25], p[0]) << "450 degrees closes it";
  for (const VPoint& q : p) {
    const int dx = q.x - cx, dy = q.y - cy;
    // Rounding to whole units moves a point off the circle by less than one unit, which changes
    // the squared distance by less than about 2 * r, here 74 around 1369.
    EXPECT_NEAR(dx * dx + dy * dy, r * r, 2 * r) << q.x << "," << q.y;
  }
}

TEST_F(BoxTest, TextRectangleOfAConditionLabelComesFromItsByteLength) {
  struct Case {
    const char* name;
    std::string text;
    int bytes;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"ascii", "SCR>80", 6},
      {"double-byte", flow_test::Cp("正解"), 4},
      {"mixed", flow_test::Cp("Q01が1"), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DOStringC label(nullptr, &view, &root, 0, 0);
    label.SetPosition(500, 300);
    label.SetText(c.text);
    // Each byte counts as half of the 9 point height. A double-byte character takes two bytes, so
    // two of them give 4 * 90 / 2 = 180 tenths of a point, and six bytes give 270. Empty text has
    // width 0 but keeps its height.
    const int w = root.PointTenthsToLogical((c.bytes * 90 + 1) / 2);
    const int h = root.PointTenthsToLogical(90);
    // The right edge is the left edge plus w, not the centre plus w / 2, so an odd width doesn't
    // lose a unit to the division.
    EXPECT_EQ(label.GetTextRect(), (VRect{500 - w / 2, 300, 500 - w / 2 + w, 300 + h}));
    EXPECT_EQ(label.GetHeight(), h);
    EXPECT_FALSE(label.HitTest(500, 310));
    EXPECT_FALSE(label.HitTestTerminal(500, 310));
  }
}

TEST_F(BoxTest, ScreenWithConditionsAddsItsArmLineToTheLastColumn) {
  auto screen = Make<DOScreenC>();
  EXPECT_EQ(Points(*screen, false).size(), 1u);
  std::vector<FlowBoxPtr<DOStringC>> labels;
  labels.emplace_back(new DOStringC(nullptr, &view, &root, 0, 0));
  labels.emplace_back(new DOStringC(nullptr, &view, &root, 0, 0));
  labels[1]->SetText("second");
  // The labels move into the screen, so the local vector must not be read afterwards and the text
  // is checked through the screen. The last column, 2, sets where the arm ends: from the right
  // edge at 1150 to 1700, which is 700 right of the centre.
  screen->TakeConditionLabels(std::move(labels), {0, 2}, 0);
  EXPECT_EQ(Points(*screen, false), (Pts{kRect, {{1150, 2075}, {1700, 2075}}}));
  EXPECT_EQ(screen->GetConditionLabels()[1]->GetText(), "second");
  EXPECT_EQ(screen->GetPictureId(), kPicScreenCond);
  EXPECT_EQ(screen->GetHeight(), 150);
  // With conditions, the diamond counts for the hit test too, and the selected ghost keeps the
  // arm line dotted.
  screen->SetSelected(true);
  EXPECT_EQ(Points(*screen, true), (Pts{kClosedRect, {{1150, 2075}, {1700, 2075}}}));
}

// Conditions win over answers, as the first row shows: both are set and the picture is 432.
// Answers come next, then the plain pictures, and blue and selected pick one of four within each
// group. The ids follow no fixed step, 499 plain but 497 selected, so they can't be computed from
// one another.
TEST_F(BoxTest, PictureVariantsFollowTheTable) {
  struct Case {
    const char* name;
    bool conditions, answers, blue, selected;
    int picture;
  };
  const Case cases[] = {
      {"conditions", true, true, false, false, 432},     {"conditions selected", true, false, false, true, 433},
      {"conditions blue", true, false, true, false, 502}, {"conditions blue selected", true, false, true, true, 503},
      {"answers", false, true, false, false, 436},        {"answers selected", false, true, false, true, 437},
      {"answers blue", false, true, true, false, 504},    {"answers blue selected", false, true, true, true, 505},
      {"plain", false, false, false, false, 499},         {"plain selected", false, false, false, true, 497},
      {"plain blue", false, false, true, false, 506},     {"plain blue selected", false, false, true, true, 507},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = Make<DOScreenC>();
    if (c.conditions) {
      std::vector<FlowBoxPtr<DOStringC>> labels;
      labels.emplace_back(new DOStringC());
      // One label is enough to count as having conditions, even with its text left unset.
      s->TakeConditionLabels(std::move(labels), {0}, 0);
    }
    s->SetHasAnswers(c.answers);
    s->SetBlueFrame(c.blue);
    s->SetSelected(c.selected);
    EXPECT_EQ(s->GetPictureId(), c.picture);
  }
  auto sub = Make<DOOtherFlowC>();
  EXPECT_EQ(sub->GetPictureId(), 434);
  sub->SetBlueFrame(true);
  sub->SetSelected(true);
  EXPECT_EQ(sub->GetPictureId(), 509);
  auto course = Make<DOCourseC>();
  EXPECT_EQ(course->GetPictureId(), 461);
  course->SetSelected(true);
  EXPECT_EQ(course->GetPictureId(), 460);
  EXPECT_EQ(Make<DOJumpFlwC>()->GetPictureId(), 476);
  EXPECT_EQ(Make<DORetFlwC>(0, 5)->GetPictureId(), 473);
  // A return value of 0 has a picture of its own, apart from that of the value 5.
  EXPECT_EQ(Make<DORetFlwC>(0, 0)->GetPictureId(), 471);
}

TEST_F(BoxTest, AttachRegistersOnceInTheListOfTheFlagWordAndDestructionInvalidates) {
  // Declared before the box that points to it, so it is destroyed after it. Its printing device is
  // what sends the box to list 1 instead of list 0.
  VCoordC print;
  print.SetDevice(VCoordC::kPrinting, VCoordC::kUnitTenthMillimetre, 600, 600);
  auto on_print = std::make_unique<DOScreenC>(nullptr, &view, &print, 1, 0);
  on_print->Attach();
  on_print->Attach();
  EXPECT_EQ(view.lists[1].size(), 1u);
  EXPECT_TRUE(view.lists[0].empty());
  auto screen = Make<DOScreenC>();
  screen->Attach();
  EXPECT_EQ(view.lists[0].size(), 1u);
  // Drops what was recorded up to here, so the check after reset sees only what destruction
  // invalidated.
  view.invalidated.clear();
  screen.reset();
  EXPECT_TRUE(view.lists[0].empty()) << "the destructor detaches";
  EXPECT_FALSE(view.invalidated.empty());
  // Without a view nothing happens.
  DOScreenC lonely(nullptr, nullptr, &root, 1, 0);
  lonely.Attach();
  EXPECT_FALSE(lonely.IsAttached());
  lonely.Invalidate();
}

TEST_F(BoxTest, InvalidationCoversTheBoxTheSubLabelAndTheSharedMark) {
  auto screen = Make<DOScreenC>();
  view.invalidated.clear();
  screen->Invalidate();
  const VRect device = root.LPtoDPRect(850, 2000, 1150, 2150);
  // The margin of 4 is added after the conversion, so it is in device pixels and doesn't scale
  // with the logical units.
  const VRect inflated{device.left - 4, device.top - 4, device.right + 4, device.bottom + 4};
  // Guards the three indexes below; further rectangles are allowed for a screen, whereas the
  // course jump is held to exactly one.
  ASSERT_GE(view.invalidated.size(), 3u);
  EXPECT_EQ(view.invalidated[0], inflated);
  const int strip = root.LPtoDPLength(root.PointTenthsToLogical(90) + 2);
  // Sits directly on top of the inflated box at the same width, as high as a 9 point line plus 2
  // logical units.
  EXPECT_EQ(view.invalidated[1], (VRect{inflated.left, inflated.top - strip, inflated.right, inflated.top}));
  const VPoint corner = root.LPtoDPPoint(850, 2000);
  // A square of 20 device pixels to the left of the box, level with its uninflated top edge.
  EXPECT_EQ(view.invalidated[2], (VRect{corner.x - 20, corner.y, corner.x, corner.y + 20}));
  auto course = Make<DOCourseC>();
  view.invalidated.clear();
  course->Invalidate();
  EXPECT_EQ(view.invalidated, (std::vector<VRect>{inflated})) << "only the rectangle";
}

}  // namespace
