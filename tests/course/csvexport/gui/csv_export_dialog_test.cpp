// The export dialog under a display: the course title, the check boxes read when the create button
// is pressed, and the files it writes for the fixture course with every box ticked.
#include "course/csvexport/gui/csv_export_dialog.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <vector>

#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/course/csvexport/fixture_course.h"
#include "tests/support/gui_click.h"

namespace {

using platform::text::Sjis;
using vt_test::Click;
using vt_test::ClickRoute;

// ASSERT_NE returns only from this helper, so a wrong id records a fatal failure while the calling
// test runs on. SetValue changes the box without sending a check box event, so the dialog sees the
// tick only by reading the box itself.
void Tick(wxWindow& dialog, int id) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog.FindWindow(id));
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(true);
}

TEST(CsvExportDialog, AllBoxesTickedWritesTheFiveFiles) {
  csv_test::FixtureCourse course;
  platform::ui::ScopedRecordingUi ui;
  auto* dialog = new DlgCsvToolC(nullptr, course.cap());
  std::vector<std::string> opened;
  // The opener is replaced so that each path is recorded instead of opened. The lambda holds a
  // reference to the local vector, which therefore has to outlive every export made through this
  // dialog.
  dialog->SetFileOpener([&](const std::string& path) { opened.push_back(path); });
  dialog->Show();
  wxYield();

  auto* title = dynamic_cast<wxStaticText*>(dialog->FindWindow(DlgCsvToolC::ID_TITLE));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(platform::ui::FromWx(title->GetLabel()), Sjis("算数の基礎"));
  // Every box starts cleared.
  for (const int id : {DlgCsvToolC::ID_VARIABLES, DlgCsvToolC::ID_STRUCTURE, DlgCsvToolC::ID_SCREENS,
                       DlgCsvToolC::ID_LOM_VERTICAL, DlgCsvToolC::ID_LOM_HORIZONTAL, DlgCsvToolC::ID_OPEN_AFTER}) {
    auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
    ASSERT_NE(box, nullptr) << id;
    EXPECT_FALSE(box->GetValue()) << id;
  }

  // Nothing ticked: nothing written.
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  for (const char* name : csv_test::kFiles) EXPECT_FALSE(course.Has(name)) << name;

  for (const int id : {DlgCsvToolC::ID_VARIABLES, DlgCsvToolC::ID_STRUCTURE, DlgCsvToolC::ID_SCREENS,
                       DlgCsvToolC::ID_LOM_VERTICAL, DlgCsvToolC::ID_LOM_HORIZONTAL, DlgCsvToolC::ID_OPEN_AFTER}) {
    // ID_OPEN_AFTER is ticked along with the five file boxes; it writes no file itself but leads
    // to the calls that fill `opened`.
    Tick(*dialog, id);
  }
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  wxYield();
  EXPECT_EQ(dialog->last_result().status, CsvExportResult::Status::kOk);
  for (const char* name : csv_test::kFiles) EXPECT_EQ(course.Read(name), csv_test::Expected(name)) << name;
  ASSERT_EQ(opened.size(), 5u);
  // The files are opened in the order of kFiles, each as the course folder, a backslash and the
  // name.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(opened[i], course.folder() + "\\" + csv_test::kFiles[i]);
  EXPECT_TRUE(ui.boxes().empty());
  // The dialog stays open after the export.
  EXPECT_TRUE(dialog->IsShown());
  // A top-level window is deleted later, not inside Destroy, so the yield lets pending events run
  // before the test's locals go away.
  dialog->Destroy();
  wxYield();
}

TEST(CsvExportDialog, NoCourseShowsTheWarning) {
  platform::ui::ScopedRecordingUi ui;
  auto* dialog = new DlgCsvToolC(nullptr, "");
  // The dialog is never shown here: its controls exist once the constructor returns, which is
  // enough to tick and click.
  Tick(*dialog, DlgCsvToolC::ID_STRUCTURE);
  Click(dialog, wxID_OK, ClickRoute::kThroughButton);
  EXPECT_EQ(dialog->last_result().status, CsvExportResult::Status::kNoMainFlow);
  // The failed export reports through exactly one message box, caught by the recording UI, so the
  // test does not wait for a user.
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
  dialog->Destroy();
  wxYield();
}

}  // namespace
