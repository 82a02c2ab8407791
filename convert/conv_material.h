// Veltrin's conversion of a course made by an older version, in place.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "convert/conv_files.h"
#include "convert/convert_progress.h"

class MaterialWrites;
namespace platform::fs {
struct FileId;
}  // namespace platform::fs

// What a conversion made of one material.
enum class ConvOutcome {
  kConverted,         // converted now
  kAlreadyConverted,  // its version begins "2.3": nothing changed
  kAlreadyCurrent,    // version "2.4", which the editor writes itself: nothing changed
  kNewer,             // made by a newer version: refused, nothing changed
  kFailed,            // a file could not be read, rewritten or copied; course.cap stays old
};

// The result of CConvMaterial::ConvertMaterial beyond its bool.
struct ConvMaterialResult {
  ConvOutcome outcome = ConvOutcome::kFailed;
  std::string message_id;  // kFailed: the message of the first failure
  std::string file;        // kFailed: the file or folder it names (internal path)
  std::string version;     // the old "VER=" value without its line end ("" without one)
};

// Converts one course folder: the course header, the pages and scripts of the course by its old
// version, and the current player files copied in. Build it on the stack, call one operation,
// destroy it. The first file failure is shown as a message naming the file (unless
// SetShowFailures(false)) and ends ConvertMaterial with a failure. course.cap is put in place
// last, only when everything else succeeded; after a failure every file the conversion replaced
// (pages, player files, script files) is put back as it was and every file it made is removed,
// so a course whose conversion failed is as it was and is converted whole the next time. Nothing
// is written outside the course folder: a write through a linked folder that leads out of it is
// refused, and a link at a name the conversion writes is replaced, not written through.
class CConvMaterial {
 public:
  // `progress` (not owned) may be null. The player files come from `program_folder`, or through
  // the program-folder look-up (the per-user overlay first, then the installation) when it is
  // empty.
  explicit CConvMaterial(ConvertProgress* progress = nullptr, std::string program_folder = {});
  virtual ~CConvMaterial();
  CConvMaterial(const CConvMaterial&) = delete;
  CConvMaterial& operator=(const CConvMaterial&) = delete;

  // Converts the course whose course.cap is at `course_cap_path`. False when the path does not
  // name an existing "course.cap" (any letter case), when the course was made by a newer version,
  // or when a file of the course could not be read, rewritten or copied, is read-only (pages and
  // course.cap alike) or lies in a folder that leads out of the course (a message names the
  // first one). True when the course is now converted, also when it was already or is current.
  // GetResult tells which.
  bool ConvertMaterial(const std::string& course_cap_path);
  // What the last ConvertMaterial made of its course.
  const ConvMaterialResult& GetResult() const { return result_; }
  // Whether a failure is shown as a message box (the default) or only returned in GetResult.
  void SetShowFailures(bool show) { show_failures_ = show; }
  // With failures not shown, a conversion whose files are all written may leave putting them in
  // place to FinishPending instead of doing it before ConvertMaterial returns (only where the file
  // operations in use allow that on another thread): ConvertMaterial then returns true with the
  // outcome kConverted and HasPendingFinish true, and the course is converted only once
  // FinishPending succeeded.
  void SetDeferFinish(bool defer) { defer_finish_ = defer; }
  bool HasPendingFinish() const { return pending_writes_ != nullptr; }
  // Puts the files of a deferred conversion in place, durably; may run on another thread, while
  // other courses are converted. False when they could not be: the course is then as it was and
  // GetResult says failed, naming the file. True when nothing was pending.
  bool FinishPending();

  // The outcome a course's old "VER=" value (line end removed) asks for: kAlreadyConverted for a
  // value beginning "2.3", kAlreadyCurrent for "2.4" and kNewer for any other value above "2.3"
  // (compared as text without regard to case), else kConverted.
  static ConvOutcome ClassifyVersion(const std::string& version);

  // Puts `code` (16 characters) in place of the content code of the screen's frame.scn. 0, or -1
  // when the file is not a learning-control file or could not be rewritten.
  int RewriteScnCode(const std::string& screen_folder, const std::string& code);

  // Rewrites the call paths of every ".htm", ".html" and ".js" file at any depth below the
  // folder. Returns the number of files rewritten (0 when they could not be put in place).
  int ConvertHtmlTree(const std::string& folder);
  // Fills `list` with the full paths of the sub-folders whose name matches `pattern` ("*" and
  // "?", letter case aside) in listing order; returns their number.
  int ListSubfolders(const std::string& folder, const std::string& pattern,
                     std::vector<std::string>& list);

 private:
  enum class Job { kPageCallPaths, kMediaTags, kScreenPage, kFramePage, kCopy, kFrameset };

  bool ListMaterialFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries);
  void CollectHtmlTree(const std::string& folder, std::vector<std::string>& files);
  void CollectMediaTree(const std::string& folder, std::vector<std::string>& files);
  // Adds the wanted files of `folder` and, at any depth, of its wanted sub-folders, in listing
  // order; linked folders are walked as their own, each folder once (`seen` holds those taken).
  void CollectTree(const std::string& folder, bool (*wanted_file)(std::string_view name),
                   bool (*wanted_folder)(std::string_view name), std::set<platform::fs::FileId>& seen,
                   std::vector<std::string>& files);
  // Moves into `list` the sub-folders among `entries` (listed from `folder`) whose name matches
  // `pattern`: those under their own names first, then the linked ones, leaving out any whose
  // folder is in `seen` already, and adds the ones taken to `seen`.
  void PickSubfolders(const std::string& folder, const std::vector<ConvFolderEntry>& entries,
                      const std::string& pattern, std::set<platform::fs::FileId>& seen,
                      std::vector<std::string>& list);
  bool RewritePage(const std::string& path, Job job, const std::string& argument);
  bool Fail();
  bool CopyPlayerFile(const std::string& source_name, const std::string& target_name,
                      const std::string& course_folder);
  void NoteFailure(const char* message_id, const std::string& path);
  void ShowFailure();
  void Step(const std::string& file);

  ConvertProgress* progress_;
  std::string program_folder_;
  bool show_failures_ = true;
  bool defer_finish_ = false;
  std::unique_ptr<MaterialWrites> pending_writes_;
  // The writes of the conversion under way on the converting thread, null between conversions.
  MaterialWrites* writes_in_use_ = nullptr;
  // The first failure: its message id ("" while there is none) and the file it names.
  std::string failure_id_;
  std::string failure_path_;
  ConvMaterialResult result_;
};
