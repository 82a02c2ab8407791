// The template editor without its window: loading and saving both template files in a temporary
// work folder, the import, export and new commands with file operations that fail on demand, and
// the sheet editing commands (paste, answer columns, rows, compact view, context menu, pickers).
#include "wizard/mirntemplatesheet.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/clipboard.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"
#include "tests/wizard/template_support.h"
#include "wizard/mirntemplate.h"

namespace {

namespace fs = std::filesystem;
using platform::ui::ScopedRecordingUi;
using wizard_test::S;

// Grid cells and message texts are CP932; the expectations are UTF-8. Comparing after this
// conversion also keeps failure output readable.
std::string U(const std::string& cp932) { return platform::text::ToUtf8Lossy(cp932); }

// CP932 file text from UTF-8 lines, each ended by CR LF.
std::string FileText(const std::vector<std::string>& utf8_lines) {
  std::string out;
  for (const std::string& line : utf8_lines) out += S(line) + "\r\n";
  return out;
}

// Joins cells into one line with tabs between them and none at the end, so an empty last cell
// would still leave its tab.
std::string Tabs(const std::vector<std::string>& cells) {
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i) out += (i ? "\t" : "") + cells[i];
  return out;
}

// Row and column names carry full-width digits, so 16 becomes "１６". The lookup takes each decimal
// digit by itself, which needs n to be zero or more, as a minus sign has no entry.
std::string Fw(int n) {
  static const char* kDigits[] = {"０", "１", "２", "３", "４", "５", "６", "７", "８", "９"};
  std::string out;
  for (char c : std::to_string(n)) out += kDigits[c - '0'];
  return out;
}

// The question header of a kind as written by hand from the column tables.
std::string HeaderOf(int kind) {
  // Written out independently of the editor's own tables, so that a changed table shows up as a
  // difference. The column counts are 28 for kind 0, 46 for kind 1, 15 for kind 2 and 5 for kind
  // 3.
  std::vector<std::string> h;
  // The questionnaire shares too few columns with the other kinds to be built from their common
  // start.
  if (kind == 3) return "id\t画面名\t属性\t画面\t質問";
  h = {"id", "画面名", "目標Ａ", "目標Ｂ", "配点", "属性", "最大試行回数", "回答待ち時間", "画面", "問題"};
  if (kind == 1)
    for (int m = 1; m <= 9; ++m) h.push_back("選択肢" + Fw(m));
  h.push_back("正答");
  if (kind == 2) {
    for (const char* s : {"誤答メッセージ", "正答メッセージ", "？メッセージ", "最終メッセージ"}) h.push_back(s);
    return Tabs(h);
  }
  // Reached for kinds 0 and 1 alone. Both have the sixteen categories, and kind 1 adds a message
  // for each of its nine choices before the final message.
  for (int n = 1; n <= 16; ++n) h.push_back("応答カテゴリー" + Fw(n));
  if (kind == 1)
    for (int m = 1; m <= 9; ++m) h.push_back("選択肢" + Fw(m) + "に対するメッセージ");
  h.push_back("最終メッセージ");
  return Tabs(h);
}

// File operations that fail on demand: the n-th call of a kind (counted from 1) fails.
class FailingFiles : public MirnTemplateFiles {
 public:
  // The counters are raised before they are compared, so the first call is number 1 and a limit of
  // 0 lets every call through.
  int fail_copy = 0;
  int fail_delete = 0;
  int fail_save = 0;
  bool unreadable_question = false;
  int unreadable_reads = 0;  // reads of the question template that were refused
  int copies = 0;
  int deletes = 0;
  int saves = 0;
  int file_copies = 0;

  Read ReadFile(const std::string& path, std::string& bytes) override {
    // The path is CP932, hence the converted name in the search. Reads of the goal template are
    // not affected, and the refused reads are counted to show how often the editor tried again.
    if (unreadable_question && path.find(S("問題テンプレート")) != std::string::npos) {
      ++unreadable_reads;
      return Read::kUnreadable;
    }
    return MirnTemplateFiles::ReadFile(path, bytes);
  }
  bool SaveFile(const std::string& path, const std::string& bytes) override {
    // The count goes up even when the call fails, so exactly one call fails and later ones work
    // again. The && skips the real operation on the failing call, which therefore leaves the disk
    // untouched.
    return ++saves != fail_save && MirnTemplateFiles::SaveFile(path, bytes);
  }
  bool CopyEntries(const std::string& from, const std::string& to) override {
    return ++copies != fail_copy && MirnTemplateFiles::CopyEntries(from, to);
  }
  bool DeleteEntries(const std::string& folder) override {
    return ++deletes != fail_delete && MirnTemplateFiles::DeleteEntries(folder);
  }
  bool CopyFile(const std::string& from, const std::string& to) override {
    // Single file copies have no failure switch; the count shows whether a picked file was copied
    // at all.
    ++file_copies;
    return MirnTemplateFiles::CopyFile(from, to);
  }
};

// Stands in for the dialogs with answers set beforehand. It ignores the arguments it gets, so a
// test sees what the editor does with a choice and not what it proposed to the user.
class ScriptedHost : public MirnTemplateHostI {
 public:
  std::string import_file;
  std::string export_folder;
  int new_kind = -1;
  std::string cell_file;
  std::string ChooseImportFile(const std::string&) override { return import_file; }
  std::string ChooseExportFolder(const std::string&) override { return export_folder; }
  bool ChooseNewKind(int& kind) override {
    // A negative kind plays a cancelled dialog: the result is false and the caller's variable
    // stays as it was.
    if (new_kind < 0) return false;
    kind = new_kind;
    return true;
  }
  std::string ChooseCellFile(bool, const std::string&) override { return cell_file; }
};

// A work folder in a temporary folder and an editor over three plain grids.
class Editor : public ::testing::Test {
 protected:
  fs::path work() const { return dir_ / "work"; }
  std::string Work() const { return vt_test::InternalPath(work()); }
  fs::path GoalFile() const { return work() / "目標テンプレート.txt"; }
  fs::path QuestionFile() const { return work() / "問題テンプレート.txt"; }
  // An empty text means "do not write", not "write an empty file". It does not delete a file
  // already there, so a test that needs a missing template must start from an empty work folder.
  void WriteTemplates(const std::string& goal, const std::string& question) {
    if (!goal.empty()) vt_test::WriteFileBytes(GoalFile(), goal);
    if (!question.empty()) vt_test::WriteFileBytes(QuestionFile(), question);
  }
  void SetUp() override { fs::create_directories(work()); }
  // Passes the work folder with a trailing backslash, so even this fixture's shortest call is not
  // an empty setting; the test for that case calls sheet_.Open itself.
  MirnTemplateSheet::Opened Open() { return sheet_.Open(Work() + "\\", vt_test::InternalPath(dir_.path())); }
  std::string Cell(MirnTemplateSheet::Sheet s, int row, int col) { return U(sheet_.Grid(s).GetTextMatrix(row, col)); }
  // Looks the column up by its header at the time of the call. Inserted answer columns shift the
  // later ones, so an index from before an insertion may name another column. Returns -1 when no
  // header matches.
  int ColumnNamed(const std::string& utf8) {
    for (int c = 0; c < question_.GetCols(); ++c)
      if (question_.GetTextMatrix(0, c) == S(utf8)) return c;
    return -1;
  }
  // Searches the labels in column 0 of the full goal sheet, not the compact view, and returns -1
  // when the label is missing. The first match wins.
  int RowLabelled(const std::string& utf8) {
    for (int r = 0; r < goal_.GetRows(); ++r)
      if (goal_.GetTextMatrix(r, 0) == S(utf8)) return r;
    return -1;
  }
  std::string Boxes() const { return wizard_test::Readable(ui_.boxes()); }

