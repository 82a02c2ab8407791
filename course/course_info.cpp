/*
 * Reads the properties of a course for its information page and writes them back. Load fills the
 * page from course.cap, outline.txt, the control templates and the main flow, and has to run
 * before the other page methods, which rely on the path and values it keeps. EditGoals changes
 * only the page's copy of the goals, categories and labels. Save then writes the header, copies a
 * newly chosen template, writes the outline, hands the goals to the flow and notifies the main
 * window, in that order. The free functions do the single steps and keep no state except the
 * installed dialogs.
 */
#include "course/course_info.h"

#include <cerrno>
#include <cstdio>

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/winmsg.h"
#include "course/courselists.h"
#include "course/new_course.h"
#include "flowfile/flwobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

using platform::text::Sjis;

constexpr int kTabWidth = 4;

CourseInfoDesignDialogsI* g_design_dialogs = nullptr;

std::string CapValue(const std::string& cap, const char* key) { return GetIniString("COMMON", key, "", cap); }

// Decides in OpenMainFlow whether the flow comes from the file manager or from disk. With no
// course open the current folder is empty and the answer is false.
bool IsOpenCourse(const std::string& cap) {
  const std::string current = GetMaterialMan().GetCourseFolder();
  return !current.empty() && EqualsNoCaseMb(cap, current);
}

// Copies the entries of `source` into `target` (made when missing), folders with their contents,
// each file replacing one of the same name, under the rules of every folder copy (no link out of
// the source followed, none in the target written through). Goes on after a failure and reports it
// at the end, silently: the caller names the folder once.
bool CopyEntries(const std::string& source, const std::string& target) {
  TreeCopyReport report;
  return CopyFolderTree(source + "\\*.*", target, nullptr, 0, nullptr, false, {}, &report);
}

// Positions count from 1, so three items give 1, 2, 3 and none gives an empty order.
std::vector<unsigned> IdentityOrder(std::size_t count) {
  std::vector<unsigned> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = static_cast<unsigned>(i + 1);
  return order;
}

}  // namespace

// A missing key gives an empty string, so these values alone do not tell an absent entry from an
// empty one.
void ReadCourseInfoValues(const std::string& cap, COURSE_INFO_VALUES& values) {
  values.course = CapValue(cap, "COURSE");
  values.time = CapValue(cap, "TIME");
  values.edition = CapValue(cap, "EDITION");
  values.screen = CapValue(cap, "SCREEN");
  values.organisation = CapValue(cap, "ORGANNAME");
  values.organisation_id = CapValue(cap, "ORGANID");
  values.author = CapValue(cap, "AUTHOR");
  values.created = CapValue(cap, "PREPARATIONDAY");
  values.renewed = CapValue(cap, "RENEWALDAY");
  values.control = CapValue(cap, "CONTROL");
  values.view = CapValue(cap, "VIEW");
}

std::string ExpandTabs(const std::string& line) {
  std::string out;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size();) {
    const int size = CharSizeAt(line, i);
    if (line[i] == '\t') {
      // A tab fills up to the next multiple of four columns: after "ab" it adds 2 blanks, after
      // "abcd" a full 4.
      const std::size_t blanks = kTabWidth - columns % kTabWidth;
      out.append(blanks, ' ');
      columns += blanks;
    } else {
      out.append(line, i, static_cast<std::size_t>(size));
      // A double-byte character counts as two columns, as wide as it is in a fixed-pitch font.
      // Moving on by whole characters also keeps a trail byte from being tested as a tab.
      columns += static_cast<std::size_t>(size);
    }
    i += static_cast<std::size_t>(size);
  }
  return out;
}

std::string ReadCourseOutline(const std::string& cap) {
  StringList lines;
  // An outline that cannot be read, for instance because the course has none, counts as empty and
  // raises no message.
  if (ReadTextLines(GetPathFolder(cap) + "outline.txt", lines, false) != 0) return "";
  std::string summary;
  // Each line gets a line feed, the last one too: the lines "a" and "b" become "a\nb\n".
  for (const std::string& line : lines) summary += ExpandTabs(line) + "\n";
  return summary;
}

