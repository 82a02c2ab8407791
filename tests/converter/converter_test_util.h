// Helpers of Tralmet's tests: the converter fixtures (pages and player files of the material
// conversion's tests), a tree of materials of every kind, and a sink that records the driver.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "converter/conv_batch.h"
#include "converter/conv_results.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace converter_test {

using Files = std::map<std::string, std::string>;
using platform::text::Sjis;

// The material conversion's fixtures: they hold the pages of every old version and what they
// become.
inline std::filesystem::path ConvertData() { return std::filesystem::path(VT_SOURCE_DIR) / "tests/convert/data"; }
inline std::string Fixture(const std::string& name) {
  std::string bytes = vt_test::ReadFileBytes(ConvertData() / name);
  EXPECT_FALSE(bytes.empty()) << "missing fixture " << name;
  return bytes;
}
inline std::filesystem::path PlayerFolder() { return ConvertData() / "player"; }
inline std::string Player(const std::string& name) { return Fixture("player/" + name); }

inline void WriteTree(const std::filesystem::path& root, const Files& files) {
  for (const auto& [name, bytes] : files) vt_test::WriteFileBytes(root / std::filesystem::u8path(name), bytes);
}

// Every file below a folder (links not followed): path relative to it ("/" separators) -> bytes.
inline Files Snapshot(const std::filesystem::path& root) {
  Files files;
  for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
    if (e.is_regular_file() && !e.is_symlink()) {
      files[std::filesystem::relative(e.path(), root).generic_string()] = vt_test::ReadFileBytes(e.path());
    }
  }
  return files;
}

// Files below `prefix` + "/" of a snapshot, relative to it.
inline Files Below(const Files& all, const std::string& prefix) {
  Files files;
  for (const auto& [name, bytes] : all) {
    if (name.rfind(prefix + "/", 0) == 0) files[name.substr(prefix.size() + 1)] = bytes;
  }
  return files;
}

// A course.cap: a version line ("" for none) and a template.
inline std::string Cap(const std::string& version_line, const std::string& control = "標準") {
  return "[COMMON]\r\nCOURSE=x\r\n" + version_line + "CONTROL=" + Sjis(control) + "\r\n";
}

// What a material of a version below 2.0 holds, and what it becomes with a template's player
// pages (`yelvo`, `iyelvo`; the frameset appended for a template of its own).
struct OldMaterial {
  Files before;
  Files after;
};
inline OldMaterial Oldest(const std::string& version_line, const std::string& control,
                          const std::string& expected_cap) {
  OldMaterial m;
  m.before = {
      {"course.cap", Cap(version_line, control)},
      {"d0000001/text.html", Fixture("pages/screen_old.html")},
      {"t0000001/text.html", Fixture("pages/start_old.html")},
      {"e0000001/text.html", Fixture("pages/start_old.html")},
      {"common/lib.js", Fixture("pages/common_old.js")},
      {"common/sub/page.HTM", Fixture("pages/common_old.js")},
      {"system.html", Fixture("pages/system_old.html")},
      {"frame.html", Fixture("pages/frame_own.html")},
  };
  m.after = {
      {"course.cap", expected_cap},
      {"d0000001/text.html", Fixture("pages/screen_old.expected.html")},
      {"d0000001/obj1.js", Fixture("pages/screen_old.obj1.js")},
      {"d0000001/clock.js", Fixture("pages/screen_old.clock.js")},
      {"d0000001/animswf.js", Fixture("pages/screen_old.animswf.js")},
      {"t0000001/text.html", Fixture("pages/start_old.expected.html")},
      {"e0000001/text.html", Fixture("pages/start_old.expected.html")},
      {"common/lib.js", Fixture("pages/common_old.expected.js")},
      {"common/sub/page.HTM", Fixture("pages/common_old.expected.js")},
      {"system.html", Fixture("pages/system_old.expected.html")},
  };
  for (const char* name : {"frame.html", "yelvotime.html", "start.html", "yelvo.js", "corvix.jar"}) {
    m.after[name] = Player(name);
  }
  const int kind = control == "標準" ? 0 : (control == "パターン１" || control == "パターン２") ? 1 : 3;
  const std::string suffix = kind == 0 ? "" : kind == 1 ? "1" : "e";
  m.after["yelvo.html"] = Player("yelvo" + suffix + ".html");
  m.after["iyelvo.html"] = Player("iyelvo" + suffix + ".html");
  if (kind == 3) {
    const std::string part = Fixture("pages/frame_own.part.html");
    m.after["yelvo.html"] += part;
    m.after["iyelvo.html"] += part;
  }
  return m;
}

// A course.cap of a version below 2.0 after conversion: the version line replaced (or added).
inline std::string ConvertedCap(const std::string& version_line, const std::string& control) {
  if (version_line.empty()) return "[COMMON]\r\nVER=2.3\r\nCOURSE=x\r\nCONTROL=" + Sjis(control) + "\r\n";
  return Cap("VER=2.3\r\n", control);
}

// Everything the driver reports, in order.
class RecordingSink : public ConvBatchSink {
 public:
  std::vector<std::string> started;
  std::vector<std::string> remaining_texts;
  std::vector<int> remaining_counts;
  int steps = 0;
  int files_in_hand = 0;
  ConvResultList results;
  // AbortRequested answers true from this call on (counted from 1; 0 never).
  int abort_at = 0;
  int abort_queries = 0;

  void MaterialStarted(const std::string& name) override { started.push_back(name); }
  void FileInHand(const std::string&) override { ++files_in_hand; }
  void ProgressStep() override { ++steps; }
  void Remaining(int remaining, const std::string& text) override {
    remaining_counts.push_back(remaining);
    remaining_texts.push_back(text);
  }
  void ResultAtTop(const std::string& line) override { results.InsertTop(line); }
  void ResultSorted(const std::string& line) override { results.InsertSorted(line); }
  bool AbortRequested() override { return abort_at != 0 && ++abort_queries >= abort_at; }
};

}  // namespace converter_test
