// The private window messages of the program without windows: a message target that takes them
// synchronously, the views as targets that carry a document key, and the main window, which is
// the hub through which documents, views, bars and dialogs reach one another. Messages are sent
// on the GUI thread; a pointer in a parameter is valid only during the call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The first private message number; every private message is an offset from it.
inline constexpr unsigned VT_WM_USER = 0x0400;

// A window that takes the program's private messages synchronously (the drawing's change
// notification, a control's question to its host, the main window's hub).
class MessageTargetI {
 public:
  virtual ~MessageTargetI() = default;
  virtual std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam,
                                    std::intptr_t lparam) = 0;
};

// An open editing view as the main window knows it: a target with the key of its document.
class ViewTargetI : public MessageTargetI {
 public:
  // The key of the view's document (a screen group id or a screen's key); "" without one.
  virtual std::string GetDocumentKey() = 0;
  // True for kind 1 in a flowchart view, for kind 2 in a screen view.
  virtual bool IsViewType(int kind) = 0;
};

// The selection of a flowchart view, as the main window's menu refresh and the command
// enable-state rules read it (the flowchart view implements it).
class FlowSelectionI {
 public:
  virtual ~FlowSelectionI() = default;
  // The kind of the first selected flow box; 13 when nothing is selected.
  virtual int GetSelectedBoxKind() = 0;
  // The kind of part the view waits to insert at the next click: 3 screen, 4 branch, 5 screen
  // group, 11 question-set screen group, 12 screen group from metafile pictures; 13 when none.
  virtual int GetInsertWaitKind() { return 13; }
  // The display zoom in per cent (25 to 200).
  virtual int GetZoomPercent() { return 100; }
};

// What every editing view tells the command enable-state rules about its own editing state
// (the view base implements it with the answers of the derived views).
class ViewEditStateI {
 public:
  virtual ~ViewEditStateI() = default;
  virtual bool IsSelectingParts() = 0;
  virtual bool CanUndo() = 0;
  virtual bool CanRedo() = 0;
};

// The state of a screen view that the command enable-state rules read (the screen view
// implements it). Every answer is about this moment; nothing is cached by the readers.
class ScreenViewStateI {
 public:
  virtual ~ScreenViewStateI() = default;
  // True when the view is in edit mode `mode` (1: editing a drawing frame).
  virtual bool IsEditMode(int mode) = 0;
  // True when the drawing tool is `tool` (0 select, 1 line, 2 polyline, 3 rectangle, 4 rounded
  // rectangle, 5 ellipse, 6 polygon, 7 pie, 8 arc, 9 text).
  virtual bool IsDrawTool(int tool) = 0;
  // True when the selected frame is of frame kind `kind` (0 text, 1 drawing, 2 answer column,
  // 3 picture, 4 movie, 6 sound, 7 web area, 8 message, 9 password, 10 Java applet).
  virtual bool IsSelectedFrameKind(int kind) = 0;
  // Property `property` of the current text format: 0 bold, 1 italic, 2 underline, 3 vertical,
  // 4 left aligned, 5 centred, 6 right aligned.
  virtual bool GetSelectedTextStyle(int property) = 0;
  // A flag of the selected text layout's own format (2: underline); 0 when it is not set.
  virtual int GetSelectedLayoutFlag(int flag) = 0;
  // True while the in-place text editor has a selection.
  virtual bool HasTextSelection() = 0;
  // True while the in-place text editor is open.
  virtual bool IsEditingText() = 0;
  // True when the screen has an answer frame.
  virtual bool HasAnswerFrame() = 0;
};

