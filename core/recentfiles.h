// The recent-file list of the program in the application profile: section "Recent File List",
// keys "File1" to "File4", newest first. The window's file menu only shows what is kept here.
#pragma once

#include <string>
#include <vector>

inline constexpr int kRecentFileCount = 4;

// The files of the list, newest first, without empty entries; empty without a profile.
std::vector<std::string> LoadRecentFiles();
// Writes the list (at most kRecentFileCount entries, newest first); the keys of entries it does
// not have are emptied. False when the profile could not be written.
bool SaveRecentFiles(const std::vector<std::string>& files);
