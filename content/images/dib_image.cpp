/*
 * Loads image files of several formats into one packed DIB, and draws, copies or converts images.
 * Load picks a reader by the file name's extension; whichever runs leaves its result in dib_, from
 * which MakePalette then derives palette_, so the two must be replaced or dropped together. Draw
 * builds a fresh drawable image from dib_ on each call and places it by mode. The free functions
 * at the end work apart from that state: one renders a picture over a key colour, the other turns
 * a BMP file into a PNG file.
 */
#include "content/images/dib_image.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "content/images/dib_draw.h"
#include "core/strutil.h"
#include "content/images/gif_header.h"
#include "content/images/picture.h"
#include "content/images/picture_decode.h"
#include "content/images/png_glue.h"
#include "content/images/tiff_glue.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
#include "platform/text/cp932.h"

namespace {

// The span only borrows the string's memory, so the string must stay alive and unchanged while the
// span is in use.
std::span<const std::uint8_t> Bytes(const std::string& s) {
  return std::span(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// The extension of the last name of an internal path, with its dot; "" when it has none.
// Separators are found character by character, as a trail byte may equal "\".
std::string ExtensionOf(const std::string& path) {
  std::size_t nameStart = 0;
  std::size_t dot = std::string::npos;
  for (std::size_t i = 0; i < path.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(path[i]);
    if (platform::text::IsLeadByte(c) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') {
      nameStart = i + 1;
      // A dot in a folder name must not count: "a.b\pic" has no extension.
      dot = std::string::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  if (dot == std::string::npos || dot < nameStart) return "";
  return ToLowerMb(path.substr(dot));
}

}  // namespace

int DIBImageC::GetImageKind(const std::string& name) {
  if (name.empty()) return -1;
  const std::string ext = ExtensionOf(name);
  if (ext == ".bmp") return 0;
  if (ext == ".gif") return 1;
  if (ext == ".jpg") return 2;
  if (ext == ".png") return 3;
  if (ext == ".dib") return 4;
  if (ext == ".tif" || ext == ".tiff") return 5;
  return -1;
}

// The GIF screen size is not touched here; Load resets it separately.
void DIBImageC::DropImage() {
  dib_.clear();
  palette_.reset();
}

bool DIBImageC::ReadBmpFile() {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(fileName_, bytes)) return false;
  return PackedDibFromBmpFile(Bytes(bytes), dib_);
}

// The file is taken over byte for byte, as it must already be a packed DIB. The layout is checked
// on the file's bytes first, so dib_ is not changed on failure.
bool DIBImageC::ReadDibFile() {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(fileName_, bytes)) return false;
  DibLayout layout;
  if (!GetDibLayout(Bytes(bytes), layout)) return false;
  dib_.assign(bytes.begin(), bytes.end());
  return true;
}

bool DIBImageC::CreatePaletteFromDIB() {
  DibLayout layout;
  if (!GetDibLayout(dib_, layout)) return false;
  palette_ = DibColorTable(dib_, layout);
  return true;
}

// Runs once a reader has filled dib_. A DIB without colour-table entries is kept with no palette;
// one whose layout does not pass the check is dropped whole, which Load notices by the empty dib_.
void DIBImageC::MakePalette() {
  if (dib_.empty()) return;
  palette_.reset();
  // Top-down DIBs (a negative stored height) are kept; only a DIB without a size is dropped.
  if (GetDibWidth(dib_) <= 0 || GetDibHeight(dib_) <= 0) {
    DropImage();
    return;
  }
  if (DibColorCount(dib_) == 0) return;
  if (!CreatePaletteFromDIB()) DropImage();
}

VSize DIBImageC::Load() {
  const int kind = GetImageKind(fileName_);
  if (kind < 0) return VSize{};
  DropImage();
  gifScreenWidth_ = gifScreenHeight_ = 0;
  bool ok = false;
  switch (kind) {
    case 0:
      ok = ReadBmpFile();
      break;
    case 1: {
      std::string bytes;
      GifHeaderInfo info;
      if (platform::fs::ReadFileBytes(fileName_, bytes) &&
          ParseGifHeader(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), info)) {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        CPicture picture;
        ok = picture.LoadMemoryToDIB(data, static_cast<long>(bytes.size()), dib_);
        // The screen size is kept only when the picture was decoded too, so a readable header
        // alone does not count as an image.
        if (ok) {
          gifScreenWidth_ = info.screenWidth;
          gifScreenHeight_ = info.screenHeight;
        }
      }
      break;
    }
    case 2: {
      CPicture picture;
      ok = picture.LoadFileToDIB(fileName_, dib_);
      break;
    }
    case 3: {
      PngDib png;
      ok = ReadPngToDIB(fileName_, png);
      if (ok) {
        // The PNG reader delivers header and bits as separate blocks; joining them in this order
        // gives the single packed block the other methods expect.
        dib_ = std::move(png.header);
        dib_.insert(dib_.end(), png.bits.begin(), png.bits.end());
      }
      break;
    }
    case 4:
      ok = ReadDibFile();
      break;
    case 5:
      dib_ = ReadTiffToDIB(fileName_);
      ok = !dib_.empty();
      break;
  }
  if (!ok) {
    // Clears whatever a failed reader may have put into dib_, so that HasImage is false after a
    // failed load.
    DropImage();
    gifScreenWidth_ = gifScreenHeight_ = 0;
    return VSize{};
  }
  MakePalette();
  if (dib_.empty()) return VSize{};
  // The logical screen wins when either of its sides is non-zero, so the returned size can differ
  // from the size of the DIB itself.
  if (gifScreenWidth_ != 0 || gifScreenHeight_ != 0) return VSize{gifScreenWidth_, gifScreenHeight_};
  return VSize{GetDibWidth(dib_), GetDibHeight(dib_)};
}

int DIBImageC::Draw(platform::gfx::Dc* dc, const VRect& dest, const VRect& src, int mode) const {
  if (dib_.empty()) return 0;
  if (dest.IsEmpty() || src.IsEmpty() || !dc || !dc->HasTarget()) return 1;
  std::unique_ptr<platform::gfx::Image> image = ImageFromDib(dib_);
  // A DIB that cannot become an image still gives 1; 0 is kept for having no image at all.
  if (!image) return 1;
  const int W = dest.Width(), H = dest.Height(), w = src.Width(), h = src.Height();
  // What one copy shows (the source rectangle or the whole image), its size and its offset.
  int sx = src.left, sy = src.top, sw = w, sh = h;
  int copyW = W, copyH = H, offX = 0, offY = 0, rows = 1, cols = 1;
  switch (mode) {
    case 1:
    case 2: {
      // Mode 2 keeps a source that already fits at its own size: 40 x 20 in a 100 x 100
      // destination stays 40 x 20, with offsets 30 and 40.
      VSize fit = (mode == 2 && w <= W && h <= H) ? VSize{w, h} : FitSizeKeepAspect(W, H, w, h);
      copyW = fit.cx;
      copyH = fit.cy;
      offX = (W - copyW) / 2;
      offY = (H - copyH) / 2;
      break;
    }
    case 3: case 4: case 5: case 6:
      // Here the source rectangle gives only the size of one copy; its position is ignored and the
      // whole image is scaled into each copy.
      sx = sy = 0;
      sw = image->width();
      sh = image->height();
      copyW = w;
      copyH = h;
      // Rounds up so that the copies cover the destination: height 100 with copies of 30 gives 4
      // rows. The last runs from 90 to 120, and only the context's clip can cut off the excess.
      if (mode == 4 || mode == 6) rows = (H + h - 1) / h;
      if (mode == 5 || mode == 6) cols = (W + w - 1) / w;
      break;
    default:
      break;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c)
      platform::gfx::DrawImage(*dc, *image, dest.left + offX + c * copyW, dest.top + offY + r * copyH, copyW, copyH,
                               sx, sy, sw, sh);
  return 1;
}

bool DIBImageC::CopyToGlobal(DibBytes& out) const {
  out.clear();
  if (dib_.empty()) return false;
  out = dib_;
  return true;
}

// Draws the picture twice: first over white to learn which colours appear, then over the chosen
// key colour for the DIB that is returned.
bool RenderPictureToDIB(const std::string& path, DibBytes& dib, COLORREF& keyColor, int width, int height,
                        bool shrink) {
  dib.clear();
  CPicture picture;
  if (!picture.Load(path, false)) return false;
  if (width < 1 || height < 1) {
    width = picture.width;
    height = picture.height;
  } else if (shrink && picture.width > 0 && picture.height > 0) {
    // The smaller ratio decides, so both sides fit: a 400 x 300 picture asked into 100 x 100 has
    // ratios 0.25 and 0.33 and becomes 100 x 75.
    double scale = std::min(static_cast<double>(width) / picture.width, static_cast<double>(height) / picture.height);
    if (scale < 1) {
      width = static_cast<int>(scale * picture.width + 0.5);
      height = static_cast<int>(scale * picture.height + 0.5);
    }
  }
  // One input byte at a ratio of kMaxImagePixels leaves just the overall pixel limit to decide, as
  // the size here does not come from a count of data bytes.
  if (width < 1 || height < 1 || !ImageSizeJustified(static_cast<std::uint64_t>(width),
                                                     static_cast<std::uint64_t>(height), 1, kMaxImagePixels))
    return false;
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(width, height);
  if (!bitmap) return false;
  platform::gfx::Dc dc(bitmap.get());
  bitmap->Fill(0xFFFFFF);
  COLORREF key = 0x808000;
  if (picture.Draw(&dc, 0, 0, width, height)) {
    // The colours the picture uses, so that the key colour is one it does not.
    std::vector<bool> used(1u << 24, false);
    // Pixel values index the table directly, so each must be below 2^24. White counts as used
    // wherever the background shows through.
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) used[bitmap->GetPixel(x, y)] = true;
    key = 0;
    bool found = false;
    for (COLORREF candidate : {COLORREF{0x808000}, COLORREF{0xC0C000}, COLORREF{0x404000}, COLORREF{0x808080}}) {
      if (!used[candidate]) {
        key = candidate;
        found = true;
        break;
      }
    }
    // When the four preferred colours are all taken, searches downwards from just below white and
    // stops at the first unused one.
    for (COLORREF c = 0xFFFFFE; !found && c > 0; --c) {
      if (!used[c]) {
        key = c;
        found = true;
      }
    }
  }
  // Set before the second drawing, so the caller's value changes even if that drawing fails; the
  // earlier returns leave it alone.
  keyColor = key;
  bitmap->Fill(key);
  bool ok = picture.Draw(&dc, 0, 0, width, height);
  if (ok) ok = DibFromBitmap(dib, *bitmap, 24);
  return ok && !dib.empty();
}

bool ConvertBmpFileToPng(const std::string& bmpPath, const std::string& pngPath) {
  if (bmpPath.empty() || pngPath.empty()) return false;
  std::string bytes;
  if (!platform::fs::ReadFileBytes(bmpPath, bytes) || bytes.size() <= 43) return false;
  DibBytes dib;
  if (!PackedDibFromBmpFile(Bytes(bytes), dib)) return false;
  DibLayout layout;
  // The layout is needed for the depth, which chooses the PNG kind below: 8 bits give indexed 1,
  // 24 bits give 0.
  if (!GetDibLayout(dib, layout)) return false;
  PngWriteParams params;
  params.path = pngPath;
  params.dib = dib;
  params.transparent = 0;
  params.transparentColor = 0xFFFFFF;
  params.interlace = 0;
  params.indexed = layout.bitCount <= 8 ? 1 : 0;
  return WritePngFromDIB(params);
}
