// The answer-area insertion wizard without windows: its walk over scripted pages, its step table
// and kind buttons, the answer font in the profile, and the results a new answer frame is built from.
#include "learning/answerwizard.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/richtext/textarea.h"
#include "core/appprofile.h"
#include "platform/text/cp932.h"
#include "screen/answerframe.h"
#include "tests/content/richtext/doc_fixtures.h"
#include "tests/support/gfx_support.h"
#include "tests/support/settings_sandbox.h"

namespace {

using platform::text::Sjis;

// What a scripted page answers, and the value it leaves after "次へ".
struct PageAnswer {
  // The defaults and the implicit conversion let a test write {kBack} or {kNext, 0, {"a"}} where
  // an answer is expected. A default-made answer confirms its page with number 0.
  PageAnswer(int result_ = AnswerWizardPagesI::kNext, int number_ = 0, StringList list_ = {},
             std::function<void(DocDataC&)> edit_ = {})
      : result(result_), number(number_), list(std::move(list_)), edit(std::move(edit_)) {}
  // Besides kNext, kBack and kCancel, the cancel test also puts a plain 0 here.
  int result;
  int number;  // kind, width or height; for the format page the size in tenths (0 keeps it)
  StringList list;
  std::function<void(DocDataC&)> edit;
};

// What the pages were shown, one line per page: its name and the value it got.
struct Script {
  // Taken from the front, one per page shown. A test that finds it empty after Run() knows that no
  // scripted page was skipped.
  std::deque<PageAnswer> answers;
  // A line is added before the answer is taken, so it holds the value the page received and not
  // the one it leaves.
  std::vector<std::string> shown;

