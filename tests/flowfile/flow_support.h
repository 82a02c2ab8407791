// Helpers of the flow tests: a course around a flow held in memory, a checker of the model's
// rules, and a short way to build small flows in code.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "flowfile/flowenv.h"
#include "flowfile/flwobj.h"

namespace flow_test {

// The course around a flow: which screens take "T", which special pages exist, and what the flow
// reported back.
class FakeCourseEnv : public FlowCourseEnv {
 public:
  std::set<std::string> t_screens;
  bool title_page = false;
  bool ending_page = false;
  std::map<std::string, std::string> screen_titles;
  std::map<std::string, std::string> flow_titles;
  int next_branch = 9000001;
  std::vector<int> branch_numbers;
  std::vector<StringList> noted_courses;
  int linked_changed = 0;
  std::vector<std::string> special_page_queries;

  bool ScreenTakesT(const std::string& id) override { return t_screens.count(id) > 0; }
  bool SpecialPageExists(const std::string& flow_id, bool title) override {
    special_page_queries.push_back(flow_id);
    return title ? title_page : ending_page;
  }
  std::string NewBranchId() override { return "B" + std::to_string(next_branch++); }
  void AddBranchNumber(int number) override { branch_numbers.push_back(number); }
  void NoteLinkedCourses(const StringList& ids) override { noted_courses.push_back(ids); }
  void MarkLinkedCoursesChanged() override { ++linked_changed; }
  bool GetScreenTitle(const std::string& id, std::string& title) override { return Lookup(screen_titles, id, title); }
  bool GetFlowTitle(const std::string& id, std::string& title) override { return Lookup(flow_titles, id, title); }

 private:
  static bool Lookup(const std::map<std::string, std::string>& m, const std::string& id, std::string& out) {
    auto it = m.find(id);
    if (it == m.end()) return false;
    out = it->second;
    return true;
  }
};

// The model's rules; each broken one is reported as a test failure naming what broke.
void ExpectModelRules(const DFlwObjC& flow);

// The main line as "kind:name" texts, for comparing shapes.
std::vector<std::string> MainLine(const DFlwObjC& flow);

// Builds flows in code: a flow with start and end, and items put before the end.
class FlowBuilder {
 public:
  explicit FlowBuilder(DFlwObjC& flow);
  // Appends an item of `kind` to the main line before the end screen.
  std::uint32_t Add(int kind, const std::string& name, const std::string& title);
  // Gives `owner` (a screen or branch) a first arm (no line); with `take_next` the next main-line
  // item becomes the arm's item (branch-data flag).
  void FirstArm(std::uint32_t owner, const std::string& expression, bool take_next);
  // Gives `owner` an arm with its own line returning to `return_item` (0: none), holding an item
  // of `item_kind` (kFlowNone: no item). Returns the line.
  std::uint32_t Arm(std::uint32_t owner, const std::string& expression, std::uint32_t return_item,
                    int item_kind = kFlowNone, const std::string& item_name = "", const std::string& item_title = "");
  std::uint32_t start() const { return start_; }
  std::uint32_t end() const { return end_; }
  DFlowLineManC& lines() { return flow_.LineMan(); }
  DFlowDataManC& items() { return flow_.DataMan(); }

 private:
  DFlwObjC& flow_;
  std::uint32_t start_ = 0;
  std::uint32_t end_ = 0;
};

// The bytes of a flow-file fixture of tests/flowfile/data.
std::string Fixture(const std::string& name);
// The file form of a text built by the writer (lines end in CR LF).
std::string WithCrLf(const std::string& text);

}  // namespace flow_test
