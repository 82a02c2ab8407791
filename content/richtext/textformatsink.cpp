/*
 * Holds one process-wide listener pointer, swapped by the setter, and forwards format reports to
 * it, dropping them when null.
 */
#include "content/richtext/textformatsink.h"

namespace {

TextFormatSinkC* g_sink = nullptr;

}  // namespace

TextFormatSinkC* SetTextFormatSink(TextFormatSinkC* sink) {
  TextFormatSinkC* previous = g_sink;
  g_sink = sink;
  return previous;
}

TextFormatSinkC* GetTextFormatSink() { return g_sink; }

void ShowTextFormat(int mask, const FONT_INFO& font) {
  if (g_sink != nullptr) g_sink->ShowFont(mask, font);
}