bool WriteCourseOutline(const std::string& course_folder, const std::string& summary, platform::ui::OwnerWindow owner) {
  std::string text;
  // Carriage returns are dropped, so that "\r\n" in the text is reduced to "\n". The whole text
  // then goes out as a single list element with its line feeds inside.
  for (char c : summary)
    if (c != '\r') text += c;
  const std::string outline = course_folder + "outline.txt";
  if (WriteTextLines(outline, StringList{text}) == 0) return true;
  const std::string file = platform::fs::ToUserPath(outline);
  ShowMessage("MID_FileAcc_cannotMake", &file, owner);
  return false;
}

std::string ControlTemplateFolder() {
  const std::string pool = GetAppEnv().GetIniString("SYSTEM", "ItemPoolSystemPath");
  // An empty result stands for "no templates": ListControlTemplates then returns an empty list,
  // and Load sets the template index to -1.
  if (pool.empty()) return "";
  return RemoveTrailingSeparator(pool) + "\\ctrl\\";
}

StringList ListControlTemplates(const std::string& template_folder) {
  StringList names;
  if (template_folder.empty()) return names;
  std::vector<platform::fs::DirEntry> entries;
  if (!platform::fs::ListFolder(template_folder + "*", entries)) return names;
  for (const platform::fs::DirEntry& entry : entries)
    if (entry.info.is_directory) names.push_back(entry.name);
  SortStringArray(names);
  return names;
}

int FindTemplateItem(const StringList& items, const std::string& value) {
  // A course without a CONTROL value is matched as if it named the standard template.
  const std::string wanted = value.empty() ? Sjis("標準") : value;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].size() < wanted.size()) continue;
    // Cut at a character boundary only: a prefix ending inside a double-byte character is none.
    std::size_t end = 0;
    while (end < wanted.size()) end += static_cast<std::size_t>(CharSizeAt(items[i], end));
    // A prefix is enough and the first hit wins: "ab" picks "ABc" if that stands before "ab" in
    // the list. The shorter items skipped above could not hold the whole prefix.
    if (end == wanted.size() && EqualsNoCaseMb(items[i].substr(0, end), wanted)) return static_cast<int>(i);
  }
  return -1;
}

bool CopyControlTemplate(const std::string& template_folder, const std::string& name, const std::string& target) {
  const std::string source = template_folder + name;
  // An empty name has to be refused, because the source would then be the template folder itself
  // and every template would be copied into the target.
  if (name.empty() || !FolderExists(source)) {
    // Nothing has been tried on disk at this point, so the error is set by hand to name the
    // missing folder.
    platform::fs::SetLastError({ENOENT, platform::fs::ToUserPath(source)});
    return false;
  }
  return CopyEntries(source, RemoveTrailingSeparator(target));
}

void ReportTemplateCopyFailure(const std::string& target, platform::ui::OwnerWindow owner) {
  const std::string text = Sjis("コントロールボタンのテンプレートをフォルダ(") +
                           platform::fs::ToUserPath(RemoveTrailingSeparator(target)) +
                           Sjis(")にコピーできませんでした。");
  platform::ui::CurrentMessageUi().ShowBox(Sjis("エラー"), text,
                                           platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, owner);
}

// Letter case is ignored, but any other value, an empty one included, hides the choice.
bool ShowsViewChoice(const std::string& serverview) { return EqualsNoCaseMb(serverview, "on"); }

void ListCourseCodes(const std::string& cap, bool keep_no_code, StringList& codes) {
  codes.clear();
  std::vector<StringArrayC> groups;
  GroupScreensByCurriculumCode(cap, groups);
  for (const StringArrayC& group : groups) {
    // A group with a code but no screen is left out. This test also has to come before front(),
    // which needs a group that is not empty.
    if (group.size() < 2) continue;
    if (!keep_no_code && EqualsNoCaseMb(group.front(), kNoCurriculumCode)) continue;
    codes.push_back(group.front());
  }
}

