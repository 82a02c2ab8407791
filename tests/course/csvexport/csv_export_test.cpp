// The export driver and the create button over the fixture course: every file byte for byte
// against the files written by hand, the order of writing and showing, and the failures the author
// sees.
#include "course/csvexport/csv_export.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdio>
#include <functional>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/course/csvexport/fixture_course.h"

namespace {

using csv_test::FixtureCourse;
using platform::text::Sjis;
using Status = CsvExportResult::Status;

CsvChoices AllTicked(std::vector<std::string>* opened) {
  CsvChoices choices;
  choices.structure = choices.screens = choices.variables = choices.lom_vertical = choices.lom_horizontal = true;
  choices.open_after = opened != nullptr;
  if (opened) choices.open_file = [opened](const std::string& path) { opened->push_back(path); };
  return choices;
}

TEST(CsvExport, FixtureCourseGivesTheFilesWrittenByHand) {
  FixtureCourse course;
  std::vector<std::string> opened;
  const CsvExportResult result = ExportCsv(course.folder(), AllTicked(&opened));
  ASSERT_EQ(result.status, Status::kOk);
  for (const char* name : csv_test::kFiles) {
    SCOPED_TRACE(name);
    const std::string written = course.Read(name);
    EXPECT_EQ(written, csv_test::Expected(name));
    // No byte-order mark, and every line ends in CR LF.
    EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF");
    for (std::size_t i = 0; i < written.size(); ++i) {
      if (written[i] == '\n') {
        ASSERT_TRUE(i > 0 && written[i - 1] == '\r') << "at byte " << i;
      }
    }
  }
  // Each file is shown as soon as it is written, in the fixed order.
  ASSERT_EQ(opened.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(opened[i], course.folder() + "\\" + csv_test::kFiles[i]);
  EXPECT_EQ(result.written_files, opened);
}

TEST(CsvExport, MetadataLayoutsHaveNinetySixColumns) {
  FixtureCourse course;
  ASSERT_EQ(ExportCsv(course.folder(), AllTicked(nullptr)).status, Status::kOk);
  const auto count = [](const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
  };
  const std::string vertical = course.Read("csvlomv.csv");
  EXPECT_EQ(count(vertical, "\r\n"), 96u);
  const std::string horizontal = course.Read("csvlomh.csv");
  ASSERT_EQ(count(horizontal, "\r\n"), 2u);
  const std::string names = horizontal.substr(0, horizontal.find("\r\n"));
  EXPECT_EQ(count(names, "\",\""), 95u);
  // The detail texts are in the vertical file's curriculum only.
  EXPECT_NE(vertical.find(Sjis("A:数と計算")), std::string::npos);
  EXPECT_EQ(horizontal.find(Sjis("数と計算")), std::string::npos);
}

// The course size in the metadata counts the lists of the run that writes it: exporting again
// into the same folder, or over lists another run left there, gives the same files.
TEST(CsvExport, MetadataCountsTheListsOfItsOwnRunOnly) {
  struct Row {
    const char* name;
    CsvChoices choices;
  };
  const auto choose = [](bool structure, bool vertical, bool horizontal) {
    CsvChoices c;
    c.structure = structure;
    c.lom_vertical = vertical;
    c.lom_horizontal = horizontal;
    return c;
  };
  const Row rows[] = {
      {"every list", AllTicked(nullptr)},
      {"both metadata lists", choose(false, true, true)},
      {"the vertical list alone", choose(false, true, false)},
      {"the horizontal list alone", choose(false, false, true)},
      {"the structure and the vertical list", choose(true, true, false)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FixtureCourse course;
    ASSERT_EQ(ExportCsv(course.folder(), row.choices).status, Status::kOk);
    std::vector<std::string> first;
    for (const char* name : csv_test::kFiles) first.push_back(course.Has(name) ? course.Read(name) : "");
    if (row.choices.structure && row.choices.lom_vertical && row.choices.lom_horizontal) {
      EXPECT_EQ(first[3], csv_test::Expected("csvlomv.csv"));
      EXPECT_EQ(first[4], csv_test::Expected("csvlomh.csv"));
    }
    // Again into the same folder.
    ASSERT_EQ(ExportCsv(course.folder(), row.choices).status, Status::kOk);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(course.Has(csv_test::kFiles[i]) ? course.Read(csv_test::kFiles[i]) : "", first[i]) << csv_test::kFiles[i];
    // Into a folder where another run left large lists (in capitals, as another system may).
    FixtureCourse littered;
    for (const char* name : {"CSVFLDR.CSV", "csvinfo.csv", "csvval.csv", "CSVLOMV.CSV", "csvlomh.csv"}) {
      vt_test::WriteFileBytes(littered.native() / name, std::string(4096, 'x'));
    }
    ASSERT_EQ(ExportCsv(littered.folder(), row.choices).status, Status::kOk);
    const bool chosen[5] = {row.choices.structure, row.choices.screens, row.choices.variables,
                            row.choices.lom_vertical, row.choices.lom_horizontal};
    for (int i = 3; i < 5; ++i) {
      if (!chosen[i]) continue;
      std::string written;  // found case aside
      ASSERT_TRUE(platform::fs::ReadFileBytes(littered.folder() + "\\" + csv_test::kFiles[i], written));
      EXPECT_EQ(written, first[i]) << csv_test::kFiles[i];
    }
  }
}

// The flow name of group `n` of a generated course: "f" and seven digits.
std::string GroupName(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "f%07d", n);
  return name;
}

// Runs `work` on a thread of its own with a stack of `bytes` bytes and waits for it.
void RunOnSmallStack(std::size_t bytes, const std::function<void()>& work) {
  pthread_attr_t attributes;
  ASSERT_EQ(pthread_attr_init(&attributes), 0);
  ASSERT_EQ(pthread_attr_setstacksize(&attributes, bytes), 0);
  pthread_t thread;
  auto call = [](void* arg) -> void* {
    (*static_cast<const std::function<void()>*>(arg))();
    return nullptr;
  };
  ASSERT_EQ(pthread_create(&thread, &attributes, call, const_cast<std::function<void()>*>(&work)), 0);
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attributes);
}

// A chain of sub screen groups as deep as its length: each group calls the next, the odd ones
// by an item, the even ones through a branch. The export walks it to its end and writes every
// group once, each a step deeper. The walk runs on a stack far smaller than a walk that took
// stack space per group would need at this depth (the lines of a chain grow with its depth, so
// a chain long enough to exhaust a thread's usual stack would also write a file of gigabytes).
TEST(CsvExport, AChainOfSubGroupsDeeperThanTheStackCouldHoldIsExported) {
  constexpr int kGroups = 4000;
  vt_test::TempDir dir;
  const std::filesystem::path course = dir / "course";
  vt_test::WriteFileBytes(course / "course.cap", "[COMMON]\r\nMAIN=" + GroupName(1) + "\r\n");
  for (int n = 1; n <= kGroups; ++n) {
    std::string flow = "       0\tStart\r\n";
    if (n < kGroups && n % 2 == 1) {
      flow += "       1\t" + GroupName(n + 1) + "\tg\r\n";
    } else if (n < kGroups) {
      flow += "       1\tB\t1\r\nc\t1\t" + GroupName(n + 1) + "\tg\r\n";
    } else {
      flow += "       1\td0000001\ts\r\n";
    }
    flow += "       2\tEnd\r\n";
    vt_test::WriteFileBytes(course / (GroupName(n) + ".flw"), flow);
  }
  CsvChoices choices;
  choices.structure = true;
  CsvExportResult result;
  RunOnSmallStack(256 * 1024, [&] { result = ExportCsv(vt_test::InternalPath(course), choices); });
  ASSERT_EQ(result.status, Status::kOk);

  // Each group's line is indented by the depth of the group that calls it: one step for an item,
  // two for a branch's condition line (whose first cell is empty too).
  std::ifstream in(course / "csvfldr.csv", std::ios::binary);
  std::string line;
  int groups = 0, screens = 0, depth = 0;  // the depth of the group whose lines come next
  bool in_order = true;
  while (std::getline(in, line)) {
    std::size_t cells = 0;  // leading empty cells
    while (line.compare(cells * 3, 3, "\"\",") == 0) ++cells;
    const std::string rest = line.substr(cells * 3);
    const int at = static_cast<int>(cells);
    if (rest.rfind("\"g\",\"f0", 0) == 0) {
      in_order = in_order && at == depth && rest.compare(4, 10, "\"" + GroupName(groups + 2) + "\"") == 0;
      ++groups;
      depth = at + 1;
    } else if (rest.rfind("\"c\",\"g\",\"f0", 0) == 0) {
      in_order = in_order && at - 1 == depth && rest.compare(8, 10, "\"" + GroupName(groups + 2) + "\"") == 0;
      ++groups;
      depth = at - 1 + 2;
    } else if (rest.rfind("\"s\",\"d0000001\",", 0) == 0) {
      in_order = in_order && at == depth;
      ++screens;
    }
  }
  EXPECT_EQ(groups, kGroups - 1);
  EXPECT_EQ(screens, 1);
  int last_depth = 0;
  for (int n = 1; n < kGroups; ++n) last_depth += n % 2 == 1 ? 1 : 2;
  EXPECT_EQ(depth, last_depth);
  EXPECT_TRUE(in_order);
}

TEST(CsvExport, NothingTickedWritesNothing) {
  FixtureCourse course;
  platform::ui::ScopedRecordingUi ui;
  const CsvExportResult result = RunCsvExport(course.cap(), CsvChoices{}, nullptr);
  EXPECT_EQ(result.status, Status::kOk);
  EXPECT_TRUE(result.written_files.empty());
  for (const char* name : csv_test::kFiles) EXPECT_FALSE(course.Has(name)) << name;
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(CsvExport, UnwritableFileStopsTheExportWithOneMessage) {
  FixtureCourse course;
  // A read-only csvinfo.csv cannot be replaced, whoever runs the test.
  const std::string locked = "locked by another program";
  vt_test::WriteFileBytes(course.native() / "csvinfo.csv", locked);
  ASSERT_TRUE(platform::fs::SetAttributes(course.folder() + "\\csvinfo.csv", platform::fs::kAttrReadOnly));
  platform::ui::ScopedRecordingUi ui;
  std::vector<std::string> opened;
  const CsvExportResult result = RunCsvExport(course.cap(), AllTicked(&opened), nullptr);
  EXPECT_EQ(result.status, Status::kCannotWrite);
  EXPECT_EQ(result.failed_file, course.folder() + "\\csvinfo.csv");
  EXPECT_EQ(course.Read("csvfldr.csv"), csv_test::Expected("csvfldr.csv"));
  EXPECT_EQ(course.Read("csvinfo.csv"), locked);
  for (const char* later : {"csvval.csv", "csvlomv.csv", "csvlomh.csv"}) EXPECT_FALSE(course.Has(later)) << later;
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("CSVファイルを作成できません"));
  EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
  // The file written before the failure had been shown already.
  EXPECT_EQ(opened, std::vector<std::string>{course.folder() + "\\csvfldr.csv"});
  // No temporary file is left behind.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(course.native())) {
    names.push_back(entry.path().filename().string());
  }
  for (const auto& name : names) {
    EXPECT_NE(name.rfind(".vtsave", 0), 0u) << name;
  }
}

