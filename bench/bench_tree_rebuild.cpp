// The course tree's rebuild against the loading it cannot avoid: a generated course of 5,000
// screens in 100 screen groups (the main screen group calls the 99 others; every screen has a
// page and a learning-control file, half of them with an answer column, every tenth screen an arm
// with a screen of its own) is rebuilt with an empty file cache each time, and in the same run the
// same flow and learning-control files are loaded through the cache alone. The difference is what
// the tree itself costs; docs/performance.md gives the ratio.
//
//   bench_tree_rebuild [--benchmark_repetitions=5 --benchmark_enable_random_interleaving=true ...]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/appenv.h"
#include "counting_tree_control.h"
#include "course/coursetree.h"
#include "flowfile/flwobj.h"
#include "mainwnd/program_hooks.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "no_course.h"
#include "platform/fs/fs.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

constexpr int kGroups = 100;
constexpr int kScreensPerGroup = 50;

std::string Numbered(const char* format, int n) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, format, n);
  return buffer;
}

bool Write(const std::string& path, const std::string& bytes) { return platform::fs::SaveFileAtomically(path, bytes); }

struct Course {
  std::string folder;  // with a trailing separator
  std::vector<std::string> groups;
  std::vector<std::string> screens;
};

// Writes the course once per process into a fresh temporary folder and opens it.
const Course& TheCourse() {
  static Course course = [] {
    Course c;
    std::string temp;
    platform::fs::GetTempFolder(temp);
    c.folder = temp + "\\bench_tree_" + bench_once::UniqueTag() + "\\";
    if (!platform::fs::CreateFolder(c.folder)) std::abort();
    Write(c.folder + "course.cap", "[COMMON]\r\nCOURSE=bench\r\nMAIN=f0000001.flw\r\n");
    int screen = 0;
    for (int g = 1; g <= kGroups; ++g) {
      const std::string group = Numbered("f%07d", g);
      c.groups.push_back(group);
      static NoCourse quiet;
      DFlwObjC flow;
      flow.SetCourseEnv(&quiet);
      flow.SetTitle("group " + std::to_string(g));
      DFlowLineManC& lines = flow.LineMan();
      DFlowDataManC& items = flow.DataMan();
      lines.Clear();
      items.Clear();
      lines.CreateLine(0);
      lines.SetLineReturn(0, -1);
      lines.InsertMember(0, items.CreateItem(kFlowStart, 0));
      for (int s = 0; s < kScreensPerGroup; ++s) {
        const std::string id = Numbered("d%07d", ++screen);
        c.screens.push_back(id);
        const bool arm = s % 10 == 9;
        std::uint32_t item = items.CreateItem(kFlowScreen, 0);
        lines.InsertMember(0, item);
        items.GetItem(item)->SetName(id);
        items.GetItem(item)->SetTitle("screen " + std::to_string(screen));
        if (arm) {
          // The arm's screen is the next one, which then stands on the arm instead of the line.
          const std::string armId = Numbered("d%07d", ++screen);
          c.screens.push_back(armId);
          ++s;
          const std::uint32_t line = lines.CreateLine(item);
          items.GetBranching(item)->AddCondition("SCR>=80", "", "", line);
          const std::uint32_t armItem = items.CreateItem(kFlowScreen, line);
          lines.InsertMember(line, armItem);
          items.GetItem(armItem)->SetName(armId);
          items.GetItem(armItem)->SetTitle("arm " + std::to_string(screen));
        }
      }
      if (g == 1) {
        for (int sub = 2; sub <= kGroups; ++sub) {
          const std::uint32_t item = items.CreateItem(kFlowSubFlow, 0);
          lines.InsertMember(0, item);
          items.GetItem(item)->SetName(Numbered("f%07d", sub));
          items.GetItem(item)->SetTitle("group " + std::to_string(sub));
        }
      }
      lines.InsertMember(0, items.CreateItem(kFlowEnd, 0));
      std::string text = flow.BuildFileText();
      std::string crlf;
      for (char ch : text) {
        if (ch == '\n') crlf += '\r';
        crlf += ch;
      }
      Write(c.folder + group + ".flw", crlf);
      for (char letter : {'t', 'e'}) {
        const std::string page = letter + group.substr(1);
        platform::fs::CreateFolder(c.folder + page);
        Write(c.folder + page + "\\text.html", "<html><body></body></html>\r\n");
      }
    }
    for (std::size_t i = 0; i < c.screens.size(); ++i) {
      const std::string& id = c.screens[i];
      platform::fs::CreateFolder(c.folder + id);
      Write(c.folder + id + "\\text.html", "<html><body></body></html>\r\n");
      DScnObjC control;
      FDScnAnssC columns;
      if (i % 2 == 0) columns.AddCopy(nullptr);
      control.SetAnswers(&columns, nullptr);
      std::string bytes;
      if (control.BuildBytes(bytes)) Write(c.folder + id + "\\frame.scn", bytes);
    }
    if (!GetMaterialMan().SetCourseFolder(c.folder + "course.cap")) std::abort();
    // The course goes when the program ends.
    std::atexit([] {
      std::string native;
      if (platform::fs::ToNative(TheCourse().folder, native)) std::filesystem::remove_all(native);
    });
    return c;
  }();
  return course;
}

std::unique_ptr<ProgramHooks>& Hooks() {
  static std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
  return hooks;
}

void BM_LoadThroughCache(benchmark::State& state) {
  Hooks();
  const Course& course = TheCourse();
  FFileManagerC& cache = GetFileManager();
  for (auto _ : state) {
    cache.DiscardAll();
    int loaded = 0;
    for (const std::string& group : course.groups) loaded += cache.Get(1, group) != nullptr;
    for (const std::string& screen : course.screens) loaded += cache.Get(2, screen) != nullptr;
    if (loaded != static_cast<int>(course.groups.size() + course.screens.size())) state.SkipWithError("not loaded");
    benchmark::DoNotOptimize(loaded);
  }
}
BENCHMARK(BM_LoadThroughCache)->Unit(benchmark::kMillisecond);

void BM_RebuildTree(benchmark::State& state) {
  Hooks();
  TheCourse();
  CountingControl control;
  CourseTreeModelC model;
  model.SetControl(&control);
  for (auto _ : state) {
    GetFileManager().DiscardAll();
    model.RebuildTree();
    benchmark::DoNotOptimize(control.count);
  }
  state.counters["items"] = static_cast<double>(model.Items().size());
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond);

// The rebuild once the cache holds every file: the tree's own work alone.
void BM_RebuildTreeCached(benchmark::State& state) {
  Hooks();
  TheCourse();
  CountingControl control;
  CourseTreeModelC model;
  model.SetControl(&control);
  model.RebuildTree();
  for (auto _ : state) {
    model.RebuildTree();
    benchmark::DoNotOptimize(control.count);
  }
}
BENCHMARK(BM_RebuildTreeCached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
