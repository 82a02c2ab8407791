// Objects of a page (embed, applet, object) are written into script files of "document.write"
// lines that the page includes in their place (the writer does that, mlwrite.cpp); the reader turns
// the includes back. This file holds the object table from the settings and the list of files a
// page refers to, which names the same script files as the writer.
#include <cstdlib>
#include <utility>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/markup_services.h"
#include "markup/mlmanager.h"
#include "markup/mlscript.h"
#include "markup/mltext.h"

namespace {

// Settings values may stand in double quotes.
std::string StripQuotes(const std::string& value) {
  // Each end is trimmed by itself, and the second loop stops at `b`, so a value made of quotes
  // alone comes back empty.
  std::size_t b = 0;
  std::size_t e = value.size();
  while (b < e && value[b] == '"') ++b;
  while (e > b && value[e - 1] == '"') --e;
  return value.substr(b, e - b);
}

}  // namespace

const std::vector<MLManagerC::HTML_OBJECT>& MLManagerC::GetObjectTable() {
  if (objects_loaded_) return objects_;
  // Set before the settings are read, so later calls return the table as first built, even when
  // there were no services to ask.
  objects_loaded_ = true;
  objects_.clear();
  MarkupServices* services = Services();
  // Without services each setting reads as empty; the count below is then 0 and the table holds
  // row 0 alone.
  auto setting = [&](const std::string& section, const char* key) {
    return services != nullptr ? StripQuotes(services->GetEditorSetting(section, key)) : std::string();
  };
  auto read_row = [&](const std::string& section, HTML_OBJECT& row) {
    row.name = setting(section, "NAME");
    row.classid = setting(section, "CLASSID");
    row.type = setting(section, "TYPE");
    row.source_key = setting(section, "src");
    if (row.source_key.empty()) row.source_key = "src";
  };
  HTML_OBJECT row0;
  // Row 0 is added even when its name is empty and its extensions are not read, so index 0 exists
  // in a loaded table.
  read_row("Object0", row0);
  objects_.push_back(std::move(row0));
  // An empty or non-numeric value gives 0 and the loop does not run; "3" reads Object1 to Object3.
  const int count = std::atoi(setting("System", "ObjectTag").c_str());
  for (int k = 1; k <= count; ++k) {
    const std::string section = "Object" + std::to_string(k);
    HTML_OBJECT row;
    read_row(section, row);
    // A nameless section leaves no gap, so an index need not match its section number: with
    // Object1 nameless, Object2 lands at index 1.
    if (row.name.empty()) continue;
    const std::string list = setting(section, "Extension");
    std::size_t i = 0;
    // Blanks and commas both separate, and the empty pieces between them are dropped: "wav, mp3"
    // gives "wav" (0 to 3), nothing at 4, then "mp3" (5 to 8).
    while (i < list.size()) {
      const std::size_t e = list.find_first_of(" ,", i);
      const std::size_t end = e == std::string::npos ? list.size() : e;
      if (end > i) row.extensions.push_back(list.substr(i, end - i));
      i = end + 1;
    }
    objects_.push_back(std::move(row));
  }
  return objects_;
}

// ---- Files a page refers to ---------------------------------------------------------------------

namespace {

// The file named by the first player call in an onClick or HREF value.
std::string PlayerCallFile(const std::string& v) {
  const std::size_t npos = std::string::npos;
  std::size_t p = mltext::Find(v, "audioPlay('");
  if (p != npos) {
    // 11 is the length of the call's opening: in "audioPlay('a.mp3')" the name runs from 11 to 16.
    const std::size_t s = p + 11;
    const std::size_t e = mltext::Find(v, "')", s);
    return e == npos ? std::string() : TrimWhite(std::string_view(v).substr(s, e - s));
  }
  // The calls are tried in this fixed order, not by their place in the value, and one that is
  // found but incomplete ends the search with an empty result.
  for (std::string_view call : {std::string_view("execWinObject('"), std::string_view("imageChange('")}) {
    p = mltext::Find(v, call);
    if (p == npos) continue;
    // The first argument is skipped; what counts is the second, which starts behind the three
    // bytes of the separator.
    const std::size_t comma = mltext::Find(v, "','", p + call.size());
    if (comma == npos) return std::string();
    const std::size_t s = comma + 3;
    const std::size_t e = mltext::Find(v, "')", s);
    if (e == npos) return std::string();
    std::string_view inner = std::string_view(v).substr(s, e - s);
    // execWinObject names the file directly. imageChange passes markup, from which the source is
    // cut up to the next blank: "<img src=a.png >" gives bytes 9 to 14, "a.png".
    if (call.front() == 'e') return TrimWhite(inner);
    std::size_t at = mltext::Find(inner, "src=");
    if (at == npos) at = mltext::Find(inner, "SRC=");
    if (at == npos) return std::string();
    const std::size_t blank = mltext::Find(inner, " ", at + 4);
    if (blank == npos) return std::string();
    return TrimWhite(inner.substr(at + 4, blank - at - 4));
  }
  return std::string();
}

void AddIfNotEmpty(std::vector<std::string>& list, std::string value) {
  if (!value.empty()) list.push_back(std::move(value));
}

}  // namespace

