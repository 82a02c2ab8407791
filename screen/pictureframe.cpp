/*
 * Keeps a picture on a screen in step with its page element, its undo bytes and its stored record.
 * A DScnFrameBmpC is filled from a clipboard or creation hint; WriteHtml then puts its tag into
 * the page, and SaveState and RestoreState carry it through undo. The media base class holds the
 * file name, the drawn size and the author's own tag and attributes; an empty tagName_ means that
 * the standard attributes are generated instead. BuildImgAttributes makes that standard list both
 * for writing and for deciding whether attributes read from a page differ from it.
 * RegisterPictureFrameKind ties the class to its kind number in the frame list.
 */
#include "screen/pictureframe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "content/images/dib_image.h"
#include "content/images/png_glue.h"
#include "content/images/picture_size.h"
#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "markup/css_decl.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "screen/medialayout.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "storage/materialman.h"

namespace {

using platform::text::Sjis;

// The colour a metafile is rendered on, made transparent in the page.
constexpr COLORREF kMetafileKeyColor = 0x808000;

// The value starts at 0, so a read that delivers nothing gives 0 and not an undefined number.
std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

std::string ReadText(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::string text;
  bytes.GetString(cursor, text);
  return text;
}

// Negative values go out as their unsigned 32-bit pattern (-1 as FF FF FF FF), which ReadInt turns
// back into the same number.
void AddInt(ByteArrayC& bytes, int value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

// |a - b| without overflow, at most INT_MAX: rectangles come back from undo bytes as they were
// stored, whatever they hold.
int AbsDifference(int a, int b) {
  // The subtraction is done in 64 bits: 2147483647 - (-1) is 2147483648, which an int cannot hold
  // and which is then capped to 2147483647.
  const std::int64_t d = static_cast<std::int64_t>(a) - b;
  const std::int64_t magnitude = d < 0 ? -d : d;
  return magnitude > INT32_MAX ? INT32_MAX : static_cast<int>(magnitude);
}

// True when the path's last three characters are `ending` (case aside).
bool EndsWith3(const std::string& path, const char* ending) {
  // The length test keeps size() - 3 from wrapping on short paths. The dot is not looked at, so
  // "xpng" matches "png" as well; BuildFromCreationHint tests for the dot itself.
  return path.size() >= 3 && EqualsNoCaseMb(path.substr(path.size() - 3), ending);
}

// `ending` has no dot: "fig.emf" with "png" gives "fig.png". A path shorter than three characters,
// such as an empty chosen name, comes back unchanged.
std::string ReplaceLast3(const std::string& path, const char* ending) {
  return path.size() >= 3 ? path.substr(0, path.size() - 3) + ending : path;
}

// The first match wins. The result points into `list`, so it must not be used after the list
// changes; null means there is no such name.
const ATTR_PAIR* FindAttributeNoCase(const std::vector<ATTR_PAIR>& list, const char* name) {
  for (const ATTR_PAIR& pair : list) {
    if (EqualsNoCaseMb(pair.name, name)) return &pair;
  }
  return nullptr;
}

}  // namespace

// ---- Shared rules ---------------------------------------------------------------------------------

std::string MakeMediaReference(const std::string& file, const std::string& screen_id, MediaReferenceForm form) {
  // The cuts below count on the course path ending with its separator. With course "C:\c\" (5
  // characters) and screen "s1", the file "C:\c\s1\a.png" is cut at 5 + 2 + 1 = 8 and gives
  // "a.png"; "C:\c\s2\b.png" is cut at 5 and gives "../s2/b.png".
  if (file.empty()) return std::string();
  if (IsUrl(file)) return file;
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  int where = ClassifyCoursePath(GetPathFolder(file), screen_id);
  // Without a screen every place below the course counts as "inside"; no page lives there.
  if (where == 2 && screen_id.empty()) where = 3;
  switch (where) {
    case 2: {
      const std::string relative = file.substr(course.size() + screen_id.size() + 1);
      // The picture form keeps the backslashes of a path below the screen's own folder, while
      // references elsewhere in the course get slashes in both forms.
      return form == MediaReferenceForm::kPicture ? relative : BackslashToSlash(relative);
    }
    case 0:
    case 1:
    case 3:
      // Another screen's folder too: the page keeps its reference when it is read and saved again.
      return BackslashToSlash("..\\" + file.substr(course.size()));
    default:
      // A file outside the course has no relative path. An empty result tells picture callers so,
      // and TakeClipboardAttributes then leaves SRC alone; the other form falls back to the bare
      // file name.
      return form == MediaReferenceForm::kPicture ? std::string() : GetPathFileName(file, true);
  }
}

// has_value is set even for an empty value, unlike in WriteOwnAttributes, where an empty value is
// written as a name alone.
ATTR_PAIR MakeMediaAttribute(const std::string& name, const std::string& value) {
  ATTR_PAIR pair;
  pair.name = name;
  pair.has_value = 1;
  pair.value = value;
  pair.quoted = HasCssSpecialChar(value) ? 1 : 0;
  return pair;
}

// Builds the name from which the page element's ID is made: "My Pic.1.PNG" becomes "mypic1png".
// The loop steps by whole characters, so a double-byte character is copied in one piece.
std::string MediaObjectName(const std::string& file) {
  const std::string name = GetPathFileName(file, true);
  std::string kept;
  for (std::size_t i = 0; i < name.size();) {
    const int size = CharSizeAt(name, i);
    if (!(size == 1 && (name[i] == '.' || name[i] == ' '))) kept.append(name, i, static_cast<std::size_t>(size));
    i += static_cast<std::size_t>(size);
  }
  return ToLowerMb(kept);
}

void CopyStringPairList(std::vector<STRING_PAIR>& target, const std::vector<STRING_PAIR>& source) {
  if (&target == &source) return;
  target = source;
}

// Compares the number of attributes and their names, not their values: a changed WIDTH alone does
// not count as the author's own, but an added ALT does. An empty list means there is nothing to
// keep.
bool HasOwnMediaAttributes(const std::vector<ATTR_PAIR>& attributes, const std::vector<ATTR_PAIR>& standard) {
  if (attributes.empty()) return false;
  if (attributes.size() != standard.size()) return true;
  for (const ATTR_PAIR& pair : attributes) {
    if (FindAttributeNoCase(standard, pair.name.c_str()) == nullptr) return true;
  }
  return false;
}

// ---- DScnMediaFrameC --------------------------------------------------------------------------------

void DScnMediaFrameC::TrackSize() {
  // Absolute differences keep the size from going negative when the rectangle's edges are swapped.
  const VRect r = GetRect();
  imgWidth_ = AbsDifference(r.right, r.left);
  imgHeight_ = AbsDifference(r.bottom, r.top);
}

void DScnMediaFrameC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  // The base class has to move the rectangle first, because TrackSize reads the result back
  // through GetRect().
  DScnFrameC::ResizeBy(view, left, top, right, bottom);
  TrackSize();
}

