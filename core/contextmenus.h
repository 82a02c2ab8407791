// The context menus of the editor: menu kind 0 the course tree, 1 the flowchart, 2 the screen's
// frames, 3 the text areas of the in-place editor, 4 drawing edit. Each has numbered pop-ups;
// the owner of a right click picks kind and pop-up. The items are the commands the pop-up offers
// (command 0 is a separator); texts are UTF-8 source texts for the window layer.
#pragma once

#include <vector>

inline constexpr int kContextMenuCourseTree = 0;
inline constexpr int kContextMenuFlowchart = 1;
inline constexpr int kContextMenuScreenFrames = 2;
inline constexpr int kContextMenuTextAreas = 3;
inline constexpr int kContextMenuDrawing = 4;

struct ContextMenuItem {
  int command;
  const char* text;
};

struct ContextSubmenu {
  const char* title;
  std::vector<ContextMenuItem> items;
};

// The pop-ups of a kind in their order; null for a kind outside 0-4.
const std::vector<ContextSubmenu>* ContextMenuOf(int kind);
// One pop-up; null for a bad kind or an index outside the kind's pop-ups.
const ContextSubmenu* ContextSubmenuOf(int kind, int index);
