// The answer-area wizard's pages as the author meets them: the masked sentence typed into its
// editor with masks set, sized and removed, the candidate editor with its correct row in red, and
// the whole chain of pages run by the wizard.
#include "learning/gui/answerwizarddlg.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/gui/strediter_window.h"
#include "content/richtext/textarea.h"
#include "core/appprofile.h"
#include "core/controls/gui/spsheet_window.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/gui_click.h"
#include "tests/support/modal_script.h"
#include "tests/support/settings_sandbox.h"

namespace {

using platform::text::Sjis;

std::string Label(wxWindow* dialog, int id) {
  wxWindow* item = dialog->FindWindow(id);
  return item == nullptr ? "<none>" : item->GetLabel().utf8_string();
}

// Selects [from, to) of the page's sentence as a drag would, then lets the page follow.
void Select(DlgWizInsansInpDocWxC& page, int from, int to) {
  // The caret is given first and the anchor second, so a drag from 1 to 3 leaves the caret at 3.
  page.editor()->editor().document().SetCaretAndAnchor(to, from);
  page.UpdateControls();
}

// Gives the mask ids as they are now. The tests ask again after an edit instead of keeping an old
// list.
std::vector<int> Masks(const DocDataC& document) { return MaskIdsOf(document); }

class AnswerPagesTest : public ::testing::Test {
 protected:
  // The owner frame is made with new and released with Destroy, as wxWidgets asks for top-level
  // windows. The pages that the tests build on it are locals and are gone by then.
  AnswerPagesTest() : frame(new wxFrame(nullptr, wxID_ANY, "owner")) {}
  ~AnswerPagesTest() override { frame->Destroy(); }
  wxFrame* frame;
  platform::ui::ScopedRecordingUi ui;
};

TEST_F(AnswerPagesTest, TypedMasksAreSetSizedAndRemovedInTheEditor) {
  DocDataC start;
  // The first flag gives the page its back button; the second replaces the size box with the
  // candidates button. The next test passes them the other way round.
  DlgWizInsansInpDocWxC page(frame, true, false, start);
  ASSERT_NE(page.editor(), nullptr);
  EXPECT_EQ(page.GetTitle().utf8_string(), "回答領域設定");
  EXPECT_FALSE(page.FindWindow(kIdAnswerNext)->IsEnabled()) << "no mask yet";
  EXPECT_FALSE(page.FindWindow(kIdMaskButton)->IsEnabled()) << "no selection yet";
  EXPECT_FALSE(page.FindWindow(kIdMaskCandidates)->IsShown());
  EXPECT_TRUE(page.FindWindow(kIdAnswerBack)->IsShown());

  page.editor()->InsertCommittedText(wxString::FromUTF8("あいうえお"));
  // Positions 1 to 3 cover "いう", the second and third characters of the five.
  Select(page, 1, 3);
  EXPECT_TRUE(page.FindWindow(kIdMaskButton)->IsEnabled());
  EXPECT_EQ(Label(&page, kIdMaskButton), "マスク設定");
  vt_test::Click(&page, kIdMaskButton);
  ASSERT_EQ(Masks(page.editor()->editor().document()).size(), 1u);
  // The same range is selected again after the mask is set; the button now offers removal and the
  // size box appears.
  Select(page, 1, 3);
  EXPECT_EQ(Label(&page, kIdMaskButton), "マスク解除");
  EXPECT_TRUE(page.FindWindow(kIdMaskSize)->IsShown());
  EXPECT_EQ(static_cast<wxTextCtrl*>(page.FindWindow(kIdMaskSize))->GetValue(), "4") << "two full-width characters";
  EXPECT_TRUE(page.FindWindow(kIdAnswerNext)->IsEnabled());

  // A size typed too small is raised on "次へ" with one box.
  static_cast<wxTextCtrl*>(page.FindWindow(kIdMaskSize))->SetValue("1");
  // The size typed just above is already in the mask's attribute as 1. Typing does not correct it;
  // that is left to the next button.
  const int mask = Masks(page.editor()->editor().document())[0];
  EXPECT_EQ(MaskAttributeOf(page.editor()->editor().document(), mask)->GetInputWidth(), 1);

  // Removing asks; No keeps the mask.
  ui.QueueAnswer(platform::ui::IDNO);
  vt_test::Click(&page, kIdMaskButton);
  EXPECT_EQ(Masks(page.editor()->editor().document()).size(), 1u);
  ASSERT_EQ(ui.boxes().size(), 1u);

  // The click is queued and runs only when ShowModal's event loop has started, because the page
  // can be closed only while it is modal.
  page.CallAfter([&page] { vt_test::Click(&page, kIdAnswerNext); });
  // The page ends with the id of the button pressed, not with wxID_OK.
  EXPECT_EQ(page.ShowModal(), kIdAnswerNext);
  // One box came from the refused removal and one from the size correction.
  EXPECT_EQ(ui.boxes().size(), 2u) << "the size was raised with one box";
  DocDataC out;
  page.GetData(out);
  ASSERT_EQ(Masks(out).size(), 1u);
  // The typed 1 was raised to 4, two columns for each of the two masked full-width characters.
  EXPECT_EQ(MaskAttributeOf(out, Masks(out)[0])->GetInputWidth(), 4);
  // Masks are kept beside the text, so the plain sentence comes out as it was typed.
  std::string text;
  out.GetPlainText(text, true);
  EXPECT_EQ(text, Sjis("あいうえお"));
}

TEST_F(AnswerPagesTest, AChosenMaskOpensItsCandidatesWithTheCorrectRowInRed) {
  DocDataC start;
  DlgWizInsansInpDocWxC page(frame, false, true, start);
  EXPECT_EQ(page.FindWindow(kIdAnswerBack), nullptr) << "no back button outside the wizard";
  EXPECT_EQ(Label(&page, kIdAnswerNext), "OK");
  EXPECT_FALSE(page.FindWindow(kIdMaskSize)->IsShown());
  page.editor()->InsertCommittedText(wxString::FromUTF8("犬と猫"));
  Select(page, 0, 1);
  vt_test::Click(&page, kIdMaskButton);
  Select(page, 0, 1);
  ASSERT_TRUE(page.FindWindow(kIdMaskCandidates)->IsEnabled());

  // The step only records what the grid shows; the lists are compared after the dialog has closed.
  std::vector<std::string> shown;
  std::vector<COLORREF> colours;
  vt_test::ModalSteps steps;
  steps.Then([&](wxDialog* d) {
    EXPECT_EQ(d->GetTitle().utf8_string(), "選択肢設定");
    auto* grid = wxDynamicCast(d->FindWindow(kIdEditCandidGrid), SpSheetWindow);
    ASSERT_NE(grid, nullptr);
    std::string cell;
    COLORREF colour = 0;
    grid->grid().GetCell(0, 0, &cell, &colour, nullptr);
    shown.push_back(cell);
    colours.push_back(colour);
    // The correct row cannot be deleted; its copy is a black "~" row.
    grid->grid().SelectCell(0, 0);
    // Refused with a box, so row 0 is still there to be copied in the next click.
    vt_test::Click(d, kIdEditCandidDelete);
    grid->grid().SelectCell(0, 0);
    vt_test::Click(d, kIdEditCandidCopy);
    // The copy lands directly below its source, in row 1.
    grid->grid().GetCell(0, 1, &cell, &colour, nullptr);
    shown.push_back(cell);
    colours.push_back(colour);
    vt_test::Click(d, kIdAnswerNext);
  });
  // This click returns only when the candidate editor has closed, so the step that serves it has
  // to be registered beforehand.
  vt_test::Click(&page, kIdMaskCandidates);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(shown, (std::vector<std::string>{Sjis("犬"), Sjis("~犬")}));
  // COLORREF holds red in its lowest byte, so 0x0000FF is red and 0 is black.
  EXPECT_EQ(colours, (std::vector<COLORREF>{0x0000FF, 0x000000}));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("正答は削除できません。"));
  const DocDataC& document = page.editor()->editor().document();
  ASSERT_EQ(Masks(document).size(), 1u);
  // The choices go back to the mask with the "~" still in front, correct row first.
  EXPECT_EQ(MaskAttributeOf(document, Masks(document)[0])->GetChoices(), (StringList{Sjis("犬"), Sjis("~犬")}));
  // A mask given choices here carries -1 where the typed kind has a width.
  EXPECT_EQ(MaskAttributeOf(document, Masks(document)[0])->GetInputWidth(), -1);
}

