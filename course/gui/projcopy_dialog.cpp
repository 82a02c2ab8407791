/*
 * Runs the course copy dialog: a source pane and a target pane, each a location box, a folder
 * label and a list, with the decisions left to the rules objects. User events go to the rules, and
 * the rules answer through their pane host, which refills the list and the label. Attach has to
 * create a pane's controls before Init starts its rules. Changes in either pane lead to
 * RefreshCopyButton, so the copy button follows the validity of both paths. The target list also
 * offers creating, deleting and renaming folders.
 */
#include "course/gui/projcopy_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcclient.h>
#include <wx/imaglist.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "core/gui/dlgctrl.h"
#include "core/pathutil.h"
#include "course/gui/dialog_text.h"
#include "platform/fs/fs.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"

using platform::ui::FromWx;
using platform::ui::ToWx;

// ---- One pane ---------------------------------------------------------------------------------

void DlgProjCopyDirDataC::Attach(wxSizer* sizer, const char* heading, int label_id, int combo_id, int list_id,
                                 int check_id, wxImageList* images) {
  check_id_ = check_id;
  // From here on the rules can call this object, although its controls are still being made; they
  // are not started until Init.
  rules_.SetPaneHost(this);
  sizer->Add(new wxStaticText(dialog_, wxID_ANY, DlgLabel(heading)), 0, wxBOTTOM, 4);
  // The fixed width matters: ShowLabel shortens the path to fit the label, so the label must not
  // resize itself to its text.
  label_ = new wxStaticText(dialog_, label_id, DlgLabel("Static"), wxDefaultPosition, wxSize(260, -1),
                            wxST_NO_AUTORESIZE);
  sizer->Add(label_, 0, wxEXPAND | wxBOTTOM, 4);
  combo_ = new CtrlDirSlctC(dialog_, combo_id, rules_.chooser(), this);
  sizer->Add(combo_, 0, wxEXPAND | wxBOTTOM, 4);
  list_ = new CtrlListC(dialog_, list_id, this, wxSize(260, 240));
  // SetImageList leaves the pictures with the dialog, which shares them between both lists and has
  // to keep them alive as long as the lists.
  list_->SetImageList(images, wxIMAGE_LIST_SMALL);
  sizer->Add(list_, 1, wxEXPAND | wxBOTTOM, 4);
  // The dialog, not the pane, handles this box, through OnCourseNames.
  sizer->Add(new wxCheckBox(dialog_, check_id, DlgLabel("教材名表示")));

  list_->Bind(wxEVT_LIST_ITEM_SELECTED, [this](wxListEvent& event) {
    // Refilling the list sends selection events too. The flag keeps them from overwriting the
    // selection held by the rules.
    if (!filling_) rules_.SetSelectedIndex(static_cast<int>(event.GetIndex()));
  });
  list_->Bind(wxEVT_LIST_ITEM_DESELECTED, [this](wxListEvent&) {
    // -1 stands for no selected row, the same meaning ShowList gives to a negative index.
    if (!filling_) rules_.SetSelectedIndex(-1);
  });
  list_->Bind(wxEVT_LIST_ITEM_ACTIVATED,
              [this](wxListEvent& event) { dialog_->OpenRow(*this, static_cast<int>(event.GetIndex())); });
  // The selection has moved once the button is up.
  list_->MouseWindow()->Bind(wxEVT_LEFT_UP, [this](wxMouseEvent& event) {
    // Skip lets the list do its own work with the click, and the refresh is queued to run after
    // it.
    event.Skip();
    dialog_->CallAfter([dialog = dialog_] { dialog->RefreshCopyButton(); });
  });
}

// Needs Attach to have run, since showing a folder uses the label and the list.
void DlgProjCopyDirDataC::Init() { rules_.Start(); }

