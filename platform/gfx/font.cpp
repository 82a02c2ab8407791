#include "platform/gfx/font.h"
#include "platform/gfx/font_prepare.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace platform::gfx {
namespace {

// Everything fonts are made from, built once on first use and kept for the life of the process
// (fontconfig and Pango keep caches of their own that live as long).
struct FontSystem {
  FcConfig* config = nullptr;
  PangoFontMap* map = nullptr;
  PangoContext* horizontal = nullptr;
  PangoContext* vertical = nullptr;
  std::string config_file;  // the file loaded on top of the system configuration, or ""
  bool config_loaded = false;
  std::vector<FontAlias> aliases;
};

// Built once, by whichever thread first needs it (the start-up's preparing thread or the first
// use); the others wait for it.
std::atomic<FontSystem*> g_system{nullptr};
std::mutex g_system_building;

// The fonts configuration beside the program, as a native path; "" when it is not there.
std::string ProgramFolderConfigFile() {
  std::string native;
  std::string folder = platform::fs::GetProgramFolder();
  if (folder.empty() || !platform::fs::ToNative(folder + "fonts.conf", native)) return {};
  return access(native.c_str(), R_OK) == 0 ? native : std::string();
}

PangoContext* MakeContext(PangoFontMap* map, bool vertical) {
  PangoContext* ctx = pango_font_map_create_context(map);
  // Fixed options, whatever the desktop's settings: whole-pixel advances make widths the same on
  // every machine and on screen and offscreen alike.
  cairo_font_options_t* fo = cairo_font_options_create();
  cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_ON);
  pango_cairo_context_set_font_options(ctx, fo);
  cairo_font_options_destroy(fo);
  pango_cairo_context_set_resolution(ctx, 96);
  pango_context_set_language(ctx, pango_language_from_string("ja"));
  if (vertical) {
    // Upright CJK characters in a column, Latin turned sideways: the vertical forms.
    pango_context_set_base_gravity(ctx, PANGO_GRAVITY_EAST);
    pango_context_set_gravity_hint(ctx, PANGO_GRAVITY_HINT_NATURAL);
  }
  return ctx;
}

FontSystem& System(const std::string* config_file = nullptr) {
  if (FontSystem* built = g_system.load(std::memory_order_acquire)) return *built;
  std::lock_guard<std::mutex> building(g_system_building);
  if (FontSystem* built = g_system.load(std::memory_order_acquire)) return *built;
  auto* s = new FontSystem;
  s->config = FcInitLoadConfig();
  s->config_file = config_file ? *config_file : ProgramFolderConfigFile();
  // Only a regular file is read (here and by fontconfig): a FIFO would block start-up forever.
  std::error_code ec;
  if (!s->config_file.empty() && std::filesystem::is_regular_file(s->config_file, ec)) {
    std::ifstream in(s->config_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (in &&
        FcConfigParseAndLoad(s->config, reinterpret_cast<const FcChar8*>(s->config_file.c_str()),
                             FcTrue)) {
      s->config_loaded = true;
      s->aliases = ReadFontAliases(text.str());
    }
  }
  FcConfigBuildFonts(s->config);
  FcConfigSetCurrent(s->config);
  s->map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
  s->horizontal = MakeContext(s->map, false);
  s->vertical = MakeContext(s->map, true);
  g_system.store(s, std::memory_order_release);
  return *s;
}

bool ToCp932(const char* utf8, std::string& out) {
  return utf8 && platform::text::Utf8ToCp932(utf8, out) && !out.empty();
}

// Resolves the basic entities of XML text.
std::string Unescape(std::string_view s) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (size_t i = 0; i < s.size();) {
    bool done = false;
    if (s[i] == '&') {
      for (const auto& [name, c] : kEntities)
        if (s.substr(i, name.size()) == name) {
          out += c;
          i += name.size();
          done = true;
          break;
        }
    }
    if (!done) out += s[i++];
  }
  // Blanks around a name are layout, not part of it.
  size_t b = out.find_first_not_of(" \t\r\n"), e = out.find_last_not_of(" \t\r\n");
  return b == std::string::npos ? std::string() : out.substr(b, e - b + 1);
}

}  // namespace

