#include "course/maincoursecommands.h"

#include <cstdio>

#include "core/appenv.h"
#include "core/commandids.h"
#include "core/inifile.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/viewmsg.h"
#include "course/course_checks.h"
#include "course/course_info.h"
#include "course/testrunserver.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/krmobj.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::text::Sjis;

namespace {

constexpr const char kAppCaption[] = "Veltrin";
constexpr const char kCloseQuestion[] = "編集中の教材を閉じてもよろしいですか？";
constexpr const char kSaveRetryQuestion[] =
    "ファイルの保存ができませんでした。\nもう一度保存処理を試みますか？\n\n"
    "ブラウザが起動中ならば、ブラウザを閉じて[はい]を押して下さい。";
constexpr const char kLoading[] = "読込中...";
constexpr const char kBackingUp[] = "教材のバックアップ中...";
constexpr const char kReadingCourse[] = "教材の読込中...";
constexpr const char kStandardControl[] = "標準";
constexpr const char kInfoCaption[] = "教材基本情報 [";
constexpr const char kDefaultGuidance[] = "20020401";
constexpr const char kFirstFlowId[] = "f0000001";

std::string Format(const char* format, int value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

// The course folder of the open course, with its trailing separator; "" without one.
std::string CourseFolder() { return GetAppEnv().GetPath(4); }

// A template name from the settings or a course.cap names one folder of the template folder and
// nothing else: no separators, no "." or "..".
bool IsBareFolderName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  return name.find('\\') == std::string::npos && name.find('/') == std::string::npos;
}

// The files left empty in the course folder (not in its subfolders) go when the course closes;
// folders stay.
void DeleteEmptyFiles(const std::string& folder) {
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(folder + "*", entries)) return;
  for (const fs::DirEntry& entry : entries)
    if (!entry.info.is_directory && entry.info.size == 0) fs::RemoveFile(folder + entry.name);
}

// A message from the table naming a path as the user knows it.
void ShowPathMessage(const char* id, const std::string& path, ui::OwnerWindow owner) {
  const std::string shown = fs::ToUserPath(path);
  ShowMessage(id, &shown, owner);
}

}  // namespace

const std::vector<std::string>& CoursePlayerFiles() {
  static const std::vector<std::string> files{
      "start.html", "frame.html",     "system.html", "audio.html", "yvtent.gif",
      "yvnext.gif", "yvexit.gif",     "corvix.jar",  "yelvo.js",   "iyelvo.gif",
      "yelvotime.html", "yvback.gif", "dmy.png",     "iyelvo.html", "yelvo.html"};
  return files;
}

const std::vector<std::string>& TestRunPages() {
  static const std::vector<std::string> pages{"debug.html", "begin.html", "dyelvo.html", "sst.html",
                                              "sst1.html",  "sst2.html",  "sst3.html",   "sst4.html",
                                              "sst30.html", "sst40.html", "sst31.html",  "sst41.html"};
  return pages;
}

std::string ProposeCourseFolderName(const std::string& directory) {
  const std::string base = RemoveTrailingSeparator(directory) + "\\";
  for (int i = 1; i <= 9999999; ++i) {
    const std::string name = Format("c%07d", i);
    if (!FolderExists(base + name)) return name;
  }
  return "";
}

MainCourseCommandsC::MainCourseCommandsC(CourseViewsI& hub, MessageTargetI& window, MainCourseHostI& host)
    : hub_(hub), window_(window), host_(host) {
  hub_.SetCourseCommands(this);
}

MainCourseCommandsC::~MainCourseCommandsC() { hub_.SetCourseCommands(nullptr); }

std::intptr_t MainCourseCommandsC::Send(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  return window_.SendMessage(message, wparam, lparam);
}

int MainCourseCommandsC::Ask(const std::string& text, std::uint32_t style) {
  return ui::CurrentMessageUi().ShowBox(kAppCaption, Sjis(text), style, host_.Owner());
}

bool MainCourseCommandsC::RunCommand(int command) {
  switch (command) {
    case kCommandNewCourse:
      NewCourse();
      return true;
    case kCommandOpenCourse:
      OpenCourseCommand();
      return true;
    case kCommandCloseCourse:
      CloseCourseCommand();
      return true;
    case kCommandCourseInfo:
      CourseInfo();
      return true;
    case kCommandCourseTestRun:
      TestRunCourse();
      return true;
    default:
      if (command >= kCommandRecentCourseFirst && command <= kCommandRecentCourseLast) {
        OpenRecentCourse(command - kCommandRecentCourseFirst);
        return true;
      }
      return false;
  }
}

