// Pages of a print job written as a document file (PDF, PostScript or SVG) instead of going to a
// printer: the toolkit's "print to file" destination. Each page is drawn through one of our device
// contexts at the job's resolution, so the drawing code is the same as on a printer's page. An SVG
// document holds one page, so an SVG job gives one document a page.
#pragma once

#include <memory>
#include <string>
#include <vector>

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
  // Ends the job after its last EndPage and hands over the documents' bytes: the one document of
  // a PDF or PostScript job, one document per ended page of an SVG job (a page begun and not ended
  // is dropped; a job that ended none gives its one document). False on failure (nothing handed
  // over).
  bool Finish(std::vector<std::string>& documents);
  // Whether the job gives one document per page (SVG).
  bool OneDocumentAPage() const { return format_ == Format::kSvg; }

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  std::unique_ptr<Dc> page_;
  bool StartSurface();
  bool NextPageDocument();

  Format format_;
  double widthPt_ = 0;
  double heightPt_ = 0;
  std::string bytes_;
  std::vector<std::string> documents_;  // the pages of an SVG job finished so far
  int width_ = 0;
  int height_ = 0;
  int dpi_ = 0;
  bool failed_ = false;
};

}  // namespace platform::gfx
