#include "wizard/mirntemplate.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/message.h"
#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "wizard/mirncells.h"
#include "wizard/mirnquestionrow.h"

namespace {

using platform::text::Sjis;

// The CP932 words the readers look for, converted once.
struct Words {
  std::string item = Sjis("項目");
  std::string question = Sjis("問題");
  std::string survey = Sjis("質問");
  std::string wait_time = Sjis("回答待ち時間");
  std::string wrong_message = Sjis("誤答メッセージ");
  std::string correct_message = Sjis("正答メッセージ");
  std::string question_mark_message = Sjis("？メッセージ");
  std::string choice = Sjis("選択肢");
  std::string for_choice = Sjis("に対するメッセージ");
  std::string course_name = Sjis("教材名");
  std::string remarks = Sjis("備考");
  std::string screen_title = Sjis("画面タイトル");
  std::string overview = Sjis("概要");
  std::string subject = Sjis("科目");
  std::string learner_goal = Sjis("学習者用目標");
  std::string learner_category = Sjis("学習者用応答カテゴリー");
  std::string goal = Sjis("目標");
  std::string category = Sjis("応答カテゴリー");
  std::string message = Sjis("メッセージ");
  std::string organisation = Sjis("組織");
  StringList category_letters{"T", Sjis("Ｔ"), "O", Sjis("Ｏ"), "Z", Sjis("Ｚ")};
  StringList header_keys{Sjis("教材コード"), Sjis("バージョン"), Sjis("組織"), Sjis("学年"),
                         Sjis("科目"),       Sjis("教材名"),     Sjis("作成者"), Sjis("機関名"),
                         Sjis("機関ＩＤ"),   Sjis("属性"),       Sjis("時間"),   Sjis("概要")};
};

const Words& W() {
  static const Words words;
  return words;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// True when `part` occurs in `text` at a character boundary.
bool Contains(std::string_view text, std::string_view part) { return FindSubstring(text, part) >= 0; }

bool IsSeparator(char c) { return c == '\t' || c == ',' || c == '\r' || c == '\n'; }

void ShowError(const char* utf8_text, std::uint32_t icon) {
  platform::ui::CurrentMessageUi().ShowBox(Sjis("エラー"), Sjis(utf8_text), platform::ui::MB_OK | icon, nullptr);
}

void ShowMessageWith(const char* id, const std::string& params) { ShowMessage(id, &params); }

// The digit that the character at `pos` writes (half- or full-width), or -1; `size` gets the
// character's length.
int DigitAt(std::string_view text, std::size_t pos, std::size_t& size) {
  size = static_cast<std::size_t>(CharSizeAt(text, pos));
  const auto c = static_cast<unsigned char>(text[pos]);
  if (size == 1) return c >= '0' && c <= '9' ? c - '0' : -1;
  if (pos + 1 >= text.size()) return -1;
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  return c == 0x82 && trail >= 0x4F && trail <= 0x58 ? trail - 0x4F : -1;
}

// Removes empty names at the end of the column-name row. The position (from 0) of an empty name
// that stands before a non-empty one, or -1.
int TrimColumnNames(StringList& names) {
  while (!names.empty() && names.back().empty()) names.pop_back();
  for (std::size_t c = 0; c < names.size(); ++c) {
    if (names[c].empty()) return static_cast<int>(c);
  }
  return -1;
}

std::string ToText(int n) { return std::to_string(n); }

// The column-name row of a question template: what its names make of the file.
struct ColumnNames {
  int question = -1;
  int wait_time = -1;
  int wrong_message = -1;
  int correct_message = -1;
  int question_mark_message = -1;
  std::vector<bool> is_choice;
  int choice_count = 0;
  int first_mixed = -1;  // the first column that mixes message and choice columns
};

}  // namespace

void SplitTemplateLine(std::string_view line, StringList& cells) {
  cells.clear();
  const std::size_t n = line.size();
  std::size_t pos = 0;
  for (;;) {
    const bool quoted = pos < n && line[pos] == '"';
    std::size_t start = pos;
    if (quoted) {
      start = ++pos;
      while (pos < n && line[pos] != '"') pos += static_cast<std::size_t>(CharSizeAt(line, pos));
      cells.emplace_back(line.substr(start, std::min(pos, n) - start));
      if (pos < n) ++pos;  // the closing quote
      while (pos < n && !IsSeparator(line[pos])) pos += static_cast<std::size_t>(CharSizeAt(line, pos));
    } else {
      while (pos < n && !IsSeparator(line[pos])) pos += static_cast<std::size_t>(CharSizeAt(line, pos));
      cells.emplace_back(line.substr(start, std::min(pos, n) - start));
    }
    if (pos >= n) {
      if (quoted) cells.emplace_back();
      return;
    }
    ++pos;  // the separator
    if (pos >= n) {
      cells.emplace_back();
      return;
    }
  }
}

int ParseNumberInRange(std::string_view text, int minimum, int maximum, const std::string& label) {
  long long value = 0;
  bool any = false;
  bool too_long = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t size = 1;
    const int digit = DigitAt(text, pos, size);
    if (digit < 0) break;
    any = true;
    if (!too_long) {
      value = value * 10 + digit;
      if (value > INT_MAX) too_long = true;
    }
    pos += size;
  }
  if (!any) return -1;
  if (maximum > 0 && (too_long || value < minimum || value > maximum)) {
    ShowMessageWith("MID_MirnDlg_RangeError", label + "\n" + ToText(minimum) + "\n" + ToText(maximum));
    return -1;
  }
  if (too_long) return -1;
  return static_cast<int>(value);
}

