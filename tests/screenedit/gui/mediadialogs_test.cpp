// The object preview, tag details, media object dialogs and the media file chooser as wx windows
// under a display: a PNG, an animated GIF and a movie made at test time shown in the preview (the
// dialog taking the movie's size), a program refused, the chooser's copy box following the
// selected file's folder, the tag grid's rows, and the background sound reaching the media dialog.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <wx/animate.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/mediactrl.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/controls/gui/spsheet_window.h"
#include "core/editprofile.h"
#include "core/gui/dlgctrl.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/mediafilechooser.h"
#include "screenedit/gui/mediaobjdlg.h"
#include "screenedit/gui/objpreviewdlg.h"
#include "screenedit/gui/tagdetailsdlg.h"
#include "screenedit/objpreview.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using platform::ui::ToWx;
using vt_test::Click;
using vt_test::InternalPath;
using vt_test::ModalSteps;

// Lets the toolkit and the pending events run until `done` or about `seconds` have passed.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  // `done` is tested before the clock, so it runs at least once even with zero seconds, and a
  // condition that comes true during the last sleep still counts. The steady clock keeps the
  // deadline independent of changes to the system time.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // wxYield lets native events through and ProcessPendingEvents runs what wx has queued. Without
    // both, a condition that depends on a layout or media event could stay false until the
    // deadline. The short sleep keeps the loop from spinning.
    wxYield();
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Two 1 x 1 frames, black then white, looping: the smallest animated GIF.
std::string AnimatedGif() {
  const unsigned char bytes[] = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen 1 x 1, two global colours
      0, 0, 0, 0xFF, 0xFF, 0xFF,                              // black, white
      0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,                          // 0.1 s
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0,   // pixel 0
      0x21, 0xF9, 4, 0, 10, 0, 0, 0,
      0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x4C, 0x01, 0,   // pixel 1
      0x3B};
  // The length is passed because the data holds zero bytes; built as a C string it would end at
  // the first of them.
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

// Gives each test a shown owner frame and a directory for its files. The dialogs are locals of the
// test bodies, so they are gone before TearDown destroys the frame that is their parent.
class MediaDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler list is global to the process while SetUp runs for each test, hence the lookup
    // first. wxImage takes ownership of the handler.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    frame_ = new wxFrame(nullptr, wxID_ANY, "owner");
    frame_->Show();
  }
  void TearDown() override { frame_->Destroy(); }

  // Saves a plain coloured PNG under `dir_` and returns its path in the internal form that SetPath
  // is given. A failed save is an EXPECT because gtest's ASSERT macros can't be used in a function
  // that returns a value.
  std::string MakePng(const std::string& name, int width, int height) {
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    const std::filesystem::path path = dir_ / name;
    EXPECT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
    return InternalPath(path);
  }

  wxFrame* frame_ = nullptr;
  vt_test::TempDir dir_;
};

}  // namespace

TEST_F(MediaDialogs, ThePreviewShowsAPictureInItsScrolledContent) {
  const std::string png = MakePng("picture.png", 300, 200);
  DlgObjPreviewC dialog(frame_);
  dialog.SetPath(png);
  // Show is not modal, so the test itself goes on to call Open and look at the result.
  dialog.Show();
  ASSERT_TRUE(dialog.Open());
  wxWindow* window = dialog.preview().GetWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->GetId(), CtrlObjPreviewWndC::kWindowId);
  // The content is larger than the picture by 20 across and 30 down: 300 x 200 gives 320 x 230.
  EXPECT_EQ(dialog.preview().content_size(), (VSize{320, 230}));
  // The caption is the file's path; the preview fills the client below the Close button.
  EXPECT_EQ(platform::ui::FromWx(dialog.GetTitle()), platform::fs::ToUserPath(png));
  const wxRect close = dialog.FindWindow(wxID_CANCEL)->GetRect();
  // wxRect's GetBottom is the last row inside the button, so adding 2 leaves one free row between
  // the button and the preview.
  EXPECT_EQ(window->GetPosition(), wxPoint(close.GetLeft(), close.GetBottom() + 2));
  const wxSize client = dialog.GetClientSize();
  // The button's left edge serves as the margin on both sides, and 2 pixels stay free at the
  // bottom. With the button at left 10 and bottom 40, a 400 x 300 client gives a preview at (10,
  // 42) of 380 x 256.
  EXPECT_EQ(window->GetSize(), wxSize(client.x - 2 * close.GetLeft(), client.y - (close.GetBottom() + 2) - 2));
  // Shrinking the dialog below its margins leaves an empty preview, never a negative one.
  dialog.SetClientSize(2, close.GetBottom() + 2);
  // By the same sums a button at left 10 would give a width of 2 - 20 = -18 and a height of -2, so
  // both must be held at 0. The wait allows for a resize that arrives as a later event.
  EXPECT_TRUE(WaitFor([&] { return window->GetSize() == wxSize(0, 0); }, 5))
      << window->GetSize().x << " x " << window->GetSize().y;
  dialog.Hide();
}

