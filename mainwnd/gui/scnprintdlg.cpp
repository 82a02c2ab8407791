/*
 * Takes the user's print choices and turns the chosen screens into pages on a printer, in a print
 * file or in metafiles. PrintScreens leads: it fills the options dialog, collects the screens,
 * then runs the page drawing with a progress window open. The drawing code reaches screens,
 * progress and output through small adapters, so one run serves the different destinations. The
 * printer path differs in that the toolkit calls back for pages by number. Screens opened just for
 * their picture are noted during the run and closed after it, from the main loop.
 */
#include "mainwnd/gui/scnprintdlg.h"

#include <algorithm>
#include <cstdlib>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/cmndata.h>
#include <wx/display.h>
#include <wx/docview.h>
#include <wx/gauge.h>
#include <wx/paper.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "core/appenv.h"
#include "core/gui/choosers.h"
#include "core/message.h"
#include "core/screengroups.h"
#include "core/scnprintman.h"
#include "core/winmsg.h"
#include "flow/gui/flowview_wx.h"
#include "flow/flowchartctl.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/pagefile.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/gui/print_destination.h"
#include "platform/gui/wx_paths.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/gui/screendoc_wx.h"
#include "screenedit/gui/screenview_wx.h"
#include "screenedit/screenviewctl.h"

using platform::text::Sjis;

namespace {

wxString U(const char* utf8) { return wxString::FromUTF8(utf8); }

void Tell(wxWindow* owner, const char* utf8, std::uint32_t icon) {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", Sjis(utf8), platform::ui::MB_OK | icon, owner);
}

// The number after the letter of an id such as "d0000012"; -1 when the id has another letter.
int NumberOf(const std::string& id, char letter) {
  // The letter is accepted in either case, so "d0000012" and "D0000012" both give 12. An id with
  // the letter but no digits gives 0, not -1.
  if (id.empty() || (id[0] != letter && id[0] != letter - 'a' + 'A')) return -1;
  return std::atoi(id.c_str() + 1);
}

// The B5 paper (182 x 257 mm) fits into the paper both ways.
bool AtLeastB5(const wxPrintData& data) {
  wxSize size(0, 0);  // tenths of a millimetre
  if (wxThePrintPaperDatabase) {
    if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId())) {
      size = paper->GetSize();
    }
  }
  // A paper the database does not know falls back to the size in the print data, which is in whole
  // millimetres; times ten makes both sources tenths.
  if (size.x <= 0 || size.y <= 0) size = data.GetPaperSize() * 10;
  // Sorting the sides makes the test independent of orientation. A4, 2100 by 2970, passes; A5,
  // 1480 by 2100, does not.
  const int shorter = std::min(size.x, size.y), longer = std::max(size.x, size.y);
  return shorter >= 1820 && longer >= 2570;
}

}  // namespace

// ---- The options dialog -------------------------------------------------------------------------

