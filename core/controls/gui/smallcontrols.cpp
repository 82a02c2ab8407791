/*
 * Implements three small dialog controls: a slider, a text field with an optional frame, and an
 * edit box for signed numbers. The slider sends mouse and key input to model_, and whenever the
 * model reports a new position, Changed tells the parent, updates the buddy's label and redraws.
 * The text field keeps its text as the window label and paints fill, frame and text in that order.
 * The edit box passes typed characters and pasted text through the number_edit filters before they
 * reach the text.
 */
#include "core/controls/gui/smallcontrols.h"

#include <memory>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dcclient.h>

#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/numberfilter.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paint_dc.h"

namespace {

void Line(platform::gfx::Dc& dc, COLORREF colour, int x1, int y1, int x2, int y2) {
  // Both ends belong to the line and may come in either order. The + 1 is needed because the
  // rectangle's right and bottom are exclusive: (2, 9) to (2, 5) fills one column of five pixels.
  dc.FillSolidRect({std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1}, colour);
}

}  // namespace

// ---- CtrlSlideBarC ---------------------------------------------------------------------------------

CtrlSlideBarC::CtrlSlideBarC() : colours_(SystemControlColours()) {}
CtrlSlideBarC::~CtrlSlideBarC() = default;

bool CtrlSlideBarC::Create(wxWindow* parent, wxWindowID id, const VRect& rect) {
  // wxWANTS_CHARS makes the arrow keys arrive here instead of moving the focus between the
  // dialog's controls.
  if (!wxWindow::Create(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                        wxFULL_REPAINT_ON_RESIZE | wxWANTS_CHARS))
    return false;
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CtrlSlideBarC::OnPaint, this);
  Bind(wxEVT_LEFT_DOWN, &CtrlSlideBarC::OnLeftDown, this);
  Bind(wxEVT_MOTION, &CtrlSlideBarC::OnMotion, this);
  Bind(wxEVT_LEFT_UP, &CtrlSlideBarC::OnLeftUp, this);
  Bind(wxEVT_KEY_DOWN, &CtrlSlideBarC::OnKeyDown, this);
  Bind(wxEVT_SET_FOCUS, &CtrlSlideBarC::OnFocus, this);
  Bind(wxEVT_KILL_FOCUS, &CtrlSlideBarC::OnFocus, this);
  return true;
}

void CtrlSlideBarC::SetScale(const std::vector<unsigned>& ticks, int minimum, int maximum, int step, int buddy) {
  model_.SetScale(ticks, minimum, maximum, step, buddy);
}

void CtrlSlideBarC::Changed() {
  // The parent is told before the buddy's label is set, so a handler that runs at once must not
  // read the new position from the buddy.
  SendToParent(this, EVT_CTRL_NOTIFY, 0);
  // Buddy id 0 means there is none; an id that matches no window under the parent is passed over.
  if (model_.buddy() != 0 && GetParent() != nullptr) {
    if (wxWindow* buddy = GetParent()->FindWindow(model_.buddy()))
      buddy->SetLabel(platform::ui::ToWx(SlideBarModelC::BuddyText(model_.GetPos())));
  }
  Refresh(false);
}

bool CtrlSlideBarC::TakeKey(int keyCode) {
  SlideBarModelC::Key key;
  switch (keyCode) {
    case WXK_LEFT: key = SlideBarModelC::Key::Left; break;
    case WXK_RIGHT: key = SlideBarModelC::Key::Right; break;
    case WXK_UP: key = SlideBarModelC::Key::Up; break;
    case WXK_DOWN: key = SlideBarModelC::Key::Down; break;
    default: return false;
  }
  // An arrow key counts as used even when the position stays the same, as at the end of the scale,
  // so it is not passed on. Only a real change is reported.
  if (model_.PressKey(key)) Changed();
  return true;
}

void CtrlSlideBarC::OnKeyDown(wxKeyEvent& event) {
  if (!TakeKey(event.GetKeyCode())) event.Skip();
}

void CtrlSlideBarC::OnFocus(wxFocusEvent& event) {
  Refresh(false);
  event.Skip();
}

void CtrlSlideBarC::OnLeftDown(wxMouseEvent& event) {
  // The event is not skipped, so the focus has to be taken here for the arrow keys to work after a
  // click.
  SetFocus();
  const wxSize size = GetClientSize();
  if (model_.Press(event.GetX(), event.GetY(), size.x, size.y)) Changed();
}

