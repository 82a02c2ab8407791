/*
 * Implements the drawing frame: vector shapes kept in a drawing file, with a PNG rendered from
 * them for the page to show. A frame is made either from a file path or from a clipboard record,
 * and both ways attach the drawing to the layout first and turn on change messages last. The
 * canvas bitmap may be larger than the canvas size in use, so painting and writing cut to the
 * stored width and height. Writing the page saves the shapes, repaints the canvas, writes the PNG
 * and only then builds the markup. Records and undo snapshots are big-endian bytes whose field
 * order the writing and reading methods must share.
 */
#include "screen/illustframe.h"

#include <algorithm>

#include "content/images/dib_image.h"
#include "content/images/png_glue.h"
#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/css_decl.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/text/cp932.h"
#include "screen/framehints.h"
#include "screen/illustlayout.h"
#include "screen/scnframeman.h"
#include "screen/scnview.h"

namespace {

// A canvas grows by this much beyond the size asked for on each side that was too small, so that
// dragging a frame larger does not make a new bitmap for every step.
constexpr int kCanvasGrowth = 64;

std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

void AddInt(ByteArrayC& bytes, int value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

// The value of a media element's attribute is quoted only when the page reader needs it quoted.
void SetMediaAttribute(MLManagerC* ml, TAG_NODE* node, const std::string& name, const std::string& value) {
  ml->SetAttribute(node, name, 1, value, HasCssSpecialChar(value) ? 1 : 0);
}

// The drawing file and the picture of a hint's path: its folder and title with ".ils", and with
// ".png" unless the path already ends in ".png" of any case, which keeps its spelling on disk.
void FilesOfHintPath(const std::string& path, std::string& png, std::string& drawing) {
  // "pic.PNG" gives "pic.PNG" and "pic.ils"; "pic.ils" or a bare "pic" gives "pic.png" and
  // "pic.ils".
  std::string drive, folder, title, extension;
  SplitPath(path, &drive, &folder, &title, &extension);
  const std::string stem = drive + folder + title;
  drawing = stem + ".ils";
  png = EqualsNoCaseMb(extension, ".png") ? path : stem + ".png";
}

}  // namespace

// ---- The record body ------------------------------------------------------------------------------

void WriteIllustFrameBody(ByteArrayC& bytes, int canvas_width, int canvas_height, int border, int image_option,
                          const DIllustCoreC& drawing) {
  // Three four-byte numbers and one option byte make 13 bytes before the shapes. The shapes carry
  // no length of their own here, so they must stay last: ReadIllustFrameBody takes everything
  // after the option byte as shapes.
  AddInt(bytes, canvas_width);
  AddInt(bytes, canvas_height);
  AddInt(bytes, border);
  bytes.AddBigEndian(1, image_option != 0 ? 1u : 0u);
  ByteArrayC shapes;
  drawing.SaveToBytes(shapes);
  bytes.Append(shapes);
}

bool ReadIllustFrameBody(std::int64_t& cursor, const ByteArrayC& bytes, CLIP_HINT_ILLUST& hint) {
  // Emptied first, so that a record without shapes, or one that is refused, leaves no earlier
  // drawing in the hint.
  hint.drawing.RemoveAll();
  if (cursor < 0 || cursor >= bytes.GetSize()) return false;
  hint.canvasWidth = std::max(0, ReadInt(cursor, bytes));
  hint.canvasHeight = std::max(0, ReadInt(cursor, bytes));
  hint.border = ReadInt(cursor, bytes);
  std::uint32_t option = 0;
  // The check for a body that is too short: one ending before its 13th byte is refused here. The
  // sizes and border of the hint have been overwritten by then, so a caller must not use them
  // after false.
  if (!bytes.GetBigEndian(1, cursor, option)) return false;
  hint.imageOption = option != 0 ? 1 : 0;
  // A body that ends right after the option byte is valid and stands for a drawing without stored
  // shapes.
  if (cursor < bytes.GetSize()) {
    hint.drawing = ByteArrayC(bytes.GetData() + cursor, static_cast<std::size_t>(bytes.GetSize() - cursor));
    cursor = bytes.GetSize();
  }
  return true;
}

// ---- Construction ---------------------------------------------------------------------------------

DScnFrameIllustC::DScnFrameIllustC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_ILLUST* hint)
    : DScnFrameC(parent, hint) {
  // The layout must be set before AttachDrawing, which passes GetLayout() on to the drawing.
  SetLayout(std::make_unique<DScnLayoutIllustC>(view, this, GetCoordinates()));
  AttachDrawing(view);
  if (hint == nullptr) {
    NotifyView(view);
    return;
  }
  std::string png, drawing;
  FilesOfHintPath(hint->file, png, drawing);
  SetFiles(png, drawing);
  // Either file may be missing. Without the drawing file the frame starts with no shapes; without
  // a readable PNG the canvas size and back colour keep their initial values.
  if (FileExists(drawing)) drawing_.Load();
  PngDib picture;
  if (FileExists(png) && ReadPngToDIB(png, picture)) {
    // Only the size is taken from the PNG, not its pixels: the bitmap is made later by GetBitmap
    // or RenderBitmap and painted from the shapes.
    canvas_width_ = std::max(0, picture.size.cx);
    canvas_height_ = std::max(0, picture.size.cy);
    SetBackColor(picture.transparent, picture.background);
  }
  border_ = hint->border;
  NotifyView(view);
}