TEST_F(MediaDialogs, ThePreviewPlaysAnAnimatedGif) {
  vt_test::WriteFileBytes(dir_ / "moving.gif", AnimatedGif());
  DlgObjPreviewC dialog(frame_);
  dialog.SetPath(InternalPath(dir_ / "moving.gif"));
  dialog.Show();
  ASSERT_TRUE(dialog.Open());
  // The cast tells which kind of window Open chose: an animation control here, not a window for a
  // still picture.
  auto* animation = dynamic_cast<wxAnimationCtrl*>(dialog.preview().GetWindow());
  ASSERT_NE(animation, nullptr);
  EXPECT_TRUE(animation->GetAnimation().IsOk());
  // The test never calls Play, so Open must have started the animation.
  EXPECT_TRUE(animation->IsPlaying());
  dialog.Hide();
}

TEST_F(MediaDialogs, ThePreviewPlaysAMovieAndTakesItsSize) {
  const char* gst = "/usr/bin/gst-launch-1.0";
  if (!std::filesystem::exists(gst)) GTEST_SKIP() << "gst-launch-1.0 is not installed";
  const std::filesystem::path movie = dir_ / "clip.avi";
  platform::process::ChildProcess make;
  // The frame limit makes the test source end by itself; without it the pipeline would run on and
  // never exit with 0.
  ASSERT_TRUE(make.Start(gst, {"-q", "videotestsrc", "num-buffers=30", "!", "video/x-raw,width=160,height=120",
                               "!", "jpegenc", "!", "avimux", "!", "filesink", "location=" + movie.string()}));
  ASSERT_EQ(make.Wait({}, 20), 0);
  ASSERT_TRUE(std::filesystem::exists(movie));

  DlgObjPreviewC dialog(frame_);
  dialog.SetPath(InternalPath(movie));
  dialog.Show();
  ASSERT_TRUE(dialog.Open());
  ASSERT_NE(dynamic_cast<wxMediaCtrl*>(dialog.preview().GetWindow()), nullptr);
  // The movie plays and reports its video size as the media control has it (where the display
  // cannot scale video, as under Xvfb, that is the size the stream was negotiated to).
  ASSERT_TRUE(WaitFor([&] { return dialog.preview().reported_movie_size().cx > 0; }, 15));
  EXPECT_TRUE(WaitFor([&] { return dialog.preview().movie_state() == 2; }, 5));
  const VSize video = dialog.preview().reported_movie_size();
  EXPECT_GT(video.cy, 0);
  // The dialog takes that size: w + 2L by B + h + 3.
  const wxRect close = dialog.FindWindow(wxID_CANCEL)->GetRect();
  // wxRect's right and bottom are the last pixels inside, whereas the VRect is given the edges
  // just past them, hence the + 1. By the formula above, left 10, bottom edge 40 and a 160 x 120
  // movie give 180 x 163.
  const VSize expected = PreviewMovieDialogSize(
      VRect{close.GetLeft(), close.GetTop(), close.GetRight() + 1, close.GetBottom() + 1}, video.cx, video.cy);
  EXPECT_TRUE(WaitFor([&] { return dialog.GetSize() == wxSize(expected.cx, expected.cy); }, 5))
      << dialog.GetSize().x << " x " << dialog.GetSize().y;
  dialog.Hide();
}