// The list is in the order found, with duplicates kept. It is cleared first, so it is empty when
// the result is false, which means the root has no body among its direct children.
bool MLManagerC::ListReferencedFiles(std::vector<std::string>& list, const std::string& screen_id) {
  list.clear();
  TAG_NODE* root = GetRoot();
  TAG_NODE* body = nullptr;
  if (root != nullptr) {
    for (NodeRef child : root->children) {
      if (child->kind != 1 && EqualsNoCaseMb(child->name, "BODY")) {
        body = child.get();
        break;
      }
    }
  }
  if (body == nullptr) return false;

  for (const TAG_NODE* node = body; node != nullptr; node = NextNode(node, root)) {
    // A text node keeps its text in `name`, so a text reading "applet" would otherwise pass for an
    // element below.
    if (node->kind == 1 || node->name == "!--") continue;
    AddIfNotEmpty(list, GetAttribute(node, "src"));
    const std::string style = GetAttribute(node, "style");
    const std::size_t bg = mltext::Find(style, "background");
    if (bg != std::string::npos) {
      // Each search runs only if the one before it succeeded, because npos plus an offset would
      // wrap round to the start of the style. "background-image: url(a.png)" finds "url" at 18,
      // the brackets at 21 and 27, and takes "a.png".
      const std::size_t url = mltext::Find(style, "url", bg + 10);
      const std::size_t open = url == std::string::npos ? url : mltext::Find(style, "(", url + 3);
      const std::size_t close = open == std::string::npos ? open : mltext::Find(style, ")", open + 1);
      if (close != std::string::npos) AddIfNotEmpty(list, TrimWhite(std::string_view(style).substr(open + 1, close - open - 1)));
    }
    // A value without a player call yields nothing, so the target of an ordinary link is not
    // listed.
    AddIfNotEmpty(list, PlayerCallFile(GetAttribute(node, "onClick")));
    AddIfNotEmpty(list, PlayerCallFile(GetAttribute(node, "HREF")));
    if (EqualsNoCaseMb(node->name, "applet")) {
      std::string prefix = GetAttribute(node, "codebase");
      // An empty codebase must stay empty, or the names below would begin with a "/".
      if (!prefix.empty()) prefix = RemoveTrailingSeparator(prefix) + "/";
      const std::string code = GetAttribute(node, "code");
      if (!code.empty()) list.push_back(prefix + code);
      std::vector<std::string> archives;
      SplitString(GetAttribute(node, "archive"), true, ' ', archives);
      for (const std::string& a : archives) {
        // An empty piece would list the bare codebase prefix as if it were a file.
        if (!a.empty()) list.push_back(prefix + a);
      }
    } else if (EqualsNoCaseMb(node->name, "object")) {
      // The part from "#" on and the leading dots and slashes are cut: "../a/b.cab#x" is listed as
      // "a/b.cab".
      std::string code = GetAttribute(node, "vjscodebase");
      const std::size_t hash = code.find('#');
      if (hash != std::string::npos) code.erase(hash);
      std::size_t lead = 0;
      while (lead < code.size() && (code[lead] == '.' || code[lead] == '/')) ++lead;
      AddIfNotEmpty(list, code.substr(lead));
    }
  }

  // The script files of the objects, named by the writer itself.
  std::vector<SCRIPT_FILE> scripts;
  // What the call returns is dropped; it is run for the script list it fills.
  WriteTree(std::string(), nullptr, scripts);
  for (SCRIPT_FILE& script : scripts) list.push_back(std::move(script.path));

  // Pictures named in the screen's messages.
  std::vector<std::string> texts;
  MarkupServices* services = Services();
  // Without services or messages the files found so far stand, and the result is still true.
  if (services != nullptr && services->GetScreenMessages(screen_id, texts)) {
    for (const std::string& text : texts) {
      std::size_t pos = 0;
      while (pos < text.size()) {
        // Whichever spelling comes first: a later "src=" must not hide an earlier "SRC=".
        const std::size_t lower = mltext::Find(text, "src=", pos);
        const std::size_t upper = mltext::Find(text, "SRC=", pos);
        // npos is the largest value, so the smaller of the two is right when one spelling is
        // missing, and is npos when both are.
        const std::size_t at = lower < upper ? lower : upper;
        if (at == std::string::npos) break;
        std::size_t s = at + 4;
        std::size_t e = std::string::npos;
        if (s < text.size() && (text[s] == '"' || text[s] == '\'')) {
          const char quote = text[s];
          ++s;
          e = mltext::Find(text, std::string_view(&quote, 1), s);
        } else {
          e = mltext::Find(text, " ", s);
        }
        // When the closing quote or blank is missing, the name ends at the next ">", else at the
        // end of the text: "<img src=a.png>" gives "a.png".
        if (e == std::string::npos) e = mltext::Find(text, ">", s);
        if (e == std::string::npos) e = text.size();
        list.push_back(TrimWhite(std::string_view(text).substr(s, e - s)));
        // `e` lies behind the match, so each round moves on; at the text's end `pos` passes the
        // size and the loop stops.
        pos = e + 1;
      }
    }
  }
  return true;
}
