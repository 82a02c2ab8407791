// The course-jump dialog "他の教材へジャンプ": the target course (chosen with the course chooser,
// copied beside the current course when it lies elsewhere) and which evaluation variables the
// learner's results carry into it, everything or entries built from the variable lists. It writes
// nothing into the course itself (a course it copied stays): the course tree stores what it gives
// back after OK. The rules are learning/jumpcourse.h and learning/jumpcoursechoice.h.
#pragma once

#include <string>

#include <wx/dialog.h>

class DlgPropJumpCourseWxC : public wxDialog {
 public:
  enum {
    ID_CHOOSE = 2021,
    ID_TITLE = 2022,
    ID_ALL = 2023,
    ID_PARTIAL = 2024,
    ID_PARTIAL_BOX = 2014,
    ID_TILDE = 2015,
    ID_ARROW = 2016,
    ID_GOALS = 2025,  // to 2030: the families in the order of JumpFamily
    ID_SOURCE = 2031,
    ID_RANGE_END = 2032,
    ID_TARGET = 2033,
    ID_ADD = 2034,
    ID_TEXT = 2035,
  };

  // `target`: the name of the target course's folder beside the current course; `inherit`: the
  // inheritance text.
  DlgPropJumpCourseWxC(wxWindow* parent, const std::string& target, const std::string& inherit);

  // After OK: the target folder name and the inheritance text as stored.
  const std::string& Target() const { return target_; }
  const std::string& Inherit() const { return inherit_; }

 private:
  bool Partial();
  int Family();
  void UpdateControls();
  void FillSourceList();
  void FillRangeEnd();
  void OnAdd();
  void OnChooseCourse();
  void OnOk();

  std::string target_;
  std::string inherit_;
};
