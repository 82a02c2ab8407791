// Whole question-set runs: hand-written template sets turned into a temporary course by the
// driver, the generated flow files against hand-written golden files, the message slots, the
// merges of goals and categories, the driver's messages, the transaction (every failing file
// operation leaves the course as it was), the copy of the template folder and the reload of the
// cached flow object.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/appenv.h"
#include "core/startup.h"
#include "core/strutil.h"
#include "flowfile/flwobj.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "scripted_random.h"
#include "storage/filemanager.h"
#include "template_support.h"
#include "tests/support/gfx_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "tests/support/tree_snapshot.h"
#include "wizard/mirnfilejournal.h"
#include "wizard/mirngenerate.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;
using wizard_test::Box;
using wizard_test::S;
using wizard_test::ScriptedRandomSource;

// Generated files and messages are CP932, while the expected texts in this source are UTF-8. The
// conversion is lossy, so use it for searching and for failure output; the golden files are
// compared as raw bytes.
std::string U(const std::string& cp932) { return platform::text::ToUtf8Lossy(cp932); }

// UTF-8 lines written as a CP932 text file with CR LF line ends.
void WriteCp932Lines(const fs::path& file, const std::vector<std::string>& utf8_lines) {
  // The bytes are built with their CR LF here and written as they are, so a template looks the
  // same on each platform.
  std::string bytes;
  for (const std::string& line : utf8_lines) bytes += S(line) + "\r\n";
  vt_test::WriteFileBytes(file, bytes);
}

// Every file below a folder with its bytes, and every folder (as "<dir>").
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  // Keys are paths relative to the folder, so two snapshots compare with ==. Folders are entries
  // too: an empty folder left behind by a failed run shows up as a difference. A folder that does
  // not exist gives an empty map.
  std::map<std::string, std::string> out;
  if (!fs::exists(folder)) return out;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = fs::relative(entry.path(), folder).generic_string();
    out[name] = entry.is_directory() ? std::string("<dir>") : vt_test::ReadFileBytes(entry.path());
  }
  return out;
}

// Comparing names alone keeps a failure message short, at the price that changed file contents are
// not noticed.
std::string Names(const std::map<std::string, std::string>& snapshot) {
  std::string out;
  for (const auto& [name, bytes] : snapshot) out += name + "\n";
  return out;
}

// The course a run works in, as the settings environment's open course.
class FolderCourse : public CourseAccessI {
 public:
  // Tests may change this after construction, as the course inside the template folder does; the
  // next call returns the new value. The capability lookup gives back the caller's default
  // whatever is asked.
  std::string folder;
  std::string GetCourseFolderPath() override { return folder; }
  std::string GetCapString(const std::string&, const std::string&, const std::string& def) override { return def; }
};

// The file cache asks for the course folder through its own interface, so it needs a second
// object. Both must name the same folder, or the cache would look for flow files in another place
// than the run writes them.
class CacheCourse : public CourseFolderSourceI {
 public:
  std::string folder;
  std::string GetCourseFolderPath() const override { return folder; }
};

// A complete flow file that differs from the generated ones in title and method (0 here, 3 in the
// worked example), so a test can tell whether the target was replaced or read again.
const char kOldFlow[] =
    "CODE\tjp000000000000\r\nYELVO\t\t0\r\nMETHOD\t\t0\r\n;old\r\n       0\tStart\t\t\r\n       1\tEnd\t\t\t\r\n";

// A template folder copied from the fixture set (or from `template_source`), an empty course, the
// program folder of the build, the settings with [System] MirnType, the open course, a file cache
// and recorded message boxes.
struct Harness {
  // The initializers rely on the order of the members: dir must exist before config takes a path
  // in it, and the configuration folder is redirected before the settings sandbox is built. The
  // random source is scripted with 20000 zeros, so repeated runs draw the same values and can be
  // compared with golden files.
  explicit Harness(const std::string& mirn_type = "0",
                   const fs::path& template_source = vt_test::DataFile("mirnset"))
      : config("XDG_CONFIG_HOME", (dir / "cfg").string()),
        settings(std::map<std::string, std::string>{{"MirnType", mirn_type}}),
        random(std::vector<int>(20000, 0)) {
    // The template set is copied, so a test can rewrite or delete its files without touching the
    // fixture or the installed set.
    fs::create_directories(dir / "course");
    fs::copy(template_source, dir / "mirn", fs::copy_options::recursive);
    course.folder = Course();
    // The application environment is shared by the whole process. The earlier course is kept here
    // and put back by the destructor, since the pointer set next leads into this object.
    previous_course = GetAppEnv().GetCourseAccess();
    GetAppEnv().SetCourseAccess(&course);
    cache_course.folder = Course();
    cache = std::make_unique<FFileManagerC>(&cache_course);
    // Kind 1 is the kind under which the cache test asks for its flow object; each request for a
    // new object makes an empty DFlwObjC.
    cache->RegisterKind(1, [] { return std::make_unique<DFlwObjC>(); });
    const std::string templates = vt_test::InternalPath(dir / "mirn") + "\\";
    // The target is given as course folder plus flow id, without the extension. The four empty
    // lists stand for the parent's texts; the merge tests fill the state's parent lists
    // afterwards.
    SetMirnRunData(state, templates + S("目標テンプレート.txt"), templates + S("問題テンプレート.txt"), templates,
                   Course() + "f0000001", {}, {}, {}, {});
    // An ASSERT cannot be used in a constructor because it returns from the function, so a missing
    // variable is reported with EXPECT and the null pointer is kept out of the path conversion
    // below.
    const char* bin = std::getenv("VT_BIN_DIR");
    EXPECT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
    if (bin != nullptr) state.program_folder = vt_test::InternalPath(bin) + "\\";
    // Each option starts switched on, so a test turns off only what it is about.
    state.title_screens = true;
    state.evaluation_screens = true;
    state.retry = true;
    state.wrong_questions_only = true;
  }
  // The course object dies with the harness, so the shared environment must stop pointing at it
  // first.
  ~Harness() { GetAppEnv().SetCourseAccess(previous_course); }

  // A second call works on the state the first one left, as the template copy tests do when they
  // run twice.
  bool Run() { return GenerateFromTemplates(state, random, cache.get()); }

  // The closing backslash is needed because callers append file names directly.
  std::string Course() const { return vt_test::InternalPath(dir / "course") + "\\"; }
  fs::path CoursePath(const std::string& name) const { return dir / "course" / name; }
  std::string File(const std::string& name) const { return vt_test::ReadFileBytes(CoursePath(name)); }
  // This replaces the whole question template of the copied set and only has an effect before Run.
  void QuestionTemplate(const std::vector<std::string>& utf8_lines) {
    WriteCp932Lines(dir / "mirn" / "問題テンプレート.txt", utf8_lines);
  }
  void GoalTemplate(const std::vector<std::string>& utf8_lines) {
    WriteCp932Lines(dir / "mirn" / "目標テンプレート.txt", utf8_lines);
  }
  std::string Boxes() const { return wizard_test::Readable(ui.boxes()); }
  std::string Flow(const std::string& name = "f0000001.flw") const { return U(File(name)); }

  // Members are built in this order and destroyed in reverse, so the temporary folder comes first
  // and outlives the objects that work in it.
  vt_test::TempDir dir;
  vt_test::ScopedEnv config;
  vt_test::SettingsSandbox settings;
  platform::ui::ScopedRecordingUi ui;
  FolderCourse course;
  CourseAccessI* previous_course = nullptr;
  CacheCourse cache_course;
  std::unique_ptr<FFileManagerC> cache;
  ScriptedRandomSource random;
  MirnWizardState state;
};

// The fixture goal template with its messages, for question templates written by a test.
std::vector<std::string> GoalLines(const std::vector<std::string>& extra = {}) {
  // The second line, 組織, is changed by its index in the driver test, so the order of these lines
  // matters. Extra lines go to the end.
  std::vector<std::string> lines = {"教材コード\tjp000000000000", "組織\t小学校", "教材名\tさんすう",
                                    "目標１\tたし算", "正答へのメッセージ１\tよくできました",
                                    "最終メッセージ１\tこたえをみましょう", "コース最後の正答メッセージ\tぜんぶできました"};
  lines.insert(lines.end(), extra.begin(), extra.end());
  return lines;
}

// A question template of `count` questions on the fixture's screen template.
std::vector<std::string> Questions(int count, const std::string& name_cell = "") {
  // Questions(2) gives the heading and the rows for q1 and q2, each on q.html with answer 1 and no
  // waiting time. An empty name cell lets the screen take its name from the question text.
  std::vector<std::string> lines = {"id\t画面\t問題\t画面名\t回答待ち時間\t正答"};
  for (int q = 1; q <= count; ++q) {
    lines.push_back(std::to_string(q) + "\tq.html\tq" + std::to_string(q) + "\t" + name_cell + "\t\t1");
  }
  return lines;
}

