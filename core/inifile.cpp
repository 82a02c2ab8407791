#include "core/inifile.h"

#include <algorithm>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "core/strutil.h"
#include "platform/fs/fs.h"

namespace {

// Below this many lines a section is searched line by line; from it on its keys are indexed.
constexpr std::size_t kIndexedSection = 32;

// The range [begin, end) of `text` without the white space around it, as TrimWhite cuts it: a
// trail byte is never taken for white space.
std::pair<std::size_t, std::size_t> TrimmedRange(std::string_view text, std::size_t begin, std::size_t end) {
  while (begin < end && IsWhiteSpace(text[begin])) ++begin;
  std::size_t keep = begin;
  for (std::size_t i = begin; i < end;) {
    const std::size_t next = std::min(i + static_cast<std::size_t>(CharSizeAt(text, i)), end);
    if (!IsWhiteSpace(text[i]) || platform::text::IsLeadByte(static_cast<unsigned char>(text[i]))) keep = next;
    i = next;
  }
  return {begin, keep};
}

// A hash of a name under the comparison that names use (EqualsNoCaseMb): single-byte letters
// folded, double-byte characters by their code, a broken last character as its lead byte.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t hash = 14695981039346656037ull;
  for (std::size_t i = 0; i < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    unsigned code;
    if (platform::text::IsLeadByte(c)) {
      code = (static_cast<unsigned>(c) << 8) | (i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0u);
      i += 2;
    } else {
      code = (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
      i += 1;
    }
    hash = (hash ^ code) * 1099511628211ull;
  }
  return hash;
}

// What one line is. Sections and entries get the range of their trimmed name, entries also where
// their value begins (after "=" and the blanks behind it).
enum LineKind { kOther, kSection, kEntry };
LineKind Classify(std::string_view text, std::size_t& name_begin, std::size_t& name_end, std::size_t& value_start) {
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin >= text.size() || text[begin] == ';') return kOther;
  if (text[begin] == '[') {
    // The name runs to the line's last "]" ("]" may be the trail byte of a double-byte character).
    size_t close = std::string::npos;
    for (size_t i = begin + 1; i < text.size(); i += CharSizeAt(text, i)) {
      if (text[i] == ']') close = i;
    }
    if (close == std::string::npos) return kOther;
    std::tie(name_begin, name_end) = TrimmedRange(text, begin + 1, close);
    return kSection;
  }
  size_t eq = std::string::npos;
  for (size_t i = begin; i < text.size(); i += CharSizeAt(text, i)) {
    if (text[i] == '=') {
      eq = i;
      break;
    }
  }
  if (eq == std::string::npos) return kOther;
  std::tie(name_begin, name_end) = TrimmedRange(text, begin, eq);
  if (name_begin == name_end) return kOther;
  size_t value = eq + 1;
  while (value < text.size() && IsBlank(text[value])) ++value;
  value_start = value;
  return kEntry;
}

// The value of an entry line: trimmed, and without one pair of matching quotes around it.
std::string EntryValue(std::string_view text, std::size_t value_start) {
  std::string value = TrimWhite(text.substr(value_start));
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }

// True when the text has the single-byte character `c` outside double-byte characters.
bool HasSingleByte(std::string_view text, char c) {
  for (size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) {
    if (text[i] == c) return true;
  }
  return false;
}

// True when the text's last character is a lead byte without its second byte.
bool EndsInBrokenChar(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) i += CharSizeAt(text, i);
  return i > text.size();
}

// A default loses its trailing blanks, as the platform's reader hands it back.
std::string DefaultValue(const std::string& def) {
  size_t end = def.size();
  while (end > 0 && IsBlank(def[end - 1])) --end;
  return def.substr(0, end);
}

const char* const kEolText[] = {"", "\r\n", "\n", "\r"};

}  // namespace

// ---- IniFile ----

namespace {

// Calls fn(start, length, eol, next) for each line of all[begin, end): its text, its line end
// (0 none, 1 CR LF, 2 LF, 3 CR) and where the next line starts.
template <class Fn>
void ForEachLine(std::string_view all, size_t begin, size_t end, Fn fn) {
  size_t start = begin;
  while (start < end) {
    size_t stop = start;
    while (stop < end && all[stop] != '\r' && all[stop] != '\n') ++stop;
    int eol = 0;
    size_t next = end;
    if (stop < end) {
      if (all[stop] == '\r' && stop + 1 < end && all[stop + 1] == '\n') {
        eol = 1;
        next = stop + 2;
      } else {
        eol = all[stop] == '\r' ? 3 : 2;
        next = stop + 1;
      }
    }
    fn(start, stop - start, eol, next);
    start = next;
  }
}

}  // namespace

