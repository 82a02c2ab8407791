/*
 * Recognises a picture by its leading bytes, decodes it to a DIB or an SVG document, and keeps the
 * result with its size in hundredths of a millimetre. Both load paths release the old picture,
 * decode, take the GIF placement from the header, and then turn the size into pixels. Whether a
 * picture is held decides success, and the drawing and copying calls work on what is held.
 */
#include "content/images/picture.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <span>

#include "content/images/dib_draw.h"
#include "content/images/gif_header.h"
#include "content/images/metafile.h"
#include "content/images/picture_decode.h"
#include "platform/display.h"
#include "platform/fs/fs.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/image.h"
#include "platform/gfx/svg.h"
#include "platform/muldiv.h"
#include "platform/ui/message_ui.h"

namespace {

constexpr char kErrorTitle[] = "CPicture Error";

// Pictures are measured at a fixed 96 dots per inch, the resolution the pages are laid out in.
constexpr int kDotsPerInch = 96;
constexpr int kHimetricPerInch = 2540;

// Raster pictures keep their bitmap as a plain bottom-up DIB: 8 bits with a full colour table, or
// 24 bits. Anything else read from a BMP file is widened to 24 bits.
DibBytes NormalizeRaster(DibBytes dib) {
  DibLayout l;
  if (!GetDibLayout(dib, l)) return {};
  // Only an uncompressed bottom-up DIB with a 40-byte header and, up to 8 bits, a full table
  // passes unchanged. A 4-bit one with 16 entries does; with 10 entries it is rebuilt from its
  // converted rows.
  bool plain = l.windows && l.headerSize == 40 && l.compression == kDibRgb && !l.topDown &&
               (l.bitCount == 24 || (l.bitCount <= 8 && l.colorCount == (1u << l.bitCount)));
  if (plain) return dib;
  std::vector<std::uint8_t> bgrx;
  if (!DibRowsToBgrx(dib, l, DibColorTable(dib, l), bgrx)) return {};
  return DibFromBgrx(l.width, l.height, bgrx);
}

}  // namespace

struct CPicture::Picture {
  // Exactly one of the two is set.
  DibBytes dib;
  int transparentIndex = -1;
  std::string svg;
  int hmWidth = 0;
  int hmHeight = 0;
};

CPicture::CPicture() = default;
CPicture::~CPicture() = default;

bool CPicture::IsMetafile() const { return picture_ && !picture_->svg.empty(); }

void CPicture::Free() {
  picture_.reset();
  height = width = 0;
  size = 0;
  gifLeft = gifTop = gifScreenWidth = gifScreenHeight = 0;
}

// The return value does not tell whether decoding worked: it is true in either case, and callers
// must look at picture_ as well. The new picture is built aside and stored only when complete.
bool CPicture::CreateFromMemory(const std::uint8_t* bytes, std::size_t count) {
  picture_.reset();
  std::span<const std::uint8_t> data(bytes, count);
  auto p = std::make_unique<Picture>();
  bool ok = false;
  if (DetectMetafile(data) != MetafileKind::kNone) {
    ok = MetafileFrameSize(data, p->hmWidth, p->hmHeight) && MetafileToSvg(data, p->svg);
  } else {
    DibBytes dib;
    if (count >= 2 && bytes[0] == 'B' && bytes[1] == 'M') {
      ok = PackedDibFromBmpFile(data, dib);
      if (ok) dib = NormalizeRaster(std::move(dib));
      ok = !dib.empty();
    } else if (count >= 4 && std::memcmp(bytes, "GIF8", 4) == 0) {
      ok = DecodeGif(data, dib, p->transparentIndex);
    } else if (count >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
      ok = DecodeJpeg(data, dib);
    }
    if (ok) {
      // 100 pixels become about 2646 units at 96 dots per inch, and Load turns them back into 100.
      // The size is taken before the move below empties `dib`.
      p->hmWidth = MulDiv(GetDibWidth(dib), kHimetricPerInch, kDotsPerInch);
      p->hmHeight = MulDiv(GetDibHeight(dib), kHimetricPerInch, kDotsPerInch);
      p->dib = std::move(dib);
    }
  }
  // A picture that could not be read leaves the object empty; the caller reports it.
  if (ok) picture_ = std::move(p);
  return true;
}

// Runs after Free has zeroed the four fields, so data without a readable GIF header leaves them 0
// and Draw uses the whole rectangle.
void CPicture::TakeGifHeader(const std::uint8_t* bytes, std::size_t count) {
  GifHeaderInfo info;
  if (!ParseGifHeader(bytes, count, info)) return;
  gifLeft = info.imageLeft;
  gifTop = info.imageTop;
  gifScreenWidth = info.screenWidth;
  gifScreenHeight = info.screenHeight;
}

