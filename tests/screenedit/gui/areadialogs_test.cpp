// The background, Java-applet and web-area dialogs as wx windows under a display, run on a copy of
// a fixture course: what OK gives back for each, the background sample repainting as the kind and
// the repeat change, the background command reaching the background dialog, the layouts' makers
// and the page-background hook installed, and OK staying open on what cannot be stored.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "core/appenv.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "screen/appletframe.h"
#include "screen/pagebackground.h"
#include "screen/textlayout.h"
#include "screen/webarealayout.h"
#include "screenedit/gui/appletdlg.h"
#include "screenedit/gui/areadialogs.h"
#include "screenedit/gui/backgrounddlg.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/webareadlg.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using vt_test::Click;
using vt_test::InternalPath;

// Text put into an edit as typing puts it: the edit's change reaches the dialog.
void Type(wxWindow* dialog, int id, const std::string& text) {
  // The event is handled before ProcessWindowEvent returns, so a caller can read the dialog's
  // reaction on its next line, as the web-area test does with the state of ID_SHOW.
  SetDlgItemTextStr(dialog, id, text);
  wxCommandEvent change(wxEVT_TEXT, id);
  change.SetEventObject(dialog->FindWindow(id));
  dialog->ProcessWindowEvent(change);
}

// wxRadioButton::SetValue changes the button without sending wxEVT_RADIOBUTTON, so the event a
// user's click would cause is built and sent here. A failed ASSERT leaves only this helper; the
// calling script goes on with its next step.
void ChooseRadio(wxWindow* dialog, int id) {
  auto* radio = dynamic_cast<wxRadioButton*>(dialog->FindWindow(id));
  ASSERT_NE(radio, nullptr) << id;
  radio->SetValue(true);
  wxCommandEvent event(wxEVT_RADIOBUTTON, id);
  event.SetEventObject(radio);
  event.SetInt(1);
  dialog->ProcessWindowEvent(event);
}

// As with the radio buttons, wxCheckBox::SetValue sends no event of its own. The event's integer
// repeats the new state, so a handler that asks the event and one that asks the box get the same
// answer.
void Tick(wxWindow* dialog, int id, bool ticked) {
  auto* box = dynamic_cast<wxCheckBox*>(dialog->FindWindow(id));
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(ticked);
  wxCommandEvent event(wxEVT_CHECKBOX, id);
  event.SetEventObject(box);
  event.SetInt(ticked ? 1 : 0);
  dialog->ProcessWindowEvent(event);
}

// Polls about every 10 ms and runs the event loop between polls, because a paint that is waited
// for can only arrive while events are dispatched. The condition is tested before the clock, so
// one that already holds gives true at once; false means the time ran out.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    wxYield();
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The column comes before the row, as in the grid's own GetCell and SetCell. The null pointers
// stand for cell data that is not wanted here.
std::string Cell(SpSheetWindow* window, int column, int row) {
  std::string text;
  window->grid().GetCell(column, row, &text, nullptr, nullptr);
  return text;
}

