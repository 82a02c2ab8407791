// The program's only door to the file system. Paths inside the program are CP932 strings with "\"
// separators ("/" is accepted too); an internal path that starts with "\" is absolute. Here they
// become native paths (UTF-8, "/") and back.
#pragma once

#include <string>

namespace platform::fs {

// Converts an internal path to a native one: CP932 -> UTF-8, and every "\" that is not the trail
// byte of a double-byte character -> "/". False when the path has no UTF-8 form.
bool ToNative(const std::string& path, std::string& native);

// Converts a native path to the internal form. False when a name has no CP932 form.
bool FromNative(const std::string& native, std::string& path);

// Reads a whole file. False (bytes empty) when it cannot be read.
bool ReadFileBytes(const std::string& path, std::string& bytes);

// Writes a whole file through a temporary file beside it that is renamed over the old one, so the
// old file stays whole when anything fails. False when the file could not be written.
bool SaveFileAtomically(const std::string& path, const std::string& bytes);

// True when a file or folder exists at the path.
bool PathExists(const std::string& path);

// True when a folder exists at the path.
bool IsDirectory(const std::string& path);

}  // namespace platform::fs
