// The mainwnd tests run under the program's hooks, installed once for the whole test program with
// InstallProgramHooks as the program's start-up installs them (with a clipboard in memory in place
// of the desktop's). A test that needs the process without them takes them down through
// TestProgramHooks() and puts them back before it ends.
#pragma once

#include <memory>

#include "mainwnd/program_hooks.h"

namespace vt_test {

// The hooks of the test program; null while a test has taken them down.
std::unique_ptr<ProgramHooks>& TestProgramHooks();
// Installs them again (nothing when they are in place).
void RestoreTestProgramHooks();

}  // namespace vt_test
