#include "mainwnd/gui/editorbars.h"

#include <algorithm>
#include <memory>

#include <wx/dcclient.h>
#include <wx/dcscreen.h>
#include <wx/image.h>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/editprofile.h"
#include "core/fontlist.h"
#include "core/gui/commandid.h"
#include "core/layoutcalc.h"
#include "core/screendefaults.h"
#include "core/winmsg.h"
#include "mainwnd/gui/toolbars.h"
#include "mainwnd/gui/variablelistdlg.h"
#include "markup/screenfiles/contentops.h"
#include "platform/gfx/bitmap.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_toolbar_rect.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/colorchoosers.h"

namespace {

// A button picture with cells painted over it through the drawing layer; the painted rectangles
// become opaque whatever the picture's see-through colour.
wxBitmap PaintOver(const wxBitmap& base, const std::vector<VRect>& painted,
                   const std::function<void(platform::gfx::Bitmap&)>& paint) {
  wxImage image = base.ConvertToImage();
  if (!image.HasAlpha()) image.InitAlpha();
  std::unique_ptr<platform::gfx::Bitmap> picture = platform::gfx::Bitmap::Create(image.GetWidth(), image.GetHeight());
  if (!picture) return base;
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x)
      picture->SetPixel(x, y, RGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)));
  paint(*picture);
  for (int y = 0; y < image.GetHeight(); ++y)
    for (int x = 0; x < image.GetWidth(); ++x) {
      const COLORREF c = picture->GetPixel(x, y);
      image.SetRGB(x, y, GetRValue(c), GetGValue(c), GetBValue(c));
    }
  for (const VRect& r : painted)
    for (int y = std::max(r.top, 0); y < std::min(r.bottom, image.GetHeight()); ++y)
      for (int x = std::max(r.left, 0); x < std::min(r.right, image.GetWidth()); ++x) image.SetAlpha(x, y, 255);
  return wxBitmap(image);
}

// Where a pop-up opens under a tool: its bottom-left corner `below` pixels lower, or ending at its
// bottom-right corner. False when the tool is not on the screen.
bool PointsUnderTool(wxToolBar* bar, int command, int below, int& x, int& y, int& x2, int& y2) {
  const wxRect r = platform::ui::ToolScreenRect(bar, WxIdOfCommand(command));
  if (r.IsEmpty()) return false;
  x = r.GetLeft();
  y = r.GetTop() + r.GetHeight() + below;
  x2 = r.GetLeft() + r.GetWidth();
  y2 = y;
  return true;
}

// Sets `font` to the largest whole point size whose character height on the screen is at most
// `pixels`, the size wxFont::SetPixelSize settles on. That one halves and doubles from the font's
// own size and loads the font at every size it tries; here the search starts at the size the
// screen's resolution suggests (a character is about 1.2 ems high), so two sizes are tried as a
// rule.
void SetPixelHeight(wxFont& font, int pixels) {
  wxScreenDC dc;
  const int ppi = dc.GetPPI().y > 0 ? dc.GetPPI().y : 96;
  auto fits = [&](int points) {
    font.SetPointSize(points);
    dc.SetFont(font);
    return dc.GetCharHeight() <= pixels;
  };
  int points = std::max(1, static_cast<int>(pixels * 72.0 / ppi / 1.2));
  if (fits(points)) {
    while (fits(points + 1)) ++points;
  } else {
    while (points > 1 && !fits(points - 1)) --points;
    if (points > 1) --points;
  }
  font.SetPointSize(points);
}

bool MakeBar(wxToolBar& bar, wxWindow* parent, wxWindowID id, long style, int number) {
  const ToolBarDef* def = FindToolBarDef(number);
  if (!def || !bar.Create(parent, id, wxDefaultPosition, wxDefaultSize, style)) return false;
  bar.SetName(wxString::FromUTF8(def->title));
  bar.SetToolBitmapSize(wxSize(16, 16));
  return true;
}

}  // namespace

// ---- CtrlComboC ------------------------------------------------------------------------------------

CtrlComboC::CtrlComboC(wxWindow* parent, int id, bool editable, std::function<void(CtrlComboC&)> changed)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                 editable ? 0L : static_cast<long>(wxCB_READONLY)),
      changed_(std::move(changed)) {
  Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
    if (changed_) changed_(*this);
  });
}

// ---- TBarIllustC -----------------------------------------------------------------------------------

TBarIllustC::TBarIllustC() = default;

bool TBarIllustC::Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style) {
  if (!MakeBar(*this, parent, id, style, 5)) return false;
  owner_ = owner;
  for (const ToolButton& button : FindToolBarDef(5)->buttons) AddToolButton(*this, button);
  Realize();
  RedrawColorButton();
  Bind(wxEVT_TOOL_DROPDOWN, [this](wxCommandEvent& event) {
    if (!OnDropDown(CommandOfWxId(event.GetId()))) event.Skip();
  });
  return true;
}

void TBarIllustC::SetColors(const COLORREF* line, const COLORREF* fill) {
  if (line) line_ = *line;
  if (fill) fill_ = *fill;
  RedrawColorButton();
}

