// Veltrin's conversion of a course made by an older version, in place.
#pragma once

#include <string>
#include <vector>

#include "convert/convert_progress.h"

// Converts one course folder: the course header, the pages and scripts of the course by its old
// version, and the current player files copied in. Build it on the stack, call one operation,
// destroy it. File failures are collected; the first is shown as a message naming the file and
// makes ConvertMaterial fail, after everything else that could be converted has been.
class CConvMaterial {
 public:
  // `progress` (not owned) may be null. The player files come from `program_folder`, or from the
  // running program's folder when it is empty.
  explicit CConvMaterial(ConvertProgress* progress = nullptr, std::string program_folder = {});
  virtual ~CConvMaterial() = default;
  CConvMaterial(const CConvMaterial&) = delete;
  CConvMaterial& operator=(const CConvMaterial&) = delete;

  // Converts the course whose course.cap is at `course_cap_path`. False when the path does not
  // name an existing "course.cap" (any letter case), or when a file of the course could not be
  // read, rewritten or copied (a message names the first one). True when the course is now
  // converted, also when it was already.
  bool ConvertMaterial(const std::string& course_cap_path);

  // Puts `code` (16 characters) in place of the content code of the screen's frame.scn. 0, or -1
  // when the file is not a learning-control file or could not be rewritten.
  int RewriteScnCode(const std::string& screen_folder, const std::string& code);

  // Rewrites the call paths of every ".htm", ".html" and ".js" file at any depth below the
  // folder. Returns the number of files rewritten.
  int ConvertHtmlTree(const std::string& folder);
  // Rewrites the media scripts (".js") of the folder and, at any depth, of its sub-folders whose
  // name begins with a lower-case "d". Returns the number of files rewritten.
  int ConvertMediaTree(const std::string& folder);
  // Fills `list` with the full paths of the sub-folders whose name matches `pattern` ("*" and
  // "?", letter case aside) in listing order; returns their number.
  int ListSubfolders(const std::string& folder, const std::string& pattern,
                     std::vector<std::string>& list);

 private:
  enum class Job { kPageCallPaths, kMediaTags, kScreenPage, kFramePage, kCopy, kFrameset };

  void CollectHtmlTree(const std::string& folder, std::vector<std::string>& files);
  void CollectMediaTree(const std::string& folder, std::vector<std::string>& files);
  bool RewritePage(const std::string& path, Job job, const std::string& argument);
  bool CopyPlayerFile(const std::string& source_name, const std::string& target_name,
                      const std::string& course_folder);
  void NoteFailure(const char* message_id, const std::string& path);
  void ShowFailure();
  void Step(const std::string& file);

  ConvertProgress* progress_;
  std::string program_folder_;
  // The first failure: its message id ("" while there is none) and the file it names.
  std::string failure_id_;
  std::string failure_path_;
};
