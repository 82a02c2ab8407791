// The seven tool bars of the main window: which buttons each carries and the pictures on them.
#pragma once

#include <span>
#include <vector>

#include <wx/bitmap.h>
#include <wx/font.h>

#include "platform/gfx/font_prepare.h"

class wxAuiToolBar;
class wxToolBar;

// What a bar's entry is: a plain button, a button with a drop-down arrow, or a combo box that sits
// in the bar in the button's place.
enum class ToolKind { Button, DropDown, Combo };

// One button of a bar; command 0 is a separator.
struct ToolButton {
  int command;
  const char* tip;  // UTF-8
  ToolKind kind = ToolKind::Button;
};

// One bar: its number for UM_IS_BAR_VISIBLE and UM_SHOW_BAR, its control id, the text it shows
// when it floats (UTF-8), and where it sits by default (top side, row and place in the row).
struct ToolBarDef {
  int number;
  int controlId;
  const char* title;
  int row;
  int position;
  std::span<const ToolButton> buttons;
};

inline constexpr int kToolBarCount = 7;

// The bars in the order the main window creates them (bar numbers 1 to 7).
std::span<const ToolBarDef> MainToolBars();

// The number of the bar that has a button for `command`; 0 when none has.
int ToolBarOfCommand(int command);

// The 16 by 16 picture of a button, drawn here once while wx runs and then shared by the bars and
// menus that show it; a plain framed square for a command without one.
wxBitmap ToolButtonBitmap(int command);

// The fonts the bars' drawn pictures write their letters in, each with the letters written in it,
// for the start-up to prepare before the bars are made (one entry a font).
std::vector<platform::gfx::ToolkitFontSample> ToolPictureFontSamples();

// The font the picture of `command` writes its letters in; no font (not IsOk) for a picture
// without letters.
wxFont ToolPictureFont(int command);

// Adds a bar entry: a separator, or a button (with a drop-down arrow for ToolKind::DropDown) with
// its picture and tip under the command's window id. False for a combo, which its bar makes.
bool AddToolButton(wxToolBar& bar, const ToolButton& button);
bool AddToolButton(wxAuiToolBar& bar, const ToolButton& button);

// The definition of bar `number` (1 to 7); null for other numbers.
const ToolBarDef* FindToolBarDef(int number);

// Makes the enabled buttons of `bar` that insert a flowchart part (PanelPartKindOfCommand) sources
// of the tool-panel icon drag: a press on one that moves past the bar's drag threshold before the
// button goes up starts the drag of an icon carrying the part's kind; a press released without
// such a move stays a click of the button. The bar is one the docking library draws: a native
// tool bar reports neither the press nor the move on its buttons.
void AttachPartDragSources(wxAuiToolBar& bar);
