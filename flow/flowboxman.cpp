/*
 * Turns the flow model of one screen group into positioned boxes for the view. Rebuild drives it:
 * it indexes the model by line and item, picks the arms drawn with numbered connectors, spreads
 * the arms over columns, and then builds a row of boxes and junctions for each line, each row in
 * its own coordinate system. The order matters, since columns depend on the connector marks and a
 * row is placed by boxes and junctions of rows built before it. Pointers into the model live only
 * as long as Rebuild; later lookups use the built rows, pointer indexes made on first use, and the
 * managers asked afresh.
 */
#include "flow/flowboxman.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "core/strutil.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowlineman.h"

namespace {

// Label texts of the boxes that have no title of their own.
constexpr unsigned kStartLabelId = 20020;
constexpr unsigned kEndLabelId = 20021;
// "画面群へジャンプ" and "教材の終了" in CP932.
const char kJumpFallback[] = "\x89\xe6\x96\xca\x8c\x51\x82\xd6\x83\x57\x83\x83\x83\x93\x83\x76";
const char kCourseEnd[] = "\x8b\xb3\x8d\xde\x82\xcc\x8f\x49\x97\xb9";
// "終了" in CP932, the label of a return that carries no value.
const char kReturnEnd[] = "\x8f\x49\x97\xb9";

// Pushing columns can chase two arms of equal spans around each other for ever; no real flow
// nests deeper than this.
constexpr int kMaxPushDepth = 512;

// Narrower than Conditions: a kFlowBranchable item also carries conditions, but it gets no
// diamond, arms or condition labels in the layout.
bool Branching(int kind) { return kind == kFlowScreen || kind == kFlowBranch; }

// The item as one that carries conditions, by its kind code instead of a dynamic cast: only
// DDBranchC and DDScreenC answer 2, 3 or 4.
const DDBranchC* Conditions(const DDSuperC* item) {
  if (!item) return nullptr;
  const int kind = item->GetKind();
  return kind == kFlowScreen || kind == kFlowBranch || kind == kFlowBranchable ? static_cast<const DDBranchC*>(item)
                                                                               : nullptr;
}

// GetExtent takes an all-zero rectangle as "nothing there", both for a box without bounds and for
// an extent not started yet.
bool AllZero(const VRect& r) { return r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0; }

// Both rectangles must be real ones: an all-zero operand would drag the result to the origin, so
// GetExtent filters those out first.
VRect Union(const VRect& a, const VRect& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

}  // namespace

// ---- ConnectorNumberMap ----------------------------------------------------------------------------

int ConnectorNumberMap::Add(std::uint32_t item) {
  // Item 0 is "no item" and gets number 0, which the callers read as "no connector".
  if (item == 0) return 0;
  // Numbers only ever join the map until it is cleared, so the lowest free one only grows.
  while (index_of_number_.count(lowest_free_)) ++lowest_free_;
  const int n = lowest_free_;
  // The index of the pair about to be appended, so this must come before the push_back.
  index_of_number_.emplace(n, static_cast<int>(pairs_.size()));
  // emplace keeps an existing entry: an item added twice has two pairs, but NumberOf goes on
  // answering its first number.
  first_of_item_.emplace(item, n);
  pairs_.push_back({n, item});
  return n;
}

int ConnectorNumberMap::NumberOf(std::uint32_t item) const {
  auto it = first_of_item_.find(item);
  return it == first_of_item_.end() ? 0 : it->second;
}

int ConnectorNumberMap::IndexOfNumber(int n) const {
  // The number is in the low 24 bits; masking lets a value with flags above them, such as a row's
  // pass value, be looked up as it is.
  auto it = index_of_number_.find(n & 0xFFFFFF);
  return it == index_of_number_.end() ? -1 : it->second;
}

void ConnectorNumberMap::Clear() {
  pairs_.clear();
  first_of_item_.clear();
  index_of_number_.clear();
  // Numbering starts again at 1, so that 0 stays free to mean "none".
  lowest_free_ = 1;
}

// ---- FlowBoxArena ----------------------------------------------------------------------------------

void* FlowBoxArena::Allocate(std::size_t size, std::size_t align) {
  // Each turn either returns memory, moves on to the next chunk or appends one; an appended chunk
  // is tried on the next turn.
  while (true) {
    if (chunk_ < chunks_.size()) {
      Chunk& c = chunks_[chunk_];
      // Rounds the fill level up to a multiple of `align`, which must be a power of two: with 13
      // bytes used and an alignment of 8, (13 + 7) & ~7 gives 16.
      const std::size_t start = (used_ + align - 1) & ~(align - 1);
      if (start + size <= c.size) {
        used_ = start + size;
        return c.data() + start;
      }
      // The rest of this chunk is given up: later requests start from the next chunk, even small
      // ones that would still have fitted here.
      ++chunk_;
      used_ = 0;
      continue;
    }
    const std::size_t last = chunks_.empty() ? 0 : chunks_.back().size;
    // Chunks double in size, from 64 KB to 128 KB and so on, unless one request needs more. Adding
    // `align` to the size leaves room for the rounding above.
    const std::size_t bytes = std::max({std::size_t{64 * 1024}, last * 2, size + align});
    // The first chunk comes from the ordinary heap, so a small flow never asks for a large block.
    // Later chunks try a large block first and fall back to the heap when it has no data.
    if (!chunks_.empty()) {
      platform::memory::LargeBlock large(std::max(bytes, platform::memory::kLargeBufferBytes));
      if (large.data() != nullptr) {
        // Read before the move below, which hands the block over to the chunk.
        const std::size_t large_size = large.size();
        chunks_.push_back({nullptr, std::move(large), large_size});
        continue;
      }
    }
    // The bytes are left uninitialised; whoever asked for the memory must construct an object in
    // it before reading it.
    chunks_.push_back({std::make_unique_for_overwrite<std::byte[]>(bytes), {}, bytes});
  }
}

// ---- Construction ----------------------------------------------------------------------------------

DFlowBoxManC::DFlowBoxManC(FlowModelSourceI* document, FlowBoxViewI* view, VCoordC* coord) {
  // Without a document or a view no number map is made, and Rebuild takes its absence as the sign
  // to lay out nothing.
  if (!document || !view) return;
  document_ = document;
  view_ = view;
  coord_ = coord;
  connectorNumbers_ = std::make_unique<ConnectorNumberMap>();
}

// Detaching the boxes reaches the view, so the view has to outlive this object.
DFlowBoxManC::~DFlowBoxManC() { Clear(); }

// Takes the layout down in the reverse of its dependencies: boxes leave before their coordinate
// systems are deleted, and storage goes last. It can be called again on an empty layout.
void DFlowBoxManC::Clear() {
  // Item boxes stand in the rows' coordinate systems: they leave the view while those still exist.
  for (auto& box : itemBoxes_) box->Detach();
  // Rows go last first, so that each row's coordinate system leaves the end of its parent's list.
  for (auto it = rows_.rbegin(); it != rows_.rend(); ++it) {
    FLOW_ROW& row = **it;
    if (row.endBox) row.endBox->Detach();
    row.endBox.reset();
    for (auto& j : row.junctions) j->Detach();
    row.junctions.clear();
    // The row's coordinate system is a plain pointer made with new in BuildRow and owned by the
    // row, so it is deleted by hand, after the end box and junctions that stand in it.
    delete row.rowCoord;
    row.rowCoord = nullptr;
  }
  rows_.clear();
  itemBoxes_.clear();
  // The rows are handed this arena when they are made, so it may be reset only once they and the
  // item boxes are gone.
  arena_.Reset();
  if (connectorNumbers_) connectorNumbers_->Clear();
  first_row_.Clear();
  item_box_.Clear();
  // The pointer indexes cleared here refer to boxes that no longer exist; the flag makes the next
  // lookup build them anew.
  boxes_indexed_ = false;
  junction_row_.clear();
  end_box_row_.clear();
  item_box_set_.clear();
}

// Maps box pointers to row numbers for the lookups, on the first one after a rebuild. The flag is
// reset only by Clear, so a lookup made while rows are still being built would fix an incomplete
// index until the next rebuild.
void DFlowBoxManC::IndexBoxes() const {
  if (boxes_indexed_) return;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (const auto& j : rows_[r]->junctions) junction_row_.emplace(j.get(), static_cast<int>(r));
    if (rows_[r]->endBox) end_box_row_.emplace(rows_[r]->endBox.get(), static_cast<int>(r));
  }
  for (const auto& box : itemBoxes_) item_box_set_.insert(box.get());
  boxes_indexed_ = true;
}

