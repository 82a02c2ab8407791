// The drawing frame: saving a screen writes its drawing file, its PNG and its page markup; the
// canvas grows and never shrinks; the temporary picture of the click-area editor; the paths keep
// their spelling; a failed write of either file fails the save; the frame record and the undo
// snapshots byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "content/drawing/sdorubber.h"
#include "content/images/png_glue.h"
#include "core/appenv.h"
#include "core/clickarea.h"
#include "core/winmsg.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/text/cp932.h"
#include "screen/framehints.h"
#include "screen/framekinds.h"
#include "screen/illustframe.h"
#include "screen/illustlayout.h"
#include "core/docbase.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen_support.h"
#include "screendoc_support.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/support/gfx_support.h"

namespace {

using platform::text::Sjis;
using namespace platform::ui;
using screen_test::RecordingMainWindow;
using screen_test::ScreenTree;
using screen_test::StandInKinds;
using screen_test::TempCourse;
using screen_test::TitledPage;

// The question a failed save puts to the user: the file could not be saved, try again, and close a
// running browser before pressing Yes. It is spelled in UTF-8 here and goes through Sjis() before
// it is compared with the recorded message box.
const char* const kRetryText =
    "ファイルの保存ができませんでした。\nもう一度保存処理を試みますか？\n\n"
    "ブラウザが起動中ならば、ブラウザを閉じて[はい]を押して下さい。";

// Shapes measure their texts: in the project's fonts, chosen before any test uses a font.
class ProjectFonts : public ::testing::Environment {
 public:
  void SetUp() override { vt_test::UseProjectFonts(); }
};
// Registered during static initialization, so the fonts are chosen before the first test of the
// program runs, whichever file that test is in. GoogleTest takes ownership of the environment; the
// pointer only gives the registration a place to happen and must not be deleted.
const auto* const kProjectFonts = ::testing::AddGlobalTestEnvironment(new ProjectFonts);

// The stand-in kinds with the real drawing frame in place of the stand-in drawing.
struct KindsWithDrawing {
  StandInKinds kinds;
  // Registered after the stand-ins; the stand-ins' destructor takes it out again.
  struct Register {
    Register() { RegisterDrawingFrameKind(); }
  } drawing;
};

// A drawing frame of `file` under the root, its element a new DIV of the answer form.
DScnFrameIllustC* AddDrawing(DScnFrameC* root, VScreenC* view, VCoordC* coordinates, DHtmlObjC* page,
                             const std::string& file, VRect rect, int border = 0) {
  // The hint carries no size. The frame is built first and gets its rectangle, and with it its
  // canvas size, from the SetRect below. Without a page the element stays null, which suits tests
  // that never write markup.
  FRAME_HINT_ILLUST hint;
  hint.coordinates = coordinates;
  hint.element = page != nullptr ? page->MakeForm(kPageFormAnswer) : nullptr;
  hint.file = file;
  hint.border = border;
  // The cast gives null both when no frame was made and when the frame is of another kind, so a
  // caller has to check the result before using it.
  auto* frame = dynamic_cast<DScnFrameIllustC*>(root->CreateChildFrame(view, &hint));
  if (frame != nullptr) frame->SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  return frame;
}

// A finished rectangle filled with `colour` from (left, top) to (right, bottom).
SDORubberC* AddRectangle(DIllustCoreC& drawing, VRect rect, COLORREF colour) {
  // The order matters: the shape gets its style, is opened at one corner, has its last point moved
  // to the opposite corner and is then finished. Line and fill take the same colour, so a pixel
  // anywhere inside the rectangle can be compared with `colour`.
  SDORubberC* shape = drawing.NewShape();
  drawing.SetShapeStyle(shape, SDORubberC::kRectangle, 1, 1, colour, 1, colour, colour, 0);
  drawing.StartShapePoints(shape, rect.left, rect.top);
  drawing.MoveLastShapePoint(shape, rect.right, rect.bottom);
  drawing.FinishOpenShape();
  return shape;
}

// Builds one click area from its outline, what a click on it does, and its rectangle. The details
// that belong to the option, such as the URL or the answer target, are added by the caller.
ClickAreaInfoC Area(int shape, int option, VRect rect) {
  ClickAreaInfoC action(1);
  action.SetShape(shape);
  action.SetOption(option);
  action.SetRect(rect.left, rect.top, rect.right, rect.bottom);
  return action;
}

// Gives each test a temporary course and the frame kinds with the real drawing frame. The tests
// write the screen d0000001 themselves where they need one on disk.
class DrawingFrameTest : public ::testing::Test {
 protected:
  // The failing write step is state of the file layer, not of the fixture. Clearing it here keeps
  // a test that left early through an ASSERT from making the writes of later tests fail.
  ~DrawingFrameTest() override { platform::fs::testing::FailWriteStep(0); }

  // The program's spelling of the folder, with backslashes and one at the end, so a file name can
  // be appended directly. Checks through std::filesystem need the native path from the next method
  // instead.
  std::string ScreenFolder() { return course.Folder() + "d0000001\\"; }
  std::filesystem::path NativeScreenFolder() { return course.NativeFolder() / "d0000001"; }
  std::string PagePath() { return ScreenFolder() + "text.html"; }
  // The document's screen with a 300 x 200 drawing frame at (10, 20) of `file`.
  DScnFrameIllustC* AddTo(DScreenC& doc, const std::string& file) {
    // The frame is made without a view, under the document's own root and page object, so that
    // SaveScreen finds it like any other frame of the screen. The rectangle gives 310 - 10 = 300
    // by 220 - 20 = 200.
    DScnBaseC* screen = doc.GetScreen();
    return AddDrawing(screen->GetRoot(), nullptr, screen->GetCoordinates(), screen->GetPageObject().get(), file,
                      {10, 20, 310, 220});
  }

