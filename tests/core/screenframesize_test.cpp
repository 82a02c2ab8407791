// The size a screen's child frame opens with, from the course's base screen size.
#include "core/screenframesize.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>

#include "core/appenv.h"

namespace {

// One open course (or none) with the values of its "course.cap".
class OneCourse : public CourseAccessI {
 public:
  // Empty stands for no open course; GetCapString then returns "" and ignores the caller's
  // default.
  std::string folder;
  // Keyed by section and key joined with a slash, such as "COMMON/SCREEN".
  std::map<std::string, std::string> cap;
  std::string GetCourseFolderPath() override { return folder; }
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) override {
    if (folder.empty()) return "";
    auto it = cap.find(section + "/" + key);
    return it == cap.end() ? def : it->second;
  }
};

}  // namespace

TEST(ScreenFrameSize, ClientAreaIsThePageWithTheViewsMargins) {
  // The width gains 10 and the height loses 64, so 640 x 480 gives 650 x 416. If either value is
  // zero or negative, both are replaced by 800 x 600. The height stops at 1 and the width at
  // INT_MAX.
  const struct {
    const char* name;
    int width, height;
    VSize expected;
  } rows[] = {
      {"640 x 480", 640, 480, {650, 416}},
      {"800 x 600", 800, 600, {810, 536}},
      {"1024 x 768", 1024, 768, {1034, 704}},
      {"no size: the default screen", 0, 0, {810, 536}},
      {"no height", 640, 0, {810, 536}},
      {"a negative width", -5, 480, {810, 536}},
      {"a page lower than the margin keeps one row", 320, 40, {330, 1}},
      {"exactly the margin", 320, 64, {330, 1}},
      {"a width at the end of the range does not wrap", INT_MAX, 480, {INT_MAX, 416}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ScreenFrameClientSize(row.width, row.height), row.expected);
  }
}

TEST(ScreenFrameSize, TakesTheBaseScreenOfTheOpenCourse) {
  AppEnvManC env;
  OneCourse course;
  env.SetCourseAccess(&course);
  const struct {
    const char* name;
    const char* folder;
    const char* screen;  // null: no SCREEN key
    VSize expected;
  } rows[] = {
      {"no course open", "", "640x480", {810, 536}},
      {"a course of 640x480", "\\courses\\c0000001\\", "640x480", {650, 416}},
      {"a course without SCREEN", "\\courses\\c0000001\\", nullptr, {810, 536}},
      {"a course of 1024x768", "\\courses\\c0000001\\", "1024x768", {1034, 704}},
      {"an unreadable SCREEN", "\\courses\\c0000001\\", "wide", {810, 536}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    course.folder = row.folder;
    // Without this the row that has no SCREEN key would still see the value of the row before it.
    course.cap.clear();
    if (row.screen) course.cap["COMMON/SCREEN"] = row.screen;
    EXPECT_EQ(ScreenFrameClientSize(env), row.expected);
  }
  // course is declared after env and so destroyed before it; env must not keep the pointer.
  env.SetCourseAccess(nullptr);
}
