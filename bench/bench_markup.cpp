// Parsing and writing a generated screen page (bench/markup_page.h: positioned DIVs, tables, inline
// styles, scripts, image maps, forms, ruby, comments, varied Japanese text) with our markup engine,
// beside libxml2's HTML parser (htmlReadMemory) and writer (htmlDocDumpMemory) on the same bytes.
// libxml2 is used only here; its times include converting Shift_JIS to UTF-8 and back.
//
// Repeated runs in one process, pages of 750,000 and 3,000,000 bytes (Google Benchmark):
//   bench_markup [--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true ...]
// One run in this fresh process (bench/markup_and_flow.sh starts one per sample):
//   bench_markup --write-page=<file> --size=<bytes>
//   bench_markup --once=<job> --page=<file>
//     ours-parse, libxml2-parse: the page's bytes (read before the clock starts) into a tree;
//     ours-open, libxml2-open: the file read and parsed, the document kept open (Load,
//     htmlReadFile), for the rise of the peak resident size (after a small page was opened and
//     closed, so that what a process sets up once is not counted).
//   Prints "RESULT <job> bytes=<n> ms=<t> faults=<n> rss_kb=<peak rise>".
// The goal for a page of one long text run (generated here), ours and libxml2 in turns:
//   bench_markup --text-run-goal=<bytes> [--turns=<n>, default 5, at least 5]
//   Ours as the program opens a page: the bytes handed to the parser (ParseOwned, as Load does
//   with the file it read), made before the clock starts, as libxml2's page is. Also shown, not
//   judged: ours parsing a view of the page (Parse), which keeps a copy. Prints the medians, the
//   page faults, the ratio and the load; exits 1 when ours takes more than 0.3x libxml2's.
#include <benchmark/benchmark.h>
#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench_once.h"
#include "markup/mlmanager.h"
#include "markup_page.h"

namespace {

// Without XML_PARSE_HUGE libxml2 stops a text at 10 MB and writes a page shorter than ours: the
// anchor does the whole job only with it.
constexpr int kLibxml2Options = HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET | XML_PARSE_HUGE;

const std::string& Page(std::size_t size) {
  static std::map<std::size_t, std::string> pages;
  auto it = pages.find(size);
  if (it == pages.end()) it = pages.emplace(size, bench_page::MakePage(size)).first;
  return it->second;
}

// The inline tags of the page object (markup/screenfiles): what the editor sets up.
void SetupManager(MLManagerC& ml) {
  ml.SetMode(1);
  for (const char* tag : {"A", "/A", "SPAN", "/SPAN", "RUBY", "/RUBY", "RB", "RP", "RT", "INPUT", "FONT", "/FONT"}) {
    ml.AddInlineTag(tag, 1, 1);
  }
  ml.AddInlineTag("BR", 1, 0);
  ml.AddInlineTag("WBR", 1, 0);
  ml.AddInlineTag("SELECT", 1, 0);
  ml.AddInlineTag("/SELECT", 0, 1);
}

// The page parsed and written back, as the editor saves it.
std::string ParseAndWrite(const std::string& page) {
  MLManagerC ml;
  SetupManager(ml);
  ml.Parse(page, "");
  ml.BuildTree();
  std::string out;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  ml.BuildPageBytes("", out, scripts);
  return out;
}

// The same for bytes handed over, as Load parses the file it read.
std::string ParseOwnedAndWrite(std::string&& page) {
  MLManagerC ml;
  SetupManager(ml);
  ml.ParseOwned(std::move(page), "");
  ml.BuildTree();
  std::string out;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  ml.BuildPageBytes("", out, scripts);
  return out;
}

long Faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

// Runs `work` on the page once per iteration; counts its bytes and the page faults per run.
template <class Work>
void RunOnPage(benchmark::State& state, Work work) {
  const std::string& page = Page(static_cast<std::size_t>(state.range(0)));
  const long faults = Faults();
  for (auto _ : state) work(page);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
  state.counters["faults"] = benchmark::Counter(static_cast<double>(Faults() - faults), benchmark::Counter::kAvgIterations);
}

htmlDocPtr Libxml2Read(const std::string& page) {
  return htmlReadMemory(page.data(), static_cast<int>(page.size()), nullptr, "Shift_JIS", kLibxml2Options);
}

void BM_OursParse(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    MLManagerC ml;
    SetupManager(ml);
    ml.Parse(page, "");
    ml.BuildTree();
    benchmark::DoNotOptimize(ml.GetRoot());
  });
}

