#include "course/testrunserver.h"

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
  std::vector<SUCCEED_INFO> entries;
  ReadSucceedSection(RemoveTrailingSeparator(course_folder) + "\\course.cap", entries);
  std::vector<std::string> targets;
  for (const SUCCEED_INFO& entry : entries) {
    if (entry.target.empty()) continue;
    bool known = false;
    for (const std::string& target : targets) known = known || EqualsNoCaseMb(target, entry.target);
    if (!known) targets.push_back(entry.target);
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
  // Read on the server's thread whenever the course file changed: the reader touches nothing but
  // that file.
  const std::string address = server_.Start(course, [course]() { return CourseJumpTargets(course); });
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
  const std::string page = page_.Write(address, platform::fs::UserAppDataFolder() + "\\yelvo");
  return !page.empty() && platform::process::OpenWithAssociatedProgram(page);
}

TestRunServerC& GetTestRunServer() {
  static TestRunServerC server;
  return server;
}
