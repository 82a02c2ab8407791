// The flow items of a screen group's flowchart: start and end screens, screens, branches, sub
// screen groups and course jumps, and the branch conditions (arms) that screens and branches
// carry. Items are created and owned by DFlowDataManC (flow/flowdataman.h); the flow file writes
// and rebuilds them.
//
// Texts are CP932. Every text that ends up in a row of the flow file goes through RowSafeText on
// the way in, so a title or an expression can never split or end a row of that file.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flowfile/flowarena.h"
#include "flowfile/flowtext.h"
#include "formats/flowrows.h"

// Kind codes shared by the whole flowchart (GetKind).
enum FlowItemKind : int {
  kFlowStart = 0,
  kFlowEnd = 1,
  kFlowScreen = 2,
  kFlowBranch = 3,
  kFlowBranchable = 4,  // a branch-capable item that is not a branch; never made by the factory
  kFlowSubFlow = 5,
  kFlowCourse = 6,
  kFlowNone = 7,
};

// Item ids and line ids are 24-bit.
constexpr std::uint32_t kFlowIdMask = 0xFFFFFF;

// Old line id -> new line id, as pairs.
using LineIdMap = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
using FlowIdList = std::vector<std::uint32_t>;

// The new id of the first pair whose old id is `from`; false, `to` untouched, when none.
bool MapId(const LineIdMap& map, std::uint32_t from, std::uint32_t& to);

// A short list of ids kept inside its owner: an item has its few returning lines (none, one or two
// as a rule) and an arm's line its one item without a heap allocation of its own, which a read of
// thousands of items and arms would pay for each. Beyond kInline ids the list moves to a heap array
// that it owns; a copy always owns its ids, so nothing it holds ever points into the memory of
// another object. Compares equal to a FlowIdList of the same ids in the same order.
class FlowShortIdList {
 public:
  using value_type = std::uint32_t;
  using const_iterator = const std::uint32_t*;
  using iterator = const_iterator;
  static constexpr std::uint32_t kInline = 4;

