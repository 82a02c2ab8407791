// The pieces every CSV writer of the course export shares: quoted cells, the apostrophe rule for
// texts taken from screen and flow files and the line reader of the text files the writers read.
// The chunk files and the flow file's rows are read through their codecs in formats/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace csvexport {

// `text` between double quotes, unchanged: embedded quotes are never doubled, which is why texts
// from screen and flow files pass through ApostrophesForQuotes first.
std::string Quoted(std::string_view text);
// Every double quote replaced by an apostrophe (double-byte characters kept whole).
std::string ApostrophesForQuotes(std::string_view text);
// The decimal text of a number.
std::string Decimal(long long value);
// The leading decimal number of a text as the runtime's atoi reads it: blanks and one sign in
// front, digits up to the first other character, 0 when there are none; clamped to int.
int LeadingInt(std::string_view text);
// A bare name inside the course folder: not empty, not "." or "..", no separator or drive colon.
// Names read from flow rows are used as folder and file names only when they pass.
bool IsBareName(std::string_view name);

// Lines of a text read in text mode (LF line ends), each at most `limit` bytes, as a fixed line
// buffer reads them: a longer line comes back in pieces. A line keeps its "\n".
class TextLines {
 public:
  explicit TextLines(std::string text, std::size_t limit = 2047);
  ~TextLines();
  TextLines(const TextLines&) = delete;
  TextLines& operator=(const TextLines&) = delete;
  // The next line; false at the end of the text.
  bool Next(std::string& line);
  std::size_t position() const { return pos_; }
  void Seek(std::size_t pos) { pos_ = pos < text_.size() ? pos : text_.size(); }

  // Lets the text go and keeps the position, for a reader that waits long: Reload gives it back
  // (the same text read again) and the reading goes on where it stood.
  void Release();
  bool released() const { return released_; }
  void Reload(std::string text);

  // The bytes of text the readers of this thread hold at present.
  static std::size_t HeldBytes();

 private:
  std::string text_;
  std::size_t limit_;
  std::size_t pos_ = 0;
  bool released_ = false;
};

// The text of `bytes` up to its first NUL, or all of it when it has none.
std::string_view UpToNul(std::string_view bytes);

}  // namespace csvexport
