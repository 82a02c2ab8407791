#include "mainwnd/gui/toolbars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include "core/gui/commandid.h"
#include "core/gui/panelicondrag.h"
#include "core/panelicon.h"

namespace {

constexpr ToolButton kEditButtons[] = {
    {32770, "教材の新規作成"}, {32771, "教材を開く"}, {32773, "保存"}, {0, nullptr},
    {57635, "切り取り"},       {57634, "ｺﾋﾟｰ"},       {57637, "貼り付け"}, {0, nullptr},
    {57643, "元に戻す"},       {57644, "やり直し"},   {0, nullptr},        {57607, "印刷"},
    {32776, "教材の動作確認"},
};
constexpr ToolButton kGroupButtons[] = {
    {33650, "新規画面群"}, {33651, "新規画面"}, {33652, "分岐"}, {33653, "Mirn画面群"}, {0, nullptr},
    {32820, "既存画面群の追加"}, {32821, "既存画面の追加"}, {32824, "画面群の戻り値"}, {32827, "他教材へのジャンプ"},
};
constexpr ToolButton kFrameButtons[] = {
    {32910, "文字"},   {32911, "描画"},    {32912, "回答領域"}, {32913, "画像、写真"},   {32914, "動画"},
    {32917, "Web領域"}, {32918, "ﾒｯｾｰｼﾞ"}, {32919, "ﾊﾟｽﾜｰﾄﾞ"},  {32920, "Javaｱﾌﾟﾚｯﾄ"},
};
constexpr ToolButton kLayerButtons[] = {
    {32921, "重なり順一覧"}, {0, nullptr}, {32922, "最前面へ"}, {32924, "一つ前へ"},
    {32925, "一つ後ろへ"},   {32923, "最背面へ"},
};
constexpr ToolButton kIllustButtons[] = {
    {32890, "選択"}, {32891, "線"},   {32892, "連続線"}, {32893, "矩形"}, {32894, "角丸矩形"}, {32895, "楕円形"},
    {32896, "多角形"}, {32897, "扇形"}, {32898, "円弧"},   {32899, "文字"}, {0, nullptr},
    {33660, "色設定", ToolKind::DropDown},
};
constexpr ToolButton kTextFormButtons[] = {
    {33666, "フォント", ToolKind::Combo},
    {33667, "フォントサイズ", ToolKind::Combo},
    {0, nullptr},
    {33668, "太字"},
    {33669, "斜体"},
    {33670, "下線"},
    {33671, "縦書"},
    {33672, "文字色設定", ToolKind::DropDown},
    {33673, "背景色設定", ToolKind::DropDown},
    {33674, "行間", ToolKind::Combo},
    {0, nullptr},
    {33679, "仕切り線"},
    {33680, "ﾙﾋﾞ"},
    {33681, "スタイル", ToolKind::Combo},
    {0, nullptr},
    {33682, "左揃え"},
    {33683, "中央揃え"},
    {33684, "右揃え"},
};
constexpr ToolButton kAreaButtons[] = {
    {33675, "回答領域指定"}, {33676, "Webﾍﾟｰｼﾞ指定"}, {33677, "ｵﾌﾞｼﾞｪｸﾄ指定"}, {33678, "評価変数表示"},
};

constexpr ToolBarDef kBars[kToolBarCount] = {
    {1, 59412, "編集", 0, 0, kEditButtons},       {2, 59413, "画面群挿入", 0, 1, kGroupButtons},
    {3, 59414, "領域", 1, 0, kFrameButtons},      {4, 59415, "重なり順", 1, 1, kLayerButtons},
    {5, 59416, "描画", 2, 0, kIllustButtons},     {6, 59417, "文字書式", 3, 0, kTextFormButtons},
    {7, 59418, "ｸﾘｯｸ文字", 3, 1, kAreaButtons},
};

constexpr int kSize = 16;
// Painted where the picture is see-through.
const wxColour kKey(255, 0, 255);

// What to draw on a picture of our own.
enum class Glyph {
  Letter,      // text in a framed square
  Arrow,       // the selection arrow
  Line,
  Polyline,
  Rect,
  RoundRect,
  Ellipse,
  Polygon,
  Pie,
  Arc,
  Palette,     // four colour cells
  Picture,     // a landscape in a frame
  Film,        // a strip with perforations
  Stack,       // two overlapping squares; `arg` says which one is in front and how far it moves
  List,        // lines of a list
  Diamond,     // a branch
  Rule,        // a dividing line under text
  Align,       // lines aligned left, centre or right (`arg` 0, 1, 2)
  Vertical,    // text written downwards
};

struct Picture {
  int command;
  Glyph glyph;
  const char* text;  // Letter and the letter glyphs' text
  int arg;
  wxColour colour;
};

const Picture& PictureOf(int command) {
  static const std::array<Picture, 48> kPictures = {{
      {33650, Glyph::Letter, "G", 0, wxColour(0, 96, 192)},
      {33651, Glyph::Letter, "S", 0, wxColour(0, 128, 64)},
      {33652, Glyph::Diamond, "", 0, wxColour(192, 96, 0)},
      {33653, Glyph::Letter, "M", 0, wxColour(128, 0, 128)},
      {32820, Glyph::Letter, "g", 0, wxColour(0, 96, 192)},
      {32821, Glyph::Letter, "s", 0, wxColour(0, 128, 64)},
      {32824, Glyph::Letter, "r", 0, wxColour(128, 64, 0)},
      {32827, Glyph::Letter, "c", 0, wxColour(128, 0, 128)},
      {32910, Glyph::Letter, "T", 0, wxColour(0, 0, 0)},
      {32911, Glyph::Line, "", 0, wxColour(0, 0, 160)},
      {32912, Glyph::Letter, "?", 0, wxColour(192, 0, 0)},
      {32913, Glyph::Picture, "", 0, wxColour(0, 128, 0)},
      {32914, Glyph::Film, "", 0, wxColour(64, 64, 64)},
      {32917, Glyph::Letter, "W", 0, wxColour(0, 64, 192)},
      {32918, Glyph::Letter, "m", 0, wxColour(160, 96, 0)},
      {32919, Glyph::Letter, "*", 0, wxColour(96, 0, 0)},
      {32920, Glyph::Letter, "J", 0, wxColour(192, 64, 0)},
      {32921, Glyph::List, "", 0, wxColour(0, 0, 0)},
      {32922, Glyph::Stack, "", 0, wxColour(0, 0, 192)},
      {32923, Glyph::Stack, "", 1, wxColour(0, 0, 192)},
      {32924, Glyph::Stack, "", 2, wxColour(0, 128, 192)},
      {32925, Glyph::Stack, "", 3, wxColour(0, 128, 192)},
      {32890, Glyph::Arrow, "", 0, wxColour(0, 0, 0)},
      {32891, Glyph::Line, "", 1, wxColour(0, 0, 0)},
      {32892, Glyph::Polyline, "", 0, wxColour(0, 0, 0)},
      {32893, Glyph::Rect, "", 0, wxColour(0, 0, 0)},
      {32894, Glyph::RoundRect, "", 0, wxColour(0, 0, 0)},
      {32895, Glyph::Ellipse, "", 0, wxColour(0, 0, 0)},
      {32896, Glyph::Polygon, "", 0, wxColour(0, 0, 0)},
      {32897, Glyph::Pie, "", 0, wxColour(0, 0, 0)},
      {32898, Glyph::Arc, "", 0, wxColour(0, 0, 0)},
      {32899, Glyph::Letter, "A", 1, wxColour(0, 0, 0)},
      {33660, Glyph::Palette, "", 0, wxColour(0, 0, 0)},
      {33668, Glyph::Letter, "B", 1, wxColour(0, 0, 0)},
      {33669, Glyph::Letter, "I", 2, wxColour(0, 0, 0)},
      {33670, Glyph::Letter, "U", 3, wxColour(0, 0, 0)},
      {33671, Glyph::Vertical, "A", 0, wxColour(0, 0, 0)},
      {33672, Glyph::Letter, "A", 4, wxColour(200, 0, 0)},
      {33673, Glyph::Letter, "A", 5, wxColour(0, 0, 0)},
      {33679, Glyph::Rule, "", 0, wxColour(0, 0, 0)},
      {33680, Glyph::Letter, "R", 6, wxColour(0, 0, 0)},
      {33682, Glyph::Align, "", 0, wxColour(0, 0, 0)},
      {33683, Glyph::Align, "", 1, wxColour(0, 0, 0)},
      {33684, Glyph::Align, "", 2, wxColour(0, 0, 0)},
      {33675, Glyph::Letter, "?", 0, wxColour(0, 128, 0)},
      {33676, Glyph::Letter, "W", 0, wxColour(0, 128, 0)},
      {33677, Glyph::Letter, "O", 0, wxColour(0, 128, 0)},
      {33678, Glyph::Letter, "V", 0, wxColour(0, 128, 0)},
  }};
  static const Picture kNone{0, Glyph::Letter, "", 0, wxColour(0, 0, 0)};
  for (const Picture& p : kPictures)
    if (p.command == command) return p;
  return kNone;
}

void DrawLetter(wxDC& dc, const Picture& p) {
  // arg: 0 framed, 1 plain, 2 italic, 3 underlined, 4 colour bar, 5 on a filled ground, 6 with a
  // small reading above
  wxFont font(wxFontInfo(p.arg == 6 ? 7 : 9).Family(wxFONTFAMILY_SWISS).Bold(p.arg != 2).Italic(p.arg == 2));
  if (p.arg == 5) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 255, 0)));
    dc.DrawRectangle(1, 1, 14, 14);
  } else if (p.arg == 0) {
    dc.SetPen(wxPen(p.colour));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, kSize, kSize);
  }
  dc.SetFont(font);
  dc.SetTextForeground(p.arg == 4 ? *wxBLACK : p.colour);
  const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(p.text));
  int top = (kSize - extent.y) / 2;
  if (p.arg == 6) {
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(4, 2, 12, 2);
    top += 3;
  }
  if (p.arg == 4) top -= 2;
  dc.DrawText(wxString::FromUTF8(p.text), (kSize - extent.x) / 2, top);
  if (p.arg == 3) {
    dc.SetPen(*wxBLACK_PEN);
    dc.DrawLine(3, 14, 13, 14);
  }
  if (p.arg == 4) {
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(p.colour));
    dc.DrawRectangle(1, 12, 14, 4);
  }
}

