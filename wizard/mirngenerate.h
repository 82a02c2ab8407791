// The question-set generators and the wizard's driver. The driver reads the two templates, merges
// the templates' goals and response categories into the slots the target screen group already
// has, and hands everything to a generator, which writes the target's flow file (and, with try
// count, the flow files of its sub screen groups) and one screen folder per question with its
// page, learning-control file and message file, plus the start, end, evaluation and retry screens
// the options ask for. A run is one transaction on the course: when it fails, every file it wrote
// or replaced and every folder it made is put back as it was. Afterwards the driver copies the
// template folder into the course ("common" and "mirntemplate\<id>"); a failure there is reported
// but keeps the generated screen group.
#pragma once

#include <string>

#include "core/strutil.h"
#include "wizard/mirnrandom.h"
#include "wizard/mirnscnobj.h"
#include "wizard/mirntemplate.h"
#include "wizard/mirnwizardstate.h"

class FFileManagerC;

// What the driver hands a generator besides the wizard state: the merged goals and categories (in
// the numbering of the target screen group), the lists the evaluation pages show, the learner
// texts the flow file stores as its A and B lines, and what the templates said.
struct MirnGenerationTexts {
  StringList goals;       // 16, the merged goal texts
  StringList categories;  // 16, the merged category texts
  std::string overview;   // passed on, not used by the flow file
  std::string subject;
  StringList learner_goal_list;      // 16, for the goal-evaluation page
  StringList learner_category_list;  // 16, for the category-evaluation page
  MirnTemplateKind kind = MirnTemplateKind::kPlain;
  std::string screen_title;        // "画面タイトル"
  StringList template_categories;  // 16, the categories in template order (before the merge)
  StringList learner_goals;        // 16, the flow file's A lines
  StringList learner_categories;   // 16, the flow file's B lines
};

// Fills the 28 message slots from the goal-template rows (the first row is not read). False after
// "MID_MirnDlg_DataErrorInMestemp" (and "MID_MirnDlg_RangeError" first for a number out of range)
// when a message key carries a wrong number; keys that are no message keys, category numbers that
// no slot holds and category letters other than T, Z and O are passed over.
bool BuildMessageSlots(const MirnWizardState& state, const MirnGoalRows& goal_rows, MirnMessageSlots& slots,
                       MirnTemplateKind kind);

// Writes the target screen group (state.flow_file_name in state.course_folder) with all its
// screens. True when everything was written; false after a message (the files written so far stay:
// the driver's transaction undoes them). Clears `state.retry` and `state.evaluation_screens` for a
// questionnaire.
bool GenerateQuestionSet(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& rows,
                         const MirnGenerationTexts& texts, MirnRandomSource& random);
// The form with try count: the target screen group frames a first-try sub screen group and, with
// retry, a retry sub screen group that calls a retry-question sub screen group. The sub screen
// groups' flow files are written first, the target's last.
bool GenerateQuestionSetWithTryCount(MirnWizardState& state, const MirnGoalRows& goal_rows, MirnQuestionRows& rows,
                                     const MirnGenerationTexts& texts, MirnRandomSource& random);

// Fills the paths of `state` from what the wizard's caller gives: the template paths and folder,
// and the screen group path without extension, split into the course folder (all but its last 8
// characters) and the flow file name (those 8 + ".flw"); and copies the parent's goals,
// categories and learner labels.
void SetMirnRunData(MirnWizardState& state, const std::string& goal_template_path,
                    const std::string& question_template_path, const std::string& template_folder,
                    const std::string& screen_group_path, const GoalList& parent_goals,
                    const StringList& parent_categories, const StringList& parent_goal_labels,
                    const StringList& parent_category_labels);

// Merges the 16 template goals (or categories) and their learner texts into the parent slots
// (at most 16 are read): a parent slot keeps its goal; a template goal equal to a parent goal (text
// and learner text) lands in that slot; the others keep their slot or move to the first free one.
// `learner_list` (for the evaluation page) and `map` follow the moves. False, with `failed_slot`
// the template slot (from 0) that found no room, when every slot is taken.
bool MergeMirnSlots(const StringList& parent_texts, const StringList& parent_labels, StringList& template_texts,
                    StringList& template_learner_texts, StringList& learner_list, MirnSlotMap& map, int& failed_slot);

// The driver: reads the templates of `state`, merges, generates (the form with try count when
// [System] MirnType reads "1") and copies the template folder into the course. Every failure is
// shown; on false the course is as it was before. On true the cached flow object of the target in
// `cache` (the program's file cache when null), when there is one, is read again from the
// generated file and left unmodified; the template's overview is appended to the course's
// "outline.txt".
bool GenerateFromTemplates(MirnWizardState& state, MirnRandomSource& random, FFileManagerC* cache = nullptr);
