// A goal or response category of a screen group, and its one-line form in the flow file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct GOAL_INFO {
  std::string text;      // the main part of the sentence
  std::string bracket1;
  std::string bracket2;  // the part before "(によって)"
  std::string bracket3;  // the part before "(事ができる)"
  std::string prefix;    // 2 bytes

  bool IsEmpty() const {
    return text.empty() && bracket1.empty() && bracket2.empty() && bracket3.empty() && prefix.empty();
  }
  friend bool operator==(const GOAL_INFO&, const GOAL_INFO&) = default;
};

using GoalList = std::vector<GOAL_INFO>;

// prefix + text + "(" + bracket1 + ")" + bracket2 + "(によって)" + bracket3 + "(事ができる)", the
// two fixed words being string resources 25007 and 25008; "" for null.
std::string FormatGoalRow(const GOAL_INFO* goal);

// Reads a goal back from the text of its row (the row's key and a TAB in front of the value):
// scanning from the end, the texts between a ")" and the "(" to its right give bracket 3 and then
// bracket 2; the bracketed text before them is bracket 1; what lies between the nearest blank or
// TAB and that bracket is the 2-byte prefix followed by the text. Fewer than two parts, or a prefix
// and text of one byte or less, leave the goal empty.
GOAL_INFO ParseGoalRow(std::string_view row_text);