bool UseFontConfigFile(const std::string& native_path) {
  // Fonts being prepared meanwhile with another file count as fonts already in use.
  const FontSystem& sys = System(&native_path);
  return sys.config_loaded && sys.config_file == native_path;
}

namespace {

// The toolkit font map the samples were prepared in, until the toolkit's thread takes it (one
// reference held).
std::mutex g_prepared_map_lock;
PangoFontMap* g_prepared_map = nullptr;

// Measures and draws each sample in this thread's default toolkit font map, and keeps the map.
// The offscreen picture stands for the toolkit's own pictures: the fonts' options come from the
// surface, and only the same options find the fonts made here.
void PrepareToolkitFonts(const std::vector<ToolkitFontSample>& samples) {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 16, 16);
  cairo_t* cr = cairo_create(surface);
  for (const ToolkitFontSample& sample : samples) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* description = pango_font_description_from_string(sample.description.c_str());
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, sample.text.c_str(), static_cast<int>(sample.text.size()));
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    // Drawn too: the glyphs' pictures are kept with the font, which the other thread shares.
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(description);
    g_object_unref(layout);
  }
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // Kept beyond this thread, whose default the map stops being when the thread ends. Handed over
  // last: nothing of this thread uses the map once the toolkit's thread may have it.
  g_object_ref(map);
  std::lock_guard<std::mutex> hold(g_prepared_map_lock);
  if (g_prepared_map) g_object_unref(g_prepared_map);
  g_prepared_map = map;
}

}  // namespace

std::thread PrepareFontsInBackground(std::vector<ToolkitFontSample> samples) {
  return std::thread([samples = std::move(samples)] {
    System();
    if (!samples.empty()) PrepareToolkitFonts(samples);
  });
}

bool AdoptPreparedToolkitFonts() {
  PangoFontMap* map = nullptr;
  {
    std::lock_guard<std::mutex> hold(g_prepared_map_lock);
    std::swap(map, g_prepared_map);
  }
  if (!map) return false;
  pango_cairo_font_map_set_default(PANGO_CAIRO_FONT_MAP(map));
  g_object_unref(map);
  return true;
}

std::vector<FontAlias> ReadFontAliases(std::string_view text) {
  std::vector<FontAlias> out;
  size_t pos = 0;
  while (true) {
    size_t open = text.find("<alias", pos);
    if (open == std::string_view::npos) break;
    size_t close = text.find("</alias>", open);
    if (close == std::string_view::npos) break;
    std::string_view block = text.substr(open, close - open);
    pos = close + 8;
    FontAlias alias;
    size_t p = 0;
    while (true) {
      size_t f = block.find("<family>", p);
      if (f == std::string_view::npos) break;
      size_t g = block.find("</family>", f);
      if (g == std::string_view::npos) break;
      std::string name = Unescape(block.substr(f + 8, g - f - 8));
      p = g + 9;
      if (name.empty()) continue;
      if (alias.face.empty())
        alias.face = name;
      else
        alias.targets.push_back(name);
    }
    if (!alias.face.empty() && !alias.targets.empty()) out.push_back(std::move(alias));
  }
  return out;
}

