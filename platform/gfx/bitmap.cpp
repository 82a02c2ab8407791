#include "platform/gfx/bitmap.h"

#include <cairo.h>

#include <cstring>

#include "platform/memory/memory.h"

namespace platform::gfx {

namespace {

const cairo_user_data_key_t kPixelsKey{};

void FreePixels(void* block) { delete static_cast<memory::LargeBlock*>(block); }

// A picture of megabytes (a view's offscreen canvas) on pixels of its own block, which the system
// maps in large steps: filled at once, it would otherwise take a fault for every page. Null when
// the picture is small, or when the block cannot be had (the caller then makes it as any other).
cairo_surface_t* CreateLargeSurface(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  if (stride <= 0) return nullptr;
  const std::size_t bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height);
  if (bytes < memory::kLargeBlockBytes) return nullptr;
  auto block = std::make_unique<memory::LargeBlock>(bytes);
  if (block->data() == nullptr) return nullptr;
  // The block comes zeroed: black, as a new image surface is.
  cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(block->data()),
                                                           CAIRO_FORMAT_RGB24, width, height, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_set_user_data(s, &kPixelsKey, block.get(), FreePixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  block.release();  // the surface frees it with itself
  return s;
}

}  // namespace

std::unique_ptr<Bitmap> Bitmap::Create(int width, int height, Kind kind) {
  if (width <= 0 || height <= 0) return nullptr;
  cairo_surface_t* s = CreateLargeSurface(width, height);
  if (s == nullptr) s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // A new image surface is cleared to zero, which is black in RGB24.
  return std::unique_ptr<Bitmap>(new Bitmap(s, width, height, kind));
}

Bitmap::Bitmap(cairo_surface_t* surface, int width, int height, Kind kind)
    : surface_(surface), width_(width), height_(height), kind_(kind) {}

Bitmap::~Bitmap() { cairo_surface_destroy(surface_); }

COLORREF Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0xFFFFFFFF;
  cairo_surface_flush(surface_);
  const unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  std::uint32_t p;
  std::memcpy(&p, row + x * 4, 4);
  return ColourFromPixel(p & 0xFFFFFF);
}

void Bitmap::SetPixel(int x, int y, COLORREF colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  if (monochrome()) colour = MonochromeOf(colour);
  cairo_surface_flush(surface_);
  unsigned char* row =
      cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
  std::uint32_t p = PixelFromColour(colour & 0xFFFFFF);
  std::memcpy(row + x * 4, &p, 4);
  cairo_surface_mark_dirty_rectangle(surface_, x, y, 1, 1);
}

void Bitmap::Fill(COLORREF colour) {
  if (monochrome()) colour = MonochromeOf(colour);
  cairo_surface_flush(surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  std::uint32_t p = PixelFromColour(colour & 0xFFFFFF);
  for (int y = 0; y < height_; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + y * stride);
    for (int x = 0; x < width_; ++x) row[x] = p;
  }
  cairo_surface_mark_dirty(surface_);
}

}  // namespace platform::gfx