// Messages to the main window, with their wparam / lparam.
enum : unsigned {
  UM_VIEW_ACTIVATED = VT_WM_USER + 201,            // - / -
  UM_REBUILD_COURSE_TREE = VT_WM_USER + 204,       // - / -
  UM_IS_BAR_VISIBLE = VT_WM_USER + 205,            // bar number 1-9 / -
  UM_SHOW_BAR = VT_WM_USER + 206,                  // bar number 1-9 / bit 0: show
  UM_REGISTER_VIEW = VT_WM_USER + 208,             // ViewTargetI* / 1 add, 0 remove
  UM_BROADCAST_TO_VIEWS = VT_WM_USER + 209,        // message or BROADCAST_RECORD* / flag
  UM_GET_PARENT_FLOW_ID = VT_WM_USER + 217,        // id text / std::string* out
  UM_OPEN_SCREEN = VT_WM_USER + 218,               // object id text / -
  UM_SHOW_FLOW_PROPERTIES = VT_WM_USER + 219,      // screen group id text / -
  UM_NOTIFY_VIEWS_BY_NAME = VT_WM_USER + 221,      // std::vector<std::string>* or null / -
  UM_SAVE_PROJECT = VT_WM_USER + 229,              // - / -
  UM_PROPAGATE_FLOW_GOALS = VT_WM_USER + 231,      // screen group id text / -
  UM_SHOW_JUMP_COURSE_PROPERTIES = VT_WM_USER + 232,
  UM_OPEN_LINKED_COURSE = VT_WM_USER + 233,        // course-jump number / -
  UM_REFRESH_TREE_ITEMS = VT_WM_USER + 234,
  UM_UPDATE_PROPERTY_MENU = VT_WM_USER + 235,
  UM_GET_SCREEN_LIST = VT_WM_USER + 500,
  UM_SHOW_AREA_VARIABLES = VT_WM_USER + 502,       // std::string* value in and out / const VPoint* screen point or null
  UM_IS_SCREEN_SHARED = VT_WM_USER + 503,
  UM_REFILL_STYLE_COMBO = VT_WM_USER + 504,
  UM_TREE_RENAME_OBJECT = VT_WM_USER + 505,
  UM_TREE_RENAME_ITEM = VT_WM_USER + 506,
  UM_TREE_RENAME_SAME_NAMED = VT_WM_USER + 507,
  UM_SAVE_ALL = VT_WM_USER + 508,                  // - / -
  UM_FIND_VIEW = VT_WM_USER + 509,                 // key text / ViewTargetI** out
  UM_SET_COURSE_TITLE = VT_WM_USER + 510,
  UM_UPDATE_TITLE_BAR = VT_WM_USER + 511,          // - / -
  UM_DELETE_OBJECT = VT_WM_USER + 513,
  UM_GET_JUMP_IDS = VT_WM_USER + 514,
  UM_GET_FLOW_CHOICES = VT_WM_USER + 515,
  UM_COLLECT_FLOW_PAGES = VT_WM_USER + 516,
  UM_COLLECT_BRANCH_PAGES = VT_WM_USER + 518,
  UM_FIND_STEP = VT_WM_USER + 519,                 // FIND_REQUEST* / -
  UM_GET_ACTIVE_VIEW = VT_WM_USER + 520,           // std::string* out / ViewTargetI** out
  UM_FIND_NEXT = VT_WM_USER + 521,                 // replace mode / auto-start
  UM_REBUILD_COURSE_MESSAGES = VT_WM_USER + 522,   // - / -
  UM_ILLUST_COLOR_CHOSEN = VT_WM_USER + 1500,
  UM_TXFORM_FONT_CHANGED = VT_WM_USER + 1501,
  UM_TXFORM_OPTION_CHANGED = VT_WM_USER + 1502,
  UM_SET_STATUS_TEXT = VT_WM_USER + 1504,          // CP932 text or null / -
  UM_SET_STATUS_POS = VT_WM_USER + 1505,           // x / y
  UM_TXFORM_SHOW_FONT = VT_WM_USER + 1507,         // field mask / FONT_INFO*
  UM_TXFORM_SELECT = VT_WM_USER + 1508,            // line-spacing index / -
  UM_TXFORM_RESET = VT_WM_USER + 1509,             // - / -: the format bar shows the default text format
  UM_PROGRESS_BEGIN = VT_WM_USER + 2000,           // range (signed) / CP932 text
  UM_PROGRESS_STEP = VT_WM_USER + 2001,            // low 8 bits: PROGRESS_* / argument
  UM_PROGRESS_END = VT_WM_USER + 2002,             // - / -
  UM_PROGRESS_TEXT = VT_WM_USER + 2003,            // CP932 text / -
  UM_PROGRESS_SUBRANGE = VT_WM_USER + 2004,        // percent a << 16 | percent b / count
  UM_PROGRESS_TITLE = VT_WM_USER + 2005,           // CP932 title / -
};

// Sub-commands of UM_PROGRESS_STEP.
enum : unsigned {
  PROGRESS_STEP_IT = 0,
  PROGRESS_SET_POS = 16,
  PROGRESS_MOVE_POS = 17,
  PROGRESS_SET_PERCENT = 32,
  PROGRESS_ADVANCE = 48,
};

// The private messages that every open editing view answers (see ViewKeyMatches in
// core/viewscroll.h for the keys they carry).
enum : unsigned {
  UM_VIEW_CHANGE_DESCRIPTION = VT_WM_USER + 211,
  UM_VIEW_SHOW_PROPERTIES = VT_WM_USER + 214,
  UM_VIEW_EDITOR_NOTIFY = VT_WM_USER + 215,
  UM_VIEW_SAVE = VT_WM_USER + 220,
  UM_VIEW_REPAINT = VT_WM_USER + 223,
  UM_VIEW_QUERY_MODIFIED = VT_WM_USER + 225,
  UM_VIEW_UPDATE_CTRL_MODE = VT_WM_USER + 226,     // screen id text / 1 when the page has a pass form
  UM_VIEW_SET_MODIFIED = VT_WM_USER + 227,
  UM_VIEW_CLEAR_MODIFIED = VT_WM_USER + 228,
  UM_VIEW_SYNC_TREE = VT_WM_USER + 230,
  UM_VIEW_CLOSE_DOCUMENT = VT_WM_USER + 512,
  UM_VIEW_EDIT_SCREEN_PROPERTIES = VT_WM_USER + 1511,
};

