/*
 * Walks one template row from left to right under the names in row 1 and picks the handling of
 * each cell by its column name, filling the frame's record, two message slots and the three output
 * strings. Answer cells are matched against the row's choices, whose texts and template numbers
 * move together so that a shuffle keeps the link. Column order matters: a choice message looks at
 * the choice text, correct answers and categories already met to its left. The columns and the
 * shuffle draw from one random source, so an added or moved draw changes later ones.
 */
#include "wizard/mirnquestionrow.h"

#include "core/message.h"
#include "platform/text/cp932.h"
#include "wizard/mirncells.h"

namespace {

using platform::text::Sjis;

// The names are kept in CP932 because they are compared byte for byte with the template's cells.
// `correct_label`, with its trailing space, is no column name and only goes into an error message.
struct Words {
  std::string id = Sjis("ＩＤ");
  std::string attribute = Sjis("属性");
  std::string point = Sjis("配点");
  std::string goal_a = Sjis("目標Ａ");
  std::string goal_b = Sjis("目標Ｂ");
  std::string screen = Sjis("画面");
  std::string question = Sjis("問題");
  std::string survey = Sjis("質問");
  std::string screen_name = Sjis("画面名");
  std::string wait_time = Sjis("回答待ち時間");
  std::string try_count = Sjis("最大試行回数");
  std::string correct = Sjis("正答");
  std::string category = Sjis("応答カテゴリー");
  std::string message = Sjis("メッセージ");
  std::string choice = Sjis("選択肢");
  std::string for_choice = Sjis("に対するメッセージ");
  std::string final_message = Sjis("最終メッセージ");
  std::string correct_label = Sjis("正答 ");
};

// The words are built on the first call and shared afterwards, so the conversions run once.
const Words& W() {
  static const Words words;
  return words;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }
bool Contains(std::string_view text, std::string_view part) { return FindSubstring(text, part) >= 0; }

// The columns handled without a random draw before them.
bool IsFixedName(const std::string& name) {
  // Adding a name to this list removes its draw and so shifts the random sequence for the columns
  // to its right.
  const Words& w = W();
  return name == w.id || name == w.attribute || name == w.point || name == w.goal_a || name == w.goal_b ||
         name == w.screen || name == w.question || name == w.survey || name == w.screen_name ||
         name == w.wait_time || name == w.try_count;
}

// The number N (1-9) of a choice column "選択肢" + N, or 0.
int ChoiceNumberOf(const std::string& name) {
  // The name must already begin with 選択肢, which the caller tests first; substr would throw on a
  // shorter name.
  const std::string_view rest = std::string_view(name).substr(W().choice.size());
  if (rest.empty()) return 0;
  int n = -1;
  if (rest[0] >= '0' && rest[0] <= '9') {
    n = rest[0] - '0';
    // A second digit spoils the number, so column 10 is not mistaken for choice 1 and the function
    // gives 0.
    if (rest.size() > 1 && rest[1] >= '0' && rest[1] <= '9') n = -1;
  } else if (rest.size() >= 2 && static_cast<unsigned char>(rest[0]) == 0x82) {
    const auto trail = static_cast<unsigned char>(rest[1]);
    // Full-width digits are the byte pairs 0x82 0x4F to 0x82 0x58 in CP932, so a trail byte of
    // 0x52 gives 3.
    if (trail >= 0x4F && trail <= 0x58) n = trail - 0x4F;
    if (rest.size() >= 4 && static_cast<unsigned char>(rest[2]) == 0x82 && static_cast<unsigned char>(rest[3]) >= 0x4F &&
        static_cast<unsigned char>(rest[3]) <= 0x58) {
      n = -1;
    }
  }
  return n >= 1 && n <= 9 ? n : 0;
}

// Positions count from 1 so that 0 can mean not found; of equal texts the first wins.
int PositionOf(const StringList& list, const std::string& text) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] == text) return static_cast<int>(i) + 1;
  }
  return 0;
}

void ShowMessageWith(const char* id, const std::string& params) { ShowMessage(id, &params); }

// One row's choices: the texts in their (possibly shuffled) order and their labels, the numbers
// they had in the template.
struct RowChoices {
  // A reference to the row's own list, so a shuffle changes the row itself and lasts after the
  // reader returns.
  StringList& texts;
  StringList labels;
};