  TempCourse course;
  KindsWithDrawing kinds;
};

// The frame's element on the page, as the player and the page reader take it: the DIV with the
// frame's element id and absolute position, the IMG with the file name, "px" sizes and the border,
// and the image map of its click areas named after the picture and the element id.
TEST_F(DrawingFrameTest, SavingWritesTheDrawingFileThePictureAndThePageMarkup) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
  // The base is a full path without an extension. The new screen holds no object files yet, so the
  // number is 1, and the picture, the drawing file and the element id below are all derived from
  // this one base.
  const std::string base = GetAppEnv().NewObjectFileBase("d0000001");
  ASSERT_EQ(base, ScreenFolder() + "obj00001");
  DScnFrameIllustC* frame = AddTo(doc, base);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFileName(), base + ".png");
  EXPECT_EQ(frame->GetDrawing()->GetPath(), base + ".ils");
  EXPECT_EQ(frame->GetObjectName(), "obj00001png");
  // With the flag at 1 the colour is more than a fill: the PNG read back below must also name it
  // as its transparent colour.
  frame->SetBackColor(1, RGB(0x12, 0x34, 0x56));
  frame->SetBorder(2);
  AddRectangle(frame->Drawing(), {10, 10, 60, 40}, RGB(255, 0, 0));
  // The link is put in front of the answer on purpose. The expected map lists them the other way
  // round, which shows that the writer sorts the answer clicks to the front rather than keeping
  // the order of the list.
  ClickAreaInfoC link = Area(kClickAreaRectangle, kClickActionOpenUrl, {0, 0, 30, 20});
  link.SetUrl("http://a/", 0);
  ClickAreaInfoC answer = Area(kClickAreaRectangle, kClickActionSendAnswer, {40, 40, 80, 60});
  answer.SetTarget("A");
  frame->SetClickAreaActions({link, answer});
  frame->SetHasClickAreas(1);
  // The answer has to be queued before the save, which asks its question while it runs.
  course.ui.QueueAnswer(IDYES);  // the trial count of the answer screen

  ASSERT_TRUE(doc.SaveScreen());
  const std::filesystem::path folder = NativeScreenFolder();
  ASSERT_TRUE(std::filesystem::exists(folder / "obj00001.ils"));
  std::string drawing_text;
  // The expected text is built from the live drawing with the canvas size, so this checks that the
  // save wrote that text unchanged to the .ils file, not what the format looks like.
  frame->GetDrawing()->BuildFileText(300, 200, drawing_text);
  EXPECT_EQ(vt_test::ReadFileBytes(folder / "obj00001.ils"), drawing_text);

  PngDib png;
  ASSERT_TRUE(ReadPngToDIB(ScreenFolder() + "obj00001.png", png));
  EXPECT_EQ(png.size, (VSize{300, 200}));
  EXPECT_EQ(png.background, RGB(0x12, 0x34, 0x56));
  EXPECT_EQ(png.transparent, 1);
  EXPECT_EQ(png.transparentColor, RGB(0x12, 0x34, 0x56));
  // Top-down rows of blue, green, red, 0.
  auto pixel = [&png](int x, int y) {
    // Four bytes a pixel and 300 pixels a row, with no padding between rows. Pixel (30, 25) starts
    // at (25 * 300 + 30) * 4 = 30120, so its red byte is at 30122.
    const std::size_t at = (static_cast<std::size_t>(y) * 300 + x) * 4;
    return RGB(png.bits[at + 2], png.bits[at + 1], png.bits[at]);
  };
  // (30, 25) lies inside the rectangle from (10, 10) to (60, 40), and (200, 150) lies well outside
  // it.
  EXPECT_EQ(pixel(30, 25), RGB(255, 0, 0)) << "the rectangle";
  EXPECT_EQ(pixel(200, 150), RGB(0x12, 0x34, 0x56)) << "the background";

  // Read as raw bytes, so the CR LF line ends are part of the comparison. The map's name is the
  // picture's file name followed by the element id, and USEMAP must repeat it exactly after the
  // '#', or the browser finds no map for the picture.
  const std::string page = vt_test::ReadFileBytes(folder / "text.html");
  // The answer clicks come first in the map, then the other actions.
  const std::string expected =
      "<DIV ID=obj00001png style=\"position:absolute; left:10px; top:20px\">\r\n"
      "<IMG SRC=obj00001.png WIDTH=300px HEIGHT=200px border=2 USEMAP=\"#obj00001.pngobj00001png\">\r\n"
      "<MAP NAME=\"obj00001.pngobj00001png\">\r\n"
      "<AREA SHAPE=\"rect\" COORDS=\"40,40,80,60\" HREF=\"javaScript:ClickAnswer('A')\" "
      "onMouseOver=\"status=''; return true\" onMouseMove=\"status=''; return true\">\r\n"
      "<AREA SHAPE=\"rect\" COORDS=\"0,0,30,20\" TARGET=\"_blank\" HREF=\"http://a/\" "
      "style=\"text-decoration:none\" onMouseOver=\"status=''; return true\" onMouseMove=\"status=''; return true\">\r\n"
      "</MAP>\r\n"
      "</DIV>\r\n"
      "</FORM>";
  EXPECT_NE(page.find(expected), std::string::npos) << page;
  // A successful save also clears the document's modified state; the test of the failing write
  // steps checks the opposite case.
  EXPECT_EQ(doc.GetModifiedRaw(), 0);
}

