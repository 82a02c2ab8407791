// One row of a question template as the template reader hands it to the generators: its cells and
// its choice texts. The reader owns the rows (the first holds the column names); the generators
// read them and may only reorder a row's choices.
#pragma once

#include "core/strutil.h"

class CmirnItemTP {
 public:
  virtual ~CmirnItemTP() = default;

  StringList cells;    // left to right
  StringList choices;  // the choice texts; entries 0 to 2 also serve as the row's own messages
};
