/*
 * Rebuilds a screen's frames from its HTML page. Read collects the DIV and P elements under BODY,
 * and ReadContainer picks a builder for each by form name, marker or first telling element. The
 * builder fills a hint, and Create turns it into a frame of list_. Fonts come from Inherited,
 * which caches styles by node; a frame may write into the page, so Create calls ForgetFontStyles.
 * answer_inputs_ is a cached count, -1 when it must be taken again. changed_ gathers page edits
 * and deletions and reaches the caller at the end of Read.
 */
#include "screen/pagereader.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <memory>

#include "content/images/picture_size.h"
#include "content/richtext/docdata.h"
#include "content/richtext/docparts.h"
#include "content/richtext/textarea.h"
#include "core/appenv.h"
#include "core/fontlist.h"
#include "core/layoutcalc.h"
#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/screendefaults.h"
#include "core/vcoord.h"
#include "core/winmsg.h"
#include "markup/css_decl.h"
#include "markup/mlmanager.h"
#include "markup/pagestyle.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/styledecls.h"
#include "formats/scnanswer.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "screen/answerframe.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnview.h"
#include "screen/textframe.h"

namespace {

// The limit for one list: with 96 inputs counted one more is accepted, with 97 none.
constexpr int kMaxAnswerInputs = 97;
// In tenths of a point, so 105 is 10.5 points. It stands in for a font size that cannot be read.
constexpr int kDefaultFontSize = 105;
// Pixels, used when the page gives no usable size and the file is not measured, and as the
// temporary size of a frame waiting to be deleted.
constexpr int kBadSizeWidth = 320;
constexpr int kBadSizeHeight = 240;

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  const std::string_view p(prefix);
  return text.size() >= p.size() && EqualsNoCaseMb(std::string_view(text).substr(0, p.size()), p);
}

// A decimal number read from a page, held to [INT_MIN, INT_MAX]; false for anything else.
bool ReadPageNumber(const std::string& text, long long& value) {
  const std::string t = TrimWhite(text);
  if (t.empty()) return false;
  std::size_t at = 0;
  const bool negative = t[0] == '-';
  if (negative) at = 1;
  if (at >= t.size()) return false;
  long long n = 0;
  for (; at < t.size(); ++at) {
    const char c = t[at];
    if (c < '0' || c > '9') {
      // A fraction is rounded away as the fixed-point reader does; anything else is no number.
      int rounded = 0;
      // The whole trimmed text goes to the fixed-point reader, sign and digits already scanned
      // included, not just the rest from this character on.
      if (!ParseFixedPoint(t, rounded, 0)) return false;
      value = rounded;
      return true;
    }
    // Once n has reached ten thousand million, further digits are checked but no longer added. The
    // value thus stays far inside 64 bits, and "99999999999999" ends as INT_MAX after the cut
    // below. The sign is applied after that cut, so plain digits go down to -2147483647.
    if (n < 10000000000LL) n = n * 10 + (c - '0');
  }
  n = std::min<long long>(n, INT_MAX);
  value = negative ? -n : n;
  return true;
}

// A size attribute (SIZE, COLS, ROWS): a number held to the reader's bound, false when none.
bool ReadBoundedSize(const std::string& text, int& value) {
  long long n = 0;
  if (!ReadPageNumber(text, n)) return false;
  // Just the upper side is held to the reader's bound. Zero and negative sizes pass through, so
  // callers test for them themselves.
  value = static_cast<int>(std::clamp<long long>(n, INT_MIN, kPageReaderMaxInputSize));
  return true;
}

// a + b held to the range of int: positions and sizes from a page may be anything.
int SatAdd(int a, int b) {
  // Added in 64 bits, because overflow of int is undefined: INT_MAX plus 3 stays INT_MAX instead
  // of wrapping to a negative position.
  return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

bool IsAbsolutePathOrUrl(const std::string& path) {
  if (IsUrl(path)) return true;
  // A colon as second character marks a drive, as in "C:\a". Names such as "../a.gif" or
  // "img/a.gif" are relative and give false.
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
}

// ReadRichText adds a format part when this says false. A field added to FONT_INFO has to be
// compared here too, or a change in it would not show in the document.
bool SameFormat(const FONT_INFO& a, const FONT_INFO& b) {
  // Faces are told apart exactly here: a change of case is a new format unit.
  return a.faceName == b.faceName && a.bold == b.bold && a.italic == b.italic && a.reserved == b.reserved &&
         a.underline == b.underline && a.size == b.size && a.textColor == b.textColor && a.backFill == b.backFill &&
         a.backColor == b.backColor && a.vertical == b.vertical && a.lineGap == b.lineGap && a.align == b.align;
}

}  // namespace

// ---- The list's slot ----------------------------------------------------------------------------

void DScnFrameManC::BuildFromHtml(VScreenC* view, DHtmlObjC* page, TAG_NODE* body, int* unchanged) {
  if (page == nullptr || body == nullptr) return;
  // A fresh reader for each page: its caches are keyed by node addresses and mean nothing for
  // another page.
  PageReaderC(*this, view, page).Read(body, unchanged);
}

// ---- Basics -------------------------------------------------------------------------------------

PageReaderC::PageReaderC(DScnFrameManC& list, VScreenC* view, DHtmlObjC* page)
    : list_(list), view_(view), page_(page) {}

MLManagerC* PageReaderC::ml() const { return page_->GetML(); }

bool PageReaderC::IsElement(const TAG_NODE* node, const char* name) const {
  return node != nullptr && ml()->IsTag(node) && EqualsNoCaseMb(ml()->GetName(node), name);
}

std::string PageReaderC::Attr(const TAG_NODE* node, const char* name) const { return ml()->GetAttribute(node, name); }

// Tells an attribute that is present but empty from one that is missing. MULTIPLE, ARCHIVE and
// SCROLLING are tested this way.
bool PageReaderC::HasAttr(const TAG_NODE* node, const char* name) const { return ml()->FindAttribute(node, name) >= 0; }

// Goes from last child to last child until a node has none; a leaf gives itself. Taking NextNode
// of the result steps over a whole subtree, which is how contents already handled are skipped.
TAG_NODE* PageReaderC::LastDescendant(TAG_NODE* node) const {
  MLManagerC::NodeList children;
  for (;;) {
    ml()->GetChildTags(node, nullptr, children);
    if (children.empty()) return node;
    node = children.back();
  }
}

// Null when the list has no owner. ToLogical then hands pixels through unchanged, and the builders
// work out font heights at 96 dots per inch.
VCoordC* PageReaderC::Coordinates() const {
  DScnFrameC* owner = list_.GetOwner();
  return owner != nullptr ? owner->GetCoordinates() : nullptr;
}

int PageReaderC::ToLogical(int pixels) const {
  const VCoordC* coord = Coordinates();
  return coord != nullptr ? coord->DPtoLPLength(pixels) : pixels;
}

// An empty result for a value that was not empty means the reference was refused. Builders test
// for this and make no frame then.
std::string PageReaderC::ResolveMediaPath(const std::string& value) const {
  if (value.empty()) return std::string();
  // "../" forms and names under the screen folder are confined to the course.
  return page_->ResolveReference(value);
}

// The builders all make their frames here, so coordinates and page element are set in one place.
// The result may be null, and callers check it before use.
DScnFrameC* PageReaderC::Create(FRAME_HINT_BASE& hint, TAG_NODE* container) {
  ForgetFontStyles();  // a frame may write its element's styles
  hint.coordinates = Coordinates();
  hint.element = container;
  DScnFrameC* frame = list_.CreateFrame(view_, &hint);
  // A new answer frame changes the number of inputs, so the cached count is dropped and taken
  // again at the next question.
  if (frame != nullptr && frame->GetKind() == kFrameAnswer) answer_inputs_ = -1;
  return frame;
}

void PageReaderC::Place(DScnFrameC* frame, int left, int top, int width, int height) {
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
  frame->OnSize(view_, ToLogical(width), ToLogical(height));
}

int PageReaderC::AnswerInputs() const {
  // Counted on demand and kept, so asking before each answer column does not go through the frames
  // every time.
  if (answer_inputs_ < 0) answer_inputs_ = list_.CountAnswerInputs();
  return answer_inputs_;
}

bool PageReaderC::CanAddAnswerInput() const { return AnswerInputs() < kMaxAnswerInputs; }

// ---- Reading the page ---------------------------------------------------------------------------

