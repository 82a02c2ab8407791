#include "mainwnd/gui/coursetreepanel.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <vector>

#include <wx/app.h>
#include <wx/aui/framemanager.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/imaglist.h>
#include <wx/settings.h>
#include <wx/stopwatch.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/wupdlock.h>

#include "core/appprofile.h"
#include "core/commandids.h"
#include "core/contextmenus.h"
#include "core/gui/commandid.h"
#include "core/gui/contextmenu.h"
#include "core/winmsg.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

constexpr int kPictureSize = 16;
constexpr int kDefaultWidth = 150;
// The tree control's margins inside the panel.
constexpr int kMarginLeft = 10, kMarginTop = 10, kMarginRight = 15, kMarginBottom = 10;

// The question before a screen's rename, which saves its document.
const char kRenameQuestion[] = "画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？";

// One picture of the list: a screen group (folder), a screen (page, with answer lines or plain,
// with a branch fork), a branch (diamond) or a course jump (arrow); a shared object carries a
// second outline behind it.
wxBitmap TreePicture(int index) {
  wxBitmap bitmap(kPictureSize, kPictureSize, 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const bool shared = index == 3 || index == 4 || index == 7 || index == 9;
    const int kind = index == 3 ? 0 : index == 4 ? 1 : index == 7 ? 6 : index == 9 ? 8 : index;
    if (shared) {
      dc.SetPen(wxPen(wxColour(128, 128, 128)));
      dc.SetBrush(*wxTRANSPARENT_BRUSH);
      dc.DrawRectangle(4, 0, 12, 12);
    }
    dc.SetPen(*wxBLACK_PEN);
    switch (kind) {
      case 0:  // screen group
        dc.SetBrush(wxBrush(wxColour(240, 200, 80)));
        dc.DrawRectangle(1, 5, 13, 10);
        dc.DrawRectangle(1, 3, 6, 3);
        break;
      case 2: {  // branch
        dc.SetBrush(wxBrush(wxColour(120, 200, 120)));
        const wxPoint diamond[] = {{8, 1}, {15, 8}, {8, 15}, {1, 8}};
        dc.DrawPolygon(4, diamond);
        break;
      }
      case 5: {  // course jump
        dc.SetBrush(wxBrush(wxColour(90, 140, 230)));
        const wxPoint arrow[] = {{1, 5}, {9, 5}, {9, 1}, {15, 8}, {9, 15}, {9, 11}, {1, 11}};
        dc.DrawPolygon(7, arrow);
        break;
      }
      default: {  // screens: 1 with answers, 6 plain, 8 with branch conditions
        dc.SetBrush(*wxWHITE_BRUSH);
        dc.DrawRectangle(1, 3, 12, 12);
        if (kind == 1) {
          dc.SetPen(wxPen(wxColour(200, 40, 40)));
          dc.DrawLine(3, 7, 11, 7);
          dc.DrawLine(3, 10, 11, 10);
        } else if (kind == 8) {
          dc.SetPen(wxPen(wxColour(40, 120, 40)));
          dc.DrawLine(7, 6, 7, 9);
          dc.DrawLine(7, 9, 4, 12);
          dc.DrawLine(7, 9, 10, 12);
        }
        break;
      }
    }
  }
  return bitmap;
}

// The commands of the tree's context menus that the tree runs itself.
constexpr int kTreeCommands[] = {kCommandRenameCourse,
                                 kCommandTreeBranchConditions,
                                 kCommandTreeEdit,
                                 kCommandTreeRename,
                                 kCommandTreeDelete,
                                 kCommandTreeProperties,
                                 kCommandTreeStartScreenBackground,
                                 kCommandTreeStartScreenSound,
                                 kCommandTreeEndScreenBackground,
                                 kCommandTreeEndScreenSound,
                                 kCommandTreeTestRun};

