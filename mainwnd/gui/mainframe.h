// The one MDI main window of Veltrin: its menus, tool bar and status bar, and the window
// placement it remembers in the editor profile.
#pragma once

#include <wx/docmdi.h>

class wxDocManager;

// Command ids of the main window's menus and bars.
enum MainCommandId {
  ID_COURSE_NEW = 32770,
  ID_COURSE_OPEN = 32771,
  ID_COURSE_CLOSE = 32772,
  ID_COURSE_CLEANUP = 32775,
  ID_COURSE_INFO = 32777,
  ID_RECENT_COURSE_FIRST = 32780,
  ID_RECENT_COURSE_LAST = 32783,
  ID_COURSE_COPY = 33200,
  ID_ENVIRONMENT = 33201,
  ID_COURSE_COMPRESS = 33205,
  ID_COURSE_EXPAND = 33206,
  ID_CLOSE_ALL = 33400,
  ID_COURSE_CSV = 33914,
  ID_MIRN_TEMPLATE = 33916,
  ID_APP_ABOUT = 57664,
  ID_STATUS_BAR = 59393,
  ID_TOOLBAR_EDIT = 59412,
};

// wx menu ids must stay below 32767, so the program's command numbers are carried in wx events
// and window ids shifted down into that range: 32000-34999 by 30000, 57000-59999 by 50000.
constexpr int WxIdOfCommand(int command) { return command >= 57000 ? command - 50000 : command - 30000; }
constexpr int CommandOfWxId(int id) { return id >= 7000 ? id + 50000 : id + 30000; }

class MainFrameC : public wxDocMDIParentFrame {
 public:
  // Creates the window with its menu bar, tool bar and status bar at the rectangle stored in the
  // editor profile. The document manager is not owned.
  explicit MainFrameC(wxDocManager* manager);

  // The menu bar without a document.
  static wxMenuBar* BuildDefaultMenu();

 private:
  void CreateBars();
  void StoreWindowRect();

  void OnClose(wxCloseEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnExit(wxCommandEvent& event);
  void OnUpdateNotYetAvailable(wxUpdateUIEvent& event);
};
