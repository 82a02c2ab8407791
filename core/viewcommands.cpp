#include "core/viewcommands.h"

namespace {
ViewSharedCommandsI* g_commands = nullptr;
}  // namespace

bool IsViewSharedCommand(int command) {
  switch (command) {
    case VCMD_EDIT_START_SCREEN:
    case VCMD_EDIT_END_SCREEN:
    case VCMD_OPEN_START_SCREEN:
    case VCMD_OPEN_END_SCREEN:
    case VCMD_VARIABLE_USAGE:
    case VCMD_COURSE_COPY:
    case VCMD_ENVIRONMENT:
    case VCMD_STYLE_SETTINGS:
      return true;
    default:
      return false;
  }
}

ViewSharedCommandsI* SetViewSharedCommands(ViewSharedCommandsI* commands) {
  ViewSharedCommandsI* previous = g_commands;
  g_commands = commands;
  return previous;
}

ViewSharedCommandsI* GetViewSharedCommands() { return g_commands; }
