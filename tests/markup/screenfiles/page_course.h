// A copy of the hand-written course tests/markup/screenfiles/data/pagecourse, made the current course with the
// screen files registered in the program's cache, for the lifetime of the object. It holds:
// course.cap (title, screen size, main screen group and a style table), the screen d0000001 with
// the page of a new screen, d0000002 with answer columns, the message form, a message area outside
// it and the player applet (in its script file), d0000003 with a background image and sound (in
// its script file), a clickable map and player calls, and common\back.gif, common\s.wav.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/temp_dir.h"

namespace vt_test {

class PageCourse {
 public:
  PageCourse() {
    std::filesystem::copy(DataFile("pagecourse"), native_, std::filesystem::copy_options::recursive);
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(Cap()));
    RegisterScreenFileKinds(GetFileManager());
  }
  ~PageCourse() {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  PageCourse(const PageCourse&) = delete;
  PageCourse& operator=(const PageCourse&) = delete;

  // The course folder in the internal form, with its trailing "\".
  std::string Folder() const { return InternalPath(native_) + "\\"; }
  std::string Cap() const { return InternalPath(native_ / "course.cap"); }
  std::filesystem::path operator/(const std::string& relative) const { return native_ / relative; }
  std::string Bytes(const std::string& relative) const { return ReadFileBytes(native_ / relative); }
  // The bytes of a file of the hand-written course as it is stored in the source tree.
  static std::string Fixture(const std::string& relative) { return ReadFileBytes(DataFile("pagecourse") / relative); }

  std::shared_ptr<DHtmlObjC> Page(const std::string& id) {
    return GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, id);
  }

  platform::ui::ScopedRecordingUi ui;

 private:
  TempDir dir_;
  std::filesystem::path native_ = dir_ / "Course1";
};

// Lines given as UTF-8 literals, as CP932 text with CR LF after each.
inline std::string CrLfLines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& line : lines) out += platform::text::Sjis(line) + "\r\n";
  return out;
}

}  // namespace vt_test
