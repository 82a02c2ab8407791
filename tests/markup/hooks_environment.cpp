// The hooks these tests run under, installed once for the whole test program as the program's
// start-up installs them.
#include "tests/markup/guidance_reader_environment.h"

namespace {

const auto* const kGuidanceReader = ::testing::AddGlobalTestEnvironment(new vt_test::GuidanceReaderEnvironment);

}  // namespace