DScnFrameIllustC::DScnFrameIllustC(VScreenC* view, DScnFrameManC* parent, CLIP_HINT_ILLUST* hint)
    : DScnFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutIllustC>(view, this, GetCoordinates()));
  AttachDrawing(view);
  if (hint == nullptr) {
    NotifyView(view);
    return;
  }
  // A pasted drawing gets file names of its own, so that saving it does not write over the files
  // of the frame it was copied from. When no base name can be had, the frame stays without files,
  // size and shapes.
  const std::string base = GetAppEnv().NewObjectFileBase(GetScreenName());
  if (base.empty()) {
    NotifyView(view);
    return;
  }
  canvas_width_ = std::max(0, hint->canvasWidth);
  canvas_height_ = std::max(0, hint->canvasHeight);
  image_option_ = hint->imageOption != 0 ? 1 : 0;
  SetFiles(base + ".png", base + ".ils");
  std::int64_t cursor = 0;
  // The shapes come from the hint's bytes, not from disk. Nothing is written under the new names
  // until WriteHtml runs.
  drawing_.LoadFromBytes(cursor, hint->drawing);
  border_ = hint->border;
  NotifyView(view);
}

DScnFrameIllustC::~DScnFrameIllustC() {
  DeleteTempImage();
  canvas_.reset();
  // The layout goes with the base; its shapes, owned by the drawing, leave the view first. A
  // frame going away changes nothing the view must hear of.
  drawing_.SetNotify(nullptr, 0);
  drawing_.ClearAll();
}

void DScnFrameIllustC::AttachDrawing(VScreenC* view) {
  // Gives the shapes their layout, view and coordinate level. Has to run before shapes are loaded,
  // as both constructors do.
  drawing_.SetContext(GetLayout(), view, GetCoordinates());
}

void DScnFrameIllustC::NotifyView(VScreenC* view) {
  // From here on the view hears of every change, when it takes the program's messages; what the
  // frame did while it was built is no change.
  drawing_.SetNotify(dynamic_cast<MessageTargetI*>(view), UM_DRAWING_CHANGED);
}

void DScnFrameIllustC::SetFiles(const std::string& png, const std::string& drawing) {
  image_file_ = png;
  drawing_.SetPath(drawing);
}

// ---- Names ----------------------------------------------------------------------------------------