std::vector<FontFamily> EnumerateFontFamilies() {
  FontSystem& sys = System();
  std::vector<FontFamily> out;
  std::map<std::string, size_t> by_utf8;  // installed family (UTF-8) -> index in out

  FcPattern* pattern = FcPatternCreate();
  FcObjectSet* objects =
      FcObjectSetBuild(FC_FAMILY, FC_FULLNAME, FC_STYLE, FC_SPACING, FC_LANG, FC_WEIGHT, nullptr);
  FcFontSet* fonts = FcFontList(sys.config, pattern, objects);
  FcObjectSetDestroy(objects);
  FcPatternDestroy(pattern);
  if (fonts) {
    for (int i = 0; i < fonts->nfont; ++i) {
      FcPattern* font = fonts->fonts[i];
      FcLangSet* langs = nullptr;
      bool japanese = FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch &&
                      FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) !=
                          FcLangDifferentLang;
      int spacing = FC_PROPORTIONAL;
      FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
      FcChar8* full = nullptr;
      FcChar8* style = nullptr;
      FcPatternGetString(font, FC_FULLNAME, 0, &full);
      FcPatternGetString(font, FC_STYLE, 0, &style);
      FcChar8* family = nullptr;
      for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &family) == FcResultMatch; ++k) {
        std::string utf8 = reinterpret_cast<const char*>(family);
        auto found = by_utf8.find(utf8);
        FontFamily* entry = nullptr;
        if (found == by_utf8.end()) {
          FontFamily f;
          if (!ToCp932(utf8.c_str(), f.face)) continue;
          by_utf8[utf8] = out.size();
          out.push_back(std::move(f));
          entry = &out.back();
        } else if (weight == FC_WEIGHT_REGULAR) {
          entry = &out[found->second];  // the regular face names the family best
        } else {
          continue;
        }
        entry->charset = japanese ? SHIFTJIS_CHARSET : ANSI_CHARSET;
        entry->pitch = spacing == FC_PROPORTIONAL ? VARIABLE_PITCH : FIXED_PITCH;  // dual-width CJK fonts too
        if (!full || !ToCp932(reinterpret_cast<const char*>(full), entry->full_name))
          entry->full_name = entry->face;
        if (!style || !ToCp932(reinterpret_cast<const char*>(style), entry->style_name))
          entry->style_name.clear();
      }
    }
    FcFontSetDestroy(fonts);
  }

  for (const FontAlias& alias : sys.aliases) {
    if (by_utf8.count(alias.face)) continue;
    for (const std::string& target : alias.targets) {
      auto found = by_utf8.find(target);
      if (found == by_utf8.end()) continue;
      FontFamily f = out[found->second];
      if (!ToCp932(alias.face.c_str(), f.face)) break;
      f.full_name = f.face;
      by_utf8[alias.face] = out.size();
      out.push_back(std::move(f));
      break;
    }
  }

  size_t plain = out.size();
  for (size_t i = 0; i < plain; ++i) {
    if (out[i].charset != SHIFTJIS_CHARSET) continue;
    FontFamily v = out[i];
    v.face = "@" + v.face;
    v.full_name = "@" + v.full_name;
    out.push_back(std::move(v));
  }
  return out;
}

struct Font::Glyph {
  int width = 0;
  // The character laid out, in UTF-8.
  std::string text;
  // Kept only for glyphs drawn through Pango (not `plain`, or a font that is not `direct`): a
  // layout holds several kilobytes, and a first paint lays out hundreds of characters, each
  // once, whose fresh memory costs more than laying one out again in the rare paint that needs
  // it (a scaled or turned context). LayoutIn lays it out again.
  mutable PangoLayout* layout = nullptr;
  // The layout, laid out again when it was let go.
  PangoLayout* LayoutIn(const Impl& impl) const;
  // What showing the layout comes down to, so that drawing can skip Pango's renderer: every
  // glyph with its Cairo font and its place, as the renderer works the place out (the cell's
  // left edge plus the run's start plus the glyph's offset; the top plus the baseline plus the
  // glyph's shift), in pixels. Used only when `plain`: a layout that needs more of the renderer
  // (a box for a missing character, a shifted run) is shown through it.
  struct Piece {
    cairo_scaled_font_t* font;  // owned by the layout's Pango font
    unsigned long index;
    double run_x, x, baseline, y;
    double ink_left, ink_right;  // the glyph's drawn box from its origin, along the line
  };
  std::vector<Piece> pieces;  // their fonts held by the font's `held_fonts`
  bool plain = false;
  PangoRectangle ink{};  // the drawn pixels' box from the cell's top-left
};