// Both managers are asked of the document on each call and may be null. Rebuild checks them once;
// the layout helpers it calls dereference them without a test.
DFlowLineManC* DFlowBoxManC::Lines() const { return document_ ? document_->GetLineManager() : nullptr; }
DFlowDataManC* DFlowBoxManC::Items() const { return document_ ? document_->GetDataManager() : nullptr; }

// ---- Indexes ---------------------------------------------------------------------------------------

void DFlowBoxManC::IndexModel() {
  // Copies what the layout needs into arrays that run parallel to the lines array, so that the
  // later steps find a line or an item without searching the model. Both managers must exist.
  const DFlowLineManC& lines = *Lines();
  const DFlowDataManC& items = *Items();
  const int n = lines.GetLineCount();
  line_index_.Reset(static_cast<std::size_t>(n));
  line_at_.assign(static_cast<std::size_t>(n), nullptr);
  places_.Reset(static_cast<std::size_t>(items.GetItemCount()));
  for (int i = 0; i < n; ++i) {
    const std::uint32_t id = lines.GetLineIdAt(i);
    line_index_.Insert(id, i);
    const FLOW_LINE* line = lines.FindLine(id);
    line_at_[static_cast<std::size_t>(i)] = line;
    if (!line) continue;
    const FlowShortIdList& members = line->members;
    for (std::size_t k = 0; k < members.size(); ++k) {
      // An item met a second time keeps the place where it was found first.
      if (places_.Find(members[k])) continue;
      places_.Insert(members[k], Place{id, static_cast<int>(k), items.GetItem(members[k])});
    }
  }
  marked_.assign(static_cast<std::size_t>(n), 0);
  marked_second_.assign(static_cast<std::size_t>(n), 0);
  columns_.assign(static_cast<std::size_t>(n), 0);
  // Whether each arm runs forward: false only when owner and return item stand on one line with
  // the owner not before the return item.
  forward_.assign(static_cast<std::size_t>(n), 1);
  // -1 means that the line is not a destination of an owner with conditions.
  condition_of_line_.assign(static_cast<std::size_t>(n), -1);
  // A second pass, because an owner or a return item may stand on a line that comes later in the
  // array, and its place must be known by now.
  for (int i = 0; i < n; ++i) {
    const FLOW_LINE* l = line_at_[static_cast<std::size_t>(i)];
    if (l && l->owner != 0) {
      if (const DDBranchC* owner = Conditions(ItemOf(l->owner)))
        condition_of_line_[static_cast<std::size_t>(i)] = owner->FindConditionByDestination(l->id);
    }
    if (!l || l->owner == 0 || l->return_item <= 0) continue;
    const Place* o = PlaceOf(l->owner);
    const Place* r = PlaceOf(static_cast<std::uint32_t>(l->return_item));
    // Arms between different lines keep the default and count as forward.
    if (!o || !r || o->line != r->line) continue;
    // With the owner at position 2, a return item at 5 gives 1; a return item at 1, or the owner
    // itself at 2, gives 0.
    forward_[static_cast<std::size_t>(i)] = o->position < r->position ? 1 : 0;
  }
}

// `owner` must be the item with id `owner_id`. The index cached by IndexModel holds only for the
// line's recorded owner; for another pairing the conditions are searched.
int DFlowBoxManC::ConditionIndex(const DDBranchC* owner, std::uint32_t owner_id, std::uint32_t line) const {
  const int i = LineIndex(line);
  if (i >= 0 && line_at_[static_cast<std::size_t>(i)] && line_at_[static_cast<std::size_t>(i)]->owner == owner_id)
    return condition_of_line_[static_cast<std::size_t>(i)];
  return owner->FindConditionByDestination(line);
}

// Items that stand on no line have no place and are fetched from the data manager, so a missing
// place does not mean a missing item.
const DDSuperC* DFlowBoxManC::ItemOf(std::uint32_t item) const {
  const Place* p = places_.Find(item);
  return p ? p->item : Items()->GetItem(item);
}

// The value is signed: callers take only a positive one as a return item, and an unknown line
// answers 0.
std::int32_t DFlowBoxManC::LineReturn(std::uint32_t line) const {
  const FLOW_LINE* l = LineOf(line);
  return l ? l->return_item : 0;
}

std::uint32_t DFlowBoxManC::LineOwner(std::uint32_t line) const {
  const FLOW_LINE* l = LineOf(line);
  return l ? l->owner : 0;
}

// The pointer belongs to the model. Rebuild empties the index when it is done, so outside a
// rebuild this answers null.
const FLOW_LINE* DFlowBoxManC::LineOf(std::uint32_t line) const {
  const int* i = line_index_.Find(line);
  return i ? line_at_[static_cast<std::size_t>(*i)] : nullptr;
}

// -1 for an item on no line; 0 is a real position, that of a line's first member.
int DFlowBoxManC::PositionOf(std::uint32_t item) const {
  const Place* p = PlaceOf(item);
  return p ? p->position : -1;
}

int DFlowBoxManC::LineIndex(std::uint32_t line) const {
  const int* i = line_index_.Find(line);
  return i ? *i : -1;
}

// An unknown line counts as forward, the same default that IndexModel gives each line.
bool DFlowBoxManC::Forward(std::uint32_t line) const {
  const int i = LineIndex(line);
  return i < 0 || forward_[static_cast<std::size_t>(i)] != 0;
}

bool DFlowBoxManC::Marked(std::uint32_t line) const {
  const int i = LineIndex(line);
  return i >= 0 && marked_[static_cast<std::size_t>(i)] != 0;
}

std::uint32_t DFlowBoxManC::Column(std::uint32_t line) const {
  const int i = LineIndex(line);
  return i < 0 ? 0 : columns_[static_cast<std::size_t>(i)];
}

void DFlowBoxManC::SetColumn(std::uint32_t line, std::uint32_t value) {
  const int i = LineIndex(line);
  if (i >= 0) columns_[static_cast<std::size_t>(i)] = value;
}

