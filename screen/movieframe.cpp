/*
 * Makes movie and sound frames from hints, writes them into the page and keeps their state for
 * undo. BuildEmbedAttributes defines the standard movie element: WriteHtml writes it, and
 * HasOwnAttributes compares a page's attributes with it to decide whether the frame keeps its own
 * tag. SaveState and RestoreState must agree on order and width of the fields, since the bytes
 * carry no names. RegisterMovieFrameKinds ties both classes to their kind numbers, through which
 * the frame list makes them.
 */
#include "screen/movieframe.h"

#include <cstdint>
#include <cstdlib>

#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "screen/medialayout.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"

namespace {

using platform::text::Sjis;

// Takes the caller's cursor by reference, so a run of calls reads consecutive fields in the order
// they were saved.
std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

void AddInt(ByteArrayC& bytes, int value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

// The value of the first attribute of that name (case aside); "" when there is none.
std::string ValueOf(const std::vector<ATTR_PAIR>& attributes, const char* name) {
  for (const ATTR_PAIR& pair : attributes) {
    if (EqualsNoCaseMb(pair.name, name)) return pair.value;
  }
  return std::string();
}

// The record header (length, kind) in front of a base block and body.
void WrapRecord(ByteArrayC& bytes, int kind, const ByteArrayC& block) {
  // The caller's buffer is emptied first, so the record replaces what was in it. The length counts
  // the header's own eight bytes: a block of 20 bytes is recorded as 28.
  bytes.RemoveAll();
  AddInt(bytes, static_cast<int>(8 + block.GetSize()));
  AddInt(bytes, kind);
  bytes.Append(block);
}

std::string NumberedWord(const char* utf8_word, const DScnFrameC& frame) {
  const std::string word = Sjis(utf8_word);
  if (frame.GetParentList() == nullptr) return word;
  // The position counts from 0 and the name from 1, so the first movie of a list ends in 1.
  return word + " " + std::to_string(frame.GetParentList()->GetSameKindPosition(&frame) + 1);
}

}  // namespace

// ---- DScnFrameAviC ----------------------------------------------------------------------------------

DScnFrameAviC::DScnFrameAviC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnMediaFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutAviC>(view, this, GetCoordinates()));
  // The clipboard hint brings its size and playing flags ready made, so it returns before the
  // attribute rules for a creation hint below.
  if (auto* clip = dynamic_cast<CLIP_HINT_MOVIE*>(hint)) {
    fileName_ = clip->file;
    chosenName_ = clip->chosenName;
    playOnce_ = clip->playOnce;
    autoStart_ = clip->autoStart;
    // The record's size as an absolute value; the most negative one has none and gives INT_MAX.
    imgWidth_ = clip->width == INT32_MIN ? INT32_MAX : std::abs(clip->width);
    imgHeight_ = clip->height == INT32_MIN ? INT32_MAX : std::abs(clip->height);
    TakeClipboardAttributes(clip->tagName, clip->attributes);
    return;
  }
  auto* made = dynamic_cast<FRAME_HINT_MOVIE*>(hint);
  if (made == nullptr) return;
  fileName_ = made->file;
  chosenName_ = made->chosenName;
  // The file name has to be in place before this test, because the standard tag and SRC are built
  // from it. The playing fields still hold their defaults here, so for a movie file the standard
  // set says FALSE for REPEAT, LOOP and AUTOSTART.
  if (HasOwnAttributes(made->attributes)) {
    tagName_ = GetStandardTagName();
    for (const ATTR_PAIR& pair : made->attributes) tagAttributes_.push_back(STRING_PAIR{pair.name, pair.value});
  }
  playOnce_ = 1;
  // One of the two attributes is enough to make the movie repeat. A missing one reads as "", which
  // is not TRUE, so a page without them gives a movie played once and not started by itself.
  if (EqualsNoCaseMb(ValueOf(made->attributes, "REPEAT"), "TRUE") ||
      EqualsNoCaseMb(ValueOf(made->attributes, "LOOP"), "TRUE")) {
    playOnce_ = 0;
  }
  autoStart_ = EqualsNoCaseMb(ValueOf(made->attributes, "AUTOSTART"), "TRUE") ? 1 : 0;
}

std::string DScnFrameAviC::GetDisplayName() const { return NumberedWord("動画", *this); }

void DScnFrameAviC::SetFileName(const std::string& name) {
  fileName_ = name;
  MarkScreenModified();
}

