/*
 * Turns a goal template and a question template into a screen group of the course: screen folders
 * with pages, learning-control and message files, and the flow files that tie them together.
 * GenerateFromTemplates reads the templates, merges their goals and categories into the parent's
 * 16 slots, then hands over to one of two generators under a file journal. Both generators carry a
 * Run through the same helpers, which share the next free screen number, the message slots and the
 * bit totals. Screens go to disk as they are made; flow rows collect in memory until the end.
 */
#include "wizard/mirngenerate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "formats/krmsg.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"
#include "wizard/makeframe.h"
#include "wizard/mirncells.h"
#include "wizard/mirnfilejournal.h"
#include "wizard/mirnflwobj.h"
#include "wizard/mirnhtmlobj.h"
#include "wizard/mirnquestionrow.h"

namespace {

using platform::text::Sjis;

// The labels are kept in Shift-JIS because template cells and keys are compared with them byte by
// byte.
struct Words {
  std::string correct_message = Sjis("正答へのメッセージ");
  std::string later_correct_message = Sjis("正答２へのメッセージ");
  std::string category = Sjis("応答カテゴリー");
  std::string to_message = Sjis("へのメッセージ");
  std::string final_message = Sjis("最終メッセージ");
  std::string course_last_correct = Sjis("コース最後の正答メッセージ");
  std::string course_last_wrong = Sjis("コース最後の誤答メッセージ");
  std::string survey_last = Sjis("アンケート最後のメッセージ");
  std::string unanswered = Sjis("未回答メッセージ");
  std::string too_few = Sjis("少選択メッセージ");
  std::string too_many = Sjis("多選択メッセージ");
  std::string question = Sjis("問題");
  std::string survey = Sjis("質問");
  std::string full_blank = Sjis("　");
  std::string error = Sjis("エラー");
  std::string confirm = Sjis("確認");
  std::string sub_flow_failed = Sjis("サブフローが作成できませんでした。");
  std::string group_failed = Sjis("画面郡が作成できませんでした。");
};

// The one instance is built on the first call and lives until the program ends, so the returned
// reference stays valid.
const Words& W() {
  static const Words words;
  return words;
}

bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

void ShowError(const std::string& text) {
  platform::ui::CurrentMessageUi().ShowBox(W().error, text, platform::ui::MB_OK | platform::ui::MB_ICONSTOP, nullptr);
}

void ShowMessageWith(const char* id, const std::string& params) { ShowMessage(id, &params); }

// An index past the end reads as an empty cell, so short template rows need no check at the
// callers.
std::string At(const StringList& list, std::size_t i) { return i < list.size() ? list[i] : std::string(); }

// Pads with empty strings or cuts the tail: 5 texts become 5 plus 11 empty ones, so slot loops may
// index 0 to 15.
StringList Sixteen(StringList list) {
  list.resize(16);
  return list;
}

std::string Formatted(const char* format, double value) {
  char buffer[96];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::string ScreenId(int number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "d%07d", number);
  return buffer;
}

// Seven digits keep the id at eight characters for numbers below 10000000, the length that
// SetMirnRunData cuts from the end of a group path; 12 gives "f0000012".
std::string FlowId(int number) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "f%07d", number);
  return buffer;
}

// The screen group's number: the digits of its id ("f0000012" gives 12).
int FlowNumberOf(const std::string& flow_file_name) {
  int number = 0;
  // Index 0 is the letter. Reading at most seven digits keeps the value below 10000000, and the
  // dot of ".flw" ends a shorter id.
  for (std::size_t i = 1; i < flow_file_name.size() && i < 8; ++i) {
    const char c = flow_file_name[i];
    if (c < '0' || c > '9') break;
    number = number * 10 + (c - '0');
  }
  return number;
}

// Bytes of the leading digits (half- or full-width) of `text`.
std::size_t DigitBytes(std::string_view text) {
  std::size_t at = 0;
  // Half-width digits take one byte; full-width ones are the Shift-JIS pairs 82 4F to 82 58 and
  // take two, so "１2" gives 3. A lone 82 at the end stops the count.
  while (at < text.size()) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c >= '0' && c <= '9') {
      ++at;
    } else if (c == 0x82 && at + 1 < text.size() && static_cast<unsigned char>(text[at + 1]) >= 0x4F &&
               static_cast<unsigned char>(text[at + 1]) <= 0x58) {
      at += 2;
    } else {
      break;
    }
  }
  return at;
}

// The upper-case letter at the start of `text` (half- or full-width, any case) and its bytes; 0
// when it begins with no letter.
char LeadingLetter(std::string_view text, std::size_t& bytes) {
  bytes = 0;
  if (text.empty()) return 0;
  const auto c = static_cast<unsigned char>(text[0]);
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
    bytes = 1;
    return static_cast<char>(c >= 'a' ? c - 32 : c);
  }
  // Full-width letters in Shift-JIS: 82 60 to 82 79 are A to Z and 82 81 to 82 9A are a to z. The
  // pair 82 83 gives 'A' + 2, so C, with 2 bytes.
  if (c == 0x82 && text.size() >= 2) {
    const auto t = static_cast<unsigned char>(text[1]);
    if (t >= 0x60 && t <= 0x79) {
      bytes = 2;
      return static_cast<char>('A' + (t - 0x60));
    }
    if (t >= 0x81 && t <= 0x9A) {
      bytes = 2;
      return static_cast<char>('A' + (t - 0x81));
    }
  }
  return 0;
}

// The screen name as the flow file stores it: every half-width blank a full-width one, at most 57
// bytes, no double-byte character split.
std::string FlowScreenName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size();) {
    const int size = CharSizeAt(name, i);
    out += name[i] == ' ' && size == 1 ? W().full_blank : name.substr(i, static_cast<std::size_t>(size));
    i += static_cast<std::size_t>(size);
  }
  // The cut follows the widening because a replaced blank makes the text a byte longer. With 28
  // double-byte characters done, 56 bytes are used and a 29th would end at 58, so it is dropped.
  std::size_t cut = 0;
  for (std::size_t i = 0; i < out.size();) {
    const auto size = static_cast<std::size_t>(CharSizeAt(out, i));
    if (i + size > 57) break;
    i += size;
    cut = i;
  }
  return out.substr(0, cut);
}

// The learner's wording wins; the plain text stands in when there is none.
std::string LearnerOrText(const std::string& learner, const std::string& text) {
  return learner.empty() ? text : learner;
}

// ---- One run ----------------------------------------------------------------------------------

