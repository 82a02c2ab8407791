// The goal database "GoalDB.dat" on arbitrary bytes: every drop-down column of rows made from the
// database's own names and from the input's last bytes, and the goal each row stands for. Offered
// names are never empty, "MIRN" only under strategy 3; a row that reaches the column offers the
// database's names; a code is always one the flow file can keep; a free row is all empty.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "learning/goaldb.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  GoalDatabaseC database;
  const bool loaded = database.Parse(bytes);
  Check(loaded == database.loaded());
  if (!loaded) Check(database.ChildNames(database.Root()).empty());

  // Rows along the database's first chains, plus texts that are in no database.
  const StringList types = database.ChildNames(database.Root());
  std::vector<GoalRowCells> rows{GoalRowCells{}, GoalRowCells{"", "x", "", "", ""},
                                 GoalRowCells{"", "", "y", "z", ""}, GoalRowCells{"", "MIRN", "a", "", ""}};
  for (std::size_t t = 0; t < types.size() && t < 4; ++t) {
    const StringList levels = database.ChildNames(database.Child(database.Root(), types[t]));
    rows.push_back(GoalRowCells{"c", types[t], "", "", ""});
    for (std::size_t l = 0; l < levels.size() && l < 3; ++l) {
      const auto* level = database.Child(database.Child(database.Root(), types[t]), levels[l]);
      const StringList actions = database.ChildNames(level);
      rows.push_back(GoalRowCells{"", types[t], levels[l], actions.empty() ? "" : actions.front(), ""});
      Check(!levels[l].empty());
    }
  }
  if (size >= 3) rows.push_back(GoalRowCells{"", std::string(bytes.substr(size - 3, 1)),
                                             std::string(bytes.substr(size - 2, 1)), "", ""});

  for (GoalRowCells& row : rows) {
    for (int column = kGoalType; column <= kGoalAction; ++column) {
      for (int method : {0, kMirnMethod}) {
        const GOAL_CHOICES choices = GoalColumnChoices(database, row, column, method);
        for (const std::string& name : choices.choices) {
          Check(!name.empty());
          if (method != kMirnMethod && choices.choices.size() > 1) Check(!EqualsNoCaseMb(name, kMirnType));
        }
        Check(choices.keep_previous == choices.clear_level_and_action);
      }
    }
    const GOAL_INFO goal = GoalFromRow(database, row);
    if (goal.IsEmpty()) {
      Check(row[kGoalType].empty() && row[kGoalContent].empty());
    } else {
      Check(IsGoalCode(goal.prefix));
    }
    GoalRowCells chosen = row;
    ApplyGoalListChoice(chosen, kGoalType);
    Check(chosen[kGoalLevel].empty() && chosen[kGoalAction].empty());
    std::string text(bytes.substr(0, 300));
    NormalizeCellText(text);
    Check(text.size() <= kGoalTextLimit);
    std::string again = text;
    Check(!NormalizeCellText(again));
  }
  return 0;
}