bool CheckOrganisation(const std::string& text) {
  if (text.empty()) {
    ShowMessage("MID_MirnDlg_SchoolKindNothing");
    return false;
  }
  if (TrimWhite(text).empty()) {
    ShowMessage("MID_MirnDlg_SchoolKindAllSpace");
    return false;
  }
  return true;
}

bool ReadQuestionTemplate(const MirnWizardState& state, MirnQuestionRows& rows, MirnTemplateKind& kind) {
  rows.clear();
  kind = MirnTemplateKind::kPlain;
  StringList lines;
  if (ReadTextLines(state.question_template_path, lines, false) != 0) {
    ShowError("問題テンプレートファイルが開けません。", platform::ui::MB_ICONEXCLAMATION);
    return false;
  }
  return ReadQuestionTemplateLines(lines, rows, kind);
}

bool ReadQuestionTemplateLines(const StringList& lines, MirnQuestionRows& rows, MirnTemplateKind& kind) {
  const Words& w = W();
  rows.clear();
  kind = MirnTemplateKind::kPlain;
  ColumnNames columns;
  StringList messages;  // the choice texts, or the three message entries
  bool has_wait_time = false;
  StringList cells;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    if (kind == MirnTemplateKind::kQuestionnaire && j > 32) {
      platform::ui::CurrentMessageUi().ShowBox(Sjis("確認"),
                                               Sjis("アンケート型は最大３２問までですので３３問以降は作成しません。"),
                                               platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, nullptr);
      break;
    }
    SplitTemplateLine(lines[j], cells);
    if (cells[0].empty()) break;
    if (j == 0) {
      if (cells[0] == w.item) {
        ShowError("目標テンプレートの内容が、問題テンプレートになっています。\nもう一度ファイルを保存し直してください。",
                  platform::ui::MB_ICONEXCLAMATION);
        return false;
      }
      columns.is_choice.assign(cells.size(), false);
      int first_message_kind = 0;  // 1 message columns, 2 choice columns: whichever came first
      for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c] = ToFullWidth(cells[c]);
        const std::string& name = cells[c];
        const int at = static_cast<int>(c);
        int group = 0;
        if (name == w.question) {
          columns.question = at;
        } else if (name == w.survey) {
          columns.question = at;
          kind = MirnTemplateKind::kQuestionnaire;
        } else if (name == w.wait_time) {
          columns.wait_time = at;
        } else if (name == w.wrong_message) {
          group = 1;
          if (kind == MirnTemplateKind::kPlain) {
            kind = MirnTemplateKind::kWrongMessage;
            columns.wrong_message = at;
            messages.assign(3, std::string());
          }
        } else if (name == w.correct_message) {
          group = 1;
          columns.correct_message = at;
        } else if (name == w.question_mark_message) {
          group = 1;
          kind = MirnTemplateKind::kQuestionMark;
          columns.question_mark_message = at;
        } else if (StartsWith(name, w.choice) && !Contains(name, w.for_choice)) {
          group = 2;
          if (columns.choice_count == 0) messages.clear();
          columns.is_choice[c] = true;
          ++columns.choice_count;
        }
        if (group != 0) {
          if (first_message_kind == 0) first_message_kind = group;
          if (group != first_message_kind && columns.first_mixed < 0) columns.first_mixed = at;
        }
      }
      if (columns.first_mixed >= 0) {
        // The message entries and the choice texts would share one list: every later message would
        // overwrite a choice. The template editor never writes such a file.
        ShowMessageWith("MID_MirnDlg_DataErrorInQtemp",
                        "1\n" + ColumnLabelOf(columns.first_mixed) + "\n" + cells[static_cast<std::size_t>(columns.first_mixed)]);
        return false;
      }
      if (kind == MirnTemplateKind::kQuestionnaire) columns.wait_time = 0;
      if (columns.question < 0 || columns.wait_time < 0) break;
    } else {
      if (kind == MirnTemplateKind::kPlain) messages.clear();
      for (std::string& cell : cells) cell = TrimWhiteLeft(cell);
      const auto cell_at = [&cells](int c) -> const std::string* {
        return c >= 0 && c < static_cast<int>(cells.size()) ? &cells[static_cast<std::size_t>(c)] : nullptr;
      };
      const std::string* question = cell_at(columns.question);
      if (question == nullptr || question->empty()) break;
      const std::string* wait = cell_at(columns.wait_time);
      if (wait != nullptr && !wait->empty()) has_wait_time = true;
      for (std::size_t c = 0; c < cells.size() && c < columns.is_choice.size(); ++c) {
        if (columns.is_choice[c] && !cells[c].empty()) messages.push_back(cells[c]);
      }
      const int message_columns[3] = {columns.correct_message, columns.wrong_message, columns.question_mark_message};
      for (std::size_t e = 0; e < 3; ++e) {
        const std::string* text = cell_at(message_columns[e]);
        // Without a wrong-message column there are no message entries to replace.
        if (text != nullptr && !text->empty() && e < messages.size()) messages[e] = *text;
      }
    }
    auto row = std::make_unique<CmirnItemTP>();
    row->cells = cells;
    row->choices = messages;
    rows.push_back(std::move(row));
  }
  if (rows.empty()) return false;
  StringList& names = rows[0]->cells;
  const int gap = TrimColumnNames(names);
  if (gap >= 0) {
    // Closing up the names would pair every later column with the cells of its neighbour.
    ShowMessageWith("MID_MirnDlg_DataErrorInQtemp", "1\n" + ColumnLabelOf(gap) + "\n");
    return false;
  }
  names.push_back("O");
  if (has_wait_time) names.push_back("T");
  for (std::size_t a = 0; a < names.size(); ++a) {
    for (std::size_t b = a + 1; b < names.size(); ++b) {
      if (names[a] == names[b]) {
        ShowMessageWith("MID_MirnDlg_RedundancyInQtemp", ToText(static_cast<int>(b) + 1) + "\n" + names[b]);
        return false;
      }
    }
  }
  return true;
}

