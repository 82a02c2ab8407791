// Pages of a print job written as a document file (PDF, PostScript or SVG) instead of going to a
// printer: the toolkit's "print to file" destination. Each page is drawn through one of our device
// contexts at the job's resolution, so the drawing code is the same as on a printer's page.
#pragma once

#include <memory>
#include <string>

#include "platform/gfx/dc.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform::gfx {

class PageFile {
 public:
  enum class Format { kPdf, kPostScript, kSvg };

  // A document of pages `widthPt` x `heightPt` points, drawn at `dpi` dots per inch. Check ok().
  PageFile(Format format, double widthPt, double heightPt, int dpi);
  ~PageFile();
  PageFile(const PageFile&) = delete;
  PageFile& operator=(const PageFile&) = delete;

  // False when the document could not be made or a page could not be put out.
  bool ok() const;
  // The page in device pixels and the resolution.
  int width() const { return width_; }
  int height() const { return height_; }
  int dpi() const { return dpi_; }
  // The device context of the page being drawn, made on first use after the last EndPage. Owned
  // by the file; valid until EndPage.
  Dc& Page();
  // Puts the page out (a page nothing was drawn on comes out blank); false on failure.
  bool EndPage();
  // Ends the document after its last EndPage and hands over its bytes; false on failure (nothing
  // handed over).
  bool Finish(std::string& bytes);

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<Dc> page_;
  std::string bytes_;
  int width_ = 0;
  int height_ = 0;
  int dpi_ = 0;
  bool failed_ = false;
};

}  // namespace platform::gfx