void DScnMediaFrameC::SetSize(VScreenC* view, int width, int height) {
  DScnFrameC::SetSize(view, width, height);
  imgWidth_ = AbsDifference(width, 0);
  imgHeight_ = AbsDifference(height, 0);
}

void DScnMediaFrameC::SetRect(VScreenC* view, int left, int top, int right, int bottom) {
  DScnFrameC::SetRect(view, left, top, right, bottom);
  imgWidth_ = AbsDifference(right, left);
  imgHeight_ = AbsDifference(bottom, top);
}

std::string DScnMediaFrameC::GetObjectName() const { return MediaObjectName(fileName_); }

void DScnMediaFrameC::GetTagAttributes(std::string& tag_name, std::vector<STRING_PAIR>& attributes) const {
  tag_name = tagName_;
  CopyStringPairList(attributes, tagAttributes_);
}

void DScnMediaFrameC::SetTagAttributes(const std::string& tag_name, const std::vector<STRING_PAIR>& attributes) {
  // An empty tag name switches the frame back to the generated standard tag when it is next
  // written.
  tagName_ = tag_name;
  CopyStringPairList(tagAttributes_, attributes);
  MarkScreenModified();
}

void DScnMediaFrameC::AddOriginalName(std::vector<ATTR_PAIR>& attributes) const {
  // ORG is added when the chosen name differs from the file's present name by more than case, so
  // that the page does not lose it.
  if (!chosenName_.empty() && !EqualsNoCaseMb(chosenName_, GetPathFileName(fileName_, true))) {
    attributes.push_back(MakeMediaAttribute("ORG", chosenName_));
  }
}

