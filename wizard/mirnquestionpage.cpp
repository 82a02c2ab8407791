// Question screens from screen templates: the tag walk over the template, the contents of marked
// elements, the true/false and survey options, and the files a page refers to.
//
// The walk keeps every piece in growable strings: tags, element names, marker values and
// attribute values have no size limit. Marker formats are filled by our own substitution, never
// handed to a printf-style formatter, since they come from imported templates.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "convert/conv_html.h"
#include "core/labelwrap.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "markup/mlmanager.h"
#include "markup/pagestyle.h"
#include "markup/screenfiles/pageskeleton.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "wizard/mirnfilejournal.h"
#include "wizard/mirnhtmlobj.h"

namespace {

using platform::text::Sjis;

constexpr std::size_t npos = std::string::npos;

// Values compared with these as a whole, without case. RewriteSourcePaths leaves such a reference
// as written and CopyReferencedFiles does not look for its file, so both must go on using this one
// list.
constexpr const char* kPlayerFiles[] = {"../yvexit.gif", "../yvnext.gif", "../yvtent.gif", "../corvix.jar",
                                        "../yelvo.js"};
// Searched for as exact bytes in the saved page. A hit makes WriteQuestionPage run the page
// through CConvHtml.
constexpr std::string_view kPlayerClass = "lanqor.corvix.LearningControl.class";
constexpr const char* kLabelBreak = "<br><img src=\"../dmy.png\" dammy=\"y\">";

// Tells the author which reference of a screen template was refused: it names a file outside the
// template folder, or one whose copy would land outside the course.
void ShowOutsideReference(const std::string& reference) {
  ShowMessage("MID_MirnDlg_RefOutsideFolder", &reference);
}

// The cast matters where char is signed: without it every byte from 0x80 up would be negative and
// count as a blank, cutting Japanese text apart. Control characters count as blanks too.
bool IsSpace(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// A lead byte at the very end counts as one byte, so that no step leaves the text.
std::size_t CharLen(std::string_view text, std::size_t pos) {
  return pos + 1 < text.size() ? static_cast<std::size_t>(CharSizeAt(text, pos)) : 1;
}

// The first `c` at or after `from` at a character boundary.
std::size_t FindChar(std::string_view text, std::size_t from, char c) {
  // Stepping by whole characters keeps a trail byte from being taken for `c`. For the same reason
  // `from` must itself be at a character boundary.
  for (std::size_t i = from; i < text.size(); i += CharLen(text, i)) {
    if (text[i] == c) return i;
  }
  return npos;
}

// The first place at or after `from` where `needle` (lower case) stands, single-byte letters
// compared without case, at a character boundary.
std::size_t FindNoCase(std::string_view text, std::size_t from, std::string_view needle) {
  if (needle.empty()) return from <= text.size() ? from : npos;
  // The loop bound keeps text[i + k] inside the text. In code page 932 a trail byte can have the
  // value of an ASCII letter, so a bytewise search could match in the middle of a character.
  for (std::size_t i = from; i + needle.size() <= text.size(); i += CharLen(text, i)) {
    std::size_t k = 0;
    while (k < needle.size()) {
      char c = text[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != needle[k]) break;
      ++k;
    }
    if (k == needle.size()) return i;
  }
  return npos;
}

bool Has(std::string_view text, std::string_view part) { return FindNoCase(text, 0, part) != npos; }

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCaseMb(text.substr(0, prefix.size()), prefix);
}

bool IsPlayerFile(std::string_view value) {
  for (const char* f : kPlayerFiles) {
    if (EqualsNoCaseMb(value, f)) return true;
  }
  return false;
}

// The end of the tag that starts at `start` (one past its ">", or the text's end).
std::size_t TagEnd(std::string_view text, std::size_t start) {
  // The result lies past `start` even for a tag that is never closed, so a loop that goes on from
  // it makes progress.
  const std::size_t gt = FindChar(text, start + 1, '>');
  return gt == npos ? text.size() : gt + 1;
}

// The word "multiple" as an attribute of the tag (lower case).
bool HasMultipleWord(std::string_view lower) {
  // Only a free-standing word counts: "<select multiple>" has a blank before and ">" behind and
  // matches, while name="multiple" has a quote before it and does not. A word that ends the text
  // is not counted either, as nothing stands behind it.
  for (std::size_t at = FindNoCase(lower, 0, "multiple"); at != npos; at = FindNoCase(lower, at + 1, "multiple")) {
    const bool before = at > 0 && (lower[at - 1] == '<' || IsSpace(lower[at - 1]));
    const std::size_t after = at + 8;
    const bool behind = after < lower.size() && (lower[after] == '>' || lower[after] == '=' || IsSpace(lower[after]));
    if (before && behind) return true;
  }
  return false;
}

// The answer mode of an "intact" element: from the marker's value, else from the tag; 0 for none.
int IntactMode(std::string_view value, std::string_view lower_tag) {
  // The marker's value is tried first and so overrides what the tag looks like. The order of the
  // tests decides when several words occur. A list gives 8 with the word "multiple" in its tag and
  // 4 without; in the tag tests a select of size 1 is a combo (3) and has to be tested before the
  // general select.
  const bool multiple = HasMultipleWord(lower_tag);
  if (Has(value, "radio")) return 1;
  if (Has(value, "check")) return 2;
  if (Has(value, "combo")) return 3;
  if (Has(value, "list")) return multiple ? 8 : 4;
  if (Has(value, "button")) return 5;
  if (Has(value, "click")) return 7;
  if (Has(value, "applet")) return 11;
  const std::string_view t = lower_tag;
  if (Has(t, "input") && Has(t, "type=\"radio")) return 1;
  if (Has(t, "input") && Has(t, "type=\"checkbox")) return 2;
  if (Has(t, "select") && Has(t, "size=\"1\"")) return 3;
  if (Has(t, "select")) return multiple ? 8 : 4;
  if (Has(t, "input") && Has(t, "type=\"button")) return 5;
  if (Has(t, "a") && Has(t, "onclick=\"clickanswer(")) return 7;
  if (Has(t, "area") && Has(t, "href=\"javascript:clickanswer(")) return 7;
  if (Has(t, "applet") && Has(t, "name=\"m_11_")) return 11;
  return 0;
}

// The answer mode of true/false and survey options; 0 when the format names no form.
int OptionMode(std::string_view format) {
  // Unlike IntactMode, "button" gives 7 here, the same as "click", and a list gives 4 whatever its
  // tag says.
  if (Has(format, "radio")) return 1;
  if (Has(format, "check")) return 2;
  if (Has(format, "combo")) return 3;
  if (Has(format, "list")) return 4;
  if (Has(format, "click") || Has(format, "button")) return 7;
  return 0;
}

// The first slot s (1-16) whose map entry is `wanted`; 0 when none is.
int FirstSlotOf(const MirnSlotMap& map, int wanted) {
  // Entry 0 of the map is not looked at, which leaves 0 free to mean "none". When several slots
  // hold the wanted number, the lowest wins.
  for (int s = 1; s <= 16; ++s) {
    if (map[static_cast<std::size_t>(s)] == wanted) return s;
  }
  return 0;
}

// The message slot of answer slot j + 1 (categories 1-9 and 10-16 lie apart among the lists).
int CategoryMessageSlot(int j) { return (j <= 9 ? j : j + 8) + 1; }

// "A(C%02d)": the action that counts an answer for category j.
std::string CategoryAction(int j) {
  // Category 3 gives "A(C03)".
  char buf[32];
  std::snprintf(buf, sizeof buf, "A(C%02d)", j);
  return buf;
}

// "A(C%02d=%d)": the survey action that adds `weight` to category i.
std::string SurveyCategoryAction(int i, int weight) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "A(C%02d=%d)", i, weight);
  return buf;
}

