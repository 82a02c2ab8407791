/*
 * Loads, edits and saves the two template sheets, held in a goal grid and a question grid, with a
 * third grid as a compact view of whichever sheet the tab selects. Open reads the question file
 * first, because its header decides the kind that also shapes the goal sheet. While the compact
 * view is shown, edits land in its grid and must be copied back before the full sheets are saved,
 * switched or shown again. Import and New empty or refill the work folder only after a backup of
 * it was made, and put that backup back on failure.
 */
#include "wizard/mirntemplatesheet.h"

#include <algorithm>
#include <map>

#include "core/clipboard.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;
namespace ui = platform::ui;

// Not limited to one digit: 16 gives "１６", as the goal and category labels need.
std::string Digit(int n) { return DigitsToFullWidth(std::to_string(n)); }

bool StartsWith(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && text.substr(0, start.size()) == start;
}

// The CP932 words of the editor, converted once.
struct Words {
  std::string goal_file = Sjis("目標テンプレート.txt");
  std::string question_file = Sjis("問題テンプレート.txt");
  std::string correct = Sjis("正答");
  std::string category = Sjis("応答カテゴリー");
  std::string of = Sjis("の");
  std::string one = Sjis("１");
  std::string screen = Sjis("画面");
  std::string question = Sjis("問題");
  std::string choice = Sjis("選択肢");
  std::string wrong_message = Sjis("誤答メッセージ");
  std::string correct_message = Sjis("正答メッセージ");
  std::string survey = Sjis("質問");
  std::string error = Sjis("エラー");
  std::string confirm = Sjis("確認");
  std::string warning = Sjis("警告");
  std::vector<std::string> digits;  // "０" to "９"
  Words() {
    for (int i = 0; i < 10; ++i) digits.push_back(Digit(i));
  }
};

// Built on the first call and shared from then on, so the conversions to CP932 run once and not
// before something asks for a word.
const Words& W() {
  static const Words words;
  return words;
}

void Show(const std::string& caption, const std::string& text, std::uint32_t style) {
  ui::CurrentMessageUi().ShowBox(caption, text, style, nullptr);
}
void ShowError(const std::string& text) { Show(W().error, text, ui::MB_OK | ui::MB_ICONSTOP); }
bool AskYes(const std::string& text) {
  return ui::CurrentMessageUi().ShowBox(W().confirm, text, ui::MB_YESNO | ui::MB_ICONQUESTION, nullptr) == ui::IDYES;
}

// Replaces each "%s" and "%d" in order by the next value.
std::string Format(std::string text, const std::vector<std::string>& values) {
  std::size_t from = 0;
  for (const std::string& value : values) {
    std::size_t at = std::string::npos;
    for (std::size_t i = from; i + 1 < text.size(); i += static_cast<std::size_t>(CharSizeAt(text, i))) {
      if (text[i] == '%' && (text[i + 1] == 's' || text[i + 1] == 'd')) {
        at = i;
        break;
      }
    }
    if (at == std::string::npos) break;
    text.replace(at, 2, value);
    // The search goes on behind the inserted value, so a file name that itself contains "%s" is
    // not taken for the next placeholder.
    from = at + value.size();
  }
  return text;
}

// The file's lines in text mode, without their line ends.
StringList LinesOf(const std::string& bytes) {
  // Empty lines in the middle are kept, so index + 1 is the line number that LoadQuestionSheet can
  // show in its message. A line end at the very end of the file adds no further empty line.
  StringList lines;
  const std::string text = platform::fs::FromTextMode(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Gives at least one field: an empty line yields one empty field, and "a" followed by a tab yields
// "a" and an empty one. Quotes have no meaning here; callers take them off with Unquoted.
StringList SplitTabs(std::string_view line) {
  StringList fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) {
      fields.emplace_back(line.substr(start));
      return fields;
    }
    fields.emplace_back(line.substr(start, tab - start));
    start = tab + 1;
  }
}

// A cell as saving quoted it: the quotes removed.
std::string Unquoted(const std::string& cell) {
  // The quotes go only when they are the first and last character and no third one lies between:
  // "a,b" in quotes becomes a,b, while a cell with another quote inside is kept as it stands. This
  // undoes exactly what QuotedForReader adds.
  if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"' &&
      cell.find('"', 1) == cell.size() - 1)
    return cell.substr(1, cell.size() - 2);
  return cell;
}

// The cell as the wizard's reader, which cuts cells at commas and reads a cell that begins with a
// double quote up to the next one, takes it back whole; false when no form does.
bool QuotedForReader(const std::string& cell, std::string& out) {
  // Searching bytes is sound in CP932, because neither the comma nor the double quote can be the
  // second byte of a double-byte character.
  const bool comma = cell.find(',') != std::string::npos;
  const bool quote = cell.find('"') != std::string::npos;
  // Quoting is the only way to keep a comma, and a quoted cell ends at the next quote, so a cell
  // with both has no form. A quote at the start would itself open a quoted cell. A quote further
  // in, without a comma, as in 5"x, is written unchanged.
  if ((comma && quote) || (!cell.empty() && cell.front() == '"')) return false;
  out = comma ? "\"" + cell + "\"" : cell;
  return true;
}

// Tabs and line ends separate cells and rows in the files, so one left inside a cell would shift
// the cells after it when the file is read again.
std::string WithoutBreaks(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '\t' && c != '\r' && c != '\n') out += c;
  return out;
}

// Sets the grid's shape; fixed counts are cut so that one scrollable row and column remain where
// the grid is too small for them.
void Shape(CMSFlexGrid& grid, int rows, int cols, int fixed_rows, int fixed_cols) {
  // The fixed counts go to zero first, so that those of the former shape cannot stand in the way
  // of a smaller new one.
  grid.SetFixedRows(0);
  grid.SetFixedCols(0);
  grid.SetRows(rows);
  grid.SetCols(cols);
  // A grid of a single row gets no fixed row: with rows = 1 and fixed_rows = 1 the result is 0. A
  // compact view without any data ends up this way.
  grid.SetFixedRows(std::min(fixed_rows, grid.GetRows() - 1));
  grid.SetFixedCols(std::min(fixed_cols, grid.GetCols() - 1));
}

// Column 0 holds the label or number and does not count as data; CopyRowCells leaves it out for
// the same reason.
bool RowHasData(const CMSFlexGrid& grid, int row) {
  for (int c = 1; c < grid.GetCols(); ++c)
    if (!grid.GetTextMatrix(row, c).empty()) return true;
  return false;
}

bool ColumnHasData(const CMSFlexGrid& grid, int column) {
  for (int r = 1; r < grid.GetRows(); ++r)
    if (!grid.GetTextMatrix(r, column).empty()) return true;
  return false;
}

// Whether a column holds more than blanks in a data row: a column of blanks is written as an empty
// one would be.
bool ColumnHasText(const CMSFlexGrid& grid, int column) {
  for (int r = 1; r < grid.GetRows(); ++r)
    if (!TrimWhite(grid.GetTextMatrix(r, column)).empty()) return true;
  return false;
}

void CopyRowCells(CMSFlexGrid& grid, int from, int to) {
  for (int c = 1; c < grid.GetCols(); ++c) grid.SetTextMatrix(to, c, grid.GetTextMatrix(from, c));
}

