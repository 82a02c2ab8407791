// The learning-control script of a screen group: the rows the learning player follows, one per
// step of the main line plus the arms of each branching item, written from the model and read
// back into it. The rows are the only stored form of the flowchart.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <unordered_map>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "formats/flowrows.h"
#include "flowfile/flwobj.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

// Written for an item without a name; read back as an unnamed item of the same kind.
constexpr const char* kNoScreenName = "dxxxxxxxx";
constexpr const char* kNoFlowName = "fxxxxxxxx";
constexpr const char* kNoCourseName = "Cxxxxxxxx";

// Inline: asked for every name read, which is almost never one of these (all of nine bytes).
inline bool IsPlaceholderName(std::string_view name) {
  return name.size() == 9 && (name == kNoScreenName || name == kNoFlowName || name == kNoCourseName);
}

// Whether `text`, which lies within `bytes` when it is a view of them, holds `byte`. An arm's test
// is a few bytes with more of the bytes read after it: one 16-byte compare answers, without a call.
bool HoldsByte(std::string_view text, char byte, std::string_view bytes) {
#if defined(__SSE2__)
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(text.data()) - reinterpret_cast<std::uintptr_t>(bytes.data());
  if (text.size() <= 16 && at < bytes.size() && bytes.size() - at >= 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data()));
    const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(byte))));
    return (hits & ((1u << text.size()) - 1)) != 0;
  }
#endif
  return !text.empty() && std::memchr(text.data(), byte, text.size()) != nullptr;
}

// The texts of rows read into the model: a view of the bytes read when it lies in them, the item
// manager keeps them and the text is row-safe as it stands (almost every text; `rows` may know that
// all are), else a row-safe copy.
class RowTextReader {
 public:
  RowTextReader(const DFlowDataManC& items, const FlowRowTable& rows) {
    const std::string_view base = rows.Base();
    if (!base.empty() && items.Keeps(base)) {
      base_ = reinterpret_cast<std::uintptr_t>(base.data());
      size_ = base.size();
      if (rows.AdoptedFieldsRowSafe()) safe_size_ = size_;
    }
  }
  // The usual text, a view of bytes known to be row-safe, is decided here with one test: `field` is
  // (a part of) a field of the rows, and one that begins in the bytes read lies in them whole.
  FlowText Text(std::string_view field) const {
    if (field.empty()) return FlowText();
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field.data()) - base_;
    if (at < safe_size_) return FlowText::Borrow(field);
    return TextLookingAtBytes(field);
  }
  // Sets `to` to the text of the field, in place.
  void Into(FlowText& to, std::string_view field) const { to = Text(field); }

 private:
  FlowText TextLookingAtBytes(std::string_view field) const {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field.data()) - base_;
    if (at < size_ && field.size() <= size_ - at && IsRowSafeText(field)) return FlowText::Borrow(field);
    return FlowText(RowSafeText(field));
  }

  std::uintptr_t base_ = 0;
  std::size_t size_ = 0;
  // size_ when every field of the bytes is row-safe, else 0.
  std::size_t safe_size_ = 0;
};

// How the main line is written: which branching items hand the next item to their first arm (that
// item is then written inside the first condition row, not as a row of its own), and the row number
// of every position.
struct MainLinePlan {
  const FlowShortIdList* members = nullptr;
  std::vector<char> takes_next;   // the item's first arm takes the next item
  std::vector<char> taken;        // the item is written by the arm of the item before it
  std::vector<int> row_number;    // position minus the first-arm items before it
};

// The condition that is written as the first arm (no line of its own): the first with destination 0.
int FirstArmIndex(const DDBranchC& item) { return item.FindConditionByDestination(0); }

