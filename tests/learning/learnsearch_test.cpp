// The answer-area sheet's search step over fake pages, and what the learning-control find dialog's
// buttons do, without windows.
#include "learning/learnsearch.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;
namespace ui = platform::ui;

// A page holding a few texts; its search position is an index into them (-1: none).
class FakePage : public LearnSearchPageI {
 public:
  explicit FakePage(std::vector<std::string> texts) : texts_(std::move(texts)) {}

  // Mode 2 replaces in all texts whatever the position is. The other modes look for the first
  // matching text in the part chosen by from and move the position there; a failed search leaves
  // the position where it was. Matching is always case-sensitive here, as matchCase is not read.
  bool SearchStep(const FIND_PARAMS& params, LearnSearchFrom from) override {
    calls.push_back(from);
    if (params.mode == 2) {
      bool any = false;
      for (std::string& text : texts_) {
        std::size_t at = 0;
        while ((at = text.find(params.searchText, at)) != std::string::npos) {
          text.replace(at, params.searchText.size(), params.replaceText);
          // Going on behind the inserted text keeps the loop from matching its own output: with
          // "cat" to "bobcat" it would otherwise find the new "cat" again without end. The search
          // text must not be empty for the loop to finish.
          at += params.replaceText.size();
          any = true;
        }
      }
      return any;
    }
    int begin = 0, end = static_cast<int>(texts_.size());
    // With no position (-1) the search after it begins at 0 and covers the whole page, while the
    // search before it covers nothing. The text at the position itself is left out in both
    // directions.
    if (from == LearnSearchFrom::kAfterPosition) begin = position + 1;
    if (from == LearnSearchFrom::kBeforePosition) end = position;
    for (int i = begin; i < end; ++i)
      if (texts_[static_cast<std::size_t>(i)].find(params.searchText) != std::string::npos) {
        position = i;
        return true;
      }
    return false;
  }
  // Counts every call, even one that replaces nothing. It changes the first occurrence in the
  // current text and leaves the position alone, so a following search after the position goes on
  // with the next text.
  bool ReplaceAtPosition(const FIND_PARAMS& params) override {
    ++replaces;
    if (position < 0) return false;
    std::string& text = texts_[static_cast<std::size_t>(position)];
    const std::size_t at = text.find(params.searchText);
    if (at == std::string::npos) return false;
    text.replace(at, params.searchText.size(), params.replaceText);
    return true;
  }
  // A page that stops being active forgets its position; becoming active changes nothing.
  void SetActiveSearchPage(bool active) override {
    if (!active) position = -1;
  }

  const std::vector<std::string>& texts() const { return texts_; }
  int position = -1;
  int replaces = 0;
  std::vector<LearnSearchFrom> calls;

 private:
  std::vector<std::string> texts_;
};

class FakeSheet : public LearnSearchSheetI {
 public:
  explicit FakeSheet(std::vector<std::vector<std::string>> pages) {
    for (auto& texts : pages) pages_.push_back(std::make_unique<FakePage>(std::move(texts)));
    shown_.assign(pages_.size(), false);
  }
  int PageCount() const override { return static_cast<int>(pages_.size()); }
  int ActivePage() const override { return active; }
  LearnSearchPageI* Page(int index) override { return page(index); }
  // Showing is what makes a page active and enters it in order and shown_, while Page() leaves no
  // trace. The tests can therefore tell which pages the step really brought up, and in what
  // sequence.
  LearnSearchPageI* ShowPage(int index) override {
    if (index < 0 || index >= PageCount()) return nullptr;
    active = index;
    shown_[static_cast<std::size_t>(index)] = true;
    order.push_back(index);
    return page(index);
  }
  // There is no range check, so the index must be below PageCount().
  FakePage* page(int index) { return pages_[static_cast<std::size_t>(index)].get(); }
  bool shown(int index) const { return shown_[static_cast<std::size_t>(index)]; }

  int active = 0;
  std::vector<int> order;

 private:
  std::vector<std::unique_ptr<FakePage>> pages_;
  std::vector<bool> shown_;
};

// Mode 0 finds, 1 replaces the current match and finds the next, and 2 replaces all.
FIND_PARAMS Params(const std::string& search, int mode, const std::string& replace = "") {
  FIND_PARAMS params;
  params.searchText = search;
  params.replaceText = replace;
  params.mode = mode;
  return params;
}

