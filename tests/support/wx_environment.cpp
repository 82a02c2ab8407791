// The wx application of the content GUI tests: one for the whole program, started before the
// first test (with the project's fonts) and ended after the last.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>

#include "tests/support/gfx_support.h"

namespace {

class WxEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    vt_test::UseProjectFonts();
    if (wxTheApp) return;
    static int argc = 1;
    static char name[] = "test_content_gui";
    static char* argv[] = {name, nullptr};
    wxApp::SetInstance(new wxApp());
    ASSERT_TRUE(wxEntryStart(argc, argv));
    ASSERT_TRUE(wxTheApp->CallOnInit());
    started_ = true;
  }
  void TearDown() override {
    if (!started_) return;
    wxTheApp->OnExit();
    wxEntryCleanup();
  }

 private:
  bool started_ = false;
};

const auto* const kWx = ::testing::AddGlobalTestEnvironment(new WxEnvironment);

}  // namespace
