#include "platform/gui/toolkit_start.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<std::string> Setting() {
  const char* value = std::getenv("GDK_GL");
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// Puts back the GDK_GL the test program was started with.
class KeepsSetting {
 public:
  KeepsSetting() : saved_(Setting()) {}
  ~KeepsSetting() {
    if (saved_)
      ::setenv("GDK_GL", saved_->c_str(), 1);
    else
      ::unsetenv("GDK_GL");
  }

 private:
  std::optional<std::string> saved_;
};

}  // namespace

// The toolkit starts with its OpenGL set-up switched off, and programs started afterwards do not
// inherit the switch; a setting of the user's own is left as it was, during the start and after.
TEST(ToolkitStart, OpenGlIsOffForTheStartOnlyAndTheUsersSettingWins) {
  KeepsSetting keep;
  struct Row {
    const char* name;
    std::optional<std::string> before;
    bool result;
    std::optional<std::string> during;
  };
  const Row rows[] = {
      {"no setting, start succeeds", std::nullopt, true, "disable"},
      {"no setting, start fails", std::nullopt, false, "disable"},
      {"the user's setting", "always", true, "always"},
      {"the user's empty setting", "", true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.before)
      ::setenv("GDK_GL", row.before->c_str(), 1);
    else
      ::unsetenv("GDK_GL");
    std::optional<std::string> seen;
    int calls = 0;
    const bool result = platform::gui::StartToolkitWithoutOpenGl([&] {
      ++calls;
      seen = Setting();
      return row.result;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(seen, row.during);
    EXPECT_EQ(Setting(), row.before);
    {
      // The same while a program's start keeps the switch on across its threads.
      platform::gui::ToolkitOpenGlOff off;
      EXPECT_EQ(Setting(), row.during);
    }
    EXPECT_EQ(Setting(), row.before);
  }
}

// The file names' encoding is named UTF-8 before the toolkit starts, as the toolkit's start would
// name it, unless the user named one.
TEST(ToolkitStart, TheFileNameEncodingIsNamedBeforeTheStartUnlessTheUserNamedOne) {
  const char* saved = std::getenv("G_FILENAME_ENCODING");
  const std::optional<std::string> kept = saved ? std::optional<std::string>(saved) : std::nullopt;
  const struct {
    std::optional<std::string> before;
    std::string after;
  } rows[] = {{std::nullopt, "UTF-8"}, {"", "UTF-8"}, {"@locale", "UTF-8"}, {"ISO-8859-15", "ISO-8859-15"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.before.value_or("(none)"));
    if (row.before)
      ::setenv("G_FILENAME_ENCODING", row.before->c_str(), 1);
    else
      ::unsetenv("G_FILENAME_ENCODING");
    platform::gui::NameFileNameEncodingBeforeStart();
    const char* now = std::getenv("G_FILENAME_ENCODING");
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(std::string(now), row.after);
  }
  if (kept)
    ::setenv("G_FILENAME_ENCODING", kept->c_str(), 1);
  else
    ::unsetenv("G_FILENAME_ENCODING");
}