// Replaces all rows and then selects `selected` if it is a real row: with 3 rows, 0 to 2 select
// and -1 or 3 select nothing. Row numbers equal positions in `items`, which is what lets the event
// handlers pass a row straight to the rules. The rules are not told of this selection, as the
// events are ignored during the refill.
void DlgProjCopyDirDataC::ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) {
  filling_ = true;
  // Painting is held back until the list is complete, which avoids flicker with many rows.
  list_->Freeze();
  list_->DeleteAllItems();
  for (size_t i = 0; i < items.size(); ++i)
    list_->InsertItem(static_cast<long>(i), ToWx(items[i].name), items[i].image);
  if (selected >= 0 && selected < list_->GetItemCount())
    list_->SetItemState(selected, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                        wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  list_->Thaw();
  filling_ = false;
}

void DlgProjCopyDirDataC::ShowLabel(const std::string& folder) {
  // Middle folder names give way to "..." so that the folder's ends stay readable.
  wxClientDC dc(label_);
  // A new device context does not necessarily use the label's font, and widths measured in another
  // font would cut the path in the wrong place.
  dc.SetFont(label_->GetFont());
  const TextExtentFn extent = [&dc](const std::string& text) {
    // Each candidate is measured in the user's form, because that is the form finally shown and
    // its width can differ from the internal one.
    return dc.GetTextExtent(ToWx(platform::fs::ToUserPath(text))).GetWidth();
  };
  // Before the first layout the label may have no width yet; 260, the width it was created with,
  // then stands in.
  const int width = label_->GetClientSize().GetWidth();
  label_->SetLabel(ToWx(platform::fs::ToUserPath(CompactPathToWidth(extent, folder, width > 0 ? width : 260))));
}

void DlgProjCopyDirDataC::OnDirSlctPicked(CtrlDirSlctC&) { rules_.OnChooserPicked(); }

void DlgProjCopyDirDataC::OnListKeyUp(CtrlListC&, const LIST_KEY_NOTIFY& notify) {
  // The list itself turns Enter into an activation, which opens the selected row already.
  if (notify.key == WXK_RETURN || notify.key == WXK_NUMPAD_ENTER) return;
  rules_.OnListKeyUp(notify.key);
}

// ---- The dialog -------------------------------------------------------------------------------

DlgProjectCopyC::DlgProjectCopyC(wxWindow* parent, platform::fs::VolumeSourceI& volumes)
    : wxDialog(parent, wxID_ANY, DlgLabel("教材のｺﾋﾟｰ"), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      source_chooser_(volumes),
      target_chooser_(volumes),
      rules_(source_chooser_, target_chooser_),
      images_(MakeDirSlctImageList()),
      source_pane_(std::make_unique<DlgProjCopyDirDataC>(this, rules_.source())),
      target_pane_(std::make_unique<DlgProjCopyDirDataC>(this, rules_.target())) {
  // The panes exist by now but hold no controls until the Attach calls below.
  rules_.SetOwner(this);
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* panes = new wxBoxSizer(wxHORIZONTAL);
  auto* left = new wxBoxSizer(wxVERTICAL);
  auto* right = new wxBoxSizer(wxVERTICAL);
  source_pane_->Attach(left, "ｺﾋﾟｰ元：", ID_SOURCE_LABEL, ID_SOURCE_LOCATION, ID_SOURCE_LIST, ID_SOURCE_NAMES,
                       images_.get());
  target_pane_->Attach(right, "ｺﾋﾟｰ先：", ID_TARGET_LABEL, ID_TARGET_LOCATION, ID_TARGET_LIST, ID_TARGET_NAMES,
                       images_.get());
  // The target's rows can be renamed in place.
  CtrlListC* target_list = target_pane_->list();
  // Allows EditLabel on this list and brings the begin and end events that are bound further down.
  target_list->SetWindowStyleFlag(target_list->GetWindowStyleFlag() | wxLC_EDIT_LABELS);
  panes->Add(left, 1, wxEXPAND | wxRIGHT, 8);
  panes->Add(right, 1, wxEXPAND);
  top->Add(panes, 1, wxEXPAND | wxALL, 8);
  top->Add(new wxCheckBox(this, ID_LEAVE_OUT_WORK, DlgLabel("編集用ワークファイルを含めない")), 0, wxLEFT | wxRIGHT, 8);
  top->Add(new wxCheckBox(this, ID_LEAVE_OUT_TEMPLATES, DlgLabel("Mirnテンプレートを含めない")), 0,
           wxLEFT | wxRIGHT | wxTOP, 8);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  auto* copy = new wxButton(this, wxID_OK, DlgLabel("ｺﾋﾟｰ"));
  copy->SetDefault();
  buttons->Add(copy, 0, wxRIGHT, 8);
  buttons->Add(new wxButton(this, wxID_CANCEL, DlgLabel("ｷｬﾝｾﾙ")));
  top->Add(buttons, 0, wxEXPAND | wxALL, 8);
  SetSizerAndFit(top);

  // Both listeners hold a pointer to this dialog, so the destructor has to remove them.
  rules_.source().SetChangeListener([this] { RefreshCopyButton(); });
  rules_.target().SetChangeListener([this] { RefreshCopyButton(); });
  Bind(wxEVT_INIT_DIALOG, &DlgProjectCopyC::OnInit, this);
  // The event is not skipped, so wxDialog's own OK handling does not run and the window stays open
  // after a copy.
  Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Copy(); }, wxID_OK);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCourseNames(ID_SOURCE_NAMES); }, ID_SOURCE_NAMES);
  Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnCourseNames(ID_TARGET_NAMES); }, ID_TARGET_NAMES);
  // One binding covers the whole range of ids, so every command of the target menu needs an id
  // between these two.
  Bind(wxEVT_MENU, [this](wxCommandEvent& event) { RunTargetMenuCommand(event.GetId()); }, ID_MENU_NEW_FOLDER,
       ID_MENU_RENAME);
  target_list->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent&) { ShowTargetMenu(); });
  target_list->Bind(wxEVT_LIST_BEGIN_LABEL_EDIT, &DlgProjectCopyC::OnBeginLabelEdit, this);
  target_list->Bind(wxEVT_LIST_END_LABEL_EDIT, &DlgProjectCopyC::OnEndLabelEdit, this);
}