MainLinePlan PlanMainLine(const DFlowLineManC& lines, const DFlowDataManC& items) {
  MainLinePlan plan;
  static const FlowShortIdList kNone;
  plan.members = lines.Members(0);
  if (plan.members == nullptr) plan.members = &kNone;
  const std::size_t n = plan.members->size();
  plan.takes_next.assign(n, 0);
  plan.taken.assign(n, 0);
  plan.row_number.assign(n, 0);
  int consumed = 0;
  for (std::size_t p = 0; p < n; ++p) {
    plan.row_number[p] = static_cast<int>(p) - consumed;
    if (plan.taken[p]) continue;
    const DDBranchC* item = AsBranching(items.GetItem((*plan.members)[p]));
    if (item == nullptr || item->GetBranchData() == 0 || FirstArmIndex(*item) < 0 || p + 1 >= n) continue;
    const int kind = item->GetKind();
    if (kind != kFlowScreen && kind != kFlowBranch) continue;
    // Only an item an arm can hold is taken: the reader makes nothing else from an arm.
    const int next_kind = items.GetItemKind((*plan.members)[p + 1]);
    if (next_kind != kFlowScreen && next_kind != kFlowSubFlow && next_kind != kFlowCourse) continue;
    plan.takes_next[p] = 1;
    plan.taken[p + 1] = 1;
    ++consumed;
  }
  return plan;
}

std::string NumberText(long long n) { return std::to_string(n); }

// The value of a text of exactly seven ASCII digits (a branch's number as written), else -1.
int SevenDigitsValue(std::string_view text) {
  if (text.size() != 7) return -1;
  int value = 0;
  for (const char c : text) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return -1;
    value = value * 10 + static_cast<int>(digit);
  }
  return value;
}

// ClassifyRowWord, inline where the reader asks it for every row.
inline int RowWordKind(std::string_view text) {
  if (text.empty()) return kFlowNone;
  // The usual word is an id whose first letter gives its class, and no word below begins with one
  // of those letters.
  if (const int by_letter = FFileManagerC::IdClassOfFirstLetter(text[0]); by_letter != 0) return by_letter;
  return DFlwObjC::ClassifyRowWord(text);
}

}  // namespace

int DFlwObjC::ClassifyRowWord(std::string_view text) {
  if (text.empty()) return kFlowNone;
  if (const int by_letter = FFileManagerC::IdClassOfFirstLetter(text[0]); by_letter != 0) return by_letter;
  if (IsWordNoCase(text, "START")) return kFlowStart;
  if (IsWordNoCase(text, "END")) return kFlowEnd;
  if (IsWordNoCase(text, "BRANCH")) return kFlowBranch;
  if (text.size() == 8 && text[0] == 'B' && text[1] >= '0' && text[1] <= '9') return kFlowBranch;
  return FFileManagerC::GetIdClass(text);
}

std::string DFlwObjC::ArmItemName(const DDSuperC& item) {
  const std::string name = item.GetName();
  switch (item.GetKind()) {
    case kFlowScreen:
      if (name.empty()) return kNoScreenName;
      return env_->ScreenTakesT(name) ? name + "T" : name;
    case kFlowSubFlow:
      return name.empty() ? kNoFlowName : name;
    case kFlowCourse:
      return name.empty() ? kNoCourseName : name;
    default:
      return name;
  }
}

