// The drawing layout on synthetic mouse events: drawing, selecting, dragging and deleting shapes,
// texts, pasting in cascade; and its dialogs through scripted fakes: the text dialog, the figure
// sheet, the frame's properties and the click-area editor as undo steps, the order dialog.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "content/drawing/polyobj.h"
#include "content/drawing/sdorubber.h"
#include "core/appenv.h"
#include "core/clickarea.h"
#include "core/clipboard.h"
#include "core/editprofile.h"
#include "core/screendefaults.h"
#include "platform/text/cp932.h"
#include "screen/framehints.h"
#include "screen/illustframe.h"
#include "screen/illustlayout.h"
#include "screen/scnundo.h"
#include "screen_support.h"
#include "screendoc_support.h"
#include "tests/support/gfx_support.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;
using screen_test::FakeView;
using screen_test::ScreenTree;
using screen_test::ScriptedScreenDialogs;
using screen_test::StandInKinds;
using screen_test::TempCourse;

// GoogleTest runs SetUp once before the first test of the program. The font choice has to be in
// place by then, because the text tests below compare rectangles with measured text sizes.
class ProjectFonts : public ::testing::Environment {
 public:
  void SetUp() override { vt_test::UseProjectFonts(); }
};
// Registering in a static initialiser puts the environment in place before main starts the tests.
// GoogleTest takes ownership of the object, so it must not be deleted here.
const auto* const kProjectFonts = ::testing::AddGlobalTestEnvironment(new ProjectFonts);

// The screen view in drawing mode: its tool, its Alt key, and what the layout asks of it.
class DrawingView : public FakeView {
 public:
  // The list holds plain pointers and owns nothing. An object added twice is listed twice, and one
  // RemoveFromList takes out both entries.
  void AddToList(SDOSuperC* object, int) override { listed.push_back(object); }
  void RemoveFromList(SDOSuperC* object, int) override { std::erase(listed, object); }
  bool IsEditMode(int mode) const override { return mode == edit_mode; }
  // The fake takes the new mode at once, so a later IsEditMode answers as a real switch would. The
  // hint is dropped, and the log line, such as "mode 1 -1", is what the activation test compares.
  void SetEditMode(int mode, int sub_mode, std::unique_ptr<FRAME_HINT_BASE>) override {
    edit_mode = mode;
    log.push_back("mode " + std::to_string(mode) + " " + std::to_string(sub_mode));
  }
  int GetDrawTool() const override { return tool; }
  void SetDrawTool(int value) override { tool = value; }
  bool IsAltDown() const override { return alt; }
  void EndMouseCapture() override { ++captures_ended; }
  void ResetDragState() override { ++drag_resets; }

  std::vector<SDOSuperC*> listed;
  // Mode 1 is the drawing mode, so a test starts ready to draw. Setting 0 takes the view out of
  // it.
  int edit_mode = 1;
  // 0 is the select tool. With it, a press on a shape picks or drags the shape, and a drag from
  // empty ground draws a rubber band.
  int tool = 0;
  bool alt = false;
  int captures_ended = 0;
  int drag_resets = 0;
};

// Every drawing dialog, scripted: OK unless told otherwise; what they were given is kept.
class ScriptedDrawingDialogs : public IllustDialogsI {
 public:
  // Installs this object as the maker of the dialogs and keeps the one it replaces, which the
  // destructor puts back. Declared as a local in a test, it therefore affects that test alone;
  // nested instances must end in reverse order, as locals do.
  ScriptedDrawingDialogs() : previous_(SetIllustDialogs(this)) {}
  ~ScriptedDrawingDialogs() override { SetIllustDialogs(previous_); }

  // Text dialog.
  bool text_ok = true;
  // Counted in SetData, before the answer is known, so a cancelled dialog counts as a run too.
  int text_runs = 0;
  std::string text_given, text_entered = "AB";
  FONT_INFO font_given, font_entered;
  // The -1 in the "given" fields means that the dialog has not been filled yet, which tells an
  // unopened dialog from one that was handed 0.
  int spacing_given = -1, spacing_entered = 0;
  // Figure sheet.
  bool figure_ok = true;
  int figure_kind = -1;
  std::vector<VPoint> figure_points_given;
  // Plays the user's changes in the sheet. Left empty, OK returns the values just as they were
  // given.
  std::function<void(ScnPropManC&)> figure_edit;
  ScnPropManC figure_values;
  // Frame properties.
  bool properties_ok = true;
  int properties_runs = 0;
  int colour_given = -1, flag_given = -1;
  VRect rect_given;
  int colour_entered = 0, flag_entered = 0;
  VRect rect_entered{0, 0, 10, 10};
  // Click-area editor.
  bool map_ok = true;
  std::string map_image, map_key;
  VSize map_size;
  StringList map_names;
  std::vector<ClickAreaInfoC> map_areas_given, map_areas_entered;
  int map_border_given = -1, map_border_entered = 0;

  // The layout gets a new dialog object from each of these calls and owns it. What the dialog was
  // given is stored in this object instead, so a test can still read it after the dialog is
  // destroyed.
  std::unique_ptr<DlgDrawTextC> MakeDrawText() override { return std::make_unique<Text>(*this); }
  std::unique_ptr<DlgFigPropertyC> MakeFigProperty() override { return std::make_unique<Figure>(*this); }
  std::unique_ptr<DlgPropIllustC> MakePropIllust() override { return std::make_unique<Properties>(*this); }
  std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMap() override { return std::make_unique<Map>(*this); }

