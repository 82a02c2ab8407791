/*
 * Keeps the data behind a flow's parts: the ids, names and return lines of an item, and the
 * condition list of a branching one. Text enters a condition through RowSafeText, which takes out
 * whatever would break a row, so a search by expression compares cleaned text. Condition setters
 * ignore an index outside the list, and searches answer -1 when nothing fits. Each Copy runs the
 * base copy first and then takes over what the source's kind offers. RemapIds rewrites line ids
 * from a map of old and new ones, dropping return lines the map lacks.
 */
#include "flow/flowitem.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/strutil.h"

namespace {

// These must be the bytes marked 1 in RowBytes, and all below 0x20. RowSafeText looks for them
// through HasControlByte and the table first, and comes here only when it has to rebuild the text.
bool BreaksRow(unsigned char c) { return c == '\t' || c == '\r' || c == '\n' || c == 0x1A; }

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

namespace {

// How RowSafeText sees a byte: 1 breaks a row, 2 a lead byte, 0 anything else.
struct RowBytes {
  unsigned char of[256] = {};
  constexpr RowBytes() {
    for (unsigned c = 0x81; c <= 0x9F; ++c) of[c] = 2;
    for (unsigned c = 0xE0; c <= 0xFC; ++c) of[c] = 2;
    for (unsigned char c : {'\t', '\r', '\n', '\x1A'}) of[c] = 1;
  }
};
constexpr RowBytes kRowBytes;

// Whether a byte below 0x20 is among the bytes, eight bytes at a time: in a word less 0x20 from
// each byte, such a byte and only such a byte lends its high bit.
bool HasControlByte(std::string_view text) {
  // The byte 0x0A less 0x20 gives 0xEA, whose high bit is set, and it counts. 0xE0 less 0x20 gives
  // 0xC0, also with the high bit, but ~x masks it out because 0xE0 had that bit already. Byte
  // order does not matter, as the question is just whether some bit is left.
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighs = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x;
    std::memcpy(&x, text.data() + i, 8);
    if (((x - kOnes * 0x20) & ~x & kHighs) != 0) return true;
  }
  for (; i < text.size(); ++i) {
    if (static_cast<unsigned char>(text[i]) < 0x20) return true;
  }
  return false;
}

}  // namespace

std::string RowSafeText(std::string_view text) {
  // Most texts are safe as they stand: no byte that breaks a row (then no lead byte is followed
  // by one), and no lead byte without its trail at the end. A byte that is no lead byte always
  // ends a character, so the run of lead bytes at the end tells whether its last one starts one.
  const std::size_t n = text.size();
  // Every byte that breaks a row is a control byte: most texts have none.
  unsigned char breakers = 0;
  if (HasControlByte(text)) {
    // Masking with 1 leaves lead bytes (2) out. A control byte that breaks no row, such as 0x01,
    // gets this far but leaves breakers at 0.
    for (std::size_t i = 0; i < n; ++i) breakers |= kRowBytes.of[static_cast<unsigned char>(text[i])] & 1u;
  }
  if (breakers == 0) {
    std::size_t q = n;
    while (q > 0 && kRowBytes.of[static_cast<unsigned char>(text[q - 1])] == 2) --q;
    // Lead bytes at the end pair up from the left, since a trail byte may have a lead byte's
    // value. A run of two is one whole character and the text is returned as it is; in a run of
    // three the last has no trail, so the text is rebuilt without it.
    if ((n - q) % 2 == 0) return std::string(text);
  }
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (CharSizeAt(text, i) == 2) {
      // A two-byte character goes in whole or not at all: it is dropped when its trail is missing
      // or breaks a row, since half a character would swallow the byte after it.
      if (i + 1 < text.size() && !BreaksRow(static_cast<unsigned char>(text[i + 1]))) out.append(text.substr(i, 2));
      i += 2;
      continue;
    }
    if (!BreaksRow(c)) out.push_back(static_cast<char>(c));
    ++i;
  }
  return out;
}

// The first pair with the id wins. On false `to` keeps its value, so callers must test the result.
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
  FlowIdList kept;
  kept.reserve(return_lines_.size());
  for (std::uint32_t line : return_lines_) {
    if (MapId(map, line, mapped)) kept.push_back(mapped);
  }
  return_lines_ = std::move(kept);
  return static_cast<int>(return_lines_.size());
}

