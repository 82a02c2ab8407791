#include "course/testrunserver.h"

#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/special_folders.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "storage/materialman.h"

std::string PercentEncodeName(const std::string& name) {
  std::string utf8;
  if (!platform::text::Cp932ToUtf8(name, utf8)) return std::string();
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::vector<std::string> CourseJumpTargets(const std::string& course_folder) {
  // Read as the player reads them: every course-jump key ("C" and seven digits, either case) of
  // [succeed] whatever ITEMCOUNT says, its value's part before ":" with blanks around it dropped.
  // The player follows any of them that a jump box names.
  IniFile cap;
  std::vector<std::string> targets;
  if (!cap.Load(RemoveTrailingSeparator(course_folder) + "\\course.cap")) return targets;
  std::vector<std::string> keys;
  cap.GetKeys("succeed", keys);
  for (const std::string& key : keys) {
    const bool jump = key.size() == 8 && (key[0] == 'C' || key[0] == 'c') &&
                      key.find_first_not_of("0123456789", 1) == std::string::npos;
    std::string value;
    if (!jump || !cap.Get("succeed", key, value)) continue;
    std::string target, variables;
    MaterialManC::ParseSucceedValue(value, target, variables);
    target = TrimWhite(target);
    if (target.empty() || !MaterialManC::IsBareFolderName(target)) continue;
    bool known = false;
    for (const std::string& listed : targets) known = known || EqualsNoCaseMb(listed, target);
    if (!known) targets.push_back(target);
  }
  return targets;
}

bool TestRunServerC::Start(const std::string& course_folder) {
  Stop();
  const std::string course = RemoveTrailingSeparator(course_folder);
  if (course.empty() || !FolderExists(course)) return false;
  const std::string name = GetPathFileName(course, true);
  const std::string encoded = PercentEncodeName(name);
  if (encoded.empty()) return false;
  // Read on the server's thread whenever a served course's file changed: the reader touches nothing
  // but that file.
  const std::string address =
      server_.Start(course, [](const std::string& folder) { return CourseJumpTargets(folder); });
  if (address.empty()) return false;
  course_ = course + "\\";
  base_ = address + encoded + "/";
  return true;
}

void TestRunServerC::Stop() {
  server_.Stop();
  page_.Remove();
  course_.clear();
  base_.clear();
}

std::string TestRunServerC::AddressOf(const std::string& course_folder, const std::string& name) {
  const std::string course = RemoveTrailingSeparator(course_folder) + "\\";
  if (!IsRunning() || !EqualsNoCaseMb(course, course_)) {
    if (!Start(course)) return std::string();
  } else {
    server_.Refresh();
  }
  const std::string encoded = PercentEncodeName(name);
  return encoded.empty() ? std::string() : base_ + encoded;
}

bool TestRunServerC::OpenInBrowser(const std::string& address) {
  // Without a runtime folder the page goes into the per-user settings folder.
  const std::string data = platform::fs::UserAppDataFolder();
  const std::string page = page_.Write(address, data.empty() ? std::string() : data + "\\yelvo");
  return !page.empty() && platform::process::OpenWithAssociatedProgram(page);
}

TestRunServerC& GetTestRunServer() {
  static TestRunServerC server;
  return server;
}
