// Rewriting of a course header (course.cap) to the current version, through ".new" and ".old"
// copies (conv_files.h).
#pragma once

#include <string>
#include <string_view>

#include "convert/conv_files.h"

// Brings one course.cap to version 2.3 and tells the old version and the course's player
// template. Build it on the path, call Run, then destroy it (or Commit first to learn whether the
// swap worked, or Discard to keep the old header): the rewritten header replaces the file only
// after a successful Run, and the previous file stays as "course.cap.old".
class CConvCourseCap {
 public:
  // Results of Run besides the template numbers 0 to 3.
  static constexpr int kAlreadyConverted = -1;  // the header is at version 2.3; nothing changes
  static constexpr int kRunFailed = -2;         // unreadable header or unwritable ".new" file

  explicit CConvCourseCap(const std::string& path);
  virtual ~CConvCourseCap();
  CConvCourseCap(const CConvCourseCap&) = delete;
  CConvCourseCap& operator=(const CConvCourseCap&) = delete;

  // Copies the header into the ".new" file with the version line replaced by "VER=2.3" (a header
  // without one gets it as the first key of its [COMMON] section). Returns the template number,
  // kAlreadyConverted or kRunFailed.
  int Run();
  // The version text the header held before, with its line end; "" before Run or without one.
  const std::string& GetOldVersion() const { return old_version_; }
  // Puts the rewritten header in place after a successful Run. True when course.cap now holds it.
  bool Commit();
  // Drops the rewritten header: course.cap stays as it is, also when the object is destroyed.
  void Discard() { file_.Discard(); }

  // Run on text in memory (LF line ends): `out` receives the rewritten header (untouched for
  // kAlreadyConverted), `old_version` the old version text.
  static int RunText(std::string_view text, std::string& out, std::string& old_version);
  // The player template number of a CONTROL value: 0 "標準", 1 "パターン１", 2 "パターン２",
  // 3 anything else.
  static int TemplateNumber(std::string_view control_value);

 private:
  RewriteFile file_;
  std::string old_version_;
};
