// Reading and writing a large screen group's flow file, beside a plain read and write of the same
// bytes: how much the rows, the model and the script cost over the disk.
//
//   build/bench/bench_flow [--benchmark_filter=...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/flwobj.h"
#include "platform/fs/fs.h"

namespace {

// A course that answers nothing, so that only the flow file is measured.
class NoCourse : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  std::string NewBranchId() override { return "B0000001"; }
  void AddBranchNumber(int) override {}
  void NoteLinkedCourses(const StringList&) override {}
  void MarkLinkedCoursesChanged() override {}
  bool GetScreenTitle(const std::string&, std::string&) override { return false; }
  bool GetFlowTitle(const std::string&, std::string&) override { return false; }
};

NoCourse no_course;

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

// 5,000 items on the main line (screens with two arms, every tenth a branch with three), titles and
// explanations of a usual length, arms that hold a screen or come back further down: close to the
// 2 MB the player copes with.
void BuildLargeFlow(DFlwObjC& flow) {
  DFlowLineManC& lines = flow.LineMan();
  DFlowDataManC& items = flow.DataMan();
  lines.Clear();
  items.Clear();
  lines.CreateLine(0);
  lines.SetLineReturn(0, -1);
  lines.InsertMember(0, items.CreateItem(kFlowStart, 0));
  std::vector<std::uint32_t> main;
  const std::string title(60, 'T');
  const std::string explanation(110, 'E');
  for (int i = 0; i < 5000; ++i) {
    const bool branch = i % 10 == 9;
    const std::uint32_t id = items.CreateItem(branch ? kFlowBranch : kFlowScreen, 0);
    lines.InsertMember(0, id);
    DDBranchC* item = items.GetBranching(id);
    item->SetName(Numbered(branch ? "B%07d" : "d%07d", i + 1));
    item->SetTitle(title);
    main.push_back(id);
  }
  lines.InsertMember(0, items.CreateItem(kFlowEnd, 0));
  for (std::size_t i = 0; i < main.size(); ++i) {
    DDBranchC* item = items.GetBranching(main[i]);
    item->AddCondition("SCR>=80", explanation, "", 0);
    const int arms = item->GetKind() == kFlowBranch ? 3 : 2;
    for (int a = 1; a < arms; ++a) {
      const std::uint32_t line = lines.CreateLine(main[i]);
      item->AddCondition("SCR<" + std::to_string(80 - a * 10), explanation, a == 2 ? "Q01=1" : "", line);
      const std::uint32_t back = main[std::min(main.size() - 1, i + 3)];
      lines.SetLineReturn(line, static_cast<std::int32_t>(back));
      items.GetItem(back)->AddReturnLine(line);
      if (a == 2) {
        const std::uint32_t arm_item = items.CreateItem(kFlowScreen, line);
        lines.InsertMember(line, arm_item);
        items.GetItem(arm_item)->SetName(Numbered("d%07d", 100000 + static_cast<int>(i)));
        items.GetItem(arm_item)->SetTitle(title);
      }
    }
  }
}

struct Fixture {
  std::string folder;
  std::string path;
  std::string bytes;  // the file as written
};

bool made = false;

const Fixture& LargeFile() {
  static const Fixture fixture = [] {
    made = true;
    Fixture f;
    std::string temp;
    platform::fs::GetTempFolder(temp);
    f.folder = temp;
    f.path = temp + "\\bench_flow_" + std::to_string(std::rand()) + ".flw";
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetTitle("bench");
    BuildLargeFlow(flow);
    flow.SetFullPath(f.path);
    if (!flow.Save()) std::abort();
    platform::fs::ReadFileBytes(f.path, f.bytes);
    return f;
  }();
  return fixture;
}

void PerMegabyte(benchmark::State& state, std::size_t bytes) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(bytes) / (1024.0 * 1024.0),
                                                 benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_FlowLoad(benchmark::State& state) {
  const Fixture& f = LargeFile();
  for (auto _ : state) {
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetFullPath(f.path);
    if (!flow.Load()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(flow.DataMan().GetItemCount());
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_FlowSave(benchmark::State& state) {
  const Fixture& f = LargeFile();
  DFlwObjC flow;
  flow.SetCourseEnv(&no_course);
  flow.SetFullPath(f.path);
  flow.Load();
  for (auto _ : state) {
    if (!flow.Save()) state.SkipWithError("save failed");
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_PlainRead(benchmark::State& state) {
  const Fixture& f = LargeFile();
  std::string bytes;
  for (auto _ : state) {
    if (!platform::fs::ReadFileBytes(f.path, bytes)) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(bytes.data());
  }
  PerMegabyte(state, f.bytes.size());
}

void BM_PlainWrite(benchmark::State& state) {
  const Fixture& f = LargeFile();
  for (auto _ : state) {
    if (!platform::fs::SaveFileAtomically(f.path, f.bytes)) state.SkipWithError("write failed");
  }
  PerMegabyte(state, f.bytes.size());
}

BENCHMARK(BM_FlowLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowSave)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (made) platform::fs::RemoveFile(LargeFile().path);
  return 0;
}
