// Settings files (INI): "[section]" lines, "key=value" lines, ";" comments, CP932 text. Section and
// key names compare without regard to case and without the blanks around them; the first matching section, and the first matching key
// in it, is the one that counts; a value is read without the blanks around it and without one pair
// of matching quotes ("..." or '...') around it. A file is kept line by line, so writing a value
// changes that one line and leaves the layout, comments, spelling and line ends of the rest as they
// were; new lines end with CR LF.
//
// The private-profile calls below keep each file they touch parsed in memory while the program
// runs, so that reading a value costs a look at the file's stamp (which file it is, its size and
// its times), not a parse: a file changed on disk by anyone else is read again. Each write
// replaces the file atomically at once, unless an IniWriteBatch is open: then every file changed
// meanwhile is saved once, when the batch ends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A settings file in memory. Parsing finds the sections only; a section is split into its lines
// when it is first used, so that a large file whose sections are mostly never looked at costs
// little more than its bytes. Looking up a section or a key takes about the same time however large
// the file is: the names of the sections, and of the entries of long sections, are indexed on first
// use. Copies are independent; one object is not for several threads at once (it splits and indexes
// while reading).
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

  // Grows with every change of the bytes (a parse included): equal counts mean equal bytes.
  std::uint64_t ChangeCount() const { return changes_; }

 private:
  enum class Kind : std::uint8_t { kOther, kSection, kEntry };
  enum class Eol : std::uint8_t { kNone, kCrLf, kLf, kCr };
  // One line: its text is a piece of bytes_, or one of owned_ once changed or added.
  struct Line {
    std::size_t start = 0;  // offset in bytes_, or index in owned_
    std::uint32_t length = 0;
    std::uint32_t name_begin = 0;   // section and entry lines: the trimmed name
    std::uint32_t name_end = 0;
    std::uint32_t value_start = 0;  // entries: after "=" and the blanks behind it
    Kind kind = Kind::kOther;
    Eol eol = Eol::kNone;
    bool owned = false;
  };
  // Names by their hash (case folded as names compare) with their positions, sorted; only valid
  // once made, and dropped by changes that move positions.
  struct NameIndex {
    std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
    bool valid = false;
  };
  struct Section {
    // Until split: the section's bytes in bytes_ (its header line first, except in the part before
    // the first header) and the header's trimmed name there.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t name_begin = 0;
    std::size_t name_end = 0;
    mutable bool split = false;
    mutable std::vector<Line> lines;  // once split: the header first, as above
    mutable NameIndex keys;           // made for long sections only
  };

  void ParseBytes(std::string bytes);
  std::string_view Text(const Line& line) const;
  std::string_view Name(const Line& line) const;
  std::string_view SectionName(const Section& section) const;
  // The section's lines, split from its bytes on first use.
  std::vector<Line>& Lines(const Section& section) const;
  void SetText(Line& line, std::string text);
  Line NewLine(std::string text);
  // Index in sections_ of the first section of that name; npos when none.
  std::size_t FindSection(std::string_view section) const;
  // Index in the section's lines of its first entry of that name; npos when none.
  std::size_t FindEntry(std::size_t section, std::string_view key) const;

  std::string bytes_;
  std::vector<std::string> owned_;
  std::vector<Section> sections_{1};  // [0]: the lines before the first header
  mutable NameIndex section_names_;
  std::uint64_t changes_ = 0;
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
// refused (IniFile::Set), the existing file could not be read, or the file could not be written
// (inside an IniWriteBatch the saving is the batch's, which reports it).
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

// ---- Batches of writes ----

// Gathers the writes made while it lives (by any of the calls above, to any file): each file they
// change is saved once, atomically, when the batch commits or ends, instead of once per write.
// Reads see the written values at once. Batches nest; only the outermost one saves. Should the
// file change on disk meanwhile, the batch's changes are made again on what is there then.
class IniWriteBatch {
 public:
  IniWriteBatch();
  // Commits, unless Commit was called.
  ~IniWriteBatch();
  IniWriteBatch(const IniWriteBatch&) = delete;
  IniWriteBatch& operator=(const IniWriteBatch&) = delete;

  // Ends the batch and saves every changed file. True when all were saved (or when an outer batch
  // is still open, which saves them). A file that could not be saved keeps its old contents, loses
  // the batch's changes and is named by FailedPaths. Calling it again changes nothing.
  bool Commit();
  // The files (as the writes named them) that Commit could not save.
  const std::vector<std::string>& FailedPaths() const { return failed_; }

 private:
  bool open_ = true;
  std::vector<std::string> failed_;
};
