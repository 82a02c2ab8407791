// The hooks these tests run under, installed once for the whole test program as the program's
// start-up installs them.
#include <gtest/gtest.h>

#include "core/docbase.h"
#include "screen/scnproperties.h"
#include "tests/storage/course_access_environment.h"

namespace {

// The screen property editing as the documents' properties editor; a test that installs its own
// puts this one back.
class PropertiesEditorEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { DDocBaseC::SetPropertiesEditor(&EditScreenPropertiesFromDocument); }
  void TearDown() override { DDocBaseC::SetPropertiesEditor({}); }
};

const auto* const kCourseAccess = ::testing::AddGlobalTestEnvironment(new vt_test::CourseAccessEnvironment);
const auto* const kPropertiesEditor = ::testing::AddGlobalTestEnvironment(new PropertiesEditorEnvironment);

}  // namespace
