// The clickable-map dialog and the click-area action dialogs as wx windows under a display: areas
// drawn with the mouse over a picture get their names from the dialog, a double click opens the
// hit area's own action dialog (behind an area with an empty rectangle), Delete and Ctrl+A reach
// the editor from anywhere in the dialog, the dialog's size is kept in the profile and restored,
// the layouts' makers run the dialog, and the three action dialogs load, check and return their
// values through the program's content dialogs.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>
#include <wx/valtext.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/appprofile.h"
#include "core/gui/dlgctrl.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/gui/clickactiondlg.h"
#include "screenedit/gui/clickmapdlg.h"
#include "screenedit/gui/contentdialogs.h"
#include "screenedit/gui/figdialogs.h"
#include "screenedit/gui/mediaobjdlg.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/stderr_capture.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using vt_test::Click;

// Drives the clickable-map dialog and the three action dialogs with hand-made events and checks
// what they show, store and return. SetUp() writes a small PNG picture, shows an owner frame and
// installs content_ as the program's content dialogs; TearDown() puts the earlier ones back. The
// map dialog is mostly shown modeless, so a test sends it mouse and key events and looks at the
// editor between them. A dialog that runs its own modal loop is answered by a script object, which
// has to exist before the call that opens the dialog, because that call returns only when the
// dialog has closed.
bool WaitFor(const std::function<bool()>& done, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  // The condition is tested before the deadline, so it runs at least once: a condition already met
  // gives true even with 0 seconds.
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    // The test runs no main loop of its own, so size and paint events are handled only while this
    // yields. Sleeping alone would never let the condition change.
    wxYield();
    wxTheApp->ProcessPendingEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// Handles events for a fixed five rounds, since an event handled in one round may queue another
// for the next. It suits places with no single condition to wait for; where there is one,
// WaitFor() is the better choice.
void Settle() {
  for (int i = 0; i < 5; ++i) {
    wxYield();
    wxTheApp->ProcessPendingEvents();
  }
}

// In wxWidgets setting a check box from code sends no event, so the change event is built by hand.
// The box is set first, because a handler may read the control rather than the event.
void Tick(wxWindow* dialog, int id, bool on) {
  SetItemCheck(dialog, id, on);
  wxCommandEvent change(wxEVT_CHECKBOX, id);
  change.SetInt(on ? 1 : 0);
  change.SetEventObject(dialog->FindWindow(id));
  dialog->ProcessWindowEvent(change);
}

// Builds one click area. The text goes into the URL for kClickActionOpenUrl and into the target
// for other actions, so a test can pass a page name or an answer text in the same place.
ClickAreaInfoC Area(int shape, VRect r, int action, const std::string& text) {
  ClickAreaInfoC area(1);
  area.SetShape(shape);
  area.SetRect(r.left, r.top, r.right, r.bottom);
  area.SetOption(action);
  if (action == kClickActionOpenUrl) area.SetUrl(text, 1);
  else area.SetTarget(text);
  return area;
}

// The fixture shared by these tests. The installed content dialogs are its own member content_, so
// the earlier pointer must be back in place before the fixture is destroyed.
class ClickDialogs : public ::testing::Test {
 protected:
  void SetUp() override {
    // wxImage can write a PNG only when its handler is registered. The list of handlers belongs to
    // the whole process, so the lookup keeps each further test from adding another one; wxImage
    // owns the handler it is given.
    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr) wxImage::AddHandler(new wxPNGHandler);
    wxImage image(200, 150);
    image.SetRGB(wxRect(0, 0, 200, 150), 30, 160, 30);
    const std::filesystem::path path = dir_ / "map.png";
    ASSERT_TRUE(image.SaveFile(wxString::FromUTF8(path.string()), wxBITMAP_TYPE_PNG));
    picture_ = vt_test::InternalPath(path);
    frame_ = new wxFrame(nullptr, wxID_ANY, "owner");
    frame_->Show();
    previous_ = SetContentDialogs(&content_);
  }
  void TearDown() override {
    SetContentDialogs(previous_);
    // Destroy() only queues a top-level window for deletion. Settle() lets that happen before the
    // captured warnings are read, so those raised while closing count as well.
    frame_->Destroy();
    Settle();
    // The dialogs place their controls in dialog units: none may be too small for the toolkit.
    EXPECT_EQ(captured_.ToolkitWarnings(), std::vector<std::string>{});
  }

  // Mouse events of the editor's window at a picture point.
  static void Mouse(DlgClickableMapC& dialog, wxEventType type, int x, int y) {
    // The editor centres the picture in its window, so a picture point has to be shifted: with an
    // offset of (20, 15) the point (10, 10) is sent as (30, 25).
    const VPoint offset = dialog.editor().GetCentringOffset();
    wxMouseEvent e(type);
    e.m_x = x + offset.x;
    e.m_y = y + offset.y;
    // Every event but the release reports the left button as held, including the motion events,
    // which is how a drag differs from a plain move.
    e.m_leftDown = type != wxEVT_LEFT_UP;
    e.SetEventObject(dialog.editor_window());
    // The event is handled before this returns, so the editor can be checked right after it. A
    // double click that opens a modal dialog therefore comes back only once that dialog is closed.
    dialog.editor_window()->GetEventHandler()->ProcessEvent(e);
  }
  static void Drag(DlgClickableMapC& dialog, int x0, int y0, int x1, int y1) {
    Mouse(dialog, wxEVT_LEFT_DOWN, x0, y0);
    // A stop half way makes the drag more than one jump: from (10, 10) to (60, 50) it passes (35,
    // 30).
    Mouse(dialog, wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2);
    Mouse(dialog, wxEVT_MOTION, x1, y1);
    Mouse(dialog, wxEVT_LEFT_UP, x1, y1);
  }
  static void Key(wxDialog& dialog, int code, bool ctrl) {
    // wxWidgets sends the char hook ahead of the ordinary key events and lets it travel up to the
    // dialog. Sending it to the dialog itself stands for a key pressed while any of its controls
    // has the focus.
    wxKeyEvent e(wxEVT_CHAR_HOOK);
    e.m_keyCode = code;
    e.m_controlDown = ctrl;
    e.SetEventObject(&dialog);
    dialog.ProcessWindowEvent(e);
  }
  static std::string TargetOf(CtrlCMEditorC& editor, int index) {
    // The cast gives null for a part of another class, and the text "(none)" then makes the
    // comparison fail readably instead of crashing.
    auto* area = dynamic_cast<CIEPartsAreaSuperC*>(editor.GetArea(index));
    return area != nullptr ? area->GetInfo().GetTarget() : "(none)";
  }

  // Declared first, so it is built before the other members and destroyed after them.
  vt_test::StderrCapture captured_;
  vt_test::TempDir dir_;
  std::string picture_;
  wxFrame* frame_ = nullptr;
  ContentDialogsC content_;
  ContentDialogsI* previous_ = nullptr;
};

}  // namespace