void TBarIllustC::RedrawColorButton() {
  // Each button has a picture of its own: the cell is the whole picture.
  const wxBitmap picture = PaintOver(ToolButtonBitmap(kCommandDrawingColours), {LineCellRect(0), FillCellRect(0)},
                                     [this](platform::gfx::Bitmap& b) { PaintLineFillCell(b, 0, line_, fill_); });
  SetToolNormalBitmap(WxIdOfCommand(kCommandDrawingColours), picture);
  Refresh();
}

bool TBarIllustC::OnDropDown(int command) {
  if (command != kCommandDrawingColours || !owner_) return false;
  DlgPanelSlctColorC palette(this);
  int x = 0, y = 0, x2 = 0, y2 = 0;
  if (PointsUnderTool(this, command, 0, x, y, x2, y2)) palette.SetPlacePoint(x, y, x2, y2);
  if (palette.ShowModal() != wxID_OK) return true;
  COLORREF color = 0;
  int left = 0;
  palette.GetColor(color, left);
  owner_->SendMessage(UM_ILLUST_COLOR_CHOSEN, left ? 0 : 1, static_cast<std::intptr_t>(color));
  RedrawColorButton();
  return true;
}

// ---- TBarTextFormC ---------------------------------------------------------------------------------

TBarTextFormC::TBarTextFormC(CommFormC& defaults) : defaults_(defaults), controller_(defaults) {}

bool TBarTextFormC::Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style) {
  controller_.TakeDefaultFormat();
  if (!MakeBar(*this, parent, id, style, 6)) return false;
  // The combos' text is sized to the bar's 16-pixel buttons, less a margin.
  comboFont_ = GetFont();
  SetPixelHeight(comboFont_, 12);

  FontListC& fonts = GetAppEnv().GetFontList();
  std::vector<std::string> faces;
  for (int i = 0; i < fonts.GetCount(); ++i)
    if (const char* face = fonts.GetFaceName(i)) faces.push_back(face);
  std::vector<std::string> sizes;
  ScnPropManC::ListFontSizes(&sizes);
  std::vector<std::string> gaps;
  for (int i = 0; i <= 4; ++i) gaps.push_back(GetLineSpaceText(i));

  for (const ToolButton& button : FindToolBarDef(6)->buttons) {
    if (AddToolButton(*this, button)) continue;
    CtrlComboC* combo = nullptr;
    switch (button.command) {
      case kCommandTextFace:
        combo = face_ = MakeCombo(button.command, faces, false, std::string());
        break;
      case kCommandTextSize:
        combo = size_ = MakeCombo(button.command, sizes, true, std::string());
        break;
      case kCommandTextLineSpacing:
        combo = lineGap_ = MakeCombo(button.command, gaps, false, std::string());
        break;
      case kCommandTextStyle:
        combo = style_ = MakeCombo(button.command, {}, false, platform::text::Sjis("ＷＷＷＷＷＷＷＷ"));
        break;
      default:
        break;
    }
    if (combo) {
      combo->SetToolTip(wxString::FromUTF8(button.tip));
      AddControl(combo, wxString::FromUTF8(button.tip));
    }
  }
  Realize();
  if (size_ && !sizes.empty()) size_->SetSelection(ScnPropManC::FindFontSizeIndex(controller_.format().size));
  controller_.SetControls(this);
  controller_.FillStyleCombo();
  controller_.SelectLineGap(defaults_.GetLineGap());
  controller_.UpdateControls();
  controller_.SetOwner(owner);
  Bind(wxEVT_TOOL_DROPDOWN, [this](wxCommandEvent& event) {
    if (!OnDropDown(CommandOfWxId(event.GetId()))) event.Skip();
  });
  return true;
}

CtrlComboC* TBarTextFormC::MakeCombo(int command, const std::vector<std::string>& texts, bool editable,
                                     const std::string& widest) {
  auto* combo = new CtrlComboC(this, WxIdOfCommand(command), editable, [this](CtrlComboC& c) { OnComboChanged(c); });
  combo->SetFont(comboFont_);
  // One device context in the combo's font measures every text: the window's own measure makes a
  // new one per call, which the face list's length makes felt at start-up.
  wxClientDC measure(combo);
  measure.SetFont(combo->GetFont());
  int itemsWidth = 0;
  wxArrayString shown;
  shown.reserve(texts.size());
  for (const std::string& text : texts) {
    shown.push_back(platform::ui::ToWx(text));
    itemsWidth = std::max(itemsWidth, measure.GetTextExtent(shown.back()).x);
  }
  const int textWidth = std::max(widest.empty() ? 0 : measure.GetTextExtent(platform::ui::ToWx(widest)).x, itemsWidth);
  if (!shown.empty()) combo->Append(shown);
  // As wide as the longest text plus the item height (the arrow) and a margin. How many rows the
  // open list shows is the toolkit's choice: GTK sizes it to the screen.
  // Never narrower than the toolkit draws the combo for its longest item (or for an empty list),
  // which the toolkit would find by measuring every item once more.
  const int toolkitWidth = combo->GetSizeFromTextSize(shown.empty() ? combo->FromDIP(80) : itemsWidth).x;
  const int width = std::max(textWidth + combo->GetCharHeight() + 8, toolkitWidth);
  combo->SetMinSize(wxSize(width, -1));
  combo->SetSize(wxSize(width, -1));
  return combo;
}

