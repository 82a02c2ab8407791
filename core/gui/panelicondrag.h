// The drag of a tool-panel icon through the window system: its data object under the registered
// drag format, the start of the drag, and the drop target that hands the drag to a receiver (a
// view) and accepts nothing but that format.
#pragma once

#include <cstdint>
#include <optional>

#include <wx/dataobj.h>
#include <wx/dnd.h>

#include "core/panelicon.h"
#include "platform/types.h"

class wxWindow;

// The name the drag format is registered under.
inline constexpr char kPanelIconFormatName[] = "新YelvoWriterPanelBoxIcon";

// The drag format. The GTK port of wx keeps a format's name as an ASCII atom, so there the
// first character reaches the window system as '_'; within the program the format is the same
// wherever it is made from the name.
wxDataFormat PanelIconFormat();

// The data of one icon drag: one integer in the format above, nothing else.
class PanelIconDataObject : public wxDataObjectSimple {
 public:
  // Without a value the object waits for data (a drop target's object).
  PanelIconDataObject();
  explicit PanelIconDataObject(std::int32_t value);

  // The value carried; empty before data arrived and after data that could not be read.
  std::optional<std::int32_t> GetValue() const { return value_; }

  size_t GetDataSize() const override;
  bool GetDataHere(void* buf) const override;
  // Takes the data of a drop; false (and no value) for anything but exactly four bytes.
  bool SetData(size_t len, const void* buf) override;

  // The format-taking forms of the base, which the overrides above would hide.
  using wxDataObjectSimple::GetDataHere;
  using wxDataObjectSimple::GetDataSize;
  using wxDataObjectSimple::SetData;

 private:
  std::optional<std::int32_t> value_;
};

// What a drop target asks of the window it serves; points are client pixels of that window.
class PanelIconDropReceiverI {
 public:
  virtual ~PanelIconDropReceiverI() = default;
  virtual wxDragResult OnDragEnter(VPoint point) = 0;
  virtual wxDragResult OnDragOver(VPoint point) = 0;
  virtual void OnDragLeave() = 0;
  // An icon was dropped with this value; true when the drop was taken.
  virtual bool OnDrop(std::int32_t value, VPoint point) = 0;
};

// The drop target of a view's drawing area. The receiver must outlive the target.
class PanelIconDropTarget : public wxDropTarget {
 public:
  explicit PanelIconDropTarget(PanelIconDropReceiverI* receiver);

  wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
  wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
  void OnLeave() override;
  // The data is fetched and decoded first, so the decision waits for OnData.
  bool OnDrop(wxCoord x, wxCoord y) override;
  wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

  // The second half of OnData, once the window system has put the dropped bytes into the data
  // object: decodes them and asks the receiver. Data that can't be decoded is refused unasked.
  wxDragResult DeliverData(wxCoord x, wxCoord y, wxDragResult def);

 private:
  PanelIconDropReceiverI* receiver_;
};

// Runs the drag of an icon with `value` from `source`, copy and move allowed, and returns how it
// ended. The window system's drag loop is modal; tests replace it with SetPanelIconDragRunner.
wxDragResult StartPanelIconDrag(wxWindow* source, std::int32_t value);

// Replaces the drag loop (null puts the window system's back); returns the previous runner.
using PanelIconDragRunner = wxDragResult (*)(wxWindow* source, wxDataObject& data, int flags);
PanelIconDragRunner SetPanelIconDragRunner(PanelIconDragRunner runner);
