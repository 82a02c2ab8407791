// The installed font families, the choice of the default face, and a cache of created fonts
// shared by reference count, so that drawing code does not make a font per character or per
// repaint. One global list (FontListC::Instance), GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/types.h"

class FontListC {
 public:
  // One family: what a font of it is made from (its face, character set and pitch), its full
  // and style names and the font type.
  struct FontRecord {
    platform::gfx::LogFont log_font;
    std::string full_name;
    std::string style_name;
    int font_type = platform::gfx::TRUETYPE_FONTTYPE;
  };

  // Enumerates the installed families once; fonts installed later are not seen. The fonts
  // configuration must be chosen before (platform::gfx::UseFontConfigFile).
  FontListC();
  // A list of the given families instead of the installed ones.
  explicit FontListC(const std::vector<platform::gfx::FontFamily>& families);
  ~FontListC();
  FontListC(const FontListC&) = delete;
  FontListC& operator=(const FontListC&) = delete;

  // The program's list, made on first use.
  static FontListC& Instance();

  int GetCount() const { return static_cast<int>(records_.size()); }
  // The record of an index; a negative index means the default face (its record, or record 0
  // when it is not installed); null outside the list.
  const FontRecord* GetLogFont(int index);
  // The face of an index, null outside the list.
  const char* GetFaceName(int index) const;
  // The index of the first record whose face equals the name, else of the first whose face
  // with every blank removed equals the name; -1 when neither, or for a null name.
  int FindFace(const char* name) const;
  int FindFace(const std::string& name) const { return FindFace(name.c_str()); }
  // The first installed of "ＭＳ ゴシック", "ＭＳ 明朝" and "Terminal", else "FixedSys"; decided on the
  // first call and kept.
  const std::string& GetDefaultFace();

  // A font of the face (an uninstalled face falls back to the default face, then to the first
  // record), the character height size.cy in pixels, bold, italic and vertical writing. The
  // same arguments give the same shared font; every font returned must be given back with
  // ReleaseFont. Null when no face is installed or the font cannot be made.
  const platform::gfx::Font* CreateFont(const char* face, VSize size, bool bold, bool italic,
                                        bool vertical);
  // Drops one reference; the last one deletes the font. A font not from this list is ignored.
  void ReleaseFont(const platform::gfx::Font* font);
  // Number of distinct fonts held.
  int GetCachedFontCount() const { return static_cast<int>(cache_.size()); }

 private:
  struct CacheEntry {
    std::string face;  // as asked for
    VSize size;
    bool bold;
    bool italic;
    bool vertical;
    int references;
    std::unique_ptr<platform::gfx::Font> font;
  };

  void Insert(const platform::gfx::FontFamily& family);
  // Fills blankless_ once the records are in.
  void IndexBlanklessFaces();

  std::vector<FontRecord> records_;  // sorted by face, byte by byte
  // Every record's face with its blanks removed and the record's index, sorted: FindFace is
  // asked at every change of font while text is measured and drawn.
  std::vector<std::pair<std::string, int>> blankless_;
  std::string default_face_;
  std::vector<CacheEntry> cache_;  // in creation order
};
