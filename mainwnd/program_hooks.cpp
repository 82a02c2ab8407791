#include "mainwnd/program_hooks.h"

#include <utility>

#include "content/richtext/labelwrapper.h"
#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/docbase.h"
#include "core/labelwrap.h"
#include "core/screengroups.h"
#include "core/viewcommands.h"
#include "course/course_checks.h"
#include "course/coursetreecommands.h"
#include "flow/coursejumps.h"
#include "flow/flowchart.h"
#include "flow/flowcommands.h"
#include "flow/partcopier.h"
#include "flow/screengroupinfo.h"
#include "flowfile/flowfilekind.h"
#include "course/sharedcommands.h"
#include "markup/guidance.h"
#include "markup/markup_services.h"
#include "markup/screenfiles/editor_services.h"
#include "markup/screenfiles/filekinds.h"
#include "screen/framekinds.h"
#include "screen/pagebackground.h"
#include "screen/scnpropdialogs.h"
#include "screen/scnproperties.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "mainwnd/templateeditor.h"
#include "wizard/mirntemplatesheet.h"
// The course test run and the page server it plays through.
#include "course/testrunserver.h"
#include "flow/testrun.h"
// The question-set wizard as the flowchart and the course tree reach it.
#include <memory>

#include "core/pathutil.h"
#include "core/pendingrequests.h"
#include "course/questionsetwizard.h"
#include "flow/flowdialogs.h"
#include "flowfile/flwobj.h"
#include "mainwnd/msghub.h"
#include "wizard/mirnwizardform.h"
// Find and replace.
#include "mainwnd/findreplace.h"
// The goals sheet of the course information sheet.
#include "course/course_info.h"
// The answer-area wizard of the screen view's insert command and the answer frames' mask editing.
#include "learning/answerwizard.h"
#include "screen/answerlayout.h"
// The flowchart commands' dialogs and the screens' rename dialog.
#include "core/scndialogs.h"
// The caret's format on its way to the text-format bar, and the desktop's resolution.
#include "content/richtext/textformatsink.h"
#include "core/winmsg.h"
#include "platform/display.h"
// The slots the GUI fills around these hooks.
#include "core/commandstate.h"
#include "core/progress.h"
#include "core/screenbranchcheck.h"
#include "course/course_commands.h"
#include "learning/lecturecode.h"
#include "markup/screenfiles/contentops.h"
#include "screen/appletframe.h"
#include "screen/illustlayout.h"
#include "screen/layoutrules.h"
#include "screen/medialayout.h"
#include "screen/textlayout.h"
#include "screen/webarealayout.h"

namespace {

constexpr int kCacheKinds[] = {kFileKindFlow, kFileKindControl, kFileKindPage, kFileKindMessage};

const char* KindHookName(int kind) {
  switch (kind) {
    case kFileKindFlow: return "flow file kind";
    case kFileKindControl: return "learning-control file kind";
    case kFileKindPage: return "page file kind";
    default: return "message file kind";
  }
}

// The page-background painter as installed here, marked with its installer so that teardown can
// tell it from a painter someone else installed meanwhile.
struct InstalledBackgroundPainter {
  PageBackgroundPainter painter;
  const void* owner = nullptr;
  bool operator()(platform::gfx::Dc& dc, const VRect& rect, const BACKGROUND_INFO& background,
                  const std::string& screen_folder) const {
    return painter(dc, rect, background, screen_folder);
  }
};

// The question-set template editor of the main window's item: the wizard's editor window, which
// the GUI installs.
class WizardTemplateEditor : public MirnTemplateEditorI {
 public:
  void RunTemplateEditor(platform::ui::OwnerWindow owner) override { RunMirnTemplateWindow(owner); }
};

// The question-set wizard of the course tree's dialogs: the wizard's window with the tree's
// request.
bool RunTreeQuestionSetWizard(const QUESTION_SET_REQUEST& request) {
  MirnWizardRequest wizard;
  wizard.default_goal_template = request.goalTemplate;
  wizard.default_question_template = request.questionTemplate;
  wizard.goal_template = request.goalTemplateCopy;
  wizard.question_template = request.questionTemplateCopy;
  wizard.template_folder = request.templateFolder;
  wizard.screen_group_path = request.flowPath;
  wizard.goals = request.goals;
  wizard.categories = request.categories;
  wizard.goal_labels = request.labelsA;
  wizard.category_labels = request.labelsB;
  return RunMirnWizardWindow(nullptr, wizard);
}

// The flowchart's "Mirn画面群": the main window's question-set insertion, which the course tree
// answers with its wizard; afterwards the values are those of the generated screen group.
bool RunFlowchartQuestionSet(const std::string& flow_id, QUESTION_SET_INPUT& values) {
  // The program's list of pending requests is its main window's message hub.
  auto* hub = dynamic_cast<MainMessageHubC*>(GetPendingRequests());
  if (hub == nullptr) return false;
  const std::string path = AddTrailingSeparator(values.folder) + flow_id;
  if (hub->InsertQuestionSetGroup(path, values.goals, values.categories, values.a_labels, values.b_labels) == 0)
    return false;
  const std::shared_ptr<DFlwObjC> made = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!made) return false;
  made->GetGoals(values.goals, values.categories);
  made->GetLabelLists(values.a_labels, values.b_labels);
  return true;
}

