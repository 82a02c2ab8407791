// The screen document in wx's document/view frame: a wx document that holds a DScreenC and hands
// it every request of the view base (ViewDocumentI) and of the document manager (open, close,
// save, new), and the menus of the screen's layouts as wx pop-ups. InstallScreenGui puts both in
// place before the document templates are made; the screen's template then builds this document.
#pragma once

#include <functional>
#include <memory>

#include <wx/docview.h>
#include <wx/menu.h>

#include "core/viewmsg.h"
#include "screen/layoutrules.h"
#include "screen/scndoc.h"

class ScreenDocumentC : public wxDocument, public ViewDocumentI {
 public:
  ScreenDocumentC();
  ~ScreenDocumentC() override;

  DScreenC& Screen() { return screen_; }

  // ---- ViewDocumentI: forwarded to the document base's operations ------------------------------
  // The screen's object id.
  std::string GetDocumentKey() override { return screen_.GetObjectId(); }
  bool IsModified() override { return screen_.GetModifiedRaw() != 0; }
  void SetModified() override { screen_.SetDocModified(); }
  void ClearModified() override { screen_.ClearDocModified(); }
  bool SaveDocument() override { return screen_.SaveDocument(); }
  // The view base's pointer; its screen view, when it is one, edits the screen.
  void AttachView(void* view) override;
  void OnViewActivated(bool activate, void* activated, void* deactivated) override {
    screen_.OnActivateView(activate, activated, deactivated);
  }
  void SyncTree(void* view) override { screen_.ApplyPendingChanges(view); }
  void ChangeDescription() override { screen_.Rename(); }
  void EditScreenProperties(void* view, const std::string& key, std::uintptr_t value, bool flag, int extra) override {
    screen_.EditScreenProperties(view, key, value, flag, extra);
  }
  VRect GetContentExtent() override { return screen_.GetPageRect(); }
  void UpdateTitle() override { screen_.UpdateTitle(); }
  void ClearContents() override { screen_.ClearContents(); }
  void Preview(const std::string& text) override { screen_.Preview(text); }

  // ---- wx document -----------------------------------------------------------------------------
  bool OnNewDocument() override;
  bool OnOpenDocument(const wxString& filename) override;
  // The screen asks its own save question: wx's is not asked.
  bool OnSaveModified() override { return true; }
  bool OnCloseDocument() override;
  bool Save() override { return screen_.SaveScreen(); }

 private:
  wxDECLARE_DYNAMIC_CLASS(ScreenDocumentC);
  DScreenC screen_;
};

// The layouts' context menus as wx pop-ups, tracked over the main window.
class WxLayoutMenusC : public LayoutMenusI {
 public:
  // Shows a built menu at a screen point; TrackPopupMenu unless replaced.
  using Tracker = std::function<bool(wxMenu& menu, int x, int y)>;

  WxLayoutMenusC();
  bool ShowFrameMenu(int submenu, int x, int y) override;
  // The paste item is left out unless the program's clipboard offers drawing shapes.
  bool ShowDrawingMenu(int x, int y) override;
  void SetTracker(Tracker tracker) { tracker_ = std::move(tracker); }

 private:
  Tracker tracker_;
};

// Makes ScreenDocumentC the screen type's document class (the view class stays the type's) and
// installs the wx layout menus; RemoveScreenGui takes the menus out again.
void InstallScreenGui();
void RemoveScreenGui();
