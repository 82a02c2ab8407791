/*
 * Keeps one installed dialog maker in a file-local pointer; setting swaps it and returns the
 * former one.
 */
#include "screen/scnpropdialogs.h"

namespace {

ScreenPropertyDialogsI* g_dialogs = nullptr;

}  // namespace

ScreenPropertyDialogsI* SetScreenPropertyDialogs(ScreenPropertyDialogsI* dialogs) {
  ScreenPropertyDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

ScreenPropertyDialogsI* GetScreenPropertyDialogs() { return g_dialogs; }
