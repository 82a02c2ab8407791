/*
 * Turns one screen folder into rows of the learning-control table. CFrameDoc::Read loads frame.scn
 * and passes it to WalkScnLoosely, which calls back into FrameRowsReader; that visitor fills the
 * public fields, answer columns and decision rows of the CFrameDoc. Decision rows name their
 * messages by number, and CMessageColumn resolves these through kr.msg while the row is read.
 * Write comes after reading and only formats what the fields hold, so texts for coded bytes are
 * already chosen by then.
 */
#include "course/csvexport/screen_controls.h"

#include <cstdio>

#include "course/csvexport/csv_text.h"
#include "formats/bigendian.h"
#include "formats/framescn.h"
#include "formats/krmsg.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using csvexport::ApostrophesForQuotes;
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
    // The trail byte of a double-byte character can have the value of a lower-case letter;
    // changing it would turn the character into another one, so it is stepped over.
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
  // The order and number of these 30 names must match the cells that CFrameDoc::Write puts out.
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
    // Any other byte is shown in front of the text, so '4' gives "4:完全一致"; a NUL byte gives an
    // empty cell.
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
  // The kind is a plain number used as an index, not a digit character: 1 gives "ﾗｼﾞｵ", while 13
  // and above lie past the table and give an empty text.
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
      // Bytes from '4' up are shown as their distance from '0', so '7' gives "7:その他" and 'A' gives
      // "17:その他". Lower bytes not handled above give no text.
      blank_mode = mode >= '4' ? Decimal(mode - '0') + Sjis(":その他") : std::string();
      break;
  }
}

// ---- The message file ----

CMessageColumn::CMessageColumn(const std::string& folder) : path_(folder + "\\kr.msg") {}

int CMessageColumn::Load() {
  // Cleared before the file is opened, so a failed load leaves no messages of an earlier one
  // behind.
  table_.clear();
  std::string text;
  if (!platform::fs::ReadTextFile(path_, text)) return -1;
  return LoadText(text);
}

int CMessageColumn::LoadText(std::string_view text) {
  // Line by line through the message file's codec, past lines that are no messages or damaged:
  // the export shows what it can read. A later line of a number replaces an earlier one.
  table_.clear();
  int lines = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    // Each line counts, readable or not, so the result is the number of lines and not of messages.
    // A line end at the very end of the text adds no further line.
    ++lines;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    KRM_MESSAGE message;
    // A line with an empty text is passed over, so it does not wipe out an earlier message of the
    // same number.
    if (ReadKrmLine(line, message) && !message.text.empty()) {
      table_[static_cast<unsigned>(message.number)] = std::move(message.text);
    }
  }
  return lines;
}

std::string CMessageColumn::Lookup(unsigned number) const {
  // Zero means that no message is named, even if the file should hold a line numbered 0.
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
    // The search runs on the upper-case copy and the cut on the original; this works because the
    // copy has the same length. For "<title>Intro</title>" the tag is found at 0, the text starts
    // at 7, the end tag is at 12, and five bytes are taken.
    const std::string upper = UpperCopy(line);
    const std::size_t open = upper.find("<TITLE>");
    if (open == std::string::npos) continue;
    const std::size_t start = open + 7;
    const std::size_t close = upper.find("</TITLE>", start);
    // Only the first line with the opening tag is used; a title that goes on to the next line ends
    // with its own line.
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

// Fills a screen's reader from the elements of its chunk file.
class FrameRowsReader : public ScnLooseVisitor {
 public:
  FrameRowsReader(CFrameDoc& doc, const std::string& folder) : doc_(doc), folder_(folder) {}

  void Head(std::string_view payload) override {
    // The first byte of the payload is not part of the code, so a payload of one byte or none
    // leaves content_code as it was.
    if (payload.size() > 1) doc_.content_code = std::string(UpToNul(payload.substr(1)));
  }

  // Sets the defaults that FrameElement may replace: the kind becomes "問" when a QN above zero
  // arrives, and re-entry becomes "禁" when a BX does. It has to run before the elements, or it
  // would undo them.
  void FrameStart() override {
    doc_.kind = Sjis("説");
    doc_.reentry = Sjis("可");
    doc_.screen_name = doc_.ReadTitle();
  }

  // Codes not named here are ignored, and an element that never appears leaves its cell at the
  // default.
  void FrameElement(std::string_view code, std::string_view value) override {
    if (code == "BL") {
      doc_.attribute = CharCell(Byte(value));
    } else if (code == "BX") {
      doc_.reentry = Sjis("禁");
    } else if (code == "QN") {
      // This count also decides the shape of the output: with 0, Write gives a single row and
      // leaves out columns and decisions.
      doc_.question_count = Byte(value);
      if (Byte(value) != 0) doc_.kind = Sjis("問");
    } else if (code == "CN") {
      doc_.tries = Byte(value);
    } else if (code == "PO") {
      doc_.prohibition_time = Decimal(Word(value));
    } else if (code == "WT") {
      doc_.waiting_time = Decimal(Word(value));
    } else if (code == "TM") {
      doc_.message_time = Byte(value) == 0 ? std::string("-") : Decimal(Byte(value));
    } else if (code == "PR") {
      doc_.free_description = ApostrophesForQuotes(UpToNul(value));
    }
  }

  // A column cut short by the end of the data is still listed with what it holds.
  void ColumnStart() override { doc_.columns.emplace_back(static_cast<int>(doc_.columns.size()) + 1); }

  void ColumnElement(std::string_view code, std::string_view value) override {
    // Elements belong to the column opened last, so ColumnStart must have run before this call.
    CQuestionColumn& column = doc_.columns.back();
    if (code == "SP") {
      column.points = Byte(value);
    } else if (code == "MD") {
      column.SetAnswerKind(Byte(value));
    } else if (code == "PS") {
      column.SetBlankMode(Byte(value));
    } else if (code == "GL") {
      // The value holds both goals, one byte each; a zero goal is written as an empty cell rather
      // than "0".
      const unsigned char g1 = Byte(value);
      const unsigned char g2 = static_cast<unsigned char>(value[1]);
      column.goal1 = g1 ? Decimal(g1) : std::string();
      column.goal2 = g2 ? Decimal(g2) : std::string();
    }
  }

  // Reads four single bytes, then the answer text up to its NUL, then an optional comment. Each
  // part is taken only if the data reaches that far, so a short item still gives an answer with
  // its remaining fields empty.
  void ExpectedItem(std::string_view data) override {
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
      // For the answer "yes" the text starts at 4 and its NUL is at 7, so after_nul is 8 and a
      // comment's text begins at 12.
      const std::size_t after_nul = 4 + answer_text.size() + 1;
      // The size comparison shows that a NUL really ended the text; without one there is nothing
      // behind it to look at.
      if (answer_text.size() < text.size() && after_nul < data.size() && data[after_nul] == 'C') {
        const std::size_t comment_start = after_nul + 4;
        if (comment_start < data.size()) {
          answer.comment = ApostrophesForQuotes(UpToNul(data.substr(comment_start)));
        }
      }
    }
    doc_.columns.back().answers.push_back(std::move(answer));
  }

  void DecisionRow(std::string_view data) override {
    const std::size_t nul = data.find('\0');
    // Without the NUL there is no telling where the condition ends, so the whole row is dropped.
    if (nul == std::string_view::npos) return;
    CMessageColumn row(folder_);
    // The result is not needed: if kr.msg cannot be read, the table is empty, each Lookup gives an
    // empty text, and the row is still listed.
    row.Load();
    row.condition = ApostrophesForQuotes(data.substr(0, nul));
    std::size_t p = nul + 1;
    // The parts behind the condition are optional but tested in the fixed order MS, ME, SY, CM,
    // each moving `p` past itself. With a condition of one byte the NUL is at 1, "MS" is looked
    // for at 2, its message number is at 4, and the next part starts at 5.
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
      std::size_t at = p + 2;
      std::uint32_t length = 0;
      ReadBigEndian(data, at, 2, length);
      // substr shortens a length that runs past the data to the bytes present, and a NUL ends the
      // comment earlier.
      row.comment = ApostrophesForQuotes(UpToNul(data.substr(at, length)));
    }
    doc_.decisions.push_back(std::move(row));
  }

 private:
  // The walk hands over values of their full size.
  static unsigned char Byte(std::string_view value) { return static_cast<unsigned char>(value[0]); }
  // Two bytes with the high one first: 01 2C in hexadecimal gives 300.
  static unsigned Word(std::string_view value) {
    std::size_t at = 0;
    std::uint32_t word = 0;
    ReadBigEndian(value, at, 2, word);
    return word;
  }

  CFrameDoc& doc_;
  const std::string& folder_;
};

}  // namespace

