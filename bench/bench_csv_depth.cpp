// The CSV export's screen group structure list for a course of nested screen groups: a chain of
// `--groups` groups, each flow file with `--screens` screens before and after its one sub group
// (about 3 KB a file). Prints the time, the list's size and the peak resident size of the process,
// which stays about the same whatever the depth when the rows are written as they are made.
//
//   bench_csv_depth [--groups=20000] [--screens=20]
//
// Run by hand from a Release tree (see docs/performance.md); not part of `make test`.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_once.h"
#include "course/csvexport/csv_export.h"
#include "platform/fs/fs.h"

namespace {

namespace sfs = std::filesystem;

std::string Id(char kind, int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%c%07d", kind, n);
  return name;
}

std::string Item(int number, const std::string& id, const std::string& title) {
  char prefix[32];
  std::snprintf(prefix, sizeof prefix, "% 8d\t", number);
  return prefix + id + "\t" + title + "\r\n";
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  const char* groups_arg = bench_once::Arg(argc, argv, "groups");
  const char* screens_arg = bench_once::Arg(argc, argv, "screens");
  const int groups = groups_arg != nullptr ? std::max(1, std::atoi(groups_arg)) : 20000;
  const int screens = screens_arg != nullptr ? std::max(0, std::atoi(screens_arg)) : 20;

  const sfs::path root = sfs::temp_directory_path() / ("bench_csv_depth_" + bench_once::UniqueTag());
  sfs::create_directories(root);
  std::string cap = "[COMMON]\r\nMAIN=f0000001\r\n";
  bench_once::WriteFile((root / "course.cap").c_str(), cap);
  for (int g = 1; g <= groups; ++g) {
    std::string flow = "       0\tStart\r\n";
    int n = 0;
    for (int s = 0; s < screens; ++s) flow += Item(++n, Id('d', s + 1), "screen before its sub group");
    if (g < groups) flow += Item(++n, Id('f', g + 1), "the sub group");
    for (int s = 0; s < screens; ++s) flow += Item(++n, Id('d', s + 1), "screen after its sub group");
    char end[32];
    std::snprintf(end, sizeof end, "% 8d\tEnd\r\n", n + 1);
    flow += end;
    bench_once::WriteFile((root / (Id('f', g) + ".flw")).c_str(), flow);
  }

  std::string folder;
  platform::fs::FromNative(root.string(), folder);
  CsvChoices choices;
  choices.structure = true;
  const auto start = std::chrono::steady_clock::now();
  const CsvExportResult result = ExportCsv(folder, choices);
  const auto end = std::chrono::steady_clock::now();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::error_code error;
  const auto size = sfs::file_size(root / "csvfldr.csv", error);
  std::printf("%d nested groups, %d screens each: %s, %.0f ms, list %llu bytes, peak resident %ld MB, load %s\n", groups,
              2 * screens, result.status == CsvExportResult::Status::kOk ? "written" : "FAILED",
              std::chrono::duration<double, std::milli>(end - start).count(),
              static_cast<unsigned long long>(error ? 0 : size), usage.ru_maxrss / 1024, bench_once::LoadAverage().c_str());
  sfs::remove_all(root);
  return result.status == CsvExportResult::Status::kOk ? 0 : 1;
}