// "正答" + one digit, or "応答カテゴリー" + n + "の" + one digit: an added answer column's name;
// `base` receives the group's name.
bool IsAddedAnswerName(const std::string& name, std::string& base) {
  // "正答２" gives the base "正答", and "応答カテゴリー３の２" gives "応答カテゴリー３". `base` may have been written
  // even when the result is false, so it is to be used only after true.
  const Words& w = W();
  auto digit_at_end = [&](std::size_t prefix) {
    // A full-width digit takes two bytes in CP932, so the name must be exactly the prefix and one
    // such digit. This keeps "正答メッセージ" from passing as an added column.
    if (name.size() != prefix + 2) return false;
    return std::find(w.digits.begin(), w.digits.end(), name.substr(prefix)) != w.digits.end();
  };
  if (StartsWith(name, w.correct) && digit_at_end(w.correct.size())) {
    base = w.correct;
    return true;
  }
  if (!StartsWith(name, w.category)) return false;
  const int of = FindSubstring(name, w.of);
  if (of < 0 || !digit_at_end(static_cast<std::size_t>(of) + w.of.size())) return false;
  base = name.substr(0, static_cast<std::size_t>(of));
  // The category itself must carry a number; a name with nothing between "応答カテゴリー" and "の" is
  // refused.
  return base.size() > w.category.size();
}

// The header written to the file for a column: a group's first column under its group's name.
std::string FileHeaderOf(const std::string& header) {
  // On the sheet the first column of a group is renamed once a second one exists: "正答" becomes
  // "正答１". Here "正答１" turns back into "正答" and "応答カテゴリー３の１" into "応答カテゴリー３", while "正答２" stays as
  // it is.
  const Words& w = W();
  if (header == w.correct + w.one) return w.correct;
  const std::string tail = w.of + w.one;
  if (StartsWith(header, w.category) && header.size() > tail.size() &&
      header.compare(header.size() - tail.size(), tail.size(), tail) == 0)
    return header.substr(0, header.size() - tail.size());
  return header;
}

}  // namespace

// ---- MirnTemplateFiles ---------------------------------------------------------------------------

MirnTemplateFiles::Read MirnTemplateFiles::ReadFile(const std::string& path, std::string& bytes) {
  // Existence is asked first because the loaders treat the cases differently: a missing file gives
  // a blank sheet, one that exists but cannot be read leads to the question whether to try again.
  if (!platform::fs::PathExists(path)) return Read::kMissing;
  return platform::fs::ReadFileBytes(path, bytes) ? Read::kRead : Read::kUnreadable;
}

bool MirnTemplateFiles::SaveFile(const std::string& path, const std::string& bytes) {
  return platform::fs::SaveFileAtomically(path, bytes);
}

bool MirnTemplateFiles::CopyEntries(const std::string& from, const std::string& to) {
  std::vector<platform::fs::DirEntry> entries;
  // An empty source folder counts as a failure, so a caller for which emptiness is normal, such as
  // BackUpWorkFolder, must test for it beforehand.
  if (!platform::fs::ListFolder(from + "\\*", entries) || entries.empty()) return false;
  TreeCopyReport report;
  // Both conditions are needed for success: the copy as a whole must succeed and its report must
  // count no failed entry.
  return CopyFolderTree(from + "\\*.*", to, nullptr, 0, nullptr, false, {}, &report) && report.failed == 0;
}

bool MirnTemplateFiles::DeleteEntries(const std::string& folder) {
  DeleteFolderTree(folder + "\\*.*");
  std::vector<platform::fs::DirEntry> entries;
  // Success is judged by listing the folder afterwards: it must be readable and hold nothing.
  return platform::fs::ListFolder(folder + "\\*", entries) && entries.empty();
}

bool MirnTemplateFiles::MakeTempFolder(std::string& path) {
  // The temporary file only serves to obtain an unused name; it is removed and a folder created
  // under the same path.
  return platform::fs::CreateTempFile("mirntp", path) && platform::fs::RemoveFile(path) &&
         platform::fs::CreateFolder(path);
}

void MirnTemplateFiles::RemoveTree(const std::string& path) { DeleteFolderTree(path + "\\"); }

bool MirnTemplateFiles::CopyFile(const std::string& from, const std::string& to) {
  return platform::fs::CopyFileAtomically(from, to);
}

bool MirnTemplateFiles::Exists(const std::string& path) { return platform::fs::PathExists(path); }

// ---- Tables ----------------------------------------------------------------------------------

std::vector<std::string> MirnTemplateSheet::GoalLabels(int kind) {
  // The position in this list is the row in the goal grid, and entry 0 is the column heading. A
  // questionnaire has 17 entries; the other kinds have 14 + 32 + 27 + 176 + 18 + 5 = 272. The
  // labels are also the keys written to the file, so changing one changes what can be read back.
  std::vector<std::string> labels;
  for (const char* label : {"項目", "教材コード", "バージョン", "組織", "学年", "科目", "教材名", "画面タイトル", "作成者",
                            "機関名", "機関ＩＤ", "属性", "時間", "概要"})
    labels.push_back(Sjis(label));
  if (kind == kSurvey) {
    for (const char* label : {"アンケート最後のメッセージ", "未回答メッセージ", "多選択メッセージ"})
      labels.push_back(Sjis(label));
    return labels;
  }
  for (int n = 1; n <= 16; ++n) {
    labels.push_back(Sjis("目標") + Digit(n));
    labels.push_back(Sjis("学習者用目標") + Digit(n));
  }
  for (const char* group : {"正答へのメッセージ", "正答２へのメッセージ", "最終メッセージ"})
    for (int m = 1; m <= 9; ++m) labels.push_back(Sjis(group) + Digit(m));
  for (int n = 1; n <= 16; ++n) {
    labels.push_back(W().category + Digit(n));
    labels.push_back(Sjis("学習者用応答カテゴリー") + Digit(n));
    for (int m = 1; m <= 9; ++m) labels.push_back(W().category + Digit(n) + Sjis("へのメッセージ") + Digit(m));
  }
  for (const char* letter : {"Ｔ", "Ｚ"})
    for (int m = 1; m <= 9; ++m) labels.push_back(W().category + Sjis(letter) + Sjis("へのメッセージ") + Digit(m));
  for (const char* label : {"コース最後の正答メッセージ", "コース最後の誤答メッセージ", "未回答メッセージ", "少選択メッセージ",
                            "多選択メッセージ"})
    labels.push_back(Sjis(label));
  return labels;
}

std::vector<std::string> MirnTemplateSheet::QuestionHeaders(int kind) {
  // The position is the column in the question grid. The first ten columns are the same for the
  // kinds other than the questionnaire, and BuildQuestionSheet relies on that for its widths. In
  // all this gives 28 columns for input, 46 for choice, 15 for true/false and 6 for a
  // questionnaire, whose last one has no name.
  std::vector<std::string> headers;
  auto add = [&headers](const char* utf8) { headers.push_back(Sjis(utf8)); };
  if (kind == kSurvey) {
    for (const char* name : {"id", "画面名", "属性", "画面", "質問", ""}) add(name);
    return headers;
  }
  for (const char* name : {"id", "画面名", "目標Ａ", "目標Ｂ", "配点", "属性", "最大試行回数", "回答待ち時間", "画面", "問題"})
    add(name);
  if (kind == kChoice)
    for (int m = 1; m <= 9; ++m) headers.push_back(W().choice + Digit(m));
  add("正答");
  if (kind == kTrueFalse) {
    for (const char* name : {"誤答メッセージ", "正答メッセージ", "？メッセージ", "最終メッセージ"}) add(name);
    return headers;
  }
  for (int n = 1; n <= 16; ++n) headers.push_back(W().category + Digit(n));
  if (kind == kChoice)
    for (int m = 1; m <= 9; ++m) headers.push_back(W().choice + Digit(m) + Sjis("に対するメッセージ"));
  add("最終メッセージ");
  return headers;
}

// ---- Construction --------------------------------------------------------------------------------

MirnTemplateSheet::MirnTemplateSheet(CMSFlexGrid& goal, CMSFlexGrid& question, CMSFlexGrid& compact,
                                     MirnTemplateHostI* host, MirnTemplateFiles* files)
    : goal_(goal), question_(question), compact_(compact), host_(host), files_(files ? files : &own_files_) {}

