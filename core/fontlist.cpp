/*
 * Keeps the font families sorted by face, finds them by binary search and lends out created fonts
 * under a reference count. A constructor inserts the families and then builds the blankless index;
 * both stay unchanged afterwards, so indexes and record pointers hold for the life of the list.
 * CreateFont looks in the cache first and on a miss resolves the face through FindFace, with
 * GetDefaultFace as the fallback. ReleaseFont is its counterpart and finds the entry by the font's
 * address.
 */
#include "core/fontlist.h"

#include <algorithm>
#include <string_view>

#include "core/strutil.h"
#include "platform/text/cp932.h"

using platform::gfx::Font;
using platform::gfx::FontFamily;
using platform::gfx::LogFont;

FontListC::FontListC() {
  for (const FontFamily& f : platform::gfx::EnumerateFontFamilies()) Insert(f);
  IndexBlanklessFaces();
}

FontListC::FontListC(const std::vector<FontFamily>& families) {
  for (const FontFamily& f : families) Insert(f);
  IndexBlanklessFaces();
}

// The index stores positions in records_, so this must run after the last Insert: a later
// insertion would shift the records behind it and leave the stored numbers pointing at other
// faces.
void FontListC::IndexBlanklessFaces() {
  blankless_.clear();
  blankless_.reserve(records_.size());
  for (size_t i = 0; i < records_.size(); ++i)
    blankless_.emplace_back(RemoveChar(records_[i].log_font.face, ' '), static_cast<int>(i));
  std::sort(blankless_.begin(), blankless_.end());
}

FontListC::~FontListC() = default;

FontListC& FontListC::Instance() {
  static FontListC list;
  return list;
}

void FontListC::Insert(const FontFamily& family) {
  FontRecord r;
  r.log_font.face = family.face;
  r.log_font.charset = family.charset;
  r.log_font.pitch = family.pitch;
  r.full_name = family.full_name;
  r.style_name = family.style_name;
  r.font_type = family.type;
  // Before the first record whose face is greater: sorted, equal faces in arrival order.
  auto at = std::upper_bound(records_.begin(), records_.end(), r.log_font.face,
                             [](const std::string& face, const FontRecord& rec) {
                               return face < rec.log_font.face;
                             });
  records_.insert(at, std::move(r));
}

const FontListC::FontRecord* FontListC::GetLogFont(int index) {
  if (index < 0) {
    index = FindFace(GetDefaultFace());
    if (index < 0) index = 0;
  }
  // With an empty list a negative index has become 0 by now, and this test turns it into null.
  if (index >= GetCount()) return nullptr;
  return &records_[static_cast<size_t>(index)];
}

const char* FontListC::GetFaceName(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return records_[static_cast<size_t>(index)].log_font.face.c_str();
}

// An exact match wins over a blankless one. Blanks are removed from the records only, not from the
// asked name: with just "MS Gothic" installed, "MS Gothic" and "MSGothic" both find it, while "M S
// Gothic" gives -1.
int FontListC::FindFace(const char* name) const {
  if (!name) return -1;
  const std::string_view wanted(name);
  // The records are sorted by face: the first equal one is where the name would go.
  auto exact = std::lower_bound(records_.begin(), records_.end(), wanted,
                                [](const FontRecord& r, std::string_view n) { return r.log_font.face < n; });
  if (exact != records_.end() && exact->log_font.face == wanted)
    return static_cast<int>(exact - records_.begin());
  // Equal blankless faces are sorted by index, so the first is the lowest.
  auto loose = std::lower_bound(blankless_.begin(), blankless_.end(), wanted,
                                [](const std::pair<std::string, int>& e, std::string_view n) { return e.first < n; });
  if (loose != blankless_.end() && loose->first == wanted) return loose->second;
  return -1;
}

const std::string& FontListC::GetDefaultFace() {
  if (default_face_.empty()) {
    static const std::string kCandidates[] = {platform::text::Sjis("ＭＳ ゴシック"),
                                              platform::text::Sjis("ＭＳ 明朝"), "Terminal"};
    for (const std::string& face : kCandidates)
      if (FindFace(face) >= 0) {
        default_face_ = face;
        break;
      }
    // This last choice is not looked up, so FindFace may still give -1 for it and callers need
    // their own fallback.
    if (default_face_.empty()) default_face_ = "FixedSys";
  }
  return default_face_;
}

const Font* FontListC::CreateFont(const char* face, VSize size, bool bold, bool italic,
                                  bool vertical) {
  // The key holds the face as asked for, not the one it resolves to, so a repeated request for an
  // uninstalled face is also answered from the cache. A null face shares the key of an empty one.
  std::string asked = face ? face : "";
  for (CacheEntry& e : cache_)
    if (e.face == asked && e.size == size && e.bold == bold && e.italic == italic &&
        e.vertical == vertical) {
      ++e.references;
      return e.font.get();
    }
  int index = FindFace(face);
  if (index < 0) index = FindFace(GetDefaultFace());
  if (index < 0) index = 0;
  if (index >= GetCount()) return nullptr;
  LogFont lf = records_[static_cast<size_t>(index)].log_font;
  lf.height = -size.cy;
  lf.width = 0;
  lf.weight = bold ? platform::gfx::FW_BOLD : platform::gfx::FW_NORMAL;
  lf.italic = italic;
  lf.escapement = lf.orientation = vertical ? platform::gfx::kVerticalEscapement : 0;
  // A font that cannot be made is the caller's failure to handle, not an empty font to draw
  // with: nothing enters the cache.
  std::unique_ptr<Font> font = Font::Create(lf);
  if (!font) return nullptr;
  cache_.push_back({asked, size, bold, italic, vertical, 1, std::move(font)});
  return cache_.back().font.get();
}

void FontListC::ReleaseFont(const Font* font) {
  if (!font) return;
  auto it = std::find_if(cache_.begin(), cache_.end(),
                         [&](const CacheEntry& e) { return e.font.get() == font; });
  if (it == cache_.end()) return;
  // Erasing moves the later entries, but their fonts keep their addresses on the heap, so pointers
  // still lent out stay valid.
  if (--it->references <= 0) cache_.erase(it);
}
