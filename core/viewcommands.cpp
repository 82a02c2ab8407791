/*
 * Holds the installed handler of the shared commands in one plain pointer, null until the first
 * install, and recognises their numbers by searching the fixed table.
 */
#include "core/viewcommands.h"

#include <algorithm>
#include <iterator>

namespace {
ViewSharedCommandsI* g_commands = nullptr;
}  // namespace

bool IsViewSharedCommand(int command) {
  return std::find(std::begin(kViewSharedCommands), std::end(kViewSharedCommands), command) !=
         std::end(kViewSharedCommands);
}

ViewSharedCommandsI* SetViewSharedCommands(ViewSharedCommandsI* commands) {
  ViewSharedCommandsI* previous = g_commands;
  g_commands = commands;
  return previous;
}

ViewSharedCommandsI* GetViewSharedCommands() { return g_commands; }