TEST(SheetSearchStep, FindsFromTheActivePageOnward) {
  FakeSheet sheet({{"x", "hit"}, {"none"}, {"hit", "hit"}, {"no"}});
  sheet.active = 1;
  FIND_PARAMS params = Params("hit", 0);
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  // Page 1 is searched first, after its position, and has no match. Page 2 is then searched from
  // its start, whatever position it may hold.
  EXPECT_EQ(sheet.order, (std::vector<int>{1, 2}));
  EXPECT_EQ(sheet.page(1)->calls, std::vector<LearnSearchFrom>{LearnSearchFrom::kAfterPosition});
  EXPECT_EQ(sheet.page(2)->calls, std::vector<LearnSearchFrom>{LearnSearchFrom::kStart});
  EXPECT_EQ(sheet.page(2)->position, 0);
  // Going on finds the next match on the same page, then wraps to the first page.
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  EXPECT_EQ(sheet.page(2)->position, 1);
  sheet.order.clear();
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  // Nothing follows index 1 on page 2 and page 3 has no match, so the search wraps to page 0 and
  // stops at its second text.
  EXPECT_EQ(sheet.order, (std::vector<int>{2, 3, 0}));
  EXPECT_EQ(sheet.active, 0);
  EXPECT_EQ(sheet.page(0)->position, 1);
}

TEST(SheetSearchStep, WrapSearchesTheStartPageOnlyBeforeItsPosition) {
  FakeSheet sheet({{"none"}, {"hit", "other", "hit"}});
  sheet.active = 1;
  sheet.page(1)->position = 2;  // the author stands on the last match
  FIND_PARAMS params = Params("hit", 0);
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  // The start page comes up twice: first after position 2, where nothing is left, and at the end
  // before it, where index 0 matches. This needs the page to keep its position while page 0 is
  // searched.
  EXPECT_EQ(sheet.order, (std::vector<int>{1, 0, 1}));
  EXPECT_EQ(sheet.page(1)->calls.back(), LearnSearchFrom::kBeforePosition);
  EXPECT_EQ(sheet.page(1)->position, 0);

  FakeSheet none({{"a"}, {"b"}});
  none.active = 1;
  EXPECT_EQ(SheetSearchStep(none, &params, false, false), 0);
}

TEST(SheetSearchStep, CourseSearchGivesMinusOneWithoutWrapping) {
  FakeSheet sheet({{"hit"}, {"none"}});
  sheet.active = 1;
  FIND_PARAMS params = Params("hit", 0);
  // With the last argument true the end of the last page gives -1 and there is no wrap, although
  // page 0 holds a match. The caller can then tell the end of this sheet from a plain 0.
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, true), -1);
  EXPECT_EQ(sheet.order, std::vector<int>{1});
  // Started over from the first page it is found.
  EXPECT_EQ(SheetSearchStep(sheet, &params, true, true), 1);
  EXPECT_EQ(sheet.page(0)->calls.back(), LearnSearchFrom::kStart);
}

TEST(SheetSearchStep, ReplaceAllReachesNeverShownPagesOnceEach) {
  FakeSheet sheet({{"cat"}, {"cat cat"}, {"dog"}, {"a cat"}});
  sheet.active = 2;
  FIND_PARAMS params = Params("cat", 2, "bobcat");
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(sheet.shown(i)) << i;
  // Unlike finding, replacing must not return to the start page: a second pass would turn "bobcat"
  // into "bobbobcat". The result is 1 although the start page itself had nothing to replace.
  EXPECT_EQ(sheet.order, (std::vector<int>{2, 3, 0, 1})) << "each page once";
  EXPECT_EQ(sheet.page(0)->texts()[0], "bobcat");
  EXPECT_EQ(sheet.page(1)->texts()[0], "bobcat bobcat");
  EXPECT_EQ(sheet.page(3)->texts()[0], "a bobcat");
}

TEST(SheetSearchStep, ReplaceAndFindNextReplacesTheCurrentMatchFirst) {
  // The inner type is spelled out because two literals in bare braces can also be read as one
  // string built from a pair of pointers.
  FakeSheet sheet({std::vector<std::string>{"cat", "cat"}});
  sheet.page(0)->position = 0;
  FIND_PARAMS params = Params("cat", 1, "cow");
  // Index 0 becomes "cow" first, and the search after it then stops at index 1, which is left
  // unreplaced until the next press.
  EXPECT_EQ(SheetSearchStep(sheet, &params, false, false), 1);
  EXPECT_EQ(sheet.page(0)->texts(), (std::vector<std::string>{"cow", "cat"}));
  EXPECT_EQ(sheet.page(0)->position, 1);
  // The last match is the one the author stands on: the wrap searches only before it.
  FIND_PARAMS find = Params("cat", 0);
  EXPECT_EQ(SheetSearchStep(sheet, &find, false, false), 0);
  EXPECT_EQ(sheet.page(0)->replaces, 1) << "finding replaces nothing";
  EXPECT_EQ(sheet.page(0)->texts(), (std::vector<std::string>{"cow", "cat"}));
}