void DrawPicture(wxDC& dc, const Picture& p) {
  dc.SetPen(wxPen(p.colour));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  switch (p.glyph) {
    case Glyph::Letter:
      DrawLetter(dc, p);
      break;
    case Glyph::Arrow: {
      const wxPoint arrow[] = {{3, 1}, {3, 13}, {6, 10}, {9, 15}, {11, 14}, {8, 9}, {12, 9}};
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawPolygon(7, arrow);
      break;
    }
    case Glyph::Line:
      if (p.arg == 0) dc.DrawRectangle(0, 0, kSize, kSize);
      dc.DrawLine(2, 13, 14, 2);
      break;
    case Glyph::Polyline: {
      const wxPoint points[] = {{1, 13}, {5, 3}, {9, 12}, {14, 2}};
      dc.DrawLines(4, points);
      break;
    }
    case Glyph::Rect:
      dc.DrawRectangle(2, 3, 12, 10);
      break;
    case Glyph::RoundRect:
      dc.DrawRoundedRectangle(1, 3, 14, 10, 3);
      break;
    case Glyph::Ellipse:
      dc.DrawEllipse(1, 3, 14, 10);
      break;
    case Glyph::Polygon: {
      const wxPoint points[] = {{8, 1}, {15, 6}, {12, 14}, {4, 14}, {1, 6}};
      dc.DrawPolygon(5, points);
      break;
    }
    case Glyph::Pie:
      dc.SetBrush(wxBrush(wxColour(192, 192, 192)));
      dc.DrawEllipticArc(1, 1, 14, 14, 0, 270);
      break;
    case Glyph::Arc:
      dc.DrawArc(14, 12, 2, 12, 8, 12);
      break;
    case Glyph::Palette: {
      const wxColour cells[] = {wxColour(255, 0, 0), wxColour(0, 160, 0), wxColour(0, 0, 255), wxColour(255, 255, 0)};
      for (int i = 0; i < 4; ++i) {
        dc.SetBrush(wxBrush(cells[i]));
        dc.SetPen(*wxBLACK_PEN);
        dc.DrawRectangle(1 + (i % 2) * 7, 1 + (i / 2) * 7, 7, 7);
      }
      break;
    }
    case Glyph::Picture: {
      dc.SetPen(*wxBLACK_PEN);
      dc.SetBrush(wxBrush(wxColour(200, 230, 255)));
      dc.DrawRectangle(0, 1, kSize, 14);
      const wxPoint hill[] = {{1, 14}, {6, 6}, {10, 11}, {12, 9}, {15, 14}};
      dc.SetPen(wxPen(p.colour));
      dc.SetBrush(wxBrush(p.colour));
      dc.DrawPolygon(5, hill);
      break;
    }
    case Glyph::Film:
      dc.SetBrush(wxBrush(p.colour));
      dc.DrawRectangle(1, 2, 14, 12);
      dc.SetBrush(*wxWHITE_BRUSH);
      dc.SetPen(*wxWHITE_PEN);
      for (int x = 2; x < 14; x += 3) {
        dc.DrawRectangle(x, 3, 2, 2);
        dc.DrawRectangle(x, 11, 2, 2);
      }
      dc.DrawRectangle(4, 6, 8, 4);
      break;
    case Glyph::Stack: {
      // 0 front, 1 back, 2 one forward, 3 one backward: the coloured square is the one moved.
      const bool movedInFront = p.arg == 0 || p.arg == 2;
      const wxRect back(1, 1, 10, 10), front(5, 5, 10, 10);
      const wxRect& moved = p.arg == 0 || p.arg == 3 ? back : front;
      const wxRect& other = &moved == &back ? front : back;
      auto draw = [&](const wxRect& r, bool isMoved) {
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(isMoved ? wxBrush(p.colour) : *wxWHITE_BRUSH);
        dc.DrawRectangle(r);
      };
      if (movedInFront) {
        draw(other, false);
        draw(moved, true);
      } else {
        draw(moved, true);
        draw(other, false);
      }
      break;
    }
    case Glyph::List:
      dc.DrawRectangle(1, 1, 14, 14);
      for (int y = 4; y <= 12; y += 4) dc.DrawLine(4, y, 12, y);
      break;
    case Glyph::Diamond: {
      const wxPoint points[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
      dc.SetBrush(wxBrush(wxColour(255, 230, 200)));
      dc.DrawPolygon(4, points);
      break;
    }
    case Glyph::Rule:
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawLine(2, 4, 14, 4);
      dc.SetPen(wxPen(*wxBLACK, 2));
      dc.DrawLine(1, 8, 15, 8);
      dc.SetPen(*wxBLACK_PEN);
      dc.DrawLine(2, 12, 14, 12);
      break;
    case Glyph::Align: {
      const int widths[] = {12, 8, 14, 6};
      for (int i = 0; i < 4; ++i) {
        const int w = widths[i];
        const int x = p.arg == 0 ? 1 : p.arg == 1 ? (kSize - w) / 2 : kSize - 1 - w;
        dc.DrawLine(x, 2 + i * 4, x + w, 2 + i * 4);
      }
      break;
    }
    case Glyph::Vertical: {
      dc.SetFont(wxFontInfo(7).Family(wxFONTFAMILY_SWISS).Bold());
      dc.SetTextForeground(p.colour);
      dc.DrawText(wxString::FromUTF8(p.text), 5, -1);
      dc.DrawText(wxString::FromUTF8(p.text), 5, 7);
      dc.DrawLine(1, 2, 1, 14);
      break;
    }
  }
}

// The stock pictures of the theme for the commands every program has.
wxArtID StockArt(int command) {
  switch (command) {
    case 32770: return wxART_NEW;
    case 32771: return wxART_FILE_OPEN;
    case 32773: return wxART_FILE_SAVE;
    case 57635: return wxART_CUT;
    case 57634: return wxART_COPY;
    case 57637: return wxART_PASTE;
    case 57643: return wxART_UNDO;
    case 57644: return wxART_REDO;
    case 57607: return wxART_PRINT;
    case 32776: return wxART_EXECUTABLE_FILE;
    default: return wxArtID();
  }
}

}  // namespace