void PageReaderC::Read(TAG_NODE* body, int* unchanged) {
  if (page_ == nullptr || body == nullptr) return;
  // BODY and the levels above it. Inherited keeps their styles in a cache of its own for the whole
  // page, and ReadContainer stops climbing where this list begins.
  for (const TAG_NODE* level = body; level != nullptr; level = level->parent) body_levels_.push_back(level);
  // Every picture asks for its file and the files beside it (metafile, drawing) in the screen
  // folder: the folder's listing, checked once, answers for the names it does not hold.
  platform::fs::NameLookupBatch lookups;
  MLManagerC::NodeList top;
  ml()->GetChildTags(body, nullptr, top);
  // Forms directly under BODY open into their children; a form inside such a form does not.
  std::vector<TAG_NODE*> nodes;
  for (TAG_NODE* node : top) {
    if (IsElement(node, "FORM")) {
      MLManagerC::NodeList inner;
      ml()->GetChildTags(node, nullptr, inner);
      nodes.insert(nodes.end(), inner.begin(), inner.end());
    } else {
      nodes.push_back(node);
    }
  }
  // Picked out before the first one is read, because builders may change the page while they work.
  // Other elements and loose text directly under BODY give no frame.
  std::vector<TAG_NODE*> containers;
  for (TAG_NODE* node : nodes) {
    if (IsElement(node, "DIV") || IsElement(node, "P")) containers.push_back(node);
  }
  for (TAG_NODE* container : containers) {
    const std::string marker = Attr(container, "TOLVEXCAI");
    if (EqualsNoCaseMb(marker, "B") || EqualsNoCaseMb(marker, "I") || EqualsNoCaseMb(marker, "J") ||
        EqualsNoCaseMb(marker, "S")) {
      continue;
    }
    ReadContainer(container);
  }

  // Asked of the finished list, so the screen kind is applied once, after the last container has
  // been read.
  bool has_password = false;
  for (int i = 0; i < list_.GetCount(); ++i) has_password |= list_.GetAt(i)->GetKind() == kFramePassword;
  // The view's document brings the screen kind and the password frame in line.
  if (has_password && view_ != nullptr) list_.ApplyScreenKind(view_, page_, page_->FindPassForm() != nullptr);

  // Frames the author chose to delete go with or without a view: a screen object without one
  // would otherwise save them at their stand-in size.
  if (!to_delete_.empty()) {
    changed_ = true;
    DScnFrameC* root = list_.GetOwner();
    // Removal waits until here, when no builder is working with a frame any more. A root owner
    // deletes through the frame's layout, otherwise the list drops the frame itself. The pointers
    // must not be used afterwards, hence the clear.
    for (DScnFrameC* frame : to_delete_) {
      if (root != nullptr && root->IsRoot()) {
        root->DeleteChildFrame(frame->GetLayout());
      } else {
        list_.RemoveFrame(frame);
      }
    }
    to_delete_.clear();
  }
  // This is set to 0 and nothing here sets it to 1, so the caller must put the "unchanged" value
  // in before the call.
  if (changed_ && unchanged != nullptr) *unchanged = 0;
  // The caches hold node addresses, which are worthless once the page is edited or freed.
  outer_.clear();
  body_levels_.clear();
  container_styles_.clear();
  container_kept_.clear();
  container_levels_.clear();
}

void PageReaderC::ReadDivLayout(TAG_NODE* container, PAGE_DIV_LAYOUT& layout) const {
  layout = PAGE_DIV_LAYOUT{};
  // The container's style read once for the eight properties asked for below.
  const std::string text = ml()->GetAttribute(container, "style");
  StyleDeclarations declarations;
  declarations.Read(text);
  auto style = [&declarations](std::string_view property) { return std::string(declarations.Find(property)); };
  auto length = [](const std::string& text, int& out) { return !text.empty() && CssLengthToPixels(text, out); };
  int value = 0;
  // Two pixels less than the line height: "20px" gives a pitch of 18. A small height can make this
  // negative, which the users of linePitch raise to 0.
  if (length(style("line-height"), value)) layout.linePitch = SatAdd(value, -2);
  const std::string margin = style("margin");
  if (!margin.empty()) {
    StringList parts;
    SplitString(margin, true, ',', parts);
    // Empty pieces, such as those between two blanks, are dropped so that they do not shift the
    // count the switch below relies on.
    parts.erase(std::remove(parts.begin(), parts.end(), std::string()), parts.end());
    int top_index = -1;
    int left_index = -1;
    // The CSS shorthand order is top, right, bottom, left. "10px 20px" gives top 10 and left 20;
    // "1px 2px 3px 4px" gives top 1 and left 4; a single value serves both.
    switch (parts.size()) {
      case 0: break;
      case 1: top_index = left_index = 0; break;
      case 2:
      case 3: top_index = 0; left_index = 1; break;
      default: top_index = 0; left_index = 3; break;
    }
    if (top_index >= 0 && length(parts[static_cast<std::size_t>(top_index)], value)) layout.top = value;
    if (left_index >= 0 && length(parts[static_cast<std::size_t>(left_index)], value)) layout.left = value;
  }
  // Read after the margin, so an explicit position replaces it rather than adding to it: margin
  // 5px with left 40px gives 40.
  if (length(style("left"), value)) layout.left = value;
  if (length(style("top"), value)) layout.top = value;
  if (length(style("width"), value)) layout.width = value;
  if (length(style("height"), value)) layout.height = value;
  layout.vertical = EqualsNoCaseMb(style("writing-mode"), "tb-rl") ? 1 : 0;
  const std::string align = style("text-align");
  layout.align = EqualsNoCaseMb(align, "center") ? 1 : EqualsNoCaseMb(align, "right") ? 2 : 0;
}

// Styles inside the container are dropped at once. Those of the container's own levels are just
// marked as unchecked, and the next Inherited call keeps them if nothing in them changed.
void PageReaderC::ForgetFontStyles() const {
  inherited_.clear();
  container_checked_ = false;
}

void PageReaderC::CheckContainerStyles() const {
  if (container_checked_) return;
  container_checked_ = true;
  // The loop below reads through stored node pointers, which may be dead after a structural edit.
  // This comparison therefore comes first and, when it fails, keeps the loop from touching them.
  bool same = container_edits_ == MLManagerC::StructureEdits();
  // With no node added, moved or taken out, every level kept is still in the page under the same
  // parent; the style is all a frame can have changed in it.
  for (std::size_t i = 0; same && i < container_kept_.size(); ++i) {
    same = ml()->GetAttribute(container_kept_[i].node, "style") == container_kept_[i].style;
  }
  if (!same) {
    // Both go together: container_kept_ says which styles the cached values in container_styles_
    // were worked out from.
    container_styles_.clear();
    container_kept_.clear();
  }
}

namespace {

// The position in the table is the index into InheritedStyles, and ReadFontInfo and InputFont use
// those numbers directly, for instance 4 for the font size. Reordering the table means changing
// both. Background colour stops at BODY, so the page's own colour does not become a text's fill.
struct InheritedQuery {
  const char* property;
  bool past_body;  // read above BODY too
};
// ReadFontInfo's nine in its order.
constexpr InheritedQuery kInheritedQueries[] = {
    {"font-family", true}, {"color", true},       {"background-color", false}, {"text-decoration", true},
    {"font-size", true},   {"font-weight", true}, {"font-style", true},        {"writing-mode", true},
    {"text-align", true},
};

bool IsBodyElement(const TAG_NODE* node) {
  return node->kind != 1 && node->start != 0 && node->name != "!--" && EqualsNoCaseMb(node->name, "BODY");
}

}  // namespace

const PageReaderC::InheritedStyles& PageReaderC::Inherited(const TAG_NODE* node) const {
  static_assert(std::size(kInheritedQueries) == kFontStyleCount);
  static const InheritedStyles kNone;
  // A text holds no style of its own: it inherits its parent's.
  while (node != nullptr && ml()->IsText(node) && node->attrs.size() == 0) node = node->parent;
  if (node == nullptr) return kNone;
  // Has to come before the lookup, or styles from before a frame wrote into the page could be
  // returned.
  CheckContainerStyles();
  // Three caches with different lifetimes: nodes inside the container, the levels from the
  // container up to BODY, and BODY with what lies above it. A node is stored in one of them, so
  // the order of the lookups does not change the result.
  auto cached = [this](const TAG_NODE* n) -> const InheritedStyles* {
    if (auto found = inherited_.find(n); found != inherited_.end()) return &found->second;
    if (auto found = container_styles_.find(n); found != container_styles_.end()) return &found->second;
    if (auto found = outer_.find(n); found != outer_.end()) return &found->second;
    return nullptr;
  };
  if (const InheritedStyles* found = cached(node)) return *found;
  // The levels not read yet, nearest first; each is then its own style over its parent's.
  std::vector<const TAG_NODE*> chain;
  const InheritedStyles* above = &kNone;
  // Climbs until a level with known values or the top of the tree. For a text in a B inside a DIV
  // whose BODY is known, the chain holds B and DIV, and above is BODY's entry.
  for (const TAG_NODE* n = node; n != nullptr; n = n->parent) {
    if (const InheritedStyles* found = cached(n)) {
      above = found;
      break;
    }
    chain.push_back(n);
  }
  StyleDeclarations declarations;
  // Runs from the outermost level inward, so the parent's values are ready when a level needs
  // them. Because above points into a cache while later levels are added, the caches must be of a
  // type whose elements stay in place on insertion.
  for (auto level = chain.rbegin(); level != chain.rend(); ++level) {
    const TAG_NODE* n = *level;
    std::string style = ml()->GetAttribute(n, "style");
    declarations.Read(style);
    const bool body = IsBodyElement(n);
    InheritedStyles values;
    for (std::size_t i = 0; i < kFontStyleCount; ++i) {
      // A property not read past BODY stops there, whatever BODY and the levels above it say.
      if (body && !kInheritedQueries[i].past_body) continue;
      const std::string_view own = declarations.Find(kInheritedQueries[i].property);
      // A level's own value wins and an empty one takes the parent's. A DIV with color red and a
      // SPAN inside with just a font size give the SPAN red and its own size.
      if (!own.empty()) {
        values[i] = own;
      } else {
        values[i] = (*above)[i];
      }
    }
    // Where the values are stored decides how long they live: BODY's levels for the page, the
    // container's until their style or the structure changes, the rest until the next
    // ForgetFontStyles.
    if (std::find(body_levels_.begin(), body_levels_.end(), n) != body_levels_.end()) {
      above = &outer_.emplace(n, std::move(values)).first->second;
    } else if (std::find(container_levels_.begin(), container_levels_.end(), n) != container_levels_.end()) {
      // The edit count is noted with the first level kept; CheckContainerStyles compares against
      // it later.
      if (container_kept_.empty()) container_edits_ = MLManagerC::StructureEdits();
      container_kept_.push_back(KeptStyle{n, std::move(style)});
      above = &container_styles_.emplace(n, std::move(values)).first->second;
    } else {
      above = &inherited_.emplace(n, std::move(values)).first->second;
    }
  }
  // The chain was worked through down to the node asked for, so this is the node's own entry.
  return *above;
}