void IniFile::Parse(std::string_view bytes) { ParseBytes(std::string(bytes)); }

void IniFile::ParseBytes(std::string bytes) {
  bytes_ = std::move(bytes);
  owned_.clear();
  sections_.assign(1, Section{});
  section_names_ = NameIndex{};
  ++changes_;
  // Only the section headers are looked at now; every other line waits until its section is used.
  const std::string_view all(bytes_);
  ForEachLine(all, 0, all.size(), [&](size_t start, size_t length, int, size_t) {
    size_t first = start;
    while (first < start + length && IsBlank(all[first])) ++first;
    if (first == start + length || all[first] != '[') return;
    size_t name_begin = 0, name_end = 0, value_start = 0;
    if (Classify(all.substr(start, length), name_begin, name_end, value_start) != kSection) return;
    sections_.back().end = start;
    Section& section = sections_.emplace_back();
    section.begin = start;
    section.name_begin = start + name_begin;
    section.name_end = start + name_end;
  });
  sections_.back().end = all.size();
}

std::string IniFile::Serialize() const {
  std::string out;
  out.reserve(bytes_.size() + 64);
  for (const Section& section : sections_) {
    if (!section.split) {
      out.append(bytes_, section.begin, section.end - section.begin);
      continue;
    }
    for (const Line& line : section.lines) {
      out += Text(line);
      out += kEolText[static_cast<int>(line.eol)];
    }
  }
  return out;
}

bool IniFile::Load(const std::string& path) {
  // Read into a buffer of the file's size: a large settings file is then copied into memory once,
  // which is most of what reading it costs.
  std::string bytes;
  platform::fs::InputFile in;
  bool read = in.Open(path);
  const std::uint64_t size = in.SizeAtOpen();
  if (read) {
    bytes.resize(static_cast<size_t>(size));
    size_t have = 0;
    for (;;) {
      if (have == bytes.size()) bytes.resize(have + 65536);  // the file grew meanwhile
      const long long n = in.Read(bytes.data() + have, bytes.size() - have);
      if (n <= 0) {
        read = n == 0;
        break;
      }
      have += static_cast<size_t>(n);
    }
    bytes.resize(have);
  }
  if (!read) {
    ParseBytes(std::string());
    return false;
  }
  ParseBytes(std::move(bytes));
  return true;
}

bool IniFile::Save(const std::string& path) const { return platform::fs::SaveFileAtomically(path, Serialize()); }

std::string_view IniFile::Text(const Line& line) const {
  if (line.owned) return owned_[line.start];
  return std::string_view(bytes_).substr(line.start, line.length);
}

std::string_view IniFile::Name(const Line& line) const {
  return Text(line).substr(line.name_begin, line.name_end - line.name_begin);
}

std::string_view IniFile::SectionName(const Section& section) const {
  if (section.split) return Name(section.lines[0]);
  return std::string_view(bytes_).substr(section.name_begin, section.name_end - section.name_begin);
}

std::vector<IniFile::Line>& IniFile::Lines(const Section& section) const {
  if (section.split) return section.lines;
  const std::string_view all(bytes_);
  section.lines.clear();
  ForEachLine(all, section.begin, section.end, [&](size_t start, size_t length, int eol, size_t) {
    Line line;
    line.start = start;
    line.length = static_cast<std::uint32_t>(length);
    line.eol = static_cast<Eol>(eol);
    size_t name_begin = 0, name_end = 0, value_start = 0;
    const LineKind kind = Classify(all.substr(start, length), name_begin, name_end, value_start);
    line.kind = kind == kSection ? Kind::kSection : kind == kEntry ? Kind::kEntry : Kind::kOther;
    line.name_begin = static_cast<std::uint32_t>(name_begin);
    line.name_end = static_cast<std::uint32_t>(name_end);
    line.value_start = static_cast<std::uint32_t>(value_start);
    section.lines.push_back(line);
  });
  section.split = true;
  return section.lines;
}

