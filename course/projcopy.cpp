#include "course/projcopy.h"

#include <cerrno>
#include <cstdio>

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::text::Sjis;

namespace {

// A folder to delete with more entries than this shows the progress window.
constexpr int kDeleteProgressFrom = 200;

bool CanChooseAt(const ProjDialogModelC& pane) {
  if (pane.stack().empty()) return false;
  const unsigned kind = pane.CurrentKind();
  return kind == DirSlctModelC::kDesktop || kind == DirSlctModelC::kServer || kind == DirSlctModelC::kDrive;
}

bool ValidRow(const ProjDialogModelC& pane, int index) {
  return index >= 0 && index < static_cast<int>(pane.entries().size());
}

bool HoldsCourseCap(const std::string& folder) {
  const std::string cap = RemoveTrailingSeparator(folder) + "\\course.cap";
  return fs::PathExists(cap) && !fs::IsDirectory(cap);
}

bool IsWritableFolder(const std::string& folder) {
  fs::FileInfo info;
  return fs::GetFileInfo(folder, info) && info.is_directory && !(info.attributes & fs::kAttrReadOnly);
}

// Why the last failing file call failed, or `fallback` when it did not say.
std::string ErrorTextOr(const std::string& fallback) {
  const std::string& text = fs::LastError().text;
  return text.empty() ? fallback : text;
}

// A name a folder can be given in place: not empty, not "." or "..", none of the characters
// that name other places or that file names cannot hold (double-byte characters stepped over,
// so that a trail byte 0x5C or 0x7C is no separator).
bool IsPlainFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t pos = 0; pos < name.size();) {
    const int size = CharSizeAt(name, pos);
    if (size == 1) {
      const unsigned char c = static_cast<unsigned char>(name[pos]);
      if (c < 0x20 || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos)
        return false;
    }
    pos += static_cast<std::size_t>(size);
  }
  return true;
}

// Deletes `folder` with everything below it; a link is removed itself, never what it points to.
// Goes on past a failing entry; false at the end when anything stayed, the failure's reason kept
// as the last error.
bool DeleteTree(const std::string& folder, fs::Error& failure, bool& failed) {
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(folder + "\\*.*", entries)) {
    failure = fs::LastError();
    failed = true;
    return false;
  }
  for (const fs::DirEntry& entry : entries) {
    const std::string path = folder + "\\" + entry.name;
    if (entry.info.is_directory && !entry.info.is_link) {
      DeleteTree(path, failure, failed);
    } else {
      // The user asked for the folder with everything in it: a read-only file goes too.
      if (!entry.info.is_link && (entry.info.attributes & fs::kAttrReadOnly))
        fs::SetAttributes(path, entry.info.attributes & ~fs::kAttrReadOnly);
      if (!fs::RemoveFile(path)) {
        failure = fs::LastError();
        failed = true;
      }
    }
    CurrentProgressWindow().Step();
  }
  if (!fs::RemoveFolder(folder)) {
    failure = fs::LastError();
    failed = true;
    return false;
  }
  return !failed;
}

}  // namespace

// ---- One pane ---------------------------------------------------------------------------------

bool ProjCopyPaneC::HoldsCourse(int index) const {
  return ValidRow(*this, index) && HoldsCourseCap(entries()[index].path);
}

int ProjCopyPaneC::GetItemImage(int index) const {
  if (HoldsCourse(index)) return DirSlctModelC::kImageCourse;
  return ValidRow(*this, index) ? entries()[index].image : 0;
}

std::string ProjCopyPaneC::ListName(int index) const {
  if (course_names() && HoldsCourse(index)) {
    std::string name = ReadPrivateProfileString("COMMON", "COURSE", "", CourseCap(index));
    if (!name.empty()) return name;
  }
  return entries()[index].name;
}

