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

// What a read of a hand-written file holds before anything asks for the editor's model: the items
// in the order they were made (ids from 1), the arms' lines (ids from 1, after the main line) with
// their ends, the texts as views of the bytes read, and the names the read made as its own.
TEST(FlowReadModelTest, ReadHoldsTheItemsLinesAndTextsOfTheFile) {
  FakeCourseEnv env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(flow_test::Fixture("branches.flw"));
  const FlowReadModel* read = flow.ReadModel();
  ASSERT_NE(read, nullptr);
  struct Expected {
    int kind;
    const char* name;
    std::uint32_t line;
    std::uint32_t conditions;
    int branch_data;
  };
  const Expected items[] = {
      {kFlowStart, "", 0, 0, 0},           {kFlowScreen, "d0000001", 0, 0, 0},
      {kFlowBranch, "B0000005", 0, 4, 1},  {kFlowScreen, "d0000002", 0, 0, 0},
      {kFlowSubFlow, "f0000002", 2, 0, 0}, {kFlowCourse, "C0000001", 3, 0, 0},
      {kFlowScreen, "d0000003", 0, 2, 0},  {kFlowEnd, "", 0, 0, 0},
  };
  ASSERT_EQ(read->ItemCount(), std::size(items));
  for (std::size_t x = 0; x < std::size(items); ++x) {
    SCOPED_TRACE(x);
    const FlowReadModel::Item& item = read->ItemAt(x);
    EXPECT_EQ(item.kind, items[x].kind);
    EXPECT_EQ(read->View(item.name), items[x].name);
    EXPECT_EQ(item.line, items[x].line);
    EXPECT_EQ(item.condition_count, items[x].conditions);
    EXPECT_EQ(item.branch_data, items[x].branch_data);
    EXPECT_EQ(read->FindItem(static_cast<std::uint32_t>(x + 1)), &item);
  }
  EXPECT_EQ(read->FindItem(0), nullptr);
  EXPECT_EQ(read->FindItem(static_cast<std::uint32_t>(std::size(items) + 1)), nullptr);
  EXPECT_EQ(std::vector<std::uint32_t>(read->MainMembers().begin(), read->MainMembers().end()),
            (std::vector<std::uint32_t>{1, 2, 3, 4, 7, 8}));
  // The screen's name and title are places in the bytes read; the branch's name was made.
  EXPECT_FALSE(read->IsOwn(read->ItemAt(1).name));
  EXPECT_FALSE(read->IsOwn(read->ItemAt(1).title));
  EXPECT_TRUE(read->IsOwn(read->ItemAt(2).name));
  const auto arms = read->Conditions(read->ItemAt(2));
  EXPECT_EQ(read->View(arms[0].expression), "Q01=1");
  // The single blank written for an empty test gives an empty one.
  EXPECT_EQ(read->View(arms[2].expression), "");
  EXPECT_EQ(read->View(arms[2].execute), "I01=1");
  EXPECT_EQ(arms[0].destination, 0u);
  EXPECT_EQ(arms[3].destination, 3u);
  // The lines: the main line, three arms of the branch (a return, a jump, the end of the course) and
  // one of the last screen, which comes back to the item of position 1.
  ASSERT_EQ(read->LineCount(), 5u);
  EXPECT_EQ(read->LineAt(0).return_item, -1);
  struct ExpectedLine {
    std::uint32_t owner;
    std::uint32_t member;
    int has_end;
    int end_kind;
    int end_number;
    const char* target;
  };
  const ExpectedLine lines[] = {
      {3, 0, 1, kLineEndReturn, 3, ""},
      {3, 5, 1, kLineEndJump, 4, "f0000002"},
      {3, 6, 1, kLineEndFinish, 0, ""},
      {7, 0, 0, 0, 0, ""},
  };
  for (std::size_t li = 1; li < read->LineCount(); ++li) {
    SCOPED_TRACE(li);
    const FlowReadModel::Line& line = read->LineAt(li);
    const ExpectedLine& want = lines[li - 1];
    EXPECT_EQ(line.owner, want.owner);
    EXPECT_EQ(line.member, want.member);
    EXPECT_EQ(line.has_end, want.has_end);
    EXPECT_EQ(line.end_kind, want.end_kind);
    EXPECT_EQ(line.end_number, want.end_number);
    EXPECT_EQ(read->View(line.end_target), want.target);
  }
  EXPECT_EQ(read->LineAt(4).return_item, 2);
  EXPECT_EQ(env.branch_numbers, std::vector<int>{5});
}

