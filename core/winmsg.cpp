#include "core/winmsg.h"

#include <algorithm>
#include <deque>

namespace {
MessageTargetI* g_mainWindow = nullptr;

struct PostedMessage {
  MessageTargetI* target;
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  std::uint64_t number;
};
std::deque<PostedMessage> g_posted;
std::uint64_t g_nextNumber = 0;
PostWakeup g_wakeup = nullptr;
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

void PostToTarget(MessageTargetI* target, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (!target) return;
  const bool wasEmpty = g_posted.empty();
  g_posted.push_back({target, message, wparam, lparam, g_nextNumber++});
  if (wasEmpty && g_wakeup) g_wakeup();
}

bool IsMessageWaiting(MessageTargetI* target, unsigned message) {
  return std::any_of(g_posted.begin(), g_posted.end(), [&](const PostedMessage& posted) {
    return posted.message == message && (!target || posted.target == target);
  });
}

bool IsMessageWaiting(MessageTargetI* target, unsigned message, std::uintptr_t wparam) {
  return std::any_of(g_posted.begin(), g_posted.end(), [&](const PostedMessage& posted) {
    return posted.message == message && posted.wparam == wparam && (!target || posted.target == target);
  });
}

std::size_t DrainPostedMessages() {
  // Only what waits now runs: a message that posts again must not keep this turn of the loop
  // going for ever. Each one leaves the queue before it runs, so that while it runs it no longer
  // counts as waiting, and so that a target it closes can drop what it still had queued.
  const std::uint64_t end = g_nextNumber;
  std::size_t ran = 0;
  while (!g_posted.empty() && g_posted.front().number < end) {
    const PostedMessage posted = g_posted.front();
    g_posted.pop_front();
    posted.target->SendMessage(posted.message, posted.wparam, posted.lparam);
    ++ran;
  }
  return ran;
}

void ForgetPostedMessages(MessageTargetI* target) {
  std::erase_if(g_posted, [target](const PostedMessage& posted) { return posted.target == target; });
}

PostWakeup SetPostWakeup(PostWakeup wakeup) {
  PostWakeup previous = g_wakeup;
  g_wakeup = wakeup;
  return previous;
}