TAG_NODE* PrepareMediaElement(DScnFrameC& frame, DHtmlObjC* page) {
  // Common start for writing a media frame: the frame's element is cleared, then named and placed.
  // Null means there is no element to write into, and the caller must cope with that. Within a
  // list the ID is made unique; a frame without a list uses its plain object name.
  TAG_NODE* element = frame.ClearPageDiv(page);
  if (element == nullptr) return nullptr;
  const std::string id =
      frame.GetParentList() != nullptr ? frame.GetParentList()->GetUniqueObjectName(&frame) : frame.GetObjectName();
  page->GetML()->SetAttribute(element, "ID", 1, id, 0);
  frame.PlacePageDiv(page, element, {.units = DScnFrameC::PageUnits::kOwnLevel});
  return element;
}

void DScnMediaFrameC::WriteOwnAttributes(DHtmlObjC* page, TAG_NODE* element,
                                         const std::vector<ATTR_PAIR>& standard) const {
  // Walks the author's list, not the standard one: a standard attribute that the author's tag
  // lacks is not added here.
  MLManagerC* ml = page->GetML();
  for (const STRING_PAIR& pair : tagAttributes_) {
    std::string value = pair.value;
    // The values the frame owns are refreshed; the author's other attributes stay as they were.
    for (const char* owned : {"WIDTH", "HEIGHT", "SRC", "border"}) {
      if (!EqualsNoCaseMb(pair.name, owned)) continue;
      // For example, a stored WIDTH of "100px" is replaced by the frame's present width, while an
      // ALT text matches none of the four names and passes through.
      if (const ATTR_PAIR* fresh = FindAttributeNoCase(standard, owned)) value = fresh->value;
    }
    const int has_value = value.empty() ? 0 : 1;
    const int quoted = !value.empty() && HasCssSpecialChar(value) ? 1 : 0;
    ml->SetAttribute(element, pair.name, has_value, value, quoted);
  }
}

void DScnMediaFrameC::WriteNamesAndAttributes(ByteArrayC& bytes) const {
  // ReadNamesAndAttributes must read in this same order: file, chosen name, tag, count, then the
  // name and value pairs. Without a tag the count is written as 0, whatever tagAttributes_ holds,
  // since attributes mean nothing without their tag.
  bytes.AddString(fileName_);
  bytes.AddString(chosenName_);
  bytes.AddString(tagName_);
  if (tagName_.empty()) {
    AddInt(bytes, 0);
    return;
  }
  AddInt(bytes, static_cast<int>(tagAttributes_.size()));
  for (const STRING_PAIR& pair : tagAttributes_) {
    bytes.AddString(pair.name);
    bytes.AddString(pair.value);
  }
}

void DScnMediaFrameC::ReadNamesAndAttributes(std::int64_t& cursor, const ByteArrayC& bytes) {
  fileName_ = ReadText(cursor, bytes);
  chosenName_ = ReadText(cursor, bytes);
  tagName_ = ReadText(cursor, bytes);
  const std::int32_t count = ReadInt(cursor, bytes);
  // Clearing first makes the restored list replace the present one; a zero or negative count
  // leaves it empty.
  tagAttributes_.clear();
  // A count larger than the data can hold stops at the end of the data.
  for (std::int32_t i = 0; i < count && (cursor < bytes.GetSize()); ++i) {
    STRING_PAIR pair;
    pair.name = ReadText(cursor, bytes);
    pair.value = ReadText(cursor, bytes);
    tagAttributes_.push_back(std::move(pair));
  }
}

void DScnMediaFrameC::TakeClipboardAttributes(const std::string& tag_name, const std::vector<STRING_PAIR>& attributes) {
  // Needs fileName_ set beforehand, because SRC is rebuilt from it for the screen the frame is now
  // in. Without attributes the frame stays with the standard tag.
  if (attributes.empty()) return;
  tagName_ = tag_name;
  tagAttributes_ = attributes;
  const std::string source = MakeMediaReference(fileName_, GetScreenName(), MediaReferenceForm::kPicture);
  if (source.empty()) return;
  for (STRING_PAIR& pair : tagAttributes_) {
    if (EqualsNoCaseMb(pair.name, "SRC")) pair.value = source;
  }
}

// ---- DScnFrameBmpC ----------------------------------------------------------------------------------

DScnFrameBmpC::DScnFrameBmpC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnMediaFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutBmpC>(view, this, GetCoordinates()));
  if (hint == nullptr) return;
  // A clipboard picture takes its size and border as copied and returns early, so it skips the
  // metafile lookup and the fitting to the screen that a newly created picture goes through.
  if (auto* clip = dynamic_cast<CLIP_HINT_PIC*>(hint)) {
    fileName_ = clip->file;
    chosenName_ = clip->chosenName;
    imgWidth_ = AbsDifference(clip->width, 0);
    imgHeight_ = AbsDifference(clip->height, 0);
    border_ = clip->border;
    TakeClipboardAttributes(clip->tagName, clip->attributes);
    return;
  }
  if (auto* made = dynamic_cast<FRAME_HINT_PIC*>(hint)) BuildFromCreationHint(*made);
}

