/*
 * Lets an author draw and edit click areas over a picture in a resizable dialog, relaying tools,
 * keys and buttons to the editor window and to the rules in ClickMapEditC. ClickableMapDialogC
 * owns those rules and outlives each wx dialog, which works on them by reference: SetData fills
 * them, the constructor loads them into the editor, Accept takes the result and GetData returns
 * it. The base class records control sizes once in groups and computes positions from them at each
 * size change. The window size is written to the profile on destruction and restored by Open.
 */
#include "screenedit/gui/clickmapdlg.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/gui/dlgctrl.h"
#include "platform/gfx/gdi.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/contentdialogs.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The position in this table carries meaning: SetTool treats entry i as tool i - 1, so ID_SELECT
// at 0 is tool -1 and ID_WHOLE at 3 is tool 2. The tools array in the dialog's constructor has to
// keep the same order.
constexpr int kToolIds[] = {DlgClickableMapC::ID_SELECT, DlgClickableMapC::ID_RECTANGLE, DlgClickableMapC::ID_CIRCLE,
                            DlgClickableMapC::ID_WHOLE};

// The map dialog behind the layouts' interface: it keeps the values between the runs of the wx
// dialog, which it builds over the owner window each time it runs.
class ClickableMapDialogC : public DlgEditClickableMapImgC {
 public:
  void SetData(const std::string& screen_id, const std::string& image_file, int width, int height,
               const std::vector<ClickAreaInfoC>& areas, const StringList& names_in_use, int border) override {
    edit_.SetData(screen_id, image_file, width, height, areas, names_in_use, border);
  }
  int DoModal(platform::ui::OwnerWindow owner) override {
    // The dialog lives only for this call. What it accepted is already in edit_ when it is
    // destroyed, which is why GetData still works after DoModal has returned.
    DlgClickableMapC dialog(static_cast<wxWindow*>(owner), edit_);
    return dialog.ShowModal() == wxID_OK ? platform::ui::IDOK : platform::ui::IDCANCEL;
  }
  void GetData(std::vector<ClickAreaInfoC>& areas, int& border) const override { edit_.GetData(areas, border); }

 private:
  ClickMapEditC edit_;
};

}  // namespace

// ---- The resizable base -------------------------------------------------------------------------

DlgEditClickableMapSuperC::DlgEditClickableMapSuperC(wxWindow* parent, const wxString& title)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxCAPTION | wxRESIZE_BORDER) {
  // Size events can arrive from here on, while the derived constructor is still creating controls,
  // so ArrangeControls has to cope with empty groups and no canvas.
  Bind(wxEVT_SIZE, &DlgEditClickableMapSuperC::OnSize, this);
  Bind(wxEVT_PAINT, &DlgEditClickableMapSuperC::OnPaint, this);
}

DlgEditClickableMapSuperC::~DlgEditClickableMapSuperC() = default;

// The control must already exist at its final size, because later layouts reuse the size measured
// here. A group outside 0 to 2 is ignored.
void DlgEditClickableMapSuperC::AddPlaced(int group, int id, int gap) {
  if (group < 0 || group > 2) return;
  const VSize size = GetDlgItemSize(this, id);
  groups_.groups[group].push_back({id, size.cx, size.cy, gap});
}

void DlgEditClickableMapSuperC::ArrangeControls() {
  const wxSize client = GetClientSize();
  const ClickMapLayout layout = LayoutClickMap(groups_, client.x, client.y);
  if (canvas_ != nullptr) {
    const VRect& c = layout.canvas;
    // A very small window can give a canvas with a negative side. It is cut to 0 because SetSize
    // gives -1 a meaning of its own, the default coordinate.
    canvas_->SetSize(c.left, c.top, std::max(0, c.Width()), std::max(0, c.Height()));
  }
  for (const auto& [id, r] : layout.controls) {
    if (wxWindow* control = FindWindow(id)) control->SetSize(r.left, r.top, r.Width(), r.Height());
  }
  // The whole dialog is repainted because the grip lines follow the corner, and those at the old
  // corner have to disappear.
  Refresh();
}

void DlgEditClickableMapSuperC::OnSize(wxSizeEvent& event) {
  ArrangeControls();
  event.Skip();
}

void DlgEditClickableMapSuperC::OnPaint(wxPaintEvent&) {
  // The paint DC is created before any early return, since a paint handler must create one for the
  // window's damaged area to count as repainted.
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  const wxSize client = GetClientSize();
  const platform::gfx::Pen* old = nullptr;
  bool selected = false;
  for (const ClickMapGripLine& line : ClickMapGripLines(client.x, client.y)) {
    const platform::gfx::Pen* pen = GetAppEnv().GetPen(platform::gfx::PS_SOLID, 1, line.color);
    if (pen == nullptr) continue;
    const platform::gfx::Pen* before = dc->SelectPen(pen);
    // Only the first SelectPen returns the pen the DC started with; later ones return the previous
    // grip pen. The separate flag is needed because that first pen may itself be null.
    if (!selected) {
      old = before;
      selected = true;
    }
    dc->MoveTo(line.from.x, line.from.y);
    dc->LineTo(line.to.x, line.to.y);
  }
  // Puts the starting pen back so that the DC is not left holding a pen that came from the
  // application environment.
  if (selected) dc->SelectPen(old);
}

