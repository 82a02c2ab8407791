#include "course/course_commands.h"

#include <cstdio>
#include <set>

#include "convert/conv_course_cap.h"
#include "convert/conv_frameset.h"
#include "convert/conv_html.h"
#include "core/appenv.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"
#include "storage/zipmanager.h"

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::text::Sjis;

namespace {

constexpr char kCaption[] = "Veltrin";

CourseDialogFactoryI* dialog_factory = nullptr;

int Ask(const std::string& text, std::uint32_t style, ui::OwnerWindow owner) {
  return ui::CurrentMessageUi().ShowBox(kCaption, text, style, owner);
}

// "%s" of `format` (UTF-8 literal) filled in order with CP932 values.
std::string Fill(const char* format_utf8, const std::vector<std::string>& values) {
  return FillPlaceholders(Sjis(format_utf8), values);
}

// A failure message with the reason below it, when there is one.
std::string WithReason(const std::string& text, const std::string& reason) {
  return reason.empty() ? text : text + "\n\n" + reason;
}

}  // namespace

CourseDialogFactoryI* SetCourseDialogFactory(CourseDialogFactoryI* factory) {
  CourseDialogFactoryI* previous = dialog_factory;
  dialog_factory = factory;
  return previous;
}

CourseDialogFactoryI* GetCourseDialogFactory() { return dialog_factory; }

// ---- Packing and expanding --------------------------------------------------------------------

int ZipProgressStep(const std::string&, int) {
  CurrentProgressWindow().Step();
  return CurrentProgressWindow().CancelRequested() ? 1 : 0;
}

void CollectLinkedCourses(const std::string& course_folder, StringList& list) {
  // The course, then every course appended, each searched in turn: so every course reachable
  // through course jumps is listed once. The folders listed so far are also kept in a set ordered
  // as CompareNoCaseMb orders them, so that each jump costs a look-up, not a pass over the list.
  std::set<std::string, NoCaseMbLess> listed(list.begin(), list.end());
  auto search = [&list, &listed](const std::string& folder) {
    std::vector<SUCCEED_INFO> jumps;
    std::string course = RemoveTrailingSeparator(folder) + "\\";
    if (!ReadSucceedSection(course + "course.cap", jumps)) return;
    std::string parent = GetParentFolder(course);
    for (const SUCCEED_INFO& jump : jumps) {
      // Only a folder beside the course is another course; the reader has already emptied any
      // other target.
      if (jump.target.empty()) continue;
      std::string linked = parent + jump.target + "\\";
      if (listed.insert(linked).second) list.push_back(linked);
    }
  };
  std::size_t next = list.size();
  search(course_folder);
  for (; next < list.size(); ++next) search(list[next]);
}

bool CompressCourse(ui::OwnerWindow owner) {
  if (dialog_factory == nullptr) return false;
  AppEnvManC& env = GetAppEnv();
  std::unique_ptr<CompressDialogI> dialog = dialog_factory->NewCompressDialog();
  dialog->SetFolders(env.GetIniString("SYSTEM", "DefaultCourseDir"), env.GetIniString("SYSTEM", "ZipCourseDir"));
  if (!dialog->DoModal(owner)) return false;
  std::string course_folder, archive;
  dialog->GetFolders(course_folder, archive);
  if (course_folder.empty() || archive.empty()) return false;

  StringList folders{RemoveTrailingSeparator(course_folder) + "\\"};
  CollectLinkedCourses(folders[0], folders);
  int range = 1;
  for (const std::string& folder : folders) range += CountFolderEntries(folder, true);
  CurrentProgressWindow().Begin(range, Sjis("圧縮中..."));
  ZipManagerC zip;
  zip.SetProgressCallback(ZipProgressStep);
  if (dialog->LeaveOutWorkFiles()) zip.SetSkipExtensions("wmf,ils,emf");
  zip.SetSkipTemplateFolders(dialog->LeaveOutTemplates());
  bool ok = zip.CompressFolder(folders, archive);
  CurrentProgressWindow().End();

  if (ok) {
    std::string title = GetIniString("COMMON", "COURSE", Sjis("教材"), folders[0] + "course.cap");
    // What was left out (a FIFO, a link out of the course) is named below, so nobody is surprised
    // by an archive without it.
    Ask(WithReason(Fill("%s を %s に圧縮しました", {title, fs::ToUserPath(archive)}), zip.GetSkippedText()),
        ui::MB_OK | ui::MB_ICONINFORMATION, owner);
  } else {
    Ask(WithReason(Sjis("教材の圧縮に失敗しました。"), zip.GetErrorText()), ui::MB_OK | ui::MB_ICONEXCLAMATION, owner);
  }
  return ok;
}

