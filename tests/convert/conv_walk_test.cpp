// What the material conversion makes of links, names without a CP932 form and versions that are
// current or newer.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "convert/conv_files.h"
#include "convert/conv_material.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/convert/conv_test_util.h"

using conv_test::Fixture;
using conv_test::InternalPath;
using platform::text::Sjis;
using Files = std::map<std::string, std::string>;

namespace {

namespace sfs = std::filesystem;

// A name without a CP932 form (an emoji).
const char kNoCp932[] = "\xF0\x9F\x98\x80";

// Names are UTF-8 and go through u8path so that the emoji name keeps its bytes. No folder is made
// here: nested names count on WriteFileBytes for that.
void WriteTree(const sfs::path& root, const Files& files) {
  for (const auto& [name, bytes] : files) vt_test::WriteFileBytes(root / sfs::u8path(name), bytes);
}

// The version line must bring its own CR LF, or be empty for a header without one; otherwise
// CONTROL= would run on into it.
std::string Cap(const std::string& version_line) {
  return "[COMMON]\r\nCOURSE=x\r\n" + version_line + "CONTROL=" + Sjis("標準") + "\r\n";
}

TEST(ConvWalk, ListFolderTellsLinksAndCountsNamesLeftOut) {
  vt_test::TempDir dir;
  WriteTree(dir.path(), {{"file.js", "x"}, {"folder/a.js", "x"}, {std::string(kNoCp932) + ".js", "x"}});
  sfs::create_directory_symlink(dir / "folder", dir / "linked_folder");
  sfs::create_symlink(dir / "file.js", dir / "linked_file.js");
  // This link leads back to the folder that holds "folder", so a walk that followed links would go
  // round in circles.
  sfs::create_directory_symlink("..", dir / "folder" / "up");

  struct Row {
    const char* name;
    bool is_folder;
    bool is_link;
  };
  // Rows are compared by position, so they also fix the order in which ListFolder returns the
  // names. A link to a folder sets both flags: is_folder describes the target, is_link the entry
  // itself.
  const Row rows[] = {
      {"file.js", false, false},
      {"folder", true, false},
      {"linked_file.js", false, true},
      {"linked_folder", true, true},
  };
  std::vector<ConvFolderEntry> entries;
  int left_out = -1;
  ASSERT_TRUE(CurrentConvFileOps().ListFolder(InternalPath(dir.path()), entries, &left_out));
  EXPECT_EQ(left_out, 1);
  ASSERT_EQ(entries.size(), std::size(rows));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(rows[i].name);
    EXPECT_EQ(entries[i].name, rows[i].name);
    EXPECT_EQ(entries[i].is_folder, rows[i].is_folder);
    EXPECT_EQ(entries[i].is_link, rows[i].is_link);
  }
  // left_out still holds 1 from the first listing, so the 0 has to be set by this call.
  ASSERT_TRUE(CurrentConvFileOps().ListFolder(InternalPath(dir / "folder"), entries, &left_out));
  EXPECT_EQ(left_out, 0);
  EXPECT_FALSE(CurrentConvFileOps().ListFolder(InternalPath(dir / "missing"), entries, &left_out));
}

