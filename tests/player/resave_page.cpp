// Opens a page and saves it as the program does, for the browser test that compares the words a
// page shows before and after:
//
//   resave_page page   PAGE OUT   the page object loads PAGE and saves it as OUT
//   resave_page screen PAGE OUT   PAGE becomes the page of screen d0000001 of a new course in the
//                                 folder of OUT; the screen is opened as the editor opens it, its
//                                 frames write the page, the screen is saved, and the page is
//                                 copied to OUT
//
// Exit status 0 when the page was saved; any message box the program shows is a failure.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/framekinds.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace fs = platform::fs;

// The frames of a screen measure their text with the system's fonts. fontconfig keeps the parts
// of its patterns as offsets rather than pointers, so the leak checker reports the patterns its
// caches still hold at exit.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

class FailingUi : public platform::ui::MessageUi {
 public:
  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t, platform::ui::OwnerWindow) override {
    std::fprintf(stderr, "message box: %s: %s\n", platform::text::ToUtf8Lossy(caption).c_str(),
                 platform::text::ToUtf8Lossy(text).c_str());
    ++count;
    return 0;
  }
  int count = 0;
};

bool ReadBytes(const std::string& path, std::string& bytes) { return fs::ReadFileBytes(path, bytes); }
bool WriteBytes(const std::string& path, const std::string& bytes) { return fs::SaveFileAtomically(path, bytes); }

bool ResavePage(const std::string& in, const std::string& out) {
  std::string bytes;
  if (!ReadBytes(in, bytes) || !WriteBytes(out, bytes)) return false;
  DHtmlObjC page;
  page.SetFullPath(out);
  return page.Load() && page.Save();
}

bool ResaveScreen(const std::string& in, const std::string& out) {
  std::string bytes;
  if (!ReadBytes(in, bytes)) return false;
  const std::string course = out.substr(0, out.rfind('\\') + 1) + "course\\";
  if (!fs::CreateFolder(course) || !fs::CreateFolder(course + "d0000001") ||
      !WriteBytes(course + "course.cap", "[COMMON]\r\nCOURSE=words\r\n") ||
      !WriteBytes(course + "d0000001\\text.html", bytes)) {
    return false;
  }
  if (!GetMaterialMan().SetCourseFolder(course + "course.cap") || !CreateScreenControlFile("d0000001")) return false;
  bool saved = false;
  {
    DScnBaseC screen(nullptr);
    std::string title;
    if (screen.CreateRoot(nullptr) && screen.Open("d0000001", nullptr, title)) {
      // A page that gave no frames would be written back as it was read: nothing then is tried.
      std::vector<DScnFrameC*> frames;
      screen.CollectFrames(frames);
      if (frames.empty()) std::fprintf(stderr, "the page gave no frames\n");
      screen.MarkModified();
      saved = !frames.empty() && screen.Save();
      screen.ReleaseObjects(false);
    }
    screen.ClearRoot();
  }
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
  std::string written;
  return saved && ReadBytes(course + "d0000001\\text.html", written) && WriteBytes(out, written);
}

}  // namespace

int main(int argc, char** argv) {
  std::string in, out;
  if (argc != 4 || !fs::FromNative(argv[2], in) || !fs::FromNative(argv[3], out)) {
    std::fprintf(stderr, "usage: %s page|screen PAGE OUT\n", argv[0]);
    return 2;
  }
  FailingUi ui;
  platform::ui::SetMessageUi(&ui);
  auto hooks = InstallProgramHooks(nullptr);
  RegisterFrameKinds();  // as the program's start does
  bool saved = false;
  if (std::strcmp(argv[1], "page") == 0) {
    saved = ResavePage(in, out);
  } else if (std::strcmp(argv[1], "screen") == 0) {
    saved = ResaveScreen(in, out);
  } else {
    std::fprintf(stderr, "unknown kind %s\n", argv[1]);
  }
  hooks.reset();
  platform::ui::SetMessageUi(nullptr);
  return saved && ui.count == 0 ? 0 : 1;
}