void DFlwObjC::BuildScript() {
  ForgetScriptRows();
  FlowRowTable& rows = script_;
  arm_rows_.clear();
  jump_targets_.clear();
  const MainLinePlan plan = PlanMainLine(*lines_, *items_);
  const FlowShortIdList& main = *plan.members;
  const std::size_t n = main.size();

  std::unordered_map<std::uint32_t, std::size_t> position_of;
  position_of.reserve(n);
  for (std::size_t p = 0; p < n; ++p) position_of.emplace(main[p], p);

  auto return_field = [&](std::uint32_t line, std::size_t natural) -> std::string {
    std::string target;
    std::int32_t number = 0;
    std::uint16_t kind = 0;
    lines_->GetLineEnd(line, &target, &number, &kind);
    switch (kind) {
      case kLineEndReturn:
        return number != 0 ? "Ret:" + NumberText(number) : std::string("Ret");
      case kLineEndJump: {
        if (target.empty()) return "NULL";
        if (target[0] == 'f' || target[0] == 'F') target[0] = 'G';
        if (static_cast<std::uint32_t>(number) > 1) target += ":" + NumberText(number);
        return target;
      }
      case kLineEndFinish:
        return "Fin";
      default:
        break;
    }
    const std::int32_t ret = lines_->GetLineReturn(line);
    if (ret > 0) {
      auto it = position_of.find(static_cast<std::uint32_t>(ret));
      if (it != position_of.end() && it->second != natural) return NumberText(plan.row_number[it->second]);
    }
    return "NULL";
  };

  auto note_course = [this](const std::string& name) {
    if (!name.empty() && FFileManagerC::GetIdClass(name) == kFlowCourse) jump_targets_.push_back(name);
  };

  std::string test;
  auto condition_rows = [&](const DDBranchC& item, std::size_t p) {
    const std::size_t natural = p + (plan.takes_next[p] ? 2 : 1);
    const int first_arm = FirstArmIndex(item);
    const FlowConditionList& conditions = item.Conditions();
    for (std::size_t c = 0; c < conditions.size(); ++c) {
      const BRANCH_CONDITION& cond = conditions[c];
      // An empty expression before the execute text would make the field begin with ";", which
      // ends a row for the reader.
      test = cond.expression;
      if (!cond.execute.empty()) {
        if (test.empty()) test = " ";
        test += ';';
        test += cond.execute;
      }
      if (cond.destination != 0) {
        const FlowShortIdList* members = lines_->Members(cond.destination);
        if (members != nullptr && !members->empty()) {
          const DDSuperC* target = items_->GetItem(members->front());
          if (target != nullptr) {
            const std::string arm = ArmItemName(*target);
            rows.AddRow({"", test, cond.explanation, arm, target->title_, return_field(cond.destination, natural)});
            note_course(target->name_);
          } else {
            rows.AddRow({"", test, cond.explanation, "", "", ""});
          }
        } else {
          rows.AddRow({"", test, cond.explanation, "NULL", return_field(cond.destination, natural)});
        }
      } else if (static_cast<int>(c) == first_arm && plan.takes_next[p]) {
        const DDSuperC* next = items_->GetItem(main[p + 1]);
        rows.AddRow({"", test, cond.explanation, ArmItemName(*next), next->title_, "NULL"});
        note_course(next->name_);
      } else if (static_cast<int>(c) == first_arm && item.GetBranchData() != 0) {
        rows.AddRow({"", test, cond.explanation, "NULL"});
      } else {
        rows.AddRow({"", test, cond.explanation, "NULL", "NULL"});
      }
    }
  };

  bool pages_known = false;
  bool has_title_page = false;
  bool has_ending_page = false;
  auto special_pages = [&]() {
    if (!pages_known) {
      has_title_page = env_->SpecialPageExists(GetId(), true);
      has_ending_page = env_->SpecialPageExists(GetId(), false);
      pages_known = true;
    }
  };

  for (std::size_t p = 0; p < n; ++p) {
    if (plan.taken[p]) continue;
    const DDSuperC* item = items_->GetItem(main[p]);
    if (item == nullptr) continue;
    const std::string number = FormatRowNumber(plan.row_number[p]);
    switch (item->GetKind()) {
      case kFlowStart:
        special_pages();
        rows.AddRow({number, has_title_page ? "StartD" : "Start", entry_text_});
        break;
      case kFlowEnd:
        special_pages();
        rows.AddRow({number, has_ending_page ? "EndD" : "End", exit_text_});
        break;
      case kFlowScreen: {
        const DDBranchC& screen = *AsBranching(item);
        rows.AddRow({number, ArmItemName(screen), screen.title_});
        if (screen.GetConditionCount() > 0) {
          rows.AddRow({"", "Decision", NumberText(screen.GetConditionCount())});
          condition_rows(screen, p);
        }
        break;
      }
      case kFlowBranch: {
        const DDBranchC& branch = *AsBranching(item);
        const std::string title = branch.GetTitle();
        const std::string name = branch.GetName();
        const int chars = CountChars(name);
        rows.AddRow({number, "Branch", NumberText(branch.GetConditionCount()), title.empty() ? " " : title,
                  MidChars(name, std::max(0, chars - 7))});
        condition_rows(branch, p);
        break;
      }
      case kFlowSubFlow:
        rows.AddRow({number, ArmItemName(*item), item->title_});
        break;
      case kFlowCourse:
        rows.AddRow({number, ArmItemName(*item), item->title_});
        if (!item->GetName().empty()) jump_targets_.push_back(item->GetName());
        break;
      default:
        break;
    }
  }
}

