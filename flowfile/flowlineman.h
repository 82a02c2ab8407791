// The lines of a screen group's flowchart. Line 0 is the main line: start screen first, end screen
// last, and between them the screens, branches, sub screen groups and course jumps in flow order.
// Every other line is one arm of a screen or branch (its owner item): it holds at most the one item
// the arm leads to and ends either by returning to an item of the main line (its return item) or by
// a line end (return to the calling screen group, jump to a screen group, end of the course).
//
// Owned by the flow file object; every change marks that object modified.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "flowfile/flowarena.h"
#include "flowfile/flowitem.h"

class DFlwObjC;

// "No line" where a line id is returned (the -1 of the callers).
constexpr std::uint32_t kNoLine = 0xFFFFFFFF;

// How a line that does not return to the main line ends.
enum LineEndKind : std::uint16_t {
  kLineEndNone = 0,
  kLineEndReturn = 1,  // back to the calling screen group
  kLineEndJump = 2,    // jump to another screen group
  kLineEndFinish = 3,  // end of the course
};

struct LINE_END_INFO {
  std::string target;        // for a jump: the target screen group id ("f" + 7 digits)
  std::int32_t number = 0;   // for a return: the return value (0 none); for a jump: the position
  std::uint16_t kind = kLineEndNone;

  friend bool operator==(const LINE_END_INFO&, const LINE_END_INFO&) = default;
};

struct FLOW_LINE {
  std::uint32_t id = 0;
  std::uint32_t owner = 0;         // the screen or branch whose arm this is; 0 for the main line
  std::int32_t return_item = 0;    // main-line item the arm comes back to; -1 main line; 0 unset
  FlowShortIdList members;         // item ids in flow order
  std::unique_ptr<LINE_END_INFO> line_end;  // absent until first set
};

class DFlowLineManC {
 public:
  // `owner` (may be null) is marked modified on every change.
  explicit DFlowLineManC(DFlwObjC* owner) : owner_(owner) {}
  virtual ~DFlowLineManC() = default;
  DFlowLineManC(const DFlowLineManC&) = delete;
  DFlowLineManC& operator=(const DFlowLineManC&) = delete;

  // A new line of that owner item; returns its id. The first line of an empty manager is 0.
  std::uint32_t CreateLine(std::uint32_t owner_item);
  // ---- For a reader that fills the manager after ClearAndMark, which marked the owner: these mark
  // nothing, and give the line itself to be filled without a look-up per value.
  FLOW_LINE* CreateReadLine(std::uint32_t owner_item) { return MakeLine(owner_item); }
  FLOW_LINE* ReadLineAt(std::size_t index) { return lines_[index].get(); }
  void DeleteLine(std::uint32_t line);

  int GetLineCount() const { return static_cast<int>(lines_.size()); }
  // Room for `count` lines in all, for a reader that knows about how many come.
  void Reserve(std::size_t count);
  // Id of the line at `index`; kNoLine outside.
  std::uint32_t GetLineIdAt(int index) const {
    if (index < 0 || index >= GetLineCount()) return kNoLine;
    return lines_[static_cast<std::size_t>(index)]->id;
  }
  int IndexOfLine(std::uint32_t line) const;
  bool HasLine(std::uint32_t line) const { return FindLine(line) != nullptr; }
  // 0 for a missing line. These and the look-ups below are inline: a read asks them for every line.
  std::uint32_t GetLineOwner(std::uint32_t line) const {
    const FLOW_LINE* l = FindLine(line);
    return l == nullptr ? 0 : l->owner;
  }
  std::int32_t GetLineReturn(std::uint32_t line) const {
    const FLOW_LINE* l = FindLine(line);
    return l == nullptr ? 0 : l->return_item;
  }
  void SetLineReturn(std::uint32_t line, std::int32_t item) {
    FLOW_LINE* l = FindLine(line);
    if (l == nullptr) return;
    l->return_item = item;
    MarkModified();
  }

