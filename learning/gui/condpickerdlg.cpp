/*
 * Builds condition texts from what the author picks: a small dialog joins two operands and an
 * operator, and a notebook sheet offers one page per answer column plus a special page. The sheet
 * copies its answer columns first, since the pages are built from them, then adds the pages and
 * starts the one shown. Each page keeps its own result string: pattern pages renew theirs at a
 * list selection, the special page when the sheet closes with OK. Close then joins these results,
 * the retry box and the active page into the text that callers fetch.
 */
#include "learning/gui/condpickerdlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "core/controls/gui/smallcontrols.h"
#include "core/gui/dlgctrl.h"
#include "course/gui/dialog_text.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/gui/wx_message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

using platform::ui::FromWx;
using platform::ui::ToWx;

// The order is kept, so an index in the control is also an index in the source list;
// PatternPage::Selection relies on this.
wxArrayString WxList(const StringList& list) {
  wxArrayString out;
  for (const std::string& s : list) out.Add(ToWx(s));
  return out;
}

// An editable combo box or a drop-down list on its first entry.
wxComboBox* Combo(wxWindow* parent, int id, const StringList& entries, bool editable, int width = 70) {
  auto* box = new wxComboBox(parent, id, wxString(), wxDefaultPosition, wxSize(width, -1), WxList(entries),
                             editable ? 0 : wxCB_READONLY);
  // An empty list has no entry 0 to select, so the box then stays blank.
  if (!entries.empty()) box->SetSelection(0);
  // The width given is the least: a box narrower than the toolkit's frame around an entry shows
  // nothing of it, not even a one-character operator.
  WidenToItsEntries(box);
  return box;
}

// The search starts at the given window and covers only its descendants, so the single picker and
// the special page can both use ids 1633 to 1635. A missing box reads as an empty text.
std::string ComboText(wxWindow* parent, int id) {
  auto* box = wxDynamicCast(parent->FindWindow(id), wxComboBox);
  return box != nullptr ? FromWx(box->GetValue()) : std::string();
}

}  // namespace

// ---- Single picker ---------------------------------------------------------------------------------

DlgSlctCondAloneC::DlgSlctCondAloneC(wxWindow* parent) : wxDialog(parent, wxID_ANY, DlgLabel("条件設定")) {
  const StringList codes = ConditionVariableCodes();
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, DlgLabel("評価変数")), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  row->Add(Combo(this, ID_LEFT, codes, true, 90), 0, wxRIGHT, 4);
  row->Add(Combo(this, ID_OPERATOR, ConditionOperators(), false, 50), 0, wxRIGHT, 4);
  row->Add(Combo(this, ID_RIGHT, codes, true, 90));
  top->Add(row, 0, wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("追加"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("終わる")));
  top->Add(buttons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizerAndFit(top);
  // The text is built before EndModal so that GetText is filled when ShowModal returns. Cancel is
  // left to wxDialog, and text_ then stays empty.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
    text_ = BuildComparison(ComboText(this, ID_LEFT), ComboText(this, ID_OPERATOR), ComboText(this, ID_RIGHT));
    EndModal(wxID_OK);
  }, wxID_OK);
}

// ---- Condition sheet ---------------------------------------------------------------------------------

struct DlgSlctCondSheetC::PatternPage : public wxPanel {
  // The items are made in the initialiser list because the list box in the body is filled from
  // them.
  PatternPage(wxWindow* parent, const FDScnAnswerC& column) : wxPanel(parent), items(AnswerPatternItems(column)) {
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The expression on white in a sunken frame, one line of the dialog's font high with room
    // for the frame above and below.
    preview = new CtrlTextC();
    preview->Create(this, ID_PREVIEW, {0, 0, 260, 0}, "");
    preview->SetFrameStyle(CtrlTextC::kSunken);
    preview->SetFill(true, RGB(255, 255, 255));
    // The character height can be asked only once the control exists, so this follows Create,
    // which was given height 0. A character height of 15 pixels gives a minimum height of 21.
    preview->SetMinSize(wxSize(260, preview->GetCharHeight() + 6));
    sizer->Add(preview, 0, wxEXPAND | wxALL, 6);
    list = new wxListBox(this, ID_PATTERN_LIST, wxDefaultPosition, wxSize(260, 140), WxList(items), wxLB_MULTIPLE);
    sizer->Add(list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);
    SetSizer(sizer);
  }
  // One flag per entry of items, at the same index: with three entries and only the second
  // selected the result is false, true, false.
  std::vector<bool> Selection() const {
    std::vector<bool> selected(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) selected[i] = list->IsSelected(static_cast<int>(i));
    return selected;
  }
  StringList items;
  CtrlTextC* preview = nullptr;
  wxListBox* list = nullptr;
  // Set on the first visit. A page that was never shown counts as an empty result, whatever its
  // list holds.
  bool started = false;
  // Also the earlier state that ApplyAnswerPatternSelection is given at the next click, so it must
  // be kept up to date between clicks.
  std::string result;
};