// The fields other than the text stay at their defaults, which is enough to occupy a goal slot.
GOAL_INFO GoalOf(const std::string& text) {
  GOAL_INFO goal;
  goal.text = text;
  return goal;
}

// The search goes on one byte after each hit, so overlapping hits count as well. An empty part
// would match at each position; callers pass fixed, non-empty parts.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The flow file's item rows of screens ("d" ids).
int ScreenRows(const std::string& flow) { return CountOf(flow, "\td0"); }

}  // namespace

// ---- Whole runs against hand-written files ------------------------------------------------------

TEST(MirnGeneration, WorkedExampleMakesTheWholeCourse) {
  // The fixture set run with each option on. The flow file must equal the same golden file that
  // the writer's own test builds row by row, so a change to the format has to hold for both.
  Harness h;
  ASSERT_TRUE(h.Run()) << h.Boxes();
  EXPECT_EQ(h.Boxes(), "");
  EXPECT_EQ(h.File("f0000001.flw"), vt_test::ReadFileBytes(vt_test::DataFile("worked_example.flw")));

  // One folder per question with its page, learning-control file and messages.
  for (const char* screen : {"d0000001", "d0000002", "d0000003"}) {
    SCOPED_TRACE(screen);
    EXPECT_NE(h.File(std::string(screen) + "/text.html").find("<TITLE>"), std::string::npos);
    EXPECT_EQ(h.File(std::string(screen) + "/frame.scn").substr(0, 4), "QCAI");
  }
  // The first message of a question is its correct-answer message, "%08d, %s" with CR LF.
  EXPECT_TRUE(U(h.File("d0000001/kr.msg")).starts_with("00000001, よくできました\r\n")) << U(h.File("d0000001/kr.msg"));
  EXPECT_EQ(h.File("d0000001/kr.msg").back(), '\n');
  // Equal counts mean that no LF stands without its CR.
  EXPECT_EQ(CountOf(h.File("d0000001/kr.msg"), "\r\n"), CountOf(h.File("d0000001/kr.msg"), "\n"));
  // Start and end screens, the two evaluation screens and the retry screen.
  EXPECT_NE(U(h.File("t0000001/text.html")).find("全部で、３問あります。"), std::string::npos);
  EXPECT_TRUE(fs::exists(h.CoursePath("e0000001/text.html")));
  for (const char* screen : {"d0000004", "d0000005", "d0000006"}) {
    SCOPED_TRACE(screen);
    EXPECT_TRUE(fs::exists(h.CoursePath(std::string(screen) + "/text.html")));
    EXPECT_TRUE(fs::exists(h.CoursePath(std::string(screen) + "/frame.scn")));
  }
  // Three questions, two evaluation screens and the retry screen use up d0000001 to d0000006, so a
  // seventh would be one too many.
  EXPECT_FALSE(fs::exists(h.CoursePath("d0000007")));
  // The screen template's picture went to "common", the template's own "common" too.
  EXPECT_EQ(h.File("common/pic.gif"), "GIF89a-picture");
  // The stylesheet reaches the course's common folder with its CR LF unchanged, as a byte copy.
  EXPECT_EQ(h.File("common/style.css"), "body { color: black; }\r\n");
  // The kept copy of the template folder.
  EXPECT_EQ(h.File("mirntemplate/f0000001/q.html"), vt_test::ReadFileBytes(h.dir / "mirn" / "q.html"));
  EXPECT_TRUE(fs::exists(h.CoursePath("mirntemplate/f0000001/common/style.css")));
  // The overview, once.
  EXPECT_EQ(U(h.File("outline.txt")), "たし算とひき算の練習");
}

TEST(MirnGeneration, WorkedExampleWithTryCount) {
  // MirnType 1 splits the set over four flow files: the target, the first try, the retry pass and
  // the retry's questions. The target already exists here, so the run must take the next free ids
  // for the others and replace the old target.
  Harness h("1");
  vt_test::WriteFileBytes(h.CoursePath("f0000001.flw"), kOldFlow);
  // The copied set already holds a question template, and copy_file fails on an existing target
  // unless told to overwrite.
  fs::copy_file(vt_test::DataFile("mirn_two_questions.txt"), h.dir / "mirn" / "問題テンプレート.txt",
                fs::copy_options::overwrite_existing);
  ASSERT_TRUE(h.Run()) << h.Boxes();
  EXPECT_EQ(h.Boxes(), "");
  const struct {
    const char* file;
    const char* golden;
  } files[] = {{"f0000001.flw", "trycount_target.flw"},
               {"f0000002.flw", "trycount_first_try.flw"},
               {"f0000003.flw", "trycount_retry.flw"},
               {"f0000004.flw", "trycount_retry_questions.flw"}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    EXPECT_EQ(h.File(f.file), vt_test::ReadFileBytes(vt_test::DataFile(f.golden)));
  }
  // Screen ids run on through all four flow files without a gap; the checks after the loop make
  // sure that neither an eleventh screen nor a fifth flow file appears.
  for (int d = 1; d <= 10; ++d) {
    char screen[16];
    std::snprintf(screen, sizeof screen, "d%07d", d);
    EXPECT_TRUE(fs::exists(h.CoursePath(std::string(screen) + "/text.html"))) << screen;
  }
  EXPECT_FALSE(fs::exists(h.CoursePath("d0000011")));
  EXPECT_FALSE(fs::exists(h.CoursePath("f0000005.flw")));
}

// ---- The template sets the installation ships ---------------------------------------------------

namespace {

// The expected answers of a question screen's answer column ("<code> <score> <text>", with
// " <action>" when it has one) and its decision conditions, as the player reads them.
struct QuestionControl {
  // form_code tells the kind of answer column. Both lists keep the order in which the file gives
  // them, because the shipped sets are compared with whole lists.
  int form_code = 0;
  std::vector<std::string> expected;
  std::vector<std::string> conditions;
};

// The file is loaded through the same object that reads learning-control files elsewhere, not
// searched as bytes, so the result shows what a reader gets out of it. Failures are reported with
// EXPECT, and the caller then compares a partly empty result.
QuestionControl ReadQuestionControl(const fs::path& file) {
  QuestionControl out;
  DScnObjC scn;
  scn.SetFullPath(vt_test::InternalPath(file));
  EXPECT_TRUE(scn.Load()) << file;
  FDScnAnssC columns;
  std::unique_ptr<FDScnAnswerC> click;
  scn.GetAnswers(columns, click);
  EXPECT_EQ(columns.GetCount(), 1) << file;
  // The EXPECT above does not stop the function, so this test keeps GetAt(0) from running on an
  // empty set of columns.
  if (columns.GetCount() == 1) {
    out.form_code = columns.GetAt(0)->FormatPtr()->form_code;
    const FDScnExpAnssC* list = columns.GetAt(0)->GetExpectedList();
    for (int k = 0; k < list->GetCount(); ++k) {
      EXPANS_ITEM item;
      list->GetAt(k, &item);
      // Example: flag C, value 10 and text カブトムシ become "C 10 カブトムシ". std::string(1, flag) turns
      // the single character into a string; adding it to a literal directly would move a pointer.
      std::string row = std::string(1, item.flag1) + " " + std::to_string(item.value) + " " + U(item.text1);
      // Only answers with an action get a fourth part, as in "g 4 4 A(C01=4)"; the others must not
      // end in a blank, or the comparison would fail.
      if (!item.text2.empty()) row += " " + item.text2;
      out.expected.push_back(row);
    }
  }
  std::vector<DECISION_INFO> decisions;
  scn.GetControlList(decisions);
  for (const DECISION_INFO& d : decisions) out.conditions.push_back(d.condition);
  return out;
}

// One shipped set: its folder below "mirn/tp", the answer frame every question page holds, the
// screens besides the questions, and each question's answers and decisions.
struct ShippedSet {
  // The number of questions is the length of the last list, and the expected count of screen rows
  // is that length plus the number of other screens.
  const char* folder;
  const char* answer_frame;  // UTF-8, on every question page
  std::vector<std::string> other_screens;
  std::vector<QuestionControl> questions;
};

}  // namespace

