/*
 * Answers a flow's questions about its course from the file cache and the material manager. The
 * object keeps no state and fetches the managers in each call, so an answer reflects what they
 * hold at that moment. A page may come as a parsed DHtmlObjC or as another object offering
 * FlowPageFacts, and the screen methods try the two in that order.
 */
#include "flowfile/flowenv.h"

#include "flowfile/flwobj.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pagetitle.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

class ProgramEnv : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string& screen_id) override {
    FFileManagerC& cache = GetFileManager();
    auto control = cache.GetAs<DScnObjC>(kFileKindControl, screen_id);
    if (!control) return false;
    SCN_HEAD_INFO head;
    control->GetHeadInfo(head);
    // This status settles the answer without loading the page. Otherwise a page that cannot be had
    // fails both casts below and gives false.
    if (head.status == '2') return true;
    auto page = cache.Get(kFileKindPage, screen_id);
    if (const auto* html = dynamic_cast<const DHtmlObjC*>(page.get())) return html->FindPassForm() != nullptr;
    const auto* facts = dynamic_cast<const FlowPageFacts*>(page.get());
    return facts != nullptr && facts->HasPassForm();
  }

  bool SpecialPageExists(const std::string& flow_id, bool title) override {
    const std::string page_id = FFileManagerC::MakeSpecialPageId(flow_id, title);
    return !page_id.empty() && FFileManagerC::PageExists("", page_id);
  }

  std::string NewBranchId() override { return GetMaterialMan().NewId(2); }
  void AddBranchNumber(int number) override { GetMaterialMan().AddBranchNumber(number); }
  void NoteLinkedCourses(const StringList& course_ids) override { GetMaterialMan().WriteSucceedEntries(course_ids); }
  void MarkLinkedCoursesChanged() override { GetMaterialMan().MarkSucceedChanged(); }

  bool GetScreenTitle(const std::string& screen_id, std::string& title) override {
    FFileManagerC& cache = GetFileManager();
    // A page the cache does not hold yet is not parsed whole for its title alone when its head
    // has the plain shape; the full load below reports what cannot be read.
    if (cache.Find(kFileKindPage, screen_id) == nullptr && cache.HasKind(kFileKindPage) &&
        FFileManagerC::GetIdClass(screen_id) == 2) {
      const std::string relative = RelativeFileName(kFileKindPage, screen_id);
      const std::string folder = CurrentCourseFolder(cache.GetCourse());
      // Only the relative name is lowered; the folder keeps its case. When the short read fails,
      // control falls through to the full load.
      if (!relative.empty() && !folder.empty() && ReadPlainPageTitleOfFile(folder + ToLowerMb(relative), title))
        return true;
    }
    auto page = cache.Get(kFileKindPage, screen_id);
    if (const auto* html = dynamic_cast<const DHtmlObjC*>(page.get())) {
      title = html->GetTitle();
      return true;
    }
    const auto* facts = dynamic_cast<const FlowPageFacts*>(page.get());
    if (facts == nullptr) return false;
    title = facts->GetPageTitle();
    return true;
  }

  bool GetFlowTitle(const std::string& flow_id, std::string& title) override {
    auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
    if (!flow) return false;
    title = flow->GetTitle();
    return true;
  }
};

}  // namespace

FlowCourseEnv& ProgramFlowCourseEnv() {
  // Made on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static ProgramEnv env;
  return env;
}