std::span<const ToolBarDef> MainToolBars() { return kBars; }

int ToolBarOfCommand(int command) {
  if (command == 0) return 0;
  for (const ToolBarDef& bar : kBars)
    for (const ToolButton& button : bar.buttons)
      if (button.command == command) return bar.number;
  return 0;
}

wxBitmap ToolButtonBitmap(int command) {
  const wxArtID art = StockArt(command);
  if (!art.empty()) {
    wxBitmap stock = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(kSize, kSize));
    if (stock.IsOk()) return stock;
  }
  wxBitmap bitmap(kSize, kSize, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(kKey));
    dc.Clear();
    const Picture& p = PictureOf(command);
    if (p.command == 0) {
      dc.SetPen(*wxBLACK_PEN);
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(2, 2, 12, 12);
    } else {
      DrawPicture(dc, p);
    }
  }
  wxImage image = bitmap.ConvertToImage();
  image.SetMaskColour(kKey.Red(), kKey.Green(), kKey.Blue());
  return wxBitmap(image);
}

bool AddToolButton(wxToolBar& bar, const ToolButton& button) {
  if (button.command == 0) {
    bar.AddSeparator();
    return true;
  }
  if (button.kind == ToolKind::Combo) return false;
  const wxString tip = wxString::FromUTF8(button.tip);
  bar.AddTool(WxIdOfCommand(button.command), tip, ToolButtonBitmap(button.command), tip,
              button.kind == ToolKind::DropDown ? wxITEM_DROPDOWN : wxITEM_NORMAL);
  return true;
}