TEST_F(MediaDialogs, ThePreviewRefusesAProgramAndHandsOtherFilesToTheDesktop) {
  // A stand-in for the desktop's opener that notes what it was given.
  const std::filesystem::path opener = dir_ / "bin" / "xdg-open";
  // The script writes to a temporary name and then renames it, so the wait below can't see
  // `opened` before its contents are complete.
  vt_test::WriteFileBytes(opener, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  chmod(opener.c_str(), 0755);
  vt_test::ScopedEnv path("PATH", (dir_ / "bin").string() + ":/usr/bin:/bin");
  vt_test::WriteFileBytes(dir_ / "tool", "#!/bin/sh\necho\n");
  // The execute bit and the `#!` line set this file apart from notes.txt, which has neither.
  chmod((dir_ / "tool").c_str(), 0755);
  vt_test::WriteFileBytes(dir_ / "notes.txt", "text");
  struct Row {
    const char* name;
    bool handed_over;
  } rows[] = {{"tool", false}, {"notes.txt", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the mark of an earlier row, which would otherwise count for this one. Removing a file
    // that does not exist is no error.
    std::filesystem::remove(dir_ / "bin" / "opened");
    DlgObjPreviewC dialog(frame_);
    dialog.SetPath(InternalPath(dir_ / row.name));
    dialog.Show();
    EXPECT_EQ(dialog.Open(), row.handed_over);
    // Either way the dialog stays empty.
    EXPECT_EQ(dialog.preview().GetWindow(), nullptr);
    // For the refused program the whole 0.3 seconds must pass without a mark, while for the text
    // file the wait ends as soon as the mark appears, with 5 seconds as the limit.
    const bool noted = WaitFor([&] { return std::filesystem::exists(dir_ / "bin" / "opened"); },
                               row.handed_over ? 5 : 0.3);
    EXPECT_EQ(noted, row.handed_over);
    dialog.Hide();
  }
}

TEST_F(MediaDialogs, TheTagDialogShowsItsListAndReadsTheGridBack) {
  const DataUnitList generated = {{"SRC", "a.avi"}, {"WIDTH", "320"}, {"HEIGHT", "240"}};
  for (bool coordinates : {false, true}) {
    SCOPED_TRACE(coordinates);
    DlgEditHtmlTagC dialog(frame_, coordinates);
    // The first name and list are the object's current tag and fill the grid; the second pair is
    // the generated tag that Reset goes back to. The last two numbers are left and top.
    dialog.SetData("EMBED", {{"SRC", "b.avi"}, {"WIDTH", "1"}, {"HEIGHT", "2"}}, "EMBED", generated, -5, 7);
    dialog.Show();
    dialog.Open();
    EXPECT_EQ(GetDlgItemTextStr(&dialog, DlgEditHtmlTagC::ID_TAG_NAME), "EMBED");
    EXPECT_EQ(dialog.FindWindow(DlgEditHtmlTagC::ID_LEFT)->IsShown(), coordinates);
    EXPECT_EQ(dialog.ReadGrid(), (DataUnitList{{"SRC", "b.avi"}, {"WIDTH", "1"}, {"HEIGHT", "2"}}));
    dialog.Reset();
    EXPECT_EQ(dialog.ReadGrid(), generated);
    // Reset and OK with the generated list: the object is not customised; hidden edits still read.
    dialog.Accept();
    // The outputs start with junk, so the empty results below show that GetData clears them and
    // doesn't merely leave them alone.
    std::string name = "x";
    DataUnitList custom = {{"x", "y"}};
    int left = 0, top = 0;
    dialog.GetData(name, custom, left, top);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(custom.empty());
    EXPECT_EQ(left, -5);
    EXPECT_EQ(top, 7);
    dialog.Hide();
  }
}

TEST_F(MediaDialogs, TheChoosersCopyBoxFollowsTheSelectedFilesFolder) {
  vt_test::WriteFileBytes(dir_ / "Course1" / "course.cap", "[course]\r\n");
  vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "in.avi", "RIFF");
  vt_test::WriteFileBytes(dir_ / "outside" / "out.avi", "RIFF");
  EditProfileC* profile = GetAppEnv().GetEditProfile();
  ASSERT_NE(profile, nullptr);
  // The profile is shared by both rows and starts switched on, which gives the second row its
  // expected 1 and lets the end of each row show that the setting survived.
  profile->SetCommonCopy(1);
  struct Row {
    const char* name;
    std::filesystem::path file;
    bool enabled;
    // -1 stands for no answer, as the box is disabled for a file already in the course; 1 is a
    // ticked box.
    int check;
  } rows[] = {{"inside the course", dir_ / "Course1" / "d0000001" / "in.avi", false, -1},
              {"outside the course", dir_ / "outside" / "out.avi", true, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileChooserRequest request;
    request.folder = wxString::FromUTF8(row.file.parent_path().string());
    request.fileName = wxString::FromUTF8(row.file.filename().string());
    request.wildcard = "*.*|*.*";
    request.style = wxFD_OPEN | wxFD_FILE_MUST_EXIST;
    DlgFileSelectWndC chooser(frame_, request);
    chooser.SetScreenId("d0000001");
    chooser.SetCourseFolder(InternalPath(dir_ / "Course1") + "\\");
    chooser.SetShowPreview(true);
    ModalSteps steps;
    bool had_controls = false;
    // Starts as the opposite of the expected value, so a step that never runs can't pass the
    // check.
    bool enabled = !row.enabled;
    // The step has to be registered before ShowModal, which blocks until the dialog ends; it runs
    // inside that modal loop.
    steps.Then([&](wxDialog* dialog) {
      had_controls = chooser.hook()->has_controls();
      // The desktop's dialog reports the selection on its own time.
      chooser.dialog().SetPath(wxString::FromUTF8(row.file.string()));
      WaitFor([&] { return chooser.hook()->box_enabled() == row.enabled; }, 5);
      enabled = chooser.hook()->box_enabled();
      // EndModal is reached whether or not the wait succeeded, since ShowModal would otherwise not
      // return. The values are therefore only stored here and checked afterwards.
      dialog->EndModal(wxID_CANCEL);
    });
    chooser.ShowModal();
    EXPECT_TRUE(steps.done());
    EXPECT_TRUE(had_controls);
    EXPECT_EQ(enabled, row.enabled);
    // The box's answer is kept even after Cancel, in the chooser and in the profile.
    EXPECT_EQ(chooser.check(), row.check);
    bool common = false;
    profile->GetCommonCopy(&common);
    EXPECT_TRUE(common);
  }
}

TEST_F(MediaDialogs, TheBackgroundSoundReachesTheMediaDialog) {
  const std::filesystem::path course = dir_ / "Course1";
  // The test works on a copy, so the page course in the source tree is not touched.
  std::filesystem::copy(std::filesystem::path(VT_SOURCE_DIR) / "tests/markup/screenfiles/data/pagecourse", course,
                        std::filesystem::copy_options::recursive);
  ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(course / "course.cap")));
  RegisterScreenFileKinds(GetFileManager());
  // The file manager outlives this test, so the course it had is kept and put back at the end.
  const CourseFolderSourceI* previous_course = GetFileManager().GetCourse();
  GetFileManager().SetCourse(&GetMaterialMan());
  const std::string sound = InternalPath(course / "common" / "s.wav");

  platform::ui::ScopedRecordingUi ui;
  ContentDialogsC dialogs;
  ModalSteps steps;
  std::string caption, label, play;
  // Starts as true so that the check for a hidden control fails if the step never ran.
  bool autostart_shown = true;
  steps.Then([&](wxDialog* dialog) {
    caption = platform::ui::FromWx(dialog->GetTitle());
    label = GetDlgItemTextStr(dialog, DlgMediaObjC::ID_LABEL);
    play = GetDlgItemTextStr(dialog, DlgMediaObjC::ID_DETAILS);
    autostart_shown = dialog->FindWindow(DlgMediaObjC::ID_AUTOSTART)->IsShown();
    SetDlgItemTextStr(dialog, DlgMediaObjC::ID_FILE, sound);
    Click(dialog, wxID_OK);
  });
  EXPECT_TRUE(EditScreenBgSound(dialogs, frame_, "d0000001"));
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(caption, Sjis("背景音の設定"));
  EXPECT_EQ(label, Sjis("背景音ﾌｧｲﾙ："));
  EXPECT_EQ(play, Sjis("再生"));
  EXPECT_FALSE(autostart_shown);
  MEDIA_PLAY_INFO stored;
  // The sound is read from the page object held by the file manager, not from the dialog, which
  // shows that OK carried it all the way to the page.
  std::shared_ptr<DHtmlObjC> page = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, "d0000001");
  ASSERT_NE(page, nullptr);
  page->GetBgSound(stored);
  EXPECT_EQ(GetPathFileName(stored.file, true), "s.wav");
  EXPECT_EQ(stored.play_once, 0);
  // The loaded pages are dropped while their course is still set; after that the earlier course
  // returns and the material manager's folder is emptied.
  GetFileManager().DiscardAll();
  GetFileManager().SetCourse(previous_course);
  GetMaterialMan().SetCourseFolder("");
}

