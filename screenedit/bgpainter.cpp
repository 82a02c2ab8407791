/*
 * Paints a sample of a page background, a colour or an image, into a rectangle of a device
 * context. An image name is first resolved to a file path, which is then tried as a CPicture and,
 * failing that, as a DIBImageC. Pictures are tiled here copy by copy in their own size, while the
 * other images are scaled to the sample and drawn in one call with a mode number. Whatever cannot
 * be resolved or has no size paints nothing, and the result tells the caller which way was taken.
 */
#include "screenedit/bgpainter.h"

#include <algorithm>
#include <cstdint>

#include "content/images/dib_image.h"
#include "content/images/picture.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/gfx/dc.h"

namespace {

// Sides past this many copies would only draw outside any real display; it keeps a one-pixel
// picture over a huge rectangle from running for ever.
constexpr int kMaxCopiesPerSide = 4096;

// Rounds up so that a partly visible last copy counts: 100 over 30 is 129 / 30 = 4. The sum is
// taken in 64 bits because it could overflow an int, and the tile must be above 0, which
// BackgroundTileCounts checks first.
int CeilingDivide(int extent, int tile) {
  return static_cast<int>((static_cast<std::int64_t>(extent) + tile - 1) / tile);
}

bool BeginsWithParent(const std::string& path) { return path.rfind("../", 0) == 0; }

// A folder named from the root (a leading separator, or a drive letter and colon): only such a
// folder says where a "../" path leads without asking the process's working folder.
bool IsRootedFolder(const std::string& folder) {
  if (!folder.empty() && (folder[0] == '\\' || folder[0] == '/')) return true;
  const unsigned char first = folder.empty() ? 0 : static_cast<unsigned char>(folder[0]);
  return folder.size() >= 2 && ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z')) && folder[1] == ':';
}

}  // namespace

VSize BackgroundSampleBox(VSize rect, VSize screen) {
  // BackgroundScaledImageSize reads this empty size as a sign to leave the image unscaled.
  if (rect.cx <= 0 || rect.cy <= 0) return {};
  return FitSizeKeepAspect(rect.cx, rect.cy, screen.cx, screen.cy);
}

VSize BackgroundScaledImageSize(VSize image, VSize rect, VSize screen) {
  const VSize box = BackgroundSampleBox(rect, screen);
  if (screen.cx <= 0 || screen.cy <= 0 || box.cx <= 0 || box.cy <= 0) return image;
  // Scales by the ratio of box to screen, multiplying first so that the fraction is not lost: an
  // image 200 wide, a box of 400 and a screen of 800 give 100.
  const std::int64_t width = static_cast<std::int64_t>(image.cx) * box.cx / screen.cx;
  const std::int64_t height = static_cast<std::int64_t>(image.cy) * box.cy / screen.cy;
  // If either side falls below 8 pixels, both keep their original size: 40 wide in a box of 100
  // for a screen of 800 would give 5, so the image stays at 40.
  if (width < 8 || height < 8) return image;
  return {static_cast<int>(width), static_cast<int>(height)};
}

VSize BackgroundTileCounts(VSize rect, VSize picture, int repeat) {
  if (picture.cx <= 0 || picture.cy <= 0 || rect.cx <= 0 || rect.cy <= 0) return {};
  // An area of 100 by 50 and a picture of 30 by 20 give 4 columns and 3 rows; repeat 1 then keeps
  // {1, 3} and repeat 2 keeps {4, 1}.
  const int columns = std::min(CeilingDivide(rect.cx, picture.cx), kMaxCopiesPerSide);
  const int rows = std::min(CeilingDivide(rect.cy, picture.cy), kMaxCopiesPerSide);
  switch (repeat) {
    case 1: return {1, rows};
    case 2: return {columns, 1};
    case 3: return {columns, rows};
    default: return {1, 1};
  }
}

