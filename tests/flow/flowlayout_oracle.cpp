/*
 * Works out where the rows, junctions, end boxes and item boxes of a flow go and returns them as
 * text. Run goes through its stages in a fixed order, because later ones read what earlier ones
 * left in the line manager: connector marks with their numbers, column values, second marks, then
 * the rows. NeedsConnector decides the marks, Push spreads the columns, and BuildRow turns one
 * line into a row with its boxes. BuildRow also looks up rows and boxes built before, so the line
 * manager's order of lines decides what it finds. Dump prints what has gathered in rows_ and
 * boxes_.
 */
#include "tests/flow/flowlayout_oracle.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/strutil.h"
#include "flow/flowbox.h"
#include "tests/flow/flowbox_support.h"

namespace flow_test {
namespace {

// The buffer cuts a result at 255 characters, so callers format numbers here and append titles and
// labels as strings.
std::string Format(const char* format, auto... args) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, format, args...);
  return buffer;
}

// Positions count from the origin of the row that owns the junction. h can be negative, when a
// line goes back up to its target; side is the horizontal way to that target and stays 0 for
// junctions between members.
struct Junction {
  int y = 0, h = 100, split = 0, side = 0, down = 0;
};
// kind -1 means that the row has no end box; Dump prints one from kind 0 upwards.
struct EndBox {
  int kind = -1, y = 0, value = 0;
  unsigned number = 0;
  std::string label;
};
struct Row {
  std::uint32_t line = 0, pass = 0;
  int ox = 0, oy = 0;
  std::vector<Junction> junctions;
  EndBox end;
};
struct Label {
  int x, y;
  std::string text;
};
// y counts from the origin of the box's row, not of the chart. cols copies the column values when
// the box is made, so the columns must be final by then.
struct Box {
  int kind = 0;
  std::uint32_t item = 0;
  int y = 0, h = 0, blue = 0, pic = 0, shared = 0, answers = 0;
  bool branch = false, screen = false, subflow = false;
  std::vector<std::uint32_t> cols;
  std::vector<Label> labels;
  std::string label, sub;
};

class Oracle {
 public:
  Oracle(DFlowLineManC& lines, DFlowDataManC& items, FlowModelSourceI& facts, int pitch)
      : L(lines), D(items), F(facts), pitch_(pitch) {}

