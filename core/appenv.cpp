/*
 * Keeps the program-wide settings and answers questions about folders and the current course.
 * Values come from three places: "vtnedit.ini" beside the profile, the profile itself for the
 * recent courses, and the installed course access for anything about the open course. GetPath is
 * the base of the other folder methods, which add a name to its result and pass on "" when it has
 * none. The recent list is kept without gaps, its first empty entry marking the end, and changes
 * that move several entries are grouped in one IniWriteBatch.
 */
#include "core/appenv.h"

#include <climits>
#include <vector>

#include "core/appprofile.h"
#include "core/inifile.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace {

const char kRecentSection[] = "RecentCourse";
constexpr int kRecentCount = 4;

// Keys whose values are folders and may name the user's home folder as "%USERPROFILE%".
bool IsFolderKey(const std::string& key) {
  // A value under any other key is returned as written, even if it contains the marker.
  static const char* const keys[] = {"DefaultObjDir",   "ItemPoolSystemPath", "DefaultCourseDir",
                                     "ZipCourseDir",    "BackupCourseDir",    "DefaultMirnDir",
                                     "DefaultMirnUser", "DefaultMirnBank"};
  for (const char* k : keys)
    if (EqualsNoCaseMb(key, k)) return true;
  return false;
}

// The folder that "%USERPROFILE%" stands for: the home folder, else the parent of the documents
// folder; "" when neither is known.
std::string UserProfileFolder() {
  std::string profile = platform::fs::UserProfileFolder();
  if (!profile.empty()) return profile;
  std::string documents = platform::fs::UserDocumentsFolder();
  if (documents.empty()) return "";
  // Dropping the trailing separator avoids a doubled one when the marker is followed by "\" in a
  // value.
  return RemoveTrailingSeparator(GetParentFolder(documents));
}

// Indexes count from 0 but keys from 1: index 0 is "Course1" and index 3 is "Course4".
std::string RecentKey(int index) { return "Course" + std::to_string(index + 1); }

bool IsAsciiDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `pos`, saturating at the largest int.
int ReadDigits(const std::string& text, size_t& pos) {
  long long value = 0;
  while (pos < text.size() && IsAsciiDigit(static_cast<unsigned char>(text[pos]))) {
    value = value * 10 + (text[pos] - '0');
    // Clamping after each digit keeps the next multiplication well inside long long, so
    // "99999999999" gives 2147483647. With no digit at `pos` the result is 0 and `pos` does not
    // move.
    if (value > INT_MAX) value = INT_MAX;
    ++pos;
  }
  return static_cast<int>(value);
}

}  // namespace

std::string InstallationRoot(const std::string& programFolder) {
  // Positions of the last two separators, found character by character so that the trail byte
  // 0x5C of a double-byte character never counts.
  size_t last = std::string::npos, beforeLast = std::string::npos;
  for (size_t i = 0; i < programFolder.size(); i += CharSizeAt(programFolder, i)) {
    if (programFolder[i] == '\\') {
      beforeLast = last;
      last = i;
    }
  }
  if (beforeLast == std::string::npos) return programFolder;
  // For "C:\app\bin\" the last two separators are at 6 and 10, so the first 7 characters remain:
  // "C:\app\". "C:\" has just one separator and was returned whole above.
  return programFolder.substr(0, beforeLast + 1);
}

// For "1024x768" the first read stops at index 4, the loop skips "x", and the second read gives
// 768. With "x600" the width is 0, because the first read expects a digit at once, and the height
// is 600.
void ParseScreenSize(const std::string& value, int* width, int* height) {
  size_t pos = 0;
  int w = ReadDigits(value, pos);
  while (pos < value.size() && !IsAsciiDigit(static_cast<unsigned char>(value[pos])))
    pos += CharSizeAt(value, pos);
  int h = ReadDigits(value, pos);
  if (width) *width = w;
  if (height) *height = h;
}

AppEnvManC::AppEnvManC()
    : editProfile_(std::make_unique<EditProfileC>()), scnPropMan_(std::make_unique<ScnPropManC>()) {}