// What the question loop and the closing screens share.
struct Run {
  MirnWizardState& state;
  const MirnGenerationTexts& texts;
  MirnQuestionRows& rows;
  MirnRandomSource& random;
  MirnMessageSlots slots;
  MirnHtmlObjC pages;
  int next_screen = 1;       // where the search for the next free screen id starts
  bool retry_wrong = false;  // retry of wrong questions only is on
  // Totals of the question loop (with retry of wrong questions).
  double counter = 0;
  double d07 = 0;
  double d08 = 0;

  Run(MirnWizardState& s, const MirnGenerationTexts& t, MirnQuestionRows& r, MirnRandomSource& rnd)
      : state(s), texts(t), rows(r), random(rnd) {}
};

// Takes the next free screen id and makes its folder; -1 after a message.
int NewScreen(Run& run, std::string& folder) {
  // The search resumes after the last screen this run took; 10000000 is the first number that no
  // longer fits the seven digits of an id.
  const int id = FirstFreeScreenId(run.state, run.next_screen, 10000000);
  folder = run.state.course_folder + ScreenId(id);
  // The folder is announced before MakeFolder, while it is still missing, so an open journal can
  // note it as new. next_screen moves on only after success.
  if (id >= 10000000 || !MirnBeforeFolderCreate(folder) || !MakeFolder(folder)) {
    ShowMessage("MID_MirnDlg_cannotMakeDir");
    return -1;
  }
  // Callers append file names directly, so the folder is handed back with its separator.
  folder += "\\";
  run.next_screen = id + 1;
  return id;
}

// The row (counted from 1) of the real last question: the questions end at the first row without
// question text.
int LastQuestionRow(const MirnQuestionRows& rows) {
  if (rows.empty()) return 0;
  const StringList& names = rows[0]->cells;
  // names.size() stands for "not found yet", which also ends the search at the first matching
  // column.
  std::size_t column = names.size();
  for (std::size_t c = 0; c < names.size() && column == names.size(); ++c) {
    if (names[c] == W().question || names[c] == W().survey) column = c;
  }
  int last = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (At(rows[r]->cells, column).empty()) break;
    // r is an index, while the result counts from 1 with the names row included: texts at indexes
    // 1 and 2 and a blank at 3 give 3. WriteQuestions compares this with row numbers that count
    // the same way.
    last = static_cast<int>(r) + 1;
  }
  return last;
}

// The action that loads the next question's bit into I56.
std::string NextBitAction(double k, bool last) {
  // The last question loads bit 0 of D08, the bit of question 1, so that another pass over the
  // questions starts with the right one.
  if (k >= 100 || last) return "A(I56=D08%2)";
  // Question k + 1 has bit k of D08 while k is below 50, and bit k - 50 of D07 from there on: k =
  // 3 gives "A(I56=D08/8%2)", k = 52 gives "A(I56=D07/4%2)". At k = 50 the next bit is bit 0 of
  // D07, which needs no division.
  if (k > 50) return Formatted("A(I56=D07/%.0f%%2)", std::ldexp(1.0, static_cast<int>(k) - 50));
  if (k == 50) return "A(I56=D07%2)";
  return Formatted("A(I56=D08/%.0f%%2)", std::ldexp(1.0, static_cast<int>(k)));
}

// The condition of the totals branch: all questions right clears the bits.
std::string TotalsCondition(const Run& run) {
  // The sums are what D07 and D08 hold once the bit of each question is set: 3 questions give
  // D08=7, and 52 give D07=3 with D08 at 2^50 - 1. Up to 50 questions D07 has no bits to test.
  if (run.counter > 50) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, "D07=%.0f,D08=%.0f;A(D0708,I56=0)", run.d07, run.d08);
    return buffer;
  }
  return Formatted("D08=%.0f;A(D08=0,I56=0)", run.d08);
}

// How the question loop of a run works.
struct QuestionPass {
  bool branch_rows = false;  // a Branch before each question (the retry of wrong questions)
  bool sum_totals = true;    // the D07 and D08 totals are summed in this pass
  int number_offset = 1;     // the learning-control file's number: the screen's number plus this
  bool retry_flag = false;   // the retry flag handed to the learning-control writer
  int retry_pass = 0;
};

