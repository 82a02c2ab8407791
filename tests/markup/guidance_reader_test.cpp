// The curriculum guideline reader through the interface the settings environment knows it by: each
// reader keeps its own cached index, reads the configured folder only when asked for it, and is
// what the environment's operations reach once installed.
#include "markup/guidance.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/appenv.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

std::string Guideline(const char* name) { return vt_test::InternalPath(vt_test::DataFile("guidance") / name); }

// Installs a reader for the lifetime of the object and puts the one before back.
class ScopedReader {
 public:
  explicit ScopedReader(GuidanceReaderI* reader) : previous_(SetGuidanceReader(reader)) {}
  ~ScopedReader() { SetGuidanceReader(previous_); }

 private:
  GuidanceReaderI* previous_;
};

// The index of the 2002 guideline copied into a folder of the test's own, so that the test can
// change it under a cached document.
class CopiedGuideline {
 public:
  CopiedGuideline() {
    std::filesystem::copy(vt_test::DataFile("guidance") / "courseofyelvo2002", dir_ / "g",
                          std::filesystem::copy_options::recursive);
  }
  std::string Folder() const { return vt_test::InternalPath(dir_ / "g"); }
  // Replaces every enforcement date of the index.
  void SetDates(const std::string& from, const std::string& to) const {
    const std::filesystem::path index = dir_ / "g" / "Guidance.xml";
    std::string text = vt_test::ReadFileBytes(index);
    for (size_t at; (at = text.find(from)) != std::string::npos;) text.replace(at, from.size(), to);
    vt_test::WriteFileBytes(index, text);
  }

 private:
  vt_test::TempDir dir_;
};

}  // namespace

// Two readers do not share their cache: each answers an empty folder with the index it loaded last,
// until that is freed; then the configured folder is read again, from disk.
TEST(GuidanceReader, EachReaderKeepsItsOwnIndexUntilItIsFreed) {
  CopiedGuideline copy;
  vt_test::SettingsSandbox settings({{"GuidancePath", copy.Folder()}});
  platform::ui::ScopedRecordingUi ui;
  AppEnvManC env;
  GuidanceReaderC first_reader, second_reader;
  GuidanceReaderI& first = first_reader;
  GuidanceReaderI& second = second_reader;

  EXPECT_EQ(first.GetEnforcement(env, ""), "20020401");
  EXPECT_EQ(second.GetEnforcement(env, Guideline("courseofyelvo2008")), "20080401");
  copy.SetDates("20020401", "20110401");
  // Both answer from what they hold, not from the disk, and not from each other.
  EXPECT_EQ(first.GetEnforcement(env, ""), "20020401");
  EXPECT_EQ(second.GetEnforcement(env, ""), "20080401");
  MLManagerC* held = first.LoadIndex(env, "");
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(first.LoadIndex(env, ""), held);

  first.FreeIndex();
  EXPECT_EQ(first.GetEnforcement(env, ""), "20110401");
  EXPECT_EQ(second.GetEnforcement(env, ""), "20080401");
  second.FreeIndex();
  EXPECT_EQ(second.GetEnforcement(env, ""), "20110401");
  EXPECT_TRUE(ui.boxes().empty());
}

// A named folder never needs the settings: without a settings file the reader still reads it, and
// only a request for the configured folder looks at the settings (which then report the missing
// file, as every settings read does).
TEST(GuidanceReader, OnlyTheConfiguredFolderReadsTheSettings) {
  platform::ui::ScopedRecordingUi ui;
  AppEnvManC env;  // no settings folder at all
  GuidanceReaderC reader;
  std::vector<GUIDANCE_SCHOOL> schools;
  reader.ListSchools(env, schools, Guideline("courseofyelvo2008"));
  EXPECT_FALSE(schools.empty());
  EXPECT_EQ(reader.GetSchoolEnforcement(env, Guideline("courseofyelvo2008"), ""), Sjis("平成２１年４月"));
  EXPECT_TRUE(ui.boxes().empty());
  reader.FreeIndex();
  EXPECT_EQ(reader.LoadIndex(env, ""), nullptr);
  EXPECT_EQ(ui.boxes().size(), 1u);
}

// Installed, the reader is what every environment's guideline operations reach, its cache included;
// taken out, they load nothing.
TEST(GuidanceReader, InstalledItServesTheEnvironment) {
  vt_test::SettingsSandbox settings({{"GuidancePath", Guideline("courseofyelvo2002")}});
  platform::ui::ScopedRecordingUi ui;
  AppEnvManC env;
  GuidanceReaderC reader;
  {
    ScopedReader installed(&reader);
    MLManagerC* index = env.LoadGuidance(Guideline("courseofyelvo2008"));
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(reader.LoadIndex(env, ""), index);
    EXPECT_EQ(GetAppEnv().GetEnforcement(""), "20080401");
    env.FreeGuidance();
    EXPECT_EQ(GetAppEnv().GetEnforcement(""), "20020401");
  }
  ScopedReader none(nullptr);
  EXPECT_EQ(env.LoadGuidance(""), nullptr);
  EXPECT_EQ(env.GetEnforcement(Guideline("courseofyelvo2008")), "");
  EXPECT_TRUE(ui.boxes().empty());
}
