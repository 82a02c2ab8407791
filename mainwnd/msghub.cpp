/*
 * Routes the main window's private messages to the parts of the program that have registered for
 * them, and keeps the list of open views that most of this work relies on. A message passes from
 * one group handler to the next until one claims it; the handler then calls the tree panel, a tool
 * bar, the find part or the course commands through an interface pointer that may be null. The
 * view list decides who gets a broadcast, which document counts as open and whether a view pointer
 * may still be used. The command state holder asks the hub about that list through a callback, so
 * the two must be unhooked before either link changes. Requests for flowcharts wait in a separate
 * queue, and the free functions at the end build captions and store drawing colours.
 */
#include "mainwnd/msghub.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/fontinfo.h"
#include "core/inifile.h"
#include "core/screendefaults.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "storage/filemanager.h"

MainMessageHubC::MainMessageHubC() { SetCommandState(&GetCmdStateMan()); }

// `commandState_` needs no null check here, because the constructor sets it and SetCommandState
// replaces a null with the program's own holder.
MainMessageHubC::~MainMessageHubC() {
  // The holder outlives the hub: it must not ask a hub that has gone, nor keep a view of it.
  if (commandState_->ViewAliveContext() == this) commandState_->SetViewAliveCheck(nullptr, nullptr);
  // Views still listed get the same clean-up that RegisterView gives a view on removal.
  for (ViewTargetI* view : views_) {
    commandState_->ForgetView(view);
    ForgetPostedMessages(view);
  }
}

// The old holder is released only while its context is still this hub. Another hub may have
// installed its own check in the same holder since then, and clearing that one would leave the
// holder without its answer.
void MainMessageHubC::SetCommandState(CmdStateManC* state) {
  if (commandState_ && commandState_->ViewAliveContext() == this) commandState_->SetViewAliveCheck(nullptr, nullptr);
  commandState_ = state ? state : &GetCmdStateMan();
  // The lambda captures nothing, so it converts to a plain function pointer, and the hub travels
  // beside it as the context. The holder keeps this hub's address until the check is replaced or
  // cleared.
  commandState_->SetViewAliveCheck(
      [](void* hub, ViewTargetI* view) { return static_cast<MainMessageHubC*>(hub)->IsListed(view); }, this);
}

// Compares addresses only and never looks into the view, so it can be asked about a pointer whose
// view has already been destroyed.
bool MainMessageHubC::IsListed(ViewTargetI* view) const {
  return std::find(views_.begin(), views_.end(), view) != views_.end();
}

ViewTargetI* MainMessageHubC::ActiveView() { return side_ ? side_->ActiveView() : nullptr; }