// The leading integer of a text, as atoi reads it, held to the range of int.
int LeadingInteger(std::string_view text) {
  // "400px" gives 400, and a text without leading digits gives 0. The limit is checked after each
  // digit, so the long long cannot overflow; a negative number is held at the negated maximum, one
  // above the lowest int.
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
    value = value * 10 + (text[i++] - '0');
    if (value > std::numeric_limits<int>::max()) {
      value = std::numeric_limits<int>::max();
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// A CSS font size in tenths of a point, pixels taken at 96 dpi whatever the desktop has.
bool FontSizeAt96Dpi(std::string_view text, int& tenths) {
  int number = 0;
  int unit = 0;
  if (!ParseCssLength(text, number, unit)) return false;
  if (unit != kCssPx) return CssFontSizeToTenths(text, tenths);
  // An inch has 720 tenths of a point and 96 pixels, and the 48 rounds a positive size to the
  // nearest tenth: 14 px gives 10128 / 96 = 105, and 13 px gives 9408 / 96 = 98 (97.5 rounded up).
  // The product is formed in long long, so a huge number reaches the range check instead of
  // overflowing.
  const long long value = (static_cast<long long>(number) * 720 + 48) / 96;
  if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return false;
  tenths = static_cast<int>(value);
  return true;
}

}  // namespace

// ---- Pieces ------------------------------------------------------------------------------------

bool MirnHtmlObjC::ParseMarker(std::string_view tag, std::string& element, std::string& value) {
  // Splits `<SPAN tolvexmirn="item%s">` into the element "span" and the value "item%s". The search
  // runs on the lower-case copy but the value is cut from `tag`, so that its case survives; this
  // relies on ToLowerMb keeping every byte offset.
  element.clear();
  value.clear();
  const std::string lower = ToLowerMb(tag);
  std::size_t start = (!lower.empty() && lower[0] == '<') ? 1 : 0;
  std::size_t end = start;
  while (end < lower.size() && !IsSpace(lower[end]) && lower[end] != '>') end += CharLen(lower, end);
  element = lower.substr(start, std::min(end, lower.size()) - start);

  // The element name is already set here, so a tag without a marker returns false but still
  // reports its element.
  const std::size_t mark = FindNoCase(lower, 0, "tolvexmirn");
  if (mark == npos) return false;
  const std::size_t eq = FindChar(lower, mark + 10, '=');
  if (eq == npos) return false;
  std::size_t p = eq + 1;
  if (p < tag.size() && tag[p] == ' ') ++p;
  if (p < tag.size() && tag[p] == '"') {
    std::size_t close = FindChar(tag, p + 1, '"');
    // A quote that is never closed gives the rest of the tag, without its final ">".
    if (close == npos) close = (tag.back() == '>') ? tag.size() - 1 : tag.size();
    value = std::string(tag.substr(p + 1, close > p + 1 ? close - p - 1 : 0));
  } else {
    std::size_t e = p;
    while (e < tag.size() && tag[e] != ' ' && tag[e] != '>') e += CharLen(tag, e);
    value = std::string(tag.substr(p, std::min(e, tag.size()) - std::min(p, tag.size())));
  }
  return true;
}

// Puts `value` into the first placeholder of `format`: %d for a number, %s for a text, %m for
// either. An empty format gives the value alone, and one without any "%" gets the value after a
// blank, so "No." with 3 gives "No. 3". Later placeholders are copied as they stand: "Q%d/%d" with
// 3 gives "Q3/%d". The value is appended and not scanned again, so percent signs in a question
// text stay as they are.
std::string MirnHtmlObjC::FillMarkerFormat(const std::string& format, const std::string& value, bool number) {
  const char kind = number ? 'd' : 's';
  std::string fmt = format.empty() ? std::string("%") + kind : format;
  if (fmt.find('%') == npos) fmt += std::string(" %") + kind;
  std::string out;
  bool filled = false;
  bool full_width = false;
  for (std::size_t i = 0; i < fmt.size();) {
    // A "%" that ends the format has nothing behind it and is copied like any other character.
    if (fmt[i] == '%' && i + 1 < fmt.size()) {
      const char next = fmt[i + 1];
      if (next == '%') {
        out += '%';
        i += 2;
        continue;
      }
      if (!filled && (next == kind || next == 'm')) {
        out += value;
        filled = true;
        full_width = next == 'm';
        i += 2;
        continue;
      }
    }
    const std::size_t n = CharLen(fmt, i);
    out.append(fmt, i, n);
    i += n;
  }
  // %m widens the whole result, the literal text around the value included, so the conversion has
  // to wait until everything is joined.
  return full_width ? ToFullWidth(out) : out;
}

// Encodes the name one character at a time so that the limit of 56 encoded bytes never cuts
// through a character or an entity. A two-byte character that starts at byte 55 is kept and takes
// the title to 57; a five-byte entity is kept when it starts at 51 and ends the title when it
// would start at 52.
std::string MirnHtmlObjC::MakePageTitle(const std::string& screen_name) {
  MLManagerC markup;
  markup.SetMode(1);
  constexpr std::size_t kLimit = 56;
  std::string out;
  for (std::size_t i = 0; i < screen_name.size();) {
    const std::size_t n = std::min(CharLen(screen_name, i), screen_name.size() - i);
    const std::string piece = markup.EncodeEntities(std::string_view(screen_name).substr(i, n));
    const std::size_t at = out.size();
    // A character is kept when it starts within the limit; an entity only when it ends there.
    if (piece.size() > n ? at + piece.size() > kLimit : at >= kLimit) break;
    out += piece;
    i += n;
  }
  return out;
}

// Fills two parallel lists: values[i] belongs to names[i]. Names are lowered so that callers can
// compare them directly, while values keep their case. The loop takes its count from the names, so
// SplitAttributes has to return as many values as names.
void MirnHtmlObjC::SplitTagAttributes(std::string_view tag, StringList& names, StringList& values) {
  // Line ends and tabs separate attributes as blanks do (never a trail byte, so a plain swap).
  std::string flat(tag);
  for (char& c : flat) {
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  }
  StringList all_names;
  StringList all_values;
  CConvHtml::SplitAttributes(flat, AttributeRule::kQuotedWhole, all_names, all_values);
  names.clear();
  values.clear();
  for (std::size_t i = 0; i < all_names.size(); ++i) {
    names.push_back(ToLowerMb(all_names[i]));
    values.push_back(all_values[i]);
  }
}

// Finds where each option's answer value stands, as offset and length within `content`; a caller
// working on a larger text must add the offset of `content`. The first tag decides which tags
// count: after "<input" only "<input" tags are options, so a "<br>" or a closing tag between them
// is passed over.
std::vector<MirnOptionValue> MirnHtmlObjC::FindOptionValues(std::string_view content) {
  std::vector<MirnOptionValue> found;
  const std::size_t first = FindChar(content, 0, '<');
  if (first == npos) return found;
  auto start_text = [&](std::size_t at) {
    std::size_t e = at;
    while (e < content.size() && !IsSpace(content[e]) && content[e] != '>') e += CharLen(content, e);
    return ToLowerMb(content.substr(at, std::min(e, content.size()) - at));
  };
  const std::string wanted = start_text(first);
  for (std::size_t at = first; at != npos; at = FindChar(content, at + 1, '<')) {
    const std::size_t end = TagEnd(content, at);
    if (start_text(at) != wanted) continue;
    const std::string_view tag = content.substr(at, end - at);
    std::size_t vp = FindNoCase(tag, 0, "value=");
    if (vp != npos) {
      vp += 6;
      if (vp < tag.size() && tag[vp] == '"') ++vp;
    } else {
      // Options without a value attribute carry their answer in the click handler: for
      // ClickAnswer('2') the 13 characters up to and including the apostrophe are skipped and "2"
      // is found. Tags with neither form add no option, so the numbering of the options counts
      // only tags with a value.
      vp = FindNoCase(tag, 0, "clickanswer('");
      if (vp == npos) continue;
      vp += 13;
    }
    std::size_t ve = vp;
    while (ve < tag.size() && tag[ve] != '"' && tag[ve] != '\'' && tag[ve] != ' ' && tag[ve] != '>') {
      ve += CharLen(tag, ve);
    }
    ve = std::min(ve, tag.size());
    found.push_back({at + vp, ve - std::min(vp, ve)});
  }
  return found;
}

// Points each src value at the common folder and copies everything else byte for byte:
// src="img/a.gif" becomes src="../common/a.gif". Folders are dropped, so files of the same name
// from different folders end at one path, the same one CopyReferencedFiles copies to. A `length`
// of 0 means the whole text. Full addresses and the player's own files keep their value.
bool MirnHtmlObjC::RewriteSourcePaths(std::string& output, std::string_view text, std::size_t length) {
  if (length > 0 && length < text.size()) text = text.substr(0, length);
  std::string out;
  std::size_t copied = 0;
  for (std::size_t lt = FindChar(text, 0, '<'); lt != npos;) {
    // The tag runs to the first ">" outside a quoted value.
    char quote = 0;
    std::size_t end = lt + 1;
    while (end < text.size()) {
      const char c = text[end];
      if (quote != 0) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
      end += CharLen(text, end);
    }
    end = std::min(end, text.size());
    for (std::size_t at = FindNoCase(text.substr(0, end), lt + 1, "src"); at != npos;
         at = FindNoCase(text.substr(0, end), at + 3, "src")) {
      // "src" must be a whole attribute name: the blank before it rules out names that merely end
      // in src, and the next test rules out names such as srcset. The index at - 1 is valid
      // because the search starts behind the "<".
      if (!IsSpace(text[at - 1])) continue;
      std::size_t p = at + 3;
      if (p >= end || (text[p] != '=' && !IsSpace(text[p]))) continue;
      while (p < end && IsSpace(text[p])) ++p;
      if (p >= end || text[p] != '=') continue;
      ++p;
      while (p < end && IsSpace(text[p])) ++p;
      std::size_t vs = p;
      std::size_t ve;
      if (p < end && (text[p] == '"' || text[p] == '\'')) {
        vs = p + 1;
        ve = FindChar(text.substr(0, end), vs, text[p]);
        if (ve == npos) {
          // A value whose quote is not closed within the tag gives up on the whole text: the
          // output is the input unchanged, and replacements already made are thrown away with
          // `out`. Callers that ignore the result then write the tag as it stood.
          output = std::string(text);
          return false;
        }
      } else {
        ve = vs;
        while (ve < end && !IsSpace(text[ve])) ve += CharLen(text, ve);
        ve = std::min(ve, end);
      }
      const std::string_view value = text.substr(vs, ve - vs);
      if (value.find("://") != std::string_view::npos || IsPlayerFile(value)) continue;
      std::string title;
      std::string extension;
      SplitPath(SlashToBackslash(std::string(value)), nullptr, nullptr, &title, &extension);
      // `copied` marks how far the input has been dealt with. The stretch up to the value goes out
      // unchanged, the new path replaces the value, and moving `copied` to the value's end leaves
      // the old path out.
      out.append(text, copied, vs - copied);
      out += "../common/" + title + extension;
      copied = ve;
    }
    if (end >= text.size()) break;
    lt = FindChar(text, end + 1, '<');
  }
  out.append(text, copied);
  // The output is assigned only after the last read of `text`, so `text` may be a view of the very
  // string that receives the result.
  output = std::move(out);
  return true;
}

// Copies the files named by the tag's src attributes from the template folder into the course:
// into its common folder, or, when `common` is false, to the same relative place as seen from the
// screen folder. Returns -1 when a folder cannot be made, -2 for a refused reference, -3 when a
// file cannot be written, and otherwise a count that is never negative, so callers test for less
// than 0. Files copied before a failure stay where they are.
int MirnHtmlObjC::CopyReferencedFiles(const std::string& template_folder, std::string_view tag,
                                      const std::string& screen_folder, bool common) {
  StringList names;
  StringList values;
  SplitTagAttributes(tag, names, values);
  const std::string screen = RemoveTrailingSeparator(screen_folder) + "\\";
  // "common\\" is joined directly to this path further down, so GetParentFolder has to return it
  // with its trailing separator.
  const std::string course = GetParentFolder(screen);
  const std::string templates = RemoveTrailingSeparator(template_folder) + "\\";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] != "src") continue;
    const std::string& value = values[i];
    if (value.empty() || value.find("://") != npos || IsPlayerFile(value)) continue;
    const std::string relative = SlashToBackslash(value);
    std::string title;
    std::string extension;
    SplitPath(relative, nullptr, nullptr, &title, &extension);
    const std::string file = title + extension;

    // Only relative references are followed; each must stay inside the course and the templates.
    std::string target;
    std::string source;
    bool inside = relative[0] != '\\' && relative.find(':') == npos;
    if (inside) {
      // The "m_11_" scripts stay beside the page even when the rest goes to the common folder,
      // which fits WriteTag leaving their paths unchanged.
      const bool own_script = file.size() > 5 && StartsNoCase(file, "m_11_") && EqualsNoCaseMb(extension, ".js");
      if (!common || own_script) {
        inside = CombinePath(target, screen, relative);
      } else {
        target = course + "common\\" + file;
      }
      // A template may already use the course layout. Its "..\common\a.gif" is then read from
      // "common\a.gif" below the template folder, since dropping the three characters "..\" keeps
      // the source inside that folder.
      const std::string from = StartsNoCase(relative, "..\\common\\") ? relative.substr(3) : relative;
      // Both ends are checked after the paths have been combined, because steps such as ".." only
      // show their effect then. The order also keeps the source from being built once the target
      // has failed.
      inside = inside && CombinePath(source, templates, from) && IsPathInsideFolder(target, course) &&
               IsPathInsideFolder(source, templates);
    }
    if (!inside) {
      ShowOutsideReference(value);
      return -2;
    }
    if (!MirnBeforeFolderCreate(GetPathFolder(target)) || !CreateFolderPath(target, false)) {
      ShowMessage("MID_MirnDlg_MkdirError_project");
      return -1;
    }
    // When source and target are the same file nothing is copied, so a file is never copied over
    // itself. The journal call comes before the copy, and its refusal stops the copy.
    if (!EqualsNoCaseMb(source, target) && (!MirnBeforeFileWrite(target) || !CopyFileSafe(source, target))) return -3;
  }
  return static_cast<int>(names.size() + values.size());
}

