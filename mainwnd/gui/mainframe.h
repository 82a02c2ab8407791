// The one MDI main window of Veltrin: its menus, tool bar and status bar, the window placement it
// remembers in the editor profile, and the hub of the program's private messages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/aui/framemanager.h>
#include <wx/docmdi.h>
#include <wx/timer.h>

#include "core/gui/commandid.h"
#include "core/winmsg.h"
#include "core/commandstate.h"
#include "mainwnd/findreplace.h"
#include "mainwnd/gui/progressdlg.h"
#include "mainwnd/msghub.h"
#include "course/objecttitles.h"

class wxDocManager;
class wxMenu;
class wxMenuBar;
class wxAuiToolBar;
class wxToolBar;

// Bar numbers of UM_IS_BAR_VISIBLE and UM_SHOW_BAR that this window has: the tool bars are 1 to 7.
inline constexpr int kEditBarNumber = 1;
inline constexpr int kLastToolBarNumber = 7;
inline constexpr int kStatusBarNumber = 8;
inline constexpr int kTreePanelNumber = 9;

class DlgCtrlpanelTreeC;
class CleanUpHostC;
class CourseCleanUpC;
class MainCourseCommandsC;
class MainFrameCourseHostC;
struct PropertyItemState;
class TBarIllustC;
class TBarTextFormC;
class TBarAreaC;

class MainFrameC : public wxDocMDIParentFrame, public MessageTargetI, private MainWindowSideI {
 public:
  // Creates the window with its menu bar, tool bar and status bar at the rectangle stored in the
  // editor profile (at the first-start place when none is stored or the stored one could not be
  // reached on the displays there are), and makes it the target of the main window's messages.
  // The document manager is not owned.
  explicit MainFrameC(wxDocManager* manager);
  ~MainFrameC() override;

  // The menu bar without a document.
  static wxMenuBar* BuildDefaultMenu();
  // The menu bar of a document window: 0 the flowchart, 1 the screen; null for other indexes.
  static wxMenuBar* BuildDocumentMenu(int index);

  // The private messages (see core/winmsg.h); 0 for a message this window does not take.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

  // The view list and the requests for flowcharts that are not open.
  MainMessageHubC& Hub() { return hub_; }
  // The progress window on screen (its window exists only while a job runs).
  DlgProgressBarC& ProgressDisplay() { return progressDisplay_; }
  // Tool bar 1 to 7 as a window; null for other numbers.
  wxControl* GetBarWindow(int number) const;
  // Tool bar 1 to 7 when it is a native tool bar (all but bar 2); null otherwise.
  wxToolBar* GetBar(int number) const;
  // Bar 2, whose flowchart-part buttons are dragged as well as clicked: the docking library draws
  // it, since a native bar reports no press or move on its buttons.
  wxAuiToolBar* GetPartBar() const;
  // The docking layout of the tool bars; the bars' floating titles are their panes' captions.
  wxAuiManager& BarManager() { return barManager_; }
  // The course tree panel in the left pane (bar 9); the frame owns the window.
  DlgCtrlpanelTreeC* TreePanel() const { return treePanel_; }
  // The course commands of the window's command table and their window side (dialogs replaceable).
  MainCourseCommandsC& CourseCommands() { return *courseCommands_; }
  // Find and replace of the Edit menus.
  FindReplaceC& Find() { return find_; }
  MainFrameCourseHostC& CourseHost() { return *courseHost_; }
  // The screen editor's bars 5, 6 and 7; the frame owns the windows.
  TBarIllustC* IllustBar() const { return illustBar_; }
  TBarTextFormC* TextFormBar() const { return textFormBar_; }
  TBarAreaC* AreaBar() const { return areaBar_; }

 private:
  void CreateBars();
  // The tool bars' visibility and places, from and to the profile; false when a write failed.
  void LoadBarState();
  bool SaveBarState();
  void StoreWindowRect();
  bool IsBarVisible(int bar);
  void ShowBar(int bar, bool show);
  void UpdateTitleBar();
  // Opens (or brings to the front) the document of a course object id: a screen's page or a
  // screen group's flow file; other ids open nothing.
  // The recent courses in the first pop-up of a menu bar, and of every bar the window shows.
  void UpdateRecentCourses(wxMenuBar* bar);
  void UpdateMenus();
  // Adds and removes the items that the switches of "vtnedit.ini" govern, in the window's own
  // menu bar and those of the open documents, when a switch changed since the menus were made.
  void FollowMenuSwitches();
  // The text and enabled state of every property item of the bar.
  void UpdatePropertyItems(wxMenuBar* bar, const PropertyItemState& state);
  // MainWindowSideI: what the message hub asks of this window.
  ViewTargetI* ActiveView() override;
  void SetBusy(bool busy) override;
  bool IsPrinting() override;
  void RebuildPropertyMenu() override;
  void OpenObject(const std::string& id) override;
  // OpenObject: true when the document is open afterwards.
  bool OpenDocumentOf(const std::string& id);
  void FocusView(ViewTargetI* view) override;
  void Wait(int milliseconds) override;

  void OnClose(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  // The window's status bar: its texts wait for the next paint.
  wxStatusBar* OnCreateStatusBar(int number, long style, wxWindowID id, const wxString& name) override;
  void OnAbout(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnCloseAll(wxCommandEvent& event);
  // Closes the document window of `view` (a listed view) as close-all closes each.
  void CloseDocumentWindow(ViewTargetI* view);

  MainMessageHubC hub_;
  // Find and replace, its settings kept for the run of the window.
  FindReplaceC find_;
  DlgProgressBarC progressDisplay_{this};
  ProgramObjectTitlesC objectTitles_;
  ProgressWindowI* previousProgress_ = nullptr;
  CommandStateHandler previousRules_ = nullptr;
  PostWakeup previousWakeup_ = nullptr;
  wxAuiManager barManager_;
  std::vector<wxControl*> toolBars_;  // bar numbers 1 to 7; the frame owns the windows
  TBarIllustC* illustBar_ = nullptr;
  TBarTextFormC* textFormBar_ = nullptr;
  TBarAreaC* areaBar_ = nullptr;
  DlgCtrlpanelTreeC* treePanel_ = nullptr;
  MessageTargetI* previousTarget_ = nullptr;
  wxMenu* historyMenu_ = nullptr;
  std::unique_ptr<MainFrameCourseHostC> courseHost_;
  std::unique_ptr<MainCourseCommandsC> courseCommands_;

  // ---- Command routing and the course maintenance commands ------------------------------------
 public:
  // Print preview: on entering, the tree panel's visibility is noted and the panel hidden; on
  // leaving, the noted visibility comes back.
  void OnSetPreviewMode(bool entering);

 protected:
  // Every command and update request goes to the tree panel first, then to the active document
  // window; the window's own table and the application follow as wx routes them.
  bool TryBefore(wxEvent& event) override;
  // Keeps a child window made hidden (a screen opened only for printing) from counting as the
  // newest one brought to the front.
  void OnInternalIdle() override;

 private:
  void BindMaintenanceCommands();
  bool savedTreeVisible_ = false;
  std::unique_ptr<CleanUpHostC> cleanUpHost_;
  std::unique_ptr<CourseCleanUpC> cleanUp_;
  // The switches' values the menus were last made from, and the clock that looks at them again.
  std::string menuSwitches_;
  wxTimer settingsTimer_;
};