// The first handler that returns true ends the search, so a message number claimed by an earlier
// group never reaches the switch below. `result` must not be null: the cases write to it without a
// check.
bool MainMessageHubC::Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                             std::intptr_t* result) {
  if (progress_.Handle(message, wparam, lparam, result)) return true;
  if (HandleTreeMessage(message, wparam, lparam, result)) return true;
  if (HandleEditorMessage(message, wparam, lparam, result)) return true;
  if (HandleFindMessage(message, wparam, lparam, result)) return true;
  switch (message) {
    case UM_VIEW_ACTIVATED: {
      // A view that tells of its own activation is the current one, even before the window side
      // has learnt of it (the document manager switches its current view only afterwards).
      ViewTargetI* told = wparam != 0 ? FromParam<ViewTargetI>(lparam) : nullptr;
      // The pointer is looked up in the list before anything is called on it. One that is not
      // listed is dropped, and the window side's active view is used instead.
      if (told != nullptr && std::find(views_.begin(), views_.end(), told) == views_.end()) told = nullptr;
      ViewTargetI* view = told != nullptr ? told : ActiveView();
      commandState_->SetCurrentView(view);
      *result = view && view->IsViewType(1) ? 1 : 0;
      return true;
    }
    // This answer comes from the command itself, while the three course commands after it answer 0
    // whether or not they ran.
    case UM_SAVE_PROJECT:
      *result = commands_ ? commands_->SaveProject() : 0;
      return true;
    case UM_SAVE_ALL:
      *result = 0;
      if (commands_) commands_->SaveAll();
      return true;
    case UM_OPEN_LINKED_COURSE:
      *result = 0;
      if (commands_) commands_->OpenLinkedCourse(static_cast<int>(wparam));
      return true;
    case UM_REBUILD_COURSE_MESSAGES:
      *result = 0;
      if (commands_) commands_->RebuildCourseMessages();
      return true;
    // The answer is 1 even when the rebuild was skipped, so it does not tell the sender whether
    // the menu changed.
    case UM_UPDATE_PROPERTY_MENU:
      // The menus stay as they are while a view prints or previews.
      if (side_ && !side_->IsPrinting()) side_->RebuildPropertyMenu();
      *result = 1;
      return true;
    case UM_REGISTER_VIEW:
      RegisterView(FromParam<ViewTargetI>(wparam), lparam != 0);
      *result = 0;
      return true;
    case UM_BROADCAST_TO_VIEWS:
      *result = 0;
      if (wparam == 0) return true;
      // With a nonzero lparam, wparam is itself the message number and goes out with two zero
      // parameters. With lparam 0, wparam is the address of a record holding all three values.
      if (lparam != 0) {
        Broadcast(static_cast<unsigned>(wparam), 0, 0);
      } else {
        // The local copy keeps the three values fixed, whatever a view does to the sender's record
        // during the broadcast.
        const BROADCAST_RECORD record = *FromParam<BROADCAST_RECORD>(wparam);
        Broadcast(record.message, record.wparam, record.lparam);
      }
      return true;
    case UM_FIND_VIEW: {
      *result = 0;
      // The answer is 0 whether or not a view was found; the sender has to read `*out`, which
      // becomes null when no key matches and stays untouched when either pointer is null.
      const char* key = FromParam<const char>(wparam);
      auto** out = FromParam<ViewTargetI*>(lparam);
      if (!key || !out) return true;
      *out = FindView(key);
      return true;
    }
    case UM_NOTIFY_VIEWS_BY_NAME:
      *result = 0;
      NotifyViewsByName(FromParam<const std::vector<std::string>>(wparam));
      return true;
    default:
      return false;
  }
}

// A null list means every view, but an empty list means none. RenameTreeItem relies on the second
// case when no flow was changed.
void MainMessageHubC::NotifyViewsByName(const std::vector<std::string>* names) {
  ForEachListedView([names](ViewTargetI* view) {
    const std::string key = view->GetDocumentKey();
    const bool named = !names || std::any_of(names->begin(), names->end(),
                                             [&](const std::string& name) { return EqualsNoCaseMb(name, key); });
    if (named) view->SendMessage(UM_VIEW_RELOAD_FLOW, 0, 0);
  });
}

