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

void SetProfilePath(const std::string& path) { ProfilePath() = path; }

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
