// A screen's learning-control file "frame.scn", which the learning player reads to run the screen:
// its curriculum code, attempts, lock, wait and display times, the answer columns with their
// answer forms and expected answers, and the decisions that choose the messages shown after an
// answer. Course-object kind 2. The object holds the content as records, parses the file on Load
// and rebuilds it whole on Save.
//
// The file is a sequence of chunks (4-byte tag, 4-byte big-endian length, payload); the program
// writes "QCAI" (the head) and "FRME" (the control settings with one CTRL block per answer column
// and a DECI block of decisions). All integers are unsigned big-endian.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "formats/scnanswer.h"
#include "storage/fileacc.h"

// The head of the file (chunk QCAI).
struct SCN_HEAD_INFO {
  int kind = 0;        // one byte
  std::string code;    // curriculum code, at most 16 bytes in the file
  int low_value = 0;   // 0..15, the low four bits of the packed byte
  int high_value = 0;  // 0..15, the high four bits
  int value3 = 0;      // one byte
  int value4 = 0;      // one byte
  char status = '4';   // set by the screen document ('0', '1', '2'; new screens '1')

  friend bool operator==(const SCN_HEAD_INFO&, const SCN_HEAD_INFO&) = default;
};

// The control settings (chunk FRME), with the code that stores each.
struct SCN_FRAME_INFO {
  int head_value = 0;      // first 2 bytes
  int answer_count = 0;    // "QN": answer columns, the click-answer column included
  int resume_allowed = 1;  // "BX" is written when 0
  char attribute = ' ';    // "BL"
  int attempts = 1;        // "CN"
  int lock_time = 0;       // "PO", 2 bytes
  int wait_time = 0;       // "WT", 2 bytes
  int display_time = 0;    // "TM", 1 byte
  std::string free_text;   // "PR"
  int level1 = 0;          // "LV", first byte
  int level2 = 0;          // "LV", second byte
  int pd_flag = 0;         // 1 once a file holding "PD" was read

  friend bool operator==(const SCN_FRAME_INFO&, const SCN_FRAME_INFO&) = default;
};

// The part of the control settings that the learning-control dialogs edit.
struct SCN_CTRL_BRIEF {
  int resume_allowed = 1;
  char attribute = ' ';
  int attempts = 1;
  int lock_time = 0;
  int wait_time = 0;
  int display_time = 0;
  std::string free_text;
};

// One row of the decisions: under which condition which messages are shown.
struct DECISION_INFO {
  std::string condition;
  int message_before_retry = 0;  // "MS", a message number of one byte
  int final_message = 0;         // "ME", a message number of one byte
  int retry_mark = 0;            // "SY" is written when not 0
  std::string note;              // not stored
  std::string comment;           // "CM"

  friend bool operator==(const DECISION_INFO&, const DECISION_INFO&) = default;
};

// One chunk of the file.
struct SCN_CHUNK {
  std::string tag;  // 4 characters
  std::string payload;
};

// Answer form kind (0 radio buttons .. 10 Java applet) to the code stored under "MD", and back.
// Kinds outside 1..10 give 1; codes outside 2..11 give 0.
int AnswerKindToFileCode(int kind);
int FileCodeToAnswerKind(int code);

// The answer form kind of a click answer; its column is kept apart from the list.
constexpr int kClickAnswerKind = 7;
// The reader takes at most this many answer columns into the list.
constexpr int kMaxListedAnswerColumns = 97;

// Why a file was refused, and at which byte of it.
enum class ScnLoadStatus {
  kOk,
  kNoPath,        // no id or path was given
  kCannotRead,    // missing, or cannot be read
  kEmpty,         // an empty file
  kTruncated,     // a chunk, block, element or text runs past the end of what holds it
  kUnknownCode,   // an element the reader does not know: the rest cannot be read
  kMissingChunk,  // no "QCAI" or no "FRME" chunk: not a learning-control file
};

struct ScnLoadResult {
  ScnLoadStatus status = ScnLoadStatus::kOk;
  std::size_t offset = 0;  // the byte where the reading stopped
};

