// Feeds arbitrary bytes to the loose flow-line tokenizer (formats/flowrows.h) that the CSV export
// reads rows with, line by line as the flow files are read, and to the evaluation variable list
// built on it. Tokens hold no separator, only
// the last may be empty, and together they are the line without its separators.
#include <cstdint>
#include <string>
#include <string_view>

#include "course/csvexport/csv_text.h"
#include "course/csvexport/variable_list.h"
#include "formats/flowrows.h"
#include "fuzz_check.h"

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  csvexport::TextLines lines(text);
  std::string line;
  std::size_t consumed = 0;
  while (lines.Next(line)) {
    Check(!line.empty() && line.size() <= 2047);
    consumed += line.size();
    const auto tokens = SplitFlowTokens(line);
    Check(!tokens.empty());
    std::string joined;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      Check(i + 1 == tokens.size() || !tokens[i].empty());
      for (const char c : tokens[i]) Check(!IsSeparator(c));
      joined += tokens[i];
    }
    std::string bare;
    for (const char c : line) {
      if (!IsSeparator(c)) bare += c;
    }
    Check(joined == bare);
  }
  Check(consumed == size);
  CGoalCateList list("", "f0000001.flw");
  Check(list.ReadText(text) == 0);
  std::string out;
  list.Write(out);
  Check(!out.empty());
  return 0;
}