// Frame, canvas and bitmap have separate sizes. The canvas follows the frame, while the bitmap
// behind it is replaced only when a side no longer fits, and that side then gets 64 pixels to
// spare. Dragging an edge outwards therefore does not need a new bitmap for each pixel.
TEST_F(DrawingFrameTest, TheCanvasGrowsBySixtyFourAndNeverShrinks) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
  DScnFrameIllustC* frame = AddTo(doc, ScreenFolder() + "obj00001");
  ASSERT_NE(frame, nullptr);
  struct Step {
    const char* name;
    VSize frame_size;
    VSize bitmap;
  };
  // Each side is compared with the bitmap, not with the previous frame size. Width 320 exceeds 300
  // and gives 320 + 64 = 384; height 210 exceeds 200 and gives 274; 384 x 274 still fits exactly;
  // 400 x 300 exceeds both and gives 464 x 364. The first size is taken as it is, without spare
  // pixels. The steps build on one another, so their order cannot be changed.
  const Step steps[] = {
      {"made 300 x 200", {300, 200}, {300, 200}},
      {"wider: 64 more", {320, 200}, {384, 200}},
      {"back: the bitmap stays", {300, 200}, {384, 200}},
      {"higher only", {310, 210}, {384, 274}},
      {"inside the bitmap", {384, 274}, {384, 274}},
      {"both sides", {400, 300}, {464, 364}},
      {"empty: nothing changes", {0, 0}, {464, 364}},
  };
  // The canvas size expected after each step. An empty rectangle leaves it alone, so after the
  // last step it is still 400 x 300.
  VSize canvas{300, 200};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    frame->SetRect(nullptr, 10, 20, 10 + step.frame_size.cx, 20 + step.frame_size.cy);
    if (step.frame_size.cx > 0) canvas = step.frame_size;
    EXPECT_EQ(frame->GetBitmapSize(), step.bitmap);
    EXPECT_EQ(frame->GetCanvasWidth(), canvas.cx);
    EXPECT_EQ(frame->GetCanvasHeight(), canvas.cy);
  }
  // 300 x 200 in a larger bitmap: the PNG is the canvas's corner.
  frame->SetRect(nullptr, 10, 20, 310, 220);
  course.ui.QueueAnswer(IDYES);
  ASSERT_TRUE(doc.SaveScreen());
  PngDib png;
  // The bitmap is 464 x 364 by now. The file must have the size of the canvas, or the spare pixels
  // would show up in the saved picture.
  ASSERT_TRUE(ReadPngToDIB(ScreenFolder() + "obj00001.png", png));
  EXPECT_EQ(png.size, (VSize{300, 200}));
  EXPECT_EQ(frame->GetBitmapSize(), (VSize{464, 364}));
  // GetBitmap reports the part in use through its argument, not the size of the bitmap it returns.
  // A caller that draws the picture has to go by this size.
  VSize size;
  ASSERT_NE(frame->GetBitmap(&size), nullptr);
  EXPECT_EQ(size, (VSize{300, 200}));
}

// The click-area editor's picture is named after the frame's own picture with "_" and a number.
// The frame remembers the name, reuses it on later calls and deletes that file when it is
// destroyed.
TEST_F(DrawingFrameTest, TheTemporaryPictureTakesTheFirstFreeNumberAndGoesWithTheFrame) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  const std::filesystem::path folder = NativeScreenFolder();
  // Only the existence of these files counts, not their content: with 1 and 2 taken, the frame has
  // to settle on 3.
  vt_test::WriteFileBytes(folder / "obj00003_1.png", "taken");
  vt_test::WriteFileBytes(folder / "obj00003_2.png", "taken");
  {
    // The document lives in a block of its own because the deletion checked after it happens when
    // the document takes its frames down.
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
    DScnFrameIllustC* frame = AddTo(doc, ScreenFolder() + "obj00003");
    ASSERT_NE(frame, nullptr);
    AddRectangle(frame->Drawing(), {0, 0, 20, 20}, RGB(0, 0, 255));
    EXPECT_EQ(frame->WriteTempImage(false), ScreenFolder() + "obj00003_3.png");
    PngDib png;
    ASSERT_TRUE(ReadPngToDIB(ScreenFolder() + "obj00003_3.png", png));
    EXPECT_EQ(png.size, (VSize{300, 200}));
    EXPECT_EQ(frame->GetFileName(), ScreenFolder() + "obj00003.png") << "the frame's own picture is kept";
    // The temporary picture can be written before the screen was ever saved, and writing it must
    // not create the real one.
    EXPECT_FALSE(std::filesystem::exists(folder / "obj00003.png"));

    // Asked again without the rewrite flag: the same name, nothing written.
    std::filesystem::remove(folder / "obj00003_3.png");
    EXPECT_EQ(frame->WriteTempImage(false), ScreenFolder() + "obj00003_3.png");
    EXPECT_FALSE(std::filesystem::exists(folder / "obj00003_3.png"));
    EXPECT_EQ(frame->WriteTempImage(true), ScreenFolder() + "obj00003_3.png");
    EXPECT_TRUE(std::filesystem::exists(folder / "obj00003_3.png"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder / "obj00003_3.png")) << "deleted with the frame";
  // The cleanup removes the frame's own temporary file only, not others that fit the same name
  // pattern.
  EXPECT_TRUE(std::filesystem::exists(folder / "obj00003_1.png"));
}

