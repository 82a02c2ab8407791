#include "platform/gui/wx_dialog_rows.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <string>
#include <vector>

#include "tests/support/stderr_capture.h"
#include "tests/support/wx_session.h"

// Rows too low for the toolkit's check box and radio ring (as 10 dialog units give under a small
// font) grow to the control's best height, centred on the row, also inside a panel; rows high
// enough and other controls keep their places. Shown, the dialog then draws without a warning.
TEST(DialogRows, CheckMarksLowerThanTheirBoxGrowToItCentredOnTheirRow) {
  vt_test::WxSession wx;
vt_test::StderrCapture captured;
  auto* dialog = new wxDialog(nullptr, wxID_ANY, "rows");
  auto* panel = new wxPanel(dialog, wxID_ANY, wxPoint(0, 100), wxSize(300, 100));
  auto* low = new wxCheckBox(dialog, wxID_ANY, "low", wxPoint(10, 20), wxSize(120, 6));
  auto* ring = new wxRadioButton(panel, wxID_ANY, "ring", wxPoint(10, 40), wxSize(120, 7));
  auto* tall = new wxCheckBox(dialog, wxID_ANY, "tall", wxPoint(150, 10), wxSize(120, 60));
  auto* text = new wxStaticText(dialog, wxID_ANY, "text", wxPoint(10, 80), wxSize(120, 4));
  const int low_best = low->GetBestSize().y;
  const int ring_best = ring->GetBestSize().y;
  ASSERT_GT(low_best, 7);
  ASSERT_GT(ring_best, 8);
  ASSERT_LT(low_best, 60);

platform::ui::FitCheckMarksToTheirRows(dialog);

  EXPECT_EQ(low->GetRect(), wxRect(10, 20 - (low_best - 6) / 2, 120, low_best));
  EXPECT_EQ(ring->GetRect(), wxRect(10, 40 - (ring_best - 7) / 2, 120, ring_best));
  EXPECT_EQ(tall->GetRect(), wxRect(150, 10, 120, 60));
  EXPECT_EQ(text->GetRect(), wxRect(10, 80, 120, 4));

  dialog->SetClientSize(300, 200);
  dialog->Show();
  dialog->Update();
  wxYield();
  dialog->Destroy();
  wxYield();
EXPECT_EQ(captured.ToolkitWarnings(), std::vector<std::string>{});
}