struct Font::Impl {
  PangoContext* context = nullptr;  // not owned
  PangoFontDescription* description = nullptr;
  PangoFont* font = nullptr;
  PangoAttrList* attributes = nullptr;
  bool direct = false;  // horizontal, without drawn lines: glyphs may be shown without Pango
  // The Cairo fonts of the glyphs' pieces, one reference each: a piece's font belongs to the Pango
  // font of the glyph's layout, which may go with the layout.
  std::vector<cairo_scaled_font_t*> held_fonts;
  std::unordered_map<std::uint32_t, Glyph> glyphs;  // laid out on first use, kept
  // The glyphs above by their bytes, for a look-up without hashing: a text is measured and drawn
  // a character at a time. One table for single bytes, one for each lead byte met (the map's
  // elements stay where they are as it grows).
  std::array<const Glyph*, 256> single_byte{};
  std::array<std::unique_ptr<std::array<const Glyph*, 256>>, 256> double_byte;
  TextMetrics metrics;
  // Texts measured whole: their characters' widths, and the texts in the order they came, so
  // that the oldest go first when too many are kept.
  struct RunHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };
  std::unordered_map<std::string, std::vector<int>, RunHash, std::equal_to<>> runs;
  std::deque<std::string_view> run_order;  // views of the keys of `runs`
  size_t run_bytes = 0;

  // A new layout of `utf8` in this font.
  PangoLayout* NewLayout(const std::string& utf8) const {
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_attributes(layout, attributes);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
  }

  ~Impl() {
    for (auto& [code, g] : glyphs)
      if (g.layout) g_object_unref(g.layout);
    for (cairo_scaled_font_t* held : held_fonts) cairo_scaled_font_destroy(held);
    if (attributes) pango_attr_list_unref(attributes);
    if (font) g_object_unref(font);
    if (description) pango_font_description_free(description);
  }
};

PangoLayout* Font::Glyph::LayoutIn(const Impl& impl) const {
  if (!layout) layout = impl.NewLayout(text);
  return layout;
}

namespace {

// What a font's Pango objects are made from; two fonts with the same key draw the same pixels.
using FontKey = std::tuple<std::string, int, bool, int, bool, bool, bool>;

// The fonts made on this thread, by key, shared by every Font made from the same key so that the
// glyphs laid out once are laid out once for good (views make their fonts anew at each paint).
// Per thread because Pango objects are not safe to share between threads.
std::map<FontKey, std::shared_ptr<Font::Impl>>& MadeFonts() {
  thread_local std::map<FontKey, std::shared_ptr<Font::Impl>> made;
  return made;
}

// The most fonts kept when no Font uses them any more.
constexpr size_t kKeptFonts = 64;

}  // namespace

std::unique_ptr<Font> Font::Create(const LogFont& log_font) {
  std::string face = log_font.face;
  bool at_face = !face.empty() && face[0] == '@';
  if (at_face) face.erase(0, 1);
  bool vertical = at_face || log_font.escapement == kVerticalEscapement;
  int weight = log_font.weight <= 0 ? FW_NORMAL : std::clamp(log_font.weight, 100, 1000);
  FontKey key{face, log_font.height, vertical, weight, log_font.italic, log_font.underline,
              log_font.strike_out};
  auto& made = MadeFonts();
  auto found = made.find(key);
  if (found != made.end())
    return std::unique_ptr<Font>(new Font(found->second, log_font, vertical));
  std::shared_ptr<Impl> impl = MakeImpl(face, log_font, vertical, weight);
  if (!impl) return nullptr;
  if (made.size() >= kKeptFonts) {
    // Drop the fonts nobody holds; those in use stay until their last Font goes.
    for (auto it = made.begin(); it != made.end();)
      it = it->second.use_count() == 1 ? made.erase(it) : std::next(it);
  }
  made.emplace(std::move(key), impl);
  return std::unique_ptr<Font>(new Font(std::move(impl), log_font, vertical));
}