  // A page beyond the script fails the test, but it still needs an answer. Cancel makes the wizard
  // stop instead of asking for more pages, and the early return keeps front() off an empty deque.
  PageAnswer Next() {
    if (answers.empty()) {
      ADD_FAILURE() << "a page was shown that the script does not expect";
      return {AnswerWizardPagesI::kCancel};
    }
    PageAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

// Holds only a reference to the script, so the script must outlive the wizard that owns these
// pages. A test can refill or reset the script between runs and the same pages see the change.
class ScriptedPages : public AnswerWizardPagesI {
 public:
  explicit ScriptedPages(Script& script) : script_(script) {}
  int ShowKind(int& kind) override { return Number("kind", kind); }
  int ShowWidth(int& width) override { return Number("width", width); }
  int ShowHeight(int& height) override { return Number("height", height); }
  int ShowCandidates(StringList& candidates) override {
    std::string line = "candidates";
    // The brackets keep an empty candidate visible: "a", "" and "c" are recorded as "candidates
    // [a] [] [c]".
    for (const std::string& c : candidates) line += " [" + c + "]";
    script_.shown.push_back(line);
    PageAnswer answer = script_.Next();
    if (answer.result == kNext) candidates = answer.list;
    return answer.result;
  }
  int ShowFormat(FONT_INFO& font) override {
    script_.shown.push_back("format " + std::to_string(font.size));
    PageAnswer answer = script_.Next();
    // Size 0 means "leave it", so a bare Next() confirms the format page with the font it was
    // shown, for example 105 tenths.
    if (answer.result == kNext && answer.number != 0) font.size = answer.number;
    return answer.result;
  }
  int ShowMaskedText(bool wizard, bool choice_masks, DocDataC& document) override {
    // The suffix " alone" marks a page that runs outside the wizard, which is how the frame's mask
    // dialog shows it.
    script_.shown.push_back(std::string(choice_masks ? "choice masks" : "input masks") + (wizard ? "" : " alone"));
    PageAnswer answer = script_.Next();
    // The edit stands for the user's typing and is run only on kNext. The check for an empty
    // function is needed because calling one would throw.
    if (answer.result == kNext && answer.edit) answer.edit(document);
    return answer.result;
  }

 private:
  // Shared by the kind, width and height pages. Unlike the format page it also stores 0, because 0
  // is a real kind; a bare Next() on the width or height page would therefore set that value to 0.
  int Number(const char* name, int& value) {
    script_.shown.push_back(std::string(name) + " " + std::to_string(value));
    PageAnswer answer = script_.Next();
    if (answer.result == kNext) value = answer.number;
    return answer.result;
  }
  Script& script_;
};

constexpr int kNext = AnswerWizardPagesI::kNext;
constexpr int kBack = AnswerWizardPagesI::kBack;
constexpr int kCancel = AnswerWizardPagesI::kCancel;

PageAnswer Kind(int kind) { return {kNext, kind}; }
PageAnswer Next(int number = 0) { return {kNext, number}; }
PageAnswer Back() { return {kBack}; }
PageAnswer Cancel() { return {kCancel}; }

// A sentence "ab" [cd] [] [ef] "gh": three masks, the middle one without text.
void WriteSentenceWithAnEmptyMask(DocDataC& document) {
  auto mask = [](const std::string& text) {
    auto data = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
    data->SetChoices({text});
    return data;
  };
  const int first = document.AddTextArea(mask("cd"));
  // This mask has the choice "xx" but no text between its two parts, so a test can tell whether a
  // mask counts as empty by its text or by its choices.
  const int empty = document.AddTextArea(mask("xx"));
  const int last = document.AddTextArea(mask("ef"));
  document.AppendText("ab");
  document.AppendPart(std::make_unique<DocPartsAreaC>(true, first));
  document.AppendText("cd");
  document.AppendPart(std::make_unique<DocPartsAreaC>(false, first));
  document.AppendPart(std::make_unique<DocPartsAreaC>(true, empty));
  document.AppendPart(std::make_unique<DocPartsAreaC>(false, empty));
  document.AppendPart(std::make_unique<DocPartsAreaC>(true, last));
  document.AppendText("ef");
  document.AppendPart(std::make_unique<DocPartsAreaC>(false, last));
  document.AppendText("gh");
  document.Relayout();
}

// A sentence "ab[cd]e[fg]h[ij]" with three masks made the way the page makes them.
void WriteSentenceWithThreeMasks(DocDataC& document) {
  document.AppendText("abcdefghij");
  document.Relayout();
  for (auto [from, to] : {std::pair{2, 4}, std::pair{5, 7}, std::pair{8, 10}}) {
    // The caret goes to the end and the anchor to the start, which selects the text that the next
    // call turns into a mask.
    document.SetCaretAndAnchor(to, from);
    const int id = document.AddTextAreaFromSelection();
    // An id of 0 means that no area was made. The assertion leaves only this helper, so the
    // calling test goes on and then fails on its own list checks as well.
    ASSERT_NE(id, 0);
    std::string text;
    // The choice is read back from the new area, so it equals the masked text. The lists of
    // expected answers are later checked against the same text.
    document.GetRangeText(text, id);
    auto data = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
    data->SetChoices({text});
    ASSERT_TRUE(document.SetTextAreaData(id, std::move(data)));
  }
}

// Writes each entry as flag1:text1:text2:value and a space, so one string compares a whole list. A
// correct answer "cd" followed by an empty Z entry gives "C:cd::0 Z:::0 ".
std::string Describe(const FDScnExpAnssC& list) {
  std::string text;
  for (int i = 0; i < list.GetCount(); ++i) {
    EXPANS_ITEM item;
    list.GetAt(i, &item);
    text += std::string(1, item.flag1) + ":" + item.text1 + ":" + item.text2 + ":" + std::to_string(item.value) + " ";
  }
  return text;
}

class AnswerWizardTest : public ::testing::Test {
 protected:
  // The answer sentence is laid out with the screen's measuring, over the project's fonts.
  void SetUp() override { vt_test::UseProjectFonts(); }
  // The wizard over the script's pages.
  std::unique_ptr<AnswerAreaWizardC> Wizard() {
    // The wizard owns the pages, while the script stays in the fixture. Wizards are locals of the
    // test body and are gone before the fixture's members are destroyed.
    return std::make_unique<AnswerAreaWizardC>(std::make_unique<ScriptedPages>(script));
  }
  // Starts with no stored settings, so the first format page of a test shows the default size of
  // 105 tenths unless the test writes a profile value itself.
  vt_test::SettingsSandbox settings{std::map<std::string, std::string>{}};
  Script script;
};

TEST(AnswerWizardTables, EveryKindButtonChoosesItsKindAndShowsIt) {
  // The order is that of the buttons, not of the ids: 1333 stands before 1332, and the two choose
  // kinds 8 and 9.
  const std::vector<int> ids = {1324, 1325, 1326, 1327, 1328, 1329, 1330, 1333, 1332, 1334};
  const std::vector<int> kinds = {0, 1, 2, 3, 4, 5, 6, 8, 9, 10};
  ASSERT_EQ(AnswerKindRadios().size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(ids[i]);
    EXPECT_EQ(AnswerKindRadios()[i].id, ids[i]);
    EXPECT_EQ(AnswerKindRadios()[i].kind, kinds[i]);
    EXPECT_EQ(RadioIndexOfKind(kinds[i]), static_cast<int>(i));
  }
  // Kind 7 exists in the step table but has no button, so it gets -1 just like kind 11, which lies
  // beyond the last kind.
  EXPECT_EQ(RadioIndexOfKind(7), -1);
  EXPECT_EQ(RadioIndexOfKind(11), -1);
}

// Read together with the walk test below, 4 is the format page, 1 the candidates, 2 the width, 3
// the height, 5 the input masks and 6 the choice masks. A 9 ends the walk, so kinds 7 and 10 show
// nothing after the kind page.
TEST(AnswerWizardTables, StepsOfEveryKind) {
  struct Row {
    int kind;
    std::vector<int> steps;
  };
  const Row rows[] = {
      {0, {4, 1, 9}}, {1, {4, 1, 9}}, {2, {4, 1, 9}}, {3, {4, 1, 3, 9}}, {4, {4, 1, 3, 9}}, {5, {4, 2, 9}},
      {6, {4, 2, 3, 9}}, {7, {9}}, {8, {4, 6, 9}}, {9, {4, 5, 9}}, {10, {9}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    for (int step = 0; step < kAnswerWizardSteps; ++step) {
      // Steps after the closing 9 must read 0. Kind 5 has three entries, so steps 0 to 2 give 4,
      // 2, 9 and the later ones 0.
      const int expected = step < static_cast<int>(row.steps.size()) ? row.steps[static_cast<std::size_t>(step)] : 0;
      EXPECT_EQ(AnswerWizardStep(row.kind, step), expected) << "step " << step;
    }
  }
  // A kind or a step outside the table must give kWizardSkip and not read past its ends.
  EXPECT_EQ(AnswerWizardStep(11, 0), kWizardSkip);
  EXPECT_EQ(AnswerWizardStep(-1, 0), kWizardSkip);
  EXPECT_EQ(AnswerWizardStep(0, 10), kWizardSkip);
}

TEST(AnswerWizardTables, TheFormatSampleIsJapaneseUnlessTheFaceIsInstalledWithoutIt) {
  struct Row {
    bool installed;
    bool covers_japanese;
    std::string sample;
  };
  // Missing Japanese coverage counts only for an installed face. The second row is neither
  // installed nor covering and still gets the Japanese sample; the third is installed without it
  // and gets the Latin one.
  const Row rows[] = {
      {true, true, Sjis("あア亜Ａｙ１ｱｲｳAy123")},
      {false, false, Sjis("あア亜Ａｙ１ｱｲｳAy123")},
      {true, false, "ABCabc123"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.installed << row.covers_japanese);
    EXPECT_EQ(AnswerFontSample(row.installed, row.covers_japanese), row.sample);
  }
}

TEST_F(AnswerWizardTest, EveryKindWalksItsPagesInOrder) {
  struct Row {
    int kind;
    std::vector<std::string> pages;  // after the kind page
  };
  const Row rows[] = {
      {0, {"format 105", "candidates"}},
      {1, {"format 105", "candidates"}},
      {2, {"format 105", "candidates"}},
      {3, {"format 105", "candidates", "height 1"}},
      {4, {"format 105", "candidates", "height 1"}},
      {5, {"format 105", "width 10"}},
      {6, {"format 105", "width 10", "height 1"}},
      {7, {}},
      {8, {"format 105", "choice masks"}},
      {9, {"format 105", "input masks"}},
      {10, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.kind);
    // The fixture's script serves every row, so the pages recorded for the previous kind must be
    // cleared first.
    script = {};
    script.answers.push_back(Kind(row.kind));
    for (const std::string& page : row.pages) {
      if (page == "candidates") {
        script.answers.push_back({kNext, 0, {"a"}});
      } else {
        // rfind with position 0 tests for a prefix. Width and height pages are confirmed with 3,
        // while the format and mask pages get 0, which leaves the font size at 105 for the rows
        // that follow.
        script.answers.push_back(Next(page.rfind("width", 0) == 0 || page.rfind("height", 0) == 0 ? 3 : 0));
      }
    }
    auto wizard = Wizard();
    EXPECT_EQ(wizard->Run(), 0);
    // A new wizard opens the kind page with kind 5, whatever kind the row then chooses.
    std::vector<std::string> expected = {"kind 5"};
    expected.insert(expected.end(), row.pages.begin(), row.pages.end());
    EXPECT_EQ(script.shown, expected);
    EXPECT_TRUE(script.answers.empty());
    EXPECT_EQ(wizard->GetKind(), row.kind);
  }
}

TEST_F(AnswerWizardTest, CancelOnAnyPageCancelsTheWizard) {
  struct Row {
    int kind;
    int pages_before;  // pages confirmed before the cancelled one, the kind page included
    // Mostly kCancel, but two rows use 0: a page that answers 0 must end the wizard in the same
    // way.
    int cancel_result;
  };
  const Row rows[] = {
      {5, 0, kCancel}, {5, 1, kCancel}, {5, 2, kCancel}, {3, 2, kCancel}, {3, 3, kCancel},
      {9, 2, kCancel}, {8, 2, 0},       {6, 3, kCancel}, {0, 1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "kind " << row.kind << " after " << row.pages_before << " pages");
    script = {};
    script.answers.push_back(Kind(row.kind));
    // One answer fits any page: a page takes either the number 2 or the list and ignores the
    // other. The loop starts at 1 because the kind page's answer is already queued, so {3, 3}
    // confirms kind, format and candidates and cancels on the height page.
    for (int i = 1; i < row.pages_before; ++i) script.answers.push_back({kNext, 2, {"a"}});
    // With no page confirmed, the kind answer is dropped again and the cancel falls on the kind
    // page itself.
    if (row.pages_before == 0) script.answers.clear();
    script.answers.push_back({row.cancel_result});
    auto wizard = Wizard();
    EXPECT_EQ(wizard->Run(), 1);
    EXPECT_TRUE(script.answers.empty());
  }
}

// The second visit must show kind 3 and not the initial 5. It also shows that the walk can go
// forward again after a return to the kind page.
TEST_F(AnswerWizardTest, BackFromTheFirstPageReopensTheKindPageWithTheChosenKind) {
  script.answers = {Kind(3), Back(), Kind(3), Cancel()};
  auto wizard = Wizard();
  EXPECT_EQ(wizard->Run(), 1);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"kind 5", "format 105", "kind 3", "format 105"}));
}

TEST_F(AnswerWizardTest, PagesShowWhatWasLastConfirmedOnThem) {
  script.answers = {Kind(6), Next(125), Next(20), Back(),   // width 20 confirmed, height goes back
                    Back(),  Back(),    Kind(6),            // width shown, back to format, back to kind
                    Next(),  Next(20),  Next(4)};           // format kept at 125, width 20, height 4
  auto wizard = Wizard();
  EXPECT_EQ(wizard->Run(), 0);
  // Height appears as 1 both times because its first visit ended with Back. Width changes from 10
  // to 20 and the size from 105 to 125, since those pages were confirmed before going back.
  EXPECT_EQ(script.shown, (std::vector<std::string>{"kind 5", "format 105", "width 10", "height 1", "width 20",
                                                    "format 125", "kind 6", "format 125", "width 20", "height 1"}));
  int kind = 0, rows = 0, columns = 0;
  StringList choices = {"old"};
  std::string text = "old";
  FONT_INFO font;
  // The height becomes the rows and the width the columns. Choices and text start as "old" to show
  // that GetResult() overwrites them even for a kind that has neither.
  wizard->GetResult(kind, choices, rows, columns, text, font);
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(columns, 20);
  EXPECT_EQ(font.size, 125);
  EXPECT_TRUE(choices.empty());
  EXPECT_EQ(text, "");
}

TEST_F(AnswerWizardTest, AValueIsNotTakenFromAPageLeftByBackOrCancel) {
  // The scripted page would leave 30 behind, but only "次へ" takes a page's value.
  script.answers = {Kind(5), Next(), {kBack, 30}, Next(), {kCancel, 40}};
  auto wizard = Wizard();
  EXPECT_EQ(wizard->Run(), 1);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"kind 5", "format 105", "width 10", "format 105", "width 10"}));
}