TEST(CsvExport, CourseWithoutMainFlowShowsWhereItLooked) {
  struct Case {
    const char* name;
    const char* cap_text;  // null: no course.cap
    bool open_course;
  };
  const Case cases[] = {
      {"no course.cap", nullptr, true},
      {"no MAIN key", "[COMMON]\r\nCOURSE=x\r\n", true},
      {"MAIN is Err", "[COMMON]\r\nMAIN=Err\r\n", true},
      {"no course open", nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::TempDir dir;
    if (c.cap_text) vt_test::WriteFileBytes(dir / "course.cap", c.cap_text);
    const std::string cap = c.open_course ? vt_test::InternalPath(dir.path()) + "\\course.cap" : std::string();
    platform::ui::ScopedRecordingUi ui;
    const CsvExportResult result = RunCsvExport(cap, AllTicked(nullptr), nullptr);
    EXPECT_EQ(result.status, Status::kNoMainFlow);
    for (const char* name : csv_test::kFiles) EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text,
              Sjis("教材から情報を取得できませんでした。\n") + cap + Sjis("\nが存在しているか確認してください。"));
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
  }
}

TEST(CsvExport, MainFlowNameIsCutToFifteenCharacters) {
  // MAIN has 16 characters; the 15 that survive name another flow file than the whole value.
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "course.cap", "[COMMON]\r\nMAIN=f0000001.flwXYZW\r\n");
  vt_test::WriteFileBytes(dir / "f0000001.flwXYZ", "       0\tStart\tcut\r\n       1\tEnd\r\n");
  vt_test::WriteFileBytes(dir / "f0000001.flwXYZW", "       0\tStart\twhole\r\n       1\tEnd\r\n");
  CsvChoices choices;
  choices.structure = true;
  ASSERT_EQ(ExportCsv(vt_test::InternalPath(dir.path()), choices).status, Status::kOk);
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "csvfldr.csv"), Sjis("\"入:cut \"\r\n\r\n"));
}

}  // namespace