// The editor's model is made from the read model on its first use, without marking the flow
// changed; the read model goes then. Once the managers have been handed out, a read fills them at
// once: whoever holds them reads the new model through them.
TEST(FlowReadModelTest, EditorModelIsMadeOnFirstUseAndAtOnceForManagersHandedOut) {
  FakeCourseEnv env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(flow_test::Fixture("worked.flw"));
  ASSERT_NE(flow.ReadModel(), nullptr);
  const std::size_t worked_items = flow.ReadModel()->ItemCount();
  const std::size_t worked_lines = flow.ReadModel()->LineCount();
  EXPECT_FALSE(flow.IsModified());
  DFlowLineManC* line_man = nullptr;
  DFlowDataManC* item_man = nullptr;
  flow.GetManagers(&line_man, &item_man);
  ASSERT_NE(item_man, nullptr);
  EXPECT_EQ(flow.ReadModel(), nullptr);
  EXPECT_EQ(static_cast<std::size_t>(item_man->GetItemCount()), worked_items);
  EXPECT_EQ(static_cast<std::size_t>(line_man->GetLineCount()), worked_lines);
  EXPECT_FALSE(flow.IsModified());

  flow.LoadFromText(flow_test::Fixture("branches.flw"));
  EXPECT_EQ(flow.ReadModel(), nullptr);
  EXPECT_EQ(item_man->GetItemCount(), 8);
  EXPECT_EQ(line_man->GetLineCount(), 5);
  EXPECT_FALSE(flow.IsModified());
  // Written from the editor's model made from the read model, the file is the one read (in the
  // course it was written for: two screens take "T", the group has its title and ending pages).
  env.t_screens = {"d0000001", "d0000002"};
  env.title_page = true;
  env.ending_page = true;
  EXPECT_EQ(flow_test::WithCrLf(flow.BuildFileText()), flow_test::Fixture("branches.flw"));

  // Reset makes new managers, not handed out yet: the next read waits again, and Reset drops a
  // read model not yet made into the editor's.
  flow.Reset();
  flow.LoadFromText(flow_test::Fixture("branches.flw"));
  ASSERT_NE(flow.ReadModel(), nullptr);
  flow.Reset();
  EXPECT_EQ(flow.ReadModel(), nullptr);
  EXPECT_EQ(flow.DataMan().GetItemCount(), 0);
}

// A text that is not row-safe as read (a lead byte that took the TAB after it) is the model's own,
// made row-safe; the editor's model has it as a text of its own too.
TEST(FlowReadModelTest, TextThatIsNotRowSafeIsMadeSafeAsTheModelsOwn) {
  FakeCourseEnv env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  // The file's first line, the marker the title line follows.
  const std::string fixture = flow_test::Fixture("branches.flw");
  const std::string marker = fixture.substr(0, fixture.find('\n') + 1);
  flow.LoadFromText(marker + ";t\n       0\tStart\n       1\td0000001\tab\x82\tcd\n       2\tEnd\n;\n;\n");
  const FlowReadModel* read = flow.ReadModel();
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->ItemCount(), 3u);
  const FlowReadModel::Item& screen = read->ItemAt(1);
  EXPECT_TRUE(read->IsOwn(screen.title));
  EXPECT_EQ(read->View(screen.title), RowSafeText("ab\x82\tcd"));
  EXPECT_EQ(read->View(screen.name), "d0000001");
  const DDSuperC* made = flow.DataMan().GetItem(2);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TitleView(), RowSafeText("ab\x82\tcd"));
  EXPECT_FALSE(flow.DataMan().Keeps(made->TitleView()));
  EXPECT_TRUE(flow.DataMan().Keeps(made->NameView()));
}

}  // namespace