// ---- The dialog ---------------------------------------------------------------------------------

DlgClickableMapC::DlgClickableMapC(wxWindow* parent, ClickMapEditC& edit)
    : DlgEditClickableMapSuperC(parent, Text("ｸﾘｯｸ領域")), edit_(edit) {
  // The font is set before any dialog units are converted, because the conversion depends on it.
  wxFont font(wxFontInfo(9).FaceName(Text("ＭＳ Ｐゴシック")));
  if (font.IsOk()) SetFont(font);
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  SetClientSize(dlus(339, 242));

  // The controls are created with sizes only; ArrangeControls gives them their positions at the
  // end of the setup.
  new wxStaticText(this, ID_TOOLS_LABEL, Text("範囲"), wxDefaultPosition, dlus(30, 8), wxALIGN_CENTRE_HORIZONTAL);
  // Push-like radio buttons; their pictures are the texts.
  new wxToggleButton(this, ID_SELECT, Text("↑"), wxDefaultPosition, dlus(30, 16));
  new wxToggleButton(this, ID_RECTANGLE, Text("□"), wxDefaultPosition, dlus(30, 16));
  new wxToggleButton(this, ID_CIRCLE, Text("○"), wxDefaultPosition, dlus(30, 16));
  new wxToggleButton(this, ID_WHOLE, "ALL", wxDefaultPosition, dlus(30, 16));
  new wxCheckBox(this, ID_EMPHASIS, Text("強調"), wxDefaultPosition, dlus(30, 10));
  new wxButton(this, ID_ANSWER, Text("回答文字指定"), wxDefaultPosition, dlus(60, 14));
  new wxButton(this, ID_URL, Text("Webﾍﾟｰｼﾞ指定"), wxDefaultPosition, dlus(60, 14));
  new wxButton(this, ID_OBJECT, Text("ｵﾌﾞｼﾞｪｸﾄ指定"), wxDefaultPosition, dlus(60, 14));
  new wxButton(this, wxID_OK, "OK", wxDefaultPosition, dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxDefaultPosition, dlus(50, 14));
  // Runs before the AddPlaced calls below, so that they measure the check box as it is after
  // fitting.
  platform::ui::FitCheckMarksToTheirRows(this);

  // The editor takes the frame's place with the picture and areas loaded before it is made.
  editorWindow_ = new CMEditorWindow();
  // Makes this dialog the receiver of the editor's messages, which arrive in SendMessage.
  editorWindow_->SetParentTarget(this);
  edit_.LoadEditor(editorWindow_->editor());
  const wxPoint corner = dlu(7, 7);
  editorWindow_->Create(this, ID_EDITOR, wxRect(corner, dlus(280, 200)));
  editorWindow_->editor().SetToolMode(tool_);
  SetCanvas(editorWindow_);
  // The margin is the 7 dialog units of the canvas corner in pixels, so it grows with the font.
  SetMargin(std::max(0, corner.x));
  AddPlaced(0, ID_TOOLS_LABEL, 0);
  AddPlaced(0, ID_SELECT, 1);
  AddPlaced(0, ID_RECTANGLE, 1);
  AddPlaced(0, ID_CIRCLE, 1);
  AddPlaced(0, ID_WHOLE, 1);
  AddPlaced(0, ID_EMPHASIS, 0);
  AddPlaced(1, ID_ANSWER, 1);
  AddPlaced(1, ID_URL, 1);
  AddPlaced(1, ID_OBJECT, 0);
  AddPlaced(2, wxID_CANCEL, 5);
  AddPlaced(2, wxID_OK, 0);
  ArrangeControls();

  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_CHAR_HOOK, &DlgClickableMapC::OnCharHook, this);
  // Bound on the editor window itself because mouse events do not travel up to the parent window.
  editorWindow_->Bind(wxEVT_LEFT_DCLICK, &DlgClickableMapC::OnEditorDoubleClick, this);
  const int tools[] = {CtrlCMEditorC::kSelect, CtrlCMEditorC::kRectangleTool, CtrlCMEditorC::kCircleTool,
                       CtrlCMEditorC::kWholePictureTool};
  for (int i = 0; i < 4; ++i) {
    // Copied for each round so that every handler captures its own tool number.
    const int tool = tools[i];
    Bind(wxEVT_TOGGLEBUTTON, [this, tool](wxCommandEvent&) { SetTool(tool); }, kToolIds[i]);
  }
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunAction(kClickActionSendAnswer); }, ID_ANSWER);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunAction(kClickActionOpenUrl); }, ID_URL);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunAction(kClickActionShowObject); }, ID_OBJECT);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    if (Accept()) EndModal(wxID_OK);
  }, wxID_OK);
}