bool MainCourseCommandsC::CloseBeforeAnother() {
  if (!GetAppEnv().IsCurrentCourse("")) return true;
  if (Ask(kCloseQuestion, ui::MB_YESNO | ui::MB_ICONQUESTION) != ui::IDYES) return false;
  return CloseCourse();
}

// ---- New course -------------------------------------------------------------------------------

void MainCourseCommandsC::NewCourse() {
  if (!CloseBeforeAnother()) return;
  AppEnvManC& env = GetAppEnv();
  const std::string directory = env.GetIniString("SYSTEM", "DefaultCourseDir");
  const std::string control = env.GetIniString("SYSTEM", "control");

  NEW_COURSE_INFO info;
  info.directory = directory;
  info.time = 0;
  info.width = 800;
  info.height = 600;
  info.author = env.GetIniString("SYSTEM", "UserName");
  info.organisation = env.GetIniString("SYSTEM", "ORGANName");
  info.organisation_id = env.GetIniString("SYSTEM", "ORGANID");
  info.folder_name = ProposeCourseFolderName(directory);
  // A new course starts under the default guideline.
  env.WriteIniString("SYSTEM", "GuidancePath", env.GetIniString("SYSTEM", "DefaultGuidancePath"));
  if (!host_.RunNewCourseDialog(info)) return;

  const std::string cap = CreateCourse(info, control);
  if (cap.empty()) return;
  GetMaterialMan().SetCourseFolder(cap);
  const std::string folder = CourseFolder();
  env.WriteIniString("SYSTEM", "EditCourse", RemoveTrailingSeparator(folder));
  env.WriteIniString("SYSTEM", "ORGANID", info.organisation_id);

  const std::string main = env.GetCapString("COMMON", "MAIN", "");
  if (main.empty()) {
    GetMaterialMan().SetCourseFolder("");
    return;
  }
  host_.OpenDocumentFile(folder + main);
  Send(UM_REBUILD_COURSE_TREE);
  env.AddRecentCourse(folder);
  host_.UpdateMenus();
  Send(UM_UPDATE_TITLE_BAR);
}

std::string MainCourseCommandsC::CreateCourse(const NEW_COURSE_INFO& info, const std::string& control) {
  AppEnvManC& env = GetAppEnv();
  const ui::OwnerWindow owner = host_.Owner();
  const std::string directory = RemoveTrailingSeparator(info.directory);
  for (const std::string& folder : {directory, directory + "\\" + info.folder_name}) {
    if (!MakeFolder(folder)) {
      ShowPathMessage("MID_MakeDir_cannotMake", folder, owner);
      return "";
    }
  }
  const std::string folder = directory + "\\" + info.folder_name + "\\";
  const std::string cap = folder + "course.cap";
  if (!fs::SaveFileAtomically(cap, "")) {
    ShowPathMessage("MID_FileAcc_cannotOpen", cap, owner);
    return "";
  }

  // The new course is current while it is made, so that the guideline and the first flow file
  // are its; whatever happens, the course current before is current again at the end.
  const std::string remembered = GetMaterialMan().GetCourseFolder();
  GetMaterialMan().SetCourseFolder(cap);
  const auto restore = [&] { GetMaterialMan().SetCourseFolder(remembered); };

  const std::string controlValue = control.empty() ? Sjis(kStandardControl) : control;
  const std::pair<const char*, std::string> keys[] = {
      {"COURSE", info.name},
      {"AUTHOR", info.author},
      {"ORGANName", info.organisation},
      {"ORGANID", info.organisation_id},
      {"TIME", std::to_string(info.time)},
      {"VER", "2.3"},
      {"Edition", info.edition},
      {"PREPARATIONDAY", GetTodayText()},
      {"RENEWALDAY", GetTodayText()},
      {"MAIN", std::string(kFirstFlowId) + ".flw"},
      {"LEVEL", "0"},
      {"SCREEN", std::to_string(info.width) + "x" + std::to_string(info.height)},
      {"PASSWORD", "1"},
      {"YELVONUM", "0"},
      {"GUIDANCE", env.GetEnforcement("")},
      {"CONTROL", controlValue},
  };
  bool written = true;
  {
    // One save for the whole header.
    IniWriteBatch batch;
    for (const auto& [key, value] : keys) written = WritePrivateProfileString("COMMON", key, value, cap) && written;
    written = batch.Commit() && written;
  }
  if (!written) {
    // A course without its header could never be opened again: nothing is made.
    ShowPathMessage("MID_FileAcc_cannotOpen", cap, owner);
    restore();
    return "";
  }

  WriteCourseOutline(folder, info.summary, owner);
  CopyPlayerFiles(folder);
  CopyControlTemplate(folder, controlValue);
  MakeFolder(folder + "common");
  const std::string krm = folder + "course.krm";
  if (!fs::SaveFileAtomically(krm, "")) ShowPathMessage("MID_FileAcc_cannotOpen", krm, owner);

  std::string flowPath;
  const bool made = CreateFlowFile(kFirstFlowId, &flowPath);
  restore();
  if (!made) {
    if (flowPath.empty()) flowPath = folder + kFirstFlowId + ".flw";
    ShowPathMessage("MID_CreateFile_cannotMakeFlw", flowPath, owner);
    return "";
  }
  return cap;
}

