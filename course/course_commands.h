// Commands and checks that work on a whole course folder: packing a course with the courses it
// jumps to into a zip archive and expanding one again, the list form of a folder for file
// operations, and the start-up upgrade of the player files of user-made control templates. The
// dialogs the commands open are behind interfaces that the GUI installs; the rules live here.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "platform/ui/message_ui.h"

// The compress dialog: which course to pack into which archive.
class CompressDialogI {
 public:
  virtual ~CompressDialogI() = default;
  // The folder the course choice starts in and the folder the archive goes to.
  virtual void SetFolders(const std::string& start_folder, const std::string& archive_folder) = 0;
  // Runs the dialog; true after OK.
  virtual bool DoModal(platform::ui::OwnerWindow owner) = 0;
  // After OK: the chosen course folder and archive path.
  virtual void GetFolders(std::string& course_folder, std::string& archive_path) = 0;
  // After OK: the check boxes "編集用ワークファイルを含めない" (leave out metafiles and drawing
  // files) and "Mirnテンプレートを含めない" (leave out template folders).
  virtual bool LeaveOutWorkFiles() = 0;
  virtual bool LeaveOutTemplates() = 0;
};

// The expand dialog: which archive to expand into which folder.
class ExpandDialogI {
 public:
  virtual ~ExpandDialogI() = default;
  virtual void SetFolders(const std::string& archive_folder, const std::string& target_folder) = 0;
  virtual bool DoModal(platform::ui::OwnerWindow owner) = 0;
  // After OK: the chosen archive and the folder to expand it in.
  virtual void GetFolders(std::string& archive_path, std::string& target_folder) = 0;
};

// Makes the dialogs; the GUI installs its factory, tests a fake.
class CourseDialogFactoryI {
 public:
  virtual ~CourseDialogFactoryI() = default;
  virtual std::unique_ptr<CompressDialogI> NewCompressDialog() = 0;
  virtual std::unique_ptr<ExpandDialogI> NewExpandDialog() = 0;
};
// Installs `factory` (not owned) and returns the previous one; without one the commands do nothing.
CourseDialogFactoryI* SetCourseDialogFactory(CourseDialogFactoryI* factory);
// The installed factory; null when there is none.
CourseDialogFactoryI* GetCourseDialogFactory();

// ---- Packing and expanding --------------------------------------------------------------------

// Packs the course chosen in the compress dialog, with every course it jumps to, into the chosen
// archive, showing progress entry by entry and the outcome (with the reason of a failure). False
// when cancelled or failed.
bool CompressCourse(platform::ui::OwnerWindow owner);
// Expands the archive chosen in the expand dialog so that the course ends up in target folder +
// archive title, asking before writing over an existing folder, with progress entry by entry and
// the outcome (a failure names the entry). False when cancelled or failed.
bool ExpandCourse(platform::ui::OwnerWindow owner);
// The compress or expand command: the program "openzip" or "openunzip" beside this program when
// it is there (started without arguments and waited for; `pump` is called meanwhile so that the
// window keeps answering), else CompressCourse or ExpandCourse. True when the outside program ran
// or the built-in command succeeded.
bool RunCourseZipCommand(bool compress, platform::ui::OwnerWindow owner, const std::function<void()>& pump);

// Appends to `list` the folders (with a trailing "\") of the courses that the course in
// `course_folder` jumps to, and those they jump to, each once (case aside; folders already in the
// list count). Only targets that are bare folder names beside the course are followed.
void CollectLinkedCourses(const std::string& course_folder, StringList& list);

// The packing and expanding progress callback: moves the progress window one step; 1 (stop) once
// the user asked the window to cancel, else 0.
int ZipProgressStep(const std::string& entry_name, int number);

// ---- Player files of control templates --------------------------------------------------------

// The installation's "conv" folder, which holds the current player pages: beside the program
// folder, with a trailing separator.
std::string PlayerSourceFolder();
// Upgrades every user-made control template (the folders of ItemPoolSystemPath\ctrl\ but the three
// built-in ones) whose "system.html" still calls the old player paths, with the player pages of
// `conv_folder` (PlayerSourceFolder when empty). Returns how many were upgraded; 0 without
// ItemPoolSystemPath.
int UpgradePlayerFiles(const std::string& conv_folder = "");
// Upgrades one template folder: its course.cap is converted and committed only after the
// conversion succeeded, system.html gets the call paths of the old version the course.cap held,
// and the player pages come from `conv_folder` (PlayerSourceFolder when empty). 0, or -1 at the
// first failure (what was done before it stays).
int UpgradeControlFolder(const std::string& template_folder, const std::string& conv_folder = "");
