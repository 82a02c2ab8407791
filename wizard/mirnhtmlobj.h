// The page writer of the question-set generators: one object serves a whole generation run and
// writes the "text.html" pages of the screens the run makes. Start and end screens come from fixed
// markup; a question screen is a copy of a screen template whose marked elements (attribute
// "tolvexmirn") are filled with the question's texts and choices, whose referenced files are
// copied into the course, and whose answer form is recorded in the question's learning-control
// record. The closing screens (goal and category evaluation, retry) come from fixed templates and
// learning-control files of the program folder. Every page is built in memory and saved whole, so
// a failure never leaves half a page.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/fontinfo.h"
#include "core/strutil.h"
#include "wizard/makeframe.h"
#include "wizard/mirnscnobj.h"

class LabelWrapperI;

// The course texts shown on the start and end screens.
struct MirnCourseTexts {
  std::string school_kind;
  std::string school_year;
  std::string course_name;
  std::string author;
  std::string organisation;
};

// The course texts out of the wizard's twelve header values (content code, version, organisation
// "組織", grade "学年", subject, course name "教材名", author "作成者", organ name "機関名", ...):
// school kind, school year, course name, author and organisation are values 2, 3, 5, 6 and 7.
// Missing values are empty.
MirnCourseTexts MirnCourseTextsFromHeader(const StringList& header_values);

// One option value of a true/false or survey element: where it stands in the text.
struct MirnOptionValue {
  std::size_t pos = 0;
  std::size_t length = 0;
};

// Which of the two evaluation screens a page is.
enum class MirnEvaluationKind { kGoal, kCategory };

class MirnHtmlObjC {
 public:
  MirnHtmlObjC();
  virtual ~MirnHtmlObjC();
  MirnHtmlObjC(const MirnHtmlObjC&) = delete;
  MirnHtmlObjC& operator=(const MirnHtmlObjC&) = delete;

  // Writes the start screen course_folder + "t%07d" + "\text.html" (the course folder ends with
  // "\"). False when the folder cannot be made ("MID_MirnDlg_MkdirError_title" is shown) or the
  // page cannot be saved.
  bool WriteTitlePage(const std::string& course_folder, int question_count, int screen_number,
                      const MirnCourseTexts& texts);
  // Writes the end screen "e%07d" the same way.
  bool WriteEndingPage(const std::string& course_folder, int screen_number, const MirnCourseTexts& texts);

  // Writes screen_folder + "\text.html" from the template page and records the answer mode, the
  // answer kind and the expected answers of true/false and survey elements in `frame`'s record.
  // The maps are the wizard's category and goal maps (entries 1-16). False, with no page written,
  // when the template cannot be read, a referenced file lies outside its folder (a message names
  // it), cannot be copied or its folder made (messages shown), or the page cannot be saved.
  bool WriteQuestionPage(const std::string& template_path, const std::string& screen_folder,
                         const std::string& question_text, const std::string& screen_name,
                         const StringList& choices, CMakeFrame& frame, const MirnSlotMap& category_map,
                         int judge_by_number, int template_kind, const MirnSlotMap& goal_map,
                         int sub_group_count, const std::string& screen_title, const StringList& category_texts);

  // The two closing evaluation screens. `screen_folder` ends with "\"; entry k of `learner_texts`
  // is the learner's text of goal (category) k + 1, empty for one the screen group does not use
  // (missing entries count as empty). The template is "評価目標画面.html" ("評価応答画面.html") of
  // the template folder ([SYSTEM] DefaultMirnDir), else of the program folder; its rows are
  // filled or removed line by line, its referenced files copied into the course as a screen
  // template's are, and the page saved whole. The learning-control file is the program folder's
  // "frame.scn"; in the retry pass it gets the entry action that unpacks the retried counters.
  // `program_folder` "" is the running program's folder; program-folder files are taken from the
  // per-user overlay first. False, after a message naming the file, when the template cannot be
  // read, the page cannot be saved, a file cannot be copied, or the copied control file does not
  // load or save; the run stops there.
  bool WriteGoalEvaluationPage(const std::string& screen_folder, const StringList& learner_texts, bool retry_pass,
                               const std::string& program_folder = "");
  bool WriteCategoryEvaluationPage(const std::string& screen_folder, const StringList& learner_texts,
                                   bool retry_pass, const std::string& program_folder = "");
  // The retry screen: the program folder's "mirnrty.html" and "mirnrty.scn" copied as the page and
  // the learning-control file. Mode 0 leaves the copies; mode 1 (the target screen group of a run
  // with try count) gives the click answer of response category 'Z' the action that keeps SCR
  // and ALP, mode 2 (its retry screen group) the one that clears them. False, after a message,
  // when a copy fails or the copied control file does not load or save.
  static bool WriteRetryPage(const std::string& screen_folder, int mode, const std::string& program_folder = "");

  // The number markers written so far in this run.
  int GetQuestionCounter() const { return question_counter_; }
  // The wrapper that breaks choice labels into lines (not owned; null: the one the program
  // installed, see core/labelwrap.h).
  void SetLabelWrapper(const LabelWrapperI* wrapper) { wrapper_ = wrapper; }

