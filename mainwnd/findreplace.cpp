/*
 * Keeps the find settings between searches and carries each search from a button or command to its
 * result. The dialog's buttons arrive in Search and the find-next command in SearchNext; both set
 * busy_ around RunSearch, which packs the kept values into a request, lets the progress window run
 * the callback over it and reads the outcome from the same request. The windows and the dialog
 * position are globals here, so they outlive a single FindReplaceC.
 */
#include "mainwnd/findreplace.h"

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

FindWindowsI* gWindows = nullptr;
FindWindowsI* gOnScreen = nullptr;

// The dialog's position for the whole run of the program.
bool gHasPosition = false;
int gPositionX = 0;
int gPositionY = 0;

const char kCaption[] = "Veltrin";
const char kNoSearchText[] = "検索する値が入力されていません。";
const char kNoTarget[] = "検索対象が指定されていません。";
const char kNotFound[] = "\"%s\"が見つかりません。";

bool HasTarget(const FIND_DIALOG_VALUES& values) {
  return values.screenNames || values.screenData || values.learningControl;
}

}  // namespace

FindWindowsI* SetFindWindows(FindWindowsI* windows) {
  FindWindowsI* before = gWindows;
  gWindows = windows;
  return before;
}

FindWindowsI* GetFindWindows() { return gWindows; }

FindWindowsI* SetFindWindowsOnScreen(FindWindowsI* windows) {
  FindWindowsI* before = gOnScreen;
  gOnScreen = windows;
  return before;
}

int ProgramFindWindowsC::RunFindDialog(FindReplaceC& find) { return gOnScreen ? gOnScreen->RunFindDialog(find) : 2; }

int ProgramFindWindowsC::RunProgress(FIND_REQUEST& request, const std::function<void()>& step) {
  if (gOnScreen) return gOnScreen->RunProgress(request, step);
  step();
  return request.cancel ? 2 : 1;
}

bool FindReplaceC::StoredPosition(int* x, int* y) {
  // With no position kept, x and y stay untouched, so the caller must check the result before
  // using them.
  if (gHasPosition) {
    if (x) *x = gPositionX;
    if (y) *y = gPositionY;
  }
  return gHasPosition;
}

void FindReplaceC::StorePosition(int x, int y) {
  gHasPosition = true;
  gPositionX = x;
  gPositionY = y;
}

void FindReplaceC::SetSearchCallback(SearchCallback callback, MessageTargetI* mainWindow) {
  callback_ = std::move(callback);
  mainWindow_ = mainWindow;
}

bool FindReplaceC::TakeAutoStart() {
  const bool start = autoStart_;
  autoStart_ = false;
  return start;
}

FIND_SETTINGS FindReplaceC::CurrentSettings() {
  FIND_SETTINGS settings;
  settings.searchText = values_.searchText;
  settings.replaceText = values_.replaceText;
  settings.mode = lastCommand_;
  settings.screenNames = values_.screenNames;
  settings.screenData = values_.screenData;
  settings.learningControl = values_.learningControl;
  settings.matchCase = values_.matchCase;
  return settings;
}

void FindReplaceC::Tell(const char* utf8, std::uint32_t style, const std::string& value) {
  std::string text = platform::text::Sjis(utf8);
  // The value goes in after the conversion and is not converted itself, so it must already be in
  // the converted text's encoding.
  if (!value.empty() || text.find("%s") != std::string::npos) text = FillPlaceholders(text, {value});
  platform::ui::CurrentMessageUi().ShowBox(kCaption, text, style, owner_);
}

int FindReplaceC::Run(bool replaceMode, bool autoStart) {
  FindWindowsI* windows = Windows();
  if (!callback_ || !windows) return 3;
  if (busy_) return 2;
  // Emptied only after the refusals above, so a call during a search leaves that search's state
  // alone.
  resultKey_.clear();
  continueInView_ = false;
  replaceMode_ = replaceMode;
  autoStart_ = autoStart;
  return windows->RunFindDialog(*this);
}

bool FindReplaceC::Search(int mode, const FIND_DIALOG_VALUES& values) {
  if (busy_ || mode < 0 || mode > 2) return false;
  if (values.searchText.empty()) {
    Tell(kNoSearchText, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return false;
  }
  if (!HasTarget(values)) {
    Tell(kNoTarget, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    return false;
  }
  // Saved before the whole struct is overwritten. Refused searches have returned by now and change
  // nothing.
  const std::string replaceText = values_.replaceText;
  values_ = values;
  // Outside replace mode the dialog shows no replacement: the kept one stays.
  if (!replaceMode_) values_.replaceText = replaceText;
  lastCommand_ = mode;
  busy_ = true;
  RunSearch(mode);
  busy_ = false;
  // Not RunSearch's result: an ordinary hit gives false too, and the dialog stays open.
  return continueInView_;
}

bool FindReplaceC::SearchNext() {
  // Unlike Search, this refuses without a message.
  if (!callback_ || !Windows() || values_.searchText.empty() || !HasTarget(values_) || busy_) return false;
  busy_ = true;
  const bool found = RunSearch(0);
  busy_ = false;
  return found;
}

bool FindReplaceC::RunSearch(int mode) {
  resultKey_.clear();
  continueInView_ = false;
  FIND_REQUEST request;
  request.mainWindow = mainWindow_;
  request.searchText = values_.searchText;
  request.replaceText = values_.replaceText;
  request.mode = mode;
  request.screenNames = values_.screenNames;
  request.screenData = values_.screenData;
  request.learningControl = values_.learningControl;
  request.matchCase = values_.matchCase;
  // The step holds the local request by reference, so RunProgress must not return before the step
  // has ended.
  const int ended = Windows()->RunProgress(request, [this, &request] {
    request.found = 0;
    if (callback_) callback_(request);
  });
  // Checked before found: a cancelled search drops even a hit and shows no not-found message.
  if (ended != 1) return false;
  if (request.found) {
    resultKey_ = request.resultKey;
    continueInView_ = request.continueInView != 0;
    return true;
  }
  Tell(kNotFound, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, values_.searchText);
  return false;
}

void FindReplaceC::RunFindNextCommand(MessageTargetI& mainWindow,
                                      const std::function<void(int milliseconds)>& runLoop) {
  if (values_.searchText.empty()) {
    mainWindow.SendMessage(UM_FIND_NEXT, 0, 0);
    return;
  }
  if (!SearchNext() || !continueInView_) return;
  // The hit lies in a screen's learning control: its view goes on from there.
  const std::string key = resultKey_;
  // The messages point into the local copy of the key, which stays valid even if a handler starts
  // a search that clears resultKey_.
  mainWindow.SendMessage(UM_OPEN_SCREEN, AsWParam(key.c_str()), 0);
  ViewTargetI* view = nullptr;
  // Asks up to four times with at most three waits between: a view that appears during the second
  // wait is found on the third attempt. Without runLoop the attempts follow each other at once.
  for (int attempt = 0; attempt < 4; ++attempt) {
    mainWindow.SendMessage(UM_FIND_VIEW, AsWParam(key.c_str()), AsLParam(&view));
    if (view) break;
    if (attempt < 3 && runLoop) runLoop(1024);
  }
  // The settings travel as a heap object that is not deleted here, so the receiver of the message
  // must take ownership.
  if (view) PostToTarget(view, UM_VIEW_FIND_CONTINUE, AsWParam(new FIND_SETTINGS(CurrentSettings())), 0);
}