void ProjCopyPaneC::OnFolderNotify(const DIRSLCT_ENTRY* entry) {
  if (entry != nullptr && entry->type == DirSlctModelC::kFolder) {
    if (HoldsCourseCap(entry->path)) return;
    set_current_folder(entry->path);
    LocationChanged();
    return;
  }
  ProjDialogModelC::OnFolderNotify(entry);
}

void ProjCopyPaneC::OnListFilled() {
  if (pane_host_) pane_host_->ShowLabel(current_folder());
}

bool ProjCopyPaneC::SelectedCourse(std::string& cap, std::string& folder_name) const {
  cap.clear();
  folder_name.clear();
  if (!IsCourse(selected_index(), false)) return false;
  cap = CourseCap(selected_index());
  folder_name = FolderName(selected_index());
  return true;
}

std::string ProjCopyPaneC::SelectedFolder() const {
  const int index = selected_index();
  if (!CanChooseAt(*this) || !ValidRow(*this, index)) return {};
  const std::string& path = entries()[index].path;
  return !path.empty() && fs::PathExists(path) ? RemoveTrailingSeparator(path) : std::string();
}

std::string ProjCopyPaneC::CopyFolder() const {
  if (!CanChooseAt(*this) || current_folder().empty() || !FolderExists(current_folder())) return {};
  return current_folder();
}

int ProjCopyPaneC::FindRowByText(const std::string& text) const {
  for (std::size_t i = 0; i < list_items().size(); ++i)
    if (list_items()[i].name == text) return static_cast<int>(i);
  return -1;
}

// ---- The copy ---------------------------------------------------------------------------------

COURSE_COPY_RESULT CopyCourseFolder(const std::string& course_folder, const std::string& target_folder,
                                    bool leave_out_work, bool leave_out_templates) {
  COURSE_COPY_RESULT result;
  const std::string source = RemoveTrailingSeparator(course_folder);
  const std::string target = RemoveTrailingSeparator(target_folder);
  if (fs::LiesInsideFolder(target, source)) {
    // The copy would land in what it copies.
    result.error = Sjis("コピー先のフォルダ(") + fs::ToUserPath(target) + Sjis(")が教材のフォルダの中にあります。");
    return result;
  }
  // Every write of the copy stays inside the target folder: a link in it that leads out is named in
  // the failure, never written through. (A target that cannot be opened fails the copy below.)
  fs::Root target_root;
  target_root.Open(target);
  std::string destination = target + "\\" + GetPathFileName(source, true);
  // The copy goes into a folder it made itself, so that a failed copy can take away everything it
  // wrote and nothing that stood there before: under the course's own name when nothing stands at
  // that name, else, when a folder does, in a new course folder; anything else there fails it.
  fs::SetLastError({});
  if (!fs::CreateNewFolder(destination)) {
    if (fs::LastError().code != EEXIST || !FolderExists(destination)) {
      result.error = fs::LastError().text;
      return result;
    }
    // Never over an existing course: a new course folder of its own.
    fs::SetLastError({});
    destination = GetAppEnv().CreateCourseFolder(target);
    if (destination.empty()) {
      result.status = COURSE_COPY_RESULT::kNoNewFolder;
      result.error = fs::LastError().text;
      return result;
    }
  }
  result.destination = destination;
  const StringList work_files = {"wmf", "ils", "emf"};
  const StringList none;
  ProgressWindowI& progress = CurrentProgressWindow();
  progress.Begin(CountFolderEntries(source, true) + 1, Sjis("教材をｺﾋﾟｰしています..."));
  fs::SetLastError({});
  TreeCopyReport report;
  const bool copied = CopyFolderTree(source + "\\*.*", destination, nullptr, 0, leave_out_work ? &work_files : &none,
                                     leave_out_templates, [&progress] { progress.Step(); }, &report);
  result.error = report.Describe();
  if (!copied && result.error.empty()) result.error = fs::LastError().text;
  if (!copied) {
    // A half copy is no course: it goes again, as a failed backup's does. The folder is this
    // copy's own, made above.
    DeleteFolderTree(destination + "\\");
    if (fs::PathExists(destination)) {
      result.error += Sjis("\n\nコピーの途中までのフォルダを削除できませんでした。\n") + fs::ToUserPath(destination);
    }
  }
  progress.End();
  result.status = copied ? COURSE_COPY_RESULT::kCopied : COURSE_COPY_RESULT::kFailed;
  return result;
}

