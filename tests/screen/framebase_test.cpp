// The frame base: numbers and names, the page extent, moving and resizing with the click areas,
// the frame record's base block, the undo snapshots of the base and APPLET_INFO's byte form.
#include <gtest/gtest.h>

#include "core/mediakind.h"
#include "screen_support.h"

namespace {

using screen_test::ScreenTree;
using screen_test::StandInFrame;
using screen_test::StandInKinds;

// The option defaults to sending the answer, so a test names it only where another kind of action
// matters, as in the SplitClickAreas test.
ClickAreaInfoC Action(int shape, VRect rect, int option = kClickActionSendAnswer) {
  ClickAreaInfoC action(1);
  action.SetShape(shape);
  action.SetOption(option);
  action.SetRect(rect.left, rect.top, rect.right, rect.bottom);
  return action;
}

// Three numberings are told apart here: the display name follows the frame's place in the tree,
// the index counts frames of the same kind, and the object name is a number handed out once when
// the frame is made.
TEST(FrameBase, NumbersNamesAndSameKindPositions) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* text = tree.Add(kFrameText);
  StandInFrame* applet1 = tree.Add(kFrameApplet);
  StandInFrame* text2 = tree.Add(kFrameText);
  StandInFrame* applet2 = tree.Add(kFrameApplet);
  struct Row {
    const DScnFrameC* frame;
    const char* name;
    // Counts from 0 within the frame's own kind; the root has no such position and gives -1.
    int index;
    const char* object_name;
  };
  // text2 is the third frame added but the second text, so it shows "Frame3" with index 1. Display
  // number and object name still agree here because nothing has been removed yet.
  for (const Row& row : {Row{tree.root.get(), "Frame", -1, "0"}, Row{text, "Frame1", 0, "1"}, Row{applet1, "Frame2", 0, "2"},
                         Row{text2, "Frame3", 1, "3"}, Row{applet2, "Frame4", 1, "4"}}) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.frame->GetDisplayName(), row.name);
    EXPECT_EQ(row.frame->GetIndex(), row.index);
    EXPECT_EQ(row.frame->GetObjectName(), row.object_name);
  }
  // The applet name counts applets from one: applet2 has index 1 and becomes "aplt_2", although
  // its object number is 4.
  EXPECT_EQ(applet2->GetAppletName(), "aplt_2");

  // Numbers are never reused while the screen is open.
  tree.list().RemoveFrame(text2);
  StandInFrame* later = tree.Add(kFrameText);
  // Four numbers were handed out before, so this one is 5 even though 3 is free again. The display
  // number goes by position instead: three frames are left and this is the fourth.
  EXPECT_EQ(later->GetObjectName(), "5");
  EXPECT_EQ(later->GetDisplayName(), "Frame4");

  // Pre-order numbers count the frames below earlier siblings.
  FRAME_HINT_BASE plain(kFramePage);
  // The new frames become children of the text frame, so the hint points at that frame's level and
  // not at the one the tree's own frames are placed in.
  plain.coordinates = text->GetCoordinates();
  DScnFrameC* inner1 = text->GetChildren()->CreateFrame(&tree.view, &plain);
  DScnFrameC* inner2 = text->GetChildren()->CreateFrame(&tree.view, &plain);
  ASSERT_NE(inner2, nullptr);
  EXPECT_EQ(inner1->GetDisplayName(), "Frame2");
  EXPECT_EQ(inner2->GetDisplayName(), "Frame3");
  // Before the two children were made this was "Frame2"; both of them now come first in pre-order
  // and push it to 4.
  EXPECT_EQ(applet1->GetDisplayName(), "Frame4");
  // The root is not counted: four frames below it and the two inside the text frame make 6.
  EXPECT_EQ(tree.list().GetSubtreeCount(), 6);
}

