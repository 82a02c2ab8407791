// Flow files come from disk, from older courses and from pasted text: any bytes must read into a
// model that keeps its lines and items consistent, and what is written from it must read back to
// the same rows after one pass of repair.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "flowfile/flwobj.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_flow_env.h"

namespace {

using fuzz_flow::NoCourse;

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
