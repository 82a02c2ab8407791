// The text style, ruby and message-area dialogs as wx windows under a display: styles added,
// copied, changed and deleted through both style dialogs and read back from the course; the ruby
// dialog's label and result; the message-area dialog's format and its [MsgFont].
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bmpcbox.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>
#include <string>

#include "core/appprofile.h"
#include "core/controls/gui/ctrlpanel.h"
#include "core/controls/gui/smallcontrols.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/charstyle.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/dlgbase.h"
#include "screenedit/gui/msgareadlg.h"
#include "screenedit/gui/rubydlg.h"
#include "screenedit/gui/styledlg.h"
#include "screenedit/msgarea.h"
#include "storage/materialman.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;
using platform::ui::FromWx;
using platform::ui::ToWx;
using vt_test::Click;
using vt_test::ModalSteps;
using vt_test::Tick;

// SetSelection sends no event, so the selection event is built and sent by hand; without it the
// dialog's handler would not run. The ASSERT leaves only this helper: a missing control fails the
// test, but the calling step goes on.
void Choose(wxWindow* dialog, int id, int index) {
  auto* choice = dynamic_cast<wxChoice*>(dialog->FindWindow(id));
  ASSERT_NE(choice, nullptr) << id;
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetEventObject(choice);
  event.SetInt(index);
  choice->GetEventHandler()->ProcessEvent(event);
}

// Chooses a combo entry as the user would, with the selection event.
void ChooseComboEntry(wxWindow* dialog, int id, int index) {
  auto* combo = dynamic_cast<wxComboBox*>(dialog->FindWindow(id));
  ASSERT_NE(combo, nullptr) << id;
  combo->SetSelection(index);
  wxCommandEvent event(wxEVT_COMBOBOX, id);
  event.SetEventObject(combo);
  event.SetInt(index);
  combo->GetEventHandler()->ProcessEvent(event);
}

// ChangeValue, unlike SetValue, sends no text event, so the dialog learns of the new text only
// when it next reads the control, for example on OK or after Leave. The cast to wxTextEntry takes
// plain edits and combo boxes alike.
void Type(wxWindow* dialog, int id, const std::string& text) {
  auto* entry = dynamic_cast<wxTextEntry*>(dialog->FindWindow(id));
  ASSERT_NE(entry, nullptr) << id;
  entry->ChangeValue(ToWx(text));
}

// Sends the focus event straight to the control instead of moving the real focus, so the result
// does not hang on the window manager. The id has to name an existing control.
void Leave(wxWindow* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  wxFocusEvent leave(wxEVT_KILL_FOCUS, id);
  leave.SetEventObject(item);
  item->GetEventHandler()->ProcessEvent(leave);
}

// The order of the casts matters: a combo box is both a text entry and an item container, and its
// typed text has to win over its list selection. A wxChoice falls through to the second cast and a
// static text to its label. A missing control gives a marker text, so the comparison fails
// readably.
std::string TextOf(wxWindow* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  if (!item) return "<missing>";
  if (auto* entry = dynamic_cast<wxTextEntry*>(item)) return FromWx(entry->GetValue());
  if (auto* items = dynamic_cast<wxItemContainerImmutable*>(item)) return FromWx(items->GetStringSelection());
  return FromWx(item->GetLabel());
}

// A missing control counts as disabled, so a wrong id shows up as an absent entry in the caller's
// list.
bool Enabled(wxWindow* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  return item && item->IsEnabled();
}

