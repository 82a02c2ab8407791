// The ruby dialog's label and the message-area dialog's rules: the [MsgFont] start values and
// their round trip, and what the size edit, the size list and the slider do to the size.
#include <gtest/gtest.h>

#include "core/appprofile.h"
#include "platform/text/cp932.h"
#include "screenedit/dlgbase.h"
#include "screenedit/msgarea.h"
#include "screenedit/ruby.h"
#include "tests/support/settings_sandbox.h"

namespace {

using platform::text::Sjis;

// The split is by character and not by byte. "「」" is four bytes in code page 932, so the base goes
// in after the second byte, while a half-width katakana is one byte and the base goes in after the
// first. A wrong length would cut a double-byte character in two.
TEST(RubyLabel, TheBaseTextGoesAfterTheLabelsFirstCharacter) {
  // A label that ends inside its first character, such as a lone lead byte, counts as one whole
  // character. Its literals are written in two pieces because a and b are hex digits and would be
  // read as part of the \x82 escape.
  struct Case {
    const char* name;
    std::string label, base, expected;
  } cases[] = {
      {"double-byte brackets", Sjis("「」"), Sjis("漢字"), Sjis("「漢字」")},
      {"single-byte brackets", "[]", Sjis("漢字"), Sjis("[漢字]")},
      {"a base beginning and ending double-byte", Sjis("「」"), Sjis("字ab字"), Sjis("「字ab字」")},
      {"half-width katakana label (single-byte)", Sjis("ｱｲ"), "x", Sjis("ｱxｲ")},
      {"an empty label shows the base alone", "", Sjis("漢字"), Sjis("漢字")},
      {"an empty base keeps the label", Sjis("「」"), "", Sjis("「」")},
      {"a label of one character", Sjis("「"), "ab", Sjis("「ab")},
      {"a lone lead byte", "\x82", "ab", "\x82" "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RubyLabel(c.label, c.base), c.expected);
  }
}

// Sizes are whole numbers of tenths of a point, so "10.5" is 105 and the limits of 8 and 1000
// points are 80 and 10000. The edit, the list, the slider and OK each treat text or positions
// outside these limits in their own way.
TEST(MessageAreaSize, TheEditTheListAndTheSliderKeepToTheirRules) {
  // The text is rewritten just where the limits changed the size. Full-width digits are read as
  // 120 and stay as typed. Where `reads` is false there is no change at all, and the row's size is
  // not looked at.
  struct Leave {
    const char* name;
    std::string text;
    bool reads;
    int size;
    const char* rewritten;  // null: the text stays
  } leaves[] = {
      {"5 is raised to the minimum", "5", true, 80, "8"},
      {"10.5 stays", "10.5", true, 105, nullptr},
      {"full-width digits", Sjis("１２"), true, 120, nullptr},
      {"beyond the maximum", "2000", true, 10000, "1000"},
      {"a tenth below the minimum", "7.5", true, 80, "8"},
      {"empty", "", false, 0, nullptr},
      {"not a number", "abc", false, 0, nullptr},
  };
  for (const Leave& c : leaves) {
    SCOPED_TRACE(c.name);
    const std::optional<MsgSizeChangeC> change = LeaveMsgSizeEdit(c.text);
    // This must stop the test on a mismatch, because the lines below read the optional's value.
    ASSERT_EQ(change.has_value(), c.reads);
    if (!change) continue;
    EXPECT_EQ(change->size, c.size);
    EXPECT_EQ(change->text.has_value(), c.rewritten != nullptr);
    if (c.rewritten) {
      EXPECT_EQ(*change->text, c.rewritten);
    }
  }
  // A list entry gives a size in each of these rows, unlike the edit: "x" does not read and counts
  // as the minimum. Spaces around a number are accepted without rewriting it, and a number too
  // long for an int ends at 10000 instead of wrapping round.
  struct Entry {
    const char* text;
    int size;
    const char* rewritten;
  } entries[] = {{"10", 100, nullptr}, {" 72 ", 720, nullptr}, {"7", 80, "8"},         {"5000", 10000, "1000"},
                 {"x", 80, "8"},       {"-3", 80, "8"},        {"99999999999999", 10000, "1000"}};
  for (const Entry& c : entries) {
    SCOPED_TRACE(c.text);
    const MsgSizeChangeC change = ChooseMsgSizeEntry(c.text);
    EXPECT_EQ(change.size, c.size);
    EXPECT_EQ(change.text.has_value(), c.rewritten != nullptr);
    if (c.rewritten) {
      EXPECT_EQ(*change.text, c.rewritten);
    }
  }
  // The slider's position is the size in tenths. Its lower limit is 1 and not the 80 of the edit,
  // so 0 and -5 both give "0.1". The text leaves out a zero tenth: 120 becomes "12".
  struct Slider {
    int pos, size;
    const char* text;
  } sliders[] = {{105, 105, "10.5"}, {120, 120, "12"}, {0, 1, "0.1"}, {-5, 1, "0.1"}};
  for (const Slider& c : sliders) {
    SCOPED_TRACE(c.pos);
    const MsgSizeChangeC change = MsgSizeFromSlider(c.pos);
    EXPECT_EQ(change.size, c.size);
    ASSERT_TRUE(change.text.has_value());
    EXPECT_EQ(*change.text, c.text);
  }
  // OK reads the text without clamping and keeps the size when the text does not read.
  EXPECT_EQ(MsgSizeAtOk("10.5", 80), 105);
  // 5 points come back as 50 although the edit would have raised them to 80.
  EXPECT_EQ(MsgSizeAtOk("5", 120), 50);
  EXPECT_EQ(MsgSizeAtOk("", 120), 120);
  EXPECT_EQ(MsgSizeAtOk("big", 120), 120);
  // One tenth outside either limit comes back to that limit.
  EXPECT_EQ(ClampMsgSize(79), 80);
  EXPECT_EQ(ClampMsgSize(10001), 10000);
  EXPECT_EQ(MsgSizeText(105), "10.5");
}

TEST(MessageAreaSize, OnlyAColourOfTheTableIsSelected) {
  EXPECT_EQ(MsgColorRow(TextColorRow(0).color), 0);
  EXPECT_EQ(MsgColorRow(TextColorRow(9).color), 9);
  // A colour has to match a table entry exactly; one that is not there gives -1 and not the
  // nearest row.
  EXPECT_EQ(MsgColorRow(RGB(250, 5, 5)), -1);
}

// Each key falls back by itself: a size that does not read gives 105, and a missing colour or face
// gives 0 or ＭＳ ゴシック, whatever the other keys hold. "12.5" is stored as 125 tenths and "9" as 90.
TEST(MessageAreaProfile, StartValuesComeFromMsgFont) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, std::string>> keys;
    int size;
    COLORREF color;
    std::string face;
  } cases[] = {
      {"no keys", {}, 105, 0, Sjis("ＭＳ ゴシック")},
      {"every key", {{"FontSize", "12.5"}, {"FontColor", "255"}, {"FaceName", Sjis("ＭＳ 明朝")}}, 125, 255,
       Sjis("ＭＳ 明朝")},
      {"a size that is not a number", {{"FontSize", "large"}}, 105, 0, Sjis("ＭＳ ゴシック")},
      {"whole points", {{"FontSize", "9"}}, 90, 0, Sjis("ＭＳ ゴシック")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The row after "every key" expects the default face and colour again, so each row needs a
    // profile without the keys of the row before.
    vt_test::SettingsSandbox sandbox({});
    for (const auto& [key, value] : c.keys) ASSERT_TRUE(WriteProfileString("MsgFont", key, value));
    const FONT_INFO font = LoadMsgFont();
    EXPECT_EQ(font.size, c.size);
    EXPECT_EQ(font.textColor, c.color);
    EXPECT_EQ(font.faceName, c.face);
    EXPECT_EQ(font.bold + font.italic + font.underline + font.vertical + font.lineGap + font.align, 0);
    EXPECT_EQ(font.backFill, 1);
    EXPECT_EQ(font.backColor, 0xFFFFFFu);
  }
}

// The size passes through text on its way to the profile and back, so the tenth must survive both
// conversions. 7205 checks this with a longer whole part, 720.5.
TEST(MessageAreaProfile, ASavedFontComesBackWithItsTenths) {
  for (int size : {105, 100, 80, 125, 7205}) {
    SCOPED_TRACE(size);
    vt_test::SettingsSandbox sandbox({});
    FONT_INFO font;
    font.size = size;
    font.textColor = RGB(1, 2, 3);
    font.faceName = Sjis("ＭＳ 明朝");
    ASSERT_TRUE(SaveMsgFont(font));
    const FONT_INFO back = LoadMsgFont();
    EXPECT_EQ(back.size, size);
    EXPECT_EQ(back.textColor, RGB(1, 2, 3));
    EXPECT_EQ(back.faceName, Sjis("ＭＳ 明朝"));
  }
  vt_test::SettingsSandbox sandbox({});
  FONT_INFO font;
  font.size = 105;
  ASSERT_TRUE(SaveMsgFont(font));
  // The profile's text has its tenth even when that is zero, so 100 is saved as "10.0", while the
  // slider's text for a whole size leaves it out.
  EXPECT_EQ(GetProfileString("MsgFont", "FontSize", ""), "10.5");
  font.size = 100;
  ASSERT_TRUE(SaveMsgFont(font));
  EXPECT_EQ(GetProfileString("MsgFont", "FontSize", ""), "10.0");
}

TEST(MessageAreaProfile, WithoutAProfileNothingIsSaved) {
  SetProfilePath("");
  // The failed save is reported by the return value, and a load still gives the start size of 105.
  EXPECT_FALSE(SaveMsgFont(FONT_INFO()));
  EXPECT_EQ(LoadMsgFont().size, 105);
}

}  // namespace
