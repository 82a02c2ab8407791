// Helpers of the flow box tests: a view that records what the boxes ask of it, a model around a
// flow held in memory with the box facts answered from tables, a painter that records every
// picture, text and outline, and a dump of a whole layout as text for golden comparisons.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/winmsg.h"
#include "flow/flowbox.h"
#include "flow/flowboxhost.h"
#include "flow/flowboxman.h"
#include "flowfile/flwobj.h"

namespace flow_test {

class FakeBoxView : public FlowBoxViewI {
 public:
  std::vector<DOSuperC*> lists[2];
  std::vector<VRect> invalidated;
  int scroll_updates = 0;
  int unregistered = 0;

  void RegisterBox(int list, DOSuperC* box) override { lists[list & 1].push_back(box); }
  void UnregisterBox(int list, DOSuperC* box) override;
  void InvalidateDeviceRect(const VRect& rect) override { invalidated.push_back(rect); }
  void RecomputeScrollSizes() override { ++scroll_updates; }
};

// The flow of a DFlwObjC, with the facts of boxes from tables; every question is counted.
class FakeFlowModel : public FlowModelSourceI {
 public:
  explicit FakeFlowModel(DFlwObjC& flow) : flow_(flow) {}
  std::set<std::string> with_answers;
  std::set<std::string> shared;
  std::map<std::string, std::string> jump_values;
  std::map<std::string, std::string> flow_titles;
  std::map<std::string, int> questions;  // "kind:id" -> times asked

  DFlowLineManC* GetLineManager() override { return &flow_.LineMan(); }
  DFlowDataManC* GetDataManager() override { return &flow_.DataMan(); }
  bool ScreenHasAnswers(const std::string& id) override;
  bool IsShared(const std::string& id) override;
  std::string CourseJumpValue(const std::string& id) override;
  bool ScreenGroupTitle(const std::string& id, std::string& title) override;

 private:
  DFlwObjC& flow_;
};

// A main window that answers UM_IS_SCREEN_SHARED from a set and records the ids asked.
class SharingMainWindow : public MessageTargetI {
 public:
  std::set<std::string> shared;
  std::vector<std::string> asked;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
};

// One call a box made to draw itself.
struct DrawCall {
  std::string what;  // "picture", "text", "outline"
  int id = 0;        // picture id
  VRect rect;        // picture: where it went; text: top-left and wrap; outline: bound rect (device)
  std::string text;
  std::string face;
  int height = 0;
  bool highlighted = false;
  int points = 0;
};

class RecordingPainter : public FlowBoxPainter {
 public:
  explicit RecordingPainter(platform::gfx::Dc* dc) : FlowBoxPainter(dc) {}
  std::vector<DrawCall> calls;
  void Picture(int id, int x, int y, int width, int height) override;
  void Text(std::string_view face, int height, std::string_view text, int x, int y, int wrap) override;
  void Outline(const PolyObjC& outline, bool highlighted) override;
  std::vector<DrawCall> Of(const std::string& what) const;
};

// The whole layout as text, one line per row, junction, end box and item box.
std::string DumpLayout(const DFlowBoxManC& manager);
// The line manager's layout scratch as text (marks, second marks, values).
std::string DumpScratch(DFlowLineManC& lines);

// The text in CP932.
std::string Cp(const char* utf8);

}  // namespace flow_test
