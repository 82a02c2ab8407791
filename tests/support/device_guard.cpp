// Linked into every test program: the program's writers ask this guard before they change anything
// on disk, and it refuses, failing the running test, every place on the machine's devices or the
// kernel's files. A test aims its writes at its own folder; should a writer's own refusal of a
// device ever regress, a test run as root must not replace the machine's /dev/null.
#include <gtest/gtest.h>

#include <string>

#include "platform/fs/fs.h"
#include "tests/support/temp_dir.h"

namespace {

bool AwayFromTheDevices(const std::string& native) {
  if (!vt_test::OnTheMachinesDevices(native)) return true;
  ADD_FAILURE() << "a test aimed a write at " << native << ", on the machine's devices; a test makes the "
                << "FIFOs and device nodes it needs in its own folder";
  return false;
}

// Installed before main runs: no test writes anything before it is in place.
struct Install {
  Install() { platform::fs::testing::SetWriteGuard(&AwayFromTheDevices); }
} install;

}  // namespace
