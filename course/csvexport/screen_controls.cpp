#include "course/csvexport/screen_controls.h"

#include <cstdio>

#include "course/csvexport/csv_text.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using csvexport::ApostrophesForQuotes;
using csvexport::ChunkBytes;
using csvexport::Decimal;
using csvexport::Quoted;
using csvexport::UpToNul;
using platform::text::Sjis;

namespace {

// A character cell of one byte; a NUL byte gives no character, as a C string of it would.
std::string CharCell(unsigned char c) { return c == 0 ? std::string() : std::string(1, static_cast<char>(c)); }

// "%c" + suffix (UTF-8 literal); a NUL byte ends the formatted text at once, so it gives "".
std::string CharWithSuffix(unsigned char c, const char* suffix_utf8) {
  if (c == 0) return {};
  return std::string(1, static_cast<char>(c)) + Sjis(suffix_utf8);
}

// The upper-case copy of a line with double-byte characters left whole, so that positions in the
// copy are positions in the line.
std::string UpperCopy(const std::string& line) {
  std::string upper = line;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    const auto c = static_cast<unsigned char>(upper[i]);
    if (platform::text::IsLeadByte(c)) {
      ++i;
    } else if (c >= 'a' && c <= 'z') {
      upper[i] = static_cast<char>(c - 'a' + 'A');
    }
  }
  return upper;
}

}  // namespace

std::string ScreenControlsHeader() {
  return Sjis(
      "種類,画面名,フォルダ名,指導コード,再禁,属性,禁止時間,待ち時間,自由記述,M提示時間,試行,問題数,"
      "画面内マッチ行,画面内条件,メッセージ,再,メッセージ,自由記述,解答欄番号,回答形式,目標１,目標２,配点,"
      "加工,カテゴリ,タイプ,ステータス,得点,予想回答,自由記述\n");
}

// ---- Tables of texts ----

void CPreconception::SetMatchType(unsigned char type) {
  switch (type) {
    case ' ': match_type = " "; break;
    case '1': match_type = Sjis("1:部分一致"); break;
    case '2': match_type = Sjis("2:前方一致"); break;
    case '3': match_type = Sjis("3:後方一致"); break;
    default: match_type = CharWithSuffix(type, ":完全一致"); break;
  }
}

void CPreconception::SetStatus(unsigned char value) {
  switch (value) {
    case ' ': status = " "; break;
    case '0': status = Sjis("0:～でない"); break;
    case '1': status = Sjis("1:回答予想入替"); break;
    default: status = CharWithSuffix(value, ":その他"); break;
  }
}

void CQuestionColumn::SetAnswerKind(unsigned char kind) {
  static const char* const kTexts[] = {" ",      "ﾗｼﾞｵ",   "ﾁｪｯｸ",    "ｺﾝﾎﾞorﾘｽﾄ", "ｺﾝﾎﾞorﾘｽﾄ",
                                       "1行",    "複数行", "ｸﾘｯｸ",    "ﾘｽﾄ複数",  "ﾏｽｸ①",
                                       "ﾏｽｸ②",  "applet", "その他"};
  answer_kind = kind < sizeof kTexts / sizeof kTexts[0] ? Sjis(kTexts[kind]) : std::string();
}

void CQuestionColumn::SetBlankMode(unsigned char mode) {
  switch (mode) {
    case ' ': blank_mode = " "; break;
    case '0': blank_mode = Sjis("0:加工しない"); break;
    case '1': blank_mode = Sjis("1:空白を全て削除"); break;
    case '2': blank_mode = Sjis("2:２個以上の空白を１個にする"); break;
    case '3': blank_mode = Sjis("3:前後の空白を削除し、間の空白は２個以上は１個にする"); break;
    default:
      blank_mode = mode >= '4' ? Decimal(mode - '0') + Sjis(":その他") : std::string();
      break;
  }
}

// ---- The message file ----

CMessageColumn::CMessageColumn(const std::string& folder) : path_(folder + "\\kr.msg") {}

int CMessageColumn::Load() {
  table_.clear();
  std::string text;
  if (!platform::fs::ReadTextFile(path_, text)) return -1;
  return LoadText(text);
}

int CMessageColumn::LoadText(std::string_view text) {
  table_.clear();
  int lines = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lines;
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) continue;
    const auto number = static_cast<unsigned>(csvexport::LeadingInt(line.substr(0, comma)));
    std::string_view rest = line.substr(comma + 1);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t' || rest.front() == '\r' ||
                             rest.front() == '\v' || rest.front() == '\f')) {
      rest.remove_prefix(1);
    }
    if (!rest.empty()) table_[number] = std::string(rest);
  }
  return lines;
}

std::string CMessageColumn::Lookup(unsigned number) const {
  if (number == 0) return {};
  const auto it = table_.find(number);
  return it == table_.end() ? std::string() : it->second;
}

