#include "learning/gui/learningdialogs.h"

#include "course/gui/courseinfo_dialog.h"
#include "learning/gui/ansformsheetdlg.h"
#include "learning/gui/condeditdlg.h"
#include "learning/gui/scnexplaindlg.h"

namespace {

std::unique_ptr<LearningDialogsC> g_installed;

}  // namespace

std::unique_ptr<DlgPropScnExplainC> LearningDialogsC::MakeExplainDialog() {
  return std::make_unique<ScnExplainDialogC>();
}

std::unique_ptr<DlgEditConditionBranchC> LearningDialogsC::MakeEditConditionBranch() {
  return std::make_unique<BranchConditionDialogC>();
}

std::unique_ptr<DlgEditConditionC> LearningDialogsC::MakeEditCondition() {
  return std::make_unique<ScreenConditionDialogC>();
}

std::unique_ptr<DlgAnsformC> LearningDialogsC::MakeAnsformSheet() { return std::make_unique<AnsformSheetC>(); }

LearningDialogsC* GetLearningDialogs() { return g_installed.get(); }

void InstallLearningDialogs() {
  if (g_installed) return;
  g_installed = std::make_unique<LearningDialogsC>();
  SetScreenPropertyDialogs(g_installed.get());
  SetCourseTreeDialogs(g_installed.get());
  SetFlowDialogs(g_installed.get());
  SetLectureDialogs(&g_installed->Lecture());
  SetLectureInfoPanelFactory([](wxWindow* page, const std::string& code) -> wxWindow* {
    auto* panel = new DlgLectureInfoC(page);
    panel->SetCode(code);
    panel->ShowCode();
    return panel;
  });
}

void RemoveLearningDialogs() {
  if (!g_installed) return;
  if (GetScreenPropertyDialogs() == g_installed.get()) SetScreenPropertyDialogs(nullptr);
  if (GetCourseTreeDialogs() == g_installed.get()) SetCourseTreeDialogs(nullptr);
  if (GetFlowDialogs() == g_installed.get()) SetFlowDialogs(nullptr);
  if (GetLectureDialogs() == &g_installed->Lecture()) SetLectureDialogs(nullptr);
  SetLectureInfoPanelFactory({});
  g_installed.reset();
}