// A frame other than the root gives just its own rectangle. The root's extent grows to hold its
// frames.
TEST(FrameBase, PageExtent) {
  StandInKinds kinds;
  ScreenTree tree;
  EXPECT_EQ(tree.root->GetPageRect(), (VRect{0, 0, 800, 620}));
  StandInFrame* frame = tree.Add(kFramePicture, {700, 650, 900, 700});
  EXPECT_EQ(frame->GetPageRect(), (VRect{700, 650, 900, 700}));
  // The right edge is the frame's 900 as it stands, while the bottom gets 20 more than the lowest
  // frame: 700 becomes 720.
  EXPECT_EQ(tree.root->GetPageRect(), (VRect{0, 0, 900, 720}));
}

TEST(FrameBase, ResizingFitsTheClickAreasOfPicturesAndDrawings) {
  StandInKinds kinds;
  struct Row {
    const char* name;
    int kind;
    VRect frame;
    // Added to the right and bottom edges only, so the top left corner stays and the new size is
    // the old one plus these.
    int right_delta, bottom_delta;
    int shape;
    // Relative to the frame's corner: the row with the frame at 100, 100 has the same area and the
    // same result as the one at the origin.
    VRect area;
    VRect expected;
  };
  // Each axis scales by new size over old. Width 100 to 200 doubles x and height 100 to 50 halves
  // y, so 10, 10, 30, 30 becomes 20, 5, 60, 15. A circle starts from that 40 x 10 box, takes the
  // smaller side 10 and stays centred at 40, 10, which gives 35, 5, 45, 15. A frame that was 0
  // wide or high has no ratio on that axis, so the area keeps its numbers there instead of
  // dividing by zero.
  const Row rows[] = {
      {"rectangle", kFramePicture, {0, 0, 100, 100}, 100, -50, kClickAreaRectangle, {10, 10, 30, 30}, {20, 5, 60, 15}},
      {"rectangle of a frame away from the origin", kFramePicture, {100, 100, 200, 200}, 100, -50, kClickAreaRectangle,
       {10, 10, 30, 30}, {20, 5, 60, 15}},
      {"circle becomes a square of the smaller side", kFramePicture, {0, 0, 100, 100}, 100, -50, kClickAreaCircle,
       {10, 10, 30, 30}, {35, 5, 45, 15}},
      {"whole frame", kFrameDrawing, {0, 0, 100, 100}, 100, -50, kClickAreaWholePicture, {0, 0, 100, 100}, {0, 0, 200, 50}},
      {"zero-width area keeps its width", kFramePicture, {0, 0, 100, 100}, 100, -50, kClickAreaRectangle,
       {10, 10, 10, 30}, {20, 5, 20, 15}},
      {"from a zero width the area keeps its width", kFramePicture, {0, 0, 0, 100}, 100, 0, kClickAreaRectangle,
       {0, 10, 20, 30}, {0, 10, 20, 30}},
      {"from a zero height the area keeps its height", kFramePicture, {0, 0, 100, 0}, 0, 100, kClickAreaRectangle,
       {10, 0, 30, 20}, {10, 0, 30, 20}},
      {"text links are not map areas", kFramePicture, {0, 0, 100, 100}, 100, -50, kClickAreaTextLink,
       {10, 10, 30, 30}, {10, 10, 30, 30}},
      {"other kinds keep their areas", kFrameText, {0, 0, 100, 100}, 100, -50, kClickAreaRectangle, {10, 10, 30, 30},
       {10, 10, 30, 30}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScreenTree tree;
    StandInFrame* frame = tree.Add(row.kind, row.frame);
    // The check below looks at the first area, which must be the one put in here.
    frame->ClickAreas().clear();
    ScnAreaDataC area;
    area.SetKind(ScnAreaDataC::kClickArea);
    const ClickAreaInfoC action = Action(row.shape, row.area);
    area.SetClickAreaInfo(&action);
    frame->ClickAreas().push_back(area);
    // Compared as a difference, because adding the frame may already have marked the screen.
    const int modified = tree.screen.modified;
    frame->ResizeBy(&tree.view, 0, 0, row.right_delta, row.bottom_delta);
    EXPECT_EQ(frame->GetClickAreas().front().GetClickAreaInfo().GetRect(), row.expected);
    EXPECT_EQ(frame->GetRect(), (VRect{row.frame.left, row.frame.top, row.frame.right + row.right_delta,
                                       row.frame.bottom + row.bottom_delta}));
    // The frame's own level has its origin at the frame's top left corner, which this resize
    // leaves alone.
    EXPECT_EQ(frame->GetCoordinates()->GetOrigin(), (VPoint{row.frame.left, row.frame.top}));
    // Frame and click areas change together but count as one modification.
    EXPECT_EQ(tree.screen.modified, modified + 1);
  }
}

// A call that asks for the geometry the frame already has must not mark the screen as modified, or
// merely selecting a frame could make the screen look edited.
TEST(FrameBase, ChangingNothingMarksNothing) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* frame = tree.Add(kFrameText, {10, 10, 50, 50});
  const int modified = tree.screen.modified;
  // The four calls state the same place in different ways: corner 10, 10, size 40 x 40, edges 50,
  // 50, and a change of nothing.
  frame->MoveTo(&tree.view, 10, 10);
  frame->SetSize(&tree.view, 40, 40);
  frame->SetRect(&tree.view, 10, 10, 50, 50);
  frame->ResizeBy(&tree.view, 0, 0, 0, 0);
  EXPECT_EQ(tree.screen.modified, modified);
  frame->MoveTo(&tree.view, 20, 10);
  // A move keeps the size of 40 x 40, so the right edge goes from 50 to 60, and the origin of the
  // frame's own level moves along.
  EXPECT_EQ(frame->GetRect(), (VRect{20, 10, 60, 50}));
  EXPECT_EQ(frame->GetCoordinates()->GetOrigin(), (VPoint{20, 10}));
  EXPECT_EQ(tree.screen.modified, modified + 1);
  // The root never marks the screen through these.
  tree.root->SetRect(&tree.view, 0, 0, 900, 900);
  EXPECT_EQ(tree.screen.modified, modified + 1);
}

