/*
 * Loads a screen's page and control objects from the file cache, has a tree of frames built from
 * the page's BODY, and on saving has that tree write itself back into the page. CreateRoot has to
 * run before Open, because Open builds frames only into an existing root. Modified state is spread
 * over this object, the page, the control object and the document, so marking, asking and clearing
 * go through several flags. Save works in a fixed order: page, screen folder, answers, control
 * object, and only then the flags.
 */
#include "screen/scnbase.h"

#include "markup/screenfiles/pageskeleton.h"

#include "core/appenv.h"
#include "core/vcoord.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "markup/screenfiles/screenupkeep.h"
#include "core/viewmsg.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/framehints.h"
#include "core/scndialogs.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"

namespace {

// These pages are opened without a control object, so control_ stays null for them and Save skips
// the answer and control steps.
bool IsSpecialPageId(const std::string& id) {
  return FFileManagerC::IsTitlePageId(id) || FFileManagerC::IsEndingPageId(id);
}

platform::ui::OwnerWindow OwnerOf(VScreenC* view) { return view != nullptr ? view->GetOwnerWindow() : nullptr; }

}  // namespace

// Any result other than IDYES counts as giving up, which ends the retry loops in SavePage and
// SaveControl.
bool AskRetrySave() {
  using namespace platform::ui;
  const int answer = CurrentMessageUi().ShowBox(
      "Veltrin",
      platform::text::Sjis("ファイルの保存ができませんでした。\nもう一度保存処理を試みますか？\n\n"
                           "ブラウザが起動中ならば、ブラウザを閉じて[はい]を押して下さい。"),
      MB_YESNO | MB_ICONEXCLAMATION, nullptr);
  return answer == IDYES;
}

DScnBaseC::DScnBaseC(DScreenC* document) : document_(document) {}

DScnBaseC::~DScnBaseC() {
  // The frames' coordinate levels hang from the screen's: the frames go first.
  root_.reset();
  // Coordinates taken from a view belong to that view and must outlive this object's frames; only
  // the level made in CreateRoot is deleted here.
  if (owns_coordinates_) delete coordinates_;
}

// ---- What the frame tree asks ------------------------------------------------------------------

void DScnBaseC::MarkModified() {
  // The checks run first so that a page the cache has already dropped is not marked. The control
  // object's own flag is left alone.
  IsPageObjectValid();
  IsCtrlObjectValid();
  modified_ = 1;
  if (page_) page_->SetModified();
  if (document_ != nullptr) document_->SetModifiedRaw(1);
}

VSize DScnBaseC::GetPageSize() const {
  if (document_ == nullptr) return {800, 600};
  return {document_->GetPageWidth(), document_->GetPageHeight()};
}

void DScnBaseC::FitRootFrame(VScreenC* view) {
  if (document_ != nullptr) document_->FitRootFrame();
}

bool DScnBaseC::ShowOrderDialog(VScreenC* view, DScnLayoutC* layout) {
  if (!root_) return false;
  ScreenDialogsI* dialogs = GetScreenDialogs();
  std::unique_ptr<DlgChgLayerC> dialog = dialogs != nullptr ? dialogs->MakeChangeLayer() : nullptr;
  if (!dialog) return false;
  std::vector<DScnFrameC*> frames;
  CollectFrames(frames);
  StringList names;
  int current = -1;
  const DScnFrameC* chosen = layout != nullptr ? layout->GetFrame() : nullptr;
  for (DScnFrameC* frame : frames) {
    const std::string name = frame->GetDisplayName();
    if (name.empty()) continue;
    // The index counts the names gathered so far, not the frames, because frames without a display
    // name get no row in the dialog.
    if (frame == chosen) current = static_cast<int>(names.size());
    names.push_back(name);
  }
  dialog->SetData(names, current);
  if (dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) return false;
  const std::vector<int> order = dialog->GetOrder();
  bool changed = false;
  // The order counts as changed when some entry differs from its own position: {0, 1, 2} leaves
  // the frames alone, {0, 2, 1} moves them.
  for (std::size_t i = 0; i < order.size(); ++i) changed = changed || order[i] != static_cast<int>(i);
  return changed && root_->MoveChildrenOrder(view, order);
}

DScnUndoRedoC* DScnBaseC::GetUndoRedo() { return document_ != nullptr ? document_->GetUndoRedo() : nullptr; }

bool DScnBaseC::IsModified() {
  IsPageObjectValid();
  IsCtrlObjectValid();
  bool modified = modified_ != 0 || (control_ && control_->IsModified());
  if (page_) modified = modified || page_->IsModified();
  return modified;
}

// ---- The borrowed objects ----------------------------------------------------------------------

bool DScnBaseC::IsPageObjectValid() {
  // reset() gives up only this object's share; the pointer is then null, which the callers test
  // before using the page.
  if (page_ && !GetFileManager().Contains(page_)) page_.reset();
  return page_ != nullptr;
}

