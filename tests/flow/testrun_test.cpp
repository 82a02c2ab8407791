// The test run from a flowchart: the start value of the current item, the PARAM list, the options
// of the profile, the page set in a course folder and the run through the document and the
// options dialog, with the browser's opener replaced by a recording one.
#include "flow/testrun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/appprofile.h"
#include "core/winmsg.h"
#include "flow/flowchart.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"
#include "markup/mlmanager.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "tests/flow/flowchart_support.h"
#include "tests/flowfile/flow_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// Builds the label text the tests expect, so Label("d0000001", "one") gives "(d0000001)：one". Only
// the separator is converted here; a title with Japanese text must be passed in already converted
// with Sjis, because it is appended as it stands.
std::string Label(const std::string& name, const std::string& title) { return "(" + name + Sjis(")：") + title; }

// ---- Start value ---------------------------------------------------------------------------------

TEST(TestRunStart, MainLinePositions) {
  DFlwObjC flow;
  flow_test::FlowBuilder build(flow);
  std::vector<std::uint32_t> screens;
  for (int n = 1; n <= 11; ++n) {
    // The extra "0" keeps the names at eight characters: 3 gives "d0000003" and 11 gives
    // "d0000011".
    const std::string name = "d00000" + std::string(n < 10 ? "0" : "") + std::to_string(n);
    screens.push_back(build.Add(kFlowScreen, name, Sjis("画面") + std::to_string(n)));
  }
  // The group follows the eleven screens on the main line, so its position is 12. It is counted
  // like a screen.
  const std::uint32_t group = build.Add(kFlowSubFlow, "f0000002", "sub");
  struct Row {
    const char* what;
    std::uint32_t target;
    std::string start;
    std::string label;
  };
  // Zero and an unknown id both fall back to start "1" with the label スタート. The first screen also
  // has start "1", so the label is what tells the two cases apart. Positions above 9 stay one
  // decimal number, "11", and are not split into two.
  const Row rows[] = {
      {"no current box", 0, "1", Sjis("スタート")},
      {"a box the search does not know", 0xABCDEF, "1", Sjis("スタート")},
      {"main-line position 1", screens[0], "1", Label("d0000001", Sjis("画面1"))},
      {"main-line position 3", screens[2], "3", Label("d0000003", Sjis("画面3"))},
      {"main-line position 11", screens[10], "11", Label("d0000011", Sjis("画面11"))},
      {"a sub screen group", group, "12", Label("f0000002", "sub")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TEST_RUN_START found = FindTestRunStart(build.lines(), build.items(), row.target);
    EXPECT_EQ(found.start, row.start);
    EXPECT_EQ(found.label, row.label);
  }
}

TEST(TestRunStart, DecisionsAndBranchLines) {
  // S, d1 (decision: its first condition goes on to d2), d2, B1 (condition "A" goes on without
  // taking d3, condition "B" has an arm with d9 and d8), d3, E; d7 lies on no line.
  DFlwObjC flow;
  flow_test::FlowBuilder build(flow);
  const std::uint32_t d1 = build.Add(kFlowScreen, "d0000001", "one");
  const std::uint32_t d2 = build.Add(kFlowScreen, "d0000002", "two");
  const std::uint32_t b1 = build.Add(kFlowBranch, "B0000001", "branch");
  const std::uint32_t d3 = build.Add(kFlowScreen, "d0000003", "three");
  // The last argument tells whether the condition leads on to the next main-line item. With true,
  // d1 takes in d2, which is then addressed through it as "1 1". With false, B1 leaves d3 its own
  // position.
  build.FirstArm(d1, "C", true);
  build.FirstArm(b1, "A", false);
  const std::uint32_t arm = build.Arm(b1, "B", d3, kFlowScreen, "d0000009", "nine");
  // Arm returns the id of the new line, not of the screen on it, so d9 is fetched from the line.
  // This is done before d8 is inserted, while index 0 can only be d9.
  const std::uint32_t d9 = build.lines().GetMemberAt(arm, 0, 0);
  // The item is created with the arm as its line and then also inserted into the member list of
  // that line, so both sides of the link are set by hand.
  const std::uint32_t d8 = build.items().CreateItem(kFlowScreen, arm);
  build.lines().InsertMember(arm, d8);
  build.items().GetItem(d8)->SetName("d0000008");
  const std::uint32_t d7 = build.items().CreateItem(kFlowScreen, 0);
  build.items().GetItem(d7)->SetName("d0000007");  // on no line at all

  struct Row {
    const char* what;
    std::uint32_t target;
    std::string start;
    std::string label;
  };
  // Numbers traced along the main line: d1 is 1, d2 is reached through it as "1 1" and uses up no
  // number, so B1 is 2, d3 is 3 and the end is 4. On the second arm of B1 the first item is "2 2",
  // the branch position followed by the arm number. An item further along an arm, or on no line,
  // falls back to the start. The end screen has neither name nor title, hence the label "()：".
  const Row rows[] = {
      {"the decision itself", d1, "1", Label("d0000001", "one")},
      {"the screen reached through the decision", d2, "1 1", Label("d0000001", "one")},
      {"the branch after the decision moves down by one", b1, "2", Label("B0000001", "branch")},
      {"first item of a branch line", d9, "2 2", Label("d0000009", "nine")},
      {"deeper inside a branch line", d8, "1", Sjis("スタート")},
      {"an item of no line", d7, "1", Sjis("スタート")},
      {"after a condition without destination and without decision", d3, "3", Label("d0000003", "three")},
      {"the end screen", build.end(), "4", Label("", "")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TEST_RUN_START found = FindTestRunStart(build.lines(), build.items(), row.target);
    EXPECT_EQ(found.start, row.start);
    EXPECT_EQ(found.label, row.label);
  }
}

TEST(TestRunStart, ADecisionBeforeTheEndAbsorbsTheEnd) {
  // The item after a decision is reached through it, whatever its kind: the end screen too.
  DFlwObjC flow;
  flow_test::FlowBuilder build(flow);
  // The main line holds just d1 and the end, so the end would be position 2 if d1 did not take it
  // in.
  const std::uint32_t d1 = build.Add(kFlowScreen, "d0000001", "one");
  build.FirstArm(d1, "C", true);
  EXPECT_EQ(FindTestRunStart(build.lines(), build.items(), build.end()).start, "1 1");
}

// ---- PARAM list ----------------------------------------------------------------------------------

TEST(TestRunParams, NamesAndValuesInOrder) {
  using P = TEST_RUN_PARAM;
  struct Row {
    const char* what;
    std::string start;
    TEST_RUN_OPTIONS options;
    std::vector<TEST_RUN_PARAM> params;
  };
  // The option values stand in the order title, timer, restart. Start "1" adds nothing to "Start
  // frame", while other starts follow the flow id after a space. An option yields a PARAM only
  // when it differs from the defaults: title and timer when cleared, restart when set. The starts
  // "2 1", "10" and "4 2" add a closing "Title presentation" of their own, so with the title box
  // clear the name appears twice.
  const Row rows[] = {
      {"from the beginning", "1", {}, {P{"Start frame", "f0000001"}, P{"course", "start"}}},
      {"a position", "3", {}, {P{"Start frame", "f0000001 3"}, P{"course", "start"}}},
      {"restart", "1", {true, true, true},
       {P{"Start frame", "f0000001"}, P{"course", "start"}, P{"End Restart", "true"}}},
      {"title box clear", "1", {false, true, false},
       {P{"Start frame", "f0000001"}, P{"course", "start"}, P{"Title presentation", "false"}}},
      {"timer clear", "1", {true, false, false},
       {P{"Start frame", "f0000001"}, P{"course", "start"}, P{"Time control", "false"}}},
      {"two numbers", "2 1", {},
       {P{"Start frame", "f0000001 2 1"}, P{"course", "start"}, P{"Title presentation", "false"}}},
      {"position 10 with the title box clear", "10", {false, true, false},
       {P{"Start frame", "f0000001 10"}, P{"course", "start"}, P{"Title presentation", "false"},
        P{"Title presentation", "false"}}},
      {"everything", "4 2", {false, false, true},
       {P{"Start frame", "f0000001 4 2"}, P{"course", "start"}, P{"End Restart", "true"},
        P{"Title presentation", "false"}, P{"Time control", "false"}, P{"Title presentation", "false"}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The lists are compared as sequences, so the order of the PARAMs and a repeated name both
    // count.
    EXPECT_EQ(TestRunParams("f0000001", row.start, row.options), row.params);
  }
}

// ---- Profile -------------------------------------------------------------------------------------

TEST(TestRunOptions, ReadFromTheProfile) {
  struct Row {
    const char* what;
    std::map<std::string, std::string> keys;
    // These columns run restart, timer, title, not in the field order of TEST_RUN_OPTIONS; the
    // checks below therefore compare by field name.
    bool restart, timer, title;
  };
  // Case does not matter, but the two kinds of key treat unknown texts differently. ReStart is on
  // only for "true", while Timer and Title are off only for "false". So "0" and "off" leave the
  // timer and the title switched on, and "yes" does not switch the restart on.
  const Row rows[] = {
      {"no keys", {}, false, true, true},
      {"lower-case false", {{"Timer", "false"}, {"Title", "false"}}, false, false, false},
      {"upper-case FALSE", {{"Timer", "FALSE"}, {"Title", "False"}}, false, false, false},
      {"true for ReStart", {{"ReStart", "true"}}, true, true, true},
      {"TRUE for ReStart", {{"ReStart", "TRUE"}}, true, true, true},
      {"other texts", {{"ReStart", "yes"}, {"Timer", "0"}, {"Title", "off"}}, false, true, true},
      {"empty values", {{"ReStart", ""}, {"Timer", ""}, {"Title", ""}}, false, true, true},
      {"false for ReStart", {{"ReStart", "false"}, {"Timer", "true"}, {"Title", "TRUE"}}, false, true, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // A new sandbox for each row keeps the keys of one row from being read in the next.
    vt_test::SettingsSandbox settings({});
    // A write that failed unnoticed would leave the defaults in place, and rows that expect the
    // defaults would then pass without testing anything.
    for (const auto& [key, value] : row.keys) ASSERT_TRUE(WriteProfileString("DEBUG", key, value));
    const TEST_RUN_OPTIONS options = ReadTestRunOptions();
    EXPECT_EQ(options.restart, row.restart);
    EXPECT_EQ(options.timer, row.timer);
    EXPECT_EQ(options.title, row.title);
  }
}

TEST(TestRunOptions, WrittenAsTrueOrFalseAndReadBack) {
  // Runs through all eight combinations of the three flags. Bit 0 is the title, bit 1 the timer
  // and bit 2 the restart, so 5 means title and restart on, timer off.
  for (int bits = 0; bits < 8; ++bits) {
    SCOPED_TRACE(bits);
    vt_test::SettingsSandbox settings({});
    const TEST_RUN_OPTIONS options{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    ASSERT_TRUE(WriteTestRunOptions(options));
    // The raw texts are checked as well as the values read back, because the reader ignores case
    // and would not notice a change in how they are written.
    EXPECT_EQ(GetProfileString("DEBUG", "Title", ""), options.title ? "TRUE" : "FALSE");
    EXPECT_EQ(GetProfileString("DEBUG", "Timer", ""), options.timer ? "TRUE" : "FALSE");
    EXPECT_EQ(GetProfileString("DEBUG", "ReStart", ""), options.restart ? "TRUE" : "FALSE");
    const TEST_RUN_OPTIONS read = ReadTestRunOptions();
    EXPECT_EQ(read.title, options.title);
    EXPECT_EQ(read.timer, options.timer);
    EXPECT_EQ(read.restart, options.restart);
  }
}

TEST(TestRunOptions, WithoutAProfileNothingIsWritten) {
  SetProfilePath("");
  EXPECT_FALSE(WriteTestRunOptions(TEST_RUN_OPTIONS{}));
}

// ---- Page set ------------------------------------------------------------------------------------

// The PARAM elements of a page as "applet-id NAME=VALUE" texts, in document order; the applet is
// named by its ID attribute ("" without one).
std::vector<std::string> ParamsOf(const sfs::path& page) {
  DHtmlObjC html;
  html.SetFullPath(InternalPath(page));
  // The marker text matches no expected list, so a page that fails to load shows up as a readable
  // mismatch and not as a page without PARAMs.
  if (!html.Load()) return {"<not loaded>"};
  const MLManagerC& ml = *html.GetML();
  std::vector<std::string> out;
  for (TAG_NODE* node = ml.GetRoot(); node != nullptr; node = ml.NextNode(node)) {
    // The tag test comes first because the walk also passes nodes that are not tags. The
    // comparison uses the upper-case name.
    if (!ml.IsTag(node) || ml.GetName(node) != "PARAM") continue;
    // The ID is taken from the direct parent of the PARAM. For an applet without one the text
    // begins with the separating space, as in " Start frame=f0000050".
    out.push_back(ml.GetAttribute(ml.GetParent(node), "ID") + " " + ml.GetAttribute(node, "NAME") + "=" +
                  ml.GetAttribute(node, "VALUE"));
  }
  return out;
}

// Takes the names and values from TestRunParams itself, so the page tests check that the list
// reaches the right applet, while NamesAndValuesInOrder checks the list. The flow id is fixed and
// has to match the one in PageSet::Write.
std::vector<std::string> Expected(const std::string& applet, const std::string& start, const TEST_RUN_OPTIONS& o) {
  std::vector<std::string> out;
  for (const TEST_RUN_PARAM& p : TestRunParams("f0000001", start, o)) out.push_back(applet + " " + p.name + "=" + p.value);
  return out;
}

// A program folder with the stand-in player's files, a course folder, a settings folder and an
// empty program overlay, so that only these files are found.
class PageSet : public ::testing::Test {
 protected:
  // The body can already use the two folder members, although they are declared below overlay_:
  // members are initialised before the constructor body runs.
  PageSet() : overlay_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    sfs::create_directories(program_native_);
    sfs::create_directories(course_native_);
    for (const auto& entry : sfs::directory_iterator(sfs::path(VT_SOURCE_DIR) / "resources" / "player"))
      sfs::copy_file(entry.path(), program_native_ / entry.path().filename());
    // The folder is handed over in the internal path form with a closing backslash, as Course()
    // does for the course folder.
    sources_.program_folder = InternalPath(program_native_) + "\\";
  }
  std::string Course() const { return InternalPath(course_native_) + "\\"; }
  // The result tells whether the PARAMs got into "debug.html". It is false without that page or
  // without a player applet in it, but stays true when just a companion page is missing.
  bool Write(const std::string& start, const TEST_RUN_OPTIONS& options) {
    return WriteTestRunPages(sources_, Course(), "f0000001", start, options);
  }

  // Must stay the first member: overlay_ and both folder paths are built from it, and members are
  // initialised in the order of their declaration. It is also destroyed last, after the
  // environment variable has been put back.
  vt_test::TempDir dir_;
  vt_test::ScopedEnv overlay_;
  platform::ui::ScopedRecordingUi ui_;
  sfs::path program_native_ = dir_ / "bin";
  sfs::path course_native_ = dir_ / "c0000001";
  TEST_RUN_SOURCES sources_;
};

TEST_F(PageSet, EveryRunReplacesTheTwelveFiles) {
  std::vector<std::string> names = TestRunCompanionPages();
  EXPECT_EQ(names.size(), 11u);
  names.insert(names.begin(), "debug.html");
  // Old content is put into all twelve files, so one that the run skipped would still hold this
  // text.
  for (const std::string& name : names) WriteFileBytes(course_native_ / name, "left from before");
  // Chosen for the longest list: title and timer cleared, restart set and a start of two numbers
  // give six PARAMs. The second run gives two, so anything left over from the first would show.
  const TEST_RUN_OPTIONS first{false, false, true};
  ASSERT_TRUE(Write("3 1", first));
  EXPECT_TRUE(ui_.boxes().empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = ReadFileBytes(course_native_ / name);
    EXPECT_NE(bytes, "left from before");
    // The page with the PARAMs necessarily differs from its source, so just the companions are
    // compared byte for byte.
    if (name != "debug.html") {
      EXPECT_EQ(bytes, ReadFileBytes(program_native_ / name));
    }
  }
  EXPECT_EQ(ParamsOf(course_native_ / "debug.html"), Expected("", "3 1", first));

  // The second run starts from a fresh copy: nothing of the first run's PARAM elements stays.
  ASSERT_TRUE(Write("1", TEST_RUN_OPTIONS{}));
  EXPECT_EQ(ParamsOf(course_native_ / "debug.html"), Expected("", "1", TEST_RUN_OPTIONS{}));
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(PageSet, OnlyThePlayerAppletTakesTheParams) {
  // Five near matches in one page. The attribute value must be exactly "S", so "s" and "S " do not
  // count, and an OBJECT is not taken. The case of the tag name does not matter. Of the two
  // applets that match, the first gets the PARAMs and the second stays empty.
  WriteFileBytes(program_native_ / "debug.html",
                 "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\r\n"
                 "<APPLET ID=\"lower\" TolvexCAI=\"s\"></APPLET>\r\n"
                 "<APPLET ID=\"spaced\" TolvexCAI=\"S \"></APPLET>\r\n"
                 "<OBJECT ID=\"object\" TolvexCAI=\"S\"></OBJECT>\r\n"
                 "<applet ID=\"player\" TolvexCAI=\"S\"><PARAM NAME=\"own\" VALUE=\"kept\"></applet>\r\n"
                 "<APPLET ID=\"second\" TolvexCAI=\"S\"></APPLET>\r\n"
                 "</BODY></HTML>\r\n");
  ASSERT_TRUE(Write("2", TEST_RUN_OPTIONS{}));
  // A PARAM the applet already has is kept, and the new ones are appended after it.
  std::vector<std::string> expected = {"player own=kept"};
  for (const std::string& p : Expected("player", "2", TEST_RUN_OPTIONS{})) expected.push_back(p);
  EXPECT_EQ(ParamsOf(course_native_ / "debug.html"), expected);
}

TEST_F(PageSet, APageWithoutThePlayerIsCopiedUnchanged) {
  const std::string page = "<HTML><BODY><APPLET TolvexCAI=\"X\"></APPLET></BODY></HTML>\r\n";
  WriteFileBytes(program_native_ / "debug.html", page);
  // False here means that no PARAMs were placed. It is not treated as an error to report: the copy
  // is made, the companions arrive and no message box appears.
  EXPECT_FALSE(Write("2", TEST_RUN_OPTIONS{}));
  EXPECT_EQ(ReadFileBytes(course_native_ / "debug.html"), page);
  EXPECT_TRUE(sfs::exists(course_native_ / "sst41.html"));
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(PageSet, TheTemplateIsTakenOnlyWithAnItemPool) {
  const sfs::path pool = dir_ / "pool";
  // A template lies in the pool under "ctrl", in a folder named after the control, or in 標準 when
  // no control is named. The folder names on disk are built from UTF-8, while the control name in
  // the rows is passed through Sjis.
  WriteFileBytes(pool / "ctrl" / sfs::u8path("標準") / "debug.html",
                 "<HTML><BODY><APPLET ID=\"standard\" TolvexCAI=\"S\"></APPLET></BODY></HTML>\r\n");
  WriteFileBytes(pool / "ctrl" / sfs::u8path("パターン１") / "debug.html",
                 "<HTML><BODY><APPLET ID=\"pattern\" TolvexCAI=\"S\"></APPLET></BODY></HTML>\r\n");
  struct Row {
    const char* what;
    std::string item_pool;
    std::string control;
    std::string applet;  // the ID of the page's applet ("" the program folder's)
  };
  // The program folder's page is the fallback both without a pool and for a control that has no
  // template. In the last row the page does not come from 標準, although that template exists.
  const Row rows[] = {
      {"no item pool", "", "", ""},
      {"no item pool, a control named", "", Sjis("パターン１"), ""},
      {"the standard template", InternalPath(pool), "", "standard"},
      {"a trailing separator", InternalPath(pool) + "\\", "", "standard"},
      {"a named control", InternalPath(pool), Sjis("パターン１"), "pattern"},
      {"a control without template", InternalPath(pool), Sjis("パターン２"), ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    sources_.item_pool = row.item_pool;
    sources_.control = row.control;
    ASSERT_TRUE(Write("1", TEST_RUN_OPTIONS{}));
    // The applet ID shows which source the page came from, since the three candidates carry
    // "standard", "pattern" or no ID.
    EXPECT_EQ(ParamsOf(course_native_ / "debug.html"), Expected(row.applet, "1", TEST_RUN_OPTIONS{}));
  }
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(PageSet, AMissingPageIsReportedAndTheRunGoesOn) {
  sfs::remove(program_native_ / "sst3.html");
  ASSERT_TRUE(Write("1", TEST_RUN_OPTIONS{}));
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(ui_.boxes()[0].text.find("sst3.html"), std::string::npos) << ui_.boxes()[0].text;
  EXPECT_FALSE(sfs::exists(course_native_ / "sst3.html"));
  // These pages come after the missing one in the list of companions, so finding them shows that
  // the copying did not stop at the gap.
  for (const char* later : {"sst4.html", "sst30.html", "sst40.html", "sst31.html", "sst41.html"})
    EXPECT_TRUE(sfs::exists(course_native_ / later)) << later;

  // Without "debug.html" nothing gets PARAM elements, and the companions still come.
  ui_.Clear();
  sfs::remove(program_native_ / "debug.html");
  // The first run left a copy in the course folder. It has to go, or the second run would find a
  // page there although the source is missing.
  sfs::remove(course_native_ / "debug.html");
  EXPECT_FALSE(Write("1", TEST_RUN_OPTIONS{}));
  // Two boxes, because "sst3.html" is still missing from the first half of the test. The one for
  // "debug.html" comes first.
  ASSERT_EQ(ui_.boxes().size(), 2u);
  EXPECT_NE(ui_.boxes()[0].text.find("debug.html"), std::string::npos) << ui_.boxes()[0].text;
  EXPECT_TRUE(sfs::exists(course_native_ / "begin.html"));
}

// ---- The run through the document ----------------------------------------------------------------

// A flowchart document of the test course with the player's files in the program overlay, a
// settings folder, a recording addresser and opener.
class DocumentRun : public ::testing::Test {
 protected:
  DocumentRun() : overlay_("XDG_CONFIG_HOME", (dir_ / "config").string()) {
    // The program overlay is the folder "yelvo/bin" below XDG_CONFIG_HOME, which overlay_ already
    // points into the temporary folder at this time.
    const sfs::path bin = dir_ / "config" / "yelvo" / "bin";
    sfs::create_directories(bin);
    for (const auto& entry : sfs::directory_iterator(sfs::path(VT_SOURCE_DIR) / "resources" / "player"))
      sfs::copy_file(entry.path(), bin / entry.path().filename());
    // Stands in for the part that turns a file into an address. It records folder and name joined
    // together, and an empty result means that the page cannot be served. The flag is read at the
    // time of the call, so a test can change it after the fixture is built.
    previous_addresser_ = SetTestRunAddresser([this](const std::string& folder, const std::string& name) {
      addressed.push_back(folder + name);
      return served ? "http://127.0.0.1:9/token/c/" + name : std::string();
    });
    // Records the address instead of starting a browser; the return value tells Preview whether
    // the start succeeded.
    previous_opener_ = DFlowChartC::SetPageOpener([this](const std::string& address) {
      opened.push_back(address);
      return browser_starts;
    });
  }
  ~DocumentRun() override {
    // Both replacements hold a pointer to this fixture, so they must be taken out before its
    // members are destroyed.
    DFlowChartC::SetPageOpener(std::move(previous_opener_));
    SetTestRunAddresser(std::move(previous_addresser_));
  }

  vt_test::TempDir dir_;
  vt_test::ScopedEnv overlay_;
  vt_test::SettingsSandbox settings_{{{"ItemPoolSystemPath", ""}}};
  flow_test::ChartCourse c;
  std::vector<std::string> addressed;
  std::vector<std::string> opened;
  bool served = true;
  bool browser_starts = true;

 private:
  TestRunAddresser previous_addresser_;
  DFlowChartC::PageOpener previous_opener_;
};

TEST_F(DocumentRun, ThePagesAreWrittenAndTheAddressOpened) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  const TEST_RUN_OPTIONS options{true, false, false};
  c.chart.Preview("2 1", options);
  // The folder already ends in a separator, so the joined text is the full path of the page.
  EXPECT_EQ(addressed, std::vector<std::string>{c.course.Folder() + "debug.html"});
  EXPECT_EQ(opened, std::vector<std::string>{"http://127.0.0.1:9/token/c/debug.html"});
  EXPECT_TRUE(c.ui.boxes().empty());
  std::vector<std::string> expected;
  // Built by hand because Expected() is tied to another flow id. Title on, timer off and start "2
  // 1" give four PARAMs, the last one caused by the start and not by the title option.
  for (const TEST_RUN_PARAM& p : TestRunParams("f0000050", "2 1", options)) expected.push_back(" " + p.name + "=" + p.value);
  EXPECT_EQ(ParamsOf(c.course / "debug.html"), expected);
  EXPECT_TRUE(sfs::exists(c.course / "sst41.html"));
}

TEST_F(DocumentRun, ABrowserThatCannotStartIsReportedWithTheAddress) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  browser_starts = false;
  c.chart.Preview("1", TEST_RUN_OPTIONS{});
  // The opener was called and refused, so this is a different failure from a page without an
  // address, where it is not called at all.
  EXPECT_EQ(opened.size(), 1u);
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_NE(c.ui.boxes()[0].text.find("http://127.0.0.1:9/token/c/debug.html"), std::string::npos);
  EXPECT_NE(c.ui.boxes()[0].text.find(Sjis("ブラウザを起動できませんでした。")), std::string::npos);
}

TEST_F(DocumentRun, APageThatCannotBeServedIsReportedWithItsPath) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  served = false;
  c.chart.Preview("1", TEST_RUN_OPTIONS{});
  // An empty address ends the run before the opener, and the message names the page in place of an
  // address.
  EXPECT_TRUE(opened.empty());
  ASSERT_EQ(c.ui.boxes().size(), 1u);
  EXPECT_NE(c.ui.boxes()[0].text.find("debug.html"), std::string::npos) << c.ui.boxes()[0].text;
}

TEST_F(DocumentRun, NothingHappensOnceTheFlowIsNoLongerCached) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  // Empties the file cache behind the open document. Preview has to notice this before it writes
  // pages or asks for an address, as the three checks below show.
  GetFileManager().DiscardAll();
  c.chart.Preview("1", TEST_RUN_OPTIONS{});
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(addressed.empty());
  EXPECT_FALSE(sfs::exists(c.course / "debug.html"));
}

TEST_F(DocumentRun, TheDocumentSlotTakesTheProfileOptions) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  ASSERT_TRUE(WriteProfileString("DEBUG", "Timer", "false"));
  // This form takes no options and reads them from the profile. Only Timer is stored, so title and
  // restart keep their defaults, which gives {true, false, false}, and the run starts from
  // position 1.
  c.chart.Preview("");
  std::vector<std::string> expected;
  for (const TEST_RUN_PARAM& p : TestRunParams("f0000050", "1", TEST_RUN_OPTIONS{true, false, false}))
    expected.push_back(" " + p.name + "=" + p.value);
  EXPECT_EQ(ParamsOf(c.course / "debug.html"), expected);
  EXPECT_EQ(opened.size(), 1u);
}

// The options dialog replaced by a script: records what it showed, edits the options, answers.
struct ScriptedOptions {
  std::vector<std::string> shown;
  // Left empty at first, so a test that sets no answer gets Cancel.
  std::optional<TEST_RUN_OPTIONS> answer;  // nullopt: Cancel
  TEST_RUN_OPTIONS given;
  TestRunOptionsDialog previous;
  ScriptedOptions() {
    // The function keeps a pointer to this object, so the object must stay where it is until its
    // destructor restores the previous dialog. It notes the texts and the incoming options before
    // it answers, so they can be checked after a Cancel too.
    previous = SetTestRunOptionsDialog(
        [this](platform::ui::OwnerWindow, const std::string& group, const std::string& screen, TEST_RUN_OPTIONS& o) {
          shown.push_back(group + " | " + screen);
          given = o;
          if (!answer) return false;
          o = *answer;
          return true;
        });
  }
  ~ScriptedOptions() { SetTestRunOptionsDialog(std::move(previous)); }
};

TEST_F(DocumentRun, TheRunSavesAsksAndStartsFromTheItem) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  c.chart.SetDocName(Sjis("メイン"));
  flow_test::FlowBuilder build(c.Flow());
  build.Add(kFlowScreen, "d0000001", "one");
  // Second on the main line, so the run from this item has start "2".
  const std::uint32_t d2 = build.Add(kFlowScreen, "d0000002", Sjis("二つ目"));
  ScriptedOptions dialog;
  // Differs from the default, so finding it in the options given to the dialog shows that they
  // were read from the profile.
  ASSERT_TRUE(WriteProfileString("DEBUG", "ReStart", "TRUE"));
  CourseTestRunC run;

  // Cancel: saved first, then nothing written, opened or stored.
  run.RunCourseTest(c.chart, d2);
  // The save request is sent even though the dialog is cancelled, so it comes before the question.
  // The count goes on over the whole test and is 2 after the second run.
  EXPECT_EQ(c.main.Count(UM_SAVE_PROJECT), 1);
  EXPECT_EQ(dialog.shown, std::vector<std::string>{"(f0000050" + Sjis(")：メイン | ") + Label("d0000002", Sjis("二つ目"))});
  EXPECT_TRUE(dialog.given.restart);
  EXPECT_TRUE(dialog.given.timer);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(sfs::exists(c.course / "debug.html"));
  // The fallback text comes back, so the key was not written at all; a stored "TRUE" would mean
  // that Cancel had saved the options.
  EXPECT_EQ(GetProfileString("DEBUG", "Timer", "missing"), "missing");

  // OK: the chosen options go to the profile and into the page.
  dialog.answer = TEST_RUN_OPTIONS{false, true, false};
  run.RunCourseTest(c.chart, d2);
  EXPECT_EQ(c.main.Count(UM_SAVE_PROJECT), 2);
  EXPECT_EQ(GetProfileString("DEBUG", "Title", ""), "FALSE");
  EXPECT_EQ(GetProfileString("DEBUG", "Timer", ""), "TRUE");
  EXPECT_EQ(GetProfileString("DEBUG", "ReStart", ""), "FALSE");
  EXPECT_EQ(opened.size(), 1u);
  std::vector<std::string> expected;
  for (const TEST_RUN_PARAM& p : TestRunParams("f0000050", "2", *dialog.answer)) expected.push_back(" " + p.name + "=" + p.value);
  EXPECT_EQ(ParamsOf(c.course / "debug.html"), expected);

  // Without a current item the run starts from the beginning.
  run.RunCourseTest(c.chart, 0);
  // Item 0 gives the label スタート and start "1", which is why "Start frame" below holds the flow id
  // without a number. The answer from the second run is still set, so the dialog agrees again.
  EXPECT_EQ(dialog.shown.back(), "(f0000050" + Sjis(")：メイン | スタート"));
  EXPECT_EQ(ParamsOf(c.course / "debug.html").front(), " Start frame=f0000050");
}

TEST_F(DocumentRun, WithoutADialogNothingRuns) {
  ASSERT_TRUE(c.OpenNew("f0000050"));
  // Installs an empty function. The run must test for that before calling it and then stop, as it
  // does on Cancel.
  TestRunOptionsDialog previous = SetTestRunOptionsDialog({});
  CourseTestRunC run;
  run.RunCourseTest(c.chart, 0);
  // Put back before the check, so that the next test finds the previous dialog again.
  SetTestRunOptionsDialog(std::move(previous));
  EXPECT_TRUE(opened.empty());
}

}  // namespace