// A copy of the fixture course "pagecourse" opened as the current course, with an applet archive
// and a page in its common folder; the applet and web-area dialogs and the background painter
// installed as the program installs them.
class AreaDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy(std::filesystem::path(VT_SOURCE_DIR) / "tests/markup/screenfiles/data/pagecourse", course(),
                          std::filesystem::copy_options::recursive);
    vt_test::WriteFileBytes(course() / "common" / "Quiz.jar", "PK");
    vt_test::WriteFileBytes(course() / "common" / "page.html", "<html></html>");
    vt_test::WriteFileBytes(course() / "d0000001" / "own.html", "<html></html>");
    // A 16 x 16 red picture that the picture loader reads (and so tiles).
    wxImage tile(16, 16);
    // One plain colour makes the pixel checks exact: wherever a tile lands, each pixel of it is
    // RGB(255, 0, 0).
    tile.SetRGB(wxRect(0, 0, 16, 16), 255, 0, 0);
    // wxImage has its BMP handler from the start, so the file can be saved without registering
    // further image handlers.
    ASSERT_TRUE(tile.SaveFile(wxString::FromUTF8((course() / "common" / "tile.bmp").string()), wxBITMAP_TYPE_BMP));
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(course() / "course.cap")));
    RegisterScreenFileKinds(GetFileManager());
    // The file manager and the application environment outlive a single test, so what they held
    // before is kept here and put back in TearDown. Each value has to be read before the line that
    // replaces it.
    previousCourse_ = GetFileManager().GetCourse();
    GetFileManager().SetCourse(&GetMaterialMan());
    access_ = std::make_unique<MaterialCourseAccessC>(GetMaterialMan(), GetFileManager());
    previousAccess_ = GetAppEnv().GetCourseAccess();
    GetAppEnv().SetCourseAccess(access_.get());
    InstallAreaDialogs();
    frame_ = new wxFrame(nullptr, wxID_ANY, "owner");
    frame_->Show();
  }
  // The environment holds only a raw pointer to access_, so the previous access goes back here,
  // before the fixture's members are destroyed. dir_ is declared first and therefore destroyed
  // last, after access_. The frame is closed with Destroy, the wx way to end a top-level window,
  // and not with delete.
  void TearDown() override {
    frame_->Destroy();
    RemoveAreaDialogs();
    GetAppEnv().SetCourseAccess(previousAccess_);
    GetFileManager().DiscardAll();
    GetFileManager().SetCourse(previousCourse_);
    GetMaterialMan().SetCourseFolder("");
  }
  std::filesystem::path course() const { return dir_ / "Course1"; }
  std::string Common(const std::string& name) const { return InternalPath(course() / "common") + "\\" + name; }

  vt_test::TempDir dir_;
  wxFrame* frame_ = nullptr;
  const CourseFolderSourceI* previousCourse_ = nullptr;
  CourseAccessI* previousAccess_ = nullptr;
  std::unique_ptr<MaterialCourseAccessC> access_;
};

// The frame-coordinates dialog as a script: it answers OK with a fixed rectangle.
class MovedRect : public DlgEditFrameRectC {
 public:
  // The pointer is to a variable of the test, which must outlive this dialog. SetData writes there
  // the rectangle the caller passes in, and GetData ignores it, so a test can check both
  // directions separately. DoModal returns at once and opens no window.
  explicit MovedRect(VRect* seen) : seen_(seen) {}
  void SetData(const VRect& rect) override { *seen_ = rect; }
  int DoModal(platform::ui::OwnerWindow) override { return platform::ui::IDOK; }
  VRect GetData() const override { return VRect{5, 6, 105, 86}; }

 private:
  VRect* seen_;
};

}  // namespace