void PageReaderC::ReadFontInfo(const TAG_NODE* node, FONT_INFO& font) const {
  // The writing mode and the alignment are read from the node's parent on, the rest from the node
  // itself on.
  const InheritedStyles& from_node = Inherited(node);
  // This second call may add entries but does not clear the caches, because the check has already
  // been made by the first. from_node therefore stays valid.
  const InheritedStyles& from_parent = node != nullptr ? Inherited(node->parent) : from_node;
  // For a plain text both sources are its parent element. For a container they differ: its own
  // writing mode and alignment are left out here and come from PAGE_DIV_LAYOUT.
  auto values = [&](std::size_t i) -> const std::string& { return i == 7 || i == 8 ? from_parent[i] : from_node[i]; };
  const std::string& back = values(2);
  const std::string& family = values(0);
  // Face, fill, underline, direction and alignment are set on each call. Colour, size, weight and
  // slant keep what the caller passed in when no level gives them.
  font.faceName = family.empty() ? FontListC::Instance().GetDefaultFace() : FindInstalledFontFamily(family);
  const std::string& color = values(1);
  if (!color.empty()) {
    COLORREF value = 0;
    // A colour that is given but unreadable becomes black, and an unreadable background below
    // becomes a white fill rather than no fill.
    font.textColor = RGBFromHtmlColor(color, value) ? value : 0;
  }
  if (!back.empty()) {
    COLORREF value = 0xFFFFFF;
    font.backFill = 1;
    font.backColor = RGBFromHtmlColor(back, value) ? value : 0xFFFFFF;
  } else {
    font.backFill = 0;
  }
  const std::string& decoration = values(3);
  font.underline = 0;
  if (!decoration.empty()) ParseTextDecoration(decoration, font.underline);
  const std::string& size = values(4);
  if (!size.empty()) {
    int tenths = 0;
    // Applies to a size that is given but unreadable or below a tenth of a point; a missing size
    // leaves the caller's value alone.
    font.size = CssFontSizeToTenths(size, tenths) && tenths >= 1 ? tenths : kDefaultFontSize;
  }
  const std::string& weight = values(5);
  if (!weight.empty()) ParseFontWeight(weight, font.bold);
  const std::string& style = values(6);
  if (!style.empty()) ParseFontStyle(style, font.italic);
  font.vertical = EqualsNoCaseMb(values(7), "tb-rl") ? 1 : 0;
  const std::string& align = values(8);
  font.align = EqualsNoCaseMb(align, "center") ? 1 : EqualsNoCaseMb(align, "right") ? 2 : 0;
}

void PageReaderC::ReadContainer(TAG_NODE* container) {
  // The searches for a surrounding link or FONT stop at this element, so a link around the whole
  // container has no effect on its contents.
  scope_ = container;
  ForgetFontStyles();
  // These belong to the container read before. The levels are collected again below, from this
  // container up to but not including BODY.
  container_styles_.clear();
  container_kept_.clear();
  container_levels_.clear();
  // Only while the page is read are the levels above BODY known and kept apart.
  if (!body_levels_.empty()) {
    for (const TAG_NODE* n = container;
         n != nullptr && std::find(body_levels_.begin(), body_levels_.end(), n) == body_levels_.end(); n = n->parent) {
      container_levels_.push_back(n);
    }
  }
  PAGE_DIV_LAYOUT layout;
  ReadDivLayout(container, layout);
  const std::string marker = Attr(container, "TOLVEXCAI");
  TAG_NODE* parent = ml()->GetParent(container);
  // The order of the tests matters: the enclosing form's name comes before the marker, the marker
  // before applets, and the contents are looked at last. A container in the "pass" form thus goes
  // to the password builder whatever it holds.
  if (IsElement(parent, "FORM")) {
    const std::string form = Attr(parent, "NAME");
    if (EqualsNoCaseMb(form, "messagecolumn")) return BuildMessageFrame(container, layout);
    if (EqualsNoCaseMb(form, "pass")) return BuildPasswordFrame(container, layout.left, layout.top);
  }
  if (EqualsNoCaseMb(marker, "AT") || EqualsNoCaseMb(marker, "AC")) {
    // A missing or narrower width is raised to 8 pixels before the mask text is wrapped to it.
    layout.width = std::max(layout.width, 8);
    return BuildMaskAnswer(container, layout, EqualsNoCaseMb(marker, "AC"));
  }
  MLManagerC::NodeList children;
  // Just direct children are looked at for applets, and the first one with a known kind ends the
  // search, so a container gives at most one applet frame.
  ml()->GetChildTags(container, nullptr, children);
  for (TAG_NODE* child : children) {
    if (!IsElement(child, "APPLET") && !IsElement(child, "object")) continue;
    const std::string kind = Attr(child, "TolvexCAI");
    if (EqualsNoCaseMb(kind, "A")) return BuildAppletFrame(container, child, layout.left, layout.top, true);
    if (EqualsNoCaseMb(kind, "V")) return BuildAppletFrame(container, child, layout.left, layout.top, false);
  }
  if (EqualsNoCaseMb(marker, "L")) return BuildTextFrame(container, layout);

  // Walks the contents in page order, and the first node that is recognised decides the frame.
  // Text before an IMG makes a text frame; an IMG before text makes a picture, and the text is not
  // read.
  for (TAG_NODE* node = ml()->NextNode(container, container); node != nullptr; node = ml()->NextNode(node, container)) {
    if (ml()->IsText(node)) {
      if (ml()->GetName(node).empty()) continue;
      return BuildTextFrame(container, layout);
    }
    if (IsElement(node, "IFRAME")) return BuildWebAreaFrame(container, node, layout.left, layout.top);
    if (IsElement(node, "IMG")) return BuildImageFrame(container, node, layout.left, layout.top);
    if (IsElement(node, "EMBED")) return BuildEmbedFrame(container, node, layout.left, layout.top);
    if (IsElement(node, "A")) {
      // False means the link is no sound link. The walk then goes on inside it, so a linked
      // picture or text is still found.
      if (BuildLinkFrame(container, node, layout.left, layout.top)) return;
      continue;
    }
    if (IsElement(node, "INPUT")) {
      const std::string type = Attr(node, "TYPE");
      if (EqualsNoCaseMb(type, "radio")) {
        // The parent is passed on, because the builder reads all the inputs and labels beside this
        // one in a single go.
        return BuildChoiceAnswer(container, ml()->GetParent(node), layout, layout.left, layout.top);
      }
      if (EqualsNoCaseMb(type, "checkbox")) {
        // Checkboxes, text boxes, lists and text areas lie 3 pixels right and 4 down of their
        // container: 10,20 becomes 13,24. Radio buttons use the container's position as it is.
        return BuildChoiceAnswer(container, ml()->GetParent(node), layout, SatAdd(layout.left, 3), SatAdd(layout.top, 4));
      }
      if (EqualsNoCaseMb(type, "text")) return BuildTextBoxAnswer(container, node, SatAdd(layout.left, 3), SatAdd(layout.top, 4));
      continue;
    }
    if (IsElement(node, "SELECT")) return BuildSelectAnswer(container, node, SatAdd(layout.left, 3), SatAdd(layout.top, 4));
    if (IsElement(node, "TEXTAREA")) return BuildTextAreaAnswer(container, node, SatAdd(layout.left, 3), SatAdd(layout.top, 4));
  }
}

// ---- Text frames --------------------------------------------------------------------------------

void PageReaderC::BuildTextFrame(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout) {
  FONT_INFO font;
  ReadFontInfo(container, font);
  VCoordC* coord = Coordinates();
  // Font height in pixels. Without coordinates it is worked out at 96 dots per inch: 105 tenths
  // gives 105 * 96 / 720 = 14.
  const int h = coord != nullptr ? coord->LPtoDPLength(coord->PointTenthsToLogical(font.size)) : font.size * 96 / 720;
  const int gap = GetLineSpaceKind(h, std::max(layout.linePitch, 0));

  FRAME_HINT_TEXT hint;
  hint.font = font;
  auto* frame = dynamic_cast<DScnFrameTextC*>(Create(hint, container));
  if (frame == nullptr) return;
  DocDataC* document = frame->GetDocument();
  document->SetDefaultFont(FONT_FULL, &font);
  // ReadFontInfo took direction and alignment from the container's parent, so the container's own
  // values are put over the default font here. The mask limits the change to these two fields.
  FONT_INFO defaults = document->GetDefaultFont();
  defaults.vertical = layout.vertical;
  defaults.align = layout.align;
  FONT_INFO direct;
  direct.CopyMasked(FONT_FULL, &defaults);
  document->SetDefaultFont(FONT_VERTICAL | FONT_ALIGN, &direct);

  // Reading starts with the container's font as the current format, so text in that same font adds
  // no format part.
  ReadRichText(container, document, font, false, nullptr);

  document->SetCoord(frame->GetCoordinates());
  const int width = ToLogical(layout.width);
  const int height = ToLogical(layout.height);
  // Vertical text runs downwards, so its lines are limited by the height of the frame and not by
  // its width.
  document->SetWrapWidth(layout.vertical != 0 ? height : width);
  document->SetLineGapUnlaid(gap);
  // A frame whose page gives its size is laid out when it is first drawn, edited, written or
  // measured; one that takes its size from its text is laid out now.
  const bool sized = width >= 1 && height >= 1;
  if (sized) {
    frame->DeferLayout();
  } else {
    // With no usable line length the first layout finds how long the text is; that length then
    // becomes the wrap width and the text is laid out again.
    document->Relayout();
    if ((layout.vertical != 0 ? height : width) < 1) {
      document->SetWrapWidth(document->GetContentWidth());
      document->Relayout();
    }
  }
  int answer_links = 0;
  for (const AREA_ENTRY& entry : document->areas().entries()) {
    const auto* area = dynamic_cast<const TXAreaDataC*>(entry.attribute.get());
    // One link that sends the answer is enough to set the flag; links that open a page do not
    // count.
    if (area != nullptr && area->GetKind() == TXAreaDataC::kClickArea &&
        area->GetAction().GetOption() == kClickActionSendAnswer) {
      answer_links = 1;
    }
  }
  frame->SetHasClickAreas(answer_links);
  // The content is measured for a missing side alone, and that is the case laid out above. A frame
  // with both sides given is not forced into a layout here.
  const int frame_width = width < 1 ? document->GetContentWidth() : width;
  const int frame_height = height < 1 ? document->GetContentHeight() : height;
  frame->OnSize(view_, frame_width, frame_height);
  frame->OnMove(view_, ToLogical(layout.left), ToLogical(layout.top));
}

