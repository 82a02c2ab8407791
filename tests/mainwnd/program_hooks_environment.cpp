/*
 * Registers a global gtest environment that installs the program's hooks before the first test and
 * takes them down after the last, so that neither they nor the clipboard they point to hang on the
 * order of static destruction.
 */
#include "tests/mainwnd/program_hooks_environment.h"

#include <gtest/gtest.h>

#include "core/clipboard.h"

namespace vt_test {

namespace {

MemoryClipboardC& TestClipboard() {
  static MemoryClipboardC clipboard;
  return clipboard;
}

class ProgramHooksEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { RestoreTestProgramHooks(); }
  void TearDown() override { TestProgramHooks().reset(); }
};

// gtest takes ownership of the environment and deletes it, so nothing here may.
const auto* const kProgramHooks = ::testing::AddGlobalTestEnvironment(new ProgramHooksEnvironment);

}  // namespace

std::unique_ptr<ProgramHooks>& TestProgramHooks() {
  static std::unique_ptr<ProgramHooks> hooks;
  return hooks;
}

void RestoreTestProgramHooks() {
  if (!TestProgramHooks()) TestProgramHooks() = InstallProgramHooks(&TestClipboard());
}

}  // namespace vt_test
