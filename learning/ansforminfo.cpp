/*
 * Computes what the answer-format page shows and stores, as free functions that keep no state
 * between calls. The kKinds table drives the conversions between kinds, codes, radio buttons and
 * groups, and the control states build on it. Expected answers become grid rows in ExpectedToRow
 * and return through RowsToExpected, with ResolvePoints settling the points from the same rows.
 * Search and replace share one path: SearchOrder lists the places, CellAt turns a place into its
 * text, and ReplaceAll does the matching. Response codes and goals are read from the ini file and
 * the main flow, then turned into menu and picker entries.
 */
#include "learning/ansforminfo.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>

#include "core/appenv.h"
#include "core/inifile.h"
#include "flowfile/flwobj.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;

// A kind is its row's index in kKinds. Other code names kinds by number, so the rows must keep
// their order. Neither radio ids nor codes follow the index throughout: kind 8 has radio 1333 and
// code 10, kind 9 has 1332 and 9.
struct KindRow {
  int radio;
  int code;
  int group;
};

// Groups: 0 single choice, 1 multiple choice, 2 text input, 3 click, 4 mask, 5 applet.
constexpr KindRow kKinds[kAnswerKindCount] = {
    {1324, 1, 0}, {1325, 2, 1}, {1326, 3, 0}, {1327, 4, 0}, {1328, 8, 1}, {1329, 5, 2},
    {1330, 6, 2}, {1331, 7, 3}, {1333, 10, 4}, {1332, 9, 4}, {1334, 11, 5},
};

bool ValidKind(int kind) { return kind >= 0 && kind < kAnswerKindCount; }

bool KindIn(int kind, std::initializer_list<int> kinds) {
  return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

// The cell's number: blanks around it allowed, anything else makes it no number (0).
int CellNumber(const std::string& cell) {
  const std::string text = TrimWhite(cell);
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // Requiring ptr == end rejects "12a", and a number too large for int fails in `ec`; both give 0.
  // A minus sign is accepted, a plus sign is not.
  return ec == std::errc() && ptr == end ? value : 0;
}

char FirstByteOr(const std::string& cell, char blank) { return cell.empty() ? blank : cell[0]; }

std::string FlagCell(char flag) { return flag == ' ' || flag == 0 || flag == '0' ? std::string() : std::string(1, flag); }

// The text cut to at most `limit` bytes, never inside a double-byte character; a lead byte the
// text ends on, without its second byte, is left out too.
std::string CutAtCharacter(const std::string& text, std::size_t limit) {
  // `end` moves only over whole characters. With limit 3 and two double-byte characters it goes
  // from 0 to 2, then stops because 4 is over the limit, leaving 2 bytes.
  std::size_t end = 0;
  while (end < text.size()) {
    const std::size_t next = end + static_cast<std::size_t>(CharSizeAt(text, end));
    if (next > limit || next > text.size()) break;
    end = next;
  }
  return text.substr(0, end);
}

// The key as a number 1..limit when it is written as one ("1", "12"; no sign, blank or leading 0).
bool KeyNumber(const std::string& key, long long limit, long long& number) {
  // At most 18 digits keeps the multiplication below within long long. `number` may already hold a
  // partial value when a later character makes the result false.
  if (key.empty() || key.size() > 18 || key[0] == '0') return false;
  number = 0;
  for (char c : key) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number >= 1 && number <= limit;
}

// A value read as the profile calls read an integer: blanks and one sign allowed in front, the
// digits up to the first other character (none: 0); far too large values stay large.
long long LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  // Capping after each digit keeps the next multiplication from overflowing, however many digits
  // follow. " -12x" gives -12; "- 5" gives 0, as the blank after the sign ends the number.
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i] - '0'), 1'000'000'000'000'000LL);
  return negative ? -value : value;
}

// Calls ReplaceAll without an output string, as a pure test, so finding matches by the same rules
// as replacing.
bool Matches(const std::string& text, const FIND_PARAMS& params) {
  return ReplaceAll(text, params.searchText, params.matchCase != 0);
}

// Replaces every (or the first) occurrence in `cell`; true when something was replaced.
bool ReplaceIn(std::string& cell, const FIND_PARAMS& params, bool firstOnly) {
  std::string out;
  if (!ReplaceAll(cell, params.searchText, params.matchCase != 0, &out, &params.replaceText, firstOnly)) return false;
  cell = std::move(out);
  return true;
}