void BM_Libxml2Parse(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    htmlDocPtr doc = Libxml2Read(page);
    benchmark::DoNotOptimize(doc);
    xmlFreeDoc(doc);
  });
}

void BM_OursParseWrite(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    const std::string out = ParseAndWrite(page);
    benchmark::DoNotOptimize(out.data());
  });
}

void BM_Libxml2ParseWrite(benchmark::State& state) {
  RunOnPage(state, [](const std::string& page) {
    htmlDocPtr doc = Libxml2Read(page);
    xmlChar* out = nullptr;
    int out_size = 0;
    htmlDocDumpMemory(doc, &out, &out_size);
    benchmark::DoNotOptimize(out);
    xmlFree(out);
    xmlFreeDoc(doc);
  });
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(750000)->Arg(3000000)->Unit(benchmark::kMillisecond); }

BENCHMARK(BM_OursParse)->Apply(Sizes);
BENCHMARK(BM_Libxml2Parse)->Apply(Sizes);
BENCHMARK(BM_OursParseWrite)->Apply(Sizes);
BENCHMARK(BM_Libxml2ParseWrite)->Apply(Sizes);

// Opens and closes a small page first, so that what a process sets up once (conversion tables,
// the allocator's first pool) is not counted as what the page holds.
void WarmUp(bool ours) {
  char name[] = "/tmp/bench_markup_warmXXXXXX";
  const int fd = mkstemp(name);
  if (fd < 0) return;
  close(fd);
  bench_once::WriteFile(name, bench_page::MakePage(4000, 2));
  if (ours) {
    MLManagerC ml;
    SetupManager(ml);
    ml.Load(name);
  } else {
    xmlFreeDoc(htmlReadFile(name, "Shift_JIS", kLibxml2Options));
  }
  unlink(name);
}

// Ours against libxml2 on a page of one long text run, parsed and written, taken in turns (who
// goes first changes every turn) within this one process: medians of `turns`, the ratio and the
// load. 1 when the ratio is above `goal`.
int RunTextRunGoal(std::size_t size, int turns, double goal) {
  const std::string page = bench_page::MakeTextRunPage(size);
  const std::string load_before = bench_once::LoadAverage();
  std::vector<double> ours, ours_view, theirs;
  std::size_t ours_bytes = 0, ours_view_bytes = 0, theirs_bytes = 0;
  long ours_faults = 0, ours_view_faults = 0, theirs_faults = 0;
  // Each side's output is freed on the clock, as libxml2's is.
  auto time_ours = [&] {
    std::string bytes = page;
    const long faults = Faults();
    const auto start = std::chrono::steady_clock::now();
    ours_bytes = ParseOwnedAndWrite(std::move(bytes)).size();
    ours.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ours_faults = Faults() - faults;
  };
  auto time_ours_view = [&] {
    const long faults = Faults();
    const auto start = std::chrono::steady_clock::now();
    ours_view_bytes = ParseAndWrite(page).size();
    ours_view.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    ours_view_faults = Faults() - faults;
  };
  auto time_theirs = [&] {
    const long faults = Faults();
    const auto start = std::chrono::steady_clock::now();
    htmlDocPtr doc = Libxml2Read(page);
    xmlChar* out = nullptr;
    int out_size = 0;
    htmlDocDumpMemory(doc, &out, &out_size);
    theirs_bytes = static_cast<std::size_t>(out_size);
    xmlFree(out);
    xmlFreeDoc(doc);
    theirs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    theirs_faults = Faults() - faults;
  };
  for (int t = 0; t < turns; ++t) {
    if (t % 2 == 0) {
      time_ours();
      time_theirs();
    } else {
      time_theirs();
      time_ours();
    }
    time_ours_view();
  }
  const double o = bench_once::Median(ours);
  const double v = bench_once::Median(ours_view);
  const double x = bench_once::Median(theirs);
  const double ratio = o / x;
  const bool met = ratio <= goal;
  std::printf("page of one text run, %zu bytes, parse and write (medians of %d, in turns)\n", page.size(), turns);
  std::printf("  ours     %10.1f ms  (%.0f MB/s, %zu bytes written, %ld page faults)\n", o, page.size() / o / 1000.0,
              ours_bytes, ours_faults);
  std::printf("  ours, a view parsed (Parse keeps a copy; not judged)\n"
              "           %10.1f ms  (%.0f MB/s, %zu bytes written, %ld page faults, %.3f of libxml2's)\n",
              v, page.size() / v / 1000.0, ours_view_bytes, ours_view_faults, v / x);
  std::printf("  libxml2  %10.1f ms  (%.0f MB/s, %zu bytes written, %ld page faults)\n", x, page.size() / x / 1000.0,
              theirs_bytes, theirs_faults);
  std::printf("  ratio    %10.3f     goal %.2f: %s\n", ratio, goal, met ? "met" : "MISSED");
  std::printf("  load     %s (start), %s (end)\n", load_before.c_str(), bench_once::LoadAverage().c_str());
  return met ? 0 : 1;
}