std::string DScnFrameAviC::GetStandardTagName() const {
  return EqualsNoCaseMb(GetPathExtension(fileName_), "gif") ? "IMG" : "EMBED";
}

void DScnFrameAviC::BuildEmbedAttributes(std::string& tag_name, std::vector<ATTR_PAIR>& attributes) const {
  tag_name = GetStandardTagName();
  attributes.clear();
  attributes.push_back(MakeMediaAttribute("SRC", MakeMediaReference(fileName_, GetScreenName(), MediaReferenceForm::kMovie)));
  AddOriginalName(attributes);
  attributes.push_back(MakeMediaAttribute("WIDTH", std::to_string(imgWidth_) + "px"));
  attributes.push_back(MakeMediaAttribute("HEIGHT", std::to_string(imgHeight_) + "px"));
  if (IsMovieFile(fileName_)) {
    // The field says "once" and the attributes say "repeat", hence the inversion: playOnce_ 1
    // writes FALSE. Both names get the same value, and the constructor accepts either when the
    // page is read back.
    const char* repeat = playOnce_ != 0 ? "FALSE" : "TRUE";
    attributes.push_back(MakeMediaAttribute("REPEAT", repeat));
    attributes.push_back(MakeMediaAttribute("LOOP", repeat));
    attributes.push_back(MakeMediaAttribute("AUTOSTART", autoStart_ != 0 ? "TRUE" : "FALSE"));
  }
}

bool DScnFrameAviC::HasOwnAttributes(const std::vector<ATTR_PAIR>& attributes) const {
  std::string tag;
  std::vector<ATTR_PAIR> standard;
  BuildEmbedAttributes(tag, standard);
  return HasOwnMediaAttributes(attributes, standard);
}

void DScnFrameAviC::SetPlayOptions(int play_once, int auto_start) {
  playOnce_ = play_once;
  autoStart_ = auto_start;
  MarkScreenModified();
}

bool DScnFrameAviC::WriteHtml(DHtmlObjC* page) {
  if (page == nullptr) return false;
  TAG_NODE* element = PrepareMediaElement(*this, page);
  if (element == nullptr) return DScnFrameC::WriteHtml(page);
  MLManagerC* ml = page->GetML();
  std::string tag;
  std::vector<ATTR_PAIR> standard;
  BuildEmbedAttributes(tag, standard);
  // An empty tag name means the standard element, built afresh from the current fields. Otherwise
  // the stored tag is written and WriteOwnAttributes gets the standard set alongside the stored
  // attributes.
  if (tagName_.empty()) {
    TAG_NODE* media = ml->InsertTag(element, tag, -1, 0);
    for (const ATTR_PAIR& pair : standard) ml->SetAttribute(media, pair.name, pair.has_value, pair.value, pair.quoted);
  } else {
    // A stored REPEAT, LOOP or AUTOSTART is the author's own and keeps its value.
    TAG_NODE* media = ml->InsertTag(element, tagName_, -1, 0);
    WriteOwnAttributes(page, media, standard);
  }
  return DScnFrameC::WriteHtml(page);
}

void DScnFrameAviC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  AddInt(block, imgWidth_);
  AddInt(block, imgHeight_);
  block.AddString(fileName_);
  AddInt(block, playOnce_);
  block.Add(autoStart_ != 0 ? 1 : 0);
  block.AddString(tagName_);
  // Without a tag of its own the frame still records a count, 0, so the fields have the same
  // layout in both cases. With a tag the count is followed by that many name and value strings.
  if (tagName_.empty()) {
    AddInt(block, 0);
  } else {
    AddInt(block, static_cast<int>(tagAttributes_.size()));
    for (const STRING_PAIR& pair : tagAttributes_) {
      block.AddString(pair.name);
      block.AddString(pair.value);
    }
  }
  WrapRecord(bytes, kFrameMovie, block);
}