// Writes one screen per question row into `flow`. False after a message.
bool WriteQuestions(Run& run, MirnFlwObjC& flow, const QuestionPass& pass) {
  // For each row of the order this reads the row, adds branch rows if asked, makes the folder,
  // writes the page, the learning-control file and kr.msg, and then adds the item row. It needs
  // the slots and retry_wrong that PrepareRun sets. Rows added before a failure come to nothing,
  // because the flow reaches the disk only through Finish.
  MirnWizardState& state = run.state;
  const MirnTemplateKind kind = run.texts.kind;
  const int last_row = LastQuestionRow(run.rows);
  run.counter = 0;
  std::vector<int> order;
  MakeQuestionOrder(run.rows, order);
  for (const int row : order) {
    // The totals have room for 100 questions. The counter still stands at the questions already
    // done, so at 99 the current one is the 100th and is written as the last.
    const bool capped = run.retry_wrong && run.counter + 1 >= 100;
    const bool last = row == last_row || capped;
    CMakeFrame frame(run.random);
    std::string template_path;
    std::string question_text;
    std::string screen_name;
    const int status = ReadQuestionRow(state, row, run.rows, run.slots, frame, last, kind, run.random, template_path,
                                       question_text, screen_name);
    if (status == kMirnRowFailed) return false;
    // A row without a question ends the set, as it does in LastQuestionRow, while the row of
    // column names is just passed over.
    if (status == kMirnRowNoQuestion) break;
    if (status == kMirnRowColumnNames) continue;

    // The name "A", the question "Water" and a length of 3 give "A-Wat"; a length of 0 takes the
    // whole question text.
    if (state.screen_name_from_question) {
      if (!screen_name.empty()) screen_name += "-";
      screen_name +=
          state.screen_name_length > 0 ? MidChars(question_text, 0, state.screen_name_length) : question_text;
    }
    // The bytes aren't used further. The read is a test that reports an unreadable template by its
    // path before this question gets rows or a folder.
    std::string template_bytes;
    if (!platform::fs::ReadFileBytes(template_path, template_bytes)) {
      ShowMessageWith("MID_MirnDlg_InpScreenTemp_non", platform::fs::ToUserPath(template_path));
      return false;
    }

    if (run.retry_wrong) {
      run.counter += 1;
      const double k = run.counter;
      // Question 100 already went out as the last one, so the 101st ends the loop before it gets a
      // bit, a row or a folder.
      if (k > 100) break;
      // Question 3 adds 4 to D08 and question 52 adds 2 to D07. A second pass over the same
      // questions leaves the sums alone, since adding them again would double them.
      if (pass.sum_totals) {
        if (k <= 50) {
          run.d08 += std::ldexp(1.0, static_cast<int>(k) - 1);
        } else {
          run.d07 += std::ldexp(1.0, static_cast<int>(k) - 51);
        }
      }
      if (pass.branch_rows) {
        const std::string action = NextBitAction(k, last);
        flow.AddItemRow("Branch", "2");
        // A question whose bit isn't 1 goes on to its screen, the next item row; a right one jumps
        // past it. With Branch as row 4 the count is 5, the screen becomes row 5 and the jump goes
        // to 6, so exactly one item row has to follow. Both ways load the bit of the next
        // question.
        flow.AddConditionRow("I56!1;" + action, Sjis("未回答or未正解"), "", "", 0);
        flow.AddConditionRow("Other;" + action, Sjis("正解"), "NULL", std::to_string(flow.GetItemRowCount() + 1), 0);
      }
    }

    std::string folder;
    const int id = NewScreen(run, folder);
    if (id < 0) return false;
    // The page and the flow row both take this name, so the question text stands in for an empty
    // one.
    if (screen_name.empty()) screen_name = question_text;
    // Row numbers count from 1 with the names row included, while rows is indexed from 0.
    CmirnItemTP& item = *run.rows[static_cast<std::size_t>(row - 1)];
    if (!run.pages.WriteQuestionPage(template_path, folder, question_text, screen_name, item.choices, frame,
                                     state.category_map, state.judge_by_number ? 1 : 0, static_cast<int>(kind),
                                     state.goal_map, state.sub_group_count, run.texts.screen_title,
                                     run.texts.template_categories)) {
      return false;
    }
    if (kind == MirnTemplateKind::kWrongMessage || kind == MirnTemplateKind::kQuestionMark) {
      frame.Record()->SetQuestionRow(&item);
    }
    // With offset 1 screen 12 gets number 13, with offset 0 it gets 12. The counter passed along
    // is this question's number under the retry of wrong questions and 0 otherwise.
    if (frame.Write(folder, id + pass.number_offset, run.slots, last ? 1 : 0, pass.retry_flag ? 1 : 0,
                    state.no_retry_after_correction ? 1 : 0, run.counter, state.category_map, pass.retry_pass) < 0) {
      return false;
    }
    StringList messages;
    const StringList& texts = frame.Record()->GetMessages();
    // A message keeps the number of its place even when others are empty: texts at indexes 0 and 2
    // are written as 1 and 3.
    for (std::size_t m = 0; m < texts.size(); ++m) {
      if (texts[m].empty()) continue;
      messages.push_back(KrmLine(static_cast<int>(m) + 1, texts[m]) + "\n");
    }
    const std::string message_file = folder + "kr.msg";
    if (!MirnBeforeFileWrite(message_file) || WriteTextLines(message_file, messages) != 0) return false;
    // Added last, so the flow names a screen only when its files are complete, and so that the row
    // directly follows the Branch that counts on it.
    flow.AddItemRow(ScreenId(id), FlowScreenName(screen_name));
  }
  return true;
}

// Start and end screens; they get no flow rows.
bool WriteTitleScreens(Run& run) {
  const MirnWizardState& state = run.state;
  if (!state.title_screens) return true;
  // The names row isn't a question. An empty row list gives -1 here, which is raised to 0 for the
  // title page.
  int count = static_cast<int>(run.rows.size()) - 1;
  if (run.retry_wrong) count = std::min(count, 100);
  const int number = FlowNumberOf(state.flow_file_name);
  StringList header(state.header_values.begin(), state.header_values.end());
  const MirnCourseTexts course = MirnCourseTextsFromHeader(header);
  return run.pages.WriteTitlePage(state.course_folder, std::max(count, 0), number, course) &&
         run.pages.WriteEndingPage(state.course_folder, number, course);
}

// The goal-evaluation screen and, when the condition over the categories says something, the
// category-evaluation screen behind a branch. `terms` is that condition.
bool WriteEvaluationScreens(Run& run, MirnFlwObjC& flow, const std::string& goal_row_name,
                            const std::string& category_row_name, const std::string& terms, bool retry_pass) {
  std::string folder;
  const int id = NewScreen(run, folder);
  if (id < 0) return false;
  flow.AddItemRow(ScreenId(id), goal_row_name);
  if (!run.pages.WriteGoalEvaluationPage(folder, run.texts.learner_goal_list, retry_pass, run.state.program_folder)) {
    return false;
  }
  // The shortest term, such as "C01=0", has 5 characters, so a length up to 4 means that no
  // category was listed and a branch would have nothing to test.
  if (terms.size() <= 4) return true;
  flow.AddItemRow("Branch", Sjis("2\tｶﾃｺﾞﾘｰ？"));
  // When the listed categories are all 0 the flow goes on to the next item row. Otherwise it goes
  // to the category screen, which has no item row of its own and is reached by the id in the third
  // field of the "Other" row.
  flow.AddConditionRow(terms + "\t", Sjis("ｶﾃｺﾞﾘｰ該当なし"), "", "", 0);
  std::string category_folder;
  const int category_id = NewScreen(run, category_folder);
  if (category_id < 0) return false;
  flow.AddConditionRow("Other", Sjis("ｶﾃｺﾞﾘｰあり"), ScreenId(category_id), category_row_name, 0);
  return run.pages.WriteCategoryEvaluationPage(category_folder, run.texts.learner_category_list, retry_pass,
                                               run.state.program_folder);
}

// The retry screen and its decision rows; the last row's target and label are given.
bool WriteRetryScreen(Run& run, MirnFlwObjC& flow, int mode, const std::string& again_target,
                      const std::string& again_label, const std::function<std::string()>& take_target = {}) {
  std::string folder;
  const int id = NewScreen(run, folder);
  if (id < 0) return false;
  if (!MirnHtmlObjC::WriteRetryPage(folder, mode, run.state.program_folder)) return false;
  flow.AddItemRow(ScreenId(id), Sjis("再トライ？"));
  // The blanks are passed as " " because empty fields would be written as "NULL".
  flow.AddConditionRow("Decision", "2", " ", " ", 0);
  flow.AddConditionRow("n", Sjis("やめる"), "", "", 0);
  // take_target runs only once the retry screen is in place, so a failure above takes no flow id.
  // With "NULL" as the target and "1" as the label the last field is a row number, so trying again
  // goes back to item row 1, right after the start row.
  flow.AddConditionRow("Other", Sjis("もう一度する"), take_target ? take_target() : again_target, again_label, 0);
  return true;
}