void MainCourseCommandsC::CopyPlayerFiles(const std::string& course_folder) {
  const std::string program = programFolder_.empty() ? GetAppEnv().GetPath(3) : programFolder_;
  for (const std::string& name : CoursePlayerFiles())
    CopyFileSafe(fs::ProgramDataFile(name, program), course_folder + name);
}

void MainCourseCommandsC::CopyControlTemplate(const std::string& course_folder, const std::string& control) {
  const std::string templates = ControlTemplateFolder();
  const std::string name = control.empty() ? Sjis(kStandardControl) : control;
  if (templates.empty() || !IsBareFolderName(name)) return;
  // Silent, as the copy of a whole template is: a missing template leaves the course's own files.
  ::CopyControlTemplate(templates, name, course_folder);
}

// ---- Open -------------------------------------------------------------------------------------

void MainCourseCommandsC::OpenCourseCommand() {
  if (!CloseBeforeAnother()) return;
  std::string start = RemoveTrailingSeparator(GetAppEnv().GetIniString("SYSTEM", "DefaultCourseDir")) + "\\";
  for (;;) {
    std::string chosen;
    if (!host_.RunCourseChooser(RemoveTrailingSeparator(start), chosen)) return;
    chosen = RemoveTrailingSeparator(chosen);
    const std::string cap = chosen + "\\course.cap";
    if (FileExists(cap)) {
      CheckAndOpen(cap);
      return;
    }
    // Not a course: the chooser comes back in the folder chosen.
    start = chosen;
  }
}

void MainCourseCommandsC::CheckAndOpen(const std::string& cap) {
  if (CheckOldCourseFormat(cap) == ui::IDNO) return;
  OpenCourse(cap);
}

void MainCourseCommandsC::OpenCourse(const std::string& cap) {
  AppEnvManC& env = GetAppEnv();
  if (env.IsCurrentCourse("")) {
    if (env.IsCurrentCourse(cap)) return;
    if (!CloseBeforeAnother()) return;
  }
  host_.SetBusy(true);
  const std::string loading = Sjis(kLoading);
  Send(UM_PROGRESS_BEGIN, 1024, AsLParam(loading.c_str()));
  if (!GetMaterialMan().SetCourseFolder(cap)) {
    // Nothing to read: the progress ends at once and no course is open.
    Send(UM_PROGRESS_END);
    host_.SetBusy(false);
    return;
  }
  const std::string folder = CourseFolder();

  // The band's steps are the backup's files: only a backup that is going to run walks the course
  // to count them. Without one the open reads no folder below the course's own.
  const int entries = (BacksUpOnOpen() ? CountFolderEntries(RemoveTrailingSeparator(folder), true) : 0) + 50;
  Send(UM_PROGRESS_SUBRANGE, 45u << 16, entries);
  const std::string backingUp = Sjis(kBackingUp), reading = Sjis(kReadingCourse);
  Send(UM_PROGRESS_TEXT, AsWParam(backingUp.c_str()));
  BackupCourse();
  Send(UM_PROGRESS_TEXT, AsWParam(reading.c_str()));
  Send(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 45);

  // The catalogue looks into every screen folder and nothing on screen shows it: it is built when
  // the loop next gets to it, after the course's first view has been drawn.
  PostToTarget(&window_, UM_REBUILD_COURSE_MESSAGES);

  if (host_.HasTreePanel()) {
    Send(UM_PROGRESS_SUBRANGE, (85u << 16) | 45u, 6);
    Send(UM_REBUILD_COURSE_TREE);
  }
  Send(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 85);

  const std::string main = env.GetCapString("COMMON", "MAIN", "");
  if (!main.empty() && host_.OpenDocumentFile(folder + main))
    env.WriteIniString("SYSTEM", "EditCourse", RemoveTrailingSeparator(folder));

  Send(UM_UPDATE_TITLE_BAR);
  Send(UM_REFILL_STYLE_COMBO);
  Send(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 90);

  env.AddRecentCourse(folder);
  host_.UpdateMenus();

  CopyPlayerFiles(folder);
  CopyControlTemplate(folder, env.GetCapString("COMMON", "CONTROL", ""));

  std::string date;
  SelectCourseGuidance(cap, date);
  env.FreeGuidance();

  Send(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, 100);
  Send(UM_PROGRESS_END);
  host_.SetBusy(false);
}