// A page picture keeps the spelling it has on disk; its drawing file lies beside it under the same
// title; the existing PNG gives the canvas size and the background.
TEST_F(DrawingFrameTest, APagePictureKeepsItsSpelling) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  // Capitals, a blank and an upper-case extension: each would be lost if the path were lower-cased
  // or its extension replaced.
  const std::string picture = ScreenFolder() + "Obj 01.PNG";
  {
    // A 40 x 30 picture with a transparent background, as an earlier save wrote it.
    ScreenTree tree;
    // No document takes part here, so the steps a screen save would run are called one by one:
    // paint the shapes, write the PNG, write the drawing file. The tree goes away at the end of
    // the block, and the second half of the test starts from the files alone.
    DScnFrameIllustC* writer = AddDrawing(tree.root.get(), nullptr, &tree.coords, nullptr, picture, {0, 0, 40, 30});
    ASSERT_NE(writer, nullptr);
    writer->SetBackColor(1, RGB(1, 2, 3));
    AddRectangle(writer->Drawing(), {5, 5, 15, 15}, RGB(0, 255, 0));
    writer->Redraw();
    ASSERT_TRUE(writer->WritePng());
    ASSERT_TRUE(writer->Drawing().Save(40, 30));
  }
  const std::filesystem::path folder = NativeScreenFolder();
  EXPECT_TRUE(std::filesystem::exists(folder / "Obj 01.PNG"));
  EXPECT_TRUE(std::filesystem::exists(folder / "Obj 01.ils"));
  // This check can only hold on a file system that tells upper case from lower case.
  EXPECT_FALSE(std::filesystem::exists(folder / "obj 01.png"));

  ScreenTree tree;
  // The hint is filled by hand and no SetRect follows, unlike in AddDrawing. The canvas size and
  // background checked below can therefore come only from the PNG, and the shape only from the
  // .ils file.
  FRAME_HINT_ILLUST hint;
  hint.coordinates = &tree.coords;
  hint.file = picture;
  hint.border = 3;
  auto* frame = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&tree.view, &hint));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetFileName(), picture);
  EXPECT_EQ(frame->GetDrawing()->GetPath(), ScreenFolder() + "Obj 01.ils");
  // The element id does not keep the spelling: "Obj 01.PNG" becomes "obj01png", in lower case and
  // without the blank and the dot.
  EXPECT_EQ(frame->GetObjectName(), "obj01png");
  EXPECT_EQ(frame->GetDrawing()->GetShapeCount(), 1);
  EXPECT_EQ(frame->GetCanvasWidth(), 40);
  EXPECT_EQ(frame->GetCanvasHeight(), 30);
  EXPECT_EQ(frame->GetBackColorFlag(), 1);
  EXPECT_EQ(frame->GetBackColor(), RGB(1, 2, 3));
  // The border comes from the hint, which stands for the page's markup; the PNG and the drawing
  // file do not supply it.
  EXPECT_EQ(frame->GetBorder(), 3);
  EXPECT_EQ(frame->GetKind(), kFrameDrawing);
  EXPECT_EQ(frame->GetMinSize(), (VSize{8, 8}));

  // Without either file the drawing is empty and the canvas waits for the frame's size.
  hint.file = ScreenFolder() + "missing";
  auto* empty = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&tree.view, &hint));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->GetFileName(), ScreenFolder() + "missing.png");
  EXPECT_EQ(empty->GetDrawing()->GetShapeCount(), 0);
  EXPECT_EQ(empty->GetCanvasWidth(), 0);
  // With no PNG to give a size, the first rectangle sets the canvas to exactly 50 x 60.
  empty->SetRect(nullptr, 0, 0, 50, 60);
  EXPECT_EQ(empty->GetCanvasWidth(), 50);
  EXPECT_EQ(empty->GetCanvasHeight(), 60);
}

// The number in the name is the frame's place among the drawing frames. The text frame between the
// two is not counted, so the second drawing is 2 and not 3.
TEST_F(DrawingFrameTest, DisplayNamesCountTheDrawingFrames) {
  ScreenTree tree;
  DScnFrameIllustC* first = AddDrawing(tree.root.get(), nullptr, &tree.coords, nullptr, "", {0, 0, 10, 10});
  tree.Add(kFrameText);
  DScnFrameIllustC* second = AddDrawing(tree.root.get(), nullptr, &tree.coords, nullptr, "", {0, 0, 10, 10});
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetDisplayName(), Sjis("描画 1"));
  EXPECT_EQ(second->GetDisplayName(), Sjis("描画 2"));
}