// Runs the events that wait now, for at most `milliseconds`: the GUI thread never sleeps here, it
// returns as soon as nothing waits.
void RunWaitingEvents(int milliseconds) {
  wxStopWatch watch;
  if (wxTheApp) wxTheApp->ProcessPendingEvents();
  wxEventLoopBase* loop = wxEventLoopBase::GetActive();
  while (loop && watch.Time() < milliseconds && loop->Pending()) {
    loop->Dispatch();
    if (wxTheApp) wxTheApp->ProcessPendingEvents();
  }
}

// Lets paint and input events through during a search, and nothing else: posted messages and
// timers wait until the search step has returned. Never sleeps.
void LetInputThrough(int /*milliseconds*/) {
  if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
}

}  // namespace

int DlgCtrlpanelTreeC::StoredWidth() {
  return std::max(GetProfileInt("WINDOWSIZE", "TreePanel", kDefaultWidth), kCourseTreeMinWidth);
}

DlgCtrlpanelTreeC::DlgCtrlpanelTreeC(wxWindow* parent, CourseTreePanelHooks hooks)
    : wxPanel(parent, wxID_ANY),
      hooks_(std::move(hooks)),
      width_(StoredWidth()),
      widthStored_(GetProfileInt("WINDOWSIZE", "TreePanel", INT_MIN) != INT_MIN),
      ownWidth_(width_) {
  if (!hooks_.showMenu)
    hooks_.showMenu = [this](wxMenu& menu, const wxPoint& screen) { PopupMenu(&menu, ScreenToClient(screen)); };
  if (!hooks_.sendToOwner)
    hooks_.sendToOwner = [](unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
      return SendToMainWindow(message, wparam, lparam);
    };
  tree_ = new wxTreeCtrl(this, kCourseTreeControlId, wxDefaultPosition, wxDefaultSize,
                         wxTR_HAS_BUTTONS | wxTR_LINES_AT_ROOT | wxTR_EDIT_LABELS | wxTR_SINGLE);
  auto* images = new wxImageList(kPictureSize, kPictureSize, false, 0);
  for (int index = 0; index < 10; ++index) images->Add(TreePicture(index));
  tree_->AssignImageList(images);
  SetMinSize(wxSize(kCourseTreeMinWidth, -1));

  tree_->Bind(wxEVT_LEFT_DOWN, &DlgCtrlpanelTreeC::OnLeftDown, this);
  tree_->Bind(wxEVT_RIGHT_DOWN, &DlgCtrlpanelTreeC::OnRightDown, this);
  tree_->Bind(wxEVT_KEY_DOWN, &DlgCtrlpanelTreeC::OnKeyDown, this);
  Bind(wxEVT_TREE_BEGIN_LABEL_EDIT, &DlgCtrlpanelTreeC::OnBeginLabelEdit, this, kCourseTreeControlId);
  Bind(wxEVT_TREE_END_LABEL_EDIT, &DlgCtrlpanelTreeC::OnEndLabelEdit, this, kCourseTreeControlId);
  Bind(wxEVT_TREE_ITEM_EXPANDING, &DlgCtrlpanelTreeC::OnExpanding, this, kCourseTreeControlId);
  Bind(wxEVT_TREE_ITEM_EXPANDED, &DlgCtrlpanelTreeC::OnExpanded, this, kCourseTreeControlId);
  Bind(wxEVT_SIZE, &DlgCtrlpanelTreeC::OnSize, this);
  Bind(wxEVT_IDLE, &DlgCtrlpanelTreeC::OnIdle, this);

  host_ = std::make_unique<HubCourseTreeHostC>(hooks_.owner, hooks_.hub, RunWaitingEvents,
                                               static_cast<platform::ui::OwnerWindow>(wxGetTopLevelParent(this)));
  commands_ = std::make_unique<CourseTreeCommandsC>(model_, *host_);
  hubPart_.SetCommands(commands_.get());
  findHost_ = std::make_unique<HubCourseTreeHostC>(hooks_.owner, hooks_.hub, LetInputThrough,
                                                   static_cast<platform::ui::OwnerWindow>(wxGetTopLevelParent(this)));
  find_ = std::make_unique<CourseFindC>(model_, *findHost_);
  hubPart_.SetFind(find_.get());
  // The item commands run here unless the main window runs them through its own table; commands
  // of the other pop-up items go on to the main window.
  for (int command : kTreeCommands) {
    if (hooks_.ownerRunsItemCommands && command != kCommandTreeTestRun) continue;
    Bind(wxEVT_MENU, &DlgCtrlpanelTreeC::OnTreeCommand, this, WxIdOfCommand(command));
  }

  model_.SetControl(this);
  model_.RebuildTree();
}