// Gives 1 when the class is named, 0 when it is not and -1 when the page cannot be read; a caller
// must therefore compare with 1 and not test for non-zero. The comparison is exact in case.
int MirnHtmlObjC::PageRefersToPlayerClass(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) return -1;
  return bytes.find(kPlayerClass) != npos ? 1 : 0;
}

// Turns the options behind a true/false marker into answer slots of the record. Each option gets
// one of five positions from the right answer (index 0) to its opposite (index 4), and the index
// picks the slot, the answer code and the message. The template text is only read. Nothing is
// recorded unless the format names a form and the text, after control characters, begins with a
// tag.
void MirnHtmlObjC::ReadTrueFalseOptions(std::string_view text, const std::string& format, const std::string& element,
                                        MirnScnObjC& record, const MirnSlotMap& category_map,
                                        const StringList& category_texts) {
  const int mode = OptionMode(format);
  if (mode == 0) return;
  std::size_t p = 0;
  while (p < text.size() && static_cast<unsigned char>(text[p]) < 0x20) ++p;
  if (p >= text.size() || text[p] != '<') return;
  std::size_t end = FindNoCase(text, p, "</" + element);
  if (end == npos) end = text.size();
  const std::string_view content = text.substr(p, end - p);
  const std::vector<MirnOptionValue> options = FindOptionValues(content);
  const std::size_t n = options.size();
  // Has to be read before the loop, because the option with index 0 stores its own value in slot
  // 0. A circle there means that the first option is the right one.
  const bool upward = record.GetSlotAnswer(0, 0) == Sjis("○");
  auto category_text = [&](int i) {
    return i < static_cast<int>(category_texts.size()) ? category_texts[static_cast<std::size_t>(i)] : std::string();
  };
  for (std::size_t k = 0; k < n; ++k) {
    // Two options stand at the ends of the five positions, three at the ends and the middle, four
    // around the middle.
    int position = static_cast<int>(k);
    if (n == 2) position = k == 0 ? 0 : 4;
    if (n == 3) position = static_cast<int>(k) * 2;
    if (n == 4) position = k < 2 ? static_cast<int>(k) : static_cast<int>(k) + 1;
    // Without the circle the order is mirrored. With two options the first then goes from position
    // 0 to index 4 and the second from 4 to index 0, which makes the second the right answer. With
    // more than five options, those whose index falls outside 0 to 4 set only the mode.
    const int index = upward ? position : 4 - position;
    const std::string value(content.substr(options[k].pos, options[k].length));
    record.SetValue("MD", mode);
    if (index == 0) {
      record.SetSlotAnswer(0, 'C', value, 0, 0);
    } else if (index == 1) {
      // Index 1 needs a slot mapped to category 1. When the map has none, the option is left out
      // of the record.
      const int j = FirstSlotOf(category_map, 1);
      if (j == 0) continue;
      record.SetSlotAnswer(j + 1, 'C', value, CategoryMessageSlot(j), 0);
      if (!category_text(0).empty()) record.SetSlotAction(j + 1, CategoryAction(j));
    } else if (index >= 2 && index <= 4) {
      int j = index;
      char code = static_cast<char>('h' + index - 2);
      // A category with a text uses its mapped slot and that slot's code: 1 to 9 give the digit,
      // 10 gives '0' and 11 to 16 give 'a' to 'f'. For index 3 mapped at slot 12 the code is 'b',
      // the answer slot 13 and the message slot 12 + 8 + 1 = 21. Without a text the index itself
      // serves as slot, with the codes 'h', 'i' and 'j' for 2, 3 and 4.
      if (!category_text(index - 1).empty()) {
        j = FirstSlotOf(category_map, index);
        if (j == 0) continue;
        code = j <= 9 ? static_cast<char>('0' + j) : j == 10 ? '0' : static_cast<char>('a' + j - 11);
      }
      record.SetSlotAnswer(j + 1, code, value, CategoryMessageSlot(j), 0);
    }
  }
}

