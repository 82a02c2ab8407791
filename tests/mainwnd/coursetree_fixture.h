// Courses for the course tree's tests, written with the program's own writers: course.cap, flow
// files built in code, start and end pages, and learning-control files with or without answers.
// The sample course covers every kind of tree item, a screen used in two screen groups, a screen
// group that calls its caller back, a branch-data screen, a missing end page and a screen group
// whose flow file is missing.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "flow/flowitem.h"
#include "flow/flwobj.h"
#include "markup/screenfiles/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "tests/flow/flow_support.h"
#include "tests/support/temp_dir.h"

namespace coursetree_test {

class TreeCourse {
 public:
  explicit TreeCourse(std::filesystem::path folder) : folder_(std::move(folder)) {
    std::filesystem::create_directories(folder_);
  }

  const std::filesystem::path& folder() const { return folder_; }
  std::string CapPath() const { return vt_test::InternalPath(folder_ / "course.cap"); }

  // course.cap with [COMMON] MAIN and COURSE (UTF-8 title).
  void Cap(const std::string& main, const std::string& title) const {
    vt_test::WriteFileBytes(folder_ / "course.cap",
                            "[COMMON]\r\nCOURSE=" + platform::text::Sjis(title) + "\r\nMAIN=" + main + "\r\n");
  }

  // A flow file "<id>.flw" titled `title` (UTF-8), its items added by `build`.
  void Flow(const std::string& id, const std::string& title,
            const std::function<void(flow_test::FlowBuilder&)>& build) const {
    // The flow is built away from any open course: nothing is looked up while it is written.
    flow_test::FakeCourseEnv quiet;
    DFlwObjC flow;
    flow.SetCourseEnv(&quiet);
    flow_test::FlowBuilder builder(flow);
    build(builder);
    flow.SetTitle(platform::text::Sjis(title));
    vt_test::WriteFileBytes(folder_ / (id + ".flw"), flow_test::WithCrLf(flow.BuildFileText()));
  }

  // A screen folder with its page.
  void Page(const std::string& id) const {
    vt_test::WriteFileBytes(folder_ / id / "text.html", "<html><head><title>t</title></head><body></body></html>\r\n");
  }

  // A screen's learning-control file, with one answer column or none.
  void Control(const std::string& id, bool answers) const {
    DScnObjC control;
    FDScnAnssC columns;
    if (answers) columns.AddCopy(nullptr);
    control.SetAnswers(&columns, nullptr);
    std::string bytes;
    if (control.BuildBytes(bytes)) vt_test::WriteFileBytes(folder_ / id / "frame.scn", bytes);
  }

  // The sample course "Sample" with main screen group f0000001 "Main":
  //   start page t0000001 (no end page e0000001);
  //   d0000001 "Intro" with answers; d0000002 "Quiz", branch-data screen; d0000003 "Next" (no
  //   learning-control file), which the branch data hangs under "Quiz"; a branch B0000001 with an
  //   empty title whose arm holds d0000004 "Arm" (learning-control file without answers);
  //   sub screen group f0000002 "Sub"; sub screen group f0000009 "Gone" without a flow file;
  //   course jump C0000001 "Jump".
  // f0000002 "Sub" (start and end pages): d0000001 again, then a call of f0000001 back.
  void WriteSample() const {
    Cap("f0000001.flw", "Sample");
    Flow("f0000001", "Main", [](flow_test::FlowBuilder& b) {
      b.Add(kFlowScreen, "d0000001", "Intro");
      const std::uint32_t quiz = b.Add(kFlowScreen, "d0000002", "Quiz");
      b.FirstArm(quiz, "SCR>=80", true);
      b.Add(kFlowScreen, "d0000003", "Next");
      const std::uint32_t branch = b.Add(kFlowBranch, "B0000001", "");
      b.FirstArm(branch, "SCR<10", false);
      b.Arm(branch, "SCR>=10", 0, kFlowScreen, "d0000004", "Arm");
      b.Add(kFlowSubFlow, "f0000002", "Sub");
      b.Add(kFlowSubFlow, "f0000009", "Gone");
      b.Add(kFlowCourse, "C0000001", "Jump");
    });
    Flow("f0000002", "Sub", [](flow_test::FlowBuilder& b) {
      b.Add(kFlowScreen, "d0000001", "Intro");
      b.Add(kFlowSubFlow, "f0000001", "Main");
    });
    for (const char* page : {"t0000001", "t0000002", "e0000002", "d0000001", "d0000002", "d0000003", "d0000004"})
      Page(page);
    Control("d0000001", true);
    Control("d0000004", false);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace coursetree_test