DlgCtrlpanelTreeC::~DlgCtrlpanelTreeC() {
  hubPart_.SetCommands(nullptr);
  hubPart_.SetFind(nullptr);
  model_.SetControl(nullptr);
  if (width_ != storedWidth_) StoreWidth();
}

bool DlgCtrlpanelTreeC::StoreWidth() {
  storedWidth_ = width_;
  if (!IsWidthSetByAuthor()) return true;
  return WriteProfileInt("WINDOWSIZE", "TreePanel", width_);
}

int DlgCtrlpanelTreeC::FittingWidth() const {
  const wxTreeItemId root = tree_->GetRootItem();
  if (!root.IsOk()) return 0;
  int right = 0;
  std::vector<wxTreeItemId> items{root};
  while (!items.empty()) {
    const wxTreeItemId item = items.back();
    items.pop_back();
    wxRect rect;
    if (tree_->GetBoundingRect(item, rect, true) && rect.width > 0)
      right = std::max(right, tree_->CalcUnscrolledPosition(wxPoint(rect.GetRight() + 1, 0)).x);
    if (!tree_->IsExpanded(item)) continue;
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree_->GetFirstChild(item, cookie); child.IsOk();
         child = tree_->GetNextChild(item, cookie))
      items.push_back(child);
  }
  if (right == 0) return 0;
  // The tree's border and, shown or not yet, its vertical scroll bar.
  const int frame = tree_->GetSize().x - tree_->GetClientSize().x;
  const int scrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, tree_);
  return kMarginLeft + right + std::max(frame, scrollBar + 4) + kMarginRight;
}

void DlgCtrlpanelTreeC::OnIdle(wxIdleEvent& event) {
  event.Skip();
  if (!fitPending_ || frozen_ > 0 || IsWidthSetByAuthor()) return;
  // Sized only on screen: a pane sized before its window shows makes the toolkit lay out
  // negative sizes.
  wxWindow* top = wxGetTopLevelParent(this);
  if (top == nullptr || !top->IsShown() || !IsShownOnScreen()) return;
  fitPending_ = false;
  // The tree lays its items out in its own idle time, which comes after this one.
  CallAfter(&DlgCtrlpanelTreeC::FitToItems);
}

void DlgCtrlpanelTreeC::FitToItems() {
  if (IsWidthSetByAuthor() || !IsShownOnScreen()) return;
  wxAuiManager* manager = wxAuiManager::GetManager(this);
  wxWindow* top = wxGetTopLevelParent(this);
  if (manager == nullptr || top == nullptr) return;
  const int fitting = FittingWidth();
  if (fitting == 0) {
    // Not laid out yet: again at the next idle time, a few times at most.
    if (tree_->GetCount() > 0 && fitTries_-- > 0) fitPending_ = true;
    return;
  }
  const int width = std::min(fitting, top->GetClientSize().GetWidth() / 3);
  if (width <= GetSize().GetWidth()) return;
  wxAuiPaneInfo& pane = manager->GetPane(this);
  if (!pane.IsOk() || !pane.IsDocked()) return;
  // The dock takes at least its panes' least width; the least goes back at once, so that the
  // sash can make the panel narrow again.
  pane.BestSize(width, -1).MinSize(width, -1);
  {
    // The tool bars paint the whole window at once when they are resized, while the panes the
    // same layout moves (the document notebook among them) have no size from the toolkit yet:
    // the window paints with its next frame instead.
    wxWindowUpdateLocker paintLater(top);
    manager->Update();
  }
  manager->GetPane(this).MinSize(kCourseTreeMinWidth, -1);
  width_ = ownWidth_ = std::max(GetSize().GetWidth(), kCourseTreeMinWidth);
}

