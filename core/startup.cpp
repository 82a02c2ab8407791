#include "core/startup.h"

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace {

const char kSystem[] = "System";

// The folder with exactly one final "\" ("" stays ""); a name ending in a double-byte character
// whose trail byte is 0x5C still gets its separator.
std::string WithSeparator(const std::string& folder) {
  return folder.empty() ? folder : RemoveTrailingSeparator(folder) + "\\";
}

// Creates `folder` with its missing parents and copies the whole content of `seed` into it
// when the seed exists. Nothing is reported: a missing seed leaves the new folder empty.
void CreateAndSeed(const std::string& folder, const std::string& seed) {
  if (!CreateFolderPath(folder, true)) return;
  if (seed.empty() || !FolderExists(seed)) return;
  CopyFolderTree(WithSeparator(seed) + "*.*", folder, nullptr, 0, nullptr, false, {}, nullptr, TreeCopyLinks::kFollow);
}

}  // namespace

SettingsLocation LocateSettings(const std::string& programFolder,
                                const std::function<void()>& onIniFound) {
  SettingsLocation found;
  const std::string program = WithSeparator(programFolder);
  if (!program.empty() && FileExists(program + "vtnedit.ini")) {
    if (onIniFound) onIniFound();
    found.profilePath = program + "Veltrin.ini";
    return found;
  }
  const std::string appData = platform::fs::UserAppDataFolder();
  if (appData.empty()) return found;
  const std::string userFolder = WithSeparator(appData) + "yelvo";
  if (FileExists(userFolder + "\\vtnedit.ini")) {
    if (onIniFound) onIniFound();
    found.profilePath = userFolder + "\\Veltrin.ini";
    return found;
  }
  // The installation's shared tree seeds the user's settings on the first start.
  if (program.empty()) return found;
  const std::string shared = InstallationRoot(program) + "share\\yelvo";
  if (!FileExists(shared + "\\vtnedit.ini")) return found;
  if (onIniFound) onIniFound();
  if (!CreateFolderPath(userFolder, true)) return found;
  // The installation's files are the program's own: a packager's links among them are followed.
  if (!CopyFolderTree(shared + "\\*.*", userFolder, nullptr, 0, nullptr, false, {}, nullptr,
                      TreeCopyLinks::kFollow)) {
    return found;
  }
  // A copy that left out the settings file would point every later read at nothing.
  if (!FileExists(userFolder + "\\vtnedit.ini")) return found;
  found.profilePath = userFolder + "\\Veltrin.ini";
  found.seeded = true;
  return found;
}

bool CheckSystemFolders(AppEnvManC& env) {
  const std::string itemPool = env.GetIniString(kSystem, "ItemPoolSystemPath");
  if (!itemPool.empty() && !FolderExists(itemPool)) {
    const std::string shown = platform::fs::ToUserPath(itemPool);
    ShowMessage("MID_FileAcc_notExist", &shown);
    return false;
  }
  const std::string defaultGuidance = env.GetIniString(kSystem, "DefaultGuidancePath");
  if (!defaultGuidance.empty()) {
    if (!FolderExists(defaultGuidance)) {
      const std::string shown = platform::fs::ToUserPath(defaultGuidance);
      ShowMessage("MID_FileAcc_notExist", &shown);
      return false;
    }
    const std::string guidance = env.GetIniString(kSystem, "GuidancePath");
    if (!guidance.empty() && !FolderExists(guidance))
      env.WriteIniString(kSystem, "GuidancePath", defaultGuidance);
    return true;
  }
  const std::string guidance = env.GetIniString(kSystem, "GuidancePath");
  if (!guidance.empty() && FolderExists(guidance))
    env.WriteIniString(kSystem, "DefaultGuidancePath", guidance);
  return true;
}

std::string SystemFolder(AppEnvManC& env, const std::string& programFolder) {
  const std::string configured = env.GetIniString(kSystem, "ItemPoolSystemPath");
  if (!configured.empty() && FolderExists(configured)) return WithSeparator(configured);
  return InstallationRoot(WithSeparator(programFolder)) + "system\\";
}

void PrepareDataFolders(AppEnvManC& env, const std::string& programFolder) {
  struct Seeded {
    const char* key;
    std::string seed;  // below the system folder
  };
  const std::string system = SystemFolder(env, programFolder);
  const Seeded seeded[] = {
      {"DefaultMirnDir", "mirn\\tp\\" + platform::text::Sjis("入力型文章問題")},
      {"DefaultCourseDir", "mirn\\" + platform::text::Sjis("画面TP集") + "\\course"},
      {"DefaultMirnBank", "mirn"},
  };
  for (const Seeded& s : seeded) {
    const std::string folder = env.GetIniString(kSystem, s.key);
    if (folder.empty() || FolderExists(folder)) continue;
    CreateAndSeed(folder, system + s.seed);
  }
  for (const char* key : {"ZipCourseDir", "BackupCourseDir", "DefaultObjDir", "DefaultMirnUser"}) {
    const std::string folder = env.GetIniString(kSystem, key);
    if (!folder.empty()) CreateFolderPath(folder, true);
  }
}
