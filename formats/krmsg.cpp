/*
 * Converts between the bytes of a message file and numbered records. Reading first checks the
 * whole input for a zero byte and a cut-off last character, and only then splits it into lines,
 * each of which ReadKrmLine cuts at its first separating comma. Writing joins the lines that
 * KrmLine builds and gives up at the first text that would break into two. Both directions clear
 * the output before they start.
 */
#include "formats/krmsg.h"

#include <cstdio>

#include "core/strutil.h"

namespace {

// The byte offset of the first comma that is not the trail byte of a double-byte character.
size_t FindSeparatingComma(std::string_view line) {
  for (size_t i = 0; i < line.size(); i += static_cast<size_t>(CharSizeAt(line, i))) {
    if (line[i] == ',') return i;
  }
  return std::string_view::npos;
}

}  // namespace

// Later commas belong to the text: "00000012, Yes, right" gives 12 and "Yes, right". `message`
// changes only after the number has been accepted.
bool ReadKrmLine(std::string_view line, KRM_MESSAGE& message) {
  const size_t comma = FindSeparatingComma(line);
  if (comma == std::string_view::npos) return false;
  int number = 0;
  if (!ParseFixedPoint(TrimWhite(line.substr(0, comma)), number, 0) || number <= 0) return false;
  message.number = number;
  message.text = TrimWhite(line.substr(comma + 1));
  return true;
}

KrmLoadResult ReadKrmMessages(std::string_view bytes, std::vector<KRM_MESSAGE>& out) {
  out.clear();
  if (const size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    return {KrmLoadStatus::kBinary, zero};
  }
  // A lead byte at the very end lost its second byte: the file was cut off.
  size_t pos = 0;
  while (pos < bytes.size()) pos += static_cast<size_t>(CharSizeAt(bytes, pos));
  if (pos > bytes.size()) return {KrmLoadStatus::kBrokenCharacter, bytes.size() - 1};

  // Remembered only in case no message turns up at all; an empty file, or one of blank lines, ends
  // as kOk with no messages.
  size_t first_text_line = std::string_view::npos;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    KRM_MESSAGE message;
    if (ReadKrmLine(line, message)) {
      out.push_back(std::move(message));
    } else if (first_text_line == std::string_view::npos && !TrimWhite(line).empty()) {
      first_text_line = start;
    }
    start = next;
  }
  if (out.empty() && first_text_line != std::string_view::npos) {
    return {KrmLoadStatus::kNoMessages, first_text_line};
  }
  return {};
}

std::string KrmLine(int number, std::string_view text) {
  char digits[16];
  // Eight digits are a minimum width, not a limit: 12 becomes "00000012", and a longer number is
  // written in full.
  std::snprintf(digits, sizeof digits, "%08d", number);
  std::string line = digits;
  line += ", ";
  line += text;
  return line;
}

bool WriteKrmMessages(const std::vector<KRM_MESSAGE>& messages, std::string& out, int* bad_number) {
  out.clear();
  for (const KRM_MESSAGE& message : messages) {
    if (message.text.find('\n') != std::string::npos) {
      if (bad_number != nullptr) *bad_number = message.number;
      out.clear();
      return false;
    }
    out += KrmLine(message.number, RemoveChar(message.text, '\r'));  // a CR that is the second byte of a character stays
    out += "\r\n";
  }
  return true;
}
