/*
 * Shows the converter's main window and its About box, and runs a conversion without blocking the
 * GUI. StartRun clears the last results and hands a new batch to a worker thread. WorkerSink turns
 * the batch's reports into calls posted to the window, so the controls are touched on the GUI
 * thread alone. Posted calls run in order: Counted sets up the gauge, the reports follow, and
 * Finished joins the worker, frees batch and sink and shows the outcome. A stop travels the other
 * way, through an atomic flag that the sink reads when the batch asks.
 */
#include "converter/gui/dlg_converter.h"

#include <algorithm>

#include <wx/bitmap.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/gauge.h>
#include <wx/icon.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "converter/conv_batch.h"
#include "core/gui/choosers.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

using platform::ui::FromWx;
using platform::ui::ToWx;

namespace {

// Literals here are UTF-8, while ToWx is given the program's own text form, so each literal goes
// through Sjis first.
wxString Text(const char* utf8) { return ToWx(platform::text::Sjis(utf8)); }

}  // namespace

wxIcon ConverterIcon() {
  // Two pages with an arrow from the older to the newer.
  wxBitmap bitmap(32, 32);
  {
    // A bitmap must not be selected into a device context while it is copied to an icon; the inner
    // block destroys the context first.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(200, 200, 200)));
    dc.DrawRectangle(2, 4, 12, 16);
    dc.SetBrush(wxBrush(wxColour(0, 200, 100)));
    dc.DrawRectangle(18, 12, 12, 16);
    dc.SetPen(wxPen(wxColour(0, 0, 160), 2));
    dc.DrawLine(8, 24, 8, 28);
    dc.DrawLine(8, 28, 16, 28);
    dc.DrawLine(13, 25, 16, 28);
    dc.DrawLine(13, 31, 16, 28);
  }
  wxIcon icon;
  icon.CopyFromBitmap(bitmap);
  return icon;
}

// The worker's reports, carried over to the GUI thread. Only this object and the driver run on the
// worker; they touch no window.
class DlgConverterC::WorkerSink : public ConvBatchSink {
 public:
  explicit WorkerSink(DlgConverterC* dialog) : dialog_(dialog) {}

  void MaterialStarted(const std::string& name) override { ShowStatus(name); }
  // A run of small files changes the file in hand far more often than anyone can read it.
  void FileInHand(const std::string& file) override {
    if (throttle_.Show(file, FileInHandThrottle::Clock::now())) ShowStatus(file);
  }
  void ProgressStep() override {
    // The call captures the window pointer, not the sink, so a waiting call needs nothing from the
    // sink. The check keeps the gauge inside its range if more steps arrive than materials were
    // counted.
    dialog_->CallAfter([d = dialog_] {
      if (d->gauge_->GetValue() < d->gauge_->GetRange()) d->gauge_->SetValue(d->gauge_->GetValue() + 1);
    });
  }
  void Remaining(int, const std::string& text) override {
    // The text is copied into the call, because the worker's string may be gone by the time the
    // GUI thread runs it.
    dialog_->CallAfter([d = dialog_, text] {
      // The notice that a stop was asked for stays until the run ends.
      if (!d->abort_requested_) d->counter_->SetLabel(ToWx(text));
    });
  }
  void ResultAtTop(const std::string& line) override {
    dialog_->CallAfter([d = dialog_, line] { d->AddResult(line, true); });
  }
  void ResultSorted(const std::string& line) override {
    dialog_->CallAfter([d = dialog_, line] { d->AddResult(line, false); });
  }
  // Answers directly on the worker instead of posting, which the atomic flag allows. The hook is
  // read without a lock, so it must be set before a run starts.
  bool AbortRequested() override {
    if (dialog_->worker_hook_) dialog_->worker_hook_();
    return dialog_->abort_requested_;
  }

 private:
  void ShowStatus(const std::string& text) {
    dialog_->CallAfter([d = dialog_, text] { d->status_->SetLabel(ToWx(text)); });
  }