// What building the model from the rows carries from one branching item to the next.
struct DFlwObjC::ModelReading {
  DFlowLineManC& lines;
  DFlowDataManC& items;
  const FlowRowTable& rows;
  const RowTextReader text;
  // By line index: the arm returns to its natural continuation (its return value is a main-line
  // position, not a row number).
  std::vector<char> natural;
};

int DFlwObjC::ReadArms(ModelReading& reading, int first, DDBranchC& x, long long f, int count) {
  const FlowRowTable& rows = reading.rows;
  const long long available = static_cast<long long>(rows.size()) - first;
  const int arms = static_cast<int>(std::max<long long>(0, std::min<long long>(count, available)));
  if (first < 0 || arms == 0) return 0;
  // A count read from the file never takes more arms than there are decision and condition rows
  // from `first` on, so the next step or the end row stays a step: the arms stop at the first row
  // that is neither (counted here as they are read, so the read stays linear).
  const char* const arm_rows = arm_rows_.data();
  const std::size_t flagged = arm_rows_.size();
  const auto is_arm_row = [arm_rows, flagged](std::size_t row) { return row >= flagged || arm_rows[row] != 0; };
  if (!is_arm_row(static_cast<std::size_t>(first))) return 0;
  const std::uint32_t item = x.GetId();
  x.ReserveFirstConditions(static_cast<std::size_t>(std::min(arms, 64)));
  // The first arm has no line of its own: it continues on the main line (line 0). The others' lines
  // are made in turn; the item is new, so each is appended: arm k's at index first_line + k - 1.
  DFlowLineManC& lines = reading.lines;
  const std::size_t first_line = static_cast<std::size_t>(lines.GetLineCount());
  std::vector<char>& natural = reading.natural;
  const std::size_t lines_after = first_line + static_cast<std::size_t>(arms);
  if (natural.size() < lines_after) natural.resize(lines_after);
  // Arm k's flag (k from 1) is natural_of_arms[k - 1].
  char* const natural_of_arms = natural.data() + first_line;
  // Where an arm's return is the natural continuation: the item after this one on the main line.
  const long long natural_position = f + 1;
  const RowTextReader& read_text = reading.text;
  int k = 0;
  for (; k < arms; ++k) {
    if (k > 0 && !is_arm_row(static_cast<std::size_t>(first + k))) break;
    const FlowRowTable::RowPlaces places = rows.Places(static_cast<std::size_t>(first + k));
    std::size_t size = places.count;
    auto field = [&rows, &places, &size](std::size_t i) {
      return i < size ? rows.FieldAt(places.begins[i], places.ends[i]) : std::string_view();
    };
    // A last field that begins with ";" (a comment) is not one of the arm's fields.
    if (size > 0 && places.ends[size - 1] != places.begins[size - 1] && field(size - 1)[0] == ';') --size;

    std::string_view expression = field(0);
    std::string_view execute;
    // Most tests run nothing: only one with a ";" byte is walked character by character.
    if (HoldsByte(expression, ';', rows.Base())) {
      for (std::size_t i = 0; i < expression.size(); i += static_cast<std::size_t>(CharSizeAt(expression, i))) {
        if (expression[i] == ';') {
          execute = expression.substr(i + 1);
          expression = expression.substr(0, i);
          break;
        }
      }
    }
    const std::string_view explanation = field(1);
    const std::string_view destination = field(2);
    std::size_t next = 3;

    FLOW_LINE* const arm = k == 0 ? nullptr : lines.CreateReadLine(item);
    const std::uint32_t arm_line = arm == nullptr ? 0 : arm->id;
    if (destination != "NULL") {
      const int target_kind = RowWordKind(destination);
      if (target_kind == kFlowScreen || target_kind == kFlowSubFlow || target_kind == kFlowCourse) {
        DDSuperC* created = reading.items.CreateReadItem(target_kind, arm_line);
        if (arm != nullptr) {
          arm->members.push_back(created->GetId());
        } else {
          lines.InsertMember(arm_line, created->GetId());
        }
        read_text.Into(created->title_, FieldView(field(next++)));
        read_text.Into(created->name_, IsPlaceholderName(destination) ? std::string_view() : destination);
        if (k == 0) x.SetBranchData(1);
      }
    }

    // The first arm ends on the main line. Another's end is kept on its line: a word and a number
    // after a colon, a word alone, or the position it returns to; "NULL" (or nothing), the usual
    // end, is the natural continuation.
    if (k > 0) {
      const std::string_view r = field(next);
      bool returns_naturally = r.empty() || r == "NULL";
      if (!returns_naturally) {
        int position = 0;
        if (ParseRowInt(r, position)) {
          // The usual other end, a row number.
          arm->return_item = position;
        } else {
          // Any other end returns naturally; a word and a number after a colon, or a word alone, is
          // kept on the line. The field is short: a plain loop finds the colon sooner than a call.
          returns_naturally = true;
          std::size_t colon = std::string_view::npos;
          for (std::size_t i = 0; i < r.size(); ++i) {
            if (r[i] == ':') {
              colon = i;
              break;
            }
          }
          std::string_view word;
          int number = 0;
          if (colon != std::string_view::npos) {
            word = r.substr(0, colon);
            number = LeadingInt(r.substr(colon + 1));
          } else if (r == "Ret" || r == "Fin" || r[0] == 'G') {
            word = r;
          }
          if (colon != std::string_view::npos || !word.empty()) {
            if (word == "Ret") {
              lines.SetLineEnd(arm_line, nullptr, number, kLineEndReturn);
            } else if (word == "Fin") {
              lines.SetLineEnd(arm_line, nullptr, number, kLineEndFinish);
            } else if (!word.empty() && word[0] == 'G') {
              const std::string target = "f" + std::string(word.substr(1));
              lines.SetLineEnd(arm_line, &target, number, kLineEndJump);
            } else {
              lines.SetLineEnd(arm_line, nullptr, number, kLineEndNone);
            }
          }
        }
      }
      if (returns_naturally) {
        const long long natural_return = natural_position + (x.GetBranchData() != 0 ? 1 : 0);
        arm->return_item = static_cast<std::int32_t>(std::clamp<long long>(natural_return, 0, INT32_MAX));
        natural_of_arms[k - 1] = 1;
      }
    }
    // Every row is its own arm, also when two arms test the same expression.
    x.AppendConditionAsIs(read_text.Text(FieldView(expression)), read_text.Text(FieldView(explanation)),
                          read_text.Text(execute), arm_line);
  }
  return k;
}

