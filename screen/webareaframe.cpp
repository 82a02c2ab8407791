/*
 * Keeps a frame that shows a web page or a file, with its source held in two forms: the name for
 * the page and the full path. ResolveWebAreaFile derives both from the incoming name. An optional
 * live view is made in the constructor, so its maker must be installed before the frame is made;
 * the overridden rectangle setters then keep it in place. WriteHtml puts the page name into an
 * IFRAME, while the record and the undo bytes carry the full path, from which a restore derives
 * the page name again.
 */
#include "screen/webareaframe.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/webarealayout.h"
#include "storage/materialman.h"

namespace {

// "Web領域"
constexpr const char* kWebAreaWord = "Web\x97\xCC\x88\xE6";

WebAreaLiveViewMaker& LiveViewMakerSlot() {
  static WebAreaLiveViewMaker maker;
  return maker;
}

// Writes the high byte first: 8 becomes 00 00 00 08.
void AddInt(ByteArrayC& bytes, int value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

bool StartsWithNoCase(const std::string& text, const std::string& start) {
  return text.size() >= start.size() && EqualsNoCaseMb(std::string_view(text).substr(0, start.size()), start);
}

// The screen's folder with its trailing "\"; "" without a course or an id.
std::string ScreenFolder(const std::string& screen_id) {
  // The id is appended directly, so the course path has to end with a backslash: "C:\Course\" and
  // "S1" give "C:\Course\S1\".
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (course.empty() || screen_id.empty()) return std::string();
  return course + screen_id + "\\";
}

// A full path in this system's form: a drive-letter path, as a course made on the older system
// holds, names what the file layer's drive rule maps it to.
std::string MapDriveLetter(const std::string& path) {
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  // Paths without a drive letter and colon are returned untouched.
  if (drive.size() != 2 || drive[1] != ':') return path;
  return platform::fs::FromUserPath(platform::fs::ToUserPath(path));
}

bool IsAbsoluteName(const std::string& path) {
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  return !drive.empty() || (!path.empty() && path[0] == '\\');
}

bool UrlViewAllowed() {
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  // Without a profile the live view is allowed.
  return profile == nullptr || profile->GetUrlView();
}

}  // namespace

WebAreaLiveViewMaker SetWebAreaLiveViewMaker(WebAreaLiveViewMaker maker) {
  return std::exchange(LiveViewMakerSlot(), std::move(maker));
}

bool HasWebAreaLiveViewMaker() { return static_cast<bool>(LiveViewMakerSlot()); }

void ResolveWebAreaFile(const std::string& name, const std::string& screen_id, std::string& file_name,
                        std::string& full_path) {
  // Both outputs are cleared before `name` is read, so `name` must not refer to either of them. An
  // empty name leaves both empty.
  file_name.clear();
  full_path.clear();
  if (name.empty()) return;
  if (IsUrl(name)) {
    file_name = full_path = name;
    return;
  }
  // Slashes are unified first because IsAbsoluteName looks for a leading backslash.
  const std::string path = SlashToBackslash(name);
  const std::string screen = ScreenFolder(screen_id);
  if (!IsAbsoluteName(path)) {
    // Joined to the screen's folder as a path, never by changing the process's working folder.
    file_name = path;
    // Without a screen folder, or when joining fails, the relative path serves as the full path
    // too.
    if (screen.empty() || !CombinePath(full_path, screen, path)) full_path = path;
    return;
  }
  // Mapped and normalized before the tests below, which compare the path with folders by its
  // leading text.
  full_path = NormalizePath(MapDriveLetter(path));
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (screen.empty() || !IsPathInsideFolder(full_path, course)) {
    // Outside the course the page names the file by its full path.
    file_name = full_path;
    return;
  }
  // Climbing stops at the course folder: every file inside the course shares it with the screen.
  std::string folder = screen;
  std::string steps;
  // With course "C:\Course\" and screen folder "C:\Course\S1\", the file "C:\Course\img\a.htm"
  // needs one climb and becomes "..\img\a.htm"; "C:\Course\S1\a.htm" needs none and becomes
  // "a.htm".
  while (!StartsWithNoCase(full_path, folder) && folder.size() > course.size()) {
    folder = GetParentFolder(folder);
    steps += "..\\";
  }
  // The loop can also end at the size limit without a match, so the prefix is tested again; the
  // full path is the fallback.
  file_name = StartsWithNoCase(full_path, folder) ? steps + full_path.substr(folder.size()) : full_path;
}

DScnFrameTxFileC::DScnFrameTxFileC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint), view_(view) {
  SetLayout(std::make_unique<DScnLayoutTxFileC>(view, this, GetCoordinates()));
  // Made before SetFileName below, so that the first navigation reaches it. The maker may return
  // null, which is why each use tests `live_`.
  if (view != nullptr && UrlViewAllowed() && LiveViewMakerSlot()) {
    live_ = LiveViewMakerSlot()(view, kWebAreaLiveViewId);
    if (live_) live_->RaiseToTop();
  }
  std::string file;
  // Any other hint, null included, leaves the name empty and the two flags at their initial
  // values.
  if (auto* made = dynamic_cast<FRAME_HINT_TXFILE*>(hint)) {
    file = made->file;
    hasBorder_ = made->border;
    hasScrollBar_ = made->scrollBar;
  } else if (auto* pasted = dynamic_cast<CLIP_HINT_TXFILE*>(hint)) {
    file = pasted->file;
    hasBorder_ = pasted->border;
    hasScrollBar_ = pasted->scrollBar;
  }
  SetFileName(file);
  if (live_) live_->SetBodyStyle(hasScrollBar_, hasBorder_);
}

