// Choosing the target course of a course jump: the course chooser opens at the folder that holds
// the current course and comes back wherever the author opened a folder that is no course; an
// older course is offered for conversion first. A course beside the current one is taken as it is;
// one chosen elsewhere is copied beside it after a question, with the main window's progress, and
// a copy that fails takes its partial folder away again. Messages go through the message-box
// interface; the chooser, the course check and the copy are given, so that tests script them.
#pragma once

#include <functional>
#include <string>

#include "core/pathutil.h"
#include "platform/ui/message_ui.h"

// The course chooser "教材の選択": opens at `start_folder` (no trailing separator); true with the
// folder opened (which need not be a course), false when cancelled.
class JumpCourseChooserI {
 public:
  virtual ~JumpCourseChooserI() = default;
  virtual bool ChooseCourse(const std::string& start_folder, std::string& chosen) = 0;
};

// The course chosen: its title ([COMMON] COURSE) and its folder's name beside the current course.
struct JUMP_COURSE_TARGET {
  std::string title;
  std::string folderName;
};

class JumpCourseChoiceC {
 public:
  // Decides whether the course of a course.cap may be used: 7 (IDNO) when not.
  using CheckCourseFn = std::function<int(const std::string& cap_path)>;
  // Copies the entries of `source_pattern` into `target_folder`, stepping `step` once per entry;
  // false when something could not be copied (described in `report`).
  using CopyTreeFn = std::function<bool(const std::string& source_pattern, const std::string& target_folder,
                                        const ProgressStepFn& step, TreeCopyReport& report)>;

  // `chooser` is not owned and outlives the object; the course check is CheckOldCourseFormat and the
  // copy CopyFolderTree until others are set.
  explicit JumpCourseChoiceC(JumpCourseChooserI& chooser, platform::ui::OwnerWindow owner = nullptr);
  void SetCheckCourse(CheckCourseFn check) { check_ = std::move(check); }
  void SetCopyTree(CopyTreeFn copy) { copy_ = std::move(copy); }
  // Called with true before the copy and false after it (the wait cursor); none until set.
  void SetBusyCursor(std::function<void(bool on)> busy) { busy_ = std::move(busy); }

  // Runs the choice for the course in `course_folder` (titled `course_title`). True with the
  // target when a course beside the current one was chosen, or copied there; false, changing
  // nothing, when the author cancels, declines the copy, or the course is refused: a folder name
  // that already exists beside the current course, a name holding ":" (the course file could not
  // keep it), a course that holds the current one (its copy would have to copy itself), or a copy
  // that failed.
  bool Run(const std::string& course_folder, const std::string& course_title, JUMP_COURSE_TARGET& target);

 private:
  int Show(const std::string& text, std::uint32_t style);

  JumpCourseChooserI& chooser_;
  platform::ui::OwnerWindow owner_;
  CheckCourseFn check_;
  CopyTreeFn copy_;
  std::function<void(bool on)> busy_;
};

// The folder that holds a course folder, with its trailing "\"; the folder course jumps lead into.
std::string JumpHomeFolder(const std::string& course_folder);
// [COMMON] COURSE of the course in `folder`; "" when it has no course.cap or no title.
std::string CourseTitleIn(const std::string& folder);
