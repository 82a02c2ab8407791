/*
 * Lets the user pick a colour from swatches or the system colour dialog, in two pop-ups built on
 * ColorPopupC and in one ordinary dialog. A pop-up captures the mouse so that it also sees presses
 * outside its window, which cancel it; a press inside is hit-tested and forwarded to the control
 * under it. The control's notification returns through OnNotify to the subclass's Choose, and
 * Finish closes the pop-up unless the answer is kOpen. The capture has to be given up while
 * another modal dialog runs. DlgSelectColorC has no capture: it paints its swatches itself and
 * tests clicks against their rectangles.
 */
#include "screenedit/gui/colorchoosers.h"

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>

#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/flatbutton.h"
#include "core/screendefaults.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// The pop-ups' grid: swatches of 18 pixels, 2 apart, 4 from the edge, and a row of text panels.
constexpr int kSwatch = 18;
// Gap and swatch together make the grid's step of 20 pixels.
constexpr int kGap = 2;
constexpr int kMargin = 4;
constexpr int kPanelHeight = 20;
constexpr int kPanelTextSize = 80;

// The right and bottom edges lie just outside the rectangle: 4 to 22 gives a width of 18.
wxRect WxRectOf(const VRect& r) { return wxRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

CtrlPanelC* MakePanel(wxWindow* parent, const VRect& rect, int id, const std::string& text, const VRect& clip) {
  auto* panel = new CtrlPanelC();
  // When creation fails no parent has taken the panel over, so it is deleted here and callers have
  // to expect null. Once created, it belongs to the parent window.
  if (!panel->Create(parent, rect, id, clip)) {
    delete panel;
    return nullptr;
  }
  panel->SetStyle(true, true);
  const int size = kPanelTextSize;
  panel->SetText(&text, nullptr, &size, nullptr);
  return panel;
}

// Sends a copy of a mouse press to `control` with the point in its coordinates.
void ForwardMouse(wxWindow* control, const wxMouseEvent& event, wxWindow* from) {
  wxMouseEvent copy(event);
  const wxPoint point = control->ScreenToClient(from->ClientToScreen(event.GetPosition()));
  copy.m_x = point.x;
  copy.m_y = point.y;
  copy.SetEventObject(control);
  copy.SetId(control->GetId());
  // The control handles the copy before this returns, so its notification may already have ended
  // the pop-up by then; the caller should do no more work after it.
  control->GetEventHandler()->ProcessEvent(copy);
}

}  // namespace

// The returned function keeps the bare `parent` pointer and must not be called after that window
// is gone. `chosen` is written only when the user confirms; on cancel it keeps its value.
PlatformColorDialog WxColorDialog(wxWindow* parent) {
  return [parent](COLORREF start, COLORREF& chosen) {
    wxColourData data;
    data.SetColour(wxColour(GetRValue(start), GetGValue(start), GetBValue(start)));
    wxColourDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK) return false;
    const wxColour c = dialog.GetColourData().GetColour();
    chosen = RGB(c.Red(), c.Green(), c.Blue());
    return true;
  };
}

// ---- ColorPopupC -----------------------------------------------------------------------------------