// A value that the file cannot hold, found while building it.
struct ScnSaveProblem {
  std::string what;     // the value, in words (CP932)
  long long value = 0;  // what it is (for a bad character: its byte position in the text)
  long long limit = 0;  // the largest value the file can hold; -1 for a character it cannot hold
};

class DScnObjC : public DFileAccC {
 public:
  DScnObjC();
  ~DScnObjC() override;

  int GetKind() const override { return kFileKindControl; }
  // Reads the file named by the full path. True only when it was read whole; a missing, empty,
  // cut-off or damaged file gives false, the previous content staying and GetLoadResult telling
  // why and where. Clears the modified flag on success.
  bool Load() override;
  // Rebuilds the file from the records and writes it through a temporary file, so the old file
  // stays whole on failure. A value the file cannot hold (a message number or count too large for
  // its field, a text too long or holding a zero byte) is refused with a message and nothing is
  // written. A failed write shows "MID_FileAcc_cannotMake". On failure the modified flag stays set;
  // on success it is cleared, and a file larger than the player's limit gets a warning.
  bool Save() override;

  // Resets every field, then reads the file's bytes as far as they go; the result tells whether
  // they were read whole. What was read before a stop stays.
  ScnLoadResult ParseBytes(std::string_view bytes);
  // The file's bytes for the current records; false (out empty) with `problem` set when a value
  // does not fit its field.
  bool BuildBytes(std::string& out, ScnSaveProblem* problem = nullptr) const;
  const ScnLoadResult& GetLoadResult() const { return load_result_; }

  void GetHeadInfo(SCN_HEAD_INFO& out) const { out = head_; }
  void SetHeadInfo(const SCN_HEAD_INFO& head);
  void GetFrameInfo(SCN_FRAME_INFO& out) const { out = frame_; }
  void SetFrameInfo(const SCN_FRAME_INFO& frame);

  // True when there is an answer column (in the list, or the click-answer column).
  bool HasAnswers() const;
  // Copies of the answer columns into `list` (its old entries deleted) and of the click-answer
  // column (null when there is none).
  void GetAnswers(FDScnAnssC& list, std::unique_ptr<FDScnAnswerC>& click) const;
  // Takes copies of the columns and of the click-answer column (null deletes it); nothing for a
  // null list. The answer count is recomputed; with no column left the attempts become 1, the
  // display time 0 and the decisions are emptied.
  void SetAnswers(const FDScnAnssC* list, const FDScnAnswerC* click);
  void GetControlList(std::vector<DECISION_INFO>& out) const { out = decisions_; }
  void SetControlList(const std::vector<DECISION_INFO>& list);

  // ---- Ranges of the answer list (the click-answer column and the answer count stay) -----------

  // FDScnAnssC::MoveGroup; marks the object modified when it moved something.
  void MoveAnswerGroup(int from, int to, const std::vector<int>& group_sizes);
  // Empties `out` and fills it with copies of columns start..start+count-1, both clamped to the
  // list; nothing for a null output.
  void CopyAnswers(int start, int count, FDScnAnssC* out) const;
  // Removes up to `count` columns from `start` when 0 <= start < columns and count >= 0.
  void DeleteAnswers(int start, int count);
  // Inserts copies of the given columns at `position` (at most the end); nothing for a negative
  // position or a null list.
  void InsertAnswers(int position, const FDScnAnssC* list);
  // The texts the learning control refers to: the free text, each decision's condition and
  // comment when not empty, and both texts of every expected answer of the list's columns.
  void ListReferencedNames(StringList& out) const;
  // Replaces every occurrence in those texts; true when anything changed. False for a missing
  // search text or replacement. Does not mark the object modified.
  bool ReplaceText(const std::string* search, bool case_sensitive, const std::string* replacement);

 private:
  void ResetContent();

  SCN_HEAD_INFO head_;
  SCN_FRAME_INFO frame_;
  std::unique_ptr<FDScnAnssC> answers_;
  std::unique_ptr<FDScnAnswerC> click_answer_;
  std::vector<DECISION_INFO> decisions_;
  ScnLoadResult load_result_;

  friend class ScnReader;
};
