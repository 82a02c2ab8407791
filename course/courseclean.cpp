/*
 * Compares the course tree with the course folder on disk and, once the author confirms, deletes
 * the screen groups and screens that the tree lacks. Run drives the whole command and keeps its
 * findings in lists_: the tree's ids go in first, because BuildCourseCleanUpLists measures the
 * folder's entries against them. The screens still in use are tidied before anything is deleted,
 * and that pass also collects the references which ListUnusedCourseFiles later needs to tell used
 * material from unused. Cached objects and open views of the doomed ids are closed before their
 * files go.
 */
#include "course/courseclean.h"

#include <algorithm>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace ui = platform::ui;
using platform::text::Sjis;

namespace {

// The Japanese texts go through Sjis before they reach a window or message box.
constexpr char kProgressCaption[] = "教材のクリーンアップ";
constexpr char kDeletingText[] = "未使用マテリアルの削除";
constexpr char kUnusedQuestion[] = "未使用ファイルが見つかりました。表示しますか？";
constexpr char kUnusedFileName[] = "unusedfile.txt";
// Ends with a separator, so an id can be appended directly.
constexpr char kTemplateFolder[] = "mirntemplate\\";
// Steps of the progress beside one per tree screen.
constexpr int kExtraProgressSteps = 24;

bool ContainsNoCase(const StringList& list, const std::string& text) {
  return FindStringInArray(list, text, true) >= 0;
}

// The empty text is refused explicitly, because all_of over nothing would be true.
bool IsDigits(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Clears just the five result lists. The two tree lists are input: left empty, they would make
// every flow file and screen folder count as unused.
bool BuildCourseCleanUpLists(const std::string& courseFolder, COURSE_CLEANUP_LISTS& lists) {
  lists.flowFiles.clear();
  lists.screenFolders.clear();
  lists.otherFolders.clear();
  lists.unusedGroups.clear();
  lists.unusedScreens.clear();
  FolderEntryList entries;
  // The pattern is appended as it stands, so courseFolder must end with a separator.
  if (!FindEntries(courseFolder + "*.*", entries)) return false;
  for (const FOLDER_ENTRY& entry : entries) {
    if (entry.folder) {
      // A folder that fails all three name tests can still be searched for unused files, but is
      // never put forward for deletion.
      const bool screen = FFileManagerC::IsScreenId(entry.name) || FFileManagerC::IsTitlePageId(entry.name) ||
                          FFileManagerC::IsEndingPageId(entry.name);
      (screen ? lists.screenFolders : lists.otherFolders).push_back(entry.name);
    } else if (EqualsNoCaseMb(GetPathExtension(entry.name), "flw")) {
      // The extension is dropped so that the name compares with a tree id: "G0000012.flw" is kept
      // as "G0000012", and Run adds ".flw" again to delete it.
      lists.flowFiles.push_back(GetPathFileName(entry.name, false));
    }
  }
  // With flow files "g0000001" and "G0000002" and a tree holding "G0000001", only "G0000002" is
  // unused.
  for (const std::string& title : lists.flowFiles)
    if (!ContainsNoCase(lists.treeGroups, title)) lists.unusedGroups.push_back(title);
  for (const std::string& name : lists.screenFolders)
    if (!ContainsNoCase(lists.treeScreens, name)) lists.unusedScreens.push_back(name);
  return true;
}

StringList ListUnusedCourseFiles(const std::string& courseFolder, const StringList& otherFolders,
                                 StringList references) {
  // Byte order, so that the binary search below finds exact names.
  std::sort(references.begin(), references.end());
  references.erase(std::unique(references.begin(), references.end()), references.end());
  StringList lines;
  for (const std::string& folder : otherFolders) {
    StringList files;
    // Passing the folder as prefix gives names such as "common\Img\A.PNG", the same form as the
    // references.
    ListFolderFilesRelative(courseFolder + folder, files, folder);
    // Only the lookup uses lower case ("common\img\a.png"); the reported line keeps the spelling
    // found on disk.
    for (const std::string& name : files)
      if (!std::binary_search(references.begin(), references.end(), ToLowerMb(name)))
        lines.push_back(courseFolder + name + "\n");
  }
  return lines;
}

// The id comes from a file name on disk and decides whether a folder tree is deleted, hence the
// strict form: "G0000012" passes, "G000012" is too short and "G00000x2" has a letter among its
// digits.
bool IsTemplateFolderId(const std::string& id) {
  if (id.size() != 8) return false;
  const char first = id[0];
  const bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
  return letter && IsDigits(id.substr(1));
}

void ListCleanUpTitles(FFileManagerC& cache, const StringList& groupIds, const StringList& screenIds,
                       StringList& groupTitles, StringList& screenTitles) {
  groupTitles.clear();
  screenTitles.clear();
  auto add = [&cache](int kind, const std::string& id, StringList& titles) {
    // Must be asked before GetAs, which may load the object and so hide that it was absent.
    const bool wasCached = cache.Find(kind, id) != nullptr;
    std::string title = id;
    if (kind == kFileKindFlow) {
      if (auto flow = cache.GetAs<DFlwObjC>(kind, id)) title = flow->GetTitle();
    } else if (auto page = cache.GetAs<DHtmlObjC>(kind, id)) {
      title = page->GetTitle();
    }
    // Nothing else of these ids is cached (they are no part of the tree), so closing the id drops
    // only what was loaded here.
    if (!wasCached) cache.CloseId(id);
    // Ids that share a title give one line, so there can be fewer titles than deletions.
    AddStringUnique(titles, title, true);
  };
  for (const std::string& id : groupIds) add(kFileKindFlow, id, groupTitles);
  for (const std::string& id : screenIds) add(kFileKindPage, id, screenTitles);
  SortStringArray(groupTitles);
  SortStringArray(screenTitles);
}

CourseCleanUpC::CourseCleanUpC(CourseViewsI& hub, MessageTargetI& window, CourseCleanUpHostI& host,
                               FFileManagerC* cache)
    : hub_(hub), window_(window), host_(host), cache_(cache) {}

// The program's cache is looked up at each use, not fixed at construction.
FFileManagerC& CourseCleanUpC::Cache() { return cache_ ? *cache_ : GetFileManager(); }

std::intptr_t CourseCleanUpC::Send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  return window_.SendMessage(message, wparam, lparam);
}

CourseCleanUpEnd CourseCleanUpC::Run() {
  // Starts from empty lists, since the host appends to treeGroups and a second run would otherwise
  // keep old ids.
  lists_ = COURSE_CLEANUP_LISTS{};
  if (Send(UM_SAVE_PROJECT) == 0) return CourseCleanUpEnd::kNotSaved;
  const std::string course = GetAppEnv().GetPath(4);
  if (course.empty()) return CourseCleanUpEnd::kNoCourse;

  host_.GetTreeScreenGroups(lists_.treeGroups);
  Send(UM_GET_SCREEN_LIST, AsWParam(&lists_.treeScreens));
  if (!BuildCourseCleanUpLists(course, lists_)) return CourseCleanUpEnd::kUnreadable;
  if (!host_.ConfirmDeletion(lists_.unusedGroups, lists_.unusedScreens)) return CourseCleanUpEnd::kCancelled;

  const std::string caption = Sjis(kProgressCaption);
  // With 10 screens the range is 34: the loop below takes 10 single steps, and the jump to 100
  // percent after the deletions covers the other 24.
  Send(UM_PROGRESS_BEGIN, static_cast<std::uintptr_t>(lists_.treeScreens.size()) + kExtraProgressSteps,
       AsLParam(caption.c_str()));
  StringList references;
  for (const std::string& id : lists_.treeScreens) {
    Send(UM_PROGRESS_TEXT, AsWParam(id.c_str()));
    StringList outside;
    CleanScreenFolder(Cache(), id, false, &outside);
    // Screens may share a file; the duplicates are removed later, in ListUnusedCourseFiles.
    references.insert(references.end(), outside.begin(), outside.end());
    Send(UM_PROGRESS_STEP, PROGRESS_STEP_IT, 0);
  }

  const std::string deleting = Sjis(kDeletingText);
  Send(UM_PROGRESS_TEXT, AsWParam(deleting.c_str()));
  for (const std::string& id : lists_.unusedGroups) Cache().CloseId(id);
  for (const std::string& id : lists_.unusedScreens) Cache().CloseId(id);
  host_.RefreshCodeIndex();
  // A view's document key may name a group or a screen, so both kinds are closed in one walk.
  StringList unused = lists_.unusedGroups;
  unused.insert(unused.end(), lists_.unusedScreens.begin(), lists_.unusedScreens.end());
  CloseViewsOf(unused);

  // Names come from the course folder's own entries: each is one name inside it.
  for (const std::string& id : lists_.unusedGroups) {
    platform::fs::RemoveFile(course + id + ".flw");
    // The question-set templates of the screen group go with it; only a folder named by a real id.
    if (IsTemplateFolderId(id) && FolderExists(course + kTemplateFolder + id))
      DeleteFolderTree(course + kTemplateFolder + id + "\\");
  }
  // These names passed one of the three screen name tests, so no other subfolder is deleted here.
  for (const std::string& id : lists_.unusedScreens) DeleteFolderTree(course + id + "\\");

  Send(UM_BROADCAST_TO_VIEWS, UM_VIEW_AFTER_CLEANUP, 1);
  Send(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 100);
  Send(UM_PROGRESS_END);

  if (!lists_.otherFolders.empty() && EqualsNoCaseMb(GetAppEnv().GetIniString("System", "UnusedCheck"), "ON")) {
    const CourseCleanUpEnd end = ReportUnusedFiles(course, references);
    // kFinished here means nothing unused was found, so the closing message follows; the other
    // results have already shown a box of their own.
    if (end != CourseCleanUpEnd::kFinished) return end;
  }
  ShowMessage("MID_CleanUp_finish", nullptr, host_.Owner());
  return CourseCleanUpEnd::kFinished;
}

void CourseCleanUpC::CloseViewsOf(const StringList& ids) {
  // A closing view leaves the hub's list: walk a copy, and ask only the views still registered.
  const std::vector<ViewTargetI*> views = hub_.Views();
  for (ViewTargetI* view : views) {
    const auto& now = hub_.Views();
    if (std::find(now.begin(), now.end(), view) == now.end()) continue;
    // A local copy, so the text passed with the message stays valid while the view closes.
    const std::string key = view->GetDocumentKey();
    if (ContainsNoCase(ids, key)) view->SendMessage(UM_VIEW_CLOSE_DOCUMENT, AsWParam(key.c_str()), 0);
  }
}

CourseCleanUpEnd CourseCleanUpC::ReportUnusedFiles(const std::string& courseFolder, const StringList& references) {
  const StringList lines = ListUnusedCourseFiles(courseFolder, lists_.otherFolders, references);
  // Without unused files no report is written, and an earlier one is left as it is.
  if (lines.empty()) return CourseCleanUpEnd::kFinished;
  // The report lies directly in the course folder, outside the subfolders searched, so it never
  // lists itself.
  const std::string path = courseFolder + kUnusedFileName;
  if (WriteTextLines(path, lines) != 0) {
    ui::CurrentMessageUi().ShowBox("Veltrin", platform::fs::LastError().text, ui::MB_OK | ui::MB_ICONEXCLAMATION,
                                   host_.Owner());
    return CourseCleanUpEnd::kReportFailed;
  }
  if (ui::CurrentMessageUi().ShowBox("Veltrin", Sjis(kUnusedQuestion), ui::MB_YESNO | ui::MB_ICONINFORMATION,
                                     host_.Owner()) == ui::IDYES)
    host_.OpenFile(path);
  // Returned whether or not the author chose to open the report.
  return CourseCleanUpEnd::kUnusedFilesReported;
}
