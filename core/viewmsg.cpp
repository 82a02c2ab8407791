/*
 * Turns a view message into calls on the view or its document. The public entry hands the message
 * to an inner switch and sets the result to 0 once that switch knows the number. A message whose
 * key names another document, or that finds no document, still counts as handled. The
 * save-without-asking flag is shared by the whole program, and one form of the close message
 * changes it for the duration of the call.
 */
#include "core/viewmsg.h"

#include "core/viewscroll.h"
#include "core/winmsg.h"

namespace {
int g_saveWithoutAsking = 0;
}  // namespace

int GetSaveWithoutAsking() { return g_saveWithoutAsking; }
void SetSaveWithoutAsking(int flag) { g_saveWithoutAsking = flag; }

namespace {

bool Dispatch(ViewMessageHostI& view, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  const char* key = reinterpret_cast<const char*>(wparam);
  // Compared only on demand, because in some messages wparam is a number or an out pointer and
  // must not be read as text.
  auto names = [&] { return ViewKeyMatches(key, view.GetDocumentKey()); };
  ViewDocumentI* doc = view.GetViewDocument();
  switch (message) {
    case UM_VIEW_CHANGE_DESCRIPTION:
      if (names() && doc) doc->ChangeDescription();
      return true;
    case UM_VIEW_SHOW_PROPERTIES:
      if (!names()) return true;
      // Any view not of kind 1 goes on to the screen properties with value 0 and a false flag;
      // that case takes the key from the view, so the zero wparam is never read as one.
      if (view.IsViewType(1))
        view.RunPropertiesCommand();
      else
        return Dispatch(view, UM_VIEW_EDIT_SCREEN_PROPERTIES, 0, 0);
      return true;
    case UM_VIEW_EDITOR_NOTIFY:
      view.OnEditorNotify(wparam, lparam);
      return true;
    case UM_VIEW_SAVE:
      if (doc) doc->SaveDocument();
      return true;
    case UM_VIEW_REPAINT:
      view.RepaintAll();
      return true;
    case UM_VIEW_QUERY_MODIFIED:
      // The answer goes out through the pointer in wparam, not through the result, which stays 0.
      if (int* out = reinterpret_cast<int*>(wparam)) *out = view.IsModified() ? 1 : 0;
      return true;
    case UM_VIEW_SET_MODIFIED:
      if (names() && doc) doc->SetModified();
      return true;
    case UM_VIEW_CLEAR_MODIFIED:
      if (doc) doc->ClearModified();
      return true;
    case UM_VIEW_SYNC_TREE:
      if (doc) doc->SyncTree(&view);
      return true;
    case UM_VIEW_CLOSE_DOCUMENT: {
      if (!names()) return true;
      if (lparam != 1) {
        view.CloseDocument();
        return true;
      }
      // A course close saves without asking for every document; the flag goes back to what it
      // was however the close ends.
      const int previous = GetSaveWithoutAsking();
      SetSaveWithoutAsking(1);
      view.CloseDocument();
      SetSaveWithoutAsking(previous);
      return true;
    }
    case UM_VIEW_EDIT_SCREEN_PROPERTIES:
      if (doc) doc->EditScreenProperties(&view, view.GetDocumentKey(), wparam, lparam == 1, 0);
      return true;
    default:
      return false;
  }
}

}  // namespace

bool DispatchViewMessage(ViewMessageHostI& view, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam, std::intptr_t* result) {
  // For an unknown message the caller's result is left untouched.
  if (!Dispatch(view, message, wparam, lparam)) return false;
  *result = 0;
  return true;
}