// The searchable cells in search order.
std::vector<ANSFORM_PLACE> SearchOrder(const ANSFORM_TEXTS& texts, bool replacing) {
  // The order of this list is the search order: choices first, then content and free text row by
  // row. Choices have column 0, and AnsformSearchStep compares whole places, so a caller's place
  // must carry that column to be recognised.
  std::vector<ANSFORM_PLACE> order;
  if (texts.choicesEditable || !replacing)
    for (int i = 0; i < static_cast<int>(texts.choices.size()); ++i) order.push_back({0, 0, i});
  for (int i = 0; i < static_cast<int>(texts.expected.size()); ++i) {
    order.push_back({1, kExpContent, i});
    order.push_back({1, kExpFree, i});
  }
  return order;
}

// Null for no place, a row out of range or an expected column other than content and free text;
// the column of a choice is not checked. The pointer leads into `texts` and lasts only while its
// lists are not resized.
std::string* CellAt(ANSFORM_TEXTS& texts, const ANSFORM_PLACE& place) {
  if (place.grid == 0 && place.row >= 0 && place.row < static_cast<int>(texts.choices.size()))
    return &texts.choices[static_cast<std::size_t>(place.row)];
  if (place.grid == 1 && place.row >= 0 && place.row < static_cast<int>(texts.expected.size()) &&
      (place.column == kExpContent || place.column == kExpFree))
    return &texts.expected[static_cast<std::size_t>(place.row)][static_cast<std::size_t>(place.column)];
  return nullptr;
}

}  // namespace

int AnswerKindToCode(int kind) { return ValidKind(kind) ? kKinds[kind].code : 1; }

// Searches the table, since codes do not follow the kind order: code 10 gives kind 8. The fallback
// agrees with AnswerKindToCode, whose default code 1 belongs to kind 0.
int AnswerCodeToKind(int code) {
  for (int kind = 0; kind < kAnswerKindCount; ++kind)
    if (kKinds[kind].code == code) return kind;
  return 0;
}

int AnswerKindRadioId(int kind) { return ValidKind(kind) ? kKinds[kind].radio : 0; }

int AnswerKindGroup(int kind) { return ValidKind(kind) ? kKinds[kind].group : -1; }

ANSFORM_CONTROL_STATE AnsformControlState(int kind, bool vertical) {
  ANSFORM_CONTROL_STATE state;
  const int group = AnswerKindGroup(kind);
  // Only radio buttons of the same group stay enabled: kind 0 enables 0, 2 and 3. An unknown kind
  // has group -1, which matches no row, so all stay disabled.
  for (int k = 0; k < kAnswerKindCount; ++k) state.radioEnabled[static_cast<std::size_t>(k)] = kKinds[k].group == group;
  state.choicesEditable = KindIn(kind, {0, 1, 2, 3, 4, 7, 8});
  state.choiceButtonsEnabled = state.choicesEditable;
  // Click answers take their choices from the click areas: nothing to copy, delete or move.
  state.choiceButtonsShown = kind != kClickKind;
  state.widthEnabled = KindIn(kind, {5, 6});
  state.heightEnabled = KindIn(kind, {3, 4, 6});
  state.verticalEnabled = KindIn(kind, {0, 1, 5, 6, 9});
  state.judgeByNumberEnabled = KindIn(kind, {0, 1, 2, 3, 4, 8});
  state.horizontalEnabled = KindIn(kind, {0, 1}) && !vertical;
  return state;
}

bool RESPONSE_CODE_LISTS::Any() const {
  return std::any_of(lists.begin(), lists.end(), [](const StringList& list) { return !list.empty(); });
}

char CategoryCodeChar(int number) {
  if (number >= 1 && number <= 9) return static_cast<char>('0' + number);
  if (number == 10) return '0';
  // 11 gives 'a' + 0 and 16 gives 'a' + 5, which is 'f'.
  if (number >= 11 && number <= 16) return static_cast<char>('a' + number - 11);
  return ' ';
}