// A course with one style, "Style2" of 10.5 points setting every attribute, current while the object lives.
class StyleCourse {
 public:
  // The course file is written before SetCourseFolder is given its path; the call takes the path
  // of course.cap, not of the folder. Sizes are kept in tenths of a point, so size=105 appears as
  // "10.5" in the dialogs.
  StyleCourse() {
    std::filesystem::create_directories(dir_ / "Course1");
    vt_test::WriteFileBytes(dir_ / "Course1" / "course.cap",
                            "[COMMON]\r\nCOURSE=x\r\nStyleNum=1\r\n[Style1]\r\nname=Style2\r\nsize=105\r\nEnableFlag=111111\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir_ / "Course1" / "course.cap")));
  }
  // A destructor's body runs before its members are destroyed, so the shared material manager lets
  // go of this course while the temporary folder still exists.
  ~StyleCourse() { GetMaterialMan().SetCourseFolder(""); }

 private:
  vt_test::TempDir dir_;
};

// Gives each test a visible parent frame for its modal dialogs.
class TextDialogs : public testing::Test {
 protected:
  void SetUp() override {
    frame_ = new wxFrame(nullptr, wxID_ANY, "editor", wxPoint(0, 0), wxSize(400, 300));
    frame_->Show();
    // Lets the events of showing the frame be handled before a test opens a dialog on it.
    wxTheApp->Yield(true);
  }
  void TearDown() override {
    // Destroy only queues a top-level window for deletion; processing the pending events carries
    // it out before the next test makes its own frame.
    frame_->Destroy();
    wxTheApp->ProcessPendingEvents();
  }
  wxFrame* frame_ = nullptr;
};

// The list goes from Style2 to Style2, Style3 (added), then Style2, Style3, Style32 (copied).
// Entry 0 is then renamed and entry 1 deleted, which leaves the renamed style and Style32 to be
// saved and read back.
TEST_F(TextDialogs, StylesAreAddedCopiedChangedAndDeletedThroughBothDialogs) {
  StyleCourse course;
  platform::ui::ScopedRecordingUi ui;
  StyleTable styles;
  LoadStyleTable(styles);
  ASSERT_EQ(styles.size(), 1u);

  using D = DlgStyleC;
  using E = DlgStyleDetailC;
  // Each queued step serves the next dialog that turns modal. The style dialog takes the first one
  // and, while that step is still running, its Add and Change clicks open the detail dialogs that
  // take the second and third. The steps write to these locals by reference, so the values can be
  // checked once ShowModal has returned.
  ModalSteps steps;
  std::string opened, afterAdd, changeTitle, changeSize, addTitle, addName, addSize, sliderText;
  std::vector<std::string> listAfterCopy;
  steps.Then([&](wxDialog* dialog) {
    ASSERT_NE(dynamic_cast<D*>(dialog), nullptr);
    // The middle part is the words for attributes such as bold. The course's style has none set,
    // so the expected text has two bars in a row.
    opened = TextOf(dialog, D::ID_SIZE) + "|" + TextOf(dialog, D::ID_WORDS) + "|" + TextOf(dialog, D::ID_ALIGN);
    Click(dialog, D::ID_ADD);  // the detail dialog's steps run inside
    afterAdd = TextOf(dialog, D::ID_STYLES) + "|" + TextOf(dialog, D::ID_SIZE) + "|" + TextOf(dialog, D::ID_WORDS);
    Click(dialog, D::ID_COPY);
    // Copying Style3 gives Style32, the copied name with a 2 appended.
    for (const auto& style : dynamic_cast<D*>(dialog)->model().styles()) listAfterCopy.push_back(style->GetName());
    Tick(dialog, D::ID_SIZE_ON, false);  // the copy no longer sets the size
    // Change and Delete work on the selected style, so the selection is set before each of them.
    // Entry 1 is Style3 here, since the copy stands at 2.
    Choose(dialog, D::ID_STYLES, 0);
    Click(dialog, D::ID_CHANGE);
    Choose(dialog, D::ID_STYLES, 1);
    Click(dialog, D::ID_DELETE);
    Click(dialog, wxID_OK);
  });
  // Adding: a new style named after the first free number, typed to 12.5 points in bold.
  steps.Then([&](wxDialog* dialog) {
    // Confirms that the Add click opened the detail dialog, and so that the steps are still in
    // line with the dialogs.
    ASSERT_NE(dynamic_cast<E*>(dialog), nullptr);
    addTitle = FromWx(dialog->GetTitle());
    addName = TextOf(dialog, E::ID_NAME);
    addSize = TextOf(dialog, E::ID_SIZE);
    Type(dialog, E::ID_SIZE, "12.5");
    Tick(dialog, E::ID_BOLD, true);
    Click(dialog, wxID_OK);
  });
  // Changing the first style: an empty name is refused, then OK without touching the size.
  steps.Then([&](wxDialog* dialog) {
    changeTitle = FromWx(dialog->GetTitle());
    changeSize = TextOf(dialog, E::ID_SIZE);
    // The refused OK records a message box and leaves the dialog modal, so this same step can go
    // on to type a valid name. The size is left alone on purpose: 10.5 has to come back as 105 and
    // not be rounded to whole points.
    Type(dialog, E::ID_NAME, "");
    Click(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal()) << "the dialog stays";
    Type(dialog, E::ID_NAME, Sjis("本文"));
    Click(dialog, wxID_OK);
  });

  DlgStyleC dialog(frame_);
  dialog.SetStyles(styles);
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  // A step left over would mean that one of the clicks did not open its dialog.
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(opened, Sjis("10.5||左寄せ"));
  EXPECT_EQ(addTitle, Sjis("新しいｽﾀｲﾙの作成"));
  EXPECT_EQ(addName, "Style3");
  EXPECT_EQ(addSize, "10.5");
  EXPECT_EQ(afterAdd, Sjis("Style3|12.5|太"));
  EXPECT_EQ(listAfterCopy, (std::vector<std::string>{"Style2", "Style3", "Style32"}));
  EXPECT_EQ(changeTitle, Sjis("ｽﾀｲﾙの編集"));
  EXPECT_EQ(changeSize, "10.5");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("ｽﾀｲﾙ名を入力してください"));
  // With the icon bits masked out nothing remains, so the message is shown without an icon.
  EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_ICONMASK, 0u);
  // Deleting the middle style selected the one after it.
  EXPECT_EQ(dialog.model().selection(), 1);

  // Into the course and back.
  dialog.GetStyles(styles);
  // The table is saved and then loaded into a fresh one, so the checks below see what went through
  // the course and not the objects the dialog returned.
  ASSERT_TRUE(SaveStyleTable(styles));
  StyleTable back;
  LoadStyleTable(back);
  ASSERT_EQ(back.size(), 2u);
  // Style32 was copied from Style3 after that was set to 12.5 points and bold, so it has 125 and
  // bold. Unticking its size cleared only the flag: sizeOn is 0 while the value 125 is kept.
  struct Expected {
    std::string name;
    int size, sizeOn, bold;
  } expected[] = {{Sjis("本文"), 105, 1, 0}, {"Style32", 125, 0, 1}};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    int size = 0, sizeOn = 0, bold = 0;
    // The flag comes first and the value second; a null pointer skips an output, as in the
    // GetStyle call that asks for bold only.
    back[i]->GetSize(&sizeOn, &size);
    back[i]->GetStyle(nullptr, &bold, nullptr, nullptr);
    EXPECT_EQ(back[i]->GetName(), expected[i].name);
    EXPECT_EQ(size, expected[i].size) << "10.5 points survive an OK without touching the size";
    EXPECT_EQ(sizeOn, expected[i].sizeOn);
    EXPECT_EQ(bold, expected[i].bold);
  }
}

