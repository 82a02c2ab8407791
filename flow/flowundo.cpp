/*
 * Hands out the undo history of a flowchart document. One maker slot shared by the whole program
 * is asked first; when it is empty or its maker gives null, a DFlowUndoRedoC is built.
 */
#include "flow/flowundo.h"

#include "flow/flowundoredo.h"

namespace {

FlowUndoMaker& MakerSlot() {
  static FlowUndoMaker maker;
  return maker;
}

}  // namespace

FlowUndoMaker SetFlowUndoMaker(FlowUndoMaker maker) {
  FlowUndoMaker previous = std::move(MakerSlot());
  MakerSlot() = std::move(maker);
  return previous;
}

std::unique_ptr<FlowUndoRecorderI> MakeFlowUndo(DFlowChartC& document, DFlowLineManC* lines, DFlowDataManC* items) {
  std::unique_ptr<FlowUndoRecorderI> history;
  if (MakerSlot()) history = MakerSlot()(document, lines, items);
  if (!history) history = std::make_unique<DFlowUndoRedoC>(document, lines, items);
  return history;
}