// 0 covers both an unknown line and one without end information; the layout then treats the line
// as running back to its return item.
std::uint16_t DFlowBoxManC::LineEndKind(std::uint32_t line) const {
  const FLOW_LINE* l = LineOf(line);
  return l && l->line_end ? l->line_end->kind : 0;
}

// ---- Facts read when a box is first drawn ----------------------------------------------------------

bool DFlowBoxManC::ScreenHasAnswers(const std::string& screen_id) const {
  return document_ != nullptr && document_->ScreenHasAnswers(screen_id);
}

// Replaces the title that BuildRow took from the flow. When the document has no fresher one, the
// box keeps the label it has.
void DFlowBoxManC::ReadCurrentLabel(DOSuperC& box) {
  std::string title;
  // The box only borrows its text and `title` dies with this call, so the text is put into Keep
  // first.
  if (document_ != nullptr && document_->CurrentItemTitle(box.GetItemId(), title)) box.BorrowLabel(Keep(title));
}

// ---- Rebuild ---------------------------------------------------------------------------------------

void DFlowBoxManC::Rebuild(FlowBoxViewI* view, VCoordC* coord) {
  // Tested before Clear, so that a call without a view or coordinate system leaves the present
  // layout standing.
  if (!view || !coord) return;
  Clear();
  if (!connectorNumbers_) return;
  view_ = view;
  coord_ = coord;
  DFlowLineManC* lines = Lines();
  DFlowDataManC* items = Items();
  if (!lines || !items) {
    // The old layout is gone already, so the view has to learn of the now empty extent even
    // without a flow.
    view->RecomputeScrollSizes();
    return;
  }
  IndexModel();
  const int n = lines->GetLineCount();

  // Connector marks and numbers, in the order of the lines array.
  FlowIdList marked_order;
  // NeedsConnector looks at the marks set so far, so an arm marked here changes the answer for the
  // lines after it. Another order would give other connectors.
  for (int i = 0; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    if (!NeedsConnector(line)) continue;
    marked_[static_cast<std::size_t>(i)] = 1;
    marked_order.push_back(line);
    const std::int32_t ret = LineReturn(line);
    if (ret > 0 && items->GetItem(static_cast<std::uint32_t>(ret)) &&
        connectorNumbers_->NumberOf(static_cast<std::uint32_t>(ret)) == 0) {
      connectorNumbers_->Add(static_cast<std::uint32_t>(ret));
    }
  }
  lines->SetMarkedLines(std::move(marked_order));
  // Needs the finished marks: a marked arm takes up no more than its owner's place in the spans.
  ComputeColumns();
  std::vector<std::int32_t> values(columns_.begin(), columns_.end());
  lines->SetLineValues(std::move(values));

  MarkArrowDownLines();

  // Capacity only; the rows are held by pointer, so a FLOW_ROW stays where it is when the vector
  // grows.
  rows_.reserve(static_cast<std::size_t>(n) + static_cast<std::size_t>(connectorNumbers_->GetCount()) * 2);
  itemBoxes_.reserve(static_cast<std::size_t>(items->GetItemCount()));
  first_row_.Reset(static_cast<std::size_t>(n));
  item_box_.Reset(static_cast<std::size_t>(items->GetItemCount()));
  // Rows go in the order of the lines array, and BuildRow looks up the row of the return item:
  // that line has to come earlier in the array, or the arm gets no row.
  for (int i = 0; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    std::uint32_t c = 0;
    if (marked_[static_cast<std::size_t>(i)]) {
      const std::int32_t ret = LineReturn(line);
      c = ret > 0 ? static_cast<std::uint32_t>(connectorNumbers_->NumberOf(static_cast<std::uint32_t>(ret))) : 0;
    }
    // A line with a connector gets two rows: this one holds its items and ends in the number, the
    // next is a short piece with the same number at the place the arm returns to.
    BuildRow(line, view, coord, c | kMainPass);
    if (c != 0) BuildRow(line, view, coord, c);
  }
  // The model's own pointers are good only until its next change.
  places_.Clear();
  // From here on LineOf, Marked, Column and Forward answer as for an unknown line, so what is
  // built on them works only inside Rebuild.
  line_index_.Clear();
  line_at_.clear();
  view->RecomputeScrollSizes();
}

// Tells whether arm `p` must be cut and drawn with numbers instead of as a line back to its
// owner's line. It walks the items the arm passes and looks for another arm that leaves or enters
// that stretch, which the drawn line would cross.
bool DFlowBoxManC::NeedsConnector(std::uint32_t p) {
  const DFlowLineManC& lines = *Lines();
  const FLOW_LINE* line = LineOf(p);
  if (!line || LineEndKind(p) != 0) return false;
  const std::uint32_t owner = line->owner;
  if (line->return_item <= 0 || !ItemOf(owner)) return false;
  const auto ret = static_cast<std::uint32_t>(line->return_item);
  if (!ItemOf(ret)) return false;
  const Place* po = PlaceOf(owner);
  const Place* pr = PlaceOf(ret);
  // Only an arm that leaves and rejoins the same line passes items on that line.
  if (!po || !pr || po->line != pr->line) return false;
  const FlowShortIdList& on_line = *lines.Members(po->line);

  // The span list: the members strictly between owner and return item, then the owner, then the
  // return item when it stands higher. Its entries are found by position instead of by a scan.
  const bool return_on_top = pr->position <= po->position;
  // Owner at 2 and return item at 5: the span is the items at 3 and 4, then the owner. Owner at 5
  // and return item at 2: the items at 3 and 4, the owner, the return item. An arm back to its own
  // owner has a span of just that one item.
  const int lo = std::min(po->position, pr->position), hi = std::max(po->position, pr->position);
  const int between = std::max(0, hi - lo - 1);
  const std::uint32_t top = return_on_top ? ret : owner;
  auto index_in_span = [&](std::uint32_t item) -> int {
    const Place* pl = PlaceOf(item);
    if (pl && pl->line == po->line && pl->position > lo && pl->position < hi) return pl->position - lo - 1;
    if (item == owner) return between;
    if (return_on_top && item == ret) return between + 1;
    return -1;
  };
  const int span_size = between + 1 + (return_on_top && ret != owner ? 1 : 0);
  auto span_at = [&](int k) -> std::uint32_t {
    if (k < between) return on_line[static_cast<std::size_t>(lo + 1 + k)];
    return k == between ? owner : ret;
  };

  const DDBranchC* owner_item = Conditions(ItemOf(owner));
  const int p_condition = owner_item ? ConditionIndex(owner_item, owner, p) : -1;
  const bool p_forward = Forward(p);
  FlowIdList dests;
  for (int k = 0; k < span_size; ++k) {
    const std::uint32_t s = span_at(k);
    const DDSuperC* item = ItemOf(s);
    // A member without an item ends the walk; what was found up to there decides.
    if (!item) break;
    const DDBranchC* branching = Branching(item->GetKind()) ? Conditions(item) : nullptr;
    if (branching) {
      branching->GetDestinations(dests);
      for (std::uint32_t t : dests) {
        // Destination 0 is the main line itself, not an arm of its own.
        if (t == 0 || t == p) continue;
        const std::int32_t r2 = LineReturn(t);
        const int r2_index = r2 > 0 ? index_in_span(static_cast<std::uint32_t>(r2)) : -1;
        if (s == owner) {
          // A sibling arm does not cross this one when it joins at the same item, already ends in
          // a number or runs the other way.
          if (r2 == line->return_item || Marked(t) || Forward(t) != p_forward) continue;
          if (p_condition < ConditionIndex(branching, s, t)) {
            // A sibling of a later condition gets in the way when it returns into the span, an
            // earlier sibling when it returns outside it. The test is > 0, so a return to the
            // first entry of the span does not count.
            if (r2_index > 0) return true;
            continue;
          }
        }
        // An arm from inside the span that returns outside it, or has no return item, leads out
        // across this one.
        if (r2_index < 0) return true;
      }
    }
    // The upper end of the span is left out: arms that join there come in above the stretch this
    // arm covers.
    if (s != top) {
      for (std::uint32_t t : item->ReturnLines()) {
        const std::uint32_t o = LineOwner(t);
        if (!ItemOf(o) || Marked(t)) continue;
        const int o_index = index_in_span(o);
        // At the owner, lines with a higher id than `p` count when they come from inside the span;
        // the other lines, there and at the other items, count when they come from outside it.
        if (s == owner && p < t) {
          if (o_index > 0) return true;
        } else if (o_index < 0) {
          return true;
        }
      }
    }
    // An arm that runs backward and carries items of its own takes a connector even when nothing
    // crosses it.
    if (branching && ConditionIndex(branching, s, p) >= 0 && !Marked(p) && !p_forward &&
        !line->members.empty()) {
      return true;
    }
  }
  return false;
}