// With an empty table there is nothing to select, so the controls that work on a style are
// disabled and the size text is empty. Adding, OK and Cancel stay usable.
TEST_F(TextDialogs, WithoutStylesOnlyAddingCanBeUsedAndCancelKeepsTheCallersStyles) {
  using D = DlgStyleC;
  StyleTable none;
  ModalSteps steps;
  std::vector<int> usable;
  steps.Then([&](wxDialog* dialog) {
    // The ids are visited in this order, so the expected list has to name the usable ones in the
    // same order.
    for (int id : std::initializer_list<int>{D::ID_STYLES, D::ID_FONT_ON, D::ID_ALIGN_ON, D::ID_FACE, D::ID_ALIGN, D::ID_CHANGE, D::ID_DELETE,
                   D::ID_COPY, D::ID_ADD, static_cast<int>(wxID_OK), static_cast<int>(wxID_CANCEL)})
      if (Enabled(dialog, id)) usable.push_back(id);
    EXPECT_EQ(TextOf(dialog, D::ID_SIZE), "");
    Click(dialog, wxID_CANCEL);
  });
  DlgStyleC dialog(frame_);
  dialog.SetStyles(none);
  EXPECT_EQ(dialog.ShowModal(), wxID_CANCEL);
  EXPECT_EQ(usable, (std::vector<int>{D::ID_ADD, wxID_OK, wxID_CANCEL}));
}

