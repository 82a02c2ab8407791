#include "core/winmsg.h"

namespace {
MessageTargetI* g_mainWindow = nullptr;
}  // namespace

MessageTargetI* SetMainWindowTarget(MessageTargetI* target) {
  MessageTargetI* previous = g_mainWindow;
  g_mainWindow = target;
  return previous;
}

MessageTargetI* GetMainWindowTarget() { return g_mainWindow; }

std::intptr_t SendToMainWindow(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  return g_mainWindow ? g_mainWindow->SendMessage(message, wparam, lparam) : 0;
}