// Records up to nine survey options with weights falling from their count to 1, so the first of
// five options weighs 5. When judging by number it also replaces each option's value in `text` by
// its number from 1. Returns how many bytes the text lost, negative when it grew and 0 when
// nothing was read. The first option tag must stand exactly at `from`.
long MirnHtmlObjC::ReadSurveyOptions(std::string& text, std::size_t from, const std::string& format,
                                     const std::string& element, MirnScnObjC& record, const MirnSlotMap& category_map,
                                     const MirnSlotMap& goal_map, int judge_by_number, int sub_group_count) const {
  const int mode = OptionMode(format);
  if (mode == 0 || from >= text.size() || text[from] != '<') return 0;
  std::size_t end = FindNoCase(text, from, "</" + element);
  if (end == npos) end = text.size();
  const std::vector<MirnOptionValue> options = FindOptionValues(std::string_view(text).substr(from, end - from));
  const int n = static_cast<int>(std::min<std::size_t>(options.size(), 9));
  int weight = n;
  record.SetValue("CN", 1);
  long lost = 0;
  for (int k = 0; k < n; ++k) {
    const MirnOptionValue& option = options[static_cast<std::size_t>(k)];
    // The offsets were measured before any replacement, so each is moved by what the text has lost
    // so far. Once "yes" has become "1", the text is two bytes shorter and the next value stands
    // two bytes earlier.
    const std::size_t at = static_cast<std::size_t>(static_cast<long>(from + option.pos) - lost);
    std::string expected = text.substr(at, option.length);
    record.SetValue("MD", mode);
    if (judge_by_number != 0) {
      // A number longer than the value it replaces makes the text grow; the string takes it.
      const std::string number = std::to_string(k + 1);
      text.replace(at, option.length, number);
      lost += static_cast<long>(option.length) - static_cast<long>(number.size());
      expected = number;
    }
    record.SetSlotAnswer(k, static_cast<char>('g' + k), expected, k, 0);
    // The first `sub_group_count` questions count towards goals and the later ones towards
    // categories; past question 32 no action is set. With 4 sub groups, question 6 belongs to
    // category 2; if that is mapped at slot 5, an option of weight 3 gets "A(C05=3)". Question 3,
    // mapped at goal slot 7, gets "A(Q07=10,G07=5)" for weight 5.
    const int counter = question_counter_;
    if (counter <= 32) {
      if (counter > sub_group_count) {
        const int i = FirstSlotOf(category_map, counter - sub_group_count);
        if (i != 0) record.SetSlotAction(k, SurveyCategoryAction(i, weight));
      } else {
        const int i = FirstSlotOf(goal_map, counter);
        if (i != 0) {
          char buf[64];
          std::snprintf(buf, sizeof buf, "A(Q%02d=10,G%02d=%d)", i, i, weight);
          record.SetSlotAction(k, buf);
        }
      }
    }
    record.SetValue("SP", n);
    --weight;
  }
  return lost;
}

