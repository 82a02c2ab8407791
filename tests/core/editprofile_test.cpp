/*
 * Checks how the edit and font settings travel between a profile's text, the objects that hold
 * them and the screen defaults built from them. Most tests set up a SettingsFolder, write or keep
 * a profile, let EditProfileC or CommFormC read it, and compare the getters and then the text that
 * Save puts back. EditProfileC reads on Load, while CommFormC reads when its values are first
 * asked for. GetProfileString and GetProfileInt take no path and work on the current profile, a
 * state the whole process shares, so the folder must be set up before the objects that use it. The
 * window place tests on IsReachableWindowPlace and KeepInsideWorkArea are plain geometry and touch
 * no profile.
 */
#include "core/editprofile.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "core/appprofile.h"
#include "core/screendefaults.h"
#include "platform/text/cp932.h"
#include "tests/core/settings_fixture.h"

using platform::text::Sjis;
using vt_test::ReadFileBytes;
using vt_test::SettingsFolder;
using vt_test::WriteFileBytes;

namespace {

// A profile holding only the given text (CP932, CR LF written by the caller).
void WriteProfile(const SettingsFolder& folder, const std::string& text) {
  WriteFileBytes(folder.profile(), text);
}

}  // namespace

// Load is not called here, so these are the values the constructor sets. The output variables
// whose expected value could be there by chance start with another one, such as pen = 1 for an
// expected 0, so that a getter that writes nothing fails the test.
TEST(EditProfile, ConstructorDefaults) {
  SettingsFolder folder(false);
  EditProfileC profile;
  VRect rect;
  profile.GetWindowRect(&rect);
  EXPECT_EQ(rect, (VRect{0, 0, 640, 480}));
  bool flags[5] = {false, false, false, false, false};
  profile.GetBarFlags(&flags[0], &flags[1], &flags[2], &flags[3], &flags[4]);
  for (bool f : flags) EXPECT_TRUE(f);
  EXPECT_EQ(profile.GetHandleMode(), 2);
  int width = 0, style = 0;
  COLORREF pen = 1, brush = 0;
  profile.GetPenDefaults(&width, &style, &pen);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(pen, 0u);
  profile.GetBrushDefaults(&style, &brush);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(brush, 0xFFFFFFu);
  int gx = 0, gy = 0;
  COLORREF gc = 1;
  profile.GetGrid(&gx, &gy, &gc);
  EXPECT_EQ(gx, 10);
  EXPECT_EQ(gy, 10);
  EXPECT_EQ(gc, 0u);
  bool common = false;
  profile.GetCommonCopy(&common);
  EXPECT_TRUE(common);
  EXPECT_TRUE(profile.GetUrlView());
  EXPECT_EQ(profile.GetUserSettingsPath(), "");
}

TEST(EditProfile, LoadsTheEditSection) {
  SettingsFolder folder;
  EditProfileC profile;
  profile.Load();
  VRect rect;
  profile.GetWindowRect(&rect);
  // The profile stores a corner and a size, while VRect holds edges: Left=100 and Width=800 give a
  // right edge of 900, Top=20 and Height=600 a bottom edge of 620.
  EXPECT_EQ(rect, (VRect{100, 20, 900, 620}));
  bool grid, tool, parts, status, partsBar;
  profile.GetBarFlags(&grid, &tool, &parts, &status, &partsBar);
  EXPECT_TRUE(grid);
  EXPECT_FALSE(tool);
  EXPECT_TRUE(parts);
  EXPECT_TRUE(status);
  EXPECT_FALSE(partsBar);
  EXPECT_EQ(profile.GetHandleMode(), 3);
  int width, style;
  COLORREF pen, brush;
  profile.GetPenDefaults(&width, &style, &pen);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(style, 3);  // stored 2
  EXPECT_EQ(pen, 255u);
  profile.GetBrushDefaults(&style, &brush);
  EXPECT_EQ(style, 6);
  // A COLORREF keeps red in its lowest byte, so 65280, or 0x00FF00, is pure green, just as the
  // pen's 255 is pure red.
  EXPECT_EQ(brush, 65280u);
  int gx, gy;
  COLORREF gc;
  profile.GetGrid(&gx, &gy, &gc);
  EXPECT_EQ(gx, 12);
  EXPECT_EQ(gy, 8);
  // 12632256 is 0xC0C0C0, a light grey.
  EXPECT_EQ(gc, 12632256u);
  // Starts as true, so the false below can only come from the getter.
  bool common = true;
  profile.GetCommonCopy(&common);
  EXPECT_FALSE(common);
}

