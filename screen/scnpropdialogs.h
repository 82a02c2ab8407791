// The dialogs and the outside answer that the editing of a screen's properties needs: the
// learning-control dialog of a screen without answers, the answer-format sheet of a screen with
// answers, and whether the screen's flow item branches. The dialogs are interfaces that the window
// layer fills in and installs a maker of (without one every dialog counts as cancelled; tests
// install scripted fakes); the branch question is answered by the flow library through
// ScreenBranchCheckI (core/screenbranchcheck.h), which the program's start-up installs, so that
// screens never read flow files.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/screenbranchcheck.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/ui/message_ui.h"

class DScnFrameC;
class VScreenC;
struct FIND_SETTINGS;

// What the learning-control dialog shows and gives back.
struct SCN_EXPLAIN_DATA {
  std::string title;
  std::string screenId;
  int resumeForbidden = 0;  // "再開禁止"
  int callTeacher = 0;      // "先生をよびなさい"
  char attribute = ' ';
  int blockTime = 0;
  int waitTime = 0;
  std::string freeText;
  BACKGROUND_INFO background;
  MEDIA_PLAY_INFO sound;
  std::string code;  // the curriculum code ("jp000000000000" when unset)
};

// The learning-control dialog of a screen: title, learning-control settings, background and
// background sound.
class DlgPropScnExplainC {
 public:
  virtual ~DlgPropScnExplainC() = default;
  virtual void SetData(const SCN_EXPLAIN_DATA& data) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual void GetData(SCN_EXPLAIN_DATA& data) const = 0;
};

// A caller's decision record that the answer-format sheet is preset with and sets the value of.
struct ANSFORM_DECISION {
  std::string text1;
  std::string text2;
  int value = 0;
  char marks[4] = {' ', ' ', ' ', ' '};
};

// The answer-format property sheet of a screen with answers.
class DlgAnsformC {
 public:
  virtual ~DlgAnsformC() = default;
  // The caption, the screen's frames, its id, the screen view (may be null), the first answer
  // index, the caller's answer-sheet value and whether the screen's flow item branches.
  virtual void SetData(const std::string& caption, const std::vector<DScnFrameC*>& frames, const std::string& screen_id,
                       VScreenC* view, int first_answer, int sheet_value, bool branch) = 0;
  virtual void SetDecision(const ANSFORM_DECISION& decision) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The decision value after OK (0 or 1).
  virtual int GetDecisionValue() const = 0;
  // 1 when the screen group's branch conditions are to be edited next.
  virtual int GetResultValue() const = 0;
  // A course-wide search goes on in this screen: the sheet opens with its settings and searches
  // at once. After OK, true when the author asked to search the next screen.
  virtual void SetCourseSearch(const FIND_SETTINGS& settings) { (void)settings; }
  virtual bool GoOnWithNextScreen() const { return false; }
};

class ScreenPropertyDialogsI {
 public:
  virtual ~ScreenPropertyDialogsI() = default;
  virtual std::unique_ptr<DlgPropScnExplainC> MakeExplainDialog() = 0;
  virtual std::unique_ptr<DlgAnsformC> MakeAnsformSheet() = 0;
};

// Installs the maker (not owned; null removes it) and returns the one before.
ScreenPropertyDialogsI* SetScreenPropertyDialogs(ScreenPropertyDialogsI* dialogs);
ScreenPropertyDialogsI* GetScreenPropertyDialogs();
