// The learning-control record of one generated question screen and the writer of its
// "frame.scn". The question-row reader, the page writer and the generator fill the record; then
// WriteFile turns it into the file's records (one answer column, its expected answers and the
// decision rows), has the file's codec build the bytes in its lean form and saves them atomically. While building the decision
// rows the record gathers the screen's messages, which the generator writes as "kr.msg".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "formats/framescn.h"
#include "wizard/mirnitem.h"
#include "wizard/mirnrandom.h"

// The 28 message lists built once per generation (0 correct, 1 correct at a later try, 2-10
// categories 1-9, 11 time-out, 12 no category, 13 final, 14 course's last correct, 15 course's
// last wrong or the survey's last, 16 unanswered, 17 too few, 18 too many selections, 19-25
// categories 10-16, 26 choice messages, 27 this question's final message).
using MirnMessageSlots = std::vector<StringList>;
constexpr int kMirnMessageSlotCount = 28;

// Entry s (1-16): the template's category (or goal) placed in slot s of the target screen group;
// entry 0 is not used.
using MirnSlotMap = std::array<std::uint8_t, 17>;

// One of the 35 expected-answer lists of the record.
struct MirnAnswerSlot {
  std::string action;          // written as the "CM" action of each expected row
  StringList answers;          // the expected texts
  std::uint8_t score = 0;      // set while writing
  std::uint8_t flag1 = 0;      // the two flag bytes of an expected row
  std::uint8_t flag2 = 0;
  char code = 0;               // decision code: 'C', 'R', '1'-'9', '0', 'a'-'f', 'T', 'Z', 'g'-'o'
  int message_slot = -1;       // as the reader set it
};

constexpr int kMirnAnswerSlotCount = 35;

// Selection counts with a meaning of their own (1-9 are the number of choices to select).
constexpr int kMirnTrueFalseScreen = 11;
constexpr int kMirnSurveyScreen = 12;

class MirnScnObjC {
 public:
  // Draws through `random` (not owned) whenever a message is chosen at random.
  explicit MirnScnObjC(MirnRandomSource& random);
  virtual ~MirnScnObjC() = default;
  MirnScnObjC(const MirnScnObjC&) = delete;
  MirnScnObjC& operator=(const MirnScnObjC&) = delete;

  // Stores a frame value by key (upper-cased): "BL", "GOALA", "GOALB", "SP", "CN", "MD", "DECIME",
  // "DECIMS" keep the value's low byte, "WT" its low 16 bits; other keys are ignored.
  void SetValue(const std::string& key, int value);
  // The stored value of a key SetValue knows (as stored: low byte or low 16 bits); 0 for others.
  int GetValue(const std::string& key) const;
  // Sets the slot's code and message slot and appends `text`; without `keep` the slot's expected
  // answers are emptied first. A slot outside 0-34 is ignored.
  void SetSlotAnswer(int slot, char code, const std::string& text, int message_slot, int keep);
  void SetSlotAction(int slot, const std::string& text);
  // A copy of an expected answer; "" outside the lists.
  std::string GetSlotAnswer(int slot, int index) const;
  // The selection count: 0 none, 1-9 choices to select, 11 true/false, 12 survey.
  void SetAnswerKind(int count) { selection_count_ = count; }
  int GetAnswerKind() const { return selection_count_; }
  // The question row (not owned, may be null) whose choices 0-2 can supply messages.
  void SetQuestionRow(const CmirnItemTP* row) { question_row_ = row; }

  // The number (from 1) of the message: an equal text already listed keeps its number, a new one
  // is appended.
  int AddMessage(const std::string& text);
  // AddMessage of entry `index` of `slot`; 0 for a null slot or an index outside it.
  int AddMessageFrom(int index, const StringList* slot);
  // A draw modulo n. For n <= 0 "MID_MirnDlg_SystemError" is shown and the result is -1 (no draw).
  int RandomBelow(int n);

  // Writes folder + "frame.scn" (the folder ends with "\"). The category map is the wizard's
  // permutation; with a question row, the slots of template categories 1 and 2 are treated apart
  // (true/false screens). 0 when written. -1 when slots C and R hold different numbers of
  // answers, when there is no expected row at all, when a value does not fit its field (a
  // message is shown naming it and its limit) or when the file cannot be written (the file-error
  // box is shown); nothing is written then and an old file stays whole.
  int WriteFile(const std::string& folder, int frame_number, const MirnMessageSlots& slots, int last_question,
                int retry_wrong, int no_retry_after_correction, double question_number, const MirnSlotMap& category_map,
                int retry_pass);

  // The message fields of slot a's decision row: "MS" (message_before_retry, with retry_mark set
  // when written) and "ME" (final_message); message 0 means none. `c1` and `c2` are the answer
  // slots singled out by the category map (-1 for none).
  DECISION_INFO BuildDecisionRow(int a, const MirnMessageSlots& slots, int last_question, int c1, int c2);
  // False (the problem noted) when the decision row does not fit its fields: a message number
  // above 255 or a row too long. WriteFile leaves such a row out.
  bool DecisionFits(const DECISION_INFO& row);

  // The screen's messages in number order (number = position + 1), as the last WriteFile left them.
  const StringList& GetMessages() const { return messages_; }
  // Number of texts of the message slot that belongs to answer slot a (0-27), as WriteFile took them.
  int GetMessageCount(int a) const;
  const MirnAnswerSlot& Slot(int slot) const { return slots_[static_cast<std::size_t>(slot)]; }
  std::uint8_t GetDecisionMessageEnd() const { return decime_; }
  std::uint8_t GetDecisionMessageStart() const { return decims_; }

 private:
  // Expected row `index` of `slot` as the file holds it, after setting the slot's score; false
  // (the problem noted) when it does not fit its fields.
  bool ExpectedItem(int slot, int index, int retry_pass, EXPANS_ITEM& item);
  // Notes the first value that does not fit its field; always false.
  bool Refuse(const std::string& what, long long value, long long limit);
  std::string ExpectedAction(const MirnAnswerSlot& slot, int retry_pass) const;
  int RandomMessage(const MirnMessageSlots& slots, int s);
  int LastMessage(const MirnMessageSlots& slots, int s);
  int RowEntry(int i);

  MirnRandomSource& random_;
  StringList messages_;
  std::array<int, kMirnMessageSlotCount> counts_{};
  std::uint8_t decime_ = 0;
  std::uint8_t decims_ = 0;
  std::array<MirnAnswerSlot, kMirnAnswerSlotCount> slots_;
  std::uint8_t ps_ = 0;
  std::uint8_t md_ = 0;
  std::uint8_t goal_a_ = 0;
  std::uint8_t goal_b_ = 0;
  std::uint8_t sp_ = 0;
  std::uint16_t lv_ = 0;
  std::uint8_t tm_ = 0;
  std::uint16_t wt_ = 0;
  std::uint16_t po_ = 0;
  std::uint8_t cn_ = 0;
  std::uint8_t bl_ = 0;
  int selection_count_ = 0;
  const CmirnItemTP* question_row_ = nullptr;
  bool refused_ = false;
  ScnSaveProblem problem_;
};

// The message slot that answer slot a takes its messages from: a for 0-10, 26 and 27; a + 8 for
// 11-17; a - 7 for 18-25; -1 otherwise.
int MirnMessageSlotOf(int a);