bool ReadGoalTemplate(MirnWizardState& state, MirnGoalRows& rows, StringList& learner_goals,
                      StringList& learner_categories, std::string& screen_title, std::string& overview) {
  rows.clear();
  StringList lines;
  if (ReadTextLines(state.goal_template_path, lines, false) != 0) {
    ShowError("目標テンプレートファイルが開けません。", platform::ui::MB_ICONEXCLAMATION);
    return false;
  }
  return ReadGoalTemplateLines(lines, state, rows, learner_goals, learner_categories, screen_title, overview);
}

bool ReadGoalTemplateLines(const StringList& lines, MirnWizardState& state, MirnGoalRows& rows,
                           StringList& learner_goals, StringList& learner_categories, std::string& screen_title,
                           std::string& overview) {
  const Words& w = W();
  rows.clear();
  learner_goals.assign(16, std::string());
  learner_categories.assign(16, std::string());
  state.goal_map = IdentitySlotMap();
  state.category_map = IdentitySlotMap();
  screen_title.clear();
  overview.clear();
  bool has_course_name = false;
  StringList cells;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    SplitTemplateLine(lines[j], cells);
    if (cells[0].empty()) break;
    if (j == 0 && cells[0] == "id") {
      platform::ui::CurrentMessageUi().ShowBox(
          Sjis("エラー"),
          Sjis("問題テンプレートの内容が、目標テンプレートの内容になっています。\nもう一度ファイルを保存し直して下さい。"),
          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
      return false;
    }
    if (cells.size() < 2) continue;
    std::string key = TrimWhite(cells[0]);
    const std::string value = TrimWhite(cells[1]);
    if (key == w.course_name) has_course_name = true;
    if (key.empty()) break;
    key = ToFullWidth(key);
    if (key == w.remarks) break;
    if (key == w.screen_title) screen_title = value;
    if (key == w.overview) overview = value;
    if (!value.empty()) {
      for (int n = 1; n <= 16; ++n) {
        const std::string number = DigitsToFullWidth(ToText(n));
        if (key == w.learner_goal + number) learner_goals[static_cast<std::size_t>(n - 1)] = value;
        if (key == w.learner_category + number) learner_categories[static_cast<std::size_t>(n - 1)] = value;
      }
    }
    rows.push_back(StringList{cells[0], cells[1]});
  }
  if (!has_course_name) {
    ShowError("教材名がありません", platform::ui::MB_ICONSTOP);
    return false;
  }
  for (std::size_t a = 0; a < rows.size(); ++a) {
    for (std::size_t b = a + 1; b < rows.size(); ++b) {
      if (rows[a][0] == rows[b][0]) {
        ShowMessageWith("MID_MirnDlg_RedundancyInObjtemp", ToText(static_cast<int>(b) + 1) + "\n" + rows[b][0]);
        return false;
      }
    }
  }
  return true;
}

