/*
 * Lets the user choose a page background and shows it live in a small monitor picture. The choices
 * live in edit_, which the control handlers change before they ask for a repaint; the file name is
 * the exception and is read from its field when needed. Painting renders the monitor into a bitmap
 * of fixed size and stretches that to the sample control. SetData must come before Open, and
 * GetData has the outcome only after OK.
 */
#include "screenedit/gui/backgrounddlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/appenv.h"
#include "core/drawutil.h"
#include "core/gui/choosers.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "core/screendefaults.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi.h"
#include "platform/gui/wx_dialog_rows.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/colorchoosers.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The order is that of the direction numbers: the index is what ChooseDirection receives and what
// direction_radio returns. The closing 0 is no control, so loops over the buttons stop at three.
const int kDirectionIds[] = {DlgPropBgC::ID_BOTH_WAYS, DlgPropBgC::ID_VERTICAL, DlgPropBgC::ID_HORIZONTAL, 0};

// The monitor around the sample: a grey case with a dark screen edge and a foot below.
void DrawMonitorCase(platform::gfx::Dc& dc, const VRect& screen) {
  // Each fill covers part of the one before, so the order matters. With RenderMonitor's screen of
  // 17, 6 to 142, 99 the case reaches down to 113, the edge shows 2 pixels around the screen, the
  // neck runs from 113 to 124 and the foot from there to 130.
  const int width = DlgPropBgC::kMonitorWidth;
  const int height = DlgPropBgC::kMonitorHeight;
  dc.FillSolidRect(VRect{0, 0, width, height}, RGB(255, 255, 255));
  dc.FillSolidRect(VRect{4, 0, width - 4, screen.bottom + 14}, RGB(192, 192, 192));
  dc.FillSolidRect(VRect{screen.left - 2, screen.top - 2, screen.right + 2, screen.bottom + 2}, RGB(64, 64, 64));
  dc.FillSolidRect(VRect{width / 2 - 20, screen.bottom + 14, width / 2 + 20, height - 6}, RGB(160, 160, 160));
  dc.FillSolidRect(VRect{width / 2 - 40, height - 6, width / 2 + 40, height}, RGB(128, 128, 128));
  // A screen without a background shows black, as the monitor does when switched on.
  dc.FillSolidRect(screen, RGB(0, 0, 0));
}

}  // namespace

DlgPropBgC::DlgPropBgC(wxWindow* parent) : wxDialog(parent, wxID_ANY, Text("背景の設定")) {
  auto dlu = [this](int x, int y) { return ConvertDialogToPixels(wxPoint(x, y)); };
  auto dlus = [this](int w, int h) { return ConvertDialogToPixels(wxSize(w, h)); };
  new wxRadioButton(this, ID_COLOUR_FILL, Text("色塗り"), dlu(7, 7), dlus(60, 10), wxRB_GROUP);
  new wxStaticText(this, wxID_ANY, Text("背景色："), dlu(17, 22), dlus(34, 10));
  new wxWindow(this, ID_SWATCH, dlu(52, 20), dlus(40, 12), wxBORDER_SUNKEN);
  new wxButton(this, ID_CHOOSE_COLOUR, Text("色選択..."), dlu(98, 19), dlus(50, 14));
  new wxRadioButton(this, ID_IMAGE, Text("ｵﾌﾞｼﾞｪｸﾄﾗﾍﾞﾙ"), dlu(7, 40), dlus(80, 10));
  new wxStaticText(this, wxID_ANY, Text("ﾌｧｲﾙ："), dlu(17, 56), dlus(26, 10));
  new wxTextCtrl(this, ID_FILE, wxString(), dlu(44, 54), dlus(120, 12));
  new wxButton(this, ID_BROWSE, Text("参照..."), dlu(168, 53), dlus(48, 14));
  new wxCheckBox(this, ID_REPEAT, Text("繰り返し"), dlu(17, 74), dlus(50, 10));
  new wxRadioButton(this, ID_BOTH_WAYS, Text("縦横方向"), dlu(72, 74), dlus(46, 10), wxRB_GROUP);
  new wxRadioButton(this, ID_VERTICAL, Text("縦方向"), dlu(120, 74), dlus(40, 10));
  new wxRadioButton(this, ID_HORIZONTAL, Text("横方向"), dlu(162, 74), dlus(40, 10));
  new wxWindow(this, ID_SAMPLE, dlu(46, 90), dlus(130, 88));
  new wxButton(this, wxID_OK, "OK", dlu(112, 186), dlus(50, 14));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), dlu(166, 186), dlus(50, 14));
  SetClientSize(dlus(223, 205));
  platform::ui::FitCheckMarksToTheirRows(this);

  FindWindow(ID_SWATCH)->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintSwatch(); });
  FindWindow(ID_SAMPLE)->Bind(wxEVT_PAINT, [this](wxPaintEvent&) { PaintMonitor(); });
  Bind(wxEVT_INIT_DIALOG, [this](wxInitDialogEvent& event) {
    Open();
    event.Skip();
  });
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    edit_.SetKind(1);
    Repaint();
  }, ID_COLOUR_FILL);
  Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
    edit_.SetKind(2);
    Repaint();
  }, ID_IMAGE);
  for (int i = 0; i < 3; ++i) {
    Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) {
      edit_.ChooseDirection(i);
      Repaint();
    }, kDirectionIds[i]);
  }
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    edit_.SetRepeatTicked(IsDlgItemChecked(this, ID_REPEAT));
    Repaint();
  }, ID_REPEAT);
  // The sample follows the file name as it is typed.
  Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
    // Until Open has finished, changes of the text are its own filling of the field and need no
    // repaint.
    if (opened_) FindWindow(ID_SAMPLE)->Refresh(false);
  }, ID_FILE);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ChooseColour(); }, ID_CHOOSE_COLOUR);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Browse(); }, ID_BROWSE);
  // Accept has no way to refuse, so OK closes the dialog every time.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    Accept();
    EndModal(wxID_OK);
  }, wxID_OK);
}