// "C01=0" and "C03=0" give "C01=0,C03=0". No terms give an empty string, which
// WriteEvaluationScreens takes as "no categories".
std::string Joined(const StringList& terms) {
  std::string out;
  for (const std::string& term : terms) out += (out.empty() ? "" : ",") + term;
  return out;
}

bool PrepareRun(Run& run, const MirnGoalRows& goal_rows) {
  // Has to run before the questions are written, because it settles retry_wrong and fills the
  // message slots. The switches go into the caller's state, so a questionnaire leaves retry and
  // evaluation off there too.
  MirnWizardState& state = run.state;
  if (run.texts.kind == MirnTemplateKind::kQuestionnaire) {
    state.retry = false;
    state.evaluation_screens = false;
  }
  run.retry_wrong = state.retry && state.wrong_questions_only;
  if (!BuildMessageSlots(state, goal_rows, run.slots, run.texts.kind)) return false;
  // Slot 13 holds the final message. A questionnaire files that message under slot 15, so it is
  // exempt from this check.
  if (run.texts.kind != MirnTemplateKind::kQuestionnaire && run.slots[13].empty()) {
    ShowMessage("MID_MirnDlg_notExistMess_end");
    return false;
  }
  return true;
}

std::string FlowTitleOf(const std::string& flow_file_name) { return GetPathFileName(flow_file_name, false); }

std::string CourseName(const MirnWizardState& state) { return state.header_values[5]; }

}  // namespace

// ---- Message slots ----------------------------------------------------------------------------

bool BuildMessageSlots(const MirnWizardState& state, const MirnGoalRows& goal_rows, MirnMessageSlots& slots,
                       MirnTemplateKind kind) {
  // Sorts the goal template's message rows into slots by the start of their key. A key of no known
  // form is passed over, while a known form with a bad number stops the run with a message that
  // names the row.
  const Words& w = W();
  slots.assign(kMirnMessageSlotCount, StringList());
  for (std::size_t r = 1; r < goal_rows.size(); ++r) {
    const std::string key = At(goal_rows[r], 0);
    const std::string text = TrimWhite(At(goal_rows[r], 1));
    // A row without text is skipped before its key is looked at, so its number isn't checked
    // either.
    if (text.empty()) continue;
    // Shows the row counted from 1 and returns false, so that "return bad()" both reports the row
    // and ends the build.
    const auto bad = [&] {
      ShowMessageWith("MID_MirnDlg_DataErrorInMestemp", std::to_string(r + 1) + "\n1\n" + key);
      return false;
    };
    // A key followed by one number 1-9 of at most two bytes.
    const auto digit_key = [&](const std::string& prefix, int slot) {
      const std::string rest = key.substr(prefix.size());
      // Two bytes leave room for one full-width digit. The number is only checked: texts of the
      // same kind collect in one slot in row order.
      if (rest.size() > 2 || ParseNumberInRange(rest, 1, 9, prefix) < 0) return bad();
      slots[static_cast<std::size_t>(slot)].push_back(text);
      return true;
    };
    if (StartsWith(key, w.correct_message)) {
      if (!digit_key(w.correct_message, 0)) return false;
    } else if (StartsWith(key, w.later_correct_message)) {
      if (!digit_key(w.later_correct_message, 1)) return false;
    } else if (StartsWith(key, w.category)) {
      const std::string rest = key.substr(w.category.size());
      const std::size_t digits = DigitBytes(rest);
      std::size_t letter_bytes = 0;
      const char letter = digits == 0 ? LeadingLetter(rest, letter_bytes) : 0;
      const std::size_t after = digits > 0 ? digits : letter_bytes;
      // Only "へのメッセージ" after the number or letter makes it a message key.
      if (after == 0 || !StartsWith(std::string_view(rest).substr(after), w.to_message)) continue;
      if (letter != 0) {
        // T goes to slot 11, while Z and O share slot 12. A text for another letter is dropped
        // without a message.
        if (letter == 'T') slots[11].push_back(text);
        if (letter == 'Z' || letter == 'O') slots[12].push_back(text);
        continue;
      }
      // The key needs a number on both sides of "へのメッセージ": the category in front, and another from
      // 1 to 16 behind it, which is checked but not used.
      const int n = ParseNumberInRange(rest, 1, 16, w.category);
      if (n < 0) return bad();
      if (ParseNumberInRange(rest.substr(after + w.to_message.size()), 1, 16, w.category) < 0) return bad();
      // category_map tells which template category a target slot holds, so the search finds where
      // category n went. If category 3 moved to slot 12, map entry 12 is 3 and p becomes 12. A
      // category that no slot holds is left out.
      int p = 0;
      for (int s = 1; s <= 16 && p == 0; ++s) {
        if (state.category_map[static_cast<std::size_t>(s)] == n) p = s;
      }
      if (p == 0) continue;
      // Slots 11 to 18 are taken by other messages, so categories 1 to 9 use slots 2 to 10 and
      // categories 10 to 16 use 19 to 25: p = 12 lands in slot 21.
      slots[static_cast<std::size_t>(p <= 9 ? p + 1 : p + 9)].push_back(text);
    } else if (StartsWith(key, w.final_message)) {
      if (!digit_key(w.final_message, kind == MirnTemplateKind::kQuestionnaire ? 15 : 13)) return false;
    } else if (key == w.course_last_correct) {
      slots[14].push_back(text);
    } else if (key == w.course_last_wrong || key == w.survey_last) {
      slots[15].push_back(text);
    } else if (key == w.unanswered) {
      slots[16].push_back(text);
    } else if (key == w.too_few) {
      slots[17].push_back(text);
    } else if (key == w.too_many) {
      slots[18].push_back(text);
    }
  }
  return true;
}

// ---- The plain generator ----------------------------------------------------------------------

