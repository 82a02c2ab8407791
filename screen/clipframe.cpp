// Reading frame records back into clipboard hints, and the screen's picture for the clipboard:
// the layout operations ReadClipFrame and GetClipboardPicture (declared in screen/scnlayout.h).
//
// A frame record may come from any program that puts "Vaskelor_scrFrame" on the clipboard, so
// every count is held against the bytes that remain before anything is made for it, and the files
// a record names enter the course only when they are of the kind the frame shows.
#include <algorithm>

#include "content/images/dib_image.h"
#include "content/richtext/docdata.h"
#include "core/appenv.h"
#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/vcoord.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/frameinsert.h"
#include "screen/framehints.h"
#include "screen/illustframe.h"
#include "screen/layoutrules.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "storage/materialman.h"


namespace {

constexpr int kFolderCopyMissing = -1;
constexpr int kFolderCopyDeclined = 255;

constexpr int kClipboardDib = 8;
constexpr int kClipboardNothing = 255;

std::int32_t ReadInt(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::int32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

int ReadByte(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::uint32_t value = 0;
  bytes.GetBigEndian(1, cursor, value);
  return static_cast<int>(value);
}

std::string ReadText(std::int64_t& cursor, const ByteArrayC& bytes) {
  std::string text;
  bytes.GetString(cursor, text);
  return text;
}

// A count read from the record, accepted only when that many items of at least `least` bytes
// each can follow.
bool ReadCount(std::int64_t& cursor, const ByteArrayC& bytes, std::int64_t least, std::int32_t& count) {
  count = ReadInt(cursor, bytes);
  if (count < 0) return false;
  const std::int64_t left = std::max<std::int64_t>(0, bytes.GetSize() - cursor);
  return static_cast<std::int64_t>(count) * least <= left;
}

bool ReadTexts(std::int64_t& cursor, const ByteArrayC& bytes, StringList& list) {
  list.clear();
  std::int32_t count = 0;
  if (!ReadCount(cursor, bytes, 1, count)) return false;
  for (std::int32_t i = 0; i < count; ++i) list.push_back(ReadText(cursor, bytes));
  return true;
}

bool ReadAttributes(std::int64_t& cursor, const ByteArrayC& bytes, std::vector<STRING_PAIR>& attributes) {
  attributes.clear();
  std::int32_t count = 0;
  if (!ReadCount(cursor, bytes, 2, count)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    STRING_PAIR pair;
    pair.name = ReadText(cursor, bytes);
    pair.value = ReadText(cursor, bytes);
    attributes.push_back(std::move(pair));
  }
  return true;
}

// The expected answers of an answer record: a count of lists, then per list its item count and
// per item three flag bytes, a value and two texts.
bool ReadExpectedLists(std::int64_t& cursor, const ByteArrayC& bytes, std::vector<FDScnExpAnssC>& lists) {
  lists.clear();
  std::int32_t count = 0;
  if (!ReadCount(cursor, bytes, 4, count)) return false;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t items = 0;
    if (!ReadCount(cursor, bytes, 3 + 4 + 1 + 1, items)) return false;
    FDScnExpAnssC list;
    for (std::int32_t k = 0; k < items; ++k) {
      EXPANS_ITEM item;
      item.flag1 = static_cast<char>(ReadByte(cursor, bytes));
      item.flag2 = static_cast<char>(ReadByte(cursor, bytes));
      item.flag3 = static_cast<char>(ReadByte(cursor, bytes));
      item.value = ReadInt(cursor, bytes);
      item.text1 = ReadText(cursor, bytes);
      item.text2 = ReadText(cursor, bytes);
      list.InsertAt(-1, &item);
    }
    lists.push_back(std::move(list));
  }
  return true;
}

bool IsPictureFile(const std::string& path) {
  const int type = GetFileTypeId(path);
  return (type >= 1 && type <= 8) || type == 16 || type == 17;
}

bool IsMovieRecordFile(const std::string& path) {
  const int kind = GetMediaKind(path);
  return kind == kMediaMovie || kind == kMediaImage;
}

// Whether the open file holds the same bytes as the file at `path`.
bool SameFileContents(platform::fs::InputFile& open, const std::string& path) {
  std::string first, second;
  std::uint64_t size = 0;
  if (!open.Size(size) || !platform::fs::ReadFileBytes(path, second) || size != second.size()) return false;
  first.resize(static_cast<std::size_t>(size));
  return open.ReadAt(0, first.data(), first.size()) == static_cast<long long>(first.size()) && first == second;
}

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return !start.empty() && text.size() > start.size() && EqualsNoCaseMb(text.substr(0, start.size()), start);
}

// A file named by a record from outside the course enters it only when the author says so: the
// record may come from any program, and the file it names may be anyone's.
bool AuthorTakesOutsideFile(const std::string& source, const std::string& screen_id) {
  using namespace platform::ui;
  const std::string question = FillPlaceholders(
      platform::text::Sjis("貼り付けた枠のファイル %s は教材のフォルダの外にあります。\n画面 %s のフォルダにコピーしますか？"),
      {platform::fs::ToUserPath(source), screen_id});
  return CurrentMessageUi().ShowBox("Veltrin", question, MB_YESNO | MB_ICONQUESTION, nullptr) == IDYES;
}

