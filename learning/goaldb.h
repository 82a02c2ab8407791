// The goal database and the rules of the goal page of the goals and response categories sheet,
// without a window. "GoalDB.dat" is a markup document of three levels: the document element's
// children are the goal types, theirs the levels, theirs the actions, and an action's own text is
// the goal code of that chain. The goal page offers the database's names in its drop-down columns
// (type, level, action) and gives each goal the code of its chain, or one derived from its type
// when the chain is not in the database. The window (learning/gui/flowsheetdlg.h) shows a grid and
// calls these functions with the grid's texts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"

class MLManagerC;
struct TAG_NODE;

// The goal database, read once; absent or unreadable it offers nothing and every walk stops at the
// top.
class GoalDatabaseC {
 public:
  GoalDatabaseC();
  ~GoalDatabaseC();
  GoalDatabaseC(const GoalDatabaseC&) = delete;
  GoalDatabaseC& operator=(const GoalDatabaseC&) = delete;

  // Replaces the database with the one in `bytes` (CP932 markup, up to the first NUL). False, and
  // the database empty, when the bytes hold no document element or an unclosed comment.
  bool Parse(std::string_view bytes);
  // Reads the file at `path` (internal form) silently: a missing or unreadable file leaves the
  // database empty and gives false; nothing is shown.
  bool Load(const std::string& path);
  // Whether a database with a document element is held.
  bool loaded() const { return root_ != nullptr; }

  // The document element; null when nothing is loaded.
  const TAG_NODE* Root() const { return root_; }
  // The first child element of `node` named `name` (case aside); null for a null node, an empty
  // name or no such child.
  const TAG_NODE* Child(const TAG_NODE* node, const std::string& name) const;
  // The names of the child elements of `node` in document order, empty names left out.
  StringList ChildNames(const TAG_NODE* node) const;
  // The node's own text (its direct text children joined).
  std::string Text(const TAG_NODE* node) const;

 private:
  std::unique_ptr<MLManagerC> document_;
  const TAG_NODE* root_ = nullptr;
};

// The grid columns of a goal row: 1 content, 2 type, 3 level, 4 action (0 is the row number).
enum GoalColumn : int { kGoalContent = 1, kGoalType = 2, kGoalLevel = 3, kGoalAction = 4 };
using GoalRowCells = std::array<std::string, 5>;

// The type name offered only to courses whose guidance strategy ([COMMON] METHOD) is 3.
inline constexpr char kMirnType[] = "MIRN";
inline constexpr int kMirnMethod = 3;
// The longest content, in bytes.
inline constexpr std::size_t kGoalTextLimit = 128;

// What the drop-down of a column offers when its editing starts.
struct GOAL_CHOICES {
  StringList choices;          // empty: no drop-down opens
  bool keep_previous = false;  // leave the column's earlier choices as they are
  bool clear_level_and_action = false;
};

// The choices of drop-down column `column` (2, 3 or 4) of `row` for a course of guidance strategy
// `method`. The walk follows the row's type and level down the database; where it reaches the
// column, the names there are offered ("MIRN" only with strategy 3). Where it stops earlier, an
// empty column on the way opens no drop-down; otherwise the only choice is the cell's own text (a
// blank for an empty cell), except on a row of type "MIRN", whose level and action are emptied and
// whose choices stay as they were.
GOAL_CHOICES GoalColumnChoices(const GoalDatabaseC& database, const GoalRowCells& row, int column, int method);

// A drop-down entry committed in `column` of `row`: the cell is normalised; the type "事実" fills
// the content with its sentence pattern; every column after `column` is emptied.
void ApplyGoalListChoice(GoalRowCells& row, int column);

// Whether a database leaf's text can be a goal's code: the flow file keeps the code as the first two
// bytes of the goal's row, so it is two printable single-byte characters other than parentheses.
bool IsGoalCode(std::string_view code);

// The goal a row stands for, its code from the database chain (the action's own text, when that is
// a code the flow file can keep) or else from the type ("概念" ce, "手続き" me, "原理" pe, "事実" fe, "MIRN" tp, any other ee);
// without a type a content gives "ee" and no content a free row (five empty texts).
GOAL_INFO GoalFromRow(const GoalDatabaseC& database, const GoalRowCells& row);

// The grid texts of a goal (content, type, level, action in columns 1 to 4).
GoalRowCells GoalRowOf(const GOAL_INFO& goal);

// Full-width parentheses for ASCII ones; a text over 128 bytes cut to 128, or to 127 where the
// cut would split a double-byte character. True when the text changed.
bool NormalizeCellText(std::string& text);

// The widths of the five goal columns for a grid `client_width` pixels wide: 20, the content width
// (the stored [State] GoalContentColumnWidth when it reads as a positive number, else the width
// less 20), 65, 155 and what is left after them, but at least 128.
std::vector<unsigned> GoalColumnWidths(int client_width, const std::string& stored_content_width);

// Replaces `target` by a copy of `source` (nothing when they are the same list).
void CopyGoalArray(GoalList& target, const GoalList& source);
