/*
 * Draws the chooser's pictures with plain DC calls and runs its two windows. The location box
 * registers itself as the model's host when it is built and withdraws when it goes. A choice in
 * the drop-down travels through a deferred call to PickEntry and into the model; the host methods
 * ShowItems and LocationPicked bring the entries to show and the finished pick back, the latter
 * going on to the owner. The entry list only turns each key release into a LIST_KEY_NOTIFY for its
 * owner.
 */
#include "core/controls/gui/dirslct_window.h"

#include <wx/dcmemory.h>
#include <wx/imaglist.h>

#include "platform/gui/wx_message_ui.h"

namespace {

constexpr int kPicture = 16;
// Blanks before an entry's text per level of indent.
constexpr int kIndentBlanks = 3;

const wxColour kOutline(64, 64, 64);
const wxColour kFolderFill(240, 200, 80);
const wxColour kScreenFill(120, 170, 230);
const wxColour kDiskFill(200, 200, 200);
const wxColour kNetFill(90, 160, 90);

void Folder(wxDC& dc, bool open) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kFolderFill));
  dc.DrawRectangle(1, 3, 6, 3);
  dc.DrawRectangle(1, 5, 14, 9);
  if (open) {
    dc.SetBrush(wxBrush(wxColour(255, 230, 140)));
    // The lower edge sits two pixels left of the upper one (1 to 13 against 3 to 15), which slants
    // the flap as if it stood open.
    const wxPoint flap[] = {{3, 8}, {15, 8}, {13, 13}, {1, 13}};
    dc.DrawPolygon(4, flap);
  }
}

void Monitor(wxDC& dc, int x, int y, int w, int h) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kScreenFill));
  dc.DrawRectangle(x, y, w, h);
  // The stand hangs from the middle of the screen. wxDC::DrawLine leaves out its end point, hence
  // the + 4 in the foot: with x 1 and w 14 the middle is 8 and the foot covers pixels 5 to 11,
  // three on each side.
  dc.DrawLine(x + w / 2, y + h, x + w / 2, y + h + 2);
  dc.DrawLine(x + w / 2 - 3, y + h + 2, x + w / 2 + 4, y + h + 2);
}

void Disk(wxDC& dc, const wxColour& light) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kDiskFill));
  dc.DrawRectangle(1, 6, 14, 6);
  dc.SetPen(wxPen(light));
  dc.DrawLine(11, 9, 13, 9);
}

void Globe(wxDC& dc, int x, int y, int r) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(wxBrush(kNetFill));
  dc.DrawCircle(x, y, r);
  dc.DrawLine(x - r, y, x + r, y);
  dc.DrawLine(x, y - r, x, y + r);
}

void Page(wxDC& dc) {
  dc.SetPen(wxPen(kOutline));
  dc.SetBrush(*wxWHITE_BRUSH);
  const wxPoint page[] = {{3, 1}, {10, 1}, {13, 4}, {13, 15}, {3, 15}};
  dc.DrawPolygon(5, page);
  dc.DrawLine(10, 1, 10, 4);
  dc.DrawLine(10, 4, 13, 4);
}

// The helpers leave their pen and brush selected in the DC, and several cases go on drawing with
// them: the base of case 2, the cable of case 9 and the book of case 13 get their outline from the
// pen set by Monitor, Globe and Folder. Changing a helper's last pen changes those pictures too.
void Draw(wxDC& dc, int index) {
  switch (index) {
    case 1:  // desktop
      Monitor(dc, 1, 2, 14, 9);
      break;
    case 2:  // my computer
      Monitor(dc, 3, 1, 11, 8);
      dc.SetBrush(wxBrush(kDiskFill));
      dc.DrawRectangle(1, 12, 14, 3);
      break;
    case 3:  // floppy
      dc.SetPen(wxPen(kOutline));
      dc.SetBrush(wxBrush(wxColour(60, 60, 60)));
      dc.DrawRectangle(2, 2, 12, 12);
      dc.SetBrush(wxBrush(wxColour(220, 220, 220)));
      dc.DrawRectangle(5, 2, 6, 4);
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawRectangle(4, 9, 8, 5);
      break;
    case 4:  // fixed disk
      Disk(dc, wxColour(0, 180, 0));
      break;
    case 5:  // removable disk
      Disk(dc, wxColour(0, 120, 220));
      dc.SetPen(wxPen(kOutline));
      dc.DrawLine(3, 4, 8, 4);
      dc.DrawLine(3, 4, 3, 6);
      break;
    case 6:  // optical disc
      dc.SetPen(wxPen(kOutline));
      dc.SetBrush(wxBrush(wxColour(220, 220, 240)));
      dc.DrawCircle(8, 8, 7);
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.DrawCircle(8, 8, 2);
      break;
    case 7:
      Folder(dc, false);
      break;
    case 8:
      Folder(dc, true);
      break;
    case 9:  // my network
      Globe(dc, 8, 6, 5);
      dc.DrawLine(8, 11, 8, 14);
      dc.DrawLine(3, 14, 13, 14);
      break;
    case 10:  // entire network
      Globe(dc, 8, 8, 7);
      break;
    case 11:  // network group
      Monitor(dc, 1, 1, 7, 5);
      Monitor(dc, 8, 7, 7, 5);
      break;
    case 12:  // server
      dc.SetPen(wxPen(kOutline));
      dc.SetBrush(wxBrush(kDiskFill));
      dc.DrawRectangle(4, 1, 8, 14);
      dc.DrawLine(5, 4, 11, 4);
      dc.DrawLine(5, 7, 11, 7);
      break;
    case 13:  // course: a folder with a book on it
      Folder(dc, false);
      dc.SetBrush(wxBrush(wxColour(200, 60, 60)));
      dc.DrawRectangle(6, 7, 7, 6);
      dc.SetPen(*wxWHITE_PEN);
      dc.DrawLine(8, 9, 12, 9);
      break;
    case 14:  // file
      Page(dc);
      break;
    case 15:  // zip file: a page with a zip line
      Page(dc);
      dc.SetPen(wxPen(wxColour(120, 80, 20)));
      // Strokes on every second row, y = 3, 5, 7, 9, 11 and 13, make the teeth of the zip.
      for (int y = 3; y < 14; y += 2) dc.DrawLine(7, y, 9, y);
      break;
    // Index 0 and any number outside the set draw nothing, so the picture stays plain white.
    default:
      break;
  }
}

}  // namespace

