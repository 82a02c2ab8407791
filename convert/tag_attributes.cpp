// Reading attribute values out of tag texts for the page rewriting. Names and values have no size
// limit.
#include "convert/conv_html.h"
#include "convert/conv_text.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

// Both kinds of quote go wherever they stand in the text, not just at its ends.
std::string WithoutQuotes(std::string_view text) { return RemoveChar(RemoveChar(text, '"'), '\''); }

}  // namespace

// The cast keeps double-byte lead bytes, negative in a signed char, from counting as blanks. The
// result is text.size() when nothing but blanks is left, so callers check it before indexing.
std::size_t CConvHtml::SkipBlanks(std::string_view text, std::size_t pos) {
  while (pos < text.size() && static_cast<unsigned char>(text[pos]) <= 0x20) ++pos;
  return pos;
}

// The value is looked for right behind the key, so the key has to bring its own "=". With
// `width="80">` and the key `width=`, start is 6 and end is 9, and `"80` loses its quote to give
// `80`.
std::string CConvHtml::GetAttributeValue(std::string_view text, std::string_view key) {
  std::size_t at = conv_text::Find(text, key);
  if (at == conv_text::npos) return {};
  std::size_t start = SkipBlanks(text, at + key.size());
  if (start >= text.size()) return {};
  // Quotes, blanks and ">" are never the second byte of a double-byte character, so plain byte
  // searches find the same places as a character walk would.
  std::size_t end = (text[start] == '"') ? text.find('"', start + 1) : text.find(' ', start);
  if (end == std::string_view::npos) end = text.find('>', start);
  // For an opening quote with neither a closing one nor a ">", this finds the opening quote
  // itself, and the value comes out empty.
  if (end == std::string_view::npos) end = text.find('"', start);
  if (end == std::string_view::npos) return {};
  return RemoveChar(text.substr(start, end - start), '"');
}

// names[i] belongs to values[i], as both grow together. `img src="a b" width=80>` gives src with
// `a b`, then width with `80`.
void CConvHtml::SplitAttributes(std::string_view tag, AttributeRule rule,
                                std::vector<std::string>& names, std::vector<std::string>& values) {
  names.clear();
  values.clear();
  std::size_t pos = 0;
  while (pos < tag.size()) {
    std::size_t eq = tag.find('=', pos);
    if (eq == std::string_view::npos) break;

    std::size_t name_start = pos;
    std::size_t blank = tag.substr(pos, eq - pos).rfind(' ');
    // Words without "=" before the name, such as the tag's own, are dropped here.
    if (blank != std::string_view::npos) name_start = pos + blank + 1;
    name_start = SkipBlanks(tag.substr(0, eq), name_start);
    std::string name = WithoutQuotes(tag.substr(name_start, eq - name_start));

    std::size_t start = SkipBlanks(tag, eq + 1);
    std::string value;
    std::size_t next;
    if (start < tag.size() && (tag[start] == '"' || tag[start] == '\'')) {
      // Only the same kind of quote closes the value, so the other kind may stand inside it.
      std::size_t close = tag.find(tag[start], start + 1);
      if (close == std::string_view::npos) {
        value = std::string(tag.substr(start + 1));
        next = tag.size();
      } else {
        value = std::string(tag.substr(start + 1, close - start - 1));
        next = close + 1;
      }
    } else {
      std::size_t end = start;
      while (end < tag.size() && tag[end] != ' ' && tag[end] != '>') {
        end += platform::text::IsLeadByte(static_cast<unsigned char>(tag[end])) ? 2 : 1;
      }
      // A lead byte as the tag's last byte moves end one past the text.
      if (end > tag.size()) end = tag.size();
      value = std::string(tag.substr(start, end - start));
      next = end;
    }
    names.push_back(std::move(name));
    values.push_back(std::move(value));
    pos = next;
  }
}
