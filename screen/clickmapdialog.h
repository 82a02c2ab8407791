// The clickable-map editor that picture and drawing frames open over their image: the author
// draws areas on the picture and gives each an action. The dialog itself belongs to the screen
// editor; the frames' layouts reach it through this interface.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"
#include "platform/ui/message_ui.h"

class ClickAreaInfoC;

class DlgEditClickableMapImgC {
 public:
  virtual ~DlgEditClickableMapImgC() = default;
  // The screen the frame is on, the picture file, the frame's size in device pixels, the frame's
  // click areas (answer clicks first), the answer names other frames of the screen already use,
  // and the image's border.
  virtual void SetData(const std::string& screen_id, const std::string& image_file, int width, int height,
                       const std::vector<ClickAreaInfoC>& areas, const StringList& names_in_use, int border) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // After OK: the edited areas, which replace all of the frame's, and the border.
  virtual void GetData(std::vector<ClickAreaInfoC>& areas, int& border) const = 0;
};
