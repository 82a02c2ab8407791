// A screen's learning-control file "frame.scn" as a course object (kind 2): it holds the content
// as records, reads the file on Load and rebuilds it whole on Save, through the file's codec
// (formats/framescn.h), and adds the editing the screen's dialogs do on the records.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "formats/framescn.h"
#include "storage/fileacc.h"

class DScnObjC : public DFileAccC {
 public:
  DScnObjC();
  ~DScnObjC() override;

  int GetKind() const override { return kFileKindControl; }
  // Reads the file named by the full path. True only when it was read whole; a missing, empty,
  // cut-off or damaged file gives false, the previous content staying and GetLoadResult telling
  // why and where. Clears the modified flag on success.
  bool Load() override;
  // Rebuilds the file from the records and writes it through a temporary file, so the old file
  // stays whole on failure. A value the file cannot hold (a message number or count too large for
  // its field, a text too long or holding a zero byte) is refused with a message and nothing is
  // written. A failed write shows "MID_FileAcc_cannotMake". On failure the modified flag stays set;
  // on success it is cleared, and a file larger than the player's limit gets a warning.
  bool Save() override;

  // Resets every field, then reads the file's bytes as far as they go; the result tells whether
  // they were read whole. What was read before a stop stays.
  ScnLoadResult ParseBytes(std::string_view bytes);
  // The file's bytes for the current records; false (out empty) with `problem` set when a value
  // does not fit its field.
  bool BuildBytes(std::string& out, ScnSaveProblem* problem = nullptr) const;
  const ScnLoadResult& GetLoadResult() const { return load_result_; }

  void GetHeadInfo(SCN_HEAD_INFO& out) const { out = content_.head; }
  void SetHeadInfo(const SCN_HEAD_INFO& head);
  void GetFrameInfo(SCN_FRAME_INFO& out) const { out = content_.frame; }
  void SetFrameInfo(const SCN_FRAME_INFO& frame);

  // True when there is an answer column (in the list, or the click-answer column).
  bool HasAnswers() const;
  // Copies of the answer columns into `list` (its old entries deleted) and of the click-answer
  // column (null when there is none).
  void GetAnswers(FDScnAnssC& list, std::unique_ptr<FDScnAnswerC>& click) const;
  // Takes copies of the columns and of the click-answer column (null deletes it); nothing for a
  // null list. The answer count is recomputed; with no column left the attempts become 1, the
  // display time 0 and the decisions are emptied.
  void SetAnswers(const FDScnAnssC* list, const FDScnAnswerC* click);
  void GetControlList(std::vector<DECISION_INFO>& out) const { out = content_.decisions; }
  void SetControlList(const std::vector<DECISION_INFO>& list);

  // ---- Ranges of the answer list (the click-answer column and the answer count stay) -----------

  // FDScnAnssC::MoveGroup; marks the object modified when it moved something.
  void MoveAnswerGroup(int from, int to, const std::vector<int>& group_sizes);
  // Empties `out` and fills it with copies of columns start..start+count-1, both clamped to the
  // list; nothing for a null output.
  void CopyAnswers(int start, int count, FDScnAnssC* out) const;
  // Removes up to `count` columns from `start` when 0 <= start < columns and count >= 0.
  void DeleteAnswers(int start, int count);
  // Inserts copies of the given columns at `position` (at most the end); nothing for a negative
  // position or a null list.
  void InsertAnswers(int position, const FDScnAnssC* list);
  // The texts the learning control refers to: the free text, each decision's condition and
  // comment when not empty, and both texts of every expected answer of the list's columns.
  void ListReferencedNames(StringList& out) const;
  // Replaces every occurrence in those texts; true when anything changed. The expected answers of
  // the columns of answer kind `spared_kind` (0..10; -1: none) are left as they are. False for a
  // missing search text or replacement. Does not mark the object modified.
  bool ReplaceText(const std::string* search, bool case_sensitive, const std::string* replacement,
                   int spared_kind = -1);

 private:
  ScnContent content_;
  ScnLoadResult load_result_;
};
