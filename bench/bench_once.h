// What the benchmark programs share for their one-run mode: a run in a fresh process measures the
// first parse (page faults and all) and the memory a document holds, which repeated runs in one
// process cannot show. The driver (bench/markup_and_flow.sh) starts the program once per sample.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace bench_once {

// The value of "--name=value" among the arguments; null when absent.
inline const char* Arg(int argc, char** argv, std::string_view name) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    if (a.size() > name.size() + 3 && a.substr(0, 2) == "--" && a.substr(2, name.size()) == name &&
        a[2 + name.size()] == '=') {
      return argv[i] + 3 + name.size();
    }
  }
  return nullptr;
}

inline bool ReadFile(const char* path, std::string& bytes) {
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return false;
  bytes.clear();
  char buffer[1 << 16];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

inline bool WriteFile(const char* path, std::string_view bytes) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

// Page faults so far and the peak resident size, from getrusage.
struct Usage {
  long faults = 0;
  long peak_kb = 0;
  std::chrono::steady_clock::time_point when;
};

inline Usage Now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return Usage{u.ru_minflt + u.ru_majflt, u.ru_maxrss, std::chrono::steady_clock::now()};
}

// One result line for the driver: the job, the input's size, the time between `before` and
// `after`, the page faults and how far the peak resident size rose.
inline void Report(std::string_view job, std::size_t bytes, const Usage& before, const Usage& after) {
  const double ms = std::chrono::duration<double, std::milli>(after.when - before.when).count();
  std::printf("RESULT %.*s bytes=%zu ms=%.3f faults=%ld rss_kb=%ld\n", static_cast<int>(job.size()), job.data(), bytes,
              ms, after.faults - before.faults, after.peak_kb - before.peak_kb);
}

// Figures from a build with assertions or sanitizers say nothing about speed.
inline void WarnUnlessRelease() {
#if !defined(NDEBUG) || defined(__SANITIZE_ADDRESS__)
  std::fprintf(stderr, "warning: not an optimised release build; the figures are not meaningful\n");
#endif
}

// The median of a set of timings.
inline double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// A list of whole numbers written "1,4,16".
inline std::vector<int> NumberList(const char* text) {
  std::vector<int> numbers;
  for (const char* p = text; *p != '\0';) {
    numbers.push_back(std::atoi(p));
    const char* comma = std::strchr(p, ',');
    if (comma == nullptr) break;
    p = comma + 1;
  }
  return numbers;
}

// The machine's load averages over 1, 5 and 15 minutes ("1.20 0.90 0.75"), to print beside a
// figure: other work running at the same time slows both sides, not always alike.
inline std::string LoadAverage() {
  std::string text;
  if (!ReadFile("/proc/loadavg", text)) return "unknown";
  std::size_t end = 0;
  for (int field = 0; field < 3 && end != std::string::npos; ++field) end = text.find(' ', end + (field ? 1 : 0));
  return text.substr(0, end);
}

// A tag for the names of a run's temporary files and folders, so that runs at the same time (or
// one left over from an earlier run) never share them.
inline std::string UniqueTag() { return std::to_string(std::random_device{}()); }

}  // namespace bench_once