// Turns an answer cell that names choices into the expected text: a choice's text stays (or
// becomes its position when judging by number); digits 1-9 name choices by their template number,
// one written as the position or the text, several as a comma-separated list of quoted positions
// or texts, and their count is the number of selections. `named` gets the texts of the named
// choices. False for a digit beyond the choices or any other character.
bool ResolveChoiceAnswer(std::string& answer, const RowChoices& choices, bool by_number, MirnScnObjC& record,
                         StringList& named) {
  // The text match comes before the digits: a choice whose text is "2" is found as that text, not
  // as choice number 2. On this path the answer kind of the record is left alone.
  const int p = PositionOf(choices.texts, answer);
  if (p > 0) {
    named.push_back(answer);
    if (by_number) answer = std::to_string(p);
    return true;
  }
  const int count = static_cast<int>(choices.texts.size());
  if (answer.empty()) return false;
  for (char c : answer) {
    // This check lets the loop below index without a test: each digit has a label, so `at` is at
    // least 1.
    if (c < '1' || c > '9' || c - '0' > count) return false;
  }
  record.SetAnswerKind(static_cast<int>(answer.size()));
  std::string result;
  for (char c : answer) {
    // Digits mean template numbers, so they are looked up among the labels. With labels 3, 1, 2
    // after a shuffle, answer "2" is found at position 3.
    const int at = PositionOf(choices.labels, std::string(1, c));
    const std::string& text = choices.texts[static_cast<std::size_t>(at - 1)];
    named.push_back(text);
    const std::string item = by_number ? std::to_string(at) : text;
    if (answer.size() == 1) {
      result = item;
    } else {
      if (!result.empty()) result += ",";
      // Unshuffled and judged by number, "13" becomes "1","3" with the quotes included; a single
      // digit stays unquoted.
      result += "\"" + item + "\"";
    }
  }
  answer = result;
  return true;
}

// The choices in a new order: for n from their number down to 1 a draw modulo n picks one of the
// remaining choices, which goes next; its label moves with it.
void ShuffleChoices(RowChoices& choices, MirnRandomSource& random) {
  StringList texts = choices.texts;
  StringList labels = choices.labels;
  StringList new_texts;
  StringList new_labels;
  for (std::size_t n = texts.size(); n >= 1; --n) {
    // With three choices, draws 5 and 1 pick index 2 of three and then index 1 of the two left.
    // The last choice also uses up a draw, although modulo 1 leaves no alternative.
    const std::size_t pick = static_cast<unsigned>(random.Draw()) % n;
    new_texts.push_back(texts[pick]);
    new_labels.push_back(labels[pick]);
    texts.erase(texts.begin() + static_cast<std::ptrdiff_t>(pick));
    labels.erase(labels.begin() + static_cast<std::ptrdiff_t>(pick));
  }
  choices.texts = new_texts;
  choices.labels = new_labels;
}

int CountOf(const MirnMessageSlots& slots, int s) { return static_cast<int>(slots[static_cast<std::size_t>(s)].size()); }

}  // namespace

