/*
 * Edits a branch's conditions as a separate list of rows and later carries the difference over to
 * the branch. Load copies the conditions and tags each row with its index there; the edit methods
 * then touch only rows_ and removed_. Check and Normalise work on the finished rows, and Apply
 * uses the tags to delete, rewrite, add and reorder conditions. Apply therefore needs the same
 * copy that Load read, with its conditions unchanged in between. Most edits rest on one layout
 * rule: the row whose expression is exactly "Other" stands last, and AddCondition restores such a
 * row when it is not there.
 */
#include "learning/condtable.h"

#include <algorithm>

#include "flow/flowundo.h"
#include "platform/text/cp932.h"

namespace {

// Marks a row that has no destination yet; DeleteRow tests for it so that it never enters
// removed_.
constexpr std::uint32_t kAddedHere = 0xFFFFFFFF;
constexpr char kOther[] = "Other";

// The scanning loops below use this to step over both bytes of a cp932 character, because a trail
// byte can have the same value as an ASCII character such as "_".
bool IsLeadByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 0x81 && u <= 0x9F) || (u >= 0xE0 && u <= 0xFC);
}

}  // namespace

bool IsOtherCondition(const std::string& expression) { return EqualsNoCaseMb(expression, kOther); }

std::string ConditionCellText(const std::string& expression) {
  return IsOtherCondition(expression) ? "Z" : expression;
}

// The test for "Z" is exact, so "z" is accepted as ordinary text. Without a callback, "Other" is
// sent back for correction rather than dropped.
int CheckConditionText(const std::string& text, const std::function<bool()>& ask_drop) {
  if (text == "Z") return kConditionDropped;
  if (IsOtherCondition(text)) return ask_drop && ask_drop() ? kConditionDropped : kConditionCorrect;
  return kConditionAccepted;
}

std::string RemoveConditionBlanks(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A lead byte at the very end has no partner and is handled as a single character.
    if (IsLeadByte(c) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
      continue;
    }
    if (c != ' ') {
      out += c;
      continue;
    }
    // The left neighbour is read from the output and the right one from the input. In "'  '" the
    // first blank is followed by a blank and goes; the second then stands between the quotes and
    // stays.
    const bool after_quote = !out.empty() && out.back() == '\'';
    const bool before_quote = i + 1 < text.size() && text[i + 1] == '\'';
    if (after_quote && before_quote) out += c;
  }
  return out;
}

std::string WidenBlanks(const std::string& text) {
  const std::string wide = platform::text::Sjis("　");
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLeadByte(c) && i + 1 < text.size()) {
      out += c;
      out += text[++i];
    } else {
      out += c == ' ' ? wide : std::string(1, c);
    }
  }
  return out;
}

std::string CopyConditionName(const std::string& expression, const std::vector<CONDITION_ROW>& rows) {
  if (expression.empty()) return {};
  // Where each character starts, so that a trail byte is never taken for "_" or a digit.
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < expression.size(); ++i) {
    starts.push_back(i);
    if (IsLeadByte(expression[i]) && i + 1 < expression.size()) ++i;
  }
  std::string base = expression;
  std::size_t k = starts.size();
  // Tells whether character n takes one byte; the last character has no following start, so its
  // length is measured to the end of the string.
  auto single = [&](std::size_t n) { return n + 1 == starts.size() ? expression.size() - starts[n] == 1
                                                                     : starts[n + 1] - starts[n] == 1; };
  while (k > 0 && single(k - 1) && expression[starts[k - 1]] >= '0' && expression[starts[k - 1]] <= '9') --k;
  // "A_12" gives base "A". With "_3" the underscore is the first character, so k is 1 and the
  // whole text stays the base, giving "_3_1".
  if (k > 1 && single(k - 1) && expression[starts[k - 1]] == '_') base = expression.substr(0, starts[k - 1]);
  // With rows "A", "A_1" and "Other", copying "A" gives "A_2". The search fails only when every
  // row already holds one of the candidates.
  for (std::size_t n = 1; n <= rows.size(); ++n) {
    const std::string candidate = base + "_" + std::to_string(n);
    const bool taken = std::any_of(rows.begin(), rows.end(),
                                   [&](const CONDITION_ROW& row) { return row.expression == candidate; });
    if (!taken) return candidate;
  }
  return {};
}