// The rich text's and the frames' reports of the caret's format, passed to the main window, whose
// text-format bar shows them.
class MainWindowTextFormatSink : public TextFormatSinkC {
 public:
  void ShowFont(int mask, const FONT_INFO& font) override {
    SendToMainWindow(UM_TXFORM_SHOW_FONT, static_cast<std::uintptr_t>(mask), AsLParam(&font));
  }
};

// Whether a slot whose setter hands back what it held holds something: taken out and put back at
// once (start-up and tests only, never while another thread reports through it).
template <typename Setter>
bool Holds(Setter set) {
  auto held = set({});
  const bool holds = static_cast<bool>(held);
  set(std::move(held));
  return holds;
}

}  // namespace

struct ProgramHooks::Parts {
  Parts() : access(GetMaterialMan(), GetFileManager()), services(GetAppEnv().GetIniPath()) {}

  MaterialCourseAccessC access;
  GuidanceReaderC reader;
  EditorMarkupServices services;
  SharedCommandsC commands;
  FlowScreenGroupInfoC screen_groups;
  PartCopier part_copier;
  RichTextLabelWrapperC label_wrapper;
  ClipboardI* clipboard = nullptr;
  bool live_views = false;
  WizardTemplateEditor template_editor;
  CourseTestRunC test_run;
  DFlowChartC::PageOpener previous_page_opener;
  // The flowchart's dialogs when nothing else provides them: the question-set wizard through the
  // runner below; every other dialog counts as cancelled.
  FlowDialogsI flow_dialogs;
  bool flow_dialogs_installed = false;
  ProgramFindWindowsC find_windows;
  // The screen view's frame-insert dialogs with the answer-area wizard; the dialogs found installed
  // before answer the message and applet inserts.
  AnswerInsertDialogsC answer_insert;
  bool answer_insert_installed = false;
  bool input_document_installed = false;
  MainWindowTextFormatSink text_format_sink;
  bool desktop_dpi = false;
  bool frame_kinds = false;
};

std::vector<GuiHookProbe>& GuiProbes() {
  static std::vector<GuiHookProbe> probes;
  return probes;
}

void SetGuiHookProbes(std::vector<GuiHookProbe> probes) { GuiProbes() = std::move(probes); }

