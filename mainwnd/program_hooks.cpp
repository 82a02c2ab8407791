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
#include "screen/pagebackground.h"
#include "screen/scnproperties.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "mainwnd/templateeditor.h"
#include "wizard/mirntemplatesheet.h"
// The course test run and the page server it plays through.
#include "course/testrunserver.h"
#include "flow/testrun.h"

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
};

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
  return hooks;
}

ProgramHooks::ProgramHooks(ClipboardI* clipboard, PageBackgroundPainter backgroundPainter,
                           WebAreaLiveViewMaker live_views)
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
}

ProgramHooks::~ProgramHooks() {
  MaterialManC& course = GetMaterialMan();
  FFileManagerC& files = GetFileManager();
  PageBackgroundPainter painter = SetPageBackgroundPainter({});
  const auto* ours = painter.target<InstalledBackgroundPainter>();
  if (painter && (ours == nullptr || ours->owner != parts_.get())) SetPageBackgroundPainter(std::move(painter));
  if (parts_->live_views) SetWebAreaLiveViewMaker({});
  if (GetMirnTemplateEditor() == &parts_->template_editor) SetMirnTemplateEditor(nullptr);
  // At exit no browser is served any longer.
  SetTestRunAddresser({});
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
                                                  WebAreaLiveViewMaker live_views) {
  return std::unique_ptr<ProgramHooks>(
      new ProgramHooks(clipboard, std::move(backgroundPainter), std::move(live_views)));
}
