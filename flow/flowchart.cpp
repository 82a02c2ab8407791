/*
 * Runs one flowchart document: it takes the flow object from the file manager's cache, lays it out
 * through the box managers, and saves, renames, previews and edits it. flow_, lines_ and items_
 * are borrowed from that cached object, so IsFlowValid has to be asked before they are used. The
 * view is attached before a flow is opened, or nothing is laid out. Condition edits are made on a
 * copy, then applied to lines and items together, and end in a new layout. Objects made since the
 * last save are listed, so that dropping the edits can delete their files.
 */
#include "flow/flowchart.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "core/viewmsg.h"
#include "core/winmsg.h"
#include "flow/flowboxman.h"
#include "flow/flowdialogs.h"
#include "flow/flowundo.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"

namespace {

using namespace platform::ui;

// None until the program installs the one that opens the browser without putting the address on
// a command line.
DFlowChartC::PageOpener& OpenerSlot() {
  static DFlowChartC::PageOpener opener;
  return opener;
}

const char kCaption[] = "Veltrin";

std::string NoAnswersText() {
  return platform::text::Sjis(
      "選んだ画面には回答欄がありませんので、この画面に分岐を設定することはできません。\n"
      "直下に分岐ﾊﾟｰﾂを追加してそこに条件を設定してください。");
}

std::string OldConditionsText() {
  return NoAnswersText() +
         platform::text::Sjis("\n\n以前設定された分岐条件が残っています。削除しますか？\n※ 分岐先に情報があると消えてしまいます。");
}

// Marks a condition added in the dialog that has no line yet. Zero cannot serve for this, because
// a destination of 0 means the main line. ApplyConditionEdit swaps the marker for a real line id.
constexpr std::uint32_t kNewArm = 0xFFFFFFFF;

}  // namespace

DFlowChartC::DFlowChartC() = default;

DFlowChartC::~DFlowChartC() {
  boxes_[1].reset();
  boxes_[0].reset();
  undo_.reset();
}

DFlowChartC::PageOpener DFlowChartC::SetPageOpener(PageOpener opener) {
  PageOpener previous = std::move(OpenerSlot());
  OpenerSlot() = std::move(opener);
  return previous;
}

bool DFlowChartC::HasPageOpener() { return static_cast<bool>(OpenerSlot()); }

void DFlowChartC::AttachView(void* view) { DDocBaseC::AttachView(view); }

void DFlowChartC::AttachFlowView(FlowBoxViewI* view, VCoordC* coord) {
  DDocBaseC::AttachView(view);
  flow_view_ = view;
  // Both managers get the same view and coordinates; Relayout decides later which one a layout
  // goes to. Attaching again destroys the earlier managers.
  for (auto& boxes : boxes_) boxes = std::make_unique<DFlowBoxManC>(this, view, coord);
}

int DFlowChartC::GetModifiedRaw() { return IsFlowValid() && flow_->IsModified() ? 1 : 0; }

std::string DFlowChartC::GetObjectId() { return GetPathFileName(GetDocPath(), false); }

void DFlowChartC::OnActivateView(bool activate, void* activated, void* deactivated) {
  if (GetMainWindowTarget() != nullptr && activated != nullptr && activated == GetView()) ApplyPendingChanges(activated);
}

void DFlowChartC::ApplyPendingChanges(void* view) {
  PendingRequestsI* requests = GetPendingRequests();
  if (requests == nullptr) return;
  const std::string id = GetObjectId();
  for (const PENDING_DOC_REQUEST* request : requests->TakePendingRequests(id)) {
    if (request == nullptr || request->kind != 1) continue;
    if (request->objectId.empty() && request->flowItem == 0) continue;
    CheckScreenBranch(flow_view_, *request);
  }
  // The requests are read through pointers, so they are dropped after the loop is done with them.
  requests->DropPendingRequests(id);
}

void DFlowChartC::ClearContents() {
  lines_ = nullptr;
  items_ = nullptr;
  flow_ = nullptr;
  for (auto& boxes : boxes_) {
    if (boxes) boxes->Clear();
  }
}

