// The rules shared by the dialogs that pick a course folder or an archive by walking the desktop,
// the drives and the folders (the course chooser, and the compress and expand dialogs): a stack of
// location kinds (the folder chooser's entry types; the last is the current location's), the
// network group, the current folder, and the entries of the current location that the dialog's
// list shows. The folder chooser's model (core/controls/dirslct.h) lists the entries and shows the
// location; the dialog window (course/gui/projdialog_window.h) feeds the user's actions in here and
// shows what the host interface is told. Nothing here shows a message.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/controls/dirslct.h"

// One row of the dialog's list: its text and its picture.
struct PROJ_LIST_ITEM {
  std::string name;
  int image = 0;
};

// What the rules need of the dialog window.
class ProjDialogHostI {
 public:
  virtual ~ProjDialogHostI() = default;
  // The list is emptied and refilled with `items`; `selected` is the row to mark (-1 none).
  virtual void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) = 0;
  // The dialog is to end as by OK, once the present event is done.
  virtual void PostOk() = 0;
};

class ProjDialogModelC {
 public:
  // The virtual key of Enter in the list's key-up report.
  static constexpr int kEnterKey = 13;

  // `chooser` (not owned) lists the locations and shows where the dialog is.
  explicit ProjDialogModelC(DirSlctModelC& chooser);
  virtual ~ProjDialogModelC() = default;
  ProjDialogModelC(const ProjDialogModelC&) = delete;
  ProjDialogModelC& operator=(const ProjDialogModelC&) = delete;

  void SetHost(ProjDialogHostI* host) { host_ = host; }
  DirSlctModelC& chooser() { return chooser_; }

  // Before the dialog runs: the folder to start in (no trailing separator; "" starts at the
  // desktop) and whether the course open in the editor is to be refused. A local folder is the
  // location {0, 1, 6}; a network path (no server can be found here) gives the empty location.
  void SetStartFolder(const std::string& folder, bool exclude_open_course);
  // After OK: the chosen folder without a trailing separator.
  void GetSelectedPath(std::string& folder) const;
  // The extension whose files the list also shows ("zip"); "" lists folders only.
  void SetExtensionFilter(const std::string& filter) { filter_ = filter; }
  void SetCourseNames(bool on) { course_names_ = on; }
  bool course_names() const { return course_names_; }
  bool exclude_open_course() const { return exclude_; }

  // When the dialog opens: the chooser takes the location and shows it, then the list is filled.
  void Start();
  // Fills the list from the current location (an empty stack becomes the desktop); the selection
  // mark stays on the same row when `keep_selection`, else it is cleared.
  void FillList(bool keep_selection = false);

  // The list's selection (-1 none), as the window reports it.
  void SetSelectedIndex(int index) { selected_ = index; }
  int selected_index() const { return selected_; }

  // The user opened row `index` (a double click or Enter; -1 when none was hit).
  void OpenEntry(int index);
  // The chooser reports that the user picked a location.
  void OnChooserPicked();
  // A key was released in the list: Enter opens the selected row; any other key only reports a
  // change of selection.
  void OnListKeyUp(int key);
  // The up button: one level up (nothing at the desktop; my computer from a drive's root).
  void Up();

  // Whether row `index` is a course: a valid row, a location of kind 0, 5 or 6, and a
  // "course.cap" in its folder. With `honour_exclude` and the exclude flag set, the open course is
  // not one.
  bool IsCourse(int index, bool honour_exclude) const;
  // The "course.cap" path of row `index`; "" for an invalid row.
  std::string CourseCap(int index) const;
  // The last component of row `index`'s path.
  std::string FolderName(int index) const;

  const std::vector<unsigned>& stack() const { return stack_; }
  // The current location's kind; 0 with an empty stack.
  unsigned CurrentKind() const { return stack_.empty() ? 0 : stack_.back(); }
  const std::string& group() const { return group_; }
  const std::string& current_folder() const { return current_; }
  const std::vector<DIRSLCT_ENTRY>& entries() const { return entries_; }
  const std::vector<PROJ_LIST_ITEM>& list_items() const { return list_; }

  // Called by OnSelectionChanged unless a derived dialog replaces it: the window refreshes what
  // follows the selection.
  void SetChangeListener(std::function<void()> listener) { changed_ = std::move(listener); }

  // ---- What derived dialogs change ----
  // After every change of location and every key released in the list.
  virtual void OnSelectionChanged() {
    if (changed_) changed_();
  }
  // At the end of every list fill.
  virtual void OnListFilled() {}
  // The picture of row `index`.
  virtual int GetItemImage(int index) const;
  // The text of row `index`: its course name while course names are listed and it is a course,
  // else its folder name.
  virtual std::string ListName(int index) const;
  // The user opened `entry` (null when none): the location follows it; a course folder ends the
  // dialog as by OK.
  virtual void OnFolderNotify(const DIRSLCT_ENTRY* entry);

 protected:
  // The chooser is given the location, the list is filled and the change reported.
  void LocationChanged();
  void PostOk();
  bool IsCourseFolder(const std::string& path, bool honour_exclude) const;
  void set_current_folder(const std::string& folder) { current_ = folder; }
  void SetLocation(const std::vector<unsigned>& stack) { stack_ = stack; }

 private:
  DirSlctModelC& chooser_;
  ProjDialogHostI* host_ = nullptr;
  std::vector<unsigned> stack_;
  std::string group_;
  std::string current_;
  std::vector<DIRSLCT_ENTRY> entries_;
  std::vector<PROJ_LIST_ITEM> list_;
  int selected_ = -1;
  bool exclude_ = false;
  std::string filter_;
  bool course_names_ = false;
  std::function<void()> changed_;
};
