// The question-set wizard as the course tree's dialogs reach it. The wizard sits above the course
// code, so the program hands it down here; the tree's dialog set forwards its question-set slot to
// whatever is installed.
#pragma once

#include <functional>

#include "course/coursetreecommands.h"

// True when the wizard ended with OK, having written the screen group's flow file.
using QuestionSetWizardFn = std::function<bool(const QUESTION_SET_REQUEST& request)>;

// Installs the wizard (empty removes it) and returns the one before.
QuestionSetWizardFn SetQuestionSetWizard(QuestionSetWizardFn wizard);
bool HasQuestionSetWizard();
// Runs the installed wizard; false without one.
bool RunInstalledQuestionSetWizard(const QUESTION_SET_REQUEST& request);
