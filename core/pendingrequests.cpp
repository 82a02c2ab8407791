/*
 * Keeps the installed request list in one function-local static pointer, null at first; setting it
 * deletes nothing.
 */
#include "core/pendingrequests.h"

namespace {

PendingRequestsI*& Slot() {
  static PendingRequestsI* requests = nullptr;
  return requests;
}

}  // namespace

PendingRequestsI* SetPendingRequests(PendingRequestsI* requests) {
  PendingRequestsI* previous = Slot();
  Slot() = requests;
  return previous;
}

PendingRequestsI* GetPendingRequests() { return Slot(); }