namespace {

// A name beside `folder` (which has no trailing separator) that nothing bears yet.
std::string FreeSiblingName(const std::string& folder, const char* suffix) {
  std::string name = folder + suffix;
  fs::FileInfo info;  // a broken link counts as something standing there
  for (int n = 2; fs::GetFileInfo(name, info); ++n) {
    name = folder + suffix + std::to_string(n);
  }
  return name;
}

}  // namespace

bool MainCourseCommandsC::BacksUpOnOpen() {
  AppEnvManC& env = GetAppEnv();
  return EqualsNoCaseMb(env.GetIniString("System", "BackupCourse"), "ON") &&
         !env.GetIniString("System", "BackupCourseDir").empty() && !CourseFolder().empty();
}

void MainCourseCommandsC::BackupCourse() {
  if (!BacksUpOnOpen()) return;
  AppEnvManC& env = GetAppEnv();
  const std::string directory = env.GetIniString("System", "BackupCourseDir");
  const std::string folder = CourseFolder();
  const auto tell = [this](const std::string& text) {
    ui::CurrentMessageUi().ShowBox(Sjis("確認"), text, ui::MB_OK | ui::MB_ICONEXCLAMATION, host_.Owner());
  };

  const std::string course = RemoveTrailingSeparator(folder);
  const std::string name = GetPathFileName(course, true);
  std::string target = RemoveTrailingSeparator(directory) + "\\" + name;
  // The backup folder named as the course's own folder (by any spelling): the backup goes beside it.
  if (fs::IsSameFile(target, course)) {
    target += ".bak";
  }
  // Whether the backup would lie inside the course, or hold it, is decided on disk: a link, a drive
  // prefix or another case must not make the copy land in the course or its swap replace it.
  if (fs::LiesInsideFolder(target, course) || fs::LiesInsideFolder(course, target)) {
    tell(Sjis("バックアップ先のフォルダ(") + fs::ToUserPath(target) +
         Sjis(")が教材のフォルダと重なっているため、バックアップしませんでした。"));
    return;
  }
  fs::FileInfo standing;
  const bool target_exists = fs::GetFileInfo(target, standing);
  if (target_exists && !standing.is_directory) {
    tell(Sjis("バックアップ先(") + fs::ToUserPath(target) +
         Sjis(")はフォルダではないため、バックアップしませんでした。"));
    return;
  }
  if (!CreateFolderPath(RemoveTrailingSeparator(directory), true)) {
    tell(Sjis("バックアップ先のフォルダ(") + fs::ToUserPath(RemoveTrailingSeparator(directory)) +
         Sjis(")を作れないため、バックアップしませんでした。\n") + fs::LastError().text);
    return;
  }

  // Every write of the backup stays inside the backup folder: a link in it that leads out is named
  // in the failure, never written through.
  fs::Root backup_root;
  backup_root.Open(RemoveTrailingSeparator(directory));
  // The copy goes into a new folder beside the previous backup and takes its place only once it is
  // whole: a full disk or a failing file leaves the previous backup as it was.
  const std::string fresh = FreeSiblingName(target, ".new");
  Send(UM_PROGRESS_STEP, PROGRESS_ADVANCE, 50);
  TreeCopyReport report;
  const bool copied = CopyFolderTree(folder + "*.*", fresh, nullptr, 0, nullptr, false,
                                     [this] { Send(UM_PROGRESS_STEP, PROGRESS_STEP_IT, 0); }, &report);
  const std::string kept = target_exists ? Sjis("前回のバックアップはそのまま残っています。")
                                         : std::string();
  if (!copied) {
    DeleteFolderTree(fresh + "\\");
    std::string text = Sjis("教材をバックアップできませんでした。") + kept;
    const std::string details = report.failed > 0 ? report.Describe() : fs::LastError().text;
    tell(text + "\n\n" + details);
    return;
  }
  std::string old;
  if (target_exists) {
    old = FreeSiblingName(target, ".old");
    if (!fs::MovePath(target, old, false)) {
      const std::string why = fs::LastError().text;
      DeleteFolderTree(fresh + "\\");
      tell(Sjis("教材をバックアップできませんでした。") + kept + "\n\n" + why);
      return;
    }
  }
  if (!fs::MovePath(fresh, target, false)) {
    const std::string why = fs::LastError().text;
    if (!old.empty()) fs::MovePath(old, target, false);
    DeleteFolderTree(fresh + "\\");
    tell(Sjis("教材をバックアップできませんでした。") + kept + "\n\n" + why);
    return;
  }
  if (!old.empty()) DeleteFolderTree(old + "\\");
  if (report.skipped > 0) tell(Sjis("教材をバックアップしました。") + "\n\n" + report.Describe());
}