// ---- The dialog -------------------------------------------------------------------------------

ProjectCopyModelC::ProjectCopyModelC(DirSlctModelC& source_chooser, DirSlctModelC& target_chooser)
    : source_(source_chooser), target_(target_chooser) {}

void ProjectCopyModelC::SetStartFolder(const std::string& folder) {
  source_.Attach(folder);
  target_.Attach(folder);
}

bool ProjectCopyModelC::CopyPathsValid() const {
  std::string cap, name;
  return source_.SelectedCourse(cap, name) && !source_.SelectedFolder().empty() && !target_.CopyFolder().empty();
}

bool ProjectCopyModelC::RunCopy(bool leave_out_work, bool leave_out_templates) {
  if (!CopyPathsValid()) return false;
  last_ = CopyCourseFolder(source_.SelectedFolder(), target_.CopyFolder(), leave_out_work, leave_out_templates);
  if (last_.status != COURSE_COPY_RESULT::kNoNewFolder) RefillLists();
  return true;
}

void ProjectCopyModelC::ReportCopy() {
  const std::string failed = Sjis("教材ｺﾋﾟｰに失敗しました。");
  switch (last_.status) {
    case COURSE_COPY_RESULT::kCopied:
      Tell(Sjis("確認"),
           Sjis("教材ｺﾋﾟｰが完了しました。") + (last_.error.empty() ? std::string() : "\n\n" + last_.error),
           ui::MB_OK | ui::MB_ICONINFORMATION);
      break;
    case COURSE_COPY_RESULT::kNoNewFolder: {
      // The course's name is taken there and no folder of its own could be made: nothing was
      // copied, and the user must know it.
      std::string text = Sjis("コピー先に同じ名前のフォルダがあり、新しい教材フォルダも作成できませんでした。\n") +
                         fs::ToUserPath(target_.CopyFolder());
      if (!last_.error.empty()) text += "\n\n" + last_.error;
      Tell(failed, text, ui::MB_OK | ui::MB_ICONSTOP);
      break;
    }
    case COURSE_COPY_RESULT::kFailed:
      Tell(failed, last_.error.empty() ? Sjis("教材フォルダをコピーできませんでした。") : last_.error,
           ui::MB_OK | ui::MB_ICONSTOP);
      break;
  }
}

bool ProjectCopyModelC::CanChangeFolder(const std::string& folder) {
  if (folder.empty() || !fs::IsDirectory(folder)) return false;
  const std::string parent = RemoveTrailingSeparator(GetPathFolder(RemoveTrailingSeparator(folder)));
  const bool drive_root = parent.size() == 2 && parent[1] == ':';
  if (parent.empty() || !IsWritableFolder(drive_root ? parent + "\\" : parent)) return false;
  // The editor works in the open course: neither it nor a folder holding it may go away under it.
  const std::string open_cap = GetAppEnv().GetCourseFolderName();
  if (!open_cap.empty() && fs::LiesInsideFolder(GetPathFolder(open_cap), folder)) return false;
  return true;
}

COPY_MENU_STATE ProjectCopyModelC::TargetMenuState() const {
  COPY_MENU_STATE state;
  const std::string here = target_.CopyFolder();
  state.new_folder = !here.empty() && IsWritableFolder(here);
  const std::string selected = target_.SelectedFolder();
  const bool changeable = CanChangeFolder(selected);
  state.remove = changeable;
  // While course names are shown a course row's text is no folder name to edit.
  state.rename = changeable && !(target_.course_names() && target_.HoldsCourse(target_.selected_index()));
  return state;
}