// The page of special conditions: radio buttons choose the kind, and two of the rows carry combo
// boxes. It keeps the lists it was built from because Accept needs lists.columns again.
struct DlgSlctCondSheetC::SpecialPage : public wxPanel {
  SpecialPage(wxWindow* parent, const std::vector<const FDScnAnswerC*>& columns)
      : wxPanel(parent), lists(MakeSpecialConditionLists(columns)) {
    // The sizer has four columns and fills them in order, so each row must add exactly four cells.
    // A row with only a radio button is filled up with three blanks, or the next row would slide
    // into it.
    auto* grid = new wxFlexGridSizer(4, 4, 6);
    // Only the first button carries wxRB_GROUP; the buttons created after it join its group, so
    // checking one clears the others.
    auto radio = [this](int id, const char* label, bool first = false) {
      return new wxRadioButton(this, id, DlgLabel(label), wxDefaultPosition, wxDefaultSize, first ? wxRB_GROUP : 0);
    };
    auto blank = [grid] { grid->AddSpacer(1); };
    grid->Add(radio(kSpecialAllCorrect, "全問正解", true));
    blank(), blank(), blank();
    grid->Add(radio(kSpecialCategories, "画面内ｶﾃｺﾞﾘｰ数"));
    grid->Add(Combo(this, 1630, lists.categories, false, 60));
    grid->Add(Combo(this, 1631, lists.operators, false, 50));
    grid->Add(Combo(this, 1632, lists.counts, true, 80));
    grid->Add(radio(kSpecialVariable, "評価変数"));
    grid->Add(Combo(this, 1633, lists.operands, true, 80));
    grid->Add(Combo(this, 1634, lists.operators, false, 50));
    grid->Add(Combo(this, 1635, lists.operands, true, 80));
    grid->Add(radio(kSpecialTimeOut, "時間切れ"));
    blank(), blank(), blank();
    grid->Add(radio(kSpecialOther, "その他"));
    blank(), blank(), blank();
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(grid, 0, wxALL, 8);
    SetSizer(sizer);
    // Combo has already selected entry 0; the category box alone starts on the entry the lists
    // name instead.
    if (auto* category = wxDynamicCast(FindWindow(1630), wxComboBox); category != nullptr && !lists.categories.empty())
      category->SetSelection(lists.FirstCategory());
    // Choosing on a row chooses its radio button.
    for (int id : {1630, 1631, 1632, 1633, 1634, 1635}) {
      // Ids up to 1632 belong to the category row, the rest to the variable row: 1631 checks
      // kSpecialCategories, 1634 checks kSpecialVariable.
      const int radio_id = id <= 1632 ? kSpecialCategories : kSpecialVariable;
      auto check = [this, radio_id](wxCommandEvent& event) {
        if (auto* r = wxDynamicCast(FindWindow(radio_id), wxRadioButton)) r->SetValue(true);
        event.Skip();
      };
      FindWindow(id)->Bind(wxEVT_COMBOBOX, check);
      // These three boxes are editable, so typing in them must check the row too; the other three
      // can change only by choosing an entry. The handlers are bound after the start entries are
      // set, so filling the page does not trigger them.
      if (id == 1632 || id == 1633 || id == 1635) FindWindow(id)->Bind(wxEVT_TEXT, check);
    }
  }
  // Returns the id of the first checked button, which is also the value SPECIAL_CONDITION_CHOICE
  // takes as its radio, or kSpecialNone when none is checked.
  int Checked() const {
    for (int id : {kSpecialAllCorrect, kSpecialCategories, kSpecialVariable, kSpecialTimeOut, kSpecialOther}) {
      auto* r = wxDynamicCast(FindWindow(id), wxRadioButton);
      if (r != nullptr && r->GetValue()) return id;
    }
    return kSpecialNone;
  }
  // The page's OK: the special condition of the checked radio button.
  void Accept() {
    // The boxes of both rows are read whichever button is checked; choice.radio records which one
    // it was.
    SPECIAL_CONDITION_CHOICE choice;
    choice.radio = Checked();
    choice.category = ComboText(this, 1630);
    choice.countOp = ComboText(this, 1631);
    choice.count = ComboText(this, 1632);
    choice.left = ComboText(this, 1633);
    choice.op = ComboText(this, 1634);
    choice.right = ComboText(this, 1635);
    std::string text;
    // When no text can be made from the choice, result keeps its former value, which is empty at
    // the start.
    if (SpecialConditionText(choice, lists.columns, text)) result = text;
  }
  SPECIAL_CONDITION_LISTS lists;
  bool started = false;
  std::string result;
};

