/*
 * Carries out a planned screen print on some page output. RunScreenPrint fixes the order: Prepare
 * measures text through the output and plans the pages, StartDocument follows, then BeginPage,
 * DrawPage and EndPage for each page, and EndDocument last. DrawPage knows only the canvas
 * interface; one canvas draws on a device context, the other records a metafile. The metafile
 * output saves a file at each EndPage, while the page file output writes nothing to disk before
 * EndDocument. Texts are CP932 up to the canvas.
 */
#include "mainwnd/scnprintrun.h"

#include <utility>

#include "content/images/emfwriter.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/font.h"
#include "platform/muldiv.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using platform::gfx::COLORONCOLOR;
using platform::gfx::FW_NORMAL;
using platform::gfx::SHIFTJIS_CHARSET;
using platform::gfx::SRCCOPY;
using platform::gfx::TRANSPARENT;

namespace {

const std::string& FaceName() {
  static const std::string face = Sjis("ＭＳ Ｐゴシック");
  return face;
}

// 720 is 72 points an inch times ten. 100 tenths at 96 dpi give 13.3, so the height is -13;
// negative means character height without internal leading, as in a Windows LOGFONT. The result
// may be null.
std::unique_ptr<platform::gfx::Font> MakeFont(int tenths, int dpiY) {
  platform::gfx::LogFont log;
  log.face = FaceName();
  log.height = -MulDiv(tenths, dpiY, 720);
  log.charset = SHIFTJIS_CHARSET;
  return platform::gfx::Font::Create(log);
}

// The characters of a CP932 text, one or two bytes each.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    // A lead byte at the very end counts as one byte, so the loop always moves on and never takes
    // more than the text holds.
    const std::size_t n =
        platform::text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    out.push_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// Adds the same per-character widths that the metafile's DrawText records as advances, so measured
// and recorded widths agree.
int TextWidth(const platform::gfx::Font& font, std::string_view text) {
  int width = 0;
  for (std::string_view c : Characters(text)) width += font.CharWidth(c);
  return width;
}

VRect Inflated(const VRect& r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

}  // namespace

// ---- Page geometry and the run ------------------------------------------------------------------

ScnPageGeometry ComputePageGeometry(const ScnPrintRunInput& input, ScnPageOutputI& output) {
  // Space is taken from the page in a fixed order: margins, header band, gap, and the rest goes to
  // the cells. Example at 96 dpi with 4 screens a page, captions allowed and a header text 16
  // high: a page from 0 to 800 shrinks to 8 to 792, the band takes 8 to 32 (16 plus twice 4), and
  // the cells begin at 48.
  const ScnPrintOptions& o = input.options;
  const ScnPrintLayoutValues values = LayoutValuesFor(o.perPage);
  const int dx = output.DpiX(), dy = output.DpiY();
  ScnPageGeometry g;
  g.captionTenths = CaptionFontTenths(o.perPage, o.infoAllowed);
  g.headerTenths = HeaderFontTenths(o.infoAllowed);
  // Has to come before the bands are measured, since their heights follow from the final font
  // sizes.
  if (o.fileOutput) {
    g.captionTenths = FilePageFontTenths(g.captionTenths, o.fileWidth, o.fileHeight);
    g.headerTenths = FilePageFontTenths(g.headerTenths, o.fileWidth, o.fileHeight);
  }
  VRect page = o.page;
  if (o.infoAllowed) {
    const int mx = MulDiv(values.margin, dx, 96), my = MulDiv(values.margin, dy, 96);
    page = {page.left + mx, page.top + my, page.right - mx, page.bottom - my};
  }
  const int spacing = MulDiv(values.textSpacing, dy, 96);
  if (HeaderBandReserved(o)) {
    g.headerBand = {page.left, page.top, page.right, page.top + output.TextHeight(g.headerTenths) + 2 * spacing};
    page.top = g.headerBand.bottom + MulDiv(values.headerGap, dy, 96);
  }
  g.captionBand = output.TextHeight(g.captionTenths) + 2 * spacing;
  g.cells = LayoutCells(page, o.landscape, o.perPage, MulDiv(values.inset, dx, 96), MulDiv(values.columnGap, dx, 96),
                        g.captionBand, input.bitmapWidth, input.bitmapHeight);
  return g;
}

// The source and the progress are only referred to and must outlive the run; the input becomes the
// run's own.
ScnPrintRunC::ScnPrintRunC(ScnPrintRunInput input, ScnScreenSourceI& source, ScnPrintProgressI& progress)
    : input_(std::move(input)), source_(source), progress_(progress) {}

ScnPrintRunC::~ScnPrintRunC() = default;

bool ScnPrintRunC::Prepare(ScnPageOutputI& output) {
  geometry_ = ComputePageGeometry(input_, output);
  pages_.clear();
  // Slots from PlanPages run from 0 to perPage - 1, so this equality is what lets DrawPage index
  // the cells without a check. It also turns away layouts LayoutCells does not know.
  if (static_cast<int>(geometry_.cells.size()) != input_.options.perPage) return false;
  // One bitmap serves every screen of the run; DrawPage wipes and reuses it.
  bitmap_ = platform::gfx::Bitmap::Create(input_.bitmapWidth, input_.bitmapHeight);
  if (!bitmap_) return false;
  pages_ = PlanPages(input_.groups, input_.options.perPage, input_.options.noGroupBreak);
  return true;
}

ScnPrintResult ScnPrintRunC::DrawPage(int index, ScnPageCanvasI& canvas) {
  if (index < 0 || index >= PageCount() || !bitmap_) return ScnPrintResult::kFailed;
  const ScnPrintOptions& o = input_.options;
  const ScnPageGeometry& g = geometry_;
  const PlannedPage& page = pages_[static_cast<std::size_t>(index)];
  std::string title;
  // A title is looked up only for a page that has a group id and when a lookup was given;
  // otherwise the group line shows the id alone.
  const bool hasTitle = !page.groupId.empty() && input_.groupTitle && input_.groupTitle(page.groupId, title);
  const std::string head = input_.headerText + GroupLine(o, page.groupId, hasTitle, title, input_.headerText.empty());
  bool headDrawn = false;
  for (const PlannedCell& cell : page.cells) {
    // Asked before each screen, so a screen already begun is finished first. The page is then left
    // incomplete and the caller has to discard it.
    if (progress_.Aborted()) return ScnPrintResult::kAborted;
    progress_.SetText(cell.screenId);
    // Drawn once, and only after the first abort check has passed.
    if (!headDrawn) {
      if (!head.empty() && !g.headerBand.IsEmpty()) canvas.DrawText(g.headerBand, head, g.headerTenths, false);
      headDrawn = true;
    }
    // Without this, whatever the next screen does not paint would show the previous one.
    bitmap_->Fill(RGB(255, 255, 255));
    std::string name;
    // A screen that cannot be drawn leaves its cell blank, without frame or caption, and the run
    // goes on. A canvas that refuses the picture ends the run.
    if (source_.DrawScreen(cell.screenId, *bitmap_, name)) {
      const VRect& rect = g.cells[static_cast<std::size_t>(cell.cell)];
      if (!canvas.DrawBitmap(rect, *bitmap_)) return ScnPrintResult::kFailed;
      // Grown by one pixel so that the frame lies around the picture and covers none of it.
      canvas.FrameRect(Inflated(rect, 1));
      const std::string caption = ScreenCaption(o, cell.screenId, name);
      // A caption with only the screen code is centred; one that includes the name starts at the
      // left edge.
      if (!caption.empty())
        canvas.DrawText({rect.left, rect.bottom, rect.right, rect.bottom + g.captionBand}, caption, g.captionTenths,
                        !o.screenName);
    }
    // Counts skipped screens too, so the number of steps equals the number of planned screens.
    progress_.Step();
  }
  return ScnPrintResult::kPrinted;
}

// A failure in Prepare or StartDocument returns without AbortDocument, so an output has to clean
// up after its own failed start.
ScnPrintResult RunScreenPrint(const ScnPrintRunInput& input, ScnPageOutputI& output, ScnScreenSourceI& source,
                              ScnPrintProgressI& progress) {
  ScnPrintRunC run(input, source, progress);
  if (!run.Prepare(output)) return ScnPrintResult::kFailed;
  if (!output.StartDocument(input.jobName)) return ScnPrintResult::kFailed;
  for (int n = 0; n < run.PageCount(); ++n) {
    ScnPageCanvasI* canvas = output.BeginPage();
    const ScnPrintResult drawn = canvas ? run.DrawPage(n, *canvas) : ScnPrintResult::kFailed;
    // EndPage is called only for a fully drawn page. Any failure here discards the document, and
    // only an abort by the user keeps its own result; the rest is reported as failed.
    if (drawn != ScnPrintResult::kPrinted || !output.EndPage()) {
      output.AbortDocument();
      return drawn == ScnPrintResult::kAborted ? drawn : ScnPrintResult::kFailed;
    }
  }
  if (output.EndDocument()) return ScnPrintResult::kPrinted;
  output.AbortDocument();
  return ScnPrintResult::kFailed;
}

// ---- A canvas over our device context -----------------------------------------------------------

ScnDcCanvas::ScnDcCanvas(platform::gfx::Dc& dc) : dc_(dc) {
  // Text is drawn without a background box, so it does not blot out what lies beneath.
  dc_.SetBkMode(TRANSPARENT);
  dc_.SetTextColor(RGB(0, 0, 0));
}

// The fonts belong to this canvas while the context lives on, so it must not keep one of them
// selected.
ScnDcCanvas::~ScnDcCanvas() { dc_.SelectFont(nullptr); }

// Each size is made once and kept as long as the canvas. The returned pointer stays good when the
// list grows, because only the owning pointers move. A size that could not be made is remembered
// as null and not tried again.
const platform::gfx::Font* ScnDcCanvas::FontOf(int tenths) {
  for (const auto& [size, font] : fonts_)
    if (size == tenths) return font.get();
  fonts_.emplace_back(tenths, MakeFont(tenths, dc_.dpi_y()));
  return fonts_.back().second.get();
}

// Measures one full-width character, so the height depends on the size alone and bands can be laid
// out before any text is known.
int ScnDcCanvas::TextHeight(int tenths) {
  const platform::gfx::Font* before = dc_.SelectFont(FontOf(tenths));
  const int height = dc_.GetTextExtent(Sjis("あ")).cy;
  dc_.SelectFont(before);
  return height;
}

// The text is centred in the band's height in either case; `centred` concerns only the width. A
// text 60 wide in a band from 100 to 300 starts at 170.
void ScnDcCanvas::DrawText(const VRect& band, const std::string& text, int tenths, bool centred) {
  const platform::gfx::Font* font = FontOf(tenths);
  const platform::gfx::Font* before = dc_.SelectFont(font);
  const VSize size = dc_.GetTextExtent(text);
  const int x = centred ? band.left + (band.Width() - size.cx) / 2 : band.left;
  const int y = band.top + (band.Height() - size.cy) / 2;
  dc_.TextOut(x, y, text);
  dc_.SelectFont(before);
}

bool ScnDcCanvas::DrawBitmap(const VRect& rect, platform::gfx::Bitmap& bitmap) {
  platform::gfx::Dc source(&bitmap);
  // Leaves out surplus rows and columns when shrinking instead of blending them, as the Windows
  // mode of this name does.
  dc_.SetStretchBltMode(COLORONCOLOR);
  return dc_.StretchBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0, bitmap.width(),
                        bitmap.height(), SRCCOPY);
}