bool CPicture::Load(const std::string& path, bool showErrors) {
  Free();
  std::string bytes;
  // Cleared so that the box does not show the reason of some earlier failure; if the read sets
  // none, the fixed text is used.
  errno = 0;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    if (showErrors) {
      std::string text = errno != 0 ? std::strerror(errno) : "The file cannot be read.";
      if (text.size() > 255) text.resize(255);
      platform::ui::CurrentMessageUi().ShowBox(kErrorTitle, text, platform::ui::MB_OK | platform::ui::MB_ICONSTOP,
                                               nullptr);
    }
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  if (CreateFromMemory(data, bytes.size()) && picture_) TakeGifHeader(data, bytes.size());
  size = static_cast<long>(bytes.size());
  if (!picture_) {
    width = height = 0;
    return false;
  }
  width = MulDiv(picture_->hmWidth, kDotsPerInch, kHimetricPerInch);
  height = MulDiv(picture_->hmHeight, kDotsPerInch, kHimetricPerInch);
  return true;
}

bool CPicture::LoadFromMemory(const std::uint8_t* bytes, long count) {
  // Tested before Free, so a call without bytes leaves the held picture in place.
  if (!bytes || count <= 0) return false;
  Free();
  if (CreateFromMemory(bytes, static_cast<std::size_t>(count)) && picture_)
    TakeGifHeader(bytes, static_cast<std::size_t>(count));
  size = count;
  if (!picture_) return false;
  // Pictures from memory are measured at the screen's resolution.
  const int dpi = platform::DesktopDpiY() > 0 ? platform::DesktopDpiY() : kDotsPerInch;
  // At 120 dots per inch a 100-pixel bitmap (about 2646 units) is reported as 125 pixels, while
  // Load reports 100.
  width = MulDiv(picture_->hmWidth, dpi, kHimetricPerInch);
  height = MulDiv(picture_->hmHeight, dpi, kHimetricPerInch);
  return true;
}

bool CPicture::Draw(platform::gfx::Dc* dc, int left, int top, int right, int bottom) const {
  if (!dc || !dc->HasTarget() || !picture_) return false;
  const int hmW = picture_->hmWidth, hmH = picture_->hmHeight;
  // A GIF's first image sits at its place inside the logical screen. A screen with a zero side
  // has no scale; such a picture is drawn over the whole rectangle.
  if (gifScreenWidth != 0 && gifScreenHeight != 0) {
    // Both scales are taken from the caller's rectangle before the corners move. A 100-wide screen
    // drawn 200 wide gives sx = 2, so a 50-wide image at gifLeft 10 starts 20 to the right and is
    // 100 wide.
    double sx = static_cast<double>(right - left) / gifScreenWidth;
    double sy = static_cast<double>(bottom - top) / gifScreenHeight;
    left += static_cast<int>(gifLeft * sx + 0.5);
    top += static_cast<int>(gifTop * sy + 0.5);
    right = left + static_cast<int>(MulDiv(hmW, kDotsPerInch, kHimetricPerInch) * sx + 0.5);
    bottom = top + static_cast<int>(MulDiv(hmH, kDotsPerInch, kHimetricPerInch) * sy + 0.5);
  }
  // An empty rectangle counts as drawn, which also covers a GIF image scaled down to nothing.
  if (right == left || bottom == top) return true;
  if (!picture_->svg.empty())
    return platform::gfx::DrawSvg(*dc, picture_->svg, left, top, right - left, bottom - top);
  std::unique_ptr<platform::gfx::Image> image = ImageFromDib(picture_->dib, picture_->transparentIndex);
  if (!image) return false;
  platform::gfx::DrawImage(*dc, *image, left, top, right - left, bottom - top, 0, 0, image->width(),
                           image->height());
  return true;
}

bool CPicture::GetDIB(DibBytes& dib) const {
  dib.clear();
  if (!picture_ || picture_->dib.empty()) return false;
  dib = picture_->dib;
  return true;
}

bool CPicture::LoadFileToDIB(const std::string& path, DibBytes& dib) {
  dib.clear();
  if (path.empty()) return false;
  // The picture stays loaded afterwards. For a metafile Load succeeds but GetDIB fails, so the
  // result is false although HasPicture is true.
  return Load(path, false) && GetDIB(dib);
}

bool CPicture::LoadMemoryToDIB(const std::uint8_t* bytes, long count, DibBytes& dib) {
  dib.clear();
  return LoadFromMemory(bytes, count) && GetDIB(dib);
}
