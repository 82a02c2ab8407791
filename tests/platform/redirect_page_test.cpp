// The page that leads the browser on to the page server's address: where it is written, with what
// rights and text, and that it goes again.
#include "platform/net/redirect_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/fs/fs.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace net = platform::net;
namespace sfs = std::filesystem;

namespace {

// The run of digits starting 0011223344 gives the file name check below a piece of the address to
// look for.
const char kAddress[] = "http://127.0.0.1:4242/00112233445566778899aabbccddeeff/c0000001/debug.html";

// Turns a path from the tested code into the form the file system calls take. It uses EXPECT_TRUE
// because gtest's fatal ASSERT macros need a function returning void, so a failed conversion is
// recorded and the caller goes on with whatever `native` holds.
std::string NativeOf(const std::string& internal) {
  std::string native;
  EXPECT_TRUE(platform::fs::ToNative(internal, native));
  return native;
}

// Each row sets the environment, writes a page, writes a second one with the same object and
// removes it. The runtime folder is expected to be used only when its value is absolute and names
// an existing real directory closed to others; the other rows must land in the settings folder.
TEST(RedirectPage, IsWrittenForThisUserAloneWhereTheRuntimeFolderIsAndGoesAgain) {
  vt_test::TempDir dir;
  const sfs::path runtime = dir / "runtime";
  const sfs::path settings = dir / "settings" / "yelvo";
  sfs::create_directories(runtime);
  // Only the parent is made here. The last level, yelvo, is left for Write to create, so the mode
  // check at the end of the test measures what Write did.
  sfs::create_directories(dir / "settings");
  ::chmod(runtime.c_str(), 0700);
  const sfs::path open_runtime = dir / "open";
  sfs::create_directories(open_runtime);
  ::chmod(open_runtime.c_str(), 0755);
  // The link's target is the private folder that the first row accepts, so the link alone is what
  // sends this row to the settings folder.
  const sfs::path linked_runtime = dir / "linked";
  sfs::create_directory_symlink(runtime, linked_runtime);
  struct Row {
    const char* name;
    bool set;             // whether $XDG_RUNTIME_DIR is set
    std::string runtime;  // its value
    sfs::path folder;     // where the page goes
  } rows[] = {
      {"private runtime folder", true, runtime.string(), runtime},
      {"no runtime folder", false, "", settings},
      {"runtime folder others may enter", true, open_runtime.string(), settings},
      {"runtime folder through a link", true, linked_runtime.string(), settings},
      {"relative runtime folder", true, "runtime", settings},
      {"missing runtime folder", true, (dir / "missing").string(), settings},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::ScopedEnv env("XDG_RUNTIME_DIR", row.set ? row.runtime.c_str() : nullptr);
    const mode_t old_mask = ::umask(0);  // a lax umask must not widen the page's rights
    net::RedirectPage page;
    // The old mask is put back before the first ASSERT, since a fatal failure returns from the
    // test at once and would leave the whole process with a mask of 0.
    const std::string path = page.Write(kAddress, vt_test::InternalPath(settings));
    ::umask(old_mask);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(page.GetPath(), path);
    const sfs::path native = NativeOf(path);
    EXPECT_EQ(native.parent_path(), row.folder);
    // The name tells nothing of the address.
    EXPECT_EQ(native.filename().string().find("0011223344"), std::string::npos);
    EXPECT_EQ(native.extension(), ".html");
    struct stat st {};
    // lstat does not follow links, so a symbolic link left at this path would fail the regular
    // file check instead of passing on its target's account.
    ASSERT_EQ(::lstat(native.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    // The mask 07777 takes in the setuid, setgid and sticky bits too, so the mode must be exactly
    // read and write for the owner.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, ::geteuid());
    EXPECT_EQ(vt_test::ReadFileBytes(native), net::RedirectPageText(kAddress));
    // A second run's page replaces the first.
    const std::string second = page.Write(kAddress, vt_test::InternalPath(settings));
    ASSERT_FALSE(second.empty());
    // A new name is expected for each page even though address and folder are unchanged, and the
    // earlier file must be gone by the time the second Write returns.
    EXPECT_NE(second, path);
    EXPECT_FALSE(sfs::exists(native));
    page.Remove();
    EXPECT_FALSE(sfs::exists(NativeOf(second)));
    EXPECT_EQ(page.GetPath(), "");
  }
  // The settings folder was made for this user alone.
  struct stat st {};
  ASSERT_EQ(::stat(settings.c_str(), &st), 0);
  // 077 picks out the group and other bits: 0700 leaves 0, while 0755 would leave 055. The first
  // Write that needed this folder ran with a mask of 0, so a directory made with wide rights would
  // show here.
  EXPECT_EQ(st.st_mode & 077, 0u);
}

TEST(RedirectPage, GoesWhenItsOwnerEnds) {
  vt_test::TempDir dir;
  sfs::create_directories(dir / "runtime");
  ::chmod((dir / "runtime").c_str(), 0700);
  vt_test::ScopedEnv env("XDG_RUNTIME_DIR", (dir / "runtime").string());
  std::string path;
  {
    // The inner block ends the object's life without a call to Remove, so its destructor has to
    // delete the page. The folder is then checked as a whole, which would also catch a stray
    // helper file.
    net::RedirectPage page;
    path = page.Write(kAddress, vt_test::InternalPath(dir / "settings"));
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(sfs::exists(NativeOf(path)));
  }
  EXPECT_TRUE(sfs::is_empty(dir / "runtime"));
}

// The same escaped form is looked for in the refresh tag, the script and the link. In the second
// row, for example, a"b<c> has to appear as a&quot;b&lt;c&gt;, so a quote cannot end the attribute
// early.
TEST(RedirectPage, ItsTextLeadsToTheAddressAndEscapesMarkup) {
  struct Row {
    std::string address, shown;
  } rows[] = {
      {kAddress, kAddress},
      {"http://127.0.0.1:1/a\"b<c>d&e'f\\g", "http://127.0.0.1:1/a&quot;b&lt;c&gt;d&amp;e&#39;f&#92;g"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.address);
    const std::string text = net::RedirectPageText(row.address);
    EXPECT_NE(text.find("<meta http-equiv=\"refresh\" content=\"0;url=" + row.shown + "\">"), std::string::npos) << text;
    EXPECT_NE(text.find("window.location.replace(\"" + row.shown + "\")"), std::string::npos) << text;
    EXPECT_NE(text.find("<a href=\"" + row.shown + "\">"), std::string::npos) << text;
  }
}

TEST(RedirectPage, AFolderThatCannotBeWrittenGivesNoPage) {
  vt_test::TempDir dir;
  // With the variable unset, the settings folder is the only place left, so each failure comes
  // from the path handed to Write.
  vt_test::ScopedEnv env("XDG_RUNTIME_DIR", nullptr);
  vt_test::WriteFileBytes(dir / "file", "x");
  net::RedirectPage page;
  EXPECT_EQ(page.Write(kAddress, vt_test::InternalPath(dir / "file")), "");
  // Two levels above the last one are missing here. Write may create the settings folder itself,
  // as the first test shows, but is expected not to build a whole chain of parents.
  EXPECT_EQ(page.Write(kAddress, vt_test::InternalPath(dir / "no" / "such" / "folder")), "");
  EXPECT_EQ(page.GetPath(), "");
}

}  // namespace