std::vector<ProgramHookState> ListProgramHooks() {
  FFileManagerC& files = GetFileManager();
  std::vector<ProgramHookState> hooks = {
      {"course access", GetAppEnv().GetCourseAccess() != nullptr},
      {"file cache course", files.GetCourse() != nullptr},
      {"guideline reader", GetGuidanceReader() != nullptr},
      {"markup services", GetDefaultMarkupServices() != nullptr},
  };
  for (int kind : kCacheKinds) hooks.push_back({KindHookName(kind), files.HasKind(kind)});
  hooks.push_back({"course-jump collector", GetMaterialMan().HasCourseJumpCollector()});
  hooks.push_back({"view shared commands", GetViewSharedCommands() != nullptr});
  hooks.push_back({"screen-group titles", GetScreenGroupInfo() != nullptr});
  hooks.push_back({"clipboard", GetInstalledProgramClipboard() != nullptr});
  hooks.push_back({"older-format check", HasCourseFormatCheck()});
  hooks.push_back({"flow part copier", DFlowChartC::GetPartCopier() != nullptr});
  hooks.push_back({"screen properties editor", DDocBaseC::HasPropertiesEditor()});
  hooks.push_back({"choice label wrapper", GetLabelWrapper() != nullptr});
  hooks.push_back({"page background painter", HasPageBackgroundPainter()});
  hooks.push_back({"web-area live views", HasWebAreaLiveViewMaker()});
  hooks.push_back({"question-set template editor", GetMirnTemplateEditor() != nullptr});
  hooks.push_back({"course test run", GetFlowCourseTestRun() != nullptr});
  hooks.push_back({"test-run addresser", HasTestRunAddresser()});
  hooks.push_back({"test-run browser opener", DFlowChartC::HasPageOpener()});
  hooks.push_back({"question-set wizard of the flowchart", HasQuestionSetRunner() && GetFlowDialogs() != nullptr});
  hooks.push_back({"question-set wizard of the course tree", HasQuestionSetWizard()});
  // The learning design's dialogs come with the GUI (learning/gui), which installs them after these
  // hooks; they are listed so that a check of the running program covers them too.
  hooks.push_back({"screen property dialogs", GetScreenPropertyDialogs() != nullptr});
  hooks.push_back({"course tree dialogs", GetCourseTreeDialogs() != nullptr});
  hooks.push_back({"find and replace windows", GetFindWindows() != nullptr});
  // The goals and response categories sheet of the course information sheet, which the learning
  // design's dialogs install with the rest of the GUI.
  hooks.push_back({"course information goals sheet", GetCourseInfoDesignDialogs() != nullptr});
  // The wizard's pages come with the GUI (learning/gui), which installs them after these hooks.
  hooks.push_back({"answer-area wizard", GetFrameInsertDialogs() != nullptr && HasAnswerWizardPagesMaker()});
  hooks.push_back({"answer mask editing", HasInputDocumentMaker()});
  // The flowchart commands' dialogs and the screens' rename dialog come with the learning design's
  // dialogs too.
  hooks.push_back({"flowchart command dialogs", GetFlowCommandDialogs() != nullptr});
  hooks.push_back({"screen rename dialog", HasInputNameMaker()});
  // The message-area and applet file dialogs of the screen view's inserts come with the GUI, which
  // installs them before these hooks so that the answer-area wizard's dialogs pass on to them.
  FrameInsertDialogsI* insert_dialogs = GetFrameInsertDialogs();
  if (auto* answer = dynamic_cast<AnswerInsertDialogsC*>(insert_dialogs)) insert_dialogs = answer->GetNext();
  hooks.push_back({"message and applet insert dialogs", insert_dialogs != nullptr});
  hooks.push_back({"text-format sink", GetTextFormatSink() != nullptr});
  hooks.push_back({"frame kinds", FrameKindsRegistered()});
  hooks.push_back({"desktop resolution", platform::DesktopDpiYReported()});
  // What the GUI installs around these hooks: the main window's side of the messages, progress and
  // command states, and the dialogs and windows the lower layers open.
  hooks.push_back({"main window target", GetMainWindowTarget() != nullptr});
  hooks.push_back({"posted-message wakeup", Holds(&SetPostWakeup)});
  hooks.push_back({"pending requests", GetPendingRequests() != nullptr});
  hooks.push_back({"progress window", Holds(&SetProgressWindow)});
  hooks.push_back({"command-state rules", Holds(&SetCommandStateHandler)});
  hooks.push_back({"screen branch check", GetScreenBranchCheck() != nullptr});
  hooks.push_back({"course dialogs", GetCourseDialogFactory() != nullptr});
  hooks.push_back({"content dialogs", GetContentDialogs() != nullptr});
  hooks.push_back({"screen-template save dialog", HasTemplateSaveMaker()});
  hooks.push_back({"screen dialogs", GetScreenDialogs() != nullptr});
  hooks.push_back({"question-set wizard window", HasMirnWizardWindow()});
  hooks.push_back({"question-set template window", Holds(&SetMirnTemplateWindow)});
  hooks.push_back({"find windows on screen", Holds(&SetFindWindowsOnScreen)});
  hooks.push_back({"applet dialog", Holds(&SetAppletDialogMaker)});
  hooks.push_back({"web-area dialog", Holds(&SetWebAreaDialogMaker)});
  hooks.push_back({"frame rectangle dialog", Holds(&SetFrameRectDialogMaker)});
  hooks.push_back({"answer frame dialogs", GetAnswerDialogs() != nullptr});
  hooks.push_back({"drawing frame dialogs", GetIllustDialogs() != nullptr});
  hooks.push_back({"media frame dialogs", GetMediaLayoutDialogs() != nullptr});
  hooks.push_back({"layout menus", GetLayoutMenus() != nullptr});
  hooks.push_back({"curriculum code dialogs", GetLectureDialogs() != nullptr});
  hooks.push_back({"test-run options dialog", Holds(&SetTestRunOptionsDialog)});
  for (const GuiHookProbe& probe : GuiProbes()) hooks.push_back({probe.name, probe.installed && probe.installed()});
  return hooks;
}