// Right and bottom are exclusive, so the far strips begin one pixel before them and the frame
// stays inside `rect`.
void ScnDcCanvas::FrameRect(const VRect& rect) {
  const COLORREF black = RGB(0, 0, 0);
  dc_.FillSolidRect({rect.left, rect.top, rect.right, rect.top + 1}, black);
  dc_.FillSolidRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, black);
  dc_.FillSolidRect({rect.left, rect.top, rect.left + 1, rect.bottom}, black);
  dc_.FillSolidRect({rect.right - 1, rect.top, rect.right, rect.bottom}, black);
}

// ---- Page files ---------------------------------------------------------------------------------

class ScnMetafileOutput::Canvas : public ScnPageCanvasI {
 public:
  // The first two values are the page size in hundredths of a millimetre, counted at 96 pixels an
  // inch: 960 pixels give 25400, which is 254 mm.
  Canvas(int width, int height, int referenceWidth, int referenceHeight)
      : writer_(MulDiv(width, 2540, 96), MulDiv(height, 2540, 96), referenceWidth, referenceHeight, width, height) {
    writer_.SetBkMode(TRANSPARENT);
    writer_.SetTextColor(RGB(0, 0, 0));
  }

  // Measures with a real font but records the text with explicit advances, so its spacing does not
  // depend on the viewer's own measuring. Without a font the text is left out.
  void DrawText(const VRect& band, const std::string& text, int tenths, bool centred) override {
    const std::unique_ptr<platform::gfx::Font> font = MakeFont(tenths, 96);
    if (!font) return;
    std::uint32_t handle = 0;
    for (const auto& [size, made] : fonts_)
      if (size == tenths) handle = made;
    if (handle == 0) {
      // Height and resolution must match those in MakeFont, or the recorded advances would belong
      // to another size. The face name is passed in UTF-8 here, not in CP932.
      handle = writer_.CreateFont(-MulDiv(tenths, 96, 720), FW_NORMAL, "ＭＳ Ｐゴシック");
      fonts_.emplace_back(tenths, handle);
    }
    writer_.SelectObject(handle);
    const int width = TextWidth(*font, text);
    const int height = font->metrics().height;
    const int x = centred ? band.left + (band.Width() - width) / 2 : band.left;
    const int y = band.top + (band.Height() - height) / 2;
    std::string utf8;
    std::vector<int> dx;
    for (std::string_view c : Characters(text)) {
      std::string piece;
      // A character with no conversion is shown as "?" but keeps its own advance, so the rest of
      // the line stays in place.
      if (!platform::text::Cp932ToUtf8(c, piece)) piece = "?";
      const std::size_t units = EmfWriter::Utf16Of(piece).size();
      // The writer takes one advance for each UTF-16 unit. The first unit carries the whole width
      // and further ones 0, so the sum remains the measured width.
      for (std::size_t i = 0; i < units; ++i) dx.push_back(i == 0 ? font->CharWidth(c) : 0);
      utf8 += piece;
    }
    writer_.TextOut(x, y, utf8, dx, {x, y, x + width, y + height});
  }