TEST_F(TextDialogs, TheDetailSliderAndAnUnreadableSizeText) {
  using E = DlgStyleDetailC;
  platform::ui::ScopedRecordingUi ui;
  StrStyleInfoC style;
  style.SetName("s");
  const int size = 105;
  // Only the value is given; the null leaves out the flag that says whether the style sets its
  // size.
  style.SetSize(nullptr, &size);
  ModalSteps steps;
  std::string afterKey;
  steps.Then([&](wxDialog* dialog) {
    auto* detail = dynamic_cast<E*>(dialog);
    ASSERT_NE(detail, nullptr);
    // The slider's position is in tenths of a point, the same unit as the stored size.
    EXPECT_EQ(detail->slider()->GetPos(), 105);
    // One step right: the next preferred size.
    detail->slider()->TakeKey(WXK_RIGHT);
    afterKey = TextOf(dialog, E::ID_SIZE);
    // Text that is no number and an empty text are refused with the same message, and the dialog
    // stays open after both. Two boxes are therefore expected before 9.5 is accepted and stored as
    // 95.
    Type(dialog, E::ID_SIZE, "big");
    Click(dialog, wxID_OK);
    EXPECT_TRUE(dialog->IsModal());
    Type(dialog, E::ID_SIZE, "");
    Click(dialog, wxID_OK);
    Type(dialog, E::ID_SIZE, Sjis("9.5"));
    Click(dialog, wxID_OK);
  });
  DlgStyleDetailC dialog(frame_);
  dialog.SetData(0, &style);
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  EXPECT_EQ(afterKey, "11");
  ASSERT_EQ(ui.boxes().size(), 2u);
  for (const auto& box : ui.boxes()) EXPECT_EQ(box.text, Sjis("文字ｻｲｽﾞを入力してください"));
  StrStyleInfoC result;
  dialog.GetData(result);
  int stored = 0;
  result.GetSize(nullptr, &stored);
  EXPECT_EQ(stored, 95);
}

// Records the colour pop-up's calls and answers with a colour, as the program's pop-up would.
class RecordingColorDialogs : public ContentDialogsI {
 public:
  // One pop-up request: the two anchor points in screen coordinates and whether "none" was offered
  // as a choice.
  struct Call {
    int x, y, x2, y2;
    bool noneChoice;
  };
  std::vector<Call> calls;
  COLORREF answer = 0;
  bool answerNone = false;

  // Returns true, as for a colour that was picked, and hands back whatever the test put into
  // answer and answerNone just before the click.
  bool PickTextColor(OwnerWindow, int x, int y, int x2, int y2, bool none_choice, COLORREF& color,
                     bool& none) override {
    calls.push_back({x, y, x2, y2, none_choice});
    color = answer;
    none = answerNone;
    return true;
  }
  // The other editors are not part of these tests; they return false and leave their arguments
  // alone.
  bool EditBackground(OwnerWindow, BACKGROUND_INFO&, const std::string&) override { return false; }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO&) override { return false; }
  bool EditAnswerText(OwnerWindow, std::string&) override { return false; }
  bool EditUrl(OwnerWindow, UrlValues&, bool) override { return false; }
  bool EditObject(OwnerWindow, ObjectValues&, bool) override { return false; }
};

