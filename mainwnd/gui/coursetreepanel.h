// The course tree panel on screen: a tree control in the main window's left pane, showing the
// records of the course tree model (course/coursetree.h) with ten pictures of our own. It only
// forwards what the author does: a click opens the item's object, a right click shows the item's
// context menu, whose commands run the tree's commands (course/coursetreecommands.h) on the
// selected item, a finished label edit asks the main window to rename, and expanding an item lets
// the model build the children that wait for it. Until the author sets a width with the pane's
// sash, the panel widens to show its items whole, up to a third of the main window; a width the
// author set is kept in the application profile and comes back at the next start.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/treectrl.h>

#include "course/coursefind.h"
#include "course/coursetree.h"
#include "course/coursetreecommands.h"
#include "course/coursetreepart.h"
#include "mainwnd/msghub.h"

// The tree control's window id.
inline constexpr int kCourseTreeControlId = 1003;
// The narrowest the panel gets; a stored width below it reads as this.
inline constexpr int kCourseTreeMinWidth = 30;

// What the panel asks of its surroundings; an empty function takes the program's own.
struct CourseTreePanelHooks {
  // Opens the document of an object id (a screen's page, a screen group's flow).
  std::function<void(const std::string& id)> openObject;
  // Shows a context menu at a screen point and returns when it closed; the default shows it over
  // the panel, so that its commands reach the panel first.
  std::function<void(wxMenu& menu, const wxPoint& screen)> showMenu;
  // A private message to the main window (the rename request).
  std::function<std::intptr_t(unsigned message, std::uintptr_t wparam, std::intptr_t lparam)> sendToOwner;
  // The main window that the context-menu commands and requests talk to (null: the installed main
  // window) and its message hub, which keeps the requests for flowcharts that are not open (null:
  // such requests are dropped). Neither is owned.
  MessageTargetI* owner = nullptr;
  MainMessageHubC* hub = nullptr;
  // Set by the main window, whose command table runs the item commands (RunCommandOnSelection):
  // the panel then keeps only its own test-run command and leaves the others to the window.
  bool ownerRunsItemCommands = false;
};

class DlgCtrlpanelTreeC : public wxPanel, private CourseTreeControlI {
 public:
  // Creates the panel with its tree control and fills it from the open course.
  DlgCtrlpanelTreeC(wxWindow* parent, CourseTreePanelHooks hooks = {});
  // Writes the width to the application profile unless it is stored already.
  ~DlgCtrlpanelTreeC() override;

  // The stored width: [WINDOWSIZE] "TreePanel", 150 when there is none, at least 30.
  static int StoredWidth();
  // The panel's last width while it was shown.
  int Width() const { return width_; }
  // Whether the width is the author's: one was stored, or the sash changed the width the panel
  // took by itself.
  bool IsWidthSetByAuthor() const { return widthStored_ || width_ != ownWidth_; }
  // Writes the author's width to [WINDOWSIZE] "TreePanel" now (the main window does so in its
  // closing batch, so that its sections reach the file in one save); a width the panel took by
  // itself is not written, so the next start fits its items anew. False when the write failed.
  bool StoreWidth();
  // The width that shows the items shown now whole: the widest item's end, the panel's margins
  // and room for the tree's frame and vertical scroll bar; 0 while no item has been laid out.
  int FittingWidth() const;

  void RebuildTree() { model_.RebuildTree(); }
  CourseTreeModelC& Model() { return model_; }
  // The context-menu commands and the requests over the model.
  CourseTreeCommandsC& Commands() { return *commands_; }
  // What the message hub reaches.
  CourseTreePanelI& HubPart() { return hubPart_; }
  wxTreeCtrl* Tree() const { return tree_; }
  // Runs a context-menu command on the item selected in the control; false for a command that is
  // not the tree's.
  bool RunCommandOnSelection(int command);

 private:
  // CourseTreeControlI over the tree control.
  void SetDrawing(bool on) override;
  void DeleteAllItems() override;
  TreeHandle AppendItem(TreeHandle parent, const std::string& label, int image) override;
  bool IsExpanded(TreeHandle item) override;
  void Expand(TreeHandle item) override;
  TreeHandle GetSelection() override;
  void Select(TreeHandle item) override;
  void SetItemText(TreeHandle item, const std::string& label) override;
  void DeleteItem(TreeHandle item) override;
  void SetItemHasChildren(TreeHandle item, bool has) override;
  void SetItemImage(TreeHandle item, int image) override;

  static wxTreeItemId IdOf(TreeHandle handle) { return wxTreeItemId(reinterpret_cast<void*>(handle)); }
  static TreeHandle HandleOf(const wxTreeItemId& id) { return reinterpret_cast<TreeHandle>(id.GetID()); }
  std::uint32_t NodeAt(const wxPoint& point, int* flags) const;

  void OnLeftDown(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnBeginLabelEdit(wxTreeEvent& event);
  void OnEndLabelEdit(wxTreeEvent& event);
  void OnExpanding(wxTreeEvent& event);
  void OnExpanded(wxTreeEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnSize(wxSizeEvent& event);
  // Once the window is on screen and the tree laid out, widens the pane to its items.
  void OnIdle(wxIdleEvent& event);
  void FitToItems();
  void NoteItemsChanged();
  // A context-menu command: runs on the selected item.
  void OnTreeCommand(wxCommandEvent& event);

  CourseTreePanelHooks hooks_;
  CourseTreeModelC model_;
  CourseTreeHubPartC hubPart_{model_};
  std::unique_ptr<HubCourseTreeHostC> host_;
  std::unique_ptr<CourseTreeCommandsC> commands_;
  // Find and replace over the model; its host lets only paint and input through.
  std::unique_ptr<HubCourseTreeHostC> findHost_;
  std::unique_ptr<CourseFindC> find_;
  wxTreeCtrl* tree_ = nullptr;
  int width_;
  int storedWidth_ = -1;  // the width last written, -1 for none
  bool widthStored_ = false;  // the profile held a width at the start
  int ownWidth_;              // the width the panel took by itself: the first one or its items'
  // Items were added since the last fit; the tries left to find them laid out.
  bool fitPending_ = false;
  int fitTries_ = 0;
  int frozen_ = 0;
  // Set while a Ctrl expansion expands the descendants, so that their own expansions do not
  // start it again.
  bool expandingAll_ = false;
};
