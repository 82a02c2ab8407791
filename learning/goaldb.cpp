/*
 * Reads a goal database as a markup tree and uses it to fill in and code the rows of a goal grid.
 * The element names nest as type, level and action, and an action's text may hold a two-character
 * goal code. GoalColumnChoices walks that tree along a row's cells to offer a list,
 * ApplyGoalListChoice settles the row after a pick, and GoalFromRow walks it again to derive the
 * code. Parse or Load must succeed first for the tree to count; without a root the walks fall back
 * to the row's own texts.
 */
#include "learning/goaldb.h"

#include <algorithm>
#include <charconv>

#include "markup/mlmanager.h"
#include "markup/mlnode.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// Child elements only: no texts, comments, declarations or stray end tags.
bool IsNamedElement(const MLManagerC& document, const TAG_NODE* node) {
  if (!document.IsTag(node) || node->start == 0) return false;
  const std::string name = document.GetName(node);
  return !name.empty() && name[0] != '!' && name[0] != '?';
}

}  // namespace

// Accepts exactly two printable ASCII characters, neither a blank nor a parenthesis: "ce" passes,
// "c", "c)" and a double-byte character do not.
bool IsGoalCode(std::string_view code) {
  if (code.size() != 2) return false;
  for (char c : code)
    if (c <= ' ' || c > '~' || c == '(' || c == ')') return false;
  return true;
}

GoalDatabaseC::GoalDatabaseC() : document_(std::make_unique<MLManagerC>()) {}

GoalDatabaseC::~GoalDatabaseC() = default;

bool GoalDatabaseC::Parse(std::string_view bytes) {
  document_ = std::make_unique<MLManagerC>();
  // The root points into the document just replaced, so it is cleared at once; after a failed
  // parse it stays null and lookups find nothing. Node pointers taken from an earlier parse are no
  // longer valid.
  root_ = nullptr;
  if (!document_->Parse(bytes, "")) {
    document_ = std::make_unique<MLManagerC>();
    return false;
  }
  document_->BuildTree();
  root_ = document_->GetRoot();
  return root_ != nullptr;
}

bool GoalDatabaseC::Load(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    // Parsing an empty text drops the database loaded before, so a failed read does not leave old
    // choices on offer.
    Parse("");
    return false;
  }
  return Parse(bytes);
}

const TAG_NODE* GoalDatabaseC::Child(const TAG_NODE* node, const std::string& name) const {
  // Accepting a null node lets GoalFromRow chain its lookups: a missing type makes level and
  // action null without a check at each step.
  if (node == nullptr || name.empty()) return nullptr;
  for (const auto& child : node->children) {
    const TAG_NODE* element = child.get();
    if (IsNamedElement(*document_, element) && EqualsNoCaseMb(document_->GetName(element), name)) return element;
  }
  return nullptr;
}

StringList GoalDatabaseC::ChildNames(const TAG_NODE* node) const {
  StringList names;
  if (node == nullptr) return names;
  for (const auto& child : node->children)
    if (IsNamedElement(*document_, child.get())) names.push_back(document_->GetName(child.get()));
  return names;
}

std::string GoalDatabaseC::Text(const TAG_NODE* node) const {
  return node == nullptr ? std::string() : TrimWhite(document_->GetInnerText(node));
}

GOAL_CHOICES GoalColumnChoices(const GoalDatabaseC& database, const GoalRowCells& row, int column, int method) {
  GOAL_CHOICES result;
  if (column < kGoalType || column > kGoalAction) return result;
  // Without a database every walk stops before the type.
  const TAG_NODE* node = database.Root();
  int reached = kGoalType;
  if (node != nullptr) {
    // Goes one level down for each column left of the wanted one: none for the type, one for the
    // level, two for the action. It stops at the first cell the tree does not know, and `reached`
    // remembers that column.
    for (; reached < column; ++reached) {
      const TAG_NODE* next = database.Child(node, row[reached]);
      if (next == nullptr) break;
      node = next;
    }
  }
  if (node != nullptr && reached == column) {
    for (const std::string& name : database.ChildNames(node)) {
      if (method != kMirnMethod && EqualsNoCaseMb(name, kMirnType)) continue;
      result.choices.push_back(name);
    }
    return result;
  }
  if (EqualsNoCaseMb(row[kGoalType], kMirnType)) {
    result.keep_previous = true;
    result.clear_level_and_action = true;
    return result;
  }
  // Off the tree, a blank cell between the stopping point and the wanted column leaves the list
  // empty. Otherwise the cell's own text is the one choice, or a single blank if it has none. For
  // a type the database lacks, the level column thus offers its present text, while the action
  // column offers nothing until a level is filled in.
  for (int i = reached; i < column; ++i)
    if (row[i].empty()) return result;
  result.choices.push_back(row[column].empty() ? std::string(" ") : row[column]);
  return result;
}