DlgProjectCopyC::~DlgProjectCopyC() {
  // The listeners go first, so that a change during the teardown cannot reach RefreshCopyButton
  // when the button may be gone.
  rules_.source().SetChangeListener({});
  rules_.target().SetChangeListener({});
  // The lists and boxes use the panes' rules and the shared pictures, which go with this object.
  DestroyChildren();
  // The hosts are cleared last, once no control is left that could call into the rules; the rules
  // then hold no pointer to a pane about to be destroyed.
  rules_.source().SetPaneHost(nullptr);
  rules_.target().SetPaneHost(nullptr);
}

void DlgProjectCopyC::OnInit(wxInitDialogEvent& event) {
  event.Skip();
  // Both exclusions start ticked at every opening.
  SetDlgItemCheck(this, ID_LEAVE_OUT_WORK, true);
  SetDlgItemCheck(this, ID_LEAVE_OUT_TEMPLATES, true);
  source_pane_->Init();
  target_pane_->Init();
  // Sets the button's first state from the folders both panes have just opened.
  RefreshCopyButton();
}

void DlgProjectCopyC::RefreshCopyButton() { EnableDlgItem(this, wxID_OK, rules_.CopyPathsValid()); }

// Rows are opened through the dialog because opening a folder can change whether the copy is
// allowed. A pane that is not the source is taken to be the target.
void DlgProjectCopyC::OpenRow(DlgProjCopyDirDataC& pane, int index) {
  ProjCopyPaneC& rules = &pane == source_pane_.get() ? rules_.source() : rules_.target();
  rules.OpenEntry(index);
  RefreshCopyButton();
}

void DlgProjectCopyC::OnCourseNames(int check_id) {
  ProjCopyPaneC& rules = check_id == ID_SOURCE_NAMES ? rules_.source() : rules_.target();
  // The setting has to be stored before the refill, which builds the rows with it.
  rules.SetCourseNames(IsDlgItemChecked(this, check_id));
  rules.FillList(true);
}

