#include "course/projzip.h"

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "storage/zipmanager.h"

using platform::text::Sjis;

namespace {

bool CanChooseAt(const ProjDialogModelC& model) {
  if (model.stack().empty()) return false;
  const unsigned kind = model.CurrentKind();
  return kind == DirSlctModelC::kDesktop || kind == DirSlctModelC::kServer || kind == DirSlctModelC::kDrive;
}

// '.' is never the trail byte of a double-byte character, so a byte comparison of the last four
// bytes is the comparison of the last four characters.
bool EndsInZip(const std::string& name) {
  return name.size() >= 4 && EqualsNoCaseMb(std::string_view(name).substr(name.size() - 4), ".zip");
}

// The folder a dialog falls back to: ZipCourseDir, then DefaultCourseDir.
std::string ArchiveFolderOr(const std::string& folder) {
  if (!folder.empty()) return folder;
  AppEnvManC& env = GetAppEnv();
  std::string fallback = env.GetIniString("SYSTEM", "ZipCourseDir");
  if (fallback.empty()) fallback = env.GetIniString("SYSTEM", "DefaultCourseDir");
  return fallback;
}

// The selected row's parent folder with `typed` as the last component: what OK takes, so that a
// name typed into the name field replaces the row's. "" when no row can be taken.
std::string ChosenPath(const ProjDialogModelC& model, const std::string& typed) {
  const int index = model.selected_index();
  if (!CanChooseAt(model) || index < 0 || index >= static_cast<int>(model.entries().size())) return {};
  return GetPathFolder(RemoveTrailingSeparator(model.entries()[index].path)) + typed;
}

bool ValidRow(const ProjDialogModelC& model, int index) {
  return index >= 0 && index < static_cast<int>(model.entries().size());
}

}  // namespace

// ---- Compress ---------------------------------------------------------------------------------

void ProjCompressModelC::SetFolders(const std::string& start_folder, const std::string& archive_folder) {
  SetStartFolder(start_folder, false);
  archive_path_ = RemoveTrailingSeparator(ArchiveFolderOr(archive_folder));
  leave_out_work_ = true;
  leave_out_templates_ = true;
}

void ProjCompressModelC::GetFolders(std::string& course_folder, std::string& archive_path) const {
  GetSelectedPath(course_folder);
  archive_path = archive_path_;
}

int ProjCompressModelC::GetItemImage(int index) const {
  if (IsCourse(index, false)) return DirSlctModelC::kImageCourse;
  return ValidRow(*this, index) ? entries()[index].image : 0;
}

COMPRESS_INFO ProjCompressModelC::Information() const {
  COMPRESS_INFO info;
  const int index = selected_index();
  if (!ValidRow(*this, index)) return info;
  info.folder_name = FolderName(index);
  if (IsCourse(index, false)) {
    info.info = ReadPrivateProfileString("COMMON", "COURSE", "", CourseCap(index));
    info.archive_name = info.folder_name + ".zip";
    info.details_enabled = true;
    info.compress_enabled = true;
  } else {
    info.info = Sjis("教材ではありません");
  }
  return info;
}

std::string ProjCompressModelC::DetailsCap() const {
  return IsCourse(selected_index(), false) ? CourseCap(selected_index()) : std::string();
}

bool ProjCompressModelC::Accept(const std::string& archive_folder, std::string archive_name,
                                const std::string& typed_folder, bool leave_out_work, bool leave_out_templates,
                                std::string& warning) {
  warning.clear();
  if (archive_folder.empty()) {
    warning = Sjis("「教材の圧縮先」が指定されていません。");
    return false;
  }
  if (archive_name.empty()) {
    warning = Sjis("「圧縮ﾌｧｲﾙ」が指定されていません。");
    return false;
  }
  // Without a course row there is nothing to pack: the location itself is no choice.
  const std::string course = ChosenPath(*this, typed_folder);
  if (course.empty()) return false;
  if (!EndsInZip(archive_name)) archive_name += ".zip";
  archive_path_ = RemoveTrailingSeparator(archive_folder) + "\\" + archive_name;
  set_current_folder(course);
  leave_out_work_ = leave_out_work;
  leave_out_templates_ = leave_out_templates;
  return true;
}

// ---- Expand -----------------------------------------------------------------------------------

ProjDecompressModelC::ProjDecompressModelC(DirSlctModelC& chooser) : ProjDialogModelC(chooser) {
  SetExtensionFilter("zip");
}

void ProjDecompressModelC::SetFolders(const std::string& archive_folder, const std::string& target_folder) {
  SetStartFolder(ArchiveFolderOr(archive_folder), false);
  target_ = target_folder;
}

void ProjDecompressModelC::GetFolders(std::string& archive_path, std::string& target_folder) const {
  GetSelectedPath(archive_path);
  target_folder = target_;
}

bool ProjDecompressModelC::IsArchive(int index) const {
  return ValidRow(*this, index) && CanChooseAt(*this) && EndsInZip(entries()[index].name);
}

int ProjDecompressModelC::GetItemImage(int index) const {
  if (IsArchive(index)) return DirSlctModelC::EntryImage(DirSlctModelC::kZipFile);
  return ValidRow(*this, index) ? entries()[index].image : 0;
}

EXPAND_INFO ProjDecompressModelC::Information() const {
  EXPAND_INFO info;
  const int index = selected_index();
  if (!ValidRow(*this, index)) return info;
  info.file_name = entries()[index].name;
  info.expand_enabled = IsArchive(index);
  return info;
}

void ProjDecompressModelC::OnFolderNotify(const DIRSLCT_ENTRY* entry) {
  if (entry != nullptr && entry->type == DirSlctModelC::kFolder) {
    set_current_folder(entry->path);
    if (stack().empty() || CurrentKind() == DirSlctModelC::kDesktop) {
      // The desktop lists folders of the drives: the location becomes that folder's drive.
      SetLocation({DirSlctModelC::kDesktop, DirSlctModelC::kMyComputer, DirSlctModelC::kDrive});
    }
    LocationChanged();
    return;
  }
  if (entry != nullptr && entry->type == DirSlctModelC::kZipFile) {
    // Tried as by "解凍(&D)", which takes the selected row (the one opened).
    PostOk();
    return;
  }
  ProjDialogModelC::OnFolderNotify(entry);
}

bool ProjDecompressModelC::Accept(const std::string& target_text, const std::string& typed_name,
                                  std::string& warning) {
  warning.clear();
  if (target_text.empty()) {
    warning = Sjis("「教材の解凍先」が指定されていません。");
    return false;
  }
  const std::string target = RemoveTrailingSeparator(target_text) + "\\";
  const std::string archive = ChosenPath(*this, typed_name);
  // An archive that cannot be read counts as one without a course.
  ZipManagerC zip;
  if (archive.empty() || !zip.FindEntry(archive, "course.cap")) {
    warning = Sjis("教材ではありませんので、解凍できません。");
    return false;
  }
  target_ = target;
  // The location stays where it is listed until the choice is taken.
  set_current_folder(archive);
  return true;
}
