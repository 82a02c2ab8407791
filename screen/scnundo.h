// DScnUndoRedoC: the undo history of one screen. An editing operation opens a step with an
// aspect, takes a byte snapshot of each frame it will touch (the frames write and read their own
// snapshots, SaveState and RestoreState), changes the frames, takes the after-snapshots and
// commits. Undo hands each frame its before-snapshot back, redo its after-snapshot; inserted and
// deleted frames are removed and re-created through the screen view.
//
// Snapshots name layouts by index into the history's layout list, and the list holds layout
// handles, never pointers: a deleted layout is never reached, and a layout made later never takes
// over its steps. A step that re-creates a frame puts the new layout's handle in the old one's
// place, so later steps reach the re-created frame.
//
// ScnEditStepC is the one form in which the kinds' layouts record an edit of their frame: opened
// before the dialog or command, then dropped or committed.
//
// Steps removed while an undo or redo is replaying (a re-created message frame empties the
// history) are removed when the replay ends, so the replay never reads a freed step.
#pragma once

#include <memory>
#include <vector>

#include "core/bytearray.h"
#include "screen/scnlayout.h"

class VScreenC;
class DScnUndoRedoC;

struct SCN_UNDO_SNAPSHOT {
  int layout = -1;  // index into the history's layout list
  ByteArrayC bytes;
};

struct SCN_UNDO_STEP {
  int aspect = 0;
  std::vector<SCN_UNDO_SNAPSHOT> before;
  std::vector<SCN_UNDO_SNAPSHOT> after;
};

// One edit of a frame as one undo step. Made with a layout, it opens a step of the aspect with the
// layout's before-snapshot; Commit takes the after-snapshot and commits (a step whose bytes did not
// change is dropped there), Drop throws the step away. The step stays open until one of them is
// called; after that, and without a history (no screen, or a locked one), both do nothing.
class ScnEditStepC {
 public:
  ScnEditStepC() = default;
  ScnEditStepC(DScnLayoutC* layout, int aspect);
  void Commit();
  void Drop();
  // Commit when `keep`, else Drop.
  void Close(bool keep) { keep ? Commit() : Drop(); }

 private:
  DScnUndoRedoC* undo_ = nullptr;
  DScnLayoutC* layout_ = nullptr;
};

class DScnUndoRedoC {
 public:
  DScnUndoRedoC() = default;
  virtual ~DScnUndoRedoC() = default;
  DScnUndoRedoC(const DScnUndoRedoC&) = delete;
  DScnUndoRedoC& operator=(const DScnUndoRedoC&) = delete;

  // Opens a step unless locked or a step is pending.
  void BeginStep(int aspect);
  // Adds a snapshot of the layout (null: the last layout used, also when it was deleted since) to
  // the pending step's before- or after-list; with `take` the frame writes its bytes for the step's
  // aspect. Nothing when locked, without a pending step, or without a layout when none was used
  // before. A deleted frame's after-snapshot carries no bytes: add it before the frame is deleted,
  // or with null right after its before-snapshot.
  void AddSnapshot(DScnLayoutC* layout, bool before, bool take);
  // The same with the caller's bytes.
  void AddSnapshotBytes(DScnLayoutC* layout, bool before, const ByteArrayC& bytes);
  // Commits the pending step: dropped without `keep`, and unless `force` when its before and after
  // bytes are equal; otherwise the redo tail is cut and the step appended. Returns the lock.
  int CommitStep(bool keep, bool force);
  // -1 without a view or without a current step, else 0.
  int Undo(VScreenC* view);
  int Redo(VScreenC* view);
  // One step back; never below -1 (no step to undo).
  void StepBack();
  void StepForward();
  bool CanUndo() const;
  bool CanRedo() const;
  // Removes `count` steps from `start` (negative or too many: to the end), renumbers the layouts
  // and, with `clamp`, keeps the current step inside the history. During a replay the removal
  // waits until the replay ends.
  void RemoveSteps(int start, int count, bool clamp);
  // Keeps in the layout list only the layouts the steps still name, in order of first use.
  void RenumberLayouts();
  void SetLock(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }
  // The live layout at an index; null outside the list or when that layout was deleted.
  DScnLayoutC* LayoutAt(int index) const;

  int GetStepCount() const { return static_cast<int>(steps_.size()); }
  int GetCurrent() const { return current_; }
  const SCN_UNDO_STEP* GetStep(int index) const;
  bool HasPendingStep() const { return pending_ != nullptr; }
  int GetLayoutCount() const { return static_cast<int>(layouts_.size()); }

 private:
  struct Removal {
    int start;
    int count;
    bool clamp;
  };
  void AddSnapshotTo(DScnLayoutC::Handle handle, bool before, ByteArrayC bytes);
  int IndexOfHandle(DScnLayoutC::Handle handle);
  void RemoveStepsNow(int start, int count, bool clamp);
  // Replays the step at `current_`: the before-snapshots (undo) or the after-snapshots (redo).
  void Replay(VScreenC* view, bool undo);

  std::vector<std::unique_ptr<SCN_UNDO_STEP>> steps_;
  std::vector<DScnLayoutC::Handle> layouts_;
  std::unique_ptr<SCN_UNDO_STEP> pending_;
  DScnLayoutC::Handle last_layout_ = 0;
  bool locked_ = false;
  int current_ = -1;
  bool replaying_ = false;
  std::vector<Removal> waiting_removals_;
};