// The walks pass linked folders by, and a name they can't open fails the course.
TEST(ConvWalk, WalksSkipLinkedFoldersAndFailOnNamesLeftOut) {
  vt_test::TempDir dir;
  const sfs::path course = dir / "c0000001";
  WriteTree(course, {{"common/lib.js", Fixture("pages/common_old.js")},
                     {"d0000001/text.html", "<HTML></HTML>\r\n"},
                     {"elsewhere/page.js", Fixture("pages/common_old.js")}});
  // "loop" leads from common back to the course, "linked" to a page outside common with the same
  // old bytes as lib.js, and d0000002 is a second name for a screen folder that also matches "d*".
  // Following a link would therefore show as a changed page.js or a second list entry.
  sfs::create_directory_symlink("..", course / "common" / "loop");
  sfs::create_directory_symlink(course / "elsewhere", course / "common" / "linked");
  sfs::create_directory_symlink(course / "d0000001", course / "d0000002");

  CConvMaterial material(nullptr, InternalPath(vt_test::DataFile("player")));
  EXPECT_EQ(material.ConvertHtmlTree(InternalPath(course / "common")), 1);
  EXPECT_EQ(vt_test::ReadFileBytes(course / "common" / "lib.js"), Fixture("pages/common_old.expected.js"));
  EXPECT_EQ(vt_test::ReadFileBytes(course / "elsewhere" / "page.js"), Fixture("pages/common_old.js"));
  std::vector<std::string> list;
  EXPECT_EQ(material.ListSubfolders(InternalPath(course), "d*", list), 1);
  EXPECT_EQ(list, (std::vector<std::string>{InternalPath(course / "d0000001")}));

  // A course whose common folder holds a page without a CP932 name fails, naming the folder, and
  // stays as it was.
  platform::ui::ScopedRecordingUi ui;
  WriteTree(course, {{"course.cap", Cap("VER=1.3\r\n")}, {"common/" + std::string(kNoCp932) + ".js", "x"}});
  // Taken after lib.js was converted above, so it is the state right before ConvertMaterial. A
  // match afterwards also rules out leftover .old or .new files.
  const Files before = conv_test::Snapshot(course);
  material.SetShowFailures(false);
  EXPECT_FALSE(material.ConvertMaterial(InternalPath(course / "course.cap")));
  EXPECT_EQ(material.GetResult().outcome, ConvOutcome::kFailed);
  EXPECT_EQ(material.GetResult().file, InternalPath(course / "common"));
  EXPECT_EQ(material.GetResult().message_id, "MID_FileAcc_cannotOpen");
  EXPECT_EQ(conv_test::Snapshot(course), before);
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(ConvWalk, VersionClasses) {
  struct Row {
    const char* version;
    ConvOutcome outcome;
  };
  // The outcomes fit a comparison as text, not as numbers: "2.40" is newer than "2.4", and "abc"
  // sorts after the digits. Whatever begins with "2.3" counts as converted, while "2.4" must match
  // as a whole, so "2.4b" is newer.
  const Row rows[] = {
      {"", ConvOutcome::kConverted},          {"1.3", ConvOutcome::kConverted},
      {"1.9", ConvOutcome::kConverted},       {"2.0", ConvOutcome::kConverted},
      {"2.2", ConvOutcome::kConverted},       {"2.29", ConvOutcome::kConverted},
      {"2", ConvOutcome::kConverted},         {"2.3", ConvOutcome::kAlreadyConverted},
      {"2.31", ConvOutcome::kAlreadyConverted}, {"2.3a", ConvOutcome::kAlreadyConverted},
      {"2.4", ConvOutcome::kAlreadyCurrent},  {"2.40", ConvOutcome::kNewer},
      {"2.5", ConvOutcome::kNewer},           {"3", ConvOutcome::kNewer},
      {"2.4b", ConvOutcome::kNewer},          {"abc", ConvOutcome::kNewer},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.version);
    EXPECT_EQ(CConvMaterial::ClassifyVersion(row.version), row.outcome);
  }
}

// Current and newer material is left exactly as it is; only a newer one is a failure.
TEST(ConvWalk, CurrentAndNewerMaterialIsLeftAlone) {
  struct Row {
    const char* name;
    std::string version_line;
    bool result;
    ConvOutcome outcome;
    std::string version;
  };
  // The reported version has no line end, and it stays empty for material that is converted
  // already.
  const Row rows[] = {
      {"current", "VER=2.4\r\n", true, ConvOutcome::kAlreadyCurrent, "2.4"},
      {"current, letter case aside", "ver=2.4\r\nVER=2.4\r\n", true, ConvOutcome::kAlreadyCurrent, "2.4"},
      {"newer", "VER=2.5\r\n", false, ConvOutcome::kNewer, "2.5"},
      {"converted", "VER=2.31\r\n", true, ConvOutcome::kAlreadyConverted, ""},
      {"old", "VER=2.2\r\n", true, ConvOutcome::kConverted, "2.2"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    // Old pages lie beside every header, so a conversion that ran in spite of the version would
    // show in the snapshot.
    const Files before = {{"course.cap", Cap(row.version_line)},
                          {"d0000001/text.html", Fixture("pages/screen_old.html")},
                          {"system.html", Fixture("pages/system_22.html")}};
    WriteTree(dir.path(), before);
    platform::ui::ScopedRecordingUi ui;
    CConvMaterial material(nullptr, InternalPath(vt_test::DataFile("player")));
    EXPECT_EQ(material.ConvertMaterial(InternalPath(dir / "course.cap")), row.result);
    EXPECT_EQ(material.GetResult().outcome, row.outcome);
    EXPECT_EQ(material.GetResult().version, row.version);
    if (row.outcome != ConvOutcome::kConverted) {
      EXPECT_EQ(conv_test::Snapshot(dir.path()), before);
    }
    // Failure messages are not switched off here, yet the newer row, whose call returns false,
    // must open no box either.
    EXPECT_TRUE(ui.boxes().empty());
  }
}

}  // namespace
