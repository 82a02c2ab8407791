// The main window's commands on the course as a whole, without the window: create, open (with
// its backup, the course message catalogue, the player files, the control template and the test
// run's page server, which the close stops), reopen
// from the recent list or through a course jump, close, save, describe and test-run. The current
// course lives in the settings environment (core/appenv.h) and its files in the file cache; the
// window, the documents, the tree panel and the dialogs are reached through MainCourseHostI, and
// the progress window, the caption, the tree and the style combo through the main window's
// private messages. Questions and failures go through the message-box interface.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"
#include "core/winmsg.h"
#include "course/coursehub.h"
#include "course/courselists.h"
#include "course/new_course.h"
#include "platform/ui/message_ui.h"

// What the course commands need of the window and the program around it.
class MainCourseHostI {
 public:
  virtual ~MainCourseHostI() = default;
  // Opens a document file through the application's open-document operation (an open one comes
  // to the front); true when a document results.
  virtual bool OpenDocumentFile(const std::string& path) = 0;
  // Saves every modified document.
  virtual void SaveAllDocuments() = 0;
  // Closes every document (each asks about its changes unless the save-without-asking flag is set).
  virtual void CloseAllDocuments() = 0;
  // Gives an open view a menu command, as its menu would.
  virtual void SendViewCommand(ViewTargetI* view, int command) = 0;
  // Whether the course tree panel exists, and its screen groups and screens by number.
  virtual bool HasTreePanel() = 0;
  virtual void ListSortedObjects(StringList& keys, StringList& labels) = 0;
  // The caption without a course: the application's name.
  virtual void ShowApplicationCaption() = 0;
  // Refreshes the recent courses and the property item of the menus.
  virtual void UpdateMenus() = 0;
  // The wait cursor on (true) and off.
  virtual void SetBusy(bool busy) = 0;
  // Sends a menu command to the main window.
  virtual void SendCommand(int command) = 0;
  // The new course dialog over `info`; true after OK, `info` then holding what was entered (the
  // directory without a trailing separator).
  virtual bool RunNewCourseDialog(NEW_COURSE_INFO& info) = 0;
  // The course chooser starting in `start_folder` (no trailing separator); true after OK with the
  // chosen folder (no trailing separator).
  virtual bool RunCourseChooser(const std::string& start_folder, std::string& chosen) = 0;
  // The course information sheet of the open course under `caption`; true after OK.
  virtual bool RunCourseInfo(const std::string& caption, const std::string& cap) = 0;
  // The window that owns message boxes.
  virtual platform::ui::OwnerWindow Owner() = 0;
};

// The files of the player that every course carries, copied from the program folder.
const std::vector<std::string>& CoursePlayerFiles();
// The pages of the test run, deleted when the course closes.
const std::vector<std::string>& TestRunPages();

// The folder name proposed for a new course under `directory`: "c%07d" of the first number from 1
// whose folder does not exist there; "" when every number is taken.
std::string ProposeCourseFolderName(const std::string& directory);

// The course-level commands of the main window. Registered with the hub for UM_SAVE_ALL,
// UM_SAVE_PROJECT and UM_OPEN_LINKED_COURSE while it lives.
class MainCourseCommandsC : public CourseCommandsI {
 public:
  // `window` receives the progress, caption, tree and style-combo messages (the main window, which
  // passes them to `hub`); none is owned.
  MainCourseCommandsC(CourseViewsI& hub, MessageTargetI& window, MainCourseHostI& host);
  ~MainCourseCommandsC() override;
  MainCourseCommandsC(const MainCourseCommandsC&) = delete;
  MainCourseCommandsC& operator=(const MainCourseCommandsC&) = delete;

  // Where the player files come from: "" (the start) is the program folder; the per-user overlay
  // of the program folder is looked at first either way.
  void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }

  // Runs one of the commands above; false for any other command.
  bool RunCommand(int command);

  // kCommandNewCourse: asks to close an open course, proposes a folder, runs the new course dialog, makes the
  // course and opens it with its main screen group.
  void NewCourse();
  // kCommandOpenCourse: asks to close an open course, then the course chooser until a folder with a course is
  // chosen or the chooser is cancelled.
  void OpenCourseCommand();
  // kCommandCloseCourse: closes the course and forgets the last edited course, whatever the answer.
  void CloseCourseCommand();
  // kCommandCourseInfo: the course information sheet of the open course.
  void CourseInfo();
  // kCommandRecentCourseFirst to kCommandRecentCourseLast: the recent course at `index`; an entry whose course.cap is
  // gone is removed and reported.
  void OpenRecentCourse(int index);
  // kCommandCourseTestRun: saves the course, opens the main screen group and starts its test run in its flowchart.
  void TestRunCourse();

  // Makes a new course folder with its files (see the definition). Returns the new course.cap
  // path, or "" after a failure that has been reported; the course current before stays current
  // either way.
  std::string CreateCourse(const NEW_COURSE_INFO& info, const std::string& control);
  // Opens the course of that course.cap, closing the open one first after the question; nothing
  // when it is the open one.
  void OpenCourse(const std::string& cap);
  // Closes the open course after the save question: false when the author cancelled (nothing
  // changed) or a changed course file could not be saved (the course then stays open with it);
  // true otherwise and when no course is open.
  bool CloseCourse();
  // True when a cached course file or an open view has unsaved changes.
  bool IsCourseModified();

  // CourseCommandsI, for the hub.
  int SaveProject() override;
  void SaveAll() override;
  void OpenLinkedCourse(int jumpNumber) override;

  // The parts of open and close, each on the current course.
  // Whether the open backs the course up: the setting is on and names a folder.
  bool BacksUpOnOpen();
  void BackupCourse();
  void RebuildCourseMessages() override;
  void WriteCourseTextFile();
  void RefreshCodeIndex();
  void CopyPlayerFiles(const std::string& course_folder);
  void CopyControlTemplate(const std::string& course_folder, const std::string& control);

 private:
  std::intptr_t Send(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  int Ask(const std::string& text, std::uint32_t style);
  // The question before another course replaces the open one: true to go on (the open course then
  // closed).
  bool CloseBeforeAnother();
  // CheckOldCourseFormat, then OpenCourse unless it refused.
  void CheckAndOpen(const std::string& cap);
  // Saves every cached course file, asking whether to try again after each failure; false when
  // the author stopped.
  bool SaveCacheWithRetry();

  CourseViewsI& hub_;
  MessageTargetI& window_;
  MainCourseHostI& host_;
  std::string programFolder_;
};

// The curriculum code groups of the course (code, then screen ids) written into "code.idx" of the
// course folder, replacing its old "yelvo%d" sections and [code]. False when it could not be written.
bool WriteCodeIndex(const std::string& course_folder, const std::vector<StringArrayC>& groups);
// The same groups written into course.cap: the old "YELVO%d" sections replaced, the renewal day,
// the guideline texts of each code and the format version. False when it could not be written.
bool WriteCapCurriculumCodes(const std::string& cap, const std::vector<StringArrayC>& groups);