void ApplyGoalListChoice(GoalRowCells& row, int column) {
  if (column < kGoalType || column > kGoalAction) return;
  NormalizeCellText(row[column]);
  // This type brings its own fixed wording, which overwrites whatever the content cell held. The
  // cells right of the picked column are then cleared, as they were chosen under the previous
  // value.
  if (column == kGoalType && row[kGoalType] == Sjis("事実")) row[kGoalContent] = Sjis("Ａが与えられた時にＢを");
  for (int i = column + 1; i <= kGoalAction; ++i) row[i].clear();
}

GOAL_INFO GoalFromRow(const GoalDatabaseC& database, const GoalRowCells& row) {
  GOAL_INFO goal;
  goal.text = row[kGoalContent];
  goal.bracket1 = row[kGoalType];
  goal.bracket2 = row[kGoalLevel];
  goal.bracket3 = row[kGoalAction];
  const TAG_NODE* type = database.Child(database.Root(), goal.bracket1);
  const TAG_NODE* level = database.Child(type, goal.bracket2);
  // A valid code found in the database wins. Failing that, the type's name decides, so "概念" gives
  // "ce" and an unlisted type "ee". A row with text but no type also gets "ee", and one with
  // neither comes back as an empty goal even if its level or action is filled.
  if (const TAG_NODE* action = database.Child(level, goal.bracket3)) {
    const std::string code = database.Text(action);
    if (IsGoalCode(code)) {
      goal.prefix = code;
      return goal;
    }
  }
  if (!goal.bracket1.empty()) {
    static const std::pair<const char*, const char*> kTypeCodes[] = {
        {"概念", "ce"}, {"手続き", "me"}, {"原理", "pe"}, {"事実", "fe"}, {"MIRN", "tp"}};
    goal.prefix = "ee";
    for (const auto& [name, code] : kTypeCodes) {
      if (goal.bracket1 == Sjis(name)) {
        goal.prefix = code;
        break;
      }
    }
    return goal;
  }
  if (!goal.text.empty()) {
    goal.prefix = "ee";
    return goal;
  }
  return GOAL_INFO{};
}

GoalRowCells GoalRowOf(const GOAL_INFO& goal) {
  // The prefix has no cell of its own, so GoalFromRow derives it anew when the row is read back.
  return GoalRowCells{std::string(), goal.text, goal.bracket1, goal.bracket2, goal.bracket3};
}

bool NormalizeCellText(std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::string open = Sjis("（");
  const std::string close = Sjis("）");
  for (std::size_t i = 0; i < text.size();) {
    const int size = CharSizeAt(text, i);
    if (size == 1 && text[i] == '(') {
      out += open;
    } else if (size == 1 && text[i] == ')') {
      out += close;
    } else {
      out.append(text, i, static_cast<std::size_t>(size));
    }
    i += static_cast<std::size_t>(size);
  }
  // The limit is checked after the replacement because each parenthesis grows from one byte to
  // two: "A(1)" goes from 4 bytes to 6. The cut falls between characters, so no lead byte is left
  // without its trail byte.
  if (out.size() > kGoalTextLimit) {
    std::size_t cut = 0;
    while (cut < out.size()) {
      const std::size_t next = cut + static_cast<std::size_t>(CharSizeAt(out, cut));
      if (next > kGoalTextLimit) break;
      cut = next;
    }
    out.resize(cut);
  }
  if (out == text) return false;
  text = std::move(out);
  return true;
}

std::vector<unsigned> GoalColumnWidths(int client_width, const std::string& stored_content_width) {
  constexpr int kNumber = 20;
  constexpr int kType = 65;
  constexpr int kLevel = 155;
  constexpr int kLeastAction = 128;
  int content = client_width - kNumber;
  const std::string stored = TrimWhite(stored_content_width);
  int value = 0;
  const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
  // A positive stored width replaces the default, which is all the room beside the number column.
  // At a client width of 800 a stored "300" leaves 260 for the action column; with nothing stored
  // the content takes 780 and the action falls back to 128, making the columns wider than the
  // window.
  if (error == std::errc() && end != stored.data() && value > 0) content = value;
  content = std::max(content, 0);
  const int action = std::max(client_width - kNumber - content - kType - kLevel, kLeastAction);
  return {kNumber, static_cast<unsigned>(content), kType, kLevel, static_cast<unsigned>(action)};
}

void CopyGoalArray(GoalList& target, const GoalList& source) {
  // Assigning a vector from its own range is not allowed, so copying a list onto itself stops
  // here.
  if (&target == &source) return;
  target.assign(source.begin(), source.end());
}
