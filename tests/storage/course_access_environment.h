// The program's course manager as the settings environment's course access, for a whole test
// program: what the program's start-up installs, so that the environment's course operations, the
// course-object files and everything else that asks the environment for the current course follow
// GetMaterialMan(), as in the program.
#pragma once

#include <gtest/gtest.h>

#include "core/appenv.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace vt_test {

class CourseAccessEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { GetAppEnv().SetCourseAccess(&access_); }
  void TearDown() override {
    if (GetAppEnv().GetCourseAccess() == &access_) GetAppEnv().SetCourseAccess(nullptr);
  }

 private:
  MaterialCourseAccessC access_{GetMaterialMan(), GetFileManager()};
};

}  // namespace vt_test