// Brings the file of a pasted picture or movie into the screen `screen_id`: a file of the course
// outside the page folders stays where it is; any other is copied into the screen's folder, one
// outside the course only after the author agreed. Only a regular file is copied, and only the one
// that bears the name itself (a link, a folder, a FIFO, socket or device is refused with the
// reason); the file is opened before anything is asked, and the copy is of that file. A different
// file already there under the name is never replaced: the copy takes a new "obj%05d" name; the
// same file is used as it is. `target` and `chosen` receive the path and the name to use; false
// when the copy failed, was declined or no name was left.
bool PlacePastedMediaFile(const std::string& source, const std::string& screen_id, std::string& target,
                          std::string& chosen) {
  AppEnvManC& env = GetAppEnv();
  const std::string course = env.GetPath(4);
  target = course + screen_id + "\\" + GetPathFileName(source, true);
  std::string safe_id = screen_id;
  if (StartsWithNoCase(source, course)) {
    const char first = source[course.size()];
    if (first != 'd' && first != 'D') safe_id.clear();
  }
  std::string safe;
  const bool unsafe = GetSafeMediaFileName(safe_id, target, safe, chosen);
  const int where = ClassifyCoursePath(source, screen_id);
  const MediaPlacing placing = ResolveMediaPlace(source, where, unsafe, safe, target);
  if (placing != MediaPlacing::kCopyToTarget) return placing == MediaPlacing::kUseTarget;
  platform::fs::InputFile in;
  if (!in.Open(source, platform::fs::InputFile::kNoFollow)) {
    const platform::fs::Error error = platform::fs::LastError();
    platform::ui::CurrentMessageUi().ShowBox("Error", error.text,
                                             platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, nullptr);
    return false;
  }
  if (FileExists(target)) {
    if (SameFileContents(in, target)) return true;
    std::string extension;
    SplitPath(source, nullptr, nullptr, nullptr, &extension);
    const std::string base = env.NewObjectFileBase(screen_id);
    if (base.empty()) return false;
    target = base + extension;
  }
  if (where < 0 && !AuthorTakesOutsideFile(source, screen_id)) return false;
  MakeFolder(GetPathFolder(target));
  return CopyFileSafe(in, target);
}

bool ReadPictureBody(std::int64_t& cursor, const ByteArrayC& bytes, const std::string& screen_id, CLIP_HINT_PIC& hint) {
  hint.width = ReadInt(cursor, bytes);
  hint.height = ReadInt(cursor, bytes);
  hint.border = ReadInt(cursor, bytes);
  const std::string file = ReadText(cursor, bytes);
  hint.tagName = ReadText(cursor, bytes);
  if (!ReadAttributes(cursor, bytes, hint.attributes)) return false;
  if (file.empty() || !IsPictureFile(file)) return false;
  return PlacePastedMediaFile(file, screen_id, hint.file, hint.chosenName);
}

bool ReadMovieBody(std::int64_t& cursor, const ByteArrayC& bytes, const std::string& screen_id, CLIP_HINT_MOVIE& hint) {
  hint.width = ReadInt(cursor, bytes);
  hint.height = ReadInt(cursor, bytes);
  const std::string file = ReadText(cursor, bytes);
  hint.playOnce = ReadInt(cursor, bytes);
  hint.autoStart = ReadByte(cursor, bytes) != 0 ? 1 : 0;
  hint.tagName = ReadText(cursor, bytes);
  if (!ReadAttributes(cursor, bytes, hint.attributes)) return false;
  if (file.empty() || !IsMovieRecordFile(file)) return false;
  return PlacePastedMediaFile(file, screen_id, hint.file, hint.chosenName);
}

bool ReadAnswerBody(std::int64_t& cursor, const ByteArrayC& bytes, VCoordC* coordinates, CLIP_HINT_ANSWER& hint) {
  hint.answerKind = ReadInt(cursor, bytes);
  if (!ReadTexts(cursor, bytes, hint.choices)) return false;
  hint.rows = ReadInt(cursor, bytes);
  hint.columns = ReadInt(cursor, bytes);
  hint.initialText = ReadText(cursor, bytes);
  hint.choicesInRow = ReadByte(cursor, bytes) != 0 ? 1 : 0;
  hint.font.Read(cursor, bytes);
  hint.document = std::make_unique<DocDataC>();
  hint.document->SetCoord(coordinates);
  hint.document->ReadBytes(cursor, bytes);
  // A damaged applet part leaves the applet as far as it could be read; its counts were checked.
  hint.applet.ReadBytes(cursor, bytes);
  return ReadExpectedLists(cursor, bytes, hint.expected);
}