// The cases run parallel to those of BackgroundTileCounts, so a new repeat value has to be added
// to both or the two kinds of image would repeat differently.
int BackgroundDrawMode(int repeat) {
  switch (repeat) {
    case 1: return 4;
    case 2: return 5;
    case 3: return 6;
    default: return 3;
  }
}

std::string ResolveBackgroundImage(const std::string& image, const std::string& screen_folder) {
  // A bare name gives no path here; it needs the screen's folder put before it first, as
  // BackgroundEditC::Accept does.
  if (image.empty() || IsUrl(image) || !IsSelfContainedPath(image)) return std::string();
  if (!BeginsWithParent(image)) return image;
  if (!IsRootedFolder(screen_folder)) return std::string();
  const std::string folder = RemoveTrailingSeparator(SlashToBackslash(screen_folder)) + "\\";
  std::string resolved;
  if (!CombinePath(resolved, folder, image)) return std::string();
  // The course is the folder that holds the screen's folder.
  const std::string course = GetParentFolder(folder);
  // From "C:\course\s1", "../common/bg.png" stays within "C:\course" and is taken, while
  // "../../bg.png" climbs above it and gives an empty path.
  if (course.empty() || !IsPathInsideFolder(resolved, course)) return std::string();
  return resolved;
}

BackgroundPainted DrawBackgroundSample(platform::gfx::Dc& dc, const VRect& rect, int kind, COLORREF colour,
                                       const std::string& image, int repeat, const std::string& screen_folder,
                                       VSize screen) {
  if (kind == 1) {
    dc.FillSolidRect(rect, colour);
    return BackgroundPainted::kColour;
  }
  if (kind != 2) return BackgroundPainted::kNothing;
  const std::string path = ResolveBackgroundImage(image, screen_folder);
  if (path.empty()) return BackgroundPainted::kNothing;
  const VSize area{rect.right - rect.left, rect.bottom - rect.top};
  if (area.cx <= 0 || area.cy <= 0) return BackgroundPainted::kNothing;

  CPicture picture;
  DIBImageC dib;
  VSize size;
  const bool by_picture = picture.Load(path, false) && picture.HasPicture();
  if (by_picture) {
    // A GIF's frame can be smaller than its logical screen, so the tiles step by the whole screen
    // when its width is known.
    size = picture.gifScreenWidth > 0 ? VSize{picture.gifScreenWidth, picture.gifScreenHeight}
                                      : VSize{picture.width, picture.height};
  } else {
    dib.SetFileName(path);
    size = dib.Load();
  }
  if (size.cx <= 0 || size.cy <= 0) return BackgroundPainted::kNothing;

  // The size checks all return before this point, so nothing leaves the function between SaveDC
  // and RestoreDC with the narrowed clip still set.
  const int saved = dc.SaveDC();
  // The last column and row may reach past the rectangle, as 4 copies of 30 do over a width of
  // 100; the clip cuts off the excess.
  dc.IntersectClipRect(rect.left, rect.top, rect.right, rect.bottom);
  BackgroundPainted painted = BackgroundPainted::kNothing;
  if (by_picture) {
    const VSize copies = BackgroundTileCounts(area, size, repeat);
    for (int row = 0; row < copies.cy; ++row) {
      for (int column = 0; column < copies.cx; ++column) {
        const int x = rect.left + column * size.cx;
        const int y = rect.top + row * size.cy;
        picture.Draw(&dc, x, y, x + size.cx, y + size.cy);
      }
    }
    painted = BackgroundPainted::kTiles;
  } else {
    // Only this branch scales the image to the sample, so the same file size can look different
    // from a tiled picture.
    const VSize copy = BackgroundScaledImageSize(size, area, screen);
    dib.Draw(&dc, rect, VRect{0, 0, copy.cx, copy.cy}, BackgroundDrawMode(repeat));
    painted = BackgroundPainted::kImage;
  }
  dc.RestoreDC(saved);
  return painted;
}
