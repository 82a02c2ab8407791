/*
 * Runs the modal answer-area sheet and connects its pages to the sheet model. The constructor
 * builds the model from the screen's frames, adds one notebook page per answer page and puts the
 * response page last; StartPage then starts a page when it is shown. Pages call back through
 * SheetServicesI, and the calls that touch sibling pages go to the model with the sheet itself as
 * the way to reach them. PressOk stores the response page first, then the answer pages, and ends
 * the dialog. AnsformSheetC gathers a request, runs one sheet per DoModal and keeps its results.
 */
#include "learning/gui/ansformsheetdlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "core/winmsg.h"
#include "course/gui/dialog_text.h"
#include "learning/ansformframes.h"
#include "learning/gui/ansforminfodlg.h"
#include "learning/gui/ansformlearndlg.h"
#include "learning/gui/findlearndlg.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/gui/wx_message_ui.h"
#include "storage/filemanager.h"

namespace {

// Looked up anew at each use instead of being held in a member. The returned shared pointer keeps
// the control alive while the caller works with its raw pointer.
std::shared_ptr<DScnObjC> CachedControl(const std::string& screenId) {
  return GetFileManager().GetAs<DScnObjC>(kFileKindControl, screenId);
}

}  // namespace

AnsformSheetWxC::AnsformSheetWxC(wxWindow* parent, const Request& request)
    : wxDialog(parent, wxID_ANY, platform::ui::ToWx(request.caption), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      screenId_(request.screenId) {
  const std::shared_ptr<DScnObjC> control = CachedControl(screenId_);
  model_.Build(MakeScreenFramePorts(request.frames), control.get());
  model_.SetFindParams(request.find);

  book_ = new wxNotebook(this, wxID_ANY);
  // One number serves as model page, infoPages_ index and notebook index, so pages must be added
  // in this order. With three answer pages they are 0, 1 and 2, and the response page is 3.
  for (int page = 0; page < model_.PageCount(); ++page) {
    ANSFORM_PAGE_SETUP setup = model_.PageSetup(page);
    auto* info = new DlgAnsformInfoC(book_, screenId_, this, page);
    info->SetFrameData(setup.choices, setup.height, setup.width, setup.judgeByNumber, setup.vertical,
                       setup.horizontal);
    info->SetColumnData(setup.columnCount, setup.columnIndex, setup.format, setup.expected);
    infoPages_.push_back(info);
    book_->AddPage(info, wxString::Format("%d", page + 1));
  }
  learnPage_ = new DlgAnsformLearnC(book_, this);
  learnPage_->SetData(screenId_, request.branchFollows);
  book_->AddPage(learnPage_, DlgLabel("応答処理"));

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(book_, 1, wxEXPAND | wxALL, 4);
  auto* buttons = new wxStdDialogButtonSizer();
  auto* ok = new wxButton(this, wxID_OK, DlgLabel("OK"));
  ok->SetDefault();
  buttons->AddButton(ok);
  buttons->AddButton(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  buttons->Realize();
  sizer->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
  SetSizerAndFit(sizer);

  // Replaces the dialog's own handling of OK, which would close the sheet without storing the
  // pages.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { PressOk(); }, wxID_OK);
  book_->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [this](wxBookCtrlEvent& event) {
    // Page-change events travel up from child windows, so one sent by a notebook inside a page
    // must not be taken for a tab of this book.
    if (event.GetEventObject() == book_) StartPage(event.GetSelection());
    event.Skip();
  });
  Bind(wxEVT_CHAR_HOOK, &AnsformSheetWxC::OnCharHook, this);

  // std::clamp needs a low bound not above the high one, so the case without answer pages is split
  // off. With three answer pages a firstPage of 5 gives 2; with none the result is 0, the response
  // page.
  int first = infoPages_.empty() ? PageCount() - 1 : std::clamp(request.firstPage, 0, InfoPageCount() - 1);
  if (request.openOnResponsePage) first = PageCount() - 1;
  // ChangeSelection sends no page-changed event, so the first page has to be started by hand.
  book_->ChangeSelection(static_cast<std::size_t>(first));
  StartPage(first);

  if (model_.CourseSearch()) {
    // A course-wide search goes on here: the whole screen is searched once, then the find
    // dialog lets the author go on, replace or move to the next screen.
    CallAfter([this] {
      SearchStep(model_.FindParams(), true);
      // Queued separately because the find dialog is modal: the search step finishes before the
      // dialog's own event loop begins.
      CallAfter([this] { OpenFindDialog(model_.FindParams().mode != 0); });
    });
  }
}

AnsformSheetWxC::~AnsformSheetWxC() = default;

// Gives null for the response page's index and for numbers out of range; callers use that to tell
// the two sorts of page apart.
DlgAnsformInfoC* AnsformSheetWxC::InfoPage(int page) const {
  return page >= 0 && page < InfoPageCount() ? infoPages_[static_cast<std::size_t>(page)] : nullptr;
}

// Runs again whenever a tab is chosen or a search shows it, so a page's Start() gets repeated
// calls.
void AnsformSheetWxC::StartPage(int index) {
  if (DlgAnsformInfoC* info = InfoPage(index)) {
    info->Start();
  } else if (index == InfoPageCount()) {
    learnPage_->Start();
  }
}

bool AnsformSheetWxC::LocatePage(int page, ANSFORM_PAGE_PLACE& place) const { return model_.LocatePage(page, place); }

FDScnAnssC AnsformSheetWxC::CollectAnswers() const {
  // The condition picker offers the categories the pages hold now, not only those confirmed.
  std::vector<FDScnExpAnssC> edited(infoPages_.size());
  // Both vectors have their full size from the start, so the addresses taken of the elements of
  // edited stay valid. A page not yet started leaves its entry null.
  std::vector<const FDScnExpAnssC*> pages(infoPages_.size(), nullptr);
  for (std::size_t i = 0; i < infoPages_.size(); ++i) {
    if (!infoPages_[i]->IsStarted()) continue;
    edited[i] = infoPages_[i]->EditedExpected();
    pages[i] = &edited[i];
  }
  return model_.CollectAnswers(pages);
}

void AnsformSheetWxC::ApplyPage(int page) {
  const DlgAnsformInfoC* info = InfoPage(page);
  if (info == nullptr) return;
  ANSFORM_PAGE_VALUES values;
  values.choices = info->Choices();
  values.height = info->Height();
  values.width = info->Width();
  values.judgeByNumber = info->JudgeByNumber();
  values.vertical = info->Vertical();
  values.horizontal = info->Horizontal();
  values.expected = info->Expected();
  const std::shared_ptr<DScnObjC> control = CachedControl(screenId_);
  model_.ApplyPage(page, values, control.get());
}

// The sheet passes itself as AnsformPagesI, through which the model reads and sets the controls of
// the other pages.
void AnsformSheetWxC::MirrorGroupSelection(int page, const std::vector<bool>& selected) {
  model_.MirrorGroupSelection(page, selected, *this);
}

void AnsformSheetWxC::SetFrameAnswerKind(int page, int kind, int code) { model_.SetFrameAnswerKind(page, kind, code, *this); }

void AnsformSheetWxC::SetFrameVertical(int page, bool vertical) { model_.SetFrameVertical(page, vertical, *this); }

void AnsformSheetWxC::PressOk() {
  // The response page writes the screen's message file first; when that fails it says why and
  // the sheet stays open with nothing stored.
  if (!learnPage_->ApplyOk()) return;
  for (DlgAnsformInfoC* info : infoPages_) info->OnSheetOk();
  // Comes after the OnSheetOk calls, so that the pages have handed in their values before the
  // answers are stored as a whole.
  if (model_.ColumnsMended()) model_.StoreAnswers(CachedControl(screenId_).get());
  EndModal(wxID_OK);
}

int AnsformSheetWxC::PageCount() const { return InfoPageCount() + 1; }

int AnsformSheetWxC::ActivePage() const { return book_->GetSelection(); }

LearnSearchPageI* AnsformSheetWxC::Page(int index) {
  if (DlgAnsformInfoC* info = InfoPage(index)) return info;
  return index == InfoPageCount() ? learnPage_ : nullptr;
}

// The tab changes without an event here, so the page is started explicitly before the search uses
// it. A number out of range gives null and leaves the tab as it is.
LearnSearchPageI* AnsformSheetWxC::ShowPage(int index) {
  LearnSearchPageI* page = Page(index);
  if (page == nullptr) return nullptr;
  if (book_->GetSelection() != index) book_->ChangeSelection(static_cast<std::size_t>(index));
  StartPage(index);
  return page;
}

bool AnsformSheetWxC::IsPageStarted(int page) const {
  const DlgAnsformInfoC* info = InfoPage(page);
  return info != nullptr && info->IsStarted();
}

std::vector<bool> AnsformSheetWxC::PageGroupSelection(int page) const {
  const DlgAnsformInfoC* info = InfoPage(page);
  return info != nullptr ? info->GroupSelection() : std::vector<bool>();
}

void AnsformSheetWxC::SetPageGroupSelection(int page, const std::vector<bool>& selected) {
  if (DlgAnsformInfoC* info = InfoPage(page)) info->SetGroupSelection(selected);
}

void AnsformSheetWxC::SetPageAnswerKind(int page, int kind, int code) {
  if (DlgAnsformInfoC* info = InfoPage(page)) info->SetAnswerKind(kind, code);
}

void AnsformSheetWxC::SetPageVertical(int page, bool vertical) {
  if (DlgAnsformInfoC* info = InfoPage(page)) info->SetVerticalCheck(vertical);
}

void AnsformSheetWxC::TellActivePage() {
  const int active = ActivePage();
  for (int i = 0; i < PageCount(); ++i)
    if (LearnSearchPageI* page = Page(i)) page->SetActiveSearchPage(i == active);
}

int AnsformSheetWxC::SearchStep(FIND_PARAMS& params, bool fromFirstPage) {
  // A search may pass several tabs; painting is held back until it ends so that they do not
  // flicker by.
  Freeze();
  const int result = SheetSearchStep(*this, &params, fromFirstPage, model_.CourseSearch());
  Thaw();
  Refresh();
  return result;
}

void AnsformSheetWxC::OpenFindDialog(bool replaceMode) {
  // Set for as long as the modal dialog runs, so that neither a shortcut nor a queued call opens a
  // second one.
  if (findOpen_) return;
  findOpen_ = true;
  TellActivePage();
  DlgFindLearn dialog(this, replaceMode,
                      [this](FIND_PARAMS& params, bool fromFirstPage) { return SearchStep(params, fromFirstPage); });
  dialog.SetParams(model_.FindParams());
  const int ended = dialog.ShowModal();
  // The dialog works on its own copy; taking it back lets F3 and the next opening use the last
  // text and options.
  model_.FindParams() = dialog.Params();
  findOpen_ = false;
  // Going on to the next screen takes the same path as OK, so this screen is stored first and
  // stays open if that fails.
  if (model_.FindDialogEnded(ended == DlgFindLearn::kGoOnWithNextScreen)) PressOk();
}

void AnsformSheetWxC::OnCharHook(wxKeyEvent& event) {
  const int key = event.GetKeyCode();
  const bool control = event.GetModifiers() == wxMOD_CONTROL;
  const bool find = control && (key == 'F' || key == 'f');
  const bool replace = control && (key == 'H' || key == 'h');
  // Modifiers are compared exactly: Ctrl+Shift+F or Shift+F3 goes on to the focused control.
  const bool again = key == WXK_F3 && event.GetModifiers() == wxMOD_NONE;
  if (!find && !replace && !again) {
    event.Skip();
    return;
  }
  // A held key repeats: only its first press counts.
  if (event.IsAutoRepeat() || findOpen_) return;
  if (find || replace) {
    model_.FindParams().mode = find ? 0 : 1;
    OpenFindDialog(replace);
    return;
  }
  if (model_.FindParams().searchText.empty()) return;
  TellActivePage();
  // F3 repeats as a plain find even after a replace, going on from the current position instead of
  // the first page.
  model_.FindParams().mode = 0;
  CallAfter([this] { SearchStep(model_.FindParams(), false); });
}

// ---- Behind the screen-property editing ----------------------------------------------------------

void AnsformSheetC::SetData(const std::string& caption, const std::vector<DScnFrameC*>& frames,
                            const std::string& screen_id, VScreenC*, int first_answer, int sheet_value, bool branch) {
  // Only fills the request; the window is built in DoModal, so the frames must still exist then.
  request_.caption = caption;
  request_.frames = frames;
  request_.screenId = screen_id;
  request_.firstPage = first_answer;
  request_.openOnResponsePage = sheet_value == 1;
  request_.branchFollows = branch;
}

void AnsformSheetC::SetCourseSearch(const FIND_SETTINGS& settings) {
  FIND_PARAMS& find = request_.find;
  find.searchText = settings.searchText;
  find.replaceText = settings.replaceText;
  find.mode = settings.mode;
  find.screenNames = settings.screenNames;
  find.screenData = settings.screenData;
  find.learningControl = settings.learningControl;
  find.matchCase = settings.matchCase;
}

// The results are taken over on OK only, so callers should read them only after IDOK.
int AnsformSheetC::DoModal(platform::ui::OwnerWindow owner) {
  AnsformSheetWxC sheet(static_cast<wxWindow*>(owner), request_);
  const int ended = sheet.ShowModal();
  if (ended != wxID_OK) return platform::ui::IDCANCEL;
  result_ = sheet.ResultValue();
  goOn_ = sheet.GoOnWithNextScreen();
  return platform::ui::IDOK;
}
