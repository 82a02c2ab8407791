#include "flowfile/flwobj.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>

#include "formats/flowrows.h"
#include "markup/screenfiles/filenotice.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

constexpr std::size_t kMaxScriptFields = 6;
constexpr int kLabelCount = 16;
constexpr int kGoalCount = 16;

const std::string& Marker() {
  static const std::string marker = platform::text::Sjis(";目標＆ｶﾃｺﾞﾘｰ");
  return marker;
}

// Whether a row's word may carry a mark (a "T" after 8 characters, STARTD, ENDD) or be END: only a
// word of more than 8 bytes that begins with D, or one of STARTD, ENDD and END in either case. Most
// words are passed by their first byte and size.
inline bool MayBeMarkedWord(std::string_view word) {
  const std::size_t size = word.size();
  // Sizes 3, 4, 6 and above 8 only: the usual name of 8 bytes needs no look at its bytes.
  if (size <= 8 && ((0x58u >> size) & 1u) == 0) return false;
  const char folded = static_cast<char>(word[0] | 0x20);
  return folded == 'd' ? size > 8 : folded == 's' ? size == 6 : folded == 'e' && (size == 3 || size == 4);
}

bool IsCommentLine(std::string_view line) { return !line.empty() && line[0] == ';'; }

// The word of a row may carry the screen's "T" mark or the title/ending page mark: a row of the
// main line has it in its second field, a condition row (which opens with a TAB) in its third, the
// name of the arm's item. Titles and explanations are never touched. Returns the size the word
// keeps; END on the main line is told in `end_seen`.
std::size_t MarkedWordSize(bool condition_row, std::string_view whole, bool& end_seen) {
  if (!MayBeMarkedWord(whole)) return whole.size();
  std::string_view field = whole;
  // More than 8 characters takes more than 8 bytes: most words are not counted at all.
  if ((field[0] == 'd' || field[0] == 'D') && field.size() > 8 && CountChars(field) > 8) {
    const std::string ninth = GetCharAt(field, 8);
    if (ninth == "t" || ninth == "T") field = field.substr(0, MidChars(field, 0, 8).size());
  } else if (IsWordNoCase(field, "STARTD") || IsWordNoCase(field, "ENDD")) {
    field.remove_suffix(1);
  }
  if (!condition_row && IsWordNoCase(field, "END")) end_seen = true;
  return field.size();
}

// The script's rows from line `i` on that the table takes in one go (FlowRowTable::AddScanRows),
// with their marked words cut and each one's arm flags (kFlowArmRow: it opens with a TAB; with
// kFlowArmMayHoldSemicolon too when a byte of its line is a ";") appended to `arm_rows`. Returns
// the line it stopped at. A function of its own, so that the loop over the
// rows keeps what it needs in registers.
[[gnu::noinline]] std::size_t TakeScriptRows(FlowRowTable& table, const FlowLineScan& lines, std::size_t i,
                                             std::size_t n, std::vector<char>& arm_rows, bool& end_seen) {
  // Each row's flags are written in place (at the row's number): room for one per line is made before
  // the lines are taken, and what was not written is cut off after.
  arm_rows.resize(table.size() + (n - i));
  char* const arm = arm_rows.data();
  const char* const base = table.Base().data();
  i = table.AddScanRows(lines, i, n, kMaxScriptFields,
                        [&](std::size_t row, bool condition_row, bool holds_semicolon, const std::uint32_t* begins,
                            std::uint32_t* ends, std::size_t count) {
                          const char flags = holds_semicolon ? kFlowArmRow | kFlowArmMayHoldSemicolon : kFlowArmRow;
                          arm[row] = condition_row ? flags : 0;
                          const std::size_t word = 1 + static_cast<std::size_t>(condition_row);
                          if (word < count) {
                            const std::uint32_t begin = begins[word];
                            const std::string_view whole(base + begin, ends[word] - begin);
                            // Asked here as well, so that the usual word costs no call.
                            if (MayBeMarkedWord(whole)) [[unlikely]] {
                              ends[word] =
                                  begin + static_cast<std::uint32_t>(MarkedWordSize(condition_row, whole, end_seen));
                            }
                          }
                        });
  arm_rows.resize(table.size());
  return i;
}

// The file's texts are single lines of the row format.
StringList SafeTexts(const StringList& texts) {
  StringList out;
  out.reserve(texts.size());
  for (const std::string& t : texts) out.push_back(RowSafeText(t));
  return out;
}

