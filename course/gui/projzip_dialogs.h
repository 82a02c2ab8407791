// The compress dialog "教材の圧縮" and the expand dialog "教材の解凍": the location box and the
// entry list of the course folder dialogs with the fields that say where the archive goes or where
// it is expanded. They only choose; the compress and expand commands (course/course_commands.h)
// run them through the factory made here, which the program installs at start-up. The rules are
// course/projzip.h.
#pragma once

#include <string>

#include "course/course_commands.h"
#include "course/gui/projdialog_window.h"
#include "course/projzip.h"

class DlgProjCompressC : public DlgProjDialogSuperC {
 public:
  enum {
    ID_FOLDER_NAME = 1800,
    ID_INFO = 1920,
    ID_ARCHIVE_FOLDER = 1801,
    ID_BROWSE = 2041,
    ID_ARCHIVE_NAME = 1802,
    ID_LEAVE_OUT_WORK = 2095,
    ID_LEAVE_OUT_TEMPLATES = 2098,
    ID_DETAILS = 1536,
    ID_COMPRESS = 2040,
  };

  explicit DlgProjCompressC(wxWindow* parent,
                            platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());
  ~DlgProjCompressC() override;

  void SetFolders(const std::string& start_folder, const std::string& archive_folder) {
    rules_.SetFolders(start_folder, archive_folder);
  }
  void GetFolders(std::string& course_folder, std::string& archive_path) const {
    rules_.GetFolders(course_folder, archive_path);
  }
  ProjCompressModelC& rules() { return rules_; }

  // The fields and buttons that follow the selection.
  void RefreshInformation();
  // "圧縮(&C)": the typed fields are checked; a good choice ends the dialog with OK.
  void Compress();
  void OnOK() override;

 protected:
  void OnListClicked() override { RefreshInformation(); }

 private:
  void OnInit(wxInitDialogEvent& event);
  void Browse();
  void ShowDetails();

  ProjCompressModelC rules_;
};

class DlgProjDecompressC : public DlgProjDialogSuperC {
 public:
  enum {
    ID_FILE_NAME = 1800,
    ID_TARGET = 1801,
    ID_BROWSE = 2041,
    ID_EXPAND = 2042,
  };

  explicit DlgProjDecompressC(wxWindow* parent,
                              platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());
  ~DlgProjDecompressC() override;

  void SetFolders(const std::string& archive_folder, const std::string& target_folder) {
    rules_.SetFolders(archive_folder, target_folder);
  }
  void GetFolders(std::string& archive_path, std::string& target_folder) const {
    rules_.GetFolders(archive_path, target_folder);
  }
  ProjDecompressModelC& rules() { return rules_; }

  void RefreshInformation();
  // "解凍(&D)": the target and the archive are checked; a course archive ends the dialog with OK.
  void Expand();
  // What an archive opened from the list asks for: the checks of "解凍(&D)".
  void OnOK() override { Expand(); }

 protected:
  void OnListClicked() override { RefreshInformation(); }

 private:
  void OnInit(wxInitDialogEvent& event);
  void Browse();

  ProjDecompressModelC rules_;
};

// The factory of the two dialogs for the compress and expand commands.
class CourseZipDialogFactoryC : public CourseDialogFactoryI {
 public:
  std::unique_ptr<CompressDialogI> NewCompressDialog() override;
  std::unique_ptr<ExpandDialogI> NewExpandDialog() override;
};

// The one factory the program installs.
CourseDialogFactoryI& ProgramCourseDialogFactory();