  // ---- The steps, open for tests ----------------------------------------------------------------

  // Finds the marker attribute of a tag. `element` gets the lower-case name after "<" (up to a
  // blank or ">"), `value` the marker's value as written (quotes and a blank before it left
  // out). False when the tag has no "tolvexmirn" followed by "=".
  static bool ParseMarker(std::string_view tag, std::string& element, std::string& value);

  // Fills a marker format: the first "%s" or "%m" (`number`: "%d" or "%m") takes `value`, "%%"
  // gives "%", any other "%" stays; an empty format is "%s" ("%d"), one without "%" gets " %s"
  // (" %d") appended. When "%m" took the value the whole result is turned full-width.
  static std::string FillMarkerFormat(const std::string& format, const std::string& value, bool number);

  // The page title from a screen name: escaped, then cut to 56 bytes without splitting a
  // double-byte character (kept whole when it starts at byte 56) or an entity of the escaping.
  static std::string MakePageTitle(const std::string& screen_name);

  // Name and value pairs of a tag's attributes, names lower-cased, quoted values whole without
  // their quotes; attributes without "=" are left out. Both lists are emptied first.
  static void SplitTagAttributes(std::string_view tag, StringList& names, StringList& values);

  // The option values of the elements in `content` that start as its first element does (its text
  // up to the first blank) and carry "value=" or "clickanswer('"; positions are into `content`.
  static std::vector<MirnOptionValue> FindOptionValues(std::string_view content);
  static int CountOptionValues(std::string_view content) {
    return static_cast<int>(FindOptionValues(content).size());
  }

  // Rewrites every relative "src" value of the tags in text[0, length) (0: all of it) to
  // "../common/" + its file name, the player's own files and URLs aside. False, `output` holding
  // the text unchanged, when a quoted src value runs past the end of its tag.
  static bool RewriteSourcePaths(std::string& output, std::string_view text, std::size_t length = 0);

  // Copies the files that the "src" attributes of the tag name from the template folder into the
  // course (the folder above the screen folder): into its "common" folder, or relative to the
  // screen folder when `common` is false or the file is an "m_11_*.js" script. The number of
  // attribute strings found; -1 when a target folder cannot be made
  // ("MID_MirnDlg_MkdirError_project"), -2 when a reference leaves the template folder or the
  // course (a warning box names it), -3 when a copy fails (CopyFileSafe's box).
  static int CopyReferencedFiles(const std::string& template_folder, std::string_view tag,
                                 const std::string& screen_folder, bool common);

  // Gives the page copied to `path` the reference to the player's script library when the copy
  // has none (a page without it is shown but never judged). False when the page cannot be read or
  // written again.
  static bool GivePlayerScript(const std::string& path);

  // 1 when the file names the player class "lanqor.corvix.LearningControl.class", 0 when it does
  // not, -1 when it cannot be read.
  static int PageRefersToPlayerClass(const std::string& path);

  // Fills or clears the rows of one evaluation template line, rows 1 to 16 in turn (see
  // WriteGoalEvaluationPage); in the retry pass the value script lines and element ids name
  // U(i + 16). The unit "点" ("回") follows each kept value element.
  static void FillEvaluationLine(std::string& line, MirnEvaluationKind kind, const StringList& learner_texts,
                                 bool retry_pass);
  // The retry pass's entry action of an evaluation screen: "" when no learner text is set.
  static std::string EvaluationEntryAction(MirnEvaluationKind kind, const StringList& learner_texts);

  // Reads the expected answers of a true/false element from the text that follows its tag.
  // `format` is the lower-case marker value after "torf"; `element` the marked element's name.
  static void ReadTrueFalseOptions(std::string_view text, const std::string& format, const std::string& element,
                                   MirnScnObjC& record, const MirnSlotMap& category_map,
                                   const StringList& category_texts);
  // Reads the options of a survey element from text[from, ...) and, when judging by number,
  // replaces their values in `text` by the option numbers. Returns how many bytes the text lost
  // (negative when it grew).
  long ReadSurveyOptions(std::string& text, std::size_t from, const std::string& format, const std::string& element,
                         MirnScnObjC& record, const MirnSlotMap& category_map, const MirnSlotMap& goal_map,
                         int judge_by_number, int sub_group_count) const;

 private:
  struct Walk;

  bool WriteTag(Walk& walk, std::size_t tag_start, std::size_t tag_end);
  void ReadDivStyle(const std::string& tag, const std::string& lower);
  // A choice's label as the page shows it: the wrapper's lines joined by the break of a label.
  std::string WrapLabel(const std::string& choice) const;
  std::string ChoiceLines(const std::string& format, const std::string& marked_tag, const StringList& choices,
                          int judge_by_number, MirnScnObjC& record) const;
  bool WriteFixedPage(const std::string& folder, const std::string& page);
  static bool WriteEvaluationPage(MirnEvaluationKind kind, const std::string& screen_folder,
                                  const StringList& learner_texts, bool retry_pass, const std::string& program_folder);

  int question_counter_ = 0;
  FONT_INFO wrap_font_;
  int wrap_width_ = 0;
  const LabelWrapperI* wrapper_ = nullptr;
};