bool MainMessageHubC::HandleTreeMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                                        std::intptr_t* result) {
  // Only a reinterpretation of wparam, not yet read. The cases that carry something else there,
  // such as an item or a vector, ignore `text` and convert wparam themselves.
  const char* text = FromParam<const char>(wparam);
  switch (message) {
    case UM_REBUILD_COURSE_TREE:
      *result = 0;
      // Leaves before the wait cursor is switched on, so each SetBusy(true) here is followed by
      // its SetBusy(false).
      if (!tree_) return true;
      if (side_) side_->SetBusy(true);
      tree_->RebuildCourseTree();
      if (side_) side_->SetBusy(false);
      return true;
    case UM_GET_PARENT_FLOW_ID: {
      *result = 0;
      auto* out = FromParam<std::string>(lparam);
      if (tree_ && text && out) *out = tree_->GetParentFlowId(text);
      return true;
    }
    case UM_SHOW_FLOW_PROPERTIES:
      *result = 0;
      if (tree_ && text) tree_->ShowFlowProperties(text);
      return true;
    case UM_PROPAGATE_FLOW_GOALS:
      *result = 0;
      if (tree_ && text) tree_->PropagateFlowGoals(text);
      return true;
    case UM_SHOW_JUMP_COURSE_PROPERTIES:
      *result = 0;
      if (tree_ && text) tree_->ShowJumpCourseProperties(text);
      return true;
    case UM_REFRESH_TREE_ITEMS:
      *result = 0;
      // Here and in the choice and page messages below, 1 tells the sender that the panel was
      // really asked; 0 means that the panel or an argument was missing.
      if (tree_ && wparam != 0 && lparam != 0) {
        tree_->RefreshItems(wparam, lparam);
        *result = 1;
      }
      return true;
    case UM_GET_SCREEN_LIST: {
      *result = 0;
      auto* ids = FromParam<std::vector<std::string>>(wparam);
      if (tree_ && ids) tree_->GetScreenList(*ids);
      return true;
    }
    case UM_IS_SCREEN_SHARED: {
      *result = 0;
      auto* out = FromParam<int>(lparam);
      if (tree_ && text && out) *out = tree_->IsShared(text) ? 1 : 0;
      return true;
    }
    case UM_TREE_RENAME_OBJECT: {
      *result = 0;
      const char* name = FromParam<const char>(lparam);
      if (!tree_ || !text || !name) return true;
      // Only the first node found for the object is passed on, and RenameTreeItem carries the new
      // name to the object's other places. An id without a node changes nothing.
      const std::vector<TreeItemId> items = tree_->FindItems(text);
      if (!items.empty()) RenameTreeItem(items.front(), name);
      return true;
    }
    case UM_TREE_RENAME_ITEM: {
      *result = 0;
      const char* name = FromParam<const char>(lparam);
      if (tree_ && wparam != 0 && name) RenameTreeItem(static_cast<TreeItemId>(wparam), name);
      return true;
    }
    case UM_TREE_RENAME_SAME_NAMED: {
      *result = 0;
      const auto* group = FromParam<const TREE_RENAME_GROUP>(wparam);
      const char* name = FromParam<const char>(lparam);
      if (!tree_ || !group || !name) return true;
      // Only the nodes that still carry the old title follow; one the author named otherwise
      // keeps its own name.
      for (TreeItemId item : tree_->FindFlowItemNodes(group->flowId, group->itemId))
        if (EqualsNoCaseMb(tree_->GetItemText(item), group->oldTitle)) RenameTreeItem(item, name);
      return true;
    }
    case UM_SET_COURSE_TITLE:
      *result = 0;
      // The flag is true for wparam 0, and a null title is passed on as an empty one.
      if (tree_) tree_->SetItemTitle(wparam == 0, FromParam<const char>(lparam) ? FromParam<const char>(lparam) : "");
      return true;
    case UM_DELETE_OBJECT:
      *result = 0;
      // Only a start or end screen is deleted this way; any other id is left alone.
      if (tree_ && text && (FFileManagerC::IsTitlePageId(text) || FFileManagerC::IsEndingPageId(text)))
        tree_->DeleteObject(text);
      return true;
    case UM_GET_JUMP_IDS: {
      *result = 0;
      auto* ids = FromParam<std::vector<std::string>>(wparam);
      if (tree_ && ids) tree_->GetJumpIds(*ids);
      return true;
    }
    case UM_GET_FLOW_CHOICES: {
      *result = 0;
      auto* choices = FromParam<std::vector<std::string>>(wparam);
      if (tree_ && choices) {
        tree_->GetFlowChoices(*choices);
        *result = 1;
      }
      return true;
    }
    case UM_COLLECT_FLOW_PAGES: {
      *result = 0;
      const auto* request = FromParam<const PAGE_COLLECT_REQUEST>(wparam);
      auto* groups = FromParam<std::vector<PAGE_GROUP>>(lparam);
      if (tree_ && request && groups) {
        tree_->CollectFlowPages(*request, *groups);
        *result = 1;
      }
      return true;
    }
    case UM_COLLECT_BRANCH_PAGES: {
      *result = 0;
      const auto* request = FromParam<const PAGE_COLLECT_REQUEST>(wparam);
      auto* selection = FromParam<PAGE_SELECTION>(lparam);
      if (tree_ && request && selection) {
        tree_->CollectBranchPages(*request, *selection);
        *result = 1;
      }
      return true;
    }
    default:
      return false;
  }
}

