// The start-up steps of the authoring program that need no window: finding the settings folder,
// checking the system folders named in the settings and creating the default data folders. The
// application object runs them in order; every path is an internal path (CP932, "\" separators),
// and a path in a message is shown in the user's form (platform::fs::ToUserPath).
#pragma once

#include <functional>
#include <string>

class AppEnvManC;

// Where the settings of the program live, for one program folder (with a trailing separator).
// Tests pass a folder of their own; the program passes platform::fs::GetProgramFolder().
struct SettingsLocation {
  // The full path of the application profile "Veltrin.ini"; "" when no settings folder was found.
  std::string profilePath;
  // True when the user's settings folder was created and seeded from the shared tree just now.
  bool seeded = false;
};

// Finds the settings folder, first match wins: a "vtnedit.ini" in the program folder; else the
// user's "yelvo" folder in the application-data folder when it holds one; else that folder is
// created and the installation's shared "yelvo" tree is copied into it. `onIniFound` runs as
// soon as the "vtnedit.ini" in question is known (the splash shows then). The profile path stays
// "" when nothing is found or the copy fails; the settings are never looked up elsewhere.
SettingsLocation LocateSettings(const std::string& programFolder,
                                const std::function<void()>& onIniFound = {});

// Checks the system folders of "vtnedit.ini" [System]: a configured item-pool or default
// guideline folder that is missing shows "MID_FileAcc_notExist" with its path (in the user's form)
// and gives false (start-up ends). Keeps "GuidancePath" and "DefaultGuidancePath" in step as
// described there.
bool CheckSystemFolders(AppEnvManC& env);

// The system folder: [System] "ItemPoolSystemPath" when set and present, else "system" in the
// parent of the program folder. With a trailing separator.
std::string SystemFolder(AppEnvManC& env, const std::string& programFolder);

// Creates the data folders named in [System] that do not exist yet; the course, question-set and
// question-bank folders are seeded from the system folder's templates when those exist. A second
// start never seeds again. Failures are not reported: a folder that cannot be made stays missing.
void PrepareDataFolders(AppEnvManC& env, const std::string& programFolder);