TEST_F(AnswerWizardTest, AnEditedEmptyCandidateIsKept) {
  script.answers = {Kind(0), Next(), {kNext, 0, {"a", "", "c"}}};
  auto wizard = Wizard();
  ASSERT_EQ(wizard->Run(), 0);
  int kind = 0, rows = 0, columns = 0;
  StringList choices;
  std::string text;
  FONT_INFO font;
  wizard->GetResult(kind, choices, rows, columns, text, font);
  EXPECT_EQ(choices, (StringList{"a", "", "c"}));
  // Starting with three lists checks that GetExpectedAnswers() sets the number of lists itself and
  // does not add to what the caller passes.
  std::vector<FDScnExpAnssC> lists(3);
  wizard->GetExpectedAnswers(lists);
  ASSERT_EQ(lists.size(), 1u);
  EXPECT_EQ(lists[0].GetCount(), 0);
}

TEST_F(AnswerWizardTest, EveryKindButTheMaskKindsGetsOneEmptyList) {
  for (int kind : {0, 1, 2, 3, 4, 5, 6, 7, 10}) {
    SCOPED_TRACE(kind);
    script = {};
    // Three answers cover the longest of these walks. Kinds with fewer pages leave some unused, so
    // this test does not check that the script is empty.
    script.answers = {Kind(kind), {kNext, 2, {"a"}}, {kNext, 2, {"a"}}, {kNext, 2, {"a"}}};
    auto wizard = Wizard();
    ASSERT_EQ(wizard->Run(), 0);
    std::vector<FDScnExpAnssC> lists(2);
    wizard->GetExpectedAnswers(lists);
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].GetCount(), 0);
  }
}