GOAL_INFO SafeGoal(const GOAL_INFO& g) {
  return GOAL_INFO{RowSafeText(g.text), RowSafeText(g.bracket1), RowSafeText(g.bracket2), RowSafeText(g.bracket3),
                   RowSafeText(g.prefix)};
}

// A key made of a letter and a number (G1, G01, ...): the number, or -1 when the key is not one.
int KeyedNumber(const std::string& key, char letter) {
  if (key.size() < 2 || (key[0] != letter && key[0] != letter + ('a' - 'A'))) return -1;
  for (std::size_t i = 1; i < key.size(); ++i) {
    if (key[i] < '0' || key[i] > '9') return -1;
  }
  int value = 0;
  return ParseRowInt(std::string_view(key).substr(1), value) ? value : -1;
}

// For keys "<letter><number>" with number 1..count: the value of the first row of each number that
// has a second field.
StringList KeyedValues(const FlowRowList& rows, char letter, int count) {
  StringList values(static_cast<std::size_t>(count));
  std::vector<bool> seen(static_cast<std::size_t>(count), false);
  for (const FlowRow& row : rows) {
    if (row.size() < 2) continue;
    const int n = KeyedNumber(row[0], letter);
    if (n < 1 || n > count || seen[static_cast<std::size_t>(n - 1)]) continue;
    seen[static_cast<std::size_t>(n - 1)] = true;
    values[static_cast<std::size_t>(n - 1)] = row[1];
  }
  return values;
}

// A row keyed by the letter and the 1-based number ("%c%02d") for every text that is not empty.
void AppendKeyedRows(FlowRowList& rows, char letter, const StringList& texts) {
  char key[32];
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].empty()) continue;
    std::snprintf(key, sizeof key, "%c%02zu", letter, i + 1);
    rows.push_back({key, texts[i]});
  }
}

}  // namespace

DFlwObjC::DFlwObjC() : env_(&ProgramFlowCourseEnv()) { Reset(); }

DFlwObjC::~DFlwObjC() = default;

void DFlwObjC::SetCourseEnv(FlowCourseEnv* env) { env_ = env != nullptr ? env : &ProgramFlowCourseEnv(); }

void DFlwObjC::Reset() {
  line_man_ = std::make_unique<DFlowLineManC>(this);
  item_man_ = std::make_unique<DFlowDataManC>(this);
  read_model_ = FlowReadModel();
  editor_model_pending_ = false;
  managers_handed_out_ = false;
  title_.clear();
  entry_text_.clear();
  exit_text_.clear();
  method_ = 0;
  goals_.clear();
  categories_.clear();
  codes_.clear();
  a_labels_.clear();
  b_labels_.clear();
  header_rows_.clear();
  ForgetScriptRows();
  arm_rows_.clear();
  label_rows_.clear();
  repetition_mode_ = kRepeatNone;
  repetition_count_ = kRepeatNoCount;
}

const FlowRowList& DFlwObjC::ScriptRows() const {
  if (!script_rows_made_) {
    script_rows_.clear();
    script_rows_.reserve(script_.size());
    for (std::size_t r = 0; r < script_.size(); ++r) script_rows_.push_back(script_.Row(r));
    script_rows_made_ = true;
  }
  return script_rows_;
}

void DFlwObjC::ForgetScriptRows() {
  script_.clear();
  script_rows_.clear();
  script_rows_made_ = false;
}

void DFlwObjC::GetManagers(DFlowLineManC** lines, DFlowDataManC** items) const {
  HandOutManagers();
  if (lines != nullptr) *lines = line_man_.get();
  if (items != nullptr) *items = item_man_.get();
}

// ---- Values ---------------------------------------------------------------------------------------

void DFlwObjC::SetTitle(std::string_view title) {
  std::string safe = RowSafeText(title);
  if (safe == title_) return;
  title_ = std::move(safe);
  SetModified();
}

void DFlwObjC::SetMethod(int method) {
  if (method == method_) return;
  method_ = method;
  SetModified();
}

void DFlwObjC::SetEntryText(std::string_view text) {
  std::string safe = RowSafeText(text);
  if (safe == entry_text_) return;
  entry_text_ = std::move(safe);
  SetModified();
}