// ---- Wrapped choice labels ----------------------------------------------------------------------

void MirnHtmlObjC::ReadDivStyle(const std::string& tag, const std::string& lower) {
  // Reads one property: its name is found in the lower-case copy, its value cut from the tag as
  // written. The value ends at ";", else at a quote, else at the tag's end. Properties that are
  // absent leave the members alone, so a style read from one div stays in force, also past its
  // closing tag, until a later div changes it.
  auto read = [&](std::string_view name, std::string& out) {
    const std::size_t at = FindNoCase(lower, 0, name);
    if (at == npos) return false;
    const std::size_t p = at + name.size() + 1;
    if (p > lower.size()) return false;
    std::size_t e = FindChar(lower, p, ';');
    if (e == npos) e = FindChar(lower, p, '"');
    if (e == npos) e = (lower.back() == '>') ? lower.size() - 1 : lower.size();
    out = TrimWhite(std::string_view(tag).substr(p, e > p ? e - p : 0));
    return true;
  };
  std::string value;
  if (read("font-family", value)) {
    const std::string face = FindInstalledFontFamily(value);
    // When no installed family is found the earlier face stays. ChoiceLines needs a face name
    // before it wraps labels.
    if (!face.empty()) wrap_font_.faceName = face;
  }
  if (read("color", value)) RGBFromHtmlColor(value, wrap_font_.textColor);
  if (read("font-size", value)) FontSizeAt96Dpi(value, wrap_font_.size);
  if (read("width", value)) wrap_width_ = LeadingInteger(value);
}