std::shared_ptr<Font::Impl> Font::MakeImpl(const std::string& face, const LogFont& log_font,
                                           bool vertical, int weight) {
  std::string family;
  if (!platform::text::Cp932ToUtf8(face, family)) return nullptr;
  if (std::abs(log_font.height) > 16384) return nullptr;

  FontSystem& sys = System();
  auto impl = std::make_shared<Impl>();
  impl->context = vertical ? sys.vertical : sys.horizontal;
  impl->description = pango_font_description_new();
  pango_font_description_set_family(impl->description, family.empty() ? "sans-serif"
                                                                      : family.c_str());
  pango_font_description_set_weight(impl->description, static_cast<PangoWeight>(weight));
  pango_font_description_set_style(impl->description,
                                   log_font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  int em = log_font.height < 0 ? -log_font.height : log_font.height == 0 ? 16 : log_font.height;
  pango_font_description_set_absolute_size(impl->description, em * double(PANGO_SCALE));
  impl->font = pango_font_map_load_font(sys.map, impl->context, impl->description);
  if (!impl->font) return nullptr;
  if (log_font.height > 0) {
    // A positive height is the whole cell: scale the character height to make it so.
    PangoFontMetrics* m = pango_font_get_metrics(impl->font, nullptr);
    int cell = pango_font_metrics_get_ascent(m) + pango_font_metrics_get_descent(m);
    pango_font_metrics_unref(m);
    if (cell > 0) {
      // The cell is in Pango units: the size wanted is height * height / cell pixels.
      double scaled = double(log_font.height) * log_font.height * PANGO_SCALE * PANGO_SCALE / cell;
      pango_font_description_set_absolute_size(impl->description, std::max(1.0, scaled));
      g_object_unref(impl->font);
      impl->font = pango_font_map_load_font(sys.map, impl->context, impl->description);
      if (!impl->font) return nullptr;
    }
  }
  impl->attributes = pango_attr_list_new();
  impl->direct = !vertical && !log_font.underline && !log_font.strike_out;
  if (log_font.underline)
    pango_attr_list_insert(impl->attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (log_font.strike_out)
    pango_attr_list_insert(impl->attributes, pango_attr_strikethrough_new(TRUE));

  // Cell metrics from a laid-out blank, so that they describe what Render draws.
  PangoLayout* blank = GlyphIn(*impl, " ").LayoutIn(*impl);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(blank, nullptr, &logical);
  TextMetrics& metrics = impl->metrics;
  metrics.height = logical.height;
  metrics.ascent = pango_layout_get_baseline(blank) / PANGO_SCALE;
  metrics.descent = metrics.height - metrics.ascent;
  metrics.average_char_width = GlyphIn(*impl, "x").width;
  metrics.max_char_width =
      std::max(GlyphIn(*impl, platform::text::Sjis("Ｗ")).width, metrics.average_char_width);
  return impl;
}

Font::Font(std::shared_ptr<Impl> impl, const LogFont& log_font, bool vertical)
    : impl_(std::move(impl)), log_font_(log_font), vertical_(vertical) {}

const TextMetrics& Font::metrics() const { return impl_->metrics; }

Font::~Font() = default;

std::string Font::resolved_family() const {
  PangoFontDescription* d = pango_font_describe(impl_->font);
  std::string family = pango_font_description_get_family(d) ? pango_font_description_get_family(d)
                                                              : "";
  pango_font_description_free(d);
  return family;
}

const Font::Glyph& Font::GlyphOf(std::string_view ch) const { return GlyphIn(*impl_, ch); }

const Font::Glyph& Font::GlyphIn(Impl& impl, std::string_view ch) {
  const Glyph** slot = nullptr;
  if (ch.size() == 1) {
    slot = &impl.single_byte[static_cast<unsigned char>(ch[0])];
  } else if (ch.size() == 2) {
    auto& table = impl.double_byte[static_cast<unsigned char>(ch[0])];
    if (!table) table = std::make_unique<std::array<const Glyph*, 256>>();
    slot = &(*table)[static_cast<unsigned char>(ch[1])];
  }
  if (slot != nullptr && *slot != nullptr) return **slot;
  const Glyph& glyph = MappedGlyphIn(impl, ch);
  if (slot != nullptr) *slot = &glyph;
  return glyph;
}

const Font::Glyph& Font::MappedGlyphIn(Impl& impl, std::string_view ch) {
  std::uint32_t code = 0;
  for (unsigned char c : ch) code = (code << 8) | c;
  if (ch.size() == 1 && (code < 0x20 || code == 0x7F)) code = ' ';
  auto found = impl.glyphs.find(code);
  if (found != impl.glyphs.end()) return found->second;
  Glyph g;
  g.text = code == ' ' ? std::string(" ") : platform::text::ToUtf8Lossy(ch);
  g.layout = impl.NewLayout(g.text);
  PangoRectangle logical;
  pango_layout_get_pixel_extents(g.layout, &g.ink, &logical);
  g.width = logical.width;
  if (impl.direct) DescribeGlyphs(g);
  if (impl.direct && g.plain) {
    for (const Glyph::Piece& piece : g.pieces) {
      if (std::find(impl.held_fonts.begin(), impl.held_fonts.end(), piece.font) == impl.held_fonts.end())
        impl.held_fonts.push_back(cairo_scaled_font_reference(piece.font));
    }
    g_object_unref(g.layout);
    g.layout = nullptr;
  }
  return impl.glyphs.emplace(code, std::move(g)).first->second;
}

void Font::DescribeGlyphs(Glyph& g) {
  if (pango_layout_get_line_count(g.layout) != 1) return;
  PangoLayoutIter* iter = pango_layout_get_iter(g.layout);
  PangoRectangle line_box;
  pango_layout_iter_get_line_extents(iter, nullptr, &line_box);
  const double baseline = double(pango_layout_iter_get_baseline(iter)) / PANGO_SCALE;
  pango_layout_iter_free(iter);
  PangoLayoutLine* line = pango_layout_get_line_readonly(g.layout, 0);
  int run_start = line_box.x;
  for (GSList* l = line ? line->runs : nullptr; l; l = l->next) {
    auto* run = static_cast<PangoGlyphItem*>(l->data);
    if (run->y_offset != 0 || run->start_x_offset != 0 || run->end_x_offset != 0 ||
        run->item->analysis.extra_attrs != nullptr || !run->item->analysis.font)
      return;
    cairo_scaled_font_t* font =
        pango_cairo_font_get_scaled_font(PANGO_CAIRO_FONT(run->item->analysis.font));
    if (!font || cairo_scaled_font_status(font) != CAIRO_STATUS_SUCCESS) return;
    int x_position = 0;
    for (int i = 0; i < run->glyphs->num_glyphs; ++i) {
      const PangoGlyphInfo& gi = run->glyphs->glyphs[i];
      if (gi.glyph != PANGO_GLYPH_EMPTY) {
        if (gi.glyph & PANGO_GLYPH_UNKNOWN_FLAG) {
          if (gi.glyph != (0x20 | PANGO_GLYPH_UNKNOWN_FLAG)) return;  // drawn as a box
        } else {
          cairo_glyph_t alone{gi.glyph, 0, 0};
          cairo_text_extents_t box;
          cairo_scaled_font_glyph_extents(font, &alone, 1, &box);
          // A glyph without ink (a blank) draws nothing: it is left out.
          if (box.width > 0 && box.height > 0)
            g.pieces.push_back({font, gi.glyph, double(run_start) / PANGO_SCALE,
                                double(x_position + gi.geometry.x_offset) / PANGO_SCALE,
                                baseline, double(gi.geometry.y_offset) / PANGO_SCALE,
                                box.x_bearing, box.x_bearing + box.width});
        }
      }
      x_position += gi.geometry.width;
    }
    run_start += pango_glyph_string_get_width(run->glyphs);
  }
  g.plain = true;
}

int Font::CharWidth(std::string_view character) const {
  if (character.empty()) return 0;
  return GlyphOf(character.substr(0, CharLength(character, 0))).width;
}

size_t Font::kept_runs() const { return impl_->runs.size(); }

void Font::CharWidths(std::string_view text, std::vector<int>& widths) const {
  Impl& impl = *impl_;
  auto found = impl.runs.find(text);
  if (found != impl.runs.end()) {
    widths = found->second;
    return;
  }
  widths.clear();
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    widths.push_back(GlyphOf(text.substr(i, n)).width);
    i += n;
  }
  if (text.size() > kKeptRunBytes) return;  // measured, not kept
  while (!impl.run_order.empty() &&
         (impl.runs.size() >= kKeptRuns || impl.run_bytes + text.size() > kKeptRunBytes)) {
    auto oldest = impl.runs.find(impl.run_order.front());
    impl.run_bytes -= oldest->first.size();
    impl.run_order.pop_front();
    impl.runs.erase(oldest);
  }
  auto added = impl.runs.emplace(std::string(text), widths).first;
  impl.run_order.push_back(added->first);
  impl.run_bytes += text.size();
}

void Font::Render(cairo_t* cr, double x, double y, std::string_view text, const int* dx) const {
  if (impl_->direct)
    RenderDirect(cr, x, y, text, dx);
  else
    RenderThroughLayouts(cr, x, y, text, dx);
}

void Font::RenderThroughLayouts(cairo_t* cr, double x, double y, std::string_view text,
                                const int* dx) const {
  double pos = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    const Glyph& g = GlyphOf(text.substr(i, n));
    cairo_save(cr);
    if (vertical_) {
      cairo_translate(cr, x, y);
      cairo_rotate(cr, M_PI / 2);
      cairo_move_to(cr, pos, 0);
    } else {
      cairo_move_to(cr, x + pos, y);
    }
    pango_cairo_show_layout(cr, g.LayoutIn(*impl_));
    cairo_restore(cr);
    if (dx) {
      for (size_t k = 0; k < n; ++k) pos += dx[i + k];
    } else {
      pos += g.width;
    }
    i += n;
  }
}