int ReadQuestionRow(const MirnWizardState& state, int row, MirnQuestionRows& rows, MirnMessageSlots& slots,
                    CMakeFrame& frame, bool last_question, MirnTemplateKind kind, MirnRandomSource& random,
                    std::string& screen_template_path, std::string& question_text, std::string& screen_name) {
  const Words& w = W();
  if (slots.size() < kMirnMessageSlotCount) slots.resize(kMirnMessageSlotCount);
  // Both slots are emptied before the row is looked at, so messages of an earlier question cannot
  // carry over. This also happens for the row of column names.
  slots[26].assign(9, std::string());
  slots[27].assign(1, std::string());
  if (row == 1) return kMirnRowColumnNames;
  screen_template_path.clear();
  question_text.clear();
  screen_name.clear();
  if (row < 1 || row > static_cast<int>(rows.size())) return kMirnRowNoQuestion;

  CmirnItemTP& item = *rows[static_cast<std::size_t>(row - 1)];
  const StringList names = rows[0]->cells;
  MirnScnObjC& record = *frame.Record();
  const bool choice_kind = kind == MirnTemplateKind::kPlain;
  RowChoices choices{item.choices, {}};
  if (choice_kind) {
    // Labels are strings because they are compared with single characters of the answer. For other
    // template kinds they stay empty, as no choice matching is done.
    for (std::size_t i = 1; i <= item.choices.size(); ++i) choices.labels.push_back(std::to_string(i));
  }
  std::string choice_texts[9];
  StringList correct_choices;
  StringList category_answers;
  int try_count = 0;
  int draw = 0;

  // The first blank column name ends the walk, and columns to its right are not read.
  for (std::size_t c = 0; c < names.size() && !names[c].empty(); ++c) {
    const std::string& name = names[c];
    const int column = static_cast<int>(c);
    const std::string cell = c < item.cells.size() ? item.cells[c] : std::string();
    // The draw is made even if the cell is empty or the column turns out to need none, so the
    // sequence depends on the column names and not on which cells are filled.
    if (!IsFixedName(name)) draw = random.Draw();

    if (name == w.id) {
      continue;
    } else if (name == w.attribute) {
      if (!cell.empty()) {
        const auto first = static_cast<unsigned char>(cell[0]);
        // A first character of two bytes is stored as 0, since the value holds one byte.
        record.SetValue("BL", CharSizeAt(cell, 0) == 1 ? first : 0);
      }
    } else if (name == w.point) {
      std::string value;
      if (!ReadPointCell(frame, row, column, rows, value)) return kMirnRowFailed;
    } else if (name == w.goal_a || name == w.goal_b) {
      int n = 0;
      if (cell.empty()) continue;
      if (!ParseFixedPoint(cell, n, 0) || n < 0 || n > 16) {
        ShowMessage("MID_MirnDlg_GoalNumberRangeError");
        return kMirnRowFailed;
      }
      if (n == 0) continue;
      int slot = 0;
      for (int k = 1; k <= 16 && slot == 0; ++k) {
        // The record takes the index in the goal map, not the number in the cell: if goal_map[2]
        // is 5, a cell of 5 stores 2. A goal number that the map lacks is an error.
        if (state.goal_map[static_cast<std::size_t>(k)] == n) slot = k;
      }
      if (slot == 0) {
        ShowMessage("MID_MirnDlg_GoalNumberRangeError");
        return kMirnRowFailed;
      }
      record.SetValue(name == w.goal_a ? "GOALA" : "GOALB", slot);
    } else if (name == w.screen) {
      std::string value;
      if (!ReadScreenCell(row, column, rows, value)) return kMirnRowFailed;
      screen_template_path = state.screen_template_folder + value;
    } else if (name == w.question || name == w.survey) {
      question_text = cell;
      // Leaves at once, so columns to the right stay unread while values from the left are already
      // in the record.
      if (cell.empty()) return kMirnRowNoQuestion;
    } else if (name == w.screen_name) {
      screen_name = cell;
    } else if (name == w.wait_time) {
      std::string value;
      if (!ReadWaitTimeCell(frame, row, column, rows, value)) return kMirnRowFailed;
    } else if (name == w.try_count) {
      if (!ReadTryCountCell(frame, row, column, rows, try_count)) return kMirnRowFailed;
    } else if (StartsWith(name, w.correct) && !Contains(name, w.message)) {
      // A cell missing from the row is an error, whereas an existing empty one asks for the
      // shuffle below.
      if (c >= item.cells.size()) {
        ShowMessageWith("MID_MirnDlg_DataErrorInQtemp",
                        std::to_string(row) + "\n" + ColumnLabelOf(column) + "\n" + name + " ");
        return kMirnRowFailed;
      }
      std::string answer = cell;
      if (choice_kind && !choices.texts.empty()) {
        if (answer.empty()) {
          // The first choice counts as the correct one when no answer is given, so it must be
          // taken before the shuffle moves it. If A, B, C become C, A, B, the answer A resolves to
          // position 2.
          answer = choices.texts[0];
          ShuffleChoices(choices, random);
        }
        const std::string given = answer;
        if (!ResolveChoiceAnswer(answer, choices, state.judge_by_number, record, correct_choices)) {
          ShowMessageWith("MID_MirnDlg_DataErrorInTRUE",
                          std::to_string(row) + "\n" + ColumnLabelOf(column) + "\n" + w.correct_label + given);
          return kMirnRowFailed;
        }
      }
      if (!ReadCorrectAnswerCell(frame, answer, draw, try_count, last_question, kind, CountOf(slots, 0),
                                 CountOf(slots, 1), CountOf(slots, 14))) {
        return kMirnRowFailed;
      }
    } else if (StartsWith(name, w.category) && !Contains(name, w.message)) {
      std::string answer = cell;
      if (choice_kind && !choices.texts.empty() && !answer.empty()) {
        StringList named;
        const std::string given = answer;
        if (!ResolveChoiceAnswer(answer, choices, state.judge_by_number, record, named)) {
          ShowMessageWith("MID_MirnDlg_DataErrorInTRUE",
                          std::to_string(row) + "\n" + ColumnLabelOf(column) + "\n" + name + " " + given);
          return kMirnRowFailed;
        }
      }
      if (!ReadCategoryCell(state, frame, name, w.category.size(), column, answer, slots)) return kMirnRowFailed;
      // Remembered so that a choice column further right does not give the same answer a second
      // slot.
      if (!answer.empty()) category_answers.push_back(answer);
    } else if (choice_kind && StartsWith(name, w.choice) && ChoiceNumberOf(name) > 0) {
      const int n = ChoiceNumberOf(name);
      if (cell.empty()) continue;
      // The text column of choice N must stand left of its message column; otherwise the text is
      // still empty here and the message gets no answer slot.
      std::string& text = choice_texts[n - 1];
      if (!Contains(name, w.for_choice)) {
        text = cell;
        continue;
      }
      // Entry N - 1 of slot 26 is the message of choice N.
      slots[26][static_cast<std::size_t>(n - 1)] = cell;
      // A choice already used as a correct or category answer keeps that result and gets no slot
      // of its own.
      if (text.empty() || PositionOf(correct_choices, text) > 0 || PositionOf(category_answers, text) > 0) continue;
      std::string expected = text;
      if (state.judge_by_number) {
        const int p = PositionOf(choices.texts, text);
        expected = std::to_string(p > 0 ? p : static_cast<int>(choices.texts.size()) + 1);
      }
      // Choice 1 goes to answer slot 26 with code 'g' and choice 9 to slot 34 with code 'o'. The
      // final 1 keeps answers already in the slot.
      record.SetSlotAnswer(25 + n, static_cast<char>('g' + n - 1), expected, 26, 1);
    } else if (name == w.final_message) {
      slots[27][0] = cell;
    }
  }
  return kMirnRowRead;
}