TEST_F(ClickDialogs, DrawnAreasAreNamedAndADoubleClickOpensTheirOwnDialog) {
  vt_test::SettingsSandbox sandbox({});
  ClickMapEditC edit;
  // An area whose rectangle is empty comes first: the areas with a rectangle are one fewer than
  // the editor's parts.
  edit.SetData("d0000003", picture_, 200, 150,
               {Area(kClickAreaRectangle, {120, 120, 121, 121}, kClickActionOpenUrl, "empty.html")}, {"image_2"}, 0);
  DlgClickableMapC dialog(frame_, edit);
  dialog.Show();
  dialog.Open();
  Settle();
  EXPECT_TRUE(dialog.FindWindow(DlgClickableMapC::ID_ANSWER)->IsEnabled());

  // The rectangle tool from its button; the buttons show the tool.
  wxCommandEvent press(wxEVT_TOGGLEBUTTON, DlgClickableMapC::ID_RECTANGLE);
  dialog.ProcessWindowEvent(press);
  EXPECT_EQ(dialog.tool(), CtrlCMEditorC::kRectangleTool);
  EXPECT_EQ(dialog.editor().GetToolMode(), CtrlCMEditorC::kRectangleTool);
  // The event went to the dialog and never touched the button, so a pressed button here means that
  // the dialog sets its buttons from the current tool.
  EXPECT_TRUE(static_cast<wxToggleButton*>(dialog.FindWindow(DlgClickableMapC::ID_RECTANGLE))->GetValue());
  EXPECT_FALSE(static_cast<wxToggleButton*>(dialog.FindWindow(DlgClickableMapC::ID_SELECT))->GetValue());

  Drag(dialog, 10, 10, 60, 50);
  Drag(dialog, 90, 70, 150, 120);
  CtrlCMEditorC& editor = dialog.editor();
  // The area with the empty rectangle keeps index 0, and the two drawn ones follow as 1 and 2.
  ASSERT_EQ(editor.GetAreaCount(), 3);
  // Names are tried by number: 1 is free, 2 is taken by "image_2" from SetData(), so the second
  // drawn area gets 3.
  EXPECT_EQ(TargetOf(editor, 1), "Image_1");
  EXPECT_EQ(TargetOf(editor, 2), "Image_3") << "a name in use is passed over, without regard to case";

  // A double click on the second drawn area opens its own answer-text dialog.
  dialog.SetTool(CtrlCMEditorC::kSelect);
  int opened = 0;
  {
    vt_test::ModalScript script([&](wxDialog* action) {
      ++opened;
      EXPECT_NE(dynamic_cast<DlgClickAreaSendC*>(action), nullptr) << action->GetTitle().utf8_string();
      // The text tells which area was opened. An index counted only over areas with a rectangle
      // would be off by one here and would show another area's values.
      EXPECT_EQ(GetDlgItemTextStr(action, DlgClickAreaSendC::ID_TEXT), "Image_3");
      SetDlgItemTextStr(action, DlgClickAreaSendC::ID_TEXT, "second");
      Click(action, wxID_OK);
    });
    // The point lies in the second drawn rectangle, 90 to 150 by 70 to 120, and outside the first,
    // which ends at (60, 50).
    Mouse(dialog, wxEVT_LEFT_DCLICK, 120, 100);
  }
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(TargetOf(editor, 2), "second");
  auto* second = dynamic_cast<CIEPartsAreaSuperC*>(editor.GetArea(2));
  ASSERT_NE(second, nullptr);
  // The mark must sit on the area that was double-clicked and not on its neighbour, which again
  // would show an index off by one.
  EXPECT_EQ(editor.IsAreaMarked(&second->GetInfo()), 1);
  EXPECT_EQ(editor.IsAreaMarked(&dynamic_cast<CIEPartsAreaSuperC*>(editor.GetArea(1))->GetInfo()), 0);

  // Ctrl+A and Delete reach the editor wherever the focus is.
  dialog.FindWindow(wxID_OK)->SetFocus();
  Key(dialog, 'A', true);
  EXPECT_EQ(editor.GetSelection()->GetParts().size(), 3u);
  // The same key without Ctrl must leave the selection as it is.
  Key(dialog, 'A', false);
  EXPECT_EQ(editor.GetSelection()->GetParts().size(), 3u);
  Key(dialog, WXK_DELETE, false);
  EXPECT_EQ(editor.GetAreaCount(), 0);
  dialog.Hide();
}