int MirnTemplateSheet::Twips(int pixels, bool horizontal) const {
  // There are 1440 twips to the inch, so 100 pixels at 96 dpi are 1500 twips. The division drops
  // the remainder.
  return pixels * 1440 / (horizontal ? dpi_x_ : dpi_y_);
}

std::string MirnTemplateSheet::PathOf(const char* utf8_name) const { return work_folder_ + "\\" + Sjis(utf8_name); }

bool MirnTemplateSheet::AskRetry(const std::string& text, bool ok_cancel) {
  const int answer = ui::CurrentMessageUi().ShowBox(W().confirm, text,
                                                    (ok_cancel ? ui::MB_OKCANCEL : ui::MB_OK) | ui::MB_ICONEXCLAMATION,
                                                    nullptr);
  return answer == ui::IDOK;
}

MirnTemplateSheet::Opened MirnTemplateSheet::Open(const std::string& work_folder_setting,
                                                   const std::string& user_folder) {
  std::string folder = work_folder_setting;
  if (folder.empty()) {
    ShowError(Sjis("テンプレートファイルのあるディレクトリのパスを取得できませんでした。"));
    return Opened::kNoWorkFolder;
  }
  // Paths are made by adding a separator and a name, and Import and PickCellFile compare folders
  // as text, so the folder is kept without its trailing separator.
  work_folder_ = RemoveTrailingSeparator(folder);
  user_folder_ = user_folder;
  // Only separators go: the trail byte 0x5C of a last "表" stays with its character.
  for (std::string trimmed = RemoveTrailingSeparator(user_folder_); trimmed != user_folder_;
       trimmed = RemoveTrailingSeparator(user_folder_)) {
    user_folder_ = trimmed;
  }
  tab_ = 0;
  compact_shown_ = false;
  // The order matters: the goal sheet takes its rows from kind_, which this call sets from the
  // question file. If it does not succeed, the goal sheet is not touched.
  const Opened opened = LoadQuestionSheet(-1);
  if (opened != Opened::kOk) return opened;
  LoadGoalSheet(kind_, true);
  // Cleared last, since a freshly loaded sheet equals its file.
  modified_ = false;
  return Opened::kOk;
}

// ---- Loading ---------------------------------------------------------------------------------

void MirnTemplateSheet::BuildQuestionSheet(int kind) {
  // Redrawing is still off on return; LoadQuestionSheet, which calls this, turns it on again at
  // each of its exits after the call.
  const std::vector<std::string> headers = QuestionHeaders(kind);
  const int cols = static_cast<int>(headers.size());
  question_.SetRedraw(false);
  question_.Clear();
  Shape(question_, kQuestionRows, cols, 1, 1);
  question_.Clear();
  question_.SetAllowBigSelection(false);
  question_.SetAllowUserResizing(3);
  // Widths in pixels for the leading columns, ten for the ordinary kinds and five for a
  // questionnaire. The tests on `c` below must match these lengths; later columns fall back to
  // 128, or 40 for "正答".
  static const int kWidths[] = {24, 48, 48, 48, 36, 36, 100, 96, 80, 116};
  static const int kSurveyWidths[] = {24, 80, 36, 200, 800};
  for (int c = 0; c < cols; ++c) {
    question_.SetTextMatrix(0, c, headers[c]);
    question_.SetColAlignment(c, 0);
    int width = 128;
    if (kind == kSurvey) {
      if (c < 5) width = kSurveyWidths[c];
    } else if (c < 10) {
      width = kWidths[c];
    } else if (headers[c] == W().correct) {
      width = 40;
    }
    question_.SetColWidth(c, Twips(width, true));
  }
  // The row index is the question number, in the grid as well as in the file.
  for (int r = 1; r < question_.GetRows(); ++r) question_.SetTextMatrix(r, 0, std::to_string(r));
  // The names are compared whole, so "画面名" is not taken for "画面". A questionnaire has no "問題"
  // column and leaves question_col_ at -1. From here on InsertColumn keeps both indices in step.
  screen_col_ = question_col_ = -1;
  for (int c = 0; c < cols; ++c) {
    if (headers[c] == W().screen) screen_col_ = c;
    if (headers[c] == W().question) question_col_ = c;
  }
  question_.SetRow(1);
  question_.SetCol(1);
}

int MirnTemplateSheet::ColumnOfHeader(const std::string& name) const {
  for (int c = 1; c < question_.GetCols(); ++c) {
    const std::string header = question_.GetTextMatrix(0, c);
    // A column matches by its shown name or by the name it has in the file, so asking for "正答"
    // also finds a column already renamed to "正答１".
    if (header == name || (!header.empty() && FileHeaderOf(header) == name && header != name)) return c;
  }
  return -1;
}

void MirnTemplateSheet::InsertColumn(CMSFlexGrid& grid, int at, const std::string& header, int width) {
  // The columns from `at` on move one place to the right. The grid grows first and the copy runs
  // from the right end, so each cell is read before it is overwritten.
  const int old_cols = grid.GetCols();
  grid.SetCols(old_cols + 1);
  for (int c = old_cols; c > at; --c) {
    grid.SetColWidth(c, grid.GetColWidth(c - 1));
    grid.SetColAlignment(c, static_cast<short>(grid.GetColAlignment(c - 1)));
    for (int r = 0; r < grid.GetRows(); ++r) grid.SetTextMatrix(r, c, grid.GetTextMatrix(r, c - 1));
  }
  grid.SetColWidth(at, width);
  grid.SetColAlignment(at, 0);
  for (int r = 1; r < grid.GetRows(); ++r) grid.SetTextMatrix(r, at, "");
  grid.SetTextMatrix(0, at, header);
  // Both remembered columns belong to the question grid; one at or behind the insertion point has
  // moved along with its cells.
  if (&grid == &question_) {
    if (screen_col_ >= at) ++screen_col_;
    if (question_col_ >= at) ++question_col_;
  }
}