TAG_NODE* PageReaderC::FindLinkAncestor(const TAG_NODE* text, ClickAreaInfoC& action) const {
  action.SetShape(2);
  TAG_NODE* link = nullptr;
  // The nearest A decides, and the search ends at the container. An outer link is not tried when
  // the inner one turns out to have no action.
  for (TAG_NODE* node = ml()->GetParent(text); node != nullptr && node != scope_; node = ml()->GetParent(node)) {
    if (IsElement(node, "A")) {
      link = node;
      break;
    }
  }
  if (link == nullptr) return nullptr;
  std::string click = Attr(link, "onClick");
  std::string href = Attr(link, "HREF");
  // The prefix has 11 characters; what follows is treated like an onClick script. It replaces the
  // element's own onClick, and the cleared address leads to ParseLinkAction below.
  if (StartsWithNoCase(href, "javaScript:")) {
    click = href.substr(11);
    href.clear();
  }
  const int underline = EqualsNoCaseMb(page_->GetStyle(link, "text-decoration"), "none") ? 0 : 1;
  // An A with neither address nor script, such as a bare anchor, is no link: its text is read as
  // ordinary text.
  if (href.empty() && click.empty()) return nullptr;
  if (!href.empty()) {
    action.SetOption(kClickActionOpenUrl);
    action.SetUrl(href, underline);
    action.SetWindowSize(0, 0);
  } else {
    page_->ParseLinkAction(click, underline, action);
  }
  return link;
}

TAG_NODE* PageReaderC::FindVariableFont(const TAG_NODE* text, std::string& name) const {
  name.clear();
  for (TAG_NODE* node = ml()->GetParent(text); node != nullptr && node != scope_; node = ml()->GetParent(node)) {
    if (!IsElement(node, "FONT")) continue;
    const std::string id = Attr(node, "ID");
    if (!StartsWithNoCase(id, "Sst")) continue;
    // The variable's code is what follows "Sst": ID "Sst12" gives "12". A FONT whose code is
    // unknown does not end the search, so one further out can still match.
    const std::string variable = id.substr(3);
    if (ScnPropManC::FindControlVariable(1, variable) >= 0) {
      name = variable;
      return node;
    }
  }
  return nullptr;
}

// Turns what lies below start into document parts, in page order. A format part comes before the
// text it applies to, and an area is an opening marker, its contents and a closing marker with the
// same id. For a link or variable it calls itself with in_link set, so that the surrounding
// element is not found again for its texts. Returns the last node handled; out receives the format
// in force at the end.
TAG_NODE* PageReaderC::ReadRichText(TAG_NODE* start, DocDataC* document, FONT_INFO current, bool in_link,
                                    FONT_INFO* out) {
  if (page_ == nullptr || start == nullptr || document == nullptr) return start;
  TAG_NODE* last = start;
  auto add_format = [&](const FONT_INFO& format) {
    // current follows what was last put into the document, so a run of texts in one format gives a
    // single format part.
    if (SameFormat(format, current)) return;
    document->AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kFormat, FONT_FULL, format));
    current = format;
  };
  TAG_NODE* node = ml()->NextNode(start, start);
  while (node != nullptr) {
    last = node;
    if (ml()->IsTag(node)) {
      if (IsElement(node, "HR")) {
        document->AppendPart(std::make_unique<DocPartsUniC>(DocPartsUniC::kSeparator));
      } else if (IsElement(node, "RUBY")) {
        MLManagerC::NodeList rb, rt;
        ml()->GetChildTags(node, "RB", rb);
        ml()->GetChildTags(node, "RT", rt);
        // The first RB and the first RT count; further ones are left out.
        const std::string base = rb.empty() ? std::string() : ml()->GetInnerText(rb.front());
        const std::string reading = rt.empty() ? std::string() : ml()->GetInnerText(rt.front());
        auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kRuby);
        area->SetRuby(reading);
        // Taken before the area is moved into the document, since the local pointer is empty
        // afterwards.
        const std::string label = area->GetTipText();
        const int id = document->AddTextArea(std::move(area));
        // An id of 0 means the document took no area, so no marker may refer to it.
        if (id != 0) {
          FONT_INFO format;
          ReadFontInfo(node, format);
          add_format(format);
          auto marker = std::make_unique<DocPartsAreaC>(true, id);
          marker->SetSecondFlag(0);
          marker->SetLabel(label);
          document->AppendPart(std::move(marker));
          document->AppendText(base);
          document->AppendPart(std::make_unique<DocPartsAreaC>(false, id));
        }
        // Steps over the whole RUBY element. Otherwise the base and the reading would follow once
        // more as plain text.
        last = LastDescendant(node);
        node = ml()->NextNode(last, start);
        continue;
      }
      node = ml()->NextNode(node, start);
      continue;
    }
    const std::string text = ml()->GetName(node);
    if (text.empty()) {
      node = ml()->NextNode(node, start);
      continue;
    }
    if (!in_link) {
      ClickAreaInfoC action(0);
      std::string variable;
      // A link is looked for first, so text inside both a link and a variable FONT becomes a click
      // area.
      TAG_NODE* holder = FindLinkAncestor(node, action);
      std::unique_ptr<TXAreaDataC> area;
      if (holder != nullptr) {
        area = std::make_unique<TXAreaDataC>(TXAreaDataC::kClickArea);
        area->SetAction(&action);
      } else if ((holder = FindVariableFont(node, variable)) != nullptr) {
        area = std::make_unique<TXAreaDataC>(TXAreaDataC::kVariable);
        area->SetValueName(variable);
      }
      if (holder != nullptr) {
        const std::string label = area->GetTipText([](const std::string& code) {
          return ScnPropManC::GetControlVariableName(code);
        });
        const int id = document->AddTextArea(std::move(area));
        if (id != 0) {
          auto marker = std::make_unique<DocPartsAreaC>(true, id);
          marker->SetLabel(label);
          document->AppendPart(std::move(marker));
          // The inner call starts from the current format and writes its last one back, so text
          // after the link gets a format part just where it differs from the link's end.
          ReadRichText(holder, document, current, true, &current);
          document->AppendPart(std::make_unique<DocPartsAreaC>(false, id));
        }
        // The inner call has read everything below the holder, so the walk resumes after its last
        // node.
        last = LastDescendant(holder);
        node = ml()->NextNode(last, start);
        continue;
      }
    }
    FONT_INFO format;
    ReadFontInfo(node, format);
    add_format(format);
    document->AppendText(text);
    node = ml()->NextNode(node, start);
  }
  if (out != nullptr) *out = current;
  return last;
}

// ---- Pictures, drawings, movies and sounds ------------------------------------------------------

bool PageReaderC::SettleBadSize(TAG_NODE* element, const std::string& file, bool measure, int& width, int& height,
                                std::vector<ATTR_PAIR>& attributes) {
  // Returns true when the frame is to be deleted later. One bad side is enough to ask: 200 by 0 is
  // a bad size. Without a file there is nothing to ask about.
  if (file.empty() || (width > 0 && height > 0)) return false;
  if (list_.ConfirmBadSize(file)) {
    // The frame is still made before it is deleted, so it needs some size in the meantime.
    width = kBadSizeWidth;
    height = kBadSizeHeight;
    return true;
  }
  // A picture takes its size from the file; a movie element gets 320 by 240.
  if (measure) {
    const VSize size = GetPictureSize(file);
    width = size.cx;
    height = size.cy;
  } else {
    width = kBadSizeWidth;
    height = kBadSizeHeight;
  }
  // Writes the size into the page element and into the attribute list collected from it earlier.
  // With one of them left out, the frame's hint and the page would disagree.
  auto set = [&](const char* name, int value) {
    const std::string text = std::to_string(value) + "px";
    const int quoted = HasCssSpecialChar(text) ? 1 : 0;
    ml()->SetAttribute(element, name, 1, text, quoted);
    bool found = false;
    for (ATTR_PAIR& pair : attributes) {
      if (EqualsNoCaseMb(pair.name, name)) {
        pair.value = text;
        pair.has_value = 1;
        pair.quoted = quoted;
        found = true;
      }
    }
    if (!found) attributes.push_back(ATTR_PAIR{name, 1, text, quoted});
  };
  set("WIDTH", width);
  set("HEIGHT", height);
  list_.MarkModified();
  changed_ = true;
  return false;
}