std::string MirnHtmlObjC::WrapLabel(const std::string& choice) const {
  // Labels are laid out at 96 dpi with the style's font, so the page never depends on the desktop,
  // at the style's width less 20 pixels. With no wrapper set or installed (a program that installs
  // none) the labels are not wrapped: each stays one line as written.
  const LabelWrapperI* wrapper = wrapper_ != nullptr ? wrapper_ : GetLabelWrapper();
  if (wrapper == nullptr) return choice;
  // A style width of 300 lays the label out in 280 pixels; widths of 20 and less pass 0 and not a
  // negative number.
  const StringList lines = wrapper->WrapLabel(choice, wrap_font_, wrap_width_ > 20 ? wrap_width_ - 20 : 0);
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += kLabelBreak;
    joined += lines[i];
  }
  return joined;
}

// Builds the form elements for the choices and sets the record's answer mode to match. The first
// form word found in the format wins, and a format without one gives radio buttons. The text and
// button forms leave the mode as it was, which is 5 unless an earlier marker changed it.
std::string MirnHtmlObjC::ChoiceLines(const std::string& format, const std::string& marked_tag,
                                      const StringList& choices, int judge_by_number, MirnScnObjC& record) const {
  static constexpr const char* kForms[] = {"radio", "check", "text", "combo", "list", "button", "click"};
  std::string form = "radio";
  for (const char* f : kForms) {
    if (Has(format, f)) {
      form = f;
      break;
    }
  }
  // Wrapping needs a width, and only a div read before this marker supplies one, since the width
  // is 0 at the start of a page.
  const bool wraps = (form == "radio" || form == "check") && !wrap_font_.faceName.empty() && wrap_width_ > 0;
  std::string out;
  for (std::size_t c = 0; c < choices.size(); ++c) {
    const std::string& text = choices[c];
    const std::string number = std::to_string(c + 1);
    int mode = 0;
    if (form == "radio" || form == "check") {
      const bool radio = form == "radio";
      const std::string head = radio ? "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\""
                                     : "<INPUT TYPE=\"checkbox\" NAME=\"m_2_1\" VALUE=\"";
      if (wraps) {
        out += head + (judge_by_number != 0 ? number : text) + "\">" + WrapLabel(text) + "<BR>\n";
      } else {
        out += head + text + "\">" + text + "<BR>\n";
      }
      mode = radio ? 1 : 2;
    } else if (form == "text") {
      out += text;
      // Here the break stands between the choices only, while the radio, check and click forms end
      // each choice with one.
      if (c + 1 < choices.size()) out += "<BR>";
    } else if (form == "combo" || form == "list") {
      out += "<OPTION VALUE=\"" + (judge_by_number != 0 ? number : text) + "\">" + text + "</OPTION>\n";
      mode = form == "combo" ? 3 : HasMultipleWord(marked_tag) ? 8 : 4;
    } else if (form == "button") {
      out += "<INPUT TYPE=\"button\" VALUE=\"" + text + "\" onClick=\"ClickAnswer('" + text + "') \">\n";
    } else {
      out += "<A onClick=\"ClickAnswer('" + text + "') \" style=\"CURSOR:pointer; CURSOR:hand\">" + text + "</A><BR>\n";
      mode = 7;
    }
    if (mode != 0) record.SetValue("MD", mode);
  }
  return out;
}

// ---- The walk -----------------------------------------------------------------------------------

struct MirnHtmlObjC::Walk {
  std::string template_folder;
  std::string screen_folder;
  std::string text;     // the template, changed in place only by survey values
  std::string out;      // the page
  // Moving this forward without appending to `out` is how template content is dropped; whatever
  // still lies between it and the next tag is copied by WriteTag.
  std::size_t written = 0;  // the template is written up to here
};

// Writes the pending template text and then the tag itself. The referenced files are copied first,
// so a refused or failed reference returns false before anything is added to the page. A script of
// the page's own is copied beside the page and keeps its path; other tags have their src paths
// moved to the common folder, where their files went.
bool MirnHtmlObjC::WriteTag(Walk& walk, std::size_t tag_start, std::size_t tag_end) {
  const std::string tag = walk.text.substr(tag_start, tag_end - tag_start);
  const std::string lower = ToLowerMb(tag);
  const bool own_script = Has(lower, "script") && (Has(lower, "src=\"m_11_") || Has(lower, "src=\"aplt_"));
  if (CopyReferencedFiles(walk.template_folder, lower, walk.screen_folder, !own_script) < 0) return false;
  if (tag_start > walk.written) walk.out.append(walk.text, walk.written, tag_start - walk.written);
  if (own_script) {
    walk.out += lower;
  } else {
    std::string rewritten;
    RewriteSourcePaths(rewritten, tag);
    walk.out += rewritten;
  }
  walk.written = tag_end;
  if (Has(lower, "div")) ReadDivStyle(tag, lower);
  return true;
}