void DScnFrameBmpC::BuildFromCreationHint(FRAME_HINT_PIC& hint) {
  // File and chosen name must be settled before HasOwnAttributes is called, since the standard
  // list it compares with is built from them. The hint's width and height are changed in place
  // when the picture is reduced.
  fileName_ = hint.file;
  chosenName_ = hint.chosenName;
  border_ = hint.border;
  // A PNG rendered from a metafile beside it is edited as the metafile.
  if (EndsWith3(fileName_, "png") && fileName_.size() >= 4 && fileName_[fileName_.size() - 4] == '.') {
    // EMF is tried first and wins when both exist. With "fig.wmf" beside "fig.png", both the file
    // name and a chosen name "fig.png" change to "fig.wmf", and the PNG block further down is then
    // skipped.
    for (const char* metafile : {"emf", "wmf"}) {
      if (FileExists(ReplaceLast3(fileName_, metafile))) {
        fileName_ = ReplaceLast3(fileName_, metafile);
        chosenName_ = ReplaceLast3(chosenName_, metafile);
        break;
      }
    }
  }
  tagName_.clear();
  tagAttributes_.clear();
  // Attributes are kept only when they differ from the standard set; otherwise tagName_ stays
  // empty and WriteHtml generates them afresh.
  if (HasOwnAttributes(hint.attributes)) {
    tagName_ = "IMG";
    for (const ATTR_PAIR& pair : hint.attributes) tagAttributes_.push_back(STRING_PAIR{pair.name, pair.value});
  }
  if (EqualsNoCaseMb(GetPathExtension(fileName_), "png") && FileExists(fileName_)) {
    PngDib png;
    if (ReadPngToDIB(fileName_, png)) {
      imgWidth_ = png.size.cx;
      imgHeight_ = png.size.cy;
      SetBackColor(png.transparent != 0 ? 1 : 0, png.transparent != 0 ? png.transparentColor : png.background);
    } else {
      // A PNG that exists but cannot be read gets size 0 and a white background, unless the
      // fitting below sets a size.
      imgWidth_ = 0;
      imgHeight_ = 0;
      SetBackColor(0, 0xFFFFFF);
    }
  }
  // A picture larger than the course's screen is reduced to fit it, keeping its proportions.
  int screen_width = 800, screen_height = 600;
  if (hint.screenSizeKnown) {
    screen_width = hint.screenWidth;
    screen_height = hint.screenHeight;
  } else {
    GetAppEnv().GetScreenSize(&screen_width, &screen_height);
  }
  // A course whose screen size cannot be read, or leaves no room, has the standard screen: the
  // factor below must stay a positive finite number.
  if (screen_width <= 10 || screen_height <= 84) {
    screen_width = 800;
    screen_height = 600;
  }
  // The standard screen leaves 790 x 516. A hint of 1580 x 516 gives factors 0.5 and 1; the
  // smaller one is used for both sides, so the result is 790 x 258. A zero width or height is left
  // out, as it would divide by zero. SetSize also replaces the size taken from the PNG.
  const int room_width = screen_width - 10;
  const int room_height = screen_height - 84;
  if (hint.width > 0 && hint.height > 0 && (hint.width > room_width || hint.height > room_height)) {
    const double t = std::min(static_cast<double>(room_width) / hint.width, static_cast<double>(room_height) / hint.height);
    hint.width = static_cast<int>(hint.width * t);
    hint.height = static_cast<int>(hint.height * t);
    SetSize(nullptr, hint.width, hint.height);
  }
}

std::string DScnFrameBmpC::GetDisplayName() const {
  const std::string word = Sjis("画像・写真");
  if (GetParentList() == nullptr) return word;
  return word + " " + std::to_string(GetParentList()->GetSameKindPosition(this) + 1);
}

void DScnFrameBmpC::SetFileName(const std::string& name) {
  fileName_ = name;
  // 0 x 0 marks the natural size as not measured, so GetNaturalSize reads the new file on its next
  // call.
  naturalWidth_ = 0;
  naturalHeight_ = 0;
  MarkScreenModified();
}

