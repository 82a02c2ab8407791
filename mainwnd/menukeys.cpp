#include "mainwnd/menukeys.h"

#include "core/commandids.h"

namespace {

struct MenuKey {
  int command;
  const char* key;
};

// The usual desktop keys of the editing and file commands. Delete is left to the views, which
// decide themselves what a press of it removes.
constexpr MenuKey kMenuKeys[] = {
    {kCommandSaveAll, "Ctrl+S"},   {kCommandPrint, "Ctrl+P"},     {kCommandUndo, "Ctrl+Z"},
    {kCommandRedo, "Ctrl+Y"},      {kCommandCut, "Ctrl+X"},       {kCommandCopy, "Ctrl+C"},
    {kCommandPaste, "Ctrl+V"},     {kCommandSelectAll, "Ctrl+A"}, {kCommandFind, "Ctrl+F"},
    {kCommandFindNext, "F3"},      {kCommandReplace, "Ctrl+H"},   {kCommandCloseWindow, "Ctrl+F4"},
};

}  // namespace

const char* MenuKeyOfCommand(int command) {
  for (const MenuKey& entry : kMenuKeys)
    if (entry.command == command) return entry.key;
  return nullptr;
}