VRect DFlowChartC::GetPageRect() { return boxes_[0] ? boxes_[0]->GetExtent() : VRect{}; }

void DFlowChartC::Preview(const std::string& text) { Preview(text.empty() ? "1" : text, ReadTestRunOptions()); }

// The pages are written before the address is asked for, because it points at debug.html in that
// folder. An invalid flow or an empty folder path ends the preview without a message.
void DFlowChartC::Preview(const std::string& start, const TEST_RUN_OPTIONS& options) {
  if (!IsFlowValid()) return;
  AppEnvManC& env = GetAppEnv();
  const std::string folder = env.GetPath(4);
  if (folder.empty()) return;
  TEST_RUN_SOURCES sources;
  sources.program_folder = env.GetPath(3);
  sources.item_pool = env.GetIniString("SYSTEM", "ItemPoolSystemPath");
  sources.control = env.GetIniString("SYSTEM", "control");
  WriteTestRunPages(sources, folder, GetObjectId(), start, options);
  // The browser plays the pages over HTTP: between pages opened as files it refuses the player's
  // calls across frames. A shell verb of the settings means nothing to the desktop's opener.
  const std::string address = TestRunAddress(folder, "debug.html");
  if (address.empty()) {
    CurrentMessageUi().ShowBox(kCaption,
                               platform::text::Sjis("動作確認のページをブラウザに渡せません。\n") +
                                   platform::fs::ToUserPath(folder + "debug.html"),
                               MB_OK | MB_ICONEXCLAMATION, GetOwnerWindow());
    return;
  }
  if (OpenerSlot() && OpenerSlot()(address)) return;
  CurrentMessageUi().ShowBox(kCaption, platform::text::Sjis("ブラウザを起動できませんでした。\n") + address,
                             MB_OK | MB_ICONEXCLAMATION, GetOwnerWindow());
}

bool DFlowChartC::Rename() {
  if (GetView() == nullptr) return false;
  FlowDialogsI* dialogs = GetFlowDialogs();
  std::unique_ptr<DlgInputNameC> dialog = dialogs != nullptr ? dialogs->MakeInputName() : nullptr;
  if (!dialog) return false;
  const std::string old_name = GetDocName();
  dialog->SetData(old_name);
  if (dialog->DoModal(GetOwnerWindow()) != IDOK) return false;
  const std::string new_name = dialog->GetData();
  const std::string id = GetObjectId();
  // The step is recorded with both names before the main window is told of the new one. The
  // document's own name is not set here.
  if (undo_) {
    undo_->BeginStep(kUndoFlowRename);
    undo_->RecordFlowRename(id, old_name, new_name);
    undo_->EndStep(true);
  }
  SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(id.c_str()), AsLParam(new_name.c_str()));
  return true;
}

void DFlowChartC::SetDocModified() {
  if (IsFlowValid() && items_ != nullptr) items_->MarkModified();
}

void DFlowChartC::ClearDocModified() {
  // Every view of the course is dropped with its changes: none keeps an object alive.
  DeleteObjectsMadeUnsaved(false);
  if (IsFlowValid()) flow_->ClearModified();
}

void DFlowChartC::NoteObjectMade(const std::string& id) {
  if (!id.empty()) made_unsaved_.push_back(id);
}

void DFlowChartC::NoteCourseCopied(const std::string& folder_name) {
  if (!folder_name.empty()) copied_courses_.push_back(folder_name);
}