bool ReadWebAreaBody(std::int64_t& cursor, const ByteArrayC& bytes, const std::string& screen_id, CLIP_HINT_TXFILE& hint) {
  const std::string file = ReadText(cursor, bytes);
  hint.border = ReadByte(cursor, bytes) != 0 ? 1 : 0;
  hint.scrollBar = ReadByte(cursor, bytes) != 0 ? 1 : 0;
  if (file.empty()) return false;
  const int copy = CopyFolderIntoCourse(screen_id, file, true);
  if (copy == kFolderCopyMissing || copy == kFolderCopyDeclined) return false;
  return CopyFolderMediaIntoCommon(screen_id, file, hint.file);
}

std::unique_ptr<CLIP_HINT_BASE> MakeClipHint(std::uint32_t kind) {
  switch (kind) {
    case kFrameText: return std::make_unique<CLIP_HINT_TEXT>();
    case kFrameDrawing: return std::make_unique<CLIP_HINT_ILLUST>();
    case kFrameAnswer: return std::make_unique<CLIP_HINT_ANSWER>();
    case kFramePicture: return std::make_unique<CLIP_HINT_PIC>();
    case kFrameMovie: return std::make_unique<CLIP_HINT_MOVIE>();
    case kFrameWebArea: return std::make_unique<CLIP_HINT_TXFILE>();
    case kFrameMessage: return std::make_unique<CLIP_HINT_MESS>();
    case kFrameApplet: return std::make_unique<CLIP_HINT_APPLET>();
    default: return nullptr;  // sounds and passwords have no records, 5 is no kind
  }
}

}  // namespace

bool DScnLayoutC::ReadClipFrame(const ByteArrayC& bytes, std::unique_ptr<CLIP_HINT_BASE>& hint) {
  hint.reset();
  if (frame_ == nullptr || coordinates_ == nullptr || bytes.GetSize() <= 7) return false;
  std::int64_t cursor = 4;
  std::uint32_t kind = 0;
  bytes.GetBigEndian(4, cursor, kind);
  std::unique_ptr<CLIP_HINT_BASE> made = MakeClipHint(kind);
  if (!made) return false;
  cursor = 8;
  if (!ReadFrameBaseBlock(cursor, bytes, *made)) return false;
  if (cursor >= bytes.GetSize()) return false;
  const std::string screen_id = frame_->GetScreenName();
  bool read = true;
  switch (kind) {
    case kFrameText: {
      auto& text = static_cast<CLIP_HINT_TEXT&>(*made);
      text.body = ByteArrayC(bytes.GetData() + cursor, static_cast<std::size_t>(bytes.GetSize() - cursor));
      break;
    }
    case kFrameDrawing:
      read = ReadIllustFrameBody(cursor, bytes, static_cast<CLIP_HINT_ILLUST&>(*made));
      break;
    case kFrameAnswer:
      read = ReadAnswerBody(cursor, bytes, coordinates_, static_cast<CLIP_HINT_ANSWER&>(*made));
      break;
    case kFramePicture:
      read = ReadPictureBody(cursor, bytes, screen_id, static_cast<CLIP_HINT_PIC&>(*made));
      break;
    case kFrameMovie:
      read = ReadMovieBody(cursor, bytes, screen_id, static_cast<CLIP_HINT_MOVIE&>(*made));
      break;
    case kFrameWebArea:
      read = ReadWebAreaBody(cursor, bytes, screen_id, static_cast<CLIP_HINT_TXFILE&>(*made));
      break;
    case kFrameMessage:
      static_cast<CLIP_HINT_MESS&>(*made).font.Read(cursor, bytes);
      break;
    case kFrameApplet: {
      auto& applet = static_cast<CLIP_HINT_APPLET&>(*made);
      applet.applet.ReadBytes(cursor, bytes);
      // Only a 1 sets the flag: a damaged byte leaves the applet running after the page shows.
      applet.runBeforeDisplay = ReadByte(cursor, bytes) == 1 ? 1 : 0;
      break;
    }
    default:
      read = false;
      break;
  }
  if (!read) return false;
  if (!GiveHintNewElement(*made, frame_->GetPageObject(),
                          kind == kFrameMessage ? kPageFormMessage : kPageFormAnswer)) {
    return false;
  }
  made->coordinates = coordinates_;
  made->fromClipboard = 1;
  hint = std::move(made);
  return true;
}

int DScnLayoutC::GetClipboardPicture(std::vector<std::uint8_t>& dib) const {
  dib.clear();
  if (frame_ == nullptr) return kClipboardNothing;
  const std::string file = frame_->GetFileName();
  if (file.empty()) return kClipboardNothing;
  std::string extension;
  SplitPath(file, nullptr, nullptr, nullptr, &extension);
  if (extension == ".emf" || extension == ".wmf") {
    // A metafile goes out as its rendering: the platform's clipboard has no metafile format.
    COLORREF key = 0;
    return RenderPictureToDIB(file, dib, key, 0, 0, false) ? kClipboardDib : kClipboardNothing;
  }
  DIBImageC image;
  image.SetFileName(file);
  const VSize size = image.Load();
  if (size.cx == 0 && size.cy == 0) return kClipboardNothing;
  return image.CopyToGlobal(dib) ? kClipboardDib : kClipboardNothing;
}