MirnTemplateSheet::Opened MirnTemplateSheet::LoadQuestionSheet(int kind) {
  const Words& w = W();
  // A kind of 0 or above asks for a blank sheet of that kind without touching the disk; -1 reads
  // the file and derives the kind from its header.
  if (kind >= 0) {
    BuildQuestionSheet(kind);
    kind_ = kind;
    question_.SetRedraw(true);
    return Opened::kOk;
  }
  std::string bytes;
  MirnTemplateFiles::Read read;
  // Asks again for as long as the file exists but cannot be read, for example while another
  // program holds it. Cancelling leaves the sheet as it was, because nothing has been rebuilt yet.
  while ((read = files_->ReadFile(PathOf("問題テンプレート.txt"), bytes)) == MirnTemplateFiles::Read::kUnreadable) {
    if (!AskRetry(Sjis("問題テンプレート.txtが開けません。\n\nエクセル等を開いている場合はエクセル等を閉じて[OK]を押してください。"),
                  true))
      return Opened::kCancelled;
  }
  const StringList lines = read == MirnTemplateFiles::Read::kRead ? LinesOf(bytes) : StringList{};
  // The start value means that no header was found: the data loop below then begins past the end
  // and reads nothing, which leaves a blank input sheet. The same happens for a missing file.
  std::size_t header_line = lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() >= 3 && EqualsNoCaseMb(line.substr(0, 2), "ID") && line[2] == '\t') {
      header_line = i;
      break;
    }
  }
  StringList fields;
  if (header_line < lines.size()) fields = SplitTabs(TrimWhiteRight(lines[header_line]));
  // The headers of the sheet use full-width digits, so a half-width "正答2" in the file has to
  // become "正答２" before the names can be compared.
  for (std::string& field : fields) field = ToFullWidth(field);
  int file_kind = kInput;
  // The first field that fits one of the three tests decides, and later ones are not looked at.
  // Without such a field the sheet is an input sheet.
  for (const std::string& field : fields) {
    if (StartsWith(field, w.choice)) file_kind = kChoice;
    else if (StartsWith(field, w.wrong_message) || StartsWith(field, w.correct_message)) file_kind = kTrueFalse;
    else if (StartsWith(field, w.survey)) file_kind = kSurvey;
    else continue;
    break;
  }
  BuildQuestionSheet(file_kind);
  kind_ = file_kind;

  // Every header field's column; an added answer column gets a column of its own.
  std::vector<int> column_of(fields.size(), -1);
  for (std::size_t k = 1; k < fields.size(); ++k) {
    std::string name = fields[k];
    if (name.empty()) continue;
    int column = ColumnOfHeader(FileHeaderOf(name));
    std::string base;
    if (column < 0 && IsAddedAnswerName(name, base)) {
      // An added column such as "正答２" has no place on a freshly built sheet. It goes behind the
      // last member its group has so far, and the group's first column takes the "１" name.
      const int first = ColumnOfHeader(base);
      if (first < 0) continue;
      const std::string prefix = base == w.correct ? base : base + w.of;
      int last = first;
      while (last + 1 < question_.GetCols()) {
        std::string next_base;
        const std::string next = question_.GetTextMatrix(0, last + 1);
        if (!IsAddedAnswerName(next, next_base) || next_base != base) break;
        ++last;
      }
      InsertColumn(question_, last + 1, name, question_.GetColWidth(first));
      question_.SetTextMatrix(0, first, prefix + w.one);
      // Fields mapped earlier to columns behind the group have been pushed along by the insertion.
      // With "正答" at 10 and "正答２" inserted at 11, a field mapped to 11 must now point to 12.
      for (int& mapped : column_of)
        if (mapped > last) ++mapped;
      column = last + 1;
    }
    column_of[k] = column;
  }

  for (std::size_t i = header_line + 1; i < lines.size(); ++i) {
    const std::string line = TrimWhiteLeft(lines[i]);
    // The digits are read only until the number passes kMaxQuestionId, so a long run of them
    // cannot overflow. A line that does not start with a number of at least 1 is skipped.
    long long id = 0;
    std::size_t pos = 0;
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && id <= kMaxQuestionId) id = id * 10 + (line[pos++] - '0');
    if (id < 1) continue;
    // One row more than the number, because row 0 holds the headers: question 120 needs 121 rows.
    // The minimum keeps the conversion to int in range for a number that is refused right after.
    const int rows_needed = static_cast<int>(std::min<long long>(id, kMaxQuestionId + 1)) + 1;
    // The grid only grows here. A number above the limit, or a grid that will not take the rows,
    // ends loading with a partly filled sheet; Open and Reload then leave the goal sheet alone.
    if (id > kMaxQuestionId || (rows_needed > question_.GetRows() && !question_.SetRows(rows_needed))) {
      ShowError(Format(Sjis("問題テンプレート.txt の %d 行目は番号が大きすぎて読み込めません（%d まで）。\nファイルは変更していません。"),
                       {std::to_string(i + 1), std::to_string(id > kMaxQuestionId ? kMaxQuestionId : question_.GetRows() - 1)}));
      question_.SetRedraw(true);
      return Opened::kRefused;
    }
    // Rows just added have no number yet; those already numbered are left as they are.
    for (int r = 1; r < question_.GetRows(); ++r)
      if (question_.GetTextMatrix(r, 0).empty()) question_.SetTextMatrix(r, 0, std::to_string(r));
    const StringList cells = SplitTabs(TrimWhiteRight(line));
    // Cells beyond the header's fields are dropped. When two lines carry the same number, the
    // later one overwrites just the cells it reaches and the rest of the earlier one stays.
    for (std::size_t k = 1; k < cells.size() && k < column_of.size(); ++k)
      if (column_of[k] >= 0) question_.SetTextMatrix(static_cast<int>(id), column_of[k], Unquoted(cells[k]));
  }
  question_.SetRedraw(true);
  return Opened::kOk;
}

void MirnTemplateSheet::BuildGoalSheet(int kind) {
  // Labels go to column 0 at the row equal to their index, which LoadGoalSheet counts on when it
  // maps names to rows. Redrawing stays off until LoadGoalSheet has finished.
  const std::vector<std::string> labels = GoalLabels(kind);
  goal_.SetRedraw(false);
  goal_.Clear();
  Shape(goal_, static_cast<int>(labels.size()), 2, 1, 1);
  goal_.Clear();
  goal_.SetAllowBigSelection(false);
  goal_.SetAllowUserResizing(3);
  goal_.SetColWidth(0, Twips(200, true));
  goal_.SetColWidth(1, Twips(800, true));
  goal_.SetColAlignment(0, 0);
  goal_.SetColAlignment(1, 0);
  for (std::size_t r = 0; r < labels.size(); ++r) goal_.SetTextMatrix(static_cast<int>(r), 0, labels[r]);
  goal_.SetTextMatrix(0, 1, Sjis("データ"));
  goal_.SetRow(1);
  goal_.SetCol(1);
}

void MirnTemplateSheet::LoadGoalSheet(int kind, bool load) {
  BuildGoalSheet(kind);
  // Without `load` the sheet stays blank and the file is not read. Cancelling the retry question
  // has the same result, whereas for the question sheet it ends the loading.
  if (load) {
    std::string bytes;
    MirnTemplateFiles::Read read;
    while ((read = files_->ReadFile(PathOf("目標テンプレート.txt"), bytes)) == MirnTemplateFiles::Read::kUnreadable) {
      if (!AskRetry(Sjis("目標テンプレート.txtが開けません。\n\nエクセル等を開いている場合はエクセル等を閉じて[OK]を押してください。\n"
                         "[キャンセル]すると目標テンプレートは新規となり空白になります。"),
                    true))
        break;
    }
    if (read == MirnTemplateFiles::Read::kRead) {
      std::map<std::string, int> row_of;
      const std::vector<std::string> labels = GoalLabels(kind);
      for (std::size_t r = 1; r < labels.size(); ++r) row_of[labels[r]] = static_cast<int>(r);
      // Other spellings of the same rows: "目標Ａ１" lands in the row of "目標１" and is saved under that
      // label. A questionnaire has none of these rows, and looking one up with [] would create it
      // with row 0, the heading, so the block is left out for it.
      if (kind != kSurvey) {
        for (int n = 1; n <= 16; ++n) {
          row_of[Sjis("目標Ａ") + Digit(n)] = row_of[Sjis("目標") + Digit(n)];
          row_of[Sjis("学習者用目標Ａ") + Digit(n)] = row_of[Sjis("学習者用目標") + Digit(n)];
        }
        for (int m = 1; m <= 9; ++m)
          row_of[W().category + Sjis("Ｏへのメッセージ") + Digit(m)] = row_of[W().category + Sjis("Ｚへのメッセージ") + Digit(m)];
      }
      for (const std::string& line : LinesOf(bytes)) {
        const std::size_t tab = line.find('\t');
        if (tab == std::string::npos) continue;
        const std::string name = TrimWhite(std::string_view(line).substr(0, tab));
        const std::string data = TrimWhite(std::string_view(line).substr(tab + 1));
        // An empty value is skipped, so it does not clear what an earlier line with the same name
        // has set. A later line with a value does replace it.
        if (name.empty() || data.empty()) continue;
        const auto found = row_of.find(ToFullWidth(name));
        if (found != row_of.end()) goal_.SetTextMatrix(found->second, 1, TrimWhite(Unquoted(data)));
      }
    }
  }
  goal_.SetRedraw(true);
}

