// Redrawing the screen view: a screen of 200 frames (text frames with paragraphs and pictures, as
// bench/markup_page.h writes them) is opened in the window-free screen view and drawn whole into
// its 1,280 x 1,024 backing picture, against the same frames drawn directly with Cairo and Pango
// (each frame's border and fill, its plain text laid out by Pango in its rectangle). Then a
// frame is selected and dragged one pixel: the view redraws only the area the move invalidated,
// whose size and time are set against the whole redraw.
//
//   bench_screen_view [--samples=15]
//
// Build it in a Release tree (see docs/performance.md); it exits 1 when the view's
// redraw takes more than 1.5 times the direct drawing, or the one-pixel drag more than a tenth of
// the whole redraw.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_once.h"
#include "program_text_options.h"
#include "one_screen_course.h"
#include "content/richtext/docdata.h"
#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/vcoord.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/screenupkeep.h"
#include "markup_page.h"
#include "platform/fs/fs.h"
#include "platform/gfx/font.h"
#include "platform/ui/message_ui.h"
#include "screen/framekinds.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/textframe.h"
#include "screenedit/screenviewctl.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

namespace sfs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 1024;
constexpr int kFrames = 200;

// A busy screen as a teacher builds one: the frames spread over the whole view, about two deep,
// in the sizes of text blocks and pictures on a screen.
std::string FramesPage() {
  bench_page::FrameSpread spread;
  spread.max_left = kWidth - 240;
  spread.max_top = kHeight - 160;
  spread.min_width = 80;
  spread.max_width = 240;
  spread.min_height = 20;
  spread.max_height = 160;
  spread.min_picture = 50;
  spread.max_picture_width = 200;
  spread.max_picture_height = 150;
  bench_page::Random r(11);
  std::string page =
      "<HTML>\r\n<HEAD>\r\n<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\r\n<TITLE>t"
      "</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
  for (int n = 1; n <= kFrames; ++n) {
    if (r.Below(10) < 7) {
      bench_page::TextFrame(page, r, n, spread);
    } else {
      bench_page::PictureWithMap(page, r, n, spread);
    }
  }
  return page + "</BODY>\r\n</HTML>\r\n";
}

double Ms(Clock::time_point from) { return std::chrono::duration<double, std::milli>(Clock::now() - from).count(); }

// The direct drawing: what a hand-written Cairo and Pango renderer of the same frames does.
struct DirectFrame {
  VRect rect;
  std::string text;  // UTF-8; empty for pictures
};

void DrawDirect(cairo_t* cr, const std::vector<DirectFrame>& frames) {
  cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_rectangle(cr, 0, 0, kWidth, kHeight);
  cairo_fill(cr);
  // The face the view draws the frames' text in (its default face, mapped by the fonts
  // configuration) at the text's usual size.
  PangoFontDescription* font = pango_font_description_from_string("IPAGothic 10.5");
  for (const DirectFrame& f : frames) {
    cairo_save(cr);
    cairo_rectangle(cr, f.rect.left, f.rect.top, f.rect.Width(), f.rect.Height());
    cairo_clip_preserve(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    if (!f.text.empty()) {
      PangoLayout* layout = pango_cairo_create_layout(cr);
      UseProgramTextOptions(layout);
      pango_layout_set_font_description(layout, font);
      pango_layout_set_width(layout, f.rect.Width() * PANGO_SCALE);
      pango_layout_set_text(layout, f.text.c_str(), static_cast<int>(f.text.size()));
      cairo_move_to(cr, f.rect.left, f.rect.top);
      pango_cairo_show_layout(cr, layout);
      g_object_unref(layout);
    }
    cairo_restore(cr);
  }
  pango_font_description_free(font);
}

}  // namespace