// Each mask yields a C entry with its text and then a Z entry without text, and the lists follow
// the order of the masks in the sentence.
TEST_F(AnswerWizardTest, MaskKindsGetOneListPerMask) {
  for (int kind : {kAnswerMaskInput, kAnswerMaskChoice}) {
    SCOPED_TRACE(kind);
    script = {};
    script.answers = {Kind(kind), Next(), {kNext, 0, {}, WriteSentenceWithThreeMasks}};
    auto wizard = Wizard();
    ASSERT_EQ(wizard->Run(), 0);
    std::vector<FDScnExpAnssC> lists;
    wizard->GetExpectedAnswers(lists);
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(Describe(lists[0]), "C:cd::0 Z:::0 ");
    EXPECT_EQ(Describe(lists[1]), "C:fg::0 Z:::0 ");
    EXPECT_EQ(Describe(lists[2]), "C:ij::0 Z:::0 ");
  }
}

TEST_F(AnswerWizardTest, AnEmptiedMaskLeavesTheAnswerAndGetsNoColumn) {
  script.answers = {Kind(9), Next(), {kNext, 0, {}, WriteSentenceWithAnEmptyMask}};
  auto wizard = Wizard();
  ASSERT_EQ(wizard->Run(), 0);
  // Confirming the page does not remove the empty mask: all three are still in the wizard's
  // document when Run() returns.
  ASSERT_EQ(MaskIdsOf(wizard->document()).size(), 3u) << vt_test::DescribeParts(wizard->document());
  // The screen copies the answer before it asks for the lists: both must agree.
  DocDataC copy;
  wizard->CopyAnswer(copy);
  std::vector<FDScnExpAnssC> lists;
  wizard->GetExpectedAnswers(lists);
  // The second list belongs to "ef", the third mask of the sentence. If the empty mask kept a
  // list, every later list would stand one column too far.
  ASSERT_EQ(lists.size(), 2u) << vt_test::DescribeParts(copy);
  EXPECT_EQ(Describe(lists[0]), "C:cd::0 Z:::0 ");
  EXPECT_EQ(Describe(lists[1]), "C:ef::0 Z:::0 ");
  EXPECT_EQ(MaskIdsOf(copy).size(), 2u);
  EXPECT_EQ(MaskIdsOf(wizard->document()).size(), 2u);
  std::string text;
  // Dropping the empty mask takes only its marks, and the sentence around it stays whole.
  copy.GetPlainText(text, true);
  EXPECT_EQ(text, "abcdefgh");
}

