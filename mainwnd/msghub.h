// The main window's hub of private messages, without the window: the list of open views, the
// broadcast to views, the lookup of a view by its document key, the requests queued for a
// flowchart that is not open yet, the progress window's protocol, and the messages that reach the
// course tree panel, the course commands, the editor tool bars and find and replace. Those parts
// register here through the interfaces below and those of course/coursehub.h; until one is
// registered its messages do nothing and answer 0. The main window passes every message here
// first and handles the few that need its own bars itself. Messages are sent on the GUI thread; the ones that must wait for the
// current message to end are posted (core/winmsg.h) and come back here when the queue drains.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pendingrequests.h"
#include "core/winmsg.h"
#include "course/coursehub.h"
#include "mainwnd/cmdstate.h"
#include "mainwnd/progresswindow.h"
#include "platform/types.h"

struct FONT_INFO;

// BROADCAST_RECORD (core/winmsg.h) is what `UM_BROADCAST_TO_VIEWS` carries with lparam 0.

// Tool bar 143: the drawing colours.
class DrawingBarI {
 public:
  virtual ~DrawingBarI() = default;
  virtual void ShowPenColor(COLORREF color) = 0;
  virtual void ShowBrushColor(COLORREF color) = 0;
};

// Tool bar 144: the text format.
class TextFormatBarI {
 public:
  virtual ~TextFormatBarI() = default;
  // Refills the style combo; its result.
  virtual int FillStyleCombo() = 0;
  // Shows the fields of `format` named by `mask`.
  virtual void ApplyFormat(const FONT_INFO& format, unsigned mask) = 0;
  // Selects a line-spacing entry; its result.
  virtual int SelectLineGap(int index) = 0;
  // Shows the default text format and line gap again; its result (0 for a bar that cannot).
  virtual int ResetFormat() { return 0; }
};

// Tool bar 145: the click-area texts.
class AreaBarI {
 public:
  virtual ~AreaBarI() = default;
  // UM_SHOW_AREA_VARIABLES: `first` the value text in and out (std::string*), `second` the screen
  // point to open at (const VPoint*) or 0.
  virtual void ShowVariableList(std::uintptr_t first, std::intptr_t second) = 0;
};

// Find and replace: its dialog and the result of its last run.
class FindPartI {
 public:
  virtual ~FindPartI() = default;
  // Runs the find dialog; true when it ended with OK.
  virtual bool RunFindDialog(bool replaceMode, bool autoStart) = 0;
  // Set when the search must go on in the view of ResultKey.
  virtual bool ContinueInView() = 0;
  virtual std::string ResultKey() = 0;
  // The dialog's current settings.
  virtual FIND_SETTINGS CurrentSettings() = 0;
};

// What the hub needs of the main window itself.
class MainWindowSideI {
 public:
  virtual ~MainWindowSideI() = default;
  // The view of the active child window; null for none.
  virtual ViewTargetI* ActiveView() = 0;
  // The wait cursor on (true) and off.
  virtual void SetBusy(bool busy) = 0;
  // True while a view prints or previews.
  virtual bool IsPrinting() = 0;
  // Rebuilds the property item of the menu bar.
  virtual void RebuildPropertyMenu() = 0;
  // Opens (or brings to the front) the document of a course object id.
  virtual void OpenObject(const std::string& id) = 0;
  // Gives the view the keyboard focus.
  virtual void FocusView(ViewTargetI* view) = 0;
  // Lets the waiting events run, for at most `milliseconds`, while a document opens; never sleeps.
  virtual void Wait(int milliseconds) = 0;
};

class MainMessageHubC : public PendingRequestsI, public CourseViewsI {
 public:
  MainMessageHubC();
  ~MainMessageHubC() override;
  MainMessageHubC(const MainMessageHubC&) = delete;
  MainMessageHubC& operator=(const MainMessageHubC&) = delete;

