#include "flow/coursejumps.h"

#include <memory>

#include "core/pathutil.h"
#include "flowfile/flwobj.h"

namespace {

// The course around a flow read only for its items: it registers and hands out nothing, so that
// reading leaves the course manager as it was.
class ReadOnlyCourseEnv : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  std::string NewBranchId() override { return ""; }
  void AddBranchNumber(int) override {}
  void NoteLinkedCourses(const StringList&) override {}
  void MarkLinkedCoursesChanged() override {}
  bool GetScreenTitle(const std::string&, std::string&) override { return false; }
  bool GetFlowTitle(const std::string&, std::string&) override { return false; }
};

void AppendCourseJumps(const DFlwObjC& flow, StringList& ids) {
  // A fresh read is listed from its read model, which the list leaves as it is.
  if (const FlowReadModel* read = flow.ReadModel()) {
    for (std::size_t x = 0; x < read->ItemCount(); ++x) {
      const FlowReadModel::Item& item = read->ItemAt(x);
      if (item.kind == kFlowCourse) ids.push_back(ToUpperMb(read->View(item.name)));
    }
    return;
  }
  FlowIdList items;
  flow.DataMan().GetItemIds(items);
  for (std::uint32_t item_id : items) {
    const DDSuperC* item = flow.DataMan().GetItem(item_id);
    if (item != nullptr && item->GetKind() == kFlowCourse) ids.push_back(ToUpperMb(item->GetName()));
  }
}

}  // namespace

bool CollectCourseJumpIds(FFileManagerC& cache, const std::string& course_folder, StringList& ids) {
  ids.clear();
  if (course_folder.empty()) return false;
  FolderEntryList entries;
  if (!FindEntries(course_folder + "*.flw", entries)) return false;
  ReadOnlyCourseEnv quiet;
  bool complete = true;
  for (const FOLDER_ENTRY& entry : entries) {
    if (entry.folder != 0) continue;
    const std::string id = GetPathFileName(entry.name, false);
    if (FFileManagerC::GetIdClass(id) != 5) continue;
    if (const auto cached = std::dynamic_pointer_cast<DFlwObjC>(cache.Find(kFileKindFlow, id))) {
      AppendCourseJumps(*cached, ids);
      continue;
    }
    DFlwObjC flow;
    flow.SetCourseEnv(&quiet);
    flow.SetFullPath(course_folder + entry.name);
    if (flow.Load()) {
      AppendCourseJumps(flow, ids);
    } else {
      complete = false;
    }
  }
  return complete;
}
