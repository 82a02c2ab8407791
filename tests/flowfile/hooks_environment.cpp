// The hooks these tests run under, installed once for the whole test program as the program's
// start-up installs them.
#include "tests/storage/course_access_environment.h"

namespace {

const auto* const kCourseAccess = ::testing::AddGlobalTestEnvironment(new vt_test::CourseAccessEnvironment);

}  // namespace
