// The program's one implementation of the dialog interfaces of the learning design: the screen
// properties' dialogs (screen/scnpropdialogs.h), the course tree's dialogs
// (course/coursetreecommands.h), the flowchart's dialogs (flow/flowdialogs.h) and the two steps of a curriculum-code choice
// (learning/lecturecode.h), plus the code panel of the course information sheet's detail pages.
// A dialog that is not built yet answers "none" (HasDialog false, no dialog made), which keeps the
// command that needs it disabled or cancelled instead of doing nothing.
#pragma once

#include <memory>

#include "course/coursetreecommands.h"
#include "course/questionsetwizard.h"
#include "flow/flowdialogs.h"
#include "learning/gui/lecturedlgs.h"
#include "screen/scnpropdialogs.h"

class LearningDialogsC : public ScreenPropertyDialogsI, public CourseTreeDialogsI, public FlowDialogsI {
 public:
  // The branch-condition dialogs "分岐条件の追加/削除" of a branch and of a screen.
  std::unique_ptr<DlgEditConditionBranchC> MakeEditConditionBranch() override;
  std::unique_ptr<DlgEditConditionC> MakeEditCondition() override;

  // The screen learning-control dialog "学習制御".
  std::unique_ptr<DlgPropScnExplainC> MakeExplainDialog() override;
  // The answer-area property sheet "学習制御".
  std::unique_ptr<DlgAnsformC> MakeAnsformSheet() override;

  // Of the course tree's dialogs only the question-set wizard, forwarded to the one the program
  // installs (course/questionsetwizard.h).
  bool HasDialog(Dialog dialog) override { return dialog == kQuestionSetWizard && HasQuestionSetWizard(); }
  bool RunRenameDialog(const std::string&, const std::string&, std::string&) override { return false; }
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES&) override { return false; }
  bool RunJumpCourseDialog(std::string&, std::string&) override { return false; }
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST& request) override {
    return RunInstalledQuestionSetWizard(request);
  }

  LectureDialogsI& Lecture() { return lecture_; }

 private:
  WxLectureDialogsC lecture_;
};

// The installed dialogs; null before InstallLearningDialogs and after RemoveLearningDialogs.
LearningDialogsC* GetLearningDialogs();
// Installs the program's learning dialogs into every interface above and the code panel of the
// course information sheet. Called once at start-up.
void InstallLearningDialogs();
// Takes out what InstallLearningDialogs put in (an interface that meanwhile holds someone else's
// dialogs keeps them).
void RemoveLearningDialogs();