  // Members are built in this order and destroyed in reverse. The grids, the host and the file
  // operations must stay above sheet_, which is constructed from them.
  vt_test::TempDir dir_;
  ScopedRecordingUi ui_;
  CMSFlexGrid goal_, question_, compact_;
  ScriptedHost host_;
  FailingFiles files_;
  MirnTemplateSheet sheet_{goal_, question_, compact_, &host_, &files_};
  MemoryClipboardC clipboard_;
  // Puts the test clipboard in place of the installed one and restores the earlier one at the end.
  // It is declared after clipboard_, so the restore happens before the test clipboard is
  // destroyed.
  struct ClipboardScope {
    explicit ClipboardScope(ClipboardI* c) : before(GetInstalledProgramClipboard()) { SetProgramClipboard(c); }
    ~ClipboardScope() { SetProgramClipboard(before); }
    ClipboardI* before;
  } clipboard_scope_{&clipboard_};
};

}  // namespace

// Hand-written files of every kind load and save back byte for byte; both go through the wizard's
// readers to the same cells.
TEST_F(Editor, FilesOfEveryKindSaveBackToTheSameBytesAndReadBackInTheWizard) {
  // The third input line has a quoted "1,2" so that the quotes survive the round trip. The true or
  // false and questionnaire files skip ids, so a line's place in the file differs from its row in
  // the grid.
  struct Case {
    const char* name;
    int kind;
    std::vector<std::string> goal;
    std::vector<std::string> question;
    int goal_rows;
  } cases[] = {
      {"input", 0,
       {"教材名\t足し算", "概要\t一桁の足し算", "目標１\t足せる", "学習者用目標１\t足し算ができる",
        "正答へのメッセージ１\tよくできました", "応答カテゴリー１\t繰り上がり", "応答カテゴリー１へのメッセージ２\t繰り上がりに注意",
        "応答カテゴリーＺへのメッセージ１\tもう一度", "多選択メッセージ\t多すぎます"},
       {HeaderOf(0), "1\t問1\t1\t\t10\t\t3\t30\tq.html\tpic.gif\t2\t3", "2\t問2\t1\t2\t10\t\t\t\tq.html\t\"1,2\"\t12"},
       272},
      {"choice", 1,
       {"教材名\t果物", "目標１６\t選べる"},
       {HeaderOf(1), "1\t問1\t1\t\t\t\t\t10\tq.html\tどちら？\tみかん\tりんご\t\t\t\t\t\t\t\t1"},
       272},
      {"true or false", 2,
       {"教材名\t○×"},
       {HeaderOf(2), "4\t問4\t\t\t\t\t\t\tq.html\t地球は丸い\t○\tちがいます\tそのとおり"},
       272},
      {"questionnaire", 3,
       {"教材名\tアンケート", "アンケート最後のメッセージ\tありがとう"},
       {HeaderOf(3), "1\t設問1\t\tq.html\t好きですか", "3\t設問3"},
       17},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goal = FileText(c.goal);
    const std::string question = FileText(c.question);
    WriteTemplates(goal, question);
    // The question lines name q.html as their screen, and a save is refused when the named screen
    // file is not in the work folder.
    vt_test::WriteFileBytes(work() / "q.html", "<html></html>");
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk) << Boxes();
    EXPECT_EQ(sheet_.kind(), c.kind);
    EXPECT_EQ(goal_.GetRows(), c.goal_rows);
    // Filling the grids from the files must not count as an edit.
    EXPECT_FALSE(sheet_.modified());
    ASSERT_TRUE(sheet_.Save()) << Boxes();
    EXPECT_EQ(vt_test::ReadFileBytes(GoalFile()), goal);
    EXPECT_EQ(vt_test::ReadFileBytes(QuestionFile()), question);
    EXPECT_TRUE(ui_.boxes().empty()) << Boxes();

    // The wizard reads what was saved: the question cells whole (the quoted one without quotes).
    MirnWizardState state;
    state.question_template_path = vt_test::InternalPath(QuestionFile());
    state.goal_template_path = vt_test::InternalPath(GoalFile());
    MirnQuestionRows rows;
    MirnTemplateKind kind;
    // Questionnaires are left out of the comparison with the wizard's question reader; for them
    // the byte comparison above stands alone.
    if (c.kind != 3) {
      ASSERT_TRUE(ReadQuestionTemplate(state, rows, kind)) << Boxes();
      // The reader returns the header as row 0, so the number of rows equals the number of lines
      // written, and the loop below starts at 1.
      ASSERT_EQ(rows.size(), c.question.size());
      for (std::size_t r = 1; r < rows.size(); ++r) {
        // The editor puts a line in the row of its id, not at its place in the file: the single
        // true or false line has id 4 and is found in grid row 4.
        const int id = std::stoi(rows[r]->cells[0]);
        // A line may hold fewer cells than the header, so the loop stops at the shorter of the
        // two.
        for (std::size_t k = 1; k < rows[r]->cells.size() && k < rows[0]->cells.size(); ++k) {
          const std::string cell = rows[r]->cells[k];
          std::string shown = question_.GetTextMatrix(id, static_cast<int>(k));
          EXPECT_EQ(U(cell), U(shown)) << "row " << id << " column " << k;
        }
      }
    }
    // The folder is emptied between cases so that no template or screen file of one kind can
    // affect the next.
    ui_.Clear();
    fs::remove_all(work());
    fs::create_directories(work());
  }
  EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, 0, 0), "id");
}

