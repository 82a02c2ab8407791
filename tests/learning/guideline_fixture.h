// A small curriculum guideline written into a temporary folder and made the configured one
// ([SYSTEM] GuidancePath of a settings sandbox) for the lifetime of the object: the index and two
// subject files.
//
// Index: country "us" (Elementary), country "JP" (or the id given) "日本" with the schools
//   "1" 小学校 (enforcement 平成23年): subjects "2" 算数 (file 1_sansu.xml), "5" 国語 (file
//       1_kokugo.xml, no fields), "7" 理科 (no file), "x" (an id that does not read; the reader's
//       search for a subject file stops at it, so it comes last);
//   "2" 中学校 (no enforcement, no subjects); "3" with an empty name.
// 1_sansu.xml, subject 2: field "3" 第3学年 with details "4" 数と計算 (detail2 "5" たし算 with
//   detail3 "6" くり上がり, detail2 "6" ひき算), "y" (does not read), "7" (empty text), "8" (a text of
//   100 bytes); field "z" (does not read); field "4" 第4学年 without details.
#pragma once

#include <filesystem>
#include <string>

#include "core/appenv.h"
#include "platform/text/cp932.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"

namespace vt_test {

// 100 bytes of CP932: fifty double-byte characters.
inline std::string LongContentText() {
  std::string text;
  for (int i = 0; i < 50; ++i) text += platform::text::Sjis("長");
  return text;
}

// Writes the guideline files into `folder`; `country` is the id of its Japanese country.
inline void WriteGuidelineFiles(const std::filesystem::path& folder, const std::string& country = "JP") {
  using platform::text::Sjis;
  WriteFileBytes(folder / "Guidance.xml",
                 Sjis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<guidance>\r\n"
                      "<country id=\"us\"><name>USA</name><school id=\"1\"><name>Elementary</name></school></country>\r\n"
                      "<country id=\"" + country + "\"><name>日本</name><enforcement>20080401</enforcement>\r\n"
                      "<school id=\"1\"><name>小学校</name><enforcement>平成23年</enforcement>\r\n"
                      "<subject id=\"2\"><name>算数</name><name2>sansu</name2></subject>\r\n"
                      "<subject id=\"5\"><name>国語</name><name2>kokugo</name2></subject>\r\n"
                      "<subject id=\"7\"><name>理科</name><name2>rika</name2></subject>\r\n"
                      "<subject id=\"x\"><name>読めない</name><name2>bad</name2></subject>\r\n"
                      "</school>\r\n"
                      "<school id=\"2\"><name>中学校</name></school>\r\n"
                      "<school id=\"3\"><name></name></school>\r\n"
                      "</country>\r\n</guidance>\r\n"));
  WriteFileBytes(folder / "1_sansu.xml",
                 Sjis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<guidance><country id=\"jp\">"
                      "<school id=\"1\"><name>小学校</name><subject id=\"2\"><name>算数</name>\r\n"
                      "<field id=\"3\"><name>第3学年</name>\r\n"
                      "<detail id=\"4\"><contents>数と計算</contents>\r\n"
                      "<detail2 id=\"5\"><contents>たし算</contents>"
                      "<detail3 id=\"6\"><contents>くり上がり</contents></detail3></detail2>\r\n"
                      "<detail2 id=\"6\"><contents>ひき算</contents></detail2>\r\n"
                      "</detail>\r\n"
                      "<detail id=\"y\"><contents>読めない番号</contents></detail>\r\n"
                      "<detail id=\"7\"><contents></contents></detail>\r\n") +
                     "<detail id=\"8\"><contents>" + LongContentText() + "</contents></detail>\r\n" +
                     "</field>\r\n<field id=\"z\"><name>bad</name></field>\r\n" +
                     Sjis("<field id=\"4\"><name>第4学年</name></field>\r\n") +
                     "</subject></school></country></guidance>\r\n");
  WriteFileBytes(folder / "1_kokugo.xml",
                 "<guidance><country id=\"jp\"><school id=\"1\"><subject id=\"5\"></subject></school>"
                 "</country></guidance>\r\n");
}

class GuidelineFixture {
 public:
  GuidelineFixture() : settings_({{"GuidancePath", InternalPath(dir_.path() / "g")}}) {
    WriteGuidelineFiles(dir_.path() / "g");
    GetAppEnv().FreeGuidance();
  }
  ~GuidelineFixture() { GetAppEnv().FreeGuidance(); }
  GuidelineFixture(const GuidelineFixture&) = delete;
  GuidelineFixture& operator=(const GuidelineFixture&) = delete;

  std::filesystem::path ini_path() const { return settings_.ini_path(); }

 private:
  TempDir dir_;
  SettingsSandbox settings_;
};

}  // namespace vt_test
