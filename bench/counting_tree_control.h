// A course-tree control that only hands out handles, so that the tree's own work is measured; the
// course-tree benchmarks share it.
#pragma once

#include <string>

#include "course/coursetree.h"

// A control that only hands out handles, so that the tree's own work is measured.
class CountingControl : public CourseTreeControlI {
 public:
  void SetDrawing(bool) override {}
  void DeleteAllItems() override { count = 0; }
  TreeHandle AppendItem(TreeHandle, const std::string&, int) override { return ++count; }
  bool IsExpanded(TreeHandle) override { return false; }
  void Expand(TreeHandle) override {}
  TreeHandle GetSelection() override { return 0; }
  void Select(TreeHandle) override {}
  void SetItemText(TreeHandle, const std::string&) override {}
  TreeHandle count = 0;
};
