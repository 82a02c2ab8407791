// Objects of a page (embed, applet, object) are written into script files of "document.write"
// lines that the page includes in their place; the reader turns the includes back. This file
// holds the object table from the settings, the naming of the script files, the conversion, and
// the list of files a page refers to, which names the same script files.
#include <cstdlib>
#include <utility>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/markup_services.h"
#include "markup/mlmanager.h"
#include "markup/mlscript.h"
#include "markup/mltext.h"

namespace {

enum class ObjectKind { kEmbed, kApplet, kObject };

// Settings values may stand in double quotes.
std::string StripQuotes(const std::string& value) {
  std::size_t b = 0;
  std::size_t e = value.size();
  while (b < e && value[b] == '"') ++b;
  while (e > b && value[e - 1] == '"') --e;
  return value.substr(b, e - b);
}

// The tag of a piece (after its leading blanks and TABs); false when the piece holds no tag.
bool ReadPieceTag(const std::string& piece, std::string& name, int& start, MLManagerC::AttrList& attrs) {
  const char* p = piece.c_str() + mltext::SkipBlanks(piece);
  return MLManagerC::ReadTag(p, name, start, attrs);
}

// A quick look before the full read: whether the piece starts with one of the start tags that the
// conversion acts on.
bool MayHoldObjectTag(const std::string& piece) {
  const std::size_t b = mltext::SkipBlanks(piece);
  if (b >= piece.size() || piece[b] != '<') return false;
  for (std::string_view name : {"div", "embed", "applet", "object"}) {
    if (mltext::StartsWithNoCase(piece, b + 1, name)) return true;
  }
  return false;
}

// Value of the last attribute of that name ("" when none); `found` tells whether there was one.
std::string LastValue(const MLManagerC::AttrList& attrs, std::string_view name, bool* found = nullptr) {
  std::string value;
  if (found != nullptr) *found = false;
  for (const auto& a : attrs) {
    if (EqualsNoCaseMb(a.name, name)) {
      value = a.value;
      if (found != nullptr) *found = true;
    }
  }
  return value;
}

// Value of the first attribute of that name; "" when none.
std::string FirstValue(const MLManagerC::AttrList& attrs, std::string_view name) {
  for (const auto& a : attrs) {
    if (EqualsNoCaseMb(a.name, name)) return a.value;
  }
  return std::string();
}

// The piece without trailing white space and without leading blanks and TABs.
std::string ScriptLineText(const std::string& piece) {
  const std::string text = TrimWhiteRight(piece);
  return text.substr(mltext::SkipBlanks(text));
}

std::string AttrText(std::string_view name, std::string_view value) {
  std::string out(name);
  out += '=';
  out += mltext::QuoteAttributeValue(value);
  return out;
}

}  // namespace

struct MLManagerC::ObjectPlan {
  std::size_t first = 0;  // the object's start-tag piece
  std::size_t last = 0;   // its last piece (its end tag, or the start tag itself)
  ObjectKind kind = ObjectKind::kEmbed;
  std::string script;  // script file name without ".js"; empty: the object stays in the page
};