TEST(AnswerWizardExpected, SetExpectedAnswersEmptiesTheListFirst) {
  DocDataC document;
  FDScnExpAnssC list;
  EXPANS_ITEM old;
  old.text1 = "old";
  list.InsertAt(-1, &old);
  // Without a document there is nothing to fill in, yet the old entry must go. The second call
  // does the same for a document that has no area 7, and needs the entry put back first.
  SetExpectedAnswers(nullptr, 1, list);
  EXPECT_EQ(list.GetCount(), 0);
  list.InsertAt(-1, &old);
  SetExpectedAnswers(&document, 7, list);
  EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(AnswerWizardTest, TheMaskPagesGetTheWizardsDocumentAndItsLineGap) {
  auto wizard = Wizard();
  EXPECT_EQ(wizard->document().GetLineGap(), 1);
  EXPECT_EQ(wizard->document().GetDefaultFont().lineGap, 1);
  // Starts at -1 so that the later check for 1 also proves that the page's edit really ran.
  int gap = -1;
  script.answers = {Kind(8), Next(), {kNext, 0, {}, [&gap](DocDataC& d) {
                                        gap = d.GetLineGap();
                                        WriteSentenceWithThreeMasks(d);
                                      }}};
  ASSERT_EQ(wizard->Run(), 0);
  EXPECT_EQ(gap, 1);
  DocDataC copy;
  wizard->CopyAnswer(copy);
  std::string text;
  copy.GetPlainText(text, true);
  EXPECT_EQ(text, "abcdefghij");
}

TEST_F(AnswerWizardTest, AnswerFontDefaultsAndTheSizeThatDoesNotParse) {
  FONT_INFO font = ReadAnswerFont();
  EXPECT_EQ(font.faceName, Sjis("ＭＳ ゴシック"));
  EXPECT_EQ(font.size, 105);
  EXPECT_EQ(font.textColor, 0u);
  EXPECT_EQ(font.backFill, 1);
  EXPECT_EQ(font.backColor, 0xFFFFFFu);
  // The sum checks six fields at once: style flags, vertical writing, line gap and alignment are
  // all 0 by default.
  EXPECT_EQ(font.bold + font.italic + font.underline + font.vertical + font.lineGap + font.align, 0);

  struct Row {
    const char* stored;
    int tenths;
  };
  // Points are stored as text and read as tenths, rounded to the nearest: "9.25" is 92.5 tenths
  // and gives 93. Text that is not a number to its end, such as "1x", falls back to 105 as a whole
  // instead of being read as 1.
  const Row rows[] = {{"abc", 105}, {"12", 120}, {"12.5", 125}, {"9.25", 93}, {"", 105}, {"1x", 105}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stored);
    ASSERT_TRUE(WriteProfileString("AnsFont", "FontSize", row.stored));
    EXPECT_EQ(ReadAnswerFont().size, row.tenths);
  }
}