 private:
  // Turns a test's yes or no into the result of a modal dialog, so DoModal returns at once and no
  // window opens.
  static int Answer(bool ok) { return ok ? IDOK : IDCANCEL; }
  // The four dialogs share one pattern: SetData records what the layout passes in, DoModal gives
  // the scripted answer, and GetData hands back the scripted entries. They keep a reference to the
  // script, which must outlive them.
  struct Text : DlgDrawTextC {
    explicit Text(ScriptedDrawingDialogs& s) : s(s) {}
    void SetData(const std::string& text, const FONT_INFO& font, int spacing) override {
      ++s.text_runs;
      s.text_given = text;
      s.font_given = font;
      s.spacing_given = spacing;
    }
    int DoModal(OwnerWindow) override { return Answer(s.text_ok); }
    void GetData(std::string& text, FONT_INFO& font, int& spacing) const override {
      text = s.text_entered;
      font = s.font_entered;
      spacing = s.spacing_entered;
    }
    ScriptedDrawingDialogs& s;
  };
  struct Figure : DlgFigPropertyC {
    explicit Figure(ScriptedDrawingDialogs& s) : s(s) {}
    // The whole set is copied so that GetData can start from it, and the points are taken out here
    // as well, before any edit, so a test can compare what the sheet was shown.
    void SetData(int kind, const ScnPropManC& values) override {
      s.figure_kind = kind;
      s.figure_values = values;
      values.GetDefaultPoints(&s.figure_points_given);
    }
    int DoModal(OwnerWindow) override { return Answer(s.figure_ok); }
    // The edit is applied to the caller's copy and not to figure_values. After an OK,
    // figure_values still holds what the sheet was given, and the figure test reads the pen colour
    // from it.
    void GetData(ScnPropManC& values) const override {
      values = s.figure_values;
      if (s.figure_edit) s.figure_edit(values);
    }
    ScriptedDrawingDialogs& s;
  };
  struct Properties : DlgPropIllustC {
    explicit Properties(ScriptedDrawingDialogs& s) : s(s) {}
    void SetData(int colour, int flag, const VRect& rect) override {
      ++s.properties_runs;
      s.colour_given = colour;
      s.flag_given = flag;
      s.rect_given = rect;
    }
    int DoModal(OwnerWindow) override { return Answer(s.properties_ok); }
    void GetData(int& colour, int& flag, VRect& rect) const override {
      colour = s.colour_entered;
      flag = s.flag_entered;
      rect = s.rect_entered;
    }
    ScriptedDrawingDialogs& s;
  };
  struct Map : DlgEditClickableMapImgC {
    explicit Map(ScriptedDrawingDialogs& s) : s(s) {}
    void SetData(const std::string& key, const std::string& image, int width, int height,
                 const std::vector<ClickAreaInfoC>& areas, const StringList& names, int border) override {
      s.map_image = image;
      s.map_key = key;
      s.map_size = VSize{width, height};
      s.map_names = names;
      s.map_areas_given = areas;
      s.map_border_given = border;
    }
    int DoModal(OwnerWindow) override { return Answer(s.map_ok); }
    void GetData(std::vector<ClickAreaInfoC>& areas, int& border) const override {
      areas = s.map_areas_entered;
      border = s.map_border_entered;
    }
    ScriptedDrawingDialogs& s;
  };

  IllustDialogsI* previous_;
};

// The editor's grid: on, 10 x 10, for the lifetime of the object.
class TenPixelGrid {
 public:
  // The profile belongs to the application environment, which the tests share, so the old settings
  // are read before they are overwritten. The four bar flags and the grid colour are passed back
  // unchanged; just the grid switch and its two steps differ.
  TenPixelGrid() {
    EditProfileC* profile = GetAppEnv().GetEditProfile();
    profile->GetBarFlags(&on_, &bars_[0], &bars_[1], &bars_[2], &bars_[3]);
    profile->GetGrid(&x_, &y_, &colour_);
    profile->SetBarFlags(true, bars_[0], bars_[1], bars_[2], bars_[3]);
    profile->SetGrid(10, 10, colour_);
  }
  ~TenPixelGrid() {
    EditProfileC* profile = GetAppEnv().GetEditProfile();
    profile->SetBarFlags(on_, bars_[0], bars_[1], bars_[2], bars_[3]);
    profile->SetGrid(x_, y_, colour_);
  }

 private:
  bool on_ = false;
  bool bars_[4] = {};
  int x_ = 0, y_ = 0;
  COLORREF colour_ = 0;
};

