// The screen printing on screen: the options dialog "画面の印刷", the modeless progress window
// "進捗経過..." with its "中止" button, and the run behind the main window's item, which opens each
// screen for its picture (screens not open before stay hidden and are closed afterwards) and puts
// the pages out on the print system's printer or as one enhanced metafile a page
// (mainwnd/scnprintrun.h).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/weakref.h>

#include "mainwnd/scnprintplan.h"
#include "mainwnd/scnprintrun.h"

class ViewTargetI;
class wxButton;
class wxCheckBox;
class wxChoice;
class wxGauge;
class wxPrintData;
class wxRadioButton;
class wxSpinCtrl;
class wxStaticText;
class wxTextCtrl;

// Child ids of the options dialog.
enum ScnPrintDialogIds {
  kScnPrintPrinterName = 2063,
  kScnPrintPrinterSetup = 2064,
  kScnPrintLayoutFirst = 2065,  // seven layout radios, 2065 to 2071
  kScnPrintCopies = 2073,
  kScnPrintRangeAll = 2074,
  kScnPrintRangeCurrent = 2075,
  kScnPrintRangeGroup = 2076,
  kScnPrintRangeSelection = 2077,
  kScnPrintGroupChoice = 2078,
  kScnPrintSubGroups = 2079,
  kScnPrintBackground = 2085,
  kScnPrintNoGroupBreak = 2086,
  kScnPrintInfoFirst = 2087,  // course name, screen name, code, renewal date, author, organisation
  kScnPrintToFiles = 2096,
  kScnPrintSizeChoice = 2097,
};

// The options dialog. The print data is the print system's current destination and its settings;
// the dialog works on its own copy, which "ﾌﾟﾘﾝﾀの設定" (the toolkit's print dialog) replaces.
class DlgScnPrintC : public wxDialog {
 public:
  DlgScnPrintC(wxWindow* parent, const wxPrintData& printData, const std::vector<std::string>& flowChoices);
  ~DlgScnPrintC() override;

  // The active screen's id ("d" and digits) and the active flowchart's ("f" and digits); either "".
  void SetCurrentIds(const std::string& screenId, const std::string& flowId);
  // Whether the active flowchart has selected items.
  void SetSelectionFlag(bool selecting);
  // The options after OK; the print data in force.
  const ScnPrintOptions& GetOptions() const { return options_; }
  const wxPrintData& GetPrintData() const;
  // Whether a printer destination is in force.
  bool HasPrinter() const;

 private:
  void ApplyRange();
  void UpdateRangeControls();
  void UpdateOutputControls();
  void OnPrinterSetup();
  void OnOk();

  std::unique_ptr<wxPrintData> printData_;
  ScnPrintOptions options_;
  int screenNumber_ = 0;
  int flowNumber_ = 1;
  bool selecting_ = false;
  std::vector<std::string> flowChoices_;
  wxTextCtrl* printerName_ = nullptr;
  std::vector<wxRadioButton*> layouts_;
  wxSpinCtrl* copies_ = nullptr;
  wxRadioButton* ranges_[4] = {};
  wxChoice* groupChoice_ = nullptr;
  wxCheckBox* subGroups_ = nullptr;
  wxCheckBox* background_ = nullptr;
  wxCheckBox* noGroupBreak_ = nullptr;
  wxCheckBox* info_[6] = {};
  wxCheckBox* toFiles_ = nullptr;
  wxChoice* sizeChoice_ = nullptr;
  wxButton* ok_ = nullptr;
  std::vector<std::string> sizes_;
};

// The modeless progress window of a run. Every operation does nothing when the window does not
// exist, so that a run without it goes on.
class DlgProgressAbortC {
 public:
  // The id of "中止".
  static constexpr int kAbortId = 3;
  DlgProgressAbortC() = default;
  ~DlgProgressAbortC();
  bool Create(wxWindow* parent);
  void SetRange(int low, int high);
  void SetPos(int pos);
  void StepIt();
  void SetText(const std::string& text);
  void Show();
  // Lets the window's own pending events through; the rest of the program waits.
  void PumpMessages();
  void Close();
  bool aborted = false;

 private:
  wxWeakRef<wxDialog> window_;
  wxGauge* bar_ = nullptr;
  wxStaticText* text_ = nullptr;
};

// Prints the run as a job of the print system with `data`, without its dialog: the printable
// area of the chosen paper is the page, each page drawn at the printer's resolution. The "print
// to file" destination is written here instead (the whole paper is the page, at the resolution
// the print quality stands for), as a PDF, PostScript or SVG file as chosen.
ScnPrintResult PrintOnPrinter(wxWindow* parent, const wxPrintData& data, const ScnPrintRunInput& input,
                              ScnScreenSourceI& source, ScnPrintProgressI& progress);

// Runs the screen printing for the main window `parent`: the active screen view's key, the active
// flowchart view's key and the active view (or none). Every outcome is told to the user.
void PrintScreens(wxWindow* parent, const std::string& screenKey, const std::string& flowKey, ViewTargetI* view);
