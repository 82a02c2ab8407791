// What the flowchart's mouse rules need of the view's editing commands: inserting a part at the
// one selected junction and removing the selected parts. The commands install their own forms on
// the controller (FlowChartControllerC::SetPartEditor); without them the controller's plain forms
// serve, which is all a drag, a click on a junction or a drop from the tool panel asks for.
#pragma once

#include <string>

class FlowChartControllerC;

class FlowPartEditorI {
 public:
  virtual ~FlowPartEditorI() = default;
  // Inserts a part of `kind` (3 screen, 4 branch, 5 screen group, 7 course jump, 11 question-set
  // and 12 picture screen group; an existing object when text 1 and text 2 are given, `value`
  // naming where it comes from, 4 this course) at the one selected junction as one undo step, and
  // ends any insertion that waits. True once the box manager was asked, false when it stopped
  // before (no single selected junction, a failed copy).
  virtual bool InsertAt(FlowChartControllerC& view, int kind, int value, const std::string& text1,
                        const std::string& text2, const std::string& text3, int extra) = 0;
  // Removes the selected parts, from the first, until the selection is empty or its first box
  // cannot be removed; every removed box is recorded into the undo step that is open.
  virtual void DeleteSelection(FlowChartControllerC& view) = 0;
};