void DFlwObjC::RebuildModel() {
  DFlowLineManC& lines = *lines_;
  DFlowDataManC& items = *items_;
  // Marked once here: the reader's own calls below mark nothing.
  lines.ClearAndMark();
  items.ClearAndMark();
  // The items' texts are views of the bytes read where they can be.
  items.KeepBytes(script_.Adopted(), script_.Base().size());
  ModelReading reading{lines, items, script_, RowTextReader(items, script_), std::vector<char>(script_.size() + 1, 0)};
  const RowTextReader& read_text = reading.text;
  // Each row makes at most one item and one line.
  lines.Reserve(script_.size() + 1);
  items.Reserve(script_.size());
  FLOW_LINE& main_line = *lines.CreateReadLine(0);
  const std::uint32_t main = main_line.id;
  main_line.return_item = -1;
  main_line.members.Reserve(script_.size());
  std::vector<int> branch_data_rows;
  std::vector<DDSuperC*> unnamed_branches;

  const FlowRowTable& rows = script_;
  const int n = static_cast<int>(rows.size());
  for (int r = 0; r < n;) {
    const std::size_t row = static_cast<std::size_t>(r);
    const FlowRowTable::RowPlaces places = rows.Places(row);
    const std::size_t size = places.count;
    auto field = [&rows, &places](std::size_t i) {
      return i < places.count ? rows.FieldAt(places.begins[i], places.ends[i]) : std::string_view();
    };
    if (size < 2) {
      ++r;
      continue;
    }
    const int kind = RowWordKind(field(1));
    if (kind == kFlowNone) {
      ++r;
      continue;
    }
    // Made by kind: a screen or a branch is a DDBranchC below.
    DDSuperC* item = items.CreateReadItem(kind, main);
    if (item == nullptr) {
      ++r;
      continue;
    }
    const std::uint32_t id = item->GetId();
    main_line.members.push_back(id);
    const long long position = static_cast<long long>(main_line.members.size()) - 1;
    int next = r + 1;
    // The condition rows of a screen or branch: the first, and the count the file gives.
    int arms_first = -1;
    int c = 0;
    switch (kind) {
      case kFlowStart:
        entry_text_ = RowSafeText(field(2));
        break;
      case kFlowEnd:
        exit_text_ = RowSafeText(field(2));
        break;
      case kFlowScreen: {
        // A screen without a title has only two fields: the name and the arms still belong to it.
        read_text.Into(item->title_, FieldView(field(2)));
        read_text.Into(item->name_, IsPlaceholderName(field(1)) ? std::string_view() : field(1));
        if (r + 1 < n) {
          const FlowRowTable::RowPlaces decision = rows.Places(row + 1);
          const std::string_view word = decision.count >= 2 ? rows.FieldAt(decision.begins[0], decision.ends[0])
                                                             : std::string_view();
          // Written as "Decision": that spelling is one compare, any other takes the letter-by-letter test.
          if ((word == "Decision" || IsWordNoCase(word, "DECISION")) &&
              ParseRowInt(rows.FieldAt(decision.begins[1], decision.ends[1]), c)) {
            arms_first = r + 2;
          }
        }
        break;
      }
      case kFlowBranch: {
        if (size >= 3 && ParseRowInt(field(2), c)) {
          if (size >= 4) read_text.Into(item->title_, FieldView(field(3)));
          const std::string_view number = field(4);
          const int digits = size >= 5 ? SevenDigitsValue(number) : -1;
          if (digits >= 0) {
            // The number as written, 7 digits: its value and name are had without a pass for each.
            env_->AddBranchNumber(digits);
            // Row-safe, a letter and digits; kept by the item manager with the items, as the bytes
            // read are, so that a read makes no heap text for each branch.
            char* name = items.KeepText(8);
            name[0] = 'B';
            std::memcpy(name + 1, number.data(), 7);
            item->name_ = FlowText::Borrow(std::string_view(name, 8));
          } else if (size >= 5 && CountChars(number) == 7 && number[0] >= '0' && number[0] <= '9') {
            env_->AddBranchNumber(LeadingInt(number));
            item->SetName("B" + std::string(number));
          }
          arms_first = r + 1;
        }
        break;
      }
      case kFlowSubFlow:
      case kFlowCourse:
        read_text.Into(item->title_, FieldView(field(2)));
        read_text.Into(item->name_, IsPlaceholderName(field(1)) ? std::string_view() : field(1));
        break;
      default:
        break;
    }
    if (arms_first >= 0) {
      // The count comes from the file: it never sends the reader back, nor past the condition rows
      // that follow.
      DDBranchC& branching = *static_cast<DDBranchC*>(item);
      next = arms_first + ReadArms(reading, arms_first, branching, position, c);
      // The row number matters only where the first arm took the next item.
      if (branching.GetBranchData() != 0) branch_data_rows.push_back(LeadingInt(field(0)));
    }
    if (kind == kFlowBranch && item->NameView().empty()) unnamed_branches.push_back(item);
    r = next;
  }

  // Branches without a number get new ones once every number of the file is known (arms make no
  // branches, so these are all of them, in the order they were made).
  for (DDSuperC* branch : unnamed_branches) branch->SetName(env_->NewBranchId());

  // Returns: a row number becomes a main-line position by counting the first-arm items before it.
  std::sort(branch_data_rows.begin(), branch_data_rows.end());
  const std::vector<char>& natural = reading.natural;
  const FlowShortIdList& main_members = main_line.members;
  const std::size_t line_count = static_cast<std::size_t>(lines.GetLineCount());
  // The lines given to each main-line item so far: the items were made long before and have left
  // the cache, and their first few lines are written into them without a look at their lists.
  std::vector<std::uint8_t> given(main_members.size(), 0);
  for (std::size_t li = 0; li < line_count; ++li) {
    FLOW_LINE& line = *lines.ReadLineAt(li);
    if (line.id == main) continue;
    const std::int32_t value = line.return_item;
    long long position = -1;
    if (value >= 0) {
      position = value;
      if (!natural[li] && !branch_data_rows.empty()) {
        position += std::lower_bound(branch_data_rows.begin(), branch_data_rows.end(), value) - branch_data_rows.begin();
      }
    }
    // A value that names no main-line item links to nothing.
    if (position < 0 || position >= static_cast<long long>(main_members.size())) {
      line.return_item = 0;
      continue;
    }
    const std::uint32_t target = main_members[static_cast<std::size_t>(position)];
    line.return_item = static_cast<std::int32_t>(target);
    DDSuperC* const item = items.GetItem(target);
    std::uint8_t& count = given[static_cast<std::size_t>(position)];
    if (count < FlowShortIdList::kInline) {
      item->return_lines_.AppendInPlace(count++, line.id);
    } else {
      item->AppendReturnLineUnchecked(line.id);
    }
  }
}