TEST_F(AreaDialogs, TheBackgroundCommandRunsTheDialogAndItsSampleFollowsTheControls) {
  platform::ui::ScopedRecordingUi ui;
  ContentDialogsC dialogs;
  const std::string image = Common("tile.bmp");
  std::string caption;
  // Each result starts at the opposite of what is expected, or at a value that fails the
  // comparison, so a script that never ran or stopped early cannot pass the checks made after the
  // dialog closes.
  bool colour_first = false;
  bool file_enabled_for_colour = true;
  int paints_before = 0, paints_after_kind = 0, paints_after_repeat = 0;
  BackgroundPainted sample_for_colour = BackgroundPainted::kNothing;
  BackgroundPainted sample_for_image = BackgroundPainted::kNothing;
  bool directions_enabled_after_tick = false;
  // The script has to exist before the command runs, because the modal dialog blocks the test
  // until it closes. The lambda works inside that modal loop and leaves its findings in the locals
  // above. An ASSERT that fails in it ends the lambda, not the test.
  vt_test::ModalScript script([&](wxDialog* dialog) {
    auto* background = dynamic_cast<DlgPropBgC*>(dialog);
    ASSERT_NE(background, nullptr);
    caption = platform::ui::FromWx(dialog->GetTitle());
    colour_first = dynamic_cast<wxRadioButton*>(dialog->FindWindow(DlgPropBgC::ID_COLOUR_FILL))->GetValue();
    file_enabled_for_colour = dialog->FindWindow(DlgPropBgC::ID_FILE)->IsEnabled();
    wxWindow* sample = dialog->FindWindow(DlgPropBgC::ID_SAMPLE);
    // last_sample() tells what the latest paint drew, so it means something only after a first
    // paint. Without the wait it could be read before the window system has asked for one.
    ASSERT_TRUE(WaitFor([&] { return background->sample_paints() > 0; }, 5));
    sample_for_colour = background->last_sample();
    Type(dialog, DlgPropBgC::ID_FILE, image);
    // The count is taken after the file name is typed and just before the kind changes, so paints
    // already made by then are not credited to the radio button.
    paints_before = background->sample_paints();
    ChooseRadio(dialog, DlgPropBgC::ID_IMAGE);
    // Update asks for the pending paint at once, and the wait covers a display that delivers it
    // later. The wait's result is not looked at: a missing repaint shows up below, where the
    // counts are compared.
    sample->Update();
    WaitFor([&] { return background->sample_paints() > paints_before; }, 5);
    paints_after_kind = background->sample_paints();
    sample_for_image = background->last_sample();
    Tick(dialog, DlgPropBgC::ID_REPEAT, true);
    directions_enabled_after_tick = dialog->FindWindow(DlgPropBgC::ID_VERTICAL)->IsEnabled();
    // The next test shows that ticking the repeat box from 0 gives repeat 3. Choosing the
    // horizontal direction after the tick is what leads to the 2 expected below.
    ChooseRadio(dialog, DlgPropBgC::ID_HORIZONTAL);
    sample->Update();
    WaitFor([&] { return background->sample_paints() > paints_after_kind; }, 5);
    paints_after_repeat = background->sample_paints();
    Click(dialog, wxID_OK);
  });
  BACKGROUND_INFO background;
  ASSERT_TRUE(EditScreenBackground(dialogs, frame_, "d0000001", background, true, true));
  EXPECT_EQ(script.entered, 1);
  EXPECT_EQ(caption, Sjis("背景の設定"));
  EXPECT_TRUE(colour_first) << "a page with a colour opens on colour fill";
  EXPECT_FALSE(file_enabled_for_colour);
  EXPECT_EQ(sample_for_colour, BackgroundPainted::kColour);
  EXPECT_GT(paints_after_kind, paints_before) << "the sample repaints when the kind changes";
  EXPECT_EQ(sample_for_image, BackgroundPainted::kTiles) << "a BMP is tiled by the picture loader";
  EXPECT_TRUE(directions_enabled_after_tick);
  EXPECT_GT(paints_after_repeat, paints_after_kind) << "the sample repaints when the repeat changes";
  EXPECT_EQ(background.kind, 2);
  EXPECT_EQ(background.repeat, 2);
  // Only the file name is compared, so the check does not depend on how the folder part of the
  // path is written.
  EXPECT_EQ(GetPathFileName(background.image, true), "tile.bmp");
  // The command has two results: the structure handed back to the caller, and the same settings in
  // the screen's page object. The page is fetched through the file manager to check the second one
  // separately.
  std::shared_ptr<DHtmlObjC> page = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000001");
  ASSERT_NE(page, nullptr);
  BACKGROUND_INFO stored;
  page->GetBackground(stored);
  EXPECT_EQ(stored.kind, 2);
  EXPECT_EQ(stored.repeat, 2);
}

