// Redrawing the flowchart view against drawing the same boxes and texts directly with Cairo and
// Pango, the two taking turns in one run. The course is a generated 2,000-screen group
// (bench/flowchart_shape.h) with a page and a learning-control file for every screen, opened as
// the program opens it. At the top, the middle and the end of the group:
//   ours    the flowchart view's repaint of its 1,280 x 1,024 client area: its offscreen picture
//           (kept between paints of the same size) filled, every box that meets the area drawn
//           (FlowChartControllerC::Paint)
//   direct  what a plain Cairo and Pango program does to draw what the view's boxes drew
//           (recorded once beforehand through the painter): its 1,280 x 1,024 picture, kept for
//           the run as the view keeps its own, filled; one Pango context for the run; every
//           outline as a polygon, filled where the box fills it, stroked one pixel wide; every text
//           laid out anew by a Pango layout of its own in its face and size, wrapped at its width,
//           at its place; every picture scaled into its box
// It also prints the share of pixels where the two pictures differ, to show they draw the same.
//
//   bench_flowchart_redraw [--samples=15]
//
// Build it in a Release tree (see docs/performance.md); it prints the medians, their
// ratio and the load, and exits 1 when a redraw takes more than 1.5 times the direct drawing.
#include <cairo.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_once.h"
#include "flowchart_course.h"
#include "program_text_options.h"
#include "content/drawing/polyobj.h"
#include "core/appenv.h"
#include "core/vcoord.h"
#include "flow/flowbox.h"
#include "flow/flowboxpictures.h"
#include "flow/flowchart.h"
#include "flow/flowchartctl.h"
#include "flowchart_shape.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/scnobj.h"
#include "no_course.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/text/cp932.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

namespace sfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kScreens = 2000;
constexpr int kWidth = 1280;
constexpr int kHeight = 1024;

NoCourse no_course;

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The generated course: the group's flow file, course.cap, and for every screen a page with its
// title and an empty learning-control file. Returns the flow file's internal path, "" on failure.
std::string MakeCourse(const sfs::path& folder) {
  sfs::create_directories(folder);
  std::string internal;
  platform::fs::FromNative(folder.string(), internal);
  DFlwObjC flow;
  flow.SetCourseEnv(&no_course);
  flow.SetTitle("bench");
  bench_flowchart::BuildFlowchartGroup(flow, kScreens);
  const std::string flow_path = internal + "\\f0000001.flw";
  flow.SetFullPath(flow_path);
  if (!flow.Save()) return "";
  bench_flowchart::WriteCourseAround(folder, flow);
  return flow_path;
}

// What the view's boxes drew, in device pixels, in drawing order.
struct Drawn {
  enum Kind { kOutline, kText, kPicture } kind = kOutline;
  std::vector<VPoint> points;  // outlines
  bool fill = false;
  double red = 0, green = 0, blue = 0;  // fill colour
  bool arrow = false;
  std::string face, text;  // texts, UTF-8
  int height = 0, x = 0, y = 0, wrap = 0, width = 0;
  const platform::gfx::Bitmap* picture = nullptr;
};

// Records what the boxes draw, and draws it as the view does.
class RecordingPainter : public FlowBoxPainter {
 public:
  RecordingPainter(platform::gfx::Dc* dc, std::vector<Drawn>& out) : FlowBoxPainter(dc), out_(out) {}
  void Picture(int id, int x, int y, int width, int height) override {
    Drawn d;
    d.kind = Drawn::kPicture;
    d.picture = FlowBoxPictureBitmap(id);
    d.x = x;
    d.y = y;
    d.width = width;
    d.height = height;
    if (d.picture != nullptr) out_.push_back(d);
    FlowBoxPainter::Picture(id, x, y, width, height);
  }
  void Text(std::string_view face, int height, std::string_view text, int x, int y, int wrap) override {
    Drawn d;
    d.kind = Drawn::kText;
    platform::text::Cp932ToUtf8(std::string(face), d.face);
    platform::text::Cp932ToUtf8(std::string(text), d.text);
    d.height = height;
    d.x = x;
    d.y = y;
    d.wrap = wrap;
    out_.push_back(std::move(d));
    FlowBoxPainter::Text(face, height, text, x, y, wrap);
  }
  void Outline(const PolyObjC& outline, bool highlighted) override {
    Drawn d;
    d.kind = Drawn::kOutline;
    if (outline.GetCoord() != nullptr) {
      for (const VPoint& p : outline.GetPoints()) d.points.push_back(outline.GetCoord()->LPtoDPPoint(p.x, p.y));
    }
    int pen = 0, width = 0, fill = 0;
    COLORREF highlight = 0, colour = 0;
    outline.GetStyle(&pen, &highlight, &width, &fill, &colour);
    d.fill = fill != 0;
    d.red = (colour & 0xFF) / 255.0;
    d.green = ((colour >> 8) & 0xFF) / 255.0;
    d.blue = ((colour >> 16) & 0xFF) / 255.0;
    d.arrow = outline.GetArrow() != 0;
    if (d.points.size() >= 2) out_.push_back(std::move(d));
    FlowBoxPainter::Outline(outline, highlighted);
  }

