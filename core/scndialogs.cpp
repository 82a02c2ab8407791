#include "core/scndialogs.h"

namespace {

ScreenDialogsI* g_dialogs = nullptr;

}  // namespace

ScreenDialogsI* SetScreenDialogs(ScreenDialogsI* dialogs) {
  ScreenDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

ScreenDialogsI* GetScreenDialogs() { return g_dialogs; }
