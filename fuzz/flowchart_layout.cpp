// The flowchart layout runs on whatever model a flow file reads into: any bytes must lay out
// without a crash, twice the same, with every item box standing for an item of the model, every
// row for a line, and the lookups agreeing with the rows they come from.
#include <cstdint>
#include <string>
#include <vector>

#include "flow/flowboxman.h"
#include "flowfile/flwobj.h"
#include "fuzz/fontconfig_caches.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_flow_env.h"

namespace {

using fuzz_flow::NoCourse;

class CountingView : public FlowBoxViewI {
 public:
  int registered = 0;
  void RegisterBox(int, DOSuperC*) override { ++registered; }
  void UnregisterBox(int, DOSuperC*) override { --registered; }
  void InvalidateDeviceRect(const VRect&) override {}
  void RecomputeScrollSizes() override {}
};

class Model : public FlowModelSourceI {
 public:
  explicit Model(DFlwObjC& flow) : flow_(flow) {}
  DFlowLineManC* GetLineManager() override { return &flow_.LineMan(); }
  DFlowDataManC* GetDataManager() override { return &flow_.DataMan(); }
  bool ScreenHasAnswers(const std::string& id) override { return id.size() % 2 == 0; }
  bool IsShared(const std::string& id) override { return id.size() % 3 == 0; }
  std::string CourseJumpValue(const std::string& id) override { return id; }
  bool ScreenGroupTitle(const std::string& id, std::string& title) override {
    title = id;
    return id.size() % 2 == 1;
  }

 private:
  DFlwObjC& flow_;
};

// The layout's shape as numbers: rows with their origins and junctions, item boxes.
std::vector<long long> Shape(const DFlowBoxManC& m) {
  std::vector<long long> out;
  for (const auto& row : m.Rows()) {
    out.push_back(row->lineId);
    out.push_back(row->passFlags);
    out.push_back(row->rowCoord->GetOrigin().x);
    out.push_back(row->rowCoord->GetOrigin().y);
    for (const auto& j : row->junctions) {
      out.push_back(j->GetPosition().y);
      out.push_back(j->GetHeight());
      out.push_back(j->GetSideOffset());
    }
    out.push_back(row->endBox ? row->endBox->GetKind() : -1);
  }
  for (const auto& box : m.ItemBoxes()) {
    out.push_back(box->GetItemId());
    out.push_back(box->GetPosition().y);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NoCourse env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  Model model(flow);
  CountingView view;
  VCoordC root;
  root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
  DFlowBoxManC manager(&model, &view, &root);
  manager.Rebuild(&view, &root);
  const std::vector<long long> first = Shape(manager);
  for (const auto& box : manager.ItemBoxes()) {
    Check(flow.DataMan().GetItem(box->GetItemId()) != nullptr);
    Check(manager.FindBoxOfItem(box->GetItemId()) != nullptr);
  }
  for (const auto& row : manager.Rows()) {
    Check(flow.LineMan().HasLine(row->lineId));
    Check(manager.FindRow(row->lineId) != nullptr);
    for (const auto& j : row->junctions) Check(manager.GetLineOfBox(j.get()) == row->lineId);
  }
  Check(root.GetChildCount() == static_cast<int>(manager.Rows().size()));
  manager.GetExtent();
  manager.Rebuild(&view, &root);
  Check(Shape(manager) == first);
  manager.Clear();
  Check(view.registered == 0);
  Check(root.GetChildCount() == 0);
  return 0;
}