 private:
  std::vector<Drawn>& out_;
};

// The direct drawing, as a plain Cairo and Pango program draws: one picture of the view's size and
// kind (RGB24) kept for the run and filled white at every paint, as the view keeps its offscreen
// picture; one Pango context for the run, with the program's text options and language; a layout
// made and laid out for every text at every paint, then every recorded box part.
class DirectDrawing {
 public:
  DirectDrawing() : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight)) {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    UseProgramTextOptions(context_);
    pango_context_set_language(context_, pango_language_from_string("ja"));
    font_ = pango_font_description_new();
  }
  ~DirectDrawing() {
    pango_font_description_free(font_);
    g_object_unref(context_);
    cairo_surface_destroy(surface_);
  }
  DirectDrawing(const DirectDrawing&) = delete;
  DirectDrawing& operator=(const DirectDrawing&) = delete;

  void Draw(const std::vector<Drawn>& drawn) {
    cairo_t* cr = cairo_create(surface_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_line_width(cr, 1);
    pango_cairo_update_context(cr, context_);
    for (const Drawn& d : drawn) {
      switch (d.kind) {
        case Drawn::kOutline:
          cairo_move_to(cr, d.points[0].x + 0.5, d.points[0].y + 0.5);
          for (size_t i = 1; i < d.points.size(); ++i) cairo_line_to(cr, d.points[i].x + 0.5, d.points[i].y + 0.5);
          if (d.fill && !d.arrow) {
            cairo_close_path(cr);
            cairo_set_source_rgb(cr, d.red, d.green, d.blue);
            cairo_fill_preserve(cr);
          }
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_stroke(cr);
          break;
        case Drawn::kText: {
          PangoLayout* layout = pango_layout_new(context_);
          pango_font_description_set_family(font_, d.face.c_str());
          pango_font_description_set_absolute_size(font_, d.height * double(PANGO_SCALE));
          pango_layout_set_font_description(layout, font_);
          pango_layout_set_width(layout, d.wrap > 0 ? d.wrap * PANGO_SCALE : -1);
          pango_layout_set_wrap(layout, PANGO_WRAP_CHAR);
          pango_layout_set_text(layout, d.text.c_str(), static_cast<int>(d.text.size()));
          cairo_set_source_rgb(cr, 0, 0, 0);
          cairo_move_to(cr, d.x, d.y);
          pango_cairo_show_layout(cr, layout);
          g_object_unref(layout);
          break;
        }
        case Drawn::kPicture: {
          cairo_surface_t* source = d.picture->surface();
          cairo_save(cr);
          cairo_rectangle(cr, d.x, d.y, d.width, d.height);
          cairo_clip(cr);
          cairo_translate(cr, d.x, d.y);
          cairo_scale(cr, double(d.width) / d.picture->width(), double(d.height) / d.picture->height());
          cairo_set_source_surface(cr, source, 0, 0);
          cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
          cairo_paint(cr);
          cairo_restore(cr);
          break;
        }
      }
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface_);
  }

  cairo_surface_t* surface() const { return surface_; }

 private:
  cairo_surface_t* surface_;
  PangoContext* context_ = nullptr;
  PangoFontDescription* font_ = nullptr;
};