// Load and Save have to be exact inverses: the pen style, for one, is changed on the way in and
// must be changed back on the way out. Comparing the whole file also shows that the other
// sections, the order of the keys and the line ends stay as they were.
TEST(EditProfile, SavesTheSectionBackByteForByte) {
  SettingsFolder folder;
  const std::string before = ReadFileBytes(folder.profile());
  EditProfileC profile;
  profile.Load();
  EXPECT_TRUE(profile.Save());
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);

  // SetWindowRect takes edges, and Save turns them back into a size: 410 - 10 is a width of 400,
  // and 330 - 30 a height of 300.
  profile.SetWindowRect(10, 30, 410, 330);
  EXPECT_TRUE(profile.Save());
  std::string expected = before;
  for (auto [from, to] : {std::pair{"Left=100", "Left=10"}, {"Top=20", "Top=30"},
                          {"Width=800", "Width=400"}, {"Height=600", "Height=300"}}) {
    // Only the first match is replaced, so each text must occur in the window's keys before it
    // occurs anywhere else. If one is absent, find returns npos and replace throws, so the
    // folder's profile has to keep these four values.
    expected.replace(expected.find(from), std::string(from).size(), to);
  }
  EXPECT_EQ(ReadFileBytes(folder.profile()), expected);
}

// Each row stores one value, loads it and saves it again. A handle mode of 0 or 7 falls back to 2.
// Pen styles 0 to 4 are held one higher in memory, so a stored 4 loads as 5 and is written as 4,
// while 9 and -1 load as 1 and are written as 0. A brush style outside 0 to 7 becomes 1, which is
// not the 0 that an absent key gives. Flags count as set for anything but 0.
TEST(EditProfile, StoredValuesBroughtIntoRange) {
  struct Row {
    const char* key;
    const char* stored;
    int loaded;
    // The text expected after Save: a value out of range is replaced in the profile by the
    // corrected one, not left as it was.
    const char* written;
  } rows[] = {
      {"Handle", "7", 2, "2"},      {"Handle", "1", 1, "1"},       {"Handle", "0", 2, "2"},
      {"PenStyle", "0", 1, "0"},    {"PenStyle", "9", 1, "0"},     {"PenStyle", "1", 2, "1"},
      {"PenStyle", "4", 5, "4"},    {"PenStyle", "-1", 1, "0"},    {"BrushStyle", "0", 0, "0"},
      {"BrushStyle", "1", 1, "1"},  {"BrushStyle", "8", 1, "1"},   {"BrushStyle", "7", 7, "7"},
      {"BrushStyle", "-3", 1, "1"}, {"Grid", "5", 1, "1"},         {"Grid", "0", 0, "0"},
      {"CommonCpy", "-1", 1, "1"},  {"Handle", "abc", 2, "2"},     {"PenWid", " 12", 12, "12"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.key) + "=" + row.stored);
    // A new folder for each row, so that a key saved by one row cannot be read by the next.
    SettingsFolder folder(false);
    WriteProfile(folder, std::string("[Edit]\r\n") + row.key + "=" + row.stored + "\r\n");
    EditProfileC profile;
    profile.Load();
    // No row expects -100, so a key that none of the branches below handles fails the comparison.
    int value = -100;
    std::string key = row.key;
    if (key == "Handle") value = profile.GetHandleMode();
    // The rows look at one value at a time and pass null for the others, so the getters have to
    // accept null for any output that is not wanted.
    if (key == "PenStyle") profile.GetPenDefaults(nullptr, &value, nullptr);
    if (key == "PenWid") profile.GetPenDefaults(&value, nullptr, nullptr);
    if (key == "BrushStyle") profile.GetBrushDefaults(&value, nullptr);
    if (key == "Grid") {
      bool grid = false;
      profile.GetBarFlags(&grid, nullptr, nullptr, nullptr, nullptr);
      value = grid;
    }
    if (key == "CommonCpy") {
      bool common = false;
      profile.GetCommonCopy(&common);
      value = common;
    }
    EXPECT_EQ(value, row.loaded);
    ASSERT_TRUE(profile.Save());
    // Reads the text itself, not a number, so that \" 12\" written back without its blank can be
    // told from the original. \"absent\" would show that Save left the key out.
    EXPECT_EQ(GetProfileString("Edit", row.key, "absent"), row.written);
  }
}

