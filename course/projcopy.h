// The rules of the course copy dialog "教材のｺﾋﾟｰ" (course/gui/projcopy_dialog.h): two panes that
// walk the locations like the course folder dialogs (course/projdialog.h), a course picked in the
// source pane and a folder in the target pane; "ｺﾋﾟｰ" copies the course there, never over an
// existing course (a taken name gets a new "c%07d" folder), and the target pane can make, delete
// and rename folders. The dialog does its work itself: what fails is told through platform/ui.
#pragma once

#include <string>

#include "course/projdialog.h"
#include "platform/ui/message_ui.h"

// What a pane needs of its window beside the list: the label that shows its current folder.
class ProjCopyPaneHostI : public ProjDialogHostI {
 public:
  virtual void ShowLabel(const std::string& folder) = 0;
};

// One pane: a location combo, the list of the current location's folders and a "教材名表示" box.
// A course folder is never entered; opening any other folder keeps the location kind.
class ProjCopyPaneC : public ProjDialogModelC {
 public:
  explicit ProjCopyPaneC(DirSlctModelC& chooser) : ProjDialogModelC(chooser) {}

  void SetPaneHost(ProjCopyPaneHostI* host) {
    SetHost(host);
    pane_host_ = host;
  }
  // Before the dialog runs: the pane starts in `folder` (the location rules of the folder dialogs).
  void Attach(const std::string& folder) { SetStartFolder(folder, false); }

  // Whether row `index` holds a "course.cap".
  bool HoldsCourse(int index) const;
  // The course picture for a row holding a "course.cap", else its own picture.
  int GetItemImage(int index) const override;
  // With course names on, a course row's non-empty course name; else its folder name.
  std::string ListName(int index) const override;
  // A folder that is no course is entered (the location kind stays); a course is not.
  void OnFolderNotify(const DIRSLCT_ENTRY* entry) override;
  void OnListFilled() override;

  // The selected row as a course: its "course.cap" and its folder name; false when it is none.
  bool SelectedCourse(std::string& cap, std::string& folder_name) const;
  // The selected row's path at a location where courses can be chosen, while it exists; else "".
  std::string SelectedFolder() const;
  // The current folder at such a location, while it exists; else "": where a copy can go.
  std::string CopyFolder() const;
  // The row whose text is `text`; -1 when there is none.
  int FindRowByText(const std::string& text) const;

 private:
  ProjCopyPaneHostI* pane_host_ = nullptr;
};

// How one course copy ended.
struct COURSE_COPY_RESULT {
  enum Status { kCopied, kNoNewFolder, kFailed };
  Status status = kFailed;
  std::string destination;  // the folder the copy went into
  std::string error;        // the system's text of what failed, or what the copy left out
};

// Copies the course in `course_folder` into `target_folder`: under its own folder name when
// nothing stands at that name, else, when a folder does, into a new "c%07d" folder made there
// (kNoNewFolder, nothing copied, when none can be made); anything else at the name fails it. A copy that fails (kFailed) takes away the folder it made with
// everything it wrote, and never touches what stood in the target before. Files ending in ".wmf", ".ils" or ".emf" are left out with
// `leave_out_work`, folders named "mirntemplate" (any letter case) with `leave_out_templates`.
// The progress window moves entry by entry. A target that lies inside the course (by any spelling:
// a link to the course or to one of its folders) is refused before anything is copied. Links that
// lead out of the course and FIFOs, sockets and devices are not copied; what failed and what was
// left out is gathered into `error` as one text (the first names and the counts).
COURSE_COPY_RESULT CopyCourseFolder(const std::string& course_folder, const std::string& target_folder,
                                    bool leave_out_work, bool leave_out_templates);

// Which items of the target list's context menu can be chosen.
struct COPY_MENU_STATE {
  bool new_folder = false;  // "新規ﾌｫﾙﾀﾞの作成(&S)"
  bool remove = false;      // "削除(&D)"
  bool rename = false;      // "名前の変更(&M)"
};

class ProjectCopyModelC {
 public:
  // The panes list their locations through these choosers (not owned).
  ProjectCopyModelC(DirSlctModelC& source_chooser, DirSlctModelC& target_chooser);

  // The window that owns the messages.
  void SetOwner(platform::ui::OwnerWindow owner) { owner_ = owner; }
  // Before the dialog runs: both panes start in `folder`.
  void SetStartFolder(const std::string& folder);
  ProjCopyPaneC& source() { return source_; }
  ProjCopyPaneC& target() { return target_; }
  const ProjCopyPaneC& source() const { return source_; }
  const ProjCopyPaneC& target() const { return target_; }

  // A course is selected in the source pane and the target pane is at a folder a copy can go to.
  bool CopyPathsValid() const;
  // "ｺﾋﾟｰ": copies the selected course into the target's folder and refills the lists; false
  // (nothing done) while the paths are not valid. ReportCopy then tells how it went.
  bool RunCopy(bool leave_out_work, bool leave_out_templates);
  void ReportCopy();
  const COURSE_COPY_RESULT& last_copy() const { return last_; }

  COPY_MENU_STATE TargetMenuState() const;
  // "新規ﾌｫﾙﾀﾞの作成(&S)": "新しいフォルダ", else "新しいフォルダ (1)", "(2)", ... in the target's
  // folder; the lists are refilled and the new folder's row is selected. Its row, or -1 when none
  // was made (told).
  int NewFolder();
  // "削除(&D)": asks, then deletes the target's selected folder with everything in it (with
  // progress for a large one); the lists are refilled. True when it is gone; a failure is told.
  bool DeleteSelected();
  // Whether the target's selected row may be renamed; when it may, its path is kept for the end.
  bool BeginRename();
  // The edit of the label ended: a new name (not cancelled, not the old one case aside) renames
  // the folder and refills the lists. True when renamed; a refused name or a failure is told.
  bool EndRename(const std::string& new_name, bool cancelled);

  // Whether `folder` may be renamed or deleted: it exists, its parent is writable and it neither is
  // nor holds the course open in the editor.
  static bool CanChangeFolder(const std::string& folder);

 private:
  // The target list, and the source list when it shows the same folder, refilled.
  void RefillLists();
  void Tell(const std::string& caption, const std::string& text, std::uint32_t style);

  ProjCopyPaneC source_;
  ProjCopyPaneC target_;
  platform::ui::OwnerWindow owner_ = nullptr;
  COURSE_COPY_RESULT last_;
  std::string old_path_;
};
