// Reading and writing a large screen group's flow file, beside a plain read and an atomic write of
// the same bytes: how much the rows, the model and the script cost over the disk. The generated
// screen group has Japanese titles, explanations and expressions (bench/bench_text.h).
//
// Repeated runs in one process, screen groups of 1,250 and 5,000 main-line items (Google
// Benchmark):
//   bench_flow [--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true ...]
// One run in this fresh process (bench/markup_and_flow.sh starts one per sample):
//   bench_flow --write-flow=<file> --items=<n>
//   bench_flow --once=<flow-read|flow-write|plain-read|plain-write> --flow=<file>
//   Prints "RESULT <job> bytes=<n> ms=<t> faults=<n> rss_kb=<peak rise>".
// The goal for reading a flow file, the flow read and a plain read in turns, in CPU time:
//   bench_flow --read-goal=<main-line items> [--turns=<n>, default 9, at least 5] [--batch=<reads a
//   turn>, default 20]
//   Prints the medians, the ratio against the faster plain read and the load; exits 1 when the read
//   takes more than 5x.
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "bench_text.h"
#include "flowfile/flwobj.h"
#include "no_course.h"
#include "platform/fs/fs.h"

namespace {

NoCourse no_course;

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// A test of an arm: a score, or an answer compared with a Japanese word.
std::string Expression(bench_text::Random& r, int arm) {
  if (r.Below(2) == 0) return "SCR<" + std::to_string(90 - arm * 10);
  std::string word;
  for (int k = r.Between(2, 4); k > 0; --k) bench_text::AppendKanji(word, r);
  return "A" + Numbered("%02d", 1 + r.Below(20)) + "=\"" + word + "\"";
}

// `main_items` items on the main line (screens with two arms, every tenth a branch with three),
// titles and explanations of a usual length in Japanese, arms that hold a screen or come back
// further down. 5,000 items make a file close to the 2 MB the player copes with.
void BuildLargeFlow(DFlwObjC& flow, int main_items) {
  bench_text::Random r(7);
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  lines.Clear();
  items.Clear();
  lines.CreateLine(0);
  lines.SetLineReturn(0, -1);
  lines.InsertMember(0, items.CreateItem(kFlowStart, 0));
  std::vector<std::uint32_t> main;
  for (int i = 0; i < main_items; ++i) {
    const bool branch = i % 10 == 9;
    const std::uint32_t id = items.CreateItem(branch ? kFlowBranch : kFlowScreen, 0);
    lines.InsertMember(0, id);
    DDBranchC* item = items.GetBranching(id);
    item->SetName(Numbered(branch ? "B%07d" : "d%07d", i + 1));
    item->SetTitle(bench_text::Sentence(r, r.Between(4, 9)));
    main.push_back(id);
  }
  lines.InsertMember(0, items.CreateItem(kFlowEnd, 0));
  for (std::size_t i = 0; i < main.size(); ++i) {
    DDBranchC* item = items.GetBranching(main[i]);
    item->AddCondition("SCR>=80", bench_text::Sentence(r, r.Between(8, 16)), "", 0);
    const int arms = item->GetKind() == kFlowBranch ? 3 : 2;
    for (int a = 1; a < arms; ++a) {
      const std::uint32_t line = lines.CreateLine(main[i]);
      item->AddCondition(Expression(r, a), bench_text::Sentence(r, r.Between(8, 16)), a == 2 ? "Q01=1" : "", line);
      const std::uint32_t back = main[std::min(main.size() - 1, i + 3)];
      lines.SetLineReturn(line, static_cast<std::int32_t>(back));
      items.GetItem(back)->AddReturnLine(line);
      if (a == 2) {
        const std::uint32_t arm_item = items.CreateItem(kFlowScreen, line);
        lines.InsertMember(line, arm_item);
        items.GetItem(arm_item)->SetName(Numbered("d%07d", 100000 + static_cast<int>(i)));
        items.GetItem(arm_item)->SetTitle(bench_text::Sentence(r, r.Between(4, 9)));
      }
    }
  }
}

bool WriteFlow(const std::string& path, int main_items) {
  DFlwObjC flow;
  flow.SetCourseEnv(&no_course);
  flow.SetTitle("bench");
  BuildLargeFlow(flow, main_items);
  flow.SetFullPath(path);
  return flow.Save();
}

struct Fixture {
  std::string path;
  std::string bytes;  // the file as written
};

std::map<int, Fixture>& Fixtures() {
  static std::map<int, Fixture> fixtures;
  return fixtures;
}

const Fixture& LargeFile(int main_items) {
  auto it = Fixtures().find(main_items);
  if (it != Fixtures().end()) return it->second;
  Fixture f;
  std::string temp;
  platform::fs::GetTempFolder(temp);
  f.path = temp + "\\bench_flow_" + std::to_string(main_items) + "_" + bench_once::UniqueTag() + ".flw";
  if (!WriteFlow(f.path, main_items)) std::abort();
  platform::fs::ReadFileBytes(f.path, f.bytes);
  return Fixtures().emplace(main_items, std::move(f)).first->second;
}

void PerMegabyte(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_FlowRead(benchmark::State& state) {
  const Fixture& f = LargeFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetFullPath(f.path);
    if (!flow.Load()) state.SkipWithError("load failed");
    // The read model the read made (the editor's model is made from it when first asked for).
    benchmark::DoNotOptimize(flow.ReadModel()->ItemCount());
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_FlowWrite(benchmark::State& state) {
  const Fixture& f = LargeFile(static_cast<int>(state.range(0)));
  DFlwObjC flow;
  flow.SetCourseEnv(&no_course);
  flow.SetFullPath(f.path);
  flow.Load();
  flow.DataMan();  // the editor's model, which a save writes from, made before the saves are timed
  for (auto _ : state) {
    if (!flow.Save()) state.SkipWithError("save failed");
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_PlainRead(benchmark::State& state) {
  const Fixture& f = LargeFile(static_cast<int>(state.range(0)));
  std::string bytes;
  for (auto _ : state) {
    if (!platform::fs::ReadFileBytes(f.path, bytes)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_PlainWrite(benchmark::State& state) {
  const Fixture& f = LargeFile(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    if (!platform::fs::SaveFileAtomically(f.path, f.bytes)) state.SkipWithError("write failed");
  }
  PerMegabyte(state, f.bytes.size());
}

void Sizes(benchmark::internal::Benchmark* b) { b->Arg(1250)->Arg(5000)->Unit(benchmark::kMillisecond); }

BENCHMARK(BM_FlowRead)->Apply(Sizes);
BENCHMARK(BM_PlainRead)->Apply(Sizes);
BENCHMARK(BM_FlowWrite)->Apply(Sizes);
BENCHMARK(BM_PlainWrite)->Apply(Sizes);

double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Bytes the allocator has handed out and not had back (heap and mapped chunks).
double HeldBytes() {
  const struct mallinfo2 m = mallinfo2();
  return static_cast<double>(m.uordblks + m.hblkhd);
}

long Faults() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt + u.ru_majflt;
}

// Reading a flow file of `main_items` items against a plain read of the same file, in CPU time,
// taken in turns (who goes first changes every turn) within this one process. The read is Load: the
// file opened and read, its rows, and the read model of items, lines and conditions (the flat model
// a read makes; the editor's model is made from it when first asked for, and that is timed apart
// and printed beside). A turn times a batch of `batch` reads of each, so that the clock's steps do
// not count: medians of `turns`, the ratio and the load. 1 when the ratio is above `goal`. Both
// sides hold what they read until the batch is timed (the models, the plain reads' buffers), as a
// program that opens files keeps them. The anchor is the plain read at its best: the faster of the
// program's own (into a std::string, which is zero-filled before the read) and a read into memory
// it did not zero first (C stdio, unbuffered, into a new char[]). Printed beside, for information,
// a read into one buffer used again and again (it keeps no bytes) and the page faults of a read on
// each side: on a host where a fresh page is dear, a batch whose memory the allocator gave back
// between turns is timed mostly by them.
int RunReadGoal(int main_items, int turns, double goal, int batch) {
  const Fixture& f = LargeFile(main_items);
  const std::string load_before = bench_once::LoadAverage();
  std::vector<double> ours, editor_models, closes, plain, plain_reused, plain_unfilled;
  std::vector<double> our_faults, plain_faults, unfilled_faults, our_held;
  std::size_t items = 0;
  // The read is Load on an object made before; its model's end (the object closed) is timed apart.
  // The objects keep the program's course services, as the flowchart's do: a read registers the
  // number of every branch with the course.
  auto time_ours = [&] {
    std::vector<std::unique_ptr<DFlwObjC>> flows;
    for (int b = 0; b < batch; ++b) {
      flows.push_back(std::make_unique<DFlwObjC>());
      flows.back()->SetFullPath(f.path);
    }
    const double held = HeldBytes();
    const long faults = Faults();
    const double start = CpuMs();
    for (auto& flow : flows) {
      if (!flow->Load()) std::abort();
    }
    const double loaded = CpuMs();
    our_faults.push_back(static_cast<double>(Faults() - faults) / batch);
    our_held.push_back((HeldBytes() - held) / batch);
    // The editor's model made from each read model (what the first edit, or a caller that still
    // reads the editor's model, pays after the read).
    for (auto& flow : flows) benchmark::DoNotOptimize(flow->DataMan().GetItemCount());
    const double made = CpuMs();
    items = static_cast<std::size_t>(flows.front()->DataMan().GetItemCount());
    flows.clear();
    ours.push_back((loaded - start) / batch);
    editor_models.push_back((made - loaded) / batch);
    closes.push_back((CpuMs() - made) / batch);
  };
  auto time_plain = [&] {
    std::vector<std::string> kept(static_cast<std::size_t>(batch));
    const long faults = Faults();
    const double start = CpuMs();
    for (std::string& bytes : kept) {
      if (!platform::fs::ReadFileBytes(f.path, bytes)) std::abort();
      benchmark::DoNotOptimize(bytes.data());
    }
    plain.push_back((CpuMs() - start) / batch);
    plain_faults.push_back(static_cast<double>(Faults() - faults) / batch);
  };
  // The same read without the program's file layer and without zero-filling the buffer first (a
  // std::string must be filled before it is read into, a new char[] need not): C stdio, unbuffered,
  // into memory of its own, kept for the batch as the others keep theirs.
  std::string native;
  if (!platform::fs::ToNative(f.path, native)) std::abort();
  auto time_plain_unfilled = [&] {
    std::vector<std::unique_ptr<char[]>> kept(static_cast<std::size_t>(batch));
    const long faults = Faults();
    const double start = CpuMs();
    for (std::unique_ptr<char[]>& bytes : kept) {
      std::FILE* file = std::fopen(native.c_str(), "rb");
      if (file == nullptr) std::abort();
      std::setvbuf(file, nullptr, _IONBF, 0);
      bytes.reset(new char[f.bytes.size() + 1]);
      if (std::fread(bytes.get(), 1, f.bytes.size() + 1, file) != f.bytes.size()) std::abort();
      std::fclose(file);
      benchmark::DoNotOptimize(bytes.get());
    }
    plain_unfilled.push_back((CpuMs() - start) / batch);
    unfilled_faults.push_back(static_cast<double>(Faults() - faults) / batch);
  };
  auto time_plain_reused = [&] {
    std::string bytes;
    const double start = CpuMs();
    for (int b = 0; b < batch; ++b) {
      if (!platform::fs::ReadFileBytes(f.path, bytes)) std::abort();
      benchmark::DoNotOptimize(bytes.data());
    }
    plain_reused.push_back((CpuMs() - start) / batch);
  };
  // The three reads that keep their bytes take turns in a rotating order; the reused buffer last.
  for (int t = 0; t < turns; ++t) {
    switch (t % 3) {
      case 0:
        time_ours();
        time_plain();
        time_plain_unfilled();
        break;
      case 1:
        time_plain();
        time_plain_unfilled();
        time_ours();
        break;
      default:
        time_plain_unfilled();
        time_ours();
        time_plain();
        break;
    }
    time_plain_reused();
  }
  const double o = bench_once::Median(ours);
  const double p = bench_once::Median(plain);
  const double u = bench_once::Median(plain_unfilled);
  const double best = std::min(p, u);
  const double ratio = o / best;
  const bool met = ratio <= goal;
  std::printf("flow file of %d main-line items (%zu items, %zu bytes), read, CPU time (medians of %d, in turns, "
              "batches of %d)\n",
              main_items, items, f.bytes.size(), turns, batch);
  std::printf("  flow read   %8.3f ms  (%.0f page faults a read, %.0f KB held a model; the model's end after it: "
              "%.3f ms more)\n",
              o, bench_once::Median(our_faults), bench_once::Median(our_held) / 1024.0, bench_once::Median(closes));
  std::printf(
      "  the editor's model made from the read model, when first asked for: %.3f ms more (read and it %.3f ms, "
      "ratio %.2f)\n",
      bench_once::Median(editor_models), o + bench_once::Median(editor_models),
      (o + bench_once::Median(editor_models)) / best);
  std::printf("  plain read  %8.3f ms  (the program's, zero-filled first; %.0f page faults a read; ratio %.2f)\n", p,
              bench_once::Median(plain_faults), o / p);
  std::printf("  plain read  %8.3f ms  (stdio into new char[], not zero-filled; %.0f page faults a read; ratio %.2f)\n",
              u, bench_once::Median(unfilled_faults), o / u);
  std::printf("  plain read into one buffer used again (keeps no bytes) %.3f ms, ratio %.2f\n",
              bench_once::Median(plain_reused), o / bench_once::Median(plain_reused));
  std::printf("  ratio       %8.2f     against the faster plain read; goal %.1f: %s\n", ratio, goal,
              met ? "met" : "MISSED");
  std::printf("  load        %s (start), %s (end)\n", load_before.c_str(), bench_once::LoadAverage().c_str());
  return met ? 0 : 1;
}

int RunOnce(const std::string& job, const std::string& path) {
  using bench_once::Now;
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) return 1;
  if (job == "flow-read") {
    const bench_once::Usage before = Now();
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetFullPath(path);
    if (!flow.Load()) return 1;
    const bench_once::Usage after = Now();
    bench_once::Report(job, bytes.size(), before, after);
    return 0;
  }
  if (job == "flow-write") {
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetFullPath(path);
    if (!flow.Load()) return 1;
    flow.DataMan();  // the editor's model, which a save writes from, made before the save is timed
    const bench_once::Usage before = Now();
    if (!flow.Save()) return 1;
    const bench_once::Usage after = Now();
    bench_once::Report(job, bytes.size(), before, after);
    return 0;
  }
  if (job == "plain-read") {
    std::string again;
    const bench_once::Usage before = Now();
    if (!platform::fs::ReadFileBytes(path, again)) return 1;
    const bench_once::Usage after = Now();
    bench_once::Report(job, bytes.size(), before, after);
    return 0;
  }
  if (job == "plain-write") {
    const bench_once::Usage before = Now();
    if (!platform::fs::SaveFileAtomically(path, bytes)) return 1;
    const bench_once::Usage after = Now();
    bench_once::Report(job, bytes.size(), before, after);
    return 0;
  }
  std::fprintf(stderr, "bench_flow: unknown job %s\n", job.c_str());
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  if (const char* out = bench_once::Arg(argc, argv, "write-flow")) {
    const char* items = bench_once::Arg(argc, argv, "items");
    return WriteFlow(out, items != nullptr ? std::atoi(items) : 5000) ? 0 : 1;
  }
  if (const char* items = bench_once::Arg(argc, argv, "read-goal")) {
    const char* turns = bench_once::Arg(argc, argv, "turns");
    const int n = turns != nullptr ? std::atoi(turns) : 9;
    if (n < 5) {
      std::fprintf(stderr, "bench_flow: at least 5 turns\n");
      return 2;
    }
    const char* batch = bench_once::Arg(argc, argv, "batch");
    const int b = batch != nullptr ? std::atoi(batch) : 20;
    if (b < 1) {
      std::fprintf(stderr, "bench_flow: a batch of at least 1\n");
      return 2;
    }
    const int result = RunReadGoal(std::atoi(items), n, 5.0, b);
    for (const auto& [count, fixture] : Fixtures()) platform::fs::RemoveFile(fixture.path);
    return result;
  }
  if (const char* job = bench_once::Arg(argc, argv, "once")) {
    const char* path = bench_once::Arg(argc, argv, "flow");
    if (path == nullptr) return 2;
    return RunOnce(job, path);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const auto& [items, fixture] : Fixtures()) platform::fs::RemoveFile(fixture.path);
  return 0;
}
