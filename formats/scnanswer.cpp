/*
 * Keeps a screen's answer columns in order, each owning its format and its list of expected
 * answers. Columns and expected answers enter as copies, so a caller's object can change or go
 * away afterwards without touching the list. Columns are held through pointers, so inserting or
 * moving them shifts their indexes but leaves the column objects where they are. Indexes are
 * checked before use, and a bad one leaves the list as it was, except that InsertCopy clamps it.
 */
#include "formats/scnanswer.h"

#include <algorithm>
#include <numeric>

// ---- FDScnExpAnssC ------------------------------------------------------------------------------

void FDScnExpAnssC::InsertAt(int index, const EXPANS_ITEM* item) {
  if (item == nullptr) return;
  const int count = GetCount();
  if (index == -1) index = count;
  if (index < 0 || index > count) return;
  items_.insert(items_.begin() + index, *item);
}

bool FDScnExpAnssC::GetAt(int index, EXPANS_ITEM* out) const {
  if (out == nullptr || index < 0 || index >= GetCount()) return false;
  *out = items_[static_cast<size_t>(index)];
  return true;
}

void FDScnExpAnssC::SetAt(int index, const EXPANS_ITEM& item) {
  if (index < 0 || index >= GetCount()) return;
  items_[static_cast<size_t>(index)] = item;
}

// ---- FDScnAnswerC -------------------------------------------------------------------------------

FDScnAnswerC::FDScnAnswerC() : expected_(std::make_unique<FDScnExpAnssC>()) {}

FDScnAnswerC::FDScnAnswerC(const FDScnAnswerC& other)
    : status_flag_(other.status_flag_),
      format_(other.format_),
      expected_(std::make_unique<FDScnExpAnssC>(*other.expected_)) {}

// The expected list is overwritten in place rather than replaced, so a pointer from
// GetExpectedList stays valid. The target keeps its own text list.
FDScnAnswerC& FDScnAnswerC::operator=(const FDScnAnswerC& other) {
  if (this != &other) {
    status_flag_ = other.status_flag_;
    format_ = other.format_;
    *expected_ = *other.expected_;
  }
  return *this;
}

void FDScnAnswerC::GetFormat(ANS_FORMAT* out) const {
  if (out != nullptr) *out = format_;
}

void FDScnAnswerC::SetFormat(const ANS_FORMAT* format) {
  if (format != nullptr) format_ = *format;
}

void FDScnAnswerC::SetExpectedList(const FDScnExpAnssC& list) {
  if (&list != expected_.get()) *expected_ = list;
}

void FDScnAnswerC::AddExpected(const EXPANS_ITEM& item) { expected_->InsertAt(-1, &item); }

// ---- FDScnAnssC ---------------------------------------------------------------------------------

FDScnAnssC::FDScnAnssC(const FDScnAnssC& other) { *this = other; }

// The copies are complete before the old columns are let go, so a failed allocation leaves this
// list unchanged. Pointers obtained from GetAt before the assignment are dangling after it.
FDScnAnssC& FDScnAnssC::operator=(const FDScnAnssC& other) {
  if (this == &other) return *this;
  std::vector<std::unique_ptr<FDScnAnswerC>> copies;
  copies.reserve(other.columns_.size());
  for (const auto& column : other.columns_) copies.push_back(std::make_unique<FDScnAnswerC>(*column));
  columns_ = std::move(copies);
  return *this;
}

FDScnAnswerC* FDScnAnssC::GetAt(int index) {
  if (index < 0 || index >= GetCount()) return nullptr;
  return columns_[static_cast<size_t>(index)].get();
}

const FDScnAnswerC* FDScnAnssC::GetAt(int index) const {
  if (index < 0 || index >= GetCount()) return nullptr;
  return columns_[static_cast<size_t>(index)].get();
}

void FDScnAnssC::AddCopy(const FDScnAnswerC* column) { InsertCopy(GetCount(), column); }

void FDScnAnssC::InsertCopy(int position, const FDScnAnswerC* column) {
  position = std::clamp(position, 0, GetCount());
  auto copy = column != nullptr ? std::make_unique<FDScnAnswerC>(*column) : std::make_unique<FDScnAnswerC>();
  columns_.insert(columns_.begin() + position, std::move(copy));
}

void FDScnAnssC::RemoveRange(int start, int count) {
  const int columns = GetCount();
  if (start < 0 || start >= columns || count <= 0) return;
  // Comparing with what is left avoids adding start and count, which could overflow: of 5 columns,
  // start 3 and count 10 remove 2.
  const int n = std::min(count, columns - start);
  columns_.erase(columns_.begin() + start, columns_.begin() + start + n);
}

void FDScnAnssC::MoveGroup(int from, int to, const std::vector<int>& group_sizes) {
  const int groups = static_cast<int>(group_sizes.size());
  if (from < 0 || from >= groups || to < 0 || to >= groups || from == to) return;
  // The sum is wider than int so that large sizes cannot wrap around to the column count. Negative
  // sizes are refused because {-1, 4} would add up to 3 columns and still give a range outside the
  // list.
  long long total = 0;
  for (int size : group_sizes) {
    if (size < 0) return;
    total += size;
  }
  if (total != GetCount()) return;

  const int start = std::accumulate(group_sizes.begin(), group_sizes.begin() + from, 0);
  const int moved = group_sizes[static_cast<size_t>(from)];
  std::vector<std::unique_ptr<FDScnAnswerC>> taken;
  for (int i = 0; i < moved; ++i) taken.push_back(std::move(columns_[static_cast<size_t>(start + i)]));
  columns_.erase(columns_.begin() + start, columns_.begin() + start + moved);

  // The target counts positions after the group was taken out, hence the subtraction when moving
  // down. With sizes {2, 1, 3}, moving group 0 to 2 gives 3 + 3 - 2 = 4, the end of the four
  // columns left: a b c d e f becomes c d e f a b. Moving up needs no correction, as the groups
  // before `to` have not shifted.
  int target = std::accumulate(group_sizes.begin(), group_sizes.begin() + to, 0);
  if (from < to) target += group_sizes[static_cast<size_t>(to)] - moved;
  for (int i = 0; i < moved; ++i) {
    columns_.insert(columns_.begin() + target + i, std::move(taken[static_cast<size_t>(i)]));
  }
}