// ---- Saving ----------------------------------------------------------------------------------

bool MirnTemplateSheet::BuildFiles(std::string& goal_text, std::string& question_text) {
  // Builds both texts in memory and writes nothing, so a cell that cannot be saved stops Save
  // before either file is touched.
  const Words& w = W();
  // Returns false after the message, so a caller can report the cell and leave in one statement.
  auto refuse = [](const std::string& sheet, const std::string& row, const std::string& column) {
    ShowError(Format(Sjis("%s の %s 行「%s」のセルは保存できません。\n"
                          "二重引用符で始まるセルと、コンマと二重引用符の両方を含むセルは、ウィザードが正しく読めません。"),
                     {sheet, row, column}));
    return false;
  };
  goal_text.clear();
  for (int r = 1; r < goal_.GetRows(); ++r) {
    const std::string data = goal_.GetTextMatrix(r, 1);
    // Rows without data are left out of the file; loading rebuilds them from GoalLabels.
    if (data.empty()) continue;
    std::string cell;
    if (!QuotedForReader(data, cell)) return refuse(Sjis("目標テンプレート"), goal_.GetTextMatrix(r, 0), Sjis("データ"));
    goal_text += goal_.GetTextMatrix(r, 0) + "\t" + cell + "\n";
  }

  // Marks the columns missing from the header, so that the rows below skip the same ones and their
  // cells stay under the right names.
  std::vector<bool> left_out(static_cast<std::size_t>(question_.GetCols()), false);
  std::string header;
  for (int c = 0; c < question_.GetCols(); ++c) {
    const std::string name = question_.GetTextMatrix(0, c);
    const std::string written = FileHeaderOf(name);
    // A group's first column is never marked as added: its file name differs from the shown one,
    // or it is the plain name. Answer columns of only blanks are left out, so a column inserted
    // but not filled is gone after the next loading.
    const bool added = written == name && c > 0 &&
                       ((StartsWith(name, w.correct) && name != w.correct) ||
                        (StartsWith(name, w.category) && FindSubstring(name, w.of) >= 0));
    if (added && !ColumnHasText(question_, c)) {
      left_out[static_cast<std::size_t>(c)] = true;
      continue;
    }
    header += written + "\t";
  }
  question_text = TrimWhiteRight(header) + "\n";
  for (int r = 1; r < question_.GetRows(); ++r) {
    std::string cells;
    for (int c = 1; c < question_.GetCols(); ++c) {
      if (left_out[static_cast<std::size_t>(c)]) continue;
      std::string cell;
      if (!QuotedForReader(question_.GetTextMatrix(r, c), cell))
        return refuse(Sjis("問題テンプレート"), std::to_string(r), question_.GetTextMatrix(0, c));
      cells += cell + "\t";
    }
    cells = TrimWhiteRight(cells);
    if (cells.empty()) continue;
    question_text += std::to_string(r) + "\t" + cells + "\n";
  }
  return true;
}

bool MirnTemplateSheet::Save() {
  // The checks and BuildFiles work on the full sheets, so edits made in the compact view have to
  // reach them first.
  if (compact_shown_) CopyCompactBack();
  // The screen files named in the sheet must lie in the work folder. The first one missing stops
  // the saving, and its cell is selected.
  if (screen_col_ >= 0) {
    for (int r = 1; r < question_.GetRows(); ++r) {
      const std::string name = question_.GetTextMatrix(r, screen_col_);
      if (name.empty() || files_->Exists(work_folder_ + "\\" + name)) continue;
      Show(W().warning,
           Format(Sjis("問題テンプレート %d 行の画面テンプレートファイルがありません。\n%s を %s にコピーしてください。"),
                  {std::to_string(r), name, platform::fs::ToUserPath(work_folder_ + "\\")}),
           ui::MB_OK | ui::MB_ICONEXCLAMATION);
      // The compact view is closed before the tab is selected; otherwise SelectTab would build it
      // anew for the question sheet and the selected cell would lie in a hidden grid.
      if (compact_shown_) ToggleCompact();
      SelectTab(1);
      question_.SetRow(r);
      question_.SetCol(screen_col_);
      return false;
    }
  }
  std::string goal_text;
  std::string question_text;
  if (!BuildFiles(goal_text, question_text)) return false;
  // The goal file is written first. If the second file fails, the first has already been replaced,
  // and modified_ stays as it was because it is cleared only after both.
  for (const auto& [name, text] : {std::pair{"目標テンプレート.txt", &goal_text}, std::pair{"問題テンプレート.txt", &question_text}}) {
    const std::string path = PathOf(name);
    if (!files_->SaveFile(path, platform::fs::ToTextMode(*text))) {
      ShowError(Format(Sjis("%s を保存できませんでした。\n編集した内容はそのまま残っています。"), {platform::fs::ToUserPath(path)}));
      return false;
    }
  }
  modified_ = false;
  return true;
}

// ---- Import, export, new ---------------------------------------------------------------------

bool MirnTemplateSheet::Reload() {
  // Replaces the sheets by what is on disk and drops unsaved edits. The compact view is rebuilt
  // from the new sheets, since its old cells would otherwise be copied back over them.
  if (LoadQuestionSheet(-1) != Opened::kOk) return false;
  LoadGoalSheet(kind_, true);
  if (compact_shown_) BuildCompact();
  modified_ = false;
  return true;
}

bool MirnTemplateSheet::BackUpWorkFolder(std::string& backup, bool& backed_up) {
  // On failure `backup` may still name a folder that was made, which the caller has to remove; an
  // empty `backup` means there is none.
  backed_up = false;
  if (!files_->MakeTempFolder(backup)) {
    backup.clear();
    return false;
  }
  std::vector<platform::fs::DirEntry> entries;
  if (!platform::fs::ListFolder(work_folder_ + "\\*", entries)) return false;
  // An empty work folder is a success with `backed_up` false. CopyEntries would report it as a
  // failure.
  if (entries.empty()) return true;
  backed_up = files_->CopyEntries(work_folder_, backup);
  return backed_up;
}

void MirnTemplateSheet::RestoreWorkFolder(const std::string& backup, bool backed_up) {
  // When nothing was backed up because the folder was empty before, emptying it is already the
  // whole restoration.
  files_->DeleteEntries(work_folder_);
  if (backed_up) files_->CopyEntries(backup, work_folder_);
}

bool MirnTemplateSheet::Import() {
  if (!host_) return false;
  // The chosen file only points to the source; the whole folder around it is imported.
  const std::string file = host_->ChooseImportFile(user_folder_);
  if (file.empty()) return false;
  const std::string source_folder = RemoveTrailingSeparator(GetPathFolder(file));
  // The files are already in place, so they are merely read again. Staging and emptying are not
  // needed.
  if (EqualsNoCaseMb(source_folder, work_folder_)) return Reload();
  const bool empty_first = AskYes(Sjis("現在のワークフォルダを空にしてから読込みますか？"));
  const std::string failed = Sjis("テンプレートの取り込み処理に失敗しました。");
  // The source is staged first: the work folder changes only once a whole copy of it is at hand,
  // also when the source lies inside the work folder and emptying it would delete the source.
  std::string staged;
  if (!files_->MakeTempFolder(staged)) {
    ShowError(failed);
    return false;
  }
  if (!files_->CopyEntries(source_folder, staged)) {
    files_->RemoveTree(staged);
    ShowError(failed);
    return false;
  }
  std::string backup;
  bool backed_up = false;
  bool ok = BackUpWorkFolder(backup, backed_up);
  // From here on the work folder changes; a failure puts it back from the backup.
  bool touched = false;
  if (ok && empty_first) {
    touched = true;
    ok = files_->DeleteEntries(work_folder_);
  }
  if (ok) {
    touched = true;
    ok = files_->CopyEntries(staged, work_folder_);
  }
  // The folder is restored only if one of the steps above has started on it. If the backup itself
  // failed, the folder is still whole and there may be nothing complete to restore from.
  if (!ok && touched) RestoreWorkFolder(backup, backed_up);
  files_->RemoveTree(staged);
  // Comes after the restoration, which reads from this folder.
  if (!backup.empty()) files_->RemoveTree(backup);
  if (!ok) {
    ShowError(failed);
    return false;
  }
  // The files are imported by now; false from here means that the new sheets could not be loaded.
  return Reload();
}

