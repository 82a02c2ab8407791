// What the flowchart's boxes and their layout need of the outside, as two small interfaces: the
// view the boxes register with and invalidate in, and the model the layout reads (the line and
// item managers of one screen group, and the few facts about a box that live elsewhere in the
// course). The flowchart document and view implement them; tests put fakes in their place.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

class DOSuperC;
class DFlowLineManC;
class DFlowDataManC;

// The flowchart view as the boxes see it.
class FlowBoxViewI {
 public:
  virtual ~FlowBoxViewI() = default;
  // Enters / removes a box in box list `list` (0 display, 1 printing). Boxes are not owned.
  virtual void RegisterBox(int list, DOSuperC* box) = 0;
  virtual void UnregisterBox(int list, DOSuperC* box) = 0;
  // Asks for a repaint of a rectangle in device pixels.
  virtual void InvalidateDeviceRect(const VRect& rect) = 0;
  // The layout changed: the view recomputes its scrolling extent.
  virtual void RecomputeScrollSizes() = 0;

  // What the editing operations ask of the view; a view without editing does nothing.
  // Adds the box to the selection (`select`) or takes it out.
  virtual void SelectBox(DOSuperC* box, bool select) {}
  // Empties the selection.
  virtual void ClearSelection() {}
  // Opens a file of the course as a document of the program; false when it cannot be opened.
  virtual bool OpenDocumentFile(const std::string& path) { return false; }
  // Shows sub-menu `index` of the flowchart's context menu at screen point (x, y), its property
  // item greyed with `gray_property`; the command chosen, 0 for none.
  virtual int TrackContextMenu(int index, bool gray_property, int x, int y) { return 0; }
  // Gives the view one of its own commands.
  virtual void PostCommand(int command) {}
  // Ends whatever the mouse was doing (a drag, a connection or an insertion waiting for a click).
  virtual void ResetMouseState() {}
};

// The flow model of one screen group as the layout reads it. The managers belong to the model;
// the layout never changes the flow, only the layout scratch of the line manager (its marked-line
// sets and line values).
class FlowModelSourceI {
 public:
  virtual ~FlowModelSourceI() = default;
  // Both null when there is no flow.
  virtual DFlowLineManC* GetLineManager() = 0;
  virtual DFlowDataManC* GetDataManager() = 0;

  // Facts about a box that live outside the flow. Each is asked at most once per box and rebuild:
  // the sharing and the course jump's value by the layout, the answers when a screen box is first
  // drawn or asked. The defaults go to the course: the screen's learning-control file through the
  // course-object cache, the main window's UM_IS_SCREEN_SHARED, the settings environment's succeed
  // values and the target screen group's flow file.
  // True when the screen (by its id) has answer columns.
  virtual bool ScreenHasAnswers(const std::string& screen_id);
  // True when the screen or screen group (by its id) is used in more than one place of the course.
  virtual bool IsShared(const std::string& object_id);
  // The first succeed value of a course jump (by its id); "" when none.
  virtual std::string CourseJumpValue(const std::string& jump_id);
  // The title of a screen group (by its id); false when its flow file cannot be loaded.
  virtual bool ScreenGroupTitle(const std::string& flow_id, std::string& title);
  // The current title of a screen or sub screen group item (by its id in the flow), taken afresh
  // from the screen's page or the group's flow file into the flow; asked when its box is first
  // drawn. False (the box keeps the flow's stored title) by default.
  virtual bool CurrentItemTitle(std::uint32_t /*item_id*/, std::string& /*title*/) { return false; }
};
