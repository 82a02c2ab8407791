/*
 * Stores the installed branch check as a bare pointer, null at first; whoever installs it keeps it
 * alive.
 */
#include "core/screenbranchcheck.h"

namespace {

ScreenBranchCheckI* g_branch_check = nullptr;

}  // namespace

ScreenBranchCheckI* SetScreenBranchCheck(ScreenBranchCheckI* check) {
  ScreenBranchCheckI* previous = g_branch_check;
  g_branch_check = check;
  return previous;
}

ScreenBranchCheckI* GetScreenBranchCheck() { return g_branch_check; }