// Sends the button press alone, with no release; the colour boxes open their pop-up on the press.
void LeftClick(wxWindow* window) {
  wxMouseEvent press(wxEVT_LEFT_DOWN);
  press.SetEventObject(window);
  window->GetEventHandler()->ProcessEvent(press);
}

TEST_F(TextDialogs, TheDetailColourBoxesOpenThePopupUnderThemselves) {
  using E = DlgStyleDetailC;
  RecordingColorDialogs colors;
  // The earlier object is kept so that it can be put back after the dialog closes, because the
  // recorder is a local of this test.
  ContentDialogsI* before = SetContentDialogs(&colors);
  StrStyleInfoC style;
  style.SetName("s");
  ModalSteps steps;
  wxRect textBox, backBox;
  steps.Then([&](wxDialog* dialog) {
    // Both rectangles are taken while the dialog is open, in screen coordinates, to be compared
    // with the recorded pop-up positions.
    textBox = dialog->FindWindow(E::ID_TEXT_COLOR)->GetScreenRect();
    backBox = dialog->FindWindow(E::ID_BACK_COLOR)->GetScreenRect();
    colors.answer = RGB(255, 0, 0);
    LeftClick(dialog->FindWindow(E::ID_TEXT_COLOR));
    colors.answer = RGB(0, 0, 255);
    colors.answerNone = false;
    LeftClick(dialog->FindWindow(E::ID_BACK_COLOR));
    Click(dialog, wxID_OK);
  });
  DlgStyleDetailC dialog(frame_);
  dialog.SetData(0, &style);
  ASSERT_EQ(dialog.ShowModal(), wxID_OK);
  SetContentDialogs(before);
  ASSERT_EQ(colors.calls.size(), 2u);
  // From the box's bottom-left corner, or ending at its bottom-right one; "なし" for the background.
  const wxRect boxes[] = {textBox, backBox};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(colors.calls[i].x, boxes[i].GetLeft());
    // wxRect's right and bottom are the last pixels inside the box, so 1 is added to reach the
    // edge. A box at x 10 with width 20 has GetRight() 29, and the pop-up gets x2 30.
    EXPECT_EQ(colors.calls[i].y, boxes[i].GetBottom() + 1);
    EXPECT_EQ(colors.calls[i].x2, boxes[i].GetRight() + 1);
    EXPECT_EQ(colors.calls[i].y2, boxes[i].GetBottom() + 1);
    EXPECT_EQ(colors.calls[i].noneChoice, i == 1);
  }
  StrStyleInfoC result;
  dialog.GetData(result);
  COLORREF text = 0, back = 0;
  // Starts at 1 so that the 0 expected below has to come from the style.
  int noBackground = 1;
  result.GetColor(nullptr, &text);
  result.GetBackColor(nullptr, &noBackground, &back);
  EXPECT_EQ(text, RGB(255, 0, 0));
  EXPECT_EQ(back, RGB(0, 0, 255));
  EXPECT_EQ(noBackground, 0);
}

