// The question-set template editor's window: the dialog "MIRNテンプレートの編集" with the two
// sheets on tabs, the compact view, the in-place edit box and the buttons, the dialog that asks
// for the kind of a new template set, and the file dialog that picks a screen template with its
// "表示" button. Everything the editor decides lives in MirnTemplateSheet (wizard/); the dialog
// shows its grids and hands it the user's keys, clicks and commands.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <memory>
#include <string>

#include "core/controls/gui/flexgrid_window.h"
#include "wizard/mirntemplatesheet.h"

class DlgWizMirnEditTemplateC : public wxDialog, public MirnTemplateHostI {
 public:
  // Control ids.
  enum {
    kIdTabs = 2053,
    kIdImport = 2050,
    kIdExport = 2051,
    kIdNew = 2052,
    kIdCopyInsert = 2055,
    kIdDeleteRow = 2059,
    kIdCompact = 2054,
    kIdSaveClose = 2049,
    kIdCancel = 2057,
    kIdEditBox = 2043,
  };

  explicit DlgWizMirnEditTemplateC(wxWindow* parent);
  ~DlgWizMirnEditTemplateC() override;

  // Loads the work folder and runs the dialog; wxID_CANCEL at once when the work folder is not
  // set or the question template cannot be read (after the message).
  int ShowModal() override;

  MirnTemplateSheet& Sheet() { return *sheet_; }
  FlexGridWindowC* GridWindow(MirnTemplateSheet::Sheet sheet);
  wxTextCtrl* EditBox() const { return edit_; }
  // Opens the edit box over the visible sheet's current cell with `text` (CP932).
  void StartEditing(const std::string& text);

  // MirnTemplateHostI
  std::string ChooseImportFile(const std::string& start_folder) override;
  std::string ChooseExportFolder(const std::string& start_folder) override;
  bool ChooseNewKind(int& kind) override;
  std::string ChooseCellFile(bool screen, const std::string& work_folder) override;

 private:
  void ShowSheets();
  void EndEditing(bool store);
  void OnGridKeyDown(wxKeyEvent& event);
  void OnGridChar(wxKeyEvent& event);
  void OnGridRightClick(wxGridEvent& event);
  void OnEditKey(wxKeyEvent& event);
  void OnEditKillFocus(wxFocusEvent& event);
  void OnTabChanging(wxBookCtrlEvent& event);
  void OnTabChanged(wxBookCtrlEvent& event);
  void OnSaveClose(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void SavePlacement();

  FlexGridWindowC* goal_ = nullptr;
  FlexGridWindowC* question_ = nullptr;
  FlexGridWindowC* compact_ = nullptr;
  wxNotebook* tabs_ = nullptr;
  wxTextCtrl* edit_ = nullptr;
  wxWindow* copy_insert_ = nullptr;
  wxWindow* delete_row_ = nullptr;
  std::unique_ptr<MirnTemplateSheet> sheet_;
  bool editing_ = false;
};

// The kind of a new template set: four radio buttons, "新規作成" and "ｷｬﾝｾﾙ".
class DlgWizMirnEditTemplateNewC : public wxDialog {
 public:
  enum { kIdFirstKind = 1637 };
  explicit DlgWizMirnEditTemplateNewC(wxWindow* parent);
  void SetKind(int kind);
  int GetKind() const { return kind_; }
  bool TransferDataFromWindow() override;

 private:
  int kind_ = 0;
};

// Runs the template editor modally over `owner` (a wxWindow, or null for the main window).
void RunMirnTemplateEditorDialog(platform::ui::OwnerWindow owner);
