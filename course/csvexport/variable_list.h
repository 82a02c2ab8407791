// The evaluation variable list (csvval.csv): the goals, response categories, two-valued variables
// and the author's evaluation variables of the course that carry an explanation, read from the
// course's first flow file.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

class CGoalCateList {
 public:
  // Opens `flow_name` in `folder` (no trailing separator); a missing file leaves the tables empty.
  CGoalCateList(const std::string& folder, const std::string& flow_name);

  // Fills the tables from the flow file's goal, category and variable-explanation lines; returns 0.
  int Read();
  // The same from the text of a flow file as text mode reads it.
  int ReadText(std::string_view text);
  // Appends the file's lines, each ending in "\n", to `out`.
  void Write(std::string& out) const;

  // Texts indexed from 1 (index 0 unused).
  std::array<std::string, 17> goals;
  std::array<std::string, 17> categories;
  std::array<std::string, 17> flags;
  std::array<std::string, 57> i_variables;
  std::array<std::string, 41> u_variables;
  std::array<std::string, 9> d_variables;

 private:
  std::string path_;
};