void PageReaderC::ReadImageClickAreas(TAG_NODE* image, int width, int height, std::vector<ClickAreaInfoC>& actions) {
  actions.clear();
  std::string map_name = Attr(image, "USEMAP");
  // USEMAP refers to the map as "#name", while FindMap is asked for the bare name.
  if (!map_name.empty() && map_name[0] == '#') map_name.erase(0, 1);
  if (!map_name.empty()) {
    TAG_NODE* map = page_->FindMap(map_name);
    // An image that names a map does not fall back to a link around it, even when the map is not
    // found.
    if (map == nullptr) return;
    MLManagerC::NodeList areas;
    ml()->GetChildTags(map, "AREA", areas);
    actions.reserve(areas.size());
    for (TAG_NODE* area : areas) {
      const std::string shape = Attr(area, "SHAPE");
      StringList pieces;
      SplitString(Attr(area, "COORDS"), false, ',', pieces);
      std::vector<int> numbers;
      // A rectangle needs four numbers and a circle three. Other shapes are skipped.
      const std::size_t wanted = EqualsNoCaseMb(shape, "rect") ? 4 : EqualsNoCaseMb(shape, "circle") ? 3 : 0;
      if (wanted == 0) continue;
      for (std::size_t i = 0; i < pieces.size() && i < wanted; ++i) {
        int n = 0;
        // An unreadable number ends the list early, and the count test below then drops the area.
        // Numbers beyond the wanted count are ignored.
        if (pieces[i].empty() || !ParseFixedPoint(pieces[i], n, 0)) break;
        numbers.push_back(n);
      }
      if (numbers.size() != wanted) continue;
      ClickAreaInfoC action(0);
      if (wanted == 4) {
        action.SetShape(0);
        action.SetRect(numbers[0], numbers[1], numbers[2], numbers[3]);
      } else {
        action.SetShape(1);
        auto edge = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
        // A circle is kept as its bounding rectangle: centre 50,40 with radius 10 gives 40,30 to
        // 60,50. The sums run in 64 bits and are cut to int, as the page's numbers may lie near
        // its limits.
        const long long x = numbers[0], y = numbers[1], r = numbers[2];
        action.SetRect(edge(x - r), edge(y - r), edge(x + r), edge(y + r));
      }
      std::string href = Attr(area, "HREF");
      std::string click = Attr(area, "onClick");
      if (StartsWithNoCase(href, "javaScript:")) {
        click = href.substr(11);
        href.clear();
      }
      const int underline = EqualsNoCaseMb(page_->GetStyle(area, "text-decoration"), "none") ? 0 : 1;
      if (!href.empty()) {
        action.SetOption(kClickActionOpenUrl);
        action.SetUrl(href, underline);
      } else if (!click.empty()) {
        // ParseLinkAction works on the whole action, so shape and rectangle are put aside and set
        // again afterwards.
        const int shape_kind = action.GetShape();
        const VRect rect = action.GetRect();
        page_->ParseLinkAction(click, underline, action);
        // Option 0 means the script was not recognised as an action, so there is nothing for the
        // area to do.
        if (action.GetOption() == 0) continue;
        action.SetShape(shape_kind);
        action.SetRect(rect.left, rect.top, rect.right, rect.bottom);
      }
      actions.push_back(std::move(action));
    }
    return;
  }
  // Without a map, a link around the image covers the whole picture, as shape 3 with the picture's
  // size. An A that gives no action does not end the search.
  for (TAG_NODE* node = ml()->GetParent(image); node != nullptr && node != scope_; node = ml()->GetParent(node)) {
    if (!IsElement(node, "A")) continue;
    const std::string href = Attr(node, "HREF");
    const int underline = EqualsNoCaseMb(page_->GetStyle(node, "text-decoration"), "none") ? 0 : 1;
    ClickAreaInfoC action(0);
    if (!href.empty() && !StartsWithNoCase(href, "javaScript:")) {
      action.SetShape(3);
      action.SetRect(0, 0, width, height);
      action.SetOption(kClickActionOpenUrl);
      action.SetUrl(href, underline);
      actions.push_back(action);
      return;
    }
    // A non-empty address at this point starts with "javaScript:", so the 11 characters can be cut
    // off without another test.
    const std::string click = href.empty() ? Attr(node, "onClick") : href.substr(11);
    if (click.empty()) continue;
    page_->ParseLinkAction(click, underline, action);
    if (action.GetOption() == 0) continue;
    action.SetShape(3);
    action.SetRect(0, 0, width, height);
    actions.push_back(action);
    return;
  }
}

void PageReaderC::BuildImageFrame(TAG_NODE* container, TAG_NODE* image, int left, int top) {
  const std::string src_value = Attr(image, "SRC");
  const std::string dyn_value = Attr(image, "DYNSRC");
  const std::string src = ResolveMediaPath(src_value);
  const std::string dynsrc = ResolveMediaPath(dyn_value);
  // A reference that leaves the course gives no frame; the element stays as it was.
  if ((!src_value.empty() && src.empty()) || (!dyn_value.empty() && dynsrc.empty())) return;
  std::string chosen = Attr(image, "ORG");
  int width = 0, height = 0;
  const std::string width_text = Attr(image, "WIDTH");
  const std::string height_text = Attr(image, "HEIGHT");
  // An unreadable length becomes 0, which SettleBadSize then treats like a missing one.
  if (!width_text.empty() && !CssLengthToPixels(width_text, width)) width = 0;
  if (!height_text.empty() && !CssLengthToPixels(height_text, height)) height = 0;
  int border = 0;
  long long border_value = 0;
  if (ReadPageNumber(Attr(image, "border"), border_value)) {
    // A negative border becomes 0 and a huge one is cut to the reader's bound.
    border = static_cast<int>(std::clamp<long long>(border_value, 0, kPageReaderMaxInputSize));
  }
  std::vector<ATTR_PAIR> attributes;
  CollectTagAttributes(ml(), image, attributes);
  // The border joins the list when the tag had none, so the frame gets the same attributes whether
  // the page wrote a border of 0 or left it out.
  if (std::none_of(attributes.begin(), attributes.end(), [](const ATTR_PAIR& a) { return EqualsNoCaseMb(a.name, "border"); })) {
    const std::string text = std::to_string(border);
    attributes.push_back(ATTR_PAIR{"border", 1, text, HasCssSpecialChar(text) ? 1 : 0});
  }
  std::vector<ClickAreaInfoC> actions;
  ReadImageClickAreas(image, width, height, actions);
  // DYNSRC wins when both are given, as it names the moving picture while SRC may be a still one.
  const std::string file = !dynsrc.empty() ? dynsrc : src;
  if (file.empty()) return;

  int kind = DScnFrameManC::FrameKindOfFileType(GetFileTypeId(file));
  if (kind == kFrameDrawing) {
    const std::size_t dot = file.find_last_of('.');
    const std::size_t slash = file.find_last_of("\\/");
    // A dot counts as the start of the extension just when it comes after the last slash:
    // "pics\fig.wmf" gives "pics\fig", while "pics.old\fig" stays whole.
    const std::string base = dot != std::string::npos && (slash == std::string::npos || dot > slash) ? file.substr(0, dot) : file;
    if (!FileExists(base + ".ils")) {
      // Without its ".ils" file beside it a drawing cannot be edited as one, so it is read as an
      // ordinary picture with the file itself as chosen name.
      kind = kFramePicture;
      chosen = file;
    }
  }
  // Sounds and applets named by a picture element give no frame.
  if (kind != kFrameDrawing && kind != kFramePicture && kind != kFrameMovie) return;
  // Comes after the test of the kind, so the author is not asked about a file that gives no frame.
  const bool remove = SettleBadSize(image, file, true, width, height, attributes);

  DScnFrameC* frame = nullptr;
  if (kind == kFrameDrawing) {
    FRAME_HINT_ILLUST hint;
    hint.file = file;
    hint.border = border;
    frame = Create(hint, container);
  } else if (kind == kFramePicture) {
    FRAME_HINT_PIC hint;
    hint.file = file;
    hint.chosenName = chosen;
    hint.width = width;
    hint.height = height;
    hint.border = border;
    hint.attributes = attributes;
    // Asked once per reader and handed to each picture, so a page with many pictures does not
    // repeat the query.
    if (!screen_size_read_) {
      GetAppEnv().GetScreenSize(&screen_width_, &screen_height_);
      screen_size_read_ = true;
    }
    hint.screenSizeKnown = true;
    hint.screenWidth = screen_width_;
    hint.screenHeight = screen_height_;
    frame = Create(hint, container);
  } else {
    FRAME_HINT_MOVIE hint;
    hint.file = file;
    hint.chosenName = chosen;
    hint.width = width;
    hint.height = height;
    hint.attributes = attributes;
    frame = Create(hint, container);
  }
  if (frame == nullptr) return;
  if (!actions.empty()) {
    frame->SetClickAreaActions(actions);
    frame->SetHasClickAreas(1);
  }
  // A frame waiting for deletion is not placed; Read removes it after the last container.
  if (remove) {
    to_delete_.push_back(frame);
  } else {
    Place(frame, left, top, width, height);
  }
  frame->UpdateFrameOutline(view_);
}

void PageReaderC::BuildEmbedFrame(TAG_NODE* container, TAG_NODE* embed, int left, int top) {
  const std::string value = Attr(embed, "SRC");
  const std::string file = ResolveMediaPath(value);
  if (file.empty()) return;
  int width = 0, height = 0;
  const std::string width_text = Attr(embed, "WIDTH");
  const std::string height_text = Attr(embed, "HEIGHT");
  if (!width_text.empty() && !CssLengthToPixels(width_text, width)) width = 0;
  if (!height_text.empty() && !CssLengthToPixels(height_text, height)) height = 0;
  std::vector<ATTR_PAIR> attributes;
  CollectTagAttributes(ml(), embed, attributes);
  // Measuring is off, so a size the author does not reject becomes 320 by 240 and is written into
  // the page.
  const bool remove = SettleBadSize(embed, file, false, width, height, attributes);
  FRAME_HINT_MOVIE hint;
  hint.file = file;
  hint.chosenName = Attr(embed, "ORG");
  hint.width = width;
  hint.height = height;
  hint.attributes = attributes;
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  if (remove) {
    to_delete_.push_back(frame);
  } else {
    Place(frame, left, top, width, height);
  }
}

bool PageReaderC::BuildLinkFrame(TAG_NODE* container, TAG_NODE* link, int left, int top) {
  const std::string href = Attr(link, "HREF");
  // False leaves the link to ReadContainer's walk. Scripts, files that are no sounds and links
  // holding an element are turned down this way, before the page or the list is touched.
  if (href.empty() || StartsWithNoCase(href, "javaScript:")) return false;
  const std::string file = ResolveMediaPath(href);
  if (file.empty() || GetMediaKind(file) != kMediaSound) return false;
  MLManagerC::NodeList children;
  ml()->GetChildTags(link, nullptr, children);
  for (TAG_NODE* child : children) {
    if (ml()->IsTag(child)) return false;
  }
  FRAME_HINT_SOUND hint;
  hint.file = file;
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return false;
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
  // A sound has no size in the page, so its frame is 64 by 48 pixels.
  frame->OnSize(view_, ToLogical(64), ToLogical(48));
  return true;
}

