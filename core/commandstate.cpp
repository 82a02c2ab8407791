/*
 * Routes command updates through one replaceable function pointer; a null request is dropped
 * before the handler or the fallback sees it.
 */
#include "core/commandstate.h"

namespace {
CommandStateHandler g_handler = nullptr;
}  // namespace

CommandStateHandler SetCommandStateHandler(CommandStateHandler handler) {
  CommandStateHandler previous = g_handler;
  g_handler = handler;
  return previous;
}

void UpdateCommandState(CommandUpdateI* request) {
  if (!request) return;
  if (g_handler)
    g_handler(request);
  else
    request->Enable(false);
}