bool GenerateQuestionSet(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& rows,
                         const MirnGenerationTexts& texts, MirnRandomSource& random) {
  Run run(state, texts, rows, random);
  MirnFlwObjC flow(state.course_folder, FlowTitleOf(state.flow_file_name), texts.goals, texts.categories,
                   texts.overview, texts.subject, CourseName(state), 3);
  // Switched off ahead of PrepareRun because the start row below already depends on state.retry.
  if (texts.kind == MirnTemplateKind::kQuestionnaire) {
    state.retry = false;
    state.evaluation_screens = false;
  }
  // The start and end rows say that the screen group has its title and ending pages, as the
  // flowchart writes them: the player shows those pages only for "StartD" and "EndD".
  flow.AddItemRow(state.title_screens ? "StartD" : "Start",
                  state.retry && state.wrong_questions_only ? "A(D0708,I56=0)" : "");
  // PrepareRun comes first, so an error in the message rows stops the run before a title page is
  // written.
  if (!PrepareRun(run, goal_rows) || !WriteTitleScreens(run)) return false;

  QuestionPass pass;
  // Trying again runs through these same rows, so the one pass needs both its branch rows and the
  // totals.
  pass.branch_rows = run.retry_wrong;
  pass.retry_flag = run.retry_wrong;
  if (!WriteQuestions(run, flow, pass)) return false;

  if (state.evaluation_screens) {
    StringList terms;
    // The terms follow the template's category order but name the target slot: template category 2
    // held by slot 5 gives "C05=0".
    for (int i = 1; i <= 16; ++i) {
      if (At(texts.template_categories, static_cast<std::size_t>(i - 1)).empty()) continue;
      for (int j = 1; j <= 16; ++j) {
        if (state.category_map[static_cast<std::size_t>(j)] != i) continue;
        char term[16];
        std::snprintf(term, sizeof term, "C%02d=0", j);
        terms.push_back(term);
        break;
      }
    }
    if (!WriteEvaluationScreens(run, flow, Sjis("目標達成－評価"), Sjis("ｶﾃｺﾞﾘｰ"), Joined(terms), false)) return false;
  }
  if (state.retry) {
    if (run.retry_wrong) {
      // The sums are complete only after WriteQuestions. Both conditions go on to the retry
      // screen; the first also clears the bits, so after a full score trying again shows the whole
      // set.
      flow.AddItemRow("Branch", "2");
      flow.AddConditionRow(TotalsCondition(run), Sjis("全問正解はフラグ消去"), "", "", 0);
      flow.AddConditionRow("Other", Sjis("間違いあり"), "", "", 0);
    }
    if (!WriteRetryScreen(run, flow, 0, "NULL", "1")) return false;
  }
  // The flow is written after the screens it names, so a failure further up leaves no new flow
  // file.
  return flow.Finish("", Sixteen(texts.learner_goals), Sixteen(texts.learner_categories), state.title_screens);
}

// ---- The generator with try count -------------------------------------------------------------

bool GenerateQuestionSetWithTryCount(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& rows,
                                     const MirnGenerationTexts& texts, MirnRandomSource& random) {
  // Wherever the plain form uses the categories in template order, this one uses the target's.
  MirnGenerationTexts own = texts;
  own.template_categories = texts.categories;
  // The Run keeps a reference to own, so own has to be declared before it and outlive it.
  Run try_run(state, own, rows, random);
  if (texts.kind == MirnTemplateKind::kQuestionnaire) {
    state.retry = false;
    state.evaluation_screens = false;
  }
  if (!PrepareRun(try_run, goal_rows)) return false;

  const StringList goals = texts.goals;
  const StringList categories = texts.categories;
  const StringList learner_goals = Sixteen(texts.learner_goals);
  const StringList learner_categories = Sixteen(texts.learner_categories);
  const bool retry = state.retry;
  const std::string course_name = CourseName(state);

  // Flow ids: the first free ones above each other, never the target's own.
  const int target_number = FlowNumberOf(state.flow_file_name);
  // The new flow files aren't on disk until the end, so a fresh search would return the same id
  // again; last_flow makes it go on from the last one. With target 12 and free ids from 10 on, the
  // calls give 10, 11 and 13.
  int last_flow = 0;
  const auto take_flow = [&] {
    int id = FirstFreeFlowId(state, last_flow + 1, 10000000);
    if (id == target_number) id = FirstFreeFlowId(state, id + 1, 10000000);
    last_flow = id;
    return FlowId(id);
  };

  // The target has no question rows itself: it calls the flow of the first try and, with retry, a
  // retry flow, which in turn calls a flow with a second set of question screens.
  MirnFlwObjC target(state.course_folder, FlowTitleOf(state.flow_file_name), goals, categories, texts.overview,
                     texts.subject, course_name, 0);
  target.AddItemRow(state.title_screens ? "StartD" : "Start", retry ? "A(I53=0)" : "");
  if (!WriteTitleScreens(try_run)) return false;
  const std::string first_try_id = take_flow();
  target.AddItemRow(first_try_id, Sjis(retry ? "１回目" : "問題"));
  if (state.evaluation_screens) {
    StringList terms;
    // The slot number goes straight into the term, because these categories are already in the
    // target's order and need no map.
    for (int i = 1; i <= 16; ++i) {
      if (At(categories, static_cast<std::size_t>(i - 1)).empty()) continue;
      char term[16];
      std::snprintf(term, sizeof term, "C%02d=0", i);
      terms.push_back(term);
    }
    if (!WriteEvaluationScreens(try_run, target, Sjis("評価目標画面"), Sjis("評価応答画面"), Joined(terms), false)) {
      return false;
    }
  }
  // The retry flow's id is taken when its decision row is written and kept here, since the flow
  // built further down needs the same id as its file name. Without retry it stays empty and
  // unused.
  std::string retry_id;
  if (retry && !WriteRetryScreen(try_run, target, 1, "", Sjis("再トライ用"), [&] { return retry_id = take_flow(); })) {
    return false;
  }

  // The first try: every question is shown.
  MirnFlwObjC first_try(state.course_folder, first_try_id, goals, categories, texts.overview, texts.subject,
                        Sjis(retry ? "１回目" : "問題"), 3);
  first_try.AddItemRow("Start", retry ? "A(D0708,I53)" : "A(D0708)");
  // No branch rows here: the first try shows the questions whatever their bits are. The pass still
  // sums the totals that the retry flow tests.
  QuestionPass first_pass;
  first_pass.number_offset = 0;
  first_pass.retry_flag = try_run.retry_wrong;
  if (!WriteQuestions(try_run, first_try, first_pass)) return false;

  std::unique_ptr<MirnFlwObjC> retry_flow;
  std::unique_ptr<MirnFlwObjC> retry_questions;
  if (retry) {
    retry_flow = std::make_unique<MirnFlwObjC>(state.course_folder, retry_id, goals, categories, texts.overview,
                                               texts.subject, Sjis("再トライ用"), 0);
    retry_flow->AddItemRow("Start", "A(SCR=0,ALP=0)");
    // Tests the totals summed by the first pass. With mistakes left, the bit of question 1 is
    // loaded here, ready for the first Branch of the retry questions.
    if (try_run.retry_wrong) {
      retry_flow->AddItemRow("Branch", "2");
      retry_flow->AddConditionRow(TotalsCondition(try_run), Sjis("全問正解はフラグ消去"), "", "", 0);
      retry_flow->AddConditionRow("Other;A(I56=D08%2)", Sjis("間違いあり"), "", "", 0);
    }
    const std::string questions_id = take_flow();
    retry_flow->AddItemRow(questions_id, Sjis("再トライ問題"));
    if (state.evaluation_screens) {
      StringList terms;
      // One term covers two neighbouring categories: 1 and 2 give "U33=0", 15 and 16 give "U40=0".
      // A pair is listed when at least one of the two has a text.
      for (int pair = 0; pair < 8; ++pair) {
        if (At(categories, static_cast<std::size_t>(2 * pair)).empty() &&
            At(categories, static_cast<std::size_t>(2 * pair + 1)).empty()) {
          continue;
        }
        char term[16];
        std::snprintf(term, sizeof term, "U%02d=0", 33 + pair);
        terms.push_back(term);
      }
      if (!WriteEvaluationScreens(try_run, *retry_flow, Sjis("評価目標画面"), Sjis("評価応答画面"), Joined(terms),
                                  true)) {
        return false;
      }
    }
    // Trying again stays inside this flow: its row 1 is the Branch, or the call of the questions
    // when there is no Branch.
    if (!WriteRetryScreen(try_run, *retry_flow, 2, "NULL", "1")) return false;

    // The retry pass's questions, each on a screen of its own.
    retry_questions = std::make_unique<MirnFlwObjC>(state.course_folder, questions_id, goals, categories,
                                                    texts.overview, texts.subject, Sjis("再トライ問題"), 3);
    retry_questions->AddItemRow("Start", "A(U1740,I53)");
    QuestionPass again;
    again.branch_rows = try_run.retry_wrong;
    again.sum_totals = false;
    again.number_offset = 0;
    // Follows retry itself, not the narrower retry_wrong that the first pass uses.
    again.retry_flag = retry;
    again.retry_pass = 1;
    if (!WriteQuestions(try_run, *retry_questions, again)) return false;
  }

  // The sub screen groups first, the target last: a target that names a sub screen group never
  // stands on disk without it.
  if (!first_try.Finish("", learner_goals, learner_categories)) return false;
  if (retry_flow && !retry_flow->Finish("A(SCR=I55,ALP=I54)", learner_goals, learner_categories)) return false;
  if (retry_questions && !retry_questions->Finish("", learner_goals, learner_categories)) return false;
  return target.Finish("", learner_goals, learner_categories, state.title_screens);
}