// The share of pixels of the view's picture that differ from the direct picture by more than a
// little in any channel: both sides should draw the same chart (antialiased edges may differ).
double DifferingShare(const platform::gfx::Bitmap& ours, cairo_surface_t* direct) {
  cairo_surface_flush(ours.surface());
  cairo_surface_flush(direct);
  const unsigned char* a = cairo_image_surface_get_data(ours.surface());
  const unsigned char* b = cairo_image_surface_get_data(direct);
  const int sa = cairo_image_surface_get_stride(ours.surface()), sb = cairo_image_surface_get_stride(direct);
  long differing = 0;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth * 4; ++x) {
      if (x % 4 == 3) continue;
      if (std::abs(int(a[y * sa + x]) - int(b[y * sb + x])) > 64) {
        ++differing;
        x |= 3;
      }
    }
  }
  return 100.0 * differing / (double(kWidth) * kHeight);
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  const char* samples_arg = bench_once::Arg(argc, argv, "samples");
  const int samples = samples_arg != nullptr ? std::max(5, std::atoi(samples_arg)) : 15;
  // The fonts as the installed program has them: the Windows faces mapped to installed ones.
  if (!platform::gfx::UseFontConfigFile(VT_FONTS_CONF)) {
    std::fprintf(stderr, "the fonts configuration %s cannot be loaded\n", VT_FONTS_CONF);
    return 2;
  }
  const sfs::path folder = sfs::temp_directory_path() / ("bench_flowchart_redraw_" + std::to_string(::getpid()));
  const std::string flow_path = MakeCourse(folder);
  if (flow_path.empty()) {
    std::fprintf(stderr, "the course could not be made\n");
    return 2;
  }
  int status = 0;
  {
    std::string internal;
    platform::fs::FromNative(folder.string(), internal);
    MaterialCourseAccessC access(GetMaterialMan(), GetFileManager());
    if (!GetMaterialMan().SetCourseFolder(internal + "\\course.cap")) {
      std::fprintf(stderr, "the course did not open\n");
      return 2;
    }
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
    GetAppEnv().SetCourseAccess(&access);
    {
      VCoordC coord;
      DFlowChartC document;
      FlowChartControllerC view(document);
      view.AttachView(nullptr, &coord);
      if (!document.OpenFlow(flow_path)) {
        std::fprintf(stderr, "the flow did not open\n");
        return 2;
      }
      const VRect content = view.GetContentRect();
      const int height = content.bottom - content.top;
      std::printf("| place | boxes drawn | texts | view redraw ms | Cairo+Pango ms | ratio | pixels differing | load |\n");
      std::printf("| --- | ---: | ---: | ---: | ---: | ---: | ---: | --- |\n");
      const char* places[] = {"top", "middle", "end"};
      DirectDrawing direct_drawing;
      for (int place = 0; place < 3; ++place) {
        const int y = place == 0 ? 0 : place == 1 ? height / 2 : std::max(0, height - kHeight);
        coord.SetScrollPos(0, y);
        view.Paint(kWidth, kHeight);  // the index of the box places is made by a first paint
        // What the boxes draw there, recorded once through the painter.
        std::vector<Drawn> drawn;
        {
          auto bitmap = platform::gfx::Bitmap::Create(kWidth, kHeight);
          platform::gfx::Dc dc(bitmap.get());
          RecordingPainter recorder(&dc, drawn);
          const VRect area{0, 0, kWidth, kHeight};
          view.GetBoxList(0).Draw(recorder, &area);
        }
        const int boxes = view.GetBoxList(0).LastDrawn();
        const auto texts = std::count_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.kind == Drawn::kText; });
        direct_drawing.Draw(drawn);
        std::vector<double> ours, direct;
        for (int s = 0; s < samples; ++s) {
          // Turns at going first, so that neither always finds the caches the other warmed.
          for (int turn = 0; turn < 2; ++turn) {
            const bool view_now = (turn == 0) == (s % 2 == 0);
            const auto start = Clock::now();
            if (view_now) {
              view.Paint(kWidth, kHeight);
              ours.push_back(Ms(start));
            } else {
              direct_drawing.Draw(drawn);
              direct.push_back(Ms(start));
            }
          }
        }
        const double o = bench_once::Median(ours), d = bench_once::Median(direct);
        view.Paint(kWidth, kHeight);
        direct_drawing.Draw(drawn);
        const double differing = DifferingShare(*view.GetOffscreen().bitmap(), direct_drawing.surface());
        std::printf("| %s (y %d) | %d | %ld | %.3f | %.3f | %.2f | %.2f %% | %s |\n", places[place], y, boxes,
                    static_cast<long>(texts), o, d, o / d, differing, bench_once::LoadAverage().c_str());
        if (o > 1.5 * d) status = 1;
      }
      std::printf("redraw goal (at most 1.5x the direct drawing at every place): %s\n", status == 0 ? "held" : "MISSED");
    }
    GetFileManager().DiscardAll();
    GetAppEnv().SetCourseAccess(nullptr);
    GetMaterialMan().SetCourseFolder("");
  }
  std::error_code ignored;
  sfs::remove_all(folder, ignored);
  return status;
}