bool MainMessageHubC::HandleEditorMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                                          std::intptr_t* result) {
  switch (message) {
    case UM_SHOW_AREA_VARIABLES:
      *result = 0;
      if (areaBar_ && wparam != 0) areaBar_->ShowVariableList(wparam, lparam);
      return true;
    case UM_REFILL_STYLE_COMBO:
      *result = textFormatBar_ ? textFormatBar_->FillStyleCombo() : 0;
      return true;
    case UM_TXFORM_FONT_CHANGED:
      *result = 0;
      // The format bar hands a change to the screen being edited and gives it the keyboard
      // back, so that typing goes on where it was.
      if (lparam != 0 && textFormatBar_) {
        if (ViewTargetI* view = ActiveView()) {
          view->SendMessage(message, wparam, lparam);
          if (side_) side_->FocusView(view);
        }
      }
      return true;
    // Unlike a font change, an option change is forwarded without a registered format bar and
    // leaves the keyboard focus where it is.
    case UM_TXFORM_OPTION_CHANGED:
      *result = 0;
      if (ViewTargetI* view = ActiveView()) view->SendMessage(message, wparam, lparam);
      return true;
    case UM_TXFORM_SHOW_FONT: {
      *result = 0;
      const auto* format = FromParam<const FONT_INFO>(lparam);
      if (format && textFormatBar_) {
        // The bar works from a copy, so the sender's record may change while the bar updates
        // itself.
        const FONT_INFO copy = *format;
        textFormatBar_->ApplyFormat(copy, static_cast<unsigned>(wparam));
      }
      return true;
    }
    case UM_TXFORM_SELECT:
      *result = textFormatBar_ ? textFormatBar_->SelectLineGap(static_cast<int>(wparam)) : 0;
      return true;
    case UM_TXFORM_RESET:
      *result = textFormatBar_ ? textFormatBar_->ResetFormat() : 0;
      return true;
    case UM_ILLUST_COLOR_CHOSEN: {
      *result = 0;
      AppEnvManC& env = GetAppEnv();
      const auto color = static_cast<COLORREF>(lparam);
      const int which = static_cast<int>(wparam);
      // ChooseDrawingColor stands first in the condition so that the defaults are stored even when
      // no drawing bar is registered.
      if (ChooseDrawingColor(which, color, *env.GetEditProfile(), *env.GetScnPropMan()) && drawingBar_) {
        if (which == 0)
          drawingBar_->ShowPenColor(color);
        else
          drawingBar_->ShowBrushColor(color);
      }
      // Sent after the defaults are stored, so a view that reads them again on this message finds
      // the new colour.
      Broadcast(UM_ILLUST_DEFAULTS_CHANGED, 0, 0);
      return true;
    }
    default:
      return false;
  }
}

bool MainMessageHubC::HandleFindMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam,
                                        std::intptr_t* result) {
  switch (message) {
    case UM_FIND_STEP: {
      auto* request = FromParam<FIND_REQUEST>(wparam);
      *result = 0;
      if (!request) return true;
      // `found` carries the outcome of the search, and a missing tree counts as not found. The
      // answer 1 says only that there was a request to work on.
      request->found = tree_ && tree_->SearchStep(*request) ? 1 : 0;
      *result = 1;
      return true;
    }
    case UM_GET_ACTIVE_VIEW: {
      auto* key = FromParam<std::string>(wparam);
      auto** viewOut = FromParam<ViewTargetI*>(lparam);
      // Both outputs are cleared first, so the sender never sees old values when no listed view is
      // active. Either pointer may be null; the answer says whether a key string was supplied, not
      // whether a view was found.
      if (key) key->clear();
      if (viewOut) *viewOut = nullptr;
      ViewTargetI* view = ActiveView();
      // Only a view of the list counts: one that is closing has left it.
      if (view && IsListed(view)) {
        if (key) *key = view->GetDocumentKey();
        if (viewOut) *viewOut = view;
      }
      *result = key ? 1 : 0;
      return true;
    }
    case UM_FIND_NEXT: {
      *result = 0;
      if (!find_ || !find_->RunFindDialog(wparam != 0, lparam != 0)) return true;
      if (find_->ContinueInView()) {
        const std::string key = find_->ResultKey();
        if (side_) side_->OpenObject(key);
        // The screen's window may take a moment to appear.
        ViewTargetI* view = nullptr;
        // Looks for the view at most four times, with a wait after each of the first three
        // failures, so 3 x 1024 = 3072 ms at the longest. If the fourth look fails too, nothing is
        // posted, yet the message still answers 1.
        for (int attempt = 0; attempt < 4 && !(view = FindView(key)); ++attempt)
          if (side_ && attempt < 3) side_->Wait(1024);
        // The message is posted and so arrives after this function has returned; the settings are
        // therefore put on the heap, and nothing here frees them after posting.
        if (view)
          PostToTarget(view, UM_VIEW_FIND_CONTINUE, AsWParam(new FIND_SETTINGS(find_->CurrentSettings())),
                       static_cast<std::intptr_t>(wparam));
      }
      *result = 1;
      return true;
    }
    default:
      return false;
  }
}