std::string DScnFrameIllustC::GetDisplayName() const {
  const std::string word = platform::text::Sjis("描画");
  if (GetParentList() == nullptr) return word;
  // Positions count from 0 and names from 1: the first drawing frame in the list is shown with the
  // number 1.
  return word + " " + std::to_string(GetParentList()->GetSameKindPosition(this) + 1);
}

std::string DScnFrameIllustC::GetObjectName() const {
  // Dots and blanks are dropped and the rest is lowered, so the file name "My Pic.png" becomes
  // "mypicpng". WriteHtml uses this name as the element's ID when the frame is in no list.
  const std::string name = GetPathFileName(image_file_, true);
  std::string kept;
  for (std::size_t i = 0; i < name.size();) {
    // Steps by whole characters, so a double-byte one is copied in one piece. The limit keeps a
    // lead byte at the very end from reaching past the string.
    const std::size_t size = std::min<std::size_t>(CharSizeAt(name, i), name.size() - i);
    if (size == 1 && (name[i] == '.' || name[i] == ' ')) {
      ++i;
      continue;
    }
    kept.append(name, i, size);
    i += size;
  }
  return ToLowerMb(kept);
}

// ---- Size and canvas ------------------------------------------------------------------------------

void DScnFrameIllustC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  // The base changes the rectangle first; the canvas then follows the rectangle that resulted, not
  // the amounts asked for. SetSize and SetRect work the same way.
  DScnFrameC::ResizeBy(view, left, top, right, bottom);
  RenderBitmap(view, GetRect().Width(), GetRect().Height());
}

void DScnFrameIllustC::SetSize(VScreenC* view, int width, int height) {
  DScnFrameC::SetSize(view, width, height);
  RenderBitmap(view, GetRect().Width(), GetRect().Height());
}

void DScnFrameIllustC::SetRect(VScreenC* view, int left, int top, int right, int bottom) {
  DScnFrameC::SetRect(view, left, top, right, bottom);
  RenderBitmap(view, GetRect().Width(), GetRect().Height());
}

VSize DScnFrameIllustC::GetBitmapSize() const {
  // The real bitmap size, spare margin included. It can exceed the size that GetBitmap reports.
  return canvas_ ? VSize{canvas_->width(), canvas_->height()} : VSize{0, 0};
}

platform::gfx::Bitmap* DScnFrameIllustC::GetBitmap(VSize* size) {
  // Reports the part of the canvas in use, which may be smaller than the returned bitmap. The
  // result is null when no bitmap could be made, so callers have to check it.
  if (size != nullptr) *size = {canvas_width_, canvas_height_};
  if (!canvas_) {
    canvas_ = platform::gfx::Bitmap::Create(canvas_width_, canvas_height_);
    if (canvas_) canvas_->Fill(0xFFFFFF);
  }
  return canvas_.get();
}

// The canvas is an image surface of our own, so it needs no view to be compatible with: the
// canvas follows the frame's size whether or not a view is editing it.
void DScnFrameIllustC::RenderBitmap(VScreenC* /*view*/, int width, int height) {
  // An empty size changes nothing: the last canvas and its stored size remain.
  if (width <= 0 || height <= 0) return;
  if (!canvas_) {
    canvas_ = platform::gfx::Bitmap::Create(width, height);
    if (canvas_) canvas_->Fill(0xFFFFFF);
  } else if (canvas_->width() < width || canvas_->height() < height) {
    // Each side grows only if it is too small. A 100 x 80 bitmap asked for 120 x 60 becomes 184 x
    // 80, and later widths up to 184 need no new bitmap.
    const int new_width = canvas_->width() < width ? width + kCanvasGrowth : canvas_->width();
    const int new_height = canvas_->height() < height ? height + kCanvasGrowth : canvas_->height();
    std::unique_ptr<platform::gfx::Bitmap> grown = platform::gfx::Bitmap::Create(new_width, new_height);
    if (grown) {
      grown->Fill(0xFFFFFF);
      platform::gfx::Dc target(grown.get());
      platform::gfx::Dc source(canvas_.get());
      // Keeps the old picture at the top left; the area gained stays white until Redraw paints it.
      target.BitBlt(0, 0, canvas_->width(), canvas_->height(), &source, 0, 0, platform::gfx::SRCCOPY);
      canvas_ = std::move(grown);
    }
  }
  // The stored size follows the request in both directions, while the bitmap itself never shrinks
  // here.
  canvas_width_ = std::max(0, width);
  canvas_height_ = std::max(0, height);
}

