// The flowchart layout worked out the plain way: every lookup a scan of the model's arrays, every
// rule written out step by step in the order the layout is defined. Slow on large flows, but with
// nothing indexed it is easy to check by reading, and the indexed layout must agree with it on
// every row, junction, end box, item box and on the line manager's layout scratch.
#pragma once

#include <string>

#include "flow/flowboxhost.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"

namespace flow_test {

// The layout in the format of DumpLayout. `label_pitch` is the base coordinate system's
// PointTenthsToLogical(90). The line manager's scratch is overwritten with the oracle's.
std::string OracleLayoutDump(DFlowLineManC& lines, DFlowDataManC& items, FlowModelSourceI& facts, int label_pitch);

}  // namespace flow_test
