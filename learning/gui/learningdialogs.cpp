/*
 * Creates the learning dialogs behind their abstract interfaces and registers one shared object as
 * their provider. The Make methods hand a new dialog to the caller, who owns it; the Run methods
 * show a modal dialog themselves. InstallLearningDialogs creates the shared object and gives raw
 * pointers to it to the registries, and RemoveLearningDialogs withdraws those pointers before it
 * destroys the object.
 */
#include "learning/gui/learningdialogs.h"

#include <wx/app.h>

#include "course/gui/courseinfo_dialog.h"
#include "learning/gui/ansformsheetdlg.h"
#include "learning/gui/condeditdlg.h"
#include "learning/gui/flowpropsdlg.h"
#include "learning/gui/flowsheetdlg.h"
#include "learning/gui/jumpcoursedlg.h"
#include "learning/gui/scnexplaindlg.h"

namespace {

// The sole owner; the registries hold only plain pointers to this object or to its members.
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

bool LearningDialogsC::RunFlowPropertiesDialog(FLOW_PROPERTY_VALUES& values) {
  // Without an application object the dialog opens with no parent. `values` is overwritten only
  // after OK.
  DlgPropFlowWxC dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, values);
  if (dialog.ShowModal() != wxID_OK) return false;
  values = dialog.Result();
  return true;
}

bool LearningDialogsC::RunJumpCourseDialog(std::string& course, std::string& inherit) {
  DlgPropJumpCourseWxC dialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr, course, inherit);
  // A cancel leaves both strings untouched; after OK they are replaced together.
  if (dialog.ShowModal() != wxID_OK) return false;
  course = dialog.Target();
  inherit = dialog.Inherit();
  return true;
}

std::unique_ptr<DlgInputNameC> LearningDialogsC::MakeInputName() { return std::make_unique<InputNameDialogC>(); }

bool LearningDialogsC::RunRenameDialog(const std::string& caption, const std::string& label, std::string& name) {
  return RunNameDialog(wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr, caption, label, name);
}

LearningDialogsC* GetLearningDialogs() { return g_installed.get(); }

void InstallLearningDialogs() {
  // A second call changes nothing, so pointers already handed out stay valid.
  if (g_installed) return;
  g_installed = std::make_unique<LearningDialogsC>();
  SetScreenPropertyDialogs(g_installed.get());
  SetCourseTreeDialogs(g_installed.get());
  SetFlowDialogs(g_installed.get());
  SetLectureDialogs(&g_installed->Lecture());
  // The panel is created as a child of `page`, which destroys it, so the raw pointer needs no
  // other owner.
  SetLectureInfoPanelFactory([](wxWindow* page, const std::string& code) -> wxWindow* {
    auto* panel = new DlgLectureInfoC(page);
    panel->SetCode(code);
    panel->ShowCode();
    return panel;
  });
  // The goals and response categories sheet behind the course information sheet's goals button.
  InstallFlowSheetDialogs();
  // The flowchart commands' dialogs, and the rename dialog of the screen documents.
  SetFlowCommandDialogs(&g_installed->FlowCommands());
  SetInputNameMaker([]() -> std::unique_ptr<DlgInputNameC> { return std::make_unique<InputNameDialogC>(); });
}

void RemoveLearningDialogs() {
  if (!g_installed) return;
  // Each registry is compared first, so that only our own pointer is taken out.
  if (GetScreenPropertyDialogs() == g_installed.get()) SetScreenPropertyDialogs(nullptr);
  if (GetCourseTreeDialogs() == g_installed.get()) SetCourseTreeDialogs(nullptr);
  if (GetFlowDialogs() == g_installed.get()) SetFlowDialogs(nullptr);
  if (GetLectureDialogs() == &g_installed->Lecture()) SetLectureDialogs(nullptr);
  SetLectureInfoPanelFactory({});
  RemoveFlowSheetDialogs();
  if (GetFlowCommandDialogs() == &g_installed->FlowCommands()) SetFlowCommandDialogs(nullptr);
  SetInputNameMaker({});
  // Must come last: the comparisons above need the object, and no registry may point to it once it
  // is gone.
  g_installed.reset();
}