TEST_F(ClickDialogs, TheDialogsSizeIsKeptAndRestored) {
  vt_test::SettingsSandbox sandbox({});
  ClickMapEditC edit;
  edit.SetData("t0000001", picture_, 200, 150, {}, {}, 0);
  wxSize template_client;
  wxSize chosen;
  {
    DlgClickableMapC dialog(frame_, edit);
    dialog.Show();
    dialog.Open();
    Settle();
    // The size is given in dialog units, whose pixel size depends on the dialog's font, so it is
    // converted here instead of being written as pixels.
    template_client = dialog.ConvertDialogToPixels(wxSize(339, 242));
    EXPECT_EQ(dialog.GetClientSize(), template_client) << "nothing stored: the template's size";
    EXPECT_FALSE(dialog.FindWindow(DlgClickableMapC::ID_ANSWER)->IsEnabled()) << "a title page takes no answers";
    dialog.SetSize(template_client.x + 150, template_client.y + 90);
    // SetSize() takes the outer size while template_client is the client size, so the frame uses
    // up part of the 150 added pixels. The wait therefore asks for more than 100, and it waits
    // because a window manager may apply the size late.
    EXPECT_TRUE(WaitFor([&] { return dialog.GetClientSize().x > template_client.x + 100; }, 5));
    // The outer size is kept, since that is what the profile stores and what the next dialog is
    // compared with.
    chosen = dialog.GetSize();
    // The editor and the buttons follow the size.
    const wxRect canvas = dialog.editor_window()->GetRect();
    const wxRect cancel = dialog.FindWindow(wxID_CANCEL)->GetRect();
    const wxSize client = dialog.GetClientSize();
    // GetRight() is the last column inside the rectangle, so 1 is added to get its edge: with a
    // client 600 wide and a margin of 10, the button's last column is 589.
    EXPECT_EQ(cancel.GetRight() + 1, client.x - dialog.groups().margin);
    EXPECT_EQ(cancel.GetBottom() + 1, client.y - dialog.groups().margin);
    EXPECT_EQ(canvas.GetPosition(), wxPoint(dialog.groups().margin, dialog.groups().margin));
    EXPECT_GT(canvas.GetWidth(), 0);
    dialog.Hide();
  }
  EXPECT_EQ(GetProfileInt("WINDOWSIZE", "ClickableMapX", 0), chosen.x);
  EXPECT_EQ(GetProfileInt("WINDOWSIZE", "ClickableMapY", 0), chosen.y);
  {
    DlgClickableMapC dialog(frame_, edit);
    dialog.Show();
    dialog.Open();
    EXPECT_TRUE(WaitFor([&] { return dialog.GetSize() == chosen; }, 5))
        << dialog.GetSize().x << " x " << dialog.GetSize().y;
    dialog.Hide();
  }
  // A stored 0 leaves the template's size.
  ASSERT_TRUE(WriteProfileInt("WINDOWSIZE", "ClickableMapX", 0));
  {
    DlgClickableMapC dialog(frame_, edit);
    dialog.Show();
    dialog.Open();
    Settle();
    // The stored height is still chosen.y. One 0 is enough to bring back the template's size in
    // both directions.
    EXPECT_EQ(dialog.GetClientSize(), template_client);
    dialog.Hide();
  }
}