bool MirnTemplateSheet::Export() {
  if (!host_) return false;
  std::string target = host_->ChooseExportFolder(user_folder_);
  if (target.empty()) return false;
  target = RemoveTrailingSeparator(target);
  // Copies the work folder as it is on disk, so edits not yet saved are not in the exported files.
  if (!files_->CopyEntries(work_folder_, target)) {
    ShowError(Sjis("テンプレートの出力処理に失敗しました。"));
    return false;
  }
  return true;
}

bool MirnTemplateSheet::New() {
  // The host is given the current kind to start from and changes it to the chosen one.
  int kind = kind_;
  if (!host_ || !host_->ChooseNewKind(kind) || kind < kInput || kind > kSurvey) return false;
  if (AskYes(Sjis("現在のワークフォルダを空にしますか？"))) {
    // All or nothing: the entries are deleted only once a whole copy of them is at hand.
    std::string backup;
    bool backed_up = false;
    const bool copied = BackUpWorkFolder(backup, backed_up);
    // The deletion is attempted only after the copy succeeded, and the restoration below likewise
    // needs that copy.
    const bool ok = copied && files_->DeleteEntries(work_folder_);
    if (copied && !ok) RestoreWorkFolder(backup, backed_up);
    if (!backup.empty()) files_->RemoveTree(backup);
    if (!ok) {
      ShowError(Sjis("ワークフォルダを空にできませんでした。ワークフォルダは元のままです。"));
      return false;
    }
  }
  kind_ = kind;
  // With a kind given, no file is read, so any template files left in the work folder do not show
  // up in the new sheets.
  LoadQuestionSheet(kind);
  LoadGoalSheet(kind, false);
  if (compact_shown_) BuildCompact();
  // The blank sheets are not on disk yet, so they count as unsaved.
  modified_ = true;
  return true;
}

// ---- Sheets ----------------------------------------------------------------------------------

MirnTemplateSheet::Sheet MirnTemplateSheet::VisibleSheet() const {
  if (compact_shown_) return kCompactView;
  return tab_ == 0 ? kGoalSheet : kQuestionSheet;
}

CMSFlexGrid& MirnTemplateSheet::Grid(Sheet sheet) {
  switch (sheet) {
    case kGoalSheet: return goal_;
    case kQuestionSheet: return question_;
    default: return compact_;
  }
}

// Columns have other positions in the compact view than on the full sheet, so each has its own
// index. The result is -1 where the sheet has no such column.
int MirnTemplateSheet::ScreenColumn(Sheet sheet) const {
  if (sheet == kQuestionSheet) return screen_col_;
  if (sheet == kCompactView && QuestionShownInCompact()) return compact_screen_col_;
  return -1;
}

int MirnTemplateSheet::QuestionColumn(Sheet sheet) const {
  if (sheet == kQuestionSheet) return question_col_;
  if (sheet == kCompactView && QuestionShownInCompact()) return compact_question_col_;
  return -1;
}

bool MirnTemplateSheet::QuestionShownInCompact() const { return compact_shown_ && tab_ == 1; }

void MirnTemplateSheet::SelectTab(int tab) {
  if (tab != 0 && tab != 1) return;
  // CopyCompactBack uses tab_ to choose the sheet it writes to, so it must run before tab_
  // changes, and BuildCompact after.
  if (compact_shown_ && tab != tab_) {
    CopyCompactBack();
    tab_ = tab;
    BuildCompact();
    return;
  }
  tab_ = tab;
}

// ---- Editing ---------------------------------------------------------------------------------

void MirnTemplateSheet::StoreEdit(const std::string& text) {
  CMSFlexGrid& grid = Grid(VisibleSheet());
  const std::string clean = WithoutBreaks(text);
  // Compares with the cell's present text first, so leaving an edit without a change does not mark
  // the sheets as modified.
  if (!modified_ && clean != grid.GetText()) modified_ = true;
  grid.SetText(clean);
}

MirnTemplateSheet::KeyAction MirnTemplateSheet::KeyDown(int code, int shift) {
  // Bit 2 of `shift` is Ctrl. The code 0xF0 is tested first because it would otherwise pass the
  // test for codes from 0x80 up.
  const bool ctrl = (shift & 2) != 0;
  if (code == 0xF0) return KeyAction::kNone;
  if ((code & 0xFF) >= 0x80 && !ctrl) return KeyAction::kEditEmpty;
  if (code == 0x2E || code == 8) {
    ClearSelection();
    return KeyAction::kDone;
  }
  // Ctrl alone is required; together with another modifier these letters are not taken as
  // clipboard commands.
  if (shift == 2) {
    switch (code) {
      case 'C': case 'c': Copy(); return KeyAction::kDone;
      case 'X': case 'x': Cut(); return KeyAction::kDone;
      case 'V': case 'v': Paste(); return KeyAction::kDone;
      default: break;
    }
  }
  return KeyAction::kNone;
}

bool MirnTemplateSheet::CharStartsEditing(int character, bool ctrl) {
  if (ctrl) return false;
  switch (character) {
    // Of the codes listed, 144 is the one the default test would let through; the others are below
    // 0x20 anyway. Negative values pass, as a byte above 0x7F held in a signed char has one.
    case 8: case 21: case 25: case 28: case 29: case 144: return false;
    default: return character >= 0x20 || character < 0;
  }
}

void MirnTemplateSheet::ClearSelection() {
  CMSFlexGrid& grid = Grid(VisibleSheet());
  // Fill style 1 makes setting the text apply to the whole selection. It must go back to 0, or the
  // next StoreEdit would write its text into all selected cells.
  grid.SetFillStyle(1);
  grid.SetText("");
  grid.SetFillStyle(0);
  modified_ = true;
}

void MirnTemplateSheet::Copy() { GetProgramClipboard().SetText(Grid(VisibleSheet()).GetSelectionText()); }

void MirnTemplateSheet::Cut() {
  Copy();
  ClearSelection();
}

void MirnTemplateSheet::Paste() {
  std::string text;
  if (!GetProgramClipboard().GetText(text)) return;
  // Line ends of any kind become the grid's row separator; tabs stay cell separators.
  std::string rows_text;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The CR of a CR LF pair is dropped and its LF becomes a CR, so a pair gives one row
    // separator. A CR standing alone is kept.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    rows_text += text[i] == '\n' ? '\r' : text[i];
  }
  CMSFlexGrid& grid = Grid(VisibleSheet());
  // With a single cell selected, the selection is widened to the size of the text: two rows of two
  // cells contain one CR and at most one tab per row, so it grows by one each way, but not past
  // the grid's edge. A larger selection made by the user is kept.
  if (grid.GetRow() == grid.GetRowSel() && grid.GetCol() == grid.GetColSel()) {
    int columns = 0;
    int rows = 0;
    int tabs = 0;
    for (char c : rows_text) {
      if (c == '\t') columns = std::max(columns, ++tabs);
      if (c == '\r') {
        ++rows;
        tabs = 0;
      }
    }
    const int row = grid.GetRow();
    const int col = grid.GetCol();
    grid.SetRowSel(std::min(row + rows, grid.GetRows() - 1));
    grid.SetColSel(std::min(col + columns, grid.GetCols() - 1));
  }
  grid.SetSelectionText(rows_text);
  modified_ = true;
}