// The properties of the frame's screen: with the frame when it has answer clicks.
TEST_F(DrawingFrameTest, PropertiesOpenTheScreensPropertiesWithAnAnswerFrame) {
  course.WriteScreen("d0000001", TitledPage("Lesson"), screen_test::kNewScreenScnHex);
  DScreenC doc;
  ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
  DScnFrameIllustC* frame = AddTo(doc, ScreenFolder() + "obj00001");
  ASSERT_NE(frame, nullptr);
  // What the hook was called with, kept so that the arguments can be checked after the previous
  // editor is back.
  struct Call {
    std::string key;
    std::uintptr_t value;
    bool flag;
  };
  std::vector<Call> calls;
  // The editor is a program-wide hook, and this one refers to the local `calls`, so it must be
  // taken out before the test returns. Only EXPECTs stand between here and the restoring call; an
  // ASSERT that failed there would leave the hook behind with a dangling reference.
  DDocBaseC::PropertiesEditor previous = DDocBaseC::SetPropertiesEditor(
      [&calls](DDocBaseC&, void*, const std::string& key, std::uintptr_t value, bool flag, int) {
        calls.push_back({key, value, flag});
        return true;
      });
  screen_test::FakeView view;
  // Without a view the call is refused before it reaches the hook, which is why two calls are
  // counted below and not three.
  EXPECT_FALSE(frame->GetLayout()->EditProperties(nullptr));
  EXPECT_TRUE(frame->GetLayout()->EditProperties(&view));
  ClickAreaInfoC answer = Area(kClickAreaRectangle, kClickActionSendAnswer, {0, 0, 5, 5});
  frame->SetClickAreaActions({answer});
  frame->SetHasClickAreas(1);
  EXPECT_TRUE(frame->GetLayout()->EditProperties(&view));
  DDocBaseC::SetPropertiesEditor(std::move(previous));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].key, "d0000001");
  // Without answer clicks no frame is passed, so the value is 0 and the flag is set. With them the
  // value is the frame and the flag is clear.
  EXPECT_EQ(calls[0].value, 0u);
  EXPECT_TRUE(calls[0].flag);
  // Cast to the base class before the conversion to an integer: the receiver gets a bare number,
  // so both sides have to agree on the pointer type it was made from.
  EXPECT_EQ(calls[1].value, AsWParam(static_cast<DScnFrameC*>(frame)));
  EXPECT_FALSE(calls[1].flag);
}

// The picture is the drawing at 100 per cent whatever the view's zoom shows.
TEST_F(DrawingFrameTest, ThePictureIgnoresTheViewsZoom) {
  ScreenTree tree;
  // At 200 per cent the rectangle from (10, 10) to (30, 30) would cover (20, 20) to (60, 60). The
  // pixel at (50, 50) tells the two apart: it is white only if the zoom was left out.
  tree.coords.SetZoom(200);
  DScnFrameIllustC* frame = AddDrawing(tree.root.get(), nullptr, &tree.coords, nullptr,
                                       ScreenFolder() + "obj00001", {0, 0, 100, 100});
  ASSERT_NE(frame, nullptr);
  AddRectangle(frame->Drawing(), {10, 10, 30, 30}, RGB(255, 0, 0));
  frame->Redraw();
  platform::gfx::Bitmap* canvas = frame->GetBitmap();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetPixel(20, 20), RGB(255, 0, 0));
  EXPECT_EQ(canvas->GetPixel(50, 50), 0xFFFFFFu) << "not drawn at twice the size";
}

// Every change of the drawing reaches a view that takes the program's messages.
TEST_F(DrawingFrameTest, DrawingChangesNotifyTheView) {
  // A view that can also be sent messages. It is declared outside the block below so that it
  // outlives the tree and can still record whatever the frame sends while being destroyed.
  struct MessageView : screen_test::FakeView, MessageTargetI {
    std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
      messages.push_back(message);
      return 0;
    }
    std::vector<unsigned> messages;
  } view;
  std::size_t told = 0;
  {
    ScreenTree tree;
    FRAME_HINT_ILLUST hint;
    hint.coordinates = &tree.coords;
    // A path that leads nowhere, so the frame starts with an empty drawing and loads nothing.
    hint.file = "\\no\\such\\folder\\obj00001";
    auto* frame = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&view, &hint));
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(view.messages.empty()) << "building the frame is no change";
    AddRectangle(frame->Drawing(), {10, 10, 30, 30}, RGB(255, 0, 0));
    ASSERT_FALSE(view.messages.empty());
    EXPECT_EQ(view.messages.front(), VT_WM_USER + 1510);
    frame->GetLayout()->RemoveObjects(false);
    // Counted after RemoveObjects, so a message sent by that call is not blamed on the destructor.
    told = view.messages.size();
  }
  EXPECT_EQ(view.messages.size(), told) << "a frame going away tells the view nothing";
}

// Start-up registers the drawing frame's maker and shut-down removes it; the maker builds drawing
// frames only from drawing hints.
TEST(DrawingFrameKind, StartUpRegistersTheMaker) {
  // No KindsWithDrawing here: the frame kinds have to come from the start-up function itself.
  ScreenTree tree;
  FRAME_HINT_ILLUST hint;
  hint.coordinates = &tree.coords;
  RegisterFrameKinds();
  EXPECT_NE(dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&tree.view, &hint)), nullptr);
  // The kind number alone is not enough. The maker needs the fields of the drawing hint, so it
  // checks the hint's type and returns null for a base hint that merely carries the same kind.
  FRAME_HINT_BASE plain(kFrameDrawing);
  plain.coordinates = &tree.coords;
  EXPECT_EQ(tree.root->CreateChildFrame(&tree.view, &plain), nullptr) << "a hint of another shape";
  UnregisterFrameKinds();
  EXPECT_EQ(tree.root->CreateChildFrame(&tree.view, &hint), nullptr);
}

