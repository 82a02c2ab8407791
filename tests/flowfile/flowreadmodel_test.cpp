// The editor's model a read gives, compared with the one reading straight into the editor's model
// gave: every file of the flow file's fuzz corpus, its regression cases and the fixtures, each model written out whole
// (ids, kinds, lines, texts and whether each is a view of the bytes read, conditions, returns, line
// ends, what the course was told) and its hash held against read_models.txt, made by that reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "flowfile/flwobj.h"
#include "tests/flowfile/flow_support.h"

namespace {

using flow_test::FakeCourseEnv;

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The whole editor's model as text, in creation order.
std::string ModelDump(const DFlwObjC& flow, const FakeCourseEnv& env) {
  std::string out;
  const DFlowDataManC& items = flow.DataMan();
  const DFlowLineManC& lines = flow.LineMan();
  const auto text = [&](std::string_view t) {
    out += !t.empty() && items.Keeps(t) ? "view:" : "own:";
    out.append(t);
    out += '|';
  };
  const auto number = [&](long long n) { out += std::to_string(n) + ' '; };
  FlowIdList ids;
  items.GetItemIds(ids);
  for (const std::uint32_t id : ids) {
    const DDSuperC& item = *items.GetItem(id);
    out += "item ";
    number(id);
    number(item.GetKind());
    number(item.GetLineId());
    text(item.NameView());
    text(item.TitleView());
    out += "returns ";
    for (const std::uint32_t line : item.ReturnLines()) number(line);
    if (const DDBranchC* branching = AsBranching(&item)) {
      number(branching->GetBranchFlag());
      number(branching->GetBranchData());
      for (const BRANCH_CONDITION& c : branching->Conditions()) {
        out += "\n  arm ";
        text(c.expression);
        text(c.explanation);
        text(c.execute);
        number(c.destination);
      }
    }
    out += '\n';
  }
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const FLOW_LINE& line = *lines.FindLine(lines.GetLineIdAt(i));
    out += "line ";
    number(line.id);
    number(line.owner);
    number(line.return_item);
    out += "members ";
    for (const std::uint32_t m : line.members) number(m);
    if (line.line_end != nullptr) {
      out += "end " + line.line_end->target + ' ';
      number(line.line_end->number);
      number(line.line_end->kind);
    }
    out += '\n';
  }
  out += "modified ";
  number(flow.IsModified() ? 1 : 0);
  number(flow.GetLoadResult().repaired ? 1 : 0);
  out += "entry " + flow.GetEntryText() + "|exit " + flow.GetExitText() + "|title " + flow.GetTitle() + "|branches ";
  for (const int n : env.branch_numbers) number(n);
  number(env.next_branch);
  return out + '\n';
}

std::string Hash(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : text) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%016llx", static_cast<unsigned long long>(h));
  return buffer;
}

TEST(FlowReadModelTest, EditorModelIsTheOneTheDirectReadMadeForEveryCorpusFile) {
  const std::filesystem::path source(VT_SOURCE_DIR);
  std::map<std::string, std::string> expected;
  {
    std::istringstream golden(ReadAll(source / "tests" / "flowfile" / "data" / "read_models.txt"));
    std::string name, hash;
    while (golden >> name >> hash) expected[name] = hash;
  }
  std::vector<std::filesystem::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    for (const auto& entry : std::filesystem::directory_iterator(source / "fuzz" / folder / "flowfile")) {
      files.push_back(entry.path());
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(source / "tests" / "flowfile" / "data")) {
    if (entry.path().extension() == ".flw") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 100u);
  std::size_t compared = 0;
  for (const std::filesystem::path& path : files) {
    const std::string name = path.parent_path().parent_path().filename().string() + "/" +
                             path.parent_path().filename().string() + "/" + path.filename().string();
    SCOPED_TRACE(name);
    FakeCourseEnv env;
    DFlwObjC flow;
    flow.SetCourseEnv(&env);
    flow.LoadFromText(ReadAll(path));
    const std::string dump = ModelDump(flow, env);
    const auto it = expected.find(name);
    // The line to put into read_models.txt is printed with a failure.
    EXPECT_TRUE(it != expected.end() && it->second == Hash(dump)) << name << ' ' << Hash(dump) << '\n' << dump;
    ++compared;
  }
  EXPECT_EQ(compared, expected.size());
}

}  // namespace