void DScnFrameIllustC::Redraw() {
  // A frame without area or a canvas without size is left unpainted, and the bitmap keeps what it
  // held.
  if (GetRect().Width() == 0 || GetRect().Height() == 0) return;
  if (canvas_width_ <= 0 || canvas_height_ <= 0) return;
  platform::gfx::Bitmap* bitmap = GetBitmap();
  if (bitmap == nullptr) return;
  platform::gfx::Dc dc(bitmap);
  // Keeps shapes that reach beyond the canvas from painting into the spare margin of the bitmap.
  dc.IntersectClipRect(0, 0, canvas_width_, canvas_height_);
  dc.FillSolidRect({0, 0, canvas_width_, canvas_height_}, GetBackColor());
  // The picture is the drawing at 96 dpi and 100 per cent, whatever the view's zoom: a copy of
  // the shapes on a coordinate level of its own paints it.
  VCoordC file_level;
  // Declared before the copy, which holds its address, so that it is destroyed after it.
  DIllustCoreC copy;
  copy.SetContext(nullptr, nullptr, &file_level);
  ByteArrayC shapes;
  // Copying through bytes leaves the real drawing's layout, view and zoom untouched. The copy has
  // neither layout nor view.
  drawing_.SaveToBytes(shapes);
  std::int64_t cursor = 0;
  copy.LoadFromBytes(cursor, shapes);
  copy.DrawAll(&dc);
}

bool DScnFrameIllustC::WritePngTo(const std::string& path) {
  // Writes what the canvas holds and does not paint: without an earlier Redraw the file would show
  // an old picture. False when no canvas has been made yet.
  if (path.empty() || !canvas_ || canvas_width_ <= 0 || canvas_height_ <= 0) return false;
  // Cuts out the part in use. With a 184 x 80 bitmap and a canvas of 120 x 60, the file gets 120 x
  // 60 pixels and none of the spare margin.
  std::unique_ptr<platform::gfx::Bitmap> corner = platform::gfx::Bitmap::Create(canvas_width_, canvas_height_);
  if (!corner) return false;
  {
    // Both contexts end with this block, before the bitmap's pixels are read for the DIB.
    platform::gfx::Dc target(corner.get());
    platform::gfx::Dc source(canvas_.get());
    target.BitBlt(0, 0, canvas_width_, canvas_height_, &source, 0, 0, platform::gfx::SRCCOPY);
  }
  DibBytes dib;
  if (!DibFromBitmap(dib, *corner, 32)) return false;
  PngWriteParams params;
  params.path = path;
  params.dib = dib;
  // The frame's back colour, the one Redraw fills with, becomes the transparent colour when the
  // flag is set.
  params.transparent = GetBackColorFlag();
  params.transparentColor = GetBackColor();
  params.interlace = image_option_;
  params.indexed = 1;
  params.reserved = 0;
  return WritePngFromDIB(params);
}

bool DScnFrameIllustC::WritePng() { return WritePngTo(image_file_); }

std::string DScnFrameIllustC::WriteTempImage(bool rewrite) {
  // The first call looks for a free name beside the picture, "pic_1.png", then "pic_2.png" and so
  // on up to 9999, and writes the file whatever `rewrite` says. Later calls keep that name and
  // paint and write again only when `rewrite` is set. An empty string means that no name was free
  // or the writing failed.
  if (temp_image_file_.empty()) {
    std::string drive, folder, title, extension;
    SplitPath(image_file_, &drive, &folder, &title, &extension);
    for (int n = 1; n <= 9999; ++n) {
      const std::string candidate = drive + folder + title + "_" + std::to_string(n) + extension;
      if (!FileExists(candidate)) {
        temp_image_file_ = candidate;
        break;
      }
    }
    if (temp_image_file_.empty()) return std::string();
  } else if (!rewrite) {
    return temp_image_file_;
  }
  Redraw();
  if (!WritePngTo(temp_image_file_)) return std::string();
  return temp_image_file_;
}

