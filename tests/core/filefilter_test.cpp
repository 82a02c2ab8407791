// File-chooser filters and default extensions from the string table, and the start folder.
#include "core/filefilter.h"

#include <gtest/gtest.h>

#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

TEST(FileFilter, FilterListsEachStringInOrderAndEndsWithABar) {
  struct Row {
    std::vector<unsigned> ids;
    std::string filter;
  };
  const Row rows[] = {
      {{20124}, Sjis("ﾃｷｽﾄ") + " (*.txt)|*.txt||"},
      {{20112, 20125}, Sjis("描画") + " (*.png)|*.png|" + Sjis("すべてのﾌｧｲﾙ") + " (*.*)|*.*||"},
      {{}, "|"},
      // A string without a line feed, and an id that is not in the table, add nothing.
      {{20070, 1, 20123}, Sjis("音声") + " (*.wav)|*.wav||"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.filter);
    EXPECT_EQ(BuildResourceFilter(row.ids), row.filter);
  }
}

TEST(FileFilter, DefaultExtensionIsTheTextBeforeTheLineFeed) {
  EXPECT_EQ(ResourceDefaultExtension(20113), ".jpg");
  EXPECT_EQ(ResourceDefaultExtension(20125), ".*");
  EXPECT_EQ(ResourceDefaultExtension(0), "");
  EXPECT_EQ(ResourceDefaultExtension(20070), "");  // no line feed
}

TEST(FileFilter, StartFolderIsThePathsFolderWhenItExists) {
  vt_test::TempDir dir;
  const std::string there = vt_test::InternalPath(dir.path());
  EXPECT_EQ(ChooserStartFolder(there + "\\picture.png", "\\fallback\\"), there);
  EXPECT_EQ(ChooserStartFolder(there + "\\missing\\picture.png", "\\fallback\\"), "\\fallback");
  EXPECT_EQ(ChooserStartFolder("picture.png", "\\fallback"), "\\fallback");
}

}  // namespace
