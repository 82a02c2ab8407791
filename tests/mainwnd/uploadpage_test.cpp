// The upload item: which addresses reach the browser (as one argument) and which get the message
// that points at the settings; and the template editor item, which needs a registered editor.
#include "mainwnd/uploadpage.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "mainwnd/templateeditor.h"
#include "platform/text/cp932.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace {

namespace ui = platform::ui;
using platform::text::Sjis;

TEST(UploadPage, OnlyAnAddressStartingWithHttpIsHandedOver) {
  ui::ScopedRecordingUi boxes;
  struct Row {
    const char* url;
    bool handedOver;
  } rows[] = {{"http://x", true},          {"https://server/teacher", true}, {" http://x", false},
              {"ftp://server/", false},    {"HTTP://x", false},              {"", false},
              {"file:///etc/passwd", false}, {"javascript:alert(1)", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.url);
    // Boxes recorded for the row before are dropped here, so the count of one below belongs to
    // this row alone.
    boxes.Clear();
    std::vector<std::string> opened;
    const bool result = OpenUploadPage(row.url, nullptr, [&opened](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    EXPECT_EQ(result, row.handedOver);
    if (row.handedOver) {
      EXPECT_EQ(opened, std::vector<std::string>{row.url});
      EXPECT_TRUE(boxes.boxes().empty());
    } else {
      EXPECT_TRUE(opened.empty());
      // An assertion rather than an expectation, because the lines below index the first box and
      // must not run on an empty list.
      ASSERT_EQ(boxes.boxes().size(), 1u);
      EXPECT_EQ(boxes.boxes()[0].caption, Sjis("Halvrethｻｰﾊﾞ指導者ｱﾄﾞﾚｽ?"));
      EXPECT_EQ(boxes.boxes()[0].text,
                Sjis("Halvrethｻｰﾊﾞ指導者ｱﾄﾞﾚｽが正しく設定されていません。\n環境設定を確認して下さい。"));
      EXPECT_EQ(boxes.boxes()[0].style, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    }
  }
}

TEST(UploadPage, TheConfiguredAddressReachesTheDesktopsOpenerAsOneArgument) {
  vt_test::TempDir dir;
  // A stand-in opener that writes each argument it gets on a line of its own.
  const std::filesystem::path opener = dir / "bin" / "xdg-open";
  // The list is written under a temporary name and then renamed, so the loop below cannot find
  // "opened" while it is still half written.
  vt_test::WriteFileBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/opened.tmp\"\n"
                                  "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
  chmod(opener.c_str(), 0755);
  // The test's folder stands first, so its xdg-open is found before an installed one; the system
  // folders stay because the script needs dirname and mv.
  vt_test::ScopedEnv path("PATH", (dir / "bin").string() + ":/usr/bin:/bin");
  vt_test::SettingsSandbox settings{{{"UploadURL", "http://x/a b?c=1&d=2"}}};
  ui::ScopedRecordingUi boxes;
  ASSERT_TRUE(OpenConfiguredUploadPage(nullptr));
  // The opener may still be running when the call returns, so the test waits up to 500 times 10
  // ms, about five seconds, for its result.
  for (int i = 0; i < 500 && !std::filesystem::exists(dir / "bin" / "opened"); ++i) {
    struct timespec pause {0, 10000000};
    nanosleep(&pause, nullptr);
  }
  // A single line proves a single argument: a shell splitting the address would have cut it at the
  // blank and at the "&".
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "bin" / "opened"), "http://x/a b?c=1&d=2\n");
  EXPECT_TRUE(boxes.boxes().empty());
}

class RecordingTemplateEditor : public MirnTemplateEditorI {
 public:
  void RunTemplateEditor(ui::OwnerWindow owner) override { owners.push_back(owner); }
  std::vector<ui::OwnerWindow> owners;
};

TEST(MirnTemplateEditorItem, StaysDisabledUntilAnEditorIsRegistered) {
  // Setting an editor returns the one registered before, which is kept so that the last line can
  // put it back.
  MirnTemplateEditorI* const before = SetMirnTemplateEditor(nullptr);
  EXPECT_FALSE(IsMirnTemplateEditorAvailable());
  EXPECT_FALSE(RunMirnTemplateEditor(nullptr));

  RecordingTemplateEditor editor;
  int window = 0;
  EXPECT_EQ(SetMirnTemplateEditor(&editor), nullptr);
  EXPECT_TRUE(IsMirnTemplateEditorAvailable());
  EXPECT_TRUE(RunMirnTemplateEditor(&window));
  EXPECT_EQ(editor.owners, std::vector<ui::OwnerWindow>{&window});

  // The local editor must be unregistered before it goes out of scope, or the program-wide pointer
  // would outlive it.
  EXPECT_EQ(SetMirnTemplateEditor(before), &editor);
}

}  // namespace
