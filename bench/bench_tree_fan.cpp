// Opening a course whose tree is far larger than the course: every screen group holds one screen
// and calls the next screen group twice, the last one calls the main screen group back, so the
// whole tree would hold 2^n places of the last group. Each benchmark writes such a course of n
// groups (16, 64, 256, 1,024) once, opens it and times the course tree's rebuild with an empty
// course-object cache, as opening the course does; the counters give the items built and the time
// per group. Linear growth shows as the same time per group at every size; docs/performance.md
// gives the ratio of the largest to the smallest.
//
//   bench_tree_fan [--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true ...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "bench_once.h"
#include "counting_tree_control.h"
#include "course/coursetree.h"
#include "flowfile/flwobj.h"
#include "mainwnd/program_hooks.h"
#include "no_course.h"
#include "platform/fs/fs.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

void AddItem(DFlwObjC& flow, int kind, const std::string& name, const std::string& title) {
  const std::uint32_t item = flow.DataMan().CreateItem(kind, 0);
  flow.LineMan().InsertMember(0, item);
  flow.DataMan().GetItem(item)->SetName(name);
  flow.DataMan().GetItem(item)->SetTitle(title);
}

// The course of `groups` screen groups, written once per process into a temporary folder; its
// course.cap path. The folders go when the program ends.
std::string FannedCourse(int groups) {
  static std::map<int, std::string> courses;
  auto found = courses.find(groups);
  if (found != courses.end()) return found->second;
  std::string temp;
  platform::fs::GetTempFolder(temp);
  const std::string folder = temp + "\\bench_fan_" + std::to_string(groups) + "_" + bench_once::UniqueTag() + "\\";
  if (!platform::fs::CreateFolder(folder)) std::abort();
  platform::fs::SaveFileAtomically(folder + "course.cap", "[COMMON]\r\nCOURSE=fan\r\nMAIN=f0000001.flw\r\n");
  static NoCourse quiet;
  for (int group = 1; group <= groups; ++group) {
    DFlwObjC flow;
    flow.SetCourseEnv(&quiet);
    flow.SetTitle("group " + std::to_string(group));
    flow.LineMan().Clear();
    flow.DataMan().Clear();
    flow.LineMan().CreateLine(0);
    flow.LineMan().SetLineReturn(0, -1);
    flow.LineMan().InsertMember(0, flow.DataMan().CreateItem(kFlowStart, 0));
    AddItem(flow, kFlowScreen, Numbered("d%07d", group), "screen " + std::to_string(group));
    if (group < groups) {
      for (int call = 0; call < 2; ++call)
        AddItem(flow, kFlowSubFlow, Numbered("f%07d", group + 1), "group " + std::to_string(group + 1));
    } else {
      AddItem(flow, kFlowSubFlow, "f0000001", "group 1");
    }
    flow.LineMan().InsertMember(0, flow.DataMan().CreateItem(kFlowEnd, 0));
    std::string crlf;
    for (char ch : flow.BuildFileText()) {
      if (ch == '\n') crlf += '\r';
      crlf += ch;
    }
    if (!platform::fs::SaveFileAtomically(folder + Numbered("f%07d", group) + ".flw", crlf)) std::abort();
  }
  if (courses.empty())
    std::atexit([] {
      for (const auto& [count, cap] : courses) {
        std::string native;
        if (platform::fs::ToNative(cap.substr(0, cap.size() - 10), native)) std::filesystem::remove_all(native);
      }
    });
  return courses[groups] = folder + "course.cap";
}

std::unique_ptr<ProgramHooks>& Hooks() {
  static std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
  return hooks;
}

void BM_OpenFannedCourse(benchmark::State& state) {
  Hooks();
  const int groups = static_cast<int>(state.range(0));
  if (!GetMaterialMan().SetCourseFolder(FannedCourse(groups))) {
    state.SkipWithError("the course does not open");
    return;
  }
  CountingControl control;
  CourseTreeModelC model;
  model.SetControl(&control);
  for (auto _ : state) {
    GetFileManager().DiscardAll();
    model.RebuildTree();
    benchmark::DoNotOptimize(control.count);
  }
  if (model.GroupContentsBuilt() != static_cast<std::size_t>(groups)) state.SkipWithError("not every group was read");
  state.counters["items"] = static_cast<double>(model.Items().size());
  state.counters["per_group"] = benchmark::Counter(static_cast<double>(state.iterations()) * groups,
                                                   benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  GetFileManager().DiscardAll();
  GetMaterialMan().SetCourseFolder("");
}
BENCHMARK(BM_OpenFannedCourse)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