void MainCourseCommandsC::RebuildCourseMessages() {
  AppEnvManC& env = GetAppEnv();
  if (!env.IsCurrentCourse("")) return;
  const std::string krm = env.GetCourseFile(1);
  if (krm.empty() || fs::PathExists(krm)) return;
  const std::string folder = CourseFolder();

  StringList texts;
  // Only the kind of each entry is needed: the listing tells it, with no look at every folder.
  std::vector<fs::DirEntry> entries;
  fs::ListFolderKinds(folder + "*", entries);
  for (const fs::DirEntry& entry : entries) {
    if (!entry.info.is_directory) continue;
    DKrmObjC messages;
    messages.SetFullPath(folder + entry.name + "\\kr.msg");
    if (!messages.Load()) continue;
    for (int i = 0; i < messages.GetCount(); ++i) {
      const int number = messages.GetNumberAt(i);
      if (number == 0) continue;
      const std::string text = messages.GetMessage(number);
      if (!text.empty() && FindStringInArray(texts, text, false) < 0) texts.push_back(text);
    }
  }
  DKrmObjC catalogue;
  catalogue.SetFullPath(krm);
  for (const std::string& text : texts) catalogue.AddMessage(text);
  catalogue.Save();
}

// ---- Recent and linked courses ------------------------------------------------------------------

void MainCourseCommandsC::OpenRecentCourse(int index) {
  AppEnvManC& env = GetAppEnv();
  const std::string entry = env.GetRecentCourse(index);
  if (entry.empty()) return;
  const std::string cap = RemoveTrailingSeparator(entry) + "\\course.cap";
  if (FileExists(cap)) {
    CheckAndOpen(cap);
    return;
  }
  env.RemoveRecentCourse(index);
  host_.UpdateMenus();
  ShowMessage("MID_ExistCheckCourse_notFound", nullptr, host_.Owner());
}

void MainCourseCommandsC::OpenLinkedCourse(int jumpNumber) {
  std::string name;
  GetMaterialMan().GetSucceedValues(Format("C%07d", jumpNumber), &name, nullptr);
  const std::string folder = CourseFolder();
  if (name.empty() || folder.empty()) return;
  const std::string cap = GetParentFolder(folder) + name + "\\course.cap";
  if (FileExists(cap)) {
    CheckAndOpen(cap);
    return;
  }
  ShowMessage("MID_ExistCheckCourse_notFound", nullptr, host_.Owner());
}

// ---- Close ------------------------------------------------------------------------------------

void MainCourseCommandsC::CloseCourseCommand() {
  CloseCourse();
  GetAppEnv().WriteIniString("SYSTEM", "EditCourse", "");
}

bool MainCourseCommandsC::IsCourseModified() {
  if (GetFileManager().IsAnyModified()) return true;
  for (ViewTargetI* view : std::vector<ViewTargetI*>(hub_.Views())) {
    int modified = 0;
    view->SendMessage(UM_VIEW_QUERY_MODIFIED, AsWParam(&modified), 0);
    if (modified != 0) return true;
  }
  return false;
}