TEST(MirnShippedSets, EachKindGeneratesAQuestionSetThePlayerJudges) {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  // The sets are looked up beside the program's folder: its parent holds "system", with one folder
  // for each set below mirn/tp.
  const fs::path shipped = fs::path(bin).parent_path() / "system" / "mirn" / "tp";
  // The screen templates name their fonts: the project's mapping makes their lookup the same on
  // every machine.
  vt_test::UseProjectFonts();
  // Each inner entry reads form code, expected answers, decision conditions. The three judged
  // kinds list the right answer first under C; the survey has no right answer, so each choice
  // carries its own score and an action that stores it, in C01 for question 1, C02 for question 2
  // and C03 for question 3.
  const std::vector<ShippedSet> sets = {
      {"入力型文章問題", "<INPUT TYPE=\"text\" NAME=\"m_5_1\"", {"d0000005", "d0000006", "d0000007"},
       {{5, {"C 0 6", "1 0 5"}, {"C", "1", "T", "Z"}},
        {5, {"C 0 12", "1 0 7"}, {"C", "1", "T", "Z"}},
        {5, {"C 0 42", "1 0 13"}, {"C", "1", "T", "Z"}},
        {5, {"C 0 72", "1 0 17"}, {"C", "1", "T", "Z"}}}},
      {"選択肢型文章問題", "<SPAN TolvexMIRN=\"selectradio\"><INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"",
       {"d0000005", "d0000006", "d0000007"},
       {{1, {"C 10 カブトムシ", "1 0 クモ"}, {"C", "1", "T", "Z"}},
        {1, {"C 10 クジラ", "1 0 サメ"}, {"C", "1", "T", "Z"}},
        {1, {"C 10 ペンギン", "1 0 コウモリ"}, {"C", "1", "T", "Z"}},
        {1, {"C 10 カメ", "1 0 カエル"}, {"C", "1", "T", "Z"}}}},
      {"○×型文章問題", "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"×\">", {"d0000005", "d0000006"},
       {{1, {"C 10 ○", "j 0 ×"}, {"C", "j", "T", "Z"}},
        {1, {"C 10 ×", "j 0 ○"}, {"C", "j", "T", "Z"}},
        {1, {"C 10 ○", "j 0 ×"}, {"C", "j", "T", "Z"}},
        {1, {"C 10 ×", "j 0 ○"}, {"C", "j", "T", "Z"}}}},
      {"アンケート型文章問題", "<INPUT TYPE=\"radio\" NAME=\"m_1_1\" VALUE=\"1\">そう思わない", {},
       {{1, {"g 4 4 A(C01=4)", "h 3 3 A(C01=3)", "i 2 2 A(C01=2)", "j 1 1 A(C01=1)"}, {"Z", "N"}},
        {1, {"g 4 4 A(C02=4)", "h 3 3 A(C02=3)", "i 2 2 A(C02=2)", "j 1 1 A(C02=1)"}, {"Z", "N"}},
        {1, {"g 4 4 A(C03=4)", "h 3 3 A(C03=3)", "i 2 2 A(C03=2)", "j 1 1 A(C03=1)"}, {"Z", "N"}}}},
  };
  for (const ShippedSet& set : sets) {
    SCOPED_TRACE(set.folder);
    Harness h("0", shipped / set.folder);
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_EQ(h.Boxes(), "");
    const std::string flow = h.Flow();
    // For the input set this is 4 questions plus 3 other screens, 7 rows; the survey has 3
    // questions and no other screen.
    EXPECT_EQ(ScreenRows(flow), static_cast<int>(set.questions.size() + set.other_screens.size())) << flow;
    for (std::size_t q = 0; q < set.questions.size(); ++q) {
      char screen[16];
      // Question q counts from 0 and the screens from 1, with seven digits after the d, so the
      // first question is d0000001.
      std::snprintf(screen, sizeof screen, "d%07d", static_cast<int>(q + 1));
      SCOPED_TRACE(screen);
      const std::string page = U(h.File(std::string(screen) + "/text.html"));
      EXPECT_NE(page.find("src=\"../yelvo.js\""), std::string::npos);
      EXPECT_NE(page.find(set.answer_frame), std::string::npos) << page;
      const QuestionControl control = ReadQuestionControl(h.CoursePath(std::string(screen) + "/frame.scn"));
      EXPECT_EQ(control.form_code, set.questions[q].form_code);
      EXPECT_EQ(control.expected, set.questions[q].expected);
      // The order counts too: the conditions are compared as a list, not as a set.
      EXPECT_EQ(control.conditions, set.questions[q].conditions);
      EXPECT_TRUE(fs::exists(h.CoursePath(std::string(screen) + "/kr.msg")));
    }
    for (const std::string& screen : set.other_screens) {
      EXPECT_TRUE(fs::exists(h.CoursePath(screen + "/text.html"))) << screen;
      // The tab before the id ties the hit to the start of a field, so the page not only exists
      // but is also used by the flow.
      EXPECT_NE(flow.find("\t" + screen), std::string::npos) << screen;
    }
    // Start and end pages are made for each set, the survey included, although it has no
    // evaluation screens.
    EXPECT_TRUE(fs::exists(h.CoursePath("t0000001/text.html")));
    EXPECT_TRUE(fs::exists(h.CoursePath("e0000001/text.html")));
  }
}

// A new user's first start seeds the wizard's folder with the input-type set and the question-set
// bank with every set; the wizard then generates from each where the start put it, the other kinds
// chosen in the bank, and evaluates with the pages of the wizard's folder.
TEST(MirnShippedSets, ANewUsersSeededFoldersGenerateEachKind) {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  vt_test::UseProjectFonts();
  const struct {
    const char* set;  // "" for the wizard's own folder
    int questions;
    int other_screens;  // evaluation and retry screens
  } kinds[] = {{"", 4, 3}, {"選択肢型文章問題", 4, 3}, {"○×型文章問題", 4, 2}, {"アンケート型文章問題", 3, 0}};
  for (const auto& kind : kinds) {
    SCOPED_TRACE(kind.set);
    // The harness supplies the course, the options and the message recorder; its own template copy
    // is not used, because the run data is set again below.
    Harness h;
    const fs::path home = h.dir / "home" / "Veltrin";
    const std::string system = vt_test::InternalPath(fs::path(bin).parent_path() / "system");
    // This sandbox is built after the harness's own and destroyed before it, so its settings hold
    // during the run. Both default folders lie below the test's temporary home, which keeps the
    // start from seeding a real user's folders.
    vt_test::SettingsSandbox seeded({{"ItemPoolSystemPath", system},
                                     {"DefaultMirnDir", vt_test::InternalPath(home / "mirn")},
                                     {"DefaultMirnBank", vt_test::InternalPath(home / "mirnbank")},
                                     {"MirnType", "0"}});
    AppEnvManC env;
    // The start must come before the templates are looked up: it creates and fills both folders.
    PrepareDataFolders(env, std::string(bin));
    // The input-type set is taken from the wizard's own folder, the other kinds from the bank,
    // where each has its folder below "tp".
    const fs::path folder = std::string(kind.set).empty() ? home / "mirn" : home / "mirnbank" / "tp" / kind.set;
    ASSERT_TRUE(fs::is_regular_file(folder / "問題テンプレート.txt"));
    const std::string templates = vt_test::InternalPath(folder) + "\\";
    // Goal template, question template and template folder must all move to the seeded folder
    // together, or the run would mix two sets.
    SetMirnRunData(h.state, templates + S("目標テンプレート.txt"), templates + S("問題テンプレート.txt"), templates,
                   h.Course() + "f0000001", {}, {}, {}, {});
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_EQ(h.Boxes(), "");
    EXPECT_EQ(ScreenRows(h.Flow()), kind.questions + kind.other_screens) << h.Flow();
    // The survey has no evaluation screens, so there is no goal page to look at. In the other
    // kinds four questions come first, which makes d0000005 the goal page.
    if (kind.other_screens > 0) {
      // The wizard's folder's goal page, not the program's own.
      const std::string goal_page = U(h.File("d0000005/text.html"));
      EXPECT_NE(goal_page.find("めあてのふりかえり"), std::string::npos) << goal_page;
    }
  }
}