namespace {

// Where the template's own content of a marked element ends: the "</span>" that closes it, nested
// "<span" tags counted. npos when a tag that is exactly "</div>" comes first or the text ends.
std::size_t FindClosingSpan(std::string_view text, std::size_t from) {
  // In `a<span>b</span>c</span>` the inner pair raises the depth to 1 and lowers it again, so the
  // second "</span>" is the one returned.
  int depth = 0;
  for (std::size_t lt = FindChar(text, from, '<'); lt != npos; lt = FindChar(text, lt + 1, '<')) {
    const std::size_t end = TagEnd(text, lt);
    const std::string_view tag = text.substr(lt, end - lt);
    if (EqualsNoCaseMb(tag, "</div>")) return npos;
    if (StartsNoCase(tag, "<span")) {
      ++depth;
    } else if (StartsNoCase(tag, "</span")) {
      if (depth == 0) return lt;
      --depth;
    }
  }
  return npos;
}

// The image tag with its source and map name replaced by `name`; false when the tag has no
// " src=" value followed by a blank.
bool RewriteImageTag(const std::string& lower, const std::string& name, std::string& tag) {
  // With the name q1, `<img src="a.gif" usemap="#m" border="0">` becomes `<img src=q1 usemap="#q1"
  // border="0">`. The old source is replaced with its quotes up to the next blank, which is why
  // that blank is required.
  const std::size_t src = FindNoCase(lower, 0, " src=");
  if (src == npos) return false;
  const std::size_t value = src + 5;
  const std::size_t blank = FindChar(lower, value, ' ');
  if (blank == npos) return false;
  const std::string head = lower.substr(0, value);
  const std::string rest = lower.substr(blank);
  const std::size_t map = FindNoCase(rest, 0, " usemap=");
  if (map == npos) {
    tag = head + name + rest;
    return true;
  }
  // The 8 covers " usemap=" and the 2 the quote and "#" behind it, so the new map name goes
  // directly after the "#". The minimum keeps a tag that ends early in range.
  const std::size_t middle_end = std::min(map + 8 + 2, rest.size());
  const std::string middle = rest.substr(0, middle_end);
  std::size_t tail = npos;
  for (std::size_t q = FindChar(rest, middle_end, '"'); q != npos; q = FindChar(rest, q + 1, '"')) {
    if (q + 1 < rest.size() && rest[q + 1] == ' ') {
      tail = q;
      break;
    }
  }
  // Without such a quote the tag keeps its own ending, so it is still closed.
  if (tail == npos) tail = FindChar(rest, middle_end, '"');
  if (tail == npos) tail = FindChar(rest, middle_end, '>');
  tag = head + name + middle + name + (tail == npos ? std::string() : rest.substr(tail));
  return true;
}

}  // namespace