bool MainCourseCommandsC::CloseCourse() {
  AppEnvManC& env = GetAppEnv();
  if (!env.IsCurrentCourse("")) return true;
  const std::string folder = CourseFolder();

  bool save = false;
  if (IsCourseModified()) {
    const int answer = ShowMessage("MID_ChkSave_project", nullptr, host_.Owner());
    if (answer != ui::IDYES && answer != ui::IDNO) return false;
    save = answer == ui::IDYES;
  }
  if (save || GetMaterialMan().IsChanged() || !fs::PathExists(folder + "course.txt")) WriteCourseTextFile();

  if (save) {
    SetSaveWithoutAsking(1);
    host_.SaveAllDocuments();
    host_.CloseAllDocuments();
    GetFileManager().SaveAndCloseAll();
    SetSaveWithoutAsking(0);
  } else {
    hub_.Broadcast(UM_VIEW_CLEAR_MODIFIED, 0, 0);
    host_.CloseAllDocuments();
    GetFileManager().DiscardAll();
  }
  if (GetMaterialMan().IsChanged()) RefreshCodeIndex();
  DeleteEmptyFiles(folder);

  // A course file that could not be saved keeps the course open (the cache has said which), so
  // that its changes are not lost with the course.
  if (!GetFileManager().SaveAndCloseAll()) return false;
  GetMaterialMan().SetCourseFolder("");
  Send(UM_REBUILD_COURSE_TREE);
  host_.ShowApplicationCaption();
  Send(UM_REFILL_STYLE_COMBO);
  GetTestRunServer().Stop();
  for (const std::string& page : TestRunPages()) fs::RemoveFile(folder + page);
  return true;
}

void MainCourseCommandsC::WriteCourseTextFile() {
  const std::string folder = CourseFolder();
  if (folder.empty()) return;
  host_.SetBusy(true);
  StringList keys, labels;
  host_.ListSortedObjects(keys, labels);
  std::string text;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i].empty()) continue;
    text += keys[i] + "\t" + (i < labels.size() ? labels[i] : std::string()) + "\r\n";
  }
  // Written whole or not at all: an old file is replaced only by a complete new one.
  fs::SaveFileAtomically(folder + "course.txt", text);
  host_.SetBusy(false);
}

// ---- Code index -------------------------------------------------------------------------------

void MainCourseCommandsC::RefreshCodeIndex() {
  AppEnvManC& env = GetAppEnv();
  if (!env.IsCurrentCourse("")) return;
  std::vector<StringArrayC> groups;
  GroupScreensByCurriculumCode("", groups);
  WriteCodeIndex(CourseFolder(), groups);
  WriteCapCurriculumCodes(env.GetCourseFile(0), groups);
}

bool WriteCodeIndex(const std::string& course_folder, const std::vector<StringArrayC>& groups) {
  const std::string path = course_folder + "code.idx";
  IniWriteBatch batch;
  const int old = ReadPrivateProfileInt("code", "num", 0, path);
  for (int i = 1; i <= old; ++i) DeletePrivateProfileSection(Format("yelvo%d", i), path);
  DeletePrivateProfileSection("code", path);
  bool written = WritePrivateProfileString("code", "num", std::to_string(groups.size()), path);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string name = Format("yelvo%d", static_cast<int>(i + 1));
    const StringArrayC& group = groups[i];
    written = WritePrivateProfileString("code", name, group.empty() ? "" : group.front(), path) && written;
  }
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string section = Format("yelvo%d", static_cast<int>(i + 1));
    const StringArrayC& group = groups[i];
    const int screens = group.empty() ? 0 : static_cast<int>(group.size()) - 1;
    written = WritePrivateProfileString(section, "num", std::to_string(screens), path) && written;
    for (int j = 1; j <= screens; ++j)
      written = WritePrivateProfileString(section, Format("course%d", j), group[static_cast<std::size_t>(j)], path) &&
                written;
  }
  return batch.Commit() && written;
}