// Decides for each listed id whether it stays: one named in a saved flow file does, and with
// keepViewed also one that has an open view. The rest are closed, and screens and screen groups
// lose their files too. Copied courses come last, because their fate hangs on which jumps were
// kept.
void DFlowChartC::DeleteObjectsMadeUnsaved(bool keepViewed) {
  std::vector<std::string> made;
  // Swapped out at once, so the lists are empty even after an early return and nothing is deleted
  // twice.
  made.swap(made_unsaved_);
  std::vector<std::string> copiedCourses;
  copiedCourses.swap(copied_courses_);
  const std::string folder = GetAppEnv().GetPath(4);
  // With no made id there is no dropped jump, and without one no copied course would be deleted
  // either.
  if (made.empty() || folder.empty()) return;
  // A course copied beside this one for a jump stays while a jump that is kept leads to it.
  std::vector<std::string> keptCourses;
  std::vector<std::string> droppedCourses;
  // The saved flow files of the course: an object one of them names stays (this flowchart saved
  // before it was made, or another one took it over and was saved).
  // The files of screen groups made by the dropped edits keep nothing: they were written when the
  // group was made, and a screen pasted or wrapped into such a group is named only there.
  std::vector<std::string> madeFiles;
  for (const std::string& id : made) madeFiles.push_back(ToUpperMb(id) + ".FLW");
  std::vector<std::pair<std::string, std::string>> saved;  // upper-case file name, bytes
  std::vector<platform::fs::DirEntry> flows;
  platform::fs::ListFolder(folder + "*.flw", flows);
  for (const platform::fs::DirEntry& entry : flows) {
    const std::string name = ToUpperMb(entry.name);
    if (std::find(madeFiles.begin(), madeFiles.end(), name) != madeFiles.end()) continue;
    std::string bytes;
    if (platform::fs::ReadFileBytes(folder + entry.name, bytes)) saved.emplace_back(name, ToUpperMb(bytes));
  }
  for (const std::string& id : made) {
    const std::string upper = ToUpperMb(id);
    const auto names = [&](const std::pair<std::string, std::string>& flow) {
      // A plain text search over upper-cased bytes, so case does not matter. A chance match errs
      // towards keeping an object.
      return flow.second.find(upper) != std::string::npos;
    };
    const bool jump = FFileManagerC::GetIdClass(id) == 6;
    std::string jumpTarget;
    if (jump) GetAppEnv().GetSucceedValues(id, &jumpTarget, nullptr);
    bool kept = std::any_of(saved.begin(), saved.end(), names);
    if (!kept && keepViewed) {
      ViewTargetI* view = nullptr;
      SendToMainWindow(UM_FIND_VIEW, AsWParam(id.c_str()), AsLParam(&view));
      kept = view != nullptr;
    }
    if (jump && !jumpTarget.empty()) (kept ? keptCourses : droppedCourses).push_back(ToUpperMb(jumpTarget));
    if (kept) continue;
    GetFileManager().CloseId(id);
    if (FFileManagerC::IsScreenId(id)) {
      DeleteFolderTree(folder + id + "\\");
    } else if (FFileManagerC::GetIdClass(id) == 5) {
      platform::fs::RemoveFile(folder + id + ".flw");
      // The group's start and end pages (a copied group brings them along).
      for (const char* letter : {"t", "e"}) {
        // The first letter of the id is swapped: a group x123 has the page folders t123 and e123.
        const std::string page = folder + letter + id.substr(1) + "\\";
        if (FolderExists(page)) DeleteFolderTree(page);
      }
    }
  }
  const std::string parent = GetParentFolder(AddTrailingSeparator(folder));
  for (const std::string& name : copiedCourses) {
    const std::string upper = ToUpperMb(name);
    const auto is = [&](const std::string& other) { return other == upper; };
    // A copy is deleted when a dropped jump leads to it and no kept one does. If two jumps lead to
    // it and one of them is kept, it stays; a copy that no listed jump names stays too.
    if (std::none_of(droppedCourses.begin(), droppedCourses.end(), is) || std::any_of(keptCourses.begin(), keptCourses.end(), is)) continue;
    if (FolderExists(parent + name)) DeleteFolderTree(parent + name + "\\");
  }
}