// The setters run before Load to show that a missing key does not leave the old value in place:
// Load puts the profile's default over whatever the object held.
TEST(EditProfile, MissingKeysTakeTheProfileDefaults) {
  SettingsFolder folder(false);
  WriteProfile(folder, "[Edit]\r\n");
  EditProfileC profile;
  profile.SetWindowRect(1, 2, 3, 4);
  profile.SetBrushDefaults(5, 0x123456);
  profile.Load();
  VRect rect;
  profile.GetWindowRect(&rect);
  EXPECT_EQ(rect, (VRect{0, 0, 640, 480}));
  int style = -1;
  COLORREF brush = 0;
  profile.GetBrushDefaults(&style, &brush);
  EXPECT_EQ(style, 0);  // the profile's default differs from the constructor's
  EXPECT_EQ(brush, 16777215u);
  profile.GetPenDefaults(nullptr, &style, nullptr);
  EXPECT_EQ(style, 1);
}

// Both Width and Height must be there with some text; the corner may be missing. The flag tells
// only that a size was stored, not that it is of use: Width=0 with Height=-5 still counts, and it
// is left to IsReachableWindowPlace to refuse such a rectangle.
TEST(EditProfile, TheWindowRectangleCountsAsStoredOnlyWithItsSize) {
  struct Row {
    const char* name;
    const char* profile;  // null: no profile at all
    bool stored;
  } rows[] = {
      {"no profile", nullptr, false},
      {"no edit section", "[System]\r\nMaximized=0\r\n", false},
      {"only the corner", "[Edit]\r\nLeft=10\r\nTop=20\r\n", false},
      {"only the width", "[Edit]\r\nWidth=800\r\n", false},
      {"only the height", "[Edit]\r\nHeight=600\r\n", false},
      {"empty size", "[Edit]\r\nWidth=\r\nHeight=\r\n", false},
      {"size without the corner", "[Edit]\r\nWidth=800\r\nHeight=600\r\n", true},
      {"whole rectangle", "[Edit]\r\nLeft=10\r\nTop=20\r\nWidth=800\r\nHeight=600\r\n", true},
      {"a size the window cannot take", "[Edit]\r\nWidth=0\r\nHeight=-5\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SettingsFolder folder(false);
    if (row.profile != nullptr) WriteProfile(folder, row.profile);
    else SetProfilePath("");
    EditProfileC profile;
    // The constructor has already set a default rectangle by now, but a default does not count as
    // a stored one.
    EXPECT_FALSE(profile.HasStoredWindowRect());
    profile.Load();
    EXPECT_EQ(profile.HasStoredWindowRect(), row.stored);
    // A rectangle set by the program is the user's from then on.
    profile.SetWindowRect(1, 2, 3, 4);
    EXPECT_TRUE(profile.HasStoredWindowRect());
  }
}

// A stored main-window place is taken only when the window could be reached there: everything
// within the range, a real size, and a corner of the title bar (the top 20 pixels) on a display.
TEST(EditProfile, AWindowPlaceIsReachableOnlyWithATitleBarCornerOnADisplay) {
  // Right and bottom edges lie outside the rectangle: the last pixel of this display is 1279,
  // 1023, and a window starting at 1280 is off it.
  const std::vector<VRect> one = {{0, 0, 1280, 1024}};
  // The second display ends at 1024 and the first at 1080, which leaves a strip under the second
  // where a window at 2000, 1030 cannot be reached.
  const std::vector<VRect> two = {{0, 0, 1920, 1080}, {1920, 0, 3200, 1024}};
  const std::vector<VRect> leftAbove = {{-1280, -1024, 0, 0}, {0, 0, 1920, 1080}};
  // This display reaches past the range of coordinates, so a corner at 32001 lies on it and can be
  // refused by the range check alone.
  const std::vector<VRect> farOut = {{31000, -1000, kMaxWindowCoordinate + 1000, 1000}};
  struct Row {
    const char* name;
    VRect window;
    // A reference, so the rows share the lists above. The row without a display binds it to a
    // temporary made from {}, which lives as long as the rows only because they are initialised
    // with braces.
    const std::vector<VRect>& displays;
    bool reachable;
  };
  // The title bar covers the rows from top up to, but not including, top + 20. With top at -19 it
  // still has row 0 on the display; with -20 it ends at row -1. In the same way a right edge of 1
  // leaves column 0 visible, and a right edge of 0 leaves nothing. The range holds for the corner
  // and the size, not for the right edge: 32000 to 32700 is accepted. INT_MAX - INT_MIN does not
  // fit in an int, so the check must not rely on a plain int subtraction of unchecked edges.
  const Row rows[] = {
      {"inside the display", {30, 40, 730, 540}, one, true},
      {"only the top left corner on the display", {1279, 1023, 2000, 1600}, one, true},
      {"only the top right corner on the display", {-600, 100, 1, 600}, one, true},
      {"top edge above the display, lower corners of the title bar on it", {30, -19, 730, 481}, one, true},
      {"title bar wholly above the display, the rest on it", {30, -20, 730, 480}, one, false},
      {"title bar wholly left of the display", {-700, 0, 0, 500}, one, false},
      {"right of the display", {1280, 0, 1980, 500}, one, false},
      {"below the display", {0, 1024, 700, 1500}, one, false},
      {"on the second display", {2000, 100, 2700, 600}, two, true},
      {"below the shorter of two displays", {2000, 1030, 2600, 1400}, two, false},
      {"on a display left of and above the first", {-1000, -900, -300, -400}, leftAbove, true},
      {"no display at all", {30, 40, 730, 540}, {}, false},
      {"no width", {30, 40, 30, 540}, one, false},
      {"no height", {30, 40, 730, 40}, one, false},
      {"turned over", {730, 540, 30, 40}, one, false},
      {"one pixel", {5, 5, 6, 6}, one, true},
      {"a title bar lower than 20 pixels", {5, 5, 700, 15}, one, true},
      {"the largest size", {0, 0, 32000, 32000}, one, true},
      {"wider than the range", {0, 0, 32001, 500}, one, false},
      {"higher than the range", {0, 0, 500, 32001}, one, false},
      {"corner at the edge of the range", {32000, 0, 32700, 500}, farOut, true},
      {"corner past the edge of the range", {32001, 0, 32700, 500}, farOut, false},
      {"corner left of the range, right edge on the display", {-32001, 0, -1, 500}, leftAbove, false},
      {"edges whose difference overflows", {INT_MIN, 0, INT_MAX, 500}, one, false},
      {"both edges at the largest int", {INT_MAX, 0, INT_MAX, 500}, one, false},
      {"top at the smallest int", {30, INT_MIN, 730, 500}, one, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(IsReachableWindowPlace(row.window, row.displays), row.reachable);
  }
}

// A stored corner or size beyond the range is not ours: the profile keeps its default rectangle,
// counts as having none stored, and the default, not the stored value, is written back. Values
// at the range are taken as they are.
TEST(EditProfile, AWindowPlaceBeyondTheRangeIsNotTaken) {
  struct Row {
    const char* name;
    const char* edit;  // the [Edit] keys of the window
    bool stored;
    VRect rect;
  };
  const VRect byDefault{0, 0, 640, 480};
  // One value out of range drops the whole rectangle, even when the other three are good, so no
  // mix of stored and default values can arise. In the row with every value at the range, -32000 +
  // 32000 gives a right edge of 0 and 32000 - 32000 a bottom edge of 0: a negative height within
  // the range is taken here.
  const Row rows[] = {
      {"left at the largest int", "Left=2147483647\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n", false, byDefault},
      {"left at the smallest int", "Left=-2147483648\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n", false, byDefault},
      {"width at the largest int", "Left=30\r\nTop=40\r\nWidth=2147483647\r\nHeight=500\r\n", false, byDefault},
      {"height at the largest int", "Left=30\r\nTop=40\r\nWidth=700\r\nHeight=2147483647\r\n", false, byDefault},
      {"top just past the range", "Left=30\r\nTop=-32001\r\nWidth=700\r\nHeight=500\r\n", false, byDefault},
      {"width just past the range", "Left=30\r\nTop=40\r\nWidth=32001\r\nHeight=500\r\n", false, byDefault},
      {"every value at the range", "Left=-32000\r\nTop=32000\r\nWidth=32000\r\nHeight=-32000\r\n", true,
       {-32000, 32000, 0, 0}},
      {"an ordinary place", "Left=30\r\nTop=40\r\nWidth=700\r\nHeight=500\r\n", true, {30, 40, 730, 540}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SettingsFolder folder(false);
    WriteProfile(folder, std::string("[Edit]\r\n") + row.edit);
    EditProfileC profile;
    profile.Load();
    EXPECT_EQ(profile.HasStoredWindowRect(), row.stored);
    VRect rect;
    profile.GetWindowRect(&rect);
    EXPECT_EQ(rect, row.rect) << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom;
    ASSERT_TRUE(profile.Save());
    // No row expects -1, so a key that Save left out is noticed. The profile gets a width and a
    // height again, which is why the last two lines compare those and not the edges.
    EXPECT_EQ(GetProfileInt("Edit", "Left", -1), row.rect.left);
    EXPECT_EQ(GetProfileInt("Edit", "Top", -1), row.rect.top);
    EXPECT_EQ(GetProfileInt("Edit", "Width", -1), row.rect.Width());
    EXPECT_EQ(GetProfileInt("Edit", "Height", -1), row.rect.Height());
  }
}

// The folder's profile stays on disk and only the path is cleared. Had it been read all the same,
// the rectangle would be the stored one, and had it been written, the bytes would differ or Save
// would report success.
TEST(EditProfile, WithoutAProfileNothingIsReadOrWritten) {
  SettingsFolder folder;
  SetProfilePath("");
  EditProfileC profile;
  profile.Load();
  VRect rect;
  profile.GetWindowRect(&rect);
  EXPECT_EQ(rect, (VRect{0, 0, 640, 480}));
  const std::string before = ReadFileBytes(folder.profile());
  EXPECT_FALSE(profile.Save());
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);
}

// Only \"off\", in upper or lower case, turns the URL view off. Any other text, an empty value, a
// missing key or a missing file leaves it on.
TEST(EditProfile, UrlViewFromThePerUserFile) {
  struct Row {
    const char* file;  // null: no per-user file
    bool urlView;
  } rows[] = {
      {nullptr, true},
      {"[System]\r\nUrlView=off\r\n", false},
      {"[SYSTEM]\r\nURLVIEW=OFF\r\n", false},
      {"[System]\r\nUrlView=ON\r\n", true},
      {"[System]\r\nUrlView=no\r\n", true},
      {"[System]\r\nUrlView=\r\n", true},
      {"[System]\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file ? row.file : "no file");
    SettingsFolder folder;
    if (row.file) WriteFileBytes(folder.config() / "yelvo" / "VtnEdit.ini", row.file);
    EditProfileC profile;
    // The path is asked for before Load, so the per-user file has to be in place before the
    // profile object is made.
    EXPECT_EQ(profile.GetUserSettingsPath().empty(), row.file == nullptr);
    profile.Load();
    EXPECT_EQ(profile.GetUrlView(), row.urlView);
  }
}

// GetFormat is enough to bring the section in; there is no separate Load. The fourth style and the
// underline are set beforehand to show that GetFormat fills the whole record, with defaults where
// the profile has no key, and keeps nothing the caller left in it.
TEST(CommForm, LoadsTheFontSection) {
  SettingsFolder folder;
  CommFormC form;
  FONT_INFO font;
  font.reserved = 4;
  font.underline = 1;
  form.GetFormat(&font);
  FONT_INFO expected;
  expected.faceName = Sjis("ＭＳ 明朝");
  expected.bold = 1;
  expected.italic = 1;
  // Sizes are held in tenths of a point, so this is 12.5 points.
  expected.size = 125;
  expected.textColor = 255;
  expected.backFill = 0;
  expected.backColor = 8421504;
  expected.vertical = 1;
  EXPECT_EQ(font, expected);  // underline, fourth style, line gap and alignment keep their defaults
  EXPECT_EQ(form.GetLineGap(), 2);
}

TEST(CommForm, SavesTheSectionBackByteForByte) {
  SettingsFolder folder;
  const std::string before = ReadFileBytes(folder.profile());
  {
    CommFormC form;
    EXPECT_TRUE(form.Save());  // never used: nothing to write
  }
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);
  CommFormC form;
  FONT_INFO font;
  // The font and the line gap are tracked apart, so both are asked for here to have Save write the
  // complete section.
  form.GetFormat(&font);
  form.GetLineGap();
  EXPECT_TRUE(form.Save());
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);
}

// The text is turned into tenths of a point, rounded to the nearest, and always written with one
// decimal: 8.25 is 82.5 tenths, becomes 83 and is written as 8.3. Text that is no number, an empty
// value and a missing key all give 10.5 points. A negative size is kept as it is, so -3 loads as
// -30.
TEST(CommForm, FontSizeTexts) {
  struct Row {
    const char* stored;  // null: no key
    int size;
    const char* written;
  } rows[] = {
      {"12", 120, "12.0"}, {"abc", 105, "10.5"}, {nullptr, 105, "10.5"}, {"10.5", 105, "10.5"},
      {"8.25", 83, "8.3"}, {"", 105, "10.5"},    {"72", 720, "72.0"},    {"-3", -30, "-3.0"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored ? row.stored : "absent");
    SettingsFolder folder(false);
    WriteProfile(folder, row.stored ? std::string("[Font]\r\nFontSize=") + row.stored + "\r\n" : "");
    CommFormC form;
    FONT_INFO font;
    form.GetFormat(&font);
    EXPECT_EQ(font.size, row.size);
    ASSERT_TRUE(form.Save());
    EXPECT_EQ(GetProfileString("Font", "FontSize", "absent"), row.written);
  }
}

TEST(CommForm, AbsentSectionGivesItsDefaults) {
  SettingsFolder folder(false);
  CommFormC form;
  FONT_INFO font;
  form.GetFormat(&font);
  FONT_INFO expected;
  expected.backFill = 0;  // "BgFill" defaults to 0, unlike a fresh record
  EXPECT_EQ(font, expected);
  EXPECT_EQ(form.GetLineGap(), 0);
  // The line gap is written only when it was used.
  CommFormC unusedGap;
  unusedGap.GetFormat(&font);
  ASSERT_TRUE(unusedGap.Save());
  EXPECT_EQ(GetProfileString("Font", "LineGap", "absent"), "absent");
  // Once the format has been used, Save writes its defaults too, even where the profile had no
  // such key. 16777215 is 0xFFFFFF, white.
  EXPECT_EQ(GetProfileString("Font", "BgColor", "absent"), "16777215");
}

// Each bit of the mask stands for one field of the record, except 0x080, which moves the
// background's fill flag and its colour together.
TEST(CommForm, SetFormatMovesTheMaskedFields) {
  SettingsFolder folder(false);
  // The values differ from what a form gives without a [Font] section, so a moved field can be
  // seen. The exception is backFill, which is 0 there already; the background row is told by
  // backColor.
  FONT_INFO source;
  source.faceName = "Arial";
  source.bold = 1;
  source.italic = 1;
  source.reserved = 9;
  source.underline = 1;
  source.size = 200;
  source.textColor = 0xFF;
  source.backFill = 0;
  source.backColor = 0x10;
  source.vertical = 1;
  source.lineGap = 4;
  source.align = 2;
  struct Row {
    int mask;
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*moved)(const FONT_INFO&);
  } rows[] = {
      {0x001, "face", [](const FONT_INFO& f) { return f.faceName == "Arial"; }},
      {0x002, "bold", [](const FONT_INFO& f) { return f.bold == 1; }},
      {0x004, "italic", [](const FONT_INFO& f) { return f.italic == 1; }},
      {0x008, "fourth style", [](const FONT_INFO& f) { return f.reserved == 9; }},
      {0x010, "underline", [](const FONT_INFO& f) { return f.underline == 1; }},
      {0x020, "size", [](const FONT_INFO& f) { return f.size == 200; }},
      {0x040, "colour", [](const FONT_INFO& f) { return f.textColor == 0xFFu; }},
      {0x080, "background", [](const FONT_INFO& f) { return f.backFill == 0 && f.backColor == 0x10u; }},
      {0x100, "vertical", [](const FONT_INFO& f) { return f.vertical == 1; }},
      {0x200, "line gap", [](const FONT_INFO& f) { return f.lineGap == 4; }},
      {0x400, "alignment", [](const FONT_INFO& f) { return f.align == 2; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new form for each mask, so that fields moved by an earlier row do not show up in this one.
    CommFormC form;
    FONT_INFO before;
    form.GetFormat(&before);
    form.SetFormat(row.mask, source);
    FONT_INFO after;
    form.GetFormat(&after);
    EXPECT_TRUE(row.moved(after));
    // Nothing else moved.
    for (const Row& other : rows) {
      if (other.mask != row.mask && other.mask != 0x080) {
        EXPECT_FALSE(other.moved(after)) << other.name;
      }
    }
  }
}

// The profile supplies the pen and the brush, the form the font. Colours change their kind on the
// way: the profile hands out COLORREFs, the screen defaults small int numbers.
TEST(ScreenDefaultsFromProfile, PenBrushAndTextComeFromTheProfile) {
  SettingsFolder folder;
  EditProfileC profile;
  profile.Load();
  CommFormC form;
  ScnPropManC props;
  props.LoadFromProfile(&profile, form);
  int width, style, colour;
  props.GetPenDefaults(&width, &style, &colour);
  EXPECT_EQ(width, 5);
  EXPECT_EQ(style, 3);
  EXPECT_EQ(colour, 27);  // 0x0000FF
  int brushStyle, second, brush, brush2;
  props.GetBrushDefaults(&brushStyle, &second, &brush, &brush2);
  EXPECT_EQ(brushStyle, 6);
  EXPECT_EQ(second, 0);
  EXPECT_EQ(brush, 14);  // 0x00FF00
  EXPECT_EQ(brush2, 14);
  TEXT_DEFAULT_INFO text;
  props.GetAll(&text);
  FONT_INFO expected;
  form.GetFormat(&expected);
  EXPECT_EQ(text.font, expected);
  EXPECT_EQ(text.pixelSize, 16);  // 12.5 points: whole 12, 12 * 96 / 72

  // The fraction of a point is dropped first, and only then is the result rounded to the nearest
  // pixel. 105 tenths become 10 points, and 10 * 96 / 72 = 13.3 gives 13; 80 gives 10.7 and so 11.
  // 99 counts as 9 points and gives 12, where rounding to 10 points first would have given 13.
  struct Size {
    int tenths, pixels;
  } sizes[] = {{105, 13}, {80, 11}, {99, 12}, {720, 96}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.tenths);
    FONT_INFO f;
    f.size = s.tenths;
    // The mask lets only the size through, so the other fields of the fresh record do not replace
    // the font read from the profile.
    form.SetFormat(FONT_SIZE, f);
    props.LoadFromProfile(&profile, form);
    props.GetAll(&text);
    EXPECT_EQ(text.pixelSize, s.pixels);
  }
}

TEST(ScreenDefaultsFromProfile, NoProfileChangesNothing) {
  SettingsFolder folder;
  CommFormC form;
  ScnPropManC props;
  props.LoadFromProfile(nullptr, form);
  TEXT_DEFAULT_INFO text;
  props.GetAll(&text);
  EXPECT_EQ(text.font, FONT_INFO());
  EXPECT_EQ(text.pixelSize, 14);
}

TEST(EditProfile, TheChoosersCopyBoxIsKeptAsNotZero) {
  // The media file chooser hands over 1, 0 or -1 (box disabled); the profile keeps "not 0".
  struct Row {
    int set;
    bool read;
    const char* written;
  } rows[] = {{1, true, "1"}, {0, false, "0"}, {-1, true, "1"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.set);
    SettingsFolder folder(false);
    // The profile starts with the opposite of what is set, so the text read at the end must come
    // from SetCommonCopy and Save.
    WriteProfile(folder, row.set == 0 ? "[Edit]\r\nCommonCpy=1\r\n" : "[Edit]\r\nCommonCpy=0\r\n");
    EditProfileC profile;
    profile.Load();
    profile.SetCommonCopy(row.set);
    bool common = !row.read;
    profile.GetCommonCopy(&common);
    EXPECT_EQ(common, row.read);
    ASSERT_TRUE(profile.Save());
    EXPECT_EQ(GetProfileString("Edit", "CommonCpy", "absent"), row.written);
  }
}

// A window keeps its size and is moved by as little as brings it inside; only one larger than the
// area is cut down to it. The window at 1000, 900 is 500 by 400, so its corner goes to 1280 - 500
// = 780 and 1024 - 400 = 624. An empty work area gives nothing to fit into, and edges such as
// INT_MIN and INT_MAX have a width that overflows an int, so both leave the window unchanged.
TEST(WindowPlace, AWindowIsKeptInsideTheWorkArea) {
  struct Row {
    const char* name;
    VRect window;
    VRect workArea;
    VRect expected;
  };
  const VRect area{0, 30, 1280, 1024};  // a panel of 30 pixels at the top
  const Row rows[] = {
      {"inside: unchanged", {100, 100, 800, 600}, area, {100, 100, 800, 600}},
      {"fills the area exactly", {0, 30, 1280, 1024}, area, {0, 30, 1280, 1024}},
      {"under the panel: moved down", {100, 0, 800, 500}, area, {100, 30, 800, 530}},
      {"off the left edge", {-300, 100, 400, 600}, area, {0, 100, 700, 600}},
      {"off the right and bottom edges", {1000, 900, 1500, 1300}, area, {780, 624, 1280, 1024}},
      {"wider than the area: narrowed to it", {-50, 100, 1500, 600}, area, {0, 100, 1280, 600}},
      {"larger both ways: the whole area", {-100, -100, 3000, 3000}, area, {0, 30, 1280, 1024}},
      {"wholly beyond the area", {5000, 5000, 5700, 5500}, area, {580, 524, 1280, 1024}},
      {"a display left of and above the first", {-1400, -1100, -600, -500}, {-1280, -1024, 0, -40},
       {-1280, -1024, -480, -424}},
      {"empty work area: unchanged", {-300, 100, 400, 600}, {0, 0, 0, 0}, {-300, 100, 400, 600}},
      {"empty window: its corner brought in", {-10, -10, -10, -10}, area, {0, 30, 0, 30}},
      {"beyond the coordinates we accept: unchanged", {INT_MIN, 0, INT_MAX, 100}, area, {INT_MIN, 0, INT_MAX, 100}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const VRect got = KeepInsideWorkArea(row.window, row.workArea);
    EXPECT_EQ(got, row.expected) << got.left << "," << got.top << "," << got.right << "," << got.bottom;
  }
}
