// What an editing view does with the private messages that the course tree, the main window,
// course management and the screen layouts send to it, kept apart from the window so that the
// rules (which key names which document, what the close does to the save question) are checked
// on their own.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// The document behind an editing view, as the view base uses it. The screen and flowchart
// documents implement it.
class ViewDocumentI {
 public:
  virtual ~ViewDocumentI() = default;
  virtual std::string GetDocumentKey() = 0;
  virtual bool IsModified() = 0;
  virtual void SetModified() = 0;
  virtual void ClearModified() = 0;
  // Saves the document; false when it could not be saved (the document reports why).
  virtual bool SaveDocument() = 0;
  // The view (not owned) is told to the document when its window is made.
  virtual void AttachView(void* view) = 0;
  virtual void OnViewActivated(bool activate, void* activated, void* deactivated) = 0;
  virtual void SyncTree(void* view) = 0;
  virtual void ChangeDescription() = 0;
  virtual void EditScreenProperties(void* view, const std::string& key, std::uintptr_t value,
                                    bool flag, int extra) = 0;
  // The extent of the document's content in logical units (printing).
  virtual VRect GetContentExtent() = 0;
  // Sets the window title again from the document's display name; nothing by default.
  virtual void UpdateTitle() {}
  // Drops what the document shows while the view resets its edit state; nothing by default.
  virtual void ClearContents() {}
  // Shows the document as the learner will see it (the text is passed on unused); nothing by
  // default.
  virtual void Preview(const std::string& text) {}
};

// What the message handling needs of the view that gets the message.
class ViewMessageHostI {
 public:
  virtual ~ViewMessageHostI() = default;
  // The document; null when the view has none.
  virtual ViewDocumentI* GetViewDocument() = 0;
  virtual std::string GetDocumentKey() = 0;
  virtual bool IsViewType(int kind) = 0;
  virtual bool IsModified() = 0;
  virtual void OnEditorNotify(std::uintptr_t wparam, std::intptr_t lparam) = 0;
  // The view's own properties command (the flowchart's screen-group properties).
  virtual void RunPropertiesCommand() = 0;
  // Invalidates the whole client area with erase.
  virtual void RepaintAll() = 0;
  // Closes the document with its views (the document asks about unsaved changes unless the
  // main window's save-without-asking flag is set).
  virtual void CloseDocument() = 0;
};

// The main window's save-without-asking flag: while it is 1 a closing document saves its
// changes without the save question.
int GetSaveWithoutAsking();
void SetSaveWithoutAsking(int flag);

// Handles one of the view messages; false for any other message. Messages that carry a key act
// only when it names the view's document (case aside); a null key names none.
bool DispatchViewMessage(ViewMessageHostI& view, unsigned message, std::uintptr_t wparam,
                         std::intptr_t lparam, std::intptr_t* result);
