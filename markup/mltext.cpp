/*
 * Searches text character by character and quotes attribute values, stepping by CharLenAt so that
 * a trail byte is not mistaken for a character.
 */
#include "markup/mltext.h"

namespace mltext {

std::size_t FindAt(std::string_view text, std::string_view word, std::size_t from, bool no_case) {
  if (word.empty()) return std::string_view::npos;
  for (std::size_t i = from; i < text.size(); i += CharLenAt(text, i)) {
    // As i is below the size, this subtraction cannot wrap.
    if (text.size() - i < word.size()) break;
    if (no_case ? StartsWithNoCase(text, i, word) : text.compare(i, word.size(), word) == 0) return i;
  }
  return std::string_view::npos;
}


std::string QuoteAttributeValue(std::string_view value) {
  std::string out;
  if (value.find('"') == std::string_view::npos) {
    out.reserve(value.size() + 2);
    out += '"';
    out += value;
    out += '"';
    return out;
  }
  out += '\'';
  for (std::size_t i = 0; i < value.size();) {
    std::size_t n = CharLenAt(value, i);
    // "&" is escaped too, so a literal &#39; in the value becomes &amp;#39; and is not read back
    // as a quote.
    if (n == 1 && value[i] == '&') {
      out += "&amp;";
    } else if (n == 1 && value[i] == '\'') {
      out += "&#39;";
    } else {
      out.append(value.substr(i, n));
    }
    i += n;
  }
  out += '\'';
  return out;
}

}  // namespace mltext
