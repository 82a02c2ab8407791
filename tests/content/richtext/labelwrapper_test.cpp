// The choice labels of question pages broken into lines by the rich-text layout: where the lines
// break at a width, and that the label's font is what the layout measures.
#include "content/richtext/labelwrapper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/richtext/docmeasure.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "tests/content/richtext/doc_fixtures.h"

using platform::text::Sjis;

namespace {

// Every single-byte character is a tenth of the font's size wide (in tenths of a point), a
// double-byte one twice that; the fonts it was given are kept.
class SizedMeasurer : public DocMeasurerC {
 public:
  int TextWidth(const VCoordC&, const std::string& text, const FONT_INFO& font) const override {
    fonts.push_back(font);
    int w = 0;
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) w += Width(text, i, font);
    return w;
  }
  void CharWidths(const VCoordC&, const std::string& text, const FONT_INFO& font,
                  std::vector<int>& widths) const override {
    fonts.push_back(font);
    widths.clear();
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) widths.push_back(Width(text, i, font));
  }
  int ScrollBarWidth() const override { return 17; }
  mutable std::vector<FONT_INFO> fonts;

 private:
  static int Width(const std::string& text, std::size_t i, const FONT_INFO& font) {
    return (CharSizeAt(text, i) == 2 ? 2 : 1) * font.size / 10;
  }
};

}  // namespace

// 10 pixels a single-byte character, 20 a double-byte one.
TEST(RichTextLabelWrapper, BreaksLinesAtTheWidth) {
  struct Case {
    const char* name;
    std::string text;
    int width;
    StringList lines;
  } cases[] = {
      {"single-byte", "abcdefghij", 60, {"abcdef", "ghij"}},
      {"double-byte", Sjis("あいうえ"), 60, {Sjis("あいう"), Sjis("え")}},
      {"mixed", Sjis("abあいcd"), 50, {Sjis("abあ"), Sjis("いcd")}},
      {"fits", "abcdef", 60, {"abcdef"}},
      {"no width", "abcdefghijklmnopqrstuvwxyz", 0, {"abcdefghijklmnopqrstuvwxyz"}},
  };
  vt_test::FixedMeasurer measurer;
  const RichTextLabelWrapperC wrapper(&measurer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(wrapper.WrapLabel(c.text, FONT_INFO(), c.width), c.lines);
  }
}

// The label is laid out in the font it is given, without its underline.
TEST(RichTextLabelWrapper, MeasuresInTheLabelsFont) {
  SizedMeasurer measurer;
  const RichTextLabelWrapperC wrapper(&measurer);
  FONT_INFO font;
  font.faceName = "Label Face";
  font.underline = 1;
  font.size = 100;
  EXPECT_EQ(wrapper.WrapLabel("abcdefghij", font, 60), (StringList{"abcdef", "ghij"}));
  font.size = 200;
  EXPECT_EQ(wrapper.WrapLabel("abcdefghij", font, 60), (StringList{"abc", "def", "ghi", "j"}));
  ASSERT_FALSE(measurer.fonts.empty());
  for (const FONT_INFO& seen : measurer.fonts) {
    EXPECT_EQ(seen.faceName, "Label Face");
    EXPECT_EQ(seen.underline, 0);
  }
}