void DScnFrameAviC::SaveState(int aspect, ByteArrayC& bytes) const {
  DScnFrameC::SaveState(aspect, bytes);
  switch (aspect) {
    case kUndoProperties: {
      // RestoreState reads this aspect from byte 0, starting with the rectangle, so the base class
      // must not have put bytes of its own in front. A field added here must be added there at the
      // same place.
      AddRectBytes(bytes, GetRect());
      for (int value : {imgWidth_, imgHeight_, playOnce_}) AddInt(bytes, value);
      bytes.Add(autoStart_ != 0 ? 1 : 0);
      WriteNamesAndAttributes(bytes);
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

int DScnFrameAviC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  int result = DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  switch (aspect) {
    case kUndoProperties: {
      // The image size is read after SetRect, so the saved numbers have the last word over what
      // the resizing may do to them.
      const VRect rect = ReadRectBytes(cursor, bytes);
      SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
      imgWidth_ = ReadInt(cursor, bytes);
      imgHeight_ = ReadInt(cursor, bytes);
      playOnce_ = ReadInt(cursor, bytes);
      std::uint32_t flag = 0;
      // Saved as a single byte, so one byte is read; a non-zero value becomes 1.
      bytes.GetBigEndian(1, cursor, flag);
      autoStart_ = flag != 0 ? 1 : 0;
      ReadNamesAndAttributes(cursor, bytes);
      MarkScreenModified();
      result = 1;
      break;
    }
    case kUndoPosition:
      // Skips the 16 bytes the base class saves for a position. If that part changes length, this
      // number has to change with it.
      cursor = 16;
      imgWidth_ = ReadInt(cursor, bytes);
      imgHeight_ = ReadInt(cursor, bytes);
      break;
    default:
      return result;
  }
  // Reached for the two aspects handled above, once the new sizes are in the fields the outline is
  // drawn from.
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return result;
}

// ---- DScnFrameSoundC --------------------------------------------------------------------------------

DScnFrameSoundC::DScnFrameSoundC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutSoundC>(view, this, GetCoordinates()));
  if (auto* made = dynamic_cast<FRAME_HINT_SOUND*>(hint)) fileName_ = made->file;
}

std::string DScnFrameSoundC::GetDisplayName() const { return NumberedWord("音", *this); }

void DScnFrameSoundC::SetFileName(const std::string& name) {
  fileName_ = name;
  MarkScreenModified();
}

std::string DScnFrameSoundC::GetObjectName() const { return MediaObjectName(fileName_); }

bool DScnFrameSoundC::WriteHtml(DHtmlObjC* page) {
  if (page == nullptr) return false;
  TAG_NODE* element = PrepareMediaElement(*this, page);
  if (element == nullptr) return DScnFrameC::WriteHtml(page);
  MLManagerC* ml = page->GetML();
  TAG_NODE* link = ml->InsertTag(element, "A", -1, 1);
  ml->SetAttribute(link, "TARGET", 1, "_blank", 1);
  // The player and the page reader find a sound kept outside the screen's folder by the same
  // reference a movie uses.
  ml->SetAttribute(link, "HREF", 1, MakeMediaReference(fileName_, GetScreenName(), MediaReferenceForm::kMovie), 1);
  // The link text counts from 1, so index 2 gives the word followed by 3. A negative index means
  // no position, and the bare word is written.
  const int index = GetIndex();
  const std::string text = index < 0 ? Sjis("音") : Sjis("音") + std::to_string(index + 1);
  ml->InsertText(link, text, 1, -1);
  return DScnFrameC::WriteHtml(page);
}

void DScnFrameSoundC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  block.AddString(fileName_);
  WrapRecord(bytes, kFrameSound, block);
}

void DScnFrameSoundC::SaveState(int aspect, ByteArrayC& bytes) const {
  DScnFrameC::SaveState(aspect, bytes);
  if (aspect == kUndoProperties) {
    bytes.AddString(fileName_);
  }
}

int DScnFrameSoundC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  const int result = DScnFrameC::RestoreState(view, aspect, bytes);
  if (aspect != kUndoProperties) return result;
  std::int64_t cursor = 0;
  std::string file;
  bytes.GetString(cursor, file);
  // Going through SetFileName also marks the screen modified, so undoing a change counts as a
  // change.
  SetFileName(file);
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

bool ReadSoundRecordBody(std::int64_t& cursor, const ByteArrayC& bytes, FRAME_HINT_SOUND& hint) {
  // Cleared first, so a hint used before does not bring its old name into this read.
  hint.file.clear();
  return bytes.GetString(cursor, hint.file);
}

// Has to run before a list is asked for a movie or sound frame, as the makers are looked up by
// kind.
void RegisterMovieFrameKinds() {
  DScnFrameManC::SetKindMaker(kFrameMovie, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameAviC>(view, list, hint));
  });
  DScnFrameManC::SetKindMaker(kFrameSound, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameSoundC>(view, list, hint));
  });
}