  int GetMemberCount(std::uint32_t line) const;
  // Inserts `item` before `before` (0: appends); a `before` that is not on the line changes
  // nothing. Missing line: nothing.
  void InsertMember(std::uint32_t line, std::uint32_t item, std::uint32_t before = 0);
  void RemoveMember(std::uint32_t line, std::uint32_t item);
  void RemoveMemberAt(std::uint32_t line, int position);
  // The member at (position of `from`, or 0 when `from` is 0) + offset; 0 when the line is
  // missing, `from` is not on it or the position falls outside.
  std::uint32_t GetMemberAt(std::uint32_t line, std::uint32_t from, int offset) const;
  void GetMembers(std::uint32_t line, FlowIdList& out) const;
  const FlowShortIdList* Members(std::uint32_t line) const {
    const FLOW_LINE* l = FindLine(line);
    return l == nullptr ? nullptr : &l->members;
  }
  // 0 when either index is outside.
  std::uint32_t GetMemberByPosition(int line_index, int position) const;
  int IndexOfMember(std::uint32_t line, std::uint32_t item) const;
  // The first line, in array order, that lists the item; kNoLine when none.
  std::uint32_t FindLineOfItem(std::uint32_t item) const;
  // Empties `out`; when both items lie on one line, adds the members strictly between them and
  // returns 1, else 0.
  int GetItemsBetween(std::uint32_t a, std::uint32_t b, FlowIdList& out) const;
  // 0 only for an arm whose owner and return item lie on one line with the owner not before the
  // return item (an arm that loops back); 1 otherwise.
  int IsForwardLine(std::uint32_t line) const;

  // ---- Layout scratch of the flow box manager ----------------------------------------------------
  void ClearMarkedLines() { marked_.clear(); }
  void MarkLine(std::uint32_t line);
  bool IsLineMarked(std::uint32_t line) const;
  void ClearSecondMarks() { marked_second_.clear(); }
  void MarkLineSecond(std::uint32_t line);
  bool IsLineMarkedSecond(std::uint32_t line) const;
  void ResetLineValues() { values_.assign(lines_.size(), 0); }
  // The whole scratch at once, for a layout that worked it out in its own indexed tables: the
  // marked sets in marking order (each line once) and one value per line in array order.
  void SetMarkedLines(FlowIdList marked) { marked_ = std::move(marked); }
  void SetSecondMarks(FlowIdList marked) { marked_second_ = std::move(marked); }
  void SetLineValues(std::vector<std::int32_t> values) { values_ = std::move(values); }
  // Only when the line's index is below the value count; returns the index (-1 otherwise).
  int SetLineValue(std::uint32_t line, std::int32_t value);
  std::int32_t GetLineValue(std::uint32_t line) const;

  // ---- Line ends ---------------------------------------------------------------------------------
  // Creates the line end on first use (empty target, number 0, kind 0), then sets each value given
  // (target not null, number not -1, kind not 0xFFFF). 0 for a missing line, else 1.
  int SetLineEnd(std::uint32_t line, const std::string* target, std::int32_t number = -1,
                 std::uint16_t kind = 0xFFFF);
  // Each output may be null; without a line end: "", 0, 0. False for a missing line.
  bool GetLineEnd(std::uint32_t line, std::string* target, std::int32_t* number, std::uint16_t* kind) const;

  // Frees all lines and scratch; the next line id is 0 again. ClearAndMark also marks modified.
  void Clear();
  void ClearAndMark();

  const FLOW_LINE* FindLine(std::uint32_t line) const { return by_id_.Find(line); }

 private:
  FLOW_LINE* FindLine(std::uint32_t line) { return by_id_.Find(line); }
  // The next id, when it is free (ids handed out in order, as a read does), without a search.
  std::uint32_t AllocateLineId() {
    const std::uint32_t id = next_line_id_;
    if (id < kFlowIdMask && by_id_.Find(id + 1) == nullptr) {
      next_line_id_ = id + 1;
      return id;
    }
    return AllocateLineIdSearching();
  }
  std::uint32_t AllocateLineIdSearching();
  FLOW_LINE* MakeLine(std::uint32_t owner_item);
  void MarkModified();
  void RecountTail();

  DFlwObjC* owner_;
  std::uint32_t next_line_id_ = 0;
  // The lines live in the arena (declared first, so that it outlives them) until Clear.
  FlowArena arena_;
  std::vector<FlowArenaPtr<FLOW_LINE>> lines_;
  FlowIdList marked_;
  std::vector<std::int32_t> values_;
  FlowIdList marked_second_;

  // Indexes that keep reading a large file linear: lines by id, the number of lines per owner, and
  // how many lines at the end of the array share the last line's owner.
  FlowIdIndex<FLOW_LINE*> by_id_;
  FlowIdIndex<int> owner_counts_;
  int tail_run_ = 0;
};
