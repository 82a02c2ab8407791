// Rewriting of pages and scripts of older teaching material into their current form: the
// learning-control applet and player calls of old pages, and media or applet tags moved out of a
// screen page into small script files that the page includes.
//
// Every rewrite works on a copy: the file is read whole, the result is written to the file's name
// with ".new" appended, and the commit (explicit, or by the destructor) puts it in place and keeps
// the previous file under the name with ".old" appended (see conv_files.h). Texts are CP932 with
// LF line ends in memory; the files are read and written in text mode (CR LF on disk).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conv_files.h"

// How tag attributes are split. Both programs split them the same way: a rule that cut quoted
// values at their first blank corrupted pages.
enum class AttributeRule {
  // A value in double or single quotes runs to the matching quote, blanks and ">" included,
  // without the quotes; any other value runs to a blank or ">".
  kQuotedWhole,
};

// The writer of one script file into which a page tag is moved: each line becomes one
// document.write call. The file is "<name>.js" in the folder; a name made from page attributes is
// reduced to a plain file name so that it stays inside the folder. Lines are kept in memory and the
// file is written whole by Close (or the destructor), replacing a file of the same name, so a
// failed write leaves no half-written script.
class CConvJs {
 public:
  CConvJs(const std::string& name, const std::string& folder);
  virtual ~CConvJs();
  CConvJs(const CConvJs&) = delete;
  CConvJs& operator=(const CConvJs&) = delete;

  // The script file name ("<name>.js"), as the page's include names it.
  const std::string& GetFileName() const { return file_name_; }
  // The path the file is written to.
  const std::string& GetPath() const { return path_; }
  // Appends one document.write line for `text` (its trailing control bytes removed).
  void WriteLine(std::string_view text);
  // The lines written so far.
  const std::string& GetText() const { return text_; }
  // Writes the file. False when it could not be written; later calls give the same result.
  bool Close();

  // "<name>.js" with every path separator, drive colon and control byte of the name turned into
  // "_", so the result is a plain file name.
  static std::string MakeFileName(std::string_view name);
  // "document.write('<text>');\n" for `text` without its trailing bytes below 0x20. The text is
  // not escaped: the editor reads these lines back as they stand.
  static std::string DocumentWriteLine(std::string_view text);

 private:
  std::string file_name_;
  std::string path_;
  std::string text_;
  bool closed_ = false;
  bool written_ = false;
};

// One page or script file being rewritten. Build it on a file, run exactly one of Convert,
// RewriteCallPaths, RewritePageCallPaths or RewriteMediaTags, then destroy it (or Commit first to
// learn whether the swap worked). A rewrite whose input could not be read, or whose ".new" file
// could not be written whole, changes nothing.
class CConvHtml {
 public:
  explicit CConvHtml(const std::string& path, AttributeRule rule = AttributeRule::kQuotedWhole);
  virtual ~CConvHtml();
  CConvHtml(const CConvHtml&) = delete;
  CConvHtml& operator=(const CConvHtml&) = delete;

  // The old version text that selects the old-version rules of Convert (compared whole with
  // "2.0"; an empty text counts as older).
  void SetOldVersion(const std::string& version) { old_version_ = version; }

  // The page conversion. 0, or -1 when the input could not be read or the result not written.
  int Convert();
  // The call-path rewrite of a player frame page such as system.html; `version` is the first
  // three characters of the old version. 0 or -1 as Convert.
  int RewriteCallPaths(const std::string& version);
  // The call-path rewrite of a page or script below the course's common folder. 0 or -1.
  int RewritePageCallPaths();
  // The regeneration of a media script of the older form. 0 or -1.
  int RewriteMediaTags();

  // Puts the ".new" file in place (see RewriteFile::Commit). True when the file now holds the
  // rewritten text. Without a successful operation nothing changes and the result is false.
  bool Commit();
  // True when the input file was read.
  bool IsInputOpen() const { return input_ok_; }
  // The first script file that Convert could not write (its tag stayed in the page); "" if none.
  const std::string& GetFailedScript() const { return failed_script_; }

  // ---- The rewriting on text in memory (LF line ends), used by the operations above ----------

  // Page conversion. A non-empty `screen_folder` says the text is that screen's text.html, whose
  // media and applet tags are moved into script files written there (CConvJs); a tag whose
  // script file can't be written stays in the page, and the first such file's path goes to
  // `failed_script` when it is given.
  static std::string ConvertText(std::string_view text, const std::string& old_version,
                                 const std::string& screen_folder, AttributeRule rule,
                                 std::string* failed_script = nullptr);
  static std::string RewriteCallPathsText(std::string_view text, std::string_view version);
  static std::string RewritePageCallPathsText(std::string_view text);
  static std::string RewriteMediaTagsText(std::string_view text);

  // ---- Attribute reading ------------------------------------------------------------------------

  // The attributes of a tag text: names and values in order (both lists are emptied first).
  static void SplitAttributes(std::string_view tag, AttributeRule rule,
                              std::vector<std::string>& names, std::vector<std::string>& values);
  // The value after the first occurrence of `key` (such as "WIDTH="); "" when the key is absent.
  static std::string GetAttributeValue(std::string_view text, std::string_view key);
  // The first position at or after `pos` whose byte is above 0x20; the text's length when none.
  static std::size_t SkipBlanks(std::string_view text, std::size_t pos);

 private:
  int Finish(const std::string& result);

  RewriteFile file_;
  AttributeRule rule_;
  std::string old_version_;
  std::string screen_folder_;
  std::string input_;
  std::string failed_script_;
  bool input_ok_ = false;
};