TEST_F(AnswerWizardTest, AConfirmedFormatIsRememberedWithItsHalfPointEvenWhenCancelledLater) {
  ASSERT_TRUE(WriteProfileString("AnsFont", "FaceName", "Sans"));
  // The size is confirmed and the width page then cancelled. The font must be in the profile
  // although Run() returns 1, so it is written when its page is confirmed and not at the end of
  // the wizard.
  script.answers = {Kind(5), Next(125), Cancel()};
  EXPECT_EQ(Wizard()->Run(), 1);
  EXPECT_EQ(GetProfileString("AnsFont", "FontSize", ""), "12.5");
  EXPECT_EQ(GetProfileString("AnsFont", "FaceName", ""), "Sans");
  EXPECT_EQ(GetProfileString("AnsFont", "FontColor", ""), "0");
  // The next wizard starts from it.
  script = {};
  script.answers = {Kind(5), Cancel()};
  EXPECT_EQ(Wizard()->Run(), 1);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"kind 5", "format 125"}));
  FONT_INFO written;
  written.size = 105;
  written.faceName = "Serif";
  written.textColor = 0x0000FF;
  ASSERT_TRUE(WriteAnswerFont(written));
  const FONT_INFO read = ReadAnswerFont();
  EXPECT_EQ(read.size, 105);
  EXPECT_EQ(read.faceName, "Serif");
  EXPECT_EQ(read.textColor, 0x0000FFu);
}