int DFlowChartC::SaveWithRetry() {
  FFileManagerC& cache = GetFileManager();
  const auto object = cache.Find(kFileKindFlow, GetObjectId());
  for (;;) {
    if (object && cache.Save(object)) {
      // From here the saved file names these objects, so a later discard must no longer delete
      // them.
      made_unsaved_.clear();
      copied_courses_.clear();
      return IDYES;
    }
    const int answer = CurrentMessageUi().ShowBox(
        kCaption,
        platform::text::Sjis("ファイルの保存ができませんでした。\nもう一度保存処理を試みますか？\n\n"
                             "ブラウザが起動中ならば、ブラウザを閉じて、[はい]を押して下さい。"),
        MB_YESNO | MB_ICONEXCLAMATION, GetOwnerWindow());
    if (answer != IDYES) return answer;
  }
}

bool DFlowChartC::SaveDocument() {
  if (!IsFlowValid()) return false;
  const bool was_modified = flow_->IsModified();
  // Only a save that reached the file counts: giving up (No) is a failure, not an answer code.
  if (SaveWithRetry() != IDYES) return false;
  if (was_modified) GetAppEnv().SetCourseDirty();
  return true;
}

bool DFlowChartC::OnNewDocument() {
  if (!CanCreateNew()) return false;
  const std::string id = GetAppEnv().NewObjectId(1);
  if (!IsObjectIdForm(id)) return false;
  std::string path;
  if (!CreateFlowFile(id, &path)) return false;
  SendToMainWindow(UM_REBUILD_COURSE_TREE);
  return OpenFlow(path);
}

bool DFlowChartC::OnOpenDocument(const std::string& path) { return !path.empty() && OpenFlow(path); }

// Clears the three pointers first, so a failed load leaves the document without a flow and not
// with pointers into an old object. flow_ is a raw pointer, so the object lives only as long as
// the cache holds it.
bool DFlowChartC::TakeFlow() {
  flow_ = nullptr;
  lines_ = nullptr;
  items_ = nullptr;
  auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, GetObjectId());
  if (!flow) return false;
  flow_ = flow.get();
  flow_->GetManagers(&lines_, &items_);
  SetDocName(flow_->GetTitle());
  return true;
}

// The path must be set before TakeFlow, which looks the flow up by the id in that path. The undo
// object is built last, from the managers TakeFlow found, so earlier undo steps are gone.
bool DFlowChartC::OpenFlow(const std::string& path) {
  SetDocPath(path);
  if (!TakeFlow()) return false;
  RebuildView();
  undo_ = MakeFlowUndo(*this, lines_, items_);
  return true;
}

// Returns false, which keeps the document open, just for Cancel. A non-zero save-without-asking
// setting skips the question and goes straight to saving.
bool DFlowChartC::OnCloseDocument() {
  if (!IsFlowValid() || !flow_->IsModified()) return true;
  if (GetSaveWithoutAsking() == 0) {
    const int answer = ShowMessage("MID_ChkSave_doc", nullptr, GetOwnerWindow());
    if (answer == IDCANCEL) return false;
    if (answer == IDNO) {
      // The edits go: the object leaves the cache unsaved and the flow is read again from its file;
      // the screens and screen groups those edits made go with them.
      flow_->ClearModified();
      GetFileManager().CloseId(GetObjectId());
      DeleteObjectsMadeUnsaved(true);
      if (TakeFlow()) {
        // The old undo object was built on the managers of the closed flow, so a new one is made
        // from those just read.
        undo_ = MakeFlowUndo(*this, lines_, items_);
        RebuildView();
        flow_->ClearModified();
      }
      SendToMainWindow(UM_REBUILD_COURSE_TREE);
      return true;
    }
  }
  SaveWithRetry();
  GetAppEnv().SetCourseDirty();
  return true;
}

// Compares the pointer with what the cache holds now, without following it: the object may have
// been closed or read again since. On a mismatch the three pointers are cleared, so after a false
// result lines_ and items_ are null.
bool DFlowChartC::IsFlowValid() {
  if (flow_ != nullptr) {
    const auto cached = GetFileManager().Find(kFileKindFlow, GetObjectId());
    if (cached.get() == flow_) return true;
  }
  flow_ = nullptr;
  lines_ = nullptr;
  items_ = nullptr;
  return false;
}

