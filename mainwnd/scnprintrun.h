// The screen printing's run without windows: it lays out the pages of the plan
// (mainwnd/scnprintplan.h), has each screen drawn into one off-screen bitmap and puts that bitmap,
// its frame and its caption into the page through a small page canvas. Where the pages go is an
// output: a printer job (the GUI's printout), a "print to file" document (ScnPageFileOutput here)
// or one enhanced metafile a page in a folder (ScnMetafileOutput here). Screens come from a source (the GUI opens documents; tests draw
// their own pictures), progress and the user's abort from a progress interface.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "mainwnd/scnprintplan.h"
#include "platform/fs/fs.h"
#include "platform/gfx/pagefile.h"
#include "platform/types.h"

namespace platform::gfx {
class Bitmap;
class Dc;
class Font;
}  // namespace platform::gfx

// One page being drawn, in device pixels of the output.
class ScnPageCanvasI {
 public:
  virtual ~ScnPageCanvasI() = default;
  // CP932 text on one line, vertically centred in the band, left aligned or centred, in the
  // "ＭＳ Ｐゴシック" font of `tenths` tenths of a point.
  virtual void DrawText(const VRect& band, const std::string& text, int tenths, bool centred) = 0;
  // The bitmap stretched over the rectangle; false when it cannot be drawn.
  virtual bool DrawBitmap(const VRect& rect, platform::gfx::Bitmap& bitmap) = 0;
  // A black outline just inside the rectangle.
  virtual void FrameRect(const VRect& rect) = 0;
};

// Where the pages of a run go.
class ScnPageOutputI {
 public:
  virtual ~ScnPageOutputI() = default;
  // Dots per inch of the output's device, each way.
  virtual int DpiX() = 0;
  virtual int DpiY() = 0;
  // The height of "あ" in the font of `tenths` tenths of a point, in device pixels.
  virtual int TextHeight(int tenths) = 0;
  // Starts the job; false when it cannot start.
  virtual bool StartDocument(const std::string& jobName) = 0;
  // Begins a page and returns its canvas (owned by the output until EndPage); null on failure.
  virtual ScnPageCanvasI* BeginPage() = 0;
  // Ends the page begun last; false when it could not be put out.
  virtual bool EndPage() = 0;
  // Ends the job after its last page; false on failure.
  virtual bool EndDocument() = 0;
  // Gives the job up after a stop: a page begun and not ended is dropped.
  virtual void AbortDocument() = 0;
};

// Draws screens for the run.
class ScnScreenSourceI {
 public:
  virtual ~ScnScreenSourceI() = default;
  // Draws the screen `id` into the bitmap (already white) and gives its name; false when its
  // document cannot be opened, which leaves its cell empty.
  virtual bool DrawScreen(const std::string& id, platform::gfx::Bitmap& bitmap, std::string& name) = 0;
};

// The run's progress and the user's abort.
class ScnPrintProgressI {
 public:
  virtual ~ScnPrintProgressI() = default;
  // Lets the progress window's own events through; true when the user asked to stop.
  virtual bool Aborted() = 0;
  virtual void SetText(const std::string& text) = 0;
  virtual void Step() = 0;
};

enum class ScnPrintResult { kPrinted, kAborted, kFailed };

// What a run draws besides the screens.
struct ScnPrintRunInput {
  ScnPrintOptions options;
  std::vector<ScnPrintGroup> groups;
  int bitmapWidth = 0;   // the course's screen size less the window's border
  int bitmapHeight = 0;
  std::string headerText;  // BuildHeaderText
  std::string jobName;
  // The title of a screen group; false when it cannot be had.
  std::function<bool(const std::string& groupId, std::string& title)> groupTitle;
};

// The page geometry of a run on an output: the header band (empty when none is reserved), the
// cells of a page, the caption band's height and the fonts.
struct ScnPageGeometry {
  VRect headerBand;
  std::vector<VRect> cells;
  int captionBand = 0;
  int headerTenths = 0;
  int captionTenths = 0;
};
ScnPageGeometry ComputePageGeometry(const ScnPrintRunInput& input, ScnPageOutputI& output);

// The pages of one run, drawn one at a time: a printer job asks for its pages by number, the
// metafile run goes through them in order (RunScreenPrint).
class ScnPrintRunC {
 public:
  ScnPrintRunC(ScnPrintRunInput input, ScnScreenSourceI& source, ScnPrintProgressI& progress);
  ~ScnPrintRunC();
  // Lays the pages out for the output's device and makes the screens' bitmap; false when the
  // layout gives no cells for the options or the bitmap cannot be made.
  bool Prepare(ScnPageOutputI& output);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Draws page `index` (from 0): the header and group line, then each screen drawn, framed and
  // captioned. Stops with kAborted when the progress reports an abort before a screen, with
  // kFailed when a bitmap cannot be drawn.
  ScnPrintResult DrawPage(int index, ScnPageCanvasI& canvas);

