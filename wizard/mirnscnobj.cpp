/*
 * Holds the answers, control values and messages of one question screen and writes them as
 * frame.scn. Setters fill the record first; WriteFile then builds the head and control values, the
 * expected answers and the decision rows, and saves the result. Decision rows refer to messages by
 * number, and the numbers are given out while the rows are built, so row order affects both
 * numbering and random draws. A value too large for its field does not stop the building: the
 * first one is remembered through Refuse, and WriteFile reports it at the end instead of saving.
 */
#include "wizard/mirnscnobj.h"

#include <cmath>
#include <cstdio>

#include "core/message.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "wizard/mirnfilejournal.h"

namespace {

// The largest values that fit into one byte and into two bytes.
constexpr long long kByteLimit = 0xFF;
constexpr long long kWordLimit = 0xFFFF;

// Decision codes of the answer slots as the record starts: 0 'C', 1 'R', 2-10 '1'-'9', 11 '0',
// 12-17 'a'-'f', 18 'T', 19 'Z', the rest none.
char InitialCode(int slot) {
  // The codes of slots 2 to 17 stand for response categories 1 to 16, so category k sits in slot k
  // + 1. Slots above 19 start without a code and get one through SetSlotAnswer.
  if (slot == 0) return 'C';
  if (slot == 1) return 'R';
  if (slot >= 2 && slot <= 10) return static_cast<char>('1' + (slot - 2));
  if (slot == 11) return '0';
  if (slot >= 12 && slot <= 17) return static_cast<char>('a' + (slot - 12));
  if (slot == 18) return 'T';
  if (slot == 19) return 'Z';
  return 0;
}

// The response category (1-16) of a category code, 0 for any other code.
int CategoryOfCode(char code) {
  // The reverse of the codes in InitialCode: '0' from slot 11 is category 10 and 'f' from slot 17
  // is category 16.
  if (code >= '1' && code <= '9') return code - '0';
  if (code == '0') return 10;
  if (code >= 'a' && code <= 'f') return 11 + (code - 'a');
  return 0;
}

// The order in which slots are written: 0-17, 20-34, 18, 19 (time-out and no category last).
std::vector<int> SlotOrder() {
  // Slots 0 and 1 must stay in front, because WriteFile writes their expected answers separately
  // and starts its loop over this list at entry 2.
  std::vector<int> order;
  for (int s = 0; s <= 17; ++s) order.push_back(s);
  for (int s = 20; s < kMirnAnswerSlotCount; ++s) order.push_back(s);
  order.push_back(18);
  order.push_back(19);
  return order;
}

// An index outside the slots gives null, so the -1 from MirnMessageSlotOf simply counts as an
// empty slot.
const StringList* SlotList(const MirnMessageSlots& slots, int s) {
  if (s < 0 || s >= static_cast<int>(slots.size())) return nullptr;
  return &slots[static_cast<std::size_t>(s)];
}

int SlotSize(const MirnMessageSlots& slots, int s) {
  const StringList* list = SlotList(slots, s);
  return list == nullptr ? 0 : static_cast<int>(list->size());
}

// Entry 0 of a slot when it exists and is not empty.
bool HasFirstText(const MirnMessageSlots& slots, int s) {
  const StringList* list = SlotList(slots, s);
  return list != nullptr && !list->empty() && !(*list)[0].empty();
}

std::string Format(const char* format, int a) {
  char buffer[64];
  // The number is passed twice for formats such as "U%02d=U%02d+256"; a format with one field
  // ignores the second.
  std::snprintf(buffer, sizeof buffer, format, a, a);
  return buffer;
}

std::string FormatPower(const char* format, double value) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

// Translates an answer slot number into the message slot that serves it. Two ranges swap places:
// 11-17 go to 19-25 and 18-25 go to 11-18, so time-out slot 18 uses message slot 11. Numbers from
// 28 up have no message slot.
int MirnMessageSlotOf(int a) {
  if ((a >= 0 && a <= 10) || a == 26 || a == 27) return a;
  if (a >= 11 && a <= 17) return a + 8;
  if (a >= 18 && a <= 25) return a - 7;
  return -1;
}

// The random source is held by reference and must outlive the record.
MirnScnObjC::MirnScnObjC(MirnRandomSource& random) : random_(random) {
  for (int s = 0; s < kMirnAnswerSlotCount; ++s) slots_[static_cast<std::size_t>(s)].code = InitialCode(s);
}

void MirnScnObjC::SetValue(const std::string& key, int value) {
  const std::string k = ToUpperMb(key);
  // Values are cut to their low byte without a message, so 300 is stored as 44; WT below keeps two
  // bytes. Keys match in either case, and an unknown key is ignored.
  const auto low = static_cast<std::uint8_t>(value & 0xFF);
  if (k == "BL") {
    bl_ = low;
  } else if (k == "GOALA") {
    goal_a_ = low;
  } else if (k == "GOALB") {
    goal_b_ = low;
  } else if (k == "SP") {
    sp_ = low;
  } else if (k == "CN") {
    cn_ = low;
  } else if (k == "MD") {
    md_ = low;
  } else if (k == "DECIME") {
    decime_ = low;
  } else if (k == "DECIMS") {
    decims_ = low;
  } else if (k == "WT") {
    wt_ = static_cast<std::uint16_t>(value & 0xFFFF);
  }
}

int MirnScnObjC::GetValue(const std::string& key) const {
  const std::string k = ToUpperMb(key);
  if (k == "BL") return bl_;
  if (k == "GOALA") return goal_a_;
  if (k == "GOALB") return goal_b_;
  if (k == "SP") return sp_;
  if (k == "CN") return cn_;
  if (k == "MD") return md_;
  if (k == "DECIME") return decime_;
  if (k == "DECIMS") return decims_;
  if (k == "WT") return wt_;
  return 0;
}

// Code and message slot are replaced on each call, even when `keep` retains the earlier answers
// and the new text is appended. A slot number out of range is ignored.
void MirnScnObjC::SetSlotAnswer(int slot, char code, const std::string& text, int message_slot, int keep) {
  if (slot < 0 || slot >= kMirnAnswerSlotCount) return;
  MirnAnswerSlot& s = slots_[static_cast<std::size_t>(slot)];
  s.code = code;
  s.message_slot = message_slot;
  if (!keep) s.answers.clear();
  s.answers.push_back(text);
}

void MirnScnObjC::SetSlotAction(int slot, const std::string& text) {
  if (slot < 0 || slot >= kMirnAnswerSlotCount) return;
  slots_[static_cast<std::size_t>(slot)].action = text;
}

std::string MirnScnObjC::GetSlotAnswer(int slot, int index) const {
  if (slot < 0 || slot >= kMirnAnswerSlotCount) return "";
  const StringList& answers = slots_[static_cast<std::size_t>(slot)].answers;
  if (index < 0 || index >= static_cast<int>(answers.size())) return "";
  return answers[static_cast<std::size_t>(index)];
}

// Gives the message's number, counted from 1, so that 0 can mean no message. Equal texts share one
// number, which saves room in the one-byte range that DecisionFits enforces.
int MirnScnObjC::AddMessage(const std::string& text) {
  for (std::size_t i = 0; i < messages_.size(); ++i) {
    if (messages_[i] == text) return static_cast<int>(i) + 1;
  }
  messages_.push_back(text);
  return static_cast<int>(messages_.size());
}

int MirnScnObjC::AddMessageFrom(int index, const StringList* slot) {
  // A missing slot or an index outside it gives 0, so callers may pass on the -1 of a failed draw
  // or of an empty list.
  if (slot == nullptr || index < 0 || index >= static_cast<int>(slot->size())) return 0;
  return AddMessage((*slot)[static_cast<std::size_t>(index)]);
}

// An empty range shows the system error and uses up no draw.
int MirnScnObjC::RandomBelow(int n) {
  if (n <= 0) {
    ShowMessage("MID_MirnDlg_SystemError");
    return -1;
  }
  return random_.Draw() % n;
}

int MirnScnObjC::GetMessageCount(int a) const {
  if (a < 0 || a >= kMirnMessageSlotCount) return 0;
  return counts_[static_cast<std::size_t>(a)];
}

int MirnScnObjC::RandomMessage(const MirnMessageSlots& slots, int s) {
  return AddMessageFrom(RandomBelow(SlotSize(slots, s)), SlotList(slots, s));
}

int MirnScnObjC::LastMessage(const MirnMessageSlots& slots, int s) {
  // Unlike RandomMessage, this makes no draw, and an empty slot quietly gives 0 through index -1.
  return AddMessageFrom(SlotSize(slots, s) - 1, SlotList(slots, s));
}

// Entry i of the question row's choices when there is a row and the entry is not empty, else 0.
int MirnScnObjC::RowEntry(int i) {
  // In the question row's choices, BuildDecisionRow uses entry 0 for correct rows, entry 1 for
  // wrong ones and entry 2 for a retry. The index must not be negative.
  if (question_row_ == nullptr) return 0;
  const StringList& choices = question_row_->choices;
  if (i >= static_cast<int>(choices.size()) || choices[static_cast<std::size_t>(i)].empty()) return 0;
  return AddMessage(choices[static_cast<std::size_t>(i)]);
}

// Picks the messages of one decision row. The retry message is chosen before the final one, and
// both may draw and add to the message list, so swapping the two parts would change numbers and
// draws. `c1` and `c2` are answer slots singled out by the category map, or -1, which matches no
// slot.
DECISION_INFO MirnScnObjC::BuildDecisionRow(int a, const MirnMessageSlots& slots, int last_question, int c1, int c2) {
  DECISION_INFO row;
  const int m = MirnMessageSlotOf(a);
  const int count = a >= 0 && a < kMirnMessageSlotCount ? SlotSize(slots, m) : 0;
  const bool choice_slot = a >= 26 && a <= 34;
  const bool has_row = question_row_ != nullptr;

  // Retry message.
  int ms = 0;
  bool retry = false;
  // With more than one attempt, the slots after C and R offer a retry, except `c1`.
  if (a > 1 && cn_ > 1 && a != c1) {
    retry = true;
    // The row's own retry text comes first, then its text for a wrong answer, and only then the
    // shared slots or the built-in text.
    if ((ms = RowEntry(2)) == 0 && (ms = RowEntry(1)) == 0) {
      if (choice_slot) {
        // Choice slot 26 + i takes entry i of message slot 26, the place where ReadQuestionRow put
        // the message of choice i + 1.
        ms = AddMessageFrom(a - 26, SlotList(slots, 26));
      } else if (count > 0) {
        ms = RandomMessage(slots, m);
      } else {
        ms = AddMessage(platform::text::Sjis(a == 18 ? "時間切れ。もういちど" : "まちがいです。もういちど"));
      }
    }
  } else if (has_row && a == c2 && cn_ == 1) {
    retry = true;
    if ((ms = RowEntry(2)) == 0) {
      if (count > 0) {
        ms = RandomMessage(slots, m);
      } else if (HasFirstText(slots, 27)) {
        ms = AddMessageFrom(0, SlotList(slots, 27));
      } else {
        ms = RandomMessage(slots, 13);
      }
    }
  }

  // Final message.
  int me = 0;
  // On the last question the shared slots supply their last entry instead of a random one, so this
  // branch makes no draw.
  if (last_question) {
    if (choice_slot) {
      me = AddMessageFrom(a - 26, SlotList(slots, 26));
    } else if (a <= 1) {
      if (SlotSize(slots, 14) > 0) {
        me = LastMessage(slots, 14);
      } else if ((me = RowEntry(0)) == 0) {
        me = LastMessage(slots, 0);
      }
    } else if (SlotSize(slots, 15) > 0) {
      // Slot 15 being filled selects this branch, yet a final message in slot 27 still goes before
      // it.
      me = HasFirstText(slots, 27) ? AddMessageFrom(0, SlotList(slots, 27)) : LastMessage(slots, 15);
    } else if ((me = RowEntry(1)) == 0) {
      if (SlotSize(slots, 12) > 0) {
        me = LastMessage(slots, 12);
      } else if (SlotSize(slots, 13) == 0 && SlotSize(slots, 27) == 0) {
        me = AddMessage(platform::text::Sjis("ざんねん。これでおわりです。"));
      } else if (HasFirstText(slots, 27)) {
        me = AddMessageFrom(0, SlotList(slots, 27));
      } else {
        me = LastMessage(slots, 13);
      }
    }
  } else if (has_row) {
    // With a question row, its own text is tried first for correct and wrong answers; time-out
    // skips it and uses slot 11 or the built-in text.
    if (a <= 1) {
      if ((me = RowEntry(0)) == 0) me = count > 0 ? RandomMessage(slots, m) : RandomMessage(slots, 0);
    } else if (a == 18) {
      me = SlotSize(slots, 11) > 0 ? RandomMessage(slots, 11)
                                   : AddMessage(platform::text::Sjis("時間切れ、次に進みます。"));
    } else if ((me = RowEntry(1)) == 0) {
      if (count > 0) {
        me = RandomMessage(slots, m);
      } else if (SlotSize(slots, 13) == 0 && SlotSize(slots, 27) == 0) {
        me = AddMessage(platform::text::Sjis("まちがいです。次に進みます。"));
      } else if (HasFirstText(slots, 27)) {
        me = AddMessageFrom(0, SlotList(slots, 27));
      } else {
        me = RandomMessage(slots, 13);
      }
    }
  } else if (a == 0) {
    me = RandomMessage(slots, 0);
  } else if (a == 1) {
    // A corrected answer uses its own slot if that has messages, then those for a correct answer,
    // then the built-in text.
    if (SlotSize(slots, 1) > 0) {
      me = RandomMessage(slots, 1);
    } else if (SlotSize(slots, 0) > 0) {
      me = RandomMessage(slots, 0);
    } else {
      me = AddMessage(platform::text::Sjis("せいかいです。"));
    }
  } else if (choice_slot) {
    me = AddMessageFrom(a - 26, SlotList(slots, 26));
  } else {
    // The index is drawn before slot 27 is looked at, so the draws do not depend on it.
    const int index = selection_count_ != kMirnSurveyScreen ? RandomBelow(SlotSize(slots, 13)) : -1;
    me = HasFirstText(slots, 27) ? AddMessageFrom(0, SlotList(slots, 27)) : AddMessageFrom(index, SlotList(slots, 13));
  }

  row.message_before_retry = ms;
  row.retry_mark = retry ? 1 : 0;
  row.final_message = me;
  return row;
}

// Keeps only the first problem, so later ones do not replace it in the message. It returns false
// so that a check can report and fail in one statement.
bool MirnScnObjC::Refuse(const std::string& what, long long value, long long limit) {
  if (!refused_) {
    refused_ = true;
    problem_ = ScnSaveProblem{what, value, limit};
  }
  return false;
}

// The slot's action text; in the retry pass extended by the counters of the goals (code 'C') or
// of the response category that the row answers.
std::string MirnScnObjC::ExpectedAction(const MirnAnswerSlot& slot, int retry_pass) const {
  // In the retry pass with goals 1 and 2 and no action, code 'C' gives
  // "A(U17=U17+256,U18=U18+256)". An existing action is kept and the new part follows after a
  // comma.
  std::string action = slot.action;
  if (!retry_pass) return action;
  const char* open = action.empty() ? "A(" : ",A(";
  if (slot.code == 'C' && (goal_a_ != 0 || goal_b_ != 0)) {
    action += open;
    if (goal_a_ != 0) action += Format("U%02d=U%02d+256", goal_a_ + 16);
    if (goal_a_ != 0 && goal_b_ != 0) action += ",";
    if (goal_b_ != 0) action += Format("U%02d=U%02d+256", goal_b_ + 16);
    action += ")";
  } else if (const int k = CategoryOfCode(slot.code); k != 0) {
    // Two categories share one variable: the odd ones count into its low byte, the even ones into
    // its high byte.
    const int n = k - 1;
    // Categories 1 and 2 both give variable 33, categories 3 and 4 give 34, and 15 and 16 give 40.
    // Category 1 is written as "U33" and category 2 as "U33=U33+256".
    const int u = 33 + n / 2;
    action += open;
    action += n % 2 == 0 ? Format("U%02d", u) : Format("U%02d=U%02d+256", u);
    action += ")";
  }
  return action;
}

// Works out the score, quotes the text and builds the action of one expected answer. The score is
// also stored in the slot. False means a slot out of range or a length that was refused.
bool MirnScnObjC::ExpectedItem(int slot_index, int index, int retry_pass, EXPANS_ITEM& item) {
  if (slot_index < 0 || slot_index >= kMirnAnswerSlotCount) return false;
  MirnAnswerSlot& slot = slots_[static_cast<std::size_t>(slot_index)];
  if (selection_count_ == kMirnSurveyScreen) {
    // On a survey screen the score falls by one per slot and stops at 0: with 5 points, slot 2
    // gets 3 and slot 6 gets 0.
    slot.score = slot_index > sp_ ? 0 : static_cast<std::uint8_t>(sp_ - slot_index);
  } else if (slot_index == 0) {
    slot.score = sp_;
  } else if (slot_index == 1) {
    // Half of the points, rounded down: 5 gives 2.
    slot.score = static_cast<std::uint8_t>(sp_ / 2);
  } else {
    slot.score = 0;
  }
  std::string text = GetSlotAnswer(slot_index, index);
  // Text that already starts with a quote is left alone, so a list such as "1","3" from the row
  // reader is not quoted twice.
  if ((md_ == 2 || md_ == 8) && !text.empty() && text[0] != '"') text = "\"" + text + "\"";
  const std::string action = ExpectedAction(slot, retry_pass);
  if (!action.empty()) {
    const long long length = static_cast<long long>(action.size()) + 1;
    if (length > kWordLimit) return Refuse(platform::text::Sjis("期待解答の動作の長さ"), length, kWordLimit);
  }
  item = EXPANS_ITEM{};
  item.flag1 = slot.code;
  item.flag2 = static_cast<char>(slot.flag1);
  item.flag3 = static_cast<char>(slot.flag2);
  item.value = slot.score;
  item.text1 = std::move(text);
  item.text2 = action;
  // The row is turned into bytes here just to measure it; the action alone was checked beforehand.
  const std::size_t size = ScnExpectedItemBytes(item, ScnWriteForm::kLean).size();
  if (static_cast<long long>(size) > kWordLimit) {
    return Refuse(platform::text::Sjis("期待解答の行の長さ"), static_cast<long long>(size), kWordLimit);
  }
  return true;
}

bool MirnScnObjC::DecisionFits(const DECISION_INFO& decision) {
  const std::string number_name = platform::text::Sjis("メッセージ番号");
  // The retry message number is checked only when the row is marked for retry; the final message
  // number is checked in either case. Numbers up to 255 fit, so a row that needs message 256 is
  // refused.
  if (decision.retry_mark != 0 && (decision.message_before_retry < 0 || decision.message_before_retry > kByteLimit)) {
    return Refuse(number_name, decision.message_before_retry, kByteLimit);
  }
  if (decision.final_message < 0 || decision.final_message > kByteLimit) {
    return Refuse(number_name, decision.final_message, kByteLimit);
  }
  if (!decision.comment.empty()) {
    const long long length = static_cast<long long>(decision.comment.size()) + 1;
    if (length > kWordLimit) return Refuse(platform::text::Sjis("判定の動作の長さ"), length, kWordLimit);
  }
  const std::size_t size = ScnDecisionRowBytes(decision, ScnWriteForm::kLean).size();
  if (static_cast<long long>(size) > kWordLimit) {
    return Refuse(platform::text::Sjis("判定の行の長さ"), static_cast<long long>(size), kWordLimit);
  }
  return true;
}

// Returns 0 after saving and -1 otherwise. Nothing is saved until each part has been built without
// a refusal, so the order of the steps matters for message numbers but not for what reaches the
// disk on failure.
int MirnScnObjC::WriteFile(const std::string& folder, int frame_number, const MirnMessageSlots& slots,
                           int last_question, int retry_wrong, int no_retry_after_correction, double question_number,
                           const MirnSlotMap& category_map, int retry_pass) {
  const std::string path = folder + "frame.scn";
  // Correct and corrected answers are written in pairs by the same index, so both lists need the
  // same length; an empty string fills a gap.
  if (slots_[0].answers.size() != slots_[1].answers.size()) return -1;
  // Clears the problem of an earlier write, which would otherwise block this one too.
  refused_ = false;
  problem_ = ScnSaveProblem{};
  const std::vector<int> order = SlotOrder();

  ScnContent content;
  content.head.kind = '0';
  content.head.code = "jp000000000000";
  // The value is split into a high part and a low byte: 0x0102 is written as 1 and 2.
  content.head.value3 = lv_ >> 8;
  content.head.value4 = lv_ & 0xFF;
  content.head.status = '4';

  // The control values.
  if (frame_number < 0 || frame_number > kWordLimit) {
    // The refusal is only recorded; building goes on and the message appears at the end.
    Refuse(platform::text::Sjis("画面番号"), frame_number, kWordLimit);
  }
  SCN_FRAME_INFO& frame = content.frame;
  frame.head_value = frame_number;
  frame.attribute = static_cast<char>(bl_);
  frame.answer_count = 1;
  frame.attempts = cn_;
  frame.lock_time = po_;
  frame.wait_time = wt_;
  frame.display_time = tm_;
  if (retry_pass && (goal_a_ != 0 || goal_b_ != 0)) {
    // Before the screen runs, the goal counters that its correct answer raises are named.
    std::string text = "A(";
    if (goal_a_ != 0) text += Format("U%02d", goal_a_ + 16);
    if (goal_a_ != 0 && goal_b_ != 0) text += ",";
    if (goal_b_ != 0) text += Format("U%02d", goal_b_ + 16);
    text += ")";
    frame.free_text = text;
  }
  frame.level1 = lv_ >> 8;
  frame.level2 = lv_ & 0xFF;

  // The one answer column.
  FDScnAnswerC column;
  ANS_FORMAT& format = *column.FormatPtr();
  format.value1 = sp_;
  // In the retry pass the goals are counted by the actions from ExpectedAction, so they are left
  // out of the answer format.
  format.goal_a = retry_pass ? 0 : goal_a_;
  format.goal_b = retry_pass ? 0 : goal_b_;
  format.form_code = md_;
  format.format_char = static_cast<char>(ps_);

  // Expected answers: C and R row by row, then the other slots in slot order.
  auto row_exists = [this](int slot, int index) {
    const MirnAnswerSlot& s = slots_[static_cast<std::size_t>(slot)];
    // Rows without text are skipped except for code 'Z', which needs none. Its slot must still
    // hold an entry, since the loops below run over the stored answers.
    return !s.answers[static_cast<std::size_t>(index)].empty() || s.code == 'Z';
  };
  long long row_count = 0;
  auto put_row = [&](int slot, int index) {
    if (!row_exists(slot, index)) return;
    EXPANS_ITEM item;
    if (!ExpectedItem(slot, index, retry_pass, item)) return;
    column.AddExpected(item);
    ++row_count;
  };
  // Gives the order C1, R1, C2, R2 and so on, with empty partners left out.
  for (std::size_t i = 0; i < slots_[0].answers.size(); ++i) {
    put_row(0, static_cast<int>(i));
    put_row(1, static_cast<int>(i));
  }
  for (std::size_t n = 2; n < order.size(); ++n) {
    const int slot = order[n];
    for (std::size_t i = 0; i < slots_[static_cast<std::size_t>(slot)].answers.size(); ++i) put_row(slot, static_cast<int>(i));
  }
  // Without any row there is nothing to judge. If a row was refused, the function carries on so
  // that the user gets the message about it.
  if (row_count == 0 && !refused_) return -1;
  if (row_count > kByteLimit) Refuse(platform::text::Sjis("期待解答の数"), row_count, kByteLimit);
  content.answers.AddCopy(&column);

  // Decision rows.
  messages_.clear();
  // The counts are stored by answer slot number, not by message slot: entry 23 counts message slot
  // 16, entry 24 slot 17 and entry 25 slot 18.
  for (int a = 0; a < kMirnMessageSlotCount; ++a) counts_[static_cast<std::size_t>(a)] = SlotSize(slots, MirnMessageSlotOf(a));
  int c1 = -1;
  int c2 = -1;
  if (question_row_ != nullptr) {
    for (int p = 1; p <= 16; ++p) {
      // Category p lives in answer slot p + 1, so a map entry of 1 at category 3 makes `c1` 4. If
      // several categories have the same value, the last one wins.
      if (category_map[static_cast<std::size_t>(p)] == 1) c1 = p + 1;
      if (category_map[static_cast<std::size_t>(p)] == 2) c2 = p + 1;
    }
  }
  long long decision_count = 0;
  auto put_decision = [&](const DECISION_INFO& row) {
    if (!DecisionFits(row)) return;
    content.decisions.push_back(row);
    ++decision_count;
  };
  auto considered = [this](int a) {
    const MirnAnswerSlot& s = slots_[static_cast<std::size_t>(a)];
    bool has_text = false;
    for (const std::string& answer : s.answers) has_text = has_text || !answer.empty();
    // Time-out and no category get a decision even without an answer text; other slots need at
    // least one.
    if (!has_text && s.code != 'Z' && s.code != 'T') return false;
    // A slot with the same code as the one before it would repeat the same condition, so it gets
    // no second decision. Code 'R' is exempt, and slot 0 has no predecessor to compare with.
    if (a != 0 && s.code != 'R' && s.code == slots_[static_cast<std::size_t>(a - 1)].code) return false;
    // On a survey screen the slots up to time-out get no decision row.
    if (selection_count_ == kMirnSurveyScreen && a <= 18) return false;
    return true;
  };
  auto slot_row = [&](int a) {
    const char code = slots_[static_cast<std::size_t>(a)].code;
    DECISION_INFO row = BuildDecisionRow(a, slots, last_question, c1, c2);
    row.condition = code == 'R' ? std::string("RC") : std::string(1, code);
    if (retry_wrong && (code == 'C' || (code == 'R' && no_retry_after_correction))) {
      // The question's bit in D08 (questions 1-50) or D07 (51-100) marks it as answered.
      row.comment = question_number <= 50 ? FormatPower("A(D08=D08+%.0f)", std::pow(2.0, question_number - 1))
                                          : FormatPower("A(D07=D07+%.0f)", std::pow(2.0, question_number - 51));
    }
    return row;
  };
  bool c2_pending = false;
  for (int a : order) {
    // The `c1` slot gets no decision row. `c2` is held back and built after the others, so its
    // draws and new messages also come last.
    if (!considered(a) || a == c1) continue;
    if (a == c2) {
      c2_pending = true;
      continue;
    }
    put_decision(slot_row(a));
  }
  if (c2_pending) put_decision(slot_row(c2));
  // Adds a row for a condition that belongs to no answer slot. It shows the last message of the
  // slot both before the retry and as the final message, and is always marked for retry.
  auto special_row = [&](const std::string& condition, int message_slot) {
    DECISION_INFO row;
    row.condition = condition;
    row.message_before_retry = LastMessage(slots, message_slot);
    row.final_message = row.message_before_retry;
    row.retry_mark = 1;
    put_decision(row);
  };
  // The number tested is the answer slot and the number passed is its message slot, as
  // MirnMessageSlotOf maps 23 to 16, 24 to 17 and 25 to 18.
  if (GetMessageCount(23) > 0) special_row("N", 16);
  if ((selection_count_ == kMirnTrueFalseScreen || selection_count_ == kMirnSurveyScreen) && md_ == 2 &&
      GetMessageCount(25) > 0) {
    special_row("=N01>1", 18);
  }
  if (selection_count_ >= 1 && selection_count_ <= 9 && md_ == 2) {
    // For three selections the conditions are "=N01<3" and "=N01>3", each written only if its
    // message exists.
    if (GetMessageCount(24) > 0) special_row(Format("=N01<%d", selection_count_), 17);
    if (GetMessageCount(25) > 0) special_row(Format("=N01>%d", selection_count_), 18);
  }
  if (decision_count > kByteLimit) Refuse(platform::text::Sjis("判定の数"), decision_count, kByteLimit);

  std::string file;
  // The content is put together only when nothing was refused before. A failure here fills
  // `problem_` itself, so both kinds of problem share the message below.
  if (!refused_ && !WriteScnFile(content, ScnWriteForm::kLean, file, &problem_)) refused_ = true;
  if (refused_) {
    const std::string params = platform::fs::ToUserPath(path) + "\n" + problem_.what + "\n" +
                               std::to_string(problem_.value) + "\n" + std::to_string(problem_.limit);
    ShowMessage("MID_MirnDlg_ScnValueOverLimit", &params);
    return -1;
  }
  // The journal call must come before the save and can stop it; if either fails, the box shows the
  // file system's last error code.
  if (!MirnBeforeFileWrite(path) || !platform::fs::SaveFileAtomically(path, file)) {
    char text[64];
    std::snprintf(text, sizeof text, "%u\n", static_cast<unsigned>(platform::fs::LastError().code));
    platform::ui::CurrentMessageUi().ShowBox(
        platform::text::Sjis("確認"), "Can't open file " + platform::fs::ToUserPath(path) + ", error = " + text,
        platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
    return -1;
  }
  return 0;
}
