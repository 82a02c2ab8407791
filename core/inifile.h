// Settings files (INI): "[section]" lines, "key=value" lines, ";" comments, CP932 text. Section and
// key names compare without regard to case and without the blanks around them; the first matching section, and the first matching key
// in it, is the one that counts; a value is read without the blanks around it and without one pair
// of matching quotes ("..." or '...') around it. A file is kept line by line, so writing a value
// changes that one line and leaves the layout, comments, spelling and line ends of the rest as they
// were; new lines end with CR LF. Nothing is cached between calls: every read goes to the file, and
// every write replaces the file atomically at once (there is nothing to flush).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A settings file in memory.
class IniFile {
 public:
  // Takes the file's bytes; any bytes make some settings file.
  void Parse(std::string_view bytes);
  // The file's bytes: what was parsed, with the changes made since.
  std::string Serialize() const;

  // Reads the file; false when it cannot be read (a missing file included).
  bool Load(const std::string& path);
  // Writes the file atomically; false (the old file untouched) when it cannot be written.
  bool Save(const std::string& path) const;

  // The value of the key in the first matching section; false when there is none.
  bool Get(std::string_view section, std::string_view key, std::string& value) const;
  // The key names of the first matching section in file order, as written; false when there is no
  // such section.
  bool GetKeys(std::string_view section, std::vector<std::string>& keys) const;
  // Replaces the value of the key (keeping the line's spelling up to the value), or adds the key at
  // the end of the section's entries, or adds the section at the end of the file. Refuses (false,
  // nothing changed) an empty section or key, line breaks anywhere, a "]" in the section name, a
  // "=" in the key, a key beginning with "[" or ";" and a name ending in half a double-byte
  // character: they would change the file's structure.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  // Removes the key's lines from the first matching section; false when there was none.
  bool DeleteKey(std::string_view section, std::string_view key);
  // Removes every section of that name with all its lines; false when there was none.
  bool DeleteSection(std::string_view section);

 private:
  struct Line {
    std::string text;  // without its line end
    std::string eol;   // "\r\n", "\n", "\r" or "" (last line without a line end)
  };
  // Index of the first section header of that name; npos when none.
  size_t FindSection(std::string_view section) const;
  // One past the last line of the section whose header is at `header`.
  size_t SectionEnd(size_t header) const;

  std::vector<Line> lines_;
};

// ---- Reading and writing one value of a file, as the platform's private-profile calls do ----

// The value of the key, or `def` (without its trailing blanks) when the file, the section or the
// key is missing or a name is empty. With `buffer_size` (the size of the caller's buffer) the value
// is cut to buffer_size - 1 bytes, never inside a double-byte character.
std::string ReadPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                     const std::string& path, size_t buffer_size = 0);

// The value read as a decimal integer (blanks and one sign allowed in front; the digits up to the
// first other character; none gives 0); `def` when the key is missing or its value is empty.
int ReadPrivateProfileInt(const std::string& section, const std::string& key, int def, const std::string& path);

// Writes one value, creating the file or the section when missing. False when the value was
// refused (IniFile::Set), the existing file could not be read, or the file could not be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path);

// Removes a key, or a whole section, from the file. True also when there was nothing to remove;
// false when the file could not be read or written.
bool DeletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& path);
bool DeletePrivateProfileSection(const std::string& section, const std::string& path);

// ---- The program's two INI calls ----

// The value of section/key (both taken in upper case) of the INI file at `path`, or `def` when it
// is missing. "" for an empty path, section or key, and for a value of 64,511 bytes or more.
std::string GetIniString(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& path);

// Writes section/key = value into the INI file at `path`; a section or key that the file does not
// have yet is written in upper case. Nothing happens (false) for an empty path, section or key;
// false too when the write fails, the old file then being untouched.
bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& path);
