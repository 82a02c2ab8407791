// What the course information sheet decides, apart from its windows: which course.cap keys it reads
// and writes and in which order, the summary kept in "outline.txt", the control-button templates,
// the learning server's record-menu choice, the curriculum codes that get a detail page each, and
// the goals and response categories of the main screen group. The sheet's wx pages (course/gui)
// only show a CourseInfoPageC and hand the controls' values back to it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"
#include "platform/ui/message_ui.h"

class DFlwObjC;

// The code that marks a screen without a curriculum code of its own; it gets no detail page.
inline constexpr const char kNoCurriculumCode[] = "jp000000000000";

// The header values of a course as the basic page shows them.
struct COURSE_INFO_VALUES {
  std::string course;           // "COURSE"
  std::string time;             // "TIME"
  std::string edition;          // read as "EDITION", written as "Edition" (one key, case aside)
  std::string screen;           // "SCREEN"
  std::string organisation;     // read as "ORGANNAME", written as "ORGANName"
  std::string organisation_id;  // "ORGANID"
  std::string author;           // "AUTHOR"
  std::string created;          // "PREPARATIONDAY", shown only
  std::string renewed;          // "RENEWALDAY", shown only
  std::string control;          // "CONTROL": the control-button template
  std::string view;             // "VIEW": "0", "1" or "2"
};

// Text limits of the basic page's edits, in characters (0: none).
struct COURSE_INFO_LIMITS {
  static constexpr int kCourse = 57;
  static constexpr int kTime = 7;
  static constexpr int kEdition = 4;
  static constexpr int kOrganisation = 128;
  static constexpr int kAuthor = 128;
};

// Section "COMMON" of the course.cap at `cap`; missing keys give empty texts.
void ReadCourseInfoValues(const std::string& cap, COURSE_INFO_VALUES& values);

// One summary line as the summary shows it: a tab becomes one to four blanks up to the next
// multiple of four characters of the line built so far, a double-byte character counting two.
std::string ExpandTabs(const std::string& line);

// The summary from "outline.txt" beside `cap`: every line tab-expanded and ended by "\n"; "" when
// the file is missing or cannot be read.
std::string ReadCourseOutline(const std::string& cap);

// Writes `summary`, every carriage return removed, as the one entry of "outline.txt" in
// `course_folder` (text mode). A failed write is reported naming the file ("MID_FileAcc_cannotMake")
// and gives false.
bool WriteCourseOutline(const std::string& course_folder, const std::string& summary, platform::ui::OwnerWindow owner);

// The folder of the control-button templates: [SYSTEM] "ItemPoolSystemPath" of the settings
// without one trailing separator, then "\ctrl\"; "" when the key is empty.
std::string ControlTemplateFolder();

// The names of the template folder's subfolders, sorted as the list shows them.
StringList ListControlTemplates(const std::string& template_folder);

// The list item a template value selects: the first that begins with `value` ("標準" for an empty
// value), case aside; -1 when none does.
int FindTemplateItem(const StringList& items, const std::string& value);

// Copies every file and folder directly inside the template folder's subfolder `name` into
// `target` (created when missing), replacing files of the same names. False when anything could
// not be copied; platform::fs::LastError tells the last reason.
bool CopyControlTemplate(const std::string& template_folder, const std::string& name, const std::string& target);

// Shows that a template could not be copied into `target`, naming the folder.
void ReportTemplateCopyFailure(const std::string& target, platform::ui::OwnerWindow owner);

// Whether the record-menu choice is shown: [SYSTEM] "serverview" is "on", case aside.
bool ShowsViewChoice(const std::string& serverview);

// The curriculum codes that get a detail page, in the order of the course's code groups;
// `keep_no_code` keeps kNoCurriculumCode (the goals sheet wants every code). "" is the current
// course.
void ListCourseCodes(const std::string& cap, bool keep_no_code, StringList& codes);

// True when the renumbering list is 1, 2, ... n in order (an empty list included).
bool IsIdentityOrder(const std::vector<unsigned>& order);

// What the goals and response categories sheet edits.
struct FLOW_SHEET_DATA {
  bool read_only = false;
  std::string course_title;
  StringList codes;
  GoalList goals;
  StringList categories;
  std::vector<unsigned> goal_order;
  std::vector<unsigned> category_order;
  StringList a_labels;
  StringList b_labels;
};

// The learning-design dialogs the sheet opens, which belong to the learning-design editors. Until
// they are given, the goals button and the detail pages do nothing.
class CourseInfoDesignDialogsI {
 public:
  virtual ~CourseInfoDesignDialogsI() = default;
  // The goals and response categories sheet over `data`; true after OK, `data` then holding its
  // results.
  virtual bool RunFlowSheet(FLOW_SHEET_DATA& data) = 0;
};

// The dialogs of the whole program (not owned; null, the start, means none). Returns the old one.
CourseInfoDesignDialogsI* SetCourseInfoDesignDialogs(CourseInfoDesignDialogsI* dialogs);
CourseInfoDesignDialogsI* GetCourseInfoDesignDialogs();

// The basic page of the course information sheet. Load reads everything the page shows; the page
// then keeps it until Save writes what the author confirmed.
class CourseInfoPageC {
 public:
  // Reads the course of `cap` (the open course's course.cap when editable).
  void Load(bool read_only, const std::string& cap);

  bool read_only() const { return read_only_; }
  const std::string& cap() const { return cap_; }
  const COURSE_INFO_VALUES& values() const { return values_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The size list's choice (ChooseScreenSizeItem); returns the text its edit shows.
  std::string ChooseSize(int index, const std::function<bool(int&, int&)>& ask_other);
  const StringList& templates() const { return templates_; }
  int template_index() const { return template_index_; }
  bool shows_view() const { return shows_view_; }
  // The radio button "VIEW" selects (0, 1, 2), -1 for none.
  int view_index() const { return view_index_; }
  const std::string& summary() const { return summary_; }
  const FLOW_SHEET_DATA& flow() const { return flow_; }

  // The goals button: runs the installed sheet over the page's goals; false when there is none or
  // it was cancelled.
  bool EditGoals();

  // What the author confirmed. Texts are taken as they stand.
  struct Shown {
    COURSE_INFO_VALUES values;  // course, time, edition, organisation, organisation_id, author
    std::string screen;         // the size list's edit
    std::string control;        // the selected template, "" for none
    int view = -1;              // the selected radio button, -1 for none
    std::string summary;
  };
  // The OK in editable mode: writes the header into the open course's course.cap, copies a newly
  // chosen template into the course folder, writes the summary and the goals, then tells the main
  // window. False when the sheet must stay open: course.cap could not be written
  // ("MID_FileAcc_cannotMake" naming it, once). A template that cannot be copied and a summary that
  // cannot be written are shown and the rest goes on. "VIEW" is written only while the choice is
  // shown and one of its buttons is selected. Read-only mode writes nothing (true).
  bool Save(const Shown& shown, platform::ui::OwnerWindow owner = nullptr);

 private:
  std::shared_ptr<DFlwObjC> OpenMainFlow() const;

  bool read_only_ = true;
  std::string cap_;
  COURSE_INFO_VALUES values_;
  int width_ = 0;
  int height_ = 0;
  std::string template_folder_;
  StringList templates_;
  int template_index_ = -1;
  bool shows_view_ = false;
  int view_index_ = -1;
  std::string summary_;
  FLOW_SHEET_DATA flow_;
};