DlgPropBgC::~DlgPropBgC() = default;

VSize DlgPropBgC::DisplaySize() {
  // Takes the display with index 0, wherever the dialog stands. The unsigned literal selects the
  // constructor that takes an index; a plain 0 could also be read as a null window pointer.
  const wxRect area = wxDisplay(0u).GetGeometry();
  return {area.GetWidth(), area.GetHeight()};
}

BackgroundPainted DlgPropBgC::DrawSample(platform::gfx::Dc& dc, const VRect& rect, int kind, COLORREF colour,
                                         const std::string& image, int repeat, const std::string& screen_folder) {
  return DrawBackgroundSample(dc, rect, kind, colour, image, repeat, screen_folder, DisplaySize());
}

void DlgPropBgC::Open() {
  if (opened_) return;
  edit_.Open();
  // A size given through SetScreenSize before opening is kept; otherwise the display's size is
  // used.
  if (screen_.cx <= 0 || screen_.cy <= 0) screen_ = DisplaySize();
  SetDlgItemTextStr(this, ID_FILE, edit_.image());
  SetDlgItemCheck(this, ID_REPEAT, edit_.repeat_ticked());
  const int kinds[] = {ID_COLOUR_FILL, ID_IMAGE, 0};
  // Kind 1 selects the colour button, and every other kind the image button.
  CheckRadioInList(this, kinds, edit_.kind() == 1 ? 0 : 1);
  CheckRadioInList(this, kDirectionIds, edit_.direction_radio());
  // Set only after the fields are filled, because the file field's handler tests it.
  opened_ = true;
  UpdateControls();
}

void DlgPropBgC::UpdateControls() {
  EnableDlgItem(this, ID_SWATCH, edit_.colour_enabled());
  EnableDlgItem(this, ID_CHOOSE_COLOUR, edit_.colour_enabled());
  for (int id : {ID_FILE, ID_BROWSE, ID_REPEAT}) EnableDlgItem(this, id, edit_.file_enabled());
  for (int i = 0; i < 3; ++i) EnableDlgItem(this, kDirectionIds[i], edit_.directions_enabled());
}

// For changes that can alter which controls are usable as well as the picture. A new colour or
// file name changes only the picture, so those handlers refresh the windows themselves.
void DlgPropBgC::Repaint() {
  UpdateControls();
  FindWindow(ID_SWATCH)->Refresh();
  FindWindow(ID_SAMPLE)->Refresh();
}

