// The course around a generated screen group (flowchart_shape.h) for the flowchart benchmarks:
// course.cap naming f0000001.flw as the main group and, for every screen of the group, a page
// with its title and an empty learning-control file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "bench_once.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/scnobj.h"

namespace bench_flowchart {

inline void WriteCourseAround(const std::filesystem::path& folder, DFlwObjC& flow) {
  bench_once::WriteFile((folder / "course.cap").string().c_str(),
                        "[COMMON]\r\nCOURSE=bench\r\nVER=2.4\r\nSCREEN=800x600\r\nMAIN=f0000001.flw\r\n");
  std::string scn;
  DScnObjC().BuildBytes(scn);
  FlowIdList ids;
  flow.DataMan().GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const DDSuperC* item = flow.DataMan().GetItem(id);
    if (item->GetKind() != kFlowScreen) continue;
    const std::filesystem::path screen = folder / item->GetName();
    std::filesystem::create_directories(screen);
    const std::string page = "<HTML><HEAD><TITLE>" + item->GetTitle() + "</TITLE></HEAD><BODY></BODY></HTML>\r\n";
    bench_once::WriteFile((screen / "text.html").string().c_str(), page);
    bench_once::WriteFile((screen / "frame.scn").string().c_str(), scn);
  }
}

}  // namespace bench_flowchart
