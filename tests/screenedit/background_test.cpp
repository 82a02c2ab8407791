// The background sample painter and the background dialog's rules, without a window: the sample's
// arithmetic (fitted box, scaled image size, tile counts, drawing modes), what it paints from which
// path on a bitmap (image-loader images scaled once, picture-loader pictures tiled at natural size,
// clipped to the rectangle; URLs and bare names nothing; "../" paths from the screen's folder
// whatever the working folder), and the dialog's values at opening and at OK.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/background.h"
#include "screenedit/bgpainter.h"
#include "tests/content/images/image_fixtures.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using vt_test::InternalPath;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
// A 4:3 screen, on which the expected sizes below depend: in a 100 x 100 rectangle it gives a box
// of 100 x 75.
constexpr VSize kScreen{1024, 768};

// With one colour throughout, a single pixel is enough to tell whether the image reaches a point.
fixtures::Image Solid(int width, int height, COLORREF colour) {
  return fixtures::MakeImage(width, height, [colour](int, int) { return colour; });
}

// A course "Course1" with the screen d0000001 and the common folder holding images, and an image
// outside the course.
class BackgroundCourse {
 public:
  // The big image is red and the others blue, and the sizes are picked up again in the expected
  // pixels. The .jpg goes through the picture loader, which tiles, and the .png files through the
  // image loader, which scales. course.cap is there as an existing file that no loader reads, and
  // elsewhere/common as a rival for "../common".
  BackgroundCourse() {
    fixtures::PngSpec png;
    vt_test::WriteFileBytes(dir_ / "Course1" / "course.cap", "[course]\r\n");
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "big.png", fixtures::PngFile(Solid(800, 600, kRed), png));
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "small.png", fixtures::PngFile(Solid(40, 40, kBlue), png));
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "tile.jpg", fixtures::JpegFile(Solid(30, 40, kBlue)));
    vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "own.png", fixtures::PngFile(Solid(40, 40, kBlue), png));
    vt_test::WriteFileBytes(dir_ / "outside.png", fixtures::PngFile(Solid(40, 40, kBlue), png));
    std::filesystem::create_directories(dir_ / "elsewhere" / "common");
    vt_test::WriteFileBytes(dir_ / "elsewhere" / "common" / "other.png", fixtures::PngFile(Solid(40, 40, kBlue), png));
  }
  // Ends with a backslash; one row of the path test cuts it off to show that the resolver accepts
  // both forms.
  std::string ScreenFolder() const { return InternalPath(dir_ / "Course1" / "d0000001") + "\\"; }
  std::string Common(const std::string& name) const { return InternalPath(dir_ / "Course1" / "common") + "\\" + name; }
  std::filesystem::path root() const { return dir_.path(); }

 private:
  vt_test::TempDir dir_;
};

// A white bitmap of `size` with a device context on it.
struct Canvas {
  // The bitmap starts out white, so any pixel still white was not painted. The device context
  // draws into this bitmap, so the bitmap must be created first.
  explicit Canvas(int width, int height) : bitmap(platform::gfx::Bitmap::Create(width, height)), dc(bitmap.get()) {
    bitmap->Fill(kWhite);
  }
  COLORREF At(int x, int y) const { return bitmap->GetPixel(x, y); }
  bool IsWhite(int x, int y) const { return At(x, y) == kWhite; }
  // Near the colour (a JPEG holds its colours within a few steps).
  bool Near(int x, int y, COLORREF colour) const {
    const COLORREF c = At(x, y);
    // The limit of 24 applies to each channel separately. White against red or blue differs by 255
    // in two channels, so an unpainted pixel cannot pass as painted.
    return std::abs(GetRValue(c) - GetRValue(colour)) < 24 && std::abs(GetGValue(c) - GetGValue(colour)) < 24 &&
           std::abs(GetBValue(c) - GetBValue(colour)) < 24;
  }
  // Must stay declared before dc: members are built in this order and destroyed in reverse, so the
  // bitmap is there for as long as the device context uses it.
  std::unique_ptr<platform::gfx::Bitmap> bitmap;
  platform::gfx::Dc dc;
};

}  // namespace