// {1, 2, 3} is the identity and so is an empty order, while two swapped items, {2, 1}, are not.
bool IsIdentityOrder(const std::vector<unsigned>& order) { return order == IdentityOrder(order.size()); }

// Returns the former pointer so that a caller can put it back. While none is installed, EditGoals
// does nothing and returns false.
CourseInfoDesignDialogsI* SetCourseInfoDesignDialogs(CourseInfoDesignDialogsI* dialogs) {
  CourseInfoDesignDialogsI* old = g_design_dialogs;
  g_design_dialogs = dialogs;
  return old;
}

CourseInfoDesignDialogsI* GetCourseInfoDesignDialogs() { return g_design_dialogs; }

// ---- The basic page ------------------------------------------------------------------------------

std::shared_ptr<DFlwObjC> CourseInfoPageC::OpenMainFlow() const {
  // MAIN is reduced to its file name without folder and extension, which serves as the flow's id.
  // No MAIN means no flow, and callers must expect null.
  const std::string main = GetPathFileName(CapValue(cap_, "MAIN"), false);
  if (main.empty()) return nullptr;
  // For the open course the file manager's object is used instead of a second one read from disk,
  // so the page works on the flow the editor holds.
  if (IsOpenCourse(cap_)) return GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, main);
  auto flow = std::make_shared<DFlwObjC>();
  flow->SetFolder(cap_);
  flow->SetId(main);
  return flow->Load() ? flow : nullptr;
}

void CourseInfoPageC::Load(bool read_only, const std::string& cap) {
  read_only_ = read_only;
  cap_ = cap;
  // Comes first, since the screen size, the template index and the view index below are all worked
  // out from these values.
  ReadCourseInfoValues(cap_, values_);
  ParseScreenSize(values_.screen, &width_, &height_);
  template_folder_ = ControlTemplateFolder();
  templates_ = ListControlTemplates(template_folder_);
  template_index_ = template_folder_.empty() ? -1 : FindTemplateItem(templates_, values_.control);
  shows_view_ = ShowsViewChoice(GetAppEnv().GetIniString("SYSTEM", "serverview"));
  int view = 0;
  // An empty or non-numeric VIEW counts as 0. A number outside 0 to 2, such as 5, gives -1, which
  // stands for no selection.
  if (!ReadWholeNumber(values_.view, view)) view = 0;
  view_index_ = view >= 0 && view <= 2 ? view : -1;
  summary_ = ReadCourseOutline(cap_);

  // Cleared first, so that a second Load for a course without a readable flow does not keep the
  // goals of the one before.
  flow_ = FLOW_SHEET_DATA{};
  flow_.read_only = read_only_;
  if (const std::shared_ptr<DFlwObjC> flow = OpenMainFlow()) {
    flow->GetGoals(flow_.goals, flow_.categories);
    flow->GetLabelLists(flow_.a_labels, flow_.b_labels);
  }
  // The orders are sized by the lists, so they can only be made after the flow has filled them.
  // They start as "nothing moved", which Save later tests.
  flow_.goal_order = IdentityOrder(flow_.goals.size());
  flow_.category_order = IdentityOrder(flow_.categories.size());
}

std::string CourseInfoPageC::ChooseSize(int index, const std::function<bool(int&, int&)>& ask_other) {
  return ChooseScreenSizeItem(index, ask_other, width_, height_);
}

bool CourseInfoPageC::EditGoals() {
  CourseInfoDesignDialogsI* dialogs = GetCourseInfoDesignDialogs();
  if (dialogs == nullptr) return false;
  // The sheet works on a copy, so cancelling leaves flow_ untouched. The copy includes the orders
  // of an earlier run, and a further edit starts from them.
  FLOW_SHEET_DATA data = flow_;
  data.read_only = read_only_;
  data.course_title = GetAppEnv().GetCourseTitle(cap_);
  ListCourseCodes(cap_, true, data.codes);
  if (!dialogs->RunFlowSheet(data)) return false;
  // Only what the sheet edits comes back; the title and the codes were filled in for this run
  // alone. Nothing reaches the flow until Save.
  flow_.goals = data.goals;
  flow_.categories = data.categories;
  flow_.goal_order = data.goal_order;
  flow_.category_order = data.category_order;
  flow_.a_labels = data.a_labels;
  flow_.b_labels = data.b_labels;
  return true;
}

