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
// its changes stored.
bool EditScreenPropertiesOf(DDocBaseC& document, const std::string& screen_id, DScnFrameC* answer_frame,
                            int sheet_value, ANSFORM_DECISION* decision);

// A course-wide search goes on in screen `screen_id` (open in `document`): a screen with answers
// gets its answer-area sheet opened with `settings`, and `go_on` becomes the author's answer whether
// to search the next screen (false when the sheet was cancelled); a screen without answers is
// edited as EditScreenPropertiesOf does and leaves `go_on` as the caller set it. True when
// confirmed.
bool EditScreenPropertiesForSearch(DDocBaseC& document, const std::string& screen_id, const FIND_SETTINGS& settings,
                                   bool& go_on);

// The editor to install with DDocBaseC::SetPropertiesEditor: EditScreenPropertiesOf with the answer
// frame the editing starts from in `value` (0 for none) and the caller's answer-sheet value in
// `flag`; no decision record.
bool EditScreenPropertiesFromDocument(DDocBaseC& document, void* view, const std::string& key,
                                      std::uintptr_t value, bool flag, int extra);
