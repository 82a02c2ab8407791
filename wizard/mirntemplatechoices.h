// What the screen-template save dialog decides, without a window: the entries of its three frame
// lists ("画面タイトル", "問題番号", "問題") and which of its controls are open, whether a
// combination of choices is refused (and with which message), and the format texts that an
// emptied format edit stands for. The dialog's window (wizard/gui) shows the lists and asks here.
#pragma once

#include <string>

#include "core/strutil.h"

struct MirnTemplateChoiceLists {
  StringList title;     // "なし", the text frames, the picture frames, the drawing frames
  StringList number;    // "なし", the text frames
  StringList question;  // as the title list
  // The number and question lists and their format buttons: closed for a screen whose default
  // extension is "htm" (a screen without answer columns offers only the title).
  bool number_enabled = true;
  bool question_enabled = true;
  // The length of the number list: entries below it are "なし" or a text frame.
  int text_list_length = 1;
};

// The lists for the frames of a screen, in the caller's order. Each name is prefixed with its kind
// ("文字枠", "画像枠", "描画枠") and its 1-based place in its own list, in full-width digits between
// full-width blanks: the second text frame "X" is offered as "文字枠　２　X". Because the text frames
// follow "なし" in every list, one index names the same frame in all three.
MirnTemplateChoiceLists BuildMirnTemplateChoiceLists(const std::string& default_extension, const StringList& texts,
                                                     const StringList& pictures, const StringList& drawings);

// Whether "問題文書式" is open for the question choice: only for "なし" or a text frame.
bool MirnQuestionFormatEnabled(int question_choice, int text_list_length);

// The message that refuses the choices (CP932), or "" when they are accepted. Each choice is an
// index into its list, 0 for "なし".
std::string MirnTemplateChoiceRefusal(int number_choice, int question_choice, int title_choice);

// The format dialog's result: an empty text stands for "%d" (question number, `number_mode`) or
// "%s" (question text); any other text is kept as typed.
std::string MirnTemplateFormatResult(bool number_mode, const std::string& typed);

// The caption and the label of the format dialog (CP932).
std::string MirnTemplateFormatCaption(bool number_mode);
std::string MirnTemplateFormatLabel(bool number_mode);
