/*
 * Carries one screen document from opening to closing. Opening turns a full path into one relative
 * to the course, the page's folder name becomes the object id, and the screen object loads the
 * page under that id. AttachView builds the screen object, or OnOpenDocument does when no view
 * came first. While that object exists, changes to the modified state go through it, and the
 * document's own flag is written directly only without it.
 */
#include "screen/scndoc.h"

#include <algorithm>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "core/viewmsg.h"
#include "core/winmsg.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/ui/message_ui.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"

namespace {

// One opener serves every document; as a function-local static it is built on first use.
DScreenC::PageOpener& OpenerSlot() {
  static DScreenC::PageOpener opener = [](const std::string& path) {
    return platform::process::OpenWithAssociatedProgram(path);
  };
  return opener;
}

bool EqualsNoCase(const std::string& a, const std::string& b) { return EqualsNoCaseMb(a, b); }

}  // namespace

DScreenC::DScreenC() = default;

// Written out because members are destroyed in reverse order of declaration, which would drop
// undo_ before screen_.
DScreenC::~DScreenC() {
  // The frames reach the document's undo history while they go.
  screen_.reset();
  undo_.reset();
}

DScreenC::PageOpener DScreenC::SetPageOpener(PageOpener opener) {
  // A moved-from function has no defined content, so the slot is refilled at once. An empty opener
  // is allowed: Preview tests for it.
  PageOpener previous = std::move(OpenerSlot());
  OpenerSlot() = std::move(opener);
  return previous;
}

void DScreenC::AttachView(void* view) {
  DDocBaseC::AttachView(view);
  screen_ = std::make_unique<DScnBaseC>(this);
  // The root gets whatever SetScreenView stored before, which may be null.
  screen_->CreateRoot(screen_view_);
}

std::string DScreenC::GetObjectId() {
  // Joins the prefix that OnOpenDocument cut off back on. A document path of "p1\text.html" gives
  // the id "p1".
  const std::string full = GetAppEnv().GetPath(4) + GetDocPath();
  const std::string folder = RemoveTrailingSeparator(GetPathFolder(full));
  return GetPathFileName(folder, true);
}

void DScreenC::ClearContents() {
  if (screen_) screen_->ClearRoot();
}

VRect DScreenC::GetPageRect() {
  if (!screen_) return VRect{0, 0, page_width_, page_height_};
  return screen_->GetPageRect();
}

void DScreenC::Preview(const std::string& text) {
  SendToMainWindow(UM_SAVE_PROJECT);
  // The file name is appended as it stands, so the folder has to end in a separator.
  const std::string folder = GetAppEnv().GetCourseSubFolder(GetObjectId());
  if (folder.empty()) return;
  if (OpenerSlot()) OpenerSlot()(folder + "text.html");
}

void DScreenC::SetDocModified() {
  if (screen_) {
    screen_->MarkModified();
  } else {
    modified_ = 1;
  }
}

void DScreenC::ClearDocModified() {
  if (screen_) {
    screen_->ClearScreenModified();
  } else {
    modified_ = 0;
  }
}

bool DScreenC::OnOpenDocument(const std::string& given) {
  if (given.empty()) return false;
  const std::string extension = GetPathExtension(given);
  if (!EqualsNoCase(extension, "html") && !EqualsNoCase(extension, "htm")) {
    const std::string shown = platform::fs::ToUserPath(given);
    ShowMessage("MID_FileAcc_cannotOpen", &shown, GetOwnerWindow());
    return false;
  }
  // "..\" steps must not carry a path that starts in the course out of it.
  const std::string path = NormalizePath(given);
  const std::string course = GetAppEnv().GetPath(4);
  // The size test also turns down the course folder itself, which would leave an empty document
  // path. The cut below relies on this prefix match.
  if (course.empty() || path.size() <= course.size() || !EqualsNoCase(path.substr(0, course.size()), course)) {
    return false;
  }
  // Must come before Open, because GetObjectId works from the document path.
  SetDocPath(path.substr(course.size()));
  if (!screen_) {
    // Opened without a view: the screen object measures in the page's own units.
    screen_ = std::make_unique<DScnBaseC>(this);
    screen_->CreateRoot(screen_view_);
  }
  std::string title;
  const bool opened = screen_->Open(GetObjectId(), screen_view_, title);
  if (opened) {
    SetDocName(title);
    FitRootFrame();
  }
  // GetUndoRedo returns null during the first load; a later open keeps the history already there.
  if (!undo_) undo_ = std::make_unique<DScnUndoRedoC>();
  return opened;
}