std::string MirnTemplateSheet::AnswerGroupOf(const std::string& header) {
  // Names a group only for its first column: "応答カテゴリー３" and "応答カテゴリー３の１" both give "応答カテゴリー３",
  // while "応答カテゴリー３の２" gives "". So the menu offers an insertion only where InsertAnswerColumn
  // expects to start.
  const Words& w = W();
  if (header == w.correct || header == w.correct + w.one) return w.correct;
  if (!StartsWith(header, w.category) || header.size() == w.category.size()) return "";
  const int of = FindSubstring(header, w.of);
  if (of < 0) return header;
  if (header.substr(static_cast<std::size_t>(of)) == w.of + w.one) return header.substr(0, static_cast<std::size_t>(of));
  return "";
}

std::vector<MirnMenuItem> MirnTemplateSheet::ContextMenuAt(int x, int y) {
  const Sheet sheet = VisibleSheet();
  CMSFlexGrid& grid = Grid(sheet);
  // The cell or group is remembered here for RunMenuCommand, which receives nothing but the
  // command. An empty result means that no menu is to be shown.
  menu_group_.clear();
  menu_row_ = menu_col_ = -1;
  // The mouse position comes in pixels, while the grid's positions and sizes are in twips.
  const int tx = Twips(x, true);
  const int ty = Twips(y, false);
  int column = -1;
  for (int c = grid.GetLeftCol(); c < grid.GetCols(); ++c) {
    const int pos = grid.GetColPos(c);
    if (tx >= pos && tx < pos + grid.GetColWidth(c)) {
      column = c;
      break;
    }
  }
  if (column < 1) return {};
  std::vector<MirnMenuItem> items;
  const int header_height = grid.GetFixedRows() > 0 ? grid.GetRowHeight(0) : 0;
  if (ty < header_height) {
    if (sheet != kQuestionSheet) return {};
    const std::string group = AnswerGroupOf(grid.GetTextMatrix(0, column));
    if (group.empty()) return {};
    menu_group_ = group;
    menu_col_ = column;
    return {{kInsertColumn, group + Sjis("を挿入")}};
  }
  int row = -1;
  for (int r = grid.GetTopRow(); r < grid.GetRows(); ++r) {
    const int pos = grid.GetRowPos(r);
    if (ty >= pos && ty < pos + grid.GetRowHeight(r)) {
      row = r;
      break;
    }
  }
  if (row < 1) return {};
  // A selection can be drawn in either direction, so its ends are put in order first. A click
  // inside it leaves it alone, so that Cut or Copy takes all of it; a click outside moves to the
  // clicked cell.
  const int row_lo = std::min(grid.GetRow(), grid.GetRowSel());
  const int row_hi = std::max(grid.GetRow(), grid.GetRowSel());
  const int col_lo = std::min(grid.GetCol(), grid.GetColSel());
  const int col_hi = std::max(grid.GetCol(), grid.GetColSel());
  if (row < row_lo || row > row_hi || column < col_lo || column > col_hi) {
    grid.SetRow(row);
    grid.SetCol(column);
  }
  menu_row_ = row;
  menu_col_ = column;
  if (column == ScreenColumn(sheet)) items.push_back({kPickScreen, Sjis("参照")});
  if (column == QuestionColumn(sheet)) items.push_back({kPickImage, Sjis("参照")});
  items.push_back({kCut, Sjis("切り取り")});
  items.push_back({kCopy, Sjis("コピー")});
  std::string clip;
  if (GetProgramClipboard().GetText(clip)) items.push_back({kPaste, Sjis("貼り付け")});
  // Id 0 with an empty text stands between the clipboard commands and the deletion; RunMenuCommand
  // does nothing for it.
  items.push_back({0, ""});
  items.push_back({kClear, Sjis("削除")});
  return items;
}

void MirnTemplateSheet::RunMenuCommand(int command) {
  switch (command) {
    case kPickScreen: PickCellFile(true, menu_row_, menu_col_); break;
    case kPickImage: PickCellFile(false, menu_row_, menu_col_); break;
    case kInsertColumn: InsertAnswerColumn(menu_group_, menu_col_); break;
    case kCut: Cut(); break;
    case kCopy: Copy(); break;
    case kPaste: Paste(); break;
    case kClear: ClearSelection(); break;
    default: break;
  }
}