bool ExpandCourse(ui::OwnerWindow owner) {
  if (dialog_factory == nullptr) return false;
  AppEnvManC& env = GetAppEnv();
  std::unique_ptr<ExpandDialogI> dialog = dialog_factory->NewExpandDialog();
  dialog->SetFolders(env.GetIniString("SYSTEM", "ZipCourseDir"), env.GetIniString("SYSTEM", "DefaultCourseDir"));
  if (!dialog->DoModal(owner)) return false;
  std::string archive, target;
  dialog->GetFolders(archive, target);
  if (archive.empty() || target.empty()) return false;

  // The course ends up in target + archive title: an archive of several top-level names is
  // written into that folder as it is, one of a single top folder gets that folder renamed.
  std::string title = GetPathFileName(archive, false);
  std::string base = RemoveTrailingSeparator(target);
  std::string course_folder = base + "\\" + title;
  // The archive's directory is read once, for the layout, the progress range and the expansion. A
  // damaged archive still gets the overwrite question; ExtractOpenArchive then reports the damage.
  ZipManagerC zip;
  zip.OpenArchive(archive);
  std::string top;
  std::string into = base;
  if (zip.OpenArchiveHasSeveralTops()) {
    into = course_folder;
  } else {
    top = title;
  }
  if (FolderExists(course_folder)) {
    std::string question = fs::ToUserPath(course_folder) + Sjis("\n\n　は既に存在します。上書きしてもよろしいですか？");
    if (Ask(question, ui::MB_YESNO | ui::MB_ICONINFORMATION, owner) != ui::IDYES) return false;
  }
  CurrentProgressWindow().Begin(zip.OpenArchiveEntryCount(), Sjis("解凍中..."));
  zip.SetProgressCallback(ZipProgressStep);
  bool ok = zip.ExtractOpenArchive(into, top);
  CurrentProgressWindow().End();
  if (ok) {
    Ask(Fill("%s を %s に解凍しました", {fs::ToUserPath(archive), fs::ToUserPath(course_folder)}),
        ui::MB_OK | ui::MB_ICONINFORMATION, owner);
  } else {
    Ask(WithReason(Sjis("zipファイルの解凍に失敗しました。"), zip.GetErrorText()), ui::MB_OK | ui::MB_ICONEXCLAMATION,
        owner);
  }
  return ok;
}

bool RunCourseZipCommand(bool compress, ui::OwnerWindow owner, const std::function<void()>& pump) {
  std::string program = fs::GetProgramFolder() + (compress ? "openzip" : "openunzip");
  if (platform::process::IsExecutableFile(program)) {
    platform::process::ChildProcess child;
    if (child.Start(program, {})) {
      child.Wait(pump, 50);
      return true;
    }
  }
  return compress ? CompressCourse(owner) : ExpandCourse(owner);
}

// ---- Player files of control templates --------------------------------------------------------

std::string PlayerSourceFolder() { return InstallationRoot(fs::GetProgramFolder()) + "conv\\"; }

namespace {

// True when a line piece of system.html calls the player through the old paths. The file is read
// in pieces of at most 10,478 bytes per line, each piece tested by itself.
bool CallsOldPlayerPaths(const std::string& system_html) {
  std::string text;
  if (!fs::ReadTextFile(system_html, text)) return false;
  const std::string marker = "top.course.document.TolvexCAI.";
  constexpr std::size_t kPiece = 10478;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    end = end == std::string::npos ? text.size() : end + 1;
    for (std::size_t piece = pos; piece < end; piece += kPiece) {
      std::size_t n = std::min(kPiece, end - piece);
      if (std::string_view(text).substr(piece, n).find(marker) != std::string_view::npos) return true;
    }
    pos = end;
  }
  return false;
}

// Copies a player page over a template's file, clearing its read-only attribute first.
bool CopyPlayerPage(const std::string& source, const std::string& target) {
  if (fs::PathExists(target)) fs::SetAttributes(target, fs::kAttrArchive);
  return fs::CopyFileAtomically(source, target);
}

}  // namespace

int UpgradeControlFolder(const std::string& template_folder, const std::string& conv_folder) {
  std::string folder = RemoveTrailingSeparator(template_folder) + "\\";
  std::string source = conv_folder.empty() ? PlayerSourceFolder() : RemoveTrailingSeparator(conv_folder) + "\\";

  // The header first: its old version decides the call-path rewrite, and it is replaced only
  // after its conversion ran and succeeded.
  std::string old_version;
  {
    CConvCourseCap cap(folder + "course.cap");
    int result = cap.Run();
    if (result == CConvCourseCap::kRunFailed) return -1;
    old_version = cap.GetOldVersion().substr(0, 3);
    if (result != CConvCourseCap::kAlreadyConverted && !cap.Commit()) return -1;
  }
  {
    CConvHtml page(folder + "system.html");
    if (page.RewriteCallPaths(old_version) != 0 || !page.Commit()) return -1;
  }
  fs::RemoveFile(folder + "course.cap.old");
  fs::RemoveFile(folder + "system.html.old");

  if (!CopyPlayerPage(source + "yelvoe.html", folder + "yelvo.html") ||
      !CopyPlayerPage(source + "iyelvoe.html", folder + "iyelvo.html")) {
    return -1;
  }
  if (CConvFrameset(folder).Run() != 0) return -1;
  for (const char* name : {"frame.html", "yelvotime.html", "start.html", "yelvo.js", "corvix.jar"}) {
    if (!fs::PathExists(folder + name)) continue;
    if (!CopyPlayerPage(source + name, folder + name)) return -1;
  }
  return 0;
}

int UpgradePlayerFiles(const std::string& conv_folder) {
  std::string pool = GetAppEnv().GetIniString("SYSTEM", "ItemPoolSystemPath");
  if (pool.empty()) return 0;
  std::string root = RemoveTrailingSeparator(pool) + "\\ctrl\\";
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(root + "*.*", entries)) return 0;
  const std::string built_in[] = {Sjis("標準"), Sjis("パターン１"), Sjis("パターン２")};
  int upgraded = 0;
  for (const fs::DirEntry& e : entries) {
    if (!e.info.is_directory) continue;
    if (e.name == built_in[0] || e.name == built_in[1] || e.name == built_in[2]) continue;
    std::string folder = root + e.name + "\\";
    if (!CallsOldPlayerPaths(folder + "system.html")) continue;
    if (UpgradeControlFolder(folder, conv_folder) == 0) ++upgraded;
  }
  return upgraded;
}