TEST_F(ClickDialogs, TheLayoutsMakersRunTheDialog) {
  vt_test::SettingsSandbox sandbox({});
  FigureDialogsC figures;
  MediaLayoutDialogsC media;
  const std::vector<ClickAreaInfoC> areas = {Area(kClickAreaRectangle, {10, 10, 50, 40}, 1, "a"),
                                             Area(kClickAreaCircle, {60, 60, 100, 100}, 1, "b")};
  // Both makers hand out the same interface, so one body checks them: 0 is the figure dialogs'
  // maker and 1 the media layout's.
  for (int maker = 0; maker < 2; ++maker) {
    SCOPED_TRACE(maker);
    std::unique_ptr<DlgEditClickableMapImgC> map = maker == 0 ? figures.MakeClickableMap() : media.MakeClickableMapEditor();
    ASSERT_NE(map, nullptr);
    map->SetData("d0000003", picture_, 200, 150, areas, {}, 0);
    {
      vt_test::ModalScript cancel([](wxDialog* dialog) { dialog->EndModal(wxID_CANCEL); });
      // The same map object is run twice, first cancelled and then accepted, so a cancelled run
      // must leave it fit for another.
      EXPECT_EQ(map->DoModal(frame_), platform::ui::IDCANCEL);
    }
    {
      vt_test::ModalScript ok([](wxDialog* dialog) {
        Tick(dialog, DlgClickableMapC::ID_EMPHASIS, true);
        Click(dialog, wxID_OK);
      });
      EXPECT_EQ(map->DoModal(frame_), platform::ui::IDOK);
    }
    std::vector<ClickAreaInfoC> back;
    int border = -1;
    map->GetData(back, border);
    EXPECT_EQ(back, areas);
    // The border went in as 0; ticking ID_EMPHASIS is what turns it into 2.
    EXPECT_EQ(border, 2);
  }
}