RESPONSE_CODE_LISTS ReadResponseCodeLists(const std::string& path, const StringList& categories) {
  static const char* const kSections[4] = {"match_category", "match_type", "match_status", "match_custom"};
  RESPONSE_CODE_LISTS result;
  IniFile ini;
  if (!path.empty() && ini.Load(path)) {
    for (std::size_t s = 0; s < 4; ++s) {
      std::string sizeText;
      // A section without a size, or with a size of 0 or less, adds nothing; the remaining
      // sections are still read.
      if (!ini.Get(kSections[s], "size", sizeText)) continue;
      const long long size = LeadingNumber(sizeText);
      if (size <= 0) continue;
      std::vector<std::string> keys;
      if (!ini.GetKeys(kSections[s], keys)) continue;
      // Only the keys the file holds, in number order; the first of two equal numbers counts, as
      // a lookup by name would find it.
      std::map<long long, std::string> numbered;
      for (const std::string& key : keys) {
        long long number = 0;
        // The map sorts by number, so "10" follows "2", and emplace keeps the first of equal
        // numbers. The key is stored as the file spells it, because the value is fetched by that
        // spelling below.
        if (KeyNumber(TrimWhite(key), size, number)) numbered.emplace(number, key);
      }
      for (const auto& [number, key] : numbered) {
        std::string value;
        if (!ini.Get(kSections[s], key, value) || value.empty()) continue;
        std::string item = CutAtCharacter(value, 259);
        // The cut can leave nothing, for instance when the value is a lone lead byte.
        if (!item.empty()) result.lists[s].push_back(std::move(item));
      }
    }
  }
  // Runs whether or not the file could be loaded. An empty category still uses up its number, so
  // in {"", "x"} the second becomes "2:(C02)x".
  for (std::size_t i = 0; i < categories.size(); ++i) {
    if (categories[i].empty()) continue;
    const int number = static_cast<int>(i) + 1;
    char head[24];  // room for any int, which GCC's -O3 truncation check asks for
    std::snprintf(head, sizeof head, "%c:(C%02d)", CategoryCodeChar(number), number);
    result.lists[0].push_back(head + categories[i]);
  }
  return result;
}

std::string ResponseCodeOfItem(const std::string& item) {
  static const std::string blank = Sjis("(空白):");
  // Without this test the blank item would yield its opening parenthesis as a code.
  if (item.empty() || item.compare(0, blank.size(), blank) == 0) return "";
  return item.substr(0, 1);
}

StringList GoalSentences(const GoalList& goals) {
  StringList sentences;
  for (const GOAL_INFO& goal : goals) {
    if (goal.IsEmpty()) {
      // An empty goal keeps its slot, because GoalLabelText and MakeGoalPickList take a sentence's
      // position plus one as the goal value.
      sentences.emplace_back();
      continue;
    }
    const std::string row = FormatGoalRow(&goal);
    // The std::min keeps substr from throwing when the prefix is longer than the row.
    sentences.push_back(TrimWhiteLeft(row.substr(std::min(goal.prefix.size(), row.size()))));
  }
  return sentences;
}

std::string GoalLabelText(const StringList& sentences, int value) {
  if (value < 1 || value > static_cast<int>(sentences.size())) return "";
  return sentences[static_cast<std::size_t>(value) - 1];
}

GOAL_PICK_LIST MakeGoalPickList(const StringList& sentences, int current) {
  current = std::clamp(current, 0, kMaxGoalValue);
  GOAL_PICK_LIST pick;
  pick.entries.push_back(Sjis("　　　なし"));
  pick.values.push_back(0);
  if (current == 0) pick.preselect = 0;
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    if (sentences[i].empty()) continue;
    const int value = static_cast<int>(i) + 1;
    // Taken before the push, so the size is the index of the entry about to be added. For {"A",
    // "", "C"} and current 3, the values are 0, 1, 3 and preselect is 2. A current value whose
    // sentence is empty or beyond the list leaves -1.
    if (value == current) pick.preselect = static_cast<int>(pick.entries.size());
    pick.entries.push_back(sentences[i]);
    pick.values.push_back(value);
  }
  return pick;
}

bool ReadMainFlowGoals(GoalList& goals, StringList& categories) {
  goals.clear();
  categories.clear();
  std::string id = GetAppEnv().GetCapString("Common", "MAIN", "");
  // MAIN names the flow file ("f0000001.flw"); the object is found by its id.
  if (id.size() == 12) id.resize(8);
  if (id.empty()) return false;
  std::shared_ptr<DFlwObjC> flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, id);
  if (!flow) return false;
  flow->GetGoals(goals, categories);
  // True means that the flow was found, even if it has no goals or categories.
  return true;
}

std::string SystemIniPath() { return platform::fs::ProgramDataFile("system.ini", GetAppEnv().GetPath(3)); }

ExpectedRow ExpectedToRow(const EXPANS_ITEM& item) {
  ExpectedRow row;
  row[kExpCategory] = FlagCell(item.flag1);
  row[kExpType] = FlagCell(item.flag2);
  row[kExpStatus] = FlagCell(item.flag3);
  // A score of 0 leaves the cell empty, and CellNumber reads an empty cell as 0 again.
  if (item.value > 0) row[kExpScore] = std::to_string(item.value);
  row[kExpContent] = item.text1;
  row[kExpFree] = item.text2;
  return row;
}