 private:
  ScnPrintRunInput input_;
  ScnScreenSourceI& source_;
  ScnPrintProgressI& progress_;
  ScnPageGeometry geometry_;
  std::vector<PlannedPage> pages_;
  std::unique_ptr<platform::gfx::Bitmap> bitmap_;
};

// Prints every page of the run on the output: begun, drawn, ended. Stops at the first failure
// (the output's job given up, pages already put out kept) or when the progress reports an abort
// before a screen.
ScnPrintResult RunScreenPrint(const ScnPrintRunInput& input, ScnPageOutputI& output, ScnScreenSourceI& source,
                              ScnPrintProgressI& progress);

// A page canvas over one of our device contexts (a printer page's Cairo context, or a bitmap in
// tests). Fonts are made for the context's resolution and kept.
class ScnDcCanvas : public ScnPageCanvasI {
 public:
  explicit ScnDcCanvas(platform::gfx::Dc& dc);
  ~ScnDcCanvas() override;
  void DrawText(const VRect& band, const std::string& text, int tenths, bool centred) override;
  bool DrawBitmap(const VRect& rect, platform::gfx::Bitmap& bitmap) override;
  void FrameRect(const VRect& rect) override;
  int TextHeight(int tenths);

 private:
  const platform::gfx::Font* FontOf(int tenths);
  platform::gfx::Dc& dc_;
  std::vector<std::pair<int, std::unique_ptr<platform::gfx::Font>>> fonts_;
};

// Pages as enhanced metafiles "p0001.emf", "p0002.emf"… in a folder (ending with "\"), each page
// fileWidth x fileHeight pixels at 96 dots per inch over a reference device of referenceWidth x
// referenceHeight pixels. Starting the job deletes the folder's earlier page files and nothing
// else; a page file that cannot be written fails its page and leaves the pages before.
class ScnMetafileOutput : public ScnPageOutputI {
 public:
  ScnMetafileOutput(std::string folder, int fileWidth, int fileHeight, int referenceWidth, int referenceHeight);
  ~ScnMetafileOutput() override;
  int DpiX() override { return 96; }
  int DpiY() override { return 96; }
  int TextHeight(int tenths) override;
  bool StartDocument(const std::string& jobName) override;
  ScnPageCanvasI* BeginPage() override;
  bool EndPage() override;
  bool EndDocument() override { return true; }
  void AbortDocument() override;
  // How many page files were written.
  int PagesWritten() const { return page_ - 1; }
  // Why the last step failed (the file system's words, naming the file or the link); empty text
  // while nothing failed.
  const platform::fs::Error& Failure() const { return failure_; }

 private:
  class Canvas;
  bool Failed();
  // The chosen folder above the page folder: the run writes and removes nothing outside it, so a
  // page folder that is a link out of it is refused, not written through.
  platform::fs::Root root_;
  platform::fs::Error failure_;
  std::string folder_;
  int width_;
  int height_;
  int referenceWidth_;
  int referenceHeight_;
  int page_ = 1;
  std::unique_ptr<Canvas> canvas_;
};

// The pages of a "print to file" destination: a document of `widthPt` x `heightPt` points at `dpi`
// dots per inch, drawn page by page on our device context and saved when the last page is done: a
// PDF or PostScript job as the one file `path`, an SVG job (SVG holds one page) as one file a page
// named by SvgPagePath. A stopped or failed job writes nothing; a file that cannot be saved fails
// the job.
class ScnPageFileOutput : public ScnPageOutputI {
 public:
  ScnPageFileOutput(std::string path, platform::gfx::PageFile::Format format, double widthPt, double heightPt, int dpi);
  ~ScnPageFileOutput() override;
  int DpiX() override { return file_.dpi(); }
  int DpiY() override { return file_.dpi(); }
  int TextHeight(int tenths) override;
  bool StartDocument(const std::string& jobName) override { return file_.ok(); }
  ScnPageCanvasI* BeginPage() override;
  bool EndPage() override;
  bool EndDocument() override;
  void AbortDocument() override;
  int width() const { return file_.width(); }
  int height() const { return file_.height(); }
  // The files the finished job wrote, in page order for SVG.
  const std::vector<std::string>& Written() const { return written_; }

 private:
  std::string path_;
  platform::gfx::PageFile file_;
  std::unique_ptr<ScnDcCanvas> canvas_;
  std::vector<std::string> written_;
};

// The output folder of a metafile run: the chosen folder (a separator added when it ends in none;
// "" for one that ends in a lead byte without its trail byte) and the course title
// reduced to one safe folder name (the course folder's name when the title gives none), created
// when missing. "" when it cannot be made.
std::string MakeMetafileFolder(const std::string& chosen, const std::string& title, const std::string& courseFolderName);
