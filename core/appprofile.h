// The application profile "Veltrin.ini" in the settings folder that the start-up found: the
// editor profile, the default text format, the recent courses and the other remembered values.
// Until the start-up sets its path, and when no settings folder could be found, there is no
// profile: reads give their defaults and writes do nothing. Section and key names are written as
// given and compared without regard to case. Writes made inside an IniWriteBatch (core/inifile.h)
// reach the file together when the batch ends.
#pragma once

#include <string>

// Sets the profile's full path; "" means there is no profile.
void SetProfilePath(const std::string& path);
const std::string& GetProfilePath();
bool HasProfile();

// The value of a key; `def` when there is no profile or the key is absent. The whole value is
// returned, however long.
std::string GetProfileString(const std::string& section, const std::string& key, const std::string& def);
// The decimal number at the start of a value (blanks and one sign allowed before the digits; 0
// when there are none); `def` when there is no profile or the key is absent or empty.
int GetProfileInt(const std::string& section, const std::string& key, int def);

// Write one value (a number as "%d"). False when there is no profile or the file could not be
// written; the old file then stays whole.
bool WriteProfileString(const std::string& section, const std::string& key, const std::string& value);
bool WriteProfileInt(const std::string& section, const std::string& key, int value);

// Tells the user through the message interface that the profile could not be saved, naming its
// folder as the user sees paths. Callers that save several times gather the results and call it
// once. Nothing happens without a profile.
void ReportProfileNotSaved();