void DlgProjectCopyC::Copy() {
  bool ran;
  {
    // The inner block ends the busy cursor before ReportCopy runs, so the user sees the report
    // with the normal pointer.
    wxBusyCursor busy;
    ran = rules_.RunCopy(IsDlgItemChecked(this, ID_LEAVE_OUT_WORK), IsDlgItemChecked(this, ID_LEAVE_OUT_TEMPLATES));
  }
  // When no copy ran, neither the button's label nor the report is touched.
  if (!ran) return;
  // Once a copy has got as far as a new folder, "cancel" would mislead, so the button offers to
  // end copying instead.
  if (rules_.last_copy().status != COURSE_COPY_RESULT::kNoNewFolder)
    FindWindow(wxID_CANCEL)->SetLabel(DlgLabel("教材ｺﾋﾟｰの終了"));
  RefreshCopyButton();
  rules_.ReportCopy();
}

void DlgProjectCopyC::ShowTargetMenu() {
  const COPY_MENU_STATE state = rules_.TargetMenuState();
  // PopupMenu returns only when the menu has closed, so the menu can live on the stack. Its
  // commands arrive at RunTargetMenuCommand through the dialog's binding.
  wxMenu menu;
  menu.Append(ID_MENU_NEW_FOLDER, DlgLabel("新規ﾌｫﾙﾀﾞの作成(&S)"))->Enable(state.new_folder);
  menu.Append(ID_MENU_DELETE, DlgLabel("削除(&D)"))->Enable(state.remove);
  menu.Append(ID_MENU_RENAME, DlgLabel("名前の変更(&M)"))->Enable(state.rename);
  PopupMenu(&menu);
}

void DlgProjectCopyC::RunTargetMenuCommand(int id) {
  CtrlListC* list = target_pane_->list();
  switch (id) {
    case ID_MENU_NEW_FOLDER: {
      // A negative or too large row means there is nothing to edit. Otherwise the new row is
      // selected, scrolled into view and opened for typing, so creating a folder leads straight
      // into naming it.
      const int row = rules_.NewFolder();
      if (row >= 0 && row < list->GetItemCount()) {
        list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                           wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        // Set directly as well, so the rules know the row before EditLabel starts and does not
        // depend on the list's event.
        rules_.target().SetSelectedIndex(row);
        list->EnsureVisible(row);
        list->EditLabel(row);
      }
      break;
    }
    case ID_MENU_DELETE:
      rules_.DeleteSelected();
      break;
    case ID_MENU_RENAME: {
      const int row = rules_.target().selected_index();
      // With no selection the index is -1 and the command does nothing.
      if (row >= 0 && row < list->GetItemCount()) list->EditLabel(row);
      break;
    }
    default:
      return;
  }
  RefreshCopyButton();
}

void DlgProjectCopyC::OnBeginLabelEdit(wxListEvent& event) {
  // Editing can also be started from the list itself, not only from the menu, so the row is noted
  // here before BeginRename decides about it.
  rules_.target().SetSelectedIndex(static_cast<int>(event.GetIndex()));
  // The veto stops the edit box from opening at all.
  if (!rules_.BeginRename()) event.Veto();
}

// Both ways out report to EndRename, so a rename that BeginRename allowed is also ended when the
// user cancels or the name is refused.
void DlgProjectCopyC::OnEndLabelEdit(wxListEvent& event) {
  // The label itself is never taken: the refill after the rename shows the folder's new name.
  event.Veto();
  const bool cancelled = event.IsEditCancelled();
  const wxString typed = event.GetLabel();
  const std::string name = FromWx(typed);
  // An edit that was really left empty does not count as unnamable; it goes on to EndRename as an
  // empty name.
  if (!cancelled && !typed.empty() && name.empty()) {
    // A name with characters the program cannot keep is no name for it.
    platform::ui::CurrentMessageUi().ShowBox(
        platform::text::Sjis("エラー"),
        platform::text::Sjis("このプログラムでは扱えない文字が含まれています。別の名前を指定してください。"),
        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, this);
    rules_.EndRename("", true);
    return;
  }
  // Put off until the list has finished its own label edit, because the refill deletes the rows it
  // is still working on. The name is captured by value, as the event no longer exists when this
  // runs.
  CallAfter([this, name, cancelled] {
    rules_.EndRename(name, cancelled);
    RefreshCopyButton();
  });
}