DScnFrameTxFileC::~DScnFrameTxFileC() = default;

std::string DScnFrameTxFileC::GetDisplayName() const {
  if (GetParentList() == nullptr) return kWebAreaWord;
  // The index counts from 0, so the first web area shows number 1.
  return std::string(kWebAreaWord) + " " + std::to_string(GetIndex() + 1);
}

void DScnFrameTxFileC::SetFileName(const std::string& name) {
  ResolveWebAreaFile(name, GetScreenName(), fileName_, fullPath_);
  // An empty path starts no navigation.
  if (live_ && !fullPath_.empty()) live_->Navigate(fullPath_);
}

bool DScnFrameTxFileC::SetFileAndOptions(const std::string& path, int border, int scroll_bar) {
  // Compares with the resolved full path, so a relative name for the same file counts as a change.
  // An unchanged call neither navigates again nor marks the screen modified.
  if (EqualsNoCaseMb(path, fullPath_) && border == hasBorder_ && scroll_bar == hasScrollBar_) return false;
  SetFileName(path);
  hasBorder_ = border;
  hasScrollBar_ = scroll_bar;
  if (live_) live_->SetBodyStyle(hasScrollBar_, hasBorder_);
  MarkScreenModified();
  return true;
}

void DScnFrameTxFileC::PlaceBrowser(VScreenC* view) {
  if (!live_) return;
  // The view given by the caller comes first, then the one from the constructor; without either,
  // the scroll position counts as zero.
  VScreenC* host = view != nullptr ? view : view_;
  const VPoint scroll = host != nullptr ? host->GetScrollPosition() : VPoint{};
  const VRect r = GetRect();
  // A rectangle restored from damaged bytes may lie at the ends of the int range.
  auto shift = [](int value, std::int64_t by) {
    // Computed in 64 bits and clamped: INT_MIN less a scroll of 10 stays INT_MIN instead of
    // overflowing.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{value} - by, INT_MIN, INT_MAX));
  };
  // Right and bottom lose one more than the scroll: with a horizontal scroll of 40, left 100 and
  // right 300 become 60 and 259.
  live_->Place({shift(r.left, scroll.x), shift(r.top, scroll.y), shift(r.right, std::int64_t{scroll.x} + 1),
                shift(r.bottom, std::int64_t{scroll.y} + 1)});
}

void DScnFrameTxFileC::ResizeBy(VScreenC* view, int left, int top, int right, int bottom) {
  // The base class changes the rectangle first, because PlaceBrowser reads it back through
  // GetRect; the three setters below keep the same order.
  DScnFrameC::ResizeBy(view, left, top, right, bottom);
  PlaceBrowser(view);
}

void DScnFrameTxFileC::MoveTo(VScreenC* view, int x, int y) {
  DScnFrameC::MoveTo(view, x, y);
  PlaceBrowser(view);
}

void DScnFrameTxFileC::SetSize(VScreenC* view, int width, int height) {
  DScnFrameC::SetSize(view, width, height);
  PlaceBrowser(view);
}