  // Handles the messages of the view list; false (and *result untouched) for any other message.
  bool Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);

  // The parts that register here (none owned; null takes one out).
  void SetWindowSide(MainWindowSideI* side) { side_ = side; }
  void SetTreePanel(CourseTreePanelI* tree) { tree_ = tree; }
  void SetObjectTitles(CourseObjectTitlesI* titles) { titles_ = titles; }
  void SetCourseCommands(CourseCommandsI* commands) override { commands_ = commands; }
  void SetDrawingBar(DrawingBarI* bar) { drawingBar_ = bar; }
  void SetTextFormatBar(TextFormatBarI* bar) { textFormatBar_ = bar; }
  void SetAreaBar(AreaBarI* bar) { areaBar_ = bar; }
  void SetFindPart(FindPartI* find) { find_ = find; }
  // The command enable-state holder whose current view UM_VIEW_ACTIVATED sets (the program's one
  // by default; not owned). The hub tells it which views still exist.
  void SetCommandState(CmdStateManC* state);
  CmdStateManC& CommandState() { return *commandState_; }
  // The progress window that the six progress messages drive.
  ProgressWindowC& Progress() { return progress_; }

  // Adds a view once (null: nothing); removes it when it is listed, and forgets what was posted
  // to it and that it was the current view.
  void RegisterView(ViewTargetI* view, bool add);
  const std::vector<ViewTargetI*>& Views() const override { return views_; }
  // Sends the message to every view listed when the broadcast starts, in registration order.
  void Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  // The first view whose document key equals `key` without regard to case; null when none.
  ViewTargetI* FindView(const std::string& key) const;
  // True when some open view's document has that key (case aside).
  bool IsDocumentOpen(const std::string& key) const;

  // The queue of requests for flowcharts that are not open. Add takes the request; Take hands
  // out (and marks taken) the untaken requests of a key, which stay queued until Drop.
  bool AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) override;
  std::vector<PENDING_DOC_REQUEST*> TakePendingRequests(const std::string& key) override;
  void DropPendingRequests(const std::string& key) override;
  std::size_t PendingCount() const { return pending_.size(); }

  // The tree panel's question-set insertion with the five values unchanged; 0 without a panel.
  int InsertQuestionSetGroup(const std::string& flowPath, GoalList& goals,
                             std::vector<std::string>& categories, std::vector<std::string>& labelsA,
                             std::vector<std::string>& labelsB);
  // Renames a tree item and the object behind it (UM_TREE_RENAME_ITEM).
  void RenameTreeItem(TreeItemId item, const std::string& name);

 private:
  bool HandleTreeMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);
  bool HandleEditorMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);
  bool HandleFindMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);
  void NotifyViewsByName(const std::vector<std::string>* names);
  ViewTargetI* ActiveView();
  bool IsListed(ViewTargetI* view) const;

  // Visits the views listed now, skipping any that left the list during an earlier visit.
  void ForEachListedView(const std::function<void(ViewTargetI*)>& visit);

  std::vector<ViewTargetI*> views_;
  std::vector<std::unique_ptr<PENDING_DOC_REQUEST>> pending_;
  MainWindowSideI* side_ = nullptr;
  CourseTreePanelI* tree_ = nullptr;
  CourseObjectTitlesI* titles_ = nullptr;
  CourseCommandsI* commands_ = nullptr;
  DrawingBarI* drawingBar_ = nullptr;
  TextFormatBarI* textFormatBar_ = nullptr;
  AreaBarI* areaBar_ = nullptr;
  FindPartI* find_ = nullptr;
  CmdStateManC* commandState_ = nullptr;
  ProgressWindowC progress_;
};

// The text of the status bar's position pane: empty when x or y is the largest int, else the
// position with the grid spacing when the grid is on, or padded to the same width without it.
std::string StatusPositionText(int x, int y, bool gridOn, int gridX, int gridY);

// The main window's caption: "<course title> : <course folder name> - <application name>", each
// part left out with its separator when it is empty. `capPath` is the course.cap path.
std::string MainWindowCaption(const std::string& courseTitle, const std::string& capPath,
                              const std::string& appName);

// The menu text of a recent course: [COMMON] "COURSE" of the folder's "course.cap" (at most 1023
// bytes) when that file exists, else the folder's last name.
std::string RecentCourseLabel(const std::string& folder);

class EditProfileC;
class ScnPropManC;

// A colour chosen in the drawing tool bar becomes the default of new drawings: `which` 0 the pen
// (width and style kept), 1 the brush (an empty brush style becomes filled), in the editor
// profile and in the screen property defaults (as its palette index). False for any other
// `which`: nothing changes.
bool ChooseDrawingColor(int which, COLORREF color, EditProfileC& profile, ScnPropManC& props);