int main(int argc, char** argv) {
  bench_once::WarnUnlessRelease();
  // The fonts as the installed program has them: the Windows faces mapped to installed ones.
  if (!platform::gfx::UseFontConfigFile(VT_FONTS_CONF)) {
    std::fprintf(stderr, "the fonts configuration %s cannot be loaded\n", VT_FONTS_CONF);
    return 2;
  }
  const char* samples_arg = bench_once::Arg(argc, argv, "samples");
  const int samples = samples_arg != nullptr ? std::max(1, std::atoi(samples_arg)) : 15;

  platform::ui::RecordingMessageUi quiet;
  const sfs::path root = bench_once::MakeOneScreenCourse("bench_screen_view", quiet);
  if (root.empty()) return 2;
  bench_once::WriteFile((root / "course" / "d0000001" / "text.html").c_str(), FramesPage());

  VCoordC coords;
  coords.SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, 96, 96);
  coords.SetOrigin(0, 0);
  coords.SetScrollPos(0, 0);
  int status = 0;
  {
    DScnBaseC screen(nullptr);
    ScreenViewControllerC view(nullptr, &coords, nullptr);
    view.SetScreen(&screen);
    std::string title;
    if (!screen.CreateRoot(&view) || !screen.Open("d0000001", &view, title)) {
      std::fprintf(stderr, "the screen did not open\n");
      return 2;
    }
    screen.SetRootSize(&view, kWidth, kHeight);
    std::vector<DScnFrameC*> frames;
    screen.CollectFrames(frames);

    // The same frames for the direct drawing, their text as UTF-8.
    std::vector<DirectFrame> direct;
    for (DScnFrameC* frame : frames) {
      DirectFrame f{frame->GetRect(), {}};
      if (auto* text = dynamic_cast<DScnFrameTextC*>(frame)) {
        std::string plain;
        text->GetDocument()->GetPlainText(plain, true);
        gchar* utf8 = g_convert(plain.data(), static_cast<gssize>(plain.size()), "UTF-8", "CP932", nullptr, nullptr, nullptr);
        if (utf8 != nullptr) f.text = utf8;
        g_free(utf8);
      }
      direct.push_back(std::move(f));
    }

    std::vector<double> view_ms, direct_ms, drag_ms;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    view.Paint(kWidth, kHeight);  // the backing picture is made once
    DrawDirect(cr, direct);
    for (int s = 0; s < samples; ++s) {
      view.InvalidateView(true);
      auto start = Clock::now();
      view.Paint(kWidth, kHeight);
      view_ms.push_back(Ms(start));
      start = Clock::now();
      DrawDirect(cr, direct);
      cairo_surface_flush(surface);
      direct_ms.push_back(Ms(start));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);

    // A one-pixel drag of the last frame (on top), from its middle.
    DScnFrameC* dragged = frames.back();
    const VRect r = dragged->GetRect();
    VPoint at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    view.OnLButtonDown(0, at);
    view.OnLButtonUp(0, at);
    view.Paint(kWidth, kHeight);
    long long painted = 0;
    for (int s = 0; s < samples; ++s) {
      view.OnLButtonDown(kScreenInputAlt, at);
      view.OnMouseMove(kScreenInputAlt, VPoint{at.x + 1, at.y});
      view.OnLButtonUp(kScreenInputAlt, VPoint{at.x + 1, at.y});
      ++at.x;
      const auto start = Clock::now();
      view.Paint(kWidth, kHeight);
      drag_ms.push_back(Ms(start));
      const VRect area = view.GetLastPaintedArea();
      painted = static_cast<long long>(area.Width()) * area.Height();
    }
    const double v = bench_once::Median(view_ms);
    const double d = bench_once::Median(direct_ms);
    const double g = bench_once::Median(drag_ms);
    std::printf("| frames | view redraw ms | Cairo+Pango ms | ratio | 1-px drag ms | drag / redraw | drag area px | load |\n");
    std::printf("| ---: | ---: | ---: | ---: | ---: | ---: | ---: | --- |\n");
    std::printf("| %zu | %.2f | %.2f | %.2f | %.2f | %.3f | %lld of %d | %s |\n", frames.size(), v, d, v / d, g,
                g / v, painted, kWidth * kHeight, bench_once::LoadAverage().c_str());
    const bool redraw_held = v <= 1.5 * d, drag_held = g <= 0.1 * v;
    std::printf("redraw goal (at most 1.5x): %s; drag goal (at most 0.1x): %s\n", redraw_held ? "held" : "MISSED",
                drag_held ? "held" : "MISSED");
    status = redraw_held && drag_held ? 0 : 1;
    view.ResetEditState();
    screen.ReleaseObjects(false);
    screen.ClearRoot();
  }
  GetMaterialMan().SetCourseFolder("");
  platform::ui::SetMessageUi(nullptr);
  sfs::remove_all(root);
  return status;
}