// The sets the installation ships open in the editor as their kind, with every goal line in its
// row and every question cell in the column of its name, and save without a refusal into files
// the editor reads back to the same cells.
TEST_F(Editor, TheShippedSetsOpenAsTheirKindWithEveryCellPlacedAndSave) {
  // The shipped sets are found relative to the binary folder: its parent holds system/mirn/tp.
  // Without the variable the test stops here.
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  const fs::path shipped = fs::path(bin).parent_path() / "system" / "mirn" / "tp";
  const struct {
    const char* set;
    int kind;
  } sets[] = {{"入力型文章問題", 0}, {"選択肢型文章問題", 1}, {"○×型文章問題", 2}, {"アンケート型文章問題", 3}};
  for (const auto& set : sets) {
    SCOPED_TRACE(set.set);
    fs::remove_all(work());
    // The set is copied into the temporary work folder because the save below writes to the files
    // it opened.
    fs::copy(shipped / set.set, work(), fs::copy_options::recursive);
    // The lines are taken from the files before the save. The second round of checks therefore
    // compares the reopened sheet with the shipped contents and not with what the editor has just
    // written.
    StringList goal_lines;
    StringList question_lines;
    SplitLines(vt_test::ReadFileBytes(GoalFile()), goal_lines);
    SplitLines(vt_test::ReadFileBytes(QuestionFile()), question_lines);
    ASSERT_GT(question_lines.size(), 1u);
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk) << Boxes();
    EXPECT_EQ(sheet_.kind(), set.kind);
    // Runs once after loading and once after saving and reopening. A failed ASSERT inside leaves
    // this lambda, not the whole test, so the steps after the call still run.
    auto expect_cells = [&] {
      for (const std::string& line : goal_lines) {
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << U(line);
        const int row = RowLabelled(U(line.substr(0, tab)));
        ASSERT_GE(row, 0) << U(line);
        EXPECT_EQ(goal_.GetTextMatrix(row, 1), line.substr(tab + 1)) << U(line);
      }
      // Starts with one empty cell and opens another at each tab, so empty cells keep their
      // places: "1", tab, tab, "x" gives three cells. Working bytewise is sound for CP932, as a
      // tab is never the second byte of a character.
      auto split = [](const std::string& line) {
        StringList cells(1);
        for (char c : line) {
          if (c == '\t') cells.emplace_back();
          else cells.back() += c;
        }
        return cells;
      };
      const StringList names = split(question_lines[0]);
      for (std::size_t r = 1; r < question_lines.size(); ++r) {
        const StringList cells = split(question_lines[r]);
        const int id = std::stoi(cells[0]);
        for (std::size_t k = 1; k < cells.size(); ++k) {
          // The column is found by the header name of the file and not by its position, since the
          // sheet may place a column elsewhere than the file does. This needs every line to be no
          // wider than its header.
          const int column = ColumnNamed(U(names[k]));
          ASSERT_GE(column, 0) << U(names[k]);
          EXPECT_EQ(U(question_.GetTextMatrix(id, column)), U(cells[k])) << "row " << id << " " << U(names[k]);
        }
      }
    };
    expect_cells();
    ASSERT_TRUE(sheet_.Save()) << Boxes();
    EXPECT_EQ(Boxes(), "");
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk) << Boxes();
    EXPECT_EQ(sheet_.kind(), set.kind);
    expect_cells();
  }
}

// Here the quoting is the editor's own work: the cells are typed without quotes, and both the
// wizard's readers and a second load must give them back without any.
TEST_F(Editor, ACellWithACommaIsQuotedSoTheWizardReadsItWholeAndTheEditorLoadsItBack) {
  WriteTemplates(FileText({"教材名\t算数"}), "");
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  goal_.SetTextMatrix(RowLabelled("概要"), 1, S("足し算, 引き算"));
  question_.SetTextMatrix(2, ColumnNamed("問題"), S("1,2,3 の和"));
  question_.SetTextMatrix(2, ColumnNamed("正答"), S("6"));
  ASSERT_TRUE(sheet_.Save()) << Boxes();
  MirnWizardState state;
  state.question_template_path = vt_test::InternalPath(QuestionFile());
  state.goal_template_path = vt_test::InternalPath(GoalFile());
  MirnQuestionRows rows;
  MirnTemplateKind kind;
  ASSERT_TRUE(ReadQuestionTemplate(state, rows, kind)) << Boxes();
  // The header and the one filled row; the other rows of the sheet are empty and are not written.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(U(rows[1]->cells[0]), "2");
  // Index 9 is 問題, counted from id at 0. A comma that split the cell would leave just "1" here.
  EXPECT_EQ(U(rows[1]->cells[9]), "1,2,3 の和");
  MirnGoalRows goal_rows;
  StringList learner_goals, learner_categories;
  std::string title, overview;
  ASSERT_TRUE(ReadGoalTemplate(state, goal_rows, learner_goals, learner_categories, title, overview)) << Boxes();
  EXPECT_EQ(U(overview), "足し算, 引き算");

  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("概要"), 1), "足し算, 引き算");
  EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, 2, ColumnNamed("問題")), "1,2,3 の和");
}

// Cells no form keeps whole refuse the save, naming the cell, and the files stay as they were.
TEST_F(Editor, ACellTheWizardCannotReadWholeRefusesTheSave) {
  struct Case {
    const char* name;
    bool goal;
    std::string text;
    const char* named;
  } cases[] = {
      {"quote first in the goal sheet", true, "\"引用\"です", "目標テンプレート の 概要 行「データ」"},
      {"comma and quote in the question sheet", false, "a,\"b\"", "問題テンプレート の 3 行「問題」"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string goal = FileText({"教材名\t算数"});
    WriteTemplates(goal, "");
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
    if (c.goal) goal_.SetTextMatrix(RowLabelled("概要"), 1, S(c.text));
    else question_.SetTextMatrix(3, ColumnNamed("問題"), S(c.text));
    // The flag is set by hand so that the check after the refusal can show it is still set.
    sheet_.SetModified(true);
    EXPECT_FALSE(sheet_.Save());
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_NE(U(ui_.boxes()[0].text).find(c.named), std::string::npos) << Boxes();
    EXPECT_EQ(vt_test::ReadFileBytes(GoalFile()), goal);
    // There was no question file before, so its absence shows that the refused save did not create
    // one, whichever of the two sheets held the bad cell.
    EXPECT_FALSE(fs::exists(QuestionFile()));
    EXPECT_TRUE(sheet_.modified());
    ui_.Clear();
  }
}

TEST_F(Editor, TypedTabsAndLineBreaksAreRemovedAndOnlyAChangeMarksTheEditorModified) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  // StoreEdit takes just the text and writes to the current cell, so row and column must be set
  // first.
  goal_.SetRow(RowLabelled("教材名"));
  goal_.SetCol(1);
  // The cell is empty already, so storing an empty text changes nothing and must leave the flag
  // clear.
  sheet_.StoreEdit("");
  EXPECT_FALSE(sheet_.modified());
  // The tab and both kinds of line break are dropped without a blank in their place, giving "abc".
  // A tab or line break kept in a cell would split it in the saved file.
  sheet_.StoreEdit("a\tb\r\nc\n");
  EXPECT_EQ(goal_.GetTextMatrix(RowLabelled("教材名"), 1), "abc");
  EXPECT_TRUE(sheet_.modified());
}

