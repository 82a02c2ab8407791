// What the question-set readers and generators read and set of the wizard: the two template
// paths, the screen-template folder, the target course folder, the author's options, the goal and
// category maps and the twelve header values of the goal template. The wizard dialog (or a test)
// fills it before a run; the readers leave their results in it. It holds copies, never pointers
// into the caller's objects.
#pragma once

#include <array>
#include <string>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"
#include "wizard/mirnscnobj.h"

// The header keys of a goal template, in the order of `MirnWizardState::header_values`:
// content code, version, organisation, grade, subject, course name, author, organ name, organ id,
// attribute, time, overview.
constexpr int kMirnHeaderValueCount = 12;

struct MirnWizardState {
  std::string goal_template_path;      // "目標テンプレート.txt"
  std::string question_template_path;  // "問題テンプレート.txt"
  std::string screen_template_folder;  // ends with "\"; a screen cell's name is appended to it
  std::string course_folder;           // the target screen group's folder, ends with "\"
  bool judge_by_number = false;        // choices are judged by their number, not their text
  // Entry s (1-16): the template goal (or category) number placed in slot s of the target
  // screen group. The goal-template reader sets both to the identity.
  MirnSlotMap goal_map{};
  MirnSlotMap category_map{};
  std::array<std::string, kMirnHeaderValueCount> header_values;
  GoalList parent_goals;               // the target's own goals; entry i is goal i + 1
  int free_parent_goal_slots = 0;      // parent goals with an empty text (set by the questionnaire reader)

  // The rest of what a generation run needs of the wizard.
  std::string template_folder;         // the folder of the two templates, ends with "\"
  std::string flow_file_name;          // the target screen group's flow file, "f%07d.flw"
  StringList parent_categories;        // the target's own response categories; entry i is category i + 1
  StringList parent_goal_labels;       // the target's learner labels of its goals (its A lines)
  StringList parent_category_labels;   // ... and of its categories (its B lines)
  // The author's options. The generators switch retry and evaluation off for a questionnaire.
  bool title_screens = false;          // start and end screens
  bool evaluation_screens = false;     // goal and category evaluation screens
  bool retry = false;                  // a retry screen after the questions
  bool wrong_questions_only = false;   // retry only the questions answered wrongly (else all)
  bool no_retry_after_correction = false;  // a question answered right only after a message is not retried
  bool screen_name_from_question = false;  // screen names get part of the question text
  int screen_name_length = 0;          // ... this many characters of it (0 or less: all of it)
  int sub_group_count = 0;             // sub screen groups made for a questionnaire
  std::string program_folder;          // where the closing screens' files are taken from; "" the program's
};

// Entry k = k for k = 0 to 16.
inline MirnSlotMap IdentitySlotMap() {
  MirnSlotMap map{};
  for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<std::uint8_t>(k);
  return map;
}