AppEnvManC::~AppEnvManC() = default;

std::string AppEnvManC::GetIniPath() const {
  const std::string& profile = GetProfilePath();
  if (profile.empty()) return "";
  return GetPathFolder(profile) + "vtnedit.ini";
}

std::string AppEnvManC::GetIniString(const std::string& section, const std::string& key) {
  std::string path = GetIniPath();
  if (path.empty() || !FileExists(path)) {
    // Without a profile path there is no full path to show, so the message names the bare file.
    std::string shown = path.empty() ? std::string("vtnedit.ini") : platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_notExist", &shown);
    return "";
  }
  std::string value = ::GetIniString(section, key, "", path);
  // Checked before the home folder is looked up, so ordinary keys do not pay for that search.
  if (value.empty() || !IsFolderKey(key)) return value;
  std::string profile = UserProfileFolder();
  // With no known home folder the marker stays in the value instead of being replaced by nothing,
  // which would leave a wrong path.
  if (profile.empty()) return value;
  std::string expanded;
  if (ReplaceAll(value, "%USERPROFILE%", true, &expanded, &profile)) return expanded;
  return value;
}

bool AppEnvManC::WriteIniString(const std::string& section, const std::string& key, const std::string& value) {
  std::string path = GetIniPath();
  if (path.empty() || !FileExists(path)) {
    std::string shown = path.empty() ? std::string("vtnedit.ini") : platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_notExist", &shown);
    return false;
  }
  // The "::" selects the free function of the same name; without it the method would be looked up
  // instead.
  bool written = value.empty() ? DeletePrivateProfileKey(section, key, path)
                                : ::WriteIniString(section, key, value, path);
  if (!written) {
    std::string shown = platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_cannotMake", &shown);
    return false;
  }
  return true;
}

std::string AppEnvManC::GetDefaultObjDir() { return GetIniString("System", "DefaultObjDir"); }

void AppEnvManC::SetDefaultObjDir(const std::string& folder) {
  // Stored without a trailing separator. An empty folder becomes an empty value, which deletes the
  // key.
  WriteIniString("System", "DefaultObjDir", RemoveTrailingSeparator(folder));
}

std::string AppEnvManC::GetRecentCourse(int index) {
  if (index < 0 || index >= kRecentCount) return "";
  return GetProfileString(kRecentSection, RecentKey(index), "");
}

void AppEnvManC::SetRecentCourse(int index, const std::string& folder) {
  if (index < 0 || index >= kRecentCount) return;
  WriteProfileString(kRecentSection, RecentKey(index), folder);
}

void AppEnvManC::RemoveRecentCourse(int index) {
  if (index < 0 || index >= kRecentCount) return;
  IniWriteBatch batch;  // the moved entries in one save
  // Copies each later entry one place forward, then empties the last: removing index 1 from A, B,
  // C, D leaves A, C, D and an empty entry.
  for (int i = index; i < kRecentCount - 1; ++i) SetRecentCourse(i, GetRecentCourse(i + 1));
  SetRecentCourse(kRecentCount - 1, "");
}

// Builds the new order in memory before writing, so no entry is overwritten before it is read.
// Adding C to A, B, C, D gives C, A, B, D. Adding E gives five names, of which the first four are
// stored and D drops out.
void AppEnvManC::AddRecentCourse(const std::string& folder) {
  std::string entry = RemoveTrailingSeparator(folder);
  if (entry.empty()) return;
  std::vector<std::string> list{entry};
  IniWriteBatch batch;  // the moved entries in one save
  for (int i = 0; i < kRecentCount; ++i) {
    std::string old = GetRecentCourse(i);
    if (old.empty()) break;
    // Skips the old place of the added course, case aside, so that it moves to the front instead
    // of appearing twice.
    if (!EqualsNoCaseMb(old, entry)) list.push_back(old);
  }
  // The list ends at its first empty entry; entries a hand edit left behind a gap are cleared, so
  // that filling the gap cannot bring them back (and the added course twice).
  for (int i = 0; i < kRecentCount; ++i) {
    const std::string& wanted = i < static_cast<int>(list.size()) ? list[i] : std::string();
    // Entries that already hold the wanted text are not written again.
    if (GetRecentCourse(i) != wanted) SetRecentCourse(i, wanted);
  }
}

