#include "markup/screenfiles/screenupkeep.h"

#include <algorithm>

#include "core/strutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "storage/fileacc.h"
#include "storage/screenfolder.h"

namespace {

// The 1-based position of `number` in `order`, 0 when it is not there.
int PositionIn(const std::vector<int>& order, int number) {
  const auto it = std::find(order.begin(), order.end(), number);
  return it == order.end() ? 0 : static_cast<int>(it - order.begin()) + 1;
}

int RenumberGoal(const std::vector<int>& goal_order, int goal) {
  return goal > 0 ? PositionIn(goal_order, goal) : goal;
}

// The start or end page of a screen group.
bool IsSpecialPageId(const std::string& id) {
  return FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id);
}

}  // namespace

int ScreenNumberOfId(const std::string& id) {
  if (IsSpecialPageId(id)) return 0;
  int number = 0;
  if (!ParseFixedPoint(MidChars(ToUpperMb(id), 1), number, 0)) return 1;
  return number;
}

bool CreateScreenControlFile(const std::string& id, std::string* path_out) {
  DScnObjC scn;
  scn.SetId(id);
  if (path_out != nullptr) *path_out = scn.GetFileName(true);

  SCN_HEAD_INFO head;
  head.kind = 0;
  head.code = "jp000000000000";
  head.low_value = 0;
  head.high_value = 0;
  head.value3 = 0;
  head.value4 = 0;
  head.status = '1';
  scn.SetHeadInfo(head);

  SCN_FRAME_INFO frame;
  frame.head_value = ScreenNumberOfId(id);
  frame.answer_count = 0;
  frame.resume_allowed = 1;
  frame.attribute = ' ';
  frame.attempts = 1;
  frame.lock_time = 0;
  frame.wait_time = 0;
  frame.display_time = 0;
  frame.free_text.clear();
  frame.level1 = 0;
  frame.level2 = 0;
  frame.pd_flag = 0;
  scn.SetFrameInfo(frame);
  return scn.Save();
}

int CategoryPositionOfFlag(char flag) {
  if (flag >= '1' && flag <= '9') return flag - '0';
  if (flag == '0') return 10;
  if (flag >= 'a' && flag <= 'f') return flag - 'a' + 11;
  return 0;
}

char CategoryFlagOfPosition(int position) {
  if (position >= 1 && position <= 9) return static_cast<char>('0' + position);
  if (position == 10) return '0';
  if (position >= 11 && position <= 16) return static_cast<char>('a' + position - 11);
  return 'x';
}

void RenumberGoalsAndCategories(FFileManagerC& cache, const std::string& id, const std::vector<int>& goal_order,
                                const std::vector<int>& category_order) {
  if (IsSpecialPageId(id)) return;
  const std::shared_ptr<DScnObjC> scn = cache.GetAs<DScnObjC>(kFileKindControl, id);
  if (!scn) return;

  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  scn->GetAnswers(columns, click);
  const auto renumber = [&](FDScnAnswerC& column) {
    ANS_FORMAT* format = column.FormatPtr();
    format->goal_a = RenumberGoal(goal_order, format->goal_a);
    format->goal_b = RenumberGoal(goal_order, format->goal_b);
    FDScnExpAnssC* expected = column.GetExpectedList();
    for (int i = 0; i < expected->GetCount(); ++i) {
      EXPANS_ITEM item;
      expected->GetAt(i, &item);
      const int old_position = CategoryPositionOfFlag(item.flag1);
      if (old_position == 0) continue;
      item.flag1 = CategoryFlagOfPosition(PositionIn(category_order, old_position));
      expected->SetAt(i, item);
    }
  };
  for (int i = 0; i < columns.GetCount(); ++i) renumber(*columns.GetAt(i));
  if (click) renumber(*click);
  scn->SetAnswers(&columns, click.get());
}

namespace {

// Appends what the page saved on disk refers to, in the course of the cache the page came from.
// True when there is no saved page or its references were listed; false when it exists but cannot
// be read.
bool AddSavedPageReferences(const FFileManagerC& cache, const std::string& id, StringList& referenced) {
  DHtmlObjC saved;
  saved.SetCourse(cache.GetCourse());
  saved.SetId(id);
  if (!saved.Exists()) return true;
  StringList more;
  if (!saved.Load() || !saved.GetML()->ListReferencedFiles(more, id)) return false;
  referenced.insert(referenced.end(), more.begin(), more.end());
  return true;
}

}  // namespace

void CleanScreenFolder(FFileManagerC& cache, const std::string& id, bool guidance, StringList* other_folders) {
  if (other_folders != nullptr) other_folders->clear();
  const bool page_was_cached = cache.Find(kFileKindPage, id) != nullptr;
  const bool control_was_cached = cache.Find(kFileKindControl, id) != nullptr;
  const std::shared_ptr<DHtmlObjC> page = cache.GetAs<DHtmlObjC>(kFileKindPage, id);
  if (!page) return;

  bool keep_guidance = true;
  if (guidance && !IsSpecialPageId(id)) {
    const std::shared_ptr<DScnObjC> scn = cache.GetAs<DScnObjC>(kFileKindControl, id);
    SCN_HEAD_INFO head;
    if (scn) scn->GetHeadInfo(head);
    if (scn && head.status != '2') {
      keep_guidance = false;
    } else {
      keep_guidance = page->FindPassForm() == nullptr;
    }
  }

  StringList referenced;
  bool listed = page->GetML()->ListReferencedFiles(referenced, id);
  // A cached page may hold edits that are never saved; whatever the saved page uses stays. A page
  // just saved and not changed since, on disk or in memory, refers to what its tree refers to: it
  // is not read again.
  if (listed && page_was_cached && !page->IsAsSaved()) listed = AddSavedPageReferences(cache, id, referenced);
  if (listed) {
    CleanScreenFolderFiles(page->GetPageFolder(), CurrentCourseFolder(cache.GetCourse()), referenced, keep_guidance);
  }
  if (other_folders != nullptr && listed) ListOtherFolderReferences(referenced, *other_folders);

  // Closing an id saves and drops every object of it, so it is done only when nothing of the
  // screen was loaded before: a page open in an editor keeps its unsaved edits in the cache.
  if (!page_was_cached && !control_was_cached) cache.CloseId(id);
}