void DFlowChartC::Relayout(FlowBoxViewI* view, VCoordC* coord) {
  if (coord == nullptr) return;
  // The coordinate object's flags pick the box manager, 0 or 1; another value lays out nothing.
  const int number = coord->GetFlags();
  if (number != 0 && number != 1) return;
  DFlowBoxManC* boxes = boxes_[number].get();
  if (boxes == nullptr) return;
  // The titles are not read here: each screen and sub screen group box takes its item's current
  // title when it is first drawn (CurrentItemTitle), so that a layout of a large group reads only
  // the pages it shows.
  boxes->Rebuild(view, coord);
}

bool DFlowChartC::CurrentItemTitle(std::uint32_t item_id, std::string& title) {
  // The title is refreshed in the item first and then read from it. On false the caller's string
  // is unchanged.
  if (!IsFlowValid() || !flow_->RefreshTitle(item_id)) return false;
  const DDSuperC* item = items_ != nullptr ? items_->GetItem(item_id) : nullptr;
  if (item == nullptr) return false;
  title = item->GetTitle();
  return true;
}

void DFlowChartC::RebuildView() {
  if (boxes_[0] && flow_view_ != nullptr) Relayout(flow_view_, boxes_[0]->GetCoord());
}

bool DFlowChartC::GetManagers(DFlowLineManC** lines, DFlowDataManC** items) const {
  if (lines != nullptr) *lines = lines_;
  if (items != nullptr) *items = items_;
  return lines_ != nullptr && items_ != nullptr;
}

DFlowBoxManC* DFlowChartC::GetBoxManager(int number) const {
  if (number != 0 && number != 1) return nullptr;
  return boxes_[number].get();
}

int DFlowChartC::ShowContextMenu(DOSuperC* box, int x, int y) {
  return boxes_[0] ? boxes_[0]->ShowContextMenu(box, x, y) : 0;
}

void DFlowChartC::RenameObject(const std::string& id, const std::string& title) {
  if (!EqualsNoCaseMb(id, GetObjectId())) {
    if (!IsFlowValid()) return;
    DDSuperC* item = items_->FindItemByName(id);
    if (item == nullptr) return;
    item->SetTitle(title);
    FFileManagerC& cache = GetFileManager();
    // This writes the whole flow, unsaved edits included. The list of made objects is not cleared,
    // but DeleteObjectsMadeUnsaved looks in the written file and keeps those it names.
    cache.Save(cache.Find(kFileKindFlow, GetObjectId()));
  } else {
    SetDocName(title);
  }
  RebuildView();
}

bool DFlowChartC::ShowFlowProperties(const std::string& id) {
  if (GetMainWindowTarget() == nullptr) return false;
  SendToMainWindow(UM_SHOW_FLOW_PROPERTIES, AsWParam(id.c_str()));
  return true;
}

bool DFlowChartC::ShowJumpCourseProperties(const std::string& id) {
  if (GetMainWindowTarget() == nullptr) return false;
  SendToMainWindow(UM_SHOW_JUMP_COURSE_PROPERTIES, AsWParam(id.c_str()));
  return true;
}

