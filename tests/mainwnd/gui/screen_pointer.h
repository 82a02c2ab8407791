// The screen view's pointer helpers of the main window's tests (defined in app_test.cpp), for the
// other tests of the running main window.
#pragma once

#include <string>

#include "platform/types.h"

class MainFrameC;
class VScreenViewC;
class wxDocManager;

namespace screen_clipboard_test {
// Opens screen `id` of the open course from the main window, sized and painted; null on failure.
VScreenViewC* ShowScreen(wxDocManager* docs, const std::string& id);
}  // namespace screen_clipboard_test

namespace screen_keys_test {
// A press and release of the left button at a logical point, as the window system sends them.
void PointerClick(VScreenViewC* view, VPoint logical);
// A drag with the left button from one logical point to another.
void PointerDrag(VScreenViewC* view, VPoint from, VPoint to);
// Runs the answer-area wizard from bar 3's button for an answer of masked words ("sat" of "The cat
// sat"); the new frame then waits for its rectangle.
void RunMaskedWordsAnswerWizard(MainFrameC* frame);
}  // namespace screen_keys_test