// Names that differ only in case count as the same name. Each of them gets a number and keeps its
// own spelling; a name used once stays bare, and no frame at all gives an empty name.
TEST(FrameBase, UniqueObjectNames) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* first = tree.Add(kFramePicture);
  StandInFrame* second = tree.Add(kFramePicture);
  StandInFrame* alone = tree.Add(kFramePicture);
  first->object_name = "pic.gif";
  second->object_name = "PIC.GIF";
  alone->object_name = "other.gif";
  EXPECT_EQ(tree.list().GetUniqueObjectName(first), "pic.gif1");
  EXPECT_EQ(tree.list().GetUniqueObjectName(second), "PIC.GIF2");
  EXPECT_EQ(tree.list().GetUniqueObjectName(alone), "other.gif");
  EXPECT_EQ(tree.list().GetUniqueObjectName(nullptr), "");
}

// The first list receives the actions that send the answer, the second one the rest; the order of
// the arguments decides which is which.
TEST(FrameBase, SplitClickAreasPutsAnswerClicksFirst) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* frame = tree.Add(kFramePicture);
  frame->SetClickAreaActions({Action(0, {0, 0, 1, 1}, kClickActionOpenUrl), Action(0, {1, 1, 2, 2}),
                              Action(1, {2, 2, 3, 3}, kClickActionShowObject)});
  ScnAreaDataC text_area;
  text_area.SetKind(ScnAreaDataC::kText);
  // An area that holds text has no action and belongs in neither list: four areas go in, and one
  // answer plus two others come out.
  frame->ClickAreas().push_back(text_area);
  std::vector<ClickAreaInfoC> answers, others;
  frame->SplitClickAreas(answers, others);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].GetRect(), (VRect{1, 1, 2, 2}));
  ASSERT_EQ(others.size(), 2u);
  EXPECT_TRUE(frame->HasAnswerClickAreas());
  // A text frame keeps no click-area actions.
  StandInFrame* text = tree.Add(kFrameText);
  // SetClickAreaActions depends on the kind: the same call that filled the picture above leaves a
  // text frame with an empty list.
  text->SetClickAreaActions({Action(0, {0, 0, 1, 1})});
  EXPECT_TRUE(text->GetClickAreas().empty());
}