bool CourseInfoPageC::Save(const Shown& shown, platform::ui::OwnerWindow owner) {
  // A read-only page has nothing to save, which counts as success.
  if (read_only_) return true;
  AppEnvManC& env = GetAppEnv();
  // The table points at the strings in shown instead of copying them, so it is valid only while
  // shown is.
  const std::pair<const char*, const std::string*> header[] = {
      {"COURSE", &shown.values.course},
      {"AUTHOR", &shown.values.author},
      {"ORGANName", &shown.values.organisation},
      {"ORGANID", &shown.values.organisation_id},
      {"TIME", &shown.values.time},
      {"Edition", &shown.values.edition},
      {"SCREEN", &shown.screen},
      {"CONTROL", &shown.control},
  };
  const std::string view = std::to_string(shown.view);
  auto write = [&](const char* key, const std::string& value) {
    if (env.WriteCapString("COMMON", key, value)) return true;
    const std::string file = platform::fs::ToUserPath(cap_);
    ShowMessage("MID_FileAcc_cannotMake", &file, owner);
    return false;
  };
  // The first key that fails ends Save, before the template, the outline or the flow is touched.
  for (const auto& [key, value] : header)
    if (!write(key, *value)) return false;
  // Without a visible choice, or with -1 for no selection, the VIEW value in the course is left
  // alone.
  if (shows_view_ && shown.view >= 0 && !write("VIEW", view)) return false;

  const std::string course_folder = GetPathFolder(cap_);
  // Files are copied only when the name differs from the one loaded, letter case aside. The new
  // name is remembered, so saving again with the same control does not copy again. A failed copy
  // is reported but does not stop Save.
  if (!shown.control.empty() && !EqualsNoCaseMb(shown.control, values_.control)) {
    values_.control = shown.control;
    if (!CopyControlTemplate(template_folder_, shown.control, course_folder))
      ReportTemplateCopyFailure(course_folder, owner);
  }

  // The result is not needed: a failure has already been shown to the user, and the goals below
  // are still to be handed over.
  WriteCourseOutline(course_folder, shown.summary, owner);

  const std::string main = GetPathFileName(CapValue(cap_, "MAIN"), false);
  if (const std::shared_ptr<DFlwObjC> flow = OpenMainFlow()) {
    flow->SetGoals(flow_.goals, flow_.categories);
    flow->SetLabelLists(flow_.a_labels, flow_.b_labels);
  }
  // Sent after the flow has its new goals, and also when no flow could be opened, as long as MAIN
  // names one. The pointer is into the local string and is good only until Save returns.
  if (!main.empty()) SendToMainWindow(UM_PROPAGATE_FLOW_GOALS, AsWParam(main.c_str()));
  // The question appears only when an order is no longer 1, 2, 3 and so on, as after two goals
  // changed places.
  if (!IsIdentityOrder(flow_.goal_order) || !IsIdentityOrder(flow_.category_order)) {
    const std::string question = Sjis(
        "目標、応答カテゴリーの情報と各問題画面の設定内容を確認します。\n\nこの時に、目標、応答カテゴリーを変更した値に"
        "更新しても良いですか？\n（指定されていない応答カテゴリーは問題内のカテゴリーはXにします）");
    if (platform::ui::CurrentMessageUi().ShowBox(Sjis("確認"), question, platform::ui::MB_YESNO, owner) ==
        platform::ui::IDYES) {
      // Both orders are passed by address and belong to the page, so the receiver must not keep
      // the pointers beyond the page's life.
      SendToMainWindow(UM_REFRESH_TREE_ITEMS, AsWParam(&flow_.goal_order),
                       AsLParam(&flow_.category_order));
    }
  }
  return true;
}