// ---- The screen ----

CFrameDoc::CFrameDoc(const std::string& folder, const std::string& name) : folder_name(name), folder_(folder) {}

std::string CFrameDoc::ReadTitle() const {
  std::string text;
  if (!platform::fs::ReadTextFile(folder_ + "\\text.html", text)) return {};
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(pos, end - pos);
    pos = end + 1;
    const std::string upper = UpperCopy(line);
    const std::size_t open = upper.find("<TITLE>");
    if (open == std::string::npos) continue;
    const std::size_t start = open + 7;
    const std::size_t close = upper.find("</TITLE>", start);
    return line.substr(start, close == std::string::npos ? std::string::npos : close - start);
  }
  return {};
}

int CFrameDoc::Read() {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(folder_ + "\\frame.scn", bytes)) {
    stop_offset_ = 0;
    return -1;
  }
  return ReadBytes(bytes);
}

namespace {

// Reads one answer column after its "CTRL" tag into `column`; false when the data ran out.
bool ReadAnswerColumn(ChunkBytes& in, CQuestionColumn& column) {
  if (!in.Skip(4) || !in.Skip(1)) return false;
  for (;;) {
    std::string_view tag;
    if (!in.Take(2, tag)) return false;
    std::uint8_t b = 0;
    std::uint16_t length = 0;
    if (tag == "SP") {
      if (!in.Byte(b)) return false;
      column.points = b;
    } else if (tag == "MD") {
      if (!in.Byte(b)) return false;
      column.SetAnswerKind(b);
    } else if (tag == "PS") {
      if (!in.Byte(b)) return false;
      column.SetBlankMode(b);
    } else if (tag == "GL") {
      std::uint8_t g1 = 0, g2 = 0;
      if (!in.Byte(g1) || !in.Byte(g2)) return false;
      column.goal1 = g1 ? Decimal(g1) : std::string();
      column.goal2 = g2 ? Decimal(g2) : std::string();
    } else if (tag == "EX") {
      std::uint8_t count = 0;
      if (!in.Skip(2) || !in.Skip(4) || !in.Byte(count)) return false;
      for (int i = 0; i < count; ++i) {
        std::string_view data;
        if (!in.U16(length) || !in.Take(length, data)) return false;
        CPreconception answer;
        // Bytes 0 to 3 and the texts are taken only from inside the answer's own bytes.
        if (data.size() > 0) answer.category = CharCell(static_cast<unsigned char>(data[0]));
        if (data.size() > 1) answer.SetMatchType(static_cast<unsigned char>(data[1]));
        if (data.size() > 2) answer.SetStatus(static_cast<unsigned char>(data[2]));
        if (data.size() > 3) answer.score = Decimal(static_cast<unsigned char>(data[3]));
        if (data.size() > 4) {
          const std::string_view text = data.substr(4);
          const std::string_view answer_text = UpToNul(text);
          answer.answer = ApostrophesForQuotes(answer_text);
          const std::size_t after_nul = 4 + answer_text.size() + 1;
          if (answer_text.size() < text.size() && after_nul < data.size() && data[after_nul] == 'C') {
            const std::size_t comment_start = after_nul + 4;
            if (comment_start < data.size()) {
              answer.comment = ApostrophesForQuotes(UpToNul(data.substr(comment_start)));
            }
          }
        }
        column.answers.push_back(std::move(answer));
      }
      return true;
    } else {
      if (!in.U16(length) || !in.Skip(length)) return false;
    }
  }
}

}  // namespace