TEST_F(Editor, TheFirstKindFieldOfTheHeaderDecidesTheKind) {
  // The first of the telling fields from the left decides, not the one with the most weight: with
  // 誤答メッセージ before 選択肢１ the kind is 2, the other way round it is 1. The id of the header matches
  // in any letter case.
  struct Case {
    const char* name;
    std::string header;
    int kind;
  } cases[] = {
      {"choice after wrong message", "ID\t問題\t正答\t誤答メッセージ\t選択肢１", 2},
      {"choice first", "id\t問題\t選択肢１\t誤答メッセージ", 1},
      {"correct message", "Id\t正答メッセージ", 2},
      {"survey", "iD\t画面名\t質問", 3},
      {"none", "id\t問題\t正答", 0},
      {"no header line", "問題\t選択肢１", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A line before the header mentions 選択肢 but does not begin with id, so it must not decide the
    // kind. In the last case no line begins with id, and the kind stays 0.
    WriteTemplates("", FileText({"メモ\t選択肢", c.header}));
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
    EXPECT_EQ(sheet_.kind(), c.kind);
  }
}

TEST_F(Editor, GoalLinesFindTheirRowsByFullWidthNameAndOtherNames) {
  // Half-width digits and the Ａ and Ｏ spellings lead to the same rows as the full-width names.
  // Blanks around the label and the data go, also those inside the quotes. A label without a row
  // and a line without a tab are passed over, and of two lines for one row the later wins.
  WriteTemplates(FileText({"目標1\t半角の一", "目標Ａ2\t別名の二", "学習者用目標Ａ3\t学習者の三", "応答カテゴリーＯへのメッセージ4\tＯの四",
                           "  概要  \t  前後に空白  ", "画面タイトル\t\"  引用の中  \"", "教材名\t", "知らない項目\tどこにも", "タブなし", "目標1\t後の行が勝つ"}),
                 "");
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("目標１"), 1), "後の行が勝つ");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("目標２"), 1), "別名の二");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("学習者用目標３"), 1), "学習者の三");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("応答カテゴリーＺへのメッセージ４"), 1), "Ｏの四");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("概要"), 1), "前後に空白");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("画面タイトル"), 1), "引用の中");
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("教材名"), 1), "");
}

TEST_F(Editor, OnlyRowFiveFilledWritesTheHeaderAndOneLine) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  EXPECT_EQ(sheet_.kind(), 0) << "a missing file gives an empty sheet of kind 0";
  // The header and the ids 1 to 255, the size a sheet has when no file asks for more.
  EXPECT_EQ(question_.GetRows(), 256);
  question_.SetTextMatrix(5, ColumnNamed("画面名"), S("五"));
  question_.SetTextMatrix(5, ColumnNamed("正答"), S("5 "));
  std::string goal, question;
  ASSERT_TRUE(sheet_.BuildFiles(goal, question));
  EXPECT_EQ(goal, "");
  // Nine tabs lie between column 1 and the answer in column 10, and the empty cells after the last
  // filled one are not written. The trailing blank of "5 " is gone. The text built here ends its
  // lines with LF; the saved files have CR LF.
  EXPECT_EQ(U(question), HeaderOf(0) + "\n5\t五\t\t\t\t\t\t\t\t\t5\n");
}

TEST_F(Editor, AddedAnswerColumnsAreReadIntoColumnsOfTheirOwnAndAnEmptyOneIsLeftOut) {
  std::string header = HeaderOf(0);
  // In kind 0 正答 occurs once in the header, so the first match is the answer column.
  header.replace(header.find("正答"), std::string("正答").size(), "正答１\t正答２\t正答３");
  // The search includes the tab, but just the name is replaced, so the tab after it stays and the
  // next column is not joined on.
  header.replace(header.find("応答カテゴリー２\t"), std::string("応答カテゴリー２").size(), "応答カテゴリー２の１\t応答カテゴリー２の２");
  // The cells go to columns 10, 12 and 15: the first answer, the third answer and the second
  // column of category 2. Column 11 stays empty on purpose.
  WriteTemplates("", FileText({header, "1\t\t\t\t\t\t\t\t\t\t1\t\tあ\t\t\tに"}));
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  const int first = ColumnNamed("正答１");
  ASSERT_GT(first, 0);
  EXPECT_EQ(ColumnNamed("正答２"), first + 1);
  EXPECT_EQ(ColumnNamed("正答３"), first + 2);
  EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, 1, first), "1");
  EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, 1, first + 2), "あ");
  EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, 1, ColumnNamed("応答カテゴリー２の２")), "に");
  // A column added while loading takes the width of the first one of its group.
  EXPECT_EQ(question_.GetColWidth(first + 1), question_.GetColWidth(first));
  question_.SetTextMatrix(7, first + 1, "  ");  // blanks only: still an empty column
  std::string goal, question;
  ASSERT_TRUE(sheet_.BuildFiles(goal, question));
  std::string expected = HeaderOf(0);
  // The first column of a group is written under its plain name, while later ones keep their
  // numbers, so 正答３ is not renumbered when 正答２ drops out. The first column of category 2 is empty
  // too and is still written.
  expected.replace(expected.find("正答"), std::string("正答").size(), "正答\t正答３");
  expected.replace(expected.find("応答カテゴリー２\t"), std::string("応答カテゴリー２").size(), "応答カテゴリー２\t応答カテゴリー２の２");
  EXPECT_EQ(U(question), expected + "\n1\t\t\t\t\t\t\t\t\t\t1\tあ\t\t\tに\n") << "the empty 正答２ is left out";
}