wxBitmap DirSlctPicture(int index) {
  wxBitmap bitmap(kPicture, kPicture, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  Draw(dc, index);
  // The bitmap is taken out of the memory DC before it is handed on, because a bitmap still
  // selected into a DC must not be used elsewhere.
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

wxImageList* MakeDirSlctImageList() {
  auto* images = new wxImageList(kPicture, kPicture, true, DirSlctModelC::kImageCount);
  // Adding in index order makes an image's position in the list equal to its picture number, so
  // DIRSLCT_ITEM::image style numbers serve for both. White pixels inside a drawing, such as the
  // page's face, are masked as well.
  for (int index = 0; index < DirSlctModelC::kImageCount; ++index) images->Add(DirSlctPicture(index), *wxWHITE);
  return images;
}

wxBitmap DirSlctUpPicture() {
  wxBitmap bitmap(kPicture, kPicture, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  Folder(dc, false);
  dc.SetPen(wxPen(wxColour(0, 0, 0), 2));
  dc.DrawLine(8, 13, 8, 7);
  dc.DrawLine(8, 7, 5, 10);
  dc.DrawLine(8, 7, 11, 10);
  dc.SelectObject(wxNullBitmap);
  return bitmap;
}

// ---- Location box ----------------------------------------------------------------------------------

CtrlDirSlctC::CtrlDirSlctC(wxWindow* parent, wxWindowID id, DirSlctModelC& model, DirSlctOwnerI* owner)
    : wxBitmapComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(320, -1), 0, nullptr, wxCB_READONLY),
      model_(model),
      owner_(owner) {
  // From here on the model may call this object, so model_ and owner_ have to be set first, as the
  // initialisers do.
  model_.SetHost(this);
  // The entries are rebuilt after the pick: not inside the box's own change notice.
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
    if (filling_) return;
    // The index is copied out because the event no longer exists when the deferred call runs.
    const int index = event.GetInt();
    CallAfter([this, index] { PickEntry(index); });
  });
}

// The model outlives the box, so it must drop its pointer to it here.
CtrlDirSlctC::~CtrlDirSlctC() { model_.SetHost(nullptr); }

void CtrlDirSlctC::PickEntry(int index) { model_.Pick(index); }

void CtrlDirSlctC::ShowItems(const std::vector<DIRSLCT_ITEM>& items, int selected) {
  // While this is set, the combo handler ignores notices raised by the refill, which would
  // otherwise be taken for a user's pick.
  filling_ = true;
  Clear();
  // An entry at level 2 gets 2 * 3 = 6 blanks before its name. The level must not be negative,
  // since the product is converted to an unsigned length.
  for (const DIRSLCT_ITEM& item : items)
    Append(wxString(wxT(' '), static_cast<size_t>(kIndentBlanks * item.level)) + platform::ui::ToWx(item.name),
           DirSlctPicture(item.image));
  // A selection out of range, such as -1, leaves the refilled box with nothing chosen.
  if (selected >= 0 && selected < static_cast<int>(GetCount())) SetSelection(selected);
  filling_ = false;
}

void CtrlDirSlctC::LocationPicked() {
  if (owner_) owner_->OnDirSlctPicked(*this);
}

// ---- Entry list ------------------------------------------------------------------------------------

CtrlListC::CtrlListC(wxWindow* parent, wxWindowID id, ListKeyOwnerI* owner, const wxSize& size)
    : wxListCtrl(parent, id, wxDefaultPosition, size, wxLC_LIST | wxLC_SINGLE_SEL | wxBORDER_SUNKEN), owner_(owner) {
  Bind(wxEVT_KEY_UP, &CtrlListC::OnKeyUp, this);
}

void CtrlListC::OnKeyUp(wxKeyEvent& event) {
  // Skipping first lets the list's normal key handling go on whatever the owner does.
  event.Skip();
  ReportKeyUp(event.GetKeyCode(), event.GetModifiers(), 1);
}

wxWindow* CtrlListC::MouseWindow() {
  const wxWindowList& children = GetChildren();
  return children.empty() ? static_cast<wxWindow*>(this) : children.front();
}

void CtrlListC::ReportKeyUp(int key, int flags, int repeat) {
  if (!owner_) return;
  LIST_KEY_NOTIFY notify;
  notify.key = key;
  // The repeat count fills the low 16 bits and the flags lie above it: flags 2 with repeat 1 give
  // 131073. A repeat of 65536 or more would run into the flags.
  notify.flags = flags * 65536 + repeat;
  owner_->OnListKeyUp(*this, notify);
}