TEST_F(MediaDialogs, OkWithAMissingFileStaysOpen) {
  platform::ui::ScopedRecordingUi ui;
  ModalSteps steps;
  bool stayed = false;
  // One step makes both attempts on the same open dialog: the missing file must leave it modal,
  // and the web address must then close it with OK.
  steps.Then([&](wxDialog* dialog) {
    SetDlgItemTextStr(dialog, DlgMediaObjC::ID_FILE, InternalPath(dir_ / "missing.avi"));
    Click(dialog, wxID_OK);
    stayed = dialog->IsModal();
    SetDlgItemTextStr(dialog, DlgMediaObjC::ID_FILE, "http://example.com/a.avi");
    Click(dialog, wxID_OK);
  });
  DlgMediaObjC dialog(frame_, true);
  MEDIA_PLAY_INFO media;
  media.flag = 2;
  dialog.SetData(media, "", {}, "EMBED", {{"SRC", ""}}, 0, 0);
  EXPECT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_TRUE(stayed);
  // Exactly one message means that the web address raised none. This is an ASSERT because the next
  // line reads the first box.
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find("missing.avi"), std::string::npos);
  MEDIA_PLAY_INFO result;
  dialog.GetData(result);
  // The address comes back unchanged, without being turned into a file path.
  EXPECT_EQ(result.file, "http://example.com/a.avi");
}
