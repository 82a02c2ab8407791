/*
 * Splits style text into name and value pairs, looks values up and tests text for special
 * characters. The scans step by whole characters, so a double-byte trail byte is never taken for a
 * delimiter.
 */
#include "markup/css_decl.h"

#include "core/strutil.h"
#include "markup/mltext.h"

void ParseCssDeclarations(std::string_view style, std::vector<CSS_DECL>& list) {
  // The added ";" closes the last declaration, so the loop needs no extra step after it.
  std::string text = RemoveChar(RemoveChar(RemoveChar(std::string(style) + ";", '\n'), '\r'), '\t');
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); i += mltext::CharLenAt(text, i)) {
    if (text[i] != ';') continue;
    std::string_view decl(text.data() + start, i - start);
    start = i + 1;
    // "a:1;;b:2" therefore yields only a; a blank between the semicolons is not empty and reading
    // goes on.
    if (decl.empty()) return;
    std::size_t colon = std::string_view::npos;
    for (std::size_t k = 0; k < decl.size(); k += mltext::CharLenAt(decl, k)) {
      // Only the first colon separates; later ones stay in the value.
      if (decl[k] == ':') {
        colon = k;
        break;
      }
    }
    CSS_DECL d;
    d.name = TrimWhite(decl.substr(0, colon));
    d.value = colon == std::string_view::npos ? std::string() : TrimWhite(decl.substr(colon + 1));
    if (!d.name.empty() && !d.value.empty()) list.push_back(std::move(d));
  }
}

std::string FindCssValue(const std::vector<CSS_DECL>& list, std::string_view name) {
  for (const CSS_DECL& d : list) {
    if (EqualsNoCaseMb(d.name, name)) return d.value;
  }
  return std::string();
}

bool HasCssSpecialChar(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = mltext::CharLenAt(text, i);
    if (n == 1) {
      unsigned char c = static_cast<unsigned char>(text[i]);
      if (c <= 0x1F || c == ' ' || c == '\'' || c == ':' || c == ';') return true;
    }
    i += n;
  }
  return false;
}
