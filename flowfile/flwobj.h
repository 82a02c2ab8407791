// A screen group's flow file ("f" + 7 digits + ".flw" in the course folder): course-object kind 1.
// It holds the screen group's header (curriculum codes, method, goals, response categories), its
// title, its repetition mode, the learning-control script that the learning player follows (which
// is at the same time the only stored form of the flowchart), the purposes of evaluation variables
// and the A/B labels. The object owns the flowchart model (lines and items) and rebuilds it from
// the script when it reads the file: a read makes the flat read model (flowfile/flowreadmodel.h),
// and the editor's model is made from that when it is first asked for.
//
// The file is CP932 text with CR LF line ends; fields are separated by TAB. The player reads the
// same file, so every row is byte-exact.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/byterecords.h"
#include "core/strutil.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowenv.h"
#include "flowfile/flowlineman.h"
#include "flowfile/flowreadmodel.h"
#include "formats/flowrows.h"
#include "flowfile/goalinfo.h"
#include "storage/fileacc.h"

// One row of the file: its fields.
using FlowRow = std::vector<std::string>;
using FlowRowList = std::vector<FlowRow>;

// A saved flow file larger than this is kept but the author is warned: the player runs it badly.
constexpr std::uint64_t kFlowFileWarnSize = 2097152;

// Repetition modes of a screen group.
enum FlowRepetition : std::uint16_t {
  kRepeatNone = 0,
  kRepeatRandom = 1,    // "random": screens in random order, optionally a number of them
  kRepeatBackPermit = 2,  // "backPermit": the learner may go back
};
// Repetition count word: bit 15 set means no count; else the low byte is the count.
constexpr std::uint16_t kRepeatNoCount = 0x8001;

// Flags of a script row as a read keeps them: a decision or condition row (its line opens with a
// TAB), and one whose line may hold a ";" (a comment field or an execute text; without the flag
// the reader of its arm looks at none of its bytes for one).
enum FlowArmRowFlag : char {
  kFlowArmRow = 1,
  kFlowArmMayHoldSemicolon = 2,
};

// Why reading a flow stopped, and where.
enum class FlowLoadStatus {
  kOk,
  kNoPath,      // no file name
  kCannotRead,  // the file is missing or cannot be read
};

struct FlowLoadResult {
  FlowLoadStatus status = FlowLoadStatus::kOk;
  bool repaired = false;   // the script had no end row; one was added
  std::size_t lines = 0;   // lines read
};

class DFlwObjC : public DFileAccC {
 public:
  DFlwObjC();
  ~DFlwObjC() override;

  int GetKind() const override { return 1; }
  // Reads the file named by the full path: false (only the modified flag cleared) when there is no
  // path or the file cannot be read. A script without an end row is repaired and the object is
  // left modified so that the repair is written back.
  bool Load() override;
  // Writes the file through a temporary file renamed over the old one; false, with the old file
  // kept and the object still modified, when that fails. A saved file larger than 2 MB brings an
  // information box (the save still counts as done).
  bool Save() override;
  // Reads a flow from text held in memory (lines ended by CR, LF or CR LF), as Load does.
  void LoadFromText(std::string_view text);
  // The text of the file for the current model (lines ended by LF; the file has CR LF), built as
  // Save builds it: header, script and label rows are rebuilt first.
  std::string BuildFileText();
  const FlowLoadResult& GetLoadResult() const { return load_result_; }

  // Deletes and recreates both managers and empties every value.
  void Reset();

  // The course services used for the script and the model edits (not owned; never null). The
  // program's own until a caller sets another.
  void SetCourseEnv(FlowCourseEnv* env);

  // The editor's model; the first call after a read makes it from the read model. Once they have
  // been handed out, a read fills the managers at once, as whoever holds them expects.
  void GetManagers(DFlowLineManC** lines, DFlowDataManC** items) const;
  DFlowLineManC& LineMan() const {
    HandOutManagers();
    return *line_man_;
  }
  DFlowDataManC& DataMan() const {
    HandOutManagers();
    return *item_man_;
  }
  // The model the last read made, for a caller that only reads: null once the editor's model has
  // been made from it (or when nothing was read), which is then the model to read.
  const FlowReadModel* ReadModel() const { return editor_model_pending_ ? &read_model_ : nullptr; }

  // ---- Values; each setter marks the object modified only when the value changes ---------------
  std::string GetTitle() const { return title_; }
  void SetTitle(std::string_view title);
  int GetMethod() const { return method_; }
  void SetMethod(int method);
  std::string GetEntryText() const { return entry_text_; }
  void SetEntryText(std::string_view text);
  std::string GetExitText() const { return exit_text_; }
  void SetExitText(std::string_view text);
  std::uint16_t GetRepetitionMode() const { return repetition_mode_; }
  std::uint16_t GetRepetitionCount() const { return repetition_count_; }
  void SetRepetition(std::uint16_t mode, std::uint16_t count);

  // Deep copies out; setting replaces both and marks modified.
  void GetGoals(GoalList& goals, StringList& categories) const;
  void SetGoals(const GoalList& goals, const StringList& categories);
  void GetVariablePurposes(DataUnitList& out) const { out = purposes_; }
  // Replaces the list and marks modified unless both lists have the same count and every pair of
  // equal names has equal purposes.
  void SetVariablePurposes(const DataUnitList& list);
  void GetCurriculumCodes(StringList& out) const { out = codes_; }
  // Replaces the codes and marks modified (the file cache calls it before every save).
  void SetCurriculumCodes(const StringList& codes);
  // 16 A and 16 B label texts.
  void GetLabelLists(StringList& a_labels, StringList& b_labels) const;
  void SetLabelLists(const StringList& a_labels, const StringList& b_labels);
  // Names of every screen, sub screen group and course jump, in item order.
  void GetReferencedNames(StringList& out) const;
  // Ids of the course jumps gathered by the last BuildScript.
  const StringList& GetCourseJumpTargets() const { return jump_targets_; }