// Two courses whose folders differ only in case: the drawing of the one with capitals is written
// into its own folder, never into the lower-case twin.
TEST(DrawingFramePaths, ACourseBesideALowerCaseTwinWritesIntoItsOwnFolder) {
  // The two folders are distinct only on a file system that tells upper case from lower case.
  vt_test::TempDir dir;
  const std::filesystem::path upper = dir.path() / "Work" / "c0000001";
  const std::filesystem::path lower = dir.path() / "work" / "c0000001";
  // Both twins are complete courses. A path lower-cased along the way would then find a valid
  // screen in the wrong folder and be written without any error, which only the checks on both
  // folders can show.
  for (const std::filesystem::path& course : {upper, lower}) {
    vt_test::WriteFileBytes(course / "course.cap", "[COMMON]\r\nCOURSE=test\r\n");
    vt_test::WriteFileBytes(course / "d0000001" / "text.html", TitledPage("Lesson"));
    vt_test::WriteFileBytes(course / "d0000001" / "frame.scn", vt_test::DecodeHexFixture(screen_test::kNewScreenScnHex));
  }
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(upper / "course.cap")));
  RegisterScreenFileKinds(GetFileManager());
  platform::ui::ScopedRecordingUi ui;
  KindsWithDrawing kinds;
  {
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(vt_test::InternalPath(upper / "d0000001" / "text.html")));
    DScnBaseC* screen = doc.GetScreen();
    const std::string base = GetAppEnv().NewObjectFileBase("d0000001");
    DScnFrameIllustC* frame = AddDrawing(screen->GetRoot(), nullptr, screen->GetCoordinates(),
                                         screen->GetPageObject().get(), base, {0, 0, 20, 20});
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetFileName(), base + ".png");
    EXPECT_TRUE(doc.SaveScreen());
  }
  for (const char* name : {"obj00001.ils", "obj00001.png"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(std::filesystem::exists(upper / "d0000001" / name));
    EXPECT_FALSE(std::filesystem::exists(lower / "d0000001" / name));
  }
  // The file manager and the material manager are shared by the whole program, so what this test
  // put into them is dropped before its temporary folder disappears.
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
}

// Every write step of the save fails in turn: each time the save fails with the retry question,
// the screen stays modified and the page on disk is the old one, so it never names a picture that
// was not written. Once no step fails the save succeeds.
TEST_F(DrawingFrameTest, EveryFailingWriteStepFailsTheSaveAndKeepsTheScreenModified) {
  const std::string old_page = TitledPage("Lesson");
  course.WriteScreen("d0000001", old_page, screen_test::kNewScreenScnHex);
  bool saved = false;
  // If a save takes n write steps, rounds 1 to n each fail at a different one, and round n + 1
  // never reaches its failing step and succeeds, which ends the loop. The limit of 64 only stops a
  // save that never succeeds; the check after the loop reports that case.
  for (int step = 1; step <= 64 && !saved; ++step) {
    SCOPED_TRACE(step);
    // Starts each round with no recorded boxes, so the single box expected below belongs to this
    // round.
    course.ui.Clear();
    DScreenC doc;
    ASSERT_TRUE(doc.OnOpenDocument(PagePath()));
    DScnFrameIllustC* frame = AddTo(doc, ScreenFolder() + "obj00001");
    ASSERT_NE(frame, nullptr);
    AddRectangle(frame->Drawing(), {0, 0, 20, 20}, RGB(0, 0, 255));
    // Turns down the offer to try again, so that a failed save returns instead of starting over.
    course.ui.QueueAnswer(IDNO);
    // Armed only now, after the document is open and the frame is in place, so the failure falls
    // into the save.
    platform::fs::testing::FailWriteStep(step);
    saved = doc.SaveScreen();
    // The count is read before the failure is disarmed, and the disarming comes before the checks,
    // which use files themselves. With three steps in a save, round 3 gives taken = 3, not below
    // 3, so it failed; round 4 gives 3 < 4, so it succeeded.
    const int taken = platform::fs::testing::WriteStepsTaken();
    platform::fs::testing::FailWriteStep(0);
    EXPECT_EQ(saved, taken < step) << "a save succeeds exactly when no step failed";
    if (saved) {
      EXPECT_TRUE(std::filesystem::exists(NativeScreenFolder() / "obj00001.png"));
      EXPECT_NE(vt_test::ReadFileBytes(NativeScreenFolder() / "text.html").find("obj00001.png"), std::string::npos);
    } else {
      ASSERT_EQ(course.ui.boxes().size(), 1u);
      EXPECT_EQ(course.ui.boxes()[0].text, Sjis(kRetryText));
      EXPECT_EQ(doc.GetModifiedRaw(), 1);
      EXPECT_TRUE(doc.GetScreen()->IsModified());
      // Files written in earlier rounds stay on disk. As long as there is no PNG, the page must
      // still be the old one byte for byte, because a new page would name a picture that does not
      // exist.
      if (!std::filesystem::exists(NativeScreenFolder() / "obj00001.png")) {
        EXPECT_EQ(vt_test::ReadFileBytes(NativeScreenFolder() / "text.html"), old_page);
      }
    }
    GetFileManager().DiscardAll();
  }
  EXPECT_TRUE(saved);
}

// ---- Records and snapshots ------------------------------------------------------------------------

class DrawingBytesTest : public ::testing::Test {
 protected:
  // Values that are easy to tell apart in a byte dump: a 300 x 200 frame at (10, 20), border 2,
  // image option 1 and a background whose bytes all differ.
  DrawingBytesTest() {
    frame = AddDrawing(tree.root.get(), nullptr, &tree.coords, nullptr, course.Folder() + "d0000001\\obj00001",
                       {10, 20, 310, 220}, 2);
    frame->SetImageOption(1);
    frame->SetBackColor(1, 0x00ABCDEF);
  }
  std::string Hex(const ByteArrayC& bytes) { return bytes.ToBytes(); }