void ConditionTableC::Load(const DDBranchC& copy) {
  rows_.clear();
  removed_.clear();
  for (int i = 0; i < copy.GetConditionCount(); ++i) {
    CONDITION_ROW row;
    copy.GetCondition(i, &row.explanation, &row.expression, &row.destination, &row.execute);
    // This index is what ties the row to its condition when Apply runs.
    row.loaded = i;
    rows_.push_back(std::move(row));
  }
}

bool ConditionTableC::OtherInPlace() const {
  // Takes the first exact "Other", so one further up makes the test fail even if the last row is
  // "Other" too. An empty table also fails.
  auto first = std::find_if(rows_.begin(), rows_.end(), [](const CONDITION_ROW& r) { return r.expression == kOther; });
  return first != rows_.end() && first + 1 == rows_.end();
}

void ConditionTableC::AddCondition(int position, const std::string& explanation, const std::string& expression,
                                   const std::string& execute) {
  const bool in_place = OtherInPlace();
  std::uint32_t destination = kAddedHere;
  if (!in_place) {
    // This must come before the append, or an empty table would end up with two otherwise rows.
    if (rows_.empty() && IsOtherCondition(expression)) return;
    rows_.push_back({kOther, platform::text::Sjis("その他"), "", kAddedHere, -1});
    destination = 0;
  }
  // Counted after the append: adding "A" to an empty table first makes "Other" row 0, so position
  // -1 becomes 0 and "A" lands above it.
  const int count = Count();
  if (position < 0) position = count - 1;  // the otherwise row is last now
  position = std::clamp(position, 0, count);
  rows_.insert(rows_.begin() + position, CONDITION_ROW{expression, explanation, execute, destination, -1});
}

void ConditionTableC::SetExpression(int row, const std::string& text) {
  if (row >= 0 && row < Count()) rows_[static_cast<std::size_t>(row)].expression = text;
}

void ConditionTableC::SetExplanation(int row, const std::string& text) {
  if (row >= 0 && row < Count()) rows_[static_cast<std::size_t>(row)].explanation = text;
}

void ConditionTableC::SetExecute(int row, const std::string& text) {
  if (row >= 0 && row < Count()) rows_[static_cast<std::size_t>(row)].execute = text;
}

int ConditionTableC::AddTyped(int column, const std::string& text, const std::function<bool()>& ask_drop) {
  switch (column) {
    case 0: {
      // A refused text leaves the table untouched, and the verdict goes back to the grid.
      const int verdict = CheckConditionText(text, ask_drop);
      if (verdict != kConditionAccepted) return verdict;
      AddCondition(-1, text, text, "");
      break;
    }
    case 1: AddCondition(-1, text, "", ""); break;
    case 2:
      if (branch_) AddCondition(-1, "", "", text);
      break;
    default: break;
  }
  return kConditionAccepted;
}

int ConditionTableC::MoveUp(int s) {
  // Both limits keep the last row fixed: with four rows, rows 1 and 2 can move up, and rows 0 and
  // 1 can move down.
  if (rows_.empty() || s < 1 || s > Count() - 2) return -1;
  std::swap(rows_[static_cast<std::size_t>(s)], rows_[static_cast<std::size_t>(s - 1)]);
  return s - 1;
}

int ConditionTableC::MoveDown(int s) {
  if (s < 0 || s > Count() - 3) return -1;
  std::swap(rows_[static_cast<std::size_t>(s)], rows_[static_cast<std::size_t>(s + 1)]);
  return s + 1;
}

int ConditionTableC::CopyRow(int s) {
  if (s < 0 || s > Count() - 2) return -1;
  // Taken by value because AddCondition inserts into rows_, which can invalidate references to its
  // elements.
  const CONDITION_ROW row = rows_[static_cast<std::size_t>(s)];
  const std::string name = CopyConditionName(row.expression, rows_);
  if (name.empty()) return -1;
  AddCondition(s + 1, row.explanation, name, branch_ ? row.execute : std::string());
  return s + 1;
}

bool ConditionTableC::CanDelete(int s) const { return !rows_.empty() && s >= 0 && s <= Count() - 2; }

int ConditionTableC::DeleteRow(int s) {
  if (!CanDelete(s)) return -1;
  auto list = [this](std::uint32_t destination) {
    if (destination != kAddedHere && std::find(removed_.begin(), removed_.end(), destination) == removed_.end()) {
      removed_.push_back(destination);
    }
  };
  list(rows_[static_cast<std::size_t>(s)].destination);
  rows_.erase(rows_.begin() + s);
  // Two rows with row 0 deleted leave only the last one, so its destination is listed as well and
  // the table becomes empty; the returned index then names no row.
  if (rows_.size() == 1) {
    list(rows_.front().destination);
    rows_.clear();
  }
  return s;
}