// The base block of a frame record, written by hand from the record's table.
const char* const kBaseBlockHex = R"(
  00 00 00 28          # width 40
  00 00 00 1E          # height 30
  01                   # background set
  00 40 80 FF          # background colour
  00 00 00 01          # one click area
    00 00 00 03        #   kind 3: a text
    00 00 00 01        #   first value
    00 00 00 02        #   second value
    "ab" 00            #   the text
)";

// Numbers are big-endian and texts end in a zero byte. The fixed part takes 17 bytes and the one
// area 15: three numbers and "ab" with its zero, 32 in all.
TEST(FrameRecord, BaseBlockMatchesTheHandWrittenBytesAndReadsBack) {
  StandInKinds kinds;
  ScreenTree tree;
  // The block stores a size, not a place: 45 - 5 gives the 40 and 35 - 5 the 30 of the fixture,
  // and the corner 5, 5 appears nowhere in it.
  StandInFrame* frame = tree.Add(kFramePicture, {5, 5, 45, 35});
  frame->SetBackColor(1, 0x004080FF);
  ScnAreaDataC area;
  area.SetKind(ScnAreaDataC::kText);
  area.SetReserved(1, 2);
  area.SetText("ab");
  frame->ClickAreas().push_back(area);
  // The list was filled directly, and writing goes by this separate flag, so both have to be set.
  frame->SetHasClickAreas(1);
  ByteArrayC bytes;
  bytes.Add(0xEE);  // replaced, not appended to
  frame->WriteFrameBytes(bytes);
  EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture(kBaseBlockHex));

  CLIP_HINT_TXFILE hint;
  std::int64_t cursor = 0;
  // The cursor is moved past what was read. Ending at the size of the data shows that the reader
  // and the writer agree on the length of the block.
  ASSERT_TRUE(ReadFrameBaseBlock(cursor, bytes, hint));
  EXPECT_EQ(cursor, bytes.GetSize());
  EXPECT_EQ(hint.width, 40);
  EXPECT_EQ(hint.height, 30);
  EXPECT_EQ(hint.backgroundSet, 1);
  EXPECT_EQ(hint.backgroundColor, 0x004080FFu);
  ASSERT_EQ(hint.clickAreas.size(), 1u);
  EXPECT_EQ(hint.clickAreas[0].GetText(), "ab");

  // A frame built from the hint writes the same block again.
  hint.coordinates = &tree.coords;
  auto* copy = static_cast<StandInFrame*>(tree.root->CreateChildFrame(&tree.view, &hint));
  ASSERT_NE(copy, nullptr);
  // The size is written from the frame's rectangle, so the copy needs 40 x 30 before it can give
  // the same bytes. Its corner may differ from the first frame's, since no position is written.
  copy->SetRect(nullptr, 0, 0, 40, 30);
  ByteArrayC again;
  copy->WriteFrameBytes(again);
  EXPECT_EQ(again, bytes);

  // Without the flag the areas are not written.
  frame->SetHasClickAreas(0);
  frame->WriteFrameBytes(bytes);
  // Width, height, background flag, colour and the area count, 17 bytes: the count stays in the
  // block even when no area follows it.
  EXPECT_EQ(bytes.GetSize(), 4 + 4 + 1 + 4 + 4);
}