// Further messages that the main window sends to every view or to one view.
enum : unsigned {
  UM_VIEW_FIND_IN_SCREEN = VT_WM_USER + 1513,      // FIND_REQUEST* / 1 just opened
  UM_VIEW_FIND_IN_CONTROL = VT_WM_USER + 1514,     // FIND_REQUEST* / 1 just opened
  UM_VIEW_FIND_CONTINUE = VT_WM_USER + 1515,       // FIND_SETTINGS* (posted, the view owns it) / replace mode
  UM_VIEW_FIND_END = VT_WM_USER + 1516,            // - / -
  UM_VIEW_OBJECT_RENAMED = VT_WM_USER + 213,       // object id text / new name text
  UM_VIEW_RELOAD_FLOW = VT_WM_USER + 222,          // - / -
  UM_VIEW_AFTER_CLEANUP = VT_WM_USER + 224,        // - / -
  UM_ILLUST_DEFAULTS_CHANGED = VT_WM_USER + 1506,  // - / -
};

// Messages that only a flowchart view acts on.
enum : unsigned {
  UM_FLOW_DELETE_OBJECT = VT_WM_USER + 210,   // screen group id text / flow item id (broadcast)
  UM_FLOW_TEST_RUN_FROM = VT_WM_USER + 1001,  // start screen id text, "" from the start / - (to one view)
};

// A part icon dropped on a flowchart view: the view inserts that part at its selected junction.
enum : unsigned {
  UM_FLOW_INSERT_DROPPED = VT_WM_USER + 1000,  // part kind (3, 4, 5, 7) / - (the view to itself)
};

// UM_TREE_RENAME_SAME_NAMED: the tree nodes of one flow item under one screen group, and the
// title they carried before the rename.
struct TREE_RENAME_GROUP {
  std::string flowId;
  std::string itemId;
  std::string oldTitle;
};

// One search of find and replace: the settings it runs with and the result it leaves. The screen
// views read the settings and write the result (the key of the view in which the search goes on).
struct FIND_REQUEST {
  int found = 0;
  std::string resultKey;
  unsigned char continueInView = 0;
  MessageTargetI* mainWindow = nullptr;
  std::string searchText;
  std::string replaceText;
  int mode = 0;  // 0 find next, 1 replace and find next, 2 replace all
  unsigned char screenNames = 1;
  unsigned char screenData = 1;
  unsigned char learningControl = 1;
  unsigned char matchCase = 0;
  unsigned char cancel = 0;
};

// The settings with which a screen view goes on searching in its own learning control; posted to
// the view, which takes it over and deletes it.
struct FIND_SETTINGS {
  std::string searchText;
  std::string replaceText;
  int mode = 0;
  unsigned char screenNames = 1;
  unsigned char screenData = 1;
  unsigned char learningControl = 1;
  unsigned char matchCase = 0;
};

// Pointers travel in message parameters as integers of pointer width.
template <typename T>
std::uintptr_t AsWParam(T* pointer) {
  return reinterpret_cast<std::uintptr_t>(pointer);
}
template <typename T>
std::intptr_t AsLParam(T* pointer) {
  return reinterpret_cast<std::intptr_t>(pointer);
}
template <typename T>
T* FromParam(std::uintptr_t value) {
  return reinterpret_cast<T*>(value);
}
template <typename T>
T* FromParam(std::intptr_t value) {
  return reinterpret_cast<T*>(value);
}

// Installs the main window (not owned; null when it goes) and returns the one before.
MessageTargetI* SetMainWindowTarget(MessageTargetI* target);
MessageTargetI* GetMainWindowTarget();
// Sends a message to the main window and gives its answer; 0 when there is no main window.
std::intptr_t SendToMainWindow(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);

// Posted messages: a message that must run only after the one being handled has returned (a
// course that opens another course, a search that goes on in a view, a command that a view gives
// itself) is queued here and run at the next turn of the event loop. Everything stays on the GUI
// thread; the queue is drained by the main window's loop and by tests.

// Queues `message` for `target` (null: nothing).
void PostToTarget(MessageTargetI* target, unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
// True while a message `message` for `target` waits in the queue (any target when null).
bool IsMessageWaiting(MessageTargetI* target, unsigned message);
// The same for a message that also carries `wparam` (a broadcast names the message it carries
// there).
bool IsMessageWaiting(MessageTargetI* target, unsigned message, std::uintptr_t wparam);
// Runs the messages that wait now, in the order they were posted; messages posted while they
// run wait for the next drain. Returns how many ran.
std::size_t DrainPostedMessages();
// Drops the waiting messages of a target that goes away.
void ForgetPostedMessages(MessageTargetI* target);
// Called when the queue turns from empty to not empty, so that the loop schedules a drain; the
// main window installs it. Returns the one before.
using PostWakeup = void (*)();
PostWakeup SetPostWakeup(PostWakeup wakeup);

// One message for every view, as `UM_BROADCAST_TO_VIEWS` carries it with lparam 0: the screen
// documents and the main window both build it, so it lives beside the message numbers.
struct BROADCAST_RECORD {
  unsigned message = 0;
  std::uintptr_t wparam = 0;
  std::intptr_t lparam = 0;
};