void DFlwObjC::SetExitText(std::string_view text) {
  std::string safe = RowSafeText(text);
  if (safe == exit_text_) return;
  exit_text_ = std::move(safe);
  SetModified();
}

void DFlwObjC::SetRepetition(std::uint16_t mode, std::uint16_t count) {
  if (mode == repetition_mode_ && count == repetition_count_) return;
  repetition_mode_ = mode;
  repetition_count_ = count;
  SetModified();
}

void DFlwObjC::GetGoals(GoalList& goals, StringList& categories) const {
  goals = goals_;
  categories = categories_;
}

void DFlwObjC::SetGoals(const GoalList& goals, const StringList& categories) {
  goals_.clear();
  for (const GOAL_INFO& g : goals) goals_.push_back(SafeGoal(g));
  categories_ = SafeTexts(categories);
  SetModified();
}

void DFlwObjC::SetVariablePurposes(const DataUnitList& list) {
  // Unchanged only when every pair is found in the old list by name with the same purpose.
  bool same = list.size() == purposes_.size();
  for (std::size_t i = 0; same && i < list.size(); ++i) {
    auto it = std::find_if(purposes_.begin(), purposes_.end(),
                           [&](const DATA_UNIT& old) { return old.name == list[i].name; });
    same = it != purposes_.end() && it->value == list[i].value;
  }
  purposes_.clear();
  for (const DATA_UNIT& pair : list) purposes_.push_back(DATA_UNIT{RowSafeText(pair.name), RowSafeText(pair.value)});
  if (!same) SetModified();
}

void DFlwObjC::SetCurriculumCodes(const StringList& codes) {
  codes_ = SafeTexts(codes);
  SetModified();
}

void DFlwObjC::GetLabelLists(StringList& a_labels, StringList& b_labels) const {
  a_labels = a_labels_;
  b_labels = b_labels_;
  a_labels.resize(kLabelCount);
  b_labels.resize(kLabelCount);
}

void DFlwObjC::SetLabelLists(const StringList& a_labels, const StringList& b_labels) {
  a_labels_ = SafeTexts(a_labels);
  b_labels_ = SafeTexts(b_labels);
  a_labels_.resize(kLabelCount);
  b_labels_.resize(kLabelCount);
  SetModified();
}

void DFlwObjC::GetReferencedNames(StringList& out) const {
  out.clear();
  // A caller that only lists names leaves a fresh read's model as it is.
  if (const FlowReadModel* read = ReadModel()) {
    for (std::size_t x = 0; x < read->ItemCount(); ++x) {
      const FlowReadModel::Item& item = read->ItemAt(x);
      if (item.kind == kFlowScreen || item.kind == kFlowSubFlow || item.kind == kFlowCourse) {
        out.emplace_back(read->View(item.name));
      }
    }
    return;
  }
  FlowIdList ids;
  DataMan().GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const DDSuperC* item = DataMan().GetItem(id);
    const int kind = item->GetKind();
    if (kind == kFlowScreen || kind == kFlowSubFlow || kind == kFlowCourse) out.push_back(item->GetName());
  }
}

// ---- Writing --------------------------------------------------------------------------------------

void DFlwObjC::RebuildHeaderRows() {
  header_rows_.clear();
  char key[32];
  header_rows_.push_back({"YELVO", std::to_string(codes_.size())});
  for (std::size_t i = 0; i < codes_.size(); ++i) {
    std::snprintf(key, sizeof key, "CODE%zu", i + 1);
    header_rows_.push_back({key, codes_[i]});
  }
  header_rows_.push_back({"METHOD", std::to_string(method_)});
  for (std::size_t i = 0; i < goals_.size(); ++i) {
    if (goals_[i].IsEmpty()) continue;
    std::snprintf(key, sizeof key, "G%02zu", i + 1);
    header_rows_.push_back({key, FormatGoalRow(&goals_[i])});
  }
  AppendKeyedRows(header_rows_, 'C', categories_);
}

void DFlwObjC::RebuildPurposeLines() {
  purpose_lines_.clear();
  for (const DATA_UNIT& pair : purposes_) {
    if (!pair.name.empty() && !pair.value.empty()) purpose_lines_.push_back(pair.name + "," + pair.value);
  }
}

void DFlwObjC::RebuildLabelRows() {
  label_rows_.clear();
  AppendKeyedRows(label_rows_, 'A', a_labels_);
  AppendKeyedRows(label_rows_, 'B', b_labels_);
}

