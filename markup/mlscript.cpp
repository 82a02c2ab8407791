/*
 * Turns text into script lines and back, and checks the names such script files may take.
 * DocumentWriteLine wraps what JsEscape returns in the same two constants that ReadDocumentWrite
 * matches, so the writing and reading sides must change together. Apart from dropped CR bytes,
 * text written this way reads back the same.
 */
#include "markup/mlscript.h"

#include "core/pathutil.h"
#include "markup/mltext.h"

namespace mlscript {

namespace {
constexpr std::string_view kWriteOpen = "document.write('";
constexpr std::string_view kWriteClose = "');";
}  // namespace

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t n = mltext::CharLenAt(name, i);
    if (n == 1) {
      // Unsigned, since a single byte from 0x80 up could be negative as a plain char and pass for
      // a control byte.
      unsigned char c = static_cast<unsigned char>(name[i]);
      if (c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) != std::string_view::npos) {
        return false;
      }
    }
    i += n;
  }
  return true;
}

std::string ConfineScriptName(std::string_view name) {
  const std::string last = GetPathFileName(std::string(name), true);
  return IsPlainFileName(last) ? last : std::string();
}

std::string JsEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = mltext::CharLenAt(text, i);
    if (n == 2) {
      out.append(text.substr(i, 2));
    } else if (text[i] == '\\' || text[i] == '\'') {
      out += '\\';
      out += text[i];
    } else if (text[i] == '\n') {
      out += "\\n";
    } else if (text[i] != '\r') {
      out += text[i];
    }
    i += n;
  }
  return out;
}

bool ReadDocumentWrite(std::string_view line, std::string& content) {
  content.clear();
  const std::size_t b = mltext::SkipBlanks(line);
  std::size_t e = line.size();
  while (e > b && (line[e - 1] == ' ' || line[e - 1] == '\t' || line[e - 1] == '\r')) --e;
  std::string_view s = line.substr(b, e - b);
  // The size test comes first so that the opening and closing cannot overlap and the subtractions
  // cannot wrap. The shortest match is 19 bytes, 16 + 3, and gives empty content.
  if (s.size() < kWriteOpen.size() + kWriteClose.size() || s.substr(0, kWriteOpen.size()) != kWriteOpen ||
      s.substr(s.size() - kWriteClose.size()) != kWriteClose) {
    return false;
  }
  std::string_view body = s.substr(kWriteOpen.size(), s.size() - kWriteOpen.size() - kWriteClose.size());
  content.reserve(body.size());
  for (std::size_t i = 0; i < body.size();) {
    std::size_t n = mltext::CharLenAt(body, i);
    // Each pair is consumed at once, so the three bytes \\n give a backslash and an "n", not a
    // line feed. A lone backslash at the end is kept.
    if (n == 1 && body[i] == '\\' && i + 1 < body.size()) {
      char next = body[i + 1];
      if (next == '\\' || next == '\'') {
        content += next;
        i += 2;
        continue;
      }
      if (next == 'n') {
        content += '\n';
        i += 2;
        continue;
      }
    }
    content.append(body.substr(i, n));
    i += n;
  }
  return true;
}

std::string DocumentWriteLine(std::string_view text) {
  std::string line(kWriteOpen);
  // Escaping leaves no raw CR or LF, so each call yields exactly one line.
  line += JsEscape(text);
  line += kWriteClose;
  line += "\r\n";
  return line;
}

}  // namespace mlscript