  bool DrawBitmap(const VRect& rect, platform::gfx::Bitmap& bitmap) override {
    const int w = bitmap.width(), h = bitmap.height();
    // Three bytes a pixel in the order blue, green, red, top row first and without padding between
    // rows: 3 x 2 pixels make 18 bytes.
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    std::size_t i = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const COLORREF c = bitmap.GetPixel(x, y);
        rows[i++] = static_cast<std::uint8_t>(GetBValue(c));
        rows[i++] = static_cast<std::uint8_t>(GetGValue(c));
        rows[i++] = static_cast<std::uint8_t>(GetRValue(c));
      }
    }
    writer_.StretchPicture(rect, w, h, rows);
    return true;
  }

  void FrameRect(const VRect& rect) override { writer_.FrameRect(rect); }

  std::vector<std::uint8_t> Finish() { return writer_.Finish(); }

 private:
  EmfWriter writer_;
  std::vector<std::pair<int, std::uint32_t>> fonts_;
};

ScnMetafileOutput::ScnMetafileOutput(std::string folder, int fileWidth, int fileHeight, int referenceWidth,
                                     int referenceHeight)
    : folder_(std::move(folder)),
      width_(fileWidth),
      height_(fileHeight),
      referenceWidth_(referenceWidth),
      referenceHeight_(referenceHeight) {}

