// A compact text form of a markup tree for comparing whole trees in one assertion:
//   "text"            a text node
//   name(a=1 b="2" c) a childless element with its attributes (unquoted, quoted, valueless)
//   /name             a leftover end tag
//   name{...,...}     an element with children
//   <!--body-->       a comment
// Top-level nodes are separated by a blank.
#pragma once

#include <string>

#include "markup/mlmanager.h"

namespace markup_test {

inline std::string DumpNode(const TAG_NODE& node) {
  std::string out;
  if (node.kind == 1) return "\"" + node.name + "\"";
  if (node.name == "!--") {
    out = "<!--" + (node.attrs.empty() ? std::string() : node.attrs.front().name) + "-->";
  } else {
    if (node.start == 0) out += '/';
    out += node.name;
    if (!node.attrs.empty()) {
      out += '(';
      for (std::size_t i = 0; i < node.attrs.size(); ++i) {
        const auto& a = node.attrs[i];
        if (i > 0) out += ' ';
        out += a.name;
        if (a.has_value != 0) out += "=" + (a.quoted != 0 ? "\"" + a.value + "\"" : a.value);
      }
      out += ')';
    }
  }
  if (node.kind == 2) {
    out += '{';
    for (std::size_t i = 0; i < node.children.size(); ++i) {
      if (i > 0) out += ',';
      out += DumpNode(*node.children[i]);
    }
    out += '}';
  }
  return out;
}

inline std::string Dump(const MLManagerC& ml) {
  std::string out;
  for (const auto& node : ml.TopLevelNodes()) {
    if (!out.empty()) out += ' ';
    out += DumpNode(*node);
  }
  return out;
}

// Parses `text` into a fresh tree of `ml` (no script includes are read).
inline bool ParseInto(MLManagerC& ml, std::string_view text, const std::string& folder = "") {
  if (!ml.Parse(text, folder)) return false;
  ml.BuildTree();
  return true;
}

// The page object's inline tags, in its order.
inline void AddPageInlineTags(MLManagerC& ml) {
  struct Row {
    const char* name;
    int before;
    int after;
  };
  static const Row rows[] = {{"A", 1, 1},      {"/A", 1, 1},   {"BR", 1, 0},     {"SPAN", 1, 1},
                             {"/SPAN", 1, 1},  {"WBR", 1, 0},  {"RUBY", 1, 1},   {"/RUBY", 1, 1},
                             {"RB", 1, 1},     {"RP", 1, 1},   {"RT", 1, 1},     {"SELECT", 1, 0},
                             {"/SELECT", 0, 1}, {"INPUT", 1, 1}, {"FONT", 1, 1}, {"/FONT", 1, 1}};
  for (const Row& r : rows) ml.AddInlineTag(r.name, r.before, r.after);
  // The tags of hand-written pages that stand inside a line of words.
  for (const char* name : {"B", "I", "U", "S", "EM", "STRONG", "SMALL", "BIG", "SUB", "SUP", "TT", "CODE", "KBD", "SAMP",
                           "VAR", "CITE", "DFN", "ABBR", "ACRONYM", "Q", "STRIKE", "NOBR", "LABEL", "MARK", "INS", "DEL",
                           "BDO", "BDI", "BLINK", "TIME"}) {
    ml.AddInlineTag(name, 1, 1);
    ml.AddInlineTag(std::string("/") + name, 1, 1);
  }
}

}  // namespace markup_test
