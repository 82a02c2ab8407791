// The web-area dialog's rules on a course in a temporary folder: which file a page name stands
// for, OK's check with its messages (page names taken from the screen's folder whatever the
// working folder, URLs not checked), where the chooser starts, and "表示..." handing an address or
// a page to a stand-in desktop opener as one argument.
#include "screenedit/webarea.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;
using vt_test::InternalPath;

namespace {

class WebCourse {
 public:
  WebCourse() {
    vt_test::WriteFileBytes(dir_ / "Course1" / "common" / "page.html", "<html></html>");
    vt_test::WriteFileBytes(dir_ / "Course1" / "d0000001" / "own.html", "<html></html>");
    vt_test::WriteFileBytes(dir_ / "work" / "stray.html", "<html></html>");
  }
  std::string Screen() const { return InternalPath(dir_ / "Course1" / "d0000001") + "\\"; }
  std::string Common(const std::string& name) const { return InternalPath(dir_ / "Course1" / "common") + "\\" + name; }
  const vt_test::TempDir& dir() const { return dir_; }

 private:
  vt_test::TempDir dir_;
};

// A stand-in for the desktop's opener that writes each argument it gets on a line of its own.
class StandInOpener {
 public:
  StandInOpener() : path_("PATH", (dir_ / "bin").string() + ":/usr/bin:/bin") {
    const std::filesystem::path opener = dir_ / "bin" / "xdg-open";
    vt_test::WriteFileBytes(opener, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$(dirname \"$0\")/opened.tmp\"\n"
                                    "mv \"$(dirname \"$0\")/opened.tmp\" \"$(dirname \"$0\")/opened\"\n");
    chmod(opener.c_str(), 0755);
  }
  // What the opener was handed, once it has run (a few seconds at the most).
  std::string Opened() {
    const std::filesystem::path note = dir_ / "bin" / "opened";
    for (int i = 0; i < 500 && !std::filesystem::exists(note); ++i) {
      struct timespec pause {0, 10000000};
      nanosleep(&pause, nullptr);
    }
    return vt_test::ReadFileBytes(note);
  }

 private:
  vt_test::TempDir dir_;
  vt_test::ScopedEnv path_;
};

}  // namespace

TEST(WebAreaDialog, PageNamesAreTakenFromTheScreensFolder) {
  WebCourse course;
  const std::string screen = course.Screen();
  const struct {
    const char* name;
    std::string text;
    std::string folder;
    std::string expected;
  } rows[] = {
      {"../ with slashes", "../common/page.html", screen, course.Common("page.html")},
      {"..\\ with backslashes", "..\\common\\page.html", screen, course.Common("page.html")},
      {"a bare name", "own.html", screen, screen + "own.html"},
      {"an absolute path", course.Common("page.html"), screen, course.Common("page.html")},
      {"a URL is no file", "http://example.com/a.html", screen, ""},
      {"a relative name without a screen folder", "own.html", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ResolveWebAreaPage(row.text, row.folder), row.expected);
  }
}

TEST(WebAreaDialog, OkChecksThePageButNotAnAddress) {
  WebCourse course;
  // A working folder that holds a page the screen's folder does not.
  vt_test::ScopedWorkingFolder working(course.dir() / "work");
  const struct {
    const char* name;
    std::string text;
    bool accepted;
    const char* message;  // "" for none
  } rows[] = {
      {"a ../ page in common", "../common/page.html", true, ""},
      {"a page in the screen folder", "own.html", true, ""},
      {"a page only in the working folder", "stray.html", false, "ファイル(stray.html)が見つかりません。"},
      {"a missing page", "../common/missing.html", false, "ファイル(../common/missing.html)が見つかりません。"},
      {"an empty name", "", false, "ﾌｧｲﾙ名が指定されていません。"},
      {"a URL", "http://example.com/nowhere.html", true, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    platform::ui::ScopedRecordingUi ui;
    EXPECT_EQ(CheckWebAreaPage(row.text, course.Screen()), row.accepted);
    if (*row.message) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis(row.message));
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(WebAreaDialog, TheChooserStartsAtTheTextOrTheObjectFolder) {
  EXPECT_EQ(WebAreaBrowseStart("C:\\pages\\a.html", "C:\\objects"), "C:\\pages\\a.html");
  EXPECT_EQ(WebAreaBrowseStart("", "C:\\objects\\"), "C:\\objects\\");
  EXPECT_EQ(WebAreaBrowseStart("http://example.com/", "C:\\objects"), "C:\\objects\\");
}

TEST(WebAreaDialog, ShowHandsTheAddressOrPageOverAsOneArgument) {
  WebCourse course;
  {
    StandInOpener opener;
    ASSERT_TRUE(OpenWebAreaPage("http://x", course.Screen()));
    EXPECT_EQ(opener.Opened(), "http://x\n");
  }
  {
    StandInOpener opener;
    ASSERT_TRUE(OpenWebAreaPage("../common/page.html", course.Screen()));
    EXPECT_EQ(opener.Opened(), (course.dir() / "Course1" / "common" / "page.html").string() + "\n");
  }
  EXPECT_FALSE(OpenWebAreaPage("", course.Screen()));
  EXPECT_FALSE(OpenWebAreaPage("../common/missing.html", course.Screen()));
}