// ---- Answer columns -----------------------------------------------------------------------------

FONT_INFO PageReaderC::InputFont(const TAG_NODE* node) const {
  // Unlike ReadFontInfo, all values come from the node itself, its writing mode included. A
  // missing size also gives 10.5 points here instead of staying as it was.
  const InheritedStyles& values = Inherited(node);
  FONT_INFO font;
  font.faceName = FontListC::Instance().GetDefaultFace();
  if (!values[0].empty()) font.faceName = FindInstalledFontFamily(values[0]);
  COLORREF colour = 0;
  if (RGBFromHtmlColor(values[1], colour)) font.textColor = colour;
  int tenths = 0;
  font.size = !values[4].empty() && CssFontSizeToTenths(values[4], tenths) && tenths >= 1 ? tenths : kDefaultFontSize;
  font.vertical = EqualsNoCaseMb(values[7], "tb-rl") ? 1 : 0;
  return font;
}

// Reads the inputs below parent together with the texts between them. Inputs of one type and name
// form one frame across the page: the first makes it, later ones add their label as a further
// choice, even from another container. Positions are set at once and sizes at the end, when the
// number of choices is known.
void PageReaderC::BuildChoiceAnswer(TAG_NODE* container, TAG_NODE* parent, const PAGE_DIV_LAYOUT& layout, int left,
                                    int top) {
  if (parent == nullptr) return;
  MLManagerC::NodeList children;
  ml()->GetChildTags(parent, nullptr, children);
  int vertical = 0;
  std::vector<TAG_NODE*> joined;  // inputs and labels that went to a frame of another container
  // The frames this container made: each container is read once, so these are the frames whose
  // element it is (the list of all choice frames of the page grows with the page).
  std::vector<std::pair<int, std::string>> made;
  std::size_t i = 0;
  while (i < children.size()) {
    TAG_NODE* input = children[i];
    if (!IsElement(input, "INPUT")) {
      ++i;
      continue;
    }
    const std::string type_text = Attr(input, "TYPE");
    const int type = EqualsNoCaseMb(type_text, "radio") ? kAnswerRadio : EqualsNoCaseMb(type_text, "checkbox") ? kAnswerCheck : -1;
    const std::string name = Attr(input, "NAME");
    // An INPUT of another type or without a name ends the reading of this parent, so choices after
    // it are not taken.
    if (type < 0 || name.empty()) break;
    FONT_INFO font = InputFont(ml()->GetParent(input));
    font.vertical = EqualsNoCaseMb(Inherited(input)[7], "tb-rl") ? 1 : 0;
    if (font.vertical != 0) vertical = 1;
    // Once one input is vertical, the later ones of this parent are too, whatever their own style
    // says.
    font.vertical = vertical;

    std::string label;
    std::size_t next = i + 1;
    // Everything up to the next INPUT belongs to the label, whether loose text or text inside
    // elements.
    for (; next < children.size() && !IsElement(children[next], "INPUT"); ++next) {
      label += ml()->IsText(children[next]) ? ml()->GetName(children[next]) : page_->GetSubtreeText(children[next]);
    }
    int in_row = 1;
    // A line end after the label means the next choice starts a new row, so "Yes\n" becomes "Yes"
    // with 0 for choices in a row. The value goes into the hint, so the first choice decides it
    // for the frame.
    if (!label.empty() && label.back() == '\n') {
      label.pop_back();
      in_row = 0;
    }

    // The type is part of the key, so radio buttons and checkboxes of the same name stay separate
    // frames.
    const auto key = std::make_pair(type, name);
    auto found = choice_frames_.find(key);
    DScnFrameAnswerC* frame = nullptr;
    bool first = false;
    if (found != choice_frames_.end()) {
      frame = dynamic_cast<DScnFrameAnswerC*>(found->second);
      if (frame != nullptr) {
        StringList choices;
        std::string text;
        // The list and its text are read, extended by the label and written back, since the frame
        // offers them as a whole.
        frame->GetChoiceList(&choices, nullptr, nullptr, &text);
        choices.push_back(label);
        frame->SetChoiceList(choices, text, -1);
        if (frame->GetElement() != container) {
          // Noted here and taken out of the page after the loop, because children is still being
          // walked.
          for (std::size_t k = i; k < next; ++k) joined.push_back(children[k]);
        }
      }
    } else if (CanAddAnswerInput()) {
      FRAME_HINT_ANSWER hint;
      hint.name = name;
      hint.answerKind = type;
      hint.choices = {label};
      hint.rows = 1;
      hint.columns = 10;
      hint.choicesInRow = in_row;
      hint.font = font;
      frame = dynamic_cast<DScnFrameAnswerC*>(Create(hint, container));
      if (frame != nullptr) {
        choice_frames_[key] = frame;
        made.push_back(key);
        frame->OnMove(view_, ToLogical(left), ToLogical(top));
        first = true;
      }
    }
    if (frame != nullptr) {
      // The first record's texts follow the frame's choices, so a page read again never
      // repeats them.
      FDScnAnssC records;
      if (frame->GetAnswerData(records) && records.GetCount() > 0) {
        // This works on a copy of the records, so SetAnswerData has to follow. For a new frame the
        // texts it was made with are cleared first; the label then becomes the first entry.
        StringList& texts = records.GetAt(0)->Texts();
        if (first) texts.clear();
        texts.push_back(label);
        frame->SetAnswerData(records);
      }
      ForgetFontStyles();  // the frame may have written into the page: its styles are read again
    }
    i = next;
  }

  // Choices that joined a frame of another container are that frame's now: they leave their own
  // container, and the container too when nothing else is left in it, so that a save never
  // writes them twice.
  if (!joined.empty()) {
    for (TAG_NODE* node : joined) {
      ml()->DeleteChildren(node);
      ml()->UnwrapNode(node);
    }
    // Blank text does not keep the container alive, but an element or other text does.
    bool empty = true;
    for (TAG_NODE* node = ml()->NextNode(container, container); node != nullptr && empty;
         node = ml()->NextNode(node, container)) {
      if (ml()->IsTag(node) || !TrimWhite(ml()->GetName(node)).empty()) empty = false;
    }
    if (empty) {
      // Nothing of this container is read again: it is the one being read.
      ml()->DeleteChildren(container);
      ml()->UnwrapNode(container);
    }
    changed_ = true;
    list_.MarkModified();
  }

  // Sizes follow the laid-out choices of every frame this container made.
  std::sort(made.begin(), made.end());
  for (const auto& key : made) {
    auto* frame = dynamic_cast<DScnFrameAnswerC*>(choice_frames_[key]);
    // A frame that belongs to another container was sized when that one was read.
    if (frame == nullptr || frame->GetElement() != container) continue;
    DocDataC* document = frame->GetDocument();
    // The length along the text line, which is the height in vertical writing. The preview gets 20
    // less, so 120 gives 100, and 20 or less gives 0. Width and height are swapped back before
    // they reach SetSize.
    const int w = ToLogical(layout.vertical != 0 ? layout.height : layout.width);
    frame->LoadPreview(w > 20 ? w - 20 : 0);
    int width = w < 1 ? document->GetContentWidth() : w;
    int height = document->GetContentHeight();
    if (layout.vertical != 0) std::swap(width, height);
    frame->SetSize(view_, width, height);
  }
}

void PageReaderC::BuildTextBoxAnswer(TAG_NODE* container, TAG_NODE* input, int left, int top) {
  if (!CanAddAnswerInput()) return;
  const std::string name = Attr(input, "NAME");
  int size = 0;
  if (name.empty() || !ReadBoundedSize(Attr(input, "SIZE"), size)) return;
  // Two units of SIZE make one column, rounded up: 21 gives 11. At INT_MAX the plain half is used,
  // since adding 1 would overflow.
  const int columns = size < INT_MAX ? (size + 1) / 2 : size / 2;
  if (columns < 1) return;
  FRAME_HINT_ANSWER hint;
  hint.name = name;
  hint.answerKind = kAnswerLine;
  hint.rows = 1;
  hint.columns = columns;
  hint.initialText = Attr(input, "VALUE");
  hint.font = InputFont(input);
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  // The page gives columns and no pixel size, so the frame takes the size of its content before it
  // is moved into place.
  frame->FitToContent(view_);
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
}

void PageReaderC::BuildSelectAnswer(TAG_NODE* container, TAG_NODE* select, int left, int top) {
  if (!CanAddAnswerInput()) return;
  const std::string name = Attr(select, "NAME");
  int size = 0;
  // A SELECT without a readable SIZE of at least 1 gives no frame.
  if (name.empty() || !ReadBoundedSize(Attr(select, "SIZE"), size) || size < 1) return;
  FRAME_HINT_ANSWER hint;
  hint.name = name;
  // SIZE 1 makes a combo box even when MULTIPLE is present; MULTIPLE matters from 2 rows on.
  hint.answerKind = size == 1 ? kAnswerCombo : HasAttr(select, "MULTIPLE") ? kAnswerMultiList : kAnswerList;
  MLManagerC::NodeList options;
  ml()->GetChildTags(select, "OPTION", options);
  for (TAG_NODE* option : options) hint.choices.push_back(ml()->GetInnerText(option));
  hint.rows = size;
  hint.columns = 10;
  hint.font = InputFont(select);
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(Create(hint, container));
  if (frame == nullptr) return;
  FDScnAnssC records;
  if (frame->GetAnswerData(records) && records.GetCount() > 0) {
    // The first record's texts follow the page's options, so that answers and choices have the
    // same order. The copy is then handed back to the frame.
    records.GetAt(0)->Texts() = hint.choices;
    frame->SetAnswerData(records);
  }
  frame->FitToContent(view_);
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
}

