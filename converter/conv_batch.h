// Tralmet's batch driver: finds the materials at or below a folder, converts each one in place
// through the shared material conversion (convert/conv_material.h) and reports what it does to a
// sink. Plain C++: the converter window implements the sink, tests record it.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <future>
#include <memory>
#include <string>
#include <vector>

class CConvMaterial;
class ConvertProgress;

namespace platform::fs {
class FileRemover;
}

// What the driver reports while it runs. Texts are CP932; paths are shown in the user's form.
// Every call comes from the thread that runs the driver.
class ConvBatchSink {
 public:
  virtual ~ConvBatchSink() = default;
  // A material found below the start folder is started: the name of its folder.
  virtual void MaterialStarted(const std::string& name) {}
  // The page or file now being rewritten or copied ("" clears the line).
  virtual void FileInHand(const std::string& file) {}
  // One more material is being converted: the progress advances by one step.
  virtual void ProgressStep() {}
  // Materials still to come and the text that says so.
  virtual void Remaining(int remaining, const std::string& text) {}
  // A result line for the top of the result list.
  virtual void ResultAtTop(const std::string& line) {}
  // A result line for its sorted place in the result list.
  virtual void ResultSorted(const std::string& line) {}
  // Whether the user asked to stop. Asked after each material and each walked folder, never
  // inside a material, so the run always leaves whole materials.
  virtual bool AbortRequested() { return false; }
};

// Which of the files in hand a window shows: a repaint for every file would cost a run of small
// files more than its work, so a file is shown only when `interval` has passed since the last one
// shown. The clearing of the line ("") is always shown.
class FileInHandThrottle {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FileInHandThrottle(Clock::duration interval) : interval_(interval) {}
  // True when `file`, in hand at `now`, is to be shown.
  bool Show(const std::string& file, Clock::time_point now);

 private:
  Clock::duration interval_;
  bool shown_any_ = false;
  Clock::time_point last_shown_{};
};

// The driver of one run. Build it, set the remaining count to CountMaterials' result, call
// ConvertAll, destroy it.
class CConvBatch {
 public:
  // The player files come from `program_folder` (internal path), or through the program-folder
  // look-up (the per-user overlay first, then the installation) when it is empty.
  explicit CConvBatch(std::string program_folder = {});
  virtual ~CConvBatch();
  CConvBatch(const CConvBatch&) = delete;
  CConvBatch& operator=(const CConvBatch&) = delete;

  // The number of materials at or below `folder` (internal path).
  int CountMaterials(const std::string& folder);
  // Converts every material at or below `folder`; returns the number converted now. Stops after
  // the material in hand when the sink asks to. A folder of the walk that could not be listed
  // (unreadable, or too deep for the system's paths), or whose listing left out names it can't
  // reach (no CP932 form, or a path too long), may hide materials: each is counted and reported
  // as a failed line naming it.
  int ConvertAll(const std::string& folder, ConvBatchSink& sink);
  // Converts one material given its course.cap; 0 when it was converted now, -1 when it was
  // converted already or current, refused as newer, or failed.
  // A material's result line comes only once its files are on the disk. Where the file system's
  // own operations are in use, a converted material's files are put in place on a thread of their
  // own while the next materials are converted (many at once, so that their waits for the disk
  // overlap), and its line follows when they are in: lines still come in the order the materials
  // were converted, and all before ConvertAll returns.
  // The files a conversion replaced are removed on threads of the run's own while it goes on,
  // and are all gone when ConvertAll or ConvertMaterial returns; a folder of replaced files that
  // a run which died left in a material is emptied and removed when the walk reaches it.
  int ConvertMaterial(const std::string& course_cap_path, ConvBatchSink& sink);

  void SetRemaining(int remaining) { remaining_ = remaining; }
  int GetRemaining() const { return remaining_; }
  // True once a material was refused or failed, or a folder could not be walked, in this run.
  bool AnyFailed() const { return any_failed_; }
  // The folders of this run that could not be walked whole.
  int UnreadFolders() const { return unread_folders_; }

 private:
  // What a folder holds for the walk: its course.cap entry, whether it holds "notlink", and its
  // subfolders to look at, in name order.
  struct FolderFacts {
    bool listed = false;
    bool names_left_out = false;  // listed, but names it can't reach are missing
    std::string course_cap;  // the name of its course.cap entry, "" without one
    bool not_linked = false;
    std::vector<std::string> subfolders;
  };
  static FolderFacts Look(const std::string& folder);
  void Walk(const std::string& folder, const FolderFacts& facts, ConvBatchSink& sink);
  // Counts and reports a folder that could not be walked whole.
  void ReportUnread(const std::string& folder, ConvBatchSink& sink);

  // Installs the run's remover while it lives (unless it is installed already), and waits for it
  // at the end.
  class RemoverInUse;
  // Hands the files of a folder of replaced files left in the material `folder` to the remover.
  void RemoveLeftOverReplacedFiles(const std::string& folder);
  void ConvertOne(const std::string& course_cap_path, ConvBatchSink& sink);
  // Reports a material whose conversion is over (its files in place or not).
  void Report(const CConvMaterial& material, const std::string& name, ConvBatchSink& sink);
  // Reports the materials not reported yet, in the order they were converted: those whose files
  // are in already, and then, waiting for them, as many more as leaves at most `left` unreported.
  void ReportPending(ConvBatchSink& sink, std::size_t left = 0);

  // A converted material not reported yet: its files are being put in place (`put` is valid), or
  // it is over but a material before it is not.
  struct Pending {
    std::unique_ptr<ConvertProgress> progress;
    std::unique_ptr<CConvMaterial> material;
    std::string name;
    std::future<bool> put;
  };
  // In the order the materials were converted.
  std::deque<std::unique_ptr<Pending>> pending_;
  int converted_ = 0;  // materials converted now, in this run

  std::unique_ptr<platform::fs::FileRemover> remover_;
  std::string program_folder_;
  int remaining_ = 0;
  bool any_failed_ = false;
  int unread_folders_ = 0;
};
