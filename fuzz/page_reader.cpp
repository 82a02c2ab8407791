// Pages come from archives and other machines: any bytes as a screen's page must be read into
// frames and written back without a crash, without more than 97 answer inputs, and without a
// file written outside the course, whatever the page's references and numbers say. The first
// byte answers the unusable-size questions; the rest is the page.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "fuzz/fontconfig_caches.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "screen/framekinds.h"
#include "screen/messageframe.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

namespace fs = std::filesystem;

// Fixed widths, so that a run does not depend on the installed fonts.
class FixedLineMeasurer : public FrameTextMeasurerI {
 public:
  VSize MeasureLine(const std::string& text, const std::string&, int height, bool, bool, bool) const override {
    return {static_cast<int>(text.size()) * 9, height};
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::QuietUi ui;
  static const FixedLineMeasurer measurer;
  static MaterialCourseAccessC access{GetMaterialMan(), GetFileManager()};
  static const bool ready = [] {
    fuzz::UseSettings(fuzz::Sandbox::Get() / "page_reader_settings", {});
    GetAppEnv().SetCourseAccess(&access);
    SetFrameTextMeasurer(&measurer);
    RegisterScreenFileKinds(GetFileManager());
    RegisterFrameKinds();
    return true;
  }();
  Check(ready);
  const fs::path root = fuzz::Sandbox::Get() / "page_reader";
  // The course sits a few folders down, so that references climbing out of it land in folders
  // that are checked.
  const fs::path course = root / "a" / "b" / "course";
  fuzz::FreshFolder(root);
  fs::create_directories(course / "d0000001");
  fs::create_directories(course / "common");
  fuzz::WriteBytes(course / "course.cap", "[COMMON]\r\nCOURSE=fuzz\r\n");
  fuzz::WriteBytes(course / "d0000001" / "a.png", "P");
  fuzz::WriteBytes(course / "d0000001" / "a.ils", "I");
  fuzz::WriteBytes(course / "common" / "c.gif", "G");
  GetFileManager().DiscardAll();
  Check(GetMaterialMan().SetCourseFolder(fuzz::Internal(course / "course.cap")));
  Check(CreateScreenControlFile("d0000001"));

  const std::string answers = size > 0 ? std::string(1, static_cast<char>(data[0])) : std::string();
  ui.AnswerFrom(answers);
  const std::string bytes = size > 0 ? std::string(reinterpret_cast<const char*>(data) + 1, size - 1) : "";
  fuzz::WriteBytes(course / "d0000001" / "text.html", bytes);
  const std::vector<std::string> before = fuzz::FilesBelow(root);

  for (int round = 0; round < 2; ++round) {
    DScnBaseC screen(nullptr);
    Check(screen.CreateRoot(nullptr));
    std::string title;
    if (screen.Open("d0000001", nullptr, title)) {
      Check(screen.GetRoot()->GetChildren()->CountAnswerInputs() <= 97);
      std::vector<DScnFrameC*> frames;
      screen.CollectFrames(frames);
      for (const DScnFrameC* frame : frames) Check(frame->GetKind() >= 0 && frame->GetKind() <= 10);
      // Written back and saved: the second round reads what the frames wrote.
      screen.MarkModified();
      screen.Save();
      screen.ReleaseObjects(false);
    }
    screen.ClearRoot();
    GetFileManager().DiscardAll();
  }

  // Only the screen's folder may have gained files.
  for (const std::string& file : fuzz::FilesBelow(root)) {
    const bool in_screen = file.rfind("a/b/course/d0000001/", 0) == 0;
    Check(in_screen || std::find(before.begin(), before.end(), file) != before.end());
  }
  GetMaterialMan().SetCourseFolder("");
  return 0;
}
