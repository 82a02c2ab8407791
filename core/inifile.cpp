#include "core/inifile.h"

#include "core/strutil.h"
#include "platform/fs/fs.h"

namespace {

// What one line of a settings file is.
struct LineInfo {
  enum Kind { kOther, kSection, kEntry } kind = kOther;
  std::string name;        // section or key name, trimmed
  size_t value_start = 0;  // entries: where the value begins (after "=" and the blanks behind it)
};

LineInfo Classify(const std::string& text) {
  LineInfo info;
  size_t begin = 0;
  while (begin < text.size() && IsBlank(text[begin])) ++begin;
  if (begin >= text.size() || text[begin] == ';') return info;
  if (text[begin] == '[') {
    // The name runs to the line's last "]" ("]" may be the trail byte of a double-byte character).
    size_t close = std::string::npos;
    for (size_t i = begin + 1; i < text.size(); i += CharSizeAt(text, i)) {
      if (text[i] == ']') close = i;
    }
    if (close == std::string::npos) return info;
    info.kind = LineInfo::kSection;
    info.name = TrimWhite(std::string_view(text).substr(begin + 1, close - begin - 1));
    return info;
  }
  size_t eq = std::string::npos;
  for (size_t i = begin; i < text.size(); i += CharSizeAt(text, i)) {
    if (text[i] == '=') {
      eq = i;
      break;
    }
  }
  if (eq == std::string::npos) return info;
  std::string key = TrimWhite(std::string_view(text).substr(begin, eq - begin));
  if (key.empty()) return info;
  info.kind = LineInfo::kEntry;
  info.name = std::move(key);
  size_t value = eq + 1;
  while (value < text.size() && IsBlank(text[value])) ++value;
  info.value_start = value;
  return info;
}

// The value of an entry line: trimmed, and without one pair of matching quotes around it.
std::string EntryValue(const std::string& text, const LineInfo& info) {
  std::string value = TrimWhite(std::string_view(text).substr(info.value_start));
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

// Loads the file for a change: a missing file is an empty one; an unreadable one is a failure.
bool LoadForChange(const std::string& path, IniFile& file) {
  if (path.empty()) return false;
  if (!platform::fs::PathExists(path)) {
    file.Parse("");
    return true;
  }
  return file.Load(path);
}

// Saves a changed file; an unchanged existing file is left alone.
bool SaveChange(const std::string& path, const IniFile& file, const std::string& before, bool existed) {
  if (existed && file.Serialize() == before) return true;
  return file.Save(path);
}

}  // namespace

void IniFile::Parse(std::string_view bytes) {
  lines_.clear();
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines_.push_back({std::string(bytes.substr(start)), ""});
      break;
    }
    size_t eol_len = (bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ? 2 : 1;
    lines_.push_back({std::string(bytes.substr(start, end - start)), std::string(bytes.substr(end, eol_len))});
    start = end + eol_len;
  }
}

std::string IniFile::Serialize() const {
  std::string out;
  for (const Line& line : lines_) {
    out += line.text;
    out += line.eol;
  }
  return out;
}

bool IniFile::Load(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    lines_.clear();
    return false;
  }
  Parse(bytes);
  return true;
}

bool IniFile::Save(const std::string& path) const { return platform::fs::SaveFileAtomically(path, Serialize()); }

size_t IniFile::FindSection(std::string_view section_arg) const {
  std::string section = TrimWhite(section_arg);
  for (size_t i = 0; i < lines_.size(); ++i) {
    LineInfo info = Classify(lines_[i].text);
    if (info.kind == LineInfo::kSection && EqualsNoCaseMb(info.name, section)) return i;
  }
  return std::string::npos;
}

size_t IniFile::SectionEnd(size_t header) const {
  for (size_t i = header + 1; i < lines_.size(); ++i) {
    if (Classify(lines_[i].text).kind == LineInfo::kSection) return i;
  }
  return lines_.size();
}

bool IniFile::GetKeys(std::string_view section, std::vector<std::string>& keys) const {
  keys.clear();
  size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    LineInfo info = Classify(lines_[i].text);
    if (info.kind == LineInfo::kEntry) keys.push_back(info.name);
  }
  return true;
}

