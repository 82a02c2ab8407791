// Courses for the course tree's tests, written with the program's own writers: course.cap, flow
// files built in code, start and end pages, and learning-control files with or without answers.
// The sample course covers every kind of tree item, a screen used in two screen groups, a screen
// group that calls its caller back, a branch-data screen, a missing end page and a screen group
// whose flow file is missing. Two generated shapes grow the tree beyond the course: a chain of
// screen groups each calling the next, and screen groups each calling the next one twice.
#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "course/coursetree.h"
#include "flowfile/flowitem.h"
#include "flowfile/flwobj.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "tests/flowfile/flow_support.h"
#include "tests/support/temp_dir.h"

namespace coursetree_test {

// A tree control in memory: items with their parent, text and picture, the expanded ones, the
// items shown with an expander before their children are there, the selection and how often
// drawing went off and on.
class RecordingControl : public CourseTreeControlI {
 public:
  struct Entry {
    TreeHandle parent;
    std::string label;
    int image;
  };
  void SetDrawing(bool on) override { drawing.push_back(on); }
  void DeleteAllItems() override {
    entries.clear();
    expanded.clear();
    expanders.clear();
    selection = 0;
  }
  TreeHandle AppendItem(TreeHandle parent, const std::string& label, int image) override {
    entries[++last] = Entry{parent, label, image};
    return last;
  }
  bool IsExpanded(TreeHandle item) override { return expanded.count(item) > 0; }
  void Expand(TreeHandle item) override { expanded.insert(item); }
  TreeHandle GetSelection() override { return selection; }
  void Select(TreeHandle item) override { selection = item; }
  void SetItemText(TreeHandle item, const std::string& label) override { entries[item].label = label; }
  void SetItemImage(TreeHandle item, int image) override { entries[item].image = image; }
  void SetItemHasChildren(TreeHandle item, bool has) override {
    if (has)
      expanders.insert(item);
    else
      expanders.erase(item);
  }

  // The labels of the items under `parent`, in the order they were appended.
  std::vector<std::string> LabelsUnder(TreeHandle parent) const {
    std::vector<std::string> labels;
    for (const auto& [handle, entry] : entries)
      if (entry.parent == parent) labels.push_back(entry.label);
    return labels;
  }

  std::map<TreeHandle, Entry> entries;
  std::set<TreeHandle> expanded;
  std::set<TreeHandle> expanders;
  TreeHandle selection = 0;
  TreeHandle last = 0;  // handles are never given out twice
  std::vector<bool> drawing;
};

// "f0000012" and the like: a letter and seven digits.
inline std::string NumberedId(char letter, int number) {
  char id[16];
  std::snprintf(id, sizeof id, "%c%07d", letter, number);
  return id;
}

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

  // A chain of `groups` screen groups: f0000001 (the main one) calls f0000002 ("G2"), which calls
  // f0000003, and so on; the last holds the screen d0000001 "Bottom".
  void WriteChain(int groups) const {
    Cap("f0000001.flw", "Chain");
    for (int group = 1; group <= groups; ++group) {
      Flow(NumberedId('f', group), "G" + std::to_string(group), [&](flow_test::FlowBuilder& b) {
        if (group < groups)
          b.Add(kFlowSubFlow, NumberedId('f', group + 1), "G" + std::to_string(group + 1));
        else
          b.Add(kFlowScreen, "d0000001", "Bottom");
      });
    }
  }

  // `groups` screen groups that each hold their screen d<n> "S<n>" and call the next group "G<n+1>"
  // twice; the last holds its screen and calls the main screen group f0000001 back. The whole tree
  // has 2^groups places of the last group.
  void WriteFan(int groups) const {
    Cap("f0000001.flw", "Fan");
    for (int group = 1; group <= groups; ++group) {
      Flow(NumberedId('f', group), "G" + std::to_string(group), [&](flow_test::FlowBuilder& b) {
        b.Add(kFlowScreen, NumberedId('d', group), "S" + std::to_string(group));
        if (group < groups) {
          for (int call = 0; call < 2; ++call)
            b.Add(kFlowSubFlow, NumberedId('f', group + 1), "G" + std::to_string(group + 1));
        } else {
          b.Add(kFlowSubFlow, "f0000001", "G1");
        }
      });
    }
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace coursetree_test
