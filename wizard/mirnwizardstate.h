// What the question-set readers and generators read and set of the wizard: the two template
// paths, the screen-template folder, the target course folder, the author's options, the goal and
// category maps and the twelve header values of the goal template. The wizard dialog (or a test)
// fills it before a run; the readers leave their results in it. It holds copies, never pointers
// into the caller's objects.
#pragma once

#include <array>
#include <string>

#include "flow/goalinfo.h"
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
};

// Entry k = k for k = 0 to 16.
inline MirnSlotMap IdentitySlotMap() {
  MirnSlotMap map{};
  for (std::size_t k = 0; k < map.size(); ++k) map[k] = static_cast<std::uint8_t>(k);
  return map;
}
