// The rules of the two dialogs that choose what the compress and expand commands pack or unpack
// (the dialogs "教材の圧縮" and "教材の解凍", course/gui/projzip_dialogs.h): the compress dialog
// picks a course folder, the folder the archive goes to, the archive's name and two exclusions;
// the expand dialog picks an archive, which must hold a "course.cap", and the folder to expand it
// into. Both walk the locations like the course chooser (course/projdialog.h). They only choose:
// the packing and unpacking is the commands' (course/course_commands.h). A refused choice gives
// the warning to show; nothing here shows it.
#pragma once

#include <string>

#include "course/projdialog.h"

// What the compress dialog shows for the present selection.
struct COMPRESS_INFO {
  std::string folder_name;   // "ﾌｫﾙﾀﾞ名(&N):"
  std::string info;          // the course name line
  std::string archive_name;  // "圧縮ﾌｧｲﾙ:"
  bool details_enabled = false;   // "詳細(&A)"
  bool compress_enabled = false;  // "圧縮(&C)"
};

class ProjCompressModelC : public ProjDialogModelC {
 public:
  explicit ProjCompressModelC(DirSlctModelC& chooser) : ProjDialogModelC(chooser) {}

  // Before the dialog runs: the course choice starts in `start_folder`; the archive goes to
  // `archive_folder`, or when that is empty to [SYSTEM] "ZipCourseDir" of the editor settings,
  // then "DefaultCourseDir" (one trailing separator removed). Both exclusions start on.
  void SetFolders(const std::string& start_folder, const std::string& archive_folder);
  // After OK: the chosen course folder and the archive's full path.
  void GetFolders(std::string& course_folder, std::string& archive_path) const;
  // Before OK: the folder the archive goes to; after OK: the archive's full path.
  const std::string& archive_path() const { return archive_path_; }
  bool leave_out_work_files() const { return leave_out_work_; }
  bool leave_out_templates() const { return leave_out_templates_; }

  // The course picture for a course folder, else the row's own picture.
  int GetItemImage(int index) const override;
  // The information for the selected row: its folder name; for a course its course name and the
  // archive name folder name + ".zip" with both buttons on; else "教材ではありません", no name and
  // both buttons off. Every field empty without a selection.
  COMPRESS_INFO Information() const;
  // "詳細(&A)": the selected row's "course.cap" while it is a course; "".
  std::string DetailsCap() const;

  // "圧縮(&C)" with the typed fields: the archive folder (`archive_folder`), the archive name
  // (`archive_name`, ".zip" appended unless it ends so in any letter case), the folder name field
  // (`typed_folder`, which replaces the selected row's name) and the two exclusion boxes. True
  // ends the dialog with the choice taken; false leaves it open, with `warning` the message to
  // show ("" when there is none: no course row is selected, the list takes the focus).
  bool Accept(const std::string& archive_folder, std::string archive_name, const std::string& typed_folder,
              bool leave_out_work, bool leave_out_templates, std::string& warning);

 private:
  std::string archive_path_;
  bool leave_out_work_ = true;
  bool leave_out_templates_ = true;
};

// What the expand dialog shows for the present selection.
struct EXPAND_INFO {
  std::string file_name;  // "圧縮ﾌｧｲﾙ:"
  bool expand_enabled = false;  // "解凍(&D)"
};

class ProjDecompressModelC : public ProjDialogModelC {
 public:
  explicit ProjDecompressModelC(DirSlctModelC& chooser);

  // Before the dialog runs: the archive choice starts in `archive_folder`, or when that is empty
  // in [SYSTEM] "ZipCourseDir", then "DefaultCourseDir"; the target folder is taken as it is.
  void SetFolders(const std::string& archive_folder, const std::string& target_folder);
  // After OK: the chosen archive and the target folder with one trailing "\".
  void GetFolders(std::string& archive_path, std::string& target_folder) const;
  const std::string& target_folder() const { return target_; }

  // Whether row `index` is an archive: a ".zip" name (any letter case) at a location where a
  // course can be chosen.
  bool IsArchive(int index) const;
  // The archive picture for an archive, else the row's own picture.
  int GetItemImage(int index) const override;
  EXPAND_INFO Information() const;
  // A folder is entered (from the desktop into the drives' location); an archive is tried as by
  // "解凍(&D)", which the host is asked for through PostOk.
  void OnFolderNotify(const DIRSLCT_ENTRY* entry) override;

  // "解凍(&D)" with the typed target folder and the file name field (which replaces the selected
  // archive's name). True ends the dialog; false leaves it open with `warning` to show.
  bool Accept(const std::string& target_text, const std::string& typed_name, std::string& warning);

 private:
  std::string target_;
};