  // The order matters on the way out as well: members are destroyed from the last to the first, so
  // the tree and its frames go before the frame kinds and the course folder.
  TempCourse course;
  KindsWithDrawing kinds;
  ScreenTree tree;
  DScnFrameIllustC* frame = nullptr;
};

// The frame record of an empty drawing, as the record tables give it.
const char* const kEmptyDrawingRecord = R"(
00 00 00 2A          # record length: 8 + base block 17 + body 17
00 00 00 01          # kind: drawing
00 00 01 2C          # width 300
00 00 00 C8          # height 200
01                   # background flag
00 AB CD EF          # background colour
00 00 00 00          # no click areas
00 00 01 2C          # canvas width 300
00 00 00 C8          # canvas height 200
00 00 00 02          # border 2
01                   # image option
00 00 00 00          # the drawing: no shapes
)";

TEST_F(DrawingBytesTest, TheFrameRecordOfAnEmptyDrawingByteForByte) {
  ASSERT_NE(frame, nullptr);
  ByteArrayC record;
  // The leftover bytes show that writing a record replaces what the array held instead of
  // appending to it.
  record.AddString("left over");
  frame->WriteFrameRecord(record);
  // The base block is width 4, height 4, flag 1, colour 4 and area count 4, which makes 17. The
  // body is canvas 4 + 4, border 4, option 1 and shape count 4, again 17. With the 8 bytes in
  // front that is 42, or 2A. Numbers are stored with the high byte first.
  EXPECT_EQ(record.ToBytes(), vt_test::DecodeHexFixture(kEmptyDrawingRecord));
  ByteArrayC through_layout;
  static_cast<DScnLayoutIllustC*>(frame->GetLayout())->WriteFrameRecord(through_layout);
  EXPECT_EQ(through_layout, record);
}

TEST_F(DrawingBytesTest, TheSnapshotsOfEveryAspectByteForByte) {
  ASSERT_NE(frame, nullptr);
  struct Row {
    int aspect;
    const char* hex;
  };
  // Content is the shape count. Click areas are the area count followed by the border. Properties
  // are the rectangle 10, 20, 310, 220 with the background flag and colour, and position is the
  // same rectangle with the canvas size. A drawing frame records nothing for stacking and text
  // format, so those snapshots are empty.
  const Row rows[] = {
      {kUndoContent, "00 00 00 00"},
      {kUndoClickAreas, "00 00 00 00  00 00 00 02"},
      {kUndoProperties, "00 00 00 0A  00 00 00 14  00 00 01 36  00 00 00 DC  01  00 AB CD EF"},
      {kUndoPosition, "00 00 00 0A  00 00 00 14  00 00 01 36  00 00 00 DC  00 00 01 2C  00 00 00 C8"},
      {kUndoStacking, ""},
      {kUndoTextFormat, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.aspect);
    ByteArrayC bytes;
    frame->SaveState(row.aspect, bytes);
    EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture(row.hex));
  }
  // Inserted and deleted: stacking index, left, top, then the frame record.
  for (int aspect : {kUndoInserted, kUndoDeleted}) {
    // The position stands in front because the frame record holds only width and height. The
    // stacking index is 0, as this is the only frame in the tree.
    ByteArrayC bytes;
    frame->SaveState(aspect, bytes);
    EXPECT_EQ(bytes.ToBytes(), vt_test::DecodeHexFixture("00 00 00 00  00 00 00 0A  00 00 00 14") +
                                   vt_test::DecodeHexFixture(kEmptyDrawingRecord));
  }
}

TEST_F(DrawingBytesTest, RestoringEachAspectPutsTheFrameBack) {
  ASSERT_NE(frame, nullptr);
  AddRectangle(frame->Drawing(), {1, 2, 30, 40}, RGB(1, 2, 3));
  AddRectangle(frame->Drawing(), {5, 5, 50, 50}, RGB(4, 5, 6));
  ByteArrayC shapes;
  frame->Drawing().SaveToBytes(shapes);
  ByteArrayC content, areas, properties, position;
  frame->SaveState(kUndoContent, content);
  EXPECT_EQ(content, shapes) << "aspect 0 is the drawing's byte form alone";
  ClickAreaInfoC action = Area(kClickAreaRectangle, kClickActionOpenUrl, {0, 0, 5, 5});
  frame->SetClickAreaActions({action});
  frame->SetHasClickAreas(1);
  frame->SaveState(kUndoClickAreas, areas);
  frame->SaveState(kUndoProperties, properties);
  frame->SaveState(kUndoPosition, position);

  // Everything the snapshots cover is changed first, so that a restore that did nothing could not
  // pass.
  frame->Drawing().ClearAll();
  frame->SetClickAreaActions({});
  frame->SetHasClickAreas(0);
  frame->SetBorder(9);
  frame->SetBackColor(0, 0);
  frame->SetRect(nullptr, 0, 0, 100, 100);
  // Taken after the changes above, so that the increase checked below comes from the restore.
  const int modified = tree.screen.modified;

  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoContent, content), 1);
  EXPECT_EQ(frame->GetDrawing()->GetShapeCount(), 2) << "the shapes are rebuilt";
  ByteArrayC again;
  frame->Drawing().SaveToBytes(again);
  EXPECT_EQ(again, shapes);
  EXPECT_GT(tree.screen.modified, modified);

  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoClickAreas, areas), 1);
  // The border was set to 9 above and returns with the click areas, since it is stored in that
  // snapshot and not in the one for the properties.
  EXPECT_EQ(frame->GetBorder(), 2);
  ASSERT_EQ(frame->GetClickAreas().size(), 1u);
  EXPECT_EQ(frame->HasClickAreas(), 1);

  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoProperties, properties), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 310, 220}));
  EXPECT_EQ(frame->GetBackColorFlag(), 1);
  EXPECT_EQ(frame->GetBackColor(), 0x00ABCDEFu);

  // Restoring the properties already put the rectangle back, so the frame is moved away again;
  // otherwise the position snapshot would have nothing to prove.
  frame->SetRect(nullptr, 0, 0, 100, 100);
  EXPECT_EQ(frame->RestoreState(&tree.view, kUndoPosition, position), 1);
  EXPECT_EQ(frame->GetRect(), (VRect{10, 20, 310, 220}));
  EXPECT_EQ(frame->GetCanvasWidth(), 300);
  EXPECT_EQ(frame->GetCanvasHeight(), 200);
  frame->GetLayout()->RemoveObjects(false);
}

