// The text style dialogs' rules: naming added and copied styles, which controls the style count
// allows, what deleting selects, the format area's texts, the size texts and their reading, and
// the detail dialog's OK.
#include "screenedit/textstyle.h"

#include <gtest/gtest.h>

#include "core/fontlist.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "tests/support/gfx_support.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// A new style takes the default face from the installed-font list: the project's font mapping is
// loaded before any test of the program uses fonts.
class ProjectFonts : public testing::Environment {
 public:
  // The framework calls SetUp once the run has started and before the first test, so the mapping
  // is in place for them.
  void SetUp() override { vt_test::UseProjectFonts(); }
};
// The initialiser registers the environment before the run starts. The framework takes ownership
// of the pointer, so nothing here may delete it.
testing::Environment* const kProjectFonts = testing::AddGlobalTestEnvironment(new ProjectFonts);

// A course of its own with an empty style table, current while the object lives.
class StyleCourse {
 public:
  // The folder has to exist before the file is written, and the file before the material manager
  // is pointed at it. A constructor cannot use ASSERT_TRUE, which returns from the function, so a
  // failure is recorded and the test goes on.
  StyleCourse() {
    std::filesystem::create_directories(dir_ / "Course1");
    vt_test::WriteFileBytes(dir_ / "Course1" / "course.cap", "[COMMON]\r\nCOURSE=x\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir_ / "Course1" / "course.cap")));
  }
  // The material manager is shared by the whole program. Clearing its course keeps this one from
  // leaking into later tests, and it happens before dir_ is destroyed, because members go after
  // the destructor body.
  ~StyleCourse() { GetMaterialMan().SetCourseFolder(""); }

 private:
  vt_test::TempDir dir_;
};

// Builds a table in the given order. The table owns its records through unique pointers, so it can
// be moved but not copied.
StyleTable Named(std::initializer_list<const char*> names) {
  StyleTable table;
  for (const char* name : names) {
    table.push_back(std::make_unique<StrStyleInfoC>());
    table.back()->SetName(name);
  }
  return table;
}

// Gives the names in table order, so a test can compare content and order without looking at
// record addresses.
std::vector<std::string> NamesOf(const StyleTable& table) {
  std::vector<std::string> names;
  for (const auto& style : table) names.push_back(style->GetName());
  return names;
}

// The number for an added style starts at the style count plus one, not at 1: with the single
// style Style2 the search begins at Style2, finds it taken and gives Style3, although Style1 is
// free. A copy starts at 2 after the full source name, so copying A2 gives A22. Adding ignores
// case when it looks for a clash, copying does not.
TEST(TextStyleNames, AddedAndCopiedStylesTakeTheFirstFreeName) {
  StyleCourse course;
  struct Case {
    const char* name;
    // The array behind this list lives as long as cases because Case is an aggregate initialised
    // with braces. With a constructor added to Case, the list would dangle by the time the loop
    // reads it.
    std::initializer_list<const char*> styles;
    int copyFrom;  // -1: add
    const char* expected;
  } cases[] = {
      {"adding with one style named Style2", {"Style2"}, -1, "Style3"},
      {"adding skips names taken in another case", {"a", "STYLE3"}, -1, "Style4"},
      {"adding to an empty table", {}, -1, "Style1"},
      {"copying A while A2 exists", {"A", "A2"}, 0, "A3"},
      {"copying starts at 2", {"A", "B"}, 0, "A2"},
      {"copying tells case apart", {"A", "a2"}, 0, "A2"},
      {"copying a copy appends again", {"A", "A2"}, 1, "A22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleListModelC model;
    model.SetStyles(Named(c.styles));
    if (c.copyFrom < 0) {
      StrStyleInfoC style;
      // NewStyle hands the prepared record back through its argument, so the name is read from
      // style and not from the table.
      ASSERT_TRUE(model.NewStyle(style));
      EXPECT_EQ(style.GetName(), c.expected);
    } else {
      // CopySelected works on the selection, so the source must be selected first. The copy goes
      // to the end of the table and becomes the selected style.
      model.Select(c.copyFrom);
      ASSERT_TRUE(model.CopySelected());
      EXPECT_EQ(model.selection(), model.count() - 1);
      EXPECT_EQ(model.selected()->GetName(), c.expected);
    }
  }
}

// Relies on no course being current, which is why StyleCourse clears its course on destruction.
// NewStyle still succeeds, and the name "old" shows that it empties the name instead of leaving it
// as it was.
TEST(TextStyleNames, WithoutACourseAnAddedStyleHasNoName) {
  StyleListModelC model;
  model.SetStyles(Named({"Style2"}));
  StrStyleInfoC style;
  style.SetName("old");
  ASSERT_TRUE(model.NewStyle(style));
  EXPECT_EQ(style.GetName(), "");
}

TEST(TextStyleNames, ACopyNameTriesAtMostOneCandidatePerStyle) {
  // Two styles allow the candidates A2 and A3 only; the last one tried is given when both are
  // taken (a table that cannot come from the dialog, which never fills every candidate).
  EXPECT_EQ(CopyStyleName(Named({"A2", "A3"}), "A"), "A3");
  // A2 is taken and A3 is free, so here the same text is a real find and not the last candidate
  // given up on.
  EXPECT_EQ(CopyStyleName(Named({"A2", "X"}), "A"), "A3");
  // With no styles there are no candidates to try, and the result stays empty.
  EXPECT_EQ(CopyStyleName(Named({}), "A"), "");
}

TEST(TextStyleList, TheCountDecidesWhichControlsCanBeUsed) {
  // The counts sit on both sides of each limit: the list and copying need at least one style,
  // while adding and copying stop at ten.
  struct Case {
    int count;
    bool list, add, copy;
  } cases[] = {{0, false, true, false}, {1, true, true, true}, {9, true, true, true}, {10, true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    const StyleControlStatesC states = StyleControlStates(c.count);
    EXPECT_EQ(states.list, c.list);
    EXPECT_EQ(states.add, c.add);
    EXPECT_EQ(states.copy, c.copy);
  }
  // At 10 styles neither adding nor copying changes the list.
  StyleCourse course;
  StyleListModelC model;
  // SetStyles selects the first style of a fresh model, so the refused copy below comes from the
  // full table and not from a missing selection.
  model.SetStyles(Named({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
  StrStyleInfoC style;
  EXPECT_FALSE(model.NewStyle(style));
  EXPECT_FALSE(model.Append(style));
  EXPECT_FALSE(model.CopySelected());
  EXPECT_EQ(model.count(), 10);
}

// The selection index stays put while the later styles move down: deleting b at 1 from a, b, c
// leaves 1, now c. Deleting c at 2 leaves two styles, so the index drops to 1. Deleting the only
// style gives -1.
TEST(TextStyleList, DeletingSelectsTheSameIndexOrTheNewLast) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> styles;
    int selected;
    std::vector<std::string> left;
    int selection;
  } cases[] = {
      {"the last of three", {"a", "b", "c"}, 2, {"a", "b"}, 1},
      {"the first of three", {"a", "b", "c"}, 0, {"b", "c"}, 0},
      {"the middle of three", {"a", "b", "c"}, 1, {"a", "c"}, 1},
      {"the only style", {"a"}, 0, {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StyleListModelC model;
    model.SetStyles(Named(c.styles));
    model.Select(c.selected);
    EXPECT_TRUE(model.DeleteSelected());
    EXPECT_EQ(NamesOf(model.styles()), c.left);
    EXPECT_EQ(model.selection(), c.selection);
  }
  // A model without styles has no selected record, so selected() is null and callers must check it
  // before use.
  StyleListModelC empty;
  EXPECT_EQ(empty.selection(), -1);
  EXPECT_FALSE(empty.DeleteSelected());
  EXPECT_EQ(empty.selected(), nullptr);
}

TEST(TextStyleList, TheDialogWorksOnCopiesOfTheCallersStyles) {
  StyleTable caller = Named({"a", "b"});
  StyleListModelC model;
  model.SetStyles(caller);
  EXPECT_EQ(model.selection(), 0);
  // ToggleAttribute flips the enable flag of the selected style. Size on the first style is
  // flipped once, Align on the second twice and Background once, so the flags expected after
  // GetStyles are 0, 1 and 0.
  model.ToggleAttribute(StyleAttribute::Size);
  model.Select(1);
  model.ToggleAttribute(StyleAttribute::Align);
  model.ToggleAttribute(StyleAttribute::Align);
  model.ToggleAttribute(StyleAttribute::Background);
  // The caller's records did not change.
  int enabled = 0;
  // The style getters and setters take pointers, with null for a value that is not wanted. The
  // flag is still 1, as in a new style.
  caller[0]->GetSize(&enabled, nullptr);
  EXPECT_EQ(enabled, 1);
  // Kept for comparing addresses. GetStyles replaces the caller's records, so this pointer must
  // not be dereferenced after it.
  const StrStyleInfoC* first = caller[0].get();
  model.GetStyles(caller);
  ASSERT_EQ(caller.size(), 2u);
  EXPECT_NE(caller[0].get(), first);
  caller[0]->GetSize(&enabled, nullptr);
  EXPECT_EQ(enabled, 0);
  caller[1]->GetAlign(&enabled, nullptr);
  EXPECT_EQ(enabled, 1);
  caller[1]->GetBackColor(&enabled, nullptr, nullptr);
  EXPECT_EQ(enabled, 0);
  // Handing the working copy to itself keeps it.
  model.SetStyles(model.styles());
  // The source was the very table being replaced, so clearing it before copying would have lost
  // the styles. The selection also stays at 1 instead of going back to the first style.
  EXPECT_EQ(NamesOf(model.styles()), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(model.selection(), 1);
  // Replacing keeps the selection; the selected style takes every field.
  StrStyleInfoC replacement;
  replacement.SetName("c");
  // Sizes are held in tenths of a point, so this is 24 points.
  const int size = 240;
  replacement.SetSize(nullptr, &size);
  EXPECT_TRUE(model.ReplaceSelected(replacement));
  EXPECT_EQ(model.selection(), 1);
  EXPECT_EQ(NamesOf(model.styles()), (std::vector<std::string>{"a", "c"}));
  int shown = 0;
  model.selected()->GetSize(nullptr, &shown);
  EXPECT_EQ(shown, 240);
}

TEST(TextStyleTexts, SizesShowTheirTenthsAndReadBack) {
  // A whole number of points is written without a decimal: 100 gives "10". For -5 the whole part
  // is 0 and carries no sign, so the minus must be written separately to get "-0.5".
  struct Case {
    int tenths;
    const char* text;
  } shown[] = {{105, "10.5"}, {100, "10"}, {80, "8"}, {5, "0.5"}, {0, "0"}, {-5, "-0.5"}, {-120, "-12"}, {7205, "720.5"}};
  for (const Case& c : shown) {
    SCOPED_TRACE(c.tenths);
    EXPECT_EQ(StyleSizeText(c.tenths), c.text);
    int back = 0;
    ASSERT_TRUE(ParseStyleSize(c.text, back));
    EXPECT_EQ(back, c.tenths);
  }
  // Reading rounds to the nearest tenth: 10.54 becomes 105 and 10.55 becomes 106. The whole text
  // must be a number, so "12pt" is refused instead of being read as 12.
  struct Read {
    const char* text;
    bool ok;
    int tenths;
  } read[] = {{"12.5", true, 125}, {"12", true, 120}, {"10.54", true, 105}, {"10.55", true, 106}, {"", false, -1},
              {"abc", false, -1}, {"12pt", false, -1}, {"1.2.3", false, -1}};
  for (const Read& r : read) {
    SCOPED_TRACE(r.text);
    // A refused text must leave the output alone, which the -1 shows.
    int tenths = -1;
    EXPECT_EQ(ParseStyleSize(r.text, tenths), r.ok);
    EXPECT_EQ(tenths, r.tenths);
  }
}

TEST(TextStyleTexts, StyleAndAlignmentWords) {
  // The words come in the fixed order bold, italic, underline, with the separator just between two
  // words, so a single word has none and no flags give an empty text.
  struct Words {
    int bold, italic, underline;
    const char* text;
  } words[] = {{0, 0, 0, ""},       {1, 0, 0, "太"},       {0, 1, 0, "斜"},      {0, 0, 1, "線"},
               {1, 1, 0, "太、斜"}, {0, 1, 1, "斜、線"}, {1, 0, 1, "太、線"}, {1, 1, 1, "太、斜、線"}};
  for (const Words& w : words) {
    SCOPED_TRACE(w.text);
    EXPECT_EQ(StyleWordsText(w.bold, w.italic, w.underline), Sjis(w.text));
  }
  // Values outside 0 to 2 fall back to left, for the text and for the choice index alike, as 3 and
  // -1 show.
  struct Align {
    int align;
    const char* text;
    int choice;
  } aligns[] = {{0, "左寄せ", 0}, {1, "中央揃え", 1}, {2, "右寄せ", 2}, {3, "左寄せ", 0}, {-1, "左寄せ", 0}};
  for (const Align& a : aligns) {
    SCOPED_TRACE(a.align);
    EXPECT_EQ(AlignmentText(a.align), Sjis(a.text));
    EXPECT_EQ(AlignmentChoiceFor(a.align), a.choice);
  }
  // Stops the test if the size is wrong, since the loop below would otherwise index past the end.
  ASSERT_EQ(AlignmentChoices().size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AlignmentChoices()[i], AlignmentText(i));
  EXPECT_EQ(StyleDetailTitle(1), Sjis("新しいｽﾀｲﾙの作成"));
  EXPECT_EQ(StyleDetailTitle(0), Sjis("ｽﾀｲﾙの編集"));
}

TEST(TextStyleTexts, TheFormatAreaShowsTheSelectedStyle) {
  StrStyleInfoC style;
  const std::string face = Sjis("ＭＳ 明朝");
  const int off = 0, on = 1, size = 105, align = 1;
  // Passing a flag and a face switches the font off but still stores the face. Where the flag is
  // null, as for the size, the attribute keeps the enabled state of a new style.
  style.SetFont(&off, &face);
  style.SetSize(nullptr, &size);
  style.SetStyle(nullptr, &on, &off, &on);
  style.SetBackColor(&off, nullptr, nullptr);
  style.SetAlign(nullptr, &align);
  const StyleFormatViewC view = DescribeStyle(&style);
  // The two false entries are the font and the background, switched off above. The text colour was
  // not touched and is on by default.
  const bool enabled[] = {false, true, true, true, false, true};
  for (int i = 0; i < kStyleAttributeCount; ++i) EXPECT_EQ(view.enabled[i], enabled[i]) << i;
  // The face is shown although the font attribute is off: the flag does not blank the text.
  EXPECT_EQ(view.face, face);
  EXPECT_EQ(view.size, "10.5");
  EXPECT_EQ(view.words, Sjis("太、線"));
  EXPECT_EQ(view.align, Sjis("中央揃え"));

  // A null style is allowed and stands for no selection: no box is ticked and the texts are empty.
  const StyleFormatViewC none = DescribeStyle(nullptr);
  for (bool box : none.enabled) EXPECT_FALSE(box);
  EXPECT_EQ(none.face + none.size + none.words + none.align, "");
}

TEST(TextStyleTexts, TheColourBoxesShowTheColoursOrNoBackground) {
  StrStyleInfoC style;
  const COLORREF red = RGB(255, 0, 0), green = RGB(0, 255, 0), face = RGB(212, 208, 200);
  // These are values for the "no background" flag, so 1 means there is none and 0 means the colour
  // counts.
  const int none = 1, some = 0;
  style.SetColor(nullptr, &red);
  // Green is stored together with the flag that hides it, so the white expected below cannot be
  // the stored colour.
  style.SetBackColor(nullptr, &none, &green);
  struct Case {
    const char* name;
    // The swatches are computed while the array is built, so the change to style after the loop
    // does not reach them and needs fresh calls.
    StyleSwatchC swatch;
    COLORREF fill;
    bool diagonal;
  } cases[] = {
      {"text colour", TextColorSwatch(&style, face), red, false},
      {"no background is white with a diagonal", BackColorSwatch(&style, face), 0xFFFFFF, true},
      {"no style: text", TextColorSwatch(nullptr, face), face, false},
      {"no style: background", BackColorSwatch(nullptr, face), face, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.swatch.fill, c.fill);
    EXPECT_EQ(c.swatch.diagonal, c.diagonal);
  }
  // Clears the flag and passes null for the colour. Green appearing now shows that it was kept
  // while hidden.
  style.SetBackColor(nullptr, &some, nullptr);
  EXPECT_EQ(BackColorSwatch(&style, face).fill, green);
  EXPECT_FALSE(BackColorSwatch(&style, face).diagonal);
}

// OK works in steps: the name is checked and stored, then the face, then the size is checked and
// stored, then the rest. An empty name therefore changes nothing, while a bad size leaves the new
// name and face in place with the old size of 105, bold 0 and align 0.
TEST(TextStyleDetail, OkStoresInItsOrderAndRefusesAMissingNameOrSize) {
  const std::string face = Sjis("ＭＳ 明朝");
  struct Case {
    const char* name;
    StyleDetailInputC input;
    StyleDetailResult result;
    const char* message;
    std::string storedName, storedFace;
    int size, bold, align;
  } cases[] = {
      {"everything given", {"title", face, "12.5", 1, 0, 1, 2}, StyleDetailResult::Ok, "", "title", face, 125, 1, 2},
      {"an empty name stores nothing", {"", face, "12", 1, 0, 0, 1}, StyleDetailResult::NoName,
       "ｽﾀｲﾙ名を入力してください", "old", "start", 105, 0, 0},
      {"no face chosen keeps the face", {"t", "", "9", 0, 0, 0, 0}, StyleDetailResult::Ok, "", "t", "start", 90, 0, 0},
      {"an empty size keeps name and face", {"t", face, "", 1, 1, 1, 2}, StyleDetailResult::NoSize,
       "文字ｻｲｽﾞを入力してください", "t", face, 105, 0, 0},
      {"a word for a size", {"t", face, "big", 1, 1, 1, 2}, StyleDetailResult::NoSize,
       "文字ｻｲｽﾞを入力してください", "t", face, 105, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrStyleInfoC style;
    // The name and face are set to recognisable values so that a field left alone can be told from
    // one that was stored. The size is not set, so 105 is that of a new style.
    style.SetName("old");
    const std::string start = "start";
    style.SetFont(nullptr, &start);
    const int off = 0;
    // Switches the colour off, against its default, so that an OK which turned it on again would
    // be noticed.
    style.SetColor(&off, nullptr);
    EXPECT_EQ(AcceptStyleDetail(c.input, style), c.result);
    EXPECT_EQ(StyleDetailMessage(c.result), Sjis(c.message));
    EXPECT_EQ(style.GetName(), c.storedName);
    std::string storedFace;
    // colorOn starts at 1, the opposite of what is expected, so a getter that wrote nothing would
    // fail.
    int size = 0, bold = 0, align = 0, colorOn = 1;
    style.GetFont(nullptr, &storedFace);
    style.GetSize(nullptr, &size);
    style.GetStyle(nullptr, &bold, nullptr, nullptr);
    style.GetAlign(nullptr, &align);
    style.GetColor(&colorOn, nullptr);
    EXPECT_EQ(storedFace, c.storedFace);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(bold, c.bold);
    EXPECT_EQ(align, c.align);
    EXPECT_EQ(colorOn, 0) << "the enable flags are not the detail dialog's";
  }
}

TEST(TextStyleDetail, ASizeShownByTheDialogReadsBackUnchanged) {
  // The size edit's text goes back through OK untouched: 10.5 points must stay 10.5 points.
  for (int size : {105, 100, 125, 85, 7205}) {
    SCOPED_TRACE(size);
    StrStyleInfoC style;
    style.SetSize(nullptr, &size);
    // The empty face means none is chosen and is no error. The size goes out as text and back: 105
    // becomes "10.5" and must read as 105, so a fraction cut off instead of rounded could lose a
    // tenth.
    StyleDetailInputC input{"s", "", StyleSizeText(size), 0, 0, 0, 0};
    ASSERT_EQ(AcceptStyleDetail(input, style), StyleDetailResult::Ok);
    int back = 0;
    style.GetSize(nullptr, &back);
    EXPECT_EQ(back, size);
  }
}

TEST(TextStyleDetail, FacesMatchExactlyAndSlidersGiveAPositiveSize) {
  std::vector<platform::gfx::FontFamily> families(3);
  // The families are given out of order, so an index into the list is not a position in this
  // vector: the second one here ends up at index 2.
  families[0].face = "Arial";
  families[1].face = Sjis("ＭＳ ゴシック");
  families[2].face = "arial";
  const FontListC fonts(families);  // sorted by bytes: Arial, arial, ＭＳ ゴシック
  // The list's own lookup would also take the face without its blank; the style's face must match.
  ASSERT_EQ(fonts.FindFace(Sjis("ＭＳゴシック")), 2);
  // FindStyleFace compares the bytes exactly and gives -1 when nothing matches. "ARIAL" is not
  // found although two other spellings are in the list, and the face without its blank fails here
  // where FindFace accepts it.
  struct Case {
    std::string face;
    int index;
  } cases[] = {{"Arial", 0}, {"arial", 1}, {Sjis("ＭＳ ゴシック"), 2}, {Sjis("ＭＳゴシック"), -1}, {"ARIAL", -1}, {"", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(FindStyleFace(fonts, c.face), c.index);
  }
  EXPECT_EQ(SizeFromSlider(125), 125);
  // Positive slider positions pass through as tenths, while zero and below are raised to 1, a
  // tenth of a point.
  EXPECT_EQ(SizeFromSlider(0), 1);
  EXPECT_EQ(SizeFromSlider(-40), 1);
}

}  // namespace
