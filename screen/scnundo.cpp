/*
 * Records edits as steps of before- and after-bytes and plays them back into the frames. A step
 * grows in `pending_` through BeginStep and the snapshot calls, and CommitStep moves it into
 * `steps_` right behind `current_`, the last step in effect. Undo and Redo both replay the step at
 * `current_` without moving it: a caller calls StepBack after Undo, but StepForward before Redo.
 * While the history is locked, no step is opened, filled or committed.
 */
#include "screen/scnundo.h"

#include <algorithm>

#include "screen/scnframe.h"
#include "screen/scnview.h"

// `undo_` stays null when there is no layout, frame or history, which turns Commit and Drop into
// no-ops. If a step is already pending, BeginStep keeps it and the snapshot joins that step.
ScnEditStepC::ScnEditStepC(DScnLayoutC* layout, int aspect) : layout_(layout) {
  DScnFrameC* frame = layout != nullptr ? layout->GetFrame() : nullptr;
  undo_ = frame != nullptr ? frame->GetUndoRedo() : nullptr;
  if (undo_ == nullptr) return;
  undo_->BeginStep(aspect);
  undo_->AddSnapshot(layout_, true, true);
}

void ScnEditStepC::Commit() {
  if (undo_ == nullptr) return;
  // The after-bytes must be in the step before CommitStep compares the two lists.
  undo_->AddSnapshot(layout_, false, true);
  undo_->CommitStep(true, false);
  undo_ = nullptr;
}

void ScnEditStepC::Drop() {
  if (undo_ == nullptr) return;
  undo_->CommitStep(false, false);
  undo_ = nullptr;
}

void DScnUndoRedoC::BeginStep(int aspect) {
  if (locked_ || pending_) return;
  pending_ = std::make_unique<SCN_UNDO_STEP>();
  pending_->aspect = aspect;
}

void DScnUndoRedoC::AddSnapshot(DScnLayoutC* layout, bool before, bool take) {
  if (locked_ || !pending_) return;
  // A handle remains usable as a name after its layout is gone: FromHandle then gives null, the
  // bytes stay empty, and the snapshot is still added.
  const DScnLayoutC::Handle handle = layout != nullptr ? layout->GetHandle() : last_layout_;
  if (handle == 0) return;  // no layout given and none used before: refused
  ByteArrayC bytes;
  if (take) {
    const DScnLayoutC* live = layout != nullptr ? layout : DScnLayoutC::FromHandle(handle);
    if (live != nullptr && live->GetFrame() != nullptr) live->GetFrame()->SaveState(pending_->aspect, bytes);
  }
  AddSnapshotTo(handle, before, std::move(bytes));
}

void DScnUndoRedoC::AddSnapshotBytes(DScnLayoutC* layout, bool before, const ByteArrayC& bytes) {
  if (locked_ || !pending_) return;
  const DScnLayoutC::Handle handle = layout != nullptr ? layout->GetHandle() : last_layout_;
  if (handle == 0) return;
  AddSnapshotTo(handle, before, bytes);
}

void DScnUndoRedoC::AddSnapshotTo(DScnLayoutC::Handle handle, bool before, ByteArrayC bytes) {
  SCN_UNDO_SNAPSHOT snapshot;
  snapshot.layout = IndexOfHandle(handle);
  snapshot.bytes = std::move(bytes);
  last_layout_ = handle;
  (before ? pending_->before : pending_->after).push_back(std::move(snapshot));
}

int DScnUndoRedoC::CommitStep(bool keep, bool force) {
  if (locked_) return 1;
  if (!pending_) return 0;
  if (!keep) {
    pending_.reset();
    return 0;
  }
  // Only the bytes are compared, pair by pair in list order, so a step without snapshots is
  // dropped as unchanged too.
  if (!force && pending_->before.size() == pending_->after.size() &&
      std::equal(pending_->before.begin(), pending_->before.end(), pending_->after.begin(),
                 [](const SCN_UNDO_SNAPSHOT& a, const SCN_UNDO_SNAPSHOT& b) { return a.bytes == b.bytes; })) {
    pending_.reset();  // the operation changed nothing
    return 0;
  }
  // With 5 steps and `current_` 2, this makes it 3, steps 3 and 4 go, and the new step lands at
  // index 3. Clamping is off because `current_` points one past the end until the append. The step
  // is moved in only afterwards, so the renumbering still finds it in `pending_`.
  ++current_;
  RemoveStepsNow(current_, -1, false);
  steps_.push_back(std::move(pending_));
  return 0;
}

