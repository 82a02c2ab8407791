#include "platform/gfx/pagefile.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <cmath>

namespace platform::gfx {

namespace {

cairo_status_t Collect(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

}  // namespace

PageFile::PageFile(Format format, double widthPt, double heightPt, int dpi)
    : format_(format), widthPt_(widthPt), heightPt_(heightPt), dpi_(dpi) {
  if (!(widthPt > 0) || !(heightPt > 0) || dpi <= 0) {
    failed_ = true;
    return;
  }
  width_ = static_cast<int>(std::lround(widthPt * dpi / 72.0));
  height_ = static_cast<int>(std::lround(heightPt * dpi / 72.0));
  if (!StartSurface()) failed_ = true;
}

bool PageFile::StartSurface() {
  switch (format_) {
    case Format::kPdf:
      surface_ = cairo_pdf_surface_create_for_stream(Collect, &bytes_, widthPt_, heightPt_);
      break;
    case Format::kPostScript:
      surface_ = cairo_ps_surface_create_for_stream(Collect, &bytes_, widthPt_, heightPt_);
      break;
    case Format::kSvg:
      surface_ = cairo_svg_surface_create_for_stream(Collect, &bytes_, widthPt_, heightPt_);
      break;
  }
  return surface_ != nullptr && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

// Cairo's SVG surface keeps only the last page shown on it, so each SVG page is finished as a
// document of its own and the next page starts on a new surface.
bool PageFile::NextPageDocument() {
  cairo_destroy(cr_);
  cr_ = nullptr;
  cairo_surface_finish(surface_);
  const bool finished = cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface_);
  surface_ = nullptr;
  if (!finished) return false;
  documents_.push_back(std::move(bytes_));
  bytes_.clear();
  return StartSurface();
}

PageFile::~PageFile() {
  page_.reset();
  if (cr_) cairo_destroy(cr_);
  if (surface_) cairo_surface_destroy(surface_);
}

bool PageFile::ok() const { return !failed_; }

Dc& PageFile::Page() {
  if (!page_) {
    if (cr_ == nullptr && surface_ != nullptr) {
      cr_ = cairo_create(surface_);
      // One device pixel is 1/dpi inch; the document's unit is the point.
      cairo_scale(cr_, 72.0 / dpi_, 72.0 / dpi_);
    }
    page_ = cr_ ? std::make_unique<Dc>(cr_, width_, height_) : std::make_unique<Dc>();
    page_->SetResolution(dpi_, dpi_);
  }
  return *page_;
}

bool PageFile::EndPage() {
  if (failed_ || surface_ == nullptr) return false;
  Page();
  page_.reset();
  cairo_show_page(cr_);
  if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS)
    failed_ = true;
  if (!failed_ && OneDocumentAPage() && !NextPageDocument()) failed_ = true;
  return !failed_;
}

bool PageFile::Finish(std::vector<std::string>& documents) {
  if (failed_ || surface_ == nullptr) return false;
  page_.reset();
  if (cr_) {
    cairo_destroy(cr_);
    cr_ = nullptr;
  }
  cairo_surface_finish(surface_);
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) {
    failed_ = true;
    return false;
  }
  // The surface begun after an SVG job's last page holds no page of the job.
  if (!OneDocumentAPage() || documents_.empty()) documents_.push_back(std::move(bytes_));
  bytes_.clear();
  documents = std::move(documents_);
  documents_.clear();
  return true;
}

}  // namespace platform::gfx