bool DScreenC::OnCloseDocument() {
  // Comes before the flag is read, since ending a text edit can still change the screen.
  if (screen_view_ != nullptr) screen_view_->FinishTextEdit();
  if (GetModifiedRaw() != 0) {
    bool save = true;
    if (GetMainWindowTarget() != nullptr && GetSaveWithoutAsking() == 0) {
      const int answer = ShowMessage("MID_ChkSave_doc", nullptr, GetOwnerWindow());
      if (answer == platform::ui::IDCANCEL) return false;
      // An answer other than Yes or Cancel closes without saving.
      save = answer == platform::ui::IDYES;
    }
    // A screen that could not be saved stays open, also while the course is being closed: the
    // course close then finds it and stops instead of losing the edits.
    if (save) return SaveScreen();
  }
  // Reached when nothing was modified or the save was declined; after a save the function has
  // already returned.
  if (screen_) screen_->ReleaseObjects(true);
  MessageTargetI* main = GetMainWindowTarget();
  // Looking for a waiting message first keeps several closing screens from queuing the same
  // rebuild again and again.
  if (!IsMessageWaiting(main, UM_REBUILD_COURSE_TREE)) PostToTarget(main, UM_REBUILD_COURSE_TREE);
  if (!IsMessageWaiting(main, UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW)) {
    // lparam 1: wparam is the message itself, not a broadcast record.
    PostToTarget(main, UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  }
  return true;
}

bool DScreenC::SaveScreen() {
  if (screen_view_ != nullptr) screen_view_->FinishTextEdit();
  if (!screen_) return true;
  return screen_->Save();
}

void DScreenC::FitRootFrame() {
  if (!screen_) return;
  VRect page = screen_->GetPageRect();
  page.left = std::max(page.left, 0);
  page.top = std::max(page.top, 0);
  // Stays empty without a view or coordinates, so the page alone then decides the size.
  VRect view_rect{0, 0, 0, 0};
  VCoordC* coordinates = screen_->GetCoordinates();
  if (screen_view_ != nullptr && coordinates != nullptr) {
    const VSize client = screen_view_->GetClientSize();
    view_rect = coordinates->DPtoLPRect(0, 0, client.cx, client.cy);
  }
  // The span covers both rectangles: a page from 0 to 800 and a view from 100 to 1000 give a width
  // of 1000.
  const int width = std::max(page.right, view_rect.right) - std::min(view_rect.left, page.left);
  const int height = std::max(page.bottom, view_rect.bottom) - std::min(view_rect.top, page.top);
  screen_->SetRootSize(screen_view_, width, height);
}

void DScreenC::ActivateIllustFrame(DScnFrameC* frame) {
  if (!screen_) return;
  DScnFrameC* drawing = frame != nullptr && frame->GetKind() == kFrameDrawing ? frame : nullptr;
  if (drawing == nullptr) {
    std::vector<DScnFrameC*> frames;
    screen_->CollectFrames(frames);
    for (DScnFrameC* candidate : frames) {
      if (candidate->GetKind() == kFrameDrawing) {
        drawing = candidate;
        break;
      }
    }
  }
  if (drawing == nullptr) drawing = screen_->InsertIllustFrame(screen_view_);
  if (drawing != nullptr && drawing->GetLayout() != nullptr) drawing->GetLayout()->Select();
}

bool DScreenC::EditBackground() { return screen_ && screen_->EditBackground(screen_view_); }

void DScreenC::SaveAsTemplate() {
  if (screen_) screen_->SaveAsTemplate(screen_view_);
}