TEST(AnswerInsertDialogs, TheWizardNeedsInstalledPagesAndTheOtherDialogsComeFromTheNext) {
  // Counts the requests and returns null, so the test can tell a request passed on to the next
  // maker from one answered by AnswerInsertDialogsC itself.
  class Next : public FrameInsertDialogsI {
   public:
    std::unique_ptr<InsertMessageDialogI> MakeMessageDialog() override {
      ++asked;
      return nullptr;
    }
    std::unique_ptr<WizInsansManC> MakeAnswerWizard(VScreenC*) override {
      ++asked;
      return nullptr;
    }
    std::unique_ptr<AppletFileDialogI> MakeAppletFileDialog() override {
      ++asked;
      return nullptr;
    }
    int asked = 0;
  } next;
  AnswerInsertDialogsC dialogs;
  // The pages maker is shared by the whole program. The old one is kept for the end of the test,
  // and an empty one is installed to see what happens without pages.
  AnswerWizardPagesMaker before = SetAnswerWizardPagesMaker({});
  EXPECT_EQ(dialogs.MakeAnswerWizard(nullptr), nullptr);
  EXPECT_EQ(MakeMaskedTextDialog(), nullptr);
  dialogs.SetNext(&next);
  EXPECT_EQ(dialogs.MakeMessageDialog(), nullptr);
  EXPECT_EQ(dialogs.MakeAppletFileDialog(), nullptr);
  EXPECT_EQ(dialogs.MakeAnswerWizard(nullptr), nullptr);
  // The wizard request was passed on too, because no pages are installed. Once a maker is set
  // below, the wizard is made here and the count stays at 3.
  EXPECT_EQ(next.asked, 3);
  Script script;
  SetAnswerWizardPagesMaker([&script](VScreenC*) { return std::make_unique<ScriptedPages>(script); });
  EXPECT_NE(dialogs.MakeAnswerWizard(nullptr), nullptr);
  EXPECT_EQ(next.asked, 3);

  // The frame's mask editing runs the page alone and takes its document only after OK.
  auto dialog = MakeMaskedTextDialog();
  ASSERT_NE(dialog, nullptr);
  DocDataC document;
  document.AppendText("xyz");
  dialog->SetDocument(&document, DlgWizInsansInpDocC::kModeChoices);
  // The scripted page skips its edit on cancel, so this "!" never reaches the document; the final
  // text has only the one from the confirmed run.
  script.answers = {{kCancel, 0, {}, [](DocDataC& d) { d.AppendText("!"); }}};
  EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDCANCEL);
  script.answers = {{kNext, 0, {}, [](DocDataC& d) { d.AppendText("!"); }}};
  dialog->SetDocument(&document, DlgWizInsansInpDocC::kModeTextInputs);
  EXPECT_EQ(dialog->DoModal(nullptr), platform::ui::IDOK);
  EXPECT_EQ(script.shown, (std::vector<std::string>{"choice masks alone", "input masks alone"}));
  std::string text;
  document.GetPlainText(text, true);
  EXPECT_EQ(text, "xyz!");
  // The installed maker refers to the local script, so it must not stay in place after this test
  // ends.
  SetAnswerWizardPagesMaker(std::move(before));
}

}  // namespace
