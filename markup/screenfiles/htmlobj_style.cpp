// The page object's style attributes and the reading of link actions.
#include <algorithm>
#include <vector>

#include "core/pathutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/htmlobj_node.h"
#include "markup/screenfiles/styledecls.h"

using pagenode::IsElement;

// ---- Styles -------------------------------------------------------------------------------------

namespace {

// ToLowerMb in place: single-byte letters lowered, double-byte characters left as they are.
void LowerInPlace(std::string& text) {
  for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSizeAt(text, i))) {
    if (CharSizeAt(text, i) == 1 && text[i] >= 'A' && text[i] <= 'Z') text[i] = static_cast<char>(text[i] - 'A' + 'a');
  }
}

// The reading on a copy with a ";" behind it: what a lead byte at the very end (which takes that
// ";" as its trail byte) gives.
void ParseStyleCopy(const std::string& style, StylePairList& pairs) {
  pairs.clear();
  std::string text = TrimWhite(style);
  if (text.empty()) return;
  text += ';';
  std::size_t start = 0;
  while (start < text.size()) {
    // One declaration runs to the next ";"; its name to the first ":" inside it.
    std::size_t colon = std::string::npos;
    std::size_t end = start;
    while (text[end] != ';') {
      if (text[end] == ':' && colon == std::string::npos) colon = end;
      end += static_cast<std::size_t>(CharSizeAt(text, end));
      if (end >= text.size()) break;
    }
    if (end > text.size()) end = text.size();
    if (colon != std::string::npos) {
      std::string name = TrimWhite(std::string_view(text).substr(start, colon - start));
      LowerInPlace(name);
      std::string value = TrimWhite(std::string_view(text).substr(colon + 1, end - colon - 1));
      // A declaration that says nothing is passed over; the ones after it still count.
      if (!name.empty() && !value.empty()) pairs.push_back(STYLE_PAIR{std::move(name), std::move(value)});
    }
    start = end + 1;
  }
}

}  // namespace

bool DHtmlObjC::ReadStyleViews(std::string_view style, std::vector<StyleView>& views) {
  views.clear();
  const std::string_view text = TrimWhiteView(style);
  // The text reads as if a ";" followed it.
  std::size_t start = 0;
  while (start <= text.size()) {
    // One declaration runs to the next ";"; its name to the first ":" inside it.
    std::size_t colon = std::string_view::npos;
    std::size_t end = start;
    while (end < text.size() && text[end] != ';') {
      if (text[end] == ':' && colon == std::string_view::npos) colon = end;
      end += static_cast<std::size_t>(CharSizeAt(text, end));
    }
    // A lead byte at the very end took the closing ";" as its trail byte.
    if (end > text.size()) return false;
    if (colon != std::string_view::npos) {
      const std::string_view name = TrimWhiteView(text.substr(start, colon - start));
      const std::string_view value = TrimWhiteView(text.substr(colon + 1, end - colon - 1));
      // A declaration that says nothing is passed over; the ones after it still count.
      if (!name.empty() && !value.empty()) views.push_back(StyleView{name, value});
    }
    start = end + 1;
  }
  return true;
}

void DHtmlObjC::ParseStyle(const std::string& style, StylePairList& pairs) {
  std::vector<StyleView> views;
  if (!ReadStyleViews(style, views)) return ParseStyleCopy(style, pairs);
  pairs.clear();
  pairs.reserve(views.size());
  for (const StyleView& view : views) {
    std::string name(view.name);
    LowerInPlace(name);
    pairs.push_back(STYLE_PAIR{std::move(name), std::string(view.value)});
  }
}

std::string DHtmlObjC::GetStyle(const Node* node, const std::string& property) const {
  if (node == nullptr) return std::string();
  const std::string style = ml_->GetAttribute(node, "style");
  StyleDeclarations declarations;
  declarations.Read(style);
  // A name compared case aside is the same whether lowered first or not.
  for (const StyleView& view : declarations.Views()) {
    if (EqualsNoCaseMb(view.name, property)) return std::string(view.value);
  }
  return std::string();
}

std::string DHtmlObjC::GetInheritedStyle(const Node* node, const std::string& property, bool include_node,
                                         bool past_body) const {
  if (node == nullptr) return std::string();
  for (const Node* n = include_node ? node : node->parent; n != nullptr; n = n->parent) {
    if (!past_body && IsElement(n, "BODY")) break;
    std::string value = GetStyle(n, property);
    if (!value.empty()) return value;
  }
  return std::string();
}

void DHtmlObjC::WriteStyle(Node* node, const StylePairList& pairs) {
  ml_->SetAttribute(node, "style", 1, JoinCssDeclarations(pairs), 1);
}

void DHtmlObjC::SetStyle(Node* node, const std::string& property, const std::string& value) {
  if (node == nullptr) return;
  StylePairList pairs;
  ParseStyle(ml_->GetAttribute(node, "style"), pairs);
  bool replaced = false;
  for (STYLE_PAIR& pair : pairs) {
    if (EqualsNoCaseMb(pair.name, property)) {
      pair.value = value;
      replaced = true;
      break;
    }
  }
  if (!replaced) pairs.push_back(STYLE_PAIR{property, value});
  WriteStyle(node, pairs);
}

void DHtmlObjC::RemoveStyle(Node* node, const std::string& property) {
  if (node == nullptr) return;
  StylePairList pairs;
  ParseStyle(ml_->GetAttribute(node, "style"), pairs);
  for (auto it = pairs.begin(); it != pairs.end(); ++it) {
    if (EqualsNoCaseMb(it->name, property)) {
      pairs.erase(it);
      break;
    }
  }
  WriteStyle(node, pairs);
}