bool DScnBaseC::IsCtrlObjectValid() {
  if (control_ && !GetFileManager().Contains(control_)) control_.reset();
  return control_ != nullptr;
}

void DScnBaseC::ClearScreenModified() {
  IsPageObjectValid();
  IsCtrlObjectValid();
  modified_ = 0;
  if (page_) page_->ClearModified();
  if (control_) control_->ClearModified();
  if (document_ != nullptr) document_->SetModifiedRaw(0);
}

// ---- The screen --------------------------------------------------------------------------------

bool DScnBaseC::CreateRoot(VScreenC* view) {
  VCoordC* view_coordinates = view != nullptr ? view->GetDisplayCoordinates() : nullptr;
  if (view_coordinates != nullptr) {
    coordinates_ = view_coordinates;
    owns_coordinates_ = false;
  } else {
    // Without a view the frames measure in the page's own units, 96 dpi, as the page is written.
    coordinates_ = new VCoordC(nullptr);
    owns_coordinates_ = true;
    coordinates_->SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, 96, 96);
    coordinates_->SetOrigin(0, 0);
    coordinates_->SetScrollPos(0, 0);
  }
  FRAME_HINT_BASE hint(kFramePage);
  // The root gets its coordinate level through the hint, so coordinates_ must be set before the
  // frame is constructed.
  hint.coordinates = coordinates_;
  root_ = std::make_unique<DScnFrameC>(view, this, &hint);
  root_->MoveTo(view, 0, 0);
  root_->SetSize(view, 0, 0);
  return true;
}

bool DScnBaseC::Open(const std::string& id, VScreenC* view, std::string& title) {
  // The id is set before the frames are built, since frames ask their screen for it; a failed load
  // empties it again.
  id_ = id;
  FFileManagerC& cache = GetFileManager();
  bool loaded = true;
  if (!IsSpecialPageId(id)) {
    control_ = cache.GetAs<DScnObjC>(kFileKindControl, id);
    loaded = control_ != nullptr;
  }
  // BuildFromHtml receives the address of this value and can clear it to report that building
  // changed the content.
  int unchanged = 1;
  if (loaded) {
    page_ = cache.GetAs<DHtmlObjC>(kFileKindPage, id);
    loaded = page_ != nullptr;
    if (loaded) {
      // A page that tidied itself while loading is changed before any editing.
      const bool modified_on_load = page_->IsModified();
      title = page_->GetTitle();
      TAG_NODE* body = page_->GetBodyNode();
      loaded = body != nullptr;
      if (loaded && root_) root_->BuildFromHtml(view, page_.get(), body, &unchanged);
      if (loaded && modified_on_load) {
        MarkModified();
        unchanged = 0;
      }
    }
  }
  if (!loaded) {
    id_.clear();
    return false;
  }
  // Drops marks raised merely by building the frames, so a screen that was only opened does not
  // ask to be saved. With unchanged at 0 the marks stay.
  if (unchanged != 0) ClearScreenModified();
  return true;
}

// Dropping keeps id_, which the reload needs, and does not rebuild the frames: the tree still
// shows the old content until it is built again.
void DScnBaseC::ReleaseObjects(bool drop) {
  if (!drop) {
    page_.reset();
    control_.reset();
    return;
  }
  IsPageObjectValid();
  IsCtrlObjectValid();
  if (page_) page_->ClearModified();
  if (control_) control_->ClearModified();
  ClearScreenModified();
  FFileManagerC& cache = GetFileManager();
  // The shares held here are released before CloseId, so this object does not keep the old copies
  // alive when fresh ones are fetched.
  page_.reset();
  control_.reset();
  // With every flag cleared the cache writes nothing and lets the objects go.
  cache.CloseId(id_);
  page_ = cache.GetAs<DHtmlObjC>(kFileKindPage, id_);
  if (!IsSpecialPageId(id_)) control_ = cache.GetAs<DScnObjC>(kFileKindControl, id_);
}

// Needs both root_ and page_, which Save checks. Each retry writes the frames again before saving,
// so a frame that failed gets another chance.
bool DScnBaseC::SavePage() {
  for (;;) {
    // A frame that cannot write itself leaves a page that would lose it: that fails like a write.
    const bool written = root_->WriteHtml(page_.get());
    // A page opened without the player's script library (made by hand or by another program)
    // is saved with it, so that what the editor writes always plays.
    if (written) AddPlayerScript(page_.get());
    if (written && GetFileManager().Save(page_)) break;
    // Keeps the page marked after a failed frame write; Save calls SavePage only for a modified
    // page, so a later Save would otherwise skip it.
    if (!written) page_->SetModified();
    if (!AskRetrySave()) return false;
  }
  return true;
}