DlgSlctCondSheetC::DlgSlctCondSheetC(const std::string& caption, const std::string& screen_id,
                                     const FDScnAnssC* columns, wxWindow* parent, int first)
    : wxDialog(parent, wxID_ANY, ToWx(caption)) {
  // Without the screen's learning-control file there are no answer columns to offer: the sheet
  // then holds the special page alone.
  if (columns != nullptr) {
    for (int i = 0; i < columns->GetCount(); ++i) columns_.push_back(std::make_unique<FDScnAnswerC>(*columns->GetAt(i)));
  } else if (auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, screen_id)) {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> extra;
    control->GetAnswers(list, extra);
    // The list is local to this branch, so each column is copied into columns_, which lives as
    // long as the sheet.
    for (int i = 0; i < list.GetCount(); ++i) columns_.push_back(std::make_unique<FDScnAnswerC>(*list.GetAt(i)));
    // The extra column comes after the screen's own: three answer columns and an extra one give
    // the tabs 1 to 4.
    if (extra) columns_.push_back(std::move(extra));
  }

  auto* top = new wxBoxSizer(wxVERTICAL);
  notebook_ = new wxNotebook(this, ID_NOTEBOOK);
  // These pointers borrow from columns_; they stay valid because each column is a separate heap
  // object that the sheet owns.
  std::vector<const FDScnAnswerC*> all;
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    // The notebook is the parent and destroys the page; patterns_ only points to it, in the order
    // of columns_.
    auto* page = new PatternPage(notebook_, *columns_[i]);
    patterns_.push_back(page);
    notebook_->AddPage(page, wxString::Format("%d", static_cast<int>(i + 1)));
    page->list->Bind(wxEVT_LISTBOX, [this, page](wxCommandEvent&) { OnPatternSelect(*page); });
    all.push_back(columns_[i].get());
  }
  // The special page has to come last: StartPage takes every index below patterns_.size() for a
  // pattern page and any higher one for this page.
  special_ = new SpecialPage(notebook_, all);
  notebook_->AddPage(special_, DlgLabel("特別"));
  top->Add(notebook_, 1, wxEXPAND | wxALL, 6);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  retry_ = new wxCheckBox(this, ID_RETRY, DlgLabel("再試行で～"));
  buttons->Add(retry_, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("追加"));
  ok->SetDefault();
  buttons->Add(ok, 0, wxRIGHT, 6);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("終わる")));
  top->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
  SetSizerAndFit(top);

  // The box changes only the joined expression, not the pages' results. While the special page is
  // in front no preview is visible, and StartPage renews them on the way back.
  retry_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
    if (!SpecialActive()) RefreshPreviews();
  });
  notebook_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    StartPage(event.GetSelection());
    event.Skip();
  });
  // Close here is this class's member taking a return code, not wxWindow::Close with its force
  // flag. The buttons and the window's close box all go through it, so result_ is set in each
  // case.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(wxID_OK); }, wxID_OK);
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Close(wxID_CANCEL); }, wxID_CANCEL);
  Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Close(wxID_CANCEL); });

  const int count = static_cast<int>(notebook_->GetPageCount());
  // With four pages, 3 opens the special page, while 4 or -1 falls back to page 0.
  const int shown = first >= 0 && first < count ? first : 0;
  // ChangeSelection sends no page-changed event, so the first page must be started by hand;
  // without that it would have no start selection and count as never visited.
  notebook_->ChangeSelection(static_cast<std::size_t>(shown));
  StartPage(shown);
}

