// The picture of a window kept in memory. A view draws into it through its device context at any
// time: in its paint handler, and also outside it, as the editors do when they show a rubber band
// or erase an inverted outline by drawing it again (GTK 3 allows drawing on the window itself only
// while it paints). The window's paint handler then copies the picture to the screen.
#pragma once

#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/types.h"

namespace platform::gfx {

class BackingSurface {
 public:
  BackingSurface() = default;
  BackingSurface(const BackingSurface&) = delete;
  BackingSurface& operator=(const BackingSurface&) = delete;

  // Makes the picture width x height. What it held stays where the old and new sizes overlap;
  // new parts are white. The device context keeps its state (objects, modes, clip). False, with
  // the old picture kept, when the new one cannot be made.
  bool Resize(int width, int height);
  int width() const { return bitmap_ ? bitmap_->width() : 0; }
  int height() const { return bitmap_ ? bitmap_->height() : 0; }

  // Draws into the picture; without a size it draws nothing.
  Dc& dc() { return dc_; }
  const Bitmap* bitmap() const { return bitmap_.get(); }

  // Copies the area (device pixels) of the picture to the same place of the device context of a
  // window being painted, whose device pixels are the window's client pixels. The window's clip
  // applies, its origin and mixing mode do not.
  void PaintTo(Dc& window, const VRect& area) const;

 private:
  std::unique_ptr<Bitmap> bitmap_;
  Dc dc_;
};

}  // namespace platform::gfx
