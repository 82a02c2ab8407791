// Packing a course by the number of its course jumps: what the compress command does before and
// while it writes the archive (the jumps read from course.cap, every course reachable through them
// listed once, the entries counted for the progress range, the archive written), for a generated
// course whose jumps lead to as many courses, one in a thousand of them there on disk (a small
// course that jumps on once), the rest missing as they are after a course was moved. The time per
// jump at each count over the time per jump at the smallest is 1.00 when packing is linear.
//
//   bench_pack_jumps [--jumps=10000,50000,100000] [--samples=5] [--cap-mb=0]
//
// --cap-mb=N also packs a course whose course.cap is N MB of jumps, and reports its time alone.
// Build it in a Release tree (see docs/performance.md); it exits 1 when the time per
// jump at the largest count is more than 1.2 times that at the smallest.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/pathutil.h"
#include "course/course_commands.h"
#include "platform/fs/fs.h"
#include "storage/zipmanager.h"

namespace {

namespace sfs = std::filesystem;

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

bool Write(const sfs::path& file, const std::string& bytes) {
  sfs::create_directories(file.parent_path());
  return bench_once::WriteFile(file.c_str(), bytes);
}

// A course.cap of `jumps` course jumps to the folders L0000000, L0000001, ... beside the course.
std::string CourseCap(int jumps, const char* title) {
  std::string cap = std::string("[COMMON]\r\nVER=2.4\r\nCOURSE=") + title + "\r\n[succeed]\r\nITEMCOUNT=" +
                    std::to_string(jumps) + "\r\n";
  cap.reserve(cap.size() + static_cast<std::size_t>(jumps) * 28);
  for (int i = 0; i < jumps; ++i) cap += Numbered("C%07d", i) + "=" + Numbered("L%07d", i) + ":all\r\n";
  return cap;
}

// The course "A" in `root` with `jumps` jumps; every thousandth target exists and jumps to the next
// one's neighbour, which is missing.
void MakeCourses(const sfs::path& root, int jumps) {
  sfs::remove_all(root);
  Write(root / "A" / "course.cap", CourseCap(jumps, "bench"));
  Write(root / "A" / "d0000001" / "text.html", "<HTML><TITLE>a</TITLE></HTML>\r\n");
  for (int i = 0; i < jumps; i += 1000) {
    const sfs::path course = root / Numbered("L%07d", i);
    Write(course / "course.cap", "[COMMON]\r\nCOURSE=l\r\n[succeed]\r\nITEMCOUNT=1\r\nC0000000=" +
                                     Numbered("L%07d", i + 1) + ":all\r\n");
    Write(course / "d0000001" / "text.html", "<HTML><TITLE>l</TITLE></HTML>\r\n");
  }
}

// One run of the compress command's work; its wall time in milliseconds.
double PackOnce(const sfs::path& root, std::size_t& listed) {
  std::string internal;
  platform::fs::FromNative(root.string(), internal);
  const auto start = std::chrono::steady_clock::now();
  StringList folders{internal + "\\A\\"};
  CollectLinkedCourses(folders[0], folders);
  int range = 1;
  for (const std::string& folder : folders) range += CountFolderEntries(folder, true);
  ZipManagerC zip;
  const std::string archive = internal + "\\out.zip";
  platform::fs::RemoveFile(archive);
  if (!zip.CompressFolder(folders, archive)) {
    std::fprintf(stderr, "packing failed: %s\n", zip.GetErrorText().c_str());
    std::exit(2);
  }
  const auto end = std::chrono::steady_clock::now();
  listed = folders.size();
  if (range <= 0) std::exit(2);
  return std::chrono::duration<double, std::milli>(end - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  const char* jumps_arg = bench_once::Arg(argc, argv, "jumps");
  const char* samples_arg = bench_once::Arg(argc, argv, "samples");
  const char* cap_arg = bench_once::Arg(argc, argv, "cap-mb");
  const std::vector<int> counts = bench_once::NumberList(jumps_arg != nullptr ? jumps_arg : "10000,50000,100000");
  const int samples = samples_arg != nullptr ? std::max(1, std::atoi(samples_arg)) : 5;
  const sfs::path root = sfs::temp_directory_path() / ("bench_pack_jumps_" + bench_once::UniqueTag());

  std::printf("| jumps | courses listed | median ms | us per jump | per jump / at %d |\n", counts.front());
  std::printf("| ---: | ---: | ---: | ---: | ---: |\n");
  double first_per_jump = 0;
  double last_ratio = 0;
  for (int jumps : counts) {
    MakeCourses(root, jumps);
    std::vector<double> times;
    std::size_t listed = 0;
    for (int s = 0; s < samples; ++s) times.push_back(PackOnce(root, listed));
    const double ms = bench_once::Median(times);
    const double per_jump = ms * 1000.0 / jumps;
    if (first_per_jump == 0) first_per_jump = per_jump;
    last_ratio = per_jump / first_per_jump;
    std::printf("| %d | %zu | %.1f | %.2f | %.2f |\n", jumps, listed, ms, per_jump, last_ratio);
    std::fflush(stdout);
  }
  if (cap_arg != nullptr && std::atoi(cap_arg) > 0) {
    // About 28 bytes a jump; the keys stop at C9999999.
    const int jumps = std::min(9999999, static_cast<int>(std::atoll(cap_arg) * 1000000 / 28));
    sfs::remove_all(root);
    Write(root / "A" / "course.cap", CourseCap(jumps, "bench"));
    std::size_t listed = 0;
    const double ms = PackOnce(root, listed);
    std::printf("course.cap of %.1f MB (%d jumps): %.0f ms, %zu courses listed\n",
                static_cast<double>(sfs::file_size(root / "A" / "course.cap")) / 1e6, jumps, ms, listed);
  }
  sfs::remove_all(root);
  return last_ratio > 1.2 ? 1 : 0;
}