ColorPopupC::ColorPopupC(wxWindow* parent, int columns, const std::vector<COLORREF>& colors, bool withNone,
                         bool rightClicks)
    : DlgSuperC(parent, wxString(), wxBORDER_SIMPLE), rightClicks_(rightClicks) {
  colorDialog_ = WxColorDialog(this);
  const int count = static_cast<int>(colors.size());
  // Rounds up so that a part-filled last row counts: 20 colours in 8 columns give 27 / 8 = 3 rows.
  // `columns` must be above 0.
  const int rows = (count + columns - 1) / columns;
  // The last column needs no gap after it, so one is taken off: 6 columns give 8 + 120 - 2 = 126
  // pixels, and 8 columns give 166.
  const int width = 2 * kMargin + columns * (kSwatch + kGap) - kGap;
  const int panelsTop = kMargin + rows * (kSwatch + kGap) + kGap;
  const int height = panelsTop + kPanelHeight + kMargin;
  SetClientSize(width, height);
  layout_.size = {width, height};
  const VRect clip{0, 0, width, height};

  for (int i = 0; i < count; ++i) {
    // With 6 columns, swatch 7 is in column 1 of row 1 and starts at 24, 24.
    const int x = kMargin + (i % columns) * (kSwatch + kGap);
    const int y = kMargin + (i / columns) * (kSwatch + kGap);
    const VRect rect{x, y, x + kSwatch, y + kSwatch};
    auto* button = new CtrlFlatButtonC();
    // Stops at the first failure instead of skipping it, so that a position in swatches_ still
    // matches the same position in `colors` and in the layout.
    if (!button->Create(this, kFirstSwatchId + i, rect)) {
      delete button;
      break;
    }
    // The swatch bitmap: the control's size in its colour, without a frame.
    std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(kSwatch, kSwatch);
    if (bitmap) {
      bitmap->Fill(colors[i]);
      button->SetBitmap(bitmap.get());
      // The button was given a bare pointer, so bitmaps_ keeps the bitmap alive. Moving the
      // unique_ptr, or growing the vector, does not move the bitmap itself.
      bitmaps_.push_back(std::move(bitmap));
    }
    swatches_.push_back(button);
    // Has to grow in step with swatches_, because OnMouseDown uses the hit swatch number as an
    // index into that list.
    layout_.swatches.push_back(rect);
  }
  // Two panels share the row with one gap between them: a width of 166 gives 78 each, from 4 to 82
  // and from 84 to 162.
  const int half = (width - 2 * kMargin - kGap) / 2;
  const VRect otherRect = withNone ? VRect{kMargin, panelsTop, kMargin + half, panelsTop + kPanelHeight}
                                   : VRect{kMargin, panelsTop, width - kMargin, panelsTop + kPanelHeight};
  other_ = MakePanel(this, otherRect, kOtherId, Sjis("その他..."), clip);
  layout_.other = otherRect;
  if (withNone) {
    const VRect noneRect{kMargin + half + kGap, panelsTop, width - kMargin, panelsTop + kPanelHeight};
    none_ = MakePanel(this, noneRect, kNoneId, Sjis("なし"), clip);
    layout_.none = noneRect;
    // If the panel could not be made, the layout reports that there is none.
    layout_.hasNone = none_ != nullptr;
  }

  Bind(wxEVT_INIT_DIALOG, &ColorPopupC::OnInit, this);
  Bind(wxEVT_LEFT_DOWN, &ColorPopupC::OnMouseDown, this);
  Bind(wxEVT_RIGHT_DOWN, &ColorPopupC::OnMouseDown, this);
  Bind(wxEVT_MOTION, &ColorPopupC::OnMotion, this);
  Bind(wxEVT_MOUSE_CAPTURE_LOST, &ColorPopupC::OnCaptureLost, this);
  Bind(EVT_CTRL_NOTIFY, &ColorPopupC::OnNotify, this);
}

ColorPopupC::~ColorPopupC() {
  // A window must not be destroyed while it still holds the mouse capture.
  Release();
  // The buttons show the bitmaps: they go first.
  DestroyChildren();
}

void ColorPopupC::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  PlaceWindow();
  // The pointer can be taken only once the window is on the screen.
  CallAfter([this] {
    // The call is queued, so the pop-up may have been hidden or ended before it runs; taking the
    // mouse then would leave a closed window holding it.
    if (IsShown() && endCode_ == 0) {
      SetFocus();
      Capture();
    }
  });
}

void ColorPopupC::Capture() {
  // wx counts captures per window, so a second CaptureMouse without a release between them must
  // not happen.
  if (captured_) return;
  CaptureMouse();
  captured_ = true;
}

void ColorPopupC::Release() {
  if (!captured_) return;
  // The flag is cleared before the mouse is released, so anything the release sets off already
  // finds the pop-up without it. HasCapture is asked because ReleaseMouse may only be called by
  // the window that holds the capture.
  captured_ = false;
  if (HasCapture()) ReleaseMouse();
}

void ColorPopupC::Finish(PopupEnd end) {
  // The first end wins: once endCode_ is set, a later click or a lost capture cannot change the
  // result.
  if (end == PopupEnd::kOpen || endCode_ != 0) return;
  endCode_ = end == PopupEnd::kChosen ? wxID_OK : wxID_CANCEL;
  Release();
  // When the pop-up is not running modally only the end code is recorded, and the window is not
  // closed here.
  if (IsModal()) EndModal(endCode_);
}