DlgSlctCondSheetC::~DlgSlctCondSheetC() = default;

int DlgSlctCondSheetC::PageCount() const { return static_cast<int>(notebook_->GetPageCount()); }

bool DlgSlctCondSheetC::SpecialActive() const {
  return notebook_->GetCurrentPage() == static_cast<wxWindow*>(special_);
}

// Prepares a page when it comes to the front. A negative index, as the notebook reports for no
// page, is ignored.
void DlgSlctCondSheetC::StartPage(int index) {
  if (index < 0) return;
  if (index < static_cast<int>(patterns_.size())) {
    PatternPage& page = *patterns_[static_cast<std::size_t>(index)];
    // The start selection is made on the first visit only, so coming back to a page keeps what the
    // author chose there.
    if (!page.started) {
      page.started = true;
      const int any = AnswerPatternAnyIndex(page.items);
      if (any >= 0) page.list->SetSelection(any);
      page.result = AnswerPatternResult(page.items, page.Selection());
    }
    RefreshPreviews();
    page.list->SetFocus();
  } else if (!special_->started) {
    // Close calls Accept only for a started page, so an unvisited special page leaves an empty
    // result.
    special_->started = true;
  }
}

// Unvisited pages give an empty string instead of being left out, so position i still stands for
// answer column i.
std::vector<std::string> DlgSlctCondSheetC::PatternResults() const {
  std::vector<std::string> results;
  for (const PatternPage* page : patterns_) results.push_back(page->started ? page->result : std::string());
  return results;
}

// The expression covers all columns together, so it is built once and every page shows the same
// text, hidden pages included.
void DlgSlctCondSheetC::RefreshPreviews() {
  const wxString text = ToWx(AnswerPatternExpression(retry_->GetValue(), PatternResults()));
  for (PatternPage* page : patterns_) {
    page->preview->SetLabel(text);
    page->preview->Refresh();
  }
}

// The list already shows the raw click. ApplyAnswerPatternSelection gets the earlier result as
// well and may correct the flags in selected, after which the list is brought into line with them.
void DlgSlctCondSheetC::OnPatternSelect(PatternPage& page) {
  std::vector<bool> selected = page.Selection();
  page.result = ApplyAnswerPatternSelection(page.items, page.result, selected);
  for (std::size_t i = 0; i < selected.size(); ++i) {
    // Only entries that differ are touched: if true, true, false is corrected to false, true,
    // false, just entry 0 is deselected.
    if (page.list->IsSelected(static_cast<int>(i)) != selected[i]) {
      if (selected[i]) {
        page.list->SetSelection(static_cast<int>(i));
      } else {
        page.list->Deselect(static_cast<int>(i));
      }
    }
  }
  RefreshPreviews();
  page.Refresh();
}

void DlgSlctCondSheetC::Close(int code) {
  if (code == wxID_OK) {
    for (PatternPage* page : patterns_) {
      // Read once more from the lists, so the result matches what is selected at the moment of OK.
      if (page->started) page->result = AnswerPatternResult(page->items, page->Selection());
    }
    if (special_->started) special_->Accept();
  }
  // The result is taken whichever way the sheet closes; callers read it after "追加" only.
  result_ = ConditionSheetResult(retry_->GetValue(), SpecialActive(), special_->result, PatternResults());
  // EndModal is allowed only while the dialog runs modally. Otherwise the return code is stored
  // and the window hidden, and destroying it stays with the owner.
  if (IsModal()) {
    EndModal(code);
  } else {
    SetReturnCode(code);
    Hide();
  }
}