const std::vector<MLManagerC::HTML_OBJECT>& MLManagerC::GetObjectTable() {
  if (objects_loaded_) return objects_;
  objects_loaded_ = true;
  objects_.clear();
  MarkupServices* services = Services();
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
  read_row("Object0", row0);
  objects_.push_back(std::move(row0));
  const int count = std::atoi(setting("System", "ObjectTag").c_str());
  for (int k = 1; k <= count; ++k) {
    const std::string section = "Object" + std::to_string(k);
    HTML_OBJECT row;
    read_row(section, row);
    if (row.name.empty()) continue;
    const std::string list = setting(section, "Extension");
    std::size_t i = 0;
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

std::vector<MLManagerC::ObjectPlan> MLManagerC::PlanObjects(const std::vector<std::string>& pieces) const {
  std::vector<ObjectPlan> plan;
  std::size_t i = 0;
  for (; i < pieces.size(); ++i) {
    if (mltext::StartsWithNoCase(pieces[i], mltext::SkipBlanks(pieces[i]), "<body")) break;
  }
  if (i == pieces.size()) return plan;

  const bool aligned = pieces.size() == token_end_.size();
  // A name set by a DIV serves the next object only; each object uses its name up, so one script
  // never overwrites another's. A name met twice leaves the later object in the page.
  std::string pending_name;
  std::vector<std::string> used;
  for (++i; i < pieces.size(); ++i) {
    if (!MayHoldObjectTag(pieces[i])) continue;
    std::string name;
    int start = 1;
    AttrList attrs;
    if (!ReadPieceTag(pieces[i], name, start, attrs) || start == 0) continue;
    ObjectPlan entry;
    entry.first = entry.last = i;
    std::string script;
    if (EqualsNoCaseMb(name, "div")) {
      pending_name = FirstValue(attrs, "id");
      continue;
    } else if (EqualsNoCaseMb(name, "embed")) {
      entry.kind = ObjectKind::kEmbed;
      script = pending_name;
      // A sound without a place on the page is named after its file.
      if (LastValue(attrs, "width") == "0" && LastValue(attrs, "height") == "0") {
        script = LastValue(attrs, "src");
        const std::size_t dot = script.rfind('.');
        if (dot != std::string::npos) script.erase(dot, 1);
      }
    } else if (EqualsNoCaseMb(name, "applet") || EqualsNoCaseMb(name, "object")) {
      entry.kind = EqualsNoCaseMb(name, "applet") ? ObjectKind::kApplet : ObjectKind::kObject;
      bool has_name = false;
      std::string own = LastValue(attrs, "name", &has_name);
      script = has_name ? own : pending_name;
      if (aligned) {
        const long end = token_end_[i];
        entry.last = end >= 0 ? static_cast<std::size_t>(end) : i;
      } else {
        // Pieces not made from this manager's tokens: the first end tag of the name closes it.
        entry.last = pieces.size() - 1;
        for (std::size_t k = i + 1; k < pieces.size(); ++k) {
          std::string end_name;
          int end_start = 1;
          AttrList end_attrs;
          if (ReadPieceTag(pieces[k], end_name, end_start, end_attrs) && end_start == 0 &&
              EqualsNoCaseMb(end_name, name)) {
            entry.last = k;
            break;
          }
        }
      }
    } else {
      continue;
    }
    pending_name.clear();
    entry.script = mlscript::ConfineScriptName(script);
    if (!entry.script.empty()) {
      if (FindStringInArray(used, entry.script, true) >= 0) {
        entry.script.clear();
      } else {
        used.push_back(entry.script);
      }
    }
    plan.push_back(std::move(entry));
    i = plan.back().last;
  }
  return plan;
}

void MLManagerC::ConvertObjectTags(std::vector<std::string>& pieces, const std::string& folder,
                                   std::vector<SCRIPT_FILE>& scripts) {
  const std::vector<HTML_OBJECT>& table = GetObjectTable();
  const std::vector<ObjectPlan> plan = PlanObjects(pieces);
  std::vector<std::string> out;
  out.reserve(pieces.size());
  std::size_t next = 0;
  bool converted = false;
  for (const ObjectPlan& entry : plan) {
    if (entry.script.empty()) continue;
    converted = true;
    for (; next < entry.first; ++next) out.push_back(std::move(pieces[next]));
    std::string lines;
    if (entry.kind == ObjectKind::kEmbed) {
      const std::string piece = ScriptLineText(pieces[entry.first]);
      std::string name;
      int start = 1;
      AttrList attrs;
      ReadPieceTag(piece, name, start, attrs);
      std::string file, width, height;
      AttrList params;
      for (const TAG_ATTR& a : attrs) {
        if (EqualsNoCaseMb(a.name, "src")) {
          file = a.value;
        } else if (EqualsNoCaseMb(a.name, "width")) {
          width = a.value;
        } else if (EqualsNoCaseMb(a.name, "height")) {
          height = a.value;
        } else {
          params.push_back(a);
        }
      }
      const HTML_OBJECT* row = &table.front();
      const std::string ext = GetPathExtension(file);
      for (std::size_t r = 1; r < table.size() && row == &table.front(); ++r) {
        if (FindStringInArray(table[r].extensions, ext, true) >= 0) row = &table[r];
      }
      if (!row->name.empty()) {
        lines += mlscript::DocumentWriteLine("<object " + AttrText("id", row->name) + " " + AttrText("width", width) +
                                             " " + AttrText("height", height) + " " +
                                             AttrText("classid", row->classid) + " " + AttrText("type", row->type) + ">");
        lines += mlscript::DocumentWriteLine("<param " + AttrText("name", row->source_key) + " " +
                                             AttrText("value", file) + ">");
        for (const TAG_ATTR& p : params) {
          lines += mlscript::DocumentWriteLine("<param " + AttrText("name", p.name) + " " +
                                               AttrText("value", p.has_value != 0 ? p.value : "") + ">");
        }
        lines += mlscript::DocumentWriteLine(piece);
        lines += mlscript::DocumentWriteLine("</object>");
      } else {
        lines += mlscript::DocumentWriteLine(piece);
      }
    } else {
      for (std::size_t k = entry.first; k <= entry.last; ++k) {
        lines += mlscript::DocumentWriteLine(ScriptLineText(pieces[k]));
      }
    }
    const std::string file_name = entry.script + ".js";
    out.push_back("<script src=\"" + file_name + "\"></script>");
    scripts.push_back(SCRIPT_FILE{folder + file_name, std::move(lines)});
    next = entry.last + 1;
  }
  if (!converted) return;
  for (; next < pieces.size(); ++next) out.push_back(std::move(pieces[next]));
  pieces = std::move(out);
}

// ---- Files a page refers to ---------------------------------------------------------------------

namespace {

// The file named by the first player call in an onClick or HREF value.
std::string PlayerCallFile(const std::string& v) {
  const std::size_t npos = std::string::npos;
  std::size_t p = mltext::Find(v, "audioPlay('");
  if (p != npos) {
    const std::size_t s = p + 11;
    const std::size_t e = mltext::Find(v, "')", s);
    return e == npos ? std::string() : TrimWhite(std::string_view(v).substr(s, e - s));
  }
  for (std::string_view call : {std::string_view("execWinObject('"), std::string_view("imageChange('")}) {
    p = mltext::Find(v, call);
    if (p == npos) continue;
    const std::size_t comma = mltext::Find(v, "','", p + call.size());
    if (comma == npos) return std::string();
    const std::size_t s = comma + 3;
    const std::size_t e = mltext::Find(v, "')", s);
    if (e == npos) return std::string();
    std::string_view inner = std::string_view(v).substr(s, e - s);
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

bool MLManagerC::ListReferencedFiles(std::vector<std::string>& list, const std::string& screen_id) {
  list.clear();
  TAG_NODE* root = GetRoot();
  TAG_NODE* body = nullptr;
  if (root != nullptr) {
    for (const auto& child : root->children) {
      if (child->kind != 1 && EqualsNoCaseMb(child->name, "BODY")) {
        body = child.get();
        break;
      }
    }
  }
  if (body == nullptr) return false;

  for (const TAG_NODE* node = body; node != nullptr; node = NextNode(node, root)) {
    if (node->kind == 1 || node->name == "!--") continue;
    AddIfNotEmpty(list, GetAttribute(node, "src"));
    const std::string style = GetAttribute(node, "style");
    const std::size_t bg = mltext::Find(style, "background");
    if (bg != std::string::npos) {
      const std::size_t url = mltext::Find(style, "url", bg + 10);
      const std::size_t open = url == std::string::npos ? url : mltext::Find(style, "(", url + 3);
      const std::size_t close = open == std::string::npos ? open : mltext::Find(style, ")", open + 1);
      if (close != std::string::npos) AddIfNotEmpty(list, TrimWhite(std::string_view(style).substr(open + 1, close - open - 1)));
    }
    AddIfNotEmpty(list, PlayerCallFile(GetAttribute(node, "onClick")));
    AddIfNotEmpty(list, PlayerCallFile(GetAttribute(node, "HREF")));
    if (EqualsNoCaseMb(node->name, "applet")) {
      std::string prefix = GetAttribute(node, "codebase");
      if (!prefix.empty()) prefix = RemoveTrailingSeparator(prefix) + "/";
      const std::string code = GetAttribute(node, "code");
      if (!code.empty()) list.push_back(prefix + code);
      std::vector<std::string> archives;
      SplitString(GetAttribute(node, "archive"), true, ' ', archives);
      for (const std::string& a : archives) {
        if (!a.empty()) list.push_back(prefix + a);
      }
    } else if (EqualsNoCaseMb(node->name, "object")) {
      std::string code = GetAttribute(node, "vjscodebase");
      const std::size_t hash = code.find('#');
      if (hash != std::string::npos) code.erase(hash);
      std::size_t lead = 0;
      while (lead < code.size() && (code[lead] == '.' || code[lead] == '/')) ++lead;
      AddIfNotEmpty(list, code.substr(lead));
    }
  }

  // The script files of the objects, named exactly as the writer names them.
  std::vector<std::string> pieces;
  TreePieces(pieces);
  for (const ObjectPlan& entry : PlanObjects(pieces)) {
    if (!entry.script.empty()) list.push_back(entry.script + ".js");
  }

  // Pictures named in the screen's messages.
  std::vector<std::string> texts;
  MarkupServices* services = Services();
  if (services != nullptr && services->GetScreenMessages(screen_id, texts)) {
    for (const std::string& text : texts) {
      std::size_t pos = 0;
      while (pos < text.size()) {
        // Whichever spelling comes first: a later "src=" must not hide an earlier "SRC=".
        const std::size_t lower = mltext::Find(text, "src=", pos);
        const std::size_t upper = mltext::Find(text, "SRC=", pos);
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
        if (e == std::string::npos) e = mltext::Find(text, ">", s);
        if (e == std::string::npos) e = text.size();
        list.push_back(TrimWhite(std::string_view(text).substr(s, e - s)));
        pos = e + 1;
      }
    }
  }
  return true;
}