void IniFile::SetText(Line& line, std::string text) {
  line.length = static_cast<std::uint32_t>(text.size());
  if (line.owned) {
    owned_[line.start] = std::move(text);
  } else {
    owned_.push_back(std::move(text));
    line.start = owned_.size() - 1;
    line.owned = true;
  }
  size_t name_begin = 0, name_end = 0, value_start = 0;
  const LineKind kind = Classify(Text(line), name_begin, name_end, value_start);
  line.kind = kind == kSection ? Kind::kSection : kind == kEntry ? Kind::kEntry : Kind::kOther;
  line.name_begin = static_cast<std::uint32_t>(name_begin);
  line.name_end = static_cast<std::uint32_t>(name_end);
  line.value_start = static_cast<std::uint32_t>(value_start);
}

IniFile::Line IniFile::NewLine(std::string text) {
  Line line;
  line.eol = Eol::kCrLf;
  SetText(line, std::move(text));
  return line;
}

size_t IniFile::FindSection(std::string_view section_arg) const {
  const std::string section = TrimWhite(section_arg);
  if (!section_names_.valid) {
    section_names_.entries.clear();
    section_names_.entries.reserve(sections_.size());
    for (size_t i = 1; i < sections_.size(); ++i) {
      section_names_.entries.emplace_back(NameHash(SectionName(sections_[i])), static_cast<std::uint32_t>(i));
    }
    std::sort(section_names_.entries.begin(), section_names_.entries.end());
    section_names_.valid = true;
  }
  const std::uint64_t hash = NameHash(section);
  auto& entries = section_names_.entries;
  for (auto it = std::lower_bound(entries.begin(), entries.end(), std::make_pair(hash, std::uint32_t{0}));
       it != entries.end() && it->first == hash; ++it) {
    if (EqualsNoCaseMb(SectionName(sections_[it->second]), section)) return it->second;
  }
  return std::string::npos;
}

size_t IniFile::FindEntry(size_t index, std::string_view key_arg) const {
  const std::string key = TrimWhite(key_arg);
  const Section& section = sections_[index];
  const std::vector<Line>& lines = Lines(section);
  if (lines.size() < kIndexedSection) {
    for (size_t i = 1; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (line.kind == Kind::kEntry && EqualsNoCaseMb(Name(line), key)) return i;
    }
    return std::string::npos;
  }
  NameIndex& keys = section.keys;
  if (!keys.valid) {
    keys.entries.clear();
    for (size_t i = 1; i < lines.size(); ++i) {
      const Line& line = lines[i];
      if (line.kind == Kind::kEntry) keys.entries.emplace_back(NameHash(Name(line)), static_cast<std::uint32_t>(i));
    }
    std::sort(keys.entries.begin(), keys.entries.end());
    keys.valid = true;
  }
  const std::uint64_t hash = NameHash(key);
  for (auto it = std::lower_bound(keys.entries.begin(), keys.entries.end(), std::make_pair(hash, std::uint32_t{0}));
       it != keys.entries.end() && it->first == hash; ++it) {
    if (EqualsNoCaseMb(Name(lines[it->second]), key)) return it->second;
  }
  return std::string::npos;
}

bool IniFile::GetKeys(std::string_view section, std::vector<std::string>& keys) const {
  keys.clear();
  const size_t index = FindSection(section);
  if (index == std::string::npos) return false;
  for (const Line& line : Lines(sections_[index])) {
    if (line.kind == Kind::kEntry) keys.emplace_back(Name(line));
  }
  return true;
}