void ProjectCopyModelC::RefillLists() {
  target_.FillList();
  const std::string shown = RemoveTrailingSeparator(source_.current_folder());
  if (EqualsNoCaseMb(shown, RemoveTrailingSeparator(target_.current_folder()))) source_.FillList();
  target_.OnSelectionChanged();
}

void ProjectCopyModelC::Tell(const std::string& caption, const std::string& text, std::uint32_t style) {
  ui::CurrentMessageUi().ShowBox(caption, text, style, owner_);
}

int ProjectCopyModelC::NewFolder() {
  // The menu offers this only for a writable folder; the folder may still be gone since (a disk
  // taken out), which the failed creation then tells.
  const std::string here = RemoveTrailingSeparator(target_.current_folder());
  if (here.empty()) return -1;
  const std::string base = Sjis("新しいフォルダ");
  std::string name = base;
  for (int n = 1; fs::PathExists(here + "\\" + name); ++n) name = base + " (" + std::to_string(n) + ")";
  if (!fs::CreateFolder(here + "\\" + name)) {
    Tell(Sjis("フォルダの作成"),
         Sjis("フォルダを作成できませんでした。\n") + fs::ToUserPath(here + "\\" + name) + "\n\n" +
             ErrorTextOr(""),
         ui::MB_OK | ui::MB_ICONSTOP);
    RefillLists();
    return -1;
  }
  RefillLists();
  const int row = target_.FindRowByText(name);
  target_.SetSelectedIndex(row);
  return row;
}

bool ProjectCopyModelC::DeleteSelected() {
  const std::string folder = target_.SelectedFolder();
  if (!CanChangeFolder(folder)) return false;
  const std::string question = FillPlaceholders(Sjis("フォルダ '%s' とその中身をすべて削除しますか？"),
                                                {GetPathFileName(folder, true)});
  if (ui::CurrentMessageUi().ShowBox(Sjis("フォルダの削除の確認"), question, ui::MB_YESNO | ui::MB_ICONQUESTION,
                                     owner_) != ui::IDYES)
    return false;
  const int count = CountFolderEntries(folder, true);
  const bool show_progress = count > kDeleteProgressFrom;
  if (show_progress) CurrentProgressWindow().Begin(count, Sjis("削除しています..."));
  fs::Error failure;
  bool failed = false;
  const bool deleted = DeleteTree(folder, failure, failed);
  if (show_progress) CurrentProgressWindow().End();
  RefillLists();
  if (!deleted) {
    Tell(Sjis("フォルダの削除"),
         Sjis("フォルダを削除できませんでした。\n") + fs::ToUserPath(folder) + "\n\n" + failure.text,
         ui::MB_OK | ui::MB_ICONSTOP);
  }
  return deleted;
}

bool ProjectCopyModelC::BeginRename() {
  old_path_.clear();
  if (!TargetMenuState().rename) return false;
  old_path_ = target_.SelectedFolder();
  return true;
}

bool ProjectCopyModelC::EndRename(const std::string& new_name, bool cancelled) {
  const std::string old_path = old_path_;
  old_path_.clear();
  if (cancelled || old_path.empty() || EqualsNoCaseMb(new_name, GetPathFileName(old_path, true))) return false;
  if (!IsPlainFolderName(new_name)) {
    Tell(Sjis("名前の変更"), Sjis("フォルダ名には次の文字は使えません:\n\\ / : * ? \" < > |"),
         ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  if (!fs::MovePath(old_path, GetPathFolder(old_path) + new_name, false)) {
    Tell(Sjis("名前の変更"), Sjis("名前を変更できませんでした。\n") + fs::ToUserPath(old_path) + "\n\n" + ErrorTextOr(""),
         ui::MB_OK | ui::MB_ICONSTOP);
    return false;
  }
  RefillLists();
  return true;
}
