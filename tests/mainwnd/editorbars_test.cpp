// The screen editor's tool bars without windows: what the text-format bar sends for each choice
// and what it keeps to itself, the rows of the evaluation-variable list, and the colour cells of
// the colour buttons, pixel by pixel.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/editprofile.h"
#include "core/fontinfo.h"
#include "core/winmsg.h"
#include "mainwnd/editorbars.h"
#include "mainwnd/msghub.h"
#include "platform/gfx/bitmap.h"
#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"
#include "tests/support/settings_sandbox.h"

namespace {

using platform::text::Sjis;

// The main window as the bar sees it: every message with a copy of the format it carries.
struct Sent {
  unsigned message;
  std::uintptr_t wparam;
  FONT_INFO format;
};

class RecordingOwner : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    Sent sent{message, wparam, {}};
    if (message == UM_TXFORM_FONT_CHANGED && lparam != 0) sent.format = *FromParam<const FONT_INFO>(lparam);
    log.push_back(sent);
    return 0;
  }
  std::vector<Sent> log;
};

// The bar's controls. `onShow` runs inside every Show call, as a toolkit that reports its own
// selection changes would.
class RecordingControls : public TextFormatControlsI {
 public:
  void ShowFace(const std::string& face) override {
    shown.push_back("face " + face);
    if (onShow) onShow();
  }
  void ShowSize(const std::string& text) override {
    shown.push_back("size " + text);
    if (onShow) onShow();
  }
  void ShowColors(COLORREF text, bool background, COLORREF back) override {
    shown.push_back("colors " + std::to_string(text) + (background ? " on " : " none ") + std::to_string(back));
    if (onShow) onShow();
  }
  int ShowLineGap(int index) override {
    shown.push_back("line gap " + std::to_string(index));
    if (onShow) onShow();
    return index >= 0 && index <= 4 ? index : -1;
  }
  void ShowStyles(const std::vector<std::string>& names) override {
    std::string all = "styles";
    for (const std::string& name : names) all += " " + name;
    shown.push_back(all);
    if (onShow) onShow();
  }
  std::vector<std::string> shown;
  std::function<void()> onShow;
};

// A style that enables only what `enable` names (FONT_* bits as the bar reports them).
std::unique_ptr<StrStyleInfoC> Style(const std::string& name, int enable) {
  auto style = std::make_unique<StrStyleInfoC>();
  style->SetName(name);
  const int on = 1, off = 0;
  auto flag = [&](int bits) { return (enable & bits) ? &on : &off; };
  const std::string face = "Arial";
  const int size = 140, bold = 1, italic = 1, underline = 0, align = 2;
  const COLORREF color = RGB(200, 0, 0), back = RGB(0, 0, 120);
  style->SetFont(flag(FONT_FACE), &face);
  style->SetSize(flag(FONT_SIZE), &size);
  style->SetStyle(flag(FONT_BOLD), &bold, &italic, &underline);
  style->SetColor(flag(FONT_COLOR), &color);
  const int noBackground = 0;  // the style has a background colour
  style->SetBackColor(flag(FONT_BACK), &noBackground, &back);
  style->SetAlign(flag(FONT_ALIGN), &align);
  return style;
}

class TextFormatBar : public ::testing::Test {
 protected:
  TextFormatBar() : bar(defaults, [this](StyleTable& table) { LoadStyles(table); }) {
    bar.SetControls(&controls);
    bar.SetOwner(&owner);
  }
  // Styles name the default face, which comes from the font list: the project's fonts first.
  void SetUp() override { vt_test::UseProjectFonts(); }
  void LoadStyles(StyleTable& table) {
    ++loads;
    table.clear();
    table.push_back(Style("colour only", FONT_COLOR));
    table.push_back(Style("background", FONT_BACK));
    table.push_back(Style("face", FONT_FACE));
    table.push_back(Style("everything", FONT_FULL));
    auto transparent = Style("transparent", FONT_BACK);
    const int noBackground = 1;
    transparent->SetBackColor(nullptr, &noBackground, nullptr);
    table.push_back(std::move(transparent));
  }