bool IniFile::Get(std::string_view section, std::string_view key, std::string& value) const {
  const size_t index = FindSection(section);
  if (index == std::string::npos) return false;
  const size_t at = FindEntry(index, key);
  if (at == std::string::npos) return false;
  const Line& line = sections_[index].lines[at];
  value = EntryValue(Text(line), line.value_start);
  return true;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string clean_section = TrimWhite(section), clean_key = TrimWhite(key);
  if (clean_section.empty() || clean_key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value) || HasSingleByte(section, ']') || HasSingleByte(key, '=') || clean_key[0] == '[' ||
      clean_key[0] == ';' || EndsInBrokenChar(clean_section) || EndsInBrokenChar(clean_key)) {
    return false;
  }
  std::string entry = clean_key + "=" + std::string(value);
  const size_t index = FindSection(clean_section);
  if (index == std::string::npos) {
    // The file's last line gets a line end before anything is put behind it.
    for (size_t i = sections_.size(); i-- > 0;) {
      std::vector<Line>& lines = Lines(sections_[i]);
      if (lines.empty()) continue;
      if (lines.back().eol == Eol::kNone) lines.back().eol = Eol::kCrLf;
      break;
    }
    Section& added = sections_.emplace_back();
    added.split = true;
    added.lines.push_back(NewLine("[" + clean_section + "]"));
    added.lines.push_back(NewLine(std::move(entry)));
    if (section_names_.valid) {
      // The new section has the highest position, so it goes behind any of the same hash.
      const auto item = std::make_pair(NameHash(clean_section), static_cast<std::uint32_t>(sections_.size() - 1));
      auto& entries = section_names_.entries;
      entries.insert(std::upper_bound(entries.begin(), entries.end(), item), item);
    }
    ++changes_;
    return true;
  }
  Section& target = sections_[index];
  std::vector<Line>& lines = Lines(target);
  const size_t at = FindEntry(index, clean_key);
  if (at != std::string::npos) {
    Line& line = lines[at];
    std::string text = std::string(Text(line).substr(0, line.value_start)) + std::string(value);
    if (text != Text(line)) {
      SetText(line, std::move(text));
      ++changes_;
    }
    return true;
  }
  // Behind the section's last entry (or its header), before its trailing comments and blank lines.
  size_t last_entry = 0;
  for (size_t i = lines.size(); i-- > 1;) {
    if (lines[i].kind == Kind::kEntry) {
      last_entry = i;
      break;
    }
  }
  if (lines[last_entry].eol == Eol::kNone) lines[last_entry].eol = Eol::kCrLf;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), NewLine(std::move(entry)));
  if (target.keys.valid) {
    // No entry lies behind the new line, so the positions indexed stay as they were.
    const auto item = std::make_pair(NameHash(clean_key), static_cast<std::uint32_t>(last_entry + 1));
    target.keys.entries.insert(std::upper_bound(target.keys.entries.begin(), target.keys.entries.end(), item), item);
  }
  ++changes_;
  return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key_arg) {
  const std::string key = TrimWhite(key_arg);
  const size_t index = FindSection(section);
  if (index == std::string::npos) return false;
  std::vector<Line>& lines = Lines(sections_[index]);
  const auto gone = std::remove_if(lines.begin() + 1, lines.end(), [&](const Line& line) {
    return line.kind == Kind::kEntry && EqualsNoCaseMb(Name(line), key);
  });
  if (gone == lines.end()) return false;
  lines.erase(gone, lines.end());
  sections_[index].keys = NameIndex{};
  ++changes_;
  return true;
}

bool IniFile::DeleteSection(std::string_view section_arg) {
  const std::string section = TrimWhite(section_arg);
  const size_t before = sections_.size();
  sections_.erase(std::remove_if(sections_.begin() + 1, sections_.end(),
                                 [&](const Section& s) { return EqualsNoCaseMb(SectionName(s), section); }),
                  sections_.end());
  if (sections_.size() == before) return false;
  section_names_ = NameIndex{};
  ++changes_;
  return true;
}

// ---- The files kept in memory ----

namespace {

// One change of a file, kept while a batch is open so that it can be made again on the file as
// it is on disk when the batch saves.
struct IniChange {
  enum Kind { kSet, kDeleteKey, kDeleteSection } kind;
  std::string section, key, value;

  // Makes the change; false when Set refuses it or a deletion finds nothing.
  bool ApplyTo(IniFile& file) const {
    switch (kind) {
      case kSet: return file.Set(section, key, value);
      case kDeleteKey: return file.DeleteKey(section, key);
      case kDeleteSection: return file.DeleteSection(section);
    }
    return false;
  }
};

// The settings files the program has read or written, parsed, each with the stamp of the disk
// file it came from: a file whose stamp still matches is not read again.
class IniStore {
 public:
  static IniStore& Instance() {
    static IniStore store;
    return store;
  }

  // The value of section/key of the file; false when the file, section or key is missing.
  bool Get(const std::string& path, const std::string& section, const std::string& key, std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    Cached* cached = nullptr;
    return Current(path, cached) == kReady && cached->file.Get(section, key, value);
  }