// A 400 x 300 drawing frame edited in a view in drawing mode.
class DrawingLayoutTest : public ::testing::Test {
 protected:
  // The frame is made through the tree from a hint, the way a screen makes its child frames, and
  // so its kind is registered first. The file name in the hint matters later: the click-area test
  // expects the image name to be built from it.
  DrawingLayoutTest() {
    RegisterDrawingFrameKind();
    FRAME_HINT_ILLUST hint;
    hint.coordinates = &tree.coords;
    hint.file = course.Folder() + "d0000001\\obj00001";
    frame = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&view, &hint));
    // The frame's corner is at 0,0, so the mouse points in the tests can be read directly as
    // positions in the drawing.
    frame->SetRect(nullptr, 0, 0, 400, 300);
    layout = static_cast<DScnLayoutIllustC*>(frame->GetLayout());
    layout->SetView(&view);
  }
  // This body runs before the members are destroyed, so the layout takes its objects out while the
  // view and the tree still exist.
  ~DrawingLayoutTest() override { layout->RemoveObjects(false); }

  DIllustCoreC& drawing() { return frame->Drawing(); }
  // A press and release at one point, and a drag from one point to another.
  void Click(int x, int y, int keys = 0) {
    layout->OnLButtonDown(&view, keys, x, y);
    layout->OnLButtonUp(&view, x, y);
  }
  // Sends one move, straight to the end point, and then the release there. The grid and Alt are
  // read by the layout, so the points given here are raw mouse positions.
  void Drag(VPoint from, VPoint to, int keys = 0) {
    layout->OnLButtonDown(&view, keys, from.x, from.y);
    layout->OnMouseMove(&view, to.x, to.y);
    layout->OnLButtonUp(&view, to.x, to.y);
  }
  // New shapes go to the end of the list, so the last one is the shape just drawn. If the drag
  // leaves no shape, the result is the shape that was last before it; null comes back when the
  // drawing is empty. The tool is set back to 0 so that later clicks select instead of drawing.
  SDORubberC* DrawShape(int tool, VPoint from, VPoint to) {
    view.tool = tool;
    Drag(from, to);
    view.tool = 0;
    return drawing().GetShapeCount() > 0 ? drawing().GetShape(drawing().GetShapeCount() - 1) : nullptr;
  }
  // Sorted, so that a test can compare the indexes without depending on the order in which the
  // drawing reports its selection.
  std::vector<int> SelectedIndexes() {
    DIllustCoreC::ShapeList selected;
    drawing().GetSelectedShapes(selected);
    std::vector<int> indexes;
    for (SDORubberC* shape : selected) indexes.push_back(drawing().IndexOfShape(shape));
    std::sort(indexes.begin(), indexes.end());
    return indexes;
  }

  // The order of these members is a rule. They are built from top to bottom and destroyed from
  // bottom to top, so the tree with the frame goes first, then the view, then the grid settings,
  // and the course folder last.
  TempCourse course;
  StandInKinds kinds;
  TenPixelGrid grid;
  DrawingView view;  // outlives the frame, whose shapes leave its lists
  ScreenTree tree;
  DScnFrameIllustC* frame = nullptr;
  DScnLayoutIllustC* layout = nullptr;
};

TEST_F(DrawingLayoutTest, ARectangleIsDrawnOnTheGridAndAClickLeavesNoShape) {
  view.tool = SDORubberC::kRectangle;
  Click(33, 33);
  EXPECT_EQ(drawing().GetShapeCount(), 0) << "a click without a drag";
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);

  // Both ends snap to the nearest grid point: 21,19 becomes 20,20 and 58,41 becomes 60,40. The two
  // ends round in different directions, so plain truncation would fail here.
  Drag({21, 19}, {58, 41});
  ASSERT_EQ(drawing().GetShapeCount(), 1);
  SDORubberC* shape = drawing().GetShape(0);
  EXPECT_EQ(drawing().GetShapeRect(shape), (VRect{20, 20, 60, 40}));
  EXPECT_EQ(drawing().GetShapeKind(shape), SDORubberC::kRectangle);
  EXPECT_TRUE(shape->IsFinished());
  EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);

  // Outside drawing mode the mouse does nothing.
  view.edit_mode = 0;
  // This drag is long enough to make a shape or a band, so the unchanged count shows that the mode
  // stopped it and not a lack of size.
  Drag({100, 100}, {150, 150});
  EXPECT_EQ(drawing().GetShapeCount(), 1);
}

TEST_F(DrawingLayoutTest, ARubberBandSelectsTheSameShapesInEitherDirection) {
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  DrawShape(SDORubberC::kEllipse, {100, 100}, {140, 140});
  DrawShape(SDORubberC::kRectangle, {200, 20}, {240, 60});
  struct Band {
    const char* name;
    VPoint from, to;
    std::vector<int> selected;
  };
  // A band takes the shapes it touches and need not enclose them. The third one covers 50 to 150
  // across and 30 to 150 down: it holds the ellipse entirely but just a corner of the first
  // rectangle, which runs from 20,20 to 60,40, and both are selected. The rectangle at 200 lies
  // outside it.
  const Band bands[] = {
      {"left to right", {10, 10}, {150, 90}, {0}},
      {"right to left", {150, 90}, {10, 10}, {0}},
      {"bottom up", {150, 150}, {50, 30}, {0, 1}},
      {"over everything, leftwards", {300, 200}, {0, 0}, {0, 1, 2}},
  };
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    // The selection is emptied before each band, so the result cannot come from the band before or
    // from the last shape drawn.
    drawing().DeselectAll(false);
    Drag(band.from, band.to);
    EXPECT_EQ(SelectedIndexes(), band.selected);
    // While it is drawn, the band is itself a shape in the drawing. If the release left it there,
    // the count would be 4.
    EXPECT_EQ(drawing().GetShapeCount(), 3) << "the band itself is gone";
    EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);
  }
}

TEST_F(DrawingLayoutTest, APolylineGoesOnUntilADoubleClickWhichDropsTheDoubledPoint) {
  view.tool = SDORubberC::kPolyline;
  // The first segment is dragged; a release does not end the line.
  Drag({10, 10}, {52, 9});
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kDrawing);
  // A press and release on the end of the first segment, which snaps to 50,10. The line stays
  // open, and the corner appears once in the final points although the mouse was pressed there
  // again.
  Click(52, 9);
  layout->OnMouseMove(&view, 49, 48);
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kDrawing) << "a release does not end it";
  // The double click: its first press adds the last point once more, then the double click.
  Click(49, 48);
  layout->OnLButtonDblClk(&view, 49, 48);
  layout->OnLButtonUp(&view, 49, 48);

  ASSERT_EQ(drawing().GetShapeCount(), 1);
  SDORubberC* shape = drawing().GetShape(0);
  std::vector<VPoint> points;
  drawing().GetShapePoints(shape, points);
  // 52,9 snaps to 50,10 and 49,48 snaps to 50,50. The last point was pressed twice and then
  // double-clicked, yet it is stored once.
  EXPECT_EQ(points, (std::vector<VPoint>{{10, 10}, {50, 10}, {50, 50}}));
  EXPECT_TRUE(shape->IsFinished());
  EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
  EXPECT_EQ(view.tool, 0) << "back to the select tool";
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);
}

