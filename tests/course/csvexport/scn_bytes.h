// Builders of learning-control chunk files (frame.scn) for the reader tests: the head chunk with a
// content code, the frame chunk around its records, and the records of answer columns, expected
// answers and decision rows. Texts are given as CP932 bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scn {

inline std::string U16(unsigned n) { return {static_cast<char>((n >> 8) & 0xFF), static_cast<char>(n & 0xFF)}; }
inline std::string U32(std::uint32_t n) { return U16(n >> 16) + U16(n & 0xFFFF); }
inline std::string Byte(unsigned n) { return std::string(1, static_cast<char>(n)); }
inline std::string Z(const std::string& text) { return text + std::string(1, '\0'); }

inline std::string Qcai(const std::string& code) {
  std::string body = "\x01" + Z(code);
  body.resize(17, '\0');
  return "QCAI" + U32(static_cast<std::uint32_t>(body.size())) + body;
}
inline std::string Frme(const std::string& records) {
  return "FRME" + U32(static_cast<std::uint32_t>(records.size() + 2)) + std::string(2, '\0') + records;
}
inline std::string File(const std::string& code, const std::string& records) { return Qcai(code) + Frme(records); }

inline std::string Pr(const std::string& text) { return "PR" + U16(static_cast<unsigned>(text.size() + 1)) + Z(text); }

// An expected answer with its 2-byte length: category, match type, status, score, text, comment.
inline std::string Answer(char category, char match, char status, unsigned score, const std::string& text,
                          const std::string* comment = nullptr) {
  std::string data = std::string{category, match, status} + Byte(score) + Z(text);
  if (comment) data += "C" + std::string(3, '\0') + Z(*comment);
  return U16(static_cast<unsigned>(data.size())) + data;
}
inline std::string Ctrl(const std::string& subrecords, const std::vector<std::string>& answers) {
  std::string ex = "EX" + std::string(2, '\0') + U32(0) + Byte(static_cast<unsigned>(answers.size()));
  for (const auto& a : answers) ex += a;
  const std::string body = subrecords + ex;
  return "CTRL" + U32(static_cast<std::uint32_t>(body.size())) + std::string(1, '\0') + body;
}
// A decision row with its 2-byte length; `tail` follows the condition's NUL.
inline std::string Decision(const std::string& condition, const std::string& tail) {
  const std::string data = Z(condition) + tail;
  return U16(static_cast<unsigned>(data.size())) + data;
}
inline std::string Cm(const std::string& comment) { return "CM" + U16(static_cast<unsigned>(comment.size() + 1)) + Z(comment); }
inline std::string Deci(const std::vector<std::string>& rows) {
  std::string out = "DECI" + U32(0) + Byte(static_cast<unsigned>(rows.size()));
  for (const auto& r : rows) out += r;
  return out;
}

}  // namespace scn
