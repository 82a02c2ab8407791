// Flow files come from disk, from older courses and from pasted text: any bytes must read into a
// model that keeps its lines and items consistent, and what is written from it must read back to
// the same rows after one pass of repair.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flow/flwobj.h"
#include "fuzz/fuzz_check.h"

namespace {


// Asks nothing of a course: no screen is marked, no special page exists, branch ids are counted.
class NoCourse : public FlowCourseEnv {
 public:
  bool ScreenTakesT(const std::string&) override { return false; }
  bool SpecialPageExists(const std::string&, bool) override { return false; }
  std::string NewBranchId() override { return "B" + std::to_string(1000000 + next_++ % 9000000); }
  void AddBranchNumber(int) override {}
  void NoteLinkedCourses(const StringList&) override {}
  void MarkLinkedCoursesChanged() override {}
  bool GetScreenTitle(const std::string&, std::string&) override { return false; }
  bool GetFlowTitle(const std::string&, std::string&) override { return false; }

 private:
  int next_ = 0;
};

void CheckModel(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  Check(lines.HasLine(0));
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::uint32_t line = lines.GetLineIdAt(i);
    for (std::uint32_t m : *lines.Members(line)) Check(items.GetItem(m) != nullptr && items.GetItemLine(m) == line);
    if (line == 0) continue;
    const std::int32_t ret = lines.GetLineReturn(line);
    Check(ret >= 0);
    if (ret > 0) {
      const DDSuperC* back = items.GetItem(static_cast<std::uint32_t>(ret));
      Check(back != nullptr && back->HasReturnLine(line) && lines.IndexOfMember(0, back->GetId()) >= 0);
    }
    Check(AsBranching(items.GetItem(lines.GetLineOwner(line))) != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  NoCourse env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(std::string_view(reinterpret_cast<const char*>(data), size));
  CheckModel(flow);
  const std::string first = flow.BuildFileText();

  DFlwObjC second;
  second.SetCourseEnv(&env);
  second.LoadFromText(first);
  CheckModel(second);
  const std::string written = second.BuildFileText();

  DFlwObjC third;
  third.SetCourseEnv(&env);
  third.LoadFromText(written);
  Check(!third.GetLoadResult().repaired);
  Check(third.BuildFileText() == written);
  return 0;
}
