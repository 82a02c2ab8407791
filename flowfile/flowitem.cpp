/*
 * Implements the editing, copying and id translation of flow items and their conditions. Copy runs
 * from the base class down and counts id changes in a static counter, by which an item manager
 * learns that its index is stale. When a flow is merged, RemapIds follows Copy, because the copied
 * line ids still belong to the other flow. Condition texts pass through RowSafeText whether they
 * come in whole or field by field.
 */
#include "flowfile/flowitem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/strutil.h"

namespace {

// The parameters start with the expression while the struct starts with the explanation, so the
// fields are set by name; three texts in the wrong order would still compile.
BRANCH_CONDITION MakeCondition(std::string_view expression, std::string_view explanation,
                               std::string_view execute, std::uint32_t destination) {
  BRANCH_CONDITION c;
  c.expression = RowSafeText(expression);
  c.explanation = RowSafeText(explanation);
  c.execute = RowSafeText(execute);
  c.destination = destination;
  return c;
}

}  // namespace

bool MapId(const LineIdMap& map, std::uint32_t from, std::uint32_t& to) {
  for (const auto& [old_id, new_id] : map) {
    if (old_id == from) {
      to = new_id;
      return true;
    }
  }
  return false;
}

// ---- DDSuperC ---------------------------------------------------------------------------------

int DDSuperC::RemapIds(const LineIdMap& map) {
  std::uint32_t mapped = 0;
  line_id_ = MapId(map, line_id_, mapped) ? mapped : 0;
  // Rewritten in place: the kept lines never outnumber the old ones.
  std::uint32_t* lines = return_lines_.Data();
  std::size_t kept = 0;
  for (std::size_t i = 0; i < return_lines_.size(); ++i) {
    if (MapId(map, lines[i], mapped)) lines[kept++] = mapped;
  }
  return_lines_.Truncate(kept);
  return static_cast<int>(kept);
}

void DDSuperC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  // Compared before the id is overwritten. Equal ids leave the count alone, which spares the
  // managers an index rebuild.
  if (id_ != other.id_) ++id_changes_;
  id_ = other.id_;
  line_id_ = other.line_id_;
  name_ = other.name_;
  title_ = other.title_;
  return_lines_ = other.return_lines_;
}

void DDSuperC::AddReturnLine(std::uint32_t line) {
  if (!HasReturnLine(line)) return_lines_.push_back(line);
}

void DDSuperC::RemoveReturnLine(std::uint32_t line) {
  const int index = IndexOfReturnLine(line);
  if (index >= 0) return_lines_.EraseAt(static_cast<std::size_t>(index));
}

int DDSuperC::IndexOfReturnLine(std::uint32_t line) const {
  auto it = std::find(return_lines_.begin(), return_lines_.end(), line);
  return it == return_lines_.end() ? -1 : static_cast<int>(it - return_lines_.begin());
}

void DDSuperC::TakeReturnLines(DDSuperC& other) {
  // Without this test an item given itself would add nothing and then clear its own list.
  if (&other == this) return;
  for (std::uint32_t line : other.return_lines_) AddReturnLine(line);
  other.return_lines_.clear();
}

// ---- DDTermC ----------------------------------------------------------------------------------

void DDTermC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  DDSuperC::Copy(other);
  const int kind = other.GetKind();
  // The flag doubles as the kind that GetKind returns, so taking another kind's code would turn
  // this item into something other than a start or end screen.
  if (kind == kFlowStart || kind == kFlowEnd) end_flag_ = kind;
}

// ---- DDBranchC --------------------------------------------------------------------------------

void DDBranchC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  DDSuperC::Copy(other);
  // A source without conditions leaves this item's own conditions and flags as they were. A screen
  // that copies a branch takes its branch flag but stays a screen, since its GetKind ignores the
  // flag.
  if (const DDBranchC* source = AsBranching(&other)) {
    branch_flag_ = source->branch_flag_;
    conditions_ = source->conditions_;
    branch_data_ = source->branch_data_;
  }
}