ProgramHooks::ProgramHooks(ClipboardI* clipboard, PageBackgroundPainter backgroundPainter,
                           WebAreaLiveViewMaker live_views, int desktopDpiY)
    : parts_(std::make_unique<Parts>()) {
  MaterialManC& course = GetMaterialMan();
  FFileManagerC& files = GetFileManager();
  GetAppEnv().SetCourseAccess(&parts_->access);
  files.SetCourse(&course);
  SetGuidanceReader(&parts_->reader);
  SetDefaultMarkupServices(&parts_->services);
  RegisterFlowFileKind(files);
  RegisterScreenFileKinds(files);
  course.SetCourseJumpCollector([](StringList& ids) {
    MaterialManC& manager = GetMaterialMan();
    if (CollectCourseJumpIds(GetFileManager(), manager.GetCourseFolderPath(), ids)) return;
    // A screen group that could not be read may hold any of the jumps: none is pruned.
    for (const SUCCEED_INFO& entry : manager.SucceedEntries()) ids.push_back(entry.key);
  });
  SetViewSharedCommands(&parts_->commands);
  SetScreenGroupInfo(&parts_->screen_groups);
  // The course jumps of the flowcharts check the format of the course they link to; the course
  // code sits above the flow code, so it is handed down here.
  SetCourseFormatCheck([](const std::string& cap) { return CheckOldCourseFormat(cap); });
  DFlowChartC::SetPartCopier(&parts_->part_copier);
  // The documents' base sits below the screen documents; the screen property editing that both
  // kinds of document open is handed down here.
  DDocBaseC::SetPropertiesEditor(&EditScreenPropertiesFromDocument);
  // The question-set writer sits below the rich text; the wrapping of its choice labels is handed
  // down here.
  SetLabelWrapper(&parts_->label_wrapper);
  parts_->clipboard = clipboard;
  if (clipboard != nullptr) SetProgramClipboard(clipboard);
  // The screen model paints no pictures itself; the GUI hands down the background dialog's painter.
  if (backgroundPainter)
    SetPageBackgroundPainter(InstalledBackgroundPainter{std::move(backgroundPainter), parts_.get()});
  // The screen model sits below the window layer; the hosted browser that shows a web-area
  // frame's page inside the screen view is handed down here.
  if (live_views) {
    SetWebAreaLiveViewMaker(std::move(live_views));
    parts_->live_views = true;
  }
  // The main window's item "Mirnテンプレートの編集" runs the wizard's template editor.
  SetMirnTemplateEditor(&parts_->template_editor);
  // The flowchart's test run sits below the course session; the run and the server through which
  // the browser plays the course are handed down here.
  SetFlowCourseTestRun(&parts_->test_run);
  SetTestRunAddresser([](const std::string& course_folder, const std::string& name) {
    return GetTestRunServer().AddressOf(course_folder, name);
  });
  // The browser is shown the address through a page of this user's, never on a command line.
  parts_->previous_page_opener =
      DFlowChartC::SetPageOpener([](const std::string& address) { return GetTestRunServer().OpenInBrowser(address); });
  // The question-set wizard sits above the flowchart and the course tree; its window comes from
  // the GUI (SetMirnWizardWindow, wizard/mirnwizardform.h).
  SetQuestionSetWizard(&RunTreeQuestionSetWizard);
  SetQuestionSetRunner(&RunFlowchartQuestionSet);
  if (GetFlowDialogs() == nullptr) {
    SetFlowDialogs(&parts_->flow_dialogs);
    parts_->flow_dialogs_installed = true;
  }
  // Find and replace runs its dialog and progress window through the program's find windows,
  // which show the ones the GUI registers.
  SetFindWindows(&parts_->find_windows);
  // The screen model sits below the learning design: the answer-area wizard that the insert
  // command runs and the mask editing of an answer frame are handed down here.
  parts_->answer_insert.SetNext(SetFrameInsertDialogs(&parts_->answer_insert));
  parts_->answer_insert_installed = true;
  if (!HasInputDocumentMaker()) {
    SetInputDocumentMaker(&MakeMaskedTextDialog);
    parts_->input_document_installed = true;
  }
  // The rich text sits below the main window: the caret's format reaches the text-format bar
  // through the sink installed here.
  SetTextFormatSink(&parts_->text_format_sink);
  // The page reader and the insert commands build a screen's frames through the kinds' makers.
  if (!FrameKindsRegistered()) {
    RegisterFrameKinds();
    parts_->frame_kinds = true;
  }
  if (desktopDpiY > 0) {
    platform::SetDesktopDpiY(desktopDpiY);
    parts_->desktop_dpi = true;
  }
}