  // Not owned: the window owns this sink and joins the worker before letting the sink go.
  DlgConverterC* dialog_;
  FileInHandThrottle throttle_{std::chrono::milliseconds(50)};
};

DlgConverterC::DlgConverterC(wxWindow* parent, const ConvStart& start, std::string program_folder,
                             int* exit_status)
    : wxDialog(parent, wxID_ANY, ToWx(conv_texts::DialogCaption()), wxDefaultPosition, wxDefaultSize,
               wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX),
      program_folder_(std::move(program_folder)),
      exit_status_(exit_status),
      start_(start) {
  SetIcon(ConverterIcon());
  auto* top = new wxBoxSizer(wxVERTICAL);

  auto* pathRow = new wxBoxSizer(wxHORIZONTAL);
  pathRow->Add(new wxStaticText(this, wxID_ANY, Text("教材パス")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  path_ = new wxTextCtrl(this, kConvIdPath, ToWx(start.path_text), wxDefaultPosition, wxSize(360, -1));
  pathRow->Add(path_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  browse_ = new wxButton(this, kConvIdBrowse, Text("参照・・・"));
  pathRow->Add(browse_, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(pathRow, 0, wxEXPAND | wxALL, 8);

  status_ = new wxStaticText(this, kConvIdStatus, ToWx(conv_texts::Note()), wxDefaultPosition, wxSize(520, -1),
                             wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
  // The window is as wide as the note it opens with, measured in the line's own font; the names
  // of a run, often longer, are shortened in their middle.
  status_->SetMinSize(wxSize(std::max(520, status_->GetTextExtent(status_->GetLabel()).GetWidth()), -1));
  top->Add(status_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  auto* progressRow = new wxBoxSizer(wxHORIZONTAL);
  // The range of 1 is a placeholder until Counted knows the number of materials.
  gauge_ = new wxGauge(this, kConvIdGauge, 1, wxDefaultPosition, wxSize(-1, 18));
  progressRow->Add(gauge_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  abort_ = new wxButton(this, kConvIdAbort, Text("中断"));
  progressRow->Add(abort_, 0, wxALIGN_CENTER_VERTICAL);
  top->Add(progressRow, 0, wxEXPAND | wxALL, 8);

  counter_ = new wxStaticText(this, kConvIdCounter, Text("残りあとxxxx教材"), wxDefaultPosition, wxSize(520, -1),
                              wxST_NO_AUTORESIZE);
  top->Add(counter_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);

  top->Add(new wxStaticText(this, wxID_ANY, Text("変換結果一覧")), 0, wxLEFT | wxRIGHT | wxTOP, 8);
  list_ = new wxListCtrl(this, kConvIdResults, wxDefaultPosition, wxSize(520, 200),
                         wxLC_REPORT | wxLC_NO_HEADER | wxLC_SINGLE_SEL);
  list_->InsertColumn(0, wxString());
  top->Add(list_, 1, wxEXPAND | wxALL, 8);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  // GTK has no system menu to hold the About item: a button carries it.
  buttons->Add(new wxButton(this, kConvIdAbout, ToWx(conv_texts::AboutMenuText())), 0, wxRIGHT, 6);
  buttons->AddStretchSpacer();
  convert_ = new wxButton(this, kConvIdConvert, Text("変換"));
  convert_->SetDefault();
  buttons->Add(convert_, 0, wxRIGHT, 6);
  close_ = new wxButton(this, kConvIdClose, Text("終了"));
  buttons->Add(close_, 0);
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);

  SetSizerAndFit(top);
  // A fixed size, as a dialog of the older program had.
  SetMinSize(GetSize());
  SetMaxSize(GetSize());
  // The ids are not wx's stock OK and Cancel, so the dialog is told which buttons stand for
  // accepting and cancelling.
  SetAffirmativeId(kConvIdConvert);
  SetEscapeId(kConvIdClose);

  // Hidden only after the fit: a sizer gives hidden controls no room, so hiding them earlier would
  // fix the window at a size without space for the counter line.
  abort_->Hide();
  counter_->Hide();

  Bind(wxEVT_BUTTON, &DlgConverterC::OnConvert, this, kConvIdConvert);
  Bind(wxEVT_BUTTON, &DlgConverterC::OnCloseButton, this, kConvIdClose);
  Bind(wxEVT_BUTTON, &DlgConverterC::OnBrowse, this, kConvIdBrowse);
  Bind(wxEVT_BUTTON, &DlgConverterC::OnAbort, this, kConvIdAbort);
  Bind(wxEVT_BUTTON, &DlgConverterC::OnAbout, this, kConvIdAbout);
  Bind(wxEVT_CLOSE_WINDOW, &DlgConverterC::OnClose, this);

  // Posted rather than called, so that the run starts from the event loop, after the constructor
  // has returned and the caller has shown the window.
  if (start_.automatic()) CallAfter([this] { StartRun(true); });
}

DlgConverterC::~DlgConverterC() {
  // A window is only closed between runs; this stops a worker left by a window destroyed
  // otherwise before it could use the window again.
  if (worker_.joinable()) {
    // The flag goes first, so that the batch can stop at its next AbortRequested instead of the
    // join waiting for the whole run. Without the join, destroying a joinable std::thread would
    // end the program.
    abort_requested_ = true;
    worker_.join();
  }
}

void DlgConverterC::ShowBox(const std::string& text) {
  platform::ui::CurrentMessageUi().ShowBox(conv_texts::Caption(), text, platform::ui::MB_OK,
                                           static_cast<wxWindow*>(this));
}

void DlgConverterC::OnConvert(wxCommandEvent&) {
  // Guards against a second run: assigning a new thread to worker_ while the old one is still
  // joinable would terminate the program.
  if (running_) return;
  StartRun(false);
}

// Calls must come in pairs, true in StartRun and false in Finished, because wx counts busy-cursor
// requests. The abort button is left out here: Counted shows it and Finished hides it.
void DlgConverterC::SetRunning(bool running) {
  running_ = running;
  convert_->Enable(!running);
  browse_->Enable(!running);
  close_->Enable(!running);
  if (running) {
    wxBeginBusyCursor();
  } else {
    wxEndBusyCursor();
  }
}

void DlgConverterC::StartRun(bool automatic) {
  const std::string text = FromWx(path_->GetValue());
  // An empty path returns before any state changes, so the results of the previous run stay in the
  // list.
  if (text.empty()) {
    ShowBox(conv_texts::NoPath());
    return;
  }
  const std::string folder = platform::fs::FromUserPath(text);
  automatic_run_ = automatic;
  abort_requested_ = false;
  results_.Clear();
  list_->DeleteAllItems();
  FitResultColumn();
  gauge_->SetRange(1);
  gauge_->SetValue(0);
  SetRunning(true);

  // Batch and sink are new for each run and stay owned by the window; the thread gets plain
  // pointers, which remain valid until Finished has joined it.
  batch_ = std::make_unique<CConvBatch>(program_folder_);
  sink_ = std::make_unique<WorkerSink>(this);
  // The folder is copied into the thread, so the worker never reads the path field, a control of
  // the GUI thread.
  worker_ = std::thread([this, folder, batch = batch_.get(), sink = sink_.get()] {
    const int count = batch->CountMaterials(folder);
    // Posted before ConvertAll starts, so the gauge has its range before the first progress step
    // is handled.
    CallAfter([this, count] { Counted(count); });
    batch->SetRemaining(count);
    const int converted = batch->ConvertAll(folder, *sink);
    const bool any_failed = batch->AnyFailed();
    CallAfter([this, converted, any_failed] { Finished(converted, any_failed); });
  });
}

void DlgConverterC::Counted(int count) {
  // A gauge needs a range above 0; with no material it stays empty.
  gauge_->SetRange(count > 0 ? count : 1);
  gauge_->SetValue(0);
  counter_->Show();
  abort_->Show();
  // Controls shown after being hidden have no place in the sizer's arrangement until it is
  // computed again.
  Layout();
}

void DlgConverterC::AddResult(const std::string& line, bool top) {
  // The index comes from results_ and is used for the list control too, which keeps the rows of
  // both in step. Each insertion has to go through here.
  const std::size_t at = top ? results_.InsertTop(line) : results_.InsertSorted(line);
  list_->InsertItem(static_cast<long>(at), ToWx(line));
  FitResultColumn();
}

void DlgConverterC::FitResultColumn() {
  // The column takes the longest line's width; a line longer than the list gives the list a
  // horizontal scroll bar.
  list_->SetColumnWidth(0, wxLIST_AUTOSIZE);
}

void DlgConverterC::Finished(int converted, bool any_failed) {
  // Posting this call is the worker's last action, so the join hardly waits. It must come before
  // the resets, since the thread uses both objects through plain pointers.
  if (worker_.joinable()) worker_.join();
  batch_.reset();
  sink_.reset();
  const bool aborted = abort_requested_;
  const ConvRunEnd end = DecideRunEnd(converted, aborted, automatic_run_, any_failed);
  if (end.aborted_line) AddResult(conv_texts::AbortedLine(), true);
  status_->SetLabel(ToWx(end.summary));
  counter_->SetLabel(ToWx(end.summary));
  counter_->Show();
  abort_->Hide();
  Layout();
  // Must precede Close below, because OnClose vetoes while running_ is set. It also gives back the
  // buttons and cursor before a message box opens.
  SetRunning(false);
  // Only an automatic run reports a status; one started with the button leaves the caller's value
  // as it was.
  if (automatic_run_ && exit_status_ != nullptr) *exit_status_ = end.exit_status;
  automatic_run_ = false;
  if (end.box == ConvRunEnd::Box::kNoMaterial) ShowBox(conv_texts::NoMaterial());
  if (end.box == ConvRunEnd::Box::kSummary) ShowBox(end.summary);
  if (end.close) Close();
}

void DlgConverterC::OnBrowse(wxCommandEvent&) {
  const std::string folder = BrowseForFolder(conv_texts::BrowseTitle(), "", 0, nullptr, nullptr);
  // An empty answer leaves the path field unchanged.
  if (folder.empty()) return;
  // The field holds the user's form of a path; StartRun turns it back with FromUserPath.
  path_->SetValue(ToWx(platform::fs::ToUserPath(RemoveTrailingSeparator(folder))));
}

void DlgConverterC::OnAbort(wxCommandEvent&) {
  if (!running_) return;
  // This only asks for the stop. The run goes on until the batch next reads the flag, and Finished
  // does the closing work as for any other run.
  abort_requested_ = true;
  counter_->SetLabel(ToWx(conv_texts::AbortNotice()));
}

// Close sends the close event, so the button and the title bar's close box both end up in OnClose.
void DlgConverterC::OnCloseButton(wxCommandEvent&) { Close(); }

void DlgConverterC::OnAbout(wxCommandEvent&) {
  DlgConverterAboutC about(this);
  about.ShowModal();
}

void DlgConverterC::OnClose(wxCloseEvent& event) {
  // A run can't be left half done: the window waits until it ends or is stopped.
  if (running_ && event.CanVeto()) {
    event.Veto();
    return;
  }
  // Needed because the window is shown modeless: wx's default close handling would only hide a
  // dialog, and the program would not end.
  Destroy();
}

DlgConverterAboutC::DlgConverterAboutC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Text("ﾊﾞｰｼﾞｮﾝ情報")) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  wxBitmap picture;
  // The static picture is given a bitmap, so the icon is converted back.
  picture.CopyFromIcon(ConverterIcon());
  row->Add(new wxStaticBitmap(this, wxID_ANY, picture), 0, wxALL, 8);
  row->Add(new wxStaticText(this, wxID_ANY, Text("教材コンバータ Version 2.3")), 0,
           wxALIGN_CENTER_VERTICAL | wxALL, 8);
  top->Add(row);
  // With the stock id wxID_OK, wxDialog ends the modal loop itself; no handler is bound.
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  top->Add(ok, 0, wxALIGN_RIGHT | wxALL, 8);
  SetSizerAndFit(top);
}