// Releasing first lets the dialog in `run` get the mouse, and keeps its opening from arriving as a
// lost capture, which would cancel the pop-up. The mouse is taken back only if the pop-up stays
// open.
PopupEnd ColorPopupC::WithoutCapture(const std::function<PopupEnd()>& run) {
  Release();
  const PopupEnd end = run();
  if (end == PopupEnd::kOpen) Capture();
  return end;
}

void ColorPopupC::OnMouseDown(wxMouseEvent& event) {
  const bool right = event.GetEventType() == wxEVT_RIGHT_DOWN;
  // A pop-up without right clicks takes no notice of the right button, outside it either.
  if (right && !rightClicks_) return;
  // With the mouse captured, presses outside the window come here as well, with coordinates beyond
  // the client area.
  const PopupHitC hit = HitTestPopup(layout_, {event.GetX(), event.GetY()});
  if (hit.kind == PopupHitC::kOutside) {
    Finish(PopupEnd::kCancelled);
    return;
  }
  switch (hit.kind) {
    case PopupHitC::kSwatch:
      // The other swatches are unchecked first, so that the pressed one is the only one left
      // marked.
      for (size_t i = 0; i < swatches_.size(); ++i)
        if (static_cast<int>(i) != hit.swatch) swatches_[i]->SetCheck(0);
      ForwardMouse(swatches_[hit.swatch], event, this);
      break;
    case PopupHitC::kOther:
      if (other_) ForwardMouse(other_, event, this);
      break;
    case PopupHitC::kNone:
      if (none_) ForwardMouse(none_, event, this);
      break;
    default:
      break;
  }
}

void ColorPopupC::OnMotion(wxMouseEvent& event) {
  const wxPoint screen = ClientToScreen(event.GetPosition());
  // While the pop-up holds the mouse the buttons get no motion events of their own, so each is
  // told the pointer's position on the screen.
  for (CtrlFlatButtonC* button : swatches_) button->TrackMouse(screen);
  event.Skip();
}

void ColorPopupC::OnCaptureLost(wxMouseCaptureLostEvent&) {
  // Without the mouse the pop-up would no longer see a click outside it.
  captured_ = false;
  Finish(PopupEnd::kCancelled);
}

void ColorPopupC::OnNotify(wxCommandEvent& event) {
  auto* control = dynamic_cast<wxWindow*>(event.GetEventObject());
  if (!control) return;
  // Stays -1 for a panel, which is how Choose tells panels from swatches.
  int swatch = -1;
  for (size_t i = 0; i < swatches_.size(); ++i)
    if (swatches_[i] == control) swatch = static_cast<int>(i);
  // A value of 1 in the notification is taken as a right click. Finish ignores kOpen, so a choice
  // that was abandoned leaves the pop-up up.
  Finish(Choose(swatch, control, event.GetInt() == 1));
}

// ---- DlgPanelSlctColorC ----------------------------------------------------------------------------

DlgPanelSlctColorC::DlgPanelSlctColorC(wxWindow* parent) : ColorPopupC(parent, 6, PaletteSwatchColors(), false, true) {}

// The button used is passed on to the palette, which records it along with the colour; GetColor
// later reports it as 1 for left and 0 for right.
PopupEnd DlgPanelSlctColorC::Choose(int swatch, wxWindow* control, bool right) {
  if (swatch >= 0) return palette_.ChooseSwatch(swatch, right);
  if (control == otherPanel())
    return WithoutCapture([&] { return palette_.ChooseOther(right, colorDialog()); });
  return PopupEnd::kOpen;
}

void DlgPanelSlctColorC::GetColor(COLORREF& color, int& leftButton) const {
  color = palette_.color();
  leftButton = palette_.leftButton() ? 1 : 0;
}

// ---- DlgPanelSlctTColorC ---------------------------------------------------------------------------

DlgPanelSlctTColorC::DlgPanelSlctTColorC(wxWindow* parent, bool noneAllowed)
    : ColorPopupC(parent, 8, BasicSwatchColors(), noneAllowed, false), palette_(noneAllowed) {}

