/*
 * Lets the user edit the test-run options in a modal dialog. The constructor copies the caller's
 * options into three check boxes, GetOptions reads the boxes back, and RunCourseDebugDialog runs
 * both around ShowModal, so the caller's struct changes only on OK.
 */
#include "flow/gui/coursedebug_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "platform/gui/wx_message_ui.h"

namespace {

// The literals are UTF-8, so they are converted explicitly; the implicit wxString constructor
// would decode them with the current locale's encoding.
wxString Text(const char* utf8) { return wxString::FromUTF8(utf8); }

}  // namespace

CCourseDebug::CCourseDebug(wxWindow* parent, const std::string& group_label, const std::string& screen_label,
                           const TEST_RUN_OPTIONS& options)
    : wxDialog(parent, 292, Text("動作確認")) {
  auto* labels = new wxFlexGridSizer(2, 4, 8);
  labels->Add(new wxStaticText(this, wxID_ANY, Text("展開：")));
  labels->Add(new wxStaticText(this, kGroupLabelId, platform::ui::ToWx(group_label)));
  labels->Add(new wxStaticText(this, wxID_ANY, Text("画面：")));
  labels->Add(new wxStaticText(this, kScreenLabelId, platform::ui::ToWx(screen_label)));
  title_ = new wxCheckBox(this, kTitleId, Text("展開の開始画面の表示をする"));
  timer_ = new wxCheckBox(this, kTimerId, Text("時間制御を行う"));
  restart_ = new wxCheckBox(this, kRestartId, Text("動作確認終了時、この画面から再スタートする"));
  title_->SetValue(options.title);
  timer_->SetValue(options.timer);
  restart_->SetValue(options.restart);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* ok = new wxButton(this, wxID_OK, "OK");
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 4);
  buttons->Add(new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ")));
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(labels, 0, wxALL, 8);
  for (wxCheckBox* box : {title_, timer_, restart_}) column->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
  column->Add(buttons, 0, wxEXPAND | wxALL, 8);
  // Comes last because the dialog's size is computed from the items already in the sizer.
  SetSizerAndFit(column);
}

TEST_RUN_OPTIONS CCourseDebug::GetOptions() const {
  // RunCourseDebugDialog assigns this whole struct over the caller's, so a field added to
  // TEST_RUN_OPTIONS must be filled here too, or OK would replace the caller's value with the
  // default.
  TEST_RUN_OPTIONS options;
  options.title = title_->GetValue();
  options.timer = timer_->GetValue();
  options.restart = restart_->GetValue();
  return options;
}

bool RunCourseDebugDialog(platform::ui::OwnerWindow owner, const std::string& group_label,
                          const std::string& screen_label, TEST_RUN_OPTIONS& options) {
  CCourseDebug dialog(static_cast<wxWindow*>(owner), group_label, screen_label, options);
  if (dialog.ShowModal() != wxID_OK) return false;
  options = dialog.GetOptions();
  return true;
}
