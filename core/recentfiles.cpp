/*
 * Maps the recent-file list to numbered profile keys, index 0 being File1.
 */
#include "core/recentfiles.h"

#include "core/appprofile.h"
#include "core/inifile.h"

namespace {
const char kSection[] = "Recent File List";
std::string Key(int index) { return "File" + std::to_string(index + 1); }
}  // namespace

std::vector<std::string> LoadRecentFiles() {
  std::vector<std::string> files;
  for (int i = 0; i < kRecentFileCount; ++i) {
    std::string file = GetProfileString(kSection, Key(i), "");
    // Gaps close up: with File2 empty, File3 becomes the second entry.
    if (!file.empty()) files.push_back(std::move(file));
  }
  return files;
}

bool SaveRecentFiles(const std::vector<std::string>& files) {
  IniWriteBatch batch;  // the list in one save
  bool ok = true;
  for (int i = 0; i < kRecentFileCount; ++i) {
    const std::string file = i < static_cast<int>(files.size()) ? files[i] : std::string();
    if (!WriteProfileString(kSection, Key(i), file)) ok = false;
  }
  // Commit stands first so that it runs even when one of the keys failed.
  return batch.Commit() && ok;
}