int MainMessageHubC::InsertQuestionSetGroup(const std::string& flowPath, GoalList& goals,
                                            std::vector<std::string>& categories, std::vector<std::string>& labelsA,
                                            std::vector<std::string>& labelsB) {
  return tree_ ? tree_->InsertQuestionSetGroup(flowPath, goals, categories, labelsA, labelsB) : 0;
}

// Changes the node's text first, then follows the name to wherever else it is kept. Screens and
// screen groups are retitled as objects, branches and course jumps as items inside their flows;
// any other kind, or a screen without an id, gets only the new text.
void MainMessageHubC::RenameTreeItem(TreeItemId item, const std::string& name) {
  if (!tree_) return;
  tree_->SetItemText(item, name);
  const int kind = tree_->GetItemKind(item);
  const std::string id = tree_->GetItemObjectId(item);
  if ((kind == TREE_ITEM_SCREEN_GROUP || kind == TREE_ITEM_SCREEN) && !id.empty()) {
    const int idClass = FFileManagerC::GetIdClass(id);
    if (titles_ && idClass == 2) titles_->RetitlePage(id, name);
    if (titles_ && idClass == 5) titles_->RetitleFlow(id, name);
    // The parameters point into `id` and `name`, which is enough because the views are called
    // before Broadcast returns. A view that needs the strings later must copy them.
    Broadcast(UM_VIEW_OBJECT_RENAMED, AsWParam(id.c_str()), AsLParam(name.c_str()));
    // Open flowcharts were told above; the closed ones change in their files.
    for (const std::string& flow : tree_->ListFlowsContaining(id)) {
      // Passes over flows that are open, since their views have just been told, and ids that are
      // not of class 5, the class retitled as a flow above.
      if (IsDocumentOpen(flow) || FFileManagerC::GetIdClass(flow) != 5) continue;
      if (titles_) titles_->RetitleFlowItems(flow, id, name);
    }
  } else if (kind == TREE_ITEM_BRANCH || kind == TREE_ITEM_COURSE_JUMP) {
    // Collects each changed flow once, so that its view reloads once: three nodes in flows A, A
    // and B give the list A, B. A node whose retitling failed adds nothing.
    std::vector<std::string> flows;
    for (TreeItemId node : tree_->FindItems(id)) {
      const std::string flow = tree_->GetItemFlowId(node);
      if (!titles_ || !titles_->RetitleFlowItem(flow, tree_->GetItemFlowNumber(node), name)) continue;
      if (std::none_of(flows.begin(), flows.end(), [&](const std::string& f) { return EqualsNoCaseMb(f, flow); }))
        flows.push_back(flow);
    }
    // Told only after all nodes are done, so a view does not reload between two changes to its
    // flow.
    NotifyViewsByName(&flows);
  }
}

void MainMessageHubC::RegisterView(ViewTargetI* view, bool add) {
  if (!view) return;
  auto it = std::find(views_.begin(), views_.end(), view);
  if (add) {
    // Adding a listed view again neither duplicates it nor moves it, so it still gets a broadcast
    // once and in its first place.
    if (it == views_.end()) views_.push_back(view);
  } else if (it != views_.end()) {
    // The view leaves the list before the holder is told, so the holder's check already answers no
    // while ForgetView runs.
    views_.erase(it);
    // Nothing may reach a view that has gone.
    commandState_->ForgetView(view);
    ForgetPostedMessages(view);
  }
}

void MainMessageHubC::ForEachListedView(const std::function<void(ViewTargetI*)>& visit) {
  // A view may close (and leave the list) while it handles a message: walk a copy and skip the
  // views that have gone meanwhile.
  const std::vector<ViewTargetI*> views = views_;
  for (ViewTargetI* view : views)
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) visit(view);
}

void MainMessageHubC::Broadcast(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  ForEachListedView([&](ViewTargetI* view) { view->SendMessage(message, wparam, lparam); });
}

// Asks each view for its key at every call instead of storing keys, so a view whose key has
// changed is found under the new one. If two views share a key, the one registered first wins.
ViewTargetI* MainMessageHubC::FindView(const std::string& key) const {
  for (ViewTargetI* view : views_)
    if (EqualsNoCaseMb(view->GetDocumentKey(), key)) return view;
  return nullptr;
}