TEST_F(DrawingLayoutTest, ATextShapeTakesItsMeasuredRectangle) {
  ScriptedDrawingDialogs dialogs;
  // The loop value is both the direction of the text and the index of the shape it makes: the
  // first pass makes shape 0, horizontal, and the second makes shape 1, vertical.
  for (int vertical : {0, 1}) {
    SCOPED_TRACE(vertical);
    dialogs.font_entered.vertical = vertical;
    view.tool = SDORubberC::kString;
    const int captures = view.captures_ended;
    // The press alone places the text: the dialog runs inside this call, and the shape is checked
    // before a release is sent.
    layout->OnLButtonDown(&view, 0, 102, 48);
    ASSERT_EQ(drawing().GetShapeCount(), 1 + vertical);
    SDORubberC* shape = drawing().GetShape(vertical);
    const VSize size = layout->MeasureShapeText("AB", dialogs.font_entered);
    ASSERT_GT(size.cx, 0);
    // The press at 102,48 snaps to 100,50. Horizontal text has its top-left corner there. Vertical
    // text has its top-right corner there, and its measured width runs downwards: a size of 30 x
    // 16 would give 84,50 to 100,80.
    const VRect expected = vertical ? VRect{100 - size.cy, 50, 100, 50 + size.cx} : VRect{100, 50, 100 + size.cx, 50 + size.cy};
    EXPECT_EQ(drawing().GetShapeRect(shape), expected);
    ILLUST_TEXT_INFO info;
    drawing().GetShapeTextInfo(shape, info);
    EXPECT_EQ(info.text, "AB");
    EXPECT_EQ(SelectedIndexes(), std::vector<int>{vertical});
    EXPECT_EQ(view.tool, 0);
    // A press that opens the dialog ends the mouse capture once, and the state is idle again
    // before the release arrives.
    EXPECT_EQ(view.captures_ended, captures + 1);
    EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);
    layout->OnLButtonUp(&view, 102, 48);
  }
  // The new text's dialog starts from the default text format; a cancel leaves no shape.
  TEXT_DEFAULT_INFO defaults;
  GetAppEnv().GetScnPropMan()->GetAll(&defaults);
  EXPECT_EQ(defaults.font.vertical, 1) << "the confirmed format became the default";
  dialogs.text_ok = false;
  view.tool = SDORubberC::kString;
  layout->OnLButtonDown(&view, 0, 200, 200);
  EXPECT_EQ(dialogs.font_given, defaults.font);
  EXPECT_EQ(drawing().GetShapeCount(), 2);
  // After a cancel the text tool stays chosen, unlike after an OK, where the view is back at the
  // select tool.
  EXPECT_EQ(view.tool, SDORubberC::kString);
  // The default format lives in the application environment and outlasts this test, so the text is
  // made horizontal again for the tests that follow.
  defaults.font.vertical = 0;
  GetAppEnv().GetScnPropMan()->SetAll(&defaults);
}

// Dragging follows the grid unless Alt is held.
TEST_F(DrawingLayoutTest, AltDragsOffTheGrid) {
  struct Case {
    bool alt;
    VPoint to;
    VRect rect;
  };
  // The press is at 30,30 on a shape whose corner is at 20,20. With the grid, 33,34 snaps back to
  // 30,30 and nothing moves, while 37,36 snaps to 40,40 and moves the shape by 10,10. With Alt the
  // raw distance of 3,4 counts, which gives 23,24.
  const Case cases[] = {{false, {33, 34}, {20, 20, 60, 40}}, {false, {37, 36}, {30, 30, 70, 50}},
                        {true, {33, 34}, {23, 24, 63, 44}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alt);
    drawing().ClearAll();
    SDORubberC* shape = DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
    ASSERT_NE(shape, nullptr);
    // Alt goes down after the shape is drawn, so the shape starts on the grid in all three cases
    // and just the move is affected.
    view.alt = c.alt;
    layout->OnLButtonDown(&view, 0, 30, 30);
    EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kDragging);
    layout->OnMouseMove(&view, c.to.x, c.to.y);
    layout->OnLButtonUp(&view, c.to.x, c.to.y);
    view.alt = false;
    EXPECT_EQ(drawing().GetShapeRect(shape), c.rect);
    // A press on empty ground ends the dragging state.
    layout->OnLButtonDown(&view, 0, 390, 290);
    EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);
    EXPECT_TRUE(SelectedIndexes().empty());
    // Ends the rubber band that the press on empty ground began, so the next case starts with a
    // clean mouse state.
    layout->OnLButtonUp(&view, 390, 290);
  }
}

TEST_F(DrawingLayoutTest, CtrlAddsToTheSelection) {
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  DrawShape(SDORubberC::kRectangle, {100, 100}, {140, 140});
  // The second shape is still selected from being drawn. A plain click on the first one must
  // therefore replace the selection and not add to it.
  Click(30, 30);
  EXPECT_EQ(SelectedIndexes(), std::vector<int>{0});
  Click(110, 110, kMouseKeyControl);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1}));
  Click(30, 30);
  EXPECT_EQ(SelectedIndexes(), (std::vector<int>{0, 1})) << "a selected shape keeps the selection";
}

TEST_F(DrawingLayoutTest, DeleteAsksOnlyWithASelection) {
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  drawing().DeselectAll(false);
  // With nothing selected the command returns before it asks, so no message box is recorded.
  layout->DeleteSelection();
  EXPECT_TRUE(course.ui.boxes().empty());
  EXPECT_EQ(drawing().GetShapeCount(), 1);

  drawing().SelectAll();
  // No comes first, because it leaves the shape and its selection in place for the second pass. In
  // the other order there would be nothing left to ask about.
  for (int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer);
    course.ui.Clear();
    course.ui.QueueAnswer(answer);
    layout->DeleteSelection();
    ASSERT_EQ(course.ui.boxes().size(), 1u);
    EXPECT_EQ(course.ui.boxes()[0].text, Sjis(kDeleteShapesQuestion));
    // The mask tests just the button bits, so an icon or another flag in the style does not
    // matter.
    EXPECT_EQ(course.ui.boxes()[0].style & MB_YESNO, static_cast<std::uint32_t>(MB_YESNO));
    EXPECT_EQ(drawing().GetShapeCount(), answer == IDYES ? 0 : 1);
  }
}