// ---- The driver -------------------------------------------------------------------------------

void SetMirnRunData(MirnWizardState& state, const std::string& goal_template_path,
                    const std::string& question_template_path, const std::string& template_folder,
                    const std::string& screen_group_path, const GoalList& parent_goals,
                    const StringList& parent_categories, const StringList& parent_goal_labels,
                    const StringList& parent_category_labels) {
  state.goal_template_path = goal_template_path;
  state.question_template_path = question_template_path;
  state.template_folder = template_folder;
  state.screen_template_folder = template_folder;
  // The last eight characters are the group's id: "course\f0000012" splits into "course\" and
  // "f0000012.flw". The folder keeps its separator because ids are appended to it directly. A
  // shorter path becomes the file name, with an empty folder.
  const std::size_t split = screen_group_path.size() >= 8 ? screen_group_path.size() - 8 : 0;
  state.course_folder = screen_group_path.substr(0, split);
  state.flow_file_name = screen_group_path.substr(split) + ".flw";
  state.parent_goals = parent_goals;
  state.parent_categories = parent_categories;
  state.parent_goal_labels = parent_goal_labels;
  state.parent_category_labels = parent_category_labels;
}

bool MergeMirnSlots(const StringList& parent_texts, const StringList& parent_labels, StringList& template_texts,
                    StringList& template_learner_texts, StringList& learner_list, MirnSlotMap& map, int& failed_slot) {
  // The parent's slots are fixed, so the template's texts move around them. The lists are changed
  // in place, and map, whose slot entries count from 1, follows each move by an exchange of two
  // entries. On false the lists are left partly merged.
  failed_slot = -1;
  template_texts.resize(16);
  template_learner_texts.resize(16);
  learner_list.resize(16);
  StringList& tt = template_texts;
  StringList& tl = template_learner_texts;
  // A longer parent list never reaches past the 16 slots.
  const std::size_t count = std::min<std::size_t>(parent_texts.size(), 16);
  const auto same_as_parent = [&](std::size_t t, std::size_t p) {
    return tt[t] == At(parent_texts, p) && tl[t] == At(parent_labels, p);
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::string pt = At(parent_texts, i);
    const std::string pl = At(parent_labels, i);
    const bool parent_taken = !pt.empty() || !pl.empty();
    const bool template_taken = !tt[i].empty() || !tl[i].empty();
    if (parent_taken && template_taken) {
      // A free slot is free in the parent too: a goal moved into a slot the parent holds would
      // only be pushed on again, and the slot that cannot be placed would be named wrongly.
      std::size_t free = 16;
      std::size_t same = 16;
      // same is a template slot that already holds the parent's text and label of slot i. It wins
      // over a free slot and may be i itself, and then nothing moves. The first free slot is
      // remembered on the way.
      for (std::size_t e = 0; e < 16 && same == 16; ++e) {
        if (same_as_parent(e, i)) {
          same = e;
        } else if (free == 16 && tt[e].empty() && tl[e].empty() &&
                   (e >= count || (At(parent_texts, e).empty() && At(parent_labels, e).empty()))) {
          free = e;
        }
      }
      const std::size_t e = same != 16 ? same : free;
      // Slot i still holds the template's own text at this point, and the caller quotes it in its
      // message.
      if (e == 16) {
        failed_slot = static_cast<int>(i);
        return false;
      }
      // Say parent slot 1 holds A, template slot 1 holds X and slot 2 is free in both: X moves to
      // slot 2, A takes slot 1, and with map[k] = k at the start map[2] becomes 1.
      if (e != i) {
        tt[e] = tt[i];
        tl[e] = tl[i];
        learner_list[e] = LearnerOrText(tl[e], tt[e]);
        learner_list[i].clear();
        std::swap(map[i + 1], map[e + 1]);
      } else {
        learner_list[i] = LearnerOrText(tl[i], tt[i]);
      }
      tt[i] = pt;
      tl[i] = pl;
    } else if (parent_taken) {
      // Only the parent has a text here, so no evaluation entry is added; one put here by an
      // earlier match with a template text stays.
      tt[i] = pt;
      tl[i] = pl;
    } else if (template_taken) {
      // Looks for the same text and label in the parent. With A in template slot 1 and parent slot
      // 3, the learner text goes to entry 3, slot 1 is emptied and map entries 1 and 3 are
      // exchanged. The parent's A itself arrives when the loop reaches slot 3.
      std::size_t j = 0;
      while (j < count && !same_as_parent(i, j)) ++j;
      if (j < count) {
        learner_list[j] = LearnerOrText(tl[i], tt[i]);
        learner_list[i].clear();
        tt[i].clear();
        tl[i].clear();
        if (j > i && (!tt[j].empty() || !tl[j].empty())) {
          // The template goal still waiting in slot j takes the freed slot now: the exchanged map
          // entries then name where both goals really are, and the evaluation list keeps both.
          tt[i] = std::move(tt[j]);
          tl[i] = std::move(tl[j]);
          tt[j].clear();
          tl[j].clear();
          learner_list[i] = LearnerOrText(tl[i], tt[i]);
        }
        std::swap(map[i + 1], map[j + 1]);
      } else {
        learner_list[i] = LearnerOrText(tl[i], tt[i]);
      }
    }
  }
  return true;
}

