#include "core/appprofile.h"

#include "core/inifile.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"

namespace {

std::string& ProfilePath() {
  static std::string path;
  return path;
}

}  // namespace

void SetProfilePath(const std::string& path) {
  ProfilePath() = path;
  // The settings folder is a root of the program's writes: a link in it that leads out is not
  // written through. Kept for the program's life (never destroyed, as the path is not either).
  static auto* const settings_root = new platform::fs::Root;
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(path));
  if (folder.empty()) {
    settings_root->Close();
  } else if (!settings_root->is_open() || settings_root->path() != folder) {
    settings_root->Open(folder);
  }
}

const std::string& GetProfilePath() { return ProfilePath(); }

bool HasProfile() { return !ProfilePath().empty(); }

std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def) {
  if (!HasProfile()) return def;
  return ReadPrivateProfileString(section, key, def, ProfilePath());
}

int GetProfileInt(const std::string& section, const std::string& key, int def) {
  if (!HasProfile()) return def;
  return ReadPrivateProfileInt(section, key, def, ProfilePath());
}

bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value) {
  if (!HasProfile()) return false;
  return WritePrivateProfileString(section, key, value, ProfilePath());
}

bool WriteProfileInt(const std::string& section, const std::string& key, int value) {
  return WriteProfileString(section, key, std::to_string(value));
}

void ReportProfileNotSaved() {
  if (!HasProfile()) return;
  std::string folder = platform::fs::ToUserPath(RemoveTrailingSeparator(GetPathFolder(ProfilePath())));
  ShowMessage("MID_FileAcc_notExist", &folder);
}