TEST(BackgroundSample, ArithmeticOfTheBoxTheScaledImageAndTheTiles) {
  // The box is the largest one with the screen's proportions, rounded down. A width of 100 gives
  // 100 * 768 / 1024 = 75; a height of 50 limits the width to 50 * 1024 / 768 = 66. A screen of 0
  // x 0 gives an empty box instead of a division by zero.
  EXPECT_EQ(BackgroundSampleBox({100, 100}, kScreen), (VSize{100, 75}));
  EXPECT_EQ(BackgroundSampleBox({100, 50}, kScreen), (VSize{66, 50}));
  EXPECT_EQ(BackgroundSampleBox({100, 100}, {0, 0}), (VSize{0, 0}));

  // The image shrinks by the same ratio as the screen does to its box: 800 * 100 / 1024 = 78 and
  // 600 * 75 / 768 = 58, rounded down. If either side would fall below 8 the natural size is used,
  // so 2048 x 60, with a scaled height of 5, is not scaled in width either.
  const struct {
    const char* name;
    VSize image;
    VSize expected;
  } scaled[] = {
      {"800 x 600 scaled against the screen", {800, 600}, {78, 58}},
      {"40 x 40 would be 3 x 3: natural size", {40, 40}, {40, 40}},
      {"one side under 8: natural size", {2048, 60}, {2048, 60}},
      {"full screen fills the box", {1024, 768}, {100, 75}},
  };
  for (const auto& row : scaled) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(BackgroundScaledImageSize(row.image, {100, 100}, kScreen), row.expected);
  }
  EXPECT_EQ(BackgroundScaledImageSize({800, 600}, {100, 100}, {0, 0}), (VSize{800, 600})) << "no screen size";

  // Repeat 1 tiles down, 2 across and 3 both ways. Counts are rounded up so that the rectangle is
  // covered: 100 / 30 needs 4 columns and 100 / 40 needs 3 rows, while 100 / 50 fits exactly with
  // 2. A picture with a zero side gives no tiles at all.
  const struct {
    VSize rect;
    VSize picture;
    int repeat;
    VSize expected;
  } tiles[] = {
      {{100, 100}, {30, 40}, 0, {1, 1}}, {{100, 100}, {30, 40}, 1, {1, 3}}, {{100, 100}, {30, 40}, 2, {4, 1}},
      {{100, 100}, {30, 40}, 3, {4, 3}}, {{100, 100}, {50, 50}, 3, {2, 2}}, {{100, 100}, {0, 40}, 3, {0, 0}},
      {{1, 1}, {200, 200}, 3, {1, 1}},
  };
  for (const auto& row : tiles) {
    SCOPED_TRACE(testing::Message() << row.picture.cx << " x " << row.picture.cy << " repeat " << row.repeat);
    EXPECT_EQ(BackgroundTileCounts(row.rect, row.picture, row.repeat), row.expected);
  }
  // The mode is the repeat plus 3 for repeats 0 to 3; the out-of-range 7 falls back to the mode
  // for no repeat.
  const int modes[][2] = {{0, 3}, {1, 4}, {2, 5}, {3, 6}, {7, 3}};
  for (const auto& mode : modes) EXPECT_EQ(BackgroundDrawMode(mode[0]), mode[1]) << "repeat " << mode[0];
}

TEST(BackgroundSample, PathsPaintFromTheScreensFolderOnly) {
  BackgroundCourse course;
  const std::string screen = course.ScreenFolder();
  // An empty result means that nothing will be painted. A "../" path needs an absolute screen
  // folder, with or without a drive, and may not climb out of the course: "../../outside.png" is
  // refused although that file exists. The result for the C: folder shows that the paths are
  // worked out as text, since that folder is not made here.
  const struct {
    const char* name;
    std::string image;
    std::string folder;
    std::string expected;
  } rows[] = {
      {"a URL", "http://example.com/bg.png", screen, ""},
      {"a bare name", "own.png", screen, ""},
      {"a relative path without ../", "sub/bg.png", screen, ""},
      {"empty", "", screen, ""},
      {"../ into common", "../common/big.png", screen, course.Common("big.png")},
      {"../ with the folder given without its separator", "../common/big.png", screen.substr(0, screen.size() - 1),
       course.Common("big.png")},
      {"../ leaving the course", "../../outside.png", screen, ""},
      {"../ without a screen folder", "../common/big.png", "", ""},
      {"../ from a relative screen folder", "../common/big.png", "Course1\\d0000001\\", ""},
      {"../ from a screen folder given as ../", "../common/big.png", "../Course1/d0000001/", ""},
      {"../ from a screen folder with a drive", "../common/big.png", "C:\\Course1\\d0000001\\",
       "C:\\Course1\\common\\big.png"},
      {"an absolute path as it is", course.Common("big.png"), "", course.Common("big.png")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ResolveBackgroundImage(row.image, row.folder), row.expected);
  }
}

