// The curriculum content code of a screen: "jp", the school type (1 character), the subject (3
// digits), the grade or field (2 digits) and three content levels (2 digits each); "jp000000000000"
// means no code. DlgPropScnCommonC owns one code and knows its rules: split, join and check (over
// the course lists' one implementation), the two-step choice through the guideline dialogs, and
// the codes the other screens of the same screen group already use. The code buttons of the
// learning dialogs decide through RunCodeButton what a press does. Nothing here draws a window:
// the dialogs come in through LectureDialogsI, which the window layer installs and tests script.
#pragma once

#include <string>

#include "core/strutil.h"
#include "platform/ui/message_ui.h"

// The code that means "no code".
inline constexpr const char* kEmptyContentCode = "jp000000000000";

// The two steps of choosing a code, each a modal dialog loaded from its arguments and read back
// into them only after OK (true).
class LectureDialogsI {
 public:
  virtual ~LectureDialogsI() = default;
  // Step A, the guideline selection: country, school, subject and grade (field).
  virtual bool ChooseGuideline(platform::ui::OwnerWindow parent, std::string& country, std::string& school,
                               int& subject, int& grade) = 0;
  // Step B, the contents of the chosen field: three levels, 0 for none.
  virtual bool ChooseContents(platform::ui::OwnerWindow parent, const std::string& country, const std::string& school,
                              int subject, int grade, int& content1, int& content2, int& content3) = 0;
  // The code-selection sheet in choose mode: one of `codes`, starting on `current`; true after
  // "登録" with the chosen code.
  virtual bool PickCode(platform::ui::OwnerWindow parent, const std::string& caption, const std::string& current,
                        const StringList& codes, std::string& chosen) = 0;
  // The detail dialog of a valid code (view, delete, change); true after "確認" with its code.
  virtual bool ShowCodeDetail(platform::ui::OwnerWindow parent, std::string& code) = 0;
};

// The program's dialogs (not owned; null removes them); returns the ones before. Without any,
// every choice counts as cancelled.
LectureDialogsI* SetLectureDialogs(LectureDialogsI* dialogs);
LectureDialogsI* GetLectureDialogs();

class DlgPropScnCommonC {
 public:
  DlgPropScnCommonC() = default;
  virtual ~DlgPropScnCommonC() = default;

  const std::string& GetCode() const { return code_; }
  void SetCode(const std::string& code) { code_ = code; }

  // The parts as texts (see SplitCodeText in course/courselists.h): the country is always "jp".
  static void SplitCodeText(const std::string& code, std::string& country, std::string& school, std::string& subject,
                            std::string& grade, std::string& content1, std::string& content2, std::string& content3);
  // The parts as numbers; true when the grade is above 0.
  static bool SplitCode(const std::string& code, std::string& country, std::string& school, int& subject, int& grade,
                        int& content1, int& content2, int& content3);
  // True for a code that names a grade or field.
  static bool CheckCode(const std::string& code);
  // The code of the parts: a country other than "jp" (case aside) becomes "jp", the school is cut
  // to its first character ("1" when empty). "" when a value does not fit its field (a subject
  // outside 0..999, a grade or content outside 0..99): no code is ever longer than the layout.
  static std::string JoinCode(const std::string& country, const std::string& school, int subject, int grade,
                              int content1, int content2, int content3);

  // Lets the author choose a code through `dialogs` (null: the installed ones): the guideline
  // selection, then the contents when the chosen field has any (cancel there goes back to the
  // selection). True when a code was chosen: it is stored into `code` and the editor settings
  // [CODE] SCHOOL, SUBJECT and GRADE remember the choice. False on cancel, and when the choice
  // does not fit a code; `code` is then unchanged.
  static bool EditCode(platform::ui::OwnerWindow parent, std::string& code, LectureDialogsI* dialogs = nullptr);

  // The code in the header of the screen's learning-control file; "" when there is none.
  static std::string ReadScreenCode(const std::string& screen_id);
  // The distinct valid-or-not non-empty codes of the screens of screen group `flow_id` but
  // `skip_id`, in item order, without the empty code; none when the screen group cannot be read.
  static void CollectCodes(const std::string& flow_id, const std::string& skip_id, StringList& list);
  // The codes offered when the author presses a code button: the own code, replaced by the codes
  // of the other screens of the screen group the main window names for `screen_id`.
  void OnCodeButton(const std::string& screen_id, StringList& list) const;

 private:
  std::string code_ = kEmptyContentCode;
};

// What a press of a code button does ("指導要領", or the code display with an invalid code): the
// codes the screen may inherit, then, when there are any, the question "目標コードを継承しますか？";
// No or no codes lets the author choose with EditCode; Yes takes the only code, or the one picked
// in the selection sheet captioned "ｺｰﾄﾞ選択 - " and `name`. True when `common`'s code changed.
bool RunCodeButton(DlgPropScnCommonC& common, const std::string& screen_id, const std::string& name,
                   platform::ui::OwnerWindow parent, LectureDialogsI* dialogs = nullptr);

// A press of the code display: a valid code opens its detail dialog and takes its code after
// "確認"; an invalid one acts as RunCodeButton. True when the code changed.
bool RunCodeDisplayButton(DlgPropScnCommonC& common, const std::string& screen_id, const std::string& name,
                          platform::ui::OwnerWindow parent, LectureDialogsI* dialogs = nullptr);
