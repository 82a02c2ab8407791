// The course clean-up of the main window, without the window: it finds the screen groups and
// screens whose files are still in the course folder although the course tree no longer uses
// them, asks the author to confirm their deletion, tidies the folders of the screens still in use,
// deletes the unused ones (with their open views and their cached objects) and, when the settings
// ask for it, reports the material files in the course's other folders that no page uses
// ("unusedfile.txt"). The tree, the dialog and the opener are reached through CourseCleanUpHostI;
// the save, the tree's screens, the progress window and the broadcast through the main window's
// private messages.
#pragma once

#include <string>

#include "core/strutil.h"
#include "course/coursehub.h"
#include "platform/ui/message_ui.h"

class FFileManagerC;

// What the clean-up finds in the course folder, beside what the tree holds.
struct COURSE_CLEANUP_LISTS {
  StringList treeGroups;     // ids of the tree's screen groups
  StringList treeScreens;    // ids of the tree's screens
  StringList flowFiles;      // titles of the course folder's "*.flw" files
  StringList screenFolders;  // subfolders named as screens, start screens or end screens
  StringList otherFolders;   // every other subfolder ("common", ...)
  StringList unusedGroups;   // flow files whose screen group the tree does not hold
  StringList unusedScreens;  // screen folders whose screen the tree does not hold
};

// Sorts the course folder's entries into the lists above; the tree's lists must be filled.
// Names on disk meet the tree's ids without regard to case. Every name is one entry of the folder
// (the folder listing leaves out names that hold a separator). False when the folder cannot be
// read.
bool BuildCourseCleanUpLists(const std::string& courseFolder, COURSE_CLEANUP_LISTS& lists);

// The lines of "unusedfile.txt": course folder + name + "\n" for every file under the other folders
// (named relative to the course folder) whose lower-cased name is not among `references`, the
// course-relative lower-case names the tree's pages use.
StringList ListUnusedCourseFiles(const std::string& courseFolder, const StringList& otherFolders,
                                 StringList references);

// True for an id that may name a screen group's template folder: one ASCII letter and seven digits.
// Only such a folder ("mirntemplate\" + id) is deleted with an unused screen group.
bool IsTemplateFolderId(const std::string& id);

// The lines of the confirmation: the titles of the screen groups' flows and of the screens' pages,
// each once and ascending, both without regard to case. An id whose object cannot be loaded is shown
// by the id itself, so that every deletion is listed. Objects loaded only for this leave the cache.
void ListCleanUpTitles(FFileManagerC& cache, const StringList& groupIds, const StringList& screenIds,
                       StringList& groupTitles, StringList& screenTitles);

// What the clean-up needs of the window and the program around it.
class CourseCleanUpHostI {
 public:
  virtual ~CourseCleanUpHostI() = default;
  // Appends the ids of the course tree's screen groups.
  virtual void GetTreeScreenGroups(StringList& ids) = 0;
  // The confirmation dialog over the ids about to be deleted; true after OK.
  virtual bool ConfirmDeletion(const StringList& groupIds, const StringList& screenIds) = 0;
  // Rewrites the course's code index after screens changed.
  virtual void RefreshCodeIndex() = 0;
  // Shows a file with the program the desktop associates with it.
  virtual bool OpenFile(const std::string& path) = 0;
  // The window that owns message boxes.
  virtual platform::ui::OwnerWindow Owner() = 0;
};

// How a clean-up ended.
enum class CourseCleanUpEnd {
  kNotSaved,             // the save was declined or failed: nothing changed
  kNoCourse,             // no course is open
  kUnreadable,           // the course folder could not be read: nothing changed
  kCancelled,            // the confirmation was cancelled: nothing changed
  kFinished,             // done, with the closing message
  kUnusedFilesReported,  // done, "unusedfile.txt" written and offered
  kReportFailed,         // done, but "unusedfile.txt" could not be written (reported)
};

class CourseCleanUpC {
 public:
  // `window` takes the save, the screen list, the progress and the broadcast (the main window);
  // `hub` holds the open views; `cache` null: the program's file cache. None is owned.
  CourseCleanUpC(CourseViewsI& hub, MessageTargetI& window, CourseCleanUpHostI& host, FFileManagerC* cache = nullptr);

  // The whole command on the open course.
  CourseCleanUpEnd Run();

  // The lists of the last run (after its confirmation), for the tests.
  const COURSE_CLEANUP_LISTS& Lists() const { return lists_; }

 private:
  FFileManagerC& Cache();
  std::intptr_t Send(unsigned message, std::uintptr_t wparam = 0, std::intptr_t lparam = 0);
  void CloseViewsOf(const StringList& ids);
  CourseCleanUpEnd ReportUnusedFiles(const std::string& courseFolder, const StringList& references);

  CourseViewsI& hub_;
  MessageTargetI& window_;
  CourseCleanUpHostI& host_;
  FFileManagerC* cache_;
  COURSE_CLEANUP_LISTS lists_;
};
