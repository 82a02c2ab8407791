// A settings folder for one test: copies of the hand-written "vtnedit.ini" and "Veltrin.ini"
// fixtures in a temporary folder, with the application profile pointed at them while it lives.
#pragma once

#include <string>

#include "core/appprofile.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace vt_test {

class SettingsFolder {
 public:
  // `with_files`: copy the two fixtures; otherwise the folder starts empty.
  explicit SettingsFolder(bool with_files = true)
      : home_("HOME", (dir_ / "home").string()), config_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    std::filesystem::create_directories(dir_ / "home");
    std::filesystem::create_directories(dir_ / "settings");
    if (with_files) {
      WriteFileBytes(ini(), ReadFileBytes(DataFile("settings/vtnedit.ini")));
      WriteFileBytes(profile(), ReadFileBytes(DataFile("settings/Veltrin.ini")));
    }
    SetProfilePath(InternalPath(profile()));
  }
  ~SettingsFolder() { SetProfilePath(""); }

  std::filesystem::path ini() const { return dir_ / "settings" / "vtnedit.ini"; }
  std::filesystem::path profile() const { return dir_ / "settings" / "Veltrin.ini"; }
  std::filesystem::path home() const { return dir_ / "home"; }
  std::filesystem::path config() const { return dir_ / "config"; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  ScopedEnv home_;
  ScopedEnv config_;
};

}  // namespace vt_test
