/*
 * Edits the page file, border, scroll bars and rectangle of a web area in a modal window, and puts
 * that window behind the DlgPropInlineFrmC interface. MakeWebAreaWindowDialog returns an adapter
 * that keeps the values; its DoModal builds a WebAreaDialogC, copies them in, and copies them back
 * only after OK. Inside the dialog the text of the file field is the working value: the buttons
 * read it afresh, and Accept checks it before storing it.
 */
#include "screenedit/gui/webareadlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screen/textlayout.h"
#include "screenedit/webarea.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// Separates the caller's SetData, DoModal and GetData from the life of the wx window, which exists
// only during DoModal. After Cancel, GetData gives the values held before the window opened.
class WebAreaWindowAdapter : public DlgPropInlineFrmC {
 public:
  WebAreaWindowAdapter(int mode, std::string screen_id) : mode_(mode), screenId_(std::move(screen_id)) {}
  void SetData(const std::string& file, int border, int scroll_bar, const VRect& rect) override {
    file_ = file;
    border_ = border;
    scrollBar_ = scroll_bar;
    rect_ = rect;
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    WebAreaDialogC dialog(static_cast<wxWindow*>(owner), mode_);
    dialog.SetScreenId(screenId_);
    dialog.SetData(file_, border_, scrollBar_, rect_.left, rect_.top, rect_.right, rect_.bottom);
    if (dialog.ShowModal() != wxID_OK) return platform::ui::IDCANCEL;
    dialog.GetData(file_, border_, scrollBar_, rect_);
    return platform::ui::IDOK;
  }
  void GetData(std::string& file, int& border, int& scroll_bar, VRect& rect) const override {
    file = file_;
    border = border_;
    scroll_bar = scrollBar_;
    rect = rect_;
  }

 private:
  int mode_;
  std::string screenId_;
  std::string file_;
  int border_ = 1;
  int scrollBar_ = 1;
  VRect rect_;
};

}  // namespace

WebAreaDialogC::WebAreaDialogC(wxWindow* parent, int show_position)
    : wxDialog(parent, wxID_ANY, Text("Web領域")), showPosition_(show_position) {
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxStaticText(this, ID_LABEL, Text("ﾌｧｲﾙ："), dlu(7, 9), dlus(28, 10));
  new wxTextCtrl(this, ID_FILE, wxString(), dlu(36, 7), dlus(130, 12));
  new wxButton(this, ID_BROWSE, Text("参照..."), dlu(170, 6), dlus(50, 14));
  new wxCheckBox(this, ID_BORDER, Text("枠表示"), dlu(7, 28), dlus(60, 10));
  new wxCheckBox(this, ID_SCROLL_BARS, Text("ｽｸﾛｰﾙﾊﾞｰ表示"), dlu(7, 44), dlus(80, 10));
  new wxButton(this, ID_POSITION, Text("詳細..."), dlu(170, 26), dlus(50, 14));
  new wxButton(this, ID_SHOW, Text("表示..."), dlu(170, 44), dlus(50, 14));
  new wxButton(this, wxID_OK, "OK", dlu(116, 74), dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(170, 74), dlus(50, 14));
  SetClientSize(dlus(226, 95));
  platform::ui::FitCheckMarksToTheirRows(this);

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) { UpdateControls(); }, ID_FILE);
  // A focus event does not travel up to the dialog, so it is bound on the field itself; Skip lets
  // the native control handle the loss of focus.
  FindWindow(ID_FILE)->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
    UpdateControls();
    event.Skip();
  });
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EditPosition(); }, ID_POSITION);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowPage(); }, ID_SHOW);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (Accept()) EndModal(wxID_OK);
  }, wxID_OK);
}

WebAreaDialogC::~WebAreaDialogC() = default;

void WebAreaDialogC::SetData(const std::string& file, int border, int scroll_bar, int left, int top, int right,
                             int bottom) {
  file_ = file;
  border_ = border;
  scrollBar_ = scroll_bar;
  rect_ = VRect{left, top, right, bottom};
}

