/*
 * Turns rows of flow parts into clipboard text and back, and into the text of a temporary flow.
 * Writing measures the columns in a first pass and pads them with TABs in a second; reading drops
 * the blank fields this padding leaves, so the column layout does not come back as cells.
 */
#include "flowfile/partstext.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/strutil.h"
#include "formats/flowrows.h"
#include "platform/text/cp932.h"

namespace {

// Only the first cells of a row are laid out and written.
constexpr std::size_t kWrittenCells = 6;

// Splits at `separator` bytes that are not the second byte of a double-byte character.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == separator) {
      pieces.push_back(text.substr(start, i - start));
      start = ++i;
      continue;
    }
    i += static_cast<std::size_t>(CharSizeAt(text, i));
  }
  // There is at least one piece, even for empty text, so the caller may use back(); a separator at
  // the end leaves an empty last piece.
  pieces.push_back(text.substr(std::min(start, text.size())));
  return pieces;
}

// The lines that end with CR LF; what follows the last CR LF is no line.
std::vector<std::string_view> CrLfLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    // A CR or an LF alone ends nothing and stays in its line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      lines.push_back(text.substr(start, i - start));
      i += 2;
      start = i;
      continue;
    }
    i += static_cast<std::size_t>(CharSizeAt(text, i));
  }
  return lines;
}

// True for an empty field too, which is what two TABs in a row give.
bool OnlyBlanks(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; });
}

// Used for measuring and writing alike, so an empty cell counts with the 2 bytes it is written as.
std::string CellText(const std::string& cell) { return cell.empty() ? std::string(kEmptyCellText) : cell; }

// A field of the temporary flow: an empty one as a blank (the flow reader drops empty fields), one
// that begins with ";" after a blank (the flow reader takes it for a comment).
void AppendFlowField(std::string& out, const std::string& field) {
  out += '\t';
  if (field.empty() || field[0] == ';') out += ' ';
  out += field;
}

bool IsWord(std::string_view field, std::string_view word) { return EqualsNoCaseMb(field, word); }

}  // namespace

bool ReadPartsRows(std::string_view text, std::string_view course_title, PartRowList& rows, bool& substance) {
  rows.clear();
  substance = false;
  const std::vector<std::string_view> lines = CrLfLines(text);
  if (lines.empty() || lines[0] != course_title) return false;
  for (std::size_t n = 1; n < lines.size(); ++n) {
    const std::vector<std::string_view> fields = SplitAt(lines[n], '\t');
    if (fields.back() == kSubstanceCopyLine) {
      substance = true;
      continue;
    }
    PartRow row;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const bool last = f + 1 == fields.size();
      if (!last && OnlyBlanks(fields[f])) continue;
      // An empty line still gives a row, with one empty cell.
      row.emplace_back(fields[f] == kEmptyCellText ? std::string_view() : fields[f]);
    }
    rows.push_back(std::move(row));
  }
  return true;
}

int PartCellWidth(std::string_view cell) {
  int count = 0;
  // A TAB takes a count of 2 to 4, but a count of 3 to 8, since 4 * ((3 + 5) / 4) is 8.
  for (char c : cell) count = c == '\t' ? 4 * ((count + 5) / 4) : count + 1;
  return count;
}

std::string WritePartsText(std::string_view course_title, bool substance, const PartRowList& rows) {
  std::vector<int> widths(kWrittenCells, 0);
  for (const PartRow& row : rows) {
    for (std::size_t c = 0; c < row.size() && c < kWrittenCells; ++c) {
      widths[c] = std::max(widths[c], PartCellWidth(CellText(row[c])));
    }
  }
  // Rounded up to a multiple of 4: 5 becomes 8, and 8 stays.
  for (int& width : widths) width = (width + 3) / 4 * 4;

  std::string out(course_title);
  out += "\r\n";
  if (substance) {
    out += kSubstanceCopyLine;
    out += "\r\n";
  }
  for (const PartRow& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size() && c < kWrittenCells; ++c) {
      const std::string cell = CellText(row[c]);
      line += cell;
      // In a column of 8, a cell of 3 gets (8 - 3 + 3) / 4 = 2 TABs and a cell of 8 gets none.
      // With the separating TAB added below, both end at 12 where TAB stops are 4 apart.
      const int pad = (widths[c] - PartCellWidth(cell) + 3) / 4;
      line.append(static_cast<std::size_t>(std::max(pad, 0)), '\t');
      line += '\t';
    }
    // Without the trim, the TABs after the last cell would be read back as an additional empty
    // cell, because a blank last field is kept.
    out += TrimWhiteRight(line);
    out += "\r\n";
  }
  return out;
}

std::string AddSubstanceLine(std::string_view text) {
  const std::size_t end = text.find("\r\n");
  std::string out;
  if (end == std::string_view::npos) {
    out.assign(text);
    out += "\r\n";
  } else {
    out.assign(text.substr(0, end + 2));
  }
  out += kSubstanceCopyLine;
  out += "\r\n";
  if (end != std::string_view::npos) out += text.substr(end + 2);
  return out;
}

std::string BuildPartsFlowText(const PartRowList& rows) {
  std::string out = platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ");
  out += "\nYELVO 0\nMETHOD 0\n;PartData\n";
  char number[32];
  std::snprintf(number, sizeof number, "%8d", 0);
  out += number;
  out += "\tStart\n";
  int next = 1;
  // Rows still to be written without a number. While it is above 0, a row that begins with
  // "Decision" or "Branch" opens no new group.
  int pending = 0;
  for (const PartRow& row : rows) {
    bool numbered = false;
    if (pending < 1 && row.size() >= 1 && (IsWord(row[0], "Decision") || IsWord(row[0], "Branch"))) {
      int count = 0;
      const std::string trimmed = row.size() >= 2 ? TrimWhite(row[1]) : std::string();
      if (!ParseRowInt(trimmed, count)) count = 0;
      pending = count;
      if (IsWord(row[0], "Decision")) {
        // The decision row uses up one itself: with a count of 2, it and the next two rows go
        // without a number. A branch of 2 has its own row numbered and only the next two not. The
        // INT_MAX check keeps the addition from overflowing.
        pending = count < INT_MAX ? count + 1 : count;
      } else {
        numbered = true;
      }
    }
    if (pending < 1 || numbered) {
      std::snprintf(number, sizeof number, "%8d", next++);
      out += number;
    } else {
      out += "\t\t";
      --pending;
    }
    for (const std::string& field : row) AppendFlowField(out, field);
    out += '\n';
  }
  // End takes the next free number, which is 1 when there are no rows.
  std::snprintf(number, sizeof number, "%8d", next);
  out += number;
  out += "\tEnd\n";
  return out;
}