std::string DHtmlObjC::GetSubtreeText(const Node* node) const {
  std::string text;
  if (node == nullptr) return text;
  for (const Node* n = ml_->NextNode(node, node); n != nullptr; n = ml_->NextNode(n, node)) {
    if (n->kind == 1) text += n->name;
  }
  return text;
}

// ---- Link actions -------------------------------------------------------------------------------

namespace {

// The integer after `key` in a window feature text, up to the next "," or the end; 0 when absent
// or not a number.
int FeatureValue(const std::string& features, std::string_view key) {
  const int at = FindSubstring(features, key);
  if (at < 0) return 0;
  const std::size_t from = static_cast<std::size_t>(at) + key.size();
  std::size_t to = features.find(',', from);
  if (to == std::string::npos) to = features.size();
  int value = 0;
  if (!ParseFixedPoint(std::string_view(features).substr(from, to - from), value, 0)) return 0;
  return value;
}

// Reads the next single-quoted literal of a generated call from `pos` on: "\'" stands for "'" and
// "\\" for "\", as the page writer escapes them; any other backslash is kept as it stands, so
// pages written before the escaping read back unchanged. Trail bytes of double-byte characters
// are never taken for a quote or a backslash. False, with nothing read, when the literal is not
// opened or not closed.
bool ReadScriptLiteral(std::string_view text, int& pos, std::string& out) {
  out.clear();
  if (pos < 0) return false;
  std::size_t i = static_cast<std::size_t>(pos);
  while (i < text.size() && text[i] != '\'') i += static_cast<std::size_t>(CharSizeAt(text, i));
  if (i >= text.size()) return false;
  ++i;
  while (i < text.size()) {
    const std::size_t size = std::min<std::size_t>(static_cast<std::size_t>(CharSizeAt(text, i)), text.size() - i);
    if (size == 1 && text[i] == '\'') {
      pos = static_cast<int>(i + 1);
      return true;
    }
    if (size == 1 && text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\'' || text[i + 1] == '\\')) {
      out += text[i + 1];
      i += 2;
      continue;
    }
    out.append(text.substr(i, size));
    i += size;
  }
  // No closing quote: nothing is read.
  out.clear();
  pos = static_cast<int>(text.size());
  return false;
}

}  // namespace

std::string DHtmlObjC::ParseTagAttributes(const std::string& tag_text, const std::string& attribute,
                                          TAG_UNIT* tag) {
  if (tag_text.empty()) return std::string();
  const std::string text = tag_text;  // NUL-terminated for the tag reader
  const char* pos = text.c_str();
  std::string name;
  int start = 1;
  MLManagerC::AttrList attrs;
  if (!MLManagerC::ReadTag(pos, name, start, attrs)) {
    name.clear();
    attrs.clear();
  }
  if (tag != nullptr) {
    tag->name = name;
    tag->attributes.clear();
    for (const MLManagerC::TAG_ATTR& a : attrs) tag->attributes.push_back(DATA_UNIT{a.name, a.value});
  }
  for (const MLManagerC::TAG_ATTR& a : attrs) {
    if (a.has_value != 0 && EqualsNoCaseMb(a.name, attribute)) return a.value;
  }
  return std::string();
}

void DHtmlObjC::ParseLinkAction(const std::string& call, int underline, ClickAreaInfoC& area) const {
  area.SetOption(0);
  if (call.empty() || GetFileName(true).empty()) return;
  const std::string text = TrimWhiteLeft(call);
  // The function name runs to the first "(" (outside double-byte characters).
  std::size_t paren = text.size();
  for (std::size_t i = 0; i < text.size(); i += static_cast<std::size_t>(CharSizeAt(text, i))) {
    if (text[i] == '(') {
      paren = i;
      break;
    }
  }
  const std::string function = TrimWhite(std::string_view(text).substr(0, paren));
  const std::string arguments = paren < text.size() ? text.substr(paren + 1) : std::string();
  int pos = 0;
  std::string first;

  if (function == "ClickAnswer") {
    if (ReadScriptLiteral(arguments, pos, first)) {
      area.SetOption(kClickActionSendAnswer);
      area.SetTarget(first);
    }
    return;
  }

  if (EqualsNoCaseMb(function, "JavaScript:window.open")) {
    area.SetOption(kClickActionOpenUrl);
    std::string url;
    std::string window_name;
    std::string features;
    if (FindNextCharOf(arguments, pos, "'\"", url) && FindNextCharOf(arguments, pos, "'\"", window_name)) {
      FindNextCharOf(arguments, pos, "'\"", features);
    }
    area.SetUrl(url, underline);
    area.SetWindowSize(FeatureValue(features, "width="), FeatureValue(features, "height="));
    return;
  }

  area.SetOption(kClickActionShowObject);
  std::string file;
  int external_player = 0;
  TAG_UNIT tag;
  const bool image_change = function == "imageChange";
  if (function == "execWinObject") {
    std::string media_word;
    if (ReadScriptLiteral(arguments, pos, media_word)) ReadScriptLiteral(arguments, pos, file);
    external_player = 1;
  } else if (function == "audioPlay") {
    ReadScriptLiteral(arguments, pos, file);
  } else if (image_change) {
    std::string image_name;
    std::string tag_text;
    if (ReadScriptLiteral(arguments, pos, image_name) && ReadScriptLiteral(arguments, pos, tag_text)) {
      file = ParseTagAttributes(tag_text, "SRC", &tag);
    }
  } else {
    return;
  }
  if (file.empty()) return;
  const std::string path = ResolveReference(file);
  if (path.empty()) return;  // it would lie outside the course
  area.SetObjectFile(path, underline, external_player);
  if (image_change) {
    area.ClearAttributes();
    area.SetTagName(tag.name);
    for (const DATA_UNIT& a : tag.attributes) area.AddAttribute(a.name, a.value);
  }
}
