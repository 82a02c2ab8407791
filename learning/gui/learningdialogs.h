// The program's one implementation of the dialog interfaces of the learning design: the screen
// properties' dialogs (screen/scnpropdialogs.h), the course tree's dialogs
// (course/coursetreecommands.h) and the two steps of a curriculum-code choice
// (learning/lecturecode.h), plus the code panel of the course information sheet's detail pages.
// A dialog that is not built yet answers "none" (HasDialog false, no dialog made), which keeps the
// command that needs it disabled or cancelled instead of doing nothing.
#pragma once

#include <memory>

#include "course/coursetreecommands.h"
#include "learning/gui/lecturedlgs.h"
#include "screen/scnpropdialogs.h"

class LearningDialogsC : public ScreenPropertyDialogsI, public CourseTreeDialogsI {
 public:
  // The screen learning-control dialog "学習制御".
  std::unique_ptr<DlgPropScnExplainC> MakeExplainDialog() override;
  // Not built yet: none.
  std::unique_ptr<DlgAnsformC> MakeAnsformSheet() override { return nullptr; }

  // None of the course tree's dialogs is built yet.
  bool HasDialog(Dialog) override { return false; }
  bool RunRenameDialog(const std::string&, const std::string&, std::string&) override { return false; }
  bool RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES&) override { return false; }
  bool RunJumpCourseDialog(std::string&, std::string&) override { return false; }
  bool RunQuestionSetWizard(const QUESTION_SET_REQUEST&) override { return false; }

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