VSize DScnFrameBmpC::GetNaturalSize() {
  // Measuring is put off until someone asks. A picture that measures 0 x 0 is not remembered as
  // measured and is read again on each call.
  if (naturalWidth_ == 0 && naturalHeight_ == 0 && !fileName_.empty()) {
    const VSize size = GetPictureSize(fileName_);
    naturalWidth_ = size.cx;
    naturalHeight_ = size.cy;
  }
  return {naturalWidth_, naturalHeight_};
}

// With `convert`, a metafile is rendered to a PNG file beside it and transparentColor_ is set for
// the page filter. Without it nothing is written to disk and the colour is left at "none", which
// is what a mere comparison needs.
void DScnFrameBmpC::BuildImgAttributes(std::string& tag_name, std::vector<ATTR_PAIR>& attributes, bool convert) {
  tag_name = "IMG";
  attributes.clear();
  transparentColor_ = kNoTransparentColor;
  std::string source;
  if (IsUrl(fileName_)) {
    source = fileName_;
  } else {
    std::string path = fileName_;
    if (convert && (EndsWith3(path, "wmf") || EndsWith3(path, "emf"))) {
      DibBytes dib;
      COLORREF key = kMetafileKeyColor;
      // The rendering uses the frame's present size, so the PNG is made anew at each writing. If
      // rendering or saving fails, the path stays that of the metafile and SRC refers to it.
      bool written = RenderPictureToDIB(path, dib, key, imgWidth_, imgHeight_, false);
      if (written) {
        PngWriteParams params;
        params.path = ReplaceLast3(path, "png");
        params.dib = dib;
        written = WritePngFromDIB(params);
      }
      if (written) path = ReplaceLast3(path, "png");
      transparentColor_ = key;
    } else if (convert && EqualsNoCaseMb(GetPathExtension(path), "png")) {
      PngDib png;
      if (ReadPngToDIB(path, png) && png.transparent != 0) transparentColor_ = png.transparentColor;
    }
    // Built from `path`, not fileName_: the page shows "fig.png" while the frame goes on holding
    // "fig.emf". BuildFromCreationHint makes the way back when the page is read.
    source = MakeMediaReference(path, GetScreenName(), MediaReferenceForm::kPicture);
  }
  attributes.push_back(MakeMediaAttribute("SRC", source));
  AddOriginalName(attributes);
  attributes.push_back(MakeMediaAttribute("WIDTH", std::to_string(imgWidth_) + "px"));
  attributes.push_back(MakeMediaAttribute("HEIGHT", std::to_string(imgHeight_) + "px"));
  attributes.push_back(MakeMediaAttribute("border", std::to_string(border_)));
}

bool DScnFrameBmpC::HasOwnAttributes(const std::vector<ATTR_PAIR>& attributes) {
  std::string tag;
  std::vector<ATTR_PAIR> standard;
  // BuildImgAttributes resets transparentColor_, so it is put back after the comparison.
  const COLORREF kept = transparentColor_;
  BuildImgAttributes(tag, standard, false);
  transparentColor_ = kept;
  return HasOwnMediaAttributes(attributes, standard);
}

bool DScnFrameBmpC::WriteHtml(DHtmlObjC* page) {
  if (page == nullptr) return false;
  TAG_NODE* element = PrepareMediaElement(*this, page);
  // Without an element there is no place for the image, and only the base class's writing is done.
  if (element == nullptr) return DScnFrameC::WriteHtml(page);
  MLManagerC* ml = page->GetML();
  std::string tag;
  std::vector<ATTR_PAIR> standard;
  BuildImgAttributes(tag, standard, true);
  TAG_NODE* image = nullptr;
  // The standard list is computed in both cases: here it is written as it is, below it supplies
  // fresh values for the author's own tag. It must come before the filter, since building it sets
  // transparentColor_.
  if (tagName_.empty()) {
    image = ml->InsertTag(element, tag, -1, 0);
    for (const ATTR_PAIR& pair : standard) ml->SetAttribute(image, pair.name, pair.has_value, pair.value, pair.quoted);
  } else {
    image = ml->InsertTag(element, tagName_, -1, 0);
    WriteOwnAttributes(page, image, standard);
  }
  if (transparentColor_ != kNoTransparentColor) {
    // A COLORREF holds red in its lowest byte, the page wants red first: 0x808000 gives 00, 80, 80
    // and so "Chroma(color=#008080)".
    char filter[40];
    std::snprintf(filter, sizeof filter, "Chroma(color=#%02X%02X%02X)", static_cast<unsigned>(transparentColor_ & 0xFF),
                  static_cast<unsigned>((transparentColor_ >> 8) & 0xFF),
                  static_cast<unsigned>((transparentColor_ >> 16) & 0xFF));
    page->SetStyle(image, "filter", filter);
  }
  // The same unique name as the element's ID, which ties the click areas to this frame.
  const std::string suffix = GetParentList() != nullptr ? GetParentList()->GetUniqueObjectName(this) : GetObjectName();
  WriteClickAreas(page, image, suffix, imgWidth_, imgHeight_);
  return DScnFrameC::WriteHtml(page);
}

