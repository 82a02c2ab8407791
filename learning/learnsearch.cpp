/*
 * Carries out find and replace over the pages of a sheet, and turns dialog button presses into
 * such steps. FindLearnC::Press fills the parameters, calls the step function it was given and
 * acts on the result: 0 brings a message, a negative value a question about the next screen.
 * SheetSearchStep produces these values by asking the pages one after another. The dialog position
 * is kept in file-level variables, shared by all FindLearnC objects.
 */
#include "learning/learnsearch.h"

#include <utility>

#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;
namespace ui = platform::ui;

// The coordinates count only while the flag is set; ForgetPosition clears just the flag.
bool g_positionSet = false;
int g_positionX = 0;
int g_positionY = 0;

}  // namespace

// With five pages and page 2 active, the order is 2 after its position, 3, 4, then 0, 1, and last
// page 2 before its position.
int SheetSearchStep(LearnSearchSheetI& sheet, const FIND_PARAMS* params, bool fromFirstPage, bool courseSearch) {
  const int count = sheet.PageCount();
  if (params == nullptr || count <= 0) return 0;
  const bool replaceAll = params->mode == 2;
  const int active = sheet.ActivePage();
  // The replacement comes before the search, so the step then moves on to the next match. Page is
  // used because the active page is already showing.
  if (params->mode == 1 && active >= 0 && active < count) {
    if (LearnSearchPageI* page = sheet.Page(active)) page->ReplaceAtPosition(*params);
  }
  // Without a valid active page, such as -1, the walk starts at page 0.
  const int start = fromFirstPage || active <= 0 || active >= count ? 0 : active;
  const LearnSearchFrom startFrom = fromFirstPage ? LearnSearchFrom::kStart : LearnSearchFrom::kAfterPosition;

  bool found = false;
  for (int i = start; i < count; ++i) {
    LearnSearchPageI* page = sheet.ShowPage(i);
    if (page == nullptr) continue;
    if (page->SearchStep(*params, i == start ? startFrom : LearnSearchFrom::kStart)) {
      found = true;
      if (!replaceAll) break;
    }
  }
  // A course search ends here in replace-all mode too, so pages before the start page are not
  // visited in this step.
  if (courseSearch) return found ? 1 : -1;
  if (found && !replaceAll) return 1;

  // Wrap inside the screen: the pages before the start page, then the start page up to its place.
  for (int i = 0; i < start; ++i) {
    LearnSearchPageI* page = sheet.ShowPage(i);
    if (page == nullptr) continue;
    if (page->SearchStep(*params, LearnSearchFrom::kStart)) {
      if (!replaceAll) return 1;
      found = true;
    }
  }
  // Replacing all has been through every page once already; a second visit of the start page
  // would replace again inside the texts it has just written.
  if (!found && !replaceAll) {
    if (LearnSearchPageI* page = sheet.ShowPage(start))
      found = page->SearchStep(*params, LearnSearchFrom::kBeforePosition);
  }
  return found ? 1 : 0;
}

FindLearnC::FindLearnC(bool replaceMode, std::function<int(FIND_PARAMS&, bool)> step)
    : replace_(replaceMode), step_(std::move(step)) {}

std::string FindLearnC::Caption() const { return Sjis(replace_ ? "学習制御の置換" : "学習制御の検索"); }

FindLearnC::Outcome FindLearnC::Press(int mode, const std::string& searchText, const std::string& replaceText,
                                      bool matchCase) {
  if (searchText.empty()) {
    ui::CurrentMessageUi().ShowBox(Caption(), Sjis("検索する値が入力されていません。"),
                                   ui::MB_OK | ui::MB_ICONEXCLAMATION, nullptr);
    return Outcome::kStay;
  }
  params_.searchText = searchText;
  // In find mode the replacement text in the parameters stays as it was.
  if (replace_) params_.replaceText = replaceText;
  params_.matchCase = matchCase ? 1 : 0;
  params_.mode = mode;
  // The request to start over holds for one step and is cleared before it runs. A press with an
  // empty search text returns earlier and keeps it.
  const bool fromFirst = startOver_;
  startOver_ = false;
  // Without a step function the press counts as nothing found.
  const int result = step_ ? step_(params_, fromFirst) : 0;
  if (result == 0) {
    ui::CurrentMessageUi().ShowBox(Caption(), FillPlaceholders(Sjis("\"%s\"が見つかりません。"), {searchText}),
                                   ui::MB_OK | ui::MB_ICONINFORMATION, nullptr);
  } else if (result < 0) {
    if (ui::CurrentMessageUi().ShowBox(Caption(), Sjis("次の画面の検索処理を行いますか？"),
                                       ui::MB_YESNO | ui::MB_ICONINFORMATION, nullptr) == ui::IDYES)
      return Outcome::kGoOnWithNextScreen;
    startOver_ = true;
  }
  return Outcome::kStay;
}

bool FindLearnC::StoredPosition(int& x, int& y) {
  if (!g_positionSet) return false;
  x = g_positionX;
  y = g_positionY;
  return true;
}

void FindLearnC::StorePosition(int x, int y) {
  g_positionSet = true;
  g_positionX = x;
  g_positionY = y;
}

void FindLearnC::ForgetPosition() { g_positionSet = false; }