bool ReadGoalsAndCategories(const MirnGoalRows& rows, StringList& goals, StringList& categories,
                            std::string& overview, std::string& subject) {
  const Words& w = W();
  goals.assign(16, std::string());
  categories.assign(16, std::string());
  overview.clear();
  subject.clear();
  for (std::size_t i = 1; i < rows.size(); ++i) {
    if (rows[i].size() < 2) continue;
    const std::string& value = rows[i][1];
    if (rows[i][0].empty() || value.empty() || TrimWhiteLeft(value).empty()) continue;
    const std::string key = ToFullWidth(rows[i][0]);
    // The row as the author counts it (from 1), in column 1.
    const std::string data_error = ToText(static_cast<int>(i) + 1) + "\n1\n" + key;
    if (StartsWith(key, w.goal)) {
      const std::string_view rest = std::string_view(key).substr(w.goal.size());
      if (rest.size() < 2) continue;
      const int n = ParseNumberInRange(rest, 1, 16, w.goal);
      if (n < 0) {
        ShowMessageWith("MID_MirnDlg_DataErrorInMestemp", data_error);
        return false;
      }
      goals[static_cast<std::size_t>(n - 1)] = value;
    } else if (StartsWith(key, w.category)) {
      const std::string_view rest = std::string_view(key).substr(w.category.size());
      if (Contains(rest, w.message)) continue;
      const int n = rest.size() >= 2 ? ParseNumberInRange(rest, 1, 16, w.category) : -1;
      if (n > 0) {
        categories[static_cast<std::size_t>(n - 1)] = value;
        continue;
      }
      const std::string next = GetCharAt(rest, 0);
      bool letter = false;
      for (const std::string& l : w.category_letters) letter = letter || (!next.empty() && next == l);
      if (!letter) {
        ShowMessageWith("MID_MirnDlg_DataErrorInMestemp", data_error);
        return false;
      }
    } else if (key == w.overview) {
      overview = value;
    } else if (key == w.subject) {
      subject = value;
    }
  }
  for (const std::string& goal : goals) {
    if (!goal.empty()) return true;
  }
  ShowMessage("MID_MirnDlg_NothingGoalInfo");
  return false;
}