bool MainMessageHubC::IsDocumentOpen(const std::string& key) const { return FindView(key) != nullptr; }

bool MainMessageHubC::AddPendingRequest(std::unique_ptr<PENDING_DOC_REQUEST> request) {
  if (!request) return false;
  pending_.push_back(std::move(request));
  return true;
}

// The pointers remain owned by the queue and stay valid when it grows, because each request has
// its own allocation. With two requests queued for a key, the first call returns both and a second
// returns none, while PendingCount still says 2.
std::vector<PENDING_DOC_REQUEST*> MainMessageHubC::TakePendingRequests(const std::string& key) {
  std::vector<PENDING_DOC_REQUEST*> taken;
  for (const auto& request : pending_) {
    if (request->taken != 0 || !EqualsNoCaseMb(request->key, key)) continue;
    request->taken = 1;
    taken.push_back(request.get());
  }
  return taken;
}

// Removes the key's requests whether taken or not. Pointers handed out by TakePendingRequests for
// this key are invalid afterwards, so the caller must have finished with them.
void MainMessageHubC::DropPendingRequests(const std::string& key) {
  std::erase_if(pending_, [&](const auto& request) { return EqualsNoCaseMb(request->key, key); });
}

std::string StatusPositionText(int x, int y, bool gridOn, int gridX, int gridY) {
  if (x == INT_MAX || y == INT_MAX) return "";
  // Room enough for four ints of 11 characters each with their labels. Position 12, 5 on an 8 by 8
  // grid gives "X:  12 Y:   5 G: 8x 8"; larger numbers widen the text instead of being cut.
  char text[96];
  if (gridOn)
    std::snprintf(text, sizeof text, "X:%4d Y:%4d G:%2dx%2d", x, y, gridX, gridY);
  else
    std::snprintf(text, sizeof text, "X:%4d Y:%4d      ", x, y);
  return text;
}

std::string MainWindowCaption(const std::string& courseTitle, const std::string& capPath,
                              const std::string& appName) {
  std::string folderName;
  StringList parts;
  SplitPathComponents(capPath, parts);
  // The last part is the file name, so the one before it is the course folder: from "courses",
  // "math", "course.cap" it takes "math". A path of a single part gives no folder name.
  if (parts.size() >= 2) folderName = parts[parts.size() - 2];
  std::string caption;
  if (!courseTitle.empty()) caption += courseTitle + " : ";
  if (!folderName.empty()) caption += folderName + " - ";
  return caption + appName;
}

std::string RecentCourseLabel(const std::string& folder) {
  const std::string trimmed = RemoveTrailingSeparator(folder);
  // The trailing separator is removed first, so the join has exactly one backslash.
  const std::string cap = trimmed + "\\course.cap";
  // The folder name stands in only for a missing file. When the file exists but has no such entry,
  // the label is the empty default.
  if (FileExists(cap)) return ReadPrivateProfileString("COMMON", "COURSE", "", cap, 1024);
  return GetPathFileName(trimmed, true);
}

bool ChooseDrawingColor(int which, COLORREF color, EditProfileC& profile, ScnPropManC& props) {
  const int index = ScnPropManC::FindColorIndex(color);
  if (which == 0) {
    int width = 0, style = 0;
    COLORREF old = 0;
    // Reads the stored values so that width and style can be written back unchanged; the old
    // colour comes along with them and is dropped.
    profile.GetPenDefaults(&width, &style, &old);
    profile.SetPenDefaults(width, style, color);
    props.SetPenDefaults(nullptr, &style, &index);
    return true;
  }
  if (which == 1) {
    int style = 0;
    COLORREF old = 0;
    // The style is read back for the same reason as with the pen. Style 0 becomes 1 in both the
    // profile and the property defaults, while any other style is kept.
    profile.GetBrushDefaults(&style, &old);
    // Choosing a colour for an empty brush means the author wants it filled.
    if (style == 0) style = 1;
    profile.SetBrushDefaults(style, color);
    const int second = 0;
    props.SetBrushDefaults(&style, &second, &index, &index);
    return true;
  }
  // Both stores are written only inside the two branches, so nothing has changed here and the
  // caller leaves the tool bar's colours alone.
  return false;
}
