// What the question-set wizard's dialog "MIRN" decides, without a window: the states of its
// controls and how each click changes them, the caption after a template folder was chosen, the
// help text, the input checks and the OK sequence that turns the author's options into a
// generation run and shows the retry variables afterwards. The dialog's window (wizard/gui) loads
// its controls from MirnWizardControls, hands every click here and reads the states back.
// Also here: the hook through which the program's callers reach that window.
#pragma once

#include <string>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"
#include "platform/ui/message_ui.h"
#include "wizard/mirnwizardstate.h"

class FFileManagerC;
class MirnRandomSource;

// What the callers give the wizard: the template paths (each twice: the ones a run starts from
// and the ones it uses), the template folder with a trailing "\", the target screen group's flow
// file path without extension, and the target's own goals, categories and learner labels.
struct MirnWizardRequest {
  std::string default_goal_template;
  std::string default_question_template;
  std::string goal_template;
  std::string question_template;
  std::string template_folder;
  std::string screen_group_path;
  GoalList goals;
  StringList categories;
  StringList goal_labels;
  StringList category_labels;
};

// The values and enable states of the dialog's controls (ids in MirnWizardForm).
struct MirnWizardControls {
  bool title_screens = false;            // 1606
  bool evaluation_screens = false;       // 1607
  bool retry = false;                    // 1608
  bool all_questions = false;            // 1743
  bool wrong_questions_only = false;     // 1744
  bool no_retry_after_correction = false;  // 2044
  bool screen_name_from_question = false;  // 2045
  std::string screen_name_length;        // 2046 (CP932)
  bool judge_by_number = false;          // 2003
  bool all_enabled = true;               // 1743
  bool wrong_enabled = true;             // 1744
  bool no_retry_enabled = true;          // 2044
  bool edit_enabled = true;              // 2049
  std::string caption;                   // the dialog's caption (CP932)
  std::string goal_path;                 // hidden 1730
  std::string question_path;             // hidden 1731
  std::string screen_path;               // hidden 1732: the template folder + "text.html"
};

// What the form asks of its window.
class MirnWizardHostI {
 public:
  virtual ~MirnWizardHostI() = default;
  // The folder chooser for "参照...": a folder or "" for cancel.
  virtual std::string ChooseTemplateFolder(const std::string& title, const std::string& start_folder) = 0;
  // The template editor, modal over the dialog.
  virtual void RunTemplateEditor() = 0;
  // Brings the dialog to the foreground after the folder chooser.
  virtual void BringToFront() {}
};

class MirnWizardForm {
 public:
  // Control ids of the dialog.
  enum : int {
    kIdOk = 1,
    kIdCancel = 2,
    kIdTitle = 1606,
    kIdEvaluation = 1607,
    kIdRetry = 1608,
    kIdGoalPath = 1730,
    kIdQuestionPath = 1731,
    kIdScreenPath = 1732,
    kIdAll = 1743,
    kIdWrong = 1744,
    kIdByNumber = 2003,
    kIdNoRetryAfterCorrection = 2044,
    kIdNameFromQuestion = 2045,
    kIdNameLength = 2046,
    kIdHelp = 2048,
    kIdEdit = 2049,
    kIdBrowse = 2057,
  };

  // The host is not owned and outlives the form; boxes are shown over `owner`.
  explicit MirnWizardForm(MirnWizardHostI& host, platform::ui::OwnerWindow owner = nullptr);

  // Copies the caller's values; the screen group path is split into the course folder and the
  // flow file name when a run starts.
  void SetData(const MirnWizardRequest& request);
  const MirnWizardRequest& Data() const { return data_; }
  // The controls as the dialog opens.
  void Initialize();

  MirnWizardControls& Controls() { return controls_; }
  const MirnWizardControls& Controls() const { return controls_; }

  // The clicks.
  void OnAllQuestions();
  void OnWrongQuestions();
  // 1608 after the author toggled it (its new value is in Controls()).
  void OnRetryChanged();
  void OnHelp();
  void OnEdit();
  void OnBrowse();

  // The input checks of OK, in order; the first failure is shown and false returned.
  bool CheckInputs();
  // The whole OK: checks, options, [System] MirnType "0", the generation, the retry variables
  // message. True when the dialog is to end with OK; false leaves it open (after the messages).
  // `cache` is the file cache whose flow object of the target is read again (null: the program's).
  bool OnOk(MirnRandomSource& random, FFileManagerC* cache = nullptr);
  // The state the last OK ran with (after the generators changed it).
  const MirnWizardState& LastRun() const { return last_run_; }

  // The help text with the template folder (as the author reads it).
  static std::string HelpText(const std::string& template_folder);
  // The message about the variables the retry control uses.
  static std::string VariablesMessage(bool wrong_questions_only, const std::string& mirn_type);
  // The caption for a chosen template folder (with a trailing "\") against the default folder:
  // "MIRN" for the default one (case aside), else "MIRN（" + its last folder name, or its drive
  // for a drive root, + "）".
  static std::string CaptionForFolder(const std::string& folder, const std::string& default_folder);
  // The number in 2046: its leading digits, 0 without any.
  static int LeadingNumber(const std::string& text);

 private:
  void RefreshPaths();
  void ReadOptions(MirnWizardState& state) const;

  MirnWizardHostI& host_;
  platform::ui::OwnerWindow owner_;
  MirnWizardRequest data_;
  MirnWizardControls controls_;
  MirnWizardState last_run_;
};

// The window that runs the wizard for a request: the GUI installs it at start-up. True when the
// wizard ended with OK (the screen group was generated).
using MirnWizardWindowFn = bool (*)(platform::ui::OwnerWindow owner, const MirnWizardRequest& request);
// Installs the window (null removes it) and returns the one before.
MirnWizardWindowFn SetMirnWizardWindow(MirnWizardWindowFn window);
bool HasMirnWizardWindow();
// Runs the installed window; false (nothing shown) without one.
bool RunMirnWizardWindow(platform::ui::OwnerWindow owner, const MirnWizardRequest& request);