TEST_F(Editor, AnIdBeyondTheLimitIsRefusedNamingTheLineAndTheSheetGrowsToAnyOtherId) {
  // The highest id is 9999, which needs 10000 rows with the header. The 20-digit id does not fit a
  // 64-bit integer and must be refused like 10000, not wrap round to a small one. Id 0 would be
  // the header row, and its line is ignored.
  struct Case {
    const char* name;
    const char* line;
    MirnTemplateSheet::Opened opened;
    int rows;
  } cases[] = {
      {"300", "300\t三百", MirnTemplateSheet::Opened::kOk, 301},
      {"9999", "9999\t最後", MirnTemplateSheet::Opened::kOk, 10000},
      {"10000", "10000\t多すぎ", MirnTemplateSheet::Opened::kRefused, 0},
      {"far too long", "99999999999999999999\tx", MirnTemplateSheet::Opened::kRefused, 0},
      {"zero", "0\t無視", MirnTemplateSheet::Opened::kOk, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tested line is the third of the file, after the header and a good line, which is the
    // number the message must give.
    const std::string file = FileText({"id\t画面名\t属性\t画面\t質問", "1\t一", c.line});
    WriteTemplates("", file);
    EXPECT_EQ(Open(), c.opened);
    if (c.opened == MirnTemplateSheet::Opened::kOk) {
      EXPECT_EQ(question_.GetRows(), c.rows);
      // Rows added for a large id carry their number in column 0, as the first ones do.
      EXPECT_EQ(Cell(MirnTemplateSheet::kQuestionSheet, c.rows - 1, 0), std::to_string(c.rows - 1));
      EXPECT_TRUE(ui_.boxes().empty()) << Boxes();
    } else {
      ASSERT_EQ(ui_.boxes().size(), 1u);
      EXPECT_NE(U(ui_.boxes()[0].text).find("3 行目"), std::string::npos) << Boxes();
    }
    EXPECT_EQ(vt_test::ReadFileBytes(QuestionFile()), file);
    ui_.Clear();
  }
}

TEST_F(Editor, AQuestionnaireHasSeventeenGoalRowsAndANewInputSetHas272) {
  WriteTemplates("", FileText({"id\t画面名\t属性\t画面\t質問"}));
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  EXPECT_EQ(sheet_.kind(), 3);
  EXPECT_EQ(goal_.GetRows(), 17);
  // One column more than the five names a questionnaire file has in its header here.
  EXPECT_EQ(question_.GetCols(), 6);
  host_.new_kind = 0;
  // The answer must be queued before New asks whether to empty the work folder.
  ui_.QueueAnswer(platform::ui::IDNO);
  ASSERT_TRUE(sheet_.New());
  EXPECT_EQ(sheet_.kind(), 0);
  EXPECT_EQ(goal_.GetRows(), 272);
  EXPECT_EQ(question_.GetCols(), 28);
  // The new sheets exist in memory alone until they are saved, so they count as modified although
  // nothing was typed.
  EXPECT_TRUE(sheet_.modified());
  EXPECT_TRUE(fs::exists(QuestionFile())) << "No keeps the work folder";
  // These two labels at fixed rows pin the order of the goal table, with the last row at 271 for
  // 272 rows.
  EXPECT_EQ(U(goal_.GetTextMatrix(271, 0)), "多選択メッセージ");
  EXPECT_EQ(U(goal_.GetTextMatrix(248, 0)), "応答カテゴリー１６へのメッセージ９");
}

TEST_F(Editor, AnUnreadableQuestionTemplateAsksAgainUntilCancelWhichLeavesTheFile) {
  const std::string file = FileText({HeaderOf(0)});
  WriteTemplates("", file);
  // The file exists and is sound, but reading it is refused, which is not the same as a missing
  // file: that would open as an empty sheet.
  files_.unreadable_question = true;
  // OK makes the editor read again and Cancel ends the attempt, so two answers give two refused
  // reads and two boxes.
  ui_.QueueAnswer(platform::ui::IDOK);
  ui_.QueueAnswer(platform::ui::IDCANCEL);
  EXPECT_EQ(Open(), MirnTemplateSheet::Opened::kCancelled);
  EXPECT_EQ(files_.unreadable_reads, 2);
  EXPECT_EQ(ui_.boxes().size(), 2u);
  EXPECT_EQ(vt_test::ReadFileBytes(QuestionFile()), file);
}

TEST_F(Editor, AnEmptyWorkFolderSettingClosesTheEditorWithItsMessage) {
  EXPECT_EQ(sheet_.Open("", ""), MirnTemplateSheet::Opened::kNoWorkFolder);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(U(ui_.boxes()[0].text), "テンプレートファイルのあるディレクトリのパスを取得できませんでした。");
}

TEST_F(Editor, AMissingScreenTemplateRefusesTheSaveAndSelectsItsCell) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  const int screen = ColumnNamed("画面");
  // No such file is in the work folder, so the save stops at row 7.
  question_.SetTextMatrix(7, screen, "none.html");
  EXPECT_FALSE(sheet_.Save());
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(U(ui_.boxes()[0].text).find("問題テンプレート 7 行の画面テンプレートファイルがありません。\nnone.html を "),
            std::string::npos)
      << Boxes();
  // The refusal brings the question sheet to the front and makes the faulty cell current, so the
  // user can correct it at once.
  EXPECT_EQ(sheet_.tab(), 1);
  EXPECT_EQ(question_.GetRow(), 7);
  EXPECT_EQ(question_.GetCol(), screen);
  EXPECT_FALSE(fs::exists(GoalFile()));
}

// Every failing write step ends either in both new files or in a reported failure with each file
// whole (old or new) and the edits kept.
TEST_F(Editor, EveryFailingWriteStepIsReportedAndLeavesEachFileWhole) {
  const std::string old_goal = FileText({"教材名\t古い"});
  const std::string old_question = FileText({HeaderOf(0), "1\t古い"});
  // Lets the first write step fail, then the second, and so on, until a save gets through before
  // the failing step is reached. The number of steps need not be known here.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    // Both files are set back to the old text on each pass, because the failed save before may
    // have replaced one of them.
    WriteTemplates(old_goal, old_question);
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
    goal_.SetTextMatrix(RowLabelled("教材名"), 1, S("新しい"));
    question_.SetTextMatrix(1, 1, S("新しい"));
    sheet_.SetModified(true);
    ui_.Clear();
    // Set directly before the save and switched off directly after it, so that the setup and the
    // reading of the results are not hit by the fault.
    platform::fs::testing::FailWriteStep(n);
    const bool saved = sheet_.Save();
    const int steps = platform::fs::testing::WriteStepsTaken();
    platform::fs::testing::FailWriteStep(0);
    const std::string new_goal = FileText({"教材名\t新しい"});
    const std::string new_question = FileText({HeaderOf(0), "1\t新しい"});
    const std::string goal = vt_test::ReadFileBytes(GoalFile());
    const std::string question = vt_test::ReadFileBytes(QuestionFile());
    // Each file is judged by itself: a new goal file beside an old question file is allowed after
    // a failure, a partly written file is not.
    EXPECT_TRUE(goal == old_goal || goal == new_goal);
    EXPECT_TRUE(question == old_question || question == new_question);
    if (saved) {
      EXPECT_EQ(goal, new_goal);
      EXPECT_EQ(question, new_question);
      EXPECT_FALSE(sheet_.modified());
      // The save used fewer steps than the one set to fail, so each step it takes has failed in an
      // earlier pass.
      EXPECT_LT(steps, n) << "no fault fired";
      break;
    }
    ASSERT_EQ(ui_.boxes().size(), 1u);
    EXPECT_NE(U(ui_.boxes()[0].text).find("を保存できませんでした。"), std::string::npos) << Boxes();
    // The failure must leave both the flag and the typed cells, so that the user can save again
    // without losing work.
    EXPECT_TRUE(sheet_.modified());
    EXPECT_EQ(U(goal_.GetTextMatrix(RowLabelled("教材名"), 1)), "新しい");
    // Ends the test if the save keeps failing, as the loop has no other limit.
    ASSERT_LT(n, 50);
  }
}