  // ---- The script --------------------------------------------------------------------------------
  // Rebuilds the script rows (and the course-jump targets) from the model.
  void BuildScript();
  // Kind code of a row's second field ("START" 0, "END" 1, "BRANCH" 3, "B" + digit + 6 more 3,
  // else the id class; "" 7).
  static int ClassifyRowWord(std::string_view text);
  // Screens without conditions on the main line, in script order (a first arm's item is skipped).
  int CountPlainScreens() const;
  // One entry per main-line row for the line-end dialogs; returns the number added.
  int ListCallPositions(StringList& out) const;
  // The script rows as last read or built (made from the object's compact form when asked for).
  const FlowRowList& ScriptRows() const;
  const FlowRowList& HeaderRows() const { return header_rows_; }

  // ---- Editing the model as a whole -------------------------------------------------------------
  // A screen takes its page's title, a sub screen group its flow file's title, when available (by
  // item id); false when it is no such item or its title cannot be had. The flow is marked
  // modified when the title changes.
  bool RefreshTitle(std::uint32_t id);
  // The returning lines of `from` move to `to`, and every line returning to `from` returns to `to`.
  void MoveReturns(std::uint32_t from, std::uint32_t to);
  // With a line (not kNoLine): frees its members one by one from the front; without: removes the
  // item from the main line and frees it.
  void DeleteLineItems(std::uint32_t line, std::uint32_t item);
  // Deletes an arm: its line with everything on it, or (line kNoLine) the first arm of `item`.
  void DeleteArm(std::uint32_t line, std::uint32_t item);
  // Deletes the condition pointing at the line from its owner and the line (its members stay).
  // Returns the owner's kind when it is not a screen or branch, a negative value when no condition
  // points at the line, else 0.
  int DeleteArmLine(std::uint32_t line);
  // Deletes a screen, branch, sub screen group or course jump with everything hanging from it.
  // 1 when done, 0 for a missing item or another kind.
  int DeleteItem(std::uint32_t item);
  // Merges the items of `source` after the start screen (`at_start`) or before the end screen.
  int InsertFlow(bool at_start, const DFlwObjC& source);

 private:
  void ForgetScriptRows();
  // Parsing (the steps before the model is rebuilt). The script rows keep the bytes read, and the
  // lines and most fields are views of them.
  // Reads the text the script adopted (after ForgetScriptRows and Adopt); `file_bytes` as a file's.
  void ReadAdoptedText(bool file_bytes);
  void ParseLines(FlowLineScan& lines);
  void TakeHeaderValues();
  void TakeLabels();
  void RebuildPurposeLines();
  void RebuildHeaderRows();
  void RebuildLabelRows();
  // Appends the lines of the file for the current model (rows rebuilt first), ended by CR LF with
  // `crlf` (an LF inside a text as CR LF too, as a text file is written), else by LF.
  void AppendFileText(std::string& out, bool crlf);
  void ReadLines(FlowLineScan& lines);
  // Makes the read model from the script rows, with the values the rows give beside it (the entry
  // and exit texts, the branches' numbers told to the course); the editor's model waits for its
  // first use.
  void BuildReadModel();
  // Before the managers are handed out: noted, and the editor's model made from the read model
  // when a read left it to be made.
  void HandOutManagers() const {
    managers_handed_out_ = true;
    if (editor_model_pending_) MakeEditorModel();
  }
  // Fills both managers from the read model, marking nothing, and drops the read model.
  void MakeEditorModel() const;
  // What BuildReadModel carries from one branching item to the next.
  struct ModelReading;
  // Reads up to `count` condition rows of the branching item at index `x` of the read model, just
  // made at main-line position `position`, from `rows[first]`, stopping at the first row that is
  // neither a decision nor a condition row; returns the number of rows read. The arm lines are
  // appended to the read model, and each whose return is the natural continuation (its return value
  // is a main-line position) is marked at its index. The rows are split as the reader splits them:
  // a comment can only be a row's last field.
  int ReadArms(ModelReading& reading, int first, std::size_t x, long long position, int count);
  // The name of an item as a row of the script writes it.
  std::string ArmItemName(const DDSuperC& item);

  std::unique_ptr<DFlowLineManC> line_man_;
  std::unique_ptr<DFlowDataManC> item_man_;
  // The model the last read made, until the editor's model is made from it.
  mutable FlowReadModel read_model_;
  mutable bool editor_model_pending_ = false;
  // The managers have been handed out since they were made (a read then fills them at once).
  mutable bool managers_handed_out_ = false;
  std::string title_;
  int method_ = 0;
  std::string entry_text_;
  std::string exit_text_;
  GoalList goals_;
  StringList categories_;
  StringList codes_;
  DataUnitList purposes_;
  std::string saved_title_;
  FlowRowList header_rows_;
  // The script rows; ScriptRows() gives them as FlowRowList, made when first asked for.
  FlowRowTable script_;
  mutable FlowRowList script_rows_;
  mutable bool script_rows_made_ = false;
  // Per script row its FlowArmRowFlag flags (none for a main-line row).
  std::vector<char> arm_rows_;
  StringList purpose_lines_;
  std::uint16_t repetition_mode_ = kRepeatNone;
  std::uint16_t repetition_count_ = kRepeatNoCount;
  StringList jump_targets_;
  StringList a_labels_;
  StringList b_labels_;
  FlowRowList label_rows_;

  FlowCourseEnv* env_;
  FlowLoadResult load_result_;
  // The size of the file last read or written: the writer's first guess at its buffer.
  std::size_t file_size_hint_ = 0;
};
