// The program's one implementation of the dialog interfaces of the learning design: the screen
// properties' dialogs (screen/scnpropdialogs.h), the course tree's dialogs
// (course/coursetreecommands.h), the flowchart's dialogs (flow/flowdialogs.h) and the two steps of a curriculum-code choice
// (learning/lecturecode.h), plus the code panel of the course information sheet's detail pages.
// Every dialog is here but the question-set wizard, which lives in the wizard's library: HasDialog
// answers false for it while the program has installed none, which keeps the command that needs it
// disabled or cancelled instead of doing nothing.
#pragma once

#include <memory>

#include "course/coursetreecommands.h"
#include "course/questionsetwizard.h"
#include "flow/flowdialogs.h"
#include "learning/gui/flowdlgs.h"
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

  // Of the course tree's dialogs the rename dialog, the screen-group and course-jump properties, and
  // the question-set wizard, forwarded to the one the program installs (course/questionsetwizard.h).
  bool HasDialog(Dialog dialog) override {
    return dialog == kRenameDialog || dialog == kFlowPropertiesDialog || dialog == kJumpCourseDialog ||
           (dialog == kQuestionSetWizard && HasQuestionSetWizard());
  }
  // "名前の変更" with the caller's caption and label ("" keeps the dialog's own).
  bool RunRenameDialog(const std::string& caption, const std::string& label, std::string& name) override;
  // "画面群ﾌﾟﾛﾊﾟﾃｨ - " over the main window; after OK the values hold what it gave back.
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES& values) override;
  // "他の教材へジャンプ" over the main window; after OK the target folder and inheritance text.
  bool RunJumpCourseDialog(std::string& course, std::string& inherit) override;
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST& request) override {
    return RunInstalledQuestionSetWizard(request);
  }

  LectureDialogsI& Lecture() { return lecture_; }

  // The flowchart's rename dialog "名前の変更" and the dialogs of its editing commands: the pick
  // list of existing screen groups and screens, the return position, the part code, the return
  // value and the course chooser (learning/gui/flowdlgs.h).
  std::unique_ptr<DlgInputNameC> MakeInputName() override;
  FlowCommandDialogsI& FlowCommands() { return flow_commands_; }

 private:
  WxLectureDialogsC lecture_;
  FlowCommandDialogsC flow_commands_;
};

// The installed dialogs; null before InstallLearningDialogs and after RemoveLearningDialogs.
LearningDialogsC* GetLearningDialogs();
// Installs the program's learning dialogs into every interface above and the code panel of the
// course information sheet. Called once at start-up.
void InstallLearningDialogs();
// Takes out what InstallLearningDialogs put in (an interface that meanwhile holds someone else's
// dialogs keeps them).
void RemoveLearningDialogs();
