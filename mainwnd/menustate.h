// What the main window's menu refresh makes of the property item (command kCommandProperties): its text and
// whether it is enabled follow the active view and, in a flowchart, the selected flow box.
#pragma once

#include "core/winmsg.h"

struct PropertyItemState {
  // False: the item is left as it is (no active view).
  bool change = false;
  // The menu text (UTF-8, as the menus are built).
  const char* text = "";
  bool enabled = true;
};

// The property item for the active view (null for none).
PropertyItemState PropertyItemFor(ViewTargetI* active);
