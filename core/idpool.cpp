#include "core/idpool.h"

#include <algorithm>

IDObjC::IDObjC(int largest, int smallest)
    : smallest_(std::max(smallest, 1)), largest_(std::max(largest, smallest_)) {}

int IDObjC::Allocate() {
  int id = 0;
  if (ids_.empty()) {
    id = smallest_;
  } else if (ids_.back() < largest_) {
    id = ids_.back() + 1;
  } else {
    // The first id in use whose successor is free and still inside the range; the highest id in
    // use is at or above the largest here, so its own successor never counts.
    for (std::size_t i = 0; i + 1 < ids_.size() && ids_[i] < largest_; ++i) {
      if (ids_[i + 1] != ids_[i] + 1) {
        id = ids_[i] + 1;
        break;
      }
    }
    if (id == 0) return 0;
  }
  Register(id);
  return id;
}

void IDObjC::Add(int id) {
  if (id < smallest_ || id > largest_) return;
  if (std::binary_search(ids_.begin(), ids_.end(), id)) return;
  Register(id);
}

void IDObjC::Remove(int id) {
  const auto it = std::lower_bound(ids_.begin(), ids_.end(), id);
  if (it != ids_.end() && *it == id) ids_.erase(it);
}

void IDObjC::SetMax(int largest) { largest_ = std::max(largest, smallest_); }

void IDObjC::Register(int id) { ids_.insert(std::upper_bound(ids_.begin(), ids_.end(), id), id); }
