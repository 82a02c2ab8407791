// The rules of the screen learning-control dialog ("学習制御") that need no window: how the
// attribute and time boxes are shown and read back, when the loop check box of the background
// sound may be used, where the screen's folder and its teacher's guidance memo lie, and opening
// that memo. The dialog in learning/gui only presents them.
#pragma once

#include <functional>
#include <string>

#include "markup/screenfiles/htmlobj.h"

// The attribute box's text: "" for no attribute (0), else the one character without leading
// blanks (so a blank attribute shows an empty box).
std::string AttributeBoxText(char attribute);
// The attribute of the box's text: its first byte, or 0 for an empty text or a double-byte first
// character.
char ReadAttributeBox(const std::string& text);
// A time box as a whole number: full-width digits are read as digits, an optional "-" and a
// fraction rounded half up are accepted; an empty text or any other character gives 0.
int ReadTimeBox(const std::string& text);
// Whether "連続再生" may be used: the sound names a file of the sound kind.
bool CanLoopSound(const MEDIA_PLAY_INFO& sound);
// The folder of the screen's page in the current course, with a trailing "\"; "" without a course.
std::string ScreenFolderOf(const std::string& screen_id);
// The screen's guidance memo: the folder (with or without its trailing "\") and "guidance.txt".
std::string GuidanceMemoPath(const std::string& folder);

// Shows the memo of a screen folder with the desktop's program for it (`opener`; none: the
// desktop's own, which refuses files that would run). A missing memo is first created empty,
// exclusively, so that a memo that exists is never emptied. False when the folder is empty, the
// memo can neither be found nor created, or the opener fails.
bool OpenGuidanceMemo(const std::string& folder, const std::function<bool(const std::string&)>& opener = {});