// A record read back through the base block and the body reader builds an equal frame under new
// object files of the screen; writing that frame gives the same record.
TEST_F(DrawingBytesTest, APastedRecordBuildsAnEqualFrameUnderNewFiles) {
  ASSERT_NE(frame, nullptr);
  AddRectangle(frame->Drawing(), {1, 2, 30, 40}, RGB(1, 2, 3));
  ClickAreaInfoC action = Area(kClickAreaRectangle, kClickActionOpenUrl, {0, 0, 5, 5});
  frame->SetClickAreaActions({action});
  frame->SetHasClickAreas(1);
  ByteArrayC record;
  frame->WriteFrameRecord(record);

  // Skips the record length and the kind, four bytes each. The two readers then share the cursor:
  // the base block leaves it where the body begins, and the body has to end exactly at the end of
  // the record.
  std::int64_t cursor = 8;
  CLIP_HINT_ILLUST hint;
  hint.coordinates = &tree.coords;
  ASSERT_TRUE(ReadFrameBaseBlock(cursor, record, hint));
  ASSERT_TRUE(ReadIllustFrameBody(cursor, record, hint));
  EXPECT_EQ(cursor, record.GetSize());
  EXPECT_EQ(hint.canvasWidth, 300);
  EXPECT_EQ(hint.canvasHeight, 200);
  EXPECT_EQ(hint.border, 2);
  EXPECT_EQ(hint.imageOption, 1);
  auto* pasted = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&tree.view, &hint));
  ASSERT_NE(pasted, nullptr);
  // The record has no position, so the caller supplies one; the size comes from the base block.
  pasted->SetRect(nullptr, 10, 20, 10 + hint.width, 20 + hint.height);
  // The fixture's frame was given this same name directly and has never been saved, so number 1
  // still counts as unused here.
  EXPECT_EQ(pasted->GetFileName(), course.Folder() + "d0000001\\obj00001.png");
  EXPECT_EQ(pasted->GetDrawing()->GetPath(), course.Folder() + "d0000001\\obj00001.ils");
  ByteArrayC copy;
  pasted->WriteFrameRecord(copy);
  // Equal records mean that shapes, click areas, border, image option, background and both sizes
  // all survived. The file names are not part of the record, so they may differ.
  EXPECT_EQ(copy, record);

  // A second paste takes the next number: two pasted drawings never share their files.
  auto* second = dynamic_cast<DScnFrameIllustC*>(tree.root->CreateChildFrame(&tree.view, &hint));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetFileName(), course.Folder() + "d0000001\\obj00002.png");
}

// The body reader fills the hint field by field and stops where the bytes end. The result is true
// once the option byte has been read; the drawing after it may be missing.
TEST(DrawingFrameBody, ShortBodiesAreReadAsFarAsTheyGo) {
  struct Row {
    const char* name;
    const char* hex;
    bool read;
    int width, height, border, option;
    std::int64_t drawing_size;
  };
  // In the second row the sizes and border that were read stay in the hint although the result is
  // false. An option byte of 5 is stored as 1. In the last row the sizes -1 and -16 become 0 while
  // the border keeps its -1, and the four bytes after the option are handed on as the drawing.
  const Row rows[] = {
      {"empty", "", false, 0, 0, 0, 0, 0},
      {"without the option byte", "00 00 00 10 00 00 00 20 00 00 00 01", false, 16, 32, 1, 0, 0},
      {"without a drawing", "00 00 00 10 00 00 00 20 00 00 00 01 05", true, 16, 32, 1, 1, 0},
      {"negative sizes become 0", "FF FF FF FF FF FF FF F0 FF FF FF FF 00 00 00 00 00", true, 0, 0, -1, 0, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ByteArrayC bytes(vt_test::DecodeHexFixture(row.hex));
    CLIP_HINT_ILLUST hint;
    // These rows hold the body alone, so reading starts at 0 and not behind a record head and base
    // block.
    std::int64_t cursor = 0;
    EXPECT_EQ(ReadIllustFrameBody(cursor, bytes, hint), row.read);
    EXPECT_EQ(hint.canvasWidth, row.width);
    EXPECT_EQ(hint.canvasHeight, row.height);
    EXPECT_EQ(hint.border, row.border);
    EXPECT_EQ(hint.imageOption, row.option);
    EXPECT_EQ(hint.drawing.GetSize(), row.drawing_size);
  }
}

}  // namespace
