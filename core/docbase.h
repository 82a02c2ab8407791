// DDocBaseC: what the two editing documents (a screen and a screen group's flowchart) share: the
// one view, the display name and the path the document was opened from, the window title rule,
// the rename question, and the thirteen operations through which the views and the main window
// reach either document without knowing its kind. Plain C++: the window layer wraps a document in
// its own document class, hands the view over and shows the title the document sets.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/types.h"
#include "platform/ui/message_ui.h"

class DDocBaseC {
 public:
  // Receives the window title each time it is set.
  using TitleSink = std::function<void(const std::string& title)>;

  DDocBaseC() = default;
  virtual ~DDocBaseC() = default;
  DDocBaseC(const DDocBaseC&) = delete;
  DDocBaseC& operator=(const DDocBaseC&) = delete;

  // ---- The thirteen operations ---------------------------------------------------------------

  // The view (not owned) attaches itself when its window is made; kept for the document's life.
  virtual void AttachView(void* view) { view_ = view; }
  // The document's own modified flag; 0 here.
  virtual int GetModifiedRaw() { return 0; }
  // The id of the object the document edits; "" here.
  virtual std::string GetObjectId() { return std::string(); }
  // Sets the title again from the current display name.
  virtual void UpdateTitle();
  virtual void OnActivateView(bool activate, void* activated, void* deactivated) {}
  virtual void ApplyPendingChanges(void* view) {}
  virtual void ClearContents() {}
  // The extent of the content; empty here.
  virtual VRect GetPageRect() { return VRect{0, 0, 0, 0}; }
  virtual void Preview(const std::string& text) {}
  // Asks, runs the rename dialog and hands the new name to the course tree, which renames the
  // object and comes back with the name; false without a view or when the author cancels.
  virtual bool Rename();
  virtual void SetDocModified() {}
  virtual void ClearDocModified() {}
  // Saves the document; true here, where there is nothing to save.
  virtual bool SaveDocument() { return true; }

  // ---- Names, path and title -----------------------------------------------------------------

  // Stores the display name and sets the title. Start and end screens ("t..." and "e...",
  // case-sensitive) are named after their screen group instead: "「title」の開始" or "の終了", with
  // the screen group's id when its title cannot be had.
  void SetDocName(const std::string& name);
  std::string GetDocName() const { return name_; }
  void SetDocPath(const std::string& path) { path_ = path; }
  std::string GetDocPath() const { return path_; }
  // The title last set: display name, " : " and object id.
  std::string GetTitle() const { return title_; }
  void SetTitleSink(TitleSink sink) { title_sink_ = std::move(sink); }

  void* GetView() const { return view_; }
  // The window that owns the document's boxes and dialogs (the window layer sets it).
  void SetOwnerWindow(platform::ui::OwnerWindow owner) { owner_ = owner; }
  platform::ui::OwnerWindow GetOwnerWindow() const { return owner_; }

  // The new-document rule: only with a view attached and a course open.
  bool CanCreateNew() const;

  // Opens the properties of the screen `key` (its learning control, background and decisions)
  // through the editor installed here: the program's start-up installs the screen property
  // editing (screen/scnproperties.h), which lies above this class. False when nothing changed,
  // and always without an editor.
  using PropertiesEditor = std::function<bool(DDocBaseC& document, void* view, const std::string& key,
                                              std::uintptr_t value, bool flag, int extra)>;
  // Installs `editor` (empty removes it) and returns the one before.
  static PropertiesEditor SetPropertiesEditor(PropertiesEditor editor);
  static bool HasPropertiesEditor();
  bool EditScreenProperties(void* view, const std::string& key, std::uintptr_t value, bool flag, int extra);

 private:
  void* view_ = nullptr;
  std::string name_;
  std::string path_;
  std::string title_;
  TitleSink title_sink_;
  platform::ui::OwnerWindow owner_ = nullptr;
};
