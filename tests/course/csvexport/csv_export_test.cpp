// The export driver and the create button over the fixture course: every file byte for byte
// against the files written by hand, the order of writing and showing, and the failures the author
// sees.
#include "course/csvexport/csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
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