int DFlwObjC::CountPlainScreens() const {
  const MainLinePlan plan = PlanMainLine(*lines_, *items_);
  int count = 0;
  for (std::size_t p = 0; p < plan.members->size(); ++p) {
    if (plan.taken[p]) continue;
    const DDSuperC* item = items_->GetItem((*plan.members)[p]);
    if (item != nullptr && item->GetKind() == kFlowScreen && AsBranching(item)->GetConditionCount() == 0) ++count;
  }
  return count;
}

int DFlwObjC::ListCallPositions(StringList& out) const {
  using platform::text::Sjis;
  const MainLinePlan plan = PlanMainLine(*lines_, *items_);
  const std::size_t before = out.size();
  int number = 1;
  char buffer[32];
  for (std::size_t p = 0; p < plan.members->size(); ++p) {
    if (plan.taken[p]) continue;
    const DDSuperC* item = items_->GetItem((*plan.members)[p]);
    if (item == nullptr) continue;
    std::snprintf(buffer, sizeof buffer, "%d", number);
    const std::string n = buffer;
    switch (item->GetKind()) {
      case kFlowStart:
        out.push_back(Sjis("呼び出し位置"));
        continue;
      case kFlowEnd:
        out.push_back(n + Sjis("：終了"));
        break;
      case kFlowScreen:
        if (AsBranching(item)->GetConditionCount() > 0) {
          out.push_back(n + Sjis("：分岐：") + item->GetTitle());
        } else {
          out.push_back(n + Sjis("：") + item->GetName() + Sjis("：") + item->GetTitle());
        }
        break;
      case kFlowBranch:
        out.push_back(n + Sjis("：分岐：") + item->GetTitle());
        break;
      case kFlowSubFlow:
      case kFlowCourse:
        out.push_back(n + Sjis("：") + item->GetName() + Sjis("：") + item->GetTitle());
        break;
      default:
        continue;
    }
    ++number;
  }
  return static_cast<int>(out.size() - before);
}
