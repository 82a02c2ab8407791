// A course summary "outline.txt" from arbitrary bytes, read as the course information sheet shows
// it: every line tab-expanded and ended by "\n". The expansion only adds, expanding again changes
// nothing (no tab is left but inside a double-byte character), and the summary is the file's lines
// expanded one by one.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/pathutil.h"
#include "course/course_info.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::string expanded = ExpandTabs(bytes);
  Check(expanded.size() >= bytes.size());
  Check(ExpandTabs(expanded) == expanded);

  static const std::filesystem::path course = [] {
    const std::filesystem::path folder = fuzz::Sandbox::Get() / "course";
    std::filesystem::create_directories(folder);
    return folder;
  }();
  fuzz::WriteBytes(course / "outline.txt", bytes);
  const std::string summary = ReadCourseOutline(fuzz::Internal(course / "course.cap"));
  StringList lines;
  Check(ReadTextLines(fuzz::Internal(course / "outline.txt"), lines, false) == 0);
  std::string expected;
  for (const std::string& line : lines) expected += ExpandTabs(line) + "\n";
  Check(summary == expected);
  return 0;
}
