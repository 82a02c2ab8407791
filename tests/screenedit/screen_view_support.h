// What the screen view's tests share: the program's course manager as the course access, and a
// fixture with one screen "d0000001" of a temporary course, opened and edited by a controller at
// 96 dpi and zoom 100, so that client pixels equal the page's logical units. `Window` is the test's
// own stand-in for the view's window.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/appenv.h"
#include "core/vcoord.h"
#include "markup/screenfiles/htmlobj.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/textframe.h"
#include "screenedit/screenviewctl.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/screen/screen_support.h"

namespace screen_view_test {

// The program's course manager as the settings environment's course access while a test runs, as
// the program's start-up installs it.
class ScopedCourseAccess {
 public:
  ScopedCourseAccess() : previous_(GetAppEnv().GetCourseAccess()) { GetAppEnv().SetCourseAccess(&access_); }
  ~ScopedCourseAccess() { GetAppEnv().SetCourseAccess(previous_); }
  ScopedCourseAccess(const ScopedCourseAccess&) = delete;
  ScopedCourseAccess& operator=(const ScopedCourseAccess&) = delete;

 private:
  MaterialCourseAccessC access_{GetMaterialMan(), GetFileManager()};
  CourseAccessI* previous_;
};

template <class Window>
class OpenScreenTest : public ::testing::Test {
 protected:
  OpenScreenTest() {
    coords.SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, 96, 96);
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    view.SetScreen(&screen);
    screen.CreateRoot(&view);
    std::string title;
    EXPECT_TRUE(screen.Open("d0000001", &view, title));
    page = screen.GetPageObject();
    screen.SetRootSize(&view, 640, 480);
  }
  ~OpenScreenTest() override {
    view.ResetEditState();
    screen.ClearRoot();
  }

  // A frame made from the hint at a rectangle, its outline in the view.
  DScnFrameC* Place(FRAME_HINT_BASE& hint, VRect rect) {
    hint.coordinates = screen.GetCoordinates();
    if (page) hint.element = page->MakeForm(kPageFormAnswer);
    DScnFrameC* frame = screen.GetRoot()->CreateChildFrame(&view, &hint);
    if (frame != nullptr) frame->SetRect(&view, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
  // A frame of `kind` (the stand-in kinds) at a rectangle.
  DScnFrameC* Add(int kind, VRect rect) {
    FRAME_HINT_BASE hint(kind);
    return Place(hint, rect);
  }
  // A real text frame at a rectangle.
  DScnFrameC* AddText(VRect rect) {
    RegisterTextFrameKind();
    FRAME_HINT_TEXT hint;
    return Place(hint, rect);
  }
  SDOSuperC* Outline(DScnFrameC* frame) { return frame->GetLayout()->GetObjects().front(); }
  void Click(VPoint p, unsigned flags = 0) {
    view.OnLButtonDown(flags, p);
    view.OnLButtonUp(flags, p);
  }

  ScopedCourseAccess access;
  screen_test::TempCourse course;
  screen_test::StandInKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  VCoordC coords;
  screen_test::StandInScreen screen{"d0000001"};
  Window window;
  ScreenViewControllerC view{nullptr, &coords, &window};
};

}  // namespace screen_view_test