ProgramHooks::~ProgramHooks() {
  MaterialManC& course = GetMaterialMan();
  FFileManagerC& files = GetFileManager();
  if (parts_->desktop_dpi) platform::ForgetDesktopDpiY();
  if (parts_->frame_kinds) UnregisterFrameKinds();
  if (GetTextFormatSink() == &parts_->text_format_sink) SetTextFormatSink(nullptr);
  if (parts_->input_document_installed) SetInputDocumentMaker({});
  if (parts_->answer_insert_installed && GetFrameInsertDialogs() == &parts_->answer_insert)
    SetFrameInsertDialogs(parts_->answer_insert.GetNext());
  if (parts_->flow_dialogs_installed && GetFlowDialogs() == &parts_->flow_dialogs) SetFlowDialogs(nullptr);
  SetQuestionSetRunner({});
  SetQuestionSetWizard({});
  if (GetFindWindows() == &parts_->find_windows) SetFindWindows(nullptr);
  PageBackgroundPainter painter = SetPageBackgroundPainter({});
  const auto* ours = painter.target<InstalledBackgroundPainter>();
  if (painter && (ours == nullptr || ours->owner != parts_.get())) SetPageBackgroundPainter(std::move(painter));
  if (parts_->live_views) SetWebAreaLiveViewMaker({});
  if (GetMirnTemplateEditor() == &parts_->template_editor) SetMirnTemplateEditor(nullptr);
  // At exit no browser is served any longer.
  SetTestRunAddresser({});
  DFlowChartC::SetPageOpener(std::move(parts_->previous_page_opener));
  GetTestRunServer().Stop();
  if (GetFlowCourseTestRun() == &parts_->test_run) SetFlowCourseTestRun(nullptr);
  if (parts_->clipboard != nullptr && GetInstalledProgramClipboard() == parts_->clipboard) SetProgramClipboard(nullptr);
  if (GetLabelWrapper() == &parts_->label_wrapper) SetLabelWrapper(nullptr);
  if (DFlowChartC::GetPartCopier() == &parts_->part_copier) DFlowChartC::SetPartCopier(nullptr);
  DDocBaseC::SetPropertiesEditor({});
  SetCourseFormatCheck({});
  if (GetScreenGroupInfo() == &parts_->screen_groups) SetScreenGroupInfo(nullptr);
  if (GetViewSharedCommands() == &parts_->commands) SetViewSharedCommands(nullptr);
  course.SetCourseJumpCollector({});
  for (int kind : kCacheKinds) files.RegisterKind(kind, {});
  if (GetDefaultMarkupServices() == &parts_->services) SetDefaultMarkupServices(nullptr);
  if (GetGuidanceReader() == &parts_->reader) SetGuidanceReader(nullptr);
  if (files.GetCourse() == &course) files.SetCourse(nullptr);
  if (GetAppEnv().GetCourseAccess() == &parts_->access) GetAppEnv().SetCourseAccess(nullptr);
}

std::unique_ptr<ProgramHooks> InstallProgramHooks(ClipboardI* clipboard, PageBackgroundPainter backgroundPainter,
                                                  WebAreaLiveViewMaker live_views, int desktopDpiY) {
  return std::unique_ptr<ProgramHooks>(
      new ProgramHooks(clipboard, std::move(backgroundPainter), std::move(live_views), desktopDpiY));
}