bool MirnTemplateSheet::InsertAnswerColumn(const std::string& group, int column) {
  const Words& w = W();
  if (group.empty() || column < 1 || column >= question_.GetCols()) return false;
  // Collects the columns directly behind the first one whose names start with the group's name;
  // the first other name ends the group.
  std::vector<std::pair<std::string, int>> members;
  for (int c = column + 1; c < question_.GetCols(); ++c) {
    const std::string header = question_.GetTextMatrix(0, c);
    if (!StartsWith(header, group)) break;
    members.emplace_back(header, c);
  }
  const std::string prefix = group == w.correct ? group : group + w.of;
  int after = column;
  // Takes the lowest free digit and inserts behind the member before it: with "正答１", "正答２" and
  // "正答４" present, "正答３" goes behind "正答２". From 2 to 9 the loop allows nine columns per group,
  // counting the first.
  for (int n = 2; n <= 9; ++n) {
    const std::string name = prefix + Digit(n);
    const auto found = std::find_if(members.begin(), members.end(), [&](const auto& m) { return m.first == name; });
    if (found != members.end()) {
      after = found->second;
      continue;
    }
    InsertColumn(question_, after + 1, name, question_.GetColWidth(column));
    // The first column lies left of the insertion, so its index still holds. It now needs its "１"
    // to be told apart from the others.
    question_.SetTextMatrix(0, column, prefix + w.one);
    modified_ = true;
    return true;
  }
  Show(W().warning, Sjis("これ以上挿入できません。"), ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return false;
}

CMSFlexGrid* MirnTemplateSheet::RowSheet() {
  // Rows can be copied and deleted only in the question data. The rows of the goal sheet are fixed
  // by GoalLabels, so there the result is null and the callers do nothing.
  if (compact_shown_) return tab_ == 1 ? &compact_ : nullptr;
  return tab_ == 1 ? &question_ : nullptr;
}

void MirnTemplateSheet::CopyInsertRow() {
  CMSFlexGrid* grid = RowSheet();
  if (!grid) return;
  const int r = grid->GetRow();
  if (r < 1) return;
  // An empty last row takes up the shift; only when it holds data is a further row added and
  // numbered.
  if (RowHasData(*grid, grid->GetRows() - 1) && grid->SetRows(grid->GetRows() + 1))
    grid->SetTextMatrix(grid->GetRows() - 1, 0, std::to_string(grid->GetRows() - 1));
  // Runs from the bottom so that no row is overwritten before it was copied. Row r itself stays,
  // so with r = 3 the old row 3 then stands in rows 3 and 4 and the old row 4 in row 5. The
  // numbers in column 0 do not move.
  for (int i = grid->GetRows() - 2; i >= r; --i) CopyRowCells(*grid, i, i + 1);
  if (r + 1 < grid->GetRows()) {
    grid->SetRow(r + 1);
    grid->SetCol(std::max(grid->GetCol(), 1));
  }
  modified_ = true;
}

void MirnTemplateSheet::DeleteRow() {
  CMSFlexGrid* grid = RowSheet();
  if (!grid) return;
  const int r = grid->GetRow();
  if (r < 1) return;
  const int last = grid->GetRows() - 1;
  for (int i = r; i < last; ++i) CopyRowCells(*grid, i + 1, i);
  // The grid shrinks only while it has more than its standard kQuestionRows rows. Otherwise, or
  // when it refuses, the last row is emptied, because the shift has left its content there twice.
  if (grid->GetRows() <= kQuestionRows || !grid->SetRows(grid->GetRows() - 1))
    for (int c = 1; c < grid->GetCols(); ++c) grid->SetTextMatrix(last, c, "");
  modified_ = true;
}

void MirnTemplateSheet::ToggleCompact() {
  if (compact_shown_) {
    CopyCompactBack();
    compact_shown_ = false;
    return;
  }
  BuildCompact();
  compact_shown_ = true;
}

void MirnTemplateSheet::BuildCompact() {
  // The goal sheet is reduced by its empty rows, the question sheet by its empty columns. Question
  // rows all stay, so a row has the same index in both grids.
  CMSFlexGrid& sheet = tab_ == 0 ? goal_ : question_;
  compact_.SetRedraw(false);
  compact_.Clear();
  compact_.SetAllowBigSelection(sheet.GetAllowBigSelection());
  compact_.SetAllowUserResizing(sheet.GetAllowUserResizing());
  compact_screen_col_ = compact_question_col_ = -1;
  if (tab_ == 0) {
    std::vector<int> rows;
    for (int r = 1; r < sheet.GetRows(); ++r)
      if (RowHasData(sheet, r)) rows.push_back(r);
    Shape(compact_, static_cast<int>(rows.size()) + 1, sheet.GetCols(), sheet.GetFixedRows(), sheet.GetFixedCols());
    compact_.Clear();
    for (int c = 0; c < sheet.GetCols(); ++c) {
      compact_.SetColWidth(c, sheet.GetColWidth(c));
      compact_.SetColAlignment(c, static_cast<short>(sheet.GetColAlignment(c)));
      compact_.SetTextMatrix(0, c, sheet.GetTextMatrix(0, c));
    }
    compact_.SetRowHeight(0, sheet.GetRowHeight(0));
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const int to = static_cast<int>(i) + 1;
      compact_.SetRowHeight(to, sheet.GetRowHeight(rows[i]));
      for (int c = 0; c < sheet.GetCols(); ++c) compact_.SetTextMatrix(to, c, sheet.GetTextMatrix(rows[i], c));
    }
  } else {
    std::vector<int> cols;
    for (int c = 1; c < sheet.GetCols(); ++c)
      if (ColumnHasData(sheet, c)) cols.push_back(c);
    Shape(compact_, sheet.GetRows(), static_cast<int>(cols.size()) + 1, sheet.GetFixedRows(), sheet.GetFixedCols());
    compact_.Clear();
    compact_.SetColWidth(0, sheet.GetColWidth(0));
    compact_.SetColAlignment(0, static_cast<short>(sheet.GetColAlignment(0)));
    for (int r = 0; r < sheet.GetRows(); ++r) {
      compact_.SetRowHeight(r, sheet.GetRowHeight(r));
      compact_.SetTextMatrix(r, 0, sheet.GetTextMatrix(r, 0));
    }
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const int to = static_cast<int>(i) + 1;
      const int from = cols[i];
      compact_.SetColWidth(to, sheet.GetColWidth(from));
      compact_.SetColAlignment(to, static_cast<short>(sheet.GetColAlignment(from)));
      for (int r = 0; r < sheet.GetRows(); ++r) compact_.SetTextMatrix(r, to, sheet.GetTextMatrix(r, from));
      if (from == screen_col_) compact_screen_col_ = to;
      if (from == question_col_) compact_question_col_ = to;
    }
  }
  // Without data the view has just a heading row or a number column, and there is no cell to
  // select.
  if (compact_.GetRows() > 1 && compact_.GetCols() > 1) {
    compact_.SetRow(1);
    compact_.SetCol(1);
  }
  compact_.SetRedraw(true);
}

void MirnTemplateSheet::CopyCompactBack() {
  if (tab_ == 0) {
    // The view keeps the order of the sheet, so the search for the next label can go on behind the
    // last match.
    int from = 1;
    for (int v = compact_.GetFixedRows(); v < compact_.GetRows(); ++v) {
      const std::string label = compact_.GetTextMatrix(v, 0);
      for (int r = from; r < goal_.GetRows(); ++r) {
        if (goal_.GetTextMatrix(r, 0) != label) continue;
        for (int c = 1; c < compact_.GetCols() && c < goal_.GetCols(); ++c)
          goal_.SetTextMatrix(r, c, compact_.GetTextMatrix(v, c));
        from = r + 1;
        break;
      }
    }
    return;
  }
  if (compact_.GetRows() > question_.GetRows() || compact_.GetRows() >= 2) {
    // Rows may have been copied or deleted in the view, so the sheet takes over its row count and
    // is numbered again. The columns not shown were empty in all data rows, so they need no
    // matching shift.
    if (question_.SetRows(std::max(compact_.GetRows(), 2)))
      for (int r = 1; r < question_.GetRows(); ++r) question_.SetTextMatrix(r, 0, std::to_string(r));
  }
  int from = 1;
  for (int v = compact_.GetFixedCols(); v < compact_.GetCols(); ++v) {
    const std::string header = compact_.GetTextMatrix(0, v);
    for (int c = from; c < question_.GetCols(); ++c) {
      if (question_.GetTextMatrix(0, c) != header) continue;
      // A column emptied in the view is still there under its header, so the emptying reaches the
      // sheet as well.
      for (int r = 1; r < compact_.GetRows() && r < question_.GetRows(); ++r)
        question_.SetTextMatrix(r, c, compact_.GetTextMatrix(r, v));
      from = c + 1;
      break;
    }
  }
}

bool MirnTemplateSheet::PickCellFile(bool screen, int row, int column) {
  CMSFlexGrid& grid = Grid(VisibleSheet());
  // Row and column come from the last context menu, so they are checked against the grid as it is
  // now.
  if (!host_ || row < 1 || column < 1 || row >= grid.GetRows() || column >= grid.GetCols()) return false;
  const std::string chosen = host_->ChooseCellFile(screen, work_folder_);
  if (chosen.empty()) return false;
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(chosen));
  const std::string name = GetPathFileName(chosen, true);
  // The cell stores only a bare file name, which Save looks up in the work folder, so a file from
  // elsewhere is copied there first. If overwriting is declined or the copy fails, the cell keeps
  // its old text.
  if (!EqualsNoCaseMb(folder, work_folder_)) {
    const std::string target = work_folder_ + "\\" + name;
    if (files_->Exists(target) &&
        ui::CurrentMessageUi().ShowBox(W().confirm, Format(Sjis("%s は既にありますが、上書きしますか？"), {name}),
                                       ui::MB_YESNO | ui::MB_ICONQUESTION, nullptr) != ui::IDYES)
      return false;
    if (!files_->CopyFile(chosen, target)) {
      ShowError(Format(Sjis("%s を %s にコピーできませんでした。"),
                       {platform::fs::ToUserPath(chosen), platform::fs::ToUserPath(work_folder_ + "\\")}));
      return false;
    }
  }
  grid.SetTextMatrix(row, column, name);
  grid.SetRow(row);
  grid.SetCol(column);
  modified_ = true;
  return true;
}

// ---- The window ------------------------------------------------------------------------------

namespace {
// Null until a window is installed; RunMirnTemplateWindow then returns false and shows nothing.
MirnTemplateWindowFn g_window = nullptr;
}  // namespace

MirnTemplateWindowFn SetMirnTemplateWindow(MirnTemplateWindowFn window) {
  // The former function is returned so that a caller can put it back; passing null removes the
  // window.
  const MirnTemplateWindowFn previous = g_window;
  g_window = window;
  return previous;
}

bool RunMirnTemplateWindow(platform::ui::OwnerWindow owner) {
  if (!g_window) return false;
  g_window(owner);
  return true;
}