ScnMetafileOutput::~ScnMetafileOutput() = default;

// Uses the same font and metric as the canvas's DrawText, so the bands fit the text placed in
// them. It gives 0 when no font can be made.
int ScnMetafileOutput::TextHeight(int tenths) {
  const std::unique_ptr<platform::gfx::Font> font = MakeFont(tenths, 96);
  return font ? font->metrics().height : 0;
}

// Has to be called straight after the failing file operation, before another one replaces the
// error. Returning false lets callers leave with one statement.
bool ScnMetafileOutput::Failed() {
  failure_ = platform::fs::LastError();
  return false;
}

bool ScnMetafileOutput::StartDocument(const std::string&) {
  failure_ = platform::fs::Error{};
  // This is the folder above `folder_`. `folder_` itself has to end with a separator, since file
  // names are simply appended to it.
  const std::string chosen = GetPathFolder(RemoveTrailingSeparator(folder_));
  if (!chosen.empty() && !root_.Open(chosen)) return Failed();
  // Only the page files of earlier runs go; whatever else the folder holds is the user's.
  std::vector<platform::fs::DirEntry> entries;
  if (!platform::fs::ListFolder(folder_ + "*.emf", entries)) return Failed();
  for (const platform::fs::DirEntry& entry : entries) {
    // Without this clearing, a shorter run would leave the higher-numbered pages of a longer one
    // beside its own.
    if (!IsPageFileName(entry.name) || entry.info.is_directory) continue;
    if (!platform::fs::RemoveFile(folder_ + entry.name)) return Failed();
  }
  page_ = 1;
  return true;
}

