/*
 * Describes the main window's tool bars as constant tables and supplies the 16 by 16 pictures of
 * their buttons. ToolButtonBitmap looks a command up in a cache that lasts for one wx session; on
 * a miss it takes the theme's stock picture or else draws a glyph chosen from a table, with one
 * key colour standing for see-through. The AddToolButton overloads put an entry with that picture
 * into a native or a docking bar and leave combo boxes to the caller. ToolPictureFontSamples walks
 * the same tables to tell which fonts and letters the drawing needs, so the tables, the font
 * choice and the drawing have to stay in step.
 */
#include "mainwnd/gui/toolbars.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/artprov.h>
#include <wx/aui/auibar.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/module.h>
#include <wx/settings.h>
#include <wx/toolbar.h>

#include "core/commandids.h"
#include "core/gui/commandid.h"
#include "core/gui/panelicondrag.h"
#include "core/panelicon.h"

namespace {

// The commands of this bar get their pictures from StockArt and have no row in kPictures, so where
// the theme lacks one the button shows the plain square.
constexpr ToolButton kEditButtons[] = {
    {kCommandNewCourse, "教材の新規作成"},
    {kCommandOpenCourse, "教材を開く"},
    {kCommandSaveAll, "保存"},
    {0, nullptr},
    {kCommandCut, "切り取り"},
    {kCommandCopy, "ｺﾋﾟｰ"},
    {kCommandPaste, "貼り付け"},
    {0, nullptr},
    {kCommandUndo, "元に戻す"},
    {kCommandRedo, "やり直し"},
    {0, nullptr},
    {kCommandPrint, "印刷"},
    {kCommandFlowTestRun, "教材の動作確認"},
};
// The buttons of this bar and of the ones below take their pictures from kPictures; one added here
// without a row there shows the plain square.
constexpr ToolButton kGroupButtons[] = {
    {kCommandNewGroup, "新規画面群"},
    {kCommandNewScreen, "新規画面"},
    {kCommandNewBranch, "分岐"},
    {kCommandNewQuestionSet, "Mirn画面群"},
    {0, nullptr},
    {kCommandInsertExistingGroup, "既存画面群の追加"},
    {kCommandInsertExistingScreen, "既存画面の追加"},
    {kCommandGroupReturnValue, "画面群の戻り値"},
    {kCommandInsertCourseJump, "他教材へのジャンプ"},
};
constexpr ToolButton kFrameButtons[] = {
    {kCommandInsertTextFrame, "文字"},         {kCommandInsertDrawingFrame, "描画"},
    {kCommandInsertAnswerFrame, "回答領域"},   {kCommandInsertPictureFrame, "画像、写真"},
    {kCommandInsertMovieFrame, "動画"},        {kCommandInsertWebFrame, "Web領域"},
    {kCommandInsertMessageFrame, "ﾒｯｾｰｼﾞ"},    {kCommandInsertPasswordFrame, "ﾊﾟｽﾜｰﾄﾞ"},
    {kCommandInsertAppletFrame, "Javaｱﾌﾟﾚｯﾄ"},
};
constexpr ToolButton kLayerButtons[] = {
    {kCommandStackingList, "重なり順一覧"}, {0, nullptr},
    {kCommandBringToFront, "最前面へ"},     {kCommandBringForward, "一つ前へ"},
    {kCommandSendBackward, "一つ後ろへ"},   {kCommandSendToBack, "最背面へ"},
};
constexpr ToolButton kIllustButtons[] = {
    {kCommandDrawSelect, "選択"},
    {kCommandDrawLine, "線"},
    {kCommandDrawPolyline, "連続線"},
    {kCommandDrawRectangle, "矩形"},
    {kCommandDrawRoundRectangle, "角丸矩形"},
    {kCommandDrawEllipse, "楕円形"},
    {kCommandDrawPolygon, "多角形"},
    {kCommandDrawPie, "扇形"},
    {kCommandDrawArc, "円弧"},
    {kCommandDrawText, "文字"},
    {0, nullptr},
    {kCommandDrawingColours, "色設定", ToolKind::DropDown},
};
// The Combo entries only hold a place in the order: AddToolButton returns false for them, so the
// caller knows that its combo box goes in at that point.
constexpr ToolButton kTextFormButtons[] = {
    {kCommandTextFace, "フォント", ToolKind::Combo},
    {kCommandTextSize, "フォントサイズ", ToolKind::Combo},
    {0, nullptr},
    {kCommandTextBold, "太字"},
    {kCommandTextItalic, "斜体"},
    {kCommandTextUnderline, "下線"},
    {kCommandTextVertical, "縦書"},
    {kCommandTextColour, "文字色設定", ToolKind::DropDown},
    {kCommandTextBackColour, "背景色設定", ToolKind::DropDown},
    {kCommandTextLineSpacing, "行間", ToolKind::Combo},
    {0, nullptr},
    {kCommandTextSeparator, "仕切り線"},
    {kCommandTextRuby, "ﾙﾋﾞ"},
    {kCommandTextStyle, "スタイル", ToolKind::Combo},
    {0, nullptr},
    {kCommandAlignLeft, "左揃え"},
    {kCommandAlignCenter, "中央揃え"},
    {kCommandAlignRight, "右揃え"},
};
constexpr ToolButton kAreaButtons[] = {
    {kCommandAreaAnswerText, "回答領域指定"},
    {kCommandAreaWebPage, "Webﾍﾟｰｼﾞ指定"},
    {kCommandAreaObject, "ｵﾌﾞｼﾞｪｸﾄ指定"},
    {kCommandAreaVariable, "評価変数表示"},
};

// Each span refers to one of the arrays above, which live as long as the program, so spans and
// pointers into this table stay valid too. Row and position both count from 0: bars 6 and 7 share
// row 3, side by side.
constexpr ToolBarDef kBars[kToolBarCount] = {
    {1, kEditBarWindowId, "編集", 0, 0, kEditButtons},
    {2, kGroupInsertBarWindowId, "画面群挿入", 0, 1, kGroupButtons},
    {3, kFrameInsertBarWindowId, "領域", 1, 0, kFrameButtons},
    {4, kStackingBarWindowId, "重なり順", 1, 1, kLayerButtons},
    {5, kDrawingBarWindowId, "描画", 2, 0, kIllustButtons},
    {6, kTextFormatBarWindowId, "文字書式", 3, 0, kTextFormButtons},
    {7, kClickTextBarWindowId, "ｸﾘｯｸ文字", 3, 1, kAreaButtons},
};

// Side of a picture in pixels. Most coordinates in DrawLetter and DrawPicture are plain numbers
// worked out for 16, so changing this alone would not scale the drawings.
constexpr int kSize = 16;
// Painted where the picture is see-through.
const wxColour kKey(255, 0, 255);

// What to draw on a picture of our own.
enum class Glyph {
  Letter,      // text in a framed square
  Arrow,       // the selection arrow
  // A diagonal; with `arg` 0 it gets a frame around it, with `arg` 1 it stands alone.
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

// One row of the picture table: which command it belongs to, the shape to draw and what varies
// within that shape.
struct Picture {
  int command;
  Glyph glyph;
  const char* text;  // Letter and the letter glyphs' text
  // Read differently by each glyph: a style for Letter, the frame for Line, the move for Stack,
  // the side for Align. The other glyphs ignore it.
  int arg;
  // The pen colour DrawPicture starts with, and the fill of some glyphs. Arrow, Palette and Rule
  // set colours of their own instead.
  wxColour colour;
};

// Finds the row of a command by a linear search. It never fails: a command without a row gets
// kNone, which callers recognise by its command 0.
const Picture& PictureOf(int command) {
  // Built at the first call, since wxColour has no constant form. The array size is written out,
  // so a new row needs the 48 raised as well or it will not compile.
  static const std::array<Picture, 48> kPictures = {{
      {kCommandNewGroup, Glyph::Letter, "G", 0, wxColour(0, 96, 192)},
      {kCommandNewScreen, Glyph::Letter, "S", 0, wxColour(0, 128, 64)},
      {kCommandNewBranch, Glyph::Diamond, "", 0, wxColour(192, 96, 0)},
      {kCommandNewQuestionSet, Glyph::Letter, "M", 0, wxColour(128, 0, 128)},
      {kCommandInsertExistingGroup, Glyph::Letter, "g", 0, wxColour(0, 96, 192)},
      {kCommandInsertExistingScreen, Glyph::Letter, "s", 0, wxColour(0, 128, 64)},
      {kCommandGroupReturnValue, Glyph::Letter, "r", 0, wxColour(128, 64, 0)},
      {kCommandInsertCourseJump, Glyph::Letter, "c", 0, wxColour(128, 0, 128)},
      {kCommandInsertTextFrame, Glyph::Letter, "T", 0, wxColour(0, 0, 0)},
      {kCommandInsertDrawingFrame, Glyph::Line, "", 0, wxColour(0, 0, 160)},
      {kCommandInsertAnswerFrame, Glyph::Letter, "?", 0, wxColour(192, 0, 0)},
      {kCommandInsertPictureFrame, Glyph::Picture, "", 0, wxColour(0, 128, 0)},
      {kCommandInsertMovieFrame, Glyph::Film, "", 0, wxColour(64, 64, 64)},
      {kCommandInsertWebFrame, Glyph::Letter, "W", 0, wxColour(0, 64, 192)},
      {kCommandInsertMessageFrame, Glyph::Letter, "m", 0, wxColour(160, 96, 0)},
      {kCommandInsertPasswordFrame, Glyph::Letter, "*", 0, wxColour(96, 0, 0)},
      {kCommandInsertAppletFrame, Glyph::Letter, "J", 0, wxColour(192, 64, 0)},
      {kCommandStackingList, Glyph::List, "", 0, wxColour(0, 0, 0)},
      {kCommandBringToFront, Glyph::Stack, "", 0, wxColour(0, 0, 192)},
      {kCommandSendToBack, Glyph::Stack, "", 1, wxColour(0, 0, 192)},
      {kCommandBringForward, Glyph::Stack, "", 2, wxColour(0, 128, 192)},
      {kCommandSendBackward, Glyph::Stack, "", 3, wxColour(0, 128, 192)},
      {kCommandDrawSelect, Glyph::Arrow, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawLine, Glyph::Line, "", 1, wxColour(0, 0, 0)},
      {kCommandDrawPolyline, Glyph::Polyline, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawRectangle, Glyph::Rect, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawRoundRectangle, Glyph::RoundRect, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawEllipse, Glyph::Ellipse, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawPolygon, Glyph::Polygon, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawPie, Glyph::Pie, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawArc, Glyph::Arc, "", 0, wxColour(0, 0, 0)},
      {kCommandDrawText, Glyph::Letter, "A", 1, wxColour(0, 0, 0)},
      {kCommandDrawingColours, Glyph::Palette, "", 0, wxColour(0, 0, 0)},
      {kCommandTextBold, Glyph::Letter, "B", 1, wxColour(0, 0, 0)},
      {kCommandTextItalic, Glyph::Letter, "I", 2, wxColour(0, 0, 0)},
      {kCommandTextUnderline, Glyph::Letter, "U", 3, wxColour(0, 0, 0)},
      {kCommandTextVertical, Glyph::Vertical, "A", 0, wxColour(0, 0, 0)},
      {kCommandTextColour, Glyph::Letter, "A", 4, wxColour(200, 0, 0)},
      {kCommandTextBackColour, Glyph::Letter, "A", 5, wxColour(0, 0, 0)},
      {kCommandTextSeparator, Glyph::Rule, "", 0, wxColour(0, 0, 0)},
      {kCommandTextRuby, Glyph::Letter, "R", 6, wxColour(0, 0, 0)},
      {kCommandAlignLeft, Glyph::Align, "", 0, wxColour(0, 0, 0)},
      {kCommandAlignCenter, Glyph::Align, "", 1, wxColour(0, 0, 0)},
      {kCommandAlignRight, Glyph::Align, "", 2, wxColour(0, 0, 0)},
      {kCommandAreaAnswerText, Glyph::Letter, "?", 0, wxColour(0, 128, 0)},
      {kCommandAreaWebPage, Glyph::Letter, "W", 0, wxColour(0, 128, 0)},
      {kCommandAreaObject, Glyph::Letter, "O", 0, wxColour(0, 128, 0)},
      {kCommandAreaVariable, Glyph::Letter, "V", 0, wxColour(0, 128, 0)},
  }};
  // Its glyph is Letter, so LetterFontOf would give it a font; callers that care have to test the
  // command first.
  static const Picture kNone{0, Glyph::Letter, "", 0, wxColour(0, 0, 0)};
  for (const Picture& p : kPictures)
    if (p.command == command) return p;
  return kNone;
}

// The font of a picture's letters, in points; pictures without letters have none.
struct LetterFont {
  // 0 means that the picture writes no letters.
  int points = 0;
  bool bold = false;
  bool italic = false;
};

// Picks the font from glyph and `arg` alone. Drawing and font preparation both ask here, which
// keeps the prepared fonts the same as the ones used. Vertical needs the smaller 7 points because
// it stacks two letters in 16 rows.
LetterFont LetterFontOf(const Picture& p) {
  if (p.glyph == Glyph::Vertical) return {7, true, false};
  if (p.glyph != Glyph::Letter) return {};
  // arg 2 is the italic letter, arg 6 the one with a small reading above.
  return {p.arg == 6 ? 7 : 9, p.arg != 2, p.arg == 2};
}

wxFont MakeLetterFont(const LetterFont& f) {
  return wxFont(wxFontInfo(f.points).Family(wxFONTFAMILY_SWISS).Bold(f.bold).Italic(f.italic));
}

// Draws the ground first, then the letter, then whatever lies below it, so that the letter is
// never covered by its own ground.
void DrawLetter(wxDC& dc, const Picture& p) {
  // arg: 0 framed, 1 plain, 2 italic, 3 underlined, 4 colour bar, 5 on a filled ground, 6 with a
  // small reading above
  const wxFont font = MakeLetterFont(LetterFontOf(p));
  if (p.arg == 5) {
    dc.SetPen(*wxBLACK_PEN);
    dc.SetBrush(wxBrush(wxColour(255, 255, 0)));
    dc.DrawRectangle(1, 1, 14, 14);
  } else if (p.arg == 0) {
    dc.SetPen(wxPen(p.colour));
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(0, 0, kSize, kSize);
  }
  // Has to come before GetTextExtent, which measures with the font set in the DC at that moment.
  dc.SetFont(font);
  dc.SetTextForeground(p.arg == 4 ? *wxBLACK : p.colour);
  const wxSize extent = dc.GetTextExtent(wxString::FromUTF8(p.text));
  // Centres the measured box: an extent of 8 by 14 gives left 4 and top 1. For `arg` 6 top then
  // becomes 4, to clear the line at row 2; for `arg` 4 it becomes -1, to make room for the bar
  // that starts at row 12.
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

// Draws one picture on a ground the caller has already cleared. Pen and brush start as the row's
// colour and no fill; a case that needs something else sets it itself, and nothing is put back
// afterwards.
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
      // Angles run counter-clockwise from three o'clock, so 0 to 270 leaves the lower right
      // quarter open.
      dc.DrawEllipticArc(1, 1, 14, 14, 0, 270);
      break;
    case Glyph::Arc:
      // Runs counter-clockwise from the right end to the left end around (8, 12), which gives the
      // upper half of a circle of radius 6.
      dc.DrawArc(14, 12, 2, 12, 8, 12);
      break;
    case Glyph::Palette: {
      const wxColour cells[] = {wxColour(255, 0, 0), wxColour(0, 160, 0), wxColour(0, 0, 255), wxColour(255, 255, 0)};
      for (int i = 0; i < 4; ++i) {
        dc.SetBrush(wxBrush(cells[i]));
        dc.SetPen(*wxBLACK_PEN);
        // Cells fill row by row: i = 0 lands at (1, 1), 1 at (8, 1), 2 at (1, 8) and 3 at (8, 8).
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
      // x takes 2, 5, 8 and 11, which makes four holes along each edge of the strip.
      for (int x = 2; x < 14; x += 3) {
        dc.DrawRectangle(x, 3, 2, 2);
        dc.DrawRectangle(x, 11, 2, 2);
      }
      dc.DrawRectangle(4, 6, 8, 4);
      break;
    case Glyph::Stack: {
      // 0 front, 1 back, 2 one forward, 3 one backward: the coloured square is the one moved.
      const bool movedInFront = p.arg == 0 || p.arg == 2;
      // The two squares overlap in the 6 by 6 pixels from (5, 5) to (10, 10); whichever is drawn
      // last covers the other there, and that shows the order.
      const wxRect back(1, 1, 10, 10), front(5, 5, 10, 10);
      // Moving to the front or one backward colours the upper left square, the other two moves the
      // lower right one. With the drawing order below this gives four different pictures: `arg` 0
      // has the upper left square coloured and on top, `arg` 3 has it coloured and underneath.
      const wxRect& moved = p.arg == 0 || p.arg == 3 ? back : front;
      // `moved` is a reference to one of the two rectangles, so comparing addresses tells which
      // one is left.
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
        // For the line of width 8, x is 1 when aligned left, 4 when centred and 7 when aligned
        // right, where it ends at 15.
        const int x = p.arg == 0 ? 1 : p.arg == 1 ? (kSize - w) / 2 : kSize - 1 - w;
        dc.DrawLine(x, 2 + i * 4, x + w, 2 + i * 4);
      }
      break;
    }
    case Glyph::Vertical: {
      dc.SetFont(MakeLetterFont(LetterFontOf(p)));
      dc.SetTextForeground(p.colour);
      // The same letter twice, 8 rows apart; starting at -1 leaves the second one enough rows.
      dc.DrawText(wxString::FromUTF8(p.text), 5, -1);
      dc.DrawText(wxString::FromUTF8(p.text), 5, 7);
      dc.DrawLine(1, 2, 1, 14);
      break;
    }
  }
}

// The stock pictures of the theme for the commands every program has.
wxArtID StockArt(int command) {
  // An empty id means that there is no stock picture, and DrawToolButtonBitmap then draws one.
  switch (command) {
    case kCommandNewCourse: return wxART_NEW;
    case kCommandOpenCourse: return wxART_FILE_OPEN;
    case kCommandSaveAll: return wxART_FILE_SAVE;
    case kCommandCut: return wxART_CUT;
    case kCommandCopy: return wxART_COPY;
    case kCommandPaste: return wxART_PASTE;
    case kCommandUndo: return wxART_UNDO;
    case kCommandRedo: return wxART_REDO;
    case kCommandPrint: return wxART_PRINT;
    case kCommandFlowTestRun: return wxART_EXECUTABLE_FILE;
    default: return wxArtID();
  }
}

}  // namespace

std::span<const ToolBarDef> MainToolBars() { return kBars; }

// Collects one entry per distinct font over all bars, in the order the buttons first use them.
// With the present tables this gives "Sans Bold 9" with GSMgsrcT?Wm*JABUOV, "Sans Italic 9" with
// I, and "Sans Bold 7" with AR, the last shared by the vertical and the ruby picture.
std::vector<platform::gfx::ToolkitFontSample> ToolPictureFontSamples() {
  std::vector<std::pair<LetterFont, std::string>> fonts;
  for (const ToolBarDef& bar : kBars) {
    for (const ToolButton& button : bar.buttons) {
      const Picture& p = PictureOf(button.command);
      const LetterFont f = LetterFontOf(p);
      // The command test drops separators, combos and stock pictures, which all come back as kNone
      // and would otherwise count as 9 point bold; the points test drops glyphs without letters.
      if (p.command == 0 || f.points == 0) continue;
      auto same = std::find_if(fonts.begin(), fonts.end(), [&](const auto& known) {
        return known.first.points == f.points && known.first.bold == f.bold && known.first.italic == f.italic;
      });
      if (same == fonts.end()) same = fonts.insert(fonts.end(), {f, std::string()});
      // Goes byte by byte, which is enough because the texts in kPictures are ASCII. A letter
      // already noted for this font is not added again.
      for (const char* c = p.text; *c; ++c)
        if (same->second.find(*c) == std::string::npos) same->second += *c;
    }
  }
  std::vector<platform::gfx::ToolkitFontSample> samples;
  for (const auto& [f, letters] : fonts) {
    // Written the way the toolkit names the font of MakeLetterFont (a test compares the two).
    std::string description = "Sans";
    if (f.bold) description += " Bold";
    if (f.italic) description += " Italic";
    description += " " + std::to_string(f.points);
    samples.push_back({std::move(description), letters});
  }
  return samples;
}

// Builds the font with the same two calls as the drawing does, so it can be compared with what
// ToolPictureFontSamples describes.
wxFont ToolPictureFont(int command) {
  const LetterFont f = LetterFontOf(PictureOf(command));
  return f.points == 0 ? wxFont() : MakeLetterFont(f);
}

int ToolBarOfCommand(int command) {
  // Separators carry command 0 too; without this test the search would stop at the first one and
  // answer with bar 1.
  if (command == 0) return 0;
  for (const ToolBarDef& bar : kBars)
    for (const ToolButton& button : bar.buttons)
      if (button.command == command) return bar.number;
  return 0;
}

namespace {

// The pictures drawn so far, by command: the menus and the bars show the same ones, and drawing
// each once keeps the main window's start short. Emptied when wx ends, before the toolkit goes,
// so that a later wx session (the tests run several) draws them anew.
class ToolBitmapCache : public wxModule {
 public:
  // A static inside the function is made at its first use, so no order of static initialisation
  // matters.
  static std::map<int, wxBitmap>& Pictures() {
    static std::map<int, wxBitmap> pictures;
    return pictures;
  }
  bool OnInit() override { return true; }
  // Bitmaps hold toolkit resources, so they have to be released here and not by the map's
  // destructor at program exit, when the toolkit is gone.
  void OnExit() override { Pictures().clear(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(ToolBitmapCache);
};
// wx finds its modules through this class information and creates the object itself; nothing here
// has to make one.
wxIMPLEMENT_DYNAMIC_CLASS(ToolBitmapCache, wxModule);

// Makes the picture afresh at each call: first the theme's, then the drawn one, then a plain
// square. ToolButtonBitmap keeps the result.
wxBitmap DrawToolButtonBitmap(int command) {
  const wxArtID art = StockArt(command);
  if (!art.empty()) {
    wxBitmap stock = wxArtProvider::GetBitmap(art, wxART_TOOLBAR, wxSize(kSize, kSize));
    // A theme may lack the picture; the bitmap is then not OK and the drawing below takes over.
    if (stock.IsOk()) return stock;
  }
  wxBitmap bitmap(kSize, kSize, 24);
  {
    // The inner block ends the memory DC before ConvertToImage, as a bitmap should not be read
    // while it is still selected into a DC.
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
  // The mask turns every pixel that still has exactly the key colour see-through, so no glyph may
  // use that colour itself.
  wxImage image = bitmap.ConvertToImage();
  image.SetMaskColour(kKey.Red(), kKey.Green(), kKey.Blue());
  return wxBitmap(image);
}

}  // namespace

// Callers get a wxBitmap that shares its data with the cached one by reference count, so handing
// it out is cheap.
wxBitmap ToolButtonBitmap(int command) {
  std::map<int, wxBitmap>& pictures = ToolBitmapCache::Pictures();
  if (auto found = pictures.find(command); found != pictures.end()) return found->second;
  wxBitmap drawn = DrawToolButtonBitmap(command);
  // Kept only while wx runs: the module empties the cache when wx ends.
  if (wxModule::AreInitialized()) pictures.emplace(command, drawn);
  return drawn;
}

// Only adds the entry; a native bar needs its Realize call after the last one. The command id is
// translated by WxIdOfCommand, and the tip serves as both label and tooltip.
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

// The pointer leads into the constant table, so the caller neither owns nor frees it.
const ToolBarDef* FindToolBarDef(int number) {
  for (const ToolBarDef& bar : kBars)
    if (bar.number == number) return &bar;
  return nullptr;
}

// Does the same for a docking bar, where the arrow is a property of the item and not an item kind,
// and so is set after adding.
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
  // Bound to the bar itself, so the handler goes away with the bar and the captured pointer cannot
  // outlive it.
  bar.Bind(wxEVT_AUITOOLBAR_BEGIN_DRAG, [source](wxAuiToolBarEvent& event) {
    const int id = event.GetToolId();
    // The event carries the window id given by AddToolButton, so it is turned back into a command
    // before the lookup. A disabled button counts as kind 0 and starts no drag.
    const std::int32_t kind = source->GetToolEnabled(id) ? PanelPartKindOfCommand(CommandOfWxId(id)) : 0;
    if (kind == 0) {
      // Leaves the event to other handlers; a drag that does start ends its handling here.
      event.Skip();
      return;
    }
    StartPanelIconDrag(source, kind);
  });
}