bool DScnBaseC::SaveControl() {
  while (!GetFileManager().Save(control_)) {
    if (!AskRetrySave()) return false;
  }
  return true;
}

// Expects control_ to be set. Changes made here only alter the control object; Save writes them
// afterwards through SaveControl.
bool DScnBaseC::SettleAnswers() {
  FDScnAnssC answers;
  std::unique_ptr<FDScnAnswerC> click;
  control_->GetAnswers(answers, click);
  if (answers.GetCount() == 0) return true;
  const int inputs = root_ ? root_->GetChildren()->CountAnswerInputs() : 0;
  if (answers.GetCount() > inputs) {
    // Surplus answers go from the end: with 5 answers and 3 inputs, RemoveRange(3, 2) keeps the
    // first three. The click answer is handed back along with the shortened list.
    answers.RemoveRange(inputs, answers.GetCount() - inputs);
    control_->SetAnswers(&answers, click.get());
  }
  click.reset();
  // When trimming removed every answer there is nothing to try, so the author is not asked about
  // the trial count.
  if (answers.GetCount() == 0) return true;
  SCN_FRAME_INFO info;
  control_->GetFrameInfo(info);
  // A count of 0 or below leads to the question; 1 or more is accepted as it is.
  if (info.attempts >= 1) return true;
  using namespace platform::ui;
  const int answer = CurrentMessageUi().ShowBox(
      "Veltrin", platform::text::Sjis("試行回数が未設定か不正な情報が入っています\n試行回数を１回で保存しますか？"),
      MB_YESNO | MB_ICONINFORMATION, nullptr);
  if (answer == IDYES) {
    info.attempts = 1;
    control_->SetFrameInfo(info);
    return true;
  }
  // While the course closes after saving everything, the screen is saved as it stands.
  return GetSaveWithoutAsking() != 0;
}

bool DScnBaseC::Save() {
  IsPageObjectValid();
  IsCtrlObjectValid();
  // The screen's own flag is passed on to the page because the test below looks only at the page's
  // flag.
  if (modified_ != 0 && page_) page_->SetModified();
  const bool was_modified = modified_ != 0;
  if (root_ && page_) {
    if (page_->IsModified() && !SavePage()) return false;
    CleanScreenFolder(GetFileManager(), id_, false);
    // Checked again after the page save and the folder clean-up, before control_ is used below.
    IsPageObjectValid();
    IsCtrlObjectValid();
  }
  if (control_) {
    // Giving up here returns before the flags are cleared, so the screen's own flag survives,
    // although the page may already be on disk.
    if (!SettleAnswers()) return false;
    if (control_->IsModified() && !SaveControl()) return false;
  }
  if (was_modified) GetAppEnv().SetCourseDirty();
  ClearScreenModified();
  return true;
}

void DScnBaseC::ClearRoot() {
  if (root_) root_->Clear();
}

DScnFrameC* DScnBaseC::InsertIllustFrame(VScreenC* view) {
  if (!root_ || root_->GetLayout() == nullptr) return nullptr;
  return root_->GetLayout()->InsertIllustFrame(view, false);
}

void DScnBaseC::SetRootSize(VScreenC* view, int width, int height) {
  if (root_) root_->SetSize(view, width, height);
}

VRect DScnBaseC::GetPageRect() const { return root_ ? root_->GetPageRect() : VRect{0, 0, 0, 0}; }

void DScnBaseC::DeleteFrame(DScnLayoutC* layout) {
  if (root_) root_->DeleteChildFrame(layout);
}

void DScnBaseC::CollectFrames(std::vector<DScnFrameC*>& list) const {
  list.clear();
  if (root_) root_->GetChildren()->CollectFrames(list);
}

bool DScnBaseC::HasAnswerFrame() const {
  std::vector<DScnFrameC*> frames;
  CollectFrames(frames);
  for (const DScnFrameC* frame : frames) {
    if (frame->GetKind() == kFrameAnswer || frame->HasClickAreas() != 0) return true;
  }
  return false;
}

bool DScnBaseC::EditBackground(VScreenC* view) {
  if (!IsPageObjectValid()) return false;
  // The program's background, sound and click-action dialogs, installed at start-up.
  ContentDialogsI* content = GetContentDialogs();
  if (content == nullptr) return false;
  BACKGROUND_INFO background;
  // Starting values handed to the dialog: white and no image.
  background.kind = 1;
  background.color = 0xFFFFFF;
  background.image.clear();
  if (!EditScreenBackground(*content, OwnerOf(view), id_, background, true, true)) return false;
  MarkModified();
  return true;
}

bool DScnBaseC::UpdateCtrlMode(VScreenC* view, bool flag) {
  // The page check comes first because the root is handed a raw page pointer, which must refer to
  // an object the cache still holds.
  if (!IsPageObjectValid() || !root_) return false;
  return root_->UpdateCtrlMode(view, page_.get(), flag);
}
