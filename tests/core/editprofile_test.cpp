#include "core/editprofile.h"

#include <gtest/gtest.h>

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
  EXPECT_EQ(brush, 65280u);
  int gx, gy;
  COLORREF gc;
  profile.GetGrid(&gx, &gy, &gc);
  EXPECT_EQ(gx, 12);
  EXPECT_EQ(gy, 8);
  EXPECT_EQ(gc, 12632256u);
  bool common = true;
  profile.GetCommonCopy(&common);
  EXPECT_FALSE(common);
}

TEST(EditProfile, SavesTheSectionBackByteForByte) {
  SettingsFolder folder;
  const std::string before = ReadFileBytes(folder.profile());
  EditProfileC profile;
  profile.Load();
  EXPECT_TRUE(profile.Save());
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);

  profile.SetWindowRect(10, 30, 410, 330);
  EXPECT_TRUE(profile.Save());
  std::string expected = before;
  for (auto [from, to] : {std::pair{"Left=100", "Left=10"}, {"Top=20", "Top=30"},
                          {"Width=800", "Width=400"}, {"Height=600", "Height=300"}}) {
    expected.replace(expected.find(from), std::string(from).size(), to);
  }
  EXPECT_EQ(ReadFileBytes(folder.profile()), expected);
}

TEST(EditProfile, StoredValuesBroughtIntoRange) {
  struct Row {
    const char* key;
    const char* stored;
    int loaded;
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
    SettingsFolder folder(false);
    WriteProfile(folder, std::string("[Edit]\r\n") + row.key + "=" + row.stored + "\r\n");
    EditProfileC profile;
    profile.Load();
    int value = -100;
    std::string key = row.key;
    if (key == "Handle") value = profile.GetHandleMode();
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
    EXPECT_EQ(GetProfileString("Edit", row.key, "absent"), row.written);
  }
}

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
    EXPECT_FALSE(profile.HasStoredWindowRect());
    profile.Load();
    EXPECT_EQ(profile.HasStoredWindowRect(), row.stored);
    // A rectangle set by the program is the user's from then on.
    profile.SetWindowRect(1, 2, 3, 4);
    EXPECT_TRUE(profile.HasStoredWindowRect());
  }
}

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
    EXPECT_EQ(profile.GetUserSettingsPath().empty(), row.file == nullptr);
    profile.Load();
    EXPECT_EQ(profile.GetUrlView(), row.urlView);
  }
}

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
  form.GetFormat(&font);
  form.GetLineGap();
  EXPECT_TRUE(form.Save());
  EXPECT_EQ(ReadFileBytes(folder.profile()), before);
}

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
  EXPECT_EQ(GetProfileString("Font", "BgColor", "absent"), "16777215");
}

TEST(CommForm, SetFormatMovesTheMaskedFields) {
  SettingsFolder folder(false);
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

  struct Size {
    int tenths, pixels;
  } sizes[] = {{105, 13}, {80, 11}, {99, 12}, {720, 96}};
  for (const Size& s : sizes) {
    SCOPED_TRACE(s.tenths);
    FONT_INFO f;
    f.size = s.tenths;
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
