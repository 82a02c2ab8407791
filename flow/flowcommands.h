// What the flowchart view's editing commands ask outside the flow: the dialogs that pick an
// existing object, a return position, a part code, a screen group's return value and another
// course; and the check of a course of the older format. The dialogs come from later parts of
// the program through an installed maker (without one every dialog counts as cancelled; tests
// install scripted fakes); the folder chooser of a metafile screen group is the view window's
// (FlowViewWindowI::ChooseFolder); the format check is installed at start-up, since the course code sits above the
// flow code.
#pragma once

#include <functional>
#include <string>

#include "core/strutil.h"

// The choice of an existing screen group or screen: where it comes from (4: this course, else a
// folder kind of AppEnvManC::GetPath), its id and title, and for a jump line end its number.
struct ITEMPOOL_RESULT {
  int source = 4;
  std::string id;
  std::string title;
  int number = 0;
};

class FlowCommandDialogsI {
 public:
  virtual ~FlowCommandDialogsI() = default;
  // The chooser of an existing object, captioned by string `caption_id` (26004 screen groups,
  // 26005 screens), without the screen group `document_key`, preset with the current jump target
  // and number ("" and 0 when none). `jump` asks for a position in the chosen screen group too
  // (the result's number); otherwise the author may pick from another course (source 6).
  virtual bool RunItemPool(int caption_id, bool screen_group, const std::string& document_key,
                           const std::string& current_id, int current_number, bool jump, ITEMPOOL_RESULT& result) {
    return false;
  }
  // The return to the parent screen group: the parent's id, title and call positions (entry k is
  // number k, the first the call position itself), the current number (0: none); the chosen
  // number after OK.
  virtual bool RunReturnToParent(const std::string& parent_id, const std::string& parent_title,
                                 const StringList& positions, int current, int& chosen) {
    return false;
  }
  // Asks for a part code (a screen or screen group id).
  virtual bool RunInputPartsName(std::string& code) { return false; }
  // The return value of a screen group: its exit text and title; the edited text after OK.
  virtual bool RunEditFlowReturn(const std::string& exit_text, const std::string& title, std::string& edited) {
    return false;
  }
  // The course chooser, opened at `start_folder`; the chosen course folder after OK.
  virtual bool RunSelectCourse(const std::string& start_folder, std::string& chosen) { return false; }
};

// Installs the dialogs (not owned; null removes them) and returns the ones before.
FlowCommandDialogsI* SetFlowCommandDialogs(FlowCommandDialogsI* dialogs);
FlowCommandDialogsI* GetFlowCommandDialogs();

// Decides whether the course of a course.cap may be linked: 6 yes, 7 choose again.
using CourseFormatCheck = std::function<int(const std::string& cap_path)>;
// Installs the check and returns the one before; without one every course is taken.
CourseFormatCheck SetCourseFormatCheck(CourseFormatCheck check);
bool HasCourseFormatCheck();
