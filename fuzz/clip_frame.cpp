// Feeds arbitrary bytes as a frame record to ReadClipFrame, as any program that puts
// "Vaskelor_scrFrame" on the clipboard could, against a throw-away course with one screen. The
// record may name files: a source screen holds a picture, a movie and a text file it may point
// at. Whatever the record says:
// - a refused record leaves the page as it was and brings no file into the screen's folder;
// - an accepted one gives a hint of a kind that has records, with a new page element that leaves
//   the page again when the hint is dropped unused;
// - only picture, movie and plug-in files ever enter the screen's folder.
// Boxes are answered No or Cancel, so a web-area record never copies a folder tree in.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/mediakind.h"
#include "core/vcoord.h"
#include "fuzz/fontconfig_caches.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "screen/framehints.h"
#include "screen/framekinds.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

namespace sfs = std::filesystem;

// The learning-control file of a new screen: the head chunk and the control settings.
std::string NewScreenScn() {
  using namespace std::string_literals;
  return "QCAI\0\0\0\x15"s + '\0' + "jp000000000000  "s + "\0\0\0"s + "1" + "FRME\0\0\0\x21"s + "\0\x01"s +
         "BL " + "QN\0"s + "CN\x01"s + "PO\0\0"s + "WT\0\0"s + "TM\0"s + "PR\0\x01\0"s + "LV\0\0"s + "PD";
}

const char kPage[] = "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";

// The screen the records are read into.
class TargetScreen : public DScnBaseC {
 public:
  std::string GetScreenId() const override { return "d0000001"; }
  void MarkModified() override {}
  void FitRootFrame(VScreenC*) override {}
};

struct Setup {
  fuzz::QuietUi ui;
  sfs::path course = fuzz::Sandbox::Get() / "course" / "c0000001";
  std::unique_ptr<ProgramHooks> hooks;
  Setup() {
    fuzz::UseSettings(fuzz::Sandbox::Get() / "settings", {});
    hooks = InstallProgramHooks(nullptr);
    RegisterScreenFileKinds(GetFileManager());
    RegisterFrameKinds();
    // Every box is answered No (Cancel where there is one).
    ui.AnswerFrom("\x01");
  }
};

std::string PageBytes(DHtmlObjC& page, const std::string& folder) {
  std::string bytes;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  page.GetML()->BuildPageBytes(folder, bytes, scripts);
  return bytes;
}

// The names in the screen's folder other than its page and learning-control file.
std::vector<std::string> MediaOfScreen(const sfs::path& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : sfs::directory_iterator(folder, ec)) {
    const std::string name = entry.path().filename().string();
    if (name != "text.html" && name != "frame.scn") names.push_back(name);
  }
  return names;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  fuzz::FreshFolder(setup.course);
  fuzz::WriteBytes(setup.course / "course.cap", "[COMMON]\r\nCOURSE=fuzz\r\n");
  sfs::create_directories(setup.course / "d0000001");
  sfs::create_directories(setup.course / "d0000002");
  sfs::create_directories(setup.course / "common");
  fuzz::WriteBytes(setup.course / "d0000001" / "text.html", kPage);
  fuzz::WriteBytes(setup.course / "d0000001" / "frame.scn", NewScreenScn());
  fuzz::WriteBytes(setup.course / "d0000002" / "pic.png", "not really a picture");
  fuzz::WriteBytes(setup.course / "d0000002" / "clip.avi", "not really a movie");
  fuzz::WriteBytes(setup.course / "d0000002" / "notes.txt", "secret");
  Check(GetMaterialMan().SetCourseFolder(fuzz::Internal(setup.course / "course.cap")));

  std::shared_ptr<DHtmlObjC> page = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000001");
  Check(page != nullptr);
  const std::string folder = fuzz::Internal(setup.course / "d0000001") + "\\";
  const std::string before = PageBytes(*page, folder);
  {
    TargetScreen screen;
    VCoordC coordinates;
    FRAME_HINT_BASE root_hint(kFramePage);
    root_hint.coordinates = &coordinates;
    root_hint.element = page->GetBodyNode();
    DScnFrameC root(nullptr, &screen, &root_hint);
    std::unique_ptr<CLIP_HINT_BASE> hint;
    const bool read = root.GetLayout()->ReadClipFrame(ByteArrayC(data, size), hint);
    Check(read == (hint != nullptr));
    if (read) {
      const int kind = hint->kind;
      Check(kind == 0 || kind == 1 || kind == 2 || kind == 3 || kind == 4 || kind == 7 || kind == 8 || kind == 10);
      Check(hint->element != nullptr && hint->fromClipboard == 1);
      hint.reset();
    }
    for (const std::string& name : MediaOfScreen(setup.course / "d0000001")) {
      Check(read);
      const int media = GetMediaKind(name);
      Check(media == kMediaMovie || media == kMediaImage);
    }
  }
  Check(PageBytes(*page, folder) == before);
  page.reset();
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
  fuzz::RemoveTree(setup.course);
  return 0;
}
