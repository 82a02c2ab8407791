// The one way a fuzz target reports a broken property: it stops the process, which the fuzzer
// and the corpus replay take as a failure.
#pragma once

#include <cstdlib>

inline void Check(bool condition) {
  if (!condition) std::abort();
}