// Refusal is all or nothing for the areas: when ReadFrameBaseBlock returns false, the hint holds
// none, not even those read before the damage.
TEST(FrameRecord, DamagedBaseBlocksAreRefused) {
  struct Row {
    const char* name;
    const char* hex;
    bool read;
    std::size_t areas;
  };
  // The second row ends after two of the four colour bytes and is still accepted, without areas.
  // The third holds a good area of kind 3 with the text "a" before the one of kind 4, and the good
  // one is dropped as well. The last announces 7F FF FF FF areas with no data behind the count,
  // which must end in a refusal and not in an attempt to make room for them.
  const Row rows[] = {
      {"empty", "", false, 0},
      {"cut in the colour", "00 00 00 01 00 00 00 02 01 00 40", true, 0},
      {"area of kind 4", "00 00 00 01 00 00 00 02 01 00 00 00 00 00 00 00 02 00 00 00 03 00 00 00 00 00 00 00 00 \"a\" 00 "
                         "00 00 00 04 00 00 00 00 00 00 00 00",
       false, 0},
      {"count beyond the data", "00 00 00 01 00 00 00 02 01 00 00 00 00 7F FF FF FF", false, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    CLIP_HINT_TEXT hint;
    const ByteArrayC bytes(vt_test::DecodeHexFixture(row.hex));
    std::int64_t cursor = 0;
    EXPECT_EQ(ReadFrameBaseBlock(cursor, bytes, hint), row.read);
    EXPECT_EQ(hint.clickAreas.size(), row.areas);
  }
}

// The DIV every kind writes itself into: the rectangle goes through the level the kind names, so
// each row's numbers show which level was taken; the shift comes off after the conversion, the size
// is written only when asked, and declarations already there keep their place.
TEST(FrameBase, ThePositionedDivTakesItsPixelsFromTheNamedLevel) {
  screen_test::TempCourse course;
  course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000001");
  ASSERT_TRUE(page);
  MLManagerC* ml = page->GetML();
  StandInKinds kinds;
  ScreenTree tree("d0000001", page.get());
  // Drawn leftwards: stored from right to left.
  StandInFrame* frame = tree.Add(kFrameText, {30, 20, 10, 60});
  ASSERT_NE(frame, nullptr);
  // The level the frame is placed in shows 200 per cent; the frame's own level kept the 100 it
  // took when it was made and counts tenths of a millimetre at 762 dpi: 3 pixels a unit.
  tree.coords.SetZoom(200);
  frame->GetCoordinates()->SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 762, 762);
  using Units = DScnFrameC::PageUnits;
  struct Row {
    const char* name;
    DScnFrameC::DivPlacement placement;
    const char* style_before;
    const char* style_after;
  };
  // Normalised, the frame is 10, 20 to 30, 60, so 20 wide and 40 high. Its own level multiplies by
  // 3: left 30, top 60, size 60 x 120. The parent level multiplies by 2: left 20, top 40, size 40
  // x 80, and the shift of 3 and 4 then leaves 17 and 36. As stored, left is the unswapped 30. In
  // the last row "top" is changed where it stands, and the missing declarations are appended.
  const Row rows[] = {
      {"own level, with the size", {.units = Units::kOwnLevel, .with_size = true}, "",
       "position:absolute; left:30px; top:60px; width:60px; height:120px"},
      {"parent level", {.units = Units::kParentLevel}, "", "position:absolute; left:20px; top:40px"},
      {"parent level, shifted", {.units = Units::kParentLevel, .shift_left = 3, .shift_top = 4}, "",
       "position:absolute; left:17px; top:36px"},
      {"as stored: neither converted nor normalised", {.units = Units::kAsStored}, "",
       "position:absolute; left:30px; top:20px"},
      {"declarations already there keep their place", {.units = Units::kParentLevel, .with_size = true},
       "margin:0px; top:1px; color:red",
       "margin:0px; top:40px; color:red; position:absolute; left:20px; width:40px; height:80px"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TAG_NODE* div = ml->InsertTag(page->GetBodyNode(), "DIV", -1, 1);
    // Left out for an empty text, so those rows start from a DIV without any style attribute.
    if (*row.style_before != '\0') ml->SetAttribute(div, "style", 1, row.style_before, 1);
    frame->SetElement(div);
    // ClearPageDiv works on the element the frame was given just before and returns that same
    // node, which PlacePageDiv then styles.
    ASSERT_EQ(frame->ClearPageDiv(page.get()), div);
    frame->PlacePageDiv(page.get(), div, row.placement);
    EXPECT_EQ(ml->GetAttribute(div, "style"), row.style_after);
  }
  // The same three levels for a single length: 7 times 3, 7 times 2, and 7 unchanged.
  EXPECT_EQ(frame->ToPagePixels(7, Units::kOwnLevel), 21);
  EXPECT_EQ(frame->ToPagePixels(7, Units::kParentLevel), 14);
  EXPECT_EQ(frame->ToPagePixels(7, Units::kAsStored), 7);
}

// The DIV is emptied: a DIV keeps its attributes, an element of another name becomes a bare DIV.
TEST(FrameBase, ClearingThePageDivKeepsADivsAttributesOnly) {
  screen_test::TempCourse course;
  course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
  std::shared_ptr<DHtmlObjC> page = course.Page("d0000001");
  ASSERT_TRUE(page);
  MLManagerC* ml = page->GetML();
  StandInKinds kinds;
  ScreenTree tree("d0000001", page.get());
  StandInFrame* frame = tree.Add(kFrameText);
  ASSERT_NE(frame, nullptr);
  struct Row {
    const char* tag;
    int attributes_after;
  };
  // The tag name is compared without regard to case, so "div" keeps both attributes just as "DIV"
  // does, while SPAN loses them.
  for (const Row& row : {Row{"DIV", 2}, Row{"div", 2}, Row{"SPAN", 0}}) {
    SCOPED_TRACE(row.tag);
    TAG_NODE* element = ml->InsertTag(page->GetBodyNode(), row.tag, -1, 1);
    ml->SetAttribute(element, "ID", 1, "old", 0);
    ml->SetAttribute(element, "style", 1, "color:red", 1);
    ml->InsertTag(element, "IMG", -1, 0);
    ml->InsertText(element, "text", 1, -1);
    frame->SetElement(element);
    // The SPAN is turned into a DIV in place: the node stays the same, so pointers to it remain
    // good.
    ASSERT_EQ(frame->ClearPageDiv(page.get()), element);
    EXPECT_TRUE(EqualsNoCaseMb(ml->GetName(element), "DIV"));
    EXPECT_EQ(ml->GetAttributeCount(element), row.attributes_after);
    MLManagerC::NodeList children;
    ml->GetChildTags(element, nullptr, children);
    EXPECT_TRUE(children.empty());
  }
  frame->SetElement(nullptr);
  EXPECT_EQ(frame->ClearPageDiv(page.get()), nullptr);
  // Without an element there is nothing to clear, and a null page is accepted too; both give null.
  EXPECT_EQ(tree.root->ClearPageDiv(nullptr), nullptr);
}

// A snapshot holds only what its undo kind needs, and RestoreState must be given the same kind
// that SaveState wrote. It returns 1 when the data was usable and 0 when not.
TEST(FrameUndo, BaseSnapshotsOfPositionAndClickAreas) {
  StandInKinds kinds;
  ScreenTree tree;
  StandInFrame* frame = tree.Add(kFrameDrawing, {10, 20, 30, 40});
  frame->SetClickAreaActions({Action(0, {1, 2, 3, 4}), Action(1, {5, 6, 7, 8}, kClickActionOpenUrl)});
  frame->SetHasClickAreas(1);

  ByteArrayC position;
  frame->SaveState(kUndoPosition, position);
  // The four edges in the order left, top, right, bottom, each as four big-endian bytes: 10, 20,
  // 30, 40.
  EXPECT_EQ(position.ToBytes(), vt_test::DecodeHexFixture("00 00 00 0A 00 00 00 14 00 00 00 1E 00 00 00 28"));
  ByteArrayC inserted;
  // The qualified name calls the base's own version even if StandInFrame overrides it. The base
  // writes a zero number and then only left and top, 10 and 20.
  static_cast<const DScnFrameC*>(frame)->DScnFrameC::SaveState(kUndoInserted, inserted);
  EXPECT_EQ(inserted.ToBytes(), vt_test::DecodeHexFixture("00 00 00 00 00 00 00 0A 00 00 00 14"));
  ByteArrayC nothing;
  // The frame adds nothing for this kind, so the array stays empty.
  frame->SaveState(kUndoProperties, nothing);
  EXPECT_TRUE(nothing.IsEmpty());

  ByteArrayC areas;
  frame->SaveState(kUndoClickAreas, areas);
  frame->SetRect(&tree.view, 0, 0, 5, 5);
  // Empties the list, so that the two areas checked below can only come from the snapshot.
  frame->SetClickAreaActions({});
  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoPosition, position), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 30, 40}));
  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoClickAreas, areas), 1);
  ASSERT_EQ(frame->GetClickAreas().size(), 2u);
  EXPECT_EQ(frame->GetClickAreas()[1].GetClickAreaInfo().GetRect(), (VRect{5, 6, 7, 8}));
  // The flag comes back with the areas, without a separate call.
  EXPECT_EQ(frame->HasClickAreas(), 1);

  // An area kind above 3 leaves the frame without click areas.
  ByteArrayC damaged = areas;
  // Appends the kind of a third area, but the count at the front still says two, so the reader
  // would not reach it yet.
  damaged.AddBigEndian(4, 4);
  ByteArrayC three;
  three.AddBigEndian(4, 3);
  ByteArrayC patched = three;
  // Skips the old four-byte count and copies the rest behind the new count of 3: two good areas
  // followed by one of kind 4.
  for (std::int64_t i = 4; i < damaged.GetSize(); ++i) patched.Add(damaged.GetAt(i));
  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoClickAreas, patched), 0);
  // The two good areas in front of the bad one are not kept, and the areas the frame had before
  // the call are gone as well.
  EXPECT_TRUE(frame->GetClickAreas().empty());
  EXPECT_EQ(frame->HasClickAreas(), 0);

  // A count of 0 clears the flag.
  frame->SetHasClickAreas(1);
  // Four zero bytes are a count of 0. They are valid data, so this returns 1, unlike the damaged
  // snapshot above. The string is made with a length because a literal would end at its first
  // zero.
  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoClickAreas, ByteArrayC(std::string(4, '\0'))), 1);
  EXPECT_EQ(frame->HasClickAreas(), 0);
}