// Walks the template tag by tag and builds the page in memory. A tag is written as it is, followed
// by generated content when it carries a marker, or dropped while a marked element is open. The
// answers and modes go into the frame's record on the way. The page is saved only after the whole
// walk, so an error on the way returns false without writing text.html, though files already
// copied and changes to the record remain.
bool MirnHtmlObjC::WriteQuestionPage(const std::string& template_path, const std::string& screen_folder,
                                     const std::string& question_text, const std::string& screen_name,
                                     const StringList& choices, CMakeFrame& frame, const MirnSlotMap& category_map,
                                     int judge_by_number, int template_kind, const MirnSlotMap& goal_map,
                                     int sub_group_count, const std::string& screen_title,
                                     const StringList& category_texts) {
  MirnScnObjC& record = *frame.Record();
  Walk walk;
  walk.template_folder = GetPathFolder(template_path);
  walk.screen_folder = RemoveTrailingSeparator(screen_folder);
  if (!platform::fs::ReadFileBytes(template_path, walk.text)) return false;
  // The template is a text: a NUL byte ends it.
  const std::size_t nul = walk.text.find('\0');
  if (nul != npos) walk.text.resize(nul);

  record.SetAnswerKind(0);
  // The starting mode; a marker, or a script or applet for mode 11, replaces it later in the walk.
  record.SetValue("MD", 5);
  // The label style lives in members and outlasts the call, so it is reset here; otherwise the
  // last div of one page would shape the labels of the next.
  wrap_font_ = FONT_INFO();
  wrap_font_.faceName = DefaultFontFaceName();
  wrap_font_.size = 105;
  wrap_font_.textColor = 0x000000;
  wrap_font_.backColor = 0xFFFFFF;
  wrap_width_ = 0;

  std::string open;  // the marked element whose template content is being dropped
  bool is_open = false;
  std::size_t pos = 0;
  for (std::size_t lt = FindChar(walk.text, pos, '<'); lt != npos; lt = FindChar(walk.text, pos, '<')) {
    const std::size_t end = TagEnd(walk.text, lt);
    // Copied out of the text and not kept as a view, because reading survey options can change the
    // text while the walk goes on.
    const std::string tag = walk.text.substr(lt, end - lt);
    const std::string lower = ToLowerMb(tag);
    pos = end;
    if (is_open) {
      if (Has(lower, "/" + open)) {
        // Setting `written` to the closing tag skips the old content in front of it, so that only
        // the closing tag follows what was generated.
        walk.written = lt;
        if (!WriteTag(walk, lt, end)) return false;
        is_open = false;
      } else {
        walk.written = end;
      }
      continue;
    }
    if (Has(lower, "<title>")) {
      if (!WriteTag(walk, lt, end)) return false;
      walk.out += MakePageTitle(screen_name);
      open = "title";
      is_open = true;
      continue;
    }
    // Tested before the marker, so a marker on such a script or applet has no effect.
    if ((Has(lower, "script") && Has(lower, "src=\"m_11_")) || (Has(lower, "applet") && Has(lower, "name=\"m_11_"))) {
      if (!WriteTag(walk, lt, end)) return false;
      record.SetValue("MD", 11);
      continue;
    }
    std::string element;
    std::string value;
    if (!ParseMarker(tag, element, value)) {
      if (!WriteTag(walk, lt, end)) return false;
      continue;
    }
    const std::string lower_value = ToLowerMb(value);
    // The keyword is compared in lower case, but the format behind it is cut from the value as
    // written, so its literal text keeps its case. The minimum keeps the position inside the
    // value.
    auto after = [&](std::size_t n) { return value.substr(std::min(n, value.size())); };
    const bool item = StartsNoCase(lower_value, "item");
    const bool title = StartsNoCase(lower_value, "title");
    // An image has no content to fill, so the question or title text serves here as the name of
    // the image file instead.
    if ((item || title) && element == "img") {
      const std::string& name = item ? question_text : screen_title;
      std::string image;
      if (!RewriteImageTag(lower, name, image)) {
        if (!WriteTag(walk, lt, end)) return false;
        continue;
      }
      if (CopyReferencedFiles(walk.template_folder, image, walk.screen_folder, true) < 0) return false;
      walk.out.append(walk.text, walk.written, lt - walk.written);
      std::string rewritten;
      RewriteSourcePaths(rewritten, image);
      walk.out += rewritten;
      walk.written = end;
      const std::size_t next = FindChar(walk.text, end, '<');
      // The map that follows the image gets the same name, as the image's usemap now refers to it.
      // Both `written` and `pos` move past the old map tag, so it is neither copied nor visited.
      if (next != npos && StartsNoCase(std::string_view(walk.text).substr(next), "<map ")) {
        walk.out.append(walk.text, end, next - end);
        walk.out += "<map name=\"" + name + "\">";
        walk.written = pos = TagEnd(walk.text, next);
      }
      continue;
    }
    if (item || title || StartsNoCase(lower_value, "num")) {
      if (!WriteTag(walk, lt, end)) return false;
      if (item) {
        walk.out += FillMarkerFormat(after(4), question_text, false);
      } else if (title) {
        walk.out += screen_title;
      } else {
        // Not reset at the start of a page, so the numbering runs on over the pages written with
        // one object. Survey options read this number to choose their goal or category, so the
        // number marker has to stand before the survey marker in a template.
        ++question_counter_;
        walk.out += FillMarkerFormat(after(3), std::to_string(question_counter_), true);
      }
      const std::size_t close = FindClosingSpan(walk.text, end);
      // Going straight to the matching "</span>" keeps a nested one from ending the dropped
      // content too early. When none is found, the walk drops tags until one that closes the
      // marked element.
      if (close != npos) walk.written = pos = close;
      open = element;
      is_open = true;
    } else if (StartsNoCase(lower_value, "select")) {
      record.SetAnswerKind(1);
      if (!WriteTag(walk, lt, end)) return false;
      walk.out += ChoiceLines(ToLowerMb(after(6)), lower, choices, judge_by_number, record);
      open = element;
      is_open = true;
    } else if (StartsNoCase(lower_value, "intact")) {
      // The element stays as the template has it and only its mode is recorded; 0 leaves the mode
      // set earlier.
      const int mode = IntactMode(lower_value.substr(6), lower);
      if (mode != 0) record.SetValue("MD", mode);
      if (!WriteTag(walk, lt, end)) return false;
    } else if (StartsNoCase(lower_value, "torf")) {
      record.SetAnswerKind(template_kind == 3 ? kMirnSurveyScreen : kMirnTrueFalseScreen);
      // Must come before the options are read: it moves `written` to just behind the marked tag,
      // where the search for options starts. The element is not opened, so its option tags are
      // walked and written like other tags.
      if (!WriteTag(walk, lt, end)) return false;
      const std::string format = lower_value.substr(4);
      if (template_kind == 3) {
        // Replacements lie at or behind `written`, which here equals `pos`, so the walk's
        // positions stay right without the returned byte count. The changed values reach the page
        // when their tags are written later.
        ReadSurveyOptions(walk.text, walk.written, format, element, record, category_map, goal_map, judge_by_number,
                          sub_group_count);
      } else {
        ReadTrueFalseOptions(std::string_view(walk.text).substr(walk.written), format, element, record, category_map,
                             category_texts);
      }
    } else {
      if (!WriteTag(walk, lt, end)) return false;
    }
  }
  // A marked element that never ends takes the rest of the template with it.
  if (!is_open && walk.written < walk.text.size()) walk.out.append(walk.text, walk.written);

  // A template without the player's script library would give a question that is shown but
  // never judged: the page gets the line in its head.
  AddPlayerScriptText(walk.out);
  const std::string page = walk.screen_folder + "\\text.html";
  if (!MirnBeforeFileWrite(page) || !platform::fs::SaveFileAtomically(page, walk.out)) return false;
  // The conversion is given the path of the page, so the page has to be saved before this point. A
  // page that cannot be read back gives -1 and is left unconverted.
  if (PageRefersToPlayerClass(page) == 1) {
    // The names beside the page are reported to the journal before the conversion starts, and a
    // refusal stops it.
    if (!MirnBeforeFileWrite(page + ".new") || !MirnBeforeFileWrite(page + ".old")) return false;
    CConvHtml conversion(page);
    conversion.SetOldVersion("1.3");
    const bool converted = conversion.Convert() == 0 && conversion.Commit();
    // Removed before the result is looked at, so the old copy does not stay behind after a failed
    // conversion either.
    platform::fs::RemoveFile(page + ".old");
    if (!converted) return false;
  }
  return true;
}