TEST_F(Editor, ImportCopiesTheSetIntoTheWorkFolderAndFailuresLeaveBothFoldersAsTheyWere) {
  const std::string work_goal = FileText({"教材名\t作業中"});
  const std::string source_goal = FileText({"教材名\t取り込む"});
  const std::string source_question = FileText({"id\t画面名\t属性\t画面\t質問", "1\t一"});
  // An import copies three times: the source to a staging folder, the work folder to a backup,
  // then the staged set into the work folder. The emptying comes between the last two. The failing
  // call numbers 1, 2 and 3 select these copies.
  struct Case {
    const char* name;
    bool inside_work;  // the source lies in the work folder
    int answer;        // empty the work folder first?
    int fail_copy;
    int fail_delete;
    bool imported;
  } cases[] = {
      {"empty first", false, platform::ui::IDYES, 0, 0, true},
      {"keep the rest", false, platform::ui::IDNO, 0, 0, true},
      {"source inside the work folder", true, platform::ui::IDYES, 0, 0, true},
      {"staging copy fails", false, platform::ui::IDYES, 1, 0, false},
      {"backup fails", false, platform::ui::IDYES, 2, 0, false},
      {"refill fails", false, platform::ui::IDYES, 3, 0, false},
      {"refill of an inside source fails", true, platform::ui::IDYES, 3, 0, false},
      {"emptying fails", false, platform::ui::IDYES, 0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(work());
    fs::remove_all(dir_ / "src");
    // The work folder gets a goal file but no question file, so a question file found after a
    // failed import could have come just from the source.
    WriteTemplates(work_goal, "");
    vt_test::WriteFileBytes(work() / "old.html", "old");
    // An inside source is deleted when the work folder is emptied. That import can succeed because
    // the set was staged before.
    const fs::path source = c.inside_work ? work() / "set" : dir_ / "src";
    vt_test::WriteFileBytes(source / "目標テンプレート.txt", source_goal);
    vt_test::WriteFileBytes(source / "問題テンプレート.txt", source_question);
    vt_test::WriteFileBytes(source / "common" / "pic.gif", "GIF");
    ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
    // Resets the counts after Open so that call 1 is the first of the import. Assigning to the
    // member keeps its address, which sheet_ was given at construction.
    files_ = FailingFiles{};
    files_.fail_copy = c.fail_copy;
    files_.fail_delete = c.fail_delete;
    // The user picks one template file, and the import takes the whole folder around it, including
    // common.
    host_.import_file = vt_test::InternalPath(source / "目標テンプレート.txt");
    ui_.Clear();
    ui_.QueueAnswer(c.answer);
    EXPECT_EQ(sheet_.Import(), c.imported) << Boxes();
    if (c.imported) {
      EXPECT_EQ(vt_test::ReadFileBytes(GoalFile()), source_goal);
      EXPECT_EQ(vt_test::ReadFileBytes(work() / "common" / "pic.gif"), "GIF");
      // The old file outlives the import when the answer was No; after Yes the folder holds the
      // imported set alone.
      EXPECT_EQ(fs::exists(work() / "old.html"), c.answer == platform::ui::IDNO);
      EXPECT_EQ(sheet_.kind(), 3);
      EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("教材名"), 1), "取り込む");
      // A successful import shows just the question about emptying the folder, while a failed one
      // adds its message as a second box.
      EXPECT_EQ(ui_.boxes().size(), 1u) << Boxes();
    } else {
      EXPECT_EQ(vt_test::ReadFileBytes(GoalFile()), work_goal);
      EXPECT_EQ(vt_test::ReadFileBytes(work() / "old.html"), "old");
      EXPECT_FALSE(fs::exists(QuestionFile()));
      // For an inside source this also shows that the backup brought the set back, since emptying
      // the work folder had removed it.
      EXPECT_EQ(vt_test::ReadFileBytes(source / "目標テンプレート.txt"), source_goal);
      EXPECT_EQ(vt_test::ReadFileBytes(source / "common" / "pic.gif"), "GIF");
      // The sheet keeps the old cells, so it is reloaded after the files have arrived and not
      // before.
      EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("教材名"), 1), "作業中");
      ASSERT_EQ(ui_.boxes().size(), 2u);
      EXPECT_EQ(U(ui_.boxes()[1].text), "テンプレートの取り込み処理に失敗しました。");
    }
  }
}

TEST_F(Editor, ExportAndNewReportFailuresAndLeaveTheWorkFolder) {
  const std::string goal = FileText({"教材名\t作業中"});
  WriteTemplates(goal, "");
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  host_.export_folder = vt_test::InternalPath(dir_ / "out");
  fs::create_directories(dir_ / "out");
  // Counts from 1: opening the editor makes no folder copy, so the export's copy is the first.
  files_.fail_copy = 1;
  EXPECT_FALSE(sheet_.Export());
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(U(ui_.boxes()[0].text), "テンプレートの出力処理に失敗しました。");
  EXPECT_TRUE(fs::is_empty(dir_ / "out"));
  // Zero matches no count, so the second export runs without a reset of the counters.
  files_.fail_copy = 0;
  EXPECT_TRUE(sheet_.Export());
  EXPECT_EQ(vt_test::ReadFileBytes(dir_ / "out" / "目標テンプレート.txt"), goal);

  ui_.Clear();
  host_.new_kind = 2;
  files_ = FailingFiles{};
  // The user agrees to empty the folder, but the delete fails. New must then keep the kind, the
  // cells and the files instead of showing an empty set over old files.
  files_.fail_delete = 1;
  ui_.QueueAnswer(platform::ui::IDYES);
  EXPECT_FALSE(sheet_.New());
  ASSERT_EQ(ui_.boxes().size(), 2u);
  EXPECT_NE(U(ui_.boxes()[1].text).find("ワークフォルダを空にできませんでした。"), std::string::npos);
  EXPECT_EQ(vt_test::ReadFileBytes(GoalFile()), goal);
  EXPECT_EQ(sheet_.kind(), 0);
  EXPECT_EQ(Cell(MirnTemplateSheet::kGoalSheet, RowLabelled("教材名"), 1), "作業中");

  files_ = FailingFiles{};
  ui_.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(sheet_.New());
  // New empties the folder and writes nothing itself; templates appear there at the next save.
  EXPECT_TRUE(fs::is_empty(work()));
  EXPECT_EQ(sheet_.kind(), 2);
  // The ten common columns, the answer and the four messages of the true or false kind.
  EXPECT_EQ(question_.GetCols(), 15);
}

