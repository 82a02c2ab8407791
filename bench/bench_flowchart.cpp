// The flowchart layout of a large screen group against reading that group's flow file, in one run:
// the full rebuild of the display box manager must take less time than the read. The group has
// 2,000 main-line screens (bench/flowchart_shape.h), about 1.8 MB as a flow file.
//
//   bench_flowchart [--benchmark_repetitions=5 ...]
//
// Measured:
//   BM_FlowchartRead      reading the flow file into the model
//   BM_FlowchartRebuild   DFlowBoxManC::Rebuild on the display coordinates, the facts of the boxes
//                         (answer columns, shared flags, jump titles) answered from memory and a
//                         view that only keeps the registered boxes
//   BM_FlowchartFirstLayout  (for information) the first layout of the flowchart document opened on
//                         a generated course folder: the document's Relayout, with its title
//                         refresh and the rebuild with the facts asked of the course, every
//                         screen's page and learning-control file loaded through the
//                         course-object cache (which holds only the flow file when it starts)
//   BM_FlowchartRedraw/<screens>/<place>  the flowchart view's repaint of a 1,280 x 1,024 client
//                         area into its offscreen picture (made anew, filled, every box that meets
//                         the area drawn) at the top (0), the middle (1) and the end (2) of the
//                         2,000-screen group and of a 200-screen group generated the same way
// The last lines printed give the rebuild / read ratio (of the medians when repeated), each redraw
// against the read, and the 2,000-screen redraw / 200-screen redraw at each place.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/appenv.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "flowchart_course.h"
#include "flowchart_shape.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "no_course.h"
#include "platform/fs/fs.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

constexpr int kScreens = 2000;
constexpr int kSmallScreens = 200;
constexpr int kClientWidth = 1280;
constexpr int kClientHeight = 1024;

NoCourse no_course;

// The view as far as a rebuild needs it: it keeps what registers.
class RegisteringView : public FlowBoxViewI {
 public:
  std::vector<DOSuperC*> boxes;
  void RegisterBox(int, DOSuperC* box) override { boxes.push_back(box); }
  void UnregisterBox(int, DOSuperC*) override {}
  void InvalidateDeviceRect(const VRect&) override {}
  void RecomputeScrollSizes() override { boxes.clear(); }
};

// The flow with the facts of its boxes held in memory.
class MemoryModel : public FlowModelSourceI {
 public:
  explicit MemoryModel(DFlwObjC& flow) : flow_(flow) {}
  std::map<std::string, bool> answers;
  DFlowLineManC* GetLineManager() override { return &flow_.LineMan(); }
  DFlowDataManC* GetDataManager() override { return &flow_.DataMan(); }
  bool ScreenHasAnswers(const std::string& id) override {
    auto it = answers.find(id);
    return it != answers.end() && it->second;
  }
  bool IsShared(const std::string&) override { return false; }
  std::string CourseJumpValue(const std::string&) override { return ""; }
  bool ScreenGroupTitle(const std::string&, std::string&) override { return false; }

 private:
  DFlwObjC& flow_;
};

struct Fixture {
  std::filesystem::path folder;  // the generated course
  std::string flow_path;         // its main flow file (internal path)
  std::string small_flow_path;   // the 200-screen group of the same course
  std::size_t bytes = 0;
};

const Fixture& Course() {
  static Fixture f = [] {
    Fixture made;
    made.folder = std::filesystem::temp_directory_path() / ("bench_flowchart_" + std::to_string(::getpid()));
    std::filesystem::create_directories(made.folder);
    std::string folder;
    platform::fs::FromNative(made.folder.string(), folder);
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetTitle("bench");
    bench_flowchart::BuildFlowchartGroup(flow, kScreens);
    made.flow_path = folder + "\\f0000001.flw";
    flow.SetFullPath(made.flow_path);
    if (!flow.Save()) std::abort();
    std::string bytes;
    platform::fs::ReadFileBytes(made.flow_path, bytes);
    made.bytes = bytes.size();
    // The small group: generated the same way, its screens among the large group's.
    DFlwObjC small;
    small.SetCourseEnv(&no_course);
    small.SetTitle("small");
    bench_flowchart::BuildFlowchartGroup(small, kSmallScreens);
    made.small_flow_path = folder + "\\f0000002.flw";
    small.SetFullPath(made.small_flow_path);
    if (!small.Save()) std::abort();
    bench_flowchart::WriteCourseAround(made.folder, flow);
    return made;
  }();
  return f;
}

