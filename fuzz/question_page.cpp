// Screen templates come with imported template sets: any bytes must make a question page (or fail
// it) without a crash, and nothing may be written outside the temporary course, whatever the
// template's references say. The first byte picks the options, the rest is the template.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/fontconfig_caches.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "wizard/makeframe.h"
#include "wizard/mirnhtmlobj.h"
#include "wizard/mirnrandom.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::QuietUi ui;
  const fs::path root = fuzz::Sandbox::Get() / "question_page";
  // The course and the templates sit a few folders down, so that references climbing out of them
  // land in folders that are checked.
  const fs::path base = root / "a" / "b" / "c";
  fuzz::FreshFolder(root);
  fs::create_directories(base / "course" / "d0000001");
  fs::create_directories(base / "templates" / "common");
  fuzz::WriteBytes(base / "templates" / "pic.gif", "P");
  fuzz::WriteBytes(base / "templates" / "common" / "c.gif", "C");
  fuzz::WriteBytes(base / "templates" / "m_11_a.js", "J");

  const std::uint8_t options = size > 0 ? data[0] : 0;
  const std::string bytes = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  fuzz::WriteBytes(base / "templates" / "screen.html", bytes);
  const std::vector<std::string> before = fuzz::FilesBelow(root);

  MirnSeededRandomSource random(1);
  CMakeFrame frame(random);
  MirnHtmlObjC writer;
  MirnSlotMap categories{};
  MirnSlotMap goals{};
  for (int s = 1; s <= 16; ++s) {
    categories[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(s);
    goals[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(17 - s);
  }
  frame.Record()->SetSlotAnswer(0, 'C', (options & 4) ? "\x81\x9B" : "x", 0, 0);
  const StringList choices = {"A", "\x82\xA0 b", "<c>"};
  const StringList category_texts = {"a", (options & 8) ? "b" : "", "c", ""};
  const std::string screen = fuzz::Internal(base / "course" / "d0000001");
  const std::string tmpl = fuzz::Internal(base / "templates" / "screen.html");
  // Two pages in a run, so the question counter runs on as it does in a generation.
  for (int page = 0; page < 2; ++page) {
    writer.WriteQuestionPage(tmpl, screen, "pic.gif", "Screen & 1", choices, frame, categories, options & 1,
                             (options & 2) ? 3 : 0, goals, options >> 4, "title.gif", category_texts);
  }

  // Only the course may have gained files.
  for (const std::string& file : fuzz::FilesBelow(root)) {
    const bool in_course = file.rfind("a/b/c/course/", 0) == 0;
    Check(in_course || std::find(before.begin(), before.end(), file) != before.end());
  }
  return 0;
}