  // Makes a change and saves the file, or keeps it for the open batch. False when the change is
  // refused (a Set only), the file cannot be read, or it cannot be saved.
  bool Change(const std::string& path, const IniChange& change) {
    std::lock_guard<std::mutex> lock(mutex_);
    Cached* cached = nullptr;
    const State state = Current(path, cached);
    if (state == kUnreadable) return false;
    // Nothing to remove from a file that is not there.
    if (state == kMissing && change.kind != IniChange::kSet) return true;
    const std::string key = Key(path);
    if (state == kMissing) {
      cached = &files_[key];
      cached->path = path;
      cached->file.Parse("");
      cached->on_disk = false;
    }
    const std::uint64_t before = cached->file.ChangeCount();
    const bool applied = change.ApplyTo(cached->file);
    if (change.kind == IniChange::kSet && !applied) {
      if (state == kMissing) files_.erase(key);
      return false;
    }
    if (cached->file.ChangeCount() == before) return true;
    if (batch_depth_ > 0) {
      cached->pending.push_back(change);
      return true;
    }
    return Save(key, *cached);
  }

  void BeginBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    ++batch_depth_;
  }

  // Ends a batch; the outermost one saves every file it changed. The files that could not be saved.
  std::vector<std::string> EndBatch() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> failed;
    if (batch_depth_ > 0) --batch_depth_;
    if (batch_depth_ > 0) return failed;
    std::vector<std::string> keys;
    for (const auto& [key, cached] : files_) {
      if (!cached.pending.empty()) keys.push_back(key);
    }
    std::sort(keys.begin(), keys.end());
    for (const std::string& key : keys) {
      Cached& cached = files_[key];
      const std::string path = cached.path;
      if (!SavePending(key, cached)) failed.push_back(path);
    }
    return failed;
  }

 private:
  struct Cached {
    std::string path;  // as first named
    IniFile file;
    bool on_disk = false;              // the file was there when it was read or last saved
    platform::fs::FileStamp stamp;     // of that file
    std::vector<IniChange> pending;    // made in the open batch, not saved yet
  };
  enum State { kMissing, kUnreadable, kReady };

  // How many files stay in memory: the profile, the shared settings and the open courses' files
  // need few; others are dropped when more come.
  static constexpr std::size_t kMostFiles = 16;

  // Paths that name one file on disk, case and separators aside, share their entry.
  static std::string Key(const std::string& path) {
    std::string key = path;
    std::replace(key.begin(), key.end(), '/', '\\');
    return platform::fs::FoldName(key);
  }

  // The file as it is now: from memory when its stamp still matches (or the batch changed it),
  // else read again.
  State Current(const std::string& path, Cached*& out) {
    const std::string key = Key(path);
    auto it = files_.find(key);
    if (it != files_.end() && !it->second.pending.empty()) {
      out = &it->second;
      return kReady;
    }
    platform::fs::FileStamp stamp;
    if (!platform::fs::GetFileStamp(path, stamp)) {
      if (it != files_.end()) files_.erase(it);
      return kMissing;
    }
    if (it != files_.end() && it->second.on_disk && it->second.stamp == stamp) {
      out = &it->second;
      return kReady;
    }
    // The stamp is taken before the read: should the file change in between, the next look sees
    // a newer stamp and reads it again.
    IniFile file;
    if (!file.Load(path)) {
      if (it != files_.end()) files_.erase(it);
      return kUnreadable;
    }
    if (it == files_.end()) {
      DropSomeIfFull();
      it = files_.emplace(key, Cached{}).first;
    }
    Cached& cached = it->second;
    cached.path = path;
    cached.file = std::move(file);
    cached.on_disk = true;
    cached.stamp = stamp;
    out = &cached;
    return kReady;
  }

  void DropSomeIfFull() {
    if (files_.size() < kMostFiles) return;
    for (auto it = files_.begin(); it != files_.end();) {
      it = it->second.pending.empty() ? files_.erase(it) : std::next(it);
    }
  }

  // Saves the file now. A file that cannot be saved is forgotten, so that the next read sees the
  // old file again.
  bool Save(const std::string& key, Cached& cached) {
    cached.pending.clear();
    if (!cached.file.Save(cached.path)) {
      files_.erase(key);
      return false;
    }
    platform::fs::FileStamp stamp;
    if (!platform::fs::GetFileStamp(cached.path, stamp)) {
      files_.erase(key);
      return true;
    }
    cached.on_disk = true;
    cached.stamp = stamp;
    return true;
  }

  // Saves what a batch changed. When the file on disk is not the one the changes were made on
  // (someone wrote it meanwhile), they are made again on a fresh read of it.
  bool SavePending(const std::string& key, Cached& cached) {
    platform::fs::FileStamp now;
    const bool exists = platform::fs::GetFileStamp(cached.path, now);
    const bool unchanged = cached.on_disk ? exists && now == cached.stamp : !exists;
    if (!unchanged) {
      IniFile fresh;
      if (exists && !fresh.Load(cached.path)) {
        files_.erase(key);
        return false;
      }
      const std::uint64_t before = fresh.ChangeCount();
      for (const IniChange& change : cached.pending) change.ApplyTo(fresh);
      const bool changed = fresh.ChangeCount() != before;
      cached.file = std::move(fresh);
      cached.on_disk = exists;
      cached.stamp = now;
      if (!changed && exists) {
        cached.pending.clear();
        return true;
      }
    }
    return Save(key, cached);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Cached> files_;
  int batch_depth_ = 0;
};

}  // namespace