TEST_F(ClickDialogs, TheWebPageDialogChecksAGivenSize) {
  // Message boxes are recorded here instead of being shown, so the refused OK below does not wait
  // for somebody to answer a box.
  platform::ui::ScopedRecordingUi ui;
  ContentDialogsI::UrlValues values;
  values.url = "a.html";
  values.underline = 0;
  values.size_given = 0;
  values.width = 320;
  values.height = 240;
  bool stayed_open = false;
  {
    vt_test::ModalScript script([&](wxDialog* dialog) {
      EXPECT_EQ(GetDlgItemTextStr(dialog, DlgClickAreaUrlC::ID_URL), "a.html");
      // The box is the reverse of the value: underline 0 shows as ticked, and unticking it further
      // down returns 1.
      EXPECT_TRUE(GetItemCheck(dialog, DlgClickAreaUrlC::ID_NO_UNDERLINE));
      EXPECT_FALSE(dialog->FindWindow(DlgClickAreaUrlC::ID_NO_UNDERLINE)->IsShown()) << "hidden for a map";
      EXPECT_FALSE(GetItemCheck(dialog, DlgClickAreaUrlC::ID_SIZE));
      EXPECT_EQ(GetDlgItemTextStr(dialog, DlgClickAreaUrlC::ID_WIDTH), "320");
      EXPECT_FALSE(dialog->FindWindow(DlgClickAreaUrlC::ID_WIDTH)->IsEnabled());
      Tick(dialog, DlgClickAreaUrlC::ID_SIZE, true);
      EXPECT_TRUE(dialog->FindWindow(DlgClickAreaUrlC::ID_WIDTH)->IsEnabled());
      EXPECT_TRUE(dialog->FindWindow(DlgClickAreaUrlC::ID_HEIGHT)->IsEnabled());
      SetDlgItemTextStr(dialog, DlgClickAreaUrlC::ID_WIDTH, "0");
      Click(dialog, wxID_OK);
      // Read straight after the OK with width 0: a refused value leaves the modal loop running, so
      // the script can go on and correct the field.
      stayed_open = dialog->IsModal();
      SetDlgItemTextStr(dialog, DlgClickAreaUrlC::ID_WIDTH, "640");
      Tick(dialog, DlgClickAreaUrlC::ID_NO_UNDERLINE, false);
      Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(content_.EditUrl(frame_, values, true));
  }
  EXPECT_TRUE(stayed_open);
  // One box for two presses of OK: 0 is refused and 640 passes.
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].caption, "Veltrin");
  EXPECT_EQ(ui.boxes()[0].text, Sjis("[ｻｲｽﾞ指定] には 1以上 の値を入力して下さい。"));
  EXPECT_EQ(values.size_given, 1);
  EXPECT_EQ(values.width, 640);
  EXPECT_EQ(values.height, 240);
  EXPECT_EQ(values.underline, 1);

  // The number fields take digits only.
  DlgClickAreaUrlC dialog(frame_);
  auto* width = dynamic_cast<wxTextCtrl*>(dialog.FindWindow(DlgClickAreaUrlC::ID_WIDTH));
  ASSERT_NE(width, nullptr);
  ASSERT_NE(width->GetValidator(), nullptr);
  const auto* digits = dynamic_cast<wxTextValidator*>(width->GetValidator());
  ASSERT_NE(digits, nullptr);
  // The filter works on typed characters, and a 0 is a digit, so the lower limit of 1 still needs
  // the check made on OK.
  EXPECT_TRUE(digits->HasFlag(wxFILTER_DIGITS));
}