// A true/false set whose goal template has no correct messages (the rows carry their own) still
// takes each question's own right answer: a ○ question is not judged with × as right.
TEST(MirnShippedSets, TrueFalseAnswersHoldWithoutCorrectMessages) {
  const char* bin = std::getenv("VT_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
  vt_test::UseProjectFonts();
  Harness h("0", fs::path(bin).parent_path() / "system" / "mirn" / "tp" / "○×型文章問題");
  const fs::path goals = h.dir / "mirn" / "目標テンプレート.txt";
  StringList lines;
  SplitLines(vt_test::ReadFileBytes(goals), lines);
  std::string kept;
  for (const std::string& line : lines) {
    // Only lines that begin with the correct-message key are dropped; the goal lines and the
    // remaining messages stay, so the run still has what it needs.
    if (!line.starts_with(S("正答へのメッセージ"))) kept += line + "\r\n";
  }
  // Makes sure that lines were really removed. Had the key not matched, the run would use the
  // unchanged template and the test would prove nothing.
  ASSERT_NE(kept.size(), vt_test::ReadFileBytes(goals).size());
  vt_test::WriteFileBytes(goals, kept);
  ASSERT_TRUE(h.Run()) << h.Boxes();
  EXPECT_EQ(h.Boxes(), "");
  const char* right[] = {"○", "×", "○", "×"};
  for (int q = 1; q <= 4; ++q) {
    SCOPED_TRACE(q);
    const QuestionControl control = ReadQuestionControl(h.CoursePath("d000000" + std::to_string(q) + "/frame.scn"));
    // An empty list must stop the test here, since the next check reads the first entry.
    ASSERT_FALSE(control.expected.empty());
    EXPECT_EQ(control.expected[0], std::string("C 10 ") + right[q - 1]);
  }
}

// ---- Message slots ------------------------------------------------------------------------------

TEST(MirnMessageSlots, KeysGoToTheirSlots) {
  // Each case feeds keys and texts to BuildMessageSlots and prints the filled slots as
  // "slot:texts". Digits may be half-width or full-width, texts are trimmed, and a text that is
  // empty after trimming fills nothing. A key that starts like a message key but has a bad number
  // stops with a box naming its row and column.
  struct Case {
    const char* name;
    std::vector<std::string> rows;  // key and text, after the first row
    MirnTemplateKind kind;
    bool ok;
    std::string filled;  // "slot:texts " for each non-empty slot
    std::vector<Box> boxes;
  };
  // Some results are easy to misread: the letters O and Z share slot 12, a Q message fills no slot
  // and raises no box, and the questionnaire's last message shares slot 15 with the last
  // wrong-answer message. A final message goes to 13, or to 15 in a questionnaire.
  const std::vector<Case> cases = {
      {"correct messages", {"正答へのメッセージ1\t a ", "正答へのメッセージ２\tb"}, MirnTemplateKind::kPlain, true,
       "0:a|b ", {}},
      {"later correct", {"正答２へのメッセージ9\tc"}, MirnTemplateKind::kPlain, true, "1:c ", {}},
      {"categories through the map",
       {"応答カテゴリー１へのメッセージ１\tx", "応答カテゴリー2へのメッセージ2\ty", "応答カテゴリー10へのメッセージ16\tz"},
       MirnTemplateKind::kPlain, true, "2:z 3:x 19:y ", {}},
      {"category letters", {"応答カテゴリーTへのメッセージ1\tt", "応答カテゴリーｚへのメッセージ1\tz",
                            "応答カテゴリーOへのメッセージ1\to", "応答カテゴリーQへのメッセージ1\tq"},
       MirnTemplateKind::kPlain, true, "11:t 12:z|o ", {}},
      {"final: slot 13, questionnaire 15", {"最終メッセージ1\tf"}, MirnTemplateKind::kPlain, true, "13:f ", {}},
      {"final of a questionnaire", {"最終メッセージ1\tf"}, MirnTemplateKind::kQuestionnaire, true, "15:f ", {}},
      {"whole keys",
       {"コース最後の正答メッセージ\ta", "コース最後の誤答メッセージ\tb", "アンケート最後のメッセージ\tc",
        "未回答メッセージ\td", "少選択メッセージ\te", "多選択メッセージ\tf"},
       MirnTemplateKind::kPlain, true, "14:a 15:b|c 16:d 17:e 18:f ", {}},
      {"empty text and other keys skipped", {"正答へのメッセージ1\t  ", "教材名\tx", "応答カテゴリー１\tcat"},
       MirnTemplateKind::kPlain, true, "", {}},
      {"a bad number", {"正答へのメッセージ\tx"}, MirnTemplateKind::kPlain, false, "",
       {{"確認", "目標テンプレート2行1列の 正答へのメッセージ は認識できません。", 0x20}}},
      {"too long a number", {"最終メッセージ123\tx"}, MirnTemplateKind::kPlain, false, "",
       {{"確認", "目標テンプレート2行1列の 最終メッセージ123 は認識できません。", 0x20}}},
      {"a range error first", {"応答カテゴリー17へのメッセージ1\tx"}, MirnTemplateKind::kPlain, false, "",
       {{"確認", "応答カテゴリーは1～16で入力してください。", 0x00},
        {"確認", "目標テンプレート2行1列の 応答カテゴリー17へのメッセージ1 は認識できません。", 0x20}}},
      {"a category message without its number", {"応答カテゴリー1へのメッセージ\tx"}, MirnTemplateKind::kPlain, false,
       "", {{"確認", "目標テンプレート2行1列の 応答カテゴリー1へのメッセージ は認識できません。", 0x20}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MirnWizardState state;
    // The swaps need the identity map as their start. They leave map[1] = 10, map[2] = 1 and
    // map[10] = 2, so the texts for categories 10, 1 and 2 land in message slots 2, 3 and 19.
    state.category_map = IdentitySlotMap();
    // Slot 1 holds template category 10, slot 2 category 1, slot 10 category 2.
    std::swap(state.category_map[2], state.category_map[10]);
    std::swap(state.category_map[1], state.category_map[2]);
    // A filler row comes first, so the key under test is in row 2, the row its error message must
    // name.
    MirnGoalRows rows{{S("教材名"), S("x")}};
    for (const std::string& row : c.rows) {
      const std::size_t tab = row.find('\t');
      rows.push_back({S(row.substr(0, tab)), S(row.substr(tab + 1))});
    }
    platform::ui::ScopedRecordingUi ui;
    MirnMessageSlots slots;
    EXPECT_EQ(BuildMessageSlots(state, rows, slots, c.kind), c.ok);
    wizard_test::ExpectBoxes(ui, c.boxes);
    // After a failure only the result and the boxes count; the slots are not looked at.
    if (!c.ok) continue;
    ASSERT_EQ(slots.size(), 28u);
    std::string filled;
    // Empty slots are left out, so a text in a wrong slot changes the string just as a missing
    // text does.
    for (std::size_t s = 0; s < slots.size(); ++s) {
      if (!slots[s].empty()) filled += std::to_string(s) + ":" + wizard_test::Joined(slots[s]) + " ";
    }
    EXPECT_EQ(filled, c.filled);
  }
}

// ---- Question counts, totals and names -----------------------------------------------------------

TEST(MirnGeneration, TotalsAndActionsAroundFiftyQuestions) {
  // D08 holds one bit for each of the first 50 questions and D07 takes the ones after that. The
  // last question must lead back to question 1 whichever variable it lies in, so the counts are
  // taken on both sides of the limit.
  struct Case {
    int questions;
    std::vector<std::string> expected;
  };
  // Fifty set bits, 2^50 - 1. A double holds this exactly, since it lies below 2^53, and "%.0f"
  // prints it without decimals or exponent.
  const double d50 = std::ldexp(1.0, 50) - 1;
  char totals50[96];
  std::snprintf(totals50, sizeof totals50, "D08=%.0f;A(D08=0,I56=0)", d50);
  char totals51[96];
  std::snprintf(totals51, sizeof totals51, "D07=1,D08=%.0f;A(D0708,I56=0)", d50);
  // A question's action loads the bit of the next one: question 1 divides by 2 and question 49 by
  // 2^49. With 51 questions, question 50 turns to D07 and reads its lowest bit, and the total asks
  // for D07=1 as well.
  const std::vector<Case> cases = {
      // Question 50 is the last: it goes back to question 1; question 49 divides D08 by 2^49.
      {50, {totals50, "I56!1;A(I56=D08/2%2)", "I56!1;A(I56=D08/562949953421312%2)"}},
      {51, {totals51, "I56!1;A(I56=D08/2%2)", "I56!1;A(I56=D07%2)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    Harness h;
    h.GoalTemplate(GoalLines());
    h.QuestionTemplate(Questions(c.questions));
    ASSERT_TRUE(h.Run()) << h.Boxes();
    const std::string flow = h.Flow();
    for (const std::string& part : c.expected) EXPECT_NE(flow.find(part), std::string::npos) << part;
    EXPECT_EQ(ScreenRows(flow), c.questions + 2);  // and the goal-evaluation and retry screens
    // The last question loads question 1's bit again.
    EXPECT_EQ(CountOf(flow, "I56!1;A(I56=D08%2)"), 1);
  }
  // 52 questions: question 51's action divides D07 by 2.
  Harness h;
  h.GoalTemplate(GoalLines());
  h.QuestionTemplate(Questions(52));
  ASSERT_TRUE(h.Run()) << h.Boxes();
  EXPECT_NE(h.Flow().find("I56!1;A(I56=D07/2%2)"), std::string::npos);
  // Questions 51 and 52 set the two lowest bits of D07, 1 + 2 = 3, for an all-correct result.
  EXPECT_NE(h.Flow().find("D07=3,D08="), std::string::npos);
}

// Of 120 questions only the first 100 become screens. The goal evaluation and the retry screen
// follow as d0000101 and d0000102, so 102 screen rows are expected.
TEST(MirnGeneration, WrongQuestionsStopAtOneHundred) {
  Harness h;
  h.GoalTemplate(GoalLines());
  h.QuestionTemplate(Questions(120));
  ASSERT_TRUE(h.Run()) << h.Boxes();
  const std::string flow = h.Flow();
  EXPECT_EQ(CountOf(flow, "I56!1;"), 100);
  EXPECT_EQ(ScreenRows(flow), 102);
  EXPECT_TRUE(fs::exists(h.CoursePath("d0000100")));
  EXPECT_TRUE(fs::exists(h.CoursePath("d0000102")));  // the retry screen
  EXPECT_FALSE(fs::exists(h.CoursePath("d0000103")));
  // The 100th question goes back to question 1.
  EXPECT_EQ(CountOf(flow, "I56!1;A(I56=D08%2)"), 1);
  // The start page must name the number of questions really used, in full-width digits, not the
  // 120 rows of the template.
  EXPECT_NE(U(h.File("t0000001/text.html")).find("１００"), std::string::npos);
}

TEST(MirnGeneration, OptionsShapeTheFlow) {
  // Each case lists parts the flow must hold and parts it must not. In the last one the screens
  // add up to 5: two questions, the goal and category evaluations and the retry screen. The
  // questionnaire has retry switched on and must still get neither a retry nor a branch.
  struct Case {
    const char* name;
    std::vector<std::string> questions;
    std::vector<std::string> goal_lines;
    bool retry;
    bool wrong_only;
    std::vector<std::string> present;  // parts of the flow (UTF-8)
    std::vector<std::string> absent;
    int screen_rows;
    bool title_screens = true;
  };
  const std::vector<Case> cases = {
      {"a questionnaire: no evaluation, no retry, no final message needed",
       {"id\t画面\t質問\t回答待ち時間", "1\ts.html\tすき？\t", "2\ts.html\tきらい？\t"},
       {"教材コード\tjp000000000000", "組織\t小学校", "教材名\tアンケート"},
       true, true, {"\tStartD\t\t\r\n", "\tEndD\t\t\r\n"}, {"Branch", "再トライ", "評価"}, 2},
      {"no title screens: the start and end rows name no pages", Questions(2), GoalLines(), false, false,
       {"\tStart\t\t\r\n", "\tEnd\t\t\t\r\n"}, {"StartD", "EndD"}, 3, false},
      {"no template category: only the goal evaluation", Questions(2), GoalLines(), false, false,
       {"目標達成－評価"}, {"Branch", "ｶﾃｺﾞﾘｰ？", "ｶﾃｺﾞﾘｰあり"}, 3},
      {"retry of all questions: no bits", Questions(2), GoalLines({"応答カテゴリー１\tc"}), true, false,
       {"再トライ？", "ｶﾃｺﾞﾘｰ？"}, {"I56", "D08"}, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.GoalTemplate(c.goal_lines);
    h.QuestionTemplate(c.questions);
    // The survey page is added to each case's template folder, because the questionnaire rows name
    // s.html. The other cases do not use it.
    vt_test::WriteFileBytes(h.dir / "mirn" / "s.html", vt_test::ReadFileBytes(vt_test::DataFile("q_survey.html")));
    h.state.retry = c.retry;
    h.state.wrong_questions_only = c.wrong_only;
    h.state.title_screens = c.title_screens;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    const std::string flow = h.Flow();
    for (const std::string& part : c.present) EXPECT_NE(flow.find(part), std::string::npos) << part;
    // The absent parts matter as much as the present ones: an option that is off must leave no row
    // or condition behind.
    for (const std::string& part : c.absent) EXPECT_EQ(flow.find(part), std::string::npos) << part;
    EXPECT_EQ(ScreenRows(flow), c.screen_rows);
  }
}

TEST(MirnGeneration, ScreenNamesInTheFlow) {
  // A name is cut at 57 bytes without splitting a character: 56 x and あ make 58 bytes in CP932, so
  // あ is dropped whole and 56 bytes remain. A half-width blank becomes a full-width one. With the
  // question option and length 1, 画面 and q1 give 画面-q.
  struct Case {
    const char* name;
    std::string name_cell;
    bool from_question;
    int length;
    std::string expected;  // the screen row's name (UTF-8)
  };
  const std::string long_name(60, 'x');
  const std::vector<Case> cases = {
      {"a half-width blank becomes a full-width one", "a b", false, 0, "a　b"},
      {"cut at 57 bytes", long_name, false, 0, std::string(57, 'x')},
      {"a double-byte character is not split", std::string(56, 'x') + "あ", false, 0, std::string(56, 'x')},
      {"part of the question", "画面", true, 1, "画面-q"},
      {"the question text when the name is empty", "", false, 0, "q1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.GoalTemplate(GoalLines());
    h.QuestionTemplate(Questions(1, c.name_cell));
    // With retry and evaluation off, d0000001 is the only question screen and no later screen can
    // match the search.
    h.state.retry = false;
    h.state.evaluation_screens = false;
    h.state.screen_name_from_question = c.from_question;
    h.state.screen_name_length = c.length;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    // The tab before and the CR LF after the name pin down the whole field, so a name that is too
    // long fails as well.
    EXPECT_NE(h.Flow().find("\td0000001\t" + c.expected + "\r\n"), std::string::npos) << h.Flow();
  }
}

TEST(MirnGeneration, LastQuestionIsTheLastRowWithQuestionText) {
  // Rows without question text end the questions: the last real question loads question 1's bit
  // again, not the empty row after it.
  Harness h;
  // The generator is called directly here, not through the driver, so the test itself sets up the
  // slot maps and the header value that the generation needs.
  h.state.goal_map = IdentitySlotMap();
  h.state.category_map = IdentitySlotMap();
  h.state.header_values[5] = S("さんすう");
  MirnQuestionRows rows = wizard_test::RowsOf(Questions(3));
  for (int i = 0; i < 2; ++i) {
    auto row = std::make_unique<CmirnItemTP>();
    // These rows have an id and a page but an empty question cell. They follow the three real
    // questions, so a generator that went by the number of rows would take row 5 as the last one.
    row->cells = {"9", "q.html", ""};
    rows.push_back(std::move(row));
  }
  MirnGoalRows goal_rows;
  for (const std::string& line : GoalLines()) {
    const std::size_t tab = line.find('\t');
    goal_rows.push_back({S(line.substr(0, tab)), S(line.substr(tab + 1))});
  }
  MirnGenerationTexts texts;
  // Each of these lists is brought to 16 entries, one for each goal or category slot.
  for (StringList* list : {&texts.goals, &texts.categories, &texts.learner_goal_list, &texts.learner_category_list,
                           &texts.template_categories, &texts.learner_goals, &texts.learner_categories}) {
    list->assign(16, std::string());
  }
  texts.goals[0] = S("たし算");
  ASSERT_TRUE(GenerateQuestionSet(h.state, goal_rows, rows, texts, h.random)) << h.Boxes();
  const std::string flow = h.Flow();
  // Question 2 loads question 3's bit with D08/4. A division by 8 would mean that question 3 leads
  // on to the empty fourth row instead of back to question 1.
  EXPECT_NE(flow.find("I56!1;A(I56=D08/4%2)"), std::string::npos) << flow;
  EXPECT_EQ(flow.find("D08/8%2"), std::string::npos) << flow;
  EXPECT_EQ(CountOf(flow, "I56!1;A(I56=D08%2)"), 1);
  // Three questions make the all-correct total 1 + 2 + 4 = 7; the two empty rows must not add
  // bits.
  EXPECT_NE(flow.find("D08=7;A(D08=0,I56=0)"), std::string::npos) << flow;
  EXPECT_EQ(ScreenRows(flow), 5);  // three questions, the goal evaluation and the retry screen
}

TEST(MirnGeneration, TryCountForms) {
  {
    SCOPED_TRACE("retry off: two flow files");
    Harness h("1");
    // Without a retry, the flow files of the retry pass and of its questions are not made: only
    // the target and the first try remain.
    h.state.retry = false;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_TRUE(fs::exists(h.CoursePath("f0000002.flw")));
    EXPECT_FALSE(fs::exists(h.CoursePath("f0000003.flw")));
    const std::string target = h.Flow();
    EXPECT_NE(target.find("\tf0000002\t問題\r\n"), std::string::npos);
    EXPECT_EQ(target.find("再トライ"), std::string::npos);
    EXPECT_NE(h.Flow("f0000002.flw").find("\tStart\t\tA(D0708)\r\n"), std::string::npos);
  }
  {
    SCOPED_TRACE("retry of all questions: no totals branch");
    Harness h("1");
    // With all questions repeated there is nothing to select, so the retry flow needs no branch on
    // the total and the question flow no branch for each question.
    h.state.wrong_questions_only = false;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    const std::string retry = h.Flow("f0000003.flw");
    EXPECT_NE(retry.find("       1\tf0000004\t再トライ問題\r\n"), std::string::npos) << retry;
    EXPECT_EQ(retry.find("全問正解"), std::string::npos);
    EXPECT_EQ(h.Flow("f0000004.flw").find("Branch"), std::string::npos);
    // The retry pass's questions get the retry option's flag with no question counted: the
    // correct rows add 2^-1, written without decimals.
    // Target: d1-d3, first try: d4-d6, retry pass: d7-d9, its questions from d10.
    const std::string control = h.File("d0000010/frame.scn");
    EXPECT_NE(control.find("A(D08=D08+0)"), std::string::npos);
  }
  {
    SCOPED_TRACE("over 100 rows: both question groups stop at 100");
    Harness h("1");
    // The limit of 100 applies to each question group by itself: the first try in f0000002 and the
    // retry's questions in f0000004.
    h.GoalTemplate(GoalLines({"応答カテゴリー１\tc"}));
    h.QuestionTemplate(Questions(105));
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_EQ(ScreenRows(h.Flow("f0000002.flw")), 100);
    EXPECT_EQ(ScreenRows(h.Flow("f0000004.flw")), 100);
  }
}

// ---- Merges --------------------------------------------------------------------------------------

TEST(MirnMerge, SlotsTables) {
  // The parent's entries keep their slots, and template entries move around them. An equal text in
  // the parent is shared instead of added twice. A parent slot counts as taken if it has a text or
  // only a label. Map entry s names the template slot whose entry course slot s now holds.
  struct Case {
    const char* name;
    std::vector<std::string> parent_texts;
    std::vector<std::string> parent_labels;
    std::vector<std::string> template_texts;
    std::vector<std::string> template_learner;
    bool ok;
    int failed_slot;
    std::string texts;    // merged texts
    std::string learner;  // merged learner texts
    std::string list;     // the evaluation page's list
    std::vector<int> map; // entries 1..4
  };
  // Example, the third case: the parent has A in slot 1 and the template has A in slot 2. The
  // template's entry joins slot 1, slot 2 becomes empty, and map entries 1 and 2 trade places.
  const std::vector<Case> cases = {
      {"parent keeps its slot, template goal moves to the first free slot", {"P"}, {""}, {"T"}, {""}, true, -1,
       "P|T||", "|||", "|T||", {2, 1, 3, 4}},
      {"a template goal equal to a parent goal in another slot lands there", {"", "A"}, {"", "a"}, {"A"}, {"a"}, true,
       -1, "|A||", "|a||", "|a||", {2, 1, 3, 4}},
      {"parent free, template found in an earlier parent slot: the template slot empties", {"A", ""}, {"a", ""},
       {"", "A"}, {"", "a"}, true, -1, "A||", "a||", "a||", {2, 1, 3, 4}},
      {"the same goal in the same slot", {"A"}, {"a"}, {"A"}, {"a"}, true, -1, "A||", "a||", "a||", {1, 2, 3, 4}},
      {"parent slot taken by its label only", {""}, {"lab"}, {"T"}, {""}, true, -1, "|T||", "lab|||", "|T||",
       {2, 1, 3, 4}},
      {"parent occupied, template free", {"P"}, {"p"}, {}, {}, true, -1, "P||", "p||", "||", {1, 2, 3, 4}},
      {"template only", {}, {}, {"T"}, {"t"}, true, -1, "T||", "t||", "t||", {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StringList texts = wizard_test::SList(c.template_texts);
    StringList learner = wizard_test::SList(c.template_learner);
    // texts, learner, list and map are both input and output. The list starts as a copy of the
    // learner texts and ends with the template's entries only: a parent text alone, as p in the
    // sixth case, does not get into it.
    StringList list = learner;
    list.resize(16);
    MirnSlotMap map = IdentitySlotMap();
    // Starts at 0 while success expects -1, so a merge that forgot to set it would be noticed.
    int failed = 0;
    EXPECT_EQ(MergeMirnSlots(wizard_test::SList(c.parent_texts), wizard_test::SList(c.parent_labels), texts, learner,
                             list, map, failed),
              c.ok);
    EXPECT_EQ(failed, c.failed_slot);
    const auto first = [](const StringList& l, std::size_t n) {
      return wizard_test::Joined(StringList(l.begin(), l.begin() + static_cast<long>(n)));
    };
    // Only as many slots are compared as the expected text describes: "P|T||" has three bars, so
    // four slots are joined.
    const std::size_t n = static_cast<std::size_t>(std::count(c.texts.begin(), c.texts.end(), '|')) + 1;
    EXPECT_EQ(first(texts, n), c.texts);
    EXPECT_EQ(first(learner, static_cast<std::size_t>(std::count(c.learner.begin(), c.learner.end(), '|')) + 1),
              c.learner);
    EXPECT_EQ(first(list, static_cast<std::size_t>(std::count(c.list.begin(), c.list.end(), '|')) + 1), c.list);
    // The map counts its slots from 1 and the expected list from 0, hence the s + 1.
    for (std::size_t s = 0; s < c.map.size(); ++s) EXPECT_EQ(map[s + 1], c.map[s]) << "map entry " << s + 1;
  }
}

TEST(MirnMerge, TemplateGoalFoundInALaterParentSlotKeepsTheMapTrue) {
  // Template goal 1 equals parent goal 2 while template goal 2 waits in slot 2: goal 1 goes to
  // slot 2, goal 2 to the freed slot 1, and the map and the evaluation list say so.
  StringList texts = {"A", "B"};
  StringList learner = {"a", "b"};
  StringList list = learner;
  list.resize(16);
  MirnSlotMap map = IdentitySlotMap();
  int failed = 0;
  // Goal A cannot stay in slot 1, since the parent already has it in slot 2, where the template's
  // own B is waiting. A merge in plain slot order must not overwrite B before it has found a new
  // place.
  ASSERT_TRUE(MergeMirnSlots({"", "A"}, {"", "a"}, texts, learner, list, map, failed));
  EXPECT_EQ(wizard_test::Joined(StringList(texts.begin(), texts.begin() + 3)), "B|A|");
  EXPECT_EQ(wizard_test::Joined(StringList(learner.begin(), learner.begin() + 3)), "b|a|");
  EXPECT_EQ(wizard_test::Joined(StringList(list.begin(), list.begin() + 3)), "b|a|");
  EXPECT_EQ(map[1], 2);
  EXPECT_EQ(map[2], 1);
  EXPECT_EQ(map[3], 3);
}

TEST(MirnMerge, FullParentsStopBeforeAnythingIsWritten) {
  StringList sixteen;
  for (int i = 1; i <= 16; ++i) sixteen.push_back("p" + std::to_string(i));
  // Four more entries than there are slots, to show that a longer parent list is cut to 16 without
  // an error.
  StringList twenty = sixteen;
  for (int i = 17; i <= 20; ++i) twenty.push_back("p" + std::to_string(i));
  {
    SCOPED_TRACE("a longer parent list reads 16 slots only");
    StringList texts(16);
    StringList learner(16);
    StringList list(16);
    MirnSlotMap map = IdentitySlotMap();
    int failed = 0;
    EXPECT_TRUE(MergeMirnSlots(twenty, twenty, texts, learner, list, map, failed));
    // The template is empty here, so the merge succeeds although the parent fills each slot; only
    // a template entry that finds no place is a failure.
    EXPECT_EQ(texts[15], "p16");
  }
  struct Case {
    const char* name;
    bool categories;
    bool questionnaire;
    std::string box;  // UTF-8
  };
  const std::vector<Case> cases = {
      {"goals", false, false, "目標-1 (たし算)\n\nは親の目標が一杯で挿入できません"},
      {"categories", true, false, "カテゴリ-1 (くり上がり)\n\nは親のカテゴリーが一杯で挿入できません"},
      {"questionnaire categories", true, true,
       "親のカテゴリーが一杯で全ての質問は挿入できませんでしたのでアンケートは作成できません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    if (c.questionnaire) {
      h.GoalTemplate({"教材コード\tjp000000000000", "組織\t小学校", "教材名\tアンケート"});
      h.QuestionTemplate({"id\t画面\t質問\t回答待ち時間", "1\tq.html\tすき？\t"});
      // The sixteen goals have texts here, and the run ends with the message about full
      // categories. The block after this loop uses goals without text but with labels and gets the
      // message about full goals instead.
      for (int i = 0; i < 16; ++i) h.state.parent_goals.push_back(GoalOf("g" + std::to_string(i)));
    }
    if (c.categories) {
      h.state.parent_categories = sixteen;
    } else {
      for (const std::string& t : twenty) h.state.parent_goals.push_back(GoalOf(t));
    }
    // Taken before the run: the merge has to fail ahead of the first write, so no new file or
    // folder may appear.
    const auto before = Snapshot(h.dir / "course");
    EXPECT_FALSE(h.Run());
    wizard_test::ExpectBoxes(h.ui, {{"エラー", c.box, platform::ui::MB_ICONSTOP}});
    EXPECT_EQ(Names(Snapshot(h.dir / "course")), Names(before));
  }
  {
    SCOPED_TRACE("questionnaire goals");
    // Sixteen parent goals without text but with labels: every question may become a goal, and
    // every slot is taken.
    Harness h;
    h.GoalTemplate({"教材コード\tjp000000000000", "組織\t小学校", "教材名\tアンケート"});
    h.QuestionTemplate({"id\t画面\t質問\t回答待ち時間", "1\tq.html\tすき？\t"});
    for (int i = 0; i < 16; ++i) {
      h.state.parent_goals.push_back(GOAL_INFO{});
      h.state.parent_goal_labels.push_back("l" + std::to_string(i));
    }
    EXPECT_FALSE(h.Run());
    wizard_test::ExpectBoxes(
        h.ui, {{"エラー", "親の目標が一杯でアンケートの質問が全て挿入できませんでしたので処理を中止します",
                platform::ui::MB_ICONSTOP}});
  }
}

TEST(MirnMerge, MergedGoalsReachTheFlowFile) {
  // The parent's goal 1 keeps slot 1; template goal 1 moves to the first free slot, 2.
  Harness h;
  // One parent goal is enough to push the template's たし算 from slot 1 to slot 2. The flow file then
  // has to show the new numbers, and the parent's label must stay with goal 1.
  h.state.parent_goals = {GoalOf(S("親の目標"))};
  h.state.parent_goal_labels = {S("親ラベル")};
  ASSERT_TRUE(h.Run()) << h.Boxes();
  const std::string flow = h.Flow();
  EXPECT_NE(flow.find("G01\t\t\ttp親の目標("), std::string::npos) << flow;
  EXPECT_NE(flow.find("G02\t\t\ttpたし算("), std::string::npos) << flow;
  EXPECT_NE(flow.find("A01\t\t\t親ラベル\r\n"), std::string::npos) << flow;
  // The two entries are exchanged, so the map still names each template goal once.
  EXPECT_EQ(h.state.goal_map[1], 2);
  EXPECT_EQ(h.state.goal_map[2], 1);
}

// ---- Driver messages -----------------------------------------------------------------------------

TEST(MirnDriver, MessagesInOrder) {
  // A failure gives two boxes: first the cause from the step that found it, then the driver's
  // closing message. That second text differs between a reader failure (no sub-flow) and a failure
  // in the header or the generation (no screen group).
  struct Case {
    const char* name;
    std::function<void(Harness&)> prepare;
    std::vector<Box> boxes;
  };
  const std::vector<Case> cases = {
      {"a reader failure, then the sub-flow message",
       [](Harness& h) { fs::remove(h.dir / "mirn" / "問題テンプレート.txt"); },
       {{"エラー", "問題テンプレートファイルが開けません。", platform::ui::MB_ICONEXCLAMATION},
        {"エラー", "サブフローが作成できませんでした。", platform::ui::MB_ICONSTOP}}},
      {"a header failure",
       [](Harness& h) {
         std::vector<std::string> lines = GoalLines();
         lines[1] = "組織\t";
         h.GoalTemplate(lines);
       },
       {{"組織", "組織を入れてください。", 0x00}, {"エラー", "画面郡が作成できませんでした。", platform::ui::MB_ICONSTOP}}},
      {"a generator failure",
       [](Harness& h) {
         std::vector<std::string> lines = GoalLines();
         // Removes the final message by its key's beginning, whatever its number, so the
         // generation finds none.
         std::erase_if(lines, [](const std::string& line) { return line.starts_with("最終メッセージ"); });
         h.GoalTemplate(lines);
       },
       {{"確認", "最終メッセージがありません。", 0x00}, {"エラー", "画面郡が作成できませんでした。", platform::ui::MB_ICONSTOP}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    c.prepare(h);
    const auto before = Snapshot(h.dir / "course");
    EXPECT_FALSE(h.Run());
    wizard_test::ExpectBoxes(h.ui, c.boxes);
    // Contents are compared here, not just names: a refused run must leave the course byte for
    // byte as it was.
    EXPECT_EQ(Snapshot(h.dir / "course"), before);
  }
}

// ---- The transaction -----------------------------------------------------------------------------

namespace {

// A course that a second run changes everywhere: an old target flow file, start and end pages,
// a picture in "common", an outline and a kept template copy.
void PrepareSecondRun(Harness& h) {
  // The old files hold short marker texts, so a check sees at once whether it reads the old or the
  // new state.
  vt_test::WriteFileBytes(h.CoursePath("f0000001.flw"), kOldFlow);
  vt_test::WriteFileBytes(h.CoursePath("t0000001/text.html"), "old start");
  vt_test::WriteFileBytes(h.CoursePath("e0000001/text.html"), "old end");
  vt_test::WriteFileBytes(h.CoursePath("common/pic.gif"), "old picture");
  vt_test::WriteFileBytes(h.CoursePath("outline.txt"), "old outline\r\n");
  vt_test::WriteFileBytes(h.CoursePath("mirntemplate/f0000001/old.txt"), "kept");
}

}  // namespace

// A counting run records the path of each file operation; then the run is repeated once for each
// of them with just that operation failing. This works because the harness makes runs repeat
// exactly: same templates, same random values, so operation n is the same one each time.
TEST(MirnTransaction, EveryFailingFileOperationIsReported) {
  // A run that fails no operation tells how many there are and which.
  std::vector<std::string> paths;
  {
    Harness h;
    PrepareSecondRun(h);
    // Without a condition the fault object only counts operations and keeps their paths.
    MirnScopedFileFault counting(nullptr);
    ASSERT_TRUE(h.Run()) << h.Boxes();
    paths = counting.Paths();
    EXPECT_EQ(h.File("f0000001.flw"), vt_test::ReadFileBytes(vt_test::DataFile("worked_example.flw")));
    EXPECT_FALSE(fs::exists(h.CoursePath("mirntemplate/f0000001/old.txt")));  // replaced by the new copy
    EXPECT_EQ(U(h.File("outline.txt")), "old outline\r\nたし算とひき算の練習");
  }
  std::size_t generation_end = 0;  // the target flow file is the generation's last operation
  for (std::size_t i = 0; i < paths.size(); ++i) {
    // The last match wins. Operations up to this one belong to the generation and must be undone
    // on failure; later ones, the outline and the kept template copy, must not undo it.
    if (U(paths[i]).ends_with("f0000001.flw")) generation_end = i + 1;
  }
  ASSERT_GT(generation_end, 20u);
  // At least three operations have to follow the generation, so that the second half of the loop
  // below really has cases.
  ASSERT_GT(paths.size(), generation_end + 2);

  for (std::size_t n = 1; n <= paths.size(); ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + ": " + U(paths[n - 1]));
    // A fresh course for each round, so one failed run cannot influence the next.
    Harness h;
    PrepareSecondRun(h);
    const auto before = Snapshot(h.dir / "course");
    bool ok = false;
    {
      // The fault ends with this block, before the course is read for the checks. Operation
      // numbers start at 1, like n.
      MirnScopedFileFault fault([n](long number, const std::string&) { return number == static_cast<long>(n); });
      ok = h.Run();
    }
    const std::string boxes = h.Boxes();
    if (n <= generation_end) {
      EXPECT_FALSE(ok);
      EXPECT_EQ(Snapshot(h.dir / "course"), before);
      EXPECT_NE(boxes.find("[エラー | 画面郡が作成できませんでした。 | 16]\n"), std::string::npos) << boxes;
      // The cause may come first in its own box, but the driver's message has to be the last one.
      EXPECT_TRUE(boxes.ends_with("[エラー | 画面郡が作成できませんでした。 | 16]\n")) << boxes;
      continue;
    }
    // After the generation: the screen group stays and the run succeeds.
    EXPECT_TRUE(ok) << boxes;
    // The new target must be complete: a failure in the work that follows does not roll back a
    // finished generation.
    EXPECT_EQ(h.File("f0000001.flw"), vt_test::ReadFileBytes(vt_test::DataFile("worked_example.flw")));
    if (U(paths[n - 1]).ends_with("outline.txt")) {
      EXPECT_EQ(h.File("outline.txt"), "old outline\r\n");  // a failed append is dropped silently
      EXPECT_EQ(boxes, "");
    } else {
      EXPECT_NE(boxes.find("テンプレートフォルダを教材にコピーできませんでした。"), std::string::npos) << boxes;
      // The old kept copy survives a failed replacement, and neither of the folders used for the
      // exchange, _new and _old, may stay behind.
      EXPECT_EQ(h.File("mirntemplate/f0000001/old.txt"), "kept");
      EXPECT_FALSE(fs::exists(h.CoursePath("mirntemplate/f0000001_new")));
      EXPECT_FALSE(fs::exists(h.CoursePath("mirntemplate/f0000001_old")));
    }
  }
}

// With four flow files the risk lies in failing after some of them are already written. The target
// comes last, so the sub-flows before it have to be taken back too.
TEST(MirnTransaction, TryCountFailuresLeaveTheCourse) {
  std::vector<std::string> paths;
  {
    Harness h("1");
    PrepareSecondRun(h);
    MirnScopedFileFault counting(nullptr);
    ASSERT_TRUE(h.Run()) << h.Boxes();
    paths = counting.Paths();
  }
  std::size_t generation_end = 0;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (U(paths[i]).ends_with("f0000001.flw")) generation_end = i + 1;
  }
  // The sub screen groups' files are written before the target's.
  ASSERT_GE(generation_end, 4u);
  // generation_end counts from 1, so index generation_end - 2 is the operation just before the
  // target's.
  EXPECT_TRUE(U(paths[generation_end - 2]).ends_with("f0000004.flw"));
  // Only the last four operations of the generation are tried. For generation_end = 50 these are
  // 47 to 50; the check for at least 4 keeps the unsigned start from going below 1.
  for (std::size_t n = generation_end - 3; n <= generation_end; ++n) {
    SCOPED_TRACE("operation " + std::to_string(n) + ": " + U(paths[n - 1]));
    Harness h("1");
    PrepareSecondRun(h);
    const auto before = Snapshot(h.dir / "course");
    MirnScopedFileFault fault([n](long number, const std::string&) { return number == static_cast<long>(n); });
    EXPECT_FALSE(h.Run());
    EXPECT_EQ(Snapshot(h.dir / "course"), before);
  }
}

// ---- The template folder -------------------------------------------------------------------------

TEST(MirnTemplateCopy, KeptCopyAndItsLimits) {
  {
    SCOPED_TRACE("a second run empties and refills the kept copy");
    Harness h;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    // A file that is in the kept copy but not in the template folder shows whether the second run
    // really empties the copy or only writes over it.
    vt_test::WriteFileBytes(h.CoursePath("mirntemplate/f0000001/stale.txt"), "x");
    fs::remove(h.dir / "mirn" / "pic.gif");
    fs::remove(h.dir / "mirn" / "q.html");
    vt_test::WriteFileBytes(h.dir / "mirn" / "q.html", vt_test::ReadFileBytes(vt_test::DataFile("mirnset/q.html")));
    vt_test::WriteFileBytes(h.dir / "mirn" / "pic.gif", "new picture");
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_FALSE(fs::exists(h.CoursePath("mirntemplate/f0000001/stale.txt")));
    EXPECT_EQ(h.File("mirntemplate/f0000001/pic.gif"), "new picture");
    // The outline got the overview once per run.
    EXPECT_EQ(U(h.File("outline.txt")), "たし算とひき算の練習\r\nたし算とひき算の練習");
  }
  {
    SCOPED_TRACE("a run from the kept copy itself copies nothing");
    Harness h;
    ASSERT_TRUE(h.Run()) << h.Boxes();
    // The kept copy now serves as the template folder. All four paths must point there, as the run
    // reads the templates and the screen pages through separate ones.
    const std::string kept = h.Course() + "mirntemplate\\f0000001\\";
    h.state.goal_template_path = kept + S("目標テンプレート.txt");
    h.state.question_template_path = kept + S("問題テンプレート.txt");
    h.state.template_folder = kept;
    h.state.screen_template_folder = kept;
    const auto before = Snapshot(h.dir / "course" / "mirntemplate");
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_EQ(h.Boxes(), "");
    // Source and target are the same folder, so emptying the target first would destroy the
    // templates; the copy must be left exactly as it is.
    EXPECT_EQ(Snapshot(h.dir / "course" / "mirntemplate"), before);
  }
  {
    SCOPED_TRACE("a course inside the template folder is refused");
    Harness h;
    fs::create_directories(h.dir / "mirn" / "course");
    // Copying the template folder into a course that lies inside it would make the copy contain
    // itself. Both the state and the open course must name the nested folder.
    h.state.course_folder = vt_test::InternalPath(h.dir / "mirn" / "course") + "\\";
    h.course.folder = h.state.course_folder;
    // Only the template copy is refused. The generation still succeeds, as the check for the flow
    // file below shows.
    ASSERT_TRUE(h.Run()) << h.Boxes();
    EXPECT_NE(h.Boxes().find("教材がテンプレートフォルダの中にあるため"), std::string::npos) << h.Boxes();
    EXPECT_FALSE(fs::exists(h.dir / "mirn" / "course" / "mirntemplate" / "f0000001"));
    EXPECT_TRUE(fs::exists(h.dir / "mirn" / "course" / "f0000001.flw"));
  }
}

// ---- The file cache ------------------------------------------------------------------------------

TEST(MirnDriver, CachedFlowIsReadAgainAndNotSavedOver) {
  Harness h;
  vt_test::WriteFileBytes(h.CoursePath("f0000001.flw"), kOldFlow);
  const auto object = h.cache->GetAs<DFlwObjC>(1, "f0000001");
  ASSERT_NE(object, nullptr);
  // The edit makes the cached object differ from the file, so a later SaveAll would write the old
  // flow over the generated one unless the driver reloads the object.
  object->SetTitle("edited");
  ASSERT_TRUE(object->IsModified());
  ASSERT_TRUE(h.Run()) << h.Boxes();
  // The same object has to stay in the cache and be refilled, since others may already hold it.
  EXPECT_EQ(h.cache->Find(1, "f0000001"), object);
  EXPECT_FALSE(object->IsModified());
  EXPECT_EQ(object->GetMethod(), 3);
  StringList names;
  object->GetReferencedNames(names);
  const std::string joined = wizard_test::Joined(names);
  EXPECT_TRUE(joined.starts_with("d0000001|d0000002|d0000003|d0000004")) << joined;
  EXPECT_NE(joined.find("d0000006"), std::string::npos) << joined;
  EXPECT_EQ(U(object->GetTitle()), "さんすう");
  // SaveAll has nothing left to write for this flow, so the generated file must still match the
  // golden one afterwards.
  EXPECT_TRUE(h.cache->SaveAll());
  EXPECT_EQ(h.File("f0000001.flw"), vt_test::ReadFileBytes(vt_test::DataFile("worked_example.flw")));
}

// A second run into a course whose start or end screen, "common" or "mirntemplate" folder is a
// link, with the course's root open as the course session holds it: a link out of the course
// leaves everything outside as it was, and the run's message names the link (a picture copied
// into "common" reports its own failure first, as any failed picture copy does, naming the link
// too); a link that stays inside the course is written through as a plain folder.
TEST(MirnTransaction, NoFileIsWrittenThroughALinkOutOfTheCourse) {
  // The number is how many boxes a link out of the course gives. The common folder gives two,
  // because the failed picture copy reports first and the driver's message follows.
  const std::pair<const char*, std::size_t> folders[] = {
      {"t0000001", 1}, {"e0000001", 1}, {"common", 2}, {"mirntemplate", 1}};
  for (const bool out : {true, false}) {
    for (const auto& [folder, messages] : folders) {
      SCOPED_TRACE(std::string(folder) + (out ? ", link out" : ", link inside"));
      Harness h;
      PrepareSecondRun(h);
      const fs::path at = h.CoursePath(folder);
      // The folder's contents move first, and a link then takes the old name: for a link out to a
      // place beside the course, for a link inside to a sibling with the prefix inside_.
      const fs::path moved = out ? h.dir / "outside" / folder : h.CoursePath(std::string("inside_") + folder);
      fs::create_directories(moved.parent_path());
      fs::rename(at, moved);
      if (out) {
        fs::create_directory_symlink(moved, at);
      } else {
        // A relative target of just the sibling's name, so the link resolves within the course
        // folder.
        fs::create_directory_symlink(moved.filename(), at);
      }
      const std::string link = platform::fs::ToUserPath(vt_test::InternalPath(at));
      // Declared after the harness, so the root is closed before the temporary folder goes away.
      platform::fs::Root root;
      ASSERT_TRUE(root.Open(vt_test::InternalPath(h.dir / "course")));
      // Taken after the move, so both snapshots show the state just before the run. Without a link
      // out there is no "outside" folder, and this value is not used.
      const vt_test::TreeSnapshot outside = vt_test::SnapshotTree(h.dir / "outside");
      const vt_test::TreeSnapshot inside = vt_test::SnapshotTree(moved);
      const bool ran = h.Run();
      const std::string boxes = h.Boxes();
      // The run's result is not checked for a link out: a failed template copy comes after the
      // generation and does not make the run fail, while the other folders do stop it.
      if (out) {
        EXPECT_EQ(vt_test::SnapshotTree(h.dir / "outside"), outside);
        ASSERT_EQ(h.ui.boxes().size(), messages) << boxes;
        for (const auto& box : h.ui.boxes()) EXPECT_TRUE(box.text.ends_with("\n" + link)) << boxes;
      } else {
        EXPECT_TRUE(ran) << boxes;
        EXPECT_EQ(boxes, "");
        // The moved folder must have changed, which shows that the run wrote through the link and
        // did not replace it by a new folder.
        EXPECT_NE(vt_test::SnapshotTree(moved), inside);
      }
    }
  }
}