// The dialog gets the base text and the present ruby. The base appears in corner brackets, the
// ruby in the edit, and GetRuby is read after the dialog has closed.
TEST_F(TextDialogs, TheRubyDialogShowsTheBaseInsideTheBracketsAndReturnsTheRuby) {
  using R = DlgPropRubyC;
  struct Case {
    const char* name;
    std::string typed;  // "-": cancel
    std::string ruby;
  } cases[] = {
      {"a new ruby", Sjis("かんじ"), Sjis("かんじ")},
      {"a cleared edit gives an empty ruby", "", ""},
      {"cancel keeps the caller's ruby", "-", Sjis("よみ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModalSteps steps;
    std::string label, shown;
    steps.Then([&](wxDialog* dialog) {
      label = TextOf(dialog, R::ID_BASE);
      shown = TextOf(dialog, R::ID_RUBY);
      if (c.typed == "-") {
        // Something is typed before Cancel, so the case shows that an edited text is dropped and
        // not merely that an untouched one survives.
        Type(dialog, R::ID_RUBY, "x");
        Click(dialog, wxID_CANCEL);
        return;
      }
      Type(dialog, R::ID_RUBY, c.typed);
      Click(dialog, wxID_OK);
    });
    DlgPropRubyC dialog(frame_);
    dialog.SetData(Sjis("字ab漢"), Sjis("よみ"));
    const int answer = dialog.ShowModal();
    EXPECT_EQ(label, Sjis("「字ab漢」"));
    EXPECT_EQ(shown, Sjis("よみ"));
    EXPECT_EQ(answer, c.typed == "-" ? wxID_CANCEL : wxID_OK);
    EXPECT_EQ(dialog.GetRuby(), c.ruby);
  }
}

TEST_F(TextDialogs, TheMessageAreaDialogReturnsItsFormatAndWritesMsgFont) {
  using M = DlgPropMessageC;
  vt_test::SettingsSandbox sandbox({});
  ASSERT_TRUE(WriteProfileString("MsgFont", "FontSize", "10.5"));
  // The profile stores the colour as a decimal number; the dialog has to find the matching row, 9,
  // from that value again.
  ASSERT_TRUE(WriteProfileString("MsgFont", "FontColor", std::to_string(TextColorRow(9).color)));
  ASSERT_TRUE(WriteProfileString("MsgFont", "FaceName", Sjis("ＭＳ 明朝")));

  // OK without touching anything: the start values come back, 10.5 points included.
  {
    ModalSteps steps;
    std::string sizeText, face;
    // -2 differs from wxNOT_FOUND, which is -1, so a step that did not run can be told from a
    // combo without a selection.
    int colorRow = -2, sliderPos = 0, sampleSize = 0;
    steps.Then([&](wxDialog* dialog) {
      auto* message = dynamic_cast<M*>(dialog);
      ASSERT_NE(message, nullptr);
      sizeText = TextOf(dialog, M::ID_SIZE);
      colorRow = dynamic_cast<wxBitmapComboBox*>(dialog->FindWindow(M::ID_COLOR))->GetSelection();
      face = message->GetFaceName(M::ID_FACE);
      sliderPos = message->slider()->GetPos();
      sampleSize = message->sample()->look().size;
      Click(dialog, wxID_OK);
    });
    FONT_INFO font;
    // A size the dialog should not show: getting 105 back proves that the start values come from
    // [MsgFont] and not from the caller's font.
    font.size = 1;
    ASSERT_TRUE(RunMessageAreaDialog(frame_, font));
    EXPECT_EQ(sizeText, "10.5");
    EXPECT_EQ(colorRow, 9);
    EXPECT_EQ(face, Sjis("ＭＳ 明朝"));
    EXPECT_EQ(sliderPos, 105);
    EXPECT_EQ(sampleSize, 105);
    EXPECT_EQ(font.size, 105);
    EXPECT_EQ(font.textColor, TextColorRow(9).color);
    EXPECT_EQ(font.faceName, Sjis("ＭＳ 明朝"));
    EXPECT_EQ(font.backFill, 1);
    EXPECT_EQ(font.backColor, 0xFFFFFFu);
    EXPECT_EQ(GetProfileString("MsgFont", "FontSize", ""), "10.5");
    EXPECT_EQ(LoadMsgFont().size, 105) << "the next run starts where this one ended";
  }

  // Typing 5 and leaving gives 8 points; the list and the slider set the size too; Cancel writes
  // nothing.
  {
    ModalSteps steps;
    std::string afterLeave, afterSlider;
    int sliderAfterLeave = 0, sizeAfterEntry = 0, sampleAfterEntry = 0;
    steps.Then([&](wxDialog* dialog) {
      auto* message = dynamic_cast<M*>(dialog);
      Type(dialog, M::ID_SIZE, "5");
      // Typing sends no event, so the correction to 8 points happens only when the focus leaves
      // the edit. The slider then follows to 80.
      Leave(dialog, M::ID_SIZE);
      afterLeave = TextOf(dialog, M::ID_SIZE);
      sliderAfterLeave = message->slider()->GetPos();
      ChooseComboEntry(dialog, M::ID_SIZE, 4);  // "12"
      sizeAfterEntry = message->slider()->GetPos();
      sampleAfterEntry = message->sample()->look().size;
      // From 12 points one key press goes to 14, so the slider moves along the list of preferred
      // sizes and not by a fixed amount.
      message->slider()->TakeKey(WXK_RIGHT);
      afterSlider = TextOf(dialog, M::ID_SIZE);
      Click(dialog, wxID_CANCEL);
    });
    // The whole settings file is compared byte for byte around the cancelled dialog, so a write to
    // some other entry would be noticed too.
    const std::string before = vt_test::ReadFileBytes(sandbox.ini_path().parent_path() / "Veltrin.ini");
    FONT_INFO font;
    // A cancelled dialog must leave the caller's font alone, so this 1 is expected again
    // afterwards.
    font.size = 1;
    EXPECT_FALSE(RunMessageAreaDialog(frame_, font));
    EXPECT_EQ(font.size, 1);
    EXPECT_EQ(afterLeave, "8");
    EXPECT_EQ(sliderAfterLeave, 80);
    EXPECT_EQ(sizeAfterEntry, 120);
    EXPECT_EQ(sampleAfterEntry, 120);
    EXPECT_EQ(afterSlider, "14");
    EXPECT_EQ(vt_test::ReadFileBytes(sandbox.ini_path().parent_path() / "Veltrin.ini"), before);
  }

  // A typed size and a chosen colour are written.
  {
    ModalSteps steps;
    steps.Then([&](wxDialog* dialog) {
      auto* colors = dynamic_cast<wxBitmapComboBox*>(dialog->FindWindow(M::ID_COLOR));
      // SetSelection sends no event, so the new colour can reach the result only if OK reads the
      // combo itself.
      colors->SetSelection(3);
      // Full-width digits are accepted next to an ASCII decimal point. The value becomes 205, and
      // the profile gets the plain form "20.5".
      Type(dialog, M::ID_SIZE, Sjis("２０.５"));
      Click(dialog, wxID_OK);
    });
    FONT_INFO font;
    ASSERT_TRUE(RunMessageAreaDialog(frame_, font));
    EXPECT_EQ(font.size, 205);
    EXPECT_EQ(font.textColor, TextColorRow(3).color);
    EXPECT_EQ(GetProfileString("MsgFont", "FontSize", ""), "20.5");
    EXPECT_EQ(GetProfileInt("MsgFont", "FontColor", -1), static_cast<int>(TextColorRow(3).color));
  }
}

// A size text that is no number falls back to 105, and the constructor has already done so before
// the controls are filled.
TEST_F(TextDialogs, AnUnreadableProfileSizeStartsAt105) {
  vt_test::SettingsSandbox sandbox({});
  ASSERT_TRUE(WriteProfileString("MsgFont", "FontSize", "large"));
  DlgPropMessageC dialog(frame_);
  EXPECT_EQ(dialog.font().size, 105);
  // This dialog is not shown, so the initialisation that ShowModal would start is called by hand;
  // it puts the size into the edit.
  dialog.InitDialog();
  EXPECT_EQ(TextOf(&dialog, DlgPropMessageC::ID_SIZE), "10.5");
}

}  // namespace