int RunOnce(const std::string& job, const char* path) {
  using bench_once::Now;
  if (job == "ours-open" || job == "libxml2-open") {
    WarmUp(job == "ours-open");
    const bench_once::Usage before = Now();
    std::size_t bytes = 0;
    if (job == "ours-open") {
      MLManagerC ml;
      SetupManager(ml);
      if (!ml.Load(path)) return 1;
      const bench_once::Usage after = Now();
      bytes = ml.GetReadResult().offset;
      bench_once::Report(job, bytes, before, after);
    } else {
      htmlDocPtr doc = htmlReadFile(path, "Shift_JIS", kLibxml2Options);
      const bench_once::Usage after = Now();
      if (doc == nullptr) return 1;
      std::string page;
      bench_once::ReadFile(path, page);
      bench_once::Report(job, page.size(), before, after);
      xmlFreeDoc(doc);
    }
    return 0;
  }
  std::string page;
  if (!bench_once::ReadFile(path, page)) return 1;
  if (job == "ours-parse") {
    const bench_once::Usage before = Now();
    MLManagerC ml;
    SetupManager(ml);
    ml.Parse(page, "");
    ml.BuildTree();
    const bench_once::Usage after = Now();
    benchmark::DoNotOptimize(ml.GetRoot());
    bench_once::Report(job, page.size(), before, after);
    return 0;
  }
  if (job == "libxml2-parse") {
    const bench_once::Usage before = Now();
    htmlDocPtr doc = Libxml2Read(page);
    const bench_once::Usage after = Now();
    benchmark::DoNotOptimize(doc);
    bench_once::Report(job, page.size(), before, after);
    xmlFreeDoc(doc);
    return 0;
  }
  std::fprintf(stderr, "bench_markup: unknown job %s\n", job.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  xmlInitParser();
  if (const char* out = bench_once::Arg(argc, argv, "write-page")) {
    const char* size = bench_once::Arg(argc, argv, "size");
    return bench_once::WriteFile(out, bench_page::MakePage(size != nullptr ? std::strtoul(size, nullptr, 10) : 3000000)) ? 0 : 1;
  }
  if (const char* size = bench_once::Arg(argc, argv, "text-run-goal")) {
    const char* turns = bench_once::Arg(argc, argv, "turns");
    const int n = turns != nullptr ? std::atoi(turns) : 5;
    if (n < 5) {
      std::fprintf(stderr, "bench_markup: at least 5 turns\n");
      return 2;
    }
    return RunTextRunGoal(std::strtoul(size, nullptr, 10), n, 0.3);
  }
  if (const char* job = bench_once::Arg(argc, argv, "once")) {
    const char* page = bench_once::Arg(argc, argv, "page");
    if (page == nullptr) return 2;
    return RunOnce(job, page);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
