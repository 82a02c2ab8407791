// The template editor loads whatever template files an author keeps or imports: any bytes must
// load into the two sheets, and what the editor would save must load back into sheets that save
// the same bytes again (the round trip is the oracle). The first byte says which file the rest
// is: bit 0 the question template, bit 1 the goal template (both when both are set, neither
// file when none); its upper bits answer the questions the loaders ask.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "wizard/mirntemplatesheet.h"

namespace {

// The two template files in memory; nothing touches the disk.
class MemoryFiles : public MirnTemplateFiles {
 public:
  std::string goal;
  std::string question;
  bool has_goal = false;
  bool has_question = false;

  Read ReadFile(const std::string& path, std::string& bytes) override {
    const bool is_goal = path.find(platform::text::Sjis("目標テンプレート")) != std::string::npos;
    if (is_goal ? !has_goal : !has_question) return Read::kMissing;
    bytes = is_goal ? goal : question;
    return Read::kRead;
  }
  bool SaveFile(const std::string&, const std::string&) override { return false; }
  bool CopyEntries(const std::string&, const std::string&) override { return false; }
  bool DeleteEntries(const std::string&) override { return false; }
  bool MakeTempFolder(std::string&) override { return false; }
  void RemoveTree(const std::string&) override {}
  bool CopyFile(const std::string&, const std::string&) override { return false; }
  bool Exists(const std::string&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  fuzz::QuietUi ui;
  ui.AnswerFrom(std::string(1, static_cast<char>(data[0] >> 2)));
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  MemoryFiles files;
  files.has_question = (data[0] & 1) != 0;
  files.has_goal = (data[0] & 2) != 0;
  files.question = text;
  files.goal = text;
  CMSFlexGrid goal, question, compact;
  MirnTemplateSheet sheet(goal, question, compact, nullptr, &files);
  if (sheet.Open("\\fuzz\\work", "") != MirnTemplateSheet::Opened::kOk) return 0;
  // Every row the grid shows has its number in column 0.
  Check(question.GetRows() >= MirnTemplateSheet::kQuestionRows);
  Check(question.GetTextMatrix(question.GetRows() - 1, 0) == std::to_string(question.GetRows() - 1));
  std::string goal_text, question_text;
  if (!sheet.BuildFiles(goal_text, question_text)) return 0;

  MemoryFiles again;
  again.has_goal = again.has_question = true;
  again.goal = platform::fs::ToTextMode(goal_text);
  again.question = platform::fs::ToTextMode(question_text);
  CMSFlexGrid goal2, question2, compact2;
  MirnTemplateSheet reread(goal2, question2, compact2, nullptr, &again);
  Check(reread.Open("\\fuzz\\work", "") == MirnTemplateSheet::Opened::kOk);
  Check(reread.kind() == sheet.kind());
  std::string goal_again, question_again;
  Check(reread.BuildFiles(goal_again, question_again));
  Check(goal_again == goal_text);
  Check(question_again == question_text);
  return 0;
}
