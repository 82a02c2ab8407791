/*
 * Holds two separate process-wide slots, a borrowed dialog maker and a question-set runner, which
 * the base maker's wizard call uses.
 */
#include "flow/flowdialogs.h"

#include <utility>

namespace {

FlowDialogsI*& Slot() {
  static FlowDialogsI* dialogs = nullptr;
  return dialogs;
}

QuestionSetRunner& Runner() {
  static QuestionSetRunner runner;
  return runner;
}

}  // namespace

FlowDialogsI* SetFlowDialogs(FlowDialogsI* dialogs) {
  FlowDialogsI* previous = Slot();
  Slot() = dialogs;
  return previous;
}

FlowDialogsI* GetFlowDialogs() { return Slot(); }

// With no runner this returns false and leaves values untouched.
bool FlowDialogsI::RunQuestionSetWizard(const std::string& flow_id, QUESTION_SET_INPUT& values) {
  return Runner() ? Runner()(flow_id, values) : false;
}

QuestionSetRunner SetQuestionSetRunner(QuestionSetRunner runner) {
  // The move leaves the slot unspecified, so the assignment below must follow even when runner is
  // empty.
  QuestionSetRunner previous = std::move(Runner());
  Runner() = std::move(runner);
  return previous;
}

bool HasQuestionSetRunner() { return static_cast<bool>(Runner()); }