void PageReaderC::BuildTextAreaAnswer(TAG_NODE* container, TAG_NODE* area, int left, int top) {
  if (!CanAddAnswerInput()) return;
  const std::string name = Attr(area, "NAME");
  int rows = 0, cols = 0;
  if (name.empty() || !ReadBoundedSize(Attr(area, "ROWS"), rows) || !ReadBoundedSize(Attr(area, "COLS"), cols)) return;
  // Columns are halved and rounded up as for a text box: COLS 40 gives 20 and 41 gives 21. ROWS is
  // used as it is.
  const int columns = cols < INT_MAX ? (cols + 1) / 2 : cols / 2;
  if (rows < 1 || columns < 1) return;
  FRAME_HINT_ANSWER hint;
  hint.name = name;
  hint.answerKind = kAnswerText;
  hint.rows = rows;
  hint.columns = columns;
  hint.initialText = page_->GetSubtreeText(area);
  hint.font = InputFont(area);
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  frame->FitToContent(view_);
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
}

// Finds the text to show in a blank. Among the expected answers an item flagged 'C' is preferred
// to one flagged 'c', even when its text is empty, and of several with the same flag the last one
// counts. No answers, a bad index or neither flag gives an empty text.
std::string PageReaderC::GetSavedCorrectAnswer(const FDScnAnssC* answers, int index) {
  if (answers == nullptr || index < 0 || index >= answers->GetCount()) return std::string();
  const FDScnExpAnssC* expected = answers->GetAt(index)->GetExpectedList();
  std::string upper, lower;
  bool has_upper = false, has_lower = false;
  for (int i = 0; expected != nullptr && i < expected->GetCount(); ++i) {
    EXPANS_ITEM item;
    if (!expected->GetAt(i, &item)) continue;
    if (item.flag1 == 'C') {
      upper = item.text1;
      has_upper = true;
    } else if (item.flag1 == 'c') {
      lower = item.text1;
      has_lower = true;
    }
  }
  if (!has_upper && !has_lower) return std::string();
  std::string text = has_upper ? upper : lower;
  // Takes what stands between the first pair of quotes: for "cat" followed by more text the
  // closing quote is at 4 and characters 1 to 3 remain. Without a closing quote the text stays
  // whole.
  if (!text.empty() && text[0] == '"') {
    const std::size_t close = text.find('"', 1);
    if (close != std::string::npos) text = text.substr(1, close - 1);
  }
  return text;
}

void PageReaderC::BuildMaskAnswer(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout, bool choices) {
  if (!CanAddAnswerInput()) return;
  FDScnAnssC saved;
  bool have_saved = false;
  int index = 0;
  DScnFrameC* owner = list_.GetOwner();
  if (std::shared_ptr<DScnObjC> control = owner != nullptr ? owner->GetControlObject() : nullptr) {
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(saved, click);
    have_saved = true;
    // The blanks of this frame follow the inputs already in the list, so their saved answers start
    // at this index. It has to be read before Create, which may add inputs.
    index = AnswerInputs();
  }
  FRAME_HINT_ANSWER hint;
  hint.answerKind = choices ? kAnswerMaskChoice : kAnswerMaskInput;
  hint.rows = 1;
  hint.columns = 1;
  auto* frame = dynamic_cast<DScnFrameAnswerC*>(Create(hint, container));
  if (frame == nullptr || frame->GetDocument() == nullptr) return;
  DocDataC* document = frame->GetDocument();
  document->SetCoord(frame->GetCoordinates());

  const std::string blank = platform::text::Sjis("□");
  for (TAG_NODE* node = ml()->NextNode(container, container); node != nullptr;) {
    if (ml()->IsText(node)) {
      document->AppendText(ml()->GetName(node));
      node = ml()->NextNode(node, container);
      continue;
    }
    // Choice masks are SELECT elements and typed ones INPUT elements; other tags are passed
    // through, so their texts still reach the document.
    const bool is_mask = choices ? IsElement(node, "SELECT") : IsElement(node, "INPUT");
    if (!is_mask) {
      node = ml()->NextNode(node, container);
      continue;
    }
    std::string text = GetSavedCorrectAnswer(have_saved ? &saved : nullptr, index);
    auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
    if (!choices) {
      const std::string size_text = Attr(node, "SIZE");
      int size = 0;
      int width = 4;
      int number = -1;
      if (!size_text.empty()) {
        if (ReadBoundedSize(size_text, size)) {
          // SIZE 7 shows four squares and records an input width of 7. Without a readable SIZE it
          // is four squares and -1. The squares appear when no answer was saved.
          width = std::max(1, size < INT_MAX ? (size + 1) / 2 : size / 2);
          number = size;
        }
      }
      if (text.empty()) {
        for (int k = 0; k < width; ++k) text += blank;
      }
      area->SetChoices({text});
      area->SetInputWidth(number);
    } else {
      MLManagerC::NodeList options;
      ml()->GetChildTags(node, "OPTION", options);
      StringList list;
      for (TAG_NODE* option : options) {
        std::string option_text = ml()->GetInnerText(option);
        // An OPTION that is not closed may have its text beside it instead of inside it, so the
        // node after it is tried, within this SELECT.
        if (option_text.empty()) {
          TAG_NODE* after = ml()->NextNode(LastDescendant(option), node);
          if (after != nullptr && ml()->IsText(after)) option_text = ml()->GetName(after);
        }
        list.push_back(option_text);
      }
      // The saved answer comes first, then the first option, then four squares, so the blank has
      // something to show.
      if (text.empty()) text = !list.empty() ? list.front() : blank + blank + blank + blank;
      area->SetChoices(list);
    }
    // Past the limit the text goes in without an area and is no longer a blank to fill in.
    if (index < kMaxAnswerInputs) {
      const int id = document->AddTextArea(std::move(area));
      if (id != 0) {
        auto marker = std::make_unique<DocPartsAreaC>(true, id);
        marker->SetSecondFlag(0);
        // The label comes from a new area of the same kind, because the blank's own one has been
        // moved into the document.
        marker->SetLabel(TXAreaDataC(TXAreaDataC::kMask).GetTipText());
        document->AppendPart(std::move(marker));
        document->AppendText(text);
        document->AppendPart(std::make_unique<DocPartsAreaC>(false, id));
      }
    } else {
      document->AppendText(text);
    }
    // Counts blanks of the page, not areas accepted, so each later blank still finds its own saved
    // answer.
    ++index;
    // Steps over the OPTION texts, which would otherwise be added as ordinary text.
    node = ml()->NextNode(LastDescendant(node), container);
  }
  // The frame stands for as many records as it took blanks.
  answer_inputs_ = -1;

  FONT_INFO font;
  ForgetFontStyles();  // the frame may have written into the page since it was made
  ReadFontInfo(container, font);
  document->SetDefaultFont(FONT_FULL, &font);
  if (frame->SetFontInfo(FONT_FULL, font)) frame->MarkScreenModified();
  for (const auto& part : document->parts()) {
    if (auto* unit = dynamic_cast<DocPartsUniC*>(part.get()); unit != nullptr && unit->GetUnitKind() == DocPartsUniC::kFormat) {
      // The format parts lose these mask bits, so for the fields concerned the default font set
      // above holds throughout the text.
      unit->SetMask(unit->GetMask() & ~0x777);
    }
  }
  document->Relayout();
  VCoordC* coord = Coordinates();
  const int h = coord != nullptr ? coord->LPtoDPLength(coord->PointTenthsToLogical(font.size)) : font.size * 96 / 720;
  const int gap = GetLineSpaceKind(h, std::max(layout.linePitch, 0));
  if (gap != document->GetLineGap()) document->SetLineGap(gap);

  // w runs along the text line and h_size across it. In a vertical frame of 300 by 200 they are
  // 200 and 300, and the swap before SetSize turns them back into width and height.
  int w = ToLogical(layout.vertical != 0 ? layout.height : layout.width);
  int h_size = ToLogical(layout.vertical != 0 ? layout.width : layout.height);
  document->SetWrapWidth(w < 1 ? document->GetContentWidth() : w);
  // The content height asked for below depends on where the lines break, so the text is laid out
  // with the final wrap width first.
  document->Relayout();
  if (w < 1) w = document->GetContentWidth();
  if (h_size < 1) h_size = document->GetContentHeight();
  if (layout.vertical != 0) std::swap(w, h_size);
  frame->SetSize(view_, w, h_size);
  frame->OnMove(view_, ToLogical(layout.left), ToLogical(layout.top));
}

// ---- Applets, web areas, messages and passwords -------------------------------------------------

void PageReaderC::SplitAssignments(const std::string& text, std::vector<std::pair<std::string, std::string>>& items) {
  items.clear();
  std::size_t at = 0;
  const std::size_t n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (at < n) {
    while (at < n && blank(text[at])) ++at;
    if (at >= n) break;
    std::size_t name_start = at;
    while (at < n && !blank(text[at]) && text[at] != '=') ++at;
    std::string name = text.substr(name_start, at - name_start);
    while (at < n && blank(text[at])) ++at;
    // A word without an equals sign is dropped. The position already stands at the next word, so
    // the outer loop still moves on.
    if (at >= n || text[at] != '=') {
      continue;
    }
    ++at;
    while (at < n && blank(text[at])) ++at;
    std::string value;
    if (at < n && text[at] == '\'') {
      const std::size_t close = text.find('\'', at + 1);
      // A quote that is not closed takes the rest of the text as its value.
      const std::size_t end = close == std::string::npos ? n : close;
      value = text.substr(at + 1, end - at - 1);
      at = close == std::string::npos ? n : close + 1;
    } else {
      const std::size_t start = at;
      while (at < n && !blank(text[at])) ++at;
      value = text.substr(start, at - start);
    }
    name = TrimWhite(name);
    value = TrimWhite(value);
    // An item with an empty value is left out, so "3=''" does not overwrite or lengthen the
    // numbered list.
    if (!name.empty() && !value.empty()) items.emplace_back(name, value);
  }
}