TEST_F(DrawingLayoutTest, PastesWithoutAPointCascade) {
  MemoryClipboardC clipboard;
  // The program's clipboard is replaced by one in memory, and the old one is put back at the end
  // of the test. Without that, the program would keep a pointer to a local object that is gone.
  ClipboardI* previous = GetInstalledProgramClipboard();
  SetProgramClipboard(&clipboard);
  DrawShape(SDORubberC::kRectangle, {20, 20}, {40, 40});
  layout->Copy(&view);
  // The cascade counter is static and shared by the layouts, so it is set to 0 here; otherwise the
  // first position would depend on earlier pastes.
  DScnLayoutIllustC::SetPasteCascade(0);
  const int modified = tree.screen.modified;
  std::vector<VPoint> corners;
  for (int paste = 1; paste <= 65; ++paste) {
    // The point -1,-1 stands for no point, which makes the layout place the paste by its cascade.
    layout->Paste(&view, -1, -1);
    DIllustCoreC::ShapeList selected;
    drawing().GetSelectedShapes(selected);
    // After a paste just the pasted shape is selected, and this is how the test finds it among the
    // growing number of shapes.
    ASSERT_EQ(selected.size(), 1u);
    const VRect rect = drawing().GetShapeRect(selected.front());
    corners.push_back({rect.left, rect.top});
  }
  EXPECT_EQ(corners[0], (VPoint{16, 16}));
  EXPECT_EQ(corners[1], (VPoint{32, 32}));
  // Pastes step by 16 in both directions, in runs of 16, and a new run starts 16 further right.
  // Counting pastes from 0, number 15 lands at 16 x 16 = 256. Number 16 starts the second run at
  // 32,16, and number 17 follows at 48,32. Four runs make 64 positions, after which number 64 is
  // back at 16,16.
  EXPECT_EQ(corners[15], (VPoint{256, 256}));
  EXPECT_EQ(corners[16], (VPoint{32, 16})) << "the seventeenth";
  EXPECT_EQ(corners[17], (VPoint{48, 32}));
  EXPECT_EQ(corners[64], (VPoint{16, 16})) << "the sixty-fifth starts again";
  EXPECT_GT(tree.screen.modified, modified);
  // The counter wraps at 64, so after 65 pastes it stands at 1.
  EXPECT_EQ(DScnLayoutIllustC::GetPasteCascade(), 1);
  // A paste at a point takes the point and leaves the cascade alone.
  layout->Paste(&view, 70, 80);
  DIllustCoreC::ShapeList selected;
  drawing().GetSelectedShapes(selected);
  ASSERT_EQ(selected.size(), 1u);
  EXPECT_EQ(drawing().GetShapeRect(selected.front()).left, 70);
  EXPECT_EQ(DScnLayoutIllustC::GetPasteCascade(), 1);
  SetProgramClipboard(previous);
}

TEST(DrawingLineSpacing, TheQuarterIndexRoundTrips) {
  // Several of these sizes do not divide by four. A quarter of 13 is 3.25, so the whole-number
  // height cannot hold the exact spacing, and the index must still come back as it went in.
  for (int size : {8, 13, 14, 16, 21, 27, 40}) {
    for (int index = 0; index <= 4; ++index) {
      SCOPED_TRACE(testing::Message() << size << " " << index);
      EXPECT_EQ(LineSpacingIndex(size, LineHeightOfSpacing(size, index)), index);
    }
  }
  EXPECT_EQ(LineHeightOfSpacing(16, 1), 20);
  // The extra height is 21 - 16 = 5, which is 1.25 quarters of 16 and rounds to 1. For 23 it is 7,
  // or 1.75 quarters, which rounds to 2.
  EXPECT_EQ(LineSpacingIndex(16, 21), 1) << "the nearest quarter";
  EXPECT_EQ(LineSpacingIndex(16, 23), 2);
  // A font size of 0 has no quarters to divide by; the index is then 0.
  EXPECT_EQ(LineSpacingIndex(0, 23), 0);
}

// ---- Details through the dialogs ------------------------------------------------------------------

TEST_F(DrawingLayoutTest, OneTextShapeGoesThroughTheTextDialog) {
  ScriptedDrawingDialogs dialogs;
  // The size is in tenths of a point, so 120 is 12 points. The shape stores its line height in
  // logical units, hence the conversion below.
  dialogs.font_entered.size = 120;
  view.tool = SDORubberC::kString;
  layout->OnLButtonDown(&view, 0, 100, 50);
  layout->OnLButtonUp(&view, 100, 50);
  ASSERT_EQ(drawing().GetShapeCount(), 1);
  SDORubberC* shape = drawing().GetShape(0);
  const int logical = tree.coords.PointTenthsToLogical(120);
  ILLUST_TEXT_INFO info;
  drawing().GetShapeTextInfo(shape, info);
  // Spacing index 0 adds nothing, so the line height equals the font height.
  EXPECT_EQ(info.lineHeight, logical);

  dialogs.text_entered = "ABCD";
  dialogs.spacing_entered = 2;
  layout->OnLButtonDblClk(&view, 100, 50);
  // The first run was the one that made the shape; the double click on the finished text adds the
  // second.
  EXPECT_EQ(dialogs.text_runs, 2);
  EXPECT_EQ(dialogs.text_given, "AB");
  EXPECT_EQ(dialogs.spacing_given, 0);
  drawing().GetShapeTextInfo(shape, info);
  EXPECT_EQ(info.text, "ABCD");
  // Index 2 adds two quarters of the font height: a height of 16 would give 16 + 16 * 2 / 4 = 24.
  // The dialog's index is not read back here, just the height that it leads to.
  EXPECT_EQ(info.lineHeight, logical + logical * 2 / 4);
  const VSize size = layout->MeasureShapeText("ABCD", info.font);
  EXPECT_EQ(drawing().GetShapeRect(shape), (VRect{100, 50, 100 + size.cx, 50 + size.cy})) << "the top-left stays";
  // Asked again, the dialog shows the spacing the shape has.
  layout->OnLButtonDblClk(&view, 100, 50);
  // The layout works the index out again from the stored line height, so this checks the way back
  // from height to index.
  EXPECT_EQ(dialogs.spacing_given, 2);
  EXPECT_EQ(dialogs.properties_runs, 0);
}

