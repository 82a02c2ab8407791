// Opening a screen by the size of its page: a generated page of absolutely positioned DIVs (text
// frames with paragraphs, inline styles, ruby and entities, and pictures with image maps, as
// bench/markup_page.h writes them) is opened as a screen of a course, its frames built from the
// page, and closed again, as the program does when the user opens a screen. Text is measured at a
// fixed width per byte, so that the figures do not depend on the installed fonts. The time per byte
// at each size over the time per byte at the smallest is 1.00 when opening is linear.
//
//   bench_screen_open [--mb=1,4,16] [--samples=5]
//
// Build it in a Release tree (see docs/performance.md); it exits 1 when the time per
// byte at the largest size is more than 1.2 times that at the smallest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_once.h"
#include "one_screen_course.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/screenupkeep.h"
#include "markup_page.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "screen/framekinds.h"
#include "screen/messageframe.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

namespace sfs = std::filesystem;

class FixedLineMeasurer : public FrameTextMeasurerI {
 public:
  VSize MeasureLine(const std::string& text, const std::string&, int height, bool, bool, bool) const override {
    return {static_cast<int>(text.size()) * 9, height};
  }
};

// A page of about `size` bytes: positioned text frames and pictures with image maps, in the mix
// of seven to three.
std::string DivPage(std::size_t size) {
  bench_page::Random r(7);
  std::string page =
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n<TITLE>" +
      bench_page::Sentence(r, 2) + "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
  page.reserve(size + 4096);
  for (int n = 1; page.size() < size; ++n) {
    if (r.Below(10) < 7) {
      bench_page::TextFrame(page, r, n);
    } else {
      bench_page::PictureWithMap(page, r, n);
    }
  }
  page += "</BODY>\r\n</HTML>\r\n";
  return page;
}

// Opens the screen d0000001 of the current course and closes it; the wall time in milliseconds
// and the number of frames built.
double OpenOnce(int& frames) {
  GetFileManager().DiscardAll();
  const auto start = std::chrono::steady_clock::now();
  {
    DScnBaseC screen(nullptr);
    if (!screen.CreateRoot(nullptr)) std::exit(2);
    std::string title;
    if (!screen.Open("d0000001", nullptr, title)) {
      std::fprintf(stderr, "the screen did not open\n");
      std::exit(2);
    }
    std::vector<DScnFrameC*> all;
    screen.CollectFrames(all);
    frames = static_cast<int>(all.size());
    screen.ReleaseObjects(false);
    screen.ClearRoot();
  }
  GetFileManager().DiscardAll();
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  const char* mb_arg = bench_once::Arg(argc, argv, "mb");
  const char* samples_arg = bench_once::Arg(argc, argv, "samples");
  const std::vector<int> sizes = bench_once::NumberList(mb_arg != nullptr ? mb_arg : "1,4,16");
  const int samples = samples_arg != nullptr ? std::max(1, std::atoi(samples_arg)) : 5;

  static const FixedLineMeasurer measurer;
  SetFrameTextMeasurer(&measurer);
  platform::ui::RecordingMessageUi quiet;
  const sfs::path root = bench_once::MakeOneScreenCourse("bench_screen_open", quiet);
  if (root.empty()) return 2;

  std::printf("| page | frames | median ms | ns per byte | per byte / at %d MB |\n", sizes.front());
  std::printf("| ---: | ---: | ---: | ---: | ---: |\n");
  double first_per_byte = 0;
  double last_ratio = 0;
  for (int mb : sizes) {
    const std::string page = DivPage(static_cast<std::size_t>(mb) << 20);
    bench_once::WriteFile((root / "course" / "d0000001" / "text.html").c_str(), page);
    std::vector<double> times;
    int frames = 0;
    for (int s = 0; s < samples; ++s) times.push_back(OpenOnce(frames));
    const double ms = bench_once::Median(times);
    const double per_byte = ms * 1e6 / static_cast<double>(page.size());
    if (first_per_byte == 0) first_per_byte = per_byte;
    last_ratio = per_byte / first_per_byte;
    std::printf("| %d MB | %d | %.1f | %.1f | %.2f |\n", mb, frames, ms, per_byte, last_ratio);
    std::fflush(stdout);
    if (!quiet.boxes().empty()) {
      std::fprintf(stderr, "the page asked: %s\n", quiet.boxes().front().text.c_str());
      quiet.Clear();
    }
  }
  GetMaterialMan().SetCourseFolder("");
  platform::ui::SetMessageUi(nullptr);
  sfs::remove_all(root);
  return last_ratio > 1.2 ? 1 : 0;
}