// Finds the item a request means, by screen id or by flow item, then opens the conditions dialog
// for it. A screen without answers gets no dialog: the user is told so, or asked whether to remove
// the conditions left from before.
void DFlowChartC::CheckScreenBranch(FlowBoxViewI* view, const PENDING_DOC_REQUEST& request) {
  if (!IsFlowValid()) return;
  DDBranchC* item = nullptr;
  bool has_answers = true;
  if (!request.objectId.empty()) {
    auto control = GetFileManager().GetAs<DScnObjC>(kFileKindControl, request.objectId);
    // A screen whose control object cannot be had counts as having answers, so its conditions are
    // not put up for deletion.
    has_answers = !control || control->HasAnswers();
    FlowIdList ids;
    items_->GetItemIds(ids);
    for (std::uint32_t id : ids) {
      DDSuperC* candidate = items_->GetItem(id);
      const int kind = candidate->GetKind();
      if (kind != kFlowScreen && kind != kFlowBranchable) continue;
      if (!EqualsNoCaseMb(candidate->NameView(), request.objectId)) continue;
      if (lines_->IndexOfMember(0, id) < 0) continue;
      // The first match is the fallback and an exact flowItem wins. If the screen stands on items
      // 4, 7 and 9 and flowItem is 7, item 4 is taken first and then replaced by 7; with flowItem
      // 0 it stays 4.
      if (item == nullptr) item = AsBranching(candidate);
      if (request.flowItem != 0 && id == static_cast<std::uint32_t>(request.flowItem)) {
        item = AsBranching(candidate);
        break;
      }
    }
  } else if (items_->GetItemKind(static_cast<std::uint32_t>(request.flowItem)) == kFlowBranch) {
    item = items_->GetBranching(static_cast<std::uint32_t>(request.flowItem));
  }
  if (item == nullptr) return;

  bool changed = false;
  if (has_answers) {
    changed = EditConditions(view, item) != 0;
  } else if (item->GetConditionCount() == 0) {
    CurrentMessageUi().ShowBox(kCaption, NoAnswersText(), MB_OK, GetOwnerWindow());
    return;
  } else {
    if (CurrentMessageUi().ShowBox(kCaption, OldConditionsText(), MB_YESNO, GetOwnerWindow()) != IDYES) return;
    // From the last down, so that a condition removed with its arm does not shift the ones still
    // to come.
    for (int n = item->GetConditionCount() - 1; n >= 0; --n) {
      std::uint32_t destination = 0;
      item->GetCondition(n, nullptr, nullptr, &destination, nullptr);
      // Destination 0 is the main line and not a line of the arm's own, so kNoLine is passed for
      // it.
      flow_->DeleteArm(destination == 0 ? kNoLine : destination, item->GetId());
    }
    item->ClearConditions();
    changed = true;
  }
  if (changed) {
    items_->MarkModified();
    SendToMainWindow(UM_REBUILD_COURSE_TREE);
  }
  RebuildView();
}

int DFlowChartC::EditConditions(FlowBoxViewI* view, DDBranchC* x) {
  if (x == nullptr || !IsFlowValid()) return 0;
  FlowIdList with_members;
  for (int i = 0; i < lines_->GetLineCount(); ++i) {
    const std::uint32_t line = lines_->GetLineIdAt(i);
    if (lines_->GetMemberCount(line) > 0) with_members.push_back(line);
  }
  FlowDialogsI* dialogs = GetFlowDialogs();
  if (dialogs == nullptr) return 0;
  // The dialog edits this copy, so cancelling leaves the item as it was.
  DDBranchC copy(*x);
  FlowIdList deleted;
  if (x->GetKind() == kFlowBranch) {
    std::unique_ptr<DlgEditConditionBranchC> dialog = dialogs->MakeEditConditionBranch();
    if (!dialog) return 0;
    dialog->SetData(copy, with_members, undo_.get());
    if (dialog->DoModal(GetOwnerWindow()) != IDOK) return 0;
    std::string title;
    dialog->GetData(copy, deleted, title);
    copy.SetTitle(title);
  } else {
    std::unique_ptr<DlgEditConditionC> dialog = dialogs->MakeEditCondition();
    if (!dialog) return 0;
    dialog->SetData(copy, with_members, undo_.get());
    if (dialog->DoModal(GetOwnerWindow()) != IDOK) return 0;
    dialog->GetData(copy, deleted);
  }
  ApplyConditionEdit(x, copy, deleted);
  (void)view;
  return 1;
}