TEST_F(DrawingLayoutTest, OneOtherShapeGoesThroughTheFigureSheet) {
  ScriptedDrawingDialogs dialogs;
  SDORubberC* rect = DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  const COLORREF odd = RGB(1, 2, 3);
  // Gives the pen a colour that the palette lacks. The sheet exchanges colours as palette indexes,
  // so the layout must make room for this one before it can show it.
  drawing().SetShapeStyle(rect, SDORubberC::kRectangle, 1, 1, odd, 1, 0, 0, 0);
  dialogs.figure_edit = [](ScnPropManC& values) {
    const std::vector<VPoint> points{{30, 30}, {90, 70}};
    values.SetDefaultPoints(&points);
    const int width = 3, red = ScnPropManC::FindColorIndex(RGB(255, 0, 0));
    values.SetPenDefaults(&width, nullptr, &red);
  };
  // The rectangle is still selected from being drawn. One selected shape that is not a text is
  // what leads to the figure sheet.
  layout->EditDetails(&view, nullptr);
  EXPECT_EQ(dialogs.figure_kind, SDORubberC::kRectangle);
  EXPECT_EQ(dialogs.figure_points_given, (std::vector<VPoint>{{20, 20}, {60, 40}}));
  int pen_index = -1;
  // figure_values still holds the values as handed to the sheet, because the edit changed the
  // layout's copy. The index found there must lead back to the odd colour.
  dialogs.figure_values.GetPenDefaults(nullptr, nullptr, &pen_index);
  EXPECT_EQ(ScnPropManC::GetColor(pen_index), odd) << "a colour outside the palette is put into it";
  EXPECT_EQ(drawing().GetShapeRect(rect), (VRect{30, 30, 90, 70}));
  int pen_width = 0;
  COLORREF pen_colour = 0;
  drawing().GetShapeStyle(rect, nullptr, nullptr, &pen_width, &pen_colour, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(pen_width, 3);
  EXPECT_EQ(pen_colour, RGB(255, 0, 0));

  // A polyline edited down to one point is no shape any more.
  drawing().DeselectAll(false);
  view.tool = SDORubberC::kPolyline;
  Drag({100, 100}, {150, 100});
  Click(150, 100);
  layout->OnLButtonDblClk(&view, 150, 100);
  ASSERT_EQ(drawing().GetShapeCount(), 2);
  dialogs.figure_edit = [](ScnPropManC& values) {
    const std::vector<VPoint> points{{100, 100}};
    values.SetDefaultPoints(&points);
  };
  // The edit leaves a line with a single point, which cannot be drawn. The layout removes the
  // shape, and the rectangle made before is the one that remains.
  layout->EditDetails(&view, nullptr);
  EXPECT_EQ(dialogs.figure_kind, SDORubberC::kPolyline);
  EXPECT_EQ(dialogs.figure_points_given, (std::vector<VPoint>{{100, 100}, {150, 100}}));
  EXPECT_EQ(drawing().GetShapeCount(), 1);
}

TEST_F(DrawingLayoutTest, NoneOrSeveralShapesOpenTheFramePropertiesAsOneStep) {
  ScriptedDrawingDialogs dialogs;
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  DrawShape(SDORubberC::kRectangle, {100, 100}, {140, 140});
  frame->SetBackColor(0, RGB(255, 0, 0));
  DScnUndoRedoC& undo = tree.screen.undo;
  // Both kinds of selection are cancelled first. The loop ends with both shapes selected, so the
  // confirmed run further down is the case of several shapes.
  for (bool several : {false, true}) {
    SCOPED_TRACE(several);
    if (several) drawing().SelectAll(); else drawing().DeselectAll(false);
    dialogs.properties_ok = false;
    layout->EditDetails(&view, nullptr);
    EXPECT_EQ(undo.GetStepCount(), 0) << "a cancel records nothing";
    // A step begun before the dialog opens must be dropped on a cancel; left pending, it could end
    // up mixed with the next command.
    EXPECT_FALSE(undo.HasPendingStep());
  }
  EXPECT_EQ(dialogs.colour_given, ScnPropManC::FindColorIndex(RGB(255, 0, 0)));
  EXPECT_EQ(dialogs.flag_given, 0);
  EXPECT_EQ(dialogs.rect_given, (VRect{0, 0, 400, 300}));

  dialogs.properties_ok = true;
  dialogs.colour_entered = ScnPropManC::FindColorIndex(RGB(0, 0, 255));
  dialogs.flag_entered = 1;
  dialogs.rect_entered = {10, 10, 210, 110};
  layout->EditDetails(&view, nullptr);
  // The colour, the flag and the rectangle change together but make one step, so the single undo
  // below has to bring back all three.
  ASSERT_EQ(undo.GetStepCount(), 1);
  EXPECT_EQ(undo.GetStep(0)->aspect, kUndoProperties);
  EXPECT_EQ(frame->GetRect(), (VRect{10, 10, 210, 110}));
  EXPECT_EQ(frame->GetBackColorFlag(), 1);
  EXPECT_EQ(frame->GetBackColor(), RGB(0, 0, 255));
  // The canvas follows the new rectangle: 210 - 10 = 200.
  EXPECT_EQ(frame->GetCanvasWidth(), 200);

  tree.UndoCommand();
  EXPECT_EQ(frame->GetRect(), (VRect{0, 0, 400, 300}));
  EXPECT_EQ(frame->GetBackColorFlag(), 0);
  EXPECT_EQ(frame->GetBackColor(), RGB(255, 0, 0));
}

TEST_F(DrawingLayoutTest, TheClickAreaEditorIsOneStepAndBringsItsFilesIn) {
  ScriptedDrawingDialogs dialogs;
  // Another frame's answer click gives a name in use.
  auto* other = tree.Add(kFramePicture);
  ClickAreaInfoC taken(1);
  taken.SetShape(kClickAreaRectangle);
  taken.SetOption(kClickActionSendAnswer);
  taken.SetTarget("Q1");
  // This area belongs to another frame, so it must reach the editor just as a name in use, "Q1",
  // and not among the areas to edit.
  other->SetClickAreaActions({taken});
  other->SetHasClickAreas(1);
  // A link the frame has already is handed to the editor with its answers.
  ClickAreaInfoC link(1);
  link.SetShape(kClickAreaRectangle);
  link.SetOption(kClickActionOpenUrl);
  link.SetUrl("http://a/", 1);
  frame->SetClickAreaActions({link});
  frame->SetHasClickAreas(1);
  frame->SetBorder(1);

  // The editor returns an answer area and an object file from outside the screen's folder.
  vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "text.html", screen_test::kPlainPage);
  vt_test::TempDir outside;
  // Four bytes are enough, because the test looks at the file's name and presence and not at its
  // sound.
  vt_test::WriteFileBytes(outside.path() / "clip.wav", "RIFF");
  ClickAreaInfoC answer(1);
  answer.SetShape(kClickAreaRectangle);
  answer.SetOption(kClickActionSendAnswer);
  answer.SetTarget("Q2");
  answer.SetRect(0, 0, 40, 40);
  ClickAreaInfoC object(1);
  object.SetShape(kClickAreaRectangle);
  object.SetOption(kClickActionShowObject);
  object.SetCopyFlag(1);
  object.SetObjectFile(vt_test::InternalPath(outside.path() / "clip.wav"), 0, 0);
  object.SetRect(50, 50, 90, 90);
  // The editor returns one mixed list. The frame later splits it into the areas that send an
  // answer and the others, which is how the test reads it back.
  dialogs.map_areas_entered = {answer, object};
  dialogs.map_border_entered = 4;

  // Cancelled: nothing recorded, nothing changed.
  dialogs.map_ok = false;
  EXPECT_FALSE(layout->EditClickAreas(&view));
  EXPECT_EQ(tree.screen.undo.GetStepCount(), 0);
  // The image is named after the frame's file with "_1.png" added, and the key is the name of the
  // folder that holds it.
  EXPECT_EQ(dialogs.map_image, course.Folder() + "d0000001\\obj00001_1.png");
  EXPECT_EQ(dialogs.map_key, "d0000001");
  EXPECT_EQ(dialogs.map_size, (VSize{400, 300}));
  EXPECT_EQ(dialogs.map_names, StringList{"Q1"});
  ASSERT_EQ(dialogs.map_areas_given.size(), 1u);
  EXPECT_EQ(dialogs.map_areas_given[0].GetOption(), kClickActionOpenUrl);
  EXPECT_EQ(dialogs.map_border_given, 1);

  dialogs.map_ok = true;
  EXPECT_TRUE(layout->EditClickAreas(&view));
  ASSERT_EQ(tree.screen.undo.GetStepCount(), 1);
  EXPECT_EQ(tree.screen.undo.GetStep(0)->aspect, kUndoClickAreas);
  EXPECT_EQ(frame->GetBorder(), 4);
  std::vector<ClickAreaInfoC> answers, others;
  frame->SplitClickAreas(answers, others);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].GetTarget(), "Q2");
  // One entry means that the returned list replaced the frame's areas: the old link is gone and
  // just the object area is left.
  ASSERT_EQ(others.size(), 1u);
  std::string file;
  int underline = 0, external = 0;
  others[0].GetObjectFile(file, underline, external);
  EXPECT_EQ(file, course.Folder() + "d0000001\\clip.wav") << "the object file is taken into the screen's folder";
  EXPECT_TRUE(std::filesystem::exists(course.NativeFolder() / "d0000001" / "clip.wav"));

  tree.UndoCommand();
  EXPECT_EQ(frame->GetBorder(), 1);
  // The same two vectors are passed in again, and answers held an entry before. It has to come
  // back empty, so the split must not add to what is already there.
  frame->SplitClickAreas(answers, others);
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(others.size(), 1u);
  EXPECT_EQ(others[0].GetOption(), kClickActionOpenUrl);
}

