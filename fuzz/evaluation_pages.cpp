// The evaluation templates in the author's template folder are outside input: any bytes must make
// both evaluation pages (or fail them) without a crash, and nothing may be written outside the
// temporary course, whatever the template's references say. The first byte picks the retry pass
// and the learner texts that are set; the rest is the template of both pages.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "markup/screenfiles/scnobj.h"
#include "wizard/mirnhtmlobj.h"

namespace {

namespace fs = std::filesystem;

std::string PlainControlFile() {
  DScnObjC scn;
  SCN_HEAD_INFO head;
  head.code = "jp000000000000";
  head.status = '1';
  scn.SetHeadInfo(head);
  std::string bytes;
  Check(scn.BuildBytes(bytes));
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::QuietUi ui;
  static const std::string control = PlainControlFile();
  const fs::path root = fuzz::Sandbox::Get() / "evaluation_pages";
  // The course and the templates sit a few folders down, so that references climbing out of them
  // land in folders that are checked.
  const fs::path base = root / "a" / "b" / "c";
  fuzz::FreshFolder(root);
  fs::create_directories(base / "course" / "d0000001");
  fs::create_directories(base / "mirn" / "common");
  fs::create_directories(base / "bin");
  fuzz::WriteBytes(base / "mirn" / "pic.gif", "P");
  fuzz::WriteBytes(base / "mirn" / "common" / "c.gif", "C");
  fuzz::WriteBytes(base / "bin" / "frame.scn", control);
  fuzz::UseSettings(root / "settings", {{"DefaultMirnDir", fuzz::Internal(base / "mirn")}});

  const std::uint8_t options = size > 0 ? data[0] : 0;
  const std::string bytes = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  fuzz::WriteBytes(base / "mirn" / "評価目標画面.html", bytes);
  fuzz::WriteBytes(base / "mirn" / "評価応答画面.html", bytes);
  const std::vector<std::string> before = fuzz::FilesBelow(root);

  // Bits 1-7 set every row whose number has that bit, so all, none and mixtures occur; the texts
  // hold markup and placeholders of other rows.
  StringList texts(16);
  for (int k = 0; k < 16; ++k) {
    if (((k + 1) & (options >> 1)) != 0 || (options >> 1) == 0x7F) {
      texts[static_cast<std::size_t>(k)] = k % 3 == 0 ? "<b>&" : (k % 3 == 1 ? "%MIRN" : "src=\"../../x\"");
    }
  }
  const bool retry = (options & 1) != 0;
  const std::string screen = fuzz::Internal(base / "course" / "d0000001") + "\\";
  const std::string program = fuzz::Internal(base / "bin") + "\\";
  MirnHtmlObjC writer;
  writer.WriteGoalEvaluationPage(screen, texts, retry, program);
  writer.WriteCategoryEvaluationPage(screen, texts, retry, program);

  // Only the course may have gained files.
  for (const std::string& file : fuzz::FilesBelow(root)) {
    const bool in_course = file.rfind("a/b/c/course/", 0) == 0;
    Check(in_course || std::find(before.begin(), before.end(), file) != before.end());
  }
  return 0;
}