// Gives the positions on the owner's line that the arm runs beside, both ends included. False when
// the arm does not come back to that line.
bool DFlowBoxManC::GetArmSpan(std::uint32_t line, Span& span) const {
  const FLOW_LINE* l = LineOf(line);
  if (!l || l->return_item <= 0) return false;
  if (!ItemOf(l->owner) || !ItemOf(static_cast<std::uint32_t>(l->return_item))) return false;
  const Place* po = PlaceOf(l->owner);
  const Place* pr = PlaceOf(static_cast<std::uint32_t>(l->return_item));
  if (!po || !pr || po->line != pr->line) return false;
  int lo = po->position, hi = pr->position;
  // A forward arm joins above its return item, so that item is not covered: owner 2 and return
  // item 5 give 2 to 4. A backward arm from 5 to 2 gives 2 to 5 after the swap below.
  if (Forward(line)) --hi;
  // A marked arm ends in its number and does not run back, so it covers the owner's place alone.
  if (Marked(line)) hi = lo;
  if (hi < lo) std::swap(lo, hi);
  span = {lo, hi};
  return true;
}

// Gives each arm its column. An arm starts in the column of its condition's index, and PushColumns
// then moves the outer arms to the right of the arms they enclose.
void DFlowBoxManC::ComputeColumns() {
  const DFlowLineManC& lines = *Lines();
  const int n = lines.GetLineCount();
  std::fill(columns_.begin(), columns_.end(), 0);
  for (int i = 1; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    if (line == 0) continue;
    const int c = condition_of_line_[static_cast<std::size_t>(i)];
    if (c >= 0) columns_[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(c);
  }

  // Spans are fixed once the marks are: index them by their low end.
  has_span_.assign(static_cast<std::size_t>(n), 0);
  spans_.assign(static_cast<std::size_t>(n), Span{0, 0});
  by_lo_.clear();
  for (int i = 0; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    if (line == 0) continue;
    Span s;
    if (!GetArmSpan(line, s)) continue;
    has_span_[static_cast<std::size_t>(i)] = 1;
    spans_[static_cast<std::size_t>(i)] = s;
    by_lo_.push_back(i);
  }
  std::stable_sort(by_lo_.begin(), by_lo_.end(),
                   [&](int a, int b) { return spans_[static_cast<std::size_t>(a)].lo < spans_[static_cast<std::size_t>(b)].lo; });
  // The high ends go into a maximum tree with a power of two of leaves: node 1 is the root, node k
  // has the children 2k and 2k + 1. Five spans give 8 leaves in 16 slots, with slots 8 to 12 in
  // use.
  tree_leaves_ = 1;
  while (tree_leaves_ < by_lo_.size()) tree_leaves_ *= 2;
  // Unused leaves hold the smallest value, so that a search for a high end passes them by.
  span_tree_.assign(tree_leaves_ * 2, INT32_MIN);
  for (std::size_t k = 0; k < by_lo_.size(); ++k) span_tree_[tree_leaves_ + k] = spans_[static_cast<std::size_t>(by_lo_[k])].hi;
  // Runs downward so that both children are final before their parent is computed.
  for (std::size_t k = tree_leaves_ - 1; k >= 1; --k) span_tree_[k] = std::max(span_tree_[2 * k], span_tree_[2 * k + 1]);

  // Depths 0 to kMaxPushDepth each use one list; the check at the start of PushColumns keeps the
  // index within them.
  if (span_candidates_.size() < kMaxPushDepth + 2) span_candidates_.resize(kMaxPushDepth + 2);
  for (int i = 0; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    if (line != 0) PushColumns(line, 0);
  }
}

// Lists the arms whose span encloses `span`, as indexes into the lines array. A span encloses
// itself, so the arm that asks is in its own list.
void DFlowBoxManC::CollectContainingSpans(const Span& span, std::vector<int>& out) {
  out.clear();
  // Spans with lo <= span.lo form a prefix of the order; of those, the ones reaching span.hi.
  const auto end = std::upper_bound(by_lo_.begin(), by_lo_.end(), span.lo, [&](int lo, int index) {
    return lo < spans_[static_cast<std::size_t>(index)].lo;
  });
  const std::size_t prefix = static_cast<std::size_t>(end - by_lo_.begin());
  if (prefix == 0) return;
  CollectSpansFrom(1, 0, tree_leaves_, prefix, span.hi, out);
  // The tree delivers them by low end; sorting returns them to the order of the lines array, in
  // which PushColumns handles them. Its result depends on that order.
  std::sort(out.begin(), out.end());
}

void DFlowBoxManC::CollectSpansFrom(std::size_t node, std::size_t first, std::size_t width, std::size_t prefix, int hi,
                                    std::vector<int>& out) const {
  // Skips a subtree that starts behind the prefix or whose largest high end falls short of `hi`,
  // so the search goes down only where a match can be.
  if (first >= prefix || span_tree_[node] < hi) return;
  if (width == 1) {
    out.push_back(by_lo_[first]);
    return;
  }
  const std::size_t half = width / 2;
  CollectSpansFrom(2 * node, first, half, prefix, hi, out);
  CollectSpansFrom(2 * node + 1, first + half, half, prefix, hi, out);
}

// Moves each arm that encloses `a` to the right of it, and then does the same for the arms that
// were moved. Only columns change here; the spans stay as ComputeColumns indexed them.
void DFlowBoxManC::PushColumns(std::uint32_t a, int depth) {
  // Ends a chase between arms that keep pushing each other; the columns reached by then stand.
  if (depth > kMaxPushDepth) return;
  const int ai = LineIndex(a);
  if (ai < 0 || !has_span_[static_cast<std::size_t>(ai)]) return;
  const std::uint32_t a_owner = LineOwner(a);
  // One list per depth, all made before the first push, so that none moves during a recursion.
  std::vector<int>& candidates = span_candidates_[static_cast<std::size_t>(depth)];
  CollectContainingSpans(spans_[static_cast<std::size_t>(ai)], candidates);
  FlowIdList d;
  for (int ci : candidates) {
    const std::uint32_t c = line_at_[static_cast<std::size_t>(ci)]->id;
    if (c == 0 || c == a) continue;
    const std::uint32_t c_owner = LineOwner(c);
    // Arms of one owner are kept apart by their condition order and do not push each other.
    if (c_owner == a_owner) continue;
    // Already to the right. This also keeps the unsigned subtraction below from wrapping.
    if (Column(a) < Column(c)) continue;
    // Brings `c` just past `a`: with `a` in column 2 and `c` in column 1 the shift is 2, and `c`
    // lands in column 3.
    const std::uint32_t shift = Column(a) - Column(c) + 1;
    const DDBranchC* owner = Conditions(ItemOf(c_owner));
    if (!owner) {
      d.clear();
    } else {
      owner->GetDestinations(d);
    }
    const int g = owner ? condition_of_line_[static_cast<std::size_t>(ci)] : -1;
    // A line that is no destination of its owner has no place in the owner's arms to push from.
    if (g < 0 || g >= static_cast<int>(d.size())) continue;
    FlowIdList collected;
    // The arms after `c` give way only as far as needed to stay in strictly rising columns.
    // Columns 1, 2 and 5 with a shift of 2 become 3, 4 and 5.
    for (std::size_t i = static_cast<std::size_t>(g); i < d.size(); ++i) {
      if (i == static_cast<std::size_t>(g)) {
        SetColumn(d[i], Column(d[i]) + shift);
      } else {
        const std::uint32_t next = Column(d[i - 1]) + 1;
        if (next > Column(d[i])) SetColumn(d[i], next);
      }
      collected.push_back(d[i]);
    }
    // Done after the whole group has moved, so that the deeper pushes compare with its new
    // columns.
    for (std::uint32_t line : collected) PushColumns(line, depth + 1);
  }
}

void DFlowBoxManC::MarkArrowDownLines() {
  const DFlowLineManC& lines = *Lines();
  const int n = lines.GetLineCount();
  FlowIdList second;
  FlowIdList returning;
  for (int i = 0; i < n; ++i) {
    const std::uint32_t line = line_at_[static_cast<std::size_t>(i)]->id;
    if (line == 0 || marked_[static_cast<std::size_t>(i)] || marked_second_[static_cast<std::size_t>(i)]) continue;
    const std::int32_t ret = LineReturn(line);
    const DDSuperC* item = ret > 0 ? ItemOf(static_cast<std::uint32_t>(ret)) : nullptr;
    if (!item) continue;
    returning.clear();
    bool same_owner = true;
    std::uint32_t first_owner = 0;
    for (std::uint32_t t : item->ReturnLines()) {
      // A line with a connector ends in its number and does not join at the item.
      if (Marked(t)) continue;
      const std::uint32_t o = LineOwner(t);
      if (returning.empty()) {
        first_owner = o;
      } else if (o != first_owner) {
        same_owner = false;
      }
      returning.push_back(t);
    }
    // A single arm, or several arms of one owner, needs no arrow.
    if (returning.size() <= 1 || same_owner) continue;
    for (std::uint32_t t : returning) {
      const int ti = LineIndex(t);
      if (ti < 0 || marked_second_[static_cast<std::size_t>(ti)]) continue;
      marked_second_[static_cast<std::size_t>(ti)] = 1;
      second.push_back(t);
    }
  }
  Lines()->SetSecondMarks(std::move(second));
}

// Estimates how tall arm `t` will be, before its row exists, so that BuildRow can leave room for
// it on the main line. 0 means that the arm asks for no room.
int DFlowBoxManC::GetArmLength(std::uint32_t t) const {
  const FLOW_LINE* l = LineOf(t);
  if (!l) return 0;
  const int owner_pos = PositionOf(l->owner);
  const int return_pos = l->return_item > 0 ? PositionOf(static_cast<std::uint32_t>(l->return_item)) : -1;
  if (owner_pos <= 0 || return_pos <= 0) return 0;
  const bool ended = Marked(t) || LineEndKind(t) != 0;
  // An arm that runs back up does not push the items below its owner down, unless it ends in a box
  // of its own.
  if (!ended && return_pos < owner_pos) return 0;
  int sum = 0;
  for (std::uint32_t m : l->members) {
    const DDSuperC* item = ItemOf(m);
    if (!item) continue;
    switch (item->GetKind()) {
      case kFlowStart:
      case kFlowEnd: sum += 75; break;
      case kFlowScreen: sum += Conditions(item)->GetConditionCount() > 0 ? 300 : 150; break;
      case kFlowBranch:
      case kFlowSubFlow:
      case kFlowCourse: sum += 150; break;
      default: break;
    }
  }
  // Each member adds 100 for its junction, and the last piece another 100. An arm with one screen
  // without conditions gives 150 + 100 + 100 = 350, or 425 when it ends in a box.
  return sum + 100 * static_cast<int>(l->members.size()) + 100 + (ended ? 75 : 0);
}

// Takes the box over and enters it for FindBoxOfItem. The entry stays valid when the vector grows,
// as only the owning pointer moves. Callers set the position first, so the box is attached where
// it belongs.
void DFlowBoxManC::AddItemBox(FlowBoxPtr<DOSuperC> box) {
  item_box_.Insert(box->GetItemId(), box.get());
  box->Attach();
  itemBoxes_.push_back(std::move(box));
}

// Builds one row for line `a`. The low 24 bits of `pass` are the connector number, 0 for none;
// kMainPass selects the row with the line's items, and without it only the short connector piece
// is built.
void DFlowBoxManC::BuildRow(std::uint32_t a, FlowBoxViewI* view, VCoordC* coord, std::uint32_t pass) {
  const FLOW_LINE* line = LineOf(a);
  if (!line) return;
  const std::uint32_t u = pass & 0xFFFFFF;
  const bool main_pass = (pass & kMainPass) != 0;
  // Owned by nobody until the row takes it below, so a return before that has to delete it.
  auto* row_coord = new VCoordC(coord);

  const std::uint32_t owner = line->owner;
  const std::uint32_t ret = line->return_item > 0 ? static_cast<std::uint32_t>(line->return_item) : 0;
  const Place* ret_place = ret ? PlaceOf(ret) : nullptr;
  FLOW_ROW* ret_row = ret_place ? FindRow(ret_place->line) : nullptr;
  if (owner != 0 && ret != 0) {
    // An arm is placed and closed relative to the row it returns to, so without that row it is not
    // built.
    if (!ret_row) {
      delete row_coord;
      return;
    }
    if (main_pass || u == 0) {
      const DDSuperC* owner_item = ItemOf(owner);
      const DDBranchC* branching = owner_item && Branching(owner_item->GetKind()) ? Conditions(owner_item) : nullptr;
      // An owner whose box is not built yet (it stands on a later line) leaves the row at the
      // origin instead of reading a box that is not there.
      auto* owner_box = dynamic_cast<DOBranchC*>(FindBoxOfItem(owner));
      if (branching && ConditionIndex(branching, owner, a) >= 0 && owner_box) {
        const VPoint p = owner_box->GetPosition();
        // An arm hangs to the right of its owner's diamond, 350 units per column: column 2 puts it
        // 700 to the right.
        row_coord->SetOrigin(p.x + 350 * static_cast<int>(Column(a)), p.y + owner_box->GetDiamondOffset() + 75);
      }
    } else {
      // The first item of the main line has no junction above it, so there the junction above
      // position k has index k - 1.
      const int k = ret_place->position;
      if (k >= 1 && k - 1 < static_cast<int>(ret_row->junctions.size())) {
        const VRect r = ret_row->junctions[static_cast<std::size_t>(k - 1)]->GetBoundRect();
        // One column to the left, with the origin 100 above the junction's middle: the piece built
        // below is 100 high and so ends level with it.
        row_coord->SetOrigin(-350, (r.top + r.bottom) / 2 - 100);
      }
    }
  }

  auto row_owner = Make<FLOW_ROW>(&arena_);
  FLOW_ROW* row = row_owner.get();
  row->rowCoord = row_coord;
  row->lineId = a;
  row->passFlags = pass;
  // At most one junction per item plus the closing one; the connector piece has exactly two.
  row->junctions.reserve(main_pass ? line->members.size() + 1 : 2);
  const int row_index = static_cast<int>(rows_.size());
  first_row_.Insert(a, row_index);
  rows_.push_back(std::move(row_owner));

  // The end box.
  FlowBoxPtr<DOSuperC> end;
  // A connector number takes precedence over the line's own end: both rows of a marked line get a
  // box with that number.
  if (u != 0) {
    end = Make<DOTermC>(this, view, row_coord, 0, u);
  } else {
    // Null for an arm that simply runs back; then no end box is made.
    const LINE_END_INFO* info = line->line_end.get();
    const std::string target = info ? info->target : std::string();
    const std::int32_t number = info ? info->number : 0;
    const std::uint16_t kind = info ? info->kind : 0;
    if (kind == kLineEndReturn) {
      end = Make<DORetFlwC>(this, view, row_coord, 0, 0, number);
      end->BorrowLabel(number == 0 ? kReturnEnd : "");
    } else if (kind == kLineEndJump) {
      end = Make<DOJumpFlwC>(this, view, row_coord, 0, 0);
      std::string title;
      // The title is a local string and has to be kept; the fallback is a constant and can be
      // borrowed directly.
      end->BorrowLabel(document_->ScreenGroupTitle(target, title) ? Keep(title) : kJumpFallback);
    } else if (kind == kLineEndFinish) {
      end = Make<DOCapEndC>(this, view, row_coord, 0, 0);
      end->BorrowLabel(kCourseEnd);
    }
  }

  const bool is_main_line = a == 0;
  // Makes a junction and hands it to the row, returning a plain pointer for further settings. It
  // is not attached here, so that the caller can finish it first.
  auto add_junction = [&](int y, int height, int split) -> DONodeC* {
    auto j = Make<DONodeC>(this, view, row_coord, 0, 0);
    j->SetPosition(0, y);
    j->SetHeight(height);
    j->SetKindFlag(split);
    DONodeC* raw = j.get();
    row->junctions.push_back(std::move(j));
    return raw;
  };

  // Runs down the row in the row's own coordinates; junctions and boxes are stacked by adding
  // their heights.
  int y = 0;
  if (main_pass) {
    const FlowShortIdList& members = line->members;
    bool blue_next = false;
    for (std::size_t i = 0; i < members.size(); ++i) {
      const std::uint32_t id = members[i];
      const DDSuperC* item = ItemOf(id);
      // An item the model does not have takes up no space.
      if (!item) continue;
      const int kind = item->GetKind();
      // The main line begins with a box; an arm begins with a junction that leads down to its
      // first box.
      if (!is_main_line || i > 0) {
        int height = 100;
        if (is_main_line) {
          const DDSuperC* prev = ItemOf(members[i - 1]);
          const DDBranchC* pb = prev && Branching(prev->GetKind()) ? Conditions(prev) : nullptr;
          // The item after a branch without branch data has to stand below the side arms, so the
          // junction stretches to the longest one. An arm length of 350 gives 325; below 100 it
          // never goes.
          if (pb && pb->GetConditionCount() > 0 && pb->GetBranchData() == 0 && pb->GetConditionCount() > 1 &&
              kind != kFlowStart) {
            for (int c = 1; c < pb->GetConditionCount(); ++c) {
              height = std::max(height, GetArmLength(pb->Conditions()[static_cast<std::size_t>(c)].destination) - 25);
            }
          }
          // With branch data the item directly after the branch belongs to one of its arms, so the
          // extra room is looked for one item further down.
          if (i > 1 && kind != kFlowStart) {
            const DDSuperC* prev2 = ItemOf(members[i - 2]);
            const DDBranchC* b2 = prev2 && Branching(prev2->GetKind()) ? Conditions(prev2) : nullptr;
            if (b2 && b2->GetConditionCount() > 0 && b2->GetBranchData() != 0) {
              FlowIdList collected;
              for (int c = 1; c < b2->GetConditionCount(); ++c) {
                const std::uint32_t t = b2->Conditions()[static_cast<std::size_t>(c)].destination;
                const FLOW_LINE* tl = LineOf(t);
                // Arms that end in a box of their own: connector arms that hold items, and lines
                // with an end of their own.
                if ((Marked(t) && tl && !tl->members.empty()) || LineEndKind(t) != 0) collected.push_back(t);
              }
              if (!collected.empty()) {
                bool grows = false;
                for (int c = 1; c < b2->GetConditionCount() && !grows; ++c) {
                  const std::uint32_t t = b2->Conditions()[static_cast<std::size_t>(c)].destination;
                  // Looks for an arm that really joins at this item and has a higher line id than
                  // one of the arms collected. One such pair is enough, and the 37 units are added
                  // once.
                  if (Marked(t) || LineReturn(t) != static_cast<std::int32_t>(id)) continue;
                  for (std::uint32_t k : collected) {
                    if (k < t) {
                      grows = true;
                      break;
                    }
                  }
                }
                if (grows) height += 37;
              }
            }
          }
        }
        // The junction is split when some line returns to the item below it.
        DONodeC* j = add_junction(y, height, item->ReturnLines().empty() ? 0 : 1);
        j->Attach();
        y += height;
      }

      // Boxes on an arm get the blue frame, and so does a main line box directly after a branch
      // with branch data, as it belongs to that branch's arms.
      const bool blue = !is_main_line || blue_next;
      FlowBoxPtr<DOSuperC> box;
      switch (kind) {
        case kFlowStart:
          box = Make<DOStartC>(this, view, row_coord, id, 0);
          box->BorrowLabel(Keep(LoadResString(kStartLabelId)));
          break;
        case kFlowEnd:
          box = Make<DOEndC>(this, view, row_coord, id, 0);
          box->BorrowLabel(Keep(LoadResString(kEndLabelId)));
          break;
        case kFlowScreen: {
          auto screen = Make<DOScreenC>(this, view, row_coord, id, 0);
          screen->BorrowLabel(Keep(item->TitleView()));
          screen->BorrowSubLabel(Keep(item->NameView()));
          screen->SetBlueFrame(blue);
          // The current title and the answers may need files to be read, so they are left until
          // the box is first drawn; the title from the flow stands until then. Sharing is asked
          // now.
          screen->MarkLabelUnread();
          screen->SetHasAnswers(DOScreenC::kAnswersUnread);
          screen->SetShared(document_->IsShared(item->GetName()) ? 1 : 0);
          box = std::move(screen);
          break;
        }
        case kFlowBranch:
          box = Make<DOBranchC>(this, view, row_coord, id, 0);
          box->BorrowLabel(Keep(item->TitleView()));
          box->SetBlueFrame(blue);
          break;
        case kFlowSubFlow:
          box = Make<DOOtherFlowC>(this, view, row_coord, id, 0);
          box->BorrowLabel(Keep(item->TitleView()));
          box->MarkLabelUnread();
          box->BorrowSubLabel(Keep(item->NameView()));
          box->SetBlueFrame(blue);
          box->SetKindFlag(document_->IsShared(item->GetName()) ? 1 : 0);
          break;
        case kFlowCourse:
          box = Make<DOCourseC>(this, view, row_coord, id, 0);
          box->BorrowLabel(Keep(item->TitleView()));
          box->BorrowSubLabel(Keep(document_->CourseJumpValue(item->GetName())));
          box->SetBlueFrame(blue);
          break;
        default: break;
      }
      const DDBranchC* as_branching = Branching(kind) ? Conditions(item) : nullptr;
      blue_next = as_branching && as_branching->GetBranchData() != 0;
      // An item of another kind keeps its junction but gets no box.
      if (!box) continue;
      if (kind == kFlowScreen || kind == kFlowBranch) {
        // The branch box builder owns the box from here: it keeps it or deletes it.
        BuildBranchBox(FlowBoxPtr<DOBranchC>(static_cast<DOBranchC*>(box.release()), FlowBoxDelete{true}), item, y, 0);
        continue;
      }
      // The box's own height moves `y` on, and it has to be read before AddItemBox takes the box
      // away.
      box->SetPosition(0, y);
      y += box->GetHeight();
      AddItemBox(std::move(box));
    }
  } else {
    // The connector piece starts with a plain 100 units of line; the closing piece below follows
    // it.
    DONodeC* j = add_junction(0, 100, 0);
    j->Attach();
    y += 100;
  }

  // Each row but that of the main line is closed by one more piece, which leads to its end box or
  // back to the line it returns to.
  if (!is_main_line || !main_pass) {
    int height = 100;
    int side = 0;
    if ((main_pass && u != 0) || LineEndKind(a) != 0) {
      height = row_coord->PointTenthsToLogical(90) + 30;
    } else {
      // Back to the split point of the junction above the return item; without that junction the
      // arm ends in a plain piece of line.
      const int k = ret_place ? std::max(0, ret_place->position - 1) : 0;
      if (ret_row && k < static_cast<int>(ret_row->junctions.size())) {
        const DONodeC& target = *ret_row->junctions[static_cast<std::size_t>(k)];
        const VPoint tp = target.GetPosition();
        // The two rows have different origins, so the point goes through the root system. It lies
        // 50 above the junction's lower end: for a junction at 400 with a height of 100 that is
        // 450.
        const VPoint root = ret_row->rowCoord->LocalToRootPoint(tp.x, tp.y + target.GetHeight() - 50);
        const VPoint here = row_coord->RootToLocalPoint(root.x, root.y);
        // What is left from the current `y` to that point, negative when the point lies higher;
        // `side` is the way across to it.
        height = here.y - y;
        side = here.x;
      }
    }
    DONodeC* j = add_junction(y, height, 0);
    j->SetSideOffset(side);
    if (marked_second_[static_cast<std::size_t>(LineIndex(a))]) j->SetArrowDown(1);
    j->Attach();
    y += height;
  }

  if (end) {
    if (u != 0) {
      // The number has at most 24 bits, so 8 digits, and fits with its terminator.
      char number[16];
      std::snprintf(number, sizeof number, "%d", static_cast<int>(u));
      end->BorrowLabel(Keep(number));
      // In the main row the number closes the arm at the bottom; in the short piece it sits above
      // the start of the line.
      end->SetPosition(0, main_pass ? y : -75);
    } else {
      end->SetPosition(0, y);
    }
    end->Attach();
    row->endBox = std::move(end);
  }
}

// Finishes a screen or branch box with its condition labels, places it at `y` and moves `y` past
// it. The box is taken over in any case: when false is returned it is destroyed and `y` is
// unchanged.
bool DFlowBoxManC::BuildBranchBox(FlowBoxPtr<DOBranchC> box, const DDSuperC* item, int& y, int offset) {
  if (!box || !item) return false;
  const DDBranchC* branching = Conditions(ItemOf(item->GetId()));
  if (!branching) return false;
  branching->GetDestinations(dests_);
  std::vector<std::uint32_t> columns;
  columns.reserve(dests_.size());
  // One column per destination, taken now because the columns can no longer be looked up once
  // Rebuild ends.
  for (std::uint32_t d : dests_) columns.push_back(Column(d));
  std::vector<FlowBoxPtr<DOStringC>> labels;
  BuildConditionLabels(*branching, columns, y, offset, box->GetCoord(), labels);
  // The labels were made for this box alone: it takes them as they are.
  box->TakeConditionLabels(std::move(labels), std::move(columns), offset);
  box->SetPosition(0, y);
  const int height = box->GetHeight();
  AddItemBox(std::move(box));
  y += height;
  return true;
}

void DFlowBoxManC::BuildConditionLabels(const DDBranchC& item, const std::vector<std::uint32_t>& columns, int y,
                                        int offset, VCoordC* coord, std::vector<FlowBoxPtr<DOStringC>>& labels) {
  const int count = item.GetConditionCount();
  // No labels for an item without conditions, or when there are more columns than conditions to
  // fill them.
  if (!Branching(item.GetKind()) || count < 1 || count < static_cast<int>(columns.size())) return;
  labels.reserve(labels.size() + static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    auto label = Make<DOStringC>(this, view_, coord, 0, 0);
    label->BorrowText(Keep(item.Conditions()[static_cast<std::size_t>(n)].explanation));
    // The first condition's label stands straight below the box, the others beside it at the head
    // of their arm's column. For a box at 400 with offset 0 that is y 565 for the first and 490
    // for the rest.
    if (n == 0) {
      label->SetPosition(0, y + offset + 165);
    } else {
      // Conditions that share a line have fewer columns than conditions: those without a column
      // of their own stand in the last one.
      const std::size_t c = std::min(static_cast<std::size_t>(n), columns.size() - 1);
      label->SetPosition(350 * static_cast<int>(columns[c]), y + offset + 90);
    }
    labels.push_back(std::move(label));
  }
}

// ---- Lookups ---------------------------------------------------------------------------------------

FLOW_ROW* DFlowBoxManC::FindRow(std::uint32_t line) const {
  // The row belongs to this object and is good only until the next Clear.
  const int* r = first_row_.Find(line);
  return r ? rows_[static_cast<std::size_t>(*r)].get() : nullptr;
}

int DFlowBoxManC::GetRowJunctionCount(std::uint32_t line) const {
  const FLOW_ROW* row = FindRow(line);
  // -1 tells a line without a row from a row without junctions.
  return row ? static_cast<int>(row->junctions.size()) : -1;
}

DOSuperC* DFlowBoxManC::FindBoxOfItem(std::uint32_t item) const {
  DOSuperC* const* box = item_box_.Find(item);
  return box ? *box : nullptr;
}

// Answers the id of the line a box stands on, or -1; the wide signed type keeps -1 apart from any
// line id, and 0 is the main line.
std::int64_t DFlowBoxManC::GetLineOfBox(const DOSuperC* box) const {
  if (!box) return -1;
  IndexBoxes();
  if (item_box_set_.count(box)) {
    const DFlowDataManC* items = Items();
    // For an item box the model is asked for the line now, so the answer follows changes made
    // since the last rebuild.
    return items ? items->GetItemLine(box->GetItemId()) : -1;
  }
  // Numbered boxes are matched by their value first: the first row built with the same pass value
  // answers. If none matches, the pointer lookup below decides.
  if (box->GetKind() == kBoxTerm && (box->GetLineId() & 0xFFFFFF) != 0) {
    for (const auto& row : rows_) {
      if (row->passFlags == box->GetLineId()) return row->lineId;
    }
  }
  auto e = end_box_row_.find(box);
  if (e != end_box_row_.end()) return rows_[static_cast<std::size_t>(e->second)]->lineId;
  auto j = junction_row_.find(box);
  if (j != junction_row_.end()) return rows_[static_cast<std::size_t>(j->second)]->lineId;
  return -1;
}

// Uses the same order of tests as GetLineOfBox. For an item box the model's present kind decides,
// not the class of the box; an item that is gone answers by the default case.
int DFlowBoxManC::GetBoxKind(const DOSuperC* box) const {
  if (!box) return kBoxNone;
  IndexBoxes();
  if (item_box_set_.count(box)) {
    switch (Items() ? Items()->GetItemKind(box->GetItemId()) : kFlowNone) {
      case kFlowStart: return kBoxStart;
      case kFlowEnd: return kBoxEnd;
      case kFlowScreen: return kBoxScreen;
      case kFlowBranch: return kBoxBranch;
      case kFlowSubFlow: return kBoxSubFlow;
      case kFlowCourse: return kBoxCourse;
      default: return kBoxNone;
    }
  }
  if (box->GetKind() == kBoxTerm && (box->GetLineId() & 0xFFFFFF) != 0) {
    for (const auto& row : rows_) {
      if (row->passFlags == box->GetLineId()) return kBoxTerm;
    }
  }
  if (end_box_row_.count(box)) return box->GetKind();
  if (junction_row_.count(box)) return kBoxNode;
  return kBoxNone;
}

// Lists the items on the arms of a branching item, one level deep: arms that start from those
// items are not followed. It reads the managers directly, since the layout's own model index is
// empty after a rebuild.
void DFlowBoxManC::CollectArmItems(std::uint32_t item, FlowIdList& out) const {
  out.clear();
  const DFlowLineManC* lines = Lines();
  const DFlowDataManC* items = Items();
  if (!lines || !items) return;
  const DDSuperC* it = items->GetItem(item);
  const DDBranchC* branching = it && Branching(it->GetKind()) ? Conditions(it) : nullptr;
  if (!branching || branching->GetConditionCount() == 0) return;
  FlowIdList dests;
  branching->GetDestinations(dests);
  for (std::uint32_t d : dests) {
    if (d == 0) {
      // Destination 0 runs on along the main line. Only with branch data does the one item that
      // follows count as belonging to this arm.
      if (branching->GetBranchData() != 0) {
        const std::uint32_t next = lines->GetMemberAt(0, item, 1);
        if (next != 0) out.push_back(next);
      }
      continue;
    }
    const FlowShortIdList* members = lines->Members(d);
    if (members) out.insert(out.end(), members->begin(), members->end());
  }
}

void DFlowBoxManC::BoxesOfItems(const FlowIdList& items, std::vector<DOSuperC*>& out) const {
  out.clear();
  // Null is kept for an item without a box, so that `out` stays parallel to `items`.
  for (std::uint32_t id : items) out.push_back(FindBoxOfItem(id));
}

std::uint32_t DFlowBoxManC::ItemAfterJunction(const DOSuperC* junction) const {
  FLOW_ROW* row = nullptr;
  std::uint32_t line = 0;
  int index = 0;
  if (!LocateJunction(junction, &row, &line, &index)) return 0;
  const DFlowLineManC* lines = Lines();
  if (!lines || lines->GetMemberCount(line) == 0) return 0;
  const FlowShortIdList* members = lines->Members(line);
  // On the main line junction 0 stands above the second item, on an arm above the first. The
  // closing junction of an arm has no item after it and so answers 0.
  const int k = line == 0 ? index + 1 : index;
  if (!members || k < 0 || k >= static_cast<int>(members->size())) return 0;
  return (*members)[static_cast<std::size_t>(k)];
}

// Finds the row and the index of a junction. Each output may be null, and none is written when 0
// is returned.
int DFlowBoxManC::LocateJunction(const DOSuperC* box, FLOW_ROW** row, std::uint32_t* line, int* index) const {
  IndexBoxes();
  auto it = junction_row_.find(box);
  if (!box || it == junction_row_.end()) return 0;
  FLOW_ROW* r = rows_[static_cast<std::size_t>(it->second)].get();
  int found = -1;
  for (std::size_t k = 0; k < r->junctions.size(); ++k) {
    if (r->junctions[k].get() == box) found = static_cast<int>(k);
  }
  if (found < 0) return 0;
  if (row) *row = r;
  if (line) *line = r->lineId;
  if (index) *index = found;
  return 1;
}

DONodeC* DFlowBoxManC::GetJunction(std::uint32_t line, int index) const {
  const FLOW_ROW* row = FindRow(line);
  if (!row || row->junctions.empty()) return nullptr;
  // -1 asks for the last junction of the row.
  if (index == -1) return row->junctions.back().get();
  if (index < 0 || index >= static_cast<int>(row->junctions.size())) return nullptr;
  return row->junctions[static_cast<std::size_t>(index)].get();
}

DOSuperC* DFlowBoxManC::GetRowEndBox(std::uint32_t line) const {
  const FLOW_ROW* row = FindRow(line);
  // Null both when the line has no row and when the row has no end box.
  return row ? row->endBox.get() : nullptr;
}

// The rectangle around all boxes, in the coordinate system of the main line's first box. Empty
// when there is no flow or that box has not been built.
VRect DFlowBoxManC::GetExtent() const {
  const DFlowLineManC* lines = Lines();
  if (!lines || lines->GetLineCount() == 0) return {};
  const std::uint32_t first = lines->GetMemberAt(0, 0, 0);
  const DOSuperC* first_box = first ? FindBoxOfItem(first) : nullptr;
  if (!first_box || !first_box->GetCoord()) return {};
  const VCoordC* target = first_box->GetCoord();
  VRect extent;
  auto add = [&](DOSuperC& box) {
    const VRect r = box.GetBoundRect();
    if (AllZero(r) || !box.GetCoord()) return;
    // Each row has its own origin, so bounds can be joined only after going through the root into
    // one common system.
    const VRect in_target = target->RootToLocalRect(box.GetCoord()->LocalToRootRect(r));
    extent = AllZero(extent) ? in_target : Union(extent, in_target);
  };
  for (const auto& box : itemBoxes_) add(*box);
  for (const auto& row : rows_) {
    if (row->endBox) add(*row->endBox);
    for (const auto& j : row->junctions) add(*j);
  }
  return extent;
}
