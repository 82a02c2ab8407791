// Find and replace as the main window runs it, without a window: the settings of the find dialog,
// which stay for the whole run of the program, what its three search buttons and the find-next
// command do, the refusals and the not-found message, and the one-search-at-a-time flag. The
// dialog and the progress window are windows that the GUI installs (SetFindWindows); they show the
// values kept here, forward their buttons here and run the search step the main window hands over.
//
// Nothing waits for another thread: the progress window, once shown, runs the search step itself
// on the GUI thread, and its Cancel only sets the request's cancel flag, which the step sees at its
// next tree item.
#pragma once

#include <functional>
#include <string>

#include "core/winmsg.h"
#include "mainwnd/msghub.h"
#include "platform/ui/message_ui.h"

class FindReplaceC;

// What the find dialog shows and reads back: the two texts, the three targets and match case.
struct FIND_DIALOG_VALUES {
  std::string searchText;
  std::string replaceText;
  unsigned char screenNames = 1;
  unsigned char screenData = 1;
  unsigned char learningControl = 1;
  unsigned char matchCase = 0;
};

// The windows of find and replace.
class FindWindowsI {
 public:
  virtual ~FindWindowsI() = default;
  // Runs the find dialog modally over `find`: it shows find.Values() (the replace controls only
  // when find.ReplaceMode()), hands its search buttons to find.Search and starts a find-next
  // search at once when find.TakeAutoStart() says so. 1 when it ended with OK, 2 otherwise.
  virtual int RunFindDialog(FindReplaceC& find) = 0;
  // Runs the progress window "検索" modally; once it shows, it calls `step` on the GUI thread.
  // Its Cancel sets request.cancel. 1 when the step ended by itself, 2 when it was cancelled.
  virtual int RunProgress(FIND_REQUEST& request, const std::function<void()>& step) = 0;
};

// The installed windows (not owned; null removes them); returns the ones before. Start-up
// installs ProgramFindWindowsC.
FindWindowsI* SetFindWindows(FindWindowsI* windows);
FindWindowsI* GetFindWindows();

// The program's find windows: the ones on screen that the GUI registers (SetFindWindowsOnScreen).
// Without them no dialog opens (2), and a search runs its step without a progress window.
class ProgramFindWindowsC : public FindWindowsI {
 public:
  int RunFindDialog(FindReplaceC& find) override;
  int RunProgress(FIND_REQUEST& request, const std::function<void()>& step) override;
};

// The windows on screen (not owned; null removes them); returns the ones before.
FindWindowsI* SetFindWindowsOnScreen(FindWindowsI* windows);

class FindReplaceC : public FindPartI {
 public:
  // The search step: runs one whole search over the request (the main window's UM_FIND_STEP).
  using SearchCallback = std::function<void(FIND_REQUEST& request)>;

  // `windows` null: the installed ones (GetFindWindows). Not owned.
  explicit FindReplaceC(FindWindowsI* windows = nullptr) : windows_(windows) {}

  // The search callback and the main window the requests name (not owned); without a callback
  // no search runs.
  void SetSearchCallback(SearchCallback callback, MessageTargetI* mainWindow);
  // The owner of the message boxes.
  void SetOwner(platform::ui::OwnerWindow owner) { owner_ = owner; }

  // Runs the dialog: 3 without a callback or windows, 2 while a search runs (nothing shown),
  // otherwise the dialog's result. The result key and the continue flag are emptied first.
  int Run(bool replaceMode, bool autoStart);

  // A search button of the dialog (mode 0 find next, 1 replace and find next, 2 replace all) with
  // the values the dialog holds. Refuses an empty search text and a search without a target with
  // a warning; otherwise keeps the values, runs the progress window and tells a miss. True when
  // the dialog is to end with OK: the search goes on in a screen's view.
  bool Search(int mode, const FIND_DIALOG_VALUES& values);
  // Find next without the dialog, with the kept settings: false without a callback, with an empty
  // search text, without a target or while a search runs; otherwise the found value.
  bool SearchNext();
  // The find-next command: with an empty search text the dialog opens as for find (sent to
  // `mainWindow` as UM_FIND_NEXT); otherwise SearchNext, and when that hands the search to a
  // view, the screen opens and its view takes over. `runLoop` lets the events through while the
  // view is awaited.
  void RunFindNextCommand(MessageTargetI& mainWindow, const std::function<void(int milliseconds)>& runLoop);

  // FindPartI, for the main window's hub.
  bool RunFindDialog(bool replaceMode, bool autoStart) override { return Run(replaceMode, autoStart) == 1; }
  bool ContinueInView() override { return continueInView_; }
  std::string ResultKey() override { return resultKey_; }
  FIND_SETTINGS CurrentSettings() override;

  // What the dialog shows.
  const FIND_DIALOG_VALUES& Values() const { return values_; }
  bool ReplaceMode() const { return replaceMode_; }
  // The auto-start flag, cleared by reading it.
  bool TakeAutoStart();
  bool IsBusy() const { return busy_; }
  // The last command (0, 1 or 2).
  int LastCommand() const { return lastCommand_; }

  // The dialog's screen position, kept for the whole run of the program; false when none is kept.
  static bool StoredPosition(int* x, int* y);
  static void StorePosition(int x, int y);

 private:
  FindWindowsI* Windows() const { return windows_ ? windows_ : GetFindWindows(); }
  // Runs the progress window over a request of `mode` and the kept values; the found value (false
  // when cancelled). The busy flag must be set by the caller.
  bool RunSearch(int mode);
  void Tell(const char* utf8, std::uint32_t style, const std::string& value = std::string());

  FindWindowsI* windows_;
  SearchCallback callback_;
  MessageTargetI* mainWindow_ = nullptr;
  platform::ui::OwnerWindow owner_ = nullptr;
  FIND_DIALOG_VALUES values_;
  int lastCommand_ = 0;
  bool replaceMode_ = false;
  bool autoStart_ = false;
  bool busy_ = false;
  std::string resultKey_;
  bool continueInView_ = false;
};
