/*
 * Carries one integer through a wx drag and drop. StartPanelIconDrag wraps the value in a data
 * object and hands it to the current runner; on the other side the drop target passes enter, move
 * and leave straight to its receiver. A drop goes from OnDrop to OnData, which fetches the bytes,
 * and on to DeliverData, which asks the receiver.
 */
#include "core/gui/panelicondrag.h"

#include <cstring>

#include <wx/window.h>

namespace {

wxDragResult RunDragLoop(wxWindow* source, wxDataObject& data, int flags) {
  wxDropSource dropSource(data, source);
  return dropSource.DoDragDrop(flags);
}

// Never null, so StartPanelIconDrag calls it without a test.
PanelIconDragRunner g_dragRunner = RunDragLoop;

}  // namespace

wxDataFormat PanelIconFormat() { return wxDataFormat(wxString::FromUTF8(kPanelIconFormatName)); }

PanelIconDataObject::PanelIconDataObject() : wxDataObjectSimple(PanelIconFormat()) {}

PanelIconDataObject::PanelIconDataObject(std::int32_t value)
    : wxDataObjectSimple(PanelIconFormat()), value_(value) {}

// The test is for presence, not for the number: an icon value of 0 still has its full size.
size_t PanelIconDataObject::GetDataSize() const { return value_ ? kPanelIconDataSize : 0; }

bool PanelIconDataObject::GetDataHere(void* buf) const {
  if (!value_ || !buf) return false;
  const auto bytes = EncodePanelIconData(*value_);
  std::memcpy(buf, bytes.data(), bytes.size());
  return true;
}

bool PanelIconDataObject::SetData(size_t len, const void* buf) {
  std::int32_t value = 0;
  if (!DecodePanelIconData(buf, len, value)) {
    // Clears the value of an earlier drop, so that it cannot be taken for this one.
    value_.reset();
    return false;
  }
  value_ = value;
  return true;
}

// wxDropTarget takes ownership of the data object; the receiver stays the caller's.
PanelIconDropTarget::PanelIconDropTarget(PanelIconDropReceiverI* receiver)
    : wxDropTarget(new PanelIconDataObject), receiver_(receiver) {}

wxDragResult PanelIconDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult) {
  return receiver_->OnDragEnter(VPoint{x, y});
}

wxDragResult PanelIconDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult) {
  return receiver_->OnDragOver(VPoint{x, y});
}

void PanelIconDropTarget::OnLeave() { receiver_->OnDragLeave(); }

// Returning true is what makes wx go on to OnData.
bool PanelIconDropTarget::OnDrop(wxCoord, wxCoord) { return true; }

wxDragResult PanelIconDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
  if (!GetData()) return wxDragNone;
  return DeliverData(x, y, def);
}

wxDragResult PanelIconDropTarget::DeliverData(wxCoord x, wxCoord y, wxDragResult def) {
  // The cast relies on the constructor having installed this type; putting in another data object
  // would break it.
  const auto* data = static_cast<const PanelIconDataObject*>(GetDataObject());
  const std::optional<std::int32_t> value = data ? data->GetValue() : std::nullopt;
  if (!value) return wxDragNone;
  // A taken drop reports the action wx proposed, so wxDragCopy comes back as wxDragCopy; a refused
  // one becomes wxDragNone.
  return receiver_->OnDrop(*value, VPoint{x, y}) ? def : wxDragNone;
}

wxDragResult StartPanelIconDrag(wxWindow* source, std::int32_t value) {
  // Lives on the stack, so a runner must not keep the reference after it returns.
  PanelIconDataObject data(value);
  // wx has no link action on a drag; copy and move are offered.
  return g_dragRunner(source, data, wxDrag_AllowMove);
}

PanelIconDragRunner SetPanelIconDragRunner(PanelIconDragRunner runner) {
  const PanelIconDragRunner previous = g_dragRunner;
  g_dragRunner = runner ? runner : RunDragLoop;
  // The built-in loop is reported as null, which this function accepts, so a caller can restore
  // the earlier state by passing the result back.
  return previous == RunDragLoop ? nullptr : previous;
}