TEST(BackgroundSample, PaintsImagesScaledOnceAndPicturesTiledAtNaturalSize) {
  BackgroundCourse course;
  const std::string screen = course.ScreenFolder();
  const VRect rect{0, 0, 100, 100};
  {
    SCOPED_TRACE("800 x 600 PNG: one copy of 78 x 58");
    Canvas canvas(100, 100);
    // Kind 2 selects the image, so the colour 0 after it plays no part. The copy covers x 0 to 77
    // and y 0 to 57, and the checks take the last painted pixel and the first white ones beyond
    // it.
    EXPECT_EQ(DrawBackgroundSample(canvas.dc, rect, 2, 0, "../common/big.png", 0, screen, kScreen),
              BackgroundPainted::kImage);
    EXPECT_TRUE(canvas.Near(0, 0, kRed));
    EXPECT_TRUE(canvas.Near(77, 57, kRed));
    EXPECT_TRUE(canvas.IsWhite(78, 10));
    EXPECT_TRUE(canvas.IsWhite(10, 58));
  }
  {
    SCOPED_TRACE("40 x 40 PNG at its natural size, repeated both ways");
    Canvas canvas(100, 100);
    EXPECT_EQ(DrawBackgroundSample(canvas.dc, rect, 2, 0, course.Common("small.png"), 0, screen, kScreen),
              BackgroundPainted::kImage);
    EXPECT_TRUE(canvas.Near(39, 39, kBlue));
    EXPECT_TRUE(canvas.IsWhite(40, 5));
    Canvas both(100, 100);
    DrawBackgroundSample(both.dc, rect, 2, 0, course.Common("small.png"), 3, screen, kScreen);
    // Repeated both ways, tiles of 40 start at 0, 40 and 80. Pixel 45 lies in the second tile and
    // pixel 99 in the third, which the edge of the rectangle cuts off.
    EXPECT_TRUE(both.Near(45, 45, kBlue));
    EXPECT_TRUE(both.Near(99, 99, kBlue));
    Canvas down(100, 100);
    DrawBackgroundSample(down.dc, rect, 2, 0, course.Common("small.png"), 1, screen, kScreen);
    // Repeat 1 fills a single column: y 95 is in the third tile down, while x 60 would need a
    // second column and stays white.
    EXPECT_TRUE(down.Near(20, 95, kBlue));
    EXPECT_TRUE(down.IsWhite(60, 20));
  }
  {
    SCOPED_TRACE("JPEG tiled at natural size (30 x 40), clipped to the rectangle");
    // The rectangle starts away from the origin and the canvas is larger than it, so a wrong tile
    // origin or missing clipping would show. Right and bottom are exclusive: the last painted
    // column can be 109.
    const VRect inner{10, 10, 110, 110};
    Canvas across(120, 120);
    // Columns start at 10, 40, 70 and 100, and the fourth would run to 129 without clipping. The
    // single row covers y 10 to 49, which is why y 55 is white.
    EXPECT_EQ(DrawBackgroundSample(across.dc, inner, 2, 0, "../common/tile.jpg", 2, screen, kScreen),
              BackgroundPainted::kTiles);
    EXPECT_TRUE(across.Near(10, 10, kBlue));
    EXPECT_TRUE(across.Near(105, 45, kBlue)) << "the fourth column, cut at the edge";
    EXPECT_TRUE(across.IsWhite(112, 20)) << "nothing beyond the rectangle";
    EXPECT_TRUE(across.IsWhite(20, 55)) << "one row";
    Canvas once(120, 120);
    // One tile from (10, 10) covers x 10 to 39 and y 10 to 49; it is not scaled as the PNG above
    // was.
    DrawBackgroundSample(once.dc, inner, 2, 0, "../common/tile.jpg", 0, screen, kScreen);
    EXPECT_TRUE(once.Near(39, 49, kBlue));
    EXPECT_TRUE(once.IsWhite(41, 20));
    EXPECT_TRUE(once.IsWhite(20, 51));
  }
}