void DFlwObjC::AppendFileText(std::string& out, bool crlf) {
  RebuildHeaderRows();
  BuildScript();
  saved_title_ = title_;
  RebuildPurposeLines();
  RebuildLabelRows();

  AppendTextLine(out, Marker(), crlf);
  for (const FlowRow& row : header_rows_) AppendRowLine(out, row, kMaxScriptFields, crlf);
  AppendTextLine(out, ";" + saved_title_, crlf);
  if (repetition_mode_ == kRepeatRandom) {
    std::string line = "random";
    if ((repetition_count_ & 0x8000) == 0) {
      const int count = std::clamp(repetition_count_ & 0xFF, 1, 200);
      line += "\t" + std::to_string(count);
    }
    AppendTextLine(out, line, crlf);
  } else if (repetition_mode_ == kRepeatBackPermit) {
    AppendTextLine(out, "backPermit", crlf);
  }
  for (std::size_t r = 0; r < script_.size(); ++r) AppendRowLine(out, script_, r, kMaxScriptFields, crlf);
  // Right after the title a comment line would be skipped by the reader, which would then take the
  // purposes for the script: an empty script is written as one empty line.
  if (script_.empty() && repetition_mode_ != kRepeatRandom && repetition_mode_ != kRepeatBackPermit) {
    AppendTextLine(out, "", crlf);
  }
  AppendTextLine(out, ";", crlf);
  for (const std::string& line : purpose_lines_) AppendTextLine(out, line, crlf);
  AppendTextLine(out, ";", crlf);
  for (const FlowRow& row : label_rows_) AppendRowLine(out, row, row.size(), crlf);
}

std::string DFlwObjC::BuildFileText() {
  std::string text;
  text.reserve(file_size_hint_ + 256);
  AppendFileText(text, false);
  return text;
}