// ---- The control -----------------------------------------------------------------------------------

void DlgCtrlpanelTreeC::SetDrawing(bool on) {
  if (!on) {
    tree_->Freeze();
    ++frozen_;
  } else if (frozen_ > 0) {
    --frozen_;
    tree_->Thaw();
    tree_->Refresh(false);
  }
}

void DlgCtrlpanelTreeC::DeleteAllItems() { tree_->DeleteAllItems(); }

TreeHandle DlgCtrlpanelTreeC::AppendItem(TreeHandle parent, const std::string& label, int image) {
  const wxString text = platform::ui::ToWx(label);
  const wxTreeItemId id =
      parent == 0 ? tree_->AddRoot(text, image, image) : tree_->AppendItem(IdOf(parent), text, image, image);
  NoteItemsChanged();
  return HandleOf(id);
}

bool DlgCtrlpanelTreeC::IsExpanded(TreeHandle item) { return item != 0 && tree_->IsExpanded(IdOf(item)); }

void DlgCtrlpanelTreeC::Expand(TreeHandle item) {
  if (item != 0) tree_->Expand(IdOf(item));
  NoteItemsChanged();
}

TreeHandle DlgCtrlpanelTreeC::GetSelection() { return HandleOf(tree_->GetSelection()); }

void DlgCtrlpanelTreeC::Select(TreeHandle item) {
  if (item != 0) tree_->SelectItem(IdOf(item));
}

void DlgCtrlpanelTreeC::SetItemText(TreeHandle item, const std::string& label) {
  if (item != 0) tree_->SetItemText(IdOf(item), platform::ui::ToWx(label));
  NoteItemsChanged();
}

void DlgCtrlpanelTreeC::NoteItemsChanged() {
  fitPending_ = true;
  fitTries_ = 5;
}

void DlgCtrlpanelTreeC::DeleteItem(TreeHandle item) {
  if (item != 0) tree_->Delete(IdOf(item));
}

void DlgCtrlpanelTreeC::SetItemImage(TreeHandle item, int image) {
  if (item == 0) return;
  // As AppendItem gives it: the same picture selected or not.
  tree_->SetItemImage(IdOf(item), image, wxTreeItemIcon_Normal);
  tree_->SetItemImage(IdOf(item), image, wxTreeItemIcon_Selected);
}

void DlgCtrlpanelTreeC::SetItemHasChildren(TreeHandle item, bool has) {
  if (item != 0) tree_->SetItemHasChildren(IdOf(item), has);
}

void DlgCtrlpanelTreeC::OnTreeCommand(wxCommandEvent& event) {
  if (!RunCommandOnSelection(CommandOfWxId(event.GetId()))) event.Skip();
}

bool DlgCtrlpanelTreeC::RunCommandOnSelection(int command) {
  commands_->SetSelectedNode(model_.FindNodeByHandle(HandleOf(tree_->GetSelection())));
  return commands_->RunCommand(command);
}

// ---- What the author does --------------------------------------------------------------------------

std::uint32_t DlgCtrlpanelTreeC::NodeAt(const wxPoint& point, int* flags) const {
  int where = 0;
  const wxTreeItemId id = tree_->HitTest(point, where);
  if (flags) *flags = where;
  return id.IsOk() ? model_.FindNodeByHandle(HandleOf(id)) : 0;
}

