/*
 * Builds two small modal dialogs for editing a position and a size, both on the same grid of four
 * labelled fields. In each, a setter stores the values and writes them into the edits, OK reads
 * the edits back into the members, and the caller fetches the result once the dialog has closed.
 * The rectangle dialog converts between edges and left, top, width and height on the way in and
 * out, and closes on every OK. The position dialog first checks its fields against their lower
 * limits and stays open when one fails. Call the setter before showing a dialog, since the
 * constructors leave the edits unfilled.
 */
#include "screenedit/gui/framerectdlg.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/controls/gui/smallcontrols.h"
#include "core/gui/dlgctrl.h"
#include "core/message.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/figpropdlg.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;

wxString Text(const char* utf8) { return ToWx(Sjis(utf8)); }

// The order must match the id arrays in both constructors, because one index picks both the label
// and the edit.
constexpr const char* kLabels[4] = {"左：", "上：", "幅：", "高："};

// Two columns, two rows: i = 3 is column 1, row 1, so it lands at (12 + 160, 16 + 36) = (172, 52).
wxPoint FieldSpot(int i) { return wxPoint(12 + (i % 2) * 160, 16 + (i / 2) * 36); }

}  // namespace

// ---- FrameRectDlgC ---------------------------------------------------------------------------------

FrameRectDlgC::FrameRectDlgC(wxWindow* parent) : DlgSuperC(parent, Text("詳細")) {
  const int ids[4] = {ID_LEFT, ID_TOP, ID_WIDTH, ID_HEIGHT};
  for (int i = 0; i < 4; ++i) {
    const wxPoint at = FieldSpot(i);
    new wxStaticText(this, wxID_ANY, Text(kLabels[i]), wxPoint(at.x, at.y + 4));
    auto* edit = new CtrSignedlNumberEditC();
    // The rectangle holds edges, not a size: for i = 1 the spot is (172, 16), so the edit runs
    // from x 212 to 312 and from y 16 to 44.
    edit->Create(this, ids[i], VRect{at.x + 40, at.y, at.x + 140, at.y + 28});
  }
  new wxButton(this, wxID_OK, "OK", wxPoint(340, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(340, 46), wxSize(90, -1));
  SetClientSize(450, 100);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

FrameRectDlgC::~FrameRectDlgC() = default;

void FrameRectDlgC::SetFrameRect(int left, int top, int right, int bottom) {
  // Kept as edges; until an OK replaces them, GetFrameRect hands back these same edges.
  rect_ = {left, top, right, bottom};
  Open();
}

void FrameRectDlgC::Open() {
  const RectFieldsC fields = RectToFields(rect_);
  SetDlgItemTextStr(this, ID_LEFT, std::to_string(fields.left));
  SetDlgItemTextStr(this, ID_TOP, std::to_string(fields.top));
  SetDlgItemTextStr(this, ID_WIDTH, std::to_string(fields.width));
  SetDlgItemTextStr(this, ID_HEIGHT, std::to_string(fields.height));
}

void FrameRectDlgC::OnOk() {
  RectFieldsC fields;
  fields.left = ReadSignedNumber(GetDlgItemTextStr(this, ID_LEFT));
  fields.top = ReadSignedNumber(GetDlgItemTextStr(this, ID_TOP));
  fields.width = ReadSignedNumber(GetDlgItemTextStr(this, ID_WIDTH));
  fields.height = ReadSignedNumber(GetDlgItemTextStr(this, ID_HEIGHT));
  rect_ = RectFromFields(fields);
  EndModal(wxID_OK);
}

// ---- PositionDlgC ------------------------------------------------------------------------------------

PositionDlgC::PositionDlgC(wxWindow* parent) : DlgSuperC(parent, Text("詳細")) {
  const int ids[4] = {ID_X, ID_Y, ID_WIDTH, ID_HEIGHT};
  for (int i = 0; i < 4; ++i) {
    const wxPoint at = FieldSpot(i);
    new wxStaticText(this, wxID_ANY, Text(kLabels[i]), wxPoint(at.x, at.y + 4));
    MakeFigDigitEdit(this, ids[i], wxPoint(at.x + 40, at.y), wxSize(100, -1));
  }
  new wxButton(this, wxID_OK, "OK", wxPoint(340, 12), wxSize(90, -1));
  new wxButton(this, wxID_CANCEL, Text("ｷｬﾝｾﾙ"), wxPoint(340, 46), wxSize(90, -1));
  SetClientSize(450, 100);
  // The handler does not skip the event, so wx's own OK handling does not run and the dialog
  // closes only when OnOk calls EndModal.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

PositionDlgC::~PositionDlgC() = default;

void PositionDlgC::SetData(int x, int y, int width, int height, const int* limits, bool widthEditable,
                           bool heightEditable) {
  values_ = {x, y, width, height};
  // The limits are copied, so the caller's array need not outlive the call. A null pointer resets
  // every limit, so none stays behind from an earlier call.
  for (int i = 0; i < kPositionFieldCount; ++i) limits_[i] = limits != nullptr ? limits[i] : kNoLowerLimit;
  widthEditable_ = widthEditable;
  heightEditable_ = heightEditable;
  Open();
}

void PositionDlgC::GetData(int& x, int& y, int& width, int& height) const {
  x = values_[0];
  y = values_[1];
  width = values_[2];
  height = values_[3];
}

void PositionDlgC::Open() {
  const int ids[4] = {ID_X, ID_Y, ID_WIDTH, ID_HEIGHT};
  for (int i = 0; i < kPositionFieldCount; ++i) SetDlgItemTextStr(this, ids[i], std::to_string(values_[i]));
  EnableDlgItem(this, ID_WIDTH, widthEditable_);
  EnableDlgItem(this, ID_HEIGHT, heightEditable_);
}

void PositionDlgC::OnOk() {
  // Index i means the same field here, in values_, in limits_ and in the checked fields.
  const int ids[4] = {ID_X, ID_Y, ID_WIDTH, ID_HEIGHT};
  std::array<PositionFieldC, kPositionFieldCount> fields;
  for (int i = 0; i < kPositionFieldCount; ++i) {
    fields[i].text = GetDlgItemTextStr(this, ids[i]);
    fields[i].limit = limits_[i];
  }
  fields[2].checked = widthEditable_;
  fields[3].checked = heightEditable_;
  // A negative result means that all fields passed; otherwise it is the index of the field that
  // failed. values_ goes in as the target for the numbers, as nothing else here stores them.
  const int failed = CheckPositionFields(fields, values_);
  if (failed >= 0) {
    const std::string parameter = LimitMessageParameter(limits_[failed]);
    ShowMessage(kBelowLimitMessage, &parameter, static_cast<wxWindow*>(this));
    // A result of 2 puts the focus on the width edit. Returning without EndModal keeps the dialog
    // open with the typed text in place.
    SetFocusDlgItem(this, ids[failed]);
    return;
  }
  EndModal(wxID_OK);
}