void DScnUndoRedoC::Replay(VScreenC* view, bool undo) {
  // The step stays alive for the whole replay: removals asked for meanwhile wait (see below).
  replaying_ = true;
  // Undo and Redo have checked that `current_` names a step; nothing checks it here.
  SCN_UNDO_STEP& step = *steps_[static_cast<std::size_t>(current_)];
  const std::vector<SCN_UNDO_SNAPSHOT>& snapshots = undo ? step.before : step.after;
  // Undoing an insertion and redoing a deletion both remove the frame; the two opposite cases
  // build it again from its bytes. Every other aspect restores the bytes into the living frame.
  const int remove_aspect = undo ? kUndoInserted : kUndoDeleted;
  const int recreate_aspect = undo ? kUndoDeleted : kUndoInserted;
  for (const SCN_UNDO_SNAPSHOT& snapshot : snapshots) {
    if (step.aspect == remove_aspect) {
      if (DScnLayoutC* layout = LayoutAt(snapshot.layout)) view->RemoveLayout(layout);
    } else if (step.aspect == recreate_aspect) {
      DScnLayoutC* made = view->RecreateLayoutFromBytes(snapshot.bytes);
      if (made != nullptr && snapshot.layout >= 0 && snapshot.layout < GetLayoutCount()) {
        layouts_[static_cast<std::size_t>(snapshot.layout)] = made->GetHandle();
      }
    } else if (DScnLayoutC* layout = LayoutAt(snapshot.layout)) {
      if (layout->GetFrame() != nullptr) layout->GetFrame()->RestoreState(view, step.aspect, snapshot.bytes);
    }
  }
  // Must be cleared before the waiting removals run, or RenumberLayouts would return at once. They
  // run in the order asked, each start counting in the history the previous one left.
  replaying_ = false;
  std::vector<Removal> waiting;
  waiting.swap(waiting_removals_);
  for (const Removal& removal : waiting) RemoveStepsNow(removal.start, removal.count, removal.clamp);
}

int DScnUndoRedoC::Undo(VScreenC* view) {
  if (view == nullptr || current_ < 0 || current_ >= GetStepCount() || replaying_) return -1;
  Replay(view, true);
  return 0;
}

int DScnUndoRedoC::Redo(VScreenC* view) {
  if (view == nullptr || current_ < 0 || current_ >= GetStepCount() || replaying_) return -1;
  Replay(view, false);
  return 0;
}

void DScnUndoRedoC::StepBack() {
  // An undo whose replay emptied the history already left nothing to step back to.
  if (current_ >= 0) --current_;
}

void DScnUndoRedoC::StepForward() {
  if (current_ + 1 <= GetStepCount() - 1) ++current_;
}

bool DScnUndoRedoC::CanUndo() const { return !steps_.empty() && current_ >= 0; }

// With an empty history `current_` is -1 and the last index is -1 too, so this is false.
bool DScnUndoRedoC::CanRedo() const { return current_ < GetStepCount() - 1; }

void DScnUndoRedoC::RemoveSteps(int start, int count, bool clamp) {
  if (replaying_) {
    waiting_removals_.push_back({start, count, clamp});
    return;
  }
  RemoveStepsNow(start, count, clamp);
}

void DScnUndoRedoC::RemoveStepsNow(int start, int count, bool clamp) {
  const int total = GetStepCount();
  if (start < 0 || start >= total) return;
  // A count of -1 from step 3 of 5 removes 2 steps. Comparing with `total - start` avoids a sum
  // that could overflow.
  if (count < 0 || count > total - start) count = total - start;
  steps_.erase(steps_.begin() + start, steps_.begin() + start + count);
  RenumberLayouts();
  if (clamp && current_ >= GetStepCount()) current_ = GetStepCount() - 1;
}

void DScnUndoRedoC::RenumberLayouts() {
  if (replaying_) return;  // the replay reads the indexes; the removal after it renumbers
  // The old list is copied because the indexes are read from it while the new one grows. If the
  // list is A, B, C and the steps name C, then A, it becomes C, A: index 2 turns into 0 and 0 into
  // 1.
  const std::vector<DScnLayoutC::Handle> old = layouts_;
  layouts_.clear();
  auto renumber = [&](std::vector<SCN_UNDO_SNAPSHOT>& snapshots) {
    for (SCN_UNDO_SNAPSHOT& snapshot : snapshots) {
      if (snapshot.layout < 0 || snapshot.layout >= static_cast<int>(old.size())) {
        // An index outside the list becomes -1, for which LayoutAt gives null, so a replay passes
        // over that snapshot.
        snapshot.layout = -1;
        continue;
      }
      const DScnLayoutC::Handle handle = old[static_cast<std::size_t>(snapshot.layout)];
      auto at = std::find(layouts_.begin(), layouts_.end(), handle);
      if (at == layouts_.end()) at = layouts_.insert(layouts_.end(), handle);
      snapshot.layout = static_cast<int>(at - layouts_.begin());
    }
  };
  for (auto& step : steps_) {
    renumber(step->before);
    renumber(step->after);
  }
  // The open step names layouts by the same list, so its indexes have to move along.
  if (pending_) {
    renumber(pending_->before);
    renumber(pending_->after);
  }
}

int DScnUndoRedoC::IndexOfHandle(DScnLayoutC::Handle handle) {
  const auto at = std::find(layouts_.begin(), layouts_.end(), handle);
  if (at != layouts_.end()) return static_cast<int>(at - layouts_.begin());
  layouts_.push_back(handle);
  return GetLayoutCount() - 1;
}

DScnLayoutC* DScnUndoRedoC::LayoutAt(int index) const {
  if (index < 0 || index >= GetLayoutCount()) return nullptr;
  return DScnLayoutC::FromHandle(layouts_[static_cast<std::size_t>(index)]);
}

// The history keeps ownership; the pointer holds until that step is removed.
const SCN_UNDO_STEP* DScnUndoRedoC::GetStep(int index) const {
  if (index < 0 || index >= GetStepCount()) return nullptr;
  return steps_[static_cast<std::size_t>(index)].get();
}
