// Opening a large course as a teacher meets it, against `cat` of the course's files, taking turns
// in one run. The course is the generated 2,000-screen group of the flowchart benchmarks
// (bench/flowchart_shape.h) with a page and a learning-control file for every screen
// (bench/flowchart_course.h). Every sample of ours is a fresh process (libraries loaded, nothing cached in
// the program) that opens the course headless through the course commands, as the menu's open
// does (backup, tree rebuild, player files, page server), with the course tree built on a control
// that only hands out handles; the same process then opens the main screen group's flowchart on
// the flowchart view's window-free controller and paints its first 1,280 x 1,024 view into a
// picture, as the view's first paint does (the layout, the titles and answer marks of the boxes
// shown). The wait is from the start of the process to the end of that paint. Then, as the
// program's loop does next, the messages the open posted run (the message catalogue's rebuild)
// and the course closes. Before every sample the course is put back as it was generated, so each
// open finds what a first open finds.
//
//   bench_course_open [--samples=5] [--screens=2000] [--course=DIR]
//   bench_course_open --make=DIR [--screens=2000]       (only writes the course)
//   bench_course_open --open=DIR --settings=DIR [--until-paint=1]   (one sample of ours)
//
// With strace installed, two more samples of ours count the system calls (`strace -f -c`), to set
// beside the number of files in the course: one that ends at the first paint (`--until-paint=1`, the
// wait) and one of the whole process (the posted catalogue rebuild and the close as well).
// Printed: the medians of the wait, of the open alone and of `cat` of every file of the course
// (one process), their ratio, the first layout and paint, and the load. Build it in a Release
// tree; it exits 1 when the wait takes more than half the `cat`.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bench_once.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "counting_tree_control.h"
#include "course/coursetree.h"
#include "course/coursetreepart.h"
#include "course/maincoursecommands.h"
#include "flow/flowboxman.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flowchart_course.h"
#include "flowchart_shape.h"
#include "flowfile/flwobj.h"
#include "mainwnd/msghub.h"
#include "mainwnd/program_hooks.h"
#include "no_course.h"
#include "platform/fs/fs.h"
#include "platform/gfx/font.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "tests/support/headless_course.h"

extern char** environ;