  // User-provided, so that a const list may be default-initialised under every compiler we build with
  // (clang 14 does not count the union's member initialiser); constexpr, so that a static one is
  // still made when the program loads.
  constexpr FlowShortIdList() {}
  FlowShortIdList(const FlowShortIdList& other) { Assign(other.begin(), other.size()); }
  FlowShortIdList& operator=(const FlowShortIdList& other) {
    if (this != &other) Assign(other.begin(), other.size());
    return *this;
  }
  ~FlowShortIdList() {
    if (OnHeap()) delete[] heap_;
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const std::uint32_t* data() const { return OnHeap() ? heap_ : inline_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  std::uint32_t operator[](std::size_t i) const { return data()[i]; }
  std::uint32_t front() const { return data()[0]; }
  std::uint32_t back() const { return data()[size_ - 1]; }

  void push_back(std::uint32_t id) {
    if (size_ == capacity_) Grow();
    Data()[size_++] = id;
  }
  // For a reader filling a new list that it knows holds `n` ids, fewer than kInline, in place: the id
  // is written without a look at the list, which may have left the cache since it was made.
  void AppendInPlace(std::uint32_t n, std::uint32_t id) {
    inline_[n] = id;
    size_ = n + 1;
  }
  // Room for `n` ids in all, for a reader that knows about how many come.
  void Reserve(std::size_t n) {
    if (n <= capacity_) return;
    // The capacity is kept in 32 bits beside the inline ids.
    if (n > UINT32_MAX) throw std::length_error("flow id list too long");
    auto* room = new std::uint32_t[n];
    std::memcpy(room, data(), size_ * sizeof(std::uint32_t));
    if (OnHeap()) delete[] heap_;
    heap_ = room;
    capacity_ = static_cast<std::uint32_t>(n);
  }
  // Inserts `id` before entry `i` (at most the size), keeping the order of the others.
  void InsertAt(std::size_t i, std::uint32_t id) {
    if (size_ == capacity_) Grow();
    std::uint32_t* d = Data();
    std::memmove(d + i + 1, d + i, (size_ - i) * sizeof(std::uint32_t));
    d[i] = id;
    ++size_;
  }
  // Removes entry `i` (inside the list), keeping the order of the others.
  void EraseAt(std::size_t i) {
    std::uint32_t* d = Data();
    std::memmove(d + i, d + i + 1, (size_ - i - 1) * sizeof(std::uint32_t));
    --size_;
  }
  // Keeps the first `n` entries (n at most the size).
  void Truncate(std::size_t n) { size_ = static_cast<std::uint32_t>(n); }
  void clear() { size_ = 0; }
  // The entries, for code that rewrites them in place.
  std::uint32_t* Data() { return OnHeap() ? heap_ : inline_; }

  friend bool operator==(const FlowShortIdList& a, const FlowShortIdList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }
  friend bool operator==(const FlowShortIdList& a, const FlowIdList& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
  }

 private:
  bool OnHeap() const { return capacity_ > kInline; }
  void Grow() { Reserve(static_cast<std::size_t>(capacity_) * 2); }
  void Assign(const std::uint32_t* ids, std::size_t count) {
    Reserve(count);
    if (count != 0) std::memmove(Data(), ids, count * sizeof(std::uint32_t));
    size_ = static_cast<std::uint32_t>(count);
  }

  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = kInline;
  union {
    std::uint32_t inline_[kInline] = {};
    std::uint32_t* heap_;
  };
};

// One arm of a screen or branch. Its texts read from a file are views of the bytes the item
// manager keeps; a copy of the condition holds its own.
struct BRANCH_CONDITION {
  FlowText explanation;        // free text shown for the arm
  FlowText expression;         // the test the player evaluates
  FlowText execute;            // run by the player when the arm is taken
  std::uint32_t destination = 0;  // line id of the arm's own line; 0: continues on the item's line

  friend bool operator==(const BRANCH_CONDITION&, const BRANCH_CONDITION&) = default;
};

// The conditions of a screen or branch. Those of an item that the item manager made live in the
// manager's arena (FlowArena) with the item; every copy (the copy constructor takes the heap, and
// assignment keeps the target's own memory) holds memory of its own.
using FlowConditionList = std::vector<BRANCH_CONDITION, FlowArenaAllocator<BRANCH_CONDITION>>;

class DDSuperC {
 public:
  DDSuperC(std::uint32_t line_id, std::uint32_t id) : id_(id), line_id_(line_id) {}
  virtual ~DDSuperC() = default;
  DDSuperC(const DDSuperC&) = default;
  DDSuperC& operator=(const DDSuperC&) = delete;

  virtual int GetKind() const { return kFlowNone; }
  // Replaces the line id by its mapped value (0 when unmapped) and each returning line by its
  // mapped value, dropping unmapped ones. Returns the new number of returning lines.
  virtual int RemapIds(const LineIdMap& map);
  // Takes id, line id, name, title and returning lines of `other` (nothing when it is this item);
  // derived kinds add their own fields.
  virtual void Copy(const DDSuperC& other);

  std::uint32_t GetId() const { return id_; }
  std::uint32_t GetLineId() const { return line_id_; }
  void SetLineId(std::uint32_t line_id) { line_id_ = line_id; }
  // The id of the object the item stands for ("d"/"f"/"C"/"B" and 7 digits); empty for start and
  // end screens.
  std::string GetName() const { return name_.str(); }
  void SetName(std::string_view name) { name_ = RowSafeText(name); }
  std::string GetTitle() const { return title_.str(); }
  // The same without a copy, valid until the item changes.
  std::string_view NameView() const { return name_; }
  std::string_view TitleView() const { return title_; }
  void SetTitle(std::string_view title) { title_ = RowSafeText(title); }

  // ---- Returning lines: the arms that come back to the main line at this item ----------------
  const FlowShortIdList& ReturnLines() const { return return_lines_; }
  // Appends the line when it is not listed yet.
  void AddReturnLine(std::uint32_t line);
  void RemoveReturnLine(std::uint32_t line);
  bool HasReturnLine(std::uint32_t line) const { return IndexOfReturnLine(line) >= 0; }
  int IndexOfReturnLine(std::uint32_t line) const;
  // Moves every returning line of `other`, first to last, into this list (without duplicates) and
  // empties other's list.
  void TakeReturnLines(DDSuperC& other);

  // Counts every change of an item's id made by Copy; the item manager keeps its id index valid
  // by comparing it.
  static std::uint64_t IdChangeCount() { return id_changes_; }

 protected:
  std::uint32_t id_;
  std::uint32_t line_id_;

 private:
  friend class DFlwObjC;
  // For a reader that knows the line is not listed yet (each line returns to one item).
  void AppendReturnLineUnchecked(std::uint32_t line) { return_lines_.push_back(line); }

  FlowText name_;
  FlowText title_;
  FlowShortIdList return_lines_;
  static inline std::uint64_t id_changes_ = 0;
};

// Start screen (end flag 0) or end screen (end flag 1).
class DDTermC : public DDSuperC {
 public:
  DDTermC(std::uint32_t line_id, std::uint32_t id, int end_flag)
      : DDSuperC(line_id, id), end_flag_(end_flag) {}
  int GetKind() const override { return end_flag_; }
  // Takes the end flag only from a start or end screen.
  void Copy(const DDSuperC& other) override;

 private:
  int end_flag_;
};

// A branch (branch flag 1), and the base of screens: an item that carries branch conditions.
class DDBranchC : public DDSuperC {
 public:
  // The conditions take their memory from `arena` (the item manager gives its own, which must then
  // outlive the item), else from the heap.
  DDBranchC(std::uint32_t line_id, std::uint32_t id, int branch_flag, FlowArena* arena = nullptr)
      : DDSuperC(line_id, id), branch_flag_(branch_flag), conditions_(FlowArenaAllocator<BRANCH_CONDITION>(arena)) {}
  // A working copy for the condition dialogs and their undo: every field, and every condition in
  // order (two arms of equal expression stay two arms), in memory of its own.
  DDBranchC(const DDBranchC& source) = default;

  int GetKind() const override { return branch_flag_ == 1 ? kFlowBranch : kFlowBranchable; }
  // The flag as read (the kind tells only whether it is 1); the read model's pin compares it.
  int GetBranchFlag() const { return branch_flag_; }
  // Adds the branch flag, a deep copy of the conditions and the branch-data flag when `other`
  // carries conditions too.
  void Copy(const DDSuperC& other) override;

  int GetConditionCount() const { return static_cast<int>(conditions_.size()); }
  const FlowConditionList& Conditions() const { return conditions_; }

  // Copies the fields of condition n into the outputs that are given. Without conditions the
  // destination output becomes 0xFFFFFFFF; an index outside the list copies nothing. False when
  // nothing was copied.
  bool GetCondition(int n, std::string* explanation, std::string* expression, std::uint32_t* destination,
                    std::string* execute) const;
  void SetConditionExplain(int n, std::string_view text);
  void SetConditionExpression(int n, std::string_view text);
  void SetConditionExecute(int n, std::string_view text);
  void SetConditionDestination(int n, std::uint32_t line);
  // The first condition with exactly this expression gets the explanation and execute text (its
  // destination stays); without one a new condition is appended.
  void SetCondition(std::string_view expression, std::string_view explanation, std::string_view execute,
                    std::uint32_t destination);
  // Appends a condition, whatever the expressions of the others.
  void AddCondition(std::string_view expression, std::string_view explanation, std::string_view execute,
                    std::uint32_t destination);
  // Inserts a condition before position `pos`; -1 or the count appends; other positions outside
  // the list do nothing (false).
  bool InsertCondition(int pos, const BRANCH_CONDITION& condition);
  int FindConditionByExpression(std::string_view expression) const;
  int FindConditionByDestination(std::uint32_t line) const;
  // Empties `out`, then appends each distinct destination in condition order (0 included once).
  void GetDestinations(FlowIdList& out) const;
  void DeleteCondition(int n);
  // Takes condition `from` out and inserts it at `to` counted in the shortened list. Nothing when
  // either index is outside the list or they are equal.
  void MoveCondition(int from, int to);
  void ClearConditions() { conditions_.clear(); }
  // Room for `n` conditions, for a reader that knows how many come into a list that has had no
  // room yet (an item just made): nothing when it has some.
  void ReserveFirstConditions(std::size_t n) {
    if (conditions_.capacity() == 0) conditions_.reserve(n);
  }

  // Non-zero: the first arm continues straight to the next item of the main line, which belongs to
  // that arm.
  void SetBranchData(int flag) { branch_data_ = flag; }
  int GetBranchData() const { return branch_data_; }

 private:
  friend class DFlwObjC;
  // Appends a condition of texts as they are (already row-safe), made in place from them where the
  // compiler makes an aggregate from parentheses (clang only from 16), else moved in.
  void AppendConditionAsIs(FlowText&& expression, FlowText&& explanation, FlowText&& execute,
                           std::uint32_t destination) {
#if defined(__cpp_aggregate_paren_init)
    conditions_.emplace_back(std::move(explanation), std::move(expression), std::move(execute), destination);
#else
    conditions_.push_back(
        BRANCH_CONDITION{std::move(explanation), std::move(expression), std::move(execute), destination});
#endif
  }

  // The two flags side by side: an item read takes a few bytes less of memory not yet in cache.
  int branch_flag_;
  int branch_data_ = 0;
  FlowConditionList conditions_;
};

class DDScreenC : public DDBranchC {
 public:
  DDScreenC(std::uint32_t line_id, std::uint32_t id, FlowArena* arena = nullptr)
      : DDBranchC(line_id, id, 0, arena) {}
  DDScreenC(const DDScreenC& source) = default;
  int GetKind() const override { return kFlowScreen; }
};

// A call of another screen group.
class DDOtherFlowC : public DDSuperC {
 public:
  using DDSuperC::DDSuperC;
  int GetKind() const override { return kFlowSubFlow; }
};

// A jump into another course.
class DDCourseC : public DDSuperC {
 public:
  using DDSuperC::DDSuperC;
  int GetKind() const override { return kFlowCourse; }
};

// The item as one that carries conditions (screens and branches), else null.
inline DDBranchC* AsBranching(DDSuperC* item) { return dynamic_cast<DDBranchC*>(item); }
inline const DDBranchC* AsBranching(const DDSuperC* item) { return dynamic_cast<const DDBranchC*>(item); }