TEST_F(ClickDialogs, TheObjectAndAnswerDialogsLoadAndReturnTheirValues) {
  ContentDialogsI::ObjectValues values;
  values.file = "sound.wav";
  values.underline = 1;
  values.external_player = 0;
  values.screen_id = "d0000003";
  {
    vt_test::ModalScript script([&](wxDialog* dialog) {
      EXPECT_EQ(GetDlgItemTextStr(dialog, DlgClickAreaObjC::ID_FILE), "sound.wav");
      // Another reversed pair: external_player 0 shows as play-in-page ticked, and unticking it
      // returns 1.
      EXPECT_TRUE(GetItemCheck(dialog, DlgClickAreaObjC::ID_PLAY_IN_PAGE));
      EXPECT_FALSE(GetItemCheck(dialog, DlgClickAreaObjC::ID_NO_UNDERLINE));
      EXPECT_TRUE(dialog->FindWindow(DlgClickAreaObjC::ID_NO_UNDERLINE)->IsShown()) << "shown for text links";
      EXPECT_FALSE(dialog->FindWindow(DlgClickAreaObjC::ID_DETAILS)->IsEnabled()) << "a sound plays outside";
      // The file field's losing the focus brings the details button up to date.
      wxWindow* file = dialog->FindWindow(DlgClickAreaObjC::ID_FILE);
      SetDlgItemTextStr(dialog, DlgClickAreaObjC::ID_FILE, "clip.mpg");
      // Writing the text from code does not move the focus, so the event that makes the dialog
      // look at the new file name is sent by hand.
      wxFocusEvent lost(wxEVT_KILL_FOCUS, file->GetId());
      lost.SetEventObject(file);
      file->GetEventHandler()->ProcessEvent(lost);
      EXPECT_TRUE(dialog->FindWindow(DlgClickAreaObjC::ID_DETAILS)->IsEnabled());
      Tick(dialog, DlgClickAreaObjC::ID_PLAY_IN_PAGE, false);
      EXPECT_FALSE(dialog->FindWindow(DlgClickAreaObjC::ID_DETAILS)->IsEnabled()) << "a movie for an outside player";
      Tick(dialog, DlgClickAreaObjC::ID_NO_UNDERLINE, true);
      Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(content_.EditObject(frame_, values, false));
  }
  EXPECT_EQ(values.file, "clip.mpg");
  EXPECT_EQ(values.external_player, 1);
  EXPECT_EQ(values.underline, 0);

  {
    vt_test::ModalScript cancel([](wxDialog* dialog) {
      // The field is changed before Cancel, so the check after this block proves that the edit was
      // dropped; "clip.mpg" is left from the first run.
      SetDlgItemTextStr(dialog, DlgClickAreaObjC::ID_FILE, "other.mpg");
      dialog->EndModal(wxID_CANCEL);
    });
    EXPECT_FALSE(content_.EditObject(frame_, values, false));
  }
  EXPECT_EQ(values.file, "clip.mpg");

  std::string text = Sjis("前の答え");
  {
    vt_test::ModalScript script([&](wxDialog* dialog) {
      EXPECT_EQ(dialog->GetTitle(), platform::ui::ToWx(Sjis("回答文字指定")));
      EXPECT_EQ(GetDlgItemTextStr(dialog, DlgClickAreaSendC::ID_TEXT), Sjis("前の答え"));
      SetDlgItemTextStr(dialog, DlgClickAreaSendC::ID_TEXT, Sjis(" 新しい答え "));
      Click(dialog, wxID_OK);
    });
    ASSERT_TRUE(content_.EditAnswerText(frame_, text));
  }
  // The spaces at both ends come back too: the answer text is not trimmed.
  EXPECT_EQ(text, Sjis(" 新しい答え "));
}
