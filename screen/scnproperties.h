// The editing of a screen's properties: its learning control, background and background sound
// for a screen without answers, the answer-format sheet for a screen with answers. The screen
// need not be open: without its document the editing works on a temporary screen object that
// reads the page from the course-object file cache and is saved at once; an open screen's
// document is marked modified and saved later with it. The program's start-up installs it as the
// editor DDocBaseC::EditScreenProperties runs.
#pragma once

#include <cstdint>
#include <string>

class DDocBaseC;
class DScnFrameC;
struct ANSFORM_DECISION;
struct FIND_SETTINGS;

// The properties of screen `screen_id` for the view of `document` (when it is that screen's
// document) or for the screen wherever it is open. `answer_frame` (may be null) is an answer
// frame of the document's screen; `sheet_value` is the caller's answer-sheet value (0 or 1) and
// `decision` (may be null) the caller's decision record. True when a dialog was confirmed and
// its changes stored. `hit` (may be null) is the find hit of a course-wide search, with which the
// answer-area sheet searches the screen; see ScopedPropertiesFindHit for its mode.
bool EditScreenPropertiesOf(DDocBaseC& document, const std::string& screen_id, DScnFrameC* answer_frame,
                            int sheet_value, ANSFORM_DECISION* decision, FIND_SETTINGS* hit = nullptr);

// While one of these lives, the screen properties opened through the installed editor are opened
// on the find hit `hit` (not owned; null for none): the answer-area sheet searches the screen with
// the hit's settings, and after OK its answer whether to search the next screen replaces the hit's
// mode (1 go on, 0 stop); a screen without answers and a cancelled sheet leave the mode as the
// caller preset it. A view that goes on with a search in its screen's properties holds one around
// the call; scopes do not nest, the inner one wins.
class ScopedPropertiesFindHit {
 public:
  explicit ScopedPropertiesFindHit(FIND_SETTINGS* hit);
  ~ScopedPropertiesFindHit();
  ScopedPropertiesFindHit(const ScopedPropertiesFindHit&) = delete;
  ScopedPropertiesFindHit& operator=(const ScopedPropertiesFindHit&) = delete;

 private:
  FIND_SETTINGS* previous_;
};

// The find hit of the innermost ScopedPropertiesFindHit alive; null when none is.
FIND_SETTINGS* CurrentPropertiesFindHit();

// The editor to install with DDocBaseC::SetPropertiesEditor: EditScreenPropertiesOf with the answer
// frame the editing starts from in `value` (0 for none) and the caller's answer-sheet value in
// `flag`; no decision record; the find hit of the ScopedPropertiesFindHit alive, if any.
bool EditScreenPropertiesFromDocument(DDocBaseC& document, void* view, const std::string& key,
                                      std::uintptr_t value, bool flag, int extra);