TEST_F(Editor, APasteOnOneCellTakesTheShapeOfTheTextWithinTheGrid) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  sheet_.SelectTab(1);
  struct Case {
    const char* name;
    int col;
    std::string text;
    std::vector<std::string> row0;  // the cells from `col` on, first row
    std::vector<std::string> row1;
  } cases[] = {
      {"near the right edge", 26, "a\tb\tc\r\nd\te\tf", {"a", "b"}, {"d", "e"}},
      {"LF line ends", 3, "a\tb\nc\td\n", {"a", "b"}, {"c", "d"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    question_.SetRow(4);
    question_.SetCol(c.col);
    clipboard_.SetText(c.text);
    sheet_.Paste();
    // Both expected rows have the same length, so one index serves for rows 4 and 5.
    for (std::size_t i = 0; i < c.row0.size(); ++i) {
      EXPECT_EQ(question_.GetTextMatrix(4, c.col + static_cast<int>(i)), c.row0[i]);
      EXPECT_EQ(question_.GetTextMatrix(5, c.col + static_cast<int>(i)), c.row1[i]);
    }
    EXPECT_EQ(question_.GetCols(), 28) << "no column added";
    EXPECT_TRUE(sheet_.modified());
  }
  // Copy and cut go through the clipboard as tab- and return-separated text.
  question_.SetRow(4);
  question_.SetCol(3);
  // The selection runs from the current cell to this row and the column below, here two by two
  // cells holding the last paste.
  question_.SetRowSel(5);
  question_.SetColSel(4);
  sheet_.Cut();
  std::string clip;
  ASSERT_TRUE(clipboard_.GetText(clip));
  // Rows are separated by a single CR with none after the last, unlike the CR LF of the saved
  // files.
  EXPECT_EQ(clip, "a\tb\rc\td");
  EXPECT_EQ(question_.GetTextMatrix(5, 4), "");
}

TEST_F(Editor, InsertingAnswerColumnsRenamesTheFirstAndStopsAtNine) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  const int first = ColumnNamed("正答");
  const int cols = question_.GetCols();
  // Fills the column right of the answer, so that the insertion can be seen to move cells along
  // with their header.
  question_.SetTextMatrix(3, first + 1, S("カテ1"));
  EXPECT_EQ(U(MirnTemplateSheet::AnswerGroupOf(S("正答"))), "正答");
  EXPECT_TRUE(sheet_.InsertAnswerColumn(S("正答"), first));
  // With a single column the group has its plain name; a second one makes the first take the
  // number 1 as well.
  EXPECT_EQ(U(question_.GetTextMatrix(0, first)), "正答１");
  EXPECT_EQ(U(question_.GetTextMatrix(0, first + 1)), "正答２");
  EXPECT_EQ(question_.GetTextMatrix(3, first + 1), "");
  EXPECT_EQ(U(question_.GetTextMatrix(3, first + 2)), "カテ1") << "the cells move with their column";
  EXPECT_EQ(question_.GetCols(), cols + 1);
  // Two columns exist by now, so seven more make nine. The next call is refused with a message and
  // changes no column.
  for (int i = 3; i <= 9; ++i) EXPECT_TRUE(sheet_.InsertAnswerColumn(S("正答"), first));
  EXPECT_EQ(U(question_.GetTextMatrix(0, first + 8)), "正答９");
  EXPECT_TRUE(ui_.boxes().empty());
  EXPECT_FALSE(sheet_.InsertAnswerColumn(S("正答"), first));
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(U(ui_.boxes()[0].text), "これ以上挿入できません。");
  EXPECT_EQ(question_.GetCols(), cols + 8);

  // Looked up after the answer columns were added, since they have moved the categories eight
  // places to the right.
  const int category = ColumnNamed("応答カテゴリー３");
  EXPECT_TRUE(sheet_.InsertAnswerColumn(S("応答カテゴリー３"), category));
  // Category names already end in a number, so their columns are told apart by の and a second one.
  EXPECT_EQ(U(question_.GetTextMatrix(0, category)), "応答カテゴリー３の１");
  EXPECT_EQ(U(question_.GetTextMatrix(0, category + 1)), "応答カテゴリー３の２");
  EXPECT_EQ(U(MirnTemplateSheet::AnswerGroupOf(S("応答カテゴリー３の１"))), "応答カテゴリー３");
  // Just the first column of a group answers with the group's name. The other columns and those
  // outside any group give an empty text.
  EXPECT_EQ(MirnTemplateSheet::AnswerGroupOf(S("応答カテゴリー３の２")), "");
  EXPECT_EQ(MirnTemplateSheet::AnswerGroupOf(S("問題")), "");
}

TEST_F(Editor, CopyInsertAndDeleteRowKeepTheSheetsRows) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  sheet_.SelectTab(1);
  question_.SetTextMatrix(2, 1, "two");
  question_.SetTextMatrix(3, 1, "three");
  // A filled last row would be pushed off the sheet by an insertion, so the sheet must grow by one
  // row.
  question_.SetTextMatrix(255, 1, "last");
  question_.SetRow(2);
  sheet_.CopyInsertRow();
  EXPECT_EQ(question_.GetRows(), 257) << "the last row was filled: one more";
  EXPECT_EQ(question_.GetTextMatrix(256, 0), "256");
  EXPECT_EQ(question_.GetTextMatrix(3, 1), "two");
  EXPECT_EQ(question_.GetTextMatrix(4, 1), "three");
  EXPECT_EQ(question_.GetTextMatrix(256, 1), "last");
  // The copy goes below the source row and becomes current, ready to be edited.
  EXPECT_EQ(question_.GetRow(), 3);
  question_.SetRow(2);
  // The copy moves up from row 3 to row 2, and the text of row 256 goes back to 255.
  sheet_.DeleteRow();
  EXPECT_EQ(question_.GetRows(), 256) << "above 256 rows the last row goes";
  EXPECT_EQ(question_.GetTextMatrix(255, 1), "last");
  question_.SetRow(3);
  sheet_.DeleteRow();
  EXPECT_EQ(question_.GetRows(), 256) << "at 256 rows the last row is emptied";
  // Everything below the deleted row moves up by one, so the last text goes from 255 to 254 and
  // row 255 is left empty.
  EXPECT_EQ(question_.GetTextMatrix(254, 1), "last");
  EXPECT_EQ(question_.GetTextMatrix(255, 1), "");
  EXPECT_EQ(question_.GetTextMatrix(2, 1), "two");
  // On the goal sheet neither command does anything.
  sheet_.SelectTab(0);
  // Goal rows have fixed labels, so deleting one would shift the data away from its label.
  goal_.SetTextMatrix(2, 1, "x");
  goal_.SetRow(2);
  sheet_.DeleteRow();
  EXPECT_EQ(goal_.GetTextMatrix(2, 1), "x");
}

TEST_F(Editor, TheCompactViewShowsFilledRowsOrColumnsAndCopiesBackByName) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  sheet_.ToggleCompact();
  EXPECT_EQ(compact_.GetRows(), 1) << "an empty goal sheet: the header only";
  EXPECT_EQ(U(compact_.GetTextMatrix(0, 1)), "データ");
  sheet_.ToggleCompact();
  EXPECT_EQ(goal_.GetRows(), 272);

  goal_.SetTextMatrix(RowLabelled("目標２"), 1, "g2");
  goal_.SetTextMatrix(RowLabelled("概要"), 1, "ov");
  // The goal view leaves out empty rows and keeps the order of the sheet, so 概要 comes before 目標２
  // although it was filled later.
  sheet_.ToggleCompact();
  ASSERT_EQ(compact_.GetRows(), 3);
  EXPECT_EQ(U(compact_.GetTextMatrix(1, 0)), "概要");
  EXPECT_EQ(U(compact_.GetTextMatrix(2, 0)), "目標２");
  // Typed into the view alone; it reaches the goal sheet when the view is left or changes to the
  // other sheet.
  compact_.SetTextMatrix(2, 1, "changed");
  // A tab change copies back and rebuilds from the other sheet.
  question_.SetTextMatrix(4, ColumnNamed("画面"), "q.html");
  question_.SetTextMatrix(6, ColumnNamed("正答"), "6");
  sheet_.SelectTab(1);
  EXPECT_EQ(goal_.GetTextMatrix(RowLabelled("目標２"), 1), "changed");
  // For questions the view leaves out empty columns instead of rows: the id, 画面 and 正答 remain,
  // with all 256 rows.
  ASSERT_EQ(compact_.GetCols(), 3);
  EXPECT_EQ(compact_.GetRows(), 256);
  EXPECT_EQ(sheet_.ScreenColumn(MirnTemplateSheet::kCompactView), 1);
  // The 問題 column is empty and so not in the view, which gives -1. Column numbers in the view
  // differ from those of the sheet and must be asked for by view.
  EXPECT_EQ(sheet_.QuestionColumn(MirnTemplateSheet::kCompactView), -1);
  EXPECT_EQ(U(compact_.GetTextMatrix(0, 2)), "正答");
  compact_.SetTextMatrix(9, 2, "9");
  compact_.SetRow(9);
  // Works on the view's current row. On leaving the view both row 9 and its copy in row 10 must be
  // in the sheet, while row 4 above keeps its cells.
  sheet_.CopyInsertRow();
  sheet_.ToggleCompact();
  EXPECT_EQ(question_.GetTextMatrix(9, ColumnNamed("正答")), "9");
  EXPECT_EQ(question_.GetTextMatrix(10, ColumnNamed("正答")), "9");
  EXPECT_EQ(question_.GetTextMatrix(4, ColumnNamed("画面")), "q.html");
}