void DScnFrameIllustC::DeleteTempImage() {
  if (temp_image_file_.empty()) return;
  platform::fs::RemoveFile(temp_image_file_);
  // Forgetting the name makes the next WriteTempImage search for a free one again. It also makes a
  // second call of this method do nothing, as the destructor may need.
  temp_image_file_.clear();
}

// ---- The page -------------------------------------------------------------------------------------

bool DScnFrameIllustC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* element = GetElement();
  // Without a page or an element nothing is touched, neither the files nor the page.
  if (page == nullptr || element == nullptr) return false;
  // Both files first: a page that names a picture that was not written would show nothing.
  if (!drawing_.Save(canvas_width_, canvas_height_)) return false;
  // WritePng stores the canvas as it is, so the shapes must be painted first.
  Redraw();
  if (!WritePng()) return false;

  MLManagerC* ml = page->GetML();
  // From here on the page changes. The steps above can still fail and return with the page as it
  // was.
  ClearPageDiv(page);
  // The list makes the ID unique among its frames; the same ID also goes to the click areas below.
  const std::string id = GetParentList() != nullptr ? GetParentList()->GetUniqueObjectName(this) : GetObjectName();
  ml->SetAttribute(element, "ID", 1, id, 0);
  // Frame rectangles are pixels at 100 per cent: the page takes them as they are, whatever the
  // view's zoom.
  PlacePageDiv(page, element, {.units = PageUnits::kAsStored});

  TAG_NODE* image = ml->InsertTag(element, "IMG", -1, 0);
  // Only the file name goes into the page, without the folder.
  SetMediaAttribute(ml, image, "SRC", GetPathFileName(image_file_, true));
  // The canvas size, which is also the size of the PNG just written, so the picture is not scaled:
  // 320 gives "320px".
  SetMediaAttribute(ml, image, "WIDTH", std::to_string(canvas_width_) + "px");
  SetMediaAttribute(ml, image, "HEIGHT", std::to_string(canvas_height_) + "px");
  SetMediaAttribute(ml, image, "border", std::to_string(border_));
  WriteClickAreas(page, image, id, canvas_width_, canvas_height_);
  return DScnFrameC::WriteHtml(page);
}

// ---- Records and undo -----------------------------------------------------------------------------

void DScnFrameIllustC::WriteFrameRecord(ByteArrayC& bytes) const {
  ByteArrayC block;
  WriteFrameBytes(block);
  WriteIllustFrameBody(block, canvas_width_, canvas_height_, border_, image_option_, drawing_);
  bytes.RemoveAll();
  // The length counts itself and the kind, four bytes each: a block of 100 bytes is stored with
  // the length 108. Earlier contents of `bytes` are replaced.
  AddInt(bytes, static_cast<int>(8 + block.GetSize()));
  AddInt(bytes, kFrameDrawing);
  bytes.Append(block);
}