bool WriteCapCurriculumCodes(const std::string& cap, const std::vector<StringArrayC>& groups) {
  if (cap.empty()) return false;
  AppEnvManC& env = GetAppEnv();
  IniWriteBatch batch;
  const int old = ReadPrivateProfileInt("COMMON", "YELVONUM", 0, cap);
  for (int i = 1; i <= old; ++i) DeletePrivateProfileSection(Format("YELVO%d", i), cap);
  bool written = WritePrivateProfileString("COMMON", "RENEWALDAY", GetTodayText(), cap);
  for (std::size_t i = 0; i < groups.size(); ++i) {
    const std::string section = Format("YELVO%d", static_cast<int>(i + 1));
    const std::string code = groups[i].empty() ? std::string() : groups[i].front();
    written = WritePrivateProfileString(section, "CODE", code, cap) && written;
    std::string country, school;
    int subject = 0, grade = 0, c1 = 0, c2 = 0, c3 = 0;
    SplitCode(code, country, school, subject, grade, c1, c2, c3);
    std::string texts[6];
    env.GetGuidanceDetails(country, school, subject, grade, c1, c2, c3, texts[0], texts[1], texts[2], texts[3],
                           texts[4], texts[5]);
    const char* keys[6] = {"SCHOOL", "SUBJECT", "GRADE", "DETAIL1", "DETAIL2", "DETAIL3"};
    for (int k = 0; k < 6; ++k)
      if (!texts[k].empty()) written = WritePrivateProfileString(section, keys[k], texts[k], cap) && written;
    written = WritePrivateProfileString(section, "ENFORCEMENT", env.GetSchoolEnforcement("", school), cap) && written;
  }
  written = WritePrivateProfileString("COMMON", "YELVONUM", std::to_string(groups.size()), cap) && written;
  // A course without a guideline date is one of the default guideline, as its opening takes it.
  const std::string guidance = ReadPrivateProfileString("COMMON", "GUIDANCE", "", cap);
  const bool newer = !groups.empty() && !guidance.empty() && !EqualsNoCaseMb(guidance, kDefaultGuidance);
  written = WritePrivateProfileString("COMMON", "VER", newer ? "2.4" : "2.3", cap) && written;
  return batch.Commit() && written;
}

// ---- Save -------------------------------------------------------------------------------------

bool MainCourseCommandsC::SaveCacheWithRetry() {
  while (!GetFileManager().SaveAll()) {
    if (Ask(kSaveRetryQuestion, ui::MB_YESNO | ui::MB_ICONEXCLAMATION) != ui::IDYES) return false;
  }
  return true;
}

void MainCourseCommandsC::SaveAll() {
  hub_.Broadcast(UM_VIEW_SAVE, 0, 0);
  SaveCacheWithRetry();
}

int MainCourseCommandsC::SaveProject() {
  if (IsCourseModified() && ShowMessage("MID_ChkSave_project_doOrNothing", nullptr, host_.Owner()) != ui::IDYES)
    return 0;
  host_.SaveAllDocuments();
  SaveAll();
  if (!SaveCacheWithRetry()) return 0;
  RefreshCodeIndex();
  return 1;
}

// ---- Course information and test run ------------------------------------------------------------

void MainCourseCommandsC::CourseInfo() {
  AppEnvManC& env = GetAppEnv();
  if (!env.IsCurrentCourse("")) return;
  // The folder in the form the user knows it, as the course information sheet itself shows it.
  const std::string caption =
      Sjis(kInfoCaption) + platform::fs::ToUserPath(RemoveTrailingSeparator(CourseFolder())) + "]";
  if (!host_.RunCourseInfo(caption, env.GetCourseFile(0))) return;
  Send(UM_SET_COURSE_TITLE, 0, 0);
  Send(UM_UPDATE_TITLE_BAR);
  host_.SendCommand(kCommandFileSave);
}

void MainCourseCommandsC::TestRunCourse() {
  AppEnvManC& env = GetAppEnv();
  // The test run goes on with what is on disk whatever the author answers.
  SaveProject();
  const std::string main = env.GetCapString("COMMON", "MAIN", "");
  const std::string folder = CourseFolder();
  if (main.empty() || folder.empty()) return;
  const std::string path = folder + main;
  if (!FileExists(path)) {
    ShowPathMessage("MID_ExistCheck_notFound", path, host_.Owner());
    return;
  }
  host_.OpenDocumentFile(path);
  // Only the flowchart of the main screen group runs the test: any other view hands the test-run
  // command back to this command.
  const std::string key = GetPathFileName(main, false);
  for (ViewTargetI* view : std::vector<ViewTargetI*>(hub_.Views())) {
    if (view->IsViewType(1) && EqualsNoCaseMb(view->GetDocumentKey(), key)) {
      host_.SendViewCommand(view, kCommandFlowTestRun);
      return;
    }
  }
}
