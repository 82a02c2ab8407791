#include "markup/screenfiles/pagetitle.h"

#include <cstring>

#include "markup/pagefile.h"
#include "platform/text/cp932.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void SkipSpace(std::string_view page, std::size_t& at) {
  while (at < page.size() && IsSpace(page[at])) ++at;
}

// True when `name` (upper case) stands at `at`, case aside.
bool NameAt(std::string_view page, std::size_t at, std::string_view name) {
  if (at > page.size() || page.size() - at < name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (Upper(page[at + i]) != name[i]) return false;
  return true;
}

// Steps over the tag "<NAME>" or, with `attributes`, "<NAME ...>". An attribute part that holds a
// "<", or a quoted value that holds a "<" or ">" or is not closed, is refused: there the reader's
// view of where the tag ends is not this simple one. False when the tag is not there.
bool SkipTag(std::string_view page, std::size_t& at, std::string_view name, bool attributes) {
  if (at >= page.size() || page[at] != '<' || !NameAt(page, at + 1, name)) return false;
  std::size_t i = at + 1 + name.size();
  if (i >= page.size()) return false;
  if (page[i] == '>') {
    at = i + 1;
    return true;
  }
  if (!attributes || !IsSpace(page[i])) return false;
  while (i < page.size()) {
    const char c = page[i];
    if (c == '>') {
      at = i + 1;
      return true;
    }
    if (c == '<') return false;
    if (c == '"' || c == '\'') {
      const std::size_t close = page.find(c, i + 1);
      if (close == std::string_view::npos) return false;
      const std::string_view value = page.substr(i + 1, close - i - 1);
      if (value.find_first_of("<>") != std::string_view::npos) return false;
      i = close + 1;
      continue;
    }
    ++i;
  }
  return false;
}

// True when every "<!--" of the page is followed by a "-->" (the reader fails on a comment that
// is not closed), the page holds no NUL byte (the reader stops at one) and no lead byte stands
// before a byte that cannot follow it (the reader's view of a character there may differ).
bool ReadsWhole(std::string_view page) {
  if (std::memchr(page.data(), 0, page.size()) != nullptr) return false;
  for (std::size_t open = page.find("<!--"); open != std::string_view::npos; open = page.find("<!--", open + 4)) {
    if (page.find("-->", open + 4) == std::string_view::npos) return false;
  }
  for (std::size_t i = 0; i < page.size(); ++i) {
    if (!platform::text::IsLeadByte(static_cast<unsigned char>(page[i]))) continue;
    if (i + 1 >= page.size() || static_cast<unsigned char>(page[i + 1]) < 0x40) return false;
    ++i;
  }
  return true;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Where the tag that opens at `at` ends (just past its ">"), read as the reader reads it, or npos
// where this simple view may differ from the reader's: a "<" inside the tag, a quote in the tag's
// name or anywhere but right after "=" (spaces between allowed), a quoted value not closed or
// holding "<" or ">".
std::size_t PlainTagEnd(std::string_view page, std::size_t at) {
  // The tag's name runs to a blank or its end; a quote there belongs to the name for the reader.
  std::size_t i = at + 1;
  for (; i < page.size() && !IsSpace(page[i]) && page[i] != '>'; ++i)
    if (page[i] == '"' || page[i] == '\'' || page[i] == '<') return std::string_view::npos;
  for (; i < page.size(); ++i) {
    const char c = page[i];
    if (c == '>') return i + 1;
    if (c == '<') return std::string_view::npos;
    if (c != '"' && c != '\'') continue;
    std::size_t before = i - 1;
    while (before > at && IsSpace(page[before])) --before;
    if (page[before] != '=') return std::string_view::npos;
    const std::size_t close = page.find(c, i + 1);
    if (close == std::string_view::npos) return std::string_view::npos;
    if (page.substr(i + 1, close - i - 1).find_first_of("<>") != std::string_view::npos) return std::string_view::npos;
    i = close;
  }
  return std::string_view::npos;
}

// True when every "<" outside comments opens a tag plainly: a letter, "/" and a letter, or "!"
// follows it, and the tag ends where the reader ends it (PlainTagEnd). A stray "<" in text, a tag
// left open into the next one or a quote out of place makes the reader nest what follows in ways
// this simple view does not follow (later tags swallowed, the page's end tags lost), so such a
// page is left to the full parse.
bool TagsOpenPlainly(std::string_view page) {
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at)) {
    if (page.substr(at, 4) == "<!--") {
      const std::size_t end = page.find("-->", at + 4);
      if (end == std::string_view::npos) return false;
      at = end + 3;
      continue;
    }
    const std::size_t next = at + 1;
    const bool opens = next < page.size() &&
                       (IsAsciiLetter(page[next]) || page[next] == '!' ||
                        (page[next] == '/' && next + 1 < page.size() && IsAsciiLetter(page[next + 1])));
    if (!opens) return false;
    at = PlainTagEnd(page, at);
    if (at == std::string_view::npos) return false;
  }
  return true;
}