DlgScnPrintC::DlgScnPrintC(wxWindow* parent, const wxPrintData& printData, const std::vector<std::string>& flowChoices)
    : wxDialog(parent, wxID_ANY, U("画面の印刷")),
      printData_(std::make_unique<wxPrintData>(printData)),
      flowChoices_(flowChoices) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* printer = new wxBoxSizer(wxHORIZONTAL);
  printer->Add(new wxStaticText(this, wxID_ANY, U("ﾌﾟﾘﾝﾀ")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  printerName_ = new wxTextCtrl(this, kScnPrintPrinterName, wxString(), wxDefaultPosition, wxSize(220, -1), wxTE_READONLY);
  printer->Add(printerName_, 1, wxRIGHT, 4);
  printer->Add(new wxButton(this, kScnPrintPrinterSetup, U("ﾌﾟﾘﾝﾀの設定")));
  top->Add(printer, 0, wxEXPAND | wxALL, 6);

  auto* middle = new wxBoxSizer(wxHORIZONTAL);
  auto* layout = new wxStaticBoxSizer(wxVERTICAL, this, U("ﾚｲｱｳﾄ"));
  // The position in layouts_ equals the position in LayoutChoices(), and OnOk relies on that to
  // read the layout back. The group style on the first radio starts a new group, which keeps these
  // radios apart from the range radios below.
  for (std::size_t i = 0; i < LayoutChoices().size(); ++i) {
    auto* radio = new wxRadioButton(this, kScnPrintLayoutFirst + static_cast<int>(i), U(LayoutChoices()[i].label),
                                    wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
    layouts_.push_back(radio);
    layout->Add(radio, 0, wxALL, 2);
  }
  auto* copies = new wxBoxSizer(wxHORIZONTAL);
  copies->Add(new wxStaticText(this, wxID_ANY, U("部数")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  copies_ = new wxSpinCtrl(this, kScnPrintCopies, "1", wxDefaultPosition, wxDefaultSize, wxSP_ARROW_KEYS, 1, 32767, 1);
  copies->Add(copies_);
  layout->Add(copies, 0, wxALL, 2);
  middle->Add(layout, 0, wxEXPAND | wxALL, 4);

  auto* range = new wxStaticBoxSizer(wxVERTICAL, this, U("印刷範囲"));
  const char* rangeLabels[] = {"すべての画面", "今の画面", "画面群", "選択した画面（画面群）"};
  // The index here is the button's position, not the rangeKind of the options: all is 0 and
  // current is 1 in both, but group is button 2 and kind 3, selection button 3 and kind 2. OnOk
  // makes the translation.
  for (int i = 0; i < 4; ++i) {
    ranges_[i] = new wxRadioButton(this, kScnPrintRangeAll + i, U(rangeLabels[i]), wxDefaultPosition, wxDefaultSize,
                                   i == 0 ? wxRB_GROUP : 0);
    range->Add(ranges_[i], 0, wxALL, 2);
    ranges_[i]->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateRangeControls(); });
    // The list is created right after the third radio so that it follows that radio in both the
    // tab order and the layout.
    if (i == 2) {
      groupChoice_ = new wxChoice(this, kScnPrintGroupChoice);
      for (const std::string& entry : flowChoices_) groupChoice_->Append(platform::ui::ToWx(entry));
      range->Add(groupChoice_, 0, wxEXPAND | wxLEFT, 16);
    }
  }
  subGroups_ = new wxCheckBox(this, kScnPrintSubGroups, U("子画面群も印刷"));
  noGroupBreak_ = new wxCheckBox(this, kScnPrintNoGroupBreak, U("画面群単位の改ﾍﾟｰｼﾞはしない"));
  background_ = new wxCheckBox(this, kScnPrintBackground, U("背景を印刷する"));
  for (wxCheckBox* box : {subGroups_, noGroupBreak_, background_}) range->Add(box, 0, wxALL, 2);
  middle->Add(range, 1, wxEXPAND | wxALL, 4);

  auto* info = new wxStaticBoxSizer(wxVERTICAL, this, U("詳細設定"));
  const char* infoLabels[] = {"教材名", "画面名", "画面コード", "更新日", "作成者", "作成機関"};
  // The order of these boxes is the order of the flags array in OnOk; a change here needs the same
  // change there.
  for (int i = 0; i < 6; ++i) {
    info_[i] = new wxCheckBox(this, kScnPrintInfoFirst + i, U(infoLabels[i]));
    info_[i]->SetValue(true);
    info->Add(info_[i], 0, wxALL, 2);
  }
  middle->Add(info, 0, wxEXPAND | wxALL, 4);
  top->Add(middle, 1, wxEXPAND);

  auto* files = new wxBoxSizer(wxHORIZONTAL);
  toFiles_ = new wxCheckBox(this, kScnPrintToFiles, U("EMFファイルで出力する"));
  files->Add(toFiles_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
  // The page size of the files is the first entry of the setting; its list stays hidden.
  auto* sizeLabel = new wxStaticText(this, wxID_ANY, U("ｻｲｽﾞ"));
  sizeChoice_ = new wxChoice(this, kScnPrintSizeChoice);
  sizes_ = SplitPrintSizes(GetAppEnv().GetIniString("System", "PrintSize"));
  for (const std::string& size : sizes_) sizeChoice_->Append(platform::ui::ToWx(size));
  sizeChoice_->SetSelection(0);
  sizeChoice_->Disable();
  files->Add(sizeLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
  files->Add(sizeChoice_);
  sizeLabel->Hide();
  sizeChoice_->Hide();
  top->Add(files, 0, wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  ok_ = new wxButton(this, wxID_OK, U("印刷する"));
  buttons->Add(ok_, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, U("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 6);
  SetSizerAndFit(top);

  noGroupBreak_->SetValue(true);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnPrinterSetup(); }, kScnPrintPrinterSetup);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
  toFiles_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateOutputControls(); });
  printerName_->SetValue(printData_->GetPrinterName());
  // Without a destination of the print system only the files are left.
  if (!HasPrinter()) toFiles_->SetValue(true);
  UpdateOutputControls();
  // Empty ids give screen 0 and flowchart 1, so the dialog starts with a consistent range even if
  // the caller sets nothing more.
  SetCurrentIds("", "");
}

DlgScnPrintC::~DlgScnPrintC() = default;

const wxPrintData& DlgScnPrintC::GetPrintData() const { return *printData_; }

bool DlgScnPrintC::HasPrinter() const { return !printData_->GetPrinterName().empty(); }

void DlgScnPrintC::SetCurrentIds(const std::string& screenId, const std::string& flowId) {
  // Screen number 0 stands for no active screen. A foreign or empty id gives -1 from NumberOf and
  // is raised to 0, while "d0000012" gives 12.
  screenNumber_ = std::max(0, NumberOf(screenId, 'd'));
  const int flow = NumberOf(flowId, 'f');
  // Unlike the screen, the flowchart has no empty state: anything not above 0 becomes 1.
  flowNumber_ = flow > 0 ? flow : 1;
  ApplyRange();
}

void DlgScnPrintC::SetSelectionFlag(bool selecting) {
  selecting_ = selecting;
  ApplyRange();
}

// Picks the default range from the active screen and the selection flag: an active screen wins,
// then a selection, then the group. It runs after either of them changes, so the order in which
// the two setters are called does not matter, but a range already picked by hand is replaced.
void DlgScnPrintC::ApplyRange() {
  // An earlier call may have disabled some radios, so they are all enabled before the current
  // state takes some away.
  for (wxRadioButton* radio : ranges_) radio->Enable();
  if (screenNumber_ != 0) {
    ranges_[1]->SetValue(true);
  } else if (selecting_) {
    ranges_[3]->SetValue(true);
    ranges_[1]->Disable();
  } else {
    ranges_[2]->SetValue(true);
    ranges_[1]->Disable();
  }
  ranges_[3]->Enable(selecting_);
  char flow[16];
  // Number 12 becomes "f0000012". The loop then takes the first choice that begins with this key;
  // the rest of the entry plays no part.
  std::snprintf(flow, sizeof flow, "f%07d", flowNumber_);
  groupChoice_->SetSelection(wxNOT_FOUND);
  for (std::size_t i = 0; i < flowChoices_.size(); ++i) {
    if (flowChoices_[i].rfind(flow, 0) == 0) {
      groupChoice_->SetSelection(static_cast<int>(i));
      break;
    }
  }
  if (groupChoice_->GetSelection() == wxNOT_FOUND && !flowChoices_.empty()) groupChoice_->SetSelection(0);
  // Setting a radio from code sends no event, so the dependent controls must be updated by hand.
  UpdateRangeControls();
}

// The group list belongs to the group range alone, subgroups also to the selection. The page break
// choice is disabled for the current screen, and OnOk reads that disabled state as false.
void DlgScnPrintC::UpdateRangeControls() {
  groupChoice_->Enable(ranges_[2]->GetValue());
  subGroups_->Enable(ranges_[2]->GetValue() || ranges_[3]->GetValue());
  noGroupBreak_->Enable(!ranges_[1]->GetValue());
}

// Without a printer, file output is forced and locked. The button's label follows the final state
// of the box, so it is set last.
void DlgScnPrintC::UpdateOutputControls() {
  if (!HasPrinter()) {
    toFiles_->SetValue(true);
    toFiles_->Disable();
  } else {
    toFiles_->Enable();
  }
  sizeChoice_->Enable(false);
  ok_->SetLabel(U(toFiles_->GetValue() ? "ﾌｧｲﾙ保存" : "印刷する"));
}

void DlgScnPrintC::OnPrinterSetup() {
  // The copies typed so far go into the print data first, so the printer dialog starts from them;
  // after a confirmed choice the number is read back and clamped to the spin control's terms.
  printData_->SetNoCopies(copies_->GetValue());
  if (!platform::ui::ChoosePrinter(this, U("ﾌﾟﾘﾝﾀの設定"), *printData_)) return;
  printerName_->SetValue(printData_->GetPrinterName());
  copies_->SetValue(ClampCopies(printData_->GetNoCopies()));
  UpdateOutputControls();
}

// Gathers the controls into a local set of options and stores it just before closing. The early
// returns leave the dialog open with options_ unchanged, so GetOptions holds a new choice only
// once ShowModal has returned OK.
void DlgScnPrintC::OnOk() {
  ScnPrintOptions o;
  o.fileOutput = toFiles_->GetValue();
  if (o.fileOutput) {
    const std::string chosen = BrowseForFolder(Sjis("EMFファイル保存先フォルダの選択"),
                                               platform::fs::UserPicturesFolder(), 1, nullptr, nullptr);
    if (chosen.empty()) return;
    AppEnvManC& env = GetAppEnv();
    const std::string cap = env.GetCourseFolderName();
    // The folder is settled before any other option is read, so a cancelled chooser or a folder
    // that could not be made ends the attempt here and the user can try again.
    o.folder = MakeMetafileFolder(chosen, env.GetCourseTitle(cap), CourseFolderNameOf(cap));
    if (o.folder.empty()) {
      Tell(this, "印刷に失敗しました。", platform::ui::MB_ICONSTOP);
      return;
    }
  }
  if (ranges_[0]->GetValue()) {
    o.rangeKind = 0;
  } else if (ranges_[1]->GetValue()) {
    o.rangeKind = 1;
    o.first = o.last = screenNumber_;
  } else if (ranges_[2]->GetValue()) {
    o.rangeKind = 3;
    // The active flowchart is the fallback when the list has no usable entry. Otherwise the seven
    // digits after the letter count: an entry starting "f0000012" gives "0000012" and so 12 for
    // both first and last.
    o.first = o.last = flowNumber_;
    const int chosen = groupChoice_->GetSelection();
    if (chosen != wxNOT_FOUND && flowChoices_[static_cast<std::size_t>(chosen)].rfind('f', 0) == 0)
      o.first = o.last = std::atoi(flowChoices_[static_cast<std::size_t>(chosen)].substr(1, 7).c_str());
  } else {
    o.rangeKind = 2;
  }
  if (o.rangeKind == 2 || o.rangeKind == 3) o.includeSubGroups = subGroups_->GetValue();
  o.printBackground = background_->GetValue();
  // The box can stay ticked while disabled, so its state counts only while it is enabled.
  o.noGroupBreak = noGroupBreak_->IsEnabled() && noGroupBreak_->GetValue();
  // The radios form one group, so one entry matches and supplies both the pages per sheet and the
  // orientation.
  for (std::size_t i = 0; i < layouts_.size(); ++i) {
    if (!layouts_[i]->GetValue()) continue;
    o.perPage = LayoutChoices()[i].perPage;
    o.landscape = LayoutChoices()[i].landscape;
  }
  o.copies = ClampCopies(copies_->GetValue());
  // The print data must carry the orientation and copies as well, because the printer run takes
  // them from there and PrintScreens copies this data out after OK.
  printData_->SetOrientation(o.landscape ? wxLANDSCAPE : wxPORTRAIT);
  printData_->SetNoCopies(o.copies);
  if (o.fileOutput) {
    // File pages have no paper, so the page comes from the size setting, and the details are
    // allowed without the B5 test used for a printer.
    FilePageSize(sizes_.empty() ? std::string() : sizes_[0], !o.landscape, o.fileWidth, o.fileHeight);
    o.page = {0, 0, o.fileWidth, o.fileHeight};
    o.infoAllowed = true;
  } else {
    o.infoAllowed = AtLeastB5(*printData_);
  }
  if (o.infoAllowed) {
    // Pointers in the order of info_ let one loop copy the six ticks. When the details are not
    // allowed the flags keep their defaults and the user is told instead.
    bool* flags[] = {&o.courseName, &o.screenName, &o.screenCode, &o.renewalDate, &o.author, &o.organisation};
    for (int i = 0; i < 6; ++i) *flags[i] = info_[i]->GetValue();
  } else {
    Tell(this, "選択した用紙サイズがＢ５より小さいですので\n詳細設定の内容は印刷されません。", 0);
  }
  options_ = o;
  EndModal(wxID_OK);
}

// ---- The progress window ------------------------------------------------------------------------

DlgProgressAbortC::~DlgProgressAbortC() { Close(); }

bool DlgProgressAbortC::Create(wxWindow* parent) {
  if (window_) return true;
  auto* window = new wxDialog(parent, wxID_ANY, U("進捗経過..."), wxDefaultPosition, wxDefaultSize, wxCAPTION);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  text_ = new wxStaticText(window, wxID_ANY, wxString(), wxDefaultPosition, wxSize(260, -1));
  bar_ = new wxGauge(window, wxID_ANY, 1, wxDefaultPosition, wxSize(260, -1));
  sizer->Add(text_, 0, wxEXPAND | wxALL, 6);
  sizer->Add(bar_, 0, wxEXPAND | wxLEFT | wxRIGHT, 6);
  sizer->Add(new wxButton(window, kAbortId, U("中止")), 0, wxALIGN_CENTER | wxALL, 6);
  window->SetSizerAndFit(sizer);
  // The click only sets a flag. It is handled when PumpMessages lets events through, and the run
  // learns of it by asking ProgressOfRun::Aborted.
  window->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { aborted = true; }, kAbortId);
  // Enter and Escape do nothing; only the button stops the run.
  window->Bind(wxEVT_CHAR_HOOK, [](wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_ESCAPE && event.GetKeyCode() != WXK_RETURN) event.Skip();
  });
  window->Bind(wxEVT_CLOSE_WINDOW, [](wxCloseEvent& event) { event.Veto(); });
  window->CentreOnParent();
  window_ = window;
  return true;
}

void DlgProgressAbortC::SetRange(int low, int high) {
  if (!window_) return;
  // The gauge starts at 0, so low affects just the length and positions given to SetPos count from
  // 0. An empty run still gets a range of 1.
  bar_->SetRange(std::max(1, high - low));
}

void DlgProgressAbortC::SetPos(int pos) {
  if (window_) bar_->SetValue(std::clamp(pos, 0, bar_->GetRange()));
}

void DlgProgressAbortC::StepIt() {
  // Steps beyond the end leave the bar full, so an extra step does no harm.
  if (window_) bar_->SetValue(std::min(bar_->GetValue() + 1, bar_->GetRange()));
}

void DlgProgressAbortC::SetText(const std::string& text) {
  if (window_) text_->SetLabel(platform::ui::ToWx(text));
}

void DlgProgressAbortC::Show() {
  if (window_) window_->Show();
}

// The second argument lets a nested call return quietly if a yield is already in progress.
void DlgProgressAbortC::PumpMessages() {
  // Every other window is disabled while the pending events run, so only this one reacts.
  if (window_) wxSafeYield(window_.get(), true);
}

// Called both by PrintScreens and by the destructor; clearing window_ makes the second call do
// nothing. The flag aborted is left as it is, since PrintScreens reads it after closing the
// window.
void DlgProgressAbortC::Close() {
  if (!window_) return;
  window_->Destroy();
  window_ = nullptr;
}

// ---- The run ------------------------------------------------------------------------------------

namespace {

// Screens opened through the program's document opening and drawn by their views; the ids of
// those that were not open before are kept, so that they are closed after the run.
class OpenedScreens : public ScnScreenSourceI {
 public:
  bool DrawScreen(const std::string& id, platform::gfx::Bitmap& bitmap, std::string& name) override {
    // The answer comes back through the pointer passed in the message; it stays null when no view
    // is found.
    ViewTargetI* before = nullptr;
    SendToMainWindow(UM_FIND_VIEW, AsWParam(id.c_str()), AsLParam(&before));
    // A screen already open is drawn by its own view; any other is opened for the picture.
    auto* view = dynamic_cast<VScreenViewC*>(before);
    if (view == nullptr) {
      DHtmlObjC page;
      page.SetId(id);
      const wxString path = platform::ui::WxPathOf(page.GetFileName(true));
      wxDocManager* manager = wxDocManager::GetDocumentManager();
      if (manager == nullptr || path.empty()) return false;
      wxDocument* document = manager->CreateDocument(path, wxDOC_SILENT);
      if (document == nullptr) return false;
      // The id is noted as soon as the document exists, before its view is checked, so the
      // document is closed later even when the drawing fails.
      toClose.push_back(id);
      view = dynamic_cast<VScreenViewC*>(document->GetFirstView());
    }
    auto* screen = view ? dynamic_cast<ScreenDocumentC*>(view->GetDocument()) : nullptr;
    // A null view leaves screen null too, so the first test also protects the call on view.
    if (screen == nullptr || view->Controller() == nullptr) return false;
    platform::gfx::Dc dc(&bitmap);
    view->Controller()->DrawForPrint(dc);
    name = screen->Screen().GetDocName();
    return true;
  }

  std::vector<std::string> toClose;
};

class ProgressOfRun : public ScnPrintProgressI {
 public:
  explicit ProgressOfRun(DlgProgressAbortC& dialog) : dialog_(dialog) {}
  // Events are pumped before the flag is read, so a click waiting since the last question is seen
  // now. This is also where the window gets its chance to repaint during a run.
  bool Aborted() override {
    dialog_.PumpMessages();
    return dialog_.aborted;
  }
  void SetText(const std::string& text) override { dialog_.SetText(text); }
  void Step() override { dialog_.StepIt(); }

 private:
  DlgProgressAbortC& dialog_;
};

// The measures of a printer page for the layout, over its device context.
class DcMeasure : public ScnPageOutputI {
 public:
  // Serves ScnPrintRunC::Prepare with resolution and text heights only. BeginPage gives no canvas
  // and EndPage reports failure, because ScreenPrintout draws its pages in OnPrintPage instead.
  // The device context is borrowed and must outlive this object.
  explicit DcMeasure(platform::gfx::Dc& dc) : dc_(dc), canvas_(dc) {}
  int DpiX() override { return dc_.dpi_x(); }
  int DpiY() override { return dc_.dpi_y(); }
  int TextHeight(int tenths) override { return canvas_.TextHeight(tenths); }
  bool StartDocument(const std::string&) override { return true; }
  ScnPageCanvasI* BeginPage() override { return nullptr; }
  bool EndPage() override { return false; }
  bool EndDocument() override { return true; }
  void AbortDocument() override {}

 private:
  platform::gfx::Dc& dc_;
  ScnDcCanvas canvas_;
};

// The printer job: the print system asks for the pages by number and draws each on the printer's
// Cairo context through our device context.
class ScreenPrintout : public wxPrintout {
 public:
  ScreenPrintout(ScnPrintRunInput input, ScnScreenSourceI& source, ScnPrintProgressI& progress)
      : wxPrintout(platform::ui::ToWx(input.jobName)), input_(std::move(input)), source_(source), progress_(progress) {}

  // The toolkit calls this before it asks for page numbers, and the printer's context is available
  // by then. The page measures are needed to plan the run, so it is built here and not in the
  // constructor. If the context or Prepare fails, run_ stays null and no pages are offered.
  void OnPreparePrinting() override {
    wxDC* dc = GetDC();
    std::unique_ptr<platform::gfx::Dc> over = dc ? platform::gfx::WxDcOver(*dc) : nullptr;
    if (!over) return;
    int width = 0, height = 0;
    GetPageSizePixels(&width, &height);
    input_.options.page = {0, 0, width, height};
    run_ = std::make_unique<ScnPrintRunC>(input_, source_, progress_);
    DcMeasure measure(*over);
    if (!run_->Prepare(measure)) run_.reset();
  }

  void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override {
    // The toolkit counts pages from 1, so three pages are reported as 1 to 3; an unprepared or
    // empty run reports 0 to 0.
    const int count = run_ ? run_->PageCount() : 0;
    *minPage = *pageFrom = count > 0 ? 1 : 0;
    *maxPage = *pageTo = count;
  }

  bool HasPage(int page) override { return run_ && page >= 1 && page <= run_->PageCount(); }

  bool OnPrintPage(int page) override {
    wxDC* dc = GetDC();
    std::unique_ptr<platform::gfx::Dc> over = dc ? platform::gfx::WxDcOver(*dc) : nullptr;
    if (!run_ || !over) {
      result = ScnPrintResult::kFailed;
      return false;
    }
    ScnDcCanvas canvas(*over);
    // DrawPage counts from 0, so the toolkit's page 1 is page 0 here. Returning false stops the
    // job, and result keeps the reason, which the toolkit's own yes or no could not carry.
    const ScnPrintResult drawn = run_->DrawPage(page - 1, canvas);
    if (drawn != ScnPrintResult::kPrinted) result = drawn;
    return drawn == ScnPrintResult::kPrinted;
  }

  // Tells a run that was never planned from one that printed, since result starts as kPrinted and
  // changes only when a page fails.
  bool Prepared() const { return run_ != nullptr; }
  ScnPrintResult result = ScnPrintResult::kPrinted;

 private:
  ScnPrintRunInput input_;
  ScnScreenSourceI& source_;
  ScnPrintProgressI& progress_;
  std::unique_ptr<ScnPrintRunC> run_;
};

// The paper of the print data in points, turned for the orientation; false when it has none.
bool PaperInPoints(const wxPrintData& data, double& width, double& height) {
  wxSize tenths(0, 0);
  if (wxThePrintPaperDatabase) {
    if (const wxPrintPaperType* paper = wxThePrintPaperDatabase->FindPaperType(data.GetPaperId()))
      tenths = paper->GetSize();
  }
  if (tenths.x <= 0 || tenths.y <= 0) tenths = data.GetPaperSize() * 10;
  if (tenths.x <= 0 || tenths.y <= 0) return false;
  // An inch is 254 tenths of a millimetre and 72 points, so A4, 2100 by 2970, becomes about 595 by
  // 842 points.
  width = tenths.x * 72.0 / 254.0;
  height = tenths.y * 72.0 / 254.0;
  // The sides are swapped when their shape disagrees with the orientation: 595 by 842 stays for
  // portrait and becomes 842 by 595 for landscape.
  if ((data.GetOrientation() == wxLANDSCAPE) != (width > height)) std::swap(width, height);
  return true;
}

// The printer resolution a print quality stands for, as the toolkit's printer pages have it.
int DpiOfQuality(wxPrintQuality quality) {
  // A positive quality already is a resolution. The toolkit's named qualities are negative: draft,
  // -4, gives 150, low 300, medium 600 and high, -1, gives 1200. Anything below draft gives 600.
  if (quality > 0) return quality;
  if (quality >= wxPRINT_QUALITY_DRAFT) return (1 << (quality + 4)) * 150;
  return 600;
}

ScnPrintResult PrintToFile(const platform::ui::PrintFile& file, const wxPrintData& data, ScnPrintRunInput input,
                           ScnScreenSourceI& source, ScnPrintProgressI& progress) {
  using Format = platform::gfx::PageFile::Format;
  // A format other than "ps" or "svg" is written as PDF.
  const Format format = file.format == "ps" ? Format::kPostScript : file.format == "svg" ? Format::kSvg : Format::kPdf;
  double width = 0, height = 0;
  if (!PaperInPoints(data, width, height)) return ScnPrintResult::kFailed;
  ScnPageFileOutput output(file.path, format, width, height, DpiOfQuality(data.GetQuality()));
  // The input was passed by value, so this page size, taken from the output's own units, stays out
  // of the caller's options.
  input.options.page = {0, 0, output.width(), output.height()};
  return RunScreenPrint(input, output, source, progress);
}

// The print data the run starts from: the print system's current destination.
wxPrintData& CurrentPrintData() {
  // Kept for the life of the program, so the printer and settings confirmed in one dialog are the
  // starting point of the next.
  static wxPrintData data;
  return data;
}

}  // namespace

ScnPrintResult PrintOnPrinter(wxWindow* parent, const wxPrintData& data, const ScnPrintRunInput& input,
                              ScnScreenSourceI& source, ScnPrintProgressI& progress) {
  // The toolkit's own job finds its destination by name among the real printers only, so the
  // file destination is written here, through the same page drawing.
  platform::ui::PrintFile file;
  if (platform::ui::PrintFileDestination(data, file)) return PrintToFile(file, data, input, source, progress);
  // The toolkit's job would wait for a printer that is not there for as long as it takes.
  if (!platform::ui::PrinterIsReachable(data, 10000)) return ScnPrintResult::kFailed;
  wxPrintDialogData dialogData(data);
  wxPrinter printer(&dialogData);
  ScreenPrintout printout(input, source, progress);
  const bool printed = printer.Print(parent, &printout, false);
  // The printout's own result comes first, so that a stop during a page is returned as such and
  // not as a plain failure.
  if (printout.result != ScnPrintResult::kPrinted) return printout.result;
  // Success also needs a prepared run, as a job without pages leaves result at kPrinted.
  return printed && printout.Prepared() ? ScnPrintResult::kPrinted : ScnPrintResult::kFailed;
}

void PrintScreens(wxWindow* parent, const std::string& screenKey, const std::string& flowKey, ViewTargetI* view) {
  VScnPrintManC& manager = GetScnPrintMan();
  std::vector<std::string> choices;
  SendToMainWindow(UM_GET_FLOW_CHOICES, AsWParam(&choices), 0);
  DlgScnPrintC dialog(parent, CurrentPrintData(), choices);
  dialog.SetCurrentIds(screenKey, flowKey);
  std::string flowchartKey;
  std::vector<std::string> selectedIds;
  // The selection matters only when the active view is a flowchart; for other views the key and
  // the list of names stay empty.
  if (view != nullptr && view->IsViewType(1)) {
    if (auto* flow = dynamic_cast<VFlowChartC*>(view)) {
      dialog.SetSelectionFlag(flow->IsSelectingParts());
      if (flow->Controller()) flow->Controller()->GetSelectedNames(selectedIds);
    }
    flowchartKey = view->GetDocumentKey();
  }
  if (dialog.ShowModal() != wxID_OK) return;
  // Saved only after OK, so cancelling leaves the earlier print data in force. It is saved before
  // the screens are collected, so it is kept even when there turns out to be nothing to print.
  CurrentPrintData() = dialog.GetPrintData();
  wxBusyCursor wait;
  ScnPrintRunInput input;
  input.options = dialog.GetOptions();
  input.groups = CollectScreens(input.options, flowchartKey, selectedIds, SendToMainWindow);
  if (input.groups.empty()) {
    Tell(parent, "印刷する画面は在りませんでした。", platform::ui::MB_ICONINFORMATION);
    return;
  }
  AppEnvManC& env = GetAppEnv();
  int width = 0, height = 0;
  env.GetScreenSize(&width, &height);
  // If either measure is missing both are replaced, which gives a picture of 790 by 516 after the
  // subtractions below.
  if (width <= 0 || height <= 0) width = 800, height = 600;
  input.bitmapWidth = width - 10;
  input.bitmapHeight = height - 84;
  const auto cap = [&env](const char* key) { return env.GetCapString("COMMON", key, ""); };
  input.headerText = BuildHeaderText(input.options, cap);
  input.jobName = cap("COURSE");
  input.groupTitle = [](const std::string& id, std::string& title) {
    ScreenGroupInfoI* info = GetScreenGroupInfo();
    return info != nullptr && info->GetScreenGroupTitle(id, title);
  };

  // The manager is shared by the program, so both flags are set before the first screen is opened
  // or drawn. No return stands between here and the reset of printing after the run; keep it so,
  // or the program would stay in the printing state.
  manager.printing = true;
  manager.printBackground = input.options.printBackground;
  DlgProgressAbortC progressWindow;
  int total = 0;
  for (const ScnPrintGroup& group : input.groups) total += static_cast<int>(group.screens.size());
  if (progressWindow.Create(parent)) {
    progressWindow.SetRange(0, total);
    progressWindow.SetPos(0);
  }
  // If the window could not be created, this and the later calls on it do nothing and the run goes
  // on without it.
  progressWindow.Show();
  OpenedScreens screens;
  ProgressOfRun progress(progressWindow);
  ScnPrintResult result = ScnPrintResult::kFailed;
  std::string failure;  // the link that led a page file out of the chosen folder, if that failed it
  if (input.options.fileOutput) {
    const wxSize display = wxGetDisplaySize();
    ScnMetafileOutput output(input.options.folder, input.options.fileWidth, input.options.fileHeight, display.x,
                             display.y);
    result = RunScreenPrint(input, output, screens, progress);
    // The note is built while output still exists, as it ends with this block.
    failure = LinkOutsideNote(output.Failure());
  } else {
    result = PrintOnPrinter(parent, CurrentPrintData(), input, screens, progress);
  }
  manager.printing = false;
  // The progress window goes before the message box appears, so the two are not on screen
  // together.
  progressWindow.Close();
  // A run the user stopped gets no error message, even if it ended as a failure.
  if (result == ScnPrintResult::kFailed && !progressWindow.aborted) {
    // A page folder that is a link out of the chosen folder is named.
    const std::string text = Sjis("印刷に失敗しました。") + failure;
    platform::ui::CurrentMessageUi().ShowBox("Veltrin", text, platform::ui::MB_OK | platform::ui::MB_ICONSTOP, parent);
  }
  // The screens opened only for the pictures close once the main loop runs again.
  for (const std::string& id : screens.toClose) {
    // The id is captured by value because screens is gone by the time this runs. The view is
    // looked up again instead of being remembered, since it may have been closed in the meantime;
    // then there is nothing left to do.
    wxTheApp->CallAfter([id] {
      ViewTargetI* open = nullptr;
      SendToMainWindow(UM_FIND_VIEW, AsWParam(id.c_str()), AsLParam(&open));
      if (open != nullptr) open->SendMessage(UM_VIEW_CLOSE_DOCUMENT, AsWParam(id.c_str()), 0);
    });
  }
}