DlgClickableMapC::~DlgClickableMapC() {
  // The size the author left the dialog at is the size it opens with next time.
  const wxSize size = GetSize();
  // Runs however the dialog was closed, so a size set before Cancel is remembered too.
  WriteProfileInt(kClickMapSizeSection, kClickMapWidthKey, size.x);
  WriteProfileInt(kClickMapSizeSection, kClickMapHeightKey, size.y);
}

void DlgClickableMapC::Open() {
  if (opened_) return;
  opened_ = true;
  EnableDlgItem(this, ID_ANSWER, edit_.AnswerAllowed());
  SetTool(tool_);
  SetItemCheck(this, ID_EMPHASIS, edit_.EmphasisChecked());
  const int width = GetProfileInt(kClickMapSizeSection, kClickMapWidthKey, 0);
  const int height = GetProfileInt(kClickMapSizeSection, kClickMapHeightKey, 0);
  // A missing entry reads as 0, and unless both numbers are above 0 the constructor's size stays;
  // a stored 640 by 0 is ignored, for example. SetSize takes the outer size, matching the GetSize
  // in the destructor.
  if (width > 0 && height > 0) SetSize(width, height);
  // Called directly because no size event comes when the size did not change.
  ArrangeControls();
}

void DlgClickableMapC::SetTool(int tool) {
  tool_ = tool;
  for (int i = 0; i < 4; ++i) {
    // A toggle button flips itself when clicked, so all four are set again: tool 0 presses entry
    // 1, the rectangle, and releases the rest. Clicking the pressed button leaves it pressed.
    // SetValue sends no event, so this does not call itself.
    if (auto* button = dynamic_cast<wxToggleButton*>(FindWindow(kToolIds[i]))) button->SetValue(i - 1 == tool);
  }
  editor().SetToolMode(tool);
}

// An installed set of dialogs takes precedence. Otherwise one set is made on first use and kept
// until the program ends.
ContentDialogsI& DlgClickableMapC::Dialogs() {
  if (ContentDialogsI* installed = GetContentDialogs()) return *installed;
  static ContentDialogsC program_dialogs;
  return program_dialogs;
}

void DlgClickableMapC::RunAction(int kind) {
  if (edit_.RunAction(editor(), kind, Dialogs(), static_cast<wxWindow*>(this)) == 2) editorWindow_->Refresh();
}

bool DlgClickableMapC::Accept() {
  const bool accepted = edit_.Accept(editor(), GetItemCheck(this, ID_EMPHASIS), static_cast<wxWindow*>(this));
  // Repaints after a refusal too, since the rules receive the editor itself and may have changed
  // what it shows.
  editorWindow_->Refresh();
  return accepted;
}

// Answers the editor's request for a new area's default target. `wparam` must be this dialog's own
// editor, and `lparam` is the address of a std::string owned by the sender, which is filled before
// returning. The return value is 0 in every case, so the answer is found only in the string.
std::intptr_t DlgClickableMapC::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (message != UM_CMEDITOR_DEFAULT_TARGET || lparam == 0) return 0;
  if (wparam != reinterpret_cast<std::uintptr_t>(&editor())) return 0;
  *reinterpret_cast<std::string*>(lparam) = edit_.NewAreaName(editor());
  return 0;
}

void DlgClickableMapC::OnCharHook(wxKeyEvent& event) {
  // Delete and Ctrl+A act on the areas wherever the focus is, once: they are taken here before
  // the focused control sees them. Every other key goes on as usual.
  const int code = event.GetKeyCode();
  // The main and the numeric pad Delete keys reach the editor as the same key code.
  if (code == WXK_DELETE || code == WXK_NUMPAD_DELETE) {
    editor().OnKey(CtrlCMEditorC::kKeyDelete, event.ControlDown());
    return;
  }
  if ((code == 'A' || code == 'a') && event.ControlDown()) {
    editor().OnKey(CtrlCMEditorC::kKeyA, true);
    return;
  }
  event.Skip();
}

// The handler sits on the editor window, so the event's coordinates are already relative to the
// canvas.
void DlgClickableMapC::OnEditorDoubleClick(wxMouseEvent& event) {
  // Taken here and not passed on: the double click opens the hit area's action dialog.
  edit_.DoubleClick(editor(), event.GetX(), event.GetY(), Dialogs(), static_cast<wxWindow*>(this));
  editorWindow_->Refresh();
}

std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMapDialog() { return std::make_unique<ClickableMapDialogC>(); }