void Font::RenderDirect(cairo_t* cr, double x, double y, std::string_view text,
                        const int* dx) const {
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
      m.y0 != std::floor(m.y0)) {
    // Scaled or turned (a print preview): the places below would not round as Pango's do.
    RenderThroughLayouts(cr, x, y, text, dx);
    return;
  }
  // The glyphs Pango's renderer would show, without laying anything out at drawing time;
  // characters whose drawn pixels fall wholly outside the clip are not drawn at all. Glyphs of
  // one font whose boxes stay apart go to Cairo together: Cairo then composites each on its own
  // exactly as it does a glyph shown alone (glyphs whose boxes meet would be merged into one
  // mask first, which mixes their edges differently, so a glyph that comes near the ones before
  // it starts a new call).
  double clip_left, clip_top, clip_right, clip_bottom;
  cairo_clip_extents(cr, &clip_left, &clip_top, &clip_right, &clip_bottom);
  constexpr double kMargin = 2;  // antialiasing may touch a pixel beyond the glyph's box
  cairo_scaled_font_t* current = nullptr;
  thread_local std::vector<cairo_glyph_t> batch;
  batch.clear();
  double batch_right = 0;
  auto flush = [&] {
    if (!batch.empty()) cairo_show_glyphs(cr, batch.data(), static_cast<int>(batch.size()));
    batch.clear();
  };
  double pos = 0;
  for (size_t i = 0; i < text.size();) {
    size_t n = CharLength(text, i);
    const Glyph& g = GlyphOf(text.substr(i, n));
    const double left = x + pos;
    if (!g.plain) {
      flush();
      if (current) {
        cairo_restore(cr);
        current = nullptr;
      }
      cairo_save(cr);
      cairo_move_to(cr, left, y);
      pango_cairo_show_layout(cr, g.LayoutIn(*impl_));
      cairo_restore(cr);
    } else if (!g.pieces.empty() &&
               left + g.ink.x + g.ink.width + kMargin > clip_left &&
               left + g.ink.x - kMargin < clip_right &&
               y + g.ink.y + g.ink.height + kMargin > clip_top &&
               y + g.ink.y - kMargin < clip_bottom) {
      for (const Glyph::Piece& p : g.pieces) {
        if (p.font != current) {
          flush();
          if (current) cairo_restore(cr);
          cairo_save(cr);
          cairo_set_scaled_font(cr, p.font);
          current = p.font;
        }
        const double base_x = left + p.run_x, base_y = y + p.baseline;
        const cairo_glyph_t glyph{p.index, base_x + p.x, p.y == 0 ? base_y : base_y + p.y};
        const double ink_left = glyph.x + p.ink_left, ink_right = glyph.x + p.ink_right;
        // Cairo rounds a glyph's place to a whole pixel first: half a pixel either way.
        if (!batch.empty() && ink_left < batch_right + 1) flush();
        batch_right = batch.empty() ? ink_right : std::max(batch_right, ink_right);
        batch.push_back(glyph);
      }
    }
    if (dx) {
      for (size_t k = 0; k < n; ++k) pos += dx[i + k];
    } else {
      pos += g.width;
    }
    i += n;
  }
  flush();
  if (current) cairo_restore(cr);
}

}  // namespace platform::gfx
