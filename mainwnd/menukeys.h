// The keys of the menu commands: the shortcut each command's menu item shows after its text and
// answers to wherever the item is enabled. The menus take the key from here when they are built.
#pragma once

// The key of a command's menu item in the menu's own notation ("Ctrl+Z", "F3"); null for a
// command without a key.
const char* MenuKeyOfCommand(int command);