// APPLET_INFO's byte form, written by hand from its table.
const char* const kAppletHex = R"(
  "A.class" 00                  # code
  01                            # an archive is used
  "a.jar" 00                    # archive
  00 00 00 01 00 00 00 02       # left, top
  00 00 00 A0 00 00 00 78       # width 160, height 120
  00 00 00 01                   # one PARAM
    00 00 00 06 00 00 00 04     #   type 6, 4 bytes
    "n" 00 "v" 00               #   name, value
  01                            # inputs are given
  00 00 00 02 "P01" 00 "null" 00
  00                            # no outputs
  00 00 00 00
)";

// The outputs are left at their defaults, which the fixture shows as a zero flag and a zero count.
// The PARAM gets only its name and value; the length 4 in the bytes is "n" and "v" with their
// ending zeros.
APPLET_INFO SampleApplet() {
  APPLET_INFO applet;
  applet.code = "A.class";
  applet.useArchive = 1;
  applet.archive = "a.jar";
  applet.left = 1;
  applet.top = 2;
  applet.width = 160;
  applet.height = 120;
  applet.params.push_back({"n", "v"});
  applet.setInputs = 1;
  applet.inputVariables = {"P01", "null"};
  return applet;
}

TEST(AppletInfo, ByteFormMatchesTheHandWrittenBytesAndRoundTrips) {
  const APPLET_INFO applet = SampleApplet();
  ByteArrayC bytes;
  applet.WriteBytes(bytes);
  EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture(kAppletHex));
  APPLET_INFO read;
  // The data has no outputs, so reading has to empty this list; an entry left in it would fail the
  // comparison below.
  read.outputVariables = {"stale"};
  std::int64_t cursor = 0;
  ASSERT_TRUE(read.ReadBytes(cursor, bytes));
  EXPECT_EQ(cursor, bytes.GetSize());
  EXPECT_EQ(read, applet);
  ByteArrayC again;
  read.WriteBytes(again);
  EXPECT_EQ(again, bytes);

  APPLET_INFO copy;
  copy.CopyFrom(applet);
  EXPECT_EQ(copy, applet);
  copy.Reset();
  EXPECT_EQ(copy, APPLET_INFO());
}