void DScnFrameTxFileC::SetRect(VScreenC* view, int left, int top, int right, int bottom) {
  DScnFrameC::SetRect(view, left, top, right, bottom);
  PlaceBrowser(view);
}

bool DScnFrameTxFileC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* div = ClearPageDiv(page);
  if (div == nullptr) return false;
  MLManagerC* ml = page->GetML();
  PlacePageDiv(page, div, {.units = PageUnits::kParentLevel});
  VRect r = GetRect();
  // Only the local copy is normalized, so the width and height written are not negative and the
  // frame's rectangle stays as it is.
  r.Normalize();

  std::string source = fileName_;
  if (!IsUrl(source)) {
    const std::string screen = ScreenFolder(GetScreenName());
    // Only a file directly in the screen's folder loses the folder part; one in a subfolder has a
    // different path folder and keeps its name.
    if (!screen.empty() && EqualsNoCaseMb(GetPathFolder(source), screen)) source = source.substr(screen.size());
  }
  source = BackslashToSlash(source);
  TAG_NODE* frame = ml->InsertTag(div, "IFRAME", -1, 1);
  auto set = [ml, frame](const char* attribute, const std::string& value) {
    ml->SetAttribute(frame, attribute, 1, value, 1);
  };
  set("ALLOWTRANS", "true");
  set("SRC", source);
  set("SCROLLING", hasScrollBar_ != 0 ? "yes" : "no");
  set("FRAMEBORDER", hasBorder_ != 0 ? "1px" : "0px");
  set("MARGINWIDTH", "0px");
  set("MARGINHEIGHT", "0px");
  set("WIDTH", std::to_string(ToPagePixels(r.Width(), PageUnits::kParentLevel)) + "px");
  set("HEIGHT", std::to_string(ToPagePixels(r.Height(), PageUnits::kParentLevel)) + "px");
  return DScnFrameC::WriteHtml(page);
}

void DScnFrameTxFileC::WriteFrameBytes(ByteArrayC& bytes) const {
  // The body is built first because its length goes in front of it.
  ByteArrayC body;
  DScnFrameC::WriteFrameBytes(body);
  std::string path = fullPath_;
  // With only a page name at hand, the path is rebuilt from the screen's folder, or the name
  // itself is stored.
  if (path.empty() && !fileName_.empty()) {
    const std::string screen = ScreenFolder(GetScreenName());
    if (screen.empty() || !CombinePath(path, screen, fileName_)) path = fileName_;
  }
  body.AddString(path);
  body.Add(hasBorder_ != 0 ? 1 : 0);
  body.Add(hasScrollBar_ != 0 ? 1 : 0);
  bytes.RemoveAll();
  // The length includes the two four-byte fields before the body: a body of 50 bytes gives 58.
  AddInt(bytes, static_cast<int>(8 + body.GetSize()));
  AddInt(bytes, kFrameWebArea);
  bytes.Append(body);
}

void DScnFrameTxFileC::SaveState(int aspect, ByteArrayC& bytes) const {
  DScnFrameC::SaveState(aspect, bytes);
  // RestoreState reads these fields from offset 0 in this order, so the two methods have to change
  // together.
  if (aspect == kUndoProperties) {
    AddRectBytes(bytes, GetRect());
    bytes.AddString(fullPath_);
    bytes.Add(hasBorder_ != 0 ? 1 : 0);
    bytes.Add(hasScrollBar_ != 0 ? 1 : 0);
  }
}

int DScnFrameTxFileC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  if (aspect != kUndoProperties) return DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  const VRect rect = ReadRectBytes(cursor, bytes);
  std::string path;
  bytes.GetString(cursor, path);
  std::uint32_t border = 0, scroll_bar = 0;
  bytes.GetBigEndian(1, cursor, border);
  bytes.GetBigEndian(1, cursor, scroll_bar);
  // Goes through the override, so undo moves the live view as well.
  SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  SetFileAndOptions(path, border != 0 ? 1 : 0, scroll_bar != 0 ? 1 : 0);
  // Refreshed last, when the rectangle is already the restored one.
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

void RegisterWebAreaFrameKind() {
  // The frame list makes web areas through this function, for new and pasted frames alike, since
  // the constructor tells the hints apart.
  DScnFrameManC::SetKindMaker(kFrameWebArea, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameTxFileC>(view, list, hint));
  });
}
