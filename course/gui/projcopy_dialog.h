// The course copy dialog "教材のｺﾋﾟｰ": a source pane ("ｺﾋﾟｰ元：") and a target pane ("ｺﾋﾟｰ先："),
// each a label with its current folder, a location box, the list of its folders and a
// "教材名表示" box; two exclusion boxes; "ｺﾋﾟｰ" copies the course selected in the source pane into
// the target pane's folder and the dialog stays open for more. The target list's context menu
// makes, deletes and renames folders. The rules are course/projcopy.h.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "core/controls/gui/dirslct_window.h"
#include "course/projcopy.h"

class wxImageList;
class wxListEvent;
class wxSizer;
class wxStaticText;
class DlgProjectCopyC;

// The window side of one pane: its controls, wired to its rules.
class DlgProjCopyDirDataC : public ProjCopyPaneHostI, public DirSlctOwnerI, public ListKeyOwnerI {
 public:
  DlgProjCopyDirDataC(DlgProjectCopyC* dialog, ProjCopyPaneC& rules) : dialog_(dialog), rules_(rules) {}
  ~DlgProjCopyDirDataC() override = default;

  // Makes the pane's controls with their ids into `sizer` under `heading`.
  void Attach(wxSizer* sizer, const char* heading, int label_id, int combo_id, int list_id, int check_id,
              wxImageList* images);
  // When the dialog opens: the location box shows the start location and the list is filled.
  void Init();

  CtrlListC* list() const { return list_; }
  int check_id() const { return check_id_; }

  void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) override;
  void PostOk() override {}
  void ShowLabel(const std::string& folder) override;
  void OnDirSlctPicked(CtrlDirSlctC& chooser) override;
  void OnListKeyUp(CtrlListC& list, const LIST_KEY_NOTIFY& notify) override;

 private:
  DlgProjectCopyC* dialog_;
  ProjCopyPaneC& rules_;
  wxStaticText* label_ = nullptr;
  CtrlDirSlctC* combo_ = nullptr;
  CtrlListC* list_ = nullptr;
  int check_id_ = 0;
  bool filling_ = false;
};

class DlgProjectCopyC : public wxDialog {
 public:
  enum {
    ID_SOURCE_LABEL = 1920,
    ID_SOURCE_LOCATION = 1630,
    ID_SOURCE_LIST = 1807,
    ID_SOURCE_NAMES = 1617,
    ID_TARGET_LABEL = 1921,
    ID_TARGET_LOCATION = 1631,
    ID_TARGET_LIST = 1808,
    ID_TARGET_NAMES = 1618,
    ID_LEAVE_OUT_WORK = 2095,
    ID_LEAVE_OUT_TEMPLATES = 2098,
    ID_MENU_NEW_FOLDER = 30000,
    ID_MENU_DELETE = 30001,
    ID_MENU_RENAME = 30002,
  };

  explicit DlgProjectCopyC(wxWindow* parent,
                           platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());
  ~DlgProjectCopyC() override;

  // Before ShowModal: both panes start in `folder`.
  void SetStartFolder(const std::string& folder) { rules_.SetStartFolder(folder); }
  ProjectCopyModelC& rules() { return rules_; }

  // "ｺﾋﾟｰ" is enabled exactly while the copy paths are valid.
  void RefreshCopyButton();
  // "ｺﾋﾟｰ": the copy with a busy cursor, then the outcome.
  void Copy();
  // The target list's context menu at the mouse.
  void ShowTargetMenu();
  // One of the context menu's commands (30000 to 30002), as if chosen.
  void RunTargetMenuCommand(int id);
  // The user opened row `index` of a pane's list (a double click; Enter).
  void OpenRow(DlgProjCopyDirDataC& pane, int index);

 private:
  void OnInit(wxInitDialogEvent& event);
  void OnCourseNames(int check_id);
  void OnBeginLabelEdit(wxListEvent& event);
  void OnEndLabelEdit(wxListEvent& event);

  DirSlctModelC source_chooser_;
  DirSlctModelC target_chooser_;
  ProjectCopyModelC rules_;
  std::unique_ptr<wxImageList> images_;
  std::unique_ptr<DlgProjCopyDirDataC> source_pane_;
  std::unique_ptr<DlgProjCopyDirDataC> target_pane_;
};