  // One call per object: numbers_, rows_ and boxes_ are added to and not cleared.
  std::string Run() {
    // Connector marks and numbers.
    L.ClearMarkedLines();
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t p = L.GetLineIdAt(i);
      // The test reads marks set on earlier lines, so marks have to be set within this loop and
      // not gathered first and set afterwards.
      if (NeedsConnector(p)) {
        L.MarkLine(p);
        const std::int32_t r = L.GetLineReturn(p);
        // The number belongs to the return item, not to the line: two marked lines that come back
        // at the same item share it.
        if (r > 0 && D.GetItem(r) && NumberOf(r) == 0) AddNumber(r);
      }
    }
    // Columns.
    L.ResetLineValues();
    L.SetLineValue(0, 0);
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t line = L.GetLineIdAt(i);
      if (line == 0) continue;
      const DDBranchC* owner = AsBranching(D.GetItem(L.GetLineOwner(line)));
      if (!owner) continue;
      for (int c = 0; c < owner->GetConditionCount(); ++c) {
        std::uint32_t dest = 0;
        owner->GetCondition(c, nullptr, nullptr, &dest, nullptr);
        if (dest == line) {
          // A line starts in the column of the first condition that leads to it, so the line of an
          // owner's third condition starts in column 2. Push may move it later.
          L.SetLineValue(line, c);
          break;
        }
      }
    }
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t line = L.GetLineIdAt(i);
      // A call reads columns that earlier calls have shifted, so the order of this loop is part of
      // the result.
      if (line != 0) Push(line, 0);
    }
    // Arrow marks.
    L.ClearSecondMarks();
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t line = L.GetLineIdAt(i);
      if (line == 0 || L.IsLineMarked(line) || L.IsLineMarkedSecond(line)) continue;
      const DDSuperC* r = D.GetItem(L.GetLineReturn(line) > 0 ? L.GetLineReturn(line) : 0);
      if (!r) continue;
      std::vector<std::uint32_t> unmarked;
      for (const std::uint32_t t : r->ReturnLines()) {
        if (!L.IsLineMarked(t)) unmarked.push_back(t);
      }
      // The mark goes to a whole group at once: at least two lines without a connector that return
      // to the same item and do not all have the same owner.
      if (unmarked.size() < 2) continue;
      bool all_same = true;
      for (std::uint32_t t : unmarked) all_same = all_same && L.GetLineOwner(t) == L.GetLineOwner(unmarked[0]);
      if (all_same) continue;
      for (std::uint32_t t : unmarked) L.MarkLineSecond(t);
    }
    // Rows.
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t line = L.GetLineIdAt(i);
      const std::int32_t r = L.GetLineReturn(line);
      const unsigned c = L.IsLineMarked(line) && r > 0 ? NumberOf(r) : 0;
      // The top bit stands for the main pass and the low bits carry the connector number. A line
      // with number 3 is built as 0x80000003, the row with its members, and then as 3, a short row
      // for the return end. A line without a number gets 0x80000000 alone.
      BuildRow(line, c | 0x80000000u);
      if (c != 0) BuildRow(line, c);
    }
    return Dump();
  }

 private:
  // ---- Plain lookups ----
  int PositionOf(std::uint32_t item) {
    const std::uint32_t line = L.FindLineOfItem(item);
    return line == kNoLine ? -1 : L.IndexOfMember(line, item);
  }
  // 0 stands for no number, which works because AddNumber starts at 1.
  unsigned NumberOf(std::uint32_t item) {
    for (auto& p : numbers_)
      if (p.second == item) return p.first;
    return 0;
  }
  void AddNumber(std::uint32_t item) {
    unsigned n = 1;
    for (;;) {
      bool taken = false;
      for (auto& p : numbers_) taken = taken || p.first == n;
      if (!taken) break;
      ++n;
    }
    numbers_.push_back({n, item});
  }
  static int IndexIn(const std::vector<std::uint32_t>& list, std::uint32_t id) {
    for (std::size_t i = 0; i < list.size(); ++i)
      if (list[i] == id) return static_cast<int>(i);
    return -1;
  }
  // False for null, so a caller that has tested an item here can go on to AsBranching without a
  // null test of its own.
  bool IsBranching(const DDSuperC* item) {
    return item && (item->GetKind() == kFlowScreen || item->GetKind() == kFlowBranch);
  }
  // When several conditions lead to the line, the first one counts; -1 when none does.
  int ConditionOf(const DDBranchC* owner, std::uint32_t line) {
    for (int c = 0; c < owner->GetConditionCount(); ++c) {
      std::uint32_t dest = 0;
      owner->GetCondition(c, nullptr, nullptr, &dest, nullptr);
      if (dest == line) return c;
    }
    return -1;
  }
  std::uint16_t EndKind(std::uint32_t line) {
    std::uint16_t kind = 0;
    L.GetLineEnd(line, nullptr, nullptr, &kind);
    return kind;
  }

  // ---- Connector test ----
  bool NeedsConnector(std::uint32_t p) {
    // Collects the items that p passes in a and looks for other lines that cross this range. Lines
    // with an end kind, and those whose two ends are missing or lie on different lines, are
    // answered with false before that.
    if (EndKind(p) != 0) return false;
    const std::uint32_t owner = L.GetLineOwner(p);
    const std::int32_t ret = L.GetLineReturn(p);
    if (!D.GetItem(owner) || ret <= 0 || !D.GetItem(ret)) return false;
    if (L.FindLineOfItem(owner) != L.FindLineOfItem(ret)) return false;
    const std::uint32_t line = L.FindLineOfItem(owner);
    // For a backward line the return item is the upper one. The loop below leaves out the lines
    // that return to the top item, since they join above the range.
    const std::uint32_t top = L.IndexOfMember(line, ret) <= L.IndexOfMember(line, owner) ? ret : owner;
    std::vector<std::uint32_t> a;
    if (!L.GetItemsBetween(owner, ret, a)) return false;
    // The two checks keep an item from entering a twice, whatever GetItemsBetween has already put
    // in.
    if (IndexIn(a, owner) < 0) a.push_back(owner);
    if (top == static_cast<std::uint32_t>(ret) && IndexIn(a, ret) < 0) a.push_back(ret);
    for (std::uint32_t s : a) {
      const DDSuperC* item = D.GetItem(s);
      // A missing item ends the search, and the answer is then false.
      if (!item) break;
      if (IsBranching(item)) {
        const DDBranchC* b = AsBranching(item);
        std::vector<std::uint32_t> dests;
        b->GetDestinations(dests);
        for (std::uint32_t t : dests) {
          if (t == 0 || t == p) continue;
          const std::int32_t r2 = L.GetLineReturn(t);
          bool owner_rule_done = false;
          if (s == owner) {
            // Among the owner's own arms, those that return to the same item, have a connector
            // already or run in the other direction than p do not count as crossing.
            if (r2 == ret || L.IsLineMarked(t) || (L.IsForwardLine(t) != 0) != (L.IsForwardLine(p) != 0)) continue;
            // An arm with a later condition than p crosses when it returns within a. One with an
            // earlier condition goes on to the general test and crosses when it returns outside.
            if (ConditionOf(b, p) < ConditionOf(b, t)) {
              if (IndexIn(a, r2) > 0) return true;
              owner_rule_done = true;
            }
          }
          if (owner_rule_done) continue;
          // A line that starts inside the range and returns outside it crosses p.
          if (IndexIn(a, r2) < 0) return true;
        }
      }
      if (s != top) {
        for (std::uint32_t t : item->ReturnLines()) {
          const std::uint32_t o = L.GetLineOwner(t);
          if (!D.GetItem(o) || L.IsLineMarked(t)) continue;
          // The same for lines that arrive at the item. At the owner itself, a line with a higher
          // id than p crosses when it comes from within the range; otherwise a line crosses when
          // its owner lies outside.
          if (s == owner && p < t) {
            if (IndexIn(a, o) > 0) return true;
          } else if (IndexIn(a, o) < 0) {
            return true;
          }
        }
      }
      if (IsBranching(item)) {
        std::vector<std::uint32_t> dests;
        AsBranching(item)->GetDestinations(dests);
        // A backward arm with members of its own gets a connector even when nothing crosses it.
        if (IndexIn(dests, p) >= 0 && !L.IsLineMarked(p) && !L.IsForwardLine(p) && L.GetMemberCount(p) > 0)
          return true;
      }
    }
    return false;
  }

  // ---- Columns ----
  bool Span(std::uint32_t line, int& lo, int& hi) {
    const std::uint32_t owner = L.GetLineOwner(line);
    const std::int32_t ret = L.GetLineReturn(line);
    if (!D.GetItem(owner) || ret <= 0 || !D.GetItem(ret)) return false;
    const std::uint32_t on = L.FindLineOfItem(owner);
    if (on == kNoLine || on != L.FindLineOfItem(ret)) return false;
    lo = L.IndexOfMember(on, owner);
    hi = L.IndexOfMember(on, ret);
    // The range is in member indexes on the owner's line. A forward line from index 2 to 5 covers
    // 2 to 4, because it joins above the item at 5; a backward one from 5 to 2 covers 2 to 5 after
    // the swap; a line with a connector covers its owner alone.
    if (L.IsForwardLine(line)) --hi;
    if (L.IsLineMarked(line)) hi = lo;
    if (hi < lo) std::swap(lo, hi);
    return true;
  }
  std::uint32_t Col(std::uint32_t line) { return static_cast<std::uint32_t>(L.GetLineValue(line)); }
  void Push(std::uint32_t a, int depth) {
    // Two lines with different owners and equal ranges contain each other and would push in turns
    // without end; the depth limit stops them.
    if (depth > 512) return;
    int alo, ahi;
    if (!Span(a, alo, ahi)) return;
    for (int i = 0; i < L.GetLineCount(); ++i) {
      const std::uint32_t c = L.GetLineIdAt(i);
      if (c == 0 || c == a || L.GetLineOwner(c) == L.GetLineOwner(a)) continue;
      int clo, chi;
      if (!Span(c, clo, chi) || !(clo <= alo && ahi <= chi)) continue;
      if (!(Col(a) >= Col(c))) continue;
      // shift puts c one column to the right of a. With a in column 2 and c in column 1 it is 2,
      // so c goes to 3; a next sibling of c in column 2 then goes to 4 to stay right of it.
      const std::uint32_t shift = Col(a) - Col(c) + 1;
      const DDBranchC* owner = AsBranching(D.GetItem(L.GetLineOwner(c)));
      if (!owner) continue;
      std::vector<std::uint32_t> d;
      owner->GetDestinations(d);
      const int g = ConditionOf(owner, c);
      // g is a condition number used as an index into the destinations, so a shorter list ends the
      // attempt here.
      if (g < 0 || g >= static_cast<int>(d.size())) continue;
      std::vector<std::uint32_t> collected;
      for (int k = g; k < static_cast<int>(d.size()); ++k) {
        if (k == g) {
          L.SetLineValue(d[k], static_cast<std::int32_t>(Col(d[k]) + shift));
        } else if (Col(d[k - 1]) + 1 > Col(d[k])) {
          L.SetLineValue(d[k], static_cast<std::int32_t>(Col(d[k - 1]) + 1));
        }
        collected.push_back(d[k]);
      }
      // The recursion waits until the siblings are placed, because it reads and shifts the same
      // column values.
      for (std::uint32_t x : collected) Push(x, depth + 1);
    }
  }

  // The height an arm will take, worked out from its members because the arm has no row yet when
  // the main line's junctions are sized. One screen without conditions gives 150 + 100 + 100 =
  // 350; a connector or an end adds 75.
  int ArmLength(std::uint32_t t) {
    const std::uint32_t owner = L.GetLineOwner(t);
    const std::int32_t ret = L.GetLineReturn(t);
    const int po = PositionOf(owner), pr = ret > 0 ? PositionOf(ret) : -1;
    if (po <= 0 || pr <= 0) return 0;
    const bool ended = L.IsLineMarked(t) || EndKind(t) != 0;
    // An arm that goes back up without a connector needs no room below its owner.
    if (!ended && pr < po) return 0;
    int sum = 0;
    std::vector<std::uint32_t> members;
    L.GetMembers(t, members);
    for (std::uint32_t m : members) {
      const DDSuperC* item = D.GetItem(m);
      if (!item) continue;
      const int k = item->GetKind();
      if (k == kFlowStart || k == kFlowEnd) sum += 75;
      if (k == kFlowScreen) sum += AsBranching(item)->GetConditionCount() > 0 ? 300 : 150;
      if (k == kFlowBranch || k == kFlowSubFlow || k == kFlowCourse) sum += 150;
    }
    return sum + 100 * static_cast<int>(members.size()) + 100 + (ended ? 75 : 0);
  }

  // The first match is the main row, since Run builds it before the numbered row of the same line.
  int FindRowIndex(std::uint32_t line) {
    for (std::size_t i = 0; i < rows_.size(); ++i)
      if (rows_[i].line == line) return static_cast<int>(i);
    return -1;
  }
  Box* FindBox(std::uint32_t item) {
    for (auto& b : boxes_)
      if (b.item == item) return &b;
    return nullptr;
  }

  // Adds one row and, in the main pass, the boxes of its members. A line that returns to an item
  // whose own line has no row yet is left out of the layout, so it must come after that line in
  // the order.
  void BuildRow(std::uint32_t a, std::uint32_t pass) {
    const unsigned u = pass & 0xFFFFFF;
    const bool main_pass = (pass & 0x80000000u) != 0;
    Row row;
    row.line = a;
    row.pass = pass;
    const std::uint32_t owner = L.GetLineOwner(a);
    const std::int32_t ret = L.GetLineReturn(a);
    if (owner != 0 && ret > 0) {
      const std::uint32_t ret_line = L.FindLineOfItem(ret);
      const int rr = ret_line == kNoLine ? -1 : FindRowIndex(ret_line);
      if (rr < 0) return;
      if (main_pass || u == 0) {
        const DDSuperC* o = D.GetItem(owner);
        const Box* ob = FindBox(owner);
        if (IsBranching(o) && ConditionOf(AsBranching(o), a) >= 0 && ob && ob->branch) {
          // An arm starts level with the middle of its owner's box, 75 being half of the box
          // height of 150. An owner box at y 200 and column 2 give the origin (700, 275).
          row.ox = 0 + 350 * static_cast<int>(Col(a));
          row.oy = ob->y + 0 + 75;
        }
      } else {
        const int k = L.IndexOfMember(ret_line, ret);
        const Row& r = rows_[rr];
        // On the main line the first member has no junction above it, so the junction above member
        // k has index k - 1.
        if (k >= 1 && k - 1 < static_cast<int>(r.junctions.size())) {
          const Junction& j = r.junctions[k - 1];
          int top, bottom;
          JunctionBounds(j, top, bottom);
          // The numbered row stands one column width left of the main line and 100 above the
          // middle of the junction it joins. A junction from y 75 to 175 gives the origin (-350,
          // 25).
          row.ox = -350;
          row.oy = (top + bottom) / 2 - 100;
        }
      }
    }
    EndBox end;
    // Both rows of a numbered line end in a term box with the same number, so the two halves can
    // be matched.
    if (u != 0) {
      end.kind = kBoxTerm;
      end.number = u;
    } else {
      std::string target;
      std::int32_t number = 0;
      std::uint16_t kind = 0;
      L.GetLineEnd(a, &target, &number, &kind);
      if (kind == 1) {
        end.kind = kBoxReturn;
        end.value = number;
        end.label = number == 0 ? Cp("終了") : "";
      } else if (kind == 2) {
        end.kind = kBoxJump;
        std::string title;
        end.label = F.ScreenGroupTitle(target, title) ? title : Cp("画面群へジャンプ");
      } else if (kind == 3) {
        end.kind = kBoxCourseEnd;
        end.label = Cp("教材の終了");
      }
    }
    // me refers into the vector, so nothing below may add to rows_ while it is in use.
    rows_.push_back(row);
    Row& me = rows_.back();
    int y = 0;
    if (main_pass) {
      std::vector<std::uint32_t> members;
      L.GetMembers(a, members);
      // On the main line an item is blue when the one before it is a branching item with non-zero
      // branch data. Members of other lines are blue in any case.
      bool blue_flag = false;
      for (std::size_t i = 0; i < members.size(); ++i) {
        const DDSuperC* item = D.GetItem(members[i]);
        if (!item) continue;
        if (a != 0 || i > 0) {
          int h = 100;
          if (a == 0) {
            const DDSuperC* prev = D.GetItem(members[i - 1]);
            if (IsBranching(prev) && AsBranching(prev)->GetConditionCount() > 0 && AsBranching(prev)->GetBranchData() == 0 &&
                AsBranching(prev)->GetConditionCount() > 1 && item->GetKind() != kFlowStart) {
              // The junction below a branching item has to leave room for the side arms, which
              // start level with its box: a longest arm of 350 makes it 325 instead of 100.
              // Condition 0 is skipped, as its label goes below the box and not beside it.
              for (int c = 1; c < AsBranching(prev)->GetConditionCount(); ++c) {
                std::uint32_t dest = 0;
                AsBranching(prev)->GetCondition(c, nullptr, nullptr, &dest, nullptr);
                h = std::max(h, ArmLength(dest) - 25);
              }
            }
            if (i > 1 && item->GetKind() != kFlowStart) {
              const DDSuperC* two = D.GetItem(members[i - 2]);
              if (IsBranching(two) && AsBranching(two)->GetConditionCount() > 0 && AsBranching(two)->GetBranchData() != 0) {
                const DDBranchC* b = AsBranching(two);
                std::vector<std::uint32_t> collected;
                for (int c = 1; c < b->GetConditionCount(); ++c) {
                  std::uint32_t dest = 0;
                  b->GetCondition(c, nullptr, nullptr, &dest, nullptr);
                  if ((L.IsLineMarked(dest) && L.GetMemberCount(dest) > 0) || EndKind(dest) != 0) collected.push_back(dest);
                }
                bool grow = false;
                if (!collected.empty()) {
                  for (int c = 1; c < b->GetConditionCount(); ++c) {
                    std::uint32_t dest = 0;
                    b->GetCondition(c, nullptr, nullptr, &dest, nullptr);
                    if (L.IsLineMarked(dest) || L.GetLineReturn(dest) != static_cast<std::int32_t>(members[i])) continue;
                    // The extra 37 is added when an arm that stops short of its return item has a
                    // lower line id than an arm that does return here. Ids are compared, not
                    // columns, and further pairs add nothing more.
                    for (std::uint32_t k : collected) grow = grow || k < dest;
                  }
                }
                if (grow) h += 37;
              }
            }
          }
          Junction j;
          j.y = y;
          j.h = h;
          j.split = item->ReturnLines().empty() ? 0 : 1;
          me.junctions.push_back(j);
          y += h;
        }
        Box box;
        box.item = members[i];
        box.blue = (a != 0 || blue_flag) ? 1 : 0;
        const int kind = item->GetKind();
        bool made = true;
        if (kind == kFlowStart) {
          box.kind = kBoxStart;
          box.h = 75;
          box.label = LoadResString(20020);
          box.pic = kPicStart;
        } else if (kind == kFlowEnd) {
          box.kind = kBoxEnd;
          box.h = 75;
          box.label = LoadResString(20021);
          box.pic = kPicEnd;
        } else if (kind == kFlowScreen || kind == kFlowBranch) {
          const DDBranchC* b = AsBranching(item);
          box.kind = kind == kFlowScreen ? kBoxScreen : kBoxBranch;
          box.branch = true;
          box.screen = kind == kFlowScreen;
          box.h = 150;
          box.label = item->GetTitle();
          if (box.screen) {
            box.sub = item->GetName();
            box.answers = F.ScreenHasAnswers(item->GetName()) ? 1 : 0;
            box.shared = F.IsShared(item->GetName()) ? 1 : 0;
          }
          std::vector<std::uint32_t> dests;
          b->GetDestinations(dests);
          for (std::uint32_t d : dests) box.cols.push_back(Col(d));
          if (b->GetConditionCount() >= 1 && b->GetConditionCount() >= static_cast<int>(box.cols.size())) {
            for (int n = 0; n < b->GetConditionCount(); ++n) {
              std::string text;
              b->GetCondition(n, &text, nullptr, nullptr, nullptr);
              if (n == 0) {
                // y is still the top of the box here. The first label goes 15 below the 150-unit
                // box, the others 15 below its middle in the column of their arm: with y 100 and
                // column 1 they stand at (0, 265) and (350, 190).
                box.labels.push_back({0, y + 165, text});
              } else {
                const std::size_t c = static_cast<std::size_t>(n) < box.cols.size() ? n : box.cols.size() - 1;
                box.labels.push_back({350 * static_cast<int>(box.cols[c]), y + 90, text});
              }
            }
          }
          const bool conds = !box.labels.empty();
          // For a screen, conditions come before answers in the choice of picture, and blue picks
          // the variant within that choice.
          if (!box.screen) {
            box.pic = kPicBranch;
          } else if (conds) {
            box.pic = box.blue ? kPicScreenCondBlue : kPicScreenCond;
          } else if (box.answers) {
            box.pic = box.blue ? kPicScreenAnswersBlue : kPicScreenAnswers;
          } else {
            box.pic = box.blue ? kPicScreenBlue : kPicScreen;
          }
        } else if (kind == kFlowSubFlow) {
          box.kind = kBoxSubFlow;
          box.subflow = true;
          box.h = 150;
          box.label = item->GetTitle();
          box.sub = item->GetName();
          box.shared = F.IsShared(item->GetName()) ? 1 : 0;
          box.pic = box.blue ? kPicSubFlowBlue : kPicSubFlow;
        } else if (kind == kFlowCourse) {
          box.kind = kBoxCourse;
          box.h = 150;
          box.label = item->GetTitle();
          box.sub = F.CourseJumpValue(item->GetName());
          box.pic = kPicCourse;
        } else {
          made = false;
        }
        // Set before the test of made, so an item of a kind without a box still clears the flag
        // for the next one. Such an item keeps its junction but takes no height.
        blue_flag = IsBranching(item) && AsBranching(item)->GetBranchData() != 0;
        if (!made) continue;
        box.y = y;
        y += box.h;
        boxes_.push_back(box);
      }
    } else {
      me.junctions.push_back(Junction{0, 100, 0, 0, 0});
      y += 100;
    }
    if (a != 0 || !main_pass) {
      Junction j;
      j.y = y;
      if ((main_pass && u != 0) || EndKind(a) != 0) {
        // A line that stops at a term box or an end box gets a tail of fixed length and does not
        // reach for its return item.
        j.h = pitch_ + 30;
      } else {
        const std::uint32_t ret_line = ret > 0 ? L.FindLineOfItem(ret) : kNoLine;
        const int rr = ret_line == kNoLine ? -1 : FindRowIndex(ret_line);
        const int k = std::max(0, ret_line == kNoLine ? 0 : L.IndexOfMember(ret_line, ret) - 1);
        if (rr >= 0 && k < static_cast<int>(rows_[rr].junctions.size())) {
          const Row& r = rows_[rr];
          const Junction& t = r.junctions[k];
          const int root_x = 0 + r.ox, root_y = t.y + t.h - 50 + r.oy;
          // The tail ends 50 above the lower end of the target junction. A numbered row at (-350,
          // 25) that joins a main line junction from 75 to 175 has y 100 and a target of 125, so h
          // is 125 - 25 - 100 = 0 and side is 350: a level line.
          j.h = root_y - me.oy - y;
          j.side = root_x - me.ox;
        }
      }
      j.down = L.IsLineMarkedSecond(a) ? 1 : 0;
      me.junctions.push_back(j);
      y += j.h;
    }
    if (end.kind >= 0) {
      // In the numbered row the term box stands above the origin, where the line comes out; in a
      // main row the end box stands at the lower end.
      end.y = u != 0 && !main_pass ? -75 : y;
      if (u != 0) end.label = std::to_string(u);
      me.end = end;
    }
  }

  static void JunctionBounds(const Junction& j, int& top, int& bottom) {
    const int b = j.y + j.h;
    // h can be negative, so the smallest and largest values are searched instead of taking y as
    // the top. y 100 and h 100 with a side part give 100 to 207. The 15 for the second mark
    // changes the bounds just when the junction is shorter than that.
    std::vector<int> ys{j.y, b};
    if (j.side != 0) {
      ys.push_back(b - 7);
      ys.push_back(b + 7);
    }
    if (j.down) ys.push_back(j.h < 0 ? b + 15 : b - 15);
    top = *std::min_element(ys.begin(), ys.end());
    bottom = *std::max_element(ys.begin(), ys.end());
  }

  std::string Dump() {
    std::string out;
    for (const Row& r : rows_) {
      out += Format("row L=%u P=%08x O=(%d,%d)\n", r.line, r.pass, r.ox, r.oy);
      for (const Junction& j : r.junctions)
        out += Format("  J y=%d h=%d split=%d side=%d down=%d\n", j.y, j.h, j.split, j.side, j.down);
      if (r.end.kind >= 0)
        out += Format("  E k=%d y=%d n=%u v=%d label=", r.end.kind, r.end.y, r.end.number, r.end.value) + r.end.label + "\n";
    }
    for (const Box& b : boxes_) {
      out += Format("box k=%d item=%u y=%d h=%d blue=%d pic=%d", b.kind, b.item, b.y, b.h, b.blue, b.pic);
      if (b.screen) out += Format(" shared=%d answers=%d", b.shared, b.answers);
      if (b.subflow) out += Format(" shared=%d", b.shared);
      if (b.branch) {
        out += " cols=[";
        for (std::uint32_t c : b.cols) out += Format("%u,", c);
        out += "] labels=[";
        for (const Label& l : b.labels) out += Format("(%d,%d)", l.x, l.y) + l.text + ";";
        out += "]";
      }
      out += " label=" + b.label + " sub=" + b.sub + "\n";
    }
    return out;
  }

  DFlowLineManC& L;
  DFlowDataManC& D;
  FlowModelSourceI& F;
  int pitch_;
  // The connector number first, then the return item it was given to.
  std::vector<std::pair<unsigned, std::uint32_t>> numbers_;
  std::vector<Row> rows_;
  std::vector<Box> boxes_;
};

}  // namespace

std::string OracleLayoutDump(DFlowLineManC& lines, DFlowDataManC& items, FlowModelSourceI& facts, int label_pitch) {
  return Oracle(lines, items, facts, label_pitch).Run();
}

}  // namespace flow_test