void DDSuperC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  // Counts a change of identity, so copying from an item with the same id leaves the counter
  // alone. The counter itself is not copied.
  if (id_ != other.id_) ++id_changes_;
  id_ = other.id_;
  line_id_ = other.line_id_;
  name_ = other.name_;
  title_ = other.title_;
  return_lines_ = other.return_lines_;
}

// Answers 0 for an index outside the list, so a loop can stop on 0 without asking for the count.
std::uint32_t DDSuperC::GetReturnLineAt(int n) const {
  if (n < 0 || n >= static_cast<int>(return_lines_.size())) return 0;
  return return_lines_[static_cast<std::size_t>(n)];
}

void DDSuperC::AddReturnLine(std::uint32_t line) {
  if (!HasReturnLine(line)) return_lines_.push_back(line);
}

void DDSuperC::RemoveReturnLine(std::uint32_t line) {
  const int index = IndexOfReturnLine(line);
  if (index >= 0) return_lines_.erase(return_lines_.begin() + index);
}

int DDSuperC::IndexOfReturnLine(std::uint32_t line) const {
  auto it = std::find(return_lines_.begin(), return_lines_.end(), line);
  return it == return_lines_.end() ? -1 : static_cast<int>(it - return_lines_.begin());
}

void DDSuperC::TakeReturnLines(DDSuperC& other) {
  // Without this test an item given itself would clear its own return lines below.
  if (&other == this) return;
  for (std::uint32_t line : other.return_lines_) AddReturnLine(line);
  other.return_lines_.clear();
}

// ---- DDTermC ----------------------------------------------------------------------------------

void DDTermC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  DDSuperC::Copy(other);
  const int kind = other.GetKind();
  // Another kind of source leaves the flag as it was, so it holds no kind but start or end from a
  // copy.
  if (kind == kFlowStart || kind == kFlowEnd) end_flag_ = kind;
}

// ---- DDBranchC --------------------------------------------------------------------------------

void DDBranchC::Copy(const DDSuperC& other) {
  if (&other == this) return;
  DDSuperC::Copy(other);
  // A source that does not branch changes the base fields alone; the conditions already here stay.
  if (const DDBranchC* source = AsBranching(&other)) {
    branch_flag_ = source->branch_flag_;
    conditions_ = source->conditions_;
    branch_data_ = source->branch_data_;
  }
}

bool DDBranchC::GetCondition(int n, std::string* explanation, std::string* expression,
                             std::uint32_t* destination, std::string* execute) const {
  // An empty list reports 0xFFFFFFFF as destination, while a bad index into a filled list leaves
  // the outputs untouched. Both return false. A null output pointer is skipped.
  if (conditions_.empty()) {
    if (destination != nullptr) *destination = 0xFFFFFFFF;
    return false;
  }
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
  // The search uses the cleaned expression, as the stored ones were cleaned too; the raw text
  // could miss its own entry and add a second one.
  const int index = FindConditionByExpression(c.expression);
  if (index < 0) {
    conditions_.push_back(std::move(c));
    return;
  }
  BRANCH_CONDITION& found = conditions_[static_cast<std::size_t>(index)];
  // A condition found again keeps its destination, so the arm already hanging from it stays joined
  // and the argument counts for new conditions alone.
  found.explanation = std::move(c.explanation);
  found.execute = std::move(c.execute);
}

void DDBranchC::AddCondition(std::string_view expression, std::string_view explanation, std::string_view execute,
                             std::uint32_t destination) {
  conditions_.push_back(MakeCondition(expression, explanation, execute, destination));
}

// With three conditions, 0 to 2 insert before that one, -1 and 3 append, and 4 is refused.
bool DDBranchC::InsertCondition(int pos, const BRANCH_CONDITION& condition) {
  const int count = GetConditionCount();
  if (pos < -1 || pos > count) return false;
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

// Each destination comes once, in the order of its first condition; 0 is listed like any other
// value.
void DDBranchC::GetDestinations(FlowIdList& out) const {
  out.clear();
  for (const BRANCH_CONDITION& c : conditions_) {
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
  // The removal comes first, so `to` is the place in the finished list. Moving 0 to 2 in A, B, C
  // leaves B, C; 2 is then the count, so A is appended and the list reads B, C, A.
  conditions_.erase(conditions_.begin() + from);
  InsertCondition(to, c);
}
