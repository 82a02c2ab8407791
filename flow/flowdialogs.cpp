#include "flow/flowdialogs.h"

namespace {

FlowDialogsI*& Slot() {
  static FlowDialogsI* dialogs = nullptr;
  return dialogs;
}

}  // namespace

FlowDialogsI* SetFlowDialogs(FlowDialogsI* dialogs) {
  FlowDialogsI* previous = Slot();
  Slot() = dialogs;
  return previous;
}

FlowDialogsI* GetFlowDialogs() { return Slot(); }