TEST_F(DrawingLayoutTest, TheOrderDialogReordersTheShapesAndMarksOnlyAChange) {
  ScriptedScreenDialogs dialogs;
  SDORubberC* first = DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  SDORubberC* second = DrawShape(SDORubberC::kEllipse, {100, 100}, {140, 140});
  const int modified = tree.screen.modified;
  // The list gives the old index for each new position: 0,1 keeps the order, and 1,0 puts the
  // former second shape first.
  dialogs.layer_order = {0, 1};
  // OK with an unchanged order returns false, just as a cancel does, so a caller can take true to
  // mean that the drawing changed.
  EXPECT_FALSE(layout->ShowOrderList(&view, nullptr));
  EXPECT_EQ(dialogs.layer_caption, Sjis(kShapeOrderCaption));
  EXPECT_EQ(dialogs.layer_names, (StringList{Sjis("矩形"), Sjis("楕円")}));
  EXPECT_EQ(tree.screen.modified, modified) << "the same order changes nothing";

  dialogs.layer_order = {1, 0};
  EXPECT_TRUE(layout->ShowOrderList(&view, nullptr));
  EXPECT_EQ(drawing().GetShape(0), second);
  EXPECT_EQ(drawing().GetShape(1), first);
  EXPECT_GT(tree.screen.modified, modified);
  EXPECT_NE(std::find(view.log.begin(), view.log.end(), "invalidate"), view.log.end());

  dialogs.layer_ok = false;
  // If it were applied despite the cancel, this order would swap the two shapes back, so the check
  // below would notice it.
  dialogs.layer_order = {1, 0};
  EXPECT_FALSE(layout->ShowOrderList(&view, nullptr));
  EXPECT_EQ(drawing().GetShape(0), second);

  // Outside drawing mode the frames' order dialog of the screen.
  view.edit_mode = 0;
  layout->ShowOrderList(&view, nullptr);
  EXPECT_EQ(tree.screen.order_dialog_layouts, std::vector<DScnLayoutC*>{layout});
}