namespace {

// Appends the template's overview to the course's outline file, once per run; a file error is
// dropped, as the outline is only a note.
void AppendOutline(const std::string& overview) {
  if (overview.empty()) return;
  const std::string path = GetAppEnv().GetCourseFile(2);
  if (path.empty()) return;
  std::string bytes;
  // An outline that exists but can't be read ends the attempt, as the write below would replace it
  // with the new text alone.
  if (platform::fs::PathExists(path) && !platform::fs::ReadFileBytes(path, bytes)) return;
  if (!bytes.empty() && bytes.back() != '\n') bytes += "\r\n";
  bytes += platform::fs::ToTextMode(overview);
  // The run's journal is already closed when this is called, so this write isn't part of what a
  // rollback undoes.
  if (MirnBeforeFileWrite(path)) platform::fs::SaveFileAtomically(path, bytes);
}

// `failure` is why the copy failed, taken before anything that cleans up after it.
void ShowCopyProblem(const std::string& text, const std::string& folder,
                     const platform::fs::Error& failure = platform::fs::LastError()) {
  // The default for `failure` is evaluated at each call, so callers that delete something first
  // pass the error they saved.
  platform::ui::CurrentMessageUi().ShowBox(W().confirm,
                                           text + "\n" + platform::fs::ToUserPath(folder) + LinkOutsideNote(failure),
                                           platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
}

// Copies a folder's entries for the template copy; what failed or was left out (links, FIFOs) goes
// into `problems` for the one message the caller shows.
bool CopyTemplateEntries(const std::string& from, const std::string& to, std::string& problems) {
  TreeCopyReport report;
  // A copy can succeed and still report entries it left out, so `problems` is filled in both
  // cases.
  const bool copied = CopyFolderTree(from + "*.*", to, nullptr, 0, nullptr, false, {}, &report);
  const std::string described = report.Describe();
  if (!described.empty()) problems += (problems.empty() ? "" : "\n\n") + described;
  return copied;
}

bool SameFolder(const std::string& a, const std::string& b) {
  // Two existing paths are compared on disk, where different spellings can still be one folder.
  // The names decide only when one of them is missing.
  if (platform::fs::PathExists(a) && platform::fs::PathExists(b)) return platform::fs::IsSameFile(a, b);
  return platform::fs::SameName(RemoveTrailingSeparator(a), RemoveTrailingSeparator(b));
}

// Copies the template folder into the course: its "common" folder into the course's, and the
// whole folder as the kept copy "mirntemplate\<id>", which is replaced only by a complete new copy.
// Failures are shown; the generated screen group stays either way.
void CopyTemplateFolder(const MirnWizardState& state) {
  const std::string templates = GetPathFolder(state.goal_template_path);
  const std::string course = state.course_folder;
  const std::string failed = Sjis("テンプレートフォルダを教材にコピーできませんでした。");
  std::string problems;
  const auto with_problems = [&problems](const std::string& text) {
    return problems.empty() ? text : text + "\n\n" + problems;
  };
  const std::string common_from = templates + "common";
  const std::string common_to = course + "common";
  // Skipped when both are one folder, which would otherwise be copied onto itself.
  if (FolderExists(common_from) && !SameFolder(common_from, common_to)) {
    if (!MirnBeforeOtherOperation(common_to) || !MakeFolder(common_to) || !MirnBeforeOtherOperation(common_to + "\\") ||
        !CopyTemplateEntries(common_from + "\\", common_to, problems)) {
      ShowCopyProblem(with_problems(failed), common_to);
      return;
    }
  }
  const std::string kept_parent = course + "mirntemplate";
  // For f0000012 the copy grows in f0000012_new, the former one steps aside to f0000012_old, and
  // the new one then takes the name f0000012.
  const std::string kept = kept_parent + "\\" + state.flow_file_name.substr(0, 8);
  // A run from the kept copy itself has nothing to copy.
  if (FolderExists(kept) && SameFolder(RemoveTrailingSeparator(templates), kept)) return;
  // Decided on disk as well as by name: a link or another spelling must not hide that the course
  // lies in the template folder (the copy would then hold itself).
  if (IsPathInsideFolder(kept, RemoveTrailingSeparator(templates)) ||
      platform::fs::LiesInsideFolder(course, RemoveTrailingSeparator(templates)) ||
      SameFolder(RemoveTrailingSeparator(templates), course)) {
    ShowCopyProblem(Sjis("教材がテンプレートフォルダの中にあるため、テンプレートフォルダを教材にコピーできません。"),
                    templates);
    return;
  }
  const std::string fresh = kept + "_new";
  const std::string old = kept + "_old";
  // Leftovers of an earlier run would otherwise mix with the new copy.
  DeleteFolderTree(fresh + "\\");
  if (!FolderExists(kept_parent) && (!MirnBeforeOtherOperation(kept_parent) || !MakeFolder(kept_parent))) {
    ShowCopyProblem(failed, kept_parent);
    return;
  }
  if (!MirnBeforeOtherOperation(fresh) || !MakeFolder(fresh) || !MirnBeforeOtherOperation(fresh + "\\") ||
      !CopyTemplateEntries(templates, fresh, problems)) {
    // Saved before the deletion below, whose own file operations can change the last error.
    const platform::fs::Error failure = platform::fs::LastError();
    DeleteFolderTree(fresh + "\\");
    ShowCopyProblem(with_problems(failed), kept, failure);
    return;
  }
  const bool had_old = FolderExists(kept);
  // The former copy is moved aside rather than deleted, so that it can be put back if the next
  // move fails.
  if (had_old) {
    DeleteFolderTree(old + "\\");
    if (!MirnBeforeOtherOperation(kept) || !platform::fs::MovePath(kept, old, false)) {
      const platform::fs::Error failure = platform::fs::LastError();
      DeleteFolderTree(fresh + "\\");
      ShowCopyProblem(failed, kept, failure);
      return;
    }
  }
  if (!MirnBeforeOtherOperation(fresh) || !platform::fs::MovePath(fresh, kept, false)) {
    const platform::fs::Error failure = platform::fs::LastError();
    // Gives the former copy its name back, which is free because the move onto it failed.
    if (had_old) platform::fs::MovePath(old, kept, false);
    DeleteFolderTree(fresh + "\\");
    ShowCopyProblem(failed, kept, failure);
    return;
  }
  // The former copy goes only now, with the new one in place.
  if (had_old) DeleteFolderTree(old + "\\");
  // Copied, but not all of it: say what was left out.
  if (!problems.empty()) ShowCopyProblem(problems, kept);
}

// The cached object of the generated flow file is read again, so that nobody saves an older
// model over the generated file.
void ReloadCachedFlow(const MirnWizardState& state, FFileManagerC* cache) {
  // Without a cache from the caller the program's shared file manager is searched. A flow that
  // isn't held there needs no reload.
  FFileManagerC& files = cache != nullptr ? *cache : GetFileManager();
  const std::shared_ptr<DFileAccC> object = files.Find(1, state.flow_file_name.substr(0, 8));
  if (!object) return;
  object->Load();
  // Cleared after the load, so the reloaded object doesn't count as changed.
  object->ClearModified();
}

}  // namespace

bool GenerateFromTemplates(MirnWizardState& state, MirnRandomSource& random, FFileManagerC* cache) {
  const Words& w = W();
  MirnQuestionRows rows;
  MirnTemplateKind kind = MirnTemplateKind::kPlain;
  MirnGoalRows goal_rows;
  MirnGenerationTexts texts;
  std::string outline;
  // The question template is read first because its kind decides below how goals and categories
  // are obtained. A failure there skips the goal template.
  bool read =
      ReadQuestionTemplate(state, rows, kind) &&
      ReadGoalTemplate(state, goal_rows, texts.learner_goals, texts.learner_categories, texts.screen_title, outline);
  if (read) {
    read = kind == MirnTemplateKind::kQuestionnaire
               ? ReadQuestionnaireGoals(state, goal_rows, rows, random, texts.goals, texts.categories, texts.overview,
                                        texts.subject)
               : ReadGoalsAndCategories(goal_rows, texts.goals, texts.categories, texts.overview, texts.subject);
  }
  if (!read) {
    ShowError(w.sub_flow_failed);
    return false;
  }
  texts.kind = kind;
  texts.goals = Sixteen(texts.goals);
  texts.categories = Sixteen(texts.categories);
  texts.learner_goals = Sixteen(texts.learner_goals);
  texts.learner_categories = Sixteen(texts.learner_categories);
  // Copied before the merge below rearranges the categories: the plain generator needs the
  // template's order to look its entries up in category_map.
  texts.template_categories = texts.categories;

  const bool questionnaire = kind == MirnTemplateKind::kQuestionnaire;
  StringList parent_goal_texts;
  for (const GOAL_INFO& goal : state.parent_goals) parent_goal_texts.push_back(goal.text);
  // A list of its own for the evaluation screen, because the merge also puts the parent's texts
  // into learner_goals.
  texts.learner_goal_list = texts.learner_goals;
  int failed = -1;
  if (!MergeMirnSlots(parent_goal_texts, state.parent_goal_labels, texts.goals, texts.learner_goals,
                      texts.learner_goal_list, state.goal_map, failed)) {
    char number[16];
    // `failed` counts from 0 and the message from 1. goals[failed] is still the template's text,
    // as the merge stops before overwriting it.
    std::snprintf(number, sizeof number, "%d", failed + 1);
    ShowError(questionnaire ? Sjis("親の目標が一杯でアンケートの質問が全て挿入できませんでしたので処理を中止します")
                            : Sjis("目標-") + number + " (" + texts.goals[static_cast<std::size_t>(failed)] +
                                  Sjis(")\n\nは親の目標が一杯で挿入できません"));
    return false;
  }
  texts.learner_category_list = texts.learner_categories;
  if (!MergeMirnSlots(state.parent_categories, state.parent_category_labels, texts.categories, texts.learner_categories,
                      texts.learner_category_list, state.category_map, failed)) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", failed + 1);
    ShowError(questionnaire
                  ? Sjis("親のカテゴリーが一杯で全ての質問は挿入できませんでしたのでアンケートは作成できません")
                  : Sjis("カテゴリ-") + number + " (" + texts.categories[static_cast<std::size_t>(failed)] +
                        Sjis(")\n\nは親のカテゴリーが一杯で挿入できません"));
    return false;
  }
  // The steps so far read the templates and merge in memory, so failures up to here return without
  // a rollback.
  if (!ReadHeaderValues(state, goal_rows)) {
    ShowError(w.group_failed);
    return false;
  }

  {
    // The block bounds the journal's life: leaving it without Commit, by an exception too, rolls
    // the run back in the destructor.
    MirnFileJournal journal;
    const bool with_try_count = GetAppEnv().GetIniString("System", "MirnType") == "1";
    const bool generated = with_try_count ? GenerateQuestionSetWithTryCount(state, goal_rows, rows, texts, random)
                                          : GenerateQuestionSet(state, goal_rows, rows, texts, random);
    if (!generated) {
      // The rollback's own file operations must not hide why the run failed.
      const platform::fs::Error failure = platform::fs::LastError();
      journal.Rollback();
      ShowError(w.group_failed + LinkOutsideNote(failure));
      return false;
    }
    // From here on the screen group stays, whatever becomes of the reload, the outline or the
    // template copy below.
    journal.Commit();
  }
  ReloadCachedFlow(state, cache);
  AppendOutline(outline);
  CopyTemplateFolder(state);
  return true;
}