void DScnFrameBmpC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  AddInt(block, imgWidth_);
  AddInt(block, imgHeight_);
  AddInt(block, border_);
  block.AddString(fileName_);
  block.AddString(tagName_);
  if (tagName_.empty()) {
    AddInt(block, 0);
  } else {
    AddInt(block, static_cast<int>(tagAttributes_.size()));
    for (const STRING_PAIR& pair : tagAttributes_) {
      block.AddString(pair.name);
      block.AddString(pair.value);
    }
  }
  // The caller's bytes are replaced, not extended. The leading length counts itself and the kind
  // number, 4 bytes each, so a block of 100 bytes is stored with length 108.
  bytes.RemoveAll();
  AddInt(bytes, static_cast<int>(8 + block.GetSize()));
  AddInt(bytes, kFramePicture);
  bytes.Append(block);
}

void DScnFrameBmpC::SaveState(int aspect, ByteArrayC& bytes) const {
  // The base part's bytes come first and the picture's follow. RestoreState depends on this order
  // for each aspect.
  DScnFrameC::SaveState(aspect, bytes);
  switch (aspect) {
    case kUndoClickAreas:
      AddInt(bytes, border_);
      break;
    case kUndoProperties: {
      AddRectBytes(bytes, GetRect());
      for (int value : {imgWidth_, imgHeight_}) AddInt(bytes, value);
      WriteNamesAndAttributes(bytes);
      // The properties dialog also sets the border: undo takes it back with the rest.
      AddInt(bytes, border_);
      break;
    }
    case kUndoPosition:
      AddInt(bytes, imgWidth_);
      AddInt(bytes, imgHeight_);
      break;
    default:
      break;
  }
}

int DScnFrameBmpC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  // The base class reads its part from the same bytes; the cursor here starts again at 0 and has
  // to pass over that part by itself.
  int result = DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  switch (aspect) {
    case kUndoClickAreas: {
      // The border follows the click areas the base part read.
      const std::int32_t count = ReadInt(cursor, bytes);
      // The areas have no fixed length, so they are read again and thrown away just to reach the
      // border behind them. An area that cannot be read ends the restore with 0.
      for (std::int32_t i = 0; i < count; ++i) {
        ScnAreaDataC area;
        if (!area.ReadBytes(cursor, bytes)) return 0;
      }
      if ((cursor < bytes.GetSize())) border_ = ReadInt(cursor, bytes);
      break;
    }
    case kUndoProperties: {
      const VRect rect = ReadRectBytes(cursor, bytes);
      // SetRect derives the image size from the rectangle, so the saved size has to be read after
      // it, or it would be overwritten.
      SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
      imgWidth_ = ReadInt(cursor, bytes);
      imgHeight_ = ReadInt(cursor, bytes);
      ReadNamesAndAttributes(cursor, bytes);
      if ((cursor < bytes.GetSize())) border_ = ReadInt(cursor, bytes);
      // The restored file may be another one, so its natural size must be measured again.
      naturalWidth_ = 0;
      naturalHeight_ = 0;
      MarkScreenModified();
      result = 1;
      break;
    }
    case kUndoPosition:
      // Skips the 16 bytes of the base part; the image size was appended behind them.
      cursor = 16;
      imgWidth_ = ReadInt(cursor, bytes);
      imgHeight_ = ReadInt(cursor, bytes);
      break;
    default:
      return result;
  }
  // Reached by the three aspects handled above; others have already returned. Without a view there
  // is no outline to update.
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return result;
}

// Must run before the list is asked for a frame of this kind. The hint may be null: the
// constructor then makes an empty picture frame.
void RegisterPictureFrameKind() {
  DScnFrameManC::SetKindMaker(kFramePicture, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameBmpC>(view, list, hint));
  });
}
