// Where a rich-text document and its in-place editor report the format at the caret: the main
// window shows it in the text-format tool bar. The program's start-up installs the listener that
// passes the reports on to the main window; until then nobody listens and they go nowhere.
#pragma once

#include "core/fontinfo.h"
// The private message number under which the main window receives the report: UM_TXFORM_SHOW_FONT,
// one of the main window's messages.
#include "core/winmsg.h"

class TextFormatSinkC {
 public:
  virtual ~TextFormatSinkC() = default;
  // Shows the fields of `font` that `mask` names.
  virtual void ShowFont(int mask, const FONT_INFO& font) = 0;
};

// Installs the listener (not owned; null for none) and returns the previous one.
TextFormatSinkC* SetTextFormatSink(TextFormatSinkC* sink);
// The listener installed now; null for none.
TextFormatSinkC* GetTextFormatSink();
// Reports a format to the listener, synchronously; nothing without one.
void ShowTextFormat(int mask, const FONT_INFO& font);