// How often `lower` (lower-case ASCII, starting with "<") stands in the page outside comments,
// case aside; its first place in `first`.
int CountNoCase(std::string_view page, std::string_view lower, std::size_t& first) {
  int count = 0;
  first = std::string_view::npos;
  for (std::size_t at = page.find('<'); at != std::string_view::npos; at = page.find('<', at + 1)) {
    if (page.substr(at, 4) == "<!--") {
      const std::size_t end = page.find("-->", at + 4);
      if (end == std::string_view::npos) break;
      at = end + 2;
      continue;
    }
    if (page.size() - at < lower.size()) break;
    bool same = true;
    for (std::size_t i = 0; same && i < lower.size(); ++i)
      same = static_cast<char>(page[at + i] | (page[at + i] >= 'A' && page[at + i] <= 'Z' ? 0x20 : 0)) == lower[i];
    if (!same) continue;
    if (count++ == 0) first = at;
  }
  return count;
}

// True when the tree the reader builds holds the title where the shape says: the page has one
// HTML, one HEAD and one TITLE, each closed once, in that nesting (an end tag closes the nearest
// open start tag of its name, so a second one could pair otherwise), no end tag of META (which
// would make a META hold the title), and nothing but white space after </HTML>.
bool NestsPlainly(std::string_view page, std::size_t title_end) {
  std::size_t at = 0, head_end = 0, html_end = 0;
  if (CountNoCase(page, "<html", at) != 1 || CountNoCase(page, "<head", at) != 1 ||
      CountNoCase(page, "<title", at) != 1 || CountNoCase(page, "</title", at) != 1 || at != title_end ||
      CountNoCase(page, "</meta", at) != 0 || CountNoCase(page, "</head", head_end) != 1 ||
      CountNoCase(page, "</html", html_end) != 1)
    return false;
  if (head_end < title_end || html_end < head_end || page.substr(head_end + 6, 1) != ">" ||
      page.substr(html_end + 6, 1) != ">")
    return false;
  for (std::size_t i = html_end + 7; i < page.size(); ++i)
    if (!IsSpace(page[i])) return false;
  return true;
}

// The entities a page's text is read with, in the reader's order: the first that stands at a
// place is taken.
struct Entity {
  std::string_view text;
  char ch;
};
constexpr Entity kPageEntities[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&nbsp;", ' '}};

}  // namespace

bool ReadPlainPageTitle(std::string_view page, std::string& title) {
  title.clear();
  if (!ReadsWhole(page)) return false;
  std::size_t at = 0;
  SkipSpace(page, at);
  if (!SkipTag(page, at, "HTML", false)) return false;
  SkipSpace(page, at);
  if (!SkipTag(page, at, "HEAD", false)) return false;
  SkipSpace(page, at);
  while (SkipTag(page, at, "META", true)) SkipSpace(page, at);
  if (!SkipTag(page, at, "TITLE", false)) return false;
  // The text: whole CP932 characters without markup or control characters, single spaces between
  // words only, so that the reader's trimming and joining of white space leave it as it stands.
  std::string text;
  bool space_before = true;  // refuses a space at the start
  while (at < page.size() && page[at] != '<') {
    const unsigned char c = static_cast<unsigned char>(page[at]);
    if (c < 0x20 || c == 0x7F || c == '>') return false;
    if (c == ' ') {
      if (space_before) return false;
      space_before = true;
      text += ' ';
      ++at;
      continue;
    }
    space_before = false;
    if (c == '&') {
      const Entity* hit = nullptr;
      for (const Entity& e : kPageEntities)
        if (page.substr(at, e.text.size()) == e.text) {
          hit = &e;
          break;
        }
      if (hit != nullptr) {
        text += hit->ch;
        at += hit->text.size();
      } else {
        text += '&';
        ++at;
      }
    } else if (platform::text::IsLeadByte(c)) {
      if (at + 1 >= page.size()) return false;
      const unsigned char trail = static_cast<unsigned char>(page[at + 1]);
      if (trail < 0x40 || trail == 0x7F || trail > 0xFC) return false;
      text.append(page.substr(at, 2));
      at += 2;
    } else {
      if (c >= 0x80 && (c < 0xA1 || c > 0xDF)) return false;  // neither ASCII nor half-width kana
      text += static_cast<char>(c);
      ++at;
    }
  }
  if (!text.empty() && space_before) return false;  // a space at the end
  if (page.substr(at, 2) != "</" || !NameAt(page, at + 2, "TITLE") || page.substr(at + 7, 1) != ">") return false;
  if (!NestsPlainly(page, at) || !TagsOpenPlainly(page)) return false;
  title = std::move(text);
  return true;
}

bool ReadPlainPageTitleOfFile(const std::string& path, std::string& title) {
  title.clear();
  std::string bytes;
  return ReadPageFile(path, bytes) == PageFileStatus::kOk && ReadPlainPageTitle(bytes, title);
}