bool ReadQuestionnaireGoals(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& question_rows,
                            MirnRandomSource& random, StringList& goals, StringList& categories,
                            std::string& overview, std::string& subject) {
  const Words& w = W();
  goals.assign(16, std::string());
  categories.assign(16, std::string());
  overview.clear();
  subject.clear();
  int free_slots = 0;
  for (const GOAL_INFO& goal : state.parent_goals) {
    if (goal.text.empty()) ++free_slots;
  }
  state.free_parent_goal_slots = free_slots;
  // A screen group has 16 goal slots, however many parent goals the caller listed.
  const int goal_slots = std::min(free_slots, 16);
  MirnMessageSlots slots(kMirnMessageSlotCount);
  for (std::size_t i = 0; i < question_rows.size(); ++i) {
    CMakeFrame frame(random);
    std::string screen_template;
    std::string question;
    std::string screen_name;
    const int status = ReadQuestionRow(state, static_cast<int>(i) + 1, question_rows, slots, frame,
                                       i + 1 == question_rows.size(), MirnTemplateKind::kQuestionnaire, random,
                                       screen_template, question, screen_name);
    if (status > kMirnRowNoQuestion) continue;
    if (status != kMirnRowRead || i > 32) break;
    const int n = static_cast<int>(i);
    if (n <= goal_slots) {
      goals[static_cast<std::size_t>(n - 1)] = question;
    } else if (n - goal_slots <= 16) {
      categories[static_cast<std::size_t>(n - goal_slots - 1)] = question;
    } else {
      // Putting the question over a goal that already holds one would lose it without a word.
      ShowError("親の目標が一杯でアンケートの質問が全て挿入できませんでしたので処理を中止します",
                platform::ui::MB_ICONSTOP);
      return false;
    }
  }
  for (std::size_t i = 1; i < goal_rows.size(); ++i) {
    if (goal_rows[i].size() < 2) continue;
    const std::string& key = goal_rows[i][0];
    const std::string& value = goal_rows[i][1];
    if (key.empty() || value.empty() || TrimWhiteLeft(value).empty()) continue;
    if (key == w.overview) overview = value;
    if (key == w.subject) subject = value;
  }
  return true;
}

bool ReadHeaderValues(MirnWizardState& state, const MirnGoalRows& rows) {
  const Words& w = W();
  for (const StringList& row : rows) {
    if (row.size() < 2) continue;
    for (std::size_t k = 0; k < w.header_keys.size(); ++k) {
      if (row[0] != w.header_keys[k]) continue;
      if (row[0] == w.organisation && !CheckOrganisation(row[1])) return false;
      state.header_values[k] = row[1];
    }
  }
  return true;
}
