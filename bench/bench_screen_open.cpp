// Opening a screen by the size of its page, against the markup engine's parse and write of the
// same page. The page is a generated screen page in the shape the program writes (text frames with
// paragraphs, inline styles, ruby and entities, pictures with image maps, tables, answer forms
// with radio buttons, lists and text inputs, script blocks and includes, links; bench/markup_page.h),
// opened as a screen of a course, its frames built from the page, and closed again, as the program
// does when the user opens a screen. Text is measured at a fixed width per byte, so that the
// figures do not depend on the installed fonts. The anchor reads the same file, parses it, builds
// its tree and writes the page's bytes again (the markup engine alone). The two take turns.
//
//   bench_screen_open [--mb=1,4,16] [--samples=5]
//
// Per size it prints both medians, their ratio, the time per byte over that at the smallest size
// (1.00 when opening is linear) and the rise of the peak resident size during an open (median)
// over the page's size. Build it in a Release tree (see docs/performance.md); it exits 1 when a goal is
// missed: the open at most 3 times the anchor, the time per byte at most 1.2 times that at the
// smallest size, the memory at most 4 times the page.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_once.h"
#include "one_screen_course.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "markup/mlmanager.h"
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

// A figure of this process's memory from /proc/self/status, in bytes ("VmRSS", "VmHWM").
std::size_t StatusBytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::size_t n = std::strlen(field);
  while (std::getline(status, line)) {
    if (line.compare(0, n, field) == 0 && line.size() > n && line[n] == ':') {
      return static_cast<std::size_t>(std::strtoull(line.c_str() + n + 1, nullptr, 10)) * 1024;
    }
  }
  return 0;
}

// Sets the peak resident size back to the present one, so that the next peak is the next job's.
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return static_cast<bool>(clear);
}

// The anchor: the page file read, parsed, built into a tree and written into bytes again; the
// wall time in milliseconds.
double ParseAndWriteOnce(const std::string& path, std::size_t& written) {
  const auto start = std::chrono::steady_clock::now();
  {
    std::string bytes;
    if (!bench_once::ReadFile(path.c_str(), bytes)) std::exit(2);
    MLManagerC ml;
    if (!ml.ParseOwned(std::move(bytes), "")) std::exit(2);
    ml.BuildTree();
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    ml.BuildPageBytes("", out, scripts);
    written = out.size();
  }
  const auto end = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(end - start).count();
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

  std::printf("load at the start: %s\n", bench_once::LoadAverage().c_str());
  std::printf("| page | frames | open ms | parse and write ms | ratio | per byte / at %d MB | peak rise / page |\n",
              sizes.front());
  std::printf("| ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n");
  double first_per_byte = 0;
  bool met = true;
  for (int mb : sizes) {
    const std::string page = bench_page::MakePage(static_cast<std::size_t>(mb) << 20);
    const std::string path = (root / "course" / "d0000001" / "text.html").string();
    bench_once::WriteFile(path.c_str(), page);
    std::vector<double> ours, anchor;
    std::vector<double> peak_rises;
    std::size_t written = 0;
    int frames = 0;
    for (int s = 0; s < samples; ++s) {
      // Who goes first turns round every sample.
      if (s % 2 == 1) anchor.push_back(ParseAndWriteOnce(path, written));
      // Memory the last open freed goes back first, so that this open's rise is its own.
      malloc_trim(0);
      const std::size_t before = StatusBytes("VmRSS");
      const bool reset = ResetPeak();
      ours.push_back(OpenOnce(frames));
      const std::size_t peak = StatusBytes("VmHWM");
      if (reset) peak_rises.push_back(peak > before ? static_cast<double>(peak - before) : 0.0);
      if (s % 2 == 0) anchor.push_back(ParseAndWriteOnce(path, written));
    }
    const double ms = bench_once::Median(ours);
    const double anchor_ms = bench_once::Median(anchor);
    const double per_byte = ms / static_cast<double>(page.size());
    if (first_per_byte == 0) first_per_byte = per_byte;
    const double linear = per_byte / first_per_byte;
    const double ratio = ms / anchor_ms;
    // The first open of a process also sets up the font caches: the median leaves it out.
    const double memory = peak_rises.empty() ? 0.0 : bench_once::Median(peak_rises) / static_cast<double>(page.size());
    met = met && ratio <= 3.0 && linear <= 1.2 && memory <= 4.0;
    std::printf("| %d MB | %d | %.1f | %.1f | %.2f | %.2f | %.2f |\n", mb, frames, ms, anchor_ms, ratio, linear, memory);
    std::fflush(stdout);
    if (written == 0) std::fprintf(stderr, "the anchor wrote nothing\n");
    if (!quiet.boxes().empty()) {
      std::fprintf(stderr, "the page asked: %s\n", quiet.boxes().front().text.c_str());
      quiet.Clear();
    }
  }
  std::printf("load at the end: %s\n", bench_once::LoadAverage().c_str());
  std::printf("goals (open at most 3x the parse and write, linear within 1.2, peak rise at most 4x the page): %s\n",
              met ? "met" : "MISSED");
  GetMaterialMan().SetCourseFolder("");
  platform::ui::SetMessageUi(nullptr);
  sfs::remove_all(root);
  return met ? 0 : 1;
}