// Brings the lines in step with the edited conditions. Afterwards the first condition runs on the
// main line (destination 0) and each later one has a line of its own. The order counts: new arms
// get real ids, deleted arms go, later conditions leave the main line, and then the first one
// takes it.
void DFlowChartC::ApplyConditionEdit(DDBranchC* x, DDBranchC& copy, const FlowIdList& deleted) {
  if (x == nullptr || !IsFlowValid()) return;
  const std::uint32_t x_id = x->GetId();
  const std::uint32_t x_line = x->GetLineId();
  // This is where new arms rejoin. Non-zero branch data means the item right after x belongs to
  // the first arm: on x, A, B new arms rejoin at B, and with branch data 0 at A.
  std::uint32_t next = lines_->GetMemberAt(x_line, x_id, x->GetBranchData() != 0 ? 2 : 1);
  // Both ends of the rejoin are kept in step: the line stores the item it returns to, and that
  // item lists the line. next is captured by reference, so a later change of it counts for the
  // arms made after.
  auto new_arm = [&](int n) {
    const std::uint32_t line = lines_->CreateLine(x_id);
    lines_->SetLineReturn(line, static_cast<std::int32_t>(next));
    if (DDSuperC* n_item = items_->GetItem(next)) n_item->AddReturnLine(line);
    copy.SetConditionDestination(n, line);
    return line;
  };

  // Arms added in the dialog.
  for (int n = 0; n < copy.GetConditionCount(); ++n) {
    if (copy.Conditions()[static_cast<std::size_t>(n)].destination == kNewArm) new_arm(n);
  }
  // Arms the author deleted, last condition first.
  for (int n = x->GetConditionCount() - 1; n >= 0; --n) {
    // The count is read again, since DeleteArm may take conditions away from x.
    if (n >= x->GetConditionCount()) continue;
    const std::uint32_t destination = x->Conditions()[static_cast<std::size_t>(n)].destination;
    if (std::find(deleted.begin(), deleted.end(), destination) == deleted.end()) continue;
    flow_->DeleteArm(destination == 0 ? kNoLine : destination, x_id);
  }
  // A later condition that continues on the main line gets an arm of its own; the item that the
  // first arm took from the main line moves onto it.
  for (int n = 1; n < copy.GetConditionCount(); ++n) {
    if (copy.Conditions()[static_cast<std::size_t>(n)].destination != 0) continue;
    const std::uint32_t line = new_arm(n);
    if (copy.GetBranchData() != 0) {
      // On x, A, B with branch data 1, A moves to the new arm, which rejoins at B. The main line
      // is then x, B, branch data becomes 0 and next is B.
      const std::uint32_t moved = lines_->GetMemberAt(0, x_id, 1);
      if (moved != 0) {
        lines_->RemoveMember(0, moved);
        lines_->InsertMember(line, moved);
        items_->SetItemLine(moved, line);
      }
      copy.SetBranchData(0);
      next = lines_->GetMemberAt(0, x_id, 1);
    }
  }
  // A first condition with a line of its own continues on the main line again, its item with it.
  if (copy.GetConditionCount() > 0) {
    const std::uint32_t first = copy.Conditions()[0].destination;
    if (first != 0 && first != kNewArm) {
      FlowIdList members;
      lines_->GetMembers(first, members);
      if (!members.empty()) {
        // With main line x, B and C on the first arm, C goes in right after x, giving x, C, B;
        // branch data 1 records that C belongs to the first arm.
        const std::uint32_t moved = members.front();
        lines_->RemoveMember(first, moved);
        lines_->InsertMember(0, moved, lines_->GetMemberAt(0, x_id, 1));
        items_->SetItemLine(moved, 0);
        copy.SetBranchData(1);
      }
      // The item where the line rejoined must forget it before it is deleted, or it would list a
      // line that no longer exists.
      const std::int32_t rejoin = lines_->GetLineReturn(first);
      if (rejoin > 0) {
        if (DDSuperC* r = items_->GetItem(static_cast<std::uint32_t>(rejoin))) r->RemoveReturnLine(first);
      }
      if (DDSuperC* n_item = items_->GetItem(next)) n_item->RemoveReturnLine(first);
      // A line x already knew is removed through the flow; one made just now by new_arm is named
      // in the copy alone, so the line manager deletes it.
      if (x->FindConditionByDestination(first) >= 0) {
        flow_->DeleteArmLine(first);
      } else {
        lines_->DeleteLine(first);
      }
      copy.SetConditionDestination(0, 0);
    }
  }
  // x is overwritten last, because the steps above still compare against its old conditions.
  x->Copy(copy);
  items_->MarkModified();
}