void DlgCtrlpanelTreeC::OnLeftDown(wxMouseEvent& event) {
  event.Skip();
  int flags = 0;
  const std::uint32_t node = NodeAt(event.GetPosition(), &flags);
  if (node == 0) return;
  tree_->SelectItem(IdOf(model_.GetHandle(node)));
  if ((flags & (wxTREE_HITTEST_ONITEMLABEL | wxTREE_HITTEST_ONITEMICON)) == 0) return;
  const std::string id = model_.ObjectToOpen(node);
  if (id.empty()) return;
  // The document opens once the click is over, so that the new window keeps the focus.
  auto open = hooks_.openObject;
  if (open) CallAfter([open, id] { open(id); });
}

void DlgCtrlpanelTreeC::OnBeginLabelEdit(wxTreeEvent& event) {
  // The course and the start and end screens keep their names: a second click on them opens
  // them again but starts no editing.
  if (!model_.CanRename(model_.FindNodeByHandle(HandleOf(event.GetItem())))) event.Veto();
}

void DlgCtrlpanelTreeC::OnEndLabelEdit(wxTreeEvent& event) {
  // The control never takes the text: the rename changes the object and every item showing it.
  event.Veto();
  if (event.IsEditCancelled()) return;
  const std::string name = platform::ui::FromWx(event.GetLabel());
  const std::uint32_t node = model_.FindNodeByHandle(HandleOf(event.GetItem()));
  if (name.empty() || node == 0) return;
  const TREE_ITEM* item = model_.FindItem(node);
  if (item && (item->type == kTreeTypeScreen || item->type == kTreeTypePlainScreen)) {
    const int answer = platform::ui::CurrentMessageUi().ShowBox(
        "Veltrin", platform::text::Sjis(kRenameQuestion), platform::ui::MB_OKCANCEL | platform::ui::MB_ICONINFORMATION, nullptr);
    if (answer != platform::ui::IDOK) return;
  }
  hooks_.sendToOwner(UM_TREE_RENAME_ITEM, node, AsLParam(name.c_str()));
}

void DlgCtrlpanelTreeC::OnRightDown(wxMouseEvent& event) {
  const std::uint32_t node = NodeAt(event.GetPosition(), nullptr);
  if (node == 0) return;
  tree_->SelectItem(IdOf(model_.GetHandle(node)));
  const int submenu = model_.ContextSubmenuFor(node);
  if (submenu < 0) return;
  if (std::unique_ptr<wxMenu> menu = LoadContextMenu(kContextMenuCourseTree, submenu))
    hooks_.showMenu(*menu, tree_->ClientToScreen(event.GetPosition()));
}

void DlgCtrlpanelTreeC::OnExpanding(wxTreeEvent& event) {
  event.Skip();
  const std::uint32_t node = model_.FindNodeByHandle(HandleOf(event.GetItem()));
  model_.ExpandNode(node);
  model_.ShowChildren(node);
}

void DlgCtrlpanelTreeC::OnExpanded(wxTreeEvent& event) {
  event.Skip();
  NoteItemsChanged();
  if (expandingAll_ || !wxGetKeyState(WXK_CONTROL)) return;
  // Ctrl expands the whole branch below the item.
  expandingAll_ = true;
  tree_->Freeze();
  model_.ExpandAllBelow(model_.FindNodeByHandle(HandleOf(event.GetItem())));
  tree_->Thaw();
  expandingAll_ = false;
}

void DlgCtrlpanelTreeC::OnKeyDown(wxKeyEvent& event) {
  if (event.GetKeyCode() == WXK_ESCAPE) {
    SetFocus();
    return;
  }
  event.Skip();
}

void DlgCtrlpanelTreeC::OnSize(wxSizeEvent& event) {
  const wxSize size = GetClientSize();
  if (IsShown() && size.x > 0) {
    width_ = std::max(size.x, kCourseTreeMinWidth);
    // Before the window shows, only its layout sizes the panel.
    const wxWindow* top = wxGetTopLevelParent(this);
    if (top == nullptr || !top->IsShown()) ownWidth_ = width_;
  }
  tree_->SetSize(kMarginLeft, kMarginTop, std::max(0, size.x - kMarginLeft - kMarginRight),
                 std::max(0, size.y - kMarginTop - kMarginBottom));
  event.Skip(false);
}