IniWriteBatch::IniWriteBatch() { IniStore::Instance().BeginBatch(); }

IniWriteBatch::~IniWriteBatch() { Commit(); }

bool IniWriteBatch::Commit() {
  if (open_) {
    open_ = false;
    failed_ = IniStore::Instance().EndBatch();
  }
  return failed_.empty();
}

// ---- Private-profile calls ----

std::string ReadPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                     const std::string& path, size_t buffer_size) {
  std::string value;
  if (section.empty() || key.empty() || path.empty() || !IniStore::Instance().Get(path, section, key, value)) {
    value = DefaultValue(def);
  }
  if (buffer_size > 0 && value.size() > buffer_size - 1) {
    size_t cut = 0;
    while (cut < value.size() && cut + CharSizeAt(value, cut) <= buffer_size - 1) cut += CharSizeAt(value, cut);
    value.resize(cut);
  }
  return value;
}

int ReadPrivateProfileInt(const std::string& section, const std::string& key, int def, const std::string& path) {
  std::string value;
  if (section.empty() || key.empty() || path.empty() || !IniStore::Instance().Get(path, section, key, value) ||
      value.empty()) {
    return def;
  }
  size_t i = 0;
  while (i < value.size() && IsBlank(value[i])) ++i;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  unsigned result = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    result = result * 10u + static_cast<unsigned>(value[i] - '0');
  }
  if (negative) result = 0u - result;
  return static_cast<int>(result);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key, const std::string& value,
                               const std::string& path) {
  if (path.empty()) return false;
  return IniStore::Instance().Change(path, IniChange{IniChange::kSet, section, key, value});
}

bool DeletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& path) {
  if (path.empty()) return false;
  return IniStore::Instance().Change(path, IniChange{IniChange::kDeleteKey, section, key, ""});
}

bool DeletePrivateProfileSection(const std::string& section, const std::string& path) {
  if (path.empty()) return false;
  return IniStore::Instance().Change(path, IniChange{IniChange::kDeleteSection, section, "", ""});
}

// ---- The program's two INI calls ----

std::string GetIniString(const std::string& section, const std::string& key, const std::string& def,
                         const std::string& path) {
  // The longest value the growing read buffer (1024 bytes more each time, below 64 KB) can hold.
  constexpr size_t kLongestValue = 64510;
  if (path.empty()) return "";
  std::string upper_section = ToUpperMb(section), upper_key = ToUpperMb(key);
  if (upper_section.empty() || upper_key.empty()) return "";
  std::string value = ReadPrivateProfileString(upper_section, upper_key, def, path);
  return value.size() > kLongestValue ? std::string() : value;
}

bool WriteIniString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& path) {
  if (path.empty()) return false;
  std::string upper_section = ToUpperMb(section), upper_key = ToUpperMb(key);
  if (upper_section.empty() || upper_key.empty()) return false;
  return WritePrivateProfileString(upper_section, upper_key, value, path);
}