namespace {

namespace sfs = std::filesystem;
namespace fs = platform::fs;
namespace ui = platform::ui;

double MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// ---- The child: one open in a fresh process ----

// The flowchart view's client area at its first paint.
constexpr int kViewWidth = 1280, kViewHeight = 1024;

// Prints "<open end, monotonic ms> <layout and first paint ms> <tree nodes> <boxes drawn>"; exit
// status 1 on a failure. With `until_paint` the process ends right after the first paint.
int OpenOnce(const std::string& course_native, const std::string& settings_native, bool until_paint) {
  std::string course, settings;
  if (!fs::FromNative(course_native, course) || !fs::FromNative(settings_native, settings)) return 1;
  // The fonts as the installed program has them.
  if (!platform::gfx::UseFontConfigFile(VT_FONTS_CONF)) return 1;
  vt_test::HeadlessUi messages;
  ui::SetMessageUi(&messages);
  SetProfilePath(settings + "\\Veltrin.ini");
  std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
  MainMessageHubC hub;
  vt_test::HubWindow window(hub);
  MessageTargetI* previous_main = SetMainWindowTarget(&window);
  CountingControl control;
  CourseTreeModelC model;
  model.SetControl(&control);
  CourseTreeHubPartC tree(model);
  hub.SetTreePanel(&tree);
  vt_test::HeadlessCourseHost host(true);
  int status = 0;
  {
    MainCourseCommandsC commands(hub, window, host);
    std::string player;
    if (!fs::FromNative(VT_PLAYER_DIR, player)) return 1;
    commands.SetProgramFolder(player);
    commands.OpenCourse(course + "\\course.cap");
    const double opened = MonotonicMs();
    if (!GetAppEnv().IsCurrentCourse("") || messages.failures != 0) status = 1;

    // The main screen group's flowchart on the view's controller: its layout and first paint.
    double layout_ms = 0;
    int boxes = 0;
    {
      VCoordC root;
      DFlowChartC document;
      FlowChartControllerC view(document);
      view.AttachView(nullptr, &root);
      const double start = MonotonicMs();
      if (!document.OpenFlow(course + "\\" + GetAppEnv().GetCapString("COMMON", "MAIN", ""))) status = 1;
      if (!view.Paint(kViewWidth, kViewHeight)) status = 1;
      layout_ms = MonotonicMs() - start;
      boxes = view.GetBoxList(0).LastDrawn();
      std::printf("%.3f %.3f %zu %d\n", opened, layout_ms, model.Nodes().size(), boxes);
      std::fflush(stdout);
      if (until_paint) _exit(status);
    }
    // What the program's loop runs next: the messages the open posted.
    DrainPostedMessages();
    commands.CloseCourse();
  }
  hub.SetTreePanel(nullptr);
  SetMainWindowTarget(previous_main);
  ui::SetMessageUi(nullptr);
  return status;
}

// ---- The driver ----

bool MakeCourse(const sfs::path& folder, int screens) {
  static NoCourse quiet;
  sfs::create_directories(folder);
  std::string internal;
  fs::FromNative(folder.string(), internal);
  DFlwObjC flow;
  flow.SetCourseEnv(&quiet);
  flow.SetTitle("bench");
  bench_flowchart::BuildFlowchartGroup(flow, screens);
  flow.SetFullPath(internal + "\\f0000001.flw");
  if (!flow.Save()) return false;
  bench_flowchart::WriteCourseAround(folder, flow);
  return true;
}

// Every file and folder below `folder` as it stands.
std::set<sfs::path> Snapshot(const sfs::path& folder) {
  std::set<sfs::path> all;
  for (const auto& entry : sfs::recursive_directory_iterator(folder)) all.insert(entry.path());
  return all;
}

// Puts the course back as generated: what the open added goes.
void Restore(const sfs::path& folder, const std::set<sfs::path>& generated) {
  std::vector<sfs::path> added;
  for (const auto& entry : sfs::recursive_directory_iterator(folder))
    if (generated.count(entry.path()) == 0) added.push_back(entry.path());
  for (const sfs::path& p : added) {
    std::error_code ec;
    sfs::remove_all(p, ec);
  }
}

// Runs a program, its standard output into `out` (may be null: /dev/null); its exit status, or -1.
int Run(const std::vector<std::string>& args, std::string* out, double* wall_ms) {
  int pipefd[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (out != nullptr) {
    if (pipe(pipefd) != 0) return -1;
    posix_spawn_file_actions_adddup2(&actions, pipefd[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipefd[0]);
    posix_spawn_file_actions_addclose(&actions, pipefd[1]);
  } else {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  }
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const double start = MonotonicMs();
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (out != nullptr) {
    close(pipefd[1]);
    if (spawned == 0) {
      char buffer[4096];
      for (ssize_t n; (n = read(pipefd[0], buffer, sizeof buffer)) > 0;) out->append(buffer, static_cast<size_t>(n));
    }
    close(pipefd[0]);
  }
  if (spawned != 0) return -1;
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  if (wall_ms != nullptr) *wall_ms = MonotonicMs() - start;
  return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
}

// Every regular file of the course: what `cat` reads.
std::vector<std::string> CourseFiles(const sfs::path& course) {
  std::vector<std::string> files;
  for (const auto& entry : sfs::recursive_directory_iterator(course))
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The system calls of one sample of ours from strace's summary, of the whole process or until the
// first paint; -1 without strace.
long CountSystemCalls(const std::string& self, const sfs::path& course, const sfs::path& settings,
                      const sfs::path& work, bool until_paint) {
  const sfs::path log = work / "strace.log";
  std::vector<std::string> args = {"strace", "-f", "-c", "-o", log.string(), self, "--open=" + course.string(),
                                   "--settings=" + settings.string()};
  if (until_paint) args.push_back("--until-paint=1");
  const int traced = Run(args, nullptr, nullptr);
  if (traced != 0) return -1;
  std::ifstream in(log);
  long total = -1;
  for (std::string line; std::getline(in, line);) {
    // The last line: "100.00 <seconds> <usecs> <calls> <errors> total".
    if (line.size() < 5 || line.compare(line.size() - 5, 5, "total") != 0) continue;
    std::istringstream fields(line);
    std::string percent, seconds, usecs;
    long calls = -1;
    if (fields >> percent >> seconds >> usecs >> calls) total = calls;
  }
  return total;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* course = bench_once::Arg(argc, argv, "open")) {
    const char* settings = bench_once::Arg(argc, argv, "settings");
    return settings == nullptr ? 2 : OpenOnce(course, settings, bench_once::Arg(argc, argv, "until-paint") != nullptr);
  }
  if (const char* made = bench_once::Arg(argc, argv, "make")) {
    const char* screens_arg = bench_once::Arg(argc, argv, "screens");
    return MakeCourse(made, screens_arg ? std::atoi(screens_arg) : 2000) ? 0 : 1;
  }
  const char* samples_arg = bench_once::Arg(argc, argv, "samples");
  const char* screens_arg = bench_once::Arg(argc, argv, "screens");
  const int samples = samples_arg ? std::atoi(samples_arg) : 5;
  const int screens = screens_arg ? std::atoi(screens_arg) : 2000;
  if (samples < 5 || screens < 1) {
    std::fprintf(stderr, "usage: bench_course_open [--samples=N (at least 5)] [--screens=N] [--course=DIR]\n");
    return 2;
  }
  const std::string self = sfs::canonical("/proc/self/exe").string();
  const sfs::path work = sfs::temp_directory_path() / ("bench_course_open_" + std::to_string(getpid()));
  const char* course_arg = bench_once::Arg(argc, argv, "course");
  const sfs::path course = course_arg ? sfs::path(course_arg) : work / "course";
  const sfs::path settings = work / "settings";
  sfs::create_directories(settings);
  bench_once::WriteFile((settings / "vtnedit.ini").string().c_str(), "[SYSTEM]\r\nItemPoolSystemPath=\r\n");
  bench_once::WriteFile((settings / "Veltrin.ini").string().c_str(), "");
  if (!course_arg && !MakeCourse(course, screens)) {
    std::fprintf(stderr, "bench_course_open: cannot write the course\n");
    return 2;
  }
  const std::set<sfs::path> generated = Snapshot(course);
  const std::vector<std::string> files = CourseFiles(course);
  const long paint_calls = CountSystemCalls(self, course, settings, work, true);
  Restore(course, generated);
  const long calls = CountSystemCalls(self, course, settings, work, false);
  Restore(course, generated);

  std::vector<std::string> cat_args = {"cat"};
  cat_args.insert(cat_args.end(), files.begin(), files.end());
  std::vector<double> waits, opens, cats, layouts;
  std::string items, boxes;
  int failures = 0;
  for (int i = 0; i < samples; ++i) {
    // Turns: ours first on even samples, `cat` first on odd ones.
    for (int turn = 0; turn < 2; ++turn) {
      if ((turn == 0) == (i % 2 == 0)) {
        std::string out;
        const double start = MonotonicMs();
        const int status = Run({self, "--open=" + course.string(), "--settings=" + settings.string()}, &out, nullptr);
        double opened = 0, layout = 0;
        char item_text[32] = "", box_text[32] = "";
        if (status != 0 || std::sscanf(out.c_str(), "%lf %lf %31s %31s", &opened, &layout, item_text, box_text) != 4) {
          ++failures;
        } else {
          opens.push_back(opened - start);
          layouts.push_back(layout);
          waits.push_back(opened - start + layout);
          items = item_text;
          boxes = box_text;
        }
        Restore(course, generated);
      } else {
        double wall = 0;
        if (Run(cat_args, nullptr, &wall) != 0) ++failures;
        cats.push_back(wall);
      }
    }
  }
  const double wait = Median(waits), open = Median(opens), cat = Median(cats), layout = Median(layouts);
  const double ratio = cat > 0 ? wait / cat : 0;
  std::printf("course: %d screens, %zu files; tree nodes %s, flowchart boxes drawn %s\n", screens, files.size(),
              items.c_str(), boxes.c_str());
  if (paint_calls >= 0)
    std::printf("system calls from the process start to the first paint: %ld (%.2f a file of the course)\n",
                paint_calls, static_cast<double>(paint_calls) / static_cast<double>(files.size()));
  if (calls >= 0)
    std::printf("system calls of the whole process (then the catalogue and the close): %ld (%.2f a file)\n", calls,
                static_cast<double>(calls) / static_cast<double>(files.size()));
  std::printf("wait (process start to the end of the first paint), median of %zu: %.1f ms\n", waits.size(), wait);
  std::printf("  of which the open (process start to course open): %.1f ms, the layout and paint: %.1f ms\n", open,
              layout);
  std::printf("cat of the course's files, median of %zu: %.1f ms\n", cats.size(), cat);
  std::printf("wait / cat: %.2f (goal at most 0.50)\n", ratio);
  std::printf("load: %s\n", LoadAverage().c_str());
  if (!course_arg) {
    std::error_code ec;
    sfs::remove_all(work, ec);
  } else {
    std::error_code ec;
    sfs::remove_all(settings, ec);
  }
  if (failures != 0 || opens.empty()) {
    std::fprintf(stderr, "bench_course_open: %d runs failed\n", failures);
    return 2;
  }
  return ratio <= 0.5 ? 0 : 1;
}
