/*
 * Carries out the course commands' requests on the main window by turning them into wxWidgets
 * calls on the frame's document manager, its event handlers and modal dialogs. Requests for the
 * menu refresh and the sorted objects go to the callbacks in the window parts, and an unset
 * callback makes the request do nothing or return empty lists. Commands travel as menu events that
 * are processed before the call returns. The dialog methods return true only when the dialog, or
 * the function set in its place, accepts.
 */
#include "mainwnd/gui/maincoursehost.h"

#include <vector>

#include <wx/docmdi.h>
#include <wx/docview.h>
#include <wx/utils.h>

#include "core/gui/commandid.h"
#include "course/gui/courseinfo_dialog.h"
#include "course/gui/newcourse_dialog.h"
#include "course/gui/selectproj_dialog.h"
#include "platform/gui/wx_message_ui.h"
#include "platform/gui/wx_paths.h"

MainFrameCourseHostC::MainFrameCourseHostC(wxDocMDIParentFrame& frame, WindowParts parts)
    : frame_(frame), parts_(std::move(parts)) {}

bool MainFrameCourseHostC::OpenDocumentFile(const std::string& path) {
  wxDocManager* manager = frame_.GetDocumentManager();
  const wxString native = platform::ui::WxPathOf(path);
  // A silent CreateDocument picks the template from the path and asks nobody, so an empty path is
  // turned away first.
  if (!manager || native.empty()) return false;
  // An open document comes to the front instead of opening twice.
  return manager->CreateDocument(native, wxDOC_SILENT) != nullptr;
}

namespace {

// Copies the manager's list, because closing a document removes it from that list and would upset
// a loop running over it directly.
std::vector<wxDocument*> Documents(wxDocManager* manager) {
  std::vector<wxDocument*> documents;
  if (!manager) return documents;
  for (wxList::compatibility_iterator node = manager->GetDocuments().GetFirst(); node; node = node->GetNext())
    documents.push_back(static_cast<wxDocument*>(node->GetData()));
  return documents;
}

}  // namespace

void MainFrameCourseHostC::SaveAllDocuments() {
  for (wxDocument* document : Documents(frame_.GetDocumentManager()))
    if (document->IsModified()) document->Save();
}

void MainFrameCourseHostC::CloseAllDocuments() {
  wxDocManager* manager = frame_.GetDocumentManager();
  // Each document by itself: one that refuses to close keeps its window, the others still close.
  for (wxDocument* document : Documents(manager)) manager->CloseDocument(document, false);
}

void MainFrameCourseHostC::SendViewCommand(ViewTargetI* view, int command) {
  // A null view, or one that is no event handler, gives null here and the command is dropped.
  auto* handler = dynamic_cast<wxEvtHandler*>(view);
  if (!handler) return;
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  handler->ProcessEvent(event);
}

void MainFrameCourseHostC::ListSortedObjects(StringList& keys, StringList& labels) {
  // Cleared first, so that without a tree panel the caller gets empty lists and not its old
  // contents.
  keys.clear();
  labels.clear();
  if (parts_.listSortedObjects) parts_.listSortedObjects(keys, labels);
}

void MainFrameCourseHostC::ShowApplicationCaption() { frame_.SetTitle("Veltrin"); }

void MainFrameCourseHostC::UpdateMenus() {
  if (parts_.updateMenus) parts_.updateMenus();
}

// Busy cursor calls nest in wx, so each true needs its own matching false.
void MainFrameCourseHostC::SetBusy(bool busy) {
  if (busy)
    wxBeginBusyCursor();
  else
    wxEndBusyCursor();
}

void MainFrameCourseHostC::SendCommand(int command) {
  wxCommandEvent event(wxEVT_MENU, WxIdOfCommand(command));
  event.SetEventObject(&frame_);
  // Sent through the frame's handler, the command passes TryBefore, which offers it to the tree
  // panel and the active document before the frame's own table.
  frame_.GetEventHandler()->ProcessEvent(event);
}

bool MainFrameCourseHostC::RunNewCourseDialog(NEW_COURSE_INFO& info) {
  if (newCourse_) return newCourse_(info);
  return ::RunNewCourseDialog(&frame_, info);
}

bool MainFrameCourseHostC::RunCourseChooser(const std::string& start_folder, std::string& chosen) {
  DlgSelectProjC dialog(&frame_);
  dialog.SetStartFolder(start_folder, false);
  if (dialog.ShowModal() != wxID_OK) return false;
  dialog.GetSelectedPath(chosen);
  return true;
}

bool MainFrameCourseHostC::RunCourseInfo(const std::string& caption, const std::string& cap) {
  if (courseInfo_) return courseInfo_(caption, cap);
  // The sheet takes cap before caption, the reverse of this method's order.
  DlgCourseInfoC sheet(false, cap, caption, &frame_);
  return sheet.ShowModal() == wxID_OK;
}

platform::ui::OwnerWindow MainFrameCourseHostC::Owner() {
  return static_cast<platform::ui::OwnerWindow>(static_cast<wxWindow*>(&frame_));
}