// Cuts the form at each possible length from nothing up to one byte short of the whole.
TEST(AppletInfo, CutDataNeverReadsBeyondTheEnd) {
  const std::string whole = vt_test::DecodeHexFixture(kAppletHex);
  for (std::size_t size = 0; size < whole.size(); ++size) {
    SCOPED_TRACE(size);
    const ByteArrayC bytes(whole.substr(0, size));
    APPLET_INFO read;
    std::int64_t cursor = 0;
    // Cut before the output count the form is incomplete; a count cut short takes the bytes
    // that are there.
    EXPECT_EQ(read.ReadBytes(cursor, bytes), size > whole.size() - 4);
  }
}

TEST(MediaTypes, FileTypesAndTheirFrameKinds) {
  struct Row {
    const char* path;
    int type;
    int kind;
  };
  // The extension is compared without regard to case, as "a.GIF" shows. A PNG opens as a drawing,
  // not as a picture. "tif" is known but "tiff" is not, and "wmv" has a type but no frame kind, so
  // a known type alone does not mean that a frame can be made.
  const Row rows[] = {
      {"a.bmp", 1, kFramePicture}, {"a.GIF", 2, kFramePicture}, {"a.jpg", 3, kFramePicture}, {"a.jpeg", 4, kFramePicture},
      {"a.png", 5, kFrameDrawing}, {"a.dib", 6, kFramePicture}, {"a.tif", 7, kFramePicture}, {"a.wmf", 8, kFramePicture},
      {"a.avi", 9, kFrameMovie},   {"a.mpg", 10, kFrameMovie},  {"a.mpeg", 11, kFrameMovie}, {"a.mov", 12, kFrameMovie},
      {"a.mid", 13, kFrameSound},  {"a.midi", 14, kFrameSound}, {"a.wav", 15, kFrameSound},  {"a.emf", 17, kFramePicture},
      {"a.jar", 18, kFrameApplet}, {"a.class", 19, kFrameApplet}, {"a.wmv", 20, -1},         {"a.tiff", 0, -1},
      {"a.txt", 0, -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(GetFileTypeId(row.path), row.type);
    EXPECT_EQ(DScnFrameManC::FrameKindOfFileType(row.type), row.kind);
  }
  // No path above gives type 16, yet it has a kind. Numbers outside the table, negative ones
  // included, give -1 and need no check by the caller.
  EXPECT_EQ(DScnFrameManC::FrameKindOfFileType(16), kFramePicture);
  EXPECT_EQ(DScnFrameManC::FrameKindOfFileType(-3), -1);
}

}  // namespace