void PerMegabyte(benchmark::State& state, std::size_t bytes) {
  state.counters["MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_FlowchartRead(benchmark::State& state) {
  const Fixture& f = Course();
  for (auto _ : state) {
    DFlwObjC flow;
    flow.SetCourseEnv(&no_course);
    flow.SetFullPath(f.flow_path);
    if (!flow.Load()) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(flow.DataMan().GetItemCount());
  }
  PerMegabyte(state, f.bytes);
}

void BM_FlowchartRebuild(benchmark::State& state) {
  const Fixture& f = Course();
  DFlwObjC flow;
  flow.SetCourseEnv(&no_course);
  flow.SetFullPath(f.flow_path);
  if (!flow.Load()) state.SkipWithError("load failed");
  MemoryModel model(flow);
  RegisteringView view;
  VCoordC root;
  root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
  DFlowBoxManC manager(&model, &view, &root);
  for (auto _ : state) {
    manager.Rebuild(&view, &root);
    benchmark::DoNotOptimize(manager.Rows().size());
  }
  state.counters["rows"] = static_cast<double>(manager.Rows().size());
  state.counters["connectors"] = manager.ConnectorNumbers().GetCount();
  PerMegabyte(state, f.bytes);
}

// The generated course opened as the program opens it (file kinds registered, the settings
// environment reaching the course through the cache) for the lifetime of the object, and closed
// with its cache emptied after.
class OpenedCourse {
 public:
  explicit OpenedCourse(const Fixture& f) : access_(GetMaterialMan(), GetFileManager()) {
    std::string folder;
    platform::fs::FromNative(f.folder.string(), folder);
    opened_ = GetMaterialMan().SetCourseFolder(folder + "\\course.cap");
    if (!opened_) return;
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    GetAppEnv().SetCourseAccess(&access_);
  }
  ~OpenedCourse() {
    GetFileManager().DiscardAll();
    GetAppEnv().SetCourseAccess(nullptr);
    GetMaterialMan().SetCourseFolder("");
  }
  OpenedCourse(const OpenedCourse&) = delete;
  OpenedCourse& operator=(const OpenedCourse&) = delete;
  bool opened() const { return opened_; }

 private:
  MaterialCourseAccessC access_;
  bool opened_ = false;
};

void BM_FlowchartFirstLayout(benchmark::State& state) {
  const Fixture& f = Course();
  OpenedCourse course(f);
  if (!course.opened()) {
    state.SkipWithError("course not opened");
    return;
  }
  RegisteringView view;
  VCoordC root;
  root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
  std::size_t cached = 0;
  for (auto _ : state) {
    // A document opened on a cache that holds only its flow file: the layout loads every page.
    state.PauseTiming();
    GetFileManager().DiscardAll();
    DFlowChartC document;
    if (!document.OpenFlow(f.flow_path)) {
      state.SkipWithError("flow not opened");
      break;
    }
    document.AttachFlowView(&view, &root);
    state.ResumeTiming();
    document.Relayout(&view, &root);
    state.PauseTiming();
    cached = static_cast<std::size_t>(GetFileManager().GetCount());
    state.ResumeTiming();
  }
  state.counters["cached"] = static_cast<double>(cached);
}

// The flowchart view's repaint at one place of a group: the document opened on the generated
// course and laid out on the view's display coordinates, scrolled to the top, the middle or the
// end; the index of the box places is made by a first paint, as after every layout.
void BM_FlowchartRedraw(benchmark::State& state) {
  const Fixture& f = Course();
  const bool large = state.range(0) == kScreens;
  const int place = static_cast<int>(state.range(1));
  OpenedCourse course(f);
  if (!course.opened()) {
    state.SkipWithError("course not opened");
    return;
  }
  {
    VCoordC coord;
    DFlowChartC document;
    FlowChartControllerC view(document);
    view.AttachView(nullptr, &coord);
    if (!document.OpenFlow(large ? f.flow_path : f.small_flow_path)) {
      state.SkipWithError("flow not opened");
    } else {
      const VRect content = view.GetContentRect();
      const int height = content.bottom - content.top;
      const int y = place == 0 ? 0 : place == 1 ? height / 2 : std::max(0, height - kClientHeight);
      coord.SetScrollPos(0, y);
      view.Paint(kClientWidth, kClientHeight);
      int drawn = 0;
      for (auto _ : state) {
        view.Paint(kClientWidth, kClientHeight);
        drawn = view.GetBoxList(0).LastDrawn();
        benchmark::DoNotOptimize(drawn);
      }
      state.counters["boxes"] = view.GetBoxList(0).GetCount();
      state.counters["drawn"] = drawn;
      state.counters["y"] = y;
    }
  }
}

BENCHMARK(BM_FlowchartRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartRebuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartFirstLayout)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlowchartRedraw)
    ->ArgsProduct({{kScreens, kSmallScreens}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);

// Keeps the real time of the read and of the rebuild to print their ratio: the median when the
// runs are repeated, else the single run.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      std::string name = run.run_name.function_name;
      if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
      if (run.run_type == Run::RT_Aggregate) {
        if (run.aggregate_name == "median") medians_[name] = run.GetAdjustedRealTime();
      } else if (!singles_.count(name)) {
        singles_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double Get(const std::string& name) const {
    auto m = medians_.find(name);
    if (m != medians_.end()) return m->second;
    auto s = singles_.find(name);
    return s == singles_.end() ? 0 : s->second;
  }

 private:
  std::map<std::string, double> medians_, singles_;
};

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  const double read = reporter.Get("BM_FlowchartRead"), rebuild = reporter.Get("BM_FlowchartRebuild");
  if (read > 0 && rebuild > 0) {
    std::printf("flow file %.2f MB: read %.1f ms, rebuild of manager 0 %.1f ms, rebuild / read = %.2f\n",
                static_cast<double>(Course().bytes) / (1024.0 * 1024.0), read, rebuild, rebuild / read);
  }
  const char* places[] = {"top", "middle", "end"};
  for (int place = 0; place < 3; ++place) {
    const std::string p = std::to_string(place);
    const double large = reporter.Get("BM_FlowchartRedraw/" + std::to_string(kScreens) + "/" + p);
    const double small = reporter.Get("BM_FlowchartRedraw/" + std::to_string(kSmallScreens) + "/" + p);
    if (read <= 0 || large <= 0 || small <= 0) continue;
    std::printf("redraw at the %s: 2,000 screens %.3f ms (%.4f of the read), 200 screens %.3f ms (%.4f of the read), "
                "2,000 / 200 = %.2f\n",
                places[place], large, large / read, small, small / read, large / small);
  }
  std::error_code ignored;
  std::filesystem::remove_all(Course().folder, ignored);
  return 0;
}