void RowsToExpected(const std::vector<ExpectedRow>& rows, int kind, FDScnExpAnssC& out) {
  out.RemoveAll();
  for (const ExpectedRow& row : rows) {
    EXPANS_ITEM item;
    item.flag1 = FirstByteOr(row[kExpCategory], ' ');
    item.flag2 = FirstByteOr(row[kExpType], ' ');
    item.flag3 = FirstByteOr(row[kExpStatus], ' ');
    item.value = CellNumber(row[kExpScore]);
    item.text1 = row[kExpContent];
    // Content that holds a quote anywhere stays as it is, so storing the same rows again adds no
    // second pair. An empty cell becomes a pair of quotes.
    if ((kind == 1 || kind == 6) && item.text1.find('"') == std::string::npos) item.text1 = "\"" + item.text1 + "\"";
    item.text2 = row[kExpFree];
    out.InsertAt(-1, &item);
  }
}

int ResolvePoints(const std::string& pointsCell, const std::vector<ExpectedRow>& rows,
                  const std::function<bool(int)>& askTakeLargest) {
  int points = CellNumber(pointsCell);
  // Starting at 0 means that negative scores never count as the largest.
  int largest = 0;
  for (const ExpectedRow& row : rows) largest = std::max(largest, CellNumber(row[kExpScore]));
  if (points == 0) points = largest;
  // With scores 3 and 5, empty points have already become 5 and nothing is asked; points of 4 ask
  // with 5 and stay 4 if refused. An empty callback also keeps the points.
  if (points != largest && largest != 0 && askTakeLargest && askTakeLargest(largest)) points = largest;
  return points;
}

std::string ComposeDroppedChoice(const std::string& cell, int choiceIndex, const std::string& choice,
                                 bool judgeByNumber, int code) {
  std::string value = judgeByNumber ? std::to_string(choiceIndex + 1) : choice;
  // Codes 2 and 8 are the multiple-choice kinds 1 and 4, which collect several answers. Dropping
  // the third choice by number on a cell with "1" in quotes gives "1","3"; for other codes the new
  // value takes the place of the old.
  if (code != 2 && code != 8) return value;
  value = "\"" + value + "\"";
  return cell.empty() ? value : cell + "," + value;
}

std::vector<unsigned> GroupFromSelection(const std::vector<bool>& selected, int ownColumn) {
  std::vector<unsigned> group;
  // For columns {true, true, false, true} and ownColumn 1 the result is {1, 4}: ownColumn counts
  // from 0, the stored numbers from 1.
  for (std::size_t i = 0; i < selected.size(); ++i)
    if (selected[i] && static_cast<int>(i) != ownColumn) group.push_back(static_cast<unsigned>(i) + 1);
  return group;
}

bool AnsformSearchStep(ANSFORM_TEXTS& texts, const FIND_PARAMS& params, LearnSearchFrom from, ANSFORM_PLACE& place) {
  if (params.searchText.empty()) return false;
  const bool replacing = params.mode == 2;
  const std::vector<ANSFORM_PLACE> order = SearchOrder(texts, replacing);
  if (replacing) {
    bool replaced = false;
    // The |= calls ReplaceIn on every cell, even after one has changed. `place` is left as it was.
    for (const ANSFORM_PLACE& cell : order)
      if (std::string* text = CellAt(texts, cell)) replaced |= ReplaceIn(*text, params, false);
    return replaced;
  }
  const auto at = std::find(order.begin(), order.end(), place);
  std::size_t begin = 0, end = order.size();
  // A place that is not in the order leaves `begin` at 0, so the search covers everything; the
  // last place leaves an empty range and gives false.
  if (from == LearnSearchFrom::kAfterPosition && at != order.end()) begin = static_cast<std::size_t>(at - order.begin()) + 1;
  // The scan below runs forward here too, so the result is the earliest match on the page, not the
  // one nearest to `place`.
  if (from == LearnSearchFrom::kBeforePosition) end = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin());
  for (std::size_t i = begin; i < end; ++i) {
    const std::string* text = CellAt(texts, order[i]);
    if (text != nullptr && Matches(*text, params)) {
      place = order[i];
      return true;
    }
  }
  return false;
}

PlaceReplace AnsformReplaceAt(ANSFORM_TEXTS& texts, const FIND_PARAMS& params, const ANSFORM_PLACE& place) {
  // Tested before the cell is looked up, so locked choices give kNotEditable even for a row out of
  // range or text that would not match.
  if (place.grid == 0 && !texts.choicesEditable) return PlaceReplace::kNotEditable;
  std::string* text = CellAt(texts, place);
  if (text == nullptr || params.searchText.empty()) return PlaceReplace::kNoMatch;
  return ReplaceIn(*text, params, true) ? PlaceReplace::kReplaced : PlaceReplace::kNoMatch;
}