  vt_test::SettingsSandbox settings{std::map<std::string, std::string>{}};
  CommFormC defaults;
  RecordingOwner owner;
  RecordingControls controls;
  int loads = 0;
  TextFormatBarControllerC bar;
};

TEST(FontSizeText, WholePointsRoundedHalfUp) {
  const struct {
    int tenths;
    const char* text;
  } rows[] = {{105, "11"}, {104, "10"}, {95, "10"}, {94, "9"}, {120, "12"}, {0, "0"}, {1000, "100"}};
  for (const auto& row : rows) EXPECT_EQ(FontSizeText(row.tenths), row.text) << row.tenths;
}

TEST(ChosenFontSize, ReadsWholePointsTimesTenAndZeroForWhatDoesNotRead) {
  const struct {
    const char* text;
    int tenths;
  } rows[] = {{"12", 120},  {" 12\t", 120}, {"10.5", 110}, {"10.4", 100}, {"", 0},
              {"   ", 0},   {"abc", 0},     {"1 2", 0},     {"12pt", 0},   {"999999999", 0}};
  for (const auto& row : rows) EXPECT_EQ(ChosenFontSize(row.text), row.tenths) << "'" << row.text << "'";
}

// Each choice in the bar: the mask and format it sends, and that the default text format takes the
// sent fields.
TEST_F(TextFormatBar, EachChoiceSendsItsMaskAndTheDefaultFormatFollows) {
  struct Row {
    const char* name;
    std::function<void()> choose;
    int mask;
    std::function<void(const FONT_INFO&)> check;
  };
  const Row rows[] = {
      {"size 12", [&] { bar.SizeChosen("12"); }, FONT_SIZE, [](const FONT_INFO& f) { EXPECT_EQ(f.size, 120); }},
      {"unreadable size", [&] { bar.SizeChosen("x"); }, FONT_SIZE, [](const FONT_INFO& f) { EXPECT_EQ(f.size, 0); }},
      {"face", [&] { bar.FaceChosen("Courier"); }, FONT_FACE,
       [](const FONT_INFO& f) { EXPECT_EQ(f.faceName, "Courier"); }},
      {"style with only a colour", [&] { bar.StyleChosen(0); }, FONT_COLOR,
       [](const FONT_INFO& f) { EXPECT_EQ(f.textColor, RGB(200, 0, 0)); }},
      {"style with a background colour", [&] { bar.StyleChosen(1); }, FONT_BACK,
       [](const FONT_INFO& f) {
         EXPECT_EQ(f.backFill, 1);
         EXPECT_EQ(f.backColor, RGB(0, 0, 120));
       }},
      {"style with a face", [&] { bar.StyleChosen(2); }, FONT_FACE,
       [](const FONT_INFO& f) { EXPECT_EQ(f.faceName, "Arial"); }},
      {"style with everything", [&] { bar.StyleChosen(3); },
       FONT_FACE | FONT_SIZE | FONT_BOLD | FONT_ITALIC | FONT_UNDERLINE | FONT_COLOR | FONT_BACK | FONT_ALIGN,
       [](const FONT_INFO& f) {
         EXPECT_EQ(f.size, 140);
         EXPECT_EQ(f.bold, 1);
         EXPECT_EQ(f.italic, 1);
         EXPECT_EQ(f.align, 2);
       }},
      {"style without background", [&] { bar.StyleChosen(4); }, FONT_BACK,
       [](const FONT_INFO& f) { EXPECT_EQ(f.backFill, 0); }},
      {"text colour", [&] { bar.TextColorChosen(RGB(1, 2, 3)); }, FONT_COLOR,
       [](const FONT_INFO& f) { EXPECT_EQ(f.textColor, RGB(1, 2, 3)); }},
      {"background colour", [&] { bar.BackColorChosen(false, RGB(4, 5, 6)); }, FONT_BACK,
       [](const FONT_INFO& f) {
         EXPECT_EQ(f.backFill, 1);
         EXPECT_EQ(f.backColor, RGB(4, 5, 6));
       }},
      {"background none", [&] { bar.BackColorChosen(true, 0xFFFFFF); }, FONT_BACK,
       [](const FONT_INFO& f) { EXPECT_EQ(f.backFill, 0); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    owner.log.clear();
    row.choose();
    ASSERT_EQ(owner.log.size(), 1u);
    EXPECT_EQ(owner.log[0].message, UM_TXFORM_FONT_CHANGED);
    EXPECT_EQ(owner.log[0].wparam, static_cast<std::uintptr_t>(row.mask));
    row.check(owner.log[0].format);
    FONT_INFO stored;
    defaults.GetFormat(&stored);
    EXPECT_EQ(stored.Compare(owner.log[0].format) & row.mask, 0) << "the default format took the fields";
  }
  // A style is read from the course each time it is chosen.
  EXPECT_EQ(loads, 5);
  // A style that is not in the table sends nothing.
  owner.log.clear();
  bar.StyleChosen(5);
  bar.StyleChosen(-1);
  EXPECT_TRUE(owner.log.empty());
}

TEST_F(TextFormatBar, AColourChoiceRefreshesTheColourButtons) {
  bar.BackColorChosen(true, 0xFFFFFF);
  ASSERT_FALSE(controls.shown.empty());
  EXPECT_EQ(controls.shown.back(), "colors 0 none 16777215");
  bar.BackColorChosen(false, RGB(0, 0, 255));
  EXPECT_EQ(controls.shown.back(), "colors 0 on " + std::to_string(RGB(0, 0, 255)));
}

TEST_F(TextFormatBar, LineSpacingStoresTheDefaultGapAndIsSentButNotWhileUpdating) {
  bar.LineGapChosen(3);
  EXPECT_EQ(defaults.GetLineGap(), 3);
  EXPECT_EQ(bar.lineGap(), 3);
  ASSERT_EQ(owner.log.size(), 1u);
  EXPECT_EQ(owner.log[0].message, UM_TXFORM_OPTION_CHANGED);
  EXPECT_EQ(owner.log[0].wparam, 3u);

  // Outside 0 to 4: nothing.
  owner.log.clear();
  for (int index : {-1, 5}) bar.LineGapChosen(index);
  EXPECT_TRUE(owner.log.empty());
  EXPECT_EQ(defaults.GetLineGap(), 3);

  // A selection that the toolkit reports while the bar shows a format is stored but not sent.
  controls.onShow = [&] { bar.LineGapChosen(1); };
  bar.UpdateControls();
  EXPECT_TRUE(owner.log.empty());
  EXPECT_EQ(defaults.GetLineGap(), 1);
}

// Showing a format sends nothing back, even when the toolkit reports every change the bar makes to
// its own controls; a format without mask, without format or without owner is not sent.
TEST_F(TextFormatBar, ShowingAFormatSendsNothingBack) {
  controls.onShow = [&] {
    EXPECT_TRUE(bar.updating());
    bar.SizeChosen("12");
    bar.FaceChosen("Courier");
    bar.StyleChosen(0);
  };
  FONT_INFO shown;
  shown.size = 105;
  shown.textColor = RGB(0, 128, 0);
  shown.backFill = 0;
  bar.ApplyFormat(FONT_SIZE | FONT_COLOR | FONT_BACK, shown);
  bar.UpdateControls();
  // Nor do those reports change the format the bar shows.
  EXPECT_EQ(bar.format().size, 105);
  EXPECT_EQ(bar.format().faceName, DefaultFontFaceName());
  EXPECT_EQ(bar.format().textColor, RGB(0, 128, 0));
  bar.SelectLineGap(2);
  bar.ResetFormat();
  bar.FillStyleCombo();
  EXPECT_TRUE(owner.log.empty());
  EXPECT_FALSE(bar.updating());


  controls.onShow = nullptr;
  bar.SendFormat(0, &bar.format());
  bar.SendFormat(FONT_SIZE, nullptr);
  EXPECT_TRUE(owner.log.empty());
  bar.SetOwner(nullptr);
  bar.SendFormat(FONT_SIZE, &bar.format());
  bar.SizeChosen("14");
  bar.LineGapChosen(2);
  EXPECT_TRUE(owner.log.empty());
}

TEST_F(TextFormatBar, AppliedFormatIsShownAndMaskedFieldsOnly) {
  FONT_INFO shown;
  shown.faceName = "Courier";
  shown.size = 105;
  shown.textColor = RGB(0, 128, 0);
  shown.backColor = RGB(9, 9, 9);
  bar.ApplyFormat(FONT_SIZE | FONT_COLOR, shown);
  EXPECT_EQ(bar.format().size, 105);
  EXPECT_EQ(bar.format().textColor, RGB(0, 128, 0));
  EXPECT_EQ(bar.format().faceName, DefaultFontFaceName());
  EXPECT_EQ(bar.format().backColor, 0xFFFFFFu);
  EXPECT_EQ(controls.shown, (std::vector<std::string>{"face " + DefaultFontFaceName(), "size 11",
                                                      "colors " + std::to_string(RGB(0, 128, 0)) + " on 16777215"}));
}

TEST_F(TextFormatBar, ResetFormatShowsTheDefaultFormatAndLineGap) {
  FONT_INFO stored;
  stored.size = 240;
  stored.faceName = "Courier";
  defaults.SetFormat(FONT_SIZE | FONT_FACE, stored);
  defaults.SetLineGap(4);
  FONT_INFO other;
  other.size = 80;
  bar.ApplyFormat(FONT_SIZE, other);
  controls.shown.clear();
  EXPECT_EQ(bar.ResetFormat(), 1);
  EXPECT_EQ(bar.format().size, 240);
  EXPECT_EQ(bar.format().faceName, "Courier");
  EXPECT_EQ(bar.lineGap(), 4);
  FONT_INFO d;
  defaults.GetFormat(&d);
  const std::string colors = "colors " + std::to_string(d.textColor) + (d.backFill ? " on " : " none ") +
                             std::to_string(d.backColor);
  EXPECT_EQ(controls.shown, (std::vector<std::string>{"face Courier", "size 24", colors, "line gap 4"}));
}

TEST_F(TextFormatBar, StyleComboTakesTheCoursesStyleNames) {
  EXPECT_EQ(bar.FillStyleCombo(), 5);
  EXPECT_EQ(controls.shown.back(), "styles colour only background face everything transparent");
}

// The hub's private message for resetting the bar: the registered bar resets, 0 without one.
class ControllerBar : public TextFormatBarI {
 public:
  explicit ControllerBar(TextFormatBarControllerC& bar) : bar_(bar) {}
  int FillStyleCombo() override { return bar_.FillStyleCombo(); }
  void ApplyFormat(const FONT_INFO& format, unsigned mask) override { bar_.ApplyFormat(mask, format); }
  int SelectLineGap(int index) override { return bar_.SelectLineGap(index); }
  int ResetFormat() override { return bar_.ResetFormat(); }

 private:
  TextFormatBarControllerC& bar_;
};

TEST_F(TextFormatBar, TheResetMessageResetsTheRegisteredBar) {
  ControllerBar adapter(bar);
  MainMessageHubC hub;
  std::intptr_t result = -1;
  ASSERT_TRUE(hub.Handle(UM_TXFORM_RESET, 0, 0, &result));
  EXPECT_EQ(result, 0);

  hub.SetTextFormatBar(&adapter);
  FONT_INFO other;
  other.size = 80;
  bar.ApplyFormat(FONT_SIZE, other);
  defaults.SetLineGap(2);
  ASSERT_TRUE(hub.Handle(UM_TXFORM_RESET, 0, 0, &result));
  EXPECT_EQ(result, 1);
  EXPECT_EQ(bar.format().size, 105);
  EXPECT_EQ(bar.lineGap(), 2);
  EXPECT_TRUE(owner.log.empty());
}

TEST(VariableList, RowsSelectionAndTheClearButton) {
  const struct {
    const char* value;
    int selected;
    bool clear;
  } rows[] = {{"TIM", 2, true}, {"q01", 5, true}, {"TFC", -1, true}, {"", -1, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.value);
    const VariableListC list = MakeVariableList(row.value);
    ASSERT_GT(list.rows.size(), 6u);
    ASSERT_EQ(list.rows.size(), list.codes.size());
    EXPECT_EQ(list.rows[0], "SCR  " + Sjis("累計得点"));
    EXPECT_EQ(list.codes[0], "SCR");
    EXPECT_EQ(list.rows[5], "Q01  " + Sjis("目標-1 問題数"));
    EXPECT_EQ(list.codes[5], "Q01");
    EXPECT_EQ(list.selected, row.selected);
    EXPECT_EQ(list.clearButton, row.clear);
  }
  EXPECT_EQ(VariableClearValue(), Sjis("設定解除"));
}

// Every pixel of a 48 x 16 picture after painting the cell at x 16: `expected` gives the colour of
// each pixel (the picture starts grey).
void ExpectPixels(const platform::gfx::Bitmap& picture, const std::function<COLORREF(int, int)>& expected) {
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      ASSERT_EQ(picture.GetPixel(x, y), expected(x, y)) << "pixel " << x << "," << y;
}

constexpr COLORREF kGrey = RGB(128, 128, 128);

std::unique_ptr<platform::gfx::Bitmap> GreyPicture() {
  auto picture = platform::gfx::Bitmap::Create(48, 16);
  picture->Fill(kGrey);
  return picture;
}

bool Inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

TEST(ColorCells, LineAndFillCellsOfTheDrawingBar) {
  auto picture = GreyPicture();
  const COLORREF line = RGB(255, 0, 0), fill = RGB(0, 0, 255);
  PaintLineFillCell(*picture, 16, line, fill);
  ExpectPixels(*picture, [&](int x, int y) {
    if (Inside(x, y, 18, 1, 30, 7)) return line;
    if (Inside(x, y, 18, 7, 30, 14)) return fill;
    return kGrey;
  });
}

TEST(ColorCells, TextColourCellAndTheFramedCrossedNoneCell) {
  auto picture = GreyPicture();
  const COLORREF color = RGB(0, 160, 0);
  PaintTextColorCell(*picture, 16, color, false);
  ExpectPixels(*picture, [&](int x, int y) { return Inside(x, y, 18, 1, 30, 14) ? color : kGrey; });

  picture = GreyPicture();
  PaintTextColorCell(*picture, 16, color, true);
  // The frame: the cell's border pixels; inside, white but for the diagonal from the top-right to
  // the bottom-left corner.
  int diagonal = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 48; ++x) {
      SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
      const COLORREF got = picture->GetPixel(x, y);
      if (!Inside(x, y, 18, 1, 30, 14)) {
        EXPECT_EQ(got, kGrey);
      } else if (x == 18 || x == 29 || y == 1 || y == 13) {
        EXPECT_EQ(got, 0u);
      } else if (got == 0) {
        ++diagonal;
        // Near the line from (29, 1) to (18, 13).
        const int expectedX = 29 - (y - 1) * 11 / 12;
        EXPECT_LE(std::abs(x - expectedX), 1);
      } else {
        EXPECT_EQ(got, 0xFFFFFFu);
      }
    }
  // One diagonal pixel on every inner row but those that meet the frame.
  EXPECT_GE(diagonal, 10);
  EXPECT_EQ(picture->GetPixel(29, 1), 0u);
  EXPECT_EQ(picture->GetPixel(18, 13), 0u);
  EXPECT_EQ(picture->GetPixel(24, 7), 0u);
}

}  // namespace