int ConditionTableC::AddPicked(const std::string& text) {
  AddCondition(-1, text, text == "Z" ? kOther : text, "");
  return std::max(Count() - 1, 0);
}

CONDITION_TABLE_CHECK ConditionTableC::Check() const {
  CONDITION_TABLE_CHECK check;
  for (int i = 0; i < Count(); ++i) {
    const std::string& expression = rows_[static_cast<std::size_t>(i)].expression;
    // Empty expressions are not duplicates of each other; the second pass reports them instead.
    if (expression.empty()) continue;
    for (int j = i + 1; j < Count(); ++j) {
      if (rows_[static_cast<std::size_t>(j)].expression != expression) continue;
      check.fault = kConditionDuplicate;
      check.row = i;
      check.text = ConditionCellText(expression);
      return check;
    }
  }
  // The screen dialog's last row is exempt. An empty table gives -1 here, and the loop does not
  // run.
  const int checked = branch_ ? Count() : Count() - 1;
  for (int i = 0; i < checked; ++i) {
    const CONDITION_ROW& row = rows_[static_cast<std::size_t>(i)];
    if (row.expression.empty()) return {kConditionNoExpression, 0, i, {}};
    if (row.explanation.empty()) return {kConditionNoExplanation, 1, i, {}};
  }
  return check;
}

void ConditionTableC::Normalise() {
  for (int i = 0; i < Count(); ++i) {
    CONDITION_ROW& row = rows_[static_cast<std::size_t>(i)];
    if (i + 1 < Count()) row.expression = RemoveConditionBlanks(row.expression);
    row.explanation = WidenBlanks(row.explanation);
  }
}

void ConditionTableC::Apply(DDBranchC& copy, FlowUndoRecorderI* undo) {
  // Going backwards keeps the indexes still to be visited valid. If condition 1 of 0, 1, 2 is
  // deleted, the row tagged 2 must become 1 to go on naming the same condition.
  for (int c = copy.GetConditionCount() - 1; c >= 0; --c) {
    const bool kept = std::any_of(rows_.begin(), rows_.end(), [c](const CONDITION_ROW& r) { return r.loaded == c; });
    if (kept) continue;
    if (undo) undo->RecordDeleteBranchCondition(copy, c);
    copy.DeleteCondition(c);
    for (CONDITION_ROW& r : rows_) {
      if (r.loaded > c) --r.loaded;
    }
  }
  // After step i, places 0 to i of the copy match the rows, so a loaded row not yet handled sits
  // at i or later. Texts are written and recorded for each loaded row, changed or not.
  for (int i = 0; i < Count(); ++i) {
    const CONDITION_ROW row = rows_[static_cast<std::size_t>(i)];
    if (row.loaded >= 0) {
      const int o = row.loaded;
      if (undo) undo->RecordChangeConditionExpression(copy, o, row.expression);
      copy.SetConditionExpression(o, row.expression);
      if (undo) undo->RecordChangeConditionExplain(copy, o, row.explanation);
      copy.SetConditionExplain(o, row.explanation);
      if (undo) undo->RecordChangeConditionExecute(copy, o, row.execute);
      copy.SetConditionExecute(o, row.execute);
      if (o != i) {
        if (undo) undo->RecordMoveBranchCondition(o, i);
        copy.MoveCondition(o, i);
        // Moving o up to i pushes the conditions between them down one place, so their tags grow
        // by one. Rows already handled may be shifted too, but their tags no longer pick a
        // condition.
        for (CONDITION_ROW& r : rows_) {
          if (r.loaded != -1 && r.loaded < o) ++r.loaded;
        }
      }
      continue;
    }
    // A new row is always a condition of its own, even when another row has the same expression
    // at this moment (a renamed row may still carry it until its own turn comes).
    copy.AddCondition(row.expression, row.explanation, row.execute, row.destination);
    if (undo) undo->RecordAddBranchCondition(copy, row.expression, row.explanation, row.execute, row.destination);
    const int n = copy.GetConditionCount();
    if (undo) undo->RecordMoveBranchCondition(n - 1, i);
    copy.MoveCondition(n - 1, i);
    // The new condition now stands before every loaded row still to come, so each of their tags
    // grows by one.
    for (CONDITION_ROW& r : rows_) {
      if (r.loaded != -1) ++r.loaded;
    }
  }
}
