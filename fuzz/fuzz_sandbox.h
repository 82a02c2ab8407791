// The private folder of the fuzz targets that read files: a temporary folder made on first use,
// with HOME and the XDG folders pointed into it so that no target reads or writes the user's own
// settings, and removed with everything in it when the process ends. Also a message box that
// shows nothing and answers from the input, and the settings files the environment reads.
#pragma once

#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/appprofile.h"
#include "fuzz/fuzz_check.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"

namespace fuzz {

class Sandbox {
 public:
  // The one sandbox of the process; the first call makes it and moves HOME into it.
  static Sandbox& Get() {
    static Sandbox sandbox;
    return sandbox;
  }
  const std::filesystem::path& root() const { return root_; }
  std::filesystem::path operator/(const std::string& name) const { return root_ / name; }

  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

 private:
  Sandbox() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vtfuzz-XXXXXX").string();
    Check(mkdtemp(pattern.data()) != nullptr);
    root_ = pattern;
    std::filesystem::create_directories(root_ / "home" / ".config");
    setenv("HOME", (root_ / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root_ / "home" / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ / "home" / ".local").c_str(), 1);
    setenv("XDG_CACHE_HOME", (root_ / "home" / ".cache").c_str(), 1);
  }
  ~Sandbox() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  std::filesystem::path root_;
};

// Removes a folder with everything in it; nothing when it is missing.
inline void RemoveTree(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// An empty folder at that place, whatever was there before.
inline void FreshFolder(const std::filesystem::path& folder) {
  RemoveTree(folder);
  std::filesystem::create_directories(folder);
}

// The program's internal form of a sandbox path (its names are ASCII, so there always is one).
inline std::string Internal(const std::filesystem::path& native) {
  std::string path;
  Check(platform::fs::FromNative(native.string(), path));
  return path;
}

inline void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  Check(static_cast<bool>(out));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes the editor settings "vtnedit.ini" with these [SYSTEM] values and the application profile
// `profile` beside it in `folder`, and points the program at them.
inline void UseSettings(const std::filesystem::path& folder, const std::map<std::string, std::string>& system,
                        std::string_view profile = {}) {
  std::filesystem::create_directories(folder);
  std::string ini = "[SYSTEM]\r\n";
  for (const auto& [key, value] : system) ini += key + "=" + value + "\r\n";
  WriteBytes(folder / "vtnedit.ini", ini);
  WriteBytes(folder / "Veltrin.ini", profile);
  SetProfilePath(Internal(folder / "Veltrin.ini"));
}

// Every file below the folder, relative to it with "/" separators, sorted: what a target compares
// to see which files a run added.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  for (std::filesystem::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file()) out.push_back(std::filesystem::relative(it->path(), folder).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Shows nothing and answers each box with the next of the given answers, round and round; a box
// with a single button always gets OK.
class QuietUi : public platform::ui::MessageUi {
 public:
  QuietUi() : previous_(platform::ui::SetMessageUi(this)) {}
  ~QuietUi() override { platform::ui::SetMessageUi(previous_); }
  QuietUi(const QuietUi&) = delete;
  QuietUi& operator=(const QuietUi&) = delete;

  // The answers come from these bytes: even Yes (or OK), odd No (or Cancel).
  void AnswerFrom(std::string_view bytes) {
    answers_ = std::string(bytes);
    next_ = 0;
  }
  int boxes() const { return boxes_; }

  int ShowBox(const std::string&, const std::string&, std::uint32_t style, platform::ui::OwnerWindow) override {
    ++boxes_;
    const std::uint32_t type = style & platform::ui::MB_TYPEMASK;
    if (type == platform::ui::MB_OK) return platform::ui::IDOK;
    const bool yes = answers_.empty() || static_cast<unsigned char>(answers_[next_++ % answers_.size()]) % 2 == 0;
    if (type == platform::ui::MB_OKCANCEL) return yes ? platform::ui::IDOK : platform::ui::IDCANCEL;
    if (type == platform::ui::MB_YESNOCANCEL && !yes && next_ % 2 == 0) return platform::ui::IDCANCEL;
    return yes ? platform::ui::IDYES : platform::ui::IDNO;
  }

 private:
  platform::ui::MessageUi* previous_;
  std::string answers_;
  std::size_t next_ = 0;
  int boxes_ = 0;
};

}  // namespace fuzz
