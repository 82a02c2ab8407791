/*
 * Holds one wizard callback for the whole program, to be swapped, tested for and run.
 */
#include "course/questionsetwizard.h"

#include <utility>

namespace {

QuestionSetWizardFn& Installed() {
  static QuestionSetWizardFn wizard;
  return wizard;
}

}  // namespace

QuestionSetWizardFn SetQuestionSetWizard(QuestionSetWizardFn wizard) {
  // Moved out first, because the next line overwrites the slot.
  QuestionSetWizardFn previous = std::move(Installed());
  Installed() = std::move(wizard);
  return previous;
}

bool HasQuestionSetWizard() { return static_cast<bool>(Installed()); }

bool RunInstalledQuestionSetWizard(const QUESTION_SET_REQUEST& request) {
  return Installed() ? Installed()(request) : false;
}