void CtrlSlideBarC::OnMotion(wxMouseEvent& event) {
  // The mouse is not captured: a drag follows the pointer only while it is over the slider.
  if (model_.dragging() && model_.Drag(event.GetX(), GetClientSize().x)) Changed();
  event.Skip();
}

void CtrlSlideBarC::OnLeftUp(wxMouseEvent& event) {
  if (model_.Release(event.GetX(), GetClientSize().x)) Changed();
  event.Skip();
}

void CtrlSlideBarC::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
  if (!dc) return;
  const wxSize size = GetClientSize();
  dc->FillSolidRect({0, 0, size.x, size.y}, colours_.buttonFace);
  if (HasFocus()) {
    // A dotted frame of alternating black pixels.
    for (int x = 0; x < size.x; x += 2) {
      dc->SetPixel(x, 0, 0);
      dc->SetPixel(x, size.y - 1, 0);
    }
    for (int y = 0; y < size.y; y += 2) {
      dc->SetPixel(0, y, 0);
      dc->SetPixel(size.x - 1, y, 0);
    }
  }
  const VRect groove = SlideBarModelC::Groove(size.x, size.y);
  // A control too narrow for a groove gets neither groove nor frame.
  if (groove.right > groove.left) {
    dc->FillSolidRect(groove, 0);
    // The frame lies one pixel outside the groove. Since right and bottom are exclusive, they
    // already name the first pixels beyond it, while left and top need the - 1. Shadow above and
    // left with highlight below and right makes it look sunken.
    Line(*dc, colours_.buttonShadow, groove.left - 1, groove.top - 1, groove.right, groove.top - 1);
    Line(*dc, colours_.buttonShadow, groove.left - 1, groove.top - 1, groove.left - 1, groove.bottom);
    Line(*dc, colours_.buttonHighlight, groove.left - 1, groove.bottom, groove.right, groove.bottom);
    Line(*dc, colours_.buttonHighlight, groove.right, groove.top - 1, groove.right, groove.bottom);
  }
  VRect thumb;
  if (model_.Thumb(size.x, size.y, thumb)) {
    dc->FillSolidRect(thumb, 0);
    // Insetting by one pixel leaves the black fill visible as a border: a thumb from 10 to 20 has
    // its face at 11 to 18 and black at 10 and 19.
    const VRect inner{thumb.left + 1, thumb.top + 1, thumb.right - 1, thumb.bottom - 1};
    dc->FillSolidRect(inner, colours_.buttonFace);
    // The colours are the reverse of the groove's, so the thumb looks raised. The shadow lines
    // come last and take the two corners they share with the highlight.
    Line(*dc, colours_.buttonHighlight, inner.left, inner.top, inner.right - 1, inner.top);
    Line(*dc, colours_.buttonHighlight, inner.left, inner.top, inner.left, inner.bottom - 1);
    Line(*dc, colours_.buttonShadow, inner.right - 1, inner.top, inner.right - 1, inner.bottom - 1);
    Line(*dc, colours_.buttonShadow, inner.left, inner.bottom - 1, inner.right - 1, inner.bottom - 1);
  }
}

// ---- CtrlTextC -------------------------------------------------------------------------------------

CtrlTextC::CtrlTextC() : colours_(SystemControlColours()) { fillColour_ = colours_.buttonFace; }
CtrlTextC::~CtrlTextC() = default;

bool CtrlTextC::Create(wxWindow* parent, wxWindowID id, const VRect& rect, const std::string& text) {
  if (!wxWindow::Create(parent, id, wxPoint(rect.left, rect.top), wxSize(rect.Width(), rect.Height()),
                        wxFULL_REPAINT_ON_RESIZE))
    return false;
  // OnPaint reads the text back with GetLabel, so the label is the only place where it is kept.
  SetLabel(platform::ui::ToWx(text));
  // The text is drawn in the dialog's font, whatever font the windows between have.
  if (wxWindow* dialog = wxGetTopLevelParent(parent)) SetFont(dialog->GetFont());
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  Bind(wxEVT_PAINT, &CtrlTextC::OnPaint, this);
  return true;
}

