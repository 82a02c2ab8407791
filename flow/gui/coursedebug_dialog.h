// CCourseDebug: the test run's options dialog (caption "動作確認"): the screen group and the
// screen the run starts from, and three check boxes for the options. It only transfers values;
// the options come from and go back to the profile in the plain test-run code (flow/testrun.h).
#pragma once

#include <string>

#include <wx/dialog.h>

#include "flow/testrun.h"

class wxCheckBox;

class CCourseDebug : public wxDialog {
 public:
  enum : int {
    kGroupLabelId = 1980,
    kScreenLabelId = 1981,
    kTitleId = 1982,
    kTimerId = 1983,
    kRestartId = 1984,
  };
  // The labels are CP932 texts shown after "展開：" and "画面：".
  CCourseDebug(wxWindow* parent, const std::string& group_label, const std::string& screen_label,
               const TEST_RUN_OPTIONS& options);
  // The options as the check boxes stand.
  TEST_RUN_OPTIONS GetOptions() const;

 private:
  wxCheckBox* title_ = nullptr;
  wxCheckBox* timer_ = nullptr;
  wxCheckBox* restart_ = nullptr;
};

// Runs the dialog modally over `owner` (a wxWindow or null); on OK `options` takes the boxes and
// true is returned.
bool RunCourseDebugDialog(platform::ui::OwnerWindow owner, const std::string& group_label,
                          const std::string& screen_label, TEST_RUN_OPTIONS& options);