// The canvas stays owned here; the pointer is good until EndPage, AbortDocument or the next
// BeginPage.
ScnPageCanvasI* ScnMetafileOutput::BeginPage() {
  canvas_ = std::make_unique<Canvas>(width_, height_, referenceWidth_, referenceHeight_);
  return canvas_.get();
}

bool ScnMetafileOutput::EndPage() {
  if (!canvas_) return false;
  const std::vector<std::uint8_t> bytes = canvas_->Finish();
  canvas_.reset();
  // The canvas is already gone at this point, so a failed save cannot be repeated by calling
  // EndPage again. The page number moves on only after a successful save.
  if (!platform::fs::SaveFileAtomically(folder_ + PageFileName(page_), std::string(bytes.begin(), bytes.end())))
    return Failed();
  ++page_;
  return true;
}

// Drops only the page in progress; pages saved before it stay in the folder.
void ScnMetafileOutput::AbortDocument() { canvas_.reset(); }

ScnPageFileOutput::ScnPageFileOutput(std::string path, platform::gfx::PageFile::Format format, double widthPt,
                                     double heightPt, int dpi)
    : path_(std::move(path)), file_(format, widthPt, heightPt, dpi) {}

ScnPageFileOutput::~ScnPageFileOutput() = default;

// A short-lived canvas measures on the current page's context and draws nothing. Prepare calls
// this before the first BeginPage, so the file must already offer a page then.
int ScnPageFileOutput::TextHeight(int tenths) {
  ScnDcCanvas measure(file_.Page());
  return measure.TextHeight(tenths);
}

ScnPageCanvasI* ScnPageFileOutput::BeginPage() {
  if (!file_.ok()) return nullptr;
  canvas_ = std::make_unique<ScnDcCanvas>(file_.Page());
  return canvas_.get();
}

bool ScnPageFileOutput::EndPage() {
  // The canvas has to go first: its destructor still uses the page's context to deselect the font.
  canvas_.reset();
  return file_.EndPage();
}

// Saves either one document under the path itself or one file a page under numbered names.
// `written_` gains a path only after its save succeeded, so after a failure midway it lists the
// files that do exist.
bool ScnPageFileOutput::EndDocument() {
  written_.clear();
  std::vector<std::string> documents;
  if (!file_.Finish(documents)) return false;
  if (!file_.OneDocumentAPage()) {
    if (documents.size() != 1 || !platform::fs::SaveFileAtomically(path_, documents.front())) return false;
    written_.push_back(path_);
    return true;
  }
  for (std::size_t page = 0; page < documents.size(); ++page) {
    const std::string path = SvgPagePath(path_, static_cast<int>(page + 1));
    if (!platform::fs::SaveFileAtomically(path, documents[page])) return false;
    written_.push_back(path);
  }
  return true;
}

void ScnPageFileOutput::AbortDocument() { canvas_.reset(); }

// The result ends with a separator, as ScnMetafileOutput needs it; "" means that no folder could
// be had. "C:\out" with the title "A/B" gives "C:\out\A_B\".
std::string MakeMetafileFolder(const std::string& chosen, const std::string& title,
                               const std::string& courseFolderName) {
  // The last byte alone does not tell a separator: it may be the trail byte of "表"; a folder that
  // ends in a lone lead byte is no name a separator can follow ("" then).
  const std::string base = AddTrailingSeparator(chosen);
  if (base.empty()) return "";
  const std::string folder = base + SafeFolderName(title, courseFolderName) + "\\";
  if (!CreateFolderPath(folder, true)) return "";
  return folder;
}