void WebAreaDialogC::GetData(std::string& file, int& border, int& scroll_bar) const {
  file = file_;
  border = border_;
  scroll_bar = scrollBar_;
}

void WebAreaDialogC::GetData(std::string& file, int& border, int& scroll_bar, VRect& rect) const {
  GetData(file, border, scroll_bar);
  rect = rect_;
}

// Without a screen id the folder is an empty string, and ShowPage and Accept pass it on as such.
std::string WebAreaDialogC::ScreenFolder() const {
  return screenId_.empty() ? std::string() : GetAppEnv().GetCourseSubFolder(screenId_);
}

void WebAreaDialogC::Open() {
  if (opened_) return;
  opened_ = true;
  SetDlgItemTextStr(this, ID_FILE, file_);
  // Any number but 0 sets the mark, and Accept writes back 1 or 0: a border of 3 comes back as 1
  // after OK.
  SetDlgItemCheck(this, ID_BORDER, border_ != 0);
  SetDlgItemCheck(this, ID_SCROLL_BARS, scrollBar_ != 0);
  ShowDlgItem(this, ID_POSITION, showPosition_ != 0);
  // Called directly, so the button is right even if setting the text raised no event.
  UpdateControls();
}

void WebAreaDialogC::UpdateControls() { EnableDlgItem(this, ID_SHOW, !GetDlgItemTextStr(this, ID_FILE).empty()); }

void WebAreaDialogC::Browse() {
  AppEnvManC& env = GetAppEnv();
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  // The || binds before the ?:, so the default object folder is passed when the field is empty or
  // holds a URL, and an empty string otherwise.
  const std::string start = WebAreaBrowseStart(text, text.empty() || IsUrl(text) ? env.GetDefaultObjDir() : "");
  const std::string chosen =
      SelectFileDialog(true, "", start, ".html", Sjis("HTML ﾌｧｲﾙ (*.html,*.htm)|*.html;*.htm|すべてのﾌｧｲﾙ (*.*)|*.*||"));
  if (chosen.empty()) return;
  file_ = chosen;
  SetDlgItemTextStr(this, ID_FILE, chosen);
  // This changes the application environment at once, so a later Cancel of the dialog does not
  // undo it.
  env.SetDefaultObjDir(RemoveTrailingSeparator(GetPathFolder(chosen)));
  UpdateControls();
}

// The rectangle changes only on OK in the inner dialog; it reaches the caller through the GetData
// overload that has a VRect.
void WebAreaDialogC::EditPosition() {
  std::unique_ptr<DlgEditFrameRectC> dialog = MakeFrameRectDialog();
  if (!dialog) return;
  dialog->SetData(rect_);
  if (dialog->DoModal(this) != platform::ui::IDOK) return;
  rect_ = dialog->GetData();
}

// Opens the text now in the field, which may not have been accepted yet.
void WebAreaDialogC::ShowPage() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  if (text.empty()) return;
  OpenWebAreaPage(text, ScreenFolder());
}

bool WebAreaDialogC::Accept() {
  const std::string text = GetDlgItemTextStr(this, ID_FILE);
  // Checked before the members below are written, so a refusal changes none of them and the window
  // stays open.
  if (!CheckWebAreaPage(text, ScreenFolder())) return false;
  file_ = text;
  border_ = IsDlgItemChecked(this, ID_BORDER) ? 1 : 0;
  scrollBar_ = IsDlgItemChecked(this, ID_SCROLL_BARS) ? 1 : 0;
  return true;
}

// A `mode` other than 0 shows the position button, as it becomes the dialog's `show_position`.
std::unique_ptr<DlgPropInlineFrmC> MakeWebAreaWindowDialog(int mode, const std::string& screen_id) {
  return std::make_unique<WebAreaWindowAdapter>(mode, screen_id);
}