TEST_F(Editor, TheContextMenuOffersWhatTheCellTakes) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  // Columns of the input kind at 96 dpi: 24, 48, 48, 48, 36, 36, 100, 96, 80 ("画面"), 116 ("問題"),
  // 40 ("正答"); rows 18 pixels.
  auto items = [this](int x, int y) {
    // Writes each item as its id and text. The entry "0:" without text is the separator. Asking
    // for the menu also selects the cell, so a later call uses this for its effect alone.
    std::string out;
    for (const MirnMenuItem& item : sheet_.ContextMenuAt(x, y)) out += std::to_string(item.id) + ":" + U(item.text) + " ";
    return out;
  };
  // The y value 30 falls in row 1 and 5 in the header. The first three question cases work out to
  // x 446, 526 and 642, each ten pixels inside its column. Paste is listed when the clipboard has
  // text, and a file picker on the screen and question columns.
  struct Case {
    const char* name;
    int tab;
    bool clip;
    int x, y;
    std::string menu;
  } cases[] = {
      {"goal data cell", 0, false, 300, 30, "32899:切り取り 32900:コピー 0: 32902:削除 "},
      {"goal header", 0, false, 300, 5, ""},
      {"goal label column", 0, false, 100, 30, ""},
      {"screen cell", 1, false, 24 + 48 * 3 + 36 * 2 + 100 + 96 + 10, 30,
       "32896:参照 32899:切り取り 32900:コピー 0: 32902:削除 "},
      {"question cell with text on the clipboard", 1, true, 24 + 48 * 3 + 36 * 2 + 100 + 96 + 80 + 10, 30,
       "32897:参照 32899:切り取り 32900:コピー 32901:貼り付け 0: 32902:削除 "},
      {"answer header", 1, false, 24 + 48 * 3 + 36 * 2 + 100 + 96 + 80 + 116 + 10, 5, "32898:正答を挿入 "},
      {"category header", 1, false, 24 + 48 * 3 + 36 * 2 + 100 + 96 + 80 + 116 + 40 + 10, 5,
       "32898:応答カテゴリー１を挿入 "},
      {"other header", 1, false, 30, 5, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sheet_.SelectTab(c.tab);
    MemoryClipboardC fresh;
    // Empties the clipboard by assignment, because the installed pointer refers to this object and
    // must stay valid.
    clipboard_ = fresh;
    if (c.clip) clipboard_.SetText("x");
    EXPECT_EQ(items(c.x, c.y), c.menu);
  }
  // The clicked cell becomes current; the command acts on it.
  sheet_.SelectTab(1);
  // x 34 lies in column 1, which begins at 24, and y 59 in row 3, since 59 / 18 gives 3.
  items(24 + 10, 18 * 3 + 5);
  EXPECT_EQ(question_.GetRow(), 3);
  EXPECT_EQ(question_.GetCol(), 1);
  const int at = 24 + 48 * 3 + 36 * 2 + 100 + 96 + 80 + 116 + 10;
  // The menu must be opened on the header first: the insert command takes no position and works on
  // the column clicked here.
  ASSERT_FALSE(sheet_.ContextMenuAt(at, 5).empty());
  sheet_.RunMenuCommand(MirnTemplateSheet::kInsertColumn);
  // Column 10 is the answer, so its new neighbour is 11.
  EXPECT_EQ(U(question_.GetTextMatrix(0, 11)), "正答２");
}

TEST_F(Editor, APickedFileIsCopiedIntoTheWorkFolderUnlessItLiesThere) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  sheet_.SelectTab(1);
  const int screen = ColumnNamed("画面");
  vt_test::WriteFileBytes(work() / "inside.html", "in");
  // The file already lies in the work folder, so no copy is made, and the cell gets the bare name
  // without its folder.
  host_.cell_file = Work() + "\\inside.html";
  EXPECT_TRUE(sheet_.PickCellFile(true, 2, screen));
  EXPECT_EQ(files_.file_copies, 0);
  EXPECT_EQ(question_.GetTextMatrix(2, screen), "inside.html");

  // The same name from another folder with other contents, so the check on the bytes tells which
  // file is there afterwards.
  vt_test::WriteFileBytes(dir_ / "other" / "inside.html", "other");
  host_.cell_file = vt_test::InternalPath(dir_ / "other" / "inside.html");
  ui_.QueueAnswer(platform::ui::IDNO);
  // No must leave both the existing file and the cell, as a name in the cell would point to the
  // wrong contents.
  EXPECT_FALSE(sheet_.PickCellFile(true, 3, screen));
  EXPECT_EQ(vt_test::ReadFileBytes(work() / "inside.html"), "in");
  EXPECT_EQ(question_.GetTextMatrix(3, screen), "");
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_EQ(U(ui_.boxes()[0].text), "inside.html は既にありますが、上書きしますか？");
  ui_.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(sheet_.PickCellFile(true, 3, screen));
  EXPECT_EQ(vt_test::ReadFileBytes(work() / "inside.html"), "other");
  EXPECT_EQ(question_.GetTextMatrix(3, screen), "inside.html");
  // The cell that received the name becomes the current one.
  EXPECT_EQ(question_.GetRow(), 3);
}

TEST_F(Editor, KeysOnASheet) {
  ASSERT_EQ(Open(), MirnTemplateSheet::Opened::kOk);
  EXPECT_EQ(sheet_.KeyDown(0xF0, 0), MirnTemplateSheet::KeyAction::kNone);
  // This key asks the caller to start editing with an empty cell; the same key with a shift value
  // of 2 is left alone.
  EXPECT_EQ(sheet_.KeyDown(0xE5, 0), MirnTemplateSheet::KeyAction::kEditEmpty);
  EXPECT_EQ(sheet_.KeyDown(0xE5, 2), MirnTemplateSheet::KeyAction::kNone);
  goal_.SetTextMatrix(1, 1, "x");
  goal_.SetRow(1);
  goal_.SetCol(1);
  // Emptying the cell is finished here, so the caller has nothing left to do for this key.
  EXPECT_EQ(sheet_.KeyDown(0x2E, 0), MirnTemplateSheet::KeyAction::kDone);
  EXPECT_EQ(goal_.GetTextMatrix(1, 1), "");
  // The same letter starts editing or not depending on the second argument, while character 8 does
  // not start it even when that is false.
  EXPECT_FALSE(MirnTemplateSheet::CharStartsEditing('a', true));
  EXPECT_FALSE(MirnTemplateSheet::CharStartsEditing(8, false));
  EXPECT_TRUE(MirnTemplateSheet::CharStartsEditing('a', false));
}
