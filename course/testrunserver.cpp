#include "course/testrunserver.h"

#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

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

bool TestRunServerC::Start(const std::string& course_folder) {
  Stop();
  const std::string course = RemoveTrailingSeparator(course_folder);
  if (course.empty() || !FolderExists(course)) return false;
  const std::string name = GetPathFileName(course, true);
  const std::string parent = RemoveTrailingSeparator(GetPathFolder(course));
  // A course right below the root is served by itself: the whole disk is never served.
  const bool alone = parent.empty() || parent == "\\" || name.empty();
  const std::string encoded = alone ? std::string() : PercentEncodeName(name);
  if (!alone && encoded.empty()) return false;
  const std::string address = server_.Start(alone ? course : parent);
  if (address.empty()) return false;
  course_ = course + "\\";
  base_ = alone ? address : address + encoded + "/";
  return true;
}

void TestRunServerC::Stop() {
  server_.Stop();
  course_.clear();
  base_.clear();
}

std::string TestRunServerC::AddressOf(const std::string& course_folder, const std::string& name) {
  const std::string course = RemoveTrailingSeparator(course_folder) + "\\";
  if (!IsRunning() || !EqualsNoCaseMb(course, course_)) {
    if (!Start(course)) return std::string();
  }
  const std::string encoded = PercentEncodeName(name);
  return encoded.empty() ? std::string() : base_ + encoded;
}

TestRunServerC& GetTestRunServer() {
  static TestRunServerC server;
  return server;
}