void DlgPropBgC::ChooseColour() {
  DlgSelectColorC palette(this);
  // The palette works with indexes and the record with colours, so the colour is looked up on the
  // way in and turned back on the way out. Cancel leaves it unchanged.
  palette.SetColorIndex(ScnPropManC::FindColorIndex(edit_.colour()));
  if (palette.ShowModal() != wxID_OK) return;
  edit_.SetColour(ScnPropManC::GetColor(palette.GetColorIndex()));
  // No background erase is needed, as both paint handlers fill their whole client area; this
  // avoids flicker.
  FindWindow(ID_SWATCH)->Refresh(false);
  FindWindow(ID_SAMPLE)->Refresh(false);
}

void DlgPropBgC::Browse() {
  AppEnvManC& env = GetAppEnv();
  std::string start = GetDlgItemTextStr(this, ID_FILE);
  // The separator is removed and one added, so the folder ends in exactly one whether or not it
  // was stored with it.
  if (start.empty()) start = RemoveTrailingSeparator(env.GetDefaultObjDir()) + "\\";
  const std::string chosen = SelectFileDialog(
      true, "", start, ".bmp",
      Sjis("画像、写真(*.png,*.jpg,*.gif,*.wmf,*.emf)|*.png;*.jpg;*.jpeg;*.gif;*.wmf;*.emf|すべてのﾌｧｲﾙ (*.*)|*.*||"));
  if (chosen.empty()) return;
  edit_.SetImage(chosen);
  SetDlgItemTextStr(this, ID_FILE, chosen);
  // The next browse with an empty field starts in this folder.
  env.SetDefaultObjDir(RemoveTrailingSeparator(GetPathFolder(chosen)));
  FindWindow(ID_SAMPLE)->Refresh(false);
}

// Typed names don't reach edit_ on the way, so the field's text is passed in here. Until this
// runs, result_ holds nothing of the user's choice.
void DlgPropBgC::Accept() { result_ = edit_.Accept(GetDlgItemTextStr(this, ID_FILE)); }

void DlgPropBgC::PaintSwatch() {
  wxWindow* swatch = FindWindow(ID_SWATCH);
  // The paint DC is created before any return, since wx needs one in every paint handler to mark
  // the area as painted.
  wxPaintDC paint(swatch);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  const wxSize client = swatch->GetClientSize();
  dc->FillSolidRect(VRect{0, 0, client.x, client.y}, edit_.colour());
}

std::unique_ptr<platform::gfx::Bitmap> DlgPropBgC::RenderMonitor() const {
  std::unique_ptr<platform::gfx::Bitmap> monitor = platform::gfx::Bitmap::Create(kMonitorWidth, kMonitorHeight);
  if (!monitor) return monitor;
  platform::gfx::Dc dc(monitor.get());
  // The insets leave a screen from 17 to 160 - 18 = 142 across and from 6 to 130 - 31 = 99 down,
  // that is 125 by 93 pixels.
  const VRect screen{kMonitorInsets.left, kMonitorInsets.top, kMonitorWidth - kMonitorInsets.right,
                     kMonitorHeight - kMonitorInsets.bottom};
  DrawMonitorCase(dc, screen);
  // The name comes from the field, not from edit_, so the sample follows typing. The outcome is
  // kept in a mutable member because rendering is const.
  lastSample_ = DrawBackgroundSample(dc, screen, edit_.kind(), edit_.colour(),
                                     GetDlgItemTextStr(const_cast<DlgPropBgC*>(this), ID_FILE), edit_.sample_repeat(),
                                     edit_.base_folder(), screen_);
  return monitor;
}

void DlgPropBgC::PaintMonitor() {
  wxWindow* sample = FindWindow(ID_SAMPLE);
  wxPaintDC paint(sample);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  ++samplePaints_;
  const wxSize client = sample->GetClientSize();
  // Black goes down first, so the control is still filled if the bitmap can't be created.
  dc->FillSolidRect(VRect{0, 0, client.x, client.y}, RGB(0, 0, 0));
  std::unique_ptr<platform::gfx::Bitmap> monitor = RenderMonitor();
  if (!monitor) return;
  platform::gfx::Dc source(monitor.get());
  // Stretching from the fixed 160 by 130 picture keeps the drawing's pixel numbers valid whatever
  // size the dialog font gives the control.
  StretchBltSafe(dc.get(), 0, 0, client.x, client.y, &source, 0, 0, kMonitorWidth, kMonitorHeight,
                 platform::gfx::SRCCOPY);
}