// The visitor writes straight into this object and lives only for this call. Columns and decisions
// are appended without clearing, so each CFrameDoc is meant for one read.
int CFrameDoc::ReadBytes(std::string_view bytes) {
  FrameRowsReader reader(*this, folder_);
  return WalkScnLoosely(bytes, reader, stop_offset_);
}

void CFrameDoc::Write(std::string& out) const {
  // Columns 0 to 8, shared by every row type; `first` is column 0.
  const auto head = [&](const std::string& first) {
    // The folder name and content code go out without quotes, unlike the screen name and free
    // description. The closing comma means that the next text appended is column 9.
    return first + "," + Quoted(screen_name) + "," + folder_name + "," + content_code + "," + reentry + "," +
           attribute + "," + prohibition_time + "," + waiting_time + "," + Quoted(free_description) + ",";
  };
  // Columns 9 to 11, again with a closing comma.
  const std::string control = message_time + "," + Decimal(tries) + "," + Decimal(question_count) + ",";
  if (question_count == 0) {
    // After the head, 20 commas separate the 21 empty cells of columns 9 to 29.
    out += head(kind) + std::string(20, ',') + "\n";
    return;
  }
  int row_number = 0;
  for (const CMessageColumn& row : decisions) {
    // Decision rows are numbered from 1 in column 12 and fill the cells up to 17; the 12 commas
    // then open the empty columns 18 to 29.
    out += head(Sjis("メ")) + control + Decimal(++row_number) + "," + Quoted(row.condition) + "," +
           Quoted(row.first_message) + "," + row.repeat + "," + Quoted(row.second_message) + "," +
           Quoted(row.comment) + std::string(12, ',') + "\n";
  }
  for (const CQuestionColumn& column : columns) {
    // The six commas pass over columns 12 to 17, which belong to decision rows, and the column's
    // own cells fill 18 to 23.
    const std::string answer_cells = std::string(6, ',') + Decimal(column.number) + "," + column.answer_kind + "," +
                                     column.goal1 + "," + column.goal2 + "," + Decimal(column.points) + "," +
                                     column.blank_mode + ",";
    // A column without expected answers still gets one row, whose last six cells, 24 to 29, are
    // empty.
    if (column.answers.empty()) {
      out += head(kind) + control + answer_cells + std::string(5, ',') + "\n";
      continue;
    }
    // One row for each expected answer, repeating the screen's and the column's cells so that
    // every row stands on its own.
    for (const CPreconception& answer : column.answers) {
      out += head(kind) + control + answer_cells + answer.category + "," + answer.match_type + "," +
             answer.status + "," + answer.score + "," + Quoted(answer.answer) + "," + Quoted(answer.comment) + "\n";
    }
  }
}