bool IniFile::Get(std::string_view section, std::string_view key_arg, std::string& value) const {
  std::string key = TrimWhite(key_arg);
  size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  size_t end = SectionEnd(header);
  for (size_t i = header + 1; i < end; ++i) {
    LineInfo info = Classify(lines_[i].text);
    if (info.kind == LineInfo::kEntry && EqualsNoCaseMb(info.name, key)) {
      value = EntryValue(lines_[i].text, info);
      return true;
    }
  }
  return false;
}

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  std::string clean_section = TrimWhite(section), clean_key = TrimWhite(key);
  if (clean_section.empty() || clean_key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
      HasLineBreak(value) || HasSingleByte(section, ']') || HasSingleByte(key, '=') || clean_key[0] == '[' ||
      clean_key[0] == ';' || EndsInBrokenChar(clean_section) || EndsInBrokenChar(clean_key)) {
    return false;
  }
  // A line without a line end gets one before anything is put behind it.
  auto end_line = [this](size_t index) {
    if (index < lines_.size() && lines_[index].eol.empty()) lines_[index].eol = "\r\n";
  };
  std::string entry = clean_key + "=" + std::string(value);
  size_t header = FindSection(section);
  if (header == std::string::npos) {
    if (!lines_.empty()) end_line(lines_.size() - 1);
    lines_.push_back({"[" + clean_section + "]", "\r\n"});
    lines_.push_back({entry, "\r\n"});
    return true;
  }
  size_t end = SectionEnd(header);
  size_t last_entry = header;
  for (size_t i = header + 1; i < end; ++i) {
    LineInfo info = Classify(lines_[i].text);
    if (info.kind != LineInfo::kEntry) continue;
    if (EqualsNoCaseMb(info.name, clean_key)) {
      lines_[i].text = lines_[i].text.substr(0, info.value_start) + std::string(value);
      return true;
    }
    last_entry = i;
  }
  end_line(last_entry);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(last_entry + 1), {entry, "\r\n"});
  return true;
}

bool IniFile::DeleteKey(std::string_view section, std::string_view key_arg) {
  std::string key = TrimWhite(key_arg);
  size_t header = FindSection(section);
  if (header == std::string::npos) return false;
  size_t end = SectionEnd(header);
  bool removed = false;
  for (size_t i = end; i-- > header + 1;) {
    LineInfo info = Classify(lines_[i].text);
    if (info.kind == LineInfo::kEntry && EqualsNoCaseMb(info.name, key)) {
      lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(i));
      removed = true;
    }
  }
  return removed;
}

bool IniFile::DeleteSection(std::string_view section) {
  bool removed = false;
  for (size_t header = FindSection(section); header != std::string::npos; header = FindSection(section)) {
    size_t end = SectionEnd(header);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header), lines_.begin() + static_cast<std::ptrdiff_t>(end));
    removed = true;
  }
  return removed;
}

// ---- Private-profile calls ----

std::string ReadPrivateProfileString(const std::string& section, const std::string& key, const std::string& def,
                                     const std::string& path, size_t buffer_size) {
  std::string value;
  IniFile file;
  if (section.empty() || key.empty() || path.empty() || !file.Load(path) || !file.Get(section, key, value)) {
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
  IniFile file;
  if (section.empty() || key.empty() || path.empty() || !file.Load(path) || !file.Get(section, key, value) ||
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
  IniFile file;
  bool existed = !path.empty() && platform::fs::PathExists(path);
  if (!LoadForChange(path, file)) return false;
  std::string before = file.Serialize();
  if (!file.Set(section, key, value)) return false;
  return SaveChange(path, file, before, existed);
}

bool DeletePrivateProfileKey(const std::string& section, const std::string& key, const std::string& path) {
  IniFile file;
  if (path.empty()) return false;
  if (!platform::fs::PathExists(path)) return true;
  if (!file.Load(path)) return false;
  if (!file.DeleteKey(section, key)) return true;
  return file.Save(path);
}

bool DeletePrivateProfileSection(const std::string& section, const std::string& path) {
  IniFile file;
  if (path.empty()) return false;
  if (!platform::fs::PathExists(path)) return true;
  if (!file.Load(path)) return false;
  if (!file.DeleteSection(section)) return true;
  return file.Save(path);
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