PopupEnd DlgPanelSlctTColorC::Choose(int swatch, wxWindow* control, bool right) {
  // A right click that reached a swatch or panel itself chooses nothing here.
  if (right) return PopupEnd::kOpen;
  if (swatch >= 0) return palette_.ChooseSwatch(swatch);
  if (control == otherPanel()) return WithoutCapture([&] { return palette_.ChooseOther(colorDialog()); });
  // The null test covers a pop-up made without the panel, where nonePanel() is null and must not
  // match.
  if (control == nonePanel() && control != nullptr) return palette_.ChooseNone();
  return PopupEnd::kOpen;
}

void DlgPanelSlctTColorC::GetColor(int& none, COLORREF& color) const {
  none = palette_.none() ? 1 : 0;
  color = palette_.color();
}

// ---- DlgSelectColorC -------------------------------------------------------------------------------

DlgSelectColorC::DlgSelectColorC(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, platform::ui::ToWx(Sjis("色の設定"))) {
  colorDialog_ = WxColorDialog(this);
  constexpr int kSize = 20, kSpace = 4, kLeft = 10, kTop = 10, kColumns = 6;
  for (int i = 0; i < 48; ++i) {
    const int x = kLeft + (i % kColumns) * (kSize + kSpace);
    const int y = kTop + (i / kColumns) * (kSize + kSpace);
    // The swatches are bare rectangles, not child windows. Number 13 is in column 1 of row 2, so
    // it starts at 34, 58.
    swatches_.push_back({x, y, x + kSize, y + kSize});
  }
  const int right = kLeft + kColumns * (kSize + kSpace);
  // The 8 rows come from 48 swatches in 6 columns and have to change with either number. Here
  // `right` is 154 and `bottom` 202, which makes the client area 254 by 208.
  const int bottom = kTop + 8 * (kSize + kSpace);
  new wxStaticText(this, wxID_ANY, platform::ui::ToWx(Sjis("選択色")), wxPoint(right + 10, kTop));
  preview_ = {right + 10, kTop + 22, right + 90, kTop + 62};
  new wxButton(this, kOtherId, platform::ui::ToWx(Sjis("その他...")), wxPoint(right + 10, kTop + 72), wxSize(80, -1));
  new wxButton(this, wxID_OK, "OK", wxPoint(right + 10, bottom - 70), wxSize(80, -1));
  new wxButton(this, wxID_CANCEL, platform::ui::ToWx(Sjis("ｷｬﾝｾﾙ")), wxPoint(right + 10, bottom - 36), wxSize(80, -1));
  SetClientSize(right + 100, bottom + 6);
  Bind(wxEVT_PAINT, &DlgSelectColorC::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &DlgSelectColorC::OnLeftDown, this);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RunOther(); }, kOtherId);
}

DlgSelectColorC::~DlgSelectColorC() = default;

void DlgSelectColorC::RunOther() {
  // Repaints everything and not just the preview, because OnPaint fetches the swatch colours
  // afresh each time.
  if (choice_.ChooseOther(colorDialog_)) Refresh();
}

void DlgSelectColorC::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  // A swatch's position in the list is also its colour index, both here and in OnLeftDown.
  for (size_t i = 0; i < swatches_.size(); ++i)
    dc->FillSolidRect(swatches_[i], ScnPropManC::GetColor(static_cast<int>(i)));
  dc->FillSolidRect(preview_, ScnPropManC::GetColor(choice_.GetColorIndex()));
}

void DlgSelectColorC::OnLeftDown(wxMouseEvent& event) {
  for (size_t i = 0; i < swatches_.size(); ++i) {
    const VRect& r = swatches_[i];
    // The right and bottom edges are excluded: the first swatch takes x from 10 to 29, and 30 to
    // 33 is the gap. A click in a gap matches no swatch and is passed on.
    if (event.GetX() >= r.left && event.GetX() < r.right && event.GetY() >= r.top && event.GetY() < r.bottom) {
      // Only the preview changes with the choice. Its background is not erased, since OnPaint
      // fills the whole rectangle, and this avoids flicker.
      if (choice_.ChooseSwatch(static_cast<int>(i))) RefreshRect(WxRectOf(preview_), false);
      return;
    }
  }
  event.Skip();
}
