#include "screen/scnpropdialogs.h"

namespace {

ScreenPropertyDialogsI* g_dialogs = nullptr;
ScreenBranchCheckI* g_branch_check = nullptr;

}  // namespace

ScreenPropertyDialogsI* SetScreenPropertyDialogs(ScreenPropertyDialogsI* dialogs) {
  ScreenPropertyDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

ScreenPropertyDialogsI* GetScreenPropertyDialogs() { return g_dialogs; }

ScreenBranchCheckI* SetScreenBranchCheck(ScreenBranchCheckI* check) {
  ScreenBranchCheckI* previous = g_branch_check;
  g_branch_check = check;
  return previous;
}

ScreenBranchCheckI* GetScreenBranchCheck() { return g_branch_check; }