void TBarTextFormC::OnComboChanged(CtrlComboC& combo) {
  const int row = combo.GetSelection();
  if (&combo == face_) {
    if (row >= 0) controller_.FaceChosen(platform::ui::FromWx(combo.GetString(static_cast<unsigned>(row))));
  } else if (&combo == size_) {
    controller_.SizeChosen(row >= 0 ? platform::ui::FromWx(combo.GetString(static_cast<unsigned>(row))) : std::string());
  } else if (&combo == lineGap_) {
    controller_.LineGapChosen(row);
  } else if (&combo == style_) {
    controller_.StyleChosen(row);
  }
}

void TBarTextFormC::ShowFace(const std::string& face) {
  if (!face_) return;
  int row = face_->FindString(platform::ui::ToWx(face), true);
  if (row == wxNOT_FOUND) row = face_->FindString(platform::ui::ToWx(GetAppEnv().GetFontList().GetDefaultFace()), true);
  if (row != wxNOT_FOUND) face_->SetSelection(row);
}

void TBarTextFormC::ShowSize(const std::string& text) {
  if (!size_) return;
  const wxString shown = platform::ui::ToWx(text);
  // The list's entries are padded to a common width: an entry counts without its blanks.
  for (unsigned row = 0; row < size_->GetCount(); ++row) {
    if (size_->GetString(row).Strip(wxString::both) == shown) {
      size_->SetSelection(static_cast<int>(row));
      return;
    }
  }
  size_->ChangeValue(shown);
}

void TBarTextFormC::ShowColors(COLORREF text, bool background, COLORREF backColor) {
  const VRect cell = TextColorCellRect(0);
  SetToolNormalBitmap(WxIdOfCommand(kCommandTextColour),
                      PaintOver(ToolButtonBitmap(kCommandTextColour), {cell},
                                [&](platform::gfx::Bitmap& b) { PaintTextColorCell(b, 0, text, false); }));
  SetToolNormalBitmap(WxIdOfCommand(kCommandTextBackColour),
                      PaintOver(ToolButtonBitmap(kCommandTextBackColour), {cell}, [&](platform::gfx::Bitmap& b) {
                        PaintTextColorCell(b, 0, background ? backColor : 0xFFFFFF, !background);
                      }));
  Refresh();
}

int TBarTextFormC::ShowLineGap(int index) {
  if (!lineGap_ || index < 0 || index >= static_cast<int>(lineGap_->GetCount())) return -1;
  lineGap_->SetSelection(index);
  return index;
}

void TBarTextFormC::ShowStyles(const std::vector<std::string>& names) {
  if (!style_) return;
  style_->Clear();
  for (const std::string& name : names) style_->Append(platform::ui::ToWx(name));
  if (!names.empty()) style_->SetSelection(0);
}

bool TBarTextFormC::OnDropDown(int command) {
  if ((command != kCommandTextColour && command != kCommandTextBackColour) || !controller_.owner()) return false;
  ContentDialogsI* dialogs = GetContentDialogs();
  if (!dialogs) return true;
  const bool background = command == kCommandTextBackColour;
  int x = 0, y = 0, x2 = 0, y2 = 0;
  PointsUnderTool(this, command, 0, x, y, x2, y2);
  COLORREF color = background ? controller_.format().backColor : controller_.format().textColor;
  bool none = false;
  if (!RunTextColorDialog(*dialogs, this, x, y, x2, y2, background, color, none)) return true;
  if (background)
    controller_.BackColorChosen(none, color);
  else
    controller_.TextColorChosen(color);
  return true;
}

// ---- TBarAreaC -------------------------------------------------------------------------------------

TBarAreaC::TBarAreaC() = default;

bool TBarAreaC::Create(wxWindow* parent, MessageTargetI* owner, wxWindowID id, long style) {
  if (!MakeBar(*this, parent, id, style, 7)) return false;
  owner_ = owner;
  for (const ToolButton& button : FindToolBarDef(7)->buttons) AddToolButton(*this, button);
  Realize();
  return true;
}

void TBarAreaC::ShowVariableList(std::string* value, const VPoint* point) {
  if (!value || !FindById(WxIdOfCommand(kCommandAreaVariable))) return;
  const std::string start = std::move(*value);
  value->clear();
  DlgSlctScnValueC dialog(this);
  if (point) {
    dialog.SetPlacePoint(point->x, point->y, point->x, point->y);
  } else {
    int x = 0, y = 0, x2 = 0, y2 = 0;
    if (PointsUnderTool(this, kCommandAreaVariable, 1, x, y, x2, y2)) dialog.SetPlacePoint(x, y, x2, y2);
  }
  dialog.SetValue(start);
  if (dialog.ShowModal() == wxID_OK) *value = dialog.GetValue();
}