TEST(SheetSearchStep, NothingWithoutParametersOrPages) {
  FakeSheet empty(std::vector<std::vector<std::string>>{});
  FIND_PARAMS params = Params("x", 0);
  EXPECT_EQ(SheetSearchStep(empty, &params, true, false), 0);
  FakeSheet sheet({std::vector<std::string>{"x"}});
  EXPECT_EQ(SheetSearchStep(sheet, nullptr, true, false), 0);
  // The missing parameters are noticed before a page is shown, so the sheet's display does not
  // change.
  EXPECT_TRUE(sheet.order.empty());
}

TEST(FindLearn, ButtonsStoreTheTextsAndReportWhatTheStepFound) {
  ui::ScopedRecordingUi recorder;
  // One result for each search expected below, taken from the front: 0 for not found, then 1 for
  // found.
  std::vector<int> results = {0, 1};
  std::vector<bool> fromFirst;
  FIND_PARAMS seen;
  FindLearnC find(true, [&](FIND_PARAMS& params, bool first) {
    seen = params;
    fromFirst.push_back(first);
    const int result = results.front();
    results.erase(results.begin());
    return result;
  });
  EXPECT_EQ(find.Caption(), Sjis("学習制御の置換"));

  EXPECT_EQ(find.Press(0, "", "r", false), FindLearnC::Outcome::kStay);
  ASSERT_EQ(recorder.boxes().size(), 1u);
  EXPECT_EQ(recorder.boxes()[0].text, Sjis("検索する値が入力されていません。"));
  // The mask compares the icon bits alone and leaves the button bits out of the check.
  EXPECT_EQ(recorder.boxes()[0].style & ui::MB_ICONMASK, ui::MB_ICONEXCLAMATION);
  EXPECT_TRUE(fromFirst.empty()) << "no search without a text";

  // The button's number becomes the mode and the case flag is stored as 1.
  EXPECT_EQ(find.Press(1, "abc", "xyz", true), FindLearnC::Outcome::kStay);
  EXPECT_EQ(seen.searchText, "abc");
  EXPECT_EQ(seen.replaceText, "xyz");
  EXPECT_EQ(seen.mode, 1);
  EXPECT_EQ(seen.matchCase, 1);
  ASSERT_EQ(recorder.boxes().size(), 2u);
  EXPECT_EQ(recorder.boxes()[1].text, Sjis("\"abc\"が見つかりません。"));
  EXPECT_FALSE(find.StartOver()) << "not found does not start over";

  EXPECT_EQ(find.Press(2, "abc", "xyz", false), FindLearnC::Outcome::kStay);
  EXPECT_EQ(seen.mode, 2);
  EXPECT_EQ(recorder.boxes().size(), 2u) << "found: no message";
  EXPECT_EQ(fromFirst, (std::vector<bool>{false, false}));
}

TEST(FindLearn, CourseSearchAsksToGoOnAndNoStartsOverAtTheFirstPage) {
  ui::ScopedRecordingUi recorder;
  std::vector<bool> fromFirst;
  FindLearnC find(false, [&](FIND_PARAMS&, bool first) {
    fromFirst.push_back(first);
    return -1;
  });
  EXPECT_EQ(find.Caption(), Sjis("学習制御の検索"));
  // The answer has to be queued before the press, because the question is asked inside it.
  recorder.QueueAnswer(ui::IDNO);
  EXPECT_EQ(find.Press(0, "abc", "ignored", false), FindLearnC::Outcome::kStay);
  EXPECT_EQ(find.Params().replaceText, "") << "find-only keeps its replace text";
  ASSERT_EQ(recorder.boxes().size(), 1u);
  EXPECT_EQ(recorder.boxes()[0].text, Sjis("次の画面の検索処理を行いますか？"));
  EXPECT_EQ(recorder.boxes()[0].style & ui::MB_TYPEMASK, ui::MB_YESNO);
  EXPECT_TRUE(find.StartOver());
  recorder.QueueAnswer(ui::IDYES);
  EXPECT_EQ(find.Press(0, "abc", "", false), FindLearnC::Outcome::kGoOnWithNextScreen);
  // The first press searches from the current place. Answering No sets the start-over flag, which
  // the second press hands to the search as true; answering Yes clears it again.
  EXPECT_EQ(fromFirst, (std::vector<bool>{false, true}));
  EXPECT_FALSE(find.StartOver());
}

TEST(FindLearn, PositionIsKeptForTheRun) {
  // The position is static and outlives each dialog object, so it is cleared before and after to
  // keep other tests from affecting this one or being affected by it.
  FindLearnC::ForgetPosition();
  int x = 0, y = 0;
  EXPECT_FALSE(FindLearnC::StoredPosition(x, y));
  FindLearnC::StorePosition(30, 40);
  ASSERT_TRUE(FindLearnC::StoredPosition(x, y));
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  FindLearnC::ForgetPosition();
}

}  // namespace
