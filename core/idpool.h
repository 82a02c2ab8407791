// A pool of numeric ids within a fixed range that remembers which ids are in use: the ids of a
// rich-text document's text areas (1 to 100000) and the media-file numbers of a screen folder
// (1 to 99999). 0 is never an id; Allocate returns it when the pool is full.
#pragma once

#include <cstdint>
#include <vector>

class IDObjC {
 public:
  // A pool of the ids smallest..largest with none in use. A smallest below 1 counts as 1, and the
  // largest is raised to the smallest when below it.
  IDObjC(int largest, int smallest);

  // Hands out an id and registers it: the smallest when none is in use, else one above the highest
  // id in use while that is below the largest, else the first free id above an id in use (ids
  // below the lowest in use are never handed out this way). 0, registering nothing, when there is
  // no free id in the range.
  int Allocate();
  // Registers an id; ignored when it is outside the range or already in use.
  void Add(int id);
  // Releases an id; nothing when it is not in use.
  void Remove(int id);
  // Moves the top of the range; never below the smallest. Ids in use above it stay registered
  // but no new one is handed out above it.
  void SetMax(int largest);
  // Releases every id.
  void RemoveAll() { ids_.clear(); }

  // The number of ids in use, and the id in use at an ascending index.
  std::int64_t GetSize() const { return static_cast<std::int64_t>(ids_.size()); }
  int GetAt(std::int64_t index) const { return ids_[static_cast<std::size_t>(index)]; }
  int GetSmallest() const { return smallest_; }
  int GetLargest() const { return largest_; }

 private:
  void Register(int id);

  std::vector<int> ids_;  // ascending, no duplicates
  int smallest_;
  int largest_;
};
