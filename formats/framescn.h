// The learning-control file "frame.scn" as bytes: the records it holds, its reader and its
// writer. The learning player reads the file to run a screen: its curriculum code, attempts, lock,
// wait and display times, the answer columns with their answer forms and expected answers, and the
// decisions that choose the messages shown after an answer.
//
// The file is a sequence of chunks (4-byte tag, 4-byte big-endian length, payload); the program
// writes "QCAI" (the head) and "FRME" (the control settings with one CTRL block per answer column
// and a DECI block of decisions). All integers are unsigned big-endian.
//
// Three ways in: ReadScnFile reads the whole file into records and reports the first damage with
// its place; FindScnLeadingChunks only finds the two chunks whole at the start (for copying them);
// WalkScnLoosely hands the elements over one by one as far as the bytes go, for readers that show
// whatever a damaged file still holds.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/scnanswer.h"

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

// The control values of a frame record, and the record with them put in (its other fields kept).
SCN_CTRL_BRIEF ControlBriefOf(const SCN_FRAME_INFO& frame);
void SetControlBrief(SCN_FRAME_INFO& frame, const SCN_CTRL_BRIEF& brief);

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

// The content of a file as records. The click-answer column is kept apart from the list.
struct ScnContent {
  SCN_HEAD_INFO head;
  SCN_FRAME_INFO frame;
  FDScnAnssC answers;
  std::unique_ptr<FDScnAnswerC> click_answer;  // null when there is none
  std::vector<DECISION_INFO> decisions;
};

// Empties `out`, then reads the bytes into it as far as they go; the result tells whether they
// were read whole, and if not why and at which byte. What was read before a stop stays.
ScnLoadResult ReadScnFile(std::string_view bytes, ScnContent& out);

// Which elements the writer puts in.
enum class ScnWriteForm {
  // Every element, empty or not, as the screen editor saves: "PR", "PD", "MD", "PS", and "MS" and
  // "CM" on every row; the decisions only when there are some and there is a column.
  kFull,
  // Only the elements that hold something, as generated question screens are written: "PR" with
  // a text, "MD" and "PS" when not 0, "MS" only with a retry mark, "CM" only with a text, no "PD";
  // the decision block always follows the columns.
  kLean,
};

// The file's bytes for the content, chunks and blocks as the form says, the frame's fields as
// they are (the answer count included). False, `out` empty, with `problem` set to the first value
// that does not fit its field (a number or count too large, a text too long or holding a zero
// byte).
bool WriteScnFile(const ScnContent& content, ScnWriteForm form, std::string& out, ScnSaveProblem* problem = nullptr);

// The bytes of one expected answer or one decision row as the form writes them inside its block,
// without the 2-byte length in front and without checking any field.
std::string ScnExpectedItemBytes(const EXPANS_ITEM& item, ScnWriteForm form);
std::string ScnDecisionRowBytes(const DECISION_INFO& row, ScnWriteForm form);
// Appends such a row with its 2-byte length; false, nothing appended, when it is too long for it.
bool AppendScnRow(std::string& out, std::string_view row);

// Where the curriculum code lies in the file: bytes 1 to 16 of the head chunk's payload.
constexpr std::size_t kScnCodeOffset = 9;
constexpr std::size_t kScnCodeWidth = 16;

// True when the bytes begin with a whole head chunk and, right behind it, a whole frame chunk
// (tags as written, upper case); `head_end` and `frame_end` are where each ends.
bool FindScnLeadingChunks(std::string_view bytes, std::size_t& head_end, std::size_t& frame_end);

// What WalkScnLoosely hands over, in file order. Codes are the two bytes as written.
class ScnLooseVisitor {
 public:
  virtual ~ScnLooseVisitor() = default;
  // The payload of the head chunk.
  virtual void Head(std::string_view /*payload*/) {}
  // The frame chunk was found; its elements follow.
  virtual void FrameStart() {}
  // An element of the control settings and its value: one byte for "BL", "QN", "CN", "TM", two
  // for "PO", "WT", "LV", none for "BX" and "PD", the text bytes (without their length) for "PR",
  // and for a code the walk does not know, the bytes its 2-byte length covers.
  virtual void FrameElement(std::string_view /*code*/, std::string_view /*value*/) {}
  // An answer column begins; its elements follow (one byte for "SP", "MD", "PS", two for "GL",
  // the bytes of its length for others), then its expected answers, then ColumnEnd.
  virtual void ColumnStart() {}
  virtual void ColumnElement(std::string_view /*code*/, std::string_view /*value*/) {}
  // The bytes of one expected answer or one decision row, without their length.
  virtual void ExpectedItem(std::string_view /*bytes*/) {}
  virtual void ColumnEnd() {}
  virtual void DecisionRow(std::string_view /*bytes*/) {}
  // Every decision row was read.
  virtual void DecisionsEnd() {}
};

// Walks the file as far as its bytes go, trusting no length that runs past them. 0 when it ended
// at the end of the bytes, after the decisions or at an element that only begins like them; -1
// when there is no head chunk followed by a frame chunk or the bytes end inside an element. The
// elements before the stop were handed over; `stop` is the byte where the walk stopped (the end of
// the bytes when a length ran past it).
int WalkScnLoosely(std::string_view bytes, ScnLooseVisitor& visitor, std::size_t& stop);