void AppEnvManC::PruneRecentCourses() {
  IniWriteBatch batch;  // every removal in one save
  int i = 0;
  // Each removal moves the later entries up, so the same index is looked at again; the number
  // of removals is bounded by the number of entries.
  for (int removals = 0; i < kRecentCount && removals <= kRecentCount;) {
    std::string entry = GetRecentCourse(i);
    if (entry.empty()) break;
    if (FileExists(entry + "\\course.cap")) {
      // Only a kept entry advances the index. With A, X, C where X has no "course.cap", X is
      // removed, C moves to index 1 and is tested there.
      ++i;
    } else {
      RemoveRecentCourse(i);
      ++removals;
    }
  }
}

std::string AppEnvManC::GetPath(int kind) {
  // Answered first because the course folder does not depend on where the program is installed.
  if (kind == 4) return course_ ? course_->GetCourseFolderPath() : "";
  // Every other kind needs the program's own path first.
  std::string module = platform::fs::GetModulePath();
  if (module.empty()) return "";
  if (kind == 5) {
    std::string course = GetPath(4);
    return course.empty() ? "" : course + "common\\";
  }
  if (kind == 6) return otherCourseFolder_;
  std::string drive, folder;
  SplitPath(module, &drive, &folder, nullptr, nullptr);
  // Drive and folder together make the program folder; the file name and extension are not
  // requested.
  std::string program = drive + folder;
  if (kind == 3) return program;
  std::string root = InstallationRoot(program);
  if (kind == 1) return root + "system\\";
  if (kind == 2) return root + "user\\";
  // Kind 0 and unknown kinds end here.
  return root;
}

std::string AppEnvManC::GetCourseSubFolder(const std::string& subPath) {
  if (subPath.empty()) return "";
  std::string course = GetPath(4);
  if (course.empty()) return "";
  return course + subPath + "\\";
}

std::string AppEnvManC::GetCourseFile(int kind) {
  static const char* const names[] = {"course.cap", "course.krm", "outline.txt"};
  if (kind < 0 || kind > 2) return "";
  std::string course = GetPath(4);
  if (course.empty()) return "";
  return course + names[kind];
}

void AppEnvManC::GetScreenSize(int* width, int* height) {
  // Without a course access the text is empty and both sizes become 0; the default applies only
  // when the access is asked.
  std::string value = course_ ? course_->GetCapString("COMMON", "SCREEN", "800x600") : "";
  ParseScreenSize(value, width, height);
}

bool AppEnvManC::SaveProfileSections() {
  bool ok = editProfile_->Save();
  // Save is called on the left of &&, so the text format is written even when the editor profile
  // failed.
  return commForm_.Save() && ok;
}

void AppEnvManC::GetGrid(int* x, int* y, COLORREF* color) const { editProfile_->GetGrid(x, y, color); }

void AppEnvManC::SetGrid(int x, int y, COLORREF color) { editProfile_->SetGrid(x, y, color); }

int AppEnvManC::GetHandleMode() const { return editProfile_->GetHandleMode(); }

void AppEnvManC::SetHandleMode(int mode) { editProfile_->SetHandleMode(mode); }

int AppEnvManC::GetHandleSize() const {
  switch (GetHandleMode()) {
    case 2: return 5;
    case 3: return 7;
    default: return 3;
  }
}

void AppEnvManC::GetPrintMargins(int* top, int* bottom, int* left, int* right) const {
  if (top) *top = marginTop_;
  if (bottom) *bottom = marginBottom_;
  if (left) *left = marginLeft_;
  if (right) *right = marginRight_;
}

AppEnvManC& GetAppEnv() {
  // Later calls return this same object, which lives until the program exits. It holds the course
  // access as a plain pointer, so that object must outlive its use here or be detached with
  // SetCourseAccess.
  static AppEnvManC env;
  return env;
}
