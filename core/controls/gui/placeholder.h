// Controls of the dialogs are laid out as placeholder windows and created over them: the control
// takes the placeholder's parent, id and rectangle, and the placeholder goes.
#pragma once

#include <wx/gdicmn.h>
#include <wx/string.h>
#include <wx/window.h>

#include "platform/types.h"

struct PlaceholderSpot {
  wxWindow* parent = nullptr;
  wxWindowID id = wxID_ANY;
  wxRect rect;
  wxString label;

  VRect Bounds() const { return {rect.x, rect.y, rect.x + rect.width, rect.y + rect.height}; }
};

// Reads the placeholder's spot into `spot` and destroys the placeholder; false (and nothing
// destroyed) for no placeholder or one without a parent.
inline bool TakePlaceholder(wxWindow* placeholder, PlaceholderSpot& spot) {
  if (placeholder == nullptr || placeholder->GetParent() == nullptr) return false;
  spot.parent = placeholder->GetParent();
  spot.id = placeholder->GetId();
  spot.rect = placeholder->GetRect();
  spot.label = placeholder->GetLabel();
  placeholder->Destroy();
  return true;
}