TEST_F(AreaDialogs, TheBackgroundDialogGivesBackWhatOkReads) {
  const std::string folder = InternalPath(course() / "d0000001");
  const struct {
    const char* name;
    std::string typed;
    bool tick;
    // The fields are kind, colour, image and repeat. The dialog is loaded with colour 0, yet white
    // is expected back in each row. In the last row the empty name turns kind 2 into 0, while the
    // ticked repeat box still gives 3.
    BACKGROUND_INFO expected;
  } rows[] = {
      {"a bare name gets the screen folder", "own.png", true, {2, RGB(255, 255, 255), folder + "\\own.png", 3}},
      {"a ../ path comes back as it is", "../common/tile.bmp", false, {2, RGB(255, 255, 255), "../common/tile.bmp", 0}},
      {"an empty name is no background", "", true, {0, RGB(255, 255, 255), "", 3}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::ModalScript script([&](wxDialog* dialog) {
      ChooseRadio(dialog, DlgPropBgC::ID_IMAGE);
      // No change event is sent by hand here, unlike in Type: the check is about what OK itself
      // reads from the edit.
      SetDlgItemTextStr(dialog, DlgPropBgC::ID_FILE, row.typed);
      Tick(dialog, DlgPropBgC::ID_REPEAT, row.tick);
      Click(dialog, wxID_OK);
    });
    DlgPropBgC dialog(frame_);
    // The folder is passed with its closing backslash. For the first row the result must be that
    // folder followed by "own.png", with a single backslash between them.
    dialog.SetData(BACKGROUND_INFO{0, 0, "", 0}, folder + "\\");
    ASSERT_EQ(dialog.ShowModal(), wxID_OK);
    BACKGROUND_INFO result;
    dialog.GetData(result);
    EXPECT_EQ(result, row.expected);
  }
}

TEST_F(AreaDialogs, TheAppletDialogOfAFrameEditsTheRecord) {
  platform::ui::ScopedRecordingUi ui;
  std::unique_ptr<DlgPropJAppletC> dialog = MakeAppletDialog();
  ASSERT_NE(dialog, nullptr) << "start-up registered the applet dialog";
  APPLET_INFO record;
  record.code = "Old.class";
  record.width = 300;
  record.height = 200;
  record.setInputs = 1;
  // The single entry "null" is a placeholder for having no input variable. The grid shows it as
  // zero rows, and with the grid left empty the result must hold the same single entry again, not
  // an empty list.
  record.inputVariables = {"null"};
  record.outputVariables = {"Q01"};
  record.params = {{"speed", "3"}};
  // The second argument selects the form of the dialog. With 0 the run-before box is shown and its
  // state comes back as the option, here 1 after the tick. With -1, as in the next test, the box
  // is hidden and the caption is that of an answer area.
  dialog->SetAppletData(record, 0);
  std::string caption, archive_text, main_class;
  bool run_before_shown = false, run_before_enabled = true, main_enabled = false;
  int input_rows = -1;
  StringList numbers;
  vt_test::ModalScript script([&](wxDialog* window) {
    auto* applet = dynamic_cast<AppletDialogC*>(window);
    ASSERT_NE(applet, nullptr);
    caption = platform::ui::FromWx(window->GetTitle());
    run_before_shown = window->FindWindow(AppletDialogC::ID_RUN_BEFORE)->IsShown();
    run_before_enabled = window->FindWindow(AppletDialogC::ID_RUN_BEFORE)->IsEnabled();
    input_rows = applet->grid_window(AppletDialogC::ID_INPUT_GRID)->grid().rows();
    // The archive written by SetUp holds just the two bytes "PK", so the main class "Quiz.class"
    // can only come from the file name "Quiz.jar". It replaces the "Old.class" of the record.
    applet->ApplyArchive(Common("Quiz.jar"));
    archive_text = GetDlgItemTextStr(window, AppletDialogC::ID_ARCHIVE);
    main_class = GetDlgItemTextStr(window, AppletDialogC::ID_MAIN_CLASS);
    main_enabled = window->FindWindow(AppletDialogC::ID_MAIN_CLASS)->IsEnabled();
    // Two more output variables, the first row deleted: the rest are renumbered.
    Tick(window, AppletDialogC::ID_OUTPUT_BOX, true);
    SpSheetWindow* outputs = applet->grid_window(AppletDialogC::ID_OUTPUT_GRID);
    // Column 0 of this grid holds the row number and column 1 the variable name. The one row "Q01"
    // grows to three with the two inserts, then rows 1 and 2 get their names. Deleting row 0
    // leaves "I02" and "P03", which must be numbered 1 and 2, not 2 and 3.
    outputs->grid().SelectCell(1, 0);
    Click(window, AppletDialogC::ID_OUTPUT_INSERT);
    Click(window, AppletDialogC::ID_OUTPUT_INSERT);
    const std::string i02 = "I02", p03 = "P03";
    outputs->grid().SetCell(1, 1, &i02, nullptr, nullptr);
    outputs->grid().SetCell(1, 2, &p03, nullptr, nullptr);
    // The old selection is cleared first so that the delete works on row 0 alone, whatever the
    // inserts left selected.
    outputs->grid().ClearSelection();
    outputs->grid().SelectCell(1, 0);
    Click(window, AppletDialogC::ID_OUTPUT_DELETE);
    for (int row = 0; row < outputs->grid().rows(); ++row) numbers.push_back(Cell(outputs, 0, row));
    // A parameter with a name only is dropped.
    SpSheetWindow* params = applet->grid_window(AppletDialogC::ID_PARAM_GRID);
    // With nothing selected the new row goes after "speed", so it is row 1. This grid has no
    // number column: column 0 is the parameter name, and the value is left empty.
    params->grid().ClearSelection();
    Click(window, AppletDialogC::ID_PARAM_INSERT);
    const std::string lonely = "lonely";
    params->grid().SetCell(0, 1, &lonely, nullptr, nullptr);
    Tick(window, AppletDialogC::ID_RUN_BEFORE, true);
    // An empty width is accepted in this form of the dialog and comes back as 1, without a
    // message. The untouched height stays 200. The answer-area form below refuses a typed 0
    // instead.
    SetDlgItemTextStr(window, AppletDialogC::ID_WIDTH, "");
    Click(window, wxID_OK);
  });
  ASSERT_EQ(dialog->DoModal(frame_), platform::ui::IDOK);
  EXPECT_EQ(caption, Sjis("JavaAppletの領域設定"));
  EXPECT_TRUE(run_before_shown);
  EXPECT_FALSE(run_before_enabled) << "only while values are returned";
  EXPECT_EQ(input_rows, 0) << "\"null\" gives no row";
  EXPECT_EQ(archive_text, "Quiz.jar");
  EXPECT_EQ(main_class, "Quiz.class");
  EXPECT_TRUE(main_enabled);
  EXPECT_EQ(numbers, (StringList{"1", "2"}));
  APPLET_INFO result;
  int option = -1;
  dialog->GetAppletData(result, option);
  EXPECT_EQ(result.code, "Quiz.class");
  EXPECT_EQ(result.archive, Common("Quiz.jar"));
  EXPECT_EQ(result.useArchive, 1);
  EXPECT_EQ(result.width, 1);
  EXPECT_EQ(result.height, 200);
  ASSERT_EQ(result.params.size(), 1u);
  EXPECT_EQ(result.params[0].name, "speed");
  EXPECT_EQ(result.inputVariables, StringList{"null"});
  EXPECT_EQ(result.outputVariables, (StringList{"I02", "P03"}));
  EXPECT_EQ(option, 1);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST_F(AreaDialogs, TheAppletDialogOfAnAnswerAreaRefusesAZeroWidth) {
  platform::ui::ScopedRecordingUi ui;
  APPLET_INFO record;
  record.code = "Answer.class";
  record.width = 100;
  record.height = 50;
  std::string caption;
  bool run_before_shown = true, stayed = false;
  vt_test::ModalScript script([&](wxDialog* window) {
    caption = platform::ui::FromWx(window->GetTitle());
    run_before_shown = window->FindWindow(AppletDialogC::ID_RUN_BEFORE)->IsShown();
    SetDlgItemTextStr(window, AppletDialogC::ID_WIDTH, "0");
    Click(window, wxID_OK);
    stayed = window->IsModal();
    // A refused OK leaves the modal loop running, so the script has to cancel or ShowModal would
    // not return. If OK had closed the dialog, the cancel is skipped and the check of the return
    // value fails.
    if (stayed) Click(window, wxID_CANCEL);
  });
  AppletDialogC dialog(frame_);
  dialog.SetAppletData(record, -1);
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(caption, Sjis("JavaApplet回答領域設定"));
  EXPECT_FALSE(run_before_shown);
  EXPECT_TRUE(stayed);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("「幅」は１以上の値を指定してください。"));
}

TEST_F(AreaDialogs, TheWebAreaDialogInsertsAndEditsAPage) {
  platform::ui::ScopedRecordingUi ui;
  // The layouts reach the program's dialog.
  WebAreaDialogMaker installed = SetWebAreaDialogMaker(nullptr);
  // The setter gives back the maker it replaces, so passing null is the way to get hold of the one
  // InstallAreaDialogs put in. It is checked before it is called and put back as soon as the
  // dialog is made.
  ASSERT_TRUE(static_cast<bool>(installed));
  std::unique_ptr<DlgPropInlineFrmC> inserting = installed(0, "d0000001");
  SetWebAreaDialogMaker(installed);
  ASSERT_NE(inserting, nullptr);
  {
    SCOPED_TRACE("inserting");
    bool border = false, scroll = false, position_shown = true, show_enabled_empty = true, show_enabled = false;
    vt_test::ModalScript script([&](wxDialog* window) {
      border = IsDlgItemChecked(window, WebAreaDialogC::ID_BORDER);
      scroll = IsDlgItemChecked(window, WebAreaDialogC::ID_SCROLL_BARS);
      position_shown = window->FindWindow(WebAreaDialogC::ID_POSITION)->IsShown();
      show_enabled_empty = window->FindWindow(WebAreaDialogC::ID_SHOW)->IsEnabled();
      // The name is resolved from the screen folder "d0000001" given to the maker, which leads to
      // the page SetUp wrote in the common folder. Type is used because the show button follows
      // the edit's change.
      Type(window, WebAreaDialogC::ID_FILE, "../common/page.html");
      show_enabled = window->FindWindow(WebAreaDialogC::ID_SHOW)->IsEnabled();
      Click(window, wxID_OK);
    });
    inserting->SetData("", 1, 1, VRect{0, 0, 200, 100});
    ASSERT_EQ(inserting->DoModal(frame_), platform::ui::IDOK);
    EXPECT_TRUE(border);
    EXPECT_TRUE(scroll);
    EXPECT_FALSE(position_shown);
    EXPECT_FALSE(show_enabled_empty);
    EXPECT_TRUE(show_enabled);
    std::string file;
    int b = -1, s = -1;
    VRect rect;
    inserting->GetData(file, b, s, rect);
    EXPECT_EQ(file, "../common/page.html") << "returned as typed";
    EXPECT_EQ(b, 1);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(rect, (VRect{0, 0, 200, 100}));
  }
  {
    SCOPED_TRACE("editing");
    // The maker installed below captures this variable by reference, so the earlier maker has to
    // be back in place before the variable goes out of scope.
    VRect seen;
    const FrameRectDialogMaker before =
        SetFrameRectDialogMaker([&seen] { return std::make_unique<MovedRect>(&seen); });
    std::unique_ptr<DlgPropInlineFrmC> editing = MakeWebAreaWindowDialog(1, "d0000001");
    bool position_shown = false, stayed_missing = false, stayed_empty = false;
    vt_test::ModalScript script([&](wxDialog* window) {
      position_shown = window->FindWindow(WebAreaDialogC::ID_POSITION)->IsShown();
      // The click runs the scripted rectangle dialog to its end before it returns. That dialog is
      // given the current {10, 10, 60, 40} and answers {5, 6, 105, 86}, which OK must then hand
      // back.
      Click(window, WebAreaDialogC::ID_POSITION);
      // Two refused attempts follow, each leaving the dialog open and recording one message: first
      // a file that does not exist, then an empty name. The order matters, because the messages
      // are checked by their position below.
      SetDlgItemTextStr(window, WebAreaDialogC::ID_FILE, "missing.html");
      Click(window, wxID_OK);
      stayed_missing = window->IsModal();
      SetDlgItemTextStr(window, WebAreaDialogC::ID_FILE, "");
      Click(window, wxID_OK);
      stayed_empty = window->IsModal();
      // A page of the screen's own folder, named without a folder, is found there.
      SetDlgItemTextStr(window, WebAreaDialogC::ID_FILE, "own.html");
      Tick(window, WebAreaDialogC::ID_BORDER, false);
      Click(window, wxID_OK);
    });
    editing->SetData("http://example.com/", 1, 1, VRect{10, 10, 60, 40});
    ASSERT_EQ(editing->DoModal(frame_), platform::ui::IDOK);
    SetFrameRectDialogMaker(before);
    EXPECT_TRUE(position_shown);
    EXPECT_EQ(seen, (VRect{10, 10, 60, 40}));
    EXPECT_TRUE(stayed_missing);
    EXPECT_TRUE(stayed_empty);
    ASSERT_EQ(ui.boxes().size(), 2u);
    EXPECT_EQ(ui.boxes()[0].text, Sjis("ファイル(missing.html)が見つかりません。"));
    EXPECT_EQ(ui.boxes()[1].text, Sjis("ﾌｧｲﾙ名が指定されていません。"));
    std::string file;
    int b = -1, s = -1;
    VRect rect;
    editing->GetData(file, b, s, rect);
    EXPECT_EQ(file, "own.html");
    EXPECT_EQ(b, 0);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(rect, (VRect{5, 6, 105, 86}));
  }
}

TEST_F(AreaDialogs, TheDisplaySizedBackgroundPainterPaintsAFixtureBackground) {
  std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(64, 64);
  // The starting colour is one that none of the paints below produces, so a painter that did
  // nothing cannot be mistaken for one that worked.
  bitmap->Fill(RGB(1, 2, 3));
  platform::gfx::Dc dc(bitmap.get());
  const std::string screen = InternalPath(course() / "d0000001") + "\\";
  PageBackgroundPainter previous = SetPageBackgroundPainter(&PaintBackgroundWithDisplaySize);
  // Repeat 3 on a 64 x 64 area needs four 16-pixel tiles each way. Pixel (10, 10) lies in the
  // first tile, and (63, 63) in the fourth of both directions, since 63 / 16 is 3 counted from 0.
  EXPECT_TRUE(PaintPageBackground(dc, VRect{0, 0, 64, 64}, BACKGROUND_INFO{2, 0, "../common/tile.bmp", 3}, screen));
  EXPECT_EQ(bitmap->GetPixel(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(bitmap->GetPixel(63, 63), RGB(255, 0, 0)) << "repeated both ways";
  // The painter does not complete a bare name. It is the dialog's OK that puts the screen folder
  // in front of one, so a stored background normally reaches the painter with a path.
  EXPECT_FALSE(PaintPageBackground(dc, VRect{0, 0, 64, 64}, BACKGROUND_INFO{2, 0, "tile.bmp", 3}, screen))
      << "a bare name paints nothing";
  // The painter belongs to whoever installed it: removing and installing the area dialogs leaves it.
  RemoveAreaDialogs();
  EXPECT_EQ(MakeAppletDialog(), nullptr);
  // The pixel was red from the tiles, so finding it black afterwards shows that the painter still
  // ran with the area dialogs removed.
  EXPECT_TRUE(PaintPageBackground(dc, VRect{0, 0, 64, 64}, BACKGROUND_INFO{1, 0, "", 0}, screen));
  EXPECT_EQ(bitmap->GetPixel(10, 10), RGB(0, 0, 0));
  InstallAreaDialogs();
  EXPECT_NE(MakeAppletDialog(), nullptr);
  SetPageBackgroundPainter(std::move(previous));
}

TEST_F(AreaDialogs, TheMonitorShowsTheSampleInsideItsScreenArea) {
  const COLORREF blue = RGB(0, 0, 255);
  DlgPropBgC dialog(frame_);
  dialog.SetData(BACKGROUND_INFO{1, blue, "", 0}, InternalPath(course() / "d0000001"));
  dialog.SetScreenSize({1024, 768});
  // Shown without a modal loop, the dialog lets the test go on at once, so no script is needed and
  // the test calls Open and RenderMonitor itself.
  dialog.Show();
  dialog.Open();
  std::unique_ptr<platform::gfx::Bitmap> monitor = dialog.RenderMonitor();
  ASSERT_NE(monitor, nullptr);
  EXPECT_EQ(dialog.last_sample(), BackgroundPainted::kColour);
  // The screen area is the picture less 17 on the left, 6 at the top, 18 on the right, 31 below.
  const VRect screen{17, 6, DlgPropBgC::kMonitorWidth - 18, DlgPropBgC::kMonitorHeight - 31};
  // The right and bottom edges of the rectangle are exclusive, so right - 1 and bottom - 1 are the
  // last pixels inside. The four checks after these two step one pixel out on each side: x = 16 at
  // the left, for example, must no longer be blue.
  EXPECT_EQ(monitor->GetPixel(screen.left, screen.top), blue);
  EXPECT_EQ(monitor->GetPixel(screen.right - 1, screen.bottom - 1), blue);
  EXPECT_NE(monitor->GetPixel(screen.left - 1, screen.top), blue);
  EXPECT_NE(monitor->GetPixel(screen.left, screen.top - 1), blue);
  EXPECT_NE(monitor->GetPixel(screen.right, screen.bottom - 1), blue);
  EXPECT_NE(monitor->GetPixel(screen.right - 1, screen.bottom), blue);
  // With the image chosen and no usable file the screen area stays dark.
  ChooseRadio(&dialog, DlgPropBgC::ID_IMAGE);
  Type(&dialog, DlgPropBgC::ID_FILE, "http://example.com/bg.png");
  // The monitor is drawn into a new bitmap on each call, so it has to be rendered again after the
  // controls change. The earlier bitmap would still show the blue fill.
  monitor = dialog.RenderMonitor();
  EXPECT_EQ(dialog.last_sample(), BackgroundPainted::kNothing);
  EXPECT_NE(monitor->GetPixel(screen.left, screen.top), blue);
  // The dialog lives on the stack, so it is only hidden here. Destroy would make wx delete an
  // object that its scope destroys as well.
  dialog.Hide();
}