TEST(BackgroundSample, PaintsColoursAndNothingForWhatItCannotPlace) {
  BackgroundCourse course;
  const std::string screen = course.ScreenFolder();
  const VRect rect{0, 0, 50, 50};
  Canvas colour(60, 60);
  EXPECT_EQ(DrawBackgroundSample(colour.dc, rect, 1, kRed, "", 0, screen, kScreen), BackgroundPainted::kColour);
  // The fill is compared exactly, since no image coding is involved. Pixel 49 is the last inside
  // the rectangle and 50 the first outside.
  EXPECT_EQ(colour.At(49, 49), kRed);
  EXPECT_TRUE(colour.IsWhite(50, 50));
  // The rows are drawn with red as colour and repeat 3, so a fallback from a failed image to a
  // colour fill would be noticed. Kind 0 paints nothing even with a readable image, and own.png
  // does exist in the screen folder but is refused as a bare name.
  const struct {
    const char* name;
    int kind;
    std::string image;
  } nothing[] = {
      {"no background", 0, course.Common("small.png")},
      {"a URL", 2, "http://example.com/small.png"},
      {"a bare name in the screen folder", 2, "own.png"},
      {"a missing file", 2, "../common/missing.png"},
      {"a file no loader reads", 2, "../course.cap"},
  };
  for (const auto& row : nothing) {
    SCOPED_TRACE(row.name);
    Canvas canvas(60, 60);
    EXPECT_EQ(DrawBackgroundSample(canvas.dc, rect, row.kind, kRed, row.image, 3, screen, kScreen),
              BackgroundPainted::kNothing);
    EXPECT_TRUE(canvas.IsWhite(10, 10));
  }
}

TEST(BackgroundSample, ParentPathsIgnoreTheWorkingFolder) {
  BackgroundCourse course;
  // A working folder with a "common" of its own beside it must not be where "../" leads.
  vt_test::ScopedWorkingFolder working(course.root() / "elsewhere" / "common");
  // From the working folder "../common" would lead to elsewhere/common, which has other.png but no
  // small.png. Painting small.png therefore proves that the path started at the screen folder.
  Canvas ours(100, 100);
  EXPECT_EQ(DrawBackgroundSample(ours.dc, {0, 0, 100, 100}, 2, 0, "../common/small.png", 0, course.ScreenFolder(),
                                 kScreen),
            BackgroundPainted::kImage);
  EXPECT_TRUE(ours.Near(5, 5, kBlue));
  // The reverse check: other.png can be reached only by way of the working folder, so it must not
  // be found.
  Canvas theirs(100, 100);
  EXPECT_EQ(DrawBackgroundSample(theirs.dc, {0, 0, 100, 100}, 2, 0, "../common/other.png", 0, course.ScreenFolder(),
                                 kScreen),
            BackgroundPainted::kNothing);
}

TEST(BackgroundDialog, OpensWithTheDefaultsAndTheRepeatItShows) {
  // A record holds kind, colour, file and repeat. Kind 0 discards the rest and opens as a white
  // colour fill. A stored repeat of 0 becomes an unticked box with 3 waiting behind it. The radio
  // index equals the repeat for 1 and 2, while both ways (3) is radio 0.
  const struct {
    const char* name;
    BACKGROUND_INFO record;
    int kind;
    COLORREF colour;
    int repeat;
    bool ticked;
    int radio;
  } rows[] = {
      {"no background opens as the defaults", {0, RGB(1, 2, 3), "x.png", 2}, 1, kWhite, 3, false, 0},
      {"colour, no repeat: ticking starts both ways", {1, kRed, "", 0}, 1, kRed, 3, false, 0},
      {"image repeated vertically", {2, kRed, "a.png", 1}, 2, kRed, 1, true, 1},
      {"image repeated across", {2, kRed, "a.png", 2}, 2, kRed, 2, true, 2},
      {"image repeated both ways", {2, kRed, "a.png", 3}, 2, kRed, 3, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    BackgroundEditC edit;
    // The folder comes with a forward slash at its end here and with no separator further down;
    // both are stored ending in a single backslash.
    edit.SetData(row.record, "C:\\course\\d0000001/");
    edit.Open();
    EXPECT_EQ(edit.kind(), row.kind);
    EXPECT_EQ(edit.colour(), row.colour);
    EXPECT_EQ(edit.repeat(), row.repeat);
    EXPECT_EQ(edit.repeat_ticked(), row.ticked);
    EXPECT_EQ(edit.direction_radio(), row.radio);
    EXPECT_EQ(edit.base_folder(), "C:\\course\\d0000001\\");
    // The sample shows no repeat while the box is unticked, even though repeat() already holds the
    // direction that ticking would bring.
    EXPECT_EQ(edit.sample_repeat(), row.ticked ? row.repeat : 0);
  }
  BackgroundEditC kept;
  // Open() is not called here, so the folder must already be normalised by SetData.
  kept.SetData({0, 0, "", 0}, "C:\\course\\d0000001");
  EXPECT_EQ(kept.image(), "");
  EXPECT_EQ(kept.base_folder(), "C:\\course\\d0000001\\");
}

TEST(BackgroundDialog, OkGivesKindFileAndRepeat) {
  const std::string folder = "C:\\course\\d0000001";
  const struct {
    const char* name;
    int kind;
    std::string text;
    bool tick;
    // With -1 the direction set at opening stays. The record below has repeat 0, which opens as 3,
    // and so the rows without a choice expect 3.
    int direction;  // -1: none chosen
    BACKGROUND_INFO expected;
  } rows[] = {
      {"an empty file gives no background", 2, "", true, -1, {0, kWhite, "", 3}},
      {"a bare name gets the screen folder", 2, "bg.png", true, 1, {2, kWhite, folder + "\\bg.png", 1}},
      {"a ../ path stays", 2, "../common/bg.png", true, 2, {2, kWhite, "../common/bg.png", 2}},
      {"a URL stays", 2, "http://example.com/bg.png", true, 0, {2, kWhite, "http://example.com/bg.png", 3}},
      {"an absolute path stays", 2, "C:\\pics\\bg.png", true, -1, {2, kWhite, "C:\\pics\\bg.png", 3}},
      {"unticked repeat gives 0 whatever the direction", 2, "bg.png", false, 2, {2, kWhite, folder + "\\bg.png", 0}},
      {"colour fill keeps the file it had", 1, "typed.png", true, 1, {1, kWhite, "", 1}},
  };
  // An empty file turns kind 2 into 0 but keeps the repeat. With a colour fill the typed text is
  // ignored, and the file from the record, empty here, is returned.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    BackgroundEditC edit;
    edit.SetData({1, kWhite, "", 0}, folder);
    edit.Open();
    edit.SetKind(row.kind);
    // The box is ticked first because a direction is ignored while it is unticked. Only then does
    // it take the row's own state, so the unticked row really has direction 2 chosen and still
    // gives 0.
    edit.SetRepeatTicked(true);
    if (row.direction >= 0) edit.ChooseDirection(row.direction);
    edit.SetRepeatTicked(row.tick);
    EXPECT_EQ(edit.Accept(row.text), row.expected);
  }
}