void CtrlTextC::OnPaint(wxPaintEvent&) {
  wxPaintDC paint(this);
  const wxSize size = GetClientSize();
  {
    // This DC lives only inside the block, so it is gone before the text is drawn straight through
    // paint, on top of the fill and frame.
    std::unique_ptr<platform::gfx::Dc> dc = platform::gfx::WindowPaintDc(paint);
    if (dc) {
      if (fill_) {
        dc->FillSolidRect({0, 0, size.x, size.y}, fillColour_);
        if (frameStyle_ == kRaised || frameStyle_ == kSunken) {
          // Raised and sunken frames use the same four lines with the two colours swapped. Other
          // frame styles draw none, and without a fill there is no frame at all.
          const COLORREF upper = frameStyle_ == kRaised ? colours_.buttonHighlight : colours_.buttonShadow;
          const COLORREF lower = frameStyle_ == kRaised ? colours_.buttonShadow : colours_.buttonHighlight;
          Line(*dc, upper, 0, 0, 0, size.y - 1);
          Line(*dc, upper, 0, 0, size.x - 1, 0);
          Line(*dc, lower, 0, size.y - 1, size.x - 1, size.y - 1);
          Line(*dc, lower, size.x - 1, 0, size.x - 1, size.y - 1);
        }
      } else {
        dc->FillSolidRect({0, 0, size.x, size.y}, colours_.buttonFace);
      }
    }
  }
  paint.SetFont(GetFont());
  // A transparent background lets the fill show between the letters.
  paint.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  paint.SetTextForeground(GetForegroundColour());
  const wxString text = GetLabel();
  const wxSize extent = paint.GetTextExtent(text);
  // The text starts 3 pixels from the left and is centred in height: 14 pixels of text in a height
  // of 20 start at y = 3. Text taller than the control starts above it and is cut at both ends.
  paint.DrawText(text, 3, (size.y - extent.y) / 2);
}

// ---- CtrSignedlNumberEditC ------------------------------------------------------------------------

CtrSignedlNumberEditC::CtrSignedlNumberEditC() = default;
CtrSignedlNumberEditC::~CtrSignedlNumberEditC() = default;

bool CtrSignedlNumberEditC::Create(wxWindow* parent, wxWindowID id, const VRect& rect, const std::string& text) {
  // No numbers-only validator: the minus sign must reach the filter below.
  if (!wxTextCtrl::Create(parent, id, platform::ui::ToWx(text), wxPoint(rect.left, rect.top),
                          wxSize(rect.Width(), rect.Height())))
    return false;
  Bindings();
  return true;
}

void CtrSignedlNumberEditC::Bindings() {
  Bind(wxEVT_CHAR, &CtrSignedlNumberEditC::OnChar, this);
  Bind(wxEVT_TEXT_PASTE, &CtrSignedlNumberEditC::OnPaste, this);
}

void CtrSignedlNumberEditC::OnChar(wxKeyEvent& event) {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const int key = event.GetKeyCode();
  // Keys beyond the character range (arrows, Delete, Home) are no characters; they pass.
  if (key >= WXK_START || key == WXK_DELETE) {
    event.Skip();
    return;
  }
  // Leaving the event unskipped is what rejects a character. Backspace and the Ctrl codes lie
  // below WXK_START, so the filter decides on them too.
  if (number_edit::AcceptsChar(GetValue().utf8_string(), static_cast<int>(from), key)) event.Skip();
}

void CtrSignedlNumberEditC::PasteFiltered(const std::string& text) {
  long from = 0, to = 0;
  GetSelection(&from, &to);
  const std::string taken =
      number_edit::FilterPaste(GetValue().utf8_string(), static_cast<int>(from), static_cast<int>(to), text);
  // When the filter leaves nothing, the selected text stays; replacing it with an empty string
  // would delete it.
  if (!taken.empty()) Replace(from, to, wxString::FromUTF8(taken));
}

void CtrSignedlNumberEditC::OnPaste(wxClipboardTextEvent&) {
  // The toolkit's own paste would insert the text unfiltered; it is put in here instead.
  std::string text;
  // A clipboard that cannot be opened or holds no text leaves the string empty. Close belongs to a
  // successful Open only, and runs before the edit changes so that the clipboard is not held
  // meanwhile.
  if (wxTheClipboard->Open()) {
    if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
      wxTextDataObject data;
      if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
    }
    wxTheClipboard->Close();
  }
  PasteFiltered(text);
}