void PageReaderC::FillNumberedList(const std::string& text, bool stop_at_zero, StringList& list) {
  std::vector<std::pair<std::string, std::string>> items;
  SplitAssignments(text, items);
  for (const auto& [name, value] : items) {
    long long number = 0;
    if (!ReadPageNumber(name, number)) continue;
    // With stop_at_zero an item numbered 0 ends the list and later items are not read. Without it
    // the next test skips that item and reading goes on.
    if (number == 0 && stop_at_zero) break;
    // An item number beyond any screen's variables is dropped; it never fills empty entries.
    if (number <= 0 || number > kPageReaderMaxItemNumber) continue;
    // Numbers count from 1 and gaps stay empty: "3=x" alone gives two empty entries and x. A
    // number given twice keeps its last value.
    const auto position = static_cast<std::size_t>(number);
    if (list.size() < position) list.resize(position);
    list[position - 1] = value;
  }
}

void PageReaderC::BuildAppletFrame(TAG_NODE* container, TAG_NODE* applet, int left, int top, bool answer) {
  // An applet that answers takes one place among the answer inputs; one that just shows something
  // is not counted.
  if (answer && AnswerInputs() > kMaxAnswerInputs - 1) return;
  APPLET_INFO info;
  info.Reset();
  if (IsElement(applet, "object")) {
    // The part from '#' on is cut off, then leading dots and slashes: "../lib/App.dll#1" becomes
    // "lib/App.dll".
    std::string code = Attr(applet, "vjscodebase");
    const std::size_t hash = code.find('#');
    if (hash != std::string::npos) code.erase(hash);
    const std::size_t start = code.find_first_not_of("./");
    info.code = start == std::string::npos ? std::string() : code.substr(start);
    info.useArchive = 0;
  } else {
    info.code = Attr(applet, "CODE");
    if (HasAttr(applet, "ARCHIVE")) {
      info.useArchive = 1;
      const std::string archive = Attr(applet, "ARCHIVE");
      // A relative archive lies in the common folder, where the writer put it; only an absolute
      // path is looked for where it says.
      if (IsAbsolutePathOrUrl(archive) && (IsUrl(archive) || FileExists(archive))) {
        info.archive = archive;
      } else {
        info.archive = GetAppEnv().GetPath(5) + archive;
      }
    }
  }
  auto size = [&](const char* name) {
    // "120px" is read as 120. A size that is missing or unreadable becomes 100, so an applet frame
    // is made even without one.
    std::string text = Attr(applet, name);
    while (!text.empty() && (text.back() == 'p' || text.back() == 'x')) text.pop_back();
    int value = 0;
    if (text.empty() || !ParseFixedPoint(text, value, 0)) return 100;
    return value;
  };
  info.left = left;
  info.top = top;
  info.width = size("WIDTH");
  info.height = size("HEIGHT");
  MLManagerC::NodeList params;
  ml()->GetChildTags(applet, "PARAM", params);
  for (TAG_NODE* param : params) info.params.push_back(DATA_UNIT{Attr(param, "NAME"), Attr(param, "VALUE")});
  if (HasAttr(applet, "YELVO_IN")) {
    info.setInputs = 1;
    // A 0 ends the input list, while in the output list below it is skipped and later items still
    // count.
    FillNumberedList(Attr(applet, "YELVO_IN"), true, info.inputVariables);
  }
  if (HasAttr(applet, "YELVO_OUT")) {
    info.returnOutputs = 1;
    FillNumberedList(Attr(applet, "YELVO_OUT"), false, info.outputVariables);
  }
  DScnFrameC* frame = nullptr;
  if (answer) {
    FRAME_HINT_ANSWER hint;
    hint.answerKind = kAnswerApplet;
    hint.rows = 1;
    hint.columns = 1;
    // The hint holds just a pointer, so info has to live until Create returns. The other branch
    // gives its hint a copy.
    hint.applet = &info;
    frame = Create(hint, container);
  } else {
    FRAME_HINT_APPLET hint;
    hint.applet.CopyFrom(info);
    hint.runBeforeDisplay = Attr(applet, "yelvo_preini") == "1" ? 1 : 0;
    frame = Create(hint, container);
  }
  if (frame == nullptr) return;
  // The far edges are added in 64 bits and cut to int, since left plus width from a page may
  // exceed it.
  auto edge = [](long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); };
  frame->SetRect(view_, ToLogical(left), ToLogical(top), ToLogical(edge(static_cast<long long>(left) + info.width)),
                 ToLogical(edge(static_cast<long long>(top) + info.height)));
}

void PageReaderC::BuildWebAreaFrame(TAG_NODE* container, TAG_NODE* element, int left, int top) {
  const std::string src = Attr(element, "SRC");
  if (src.empty()) return;
  std::string file;
  // An address or absolute path is kept as written. Relative ones are resolved, and one that is
  // refused gives no frame.
  if (IsAbsolutePathOrUrl(src) && !StartsWithNoCase(src, "../")) {
    file = src;
  } else {
    file = page_->ResolveReference(src);
    if (file.empty()) return;
  }
  int width = 0, height = 0;
  if (!CssLengthToPixels(Attr(element, "WIDTH"), width) || !CssLengthToPixels(Attr(element, "HEIGHT"), height)) return;
  if (width <= 0 || height <= 0) return;
  int border = 1;
  if (HasAttr(element, "FRAMEBORDER")) {
    // The web-area writer puts the border as a length ("1px"): read as a plain number it would
    // switch the border off at every save.
    int value = 0;
    border = CssLengthToPixels(Attr(element, "FRAMEBORDER"), value) && value > 0 ? 1 : 0;
  }
  // No SCROLLING attribute means a scroll bar. When it is present just "yes" does, so "auto" and
  // "no" both give 0.
  const int scroll = HasAttr(element, "SCROLLING") ? (EqualsNoCaseMb(Attr(element, "SCROLLING"), "yes") ? 1 : 0) : 1;
  FRAME_HINT_TXFILE hint;
  hint.file = file;
  hint.border = border;
  hint.scrollBar = scroll;
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  Place(frame, left, top, width, height);
}

void PageReaderC::BuildMessageFrame(TAG_NODE* container, const PAGE_DIV_LAYOUT& layout) {
  MLManagerC::NodeList spans;
  ml()->GetChildTags(container, "SPAN", spans);
  TAG_NODE* span = nullptr;
  for (TAG_NODE* candidate : spans) {
    if (EqualsNoCaseMb(Attr(candidate, "id"), "yelvomsg")) {
      span = candidate;
      break;
    }
  }
  // The frame's font is read from this element, so a container without it gives no message frame.
  if (span == nullptr) return;
  FONT_INFO font;
  font.faceName = FontListC::Instance().GetDefaultFace();
  const std::string family = page_->GetStyle(span, "font-family");
  if (!family.empty()) {
    const std::string face = FindInstalledFontFamily(family);
    if (!face.empty()) font.faceName = face;
  }
  COLORREF colour = 0;
  if (RGBFromHtmlColor(page_->GetStyle(span, "color"), colour)) font.textColor = colour;
  int tenths = 0;
  if (CssFontSizeToTenths(page_->GetStyle(span, "font-size"), tenths) && tenths >= 1) font.size = tenths;
  // On Windows a face name starting with '@' is the rotated variant for vertical writing, so it
  // makes the frame vertical even when the style does not. A lone '@' is no face name and does not
  // count.
  font.vertical = layout.vertical != 0 || (font.faceName.size() > 1 && font.faceName[0] == '@') ? 1 : 0;
  FRAME_HINT_MESS hint;
  hint.font = font;
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  // These are edges, not sizes. Without a width the right edge is at 600, so a left of 650 lies
  // beyond it and the frame takes its content's size. Without a height the bottom is the point
  // size in pixels from the top of the page, 10 for 105 tenths.
  const int right = layout.width > 0 ? SatAdd(layout.left, layout.width) : 600;
  const int bottom = layout.height > 0 ? SatAdd(layout.top, layout.height) : font.size / 10;
  if (right <= layout.left || bottom <= layout.top) {
    // An edge at or before the start would make an inverted frame: it takes its content's size.
    frame->OnMove(view_, ToLogical(layout.left), ToLogical(layout.top));
    frame->FitToContent(view_);
    return;
  }
  frame->SetRect(view_, ToLogical(layout.left), ToLogical(layout.top), ToLogical(right), ToLogical(bottom));
}

void PageReaderC::BuildPasswordFrame(TAG_NODE* container, int left, int top) {
  MLManagerC::NodeList inputs;
  ml()->GetChildTags(container, "INPUT", inputs);
  TAG_NODE* input = nullptr;
  for (TAG_NODE* candidate : inputs) {
    // The first INPUT named "word" supplies the font; without one no frame is made.
    if (EqualsNoCaseMb(Attr(candidate, "NAME"), "word")) {
      input = candidate;
      break;
    }
  }
  if (input == nullptr) return;
  FONT_INFO font;
  font.faceName = FontListC::Instance().GetDefaultFace();
  const std::string family = page_->GetStyle(input, "font-family");
  if (!family.empty()) {
    const std::string face = FindInstalledFontFamily(family);
    // An empty result keeps the default face set above, so the frame does not end up without a
    // face.
    if (!face.empty()) font.faceName = face;
  }
  COLORREF colour = 0;
  if (RGBFromHtmlColor(page_->GetStyle(input, "color"), colour)) font.textColor = colour;
  int tenths = 0;
  if (CssFontSizeToTenths(page_->GetStyle(input, "font-size"), tenths) && tenths >= 1) font.size = tenths;
  FRAME_HINT_PASS hint;
  hint.font = font;
  DScnFrameC* frame = Create(hint, container);
  if (frame == nullptr) return;
  // The box's size is not read from the page, so the frame is fitted to its content and then moved
  // to the container's corner.
  frame->FitToContent(view_);
  frame->OnMove(view_, ToLogical(left), ToLogical(top));
}