TEST_F(AnswerPagesTest, TheWizardRunsItsPagesForAMaskedAnswer) {
  // Starts with no stored settings, so the pages show their defaults, and keeps the font size
  // written by the wizard inside the sandbox.
  vt_test::SettingsSandbox settings{std::map<std::string, std::string>{}};
  // The wizard takes ownership of its pages object, which opens the dialogs on the fixture's
  // frame.
  AnswerAreaWizardC wizard(std::make_unique<WxAnswerWizardPagesC>(frame));
  std::vector<std::string> titles;
  vt_test::ModalSteps steps;
  steps
      .Then([&](wxDialog* d) {
        titles.push_back(d->GetTitle().utf8_string());
        auto* one_line = wxDynamicCast(d->FindWindow(1329), wxRadioButton);
        ASSERT_NE(one_line, nullptr);
        EXPECT_TRUE(one_line->GetValue()) << "a new wizard starts at one-line input";
        auto* masks = wxDynamicCast(d->FindWindow(1332), wxRadioButton);
        // SetValue on a radio button sends no event, so the page is told of the choice by a
        // hand-made one.
        masks->SetValue(true);
        wxCommandEvent pick(wxEVT_RADIOBUTTON, 1332);
        pick.SetEventObject(masks);
        masks->GetEventHandler()->ProcessEvent(pick);
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([&](wxDialog* d) {
        titles.push_back(d->GetTitle().utf8_string());
        auto* size = wxDynamicCast(d->FindWindow(kIdFontSize), wxComboBox);
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->GetValue(), "10.5");
        size->SetValue("14");
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([&](wxDialog* d) {
        auto* page = dynamic_cast<DlgWizInsansInpDocWxC*>(d);
        ASSERT_NE(page, nullptr);
        page->editor()->InsertCommittedText(wxString::FromUTF8("abcdef"));
        // In "abcdef" the ranges [0, 2) and [3, 5) cover "ab" and "de". The "c" between them keeps
        // the two masks apart.
        Select(*page, 0, 2);
        vt_test::Click(d, kIdMaskButton);
        Select(*page, 3, 5);
        vt_test::Click(d, kIdMaskButton);
        vt_test::Click(d, kIdAnswerNext);
      });
  // Run opens the pages one after another and returns 0 once the last has been accepted.
  EXPECT_EQ(wizard.Run(), 0);
  EXPECT_TRUE(steps.done());
  EXPECT_EQ(titles, (std::vector<std::string>{"回答領域設定", "回答領域設定"}));
  EXPECT_EQ(wizard.GetKind(), 9);
  // The size typed as "14" is stored with one decimal.
  EXPECT_EQ(GetProfileString("AnsFont", "FontSize", ""), "14.0");
  std::vector<FDScnExpAnssC> lists;
  wizard.GetExpectedAnswers(lists);
  // One list of expected answers for each mask, in the order of the text, so the second holds
  // "de".
  ASSERT_EQ(lists.size(), 2u);
  EXPANS_ITEM item;
  ASSERT_TRUE(lists[1].GetAt(0, &item));
  EXPECT_EQ(item.text1, "de");
}

TEST_F(AnswerPagesTest, TheNumberPagesTakeOnlyAWholeNumberAboveZeroAndTheChoicesNeedARow) {
  vt_test::SettingsSandbox settings{std::map<std::string, std::string>{}};
  AnswerAreaWizardC wizard(std::make_unique<WxAnswerWizardPagesC>(frame));
  // Picks a kind on the first page and goes on. The event has to follow SetValue, which by itself
  // tells the page nothing.
  auto choose = [](wxDialog* d, int id) {
    auto* radio = wxDynamicCast(d->FindWindow(id), wxRadioButton);
    ASSERT_NE(radio, nullptr);
    radio->SetValue(true);
    wxCommandEvent pick(wxEVT_RADIOBUTTON, id);
    pick.SetEventObject(radio);
    radio->GetEventHandler()->ProcessEvent(pick);
    vt_test::Click(d, kIdAnswerNext);
  };
  auto type = [](wxDialog* d, const char* text) {
    auto* edit = wxDynamicCast(d->FindWindow(kIdAnswerNumber), wxTextCtrl);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(text);
  };
  std::vector<std::string> shown;
  // Held by pointer so that this script can be ended before the second one is set up further down.
  auto steps = std::make_unique<vt_test::ModalSteps>();
  steps->Then([&](wxDialog* d) { choose(d, 1330); })  // multi-line input
      .Then([](wxDialog* d) { vt_test::Click(d, kIdAnswerNext); })
      .Then([&](wxDialog* d) {
        shown.push_back(static_cast<wxTextCtrl*>(d->FindWindow(kIdAnswerNumber))->GetValue().utf8_string());
        // Zero, nothing and a letter are each refused without leaving the page, so the loop can
        // type the next value into the same dialog.
        for (const char* refused : {"0", "", "x"}) {
          type(d, refused);
          vt_test::Click(d, kIdAnswerNext);
          EXPECT_TRUE(d->IsModal()) << "the width page stays open for \"" << refused << "\"";
        }
        type(d, "12");
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([&](wxDialog* d) {
        shown.push_back(static_cast<wxTextCtrl*>(d->FindWindow(kIdAnswerNumber))->GetValue().utf8_string());
        // Back from the rows page opens the width page again as a new step. It must show the 12
        // accepted before and not the default 10.
        vt_test::Click(d, kIdAnswerBack);
      })
      .Then([&](wxDialog* d) {
        shown.push_back(static_cast<wxTextCtrl*>(d->FindWindow(kIdAnswerNumber))->GetValue().utf8_string());
        vt_test::Click(d, kIdAnswerNext);
      })
      .Then([&](wxDialog* d) {
        // The rows page comes up a second time and this time takes 3.
        type(d, "3");
        vt_test::Click(d, kIdAnswerNext);
      });
  ASSERT_EQ(wizard.Run(), 0);
  EXPECT_TRUE(steps->done());
  steps.reset();
  EXPECT_EQ(shown, (std::vector<std::string>{"10", "1", "12"}));
  int kind = 0, rows = 0, columns = 0;
  StringList choices;
  std::string text;
  FONT_INFO font;
  // Rows come before columns in the argument list: the width page's 12 ends up in columns and the
  // second number, 3, in rows.
  wizard.GetResult(kind, choices, rows, columns, text, font);
  EXPECT_EQ(kind, 6);
  EXPECT_EQ(columns, 12);
  EXPECT_EQ(rows, 3);

  // Radio buttons: the choices page cannot go on without a row, and takes its rows as typed.
  AnswerAreaWizardC choices_wizard(std::make_unique<WxAnswerWizardPagesC>(frame));
  vt_test::ModalSteps more;
  more.Then([&](wxDialog* d) { choose(d, 1324); })
      .Then([](wxDialog* d) { vt_test::Click(d, kIdAnswerNext); })
      .Then([](wxDialog* d) {
        EXPECT_FALSE(d->FindWindow(kIdAnswerNext)->IsEnabled());
        // The button is disabled, so this click must leave the page where it is.
        vt_test::Click(d, kIdAnswerNext);
        ASSERT_TRUE(d->IsModal()) << "no choice yet";
        auto* grid = wxDynamicCast(d->FindWindow(kIdCandidateGrid), SpSheetWindow);
        ASSERT_NE(grid, nullptr);
        for (const std::string& row : {std::string("yes"), std::string()}) {
          // The last row is the new-entry row, so each choice is inserted just above it. Starting
          // from one row, "yes" goes in at 0 and the empty text at 1.
          const int at = grid->grid().rows() - 1;
          grid->grid().InsertRow(at);
          grid->grid().SetCell(0, at, &row, nullptr, nullptr);
        }
        vt_test::Click(d, kIdAnswerNext);
      });
  ASSERT_EQ(choices_wizard.Run(), 0);
  EXPECT_TRUE(more.done());
  choices_wizard.GetResult(kind, choices, rows, columns, text, font);
  EXPECT_EQ(kind, 0);
  // The empty row that was inserted counts as a choice, while the new-entry row below it does not:
  // three rows in the grid give two choices.
  EXPECT_EQ(choices, (StringList{"yes", ""}));
}

}  // namespace
