#include "flow/flowrows.h"

#include <climits>
#include <cstdio>

#include "core/strutil.h"

std::vector<std::string> SplitRowFields(std::string_view line, std::size_t max_fields, bool stop_at_comment) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (fields.size() < max_fields) {
    while (pos < line.size() && line[pos] == '\t') ++pos;
    if (pos >= line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != '\t') pos += static_cast<std::size_t>(CharSizeAt(line, pos));
    if (pos > line.size()) pos = line.size();
    fields.emplace_back(line.substr(start, pos - start));
    if (stop_at_comment && fields.back()[0] == ';') break;
  }
  return fields;
}

std::string JoinRowFields(const std::vector<std::string>& fields, std::size_t max_fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size() && i < max_fields; ++i) {
    const std::string& field = fields[i];
    if (i > 0 && field.empty()) {
      line += ' ';
    } else {
      if (i > 0 && field[0] == ';') line += ' ';
      line += field;
    }
    line += '\t';
  }
  return TrimWhiteRight(line);
}

bool ParseRowInt(std::string_view text, int& value) {
  const std::string t = TrimWhite(text);
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  if (i >= t.size()) return false;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    v = v * 10 + (t[i] - '0');
    if (v > static_cast<long long>(INT_MAX) + 1) return false;
  }
  if (negative) v = -v;
  if (v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

int LeadingInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsWhiteSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long v = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    if (v <= static_cast<long long>(INT_MAX) + 1) v = v * 10 + (text[i] - '0');
  }
  if (negative) v = -v;
  if (v < INT_MIN) return INT_MIN;
  if (v > INT_MAX) return INT_MAX;
  return static_cast<int>(v);
}

std::string FormatRowNumber(int number) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%8d", number);
  return buffer;
}
