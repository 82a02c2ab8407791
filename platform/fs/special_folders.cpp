#include "platform/fs/special_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace platform::fs {

namespace {

// An internal path for a native one, without a trailing separator; "" when it has no CP932 form.
std::string Internal(const std::filesystem::path& native) {
  std::string text = native.string();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  std::string path;
  if (text.empty() || !FromNative(text, path)) return "";
  return path;
}

std::filesystem::path NativeHome() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr && pw->pw_dir[0] == '/')
    return pw->pw_dir;
  return {};
}

std::filesystem::path NativeConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return config;
  std::filesystem::path home = NativeHome();
  if (home.empty()) return {};
  return home / ".config";
}

std::filesystem::path NativeUserDir(const std::string& key) {
  std::filesystem::path home = NativeHome();
  if (home.empty()) return {};
  std::filesystem::path config = NativeConfigHome();
  // Only a regular file is read: a FIFO put there would block start-up forever.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(config / "user-dirs.dirs", ec)) return {};
  std::ifstream in(config / "user-dirs.dirs");
  std::string line, native;
  // A later line for the same key wins, as when the file is sourced by a shell.
  std::string found;
  while (in && std::getline(in, line))
    if (ParseUserDirsLine(line, key, home.string(), native)) found = native;
  return found;
}

std::filesystem::path NativeModulePath() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  return exe;
}

std::filesystem::path NativeProgramFolder() { return NativeModulePath().parent_path(); }

}  // namespace

bool ParseUserDirsLine(const std::string& line, const std::string& key, const std::string& home,
                       std::string& native) {
  size_t i = line.find_first_not_of(" \t");
  if (i == std::string::npos || line.compare(i, key.size(), key) != 0) return false;
  i += key.size();
  if (i >= line.size() || line[i] != '=') return false;
  ++i;
  if (i >= line.size() || line[i] != '"') return false;
  std::string value;
  bool closed = false;
  // Inside the quotes a backslash escapes the next character.
  for (size_t j = i + 1; j < line.size(); ++j) {
    if (line[j] == '"') {
      closed = true;
      break;
    }
    if (line[j] == '\\' && j + 1 < line.size()) ++j;
    value += line[j];
  }
  if (!closed) return false;
  if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
    if (home.empty()) return false;
    native = home + value.substr(5);
    return true;
  }
  if (!value.empty() && value[0] == '/') {
    native = value;
    return true;
  }
  return false;
}

std::string GetModulePath() { return Internal(NativeModulePath()); }

std::string GetProgramFolder() {
  const std::filesystem::path native = NativeProgramFolder();
  std::string folder = Internal(native);
  if (folder.empty()) return "";
  // Only the native name tells whether a separator ends it: in the internal form a final 0x5C
  // may be the trail byte of a double-byte character.
  if (!native.native().ends_with('/')) folder += '\\';
  return folder;
}

std::string UserProfileFolder() { return Internal(NativeHome()); }

std::string UserAppDataFolder() { return Internal(NativeConfigHome()); }

std::string UserDocumentsFolder() {
  std::filesystem::path dir = NativeUserDir("XDG_DOCUMENTS_DIR");
  return Internal(dir.empty() ? NativeHome() : dir);
}

std::string UserPicturesFolder() {
  std::filesystem::path dir = NativeUserDir("XDG_PICTURES_DIR");
  return Internal(dir.empty() ? NativeHome() : dir);
}

std::string UserDesktopFolder() {
  std::filesystem::path dir = NativeUserDir("XDG_DESKTOP_DIR");
  if (dir.empty()) {
    std::filesystem::path home = NativeHome();
    if (home.empty()) return "";
    dir = home / "Desktop";
  }
  return Internal(dir);
}

std::string ProgramOverlayFolder() {
  std::filesystem::path config = NativeConfigHome();
  if (config.empty()) return "";
  std::string folder = Internal(config / "yelvo" / "bin");
  return folder.empty() ? "" : folder + '\\';
}

std::string ProgramDataFile(const std::string& name, const std::string& program_folder) {
  std::string installed = program_folder.empty() ? GetProgramFolder() : program_folder;
  // Whether the folder already ends in a separator is decided character by character: a final
  // 0x5C may be the trail byte of a double-byte character.
  bool ends_in_separator = false;
  for (size_t i = 0; i < installed.size();) {
    const size_t size =
        text::IsLeadByte(static_cast<unsigned char>(installed[i])) && i + 1 < installed.size() ? 2 : 1;
    ends_in_separator = size == 1 && (installed[i] == '\\' || installed[i] == '/');
    i += size;
  }
  if (!installed.empty() && !ends_in_separator) installed += '\\';
  installed += name;
  const std::string overlay = ProgramOverlayFolder();
  FileInfo info;
  if (!overlay.empty() && GetFileInfo(overlay + name, info) && info.type == FileType::kFile) return overlay + name;
  return installed;
}

}  // namespace platform::fs
