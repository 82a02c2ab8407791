// Runs the test run of a course as the program does, without windows, so that a browser test can
// play what it writes: the course opens through the course commands, the flowchart of its main
// screen group opens on the flowchart controller, and the flowchart's test-run command starts the
// run installed at start-up (which starts the page server), either from a box chosen in the
// flowchart or from a screen named as the course tree names it (UM_FLOW_TEST_RUN_FROM). The options
// dialog answers OK with the options given; the address the run hands over is printed, and the
// program's own opener shows it (through the desktop's opener, "xdg-open" on PATH, which a test
// replaces). Then the program waits until its standard input ends and closes the course, which
// stops the server and deletes the pages and the page that led the browser on.
//
//   run_course_test <course folder> <settings folder> (--box ID | --tree ID | --none)
//                   [--no-title] [--no-timer] [--restart]
//
// The settings folder receives an application profile and a settings file without an item pool.
// The player's pages are read from the program overlay ($XDG_CONFIG_HOME/yelvo/bin). Exit status 0
// when the run handed over one address and no failure was shown; every message box is printed.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/commandids.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "course/maincoursecommands.h"
#include "flow/flowbox.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flow/testrun.h"
#include "mainwnd/msghub.h"
#include "mainwnd/program_hooks.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/headless_course.h"

// fontconfig keeps its cached patterns as offsets from the pattern, which the leak checker cannot
// follow: the flowchart's layout measures text through it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace fs = platform::fs;
namespace ui = platform::ui;

namespace {

// The flowchart view's window: its test-run command does what the view's does.
class FlowWindow : public FlowViewWindowI {
 public:
  FlowWindow(DFlowChartC& chart, FlowChartControllerC*& control) : chart_(chart), control_(control) {}
  void PostViewCommand(int command) override {
    FlowCourseTestRunI* run = GetFlowCourseTestRun();
    if (command == kCommandFlowTestRun && run != nullptr && control_ != nullptr)
      run->RunCourseTest(chart_, control_->TestRunItem());
  }

 private:
  DFlowChartC& chart_;
  FlowChartControllerC*& control_;
};

int Fail(const char* what) {
  std::fprintf(stderr, "run_course_test: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr,
                 "usage: %s COURSE SETTINGS (--box ID | --tree ID | --none) [--no-title] [--no-timer] [--restart]\n",
                 argv[0]);
    return 2;
  }
  std::string course, settings;
  if (!fs::FromNative(argv[1], course) || !fs::FromNative(argv[2], settings)) return Fail("folders without internal form");
  std::string mode, from;
  TEST_RUN_OPTIONS chosen;
  for (int i = 3; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--box" || arg == "--tree") && i + 1 < argc) {
      mode = arg;
      from = argv[++i];
    } else if (arg == "--none") {
      mode = arg;
    } else if (arg == "--no-title") {
      chosen.title = false;
    } else if (arg == "--no-timer") {
      chosen.timer = false;
    } else if (arg == "--restart") {
      chosen.restart = true;
    } else {
      return Fail("unknown argument");
    }
  }
  if (mode.empty()) return Fail("no start given");

  vt_test::HeadlessUi messages;
  ui::SetMessageUi(&messages);
  if (!fs::SaveFileAtomically(settings + "\\vtnedit.ini", "[SYSTEM]\r\nItemPoolSystemPath=\r\n") ||
      !fs::SaveFileAtomically(settings + "\\Veltrin.ini", "")) {
    return Fail("cannot write the settings");
  }
  SetProfilePath(settings + "\\Veltrin.ini");
  int status = 0;
  {
    std::unique_ptr<ProgramHooks> hooks = InstallProgramHooks(nullptr);
    MainMessageHubC hub;
    vt_test::HubWindow window(hub);
    MessageTargetI* previous_main = SetMainWindowTarget(&window);
    vt_test::HeadlessCourseHost host(false);
    MainCourseCommandsC commands(hub, window, host);
    commands.OpenCourse(course + "\\course.cap");
    if (!GetAppEnv().IsCurrentCourse("")) return Fail("the course did not open");

    // The program's own opener (installed at start-up) shows the address; the tool prints it first.
    int addresses = 0;
    DFlowChartC::PageOpener program_opener = DFlowChartC::SetPageOpener({});
    DFlowChartC::SetPageOpener([&addresses, &program_opener](const std::string& address) {
      std::printf("%s\n", address.c_str());
      std::fflush(stdout);
      ++addresses;
      return program_opener && program_opener(address);
    });
    SetTestRunOptionsDialog([&chosen](ui::OwnerWindow, const std::string& group, const std::string& screen,
                                      TEST_RUN_OPTIONS& options) {
      std::fprintf(stderr, "options dialog: %s | %s\n", platform::text::ToUtf8Lossy(group).c_str(),
                   platform::text::ToUtf8Lossy(screen).c_str());
      options = chosen;
      return true;
    });
    {
      DFlowChartC chart;
      FlowChartControllerC* control_slot = nullptr;
      FlowWindow flow_window(chart, control_slot);
      VCoordC coord;
      FlowChartControllerC control(chart);
      control_slot = &control;
      control.AttachView(&flow_window, &coord);
      if (!chart.OpenFlow(course + "\\" + GetAppEnv().GetCapString("COMMON", "MAIN", ""))) {
        return Fail("the main screen group did not open");
      }
      if (mode == "--tree") {
        control.TestRunFrom(from);
      } else {
        if (mode == "--box") {
          DOSuperC* box = nullptr;
          for (DOSuperC* candidate : control.GetBoxList(0).Boxes())
            if (candidate->GetSubLabel() == from) box = candidate;
          if (box == nullptr) return Fail("no box of that screen");
          // What a click on the box does.
          control.SelectBox(true, -1, box);
          control.SetCurrentBox(box);
        }
        flow_window.PostViewCommand(kCommandFlowTestRun);
      }
      if (addresses != 1) status = Fail("the run handed over no address");
      char buffer[256];
      while (std::fread(buffer, 1, sizeof buffer, stdin) > 0) {
      }
      chart.ClearContents();
    }
    if (!commands.CloseCourse()) status = Fail("the course did not close");
    SetMainWindowTarget(previous_main);
  }
  SetProfilePath("");
  ui::SetMessageUi(nullptr);
  return messages.failures == 0 ? status : 1;
}