const ToolBarDef* FindToolBarDef(int number) {
  for (const ToolBarDef& bar : kBars)
    if (bar.number == number) return &bar;
  return nullptr;
}

bool AddToolButton(wxAuiToolBar& bar, const ToolButton& button) {
  if (button.command == 0) {
    bar.AddSeparator();
    return true;
  }
  if (button.kind == ToolKind::Combo) return false;
  const wxString tip = wxString::FromUTF8(button.tip);
  wxAuiToolBarItem* tool =
      bar.AddTool(WxIdOfCommand(button.command), tip, ToolButtonBitmap(button.command), tip, wxITEM_NORMAL);
  if (tool != nullptr && button.kind == ToolKind::DropDown) tool->SetHasDropDown(true);
  return tool != nullptr;
}

void AttachPartDragSources(wxAuiToolBar& bar) {
  // The bar reports a press on a button that moves past its drag threshold and then sends no
  // click for it; a press released without such a move stays a click.
  wxAuiToolBar* source = &bar;
  bar.Bind(wxEVT_AUITOOLBAR_BEGIN_DRAG, [source](wxAuiToolBarEvent& event) {
    const int id = event.GetToolId();
    const std::int32_t kind = source->GetToolEnabled(id) ? PanelPartKindOfCommand(CommandOfWxId(id)) : 0;
    if (kind == 0) {
      event.Skip();
      return;
    }
    StartPanelIconDrag(source, kind);
  });
}