void DScnFrameIllustC::SaveState(int aspect, ByteArrayC& bytes) const {
  // Each case fixes a byte layout that RestoreState reads back for the same aspect, so the two
  // must be changed together. Aspects without a part of their own are left to the base.
  switch (aspect) {
    case kUndoContent: {
      ByteArrayC shapes;
      drawing_.SaveToBytes(shapes);
      bytes.Append(shapes);
      return;
    }
    case kUndoClickAreas:
      DScnFrameC::SaveState(aspect, bytes);
      // Must stay the last four bytes, because RestoreState finds the border by counting back from
      // the end. The click areas before it can then have any length.
      AddInt(bytes, border_);
      return;
    case kUndoProperties: {
      DScnFrameC::SaveState(aspect, bytes);
      AddRectBytes(bytes, GetRect());
      bytes.AddBigEndian(1, GetBackColorFlag() != 0 ? 1u : 0u);
      AddInt(bytes, static_cast<int>(GetBackColor()));
      return;
    }
    case kUndoPosition:
      DScnFrameC::SaveState(aspect, bytes);
      // The canvas size follows the base's position bytes, and RestoreState expects it at offset
      // 16.
      AddInt(bytes, canvas_width_);
      AddInt(bytes, canvas_height_);
      return;
    default:
      DScnFrameC::SaveState(aspect, bytes);
      return;
  }
}

int DScnFrameIllustC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  std::int64_t cursor = 0;
  int result = 1;
  switch (aspect) {
    case kUndoContent:
      // Bytes that cannot be loaded leave an empty drawing, not a partly restored one.
      if (!drawing_.LoadFromBytes(cursor, bytes)) drawing_.ClearAll();
      MarkScreenModified();
      break;
    case kUndoClickAreas: {
      // The border is the snapshot's last four bytes, after the click areas.
      result = DScnFrameC::RestoreState(view, aspect, bytes);
      std::int64_t at = std::max<std::int64_t>(0, bytes.GetSize() - 4);
      // A snapshot of fewer than four bytes holds no border, and the present one is kept.
      if (bytes.GetSize() >= 4) border_ = ReadInt(at, bytes);
      break;
    }
    case kUndoProperties: {
      const VRect rect = ReadRectBytes(cursor, bytes);
      std::uint32_t flag = 0;
      bytes.GetBigEndian(1, cursor, flag);
      const std::int32_t colour = ReadInt(cursor, bytes);
      // Goes through this class's SetRect, so the canvas takes the restored size as well.
      SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
      SetBackColor(flag != 0 ? 1 : 0, static_cast<COLORREF>(colour));
      MarkScreenModified();
      break;
    }
    case kUndoPosition: {
      DScnFrameC::RestoreState(view, aspect, bytes);
      // The base's part of the snapshot takes the first 16 bytes; the canvas width and height are
      // the eight bytes after it. They are applied after the base has restored the position, so
      // the stored canvas size wins over one derived from the rectangle.
      cursor = 16;
      const std::int32_t width = ReadInt(cursor, bytes);
      const std::int32_t height = ReadInt(cursor, bytes);
      RenderBitmap(view, width, height);
      break;
    }
    default:
      // Leaves at once, without the outline update below, which is for the aspects handled here.
      return DScnFrameC::RestoreState(view, aspect, bytes);
  }
  // Runs after the state is back, so that the outline is made from the restored frame. Without a
  // view there is none to update.
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return result;
}

// ---- Registration ---------------------------------------------------------------------------------

void RegisterDrawingFrameKind() {
  // The frame list calls this maker for each drawing hint. The hint's clipboard flag chooses the
  // constructor: a pasted record or a file path.
  DScnFrameManC::SetKindMaker(kFrameDrawing, [](VScreenC* view, DScnFrameManC* list,
                                                 FRAME_HINT_BASE* hint) -> std::unique_ptr<DScnFrameC> {
    // Null tells the list that no frame was made: for a missing hint, one of another kind, or one
    // whose real type does not match its clipboard flag.
    if (hint == nullptr || hint->kind != kFrameDrawing) return nullptr;
    if (hint->fromClipboard != 0) {
      auto* clip = dynamic_cast<CLIP_HINT_ILLUST*>(hint);
      if (clip == nullptr) return nullptr;
      return std::make_unique<DScnFrameIllustC>(view, list, clip);
    }
    auto* made = dynamic_cast<FRAME_HINT_ILLUST*>(hint);
    if (made == nullptr) return nullptr;
    return std::make_unique<DScnFrameIllustC>(view, list, made);
  });
}