TEST_F(DrawingLayoutTest, TheOutlineShowsTheBackgroundAndTheShapesFollowIt) {
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  for (int transparent : {0, 1}) {
    SCOPED_TRACE(transparent);
    frame->SetBackColor(transparent, RGB(9, 8, 7));
    layout->UpdateOutline(&view);
    ASSERT_FALSE(layout->GetObjects().empty());
    // The outline is the first of the layout's objects, and the frame's background is painted as
    // its fill.
    auto* outline = dynamic_cast<PolyObjC*>(layout->GetObjects().front());
    ASSERT_NE(outline, nullptr);
    int fill_on = -1;
    COLORREF fill = 0;
    outline->GetStyle(nullptr, nullptr, nullptr, &fill_on, &fill);
    // A transparent background switches the fill off but keeps the colour, so the colour is the
    // same in both passes.
    EXPECT_EQ(fill_on, transparent ? 0 : 1);
    EXPECT_EQ(fill, RGB(9, 8, 7));
    EXPECT_NE(std::find(view.listed.begin(), view.listed.end(), drawing().GetShape(0)), view.listed.end());
  }
  // Cancel finishes an open shape and deselects; removing everything deletes the shapes.
  view.tool = SDORubberC::kPolygon;
  Drag({100, 100}, {150, 100});
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kDrawing);
  layout->CancelMode(&view, 0);
  EXPECT_EQ(layout->GetDragState(), DScnLayoutIllustC::kIdle);
  EXPECT_TRUE(drawing().HasNoOpenShape());
  EXPECT_TRUE(SelectedIndexes().empty());
  // Cancelled while a band is drawn: the band goes.
  const int shapes = drawing().GetShapeCount();
  view.tool = 0;
  layout->OnLButtonDown(&view, 0, 390, 290);
  layout->OnMouseMove(&view, 300, 200);
  // The band is one more shape in the drawing until the mouse is released, so a cancel has to take
  // it out again.
  EXPECT_EQ(drawing().GetShapeCount(), shapes + 1);
  layout->CancelMode(&view, 0);
  EXPECT_EQ(drawing().GetShapeCount(), shapes);
  layout->RemoveObjects(true);
  EXPECT_EQ(drawing().GetShapeCount(), 0);
  EXPECT_TRUE(layout->GetObjects().empty());
}

TEST_F(DrawingLayoutTest, ActivateAndTheDoubleClickEnterDrawingMode) {
  view.edit_mode = 0;
  view.tool = 5;
  layout->OnLButtonDblClk(&view, 10, 10);
  // The log is compared as a whole, so entering the mode must be the first and single entry. The
  // tool goes from 5 to 0, so drawing mode starts with the select tool.
  EXPECT_EQ(view.log, std::vector<std::string>{"mode 1 -1"});
  EXPECT_EQ(view.tool, 0);
  layout->Activate(&view, nullptr);
  EXPECT_EQ(view.log.size(), 1u) << "already in drawing mode";
}

TEST_F(DrawingLayoutTest, TheStackingCommandsMoveTheSelectedShapesInDrawingMode) {
  DrawShape(SDORubberC::kRectangle, {20, 20}, {60, 40});
  DrawShape(SDORubberC::kEllipse, {100, 100}, {140, 140});
  SDORubberC* third = DrawShape(SDORubberC::kRectangle, {200, 20}, {240, 60});
  drawing().SelectShape(third, false, true);
  // Index 0 is the back and the highest index is the front. With three shapes the third one goes
  // from 2 to 0, then to 1, to 2 and back to 1, so a step by one and a jump to the end are told
  // apart.
  EXPECT_TRUE(layout->SendToBack(nullptr));
  EXPECT_EQ(drawing().IndexOfShape(third), 0);
  EXPECT_TRUE(layout->BringForward(nullptr));
  EXPECT_EQ(drawing().IndexOfShape(third), 1);
  EXPECT_TRUE(layout->BringToFront(nullptr));
  EXPECT_EQ(drawing().IndexOfShape(third), 2);
  EXPECT_TRUE(layout->SendBackward(nullptr));
  EXPECT_EQ(drawing().IndexOfShape(third), 1);
  // The distance is applied as given and does not follow the grid, although the grid is on: 200,20
  // becomes 205,27.
  layout->MoveSelection(5, 7);
  EXPECT_EQ(drawing().GetShapeRect(third), (VRect{205, 27, 245, 67}));
}

}  // namespace