bool DDBranchC::GetCondition(int n, std::string* explanation, std::string* expression,
                             std::uint32_t* destination, std::string* execute) const {
  if (conditions_.empty()) {
    if (destination != nullptr) *destination = 0xFFFFFFFF;
    return false;
  }
  // A wrong index on a non-empty list leaves even the destination untouched, so callers must not
  // read it after false.
  if (n < 0 || n >= GetConditionCount()) return false;
  const BRANCH_CONDITION& c = conditions_[static_cast<std::size_t>(n)];
  if (explanation != nullptr) *explanation = c.explanation;
  if (expression != nullptr) *expression = c.expression;
  if (destination != nullptr) *destination = c.destination;
  if (execute != nullptr) *execute = c.execute;
  return true;
}

void DDBranchC::SetConditionExplain(int n, std::string_view text) {
  if (n >= 0 && n < GetConditionCount()) conditions_[static_cast<std::size_t>(n)].explanation = RowSafeText(text);
}

void DDBranchC::SetConditionExpression(int n, std::string_view text) {
  if (n >= 0 && n < GetConditionCount()) conditions_[static_cast<std::size_t>(n)].expression = RowSafeText(text);
}

void DDBranchC::SetConditionExecute(int n, std::string_view text) {
  if (n >= 0 && n < GetConditionCount()) conditions_[static_cast<std::size_t>(n)].execute = RowSafeText(text);
}

void DDBranchC::SetConditionDestination(int n, std::uint32_t line) {
  if (n >= 0 && n < GetConditionCount()) conditions_[static_cast<std::size_t>(n)].destination = line;
}

void DDBranchC::SetCondition(std::string_view expression, std::string_view explanation, std::string_view execute,
                             std::uint32_t destination) {
  BRANCH_CONDITION c = MakeCondition(expression, explanation, execute, destination);
  // Searches with the row-safe text, the form in which expressions are stored; the raw text could
  // miss its match and append a second arm.
  const int index = FindConditionByExpression(c.expression);
  if (index < 0) {
    conditions_.push_back(std::move(c));
    return;
  }
  BRANCH_CONDITION& found = conditions_[static_cast<std::size_t>(index)];
  found.explanation = std::move(c.explanation);
  found.execute = std::move(c.execute);
}

void DDBranchC::AddCondition(std::string_view expression, std::string_view explanation, std::string_view execute,
                             std::uint32_t destination) {
  conditions_.push_back(MakeCondition(expression, explanation, execute, destination));
}

bool DDBranchC::InsertCondition(int pos, const BRANCH_CONDITION& condition) {
  const int count = GetConditionCount();
  if (pos < -1 || pos > count) return false;
  // Built before the list changes, so `condition` may refer to an entry of this same list.
  BRANCH_CONDITION c =
      MakeCondition(condition.expression, condition.explanation, condition.execute, condition.destination);
  if (pos == -1 || pos == count) {
    conditions_.push_back(std::move(c));
  } else {
    conditions_.insert(conditions_.begin() + pos, std::move(c));
  }
  return true;
}

int DDBranchC::FindConditionByExpression(std::string_view expression) const {
  for (std::size_t i = 0; i < conditions_.size(); ++i) {
    if (conditions_[i].expression == expression) return static_cast<int>(i);
  }
  return -1;
}

int DDBranchC::FindConditionByDestination(std::uint32_t line) const {
  for (std::size_t i = 0; i < conditions_.size(); ++i) {
    if (conditions_[i].destination == line) return static_cast<int>(i);
  }
  return -1;
}

void DDBranchC::GetDestinations(FlowIdList& out) const {
  out.clear();
  for (const BRANCH_CONDITION& c : conditions_) {
    // Destinations 0, 5, 0, 7 give 0, 5, 7.
    if (std::find(out.begin(), out.end(), c.destination) == out.end()) out.push_back(c.destination);
  }
}

void DDBranchC::DeleteCondition(int n) {
  if (n >= 0 && n < GetConditionCount()) conditions_.erase(conditions_.begin() + n);
}

void DDBranchC::MoveCondition(int from, int to) {
  const int count = GetConditionCount();
  if (from < 0 || from >= count || to < 0 || to >= count || from == to) return;
  BRANCH_CONDITION c = std::move(conditions_[static_cast<std::size_t>(from)]);
  conditions_.erase(conditions_.begin() + from);
  // Moving 0 to 2 in A, B, C, D first leaves B, C, D and then gives B, C, A, D. The highest `to`
  // equals the shortened count, which InsertCondition takes as an append.
  InsertCondition(to, c);
}
