// A settings folder for one test with a "vtnedit.ini" of given [SYSTEM] values and an empty
// application profile beside it, the profile pointed at it while the object lives.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "core/appprofile.h"
#include "tests/support/temp_dir.h"

namespace vt_test {

class SettingsSandbox {
 public:
  explicit SettingsSandbox(const std::map<std::string, std::string>& system) {
    std::string ini = "[SYSTEM]\r\n";
    for (const auto& [key, value] : system) ini += key + "=" + value + "\r\n";
    WriteFileBytes(ini_path(), ini);
    WriteFileBytes(dir_ / "Veltrin.ini", "");
    SetProfilePath(InternalPath(dir_ / "Veltrin.ini"));
  }
  ~SettingsSandbox() { SetProfilePath(""); }
  SettingsSandbox(const SettingsSandbox&) = delete;
  SettingsSandbox& operator=(const SettingsSandbox&) = delete;

  std::filesystem::path ini_path() const { return dir_ / "vtnedit.ini"; }

 private:
  TempDir dir_;
};

}  // namespace vt_test
