// The hooks these tests run under, installed once for the whole test program as the program's
// start-up installs them: the course access, the guideline reader and the course-object kinds of
// the file cache.
#include <gtest/gtest.h>

#include "flowfile/flowfilekind.h"
#include "markup/screenfiles/filekinds.h"
#include "storage/filemanager.h"
#include "tests/markup/guidance_reader_environment.h"
#include "tests/storage/course_access_environment.h"

namespace {

class FileKindsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    RegisterScreenFileKinds(GetFileManager());
    RegisterFlowFileKind(GetFileManager());
  }
};

const auto* const kCourseAccess = ::testing::AddGlobalTestEnvironment(new vt_test::CourseAccessEnvironment);
const auto* const kGuidanceReader = ::testing::AddGlobalTestEnvironment(new vt_test::GuidanceReaderEnvironment);
const auto* const kFileKinds = ::testing::AddGlobalTestEnvironment(new FileKindsEnvironment);

}  // namespace
