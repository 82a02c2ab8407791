// What a screen group's flow file needs of the course around it: facts about its screens' files
// for the script rows, ids for branches, and the course's list of linked courses. The program's
// implementation asks the course-object file cache and the course manager; tests give their own.
#pragma once

#include <string>

#include "core/strutil.h"

class FlowCourseEnv {
 public:
  virtual ~FlowCourseEnv() = default;

  // True when the screen's name is written with "T" in the script: its learning-control file can
  // be had and either marks the screen (head kind character "2") or the page has the password
  // form. False when the learning-control file cannot be had.
  virtual bool ScreenTakesT(const std::string& screen_id) = 0;
  // True when the screen group's title page (`title`) or ending page exists; creates nothing.
  virtual bool SpecialPageExists(const std::string& flow_id, bool title) = 0;
  // A new branch id ("B%07d"); "" when none can be made.
  virtual std::string NewBranchId() = 0;
  // Registers the number of a branch read from a flow file as used.
  virtual void AddBranchNumber(int number) = 0;
  // Hands the course-jump ids of a saved screen group to the course's list of linked courses.
  virtual void NoteLinkedCourses(const StringList& course_ids) = 0;
  // A course jump was deleted: the list of linked courses is to be recomputed.
  virtual void MarkLinkedCoursesChanged() = 0;
  // The title of a screen's page, or of a screen group's flow file; false when it cannot be had.
  virtual bool GetScreenTitle(const std::string& screen_id, std::string& title) = 0;
  virtual bool GetFlowTitle(const std::string& flow_id, std::string& title) = 0;
};

// What the flow reads of a screen's page (course-object kind 3): the page object of the file
// cache offers it, and so does a test's stand-in for the page.
class FlowPageFacts {
 public:
  virtual ~FlowPageFacts() = default;
  // True when the page has the password form ("pass").
  virtual bool HasPassForm() const = 0;
  // The text of the page's TITLE element.
  virtual std::string GetPageTitle() const = 0;
};

// The program's implementation: the course-object file cache (learning-control files, pages, flow
// files) and the course manager of the current course.
FlowCourseEnv& ProgramFlowCourseEnv();