int CFrameDoc::ReadBytes(std::string_view bytes) {
  ChunkBytes in(bytes);
  const auto stop = [&](int result) {
    stop_offset_ = in.offset();
    return result;
  };
  std::string_view tag;
  std::uint32_t length32 = 0;
  if (!in.Take(4, tag) || tag != "QCAI" || !in.U32(length32)) return stop(-1);
  std::string_view body;
  if (!in.Take(length32, body)) return stop(-1);
  if (body.size() > 1) content_code = std::string(UpToNul(body.substr(1)));
  if (!in.Take(4, tag) || tag != "FRME" || !in.U32(length32) || !in.Skip(2)) return stop(-1);
  kind = Sjis("説");
  reentry = Sjis("可");
  screen_name = ReadTitle();

  for (;;) {
    if (in.AtEnd()) return stop(0);
    if (!in.Take(2, tag)) return stop(-1);
    std::uint8_t b = 0;
    std::uint16_t value = 0;
    if (tag == "BL") {
      if (!in.Byte(b)) return stop(-1);
      attribute = CharCell(b);
    } else if (tag == "BX") {
      reentry = Sjis("禁");
    } else if (tag == "QN") {
      if (!in.Byte(b)) return stop(-1);
      question_count = b;
      if (b != 0) kind = Sjis("問");
    } else if (tag == "CN") {
      if (!in.Byte(b)) return stop(-1);
      tries = b;
    } else if (tag == "PO") {
      if (!in.U16(value)) return stop(-1);
      prohibition_time = Decimal(value);
    } else if (tag == "WT") {
      if (!in.U16(value)) return stop(-1);
      waiting_time = Decimal(value);
    } else if (tag == "TM") {
      if (!in.Byte(b)) return stop(-1);
      message_time = b == 0 ? std::string("-") : Decimal(b);
    } else if (tag == "PR") {
      std::string_view data;
      if (!in.U16(value) || !in.Take(value, data)) return stop(-1);
      free_description = ApostrophesForQuotes(UpToNul(data));
    } else if (tag == "LV") {
      if (!in.Skip(2)) return stop(-1);
    } else if (tag == "PD") {
    } else if (tag == "CT") {
      std::string_view rest;
      if (!in.Take(2, rest)) return stop(-1);
      if (rest == "RL") {
        // A column cut short by the end of the data is still listed with what it holds.
        columns.emplace_back(static_cast<int>(columns.size()) + 1);
        if (!ReadAnswerColumn(in, columns.back())) return stop(-1);
      }
    } else if (tag == "DE") {
      std::string_view rest;
      if (!in.Take(2, rest)) return stop(-1);
      if (rest != "CI") return stop(0);
      std::uint8_t count = 0;
      if (!in.Skip(4) || !in.Byte(count)) return stop(-1);
      for (int i = 0; i < count; ++i) {
        std::string_view data;
        if (!in.U16(value) || !in.Take(value, data)) return stop(-1);
        const std::size_t nul = data.find('\0');
        if (nul == std::string_view::npos) continue;
        CMessageColumn row(folder_);
        row.Load();
        row.condition = ApostrophesForQuotes(data.substr(0, nul));
        std::size_t p = nul + 1;
        const auto has = [&](const char* two) { return p + 2 <= data.size() && data.substr(p, 2) == two; };
        if (has("MS") && p + 3 <= data.size()) {
          row.first_message = ApostrophesForQuotes(row.Lookup(static_cast<unsigned char>(data[p + 2])));
          p += 3;
        }
        if (has("ME") && p + 3 <= data.size()) {
          row.second_message = ApostrophesForQuotes(row.Lookup(static_cast<unsigned char>(data[p + 2])));
          p += 3;
        }
        if (has("SY")) {
          row.repeat = Sjis("再");
          p += 2;
        }
        if (has("CM") && p + 4 <= data.size()) {
          const std::size_t len = (static_cast<unsigned char>(data[p + 2]) << 8) | static_cast<unsigned char>(data[p + 3]);
          const std::string_view text = data.substr(p + 4, len);
          row.comment = ApostrophesForQuotes(UpToNul(text));
        }
        decisions.push_back(std::move(row));
      }
      return stop(0);
    } else {
      if (!in.U16(value) || !in.Skip(value)) return stop(-1);
    }
  }
}

void CFrameDoc::Write(std::string& out) const {
  // Columns 0 to 8, shared by every row type; `first` is column 0.
  const auto head = [&](const std::string& first) {
    return first + "," + Quoted(screen_name) + "," + folder_name + "," + content_code + "," + reentry + "," +
           attribute + "," + prohibition_time + "," + waiting_time + "," + Quoted(free_description) + ",";
  };
  const std::string control = message_time + "," + Decimal(tries) + "," + Decimal(question_count) + ",";
  if (question_count == 0) {
    out += head(kind) + std::string(20, ',') + "\n";
    return;
  }
  int row_number = 0;
  for (const CMessageColumn& row : decisions) {
    out += head(Sjis("メ")) + control + Decimal(++row_number) + "," + Quoted(row.condition) + "," +
           Quoted(row.first_message) + "," + row.repeat + "," + Quoted(row.second_message) + "," +
           Quoted(row.comment) + std::string(12, ',') + "\n";
  }
  for (const CQuestionColumn& column : columns) {
    const std::string answer_cells = std::string(6, ',') + Decimal(column.number) + "," + column.answer_kind + "," +
                                     column.goal1 + "," + column.goal2 + "," + Decimal(column.points) + "," +
                                     column.blank_mode + ",";
    if (column.answers.empty()) {
      out += head(kind) + control + answer_cells + std::string(5, ',') + "\n";
      continue;
    }
    for (const CPreconception& answer : column.answers) {
      out += head(kind) + control + answer_cells + answer.category + "," + answer.match_type + "," +
             answer.status + "," + answer.score + "," + Quoted(answer.answer) + "," + Quoted(answer.comment) + "\n";
    }
  }
}