bool DFlwObjC::Save() {
  // The file's bytes as a text file is written (CR LF line ends), built in one buffer.
  std::string bytes;
  bytes.reserve(file_size_hint_ + file_size_hint_ / 16 + 256);
  AppendFileText(bytes, true);
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  // A new file through a temporary file renamed over the old one.
  if (!platform::fs::SaveFileAtomically(path, bytes)) return false;
  file_size_hint_ = bytes.size();
  if (!jump_targets_.empty()) env_->NoteLinkedCourses(jump_targets_);
  ClearModified();

  platform::fs::FileInfo info;
  if (platform::fs::GetFileInfo(path, info) && info.size > kFlowFileWarnSize) {
    ShowFileNotice(platform::text::Sjis("一つの画面群データが大きいので教材が正しく動作しません。\n"
                                        "この画面群を複数に分割するなど工夫して下さい。"),
                   platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  }
  return true;
}

// ---- Reading --------------------------------------------------------------------------------------

bool DFlwObjC::Load() {
  ClearModified();
  load_result_ = FlowLoadResult{};
  const std::string path = GetFileName(true);
  if (path.empty()) {
    load_result_.status = FlowLoadStatus::kNoPath;
    return false;
  }
  // The bytes stay as the script's and the items' texts: read into memory that is not zero-filled
  // first, as a std::string's would be.
  platform::fs::SharedFileBytes bytes;
  if (!platform::fs::ReadFileShared(path, bytes)) {
    load_result_.status = FlowLoadStatus::kCannotRead;
    return false;
  }
  file_size_hint_ = bytes.size;
  // The script is most of a file: its rows keep the bytes read and refer to them, not a copy.
  ForgetScriptRows();
  script_.Adopt(std::move(bytes.data), bytes.size);
  ReadAdoptedText(true);
  return true;
}

void DFlwObjC::LoadFromText(std::string_view text) {
  ClearModified();
  load_result_ = FlowLoadResult{};
  file_size_hint_ = text.size();
  ForgetScriptRows();
  script_.Adopt(std::string(text));
  ReadAdoptedText(false);
}

void DFlwObjC::ReadAdoptedText(bool file_bytes) {
  // The scan is needed only while the rows are read; its memory is kept for the thread's next
  // read, so that reading a large file does not touch fresh pages for its places each time. A read
  // within a read (none is made today) would scan into one of its own.
  thread_local FlowLineScan kept_scan;
  thread_local bool kept_scan_busy = false;
  FlowLineScan own_scan;
  const bool use_kept = !kept_scan_busy;
  FlowLineScan& scan = use_kept ? kept_scan : own_scan;
  struct Release {
    bool release;
    ~Release() {
      if (release) kept_scan_busy = false;
    }
  } release{use_kept};
  kept_scan_busy = true;
  ScanFlowLines(script_.Base(), file_bytes, scan);
  script_.SetAdoptedFieldsRowSafe(scan.RowSafe());
  // The rows take the scan's fields over: room for a few of their own (rows the reader makes).
  script_.reserve(256, 64, scan.size() + 1);
  ReadLines(scan);
}

void DFlwObjC::ReadLines(FlowLineScan& lines) {
  load_result_.lines = lines.size();
  ParseLines(lines);
  TakeHeaderValues();
  BuildReadModel();
  SetTitle(saved_title_);

  purposes_.clear();
  for (const std::string& line : purpose_lines_) {
    const std::string trimmed = TrimWhite(line);
    std::size_t comma = std::string::npos;
    for (std::size_t i = 0; i < trimmed.size(); i += static_cast<std::size_t>(CharSizeAt(trimmed, i))) {
      if (trimmed[i] == ',') {
        comma = i;
        break;
      }
    }
    if (comma == std::string::npos) continue;
    DATA_UNIT pair{trimmed.substr(0, comma), trimmed.substr(comma + 1)};
    if (!pair.name.empty() && !pair.value.empty()) purposes_.push_back(std::move(pair));
  }
  TakeLabels();

  if (load_result_.repaired) {
    SetModified();
  } else {
    ClearModified();
  }
}

void DFlwObjC::ParseLines(FlowLineScan& lines) {
  header_rows_.clear();
  script_.ClearRows();  // the rows to come refer to the bytes read
  // The script's rows refer to the scan's fields, which the rows take over at the end rather than
  // a copy of each row's places; rows that fail halfway are dropped.
  script_.BorrowScanFields(lines);
  struct Borrowing {
    FlowRowTable& rows;
    bool taken = false;
    ~Borrowing() {
      if (!taken) rows.ClearRows();
    }
  } borrowing{script_};
  script_rows_.clear();
  script_rows_made_ = false;
  arm_rows_.clear();
  saved_title_.clear();
  purpose_lines_.clear();
  label_rows_.clear();
  repetition_mode_ = kRepeatNone;
  repetition_count_ = kRepeatNoCount;
  bool marker_seen = false;
  std::vector<std::string_view> fields;

  const std::size_t n = lines.size();
  std::size_t i = 0;
  while (i < n) {
    const std::string_view line = lines.Line(i);
    if (IsCommentLine(line)) {
      if (!marker_seen) {
        marker_seen = line == Marker();
        ++i;
        continue;
      }
      // The title line opens the script block.
      saved_title_ = line.substr(1);
      std::string_view last_read = lines.Line(i);
      ++i;
      while (i < n && IsCommentLine(lines.Line(i))) last_read = lines.Line(i++);
      if (i < n) {
        lines.Fields(i, kMaxScriptFields, true, fields);
        if (!fields.empty() && fields[0] == "random") {
          repetition_mode_ = kRepeatRandom;
          if (fields.size() > 1) repetition_count_ = static_cast<std::uint16_t>(std::clamp(LeadingInt(fields[1]), 1, 200));
          last_read = lines.Line(i++);
        } else if (!fields.empty() && fields[0] == "backPermit") {
          repetition_mode_ = kRepeatBackPermit;
          last_read = lines.Line(i++);
        }
      }
      bool end_seen = false;
      const std::size_t block_start = script_.size();
      const std::size_t block_first_line = i;
      while (i < n) {
        // Most lines are rows of the bytes read, taken in one go; a line that is a copy of its own
        // (or of a scan of other bytes) is taken alone.
        i = TakeScriptRows(script_, lines, i, n, arm_rows_, end_seen);
        if (i >= n || IsCommentLine(lines.Line(i))) break;
        const std::string_view row_line = lines.Line(i);
        const FlowLineScan::FieldRun row = lines.Fields(i, kMaxScriptFields, true);
        if (row.count == 0) {
          ++i;
          continue;
        }
        script_.AddRow(lines, i++, row);
        const bool condition_row = row_line[0] == '\t';
        const std::size_t word = condition_row ? 2 : 1;
        if (word < row.count) {
          const std::string_view whole = lines.Field(row.first + word);
          const std::size_t keep = MarkedWordSize(condition_row, whole, end_seen);
          if (keep != whole.size()) script_.ShortenLastRowField(word, keep);
        }
        arm_rows_.push_back(condition_row ? kFlowArmRow | kFlowArmMayHoldSemicolon : 0);
      }
      if (i > block_first_line) last_read = lines.Line(i - 1);
      if (i < n) last_read = lines.Line(i++);  // the comment line that ends the block
      if (!end_seen) {
        int number = 0;
        if (script_.size() > block_start) {
          const long long next = static_cast<long long>(LeadingInt(script_.Field(script_.size() - 1, 0))) + 1;
          number = static_cast<int>(std::min<long long>(next, INT32_MAX));
        }
        if (number == 0) number = static_cast<int>(script_.size() - block_start);
        script_.AddRow({FormatRowNumber(number), "End", "", "", "", ""});
        arm_rows_.push_back(0);
        load_result_.repaired = true;
      }
      marker_seen = last_read == Marker();
      continue;
    }
    ++i;
    if (line.empty()) continue;
    if (line.size() > 4 && (line[0] == 'D' || line[0] == 'F' || line[0] == 'I' || line[0] == 'U') &&
        line[1] >= '0' && line[1] <= '9' && line[2] >= '0' && line[2] <= '9' && line[3] == ',') {
      purpose_lines_.emplace_back(line);
      continue;
    }
    lines.Fields(i - 1, 2, false, fields);
    if (fields.empty()) continue;
    FlowRow row(fields.begin(), fields.end());
    if (row.size() > 1 && row[1][0] == ';') row[1].clear();
    const std::string& key = row[0];
    const bool label = key.size() == 3 && (key[0] == 'A' || key[0] == 'B') && key[1] >= '0' && key[1] <= '9' &&
                       key[2] >= '0' && key[2] <= '9';
    (label ? label_rows_ : header_rows_).push_back(std::move(row));
  }
  script_.TakeScanFields();
  borrowing.taken = true;
}

void DFlwObjC::TakeHeaderValues() {
  // The first row of each key (ignoring case) that has a second field.
  std::unordered_map<std::string, std::string> values;
  for (const FlowRow& row : header_rows_) {
    if (row.size() >= 2) values.emplace(ToUpperMb(row[0]), row[1]);
  }
  auto lookup = [&values](const std::string& key) {
    auto it = values.find(key);
    return it == values.end() ? std::string() : it->second;
  };

  int code_count = 0;
  if (!ParseRowInt(lookup("YELVO"), code_count)) code_count = 0;
  codes_.clear();
  if (code_count > 0) {
    // Only the rows present can name a code, so the count taken from the file costs nothing more.
    std::map<int, std::string> found;
    for (const FlowRow& row : header_rows_) {
      if (row.size() < 2) continue;
      const std::string key = ToUpperMb(row[0]);
      if (key.size() <= 4 || key.compare(0, 4, "CODE") != 0) continue;
      int n = 0;
      if (!ParseRowInt(key.substr(4), n) || n < 1 || n > code_count || std::to_string(n) != key.substr(4)) continue;
      found.emplace(n, row[1]);
    }
    for (const auto& [n, code] : found) {
      if (!code.empty()) codes_.push_back(code);
    }
  }
  if (!ParseRowInt(lookup("METHOD"), method_)) method_ = 0;

  goals_.assign(kGoalCount, GOAL_INFO{});
  const StringList goal_values = KeyedValues(header_rows_, 'G', kGoalCount);
  char key[24];
  for (int i = 0; i < kGoalCount; ++i) {
    const std::string& value = goal_values[static_cast<std::size_t>(i)];
    if (value.empty()) continue;
    std::snprintf(key, sizeof key, "G%02d\t", i + 1);
    GOAL_INFO goal = ParseGoalRow(key + value);
    if (!goal.IsEmpty()) goals_[static_cast<std::size_t>(i)] = std::move(goal);
  }
  categories_ = KeyedValues(header_rows_, 'C', kGoalCount);
}

void DFlwObjC::TakeLabels() {
  a_labels_ = KeyedValues(label_rows_, 'A', kLabelCount);
  b_labels_ = KeyedValues(label_rows_, 'B', kLabelCount);
}