// A metafile chosen as the background that cannot be drawn gets the message every import of a
// metafile gives, naming the file; LibreOffice's EMF is drawn and passes quietly.
TEST(BackgroundDialog, OkReportsAnUndrawableMetafile) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir.path() / "bad.wmf", std::string("\xD7\xCD\xC6\x9A", 4) + std::string(40, '\x01'));
  std::filesystem::copy_file(vt_test::DataFile("libreoffice_shapes.emf"), dir.path() / "good.emf");
  const std::string folder = vt_test::InternalPath(dir.path());
  platform::ui::ScopedRecordingUi ui;
  // Both files go through one recorder, so the single box expected after the loop shows that the
  // good file raised none.
  for (const char* name : {"good.emf", "bad.wmf"}) {
    SCOPED_TRACE(name);
    BackgroundEditC edit;
    edit.SetData({1, kWhite, "", 0}, folder);
    edit.Open();
    edit.SetKind(2);
    // The message does not reject the choice: Accept returns the full path for the undrawable file
    // as well.
    EXPECT_EQ(edit.Accept(name).image, folder + "\\" + name);
  }
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, platform::text::Sjis("メタファイルを描画できません。壊れているか、読めない形式です。\n") +
                                    folder + "\\bad.wmf");
}

TEST(BackgroundDialog, ControlsFollowTheKindAndTheRepeatBox) {
  BackgroundEditC edit;
  edit.SetData({1, kWhite, "", 0}, "C:\\c\\d0000001");
  edit.Open();
  EXPECT_TRUE(edit.colour_enabled());
  EXPECT_FALSE(edit.file_enabled());
  EXPECT_FALSE(edit.directions_enabled());
  // A direction chosen while the box is unticked is not taken.
  edit.ChooseDirection(1);
  // The value is still the 3 set at opening, not the 1 just chosen.
  EXPECT_EQ(edit.repeat(), 3);
  // Choosing an image swaps which of the colour and file controls is enabled but does not tick the
  // repeat box, so the directions stay disabled.
  edit.SetKind(2);
  EXPECT_FALSE(edit.colour_enabled());
  EXPECT_TRUE(edit.file_enabled());
  EXPECT_FALSE(edit.directions_enabled());
  edit.SetRepeatTicked(true);
  EXPECT_TRUE(edit.directions_enabled());
  edit.ChooseDirection(2);
  // Now that the box is ticked the choice is taken, and the sample follows it at once, without
  // waiting for Accept.
  EXPECT_EQ(edit.sample_repeat(), 2);
  edit.SetKind(7);
  EXPECT_EQ(edit.kind(), 2) << "only colour and image can be chosen";
}
