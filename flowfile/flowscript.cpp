// The learning-control script of a screen group: the rows the learning player follows, one per
// step of the main line plus the arms of each branching item, written from the model and read
// back into it. The rows are the only stored form of the flowchart.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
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

// The texts of rows read into the read model: a place in the bytes read when it lies in them and
// is row-safe as it stands (almost every text; `rows` may know that all are), else a row-safe copy
// of the model's own.
class ReadModelTexts {
 public:
  ReadModelTexts(FlowReadModel& model, const FlowRowTable& rows) : model_(model) {
    const std::string_view base = model.Base();
    if (!base.empty()) {
      base_ = reinterpret_cast<std::uintptr_t>(base.data());
      size_ = base.size();
      if (rows.AdoptedFieldsRowSafe()) safe_size_ = size_;
    }
  }
  // The usual text, a view of bytes known to be row-safe, is decided here with one test: `field` is
  // (a part of) a field of the rows, and one that begins in the bytes read lies in them whole.
  FlowReadModel::Text Text(std::string_view field) {
    if (field.empty()) return FlowReadModel::Text{};
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field.data()) - base_;
    if (at < safe_size_) return Place(at, field.size());
    return TextLookingAtBytes(field);
  }

 private:
  static FlowReadModel::Text Place(std::uintptr_t at, std::size_t size) {
    return FlowReadModel::Text{static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(size)};
  }
  FlowReadModel::Text TextLookingAtBytes(std::string_view field) {
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(field.data()) - base_;
    if (at < size_ && field.size() <= size_ - at && IsRowSafeText(field)) return Place(at, field.size());
    return model_.Own(RowSafeText(field));
  }

  FlowReadModel& model_;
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
  const MainLinePlan plan = PlanMainLine(LineMan(), DataMan());
  const FlowShortIdList& main = *plan.members;
  const std::size_t n = main.size();

  std::unordered_map<std::uint32_t, std::size_t> position_of;
  position_of.reserve(n);
  for (std::size_t p = 0; p < n; ++p) position_of.emplace(main[p], p);

  auto return_field = [&](std::uint32_t line, std::size_t natural) -> std::string {
    std::string target;
    std::int32_t number = 0;
    std::uint16_t kind = 0;
    LineMan().GetLineEnd(line, &target, &number, &kind);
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
    const std::int32_t ret = LineMan().GetLineReturn(line);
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
        const FlowShortIdList* members = LineMan().Members(cond.destination);
        if (members != nullptr && !members->empty()) {
          const DDSuperC* target = DataMan().GetItem(members->front());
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
        const DDSuperC* next = DataMan().GetItem(main[p + 1]);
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
    const DDSuperC* item = DataMan().GetItem(main[p]);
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

// What building the read model from the rows carries from one branching item to the next.
struct DFlwObjC::ModelReading {
  FlowReadModel& model;
  const FlowRowTable& rows;
  ReadModelTexts text;
  // By line index: the arm returns to its natural continuation (its return value is a main-line
  // position, not a row number).
  std::vector<char> natural;
};

int DFlwObjC::ReadArms(ModelReading& reading, int first, std::size_t x, long long f, int count) {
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
  FlowReadModel& model = reading.model;
  std::vector<FlowReadModel::Item>& items = model.Items();
  std::vector<FlowReadModel::Line>& lines = model.Lines();
  std::vector<FlowReadModel::Condition>& conditions = model.AllConditions();
  const std::uint32_t item = static_cast<std::uint32_t>(x + 1);
  items[x].first_condition = static_cast<std::uint32_t>(conditions.size());
  // The first arm has no line of its own: it continues on the main line (line 0). The others' lines
  // are appended in turn: arm k's at index first_line + k - 1, which is its id.
  const std::size_t first_line = lines.size();
  std::vector<char>& natural = reading.natural;
  const std::size_t lines_after = first_line + static_cast<std::size_t>(arms);
  if (natural.size() < lines_after) natural.resize(lines_after);
  // Arm k's flag (k from 1) is natural_of_arms[k - 1].
  char* const natural_of_arms = natural.data() + first_line;
  // Where an arm's return is the natural continuation: the item after this one on the main line.
  const long long natural_position = f + 1;
  ReadModelTexts& read_text = reading.text;
  int k = 0;
  for (; k < arms; ++k) {
    if (k > 0 && !is_arm_row(static_cast<std::size_t>(first + k))) break;
    const std::size_t row = static_cast<std::size_t>(first + k);
    const FlowRowTable::RowPlaces places = rows.Places(row);
    std::size_t size = places.count;
    auto field = [&rows, &places, &size](std::size_t i) {
      return i < size ? rows.FieldAt(places.begins[i], places.ends[i]) : std::string_view();
    };
    // Most arm rows hold no ";" byte (the scan tells): no comment to drop, no execute text to split
    // off, and none of the row's bytes is looked at for one.
    const bool may_hold_semicolon = row >= flagged || (arm_rows[row] & kFlowArmMayHoldSemicolon) != 0;
    // A last field that begins with ";" (a comment) is not one of the arm's fields.
    if (may_hold_semicolon && size > 0 && places.ends[size - 1] != places.begins[size - 1] &&
        field(size - 1)[0] == ';') {
      --size;
    }

    std::string_view expression = field(0);
    std::string_view execute;
    // Most tests run nothing: only one with a ";" byte is walked character by character.
    if (may_hold_semicolon && HoldsByte(expression, ';', rows.Base())) {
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

    std::uint32_t arm_line = 0;
    if (k > 0) {
      arm_line = static_cast<std::uint32_t>(lines.size());
      FlowReadModel::Line& made = lines.emplace_back();
      made.owner = item;
    }
    if (destination != "NULL") {
      const int target_kind = RowWordKind(destination);
      if (target_kind == kFlowScreen || target_kind == kFlowSubFlow || target_kind == kFlowCourse) {
        const std::uint32_t created = static_cast<std::uint32_t>(items.size() + 1);
        FlowReadModel::Item& made = items.emplace_back();
        made.kind = static_cast<std::uint8_t>(target_kind);
        made.line = arm_line;
        made.title = read_text.Text(FieldView(field(next++)));
        made.name = IsPlaceholderName(destination) ? FlowReadModel::Text{} : read_text.Text(destination);
        if (k > 0) {
          lines[arm_line].member = created;
        } else {
          model.Main().push_back(created);
        }
        if (k == 0) items[x].branch_data = 1;
      }
    }

    // The first arm ends on the main line. Another's end is kept on its line: a word and a number
    // after a colon, a word alone, or the position it returns to; "NULL" (or nothing), the usual
    // end, is the natural continuation.
    if (k > 0) {
      FlowReadModel::Line& arm = lines[arm_line];
      const std::string_view r = field(next);
      bool returns_naturally = r.empty() || r == "NULL";
      if (!returns_naturally) {
        int position = 0;
        if (ParseRowInt(r, position)) {
          // The usual other end, a row number.
          arm.return_item = position;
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
            // A line end as the line manager keeps it, where a number of -1 stands for "unchanged"
            // and so leaves the new end's 0.
            arm.has_end = 1;
            arm.end_number = number != -1 ? number : 0;
            if (word == "Ret") {
              arm.end_kind = kLineEndReturn;
            } else if (word == "Fin") {
              arm.end_kind = kLineEndFinish;
            } else if (!word.empty() && word[0] == 'G') {
              arm.end_kind = kLineEndJump;
              arm.end_target = model.Own(RowSafeText("f" + std::string(word.substr(1))));
            } else {
              arm.end_kind = kLineEndNone;
            }
          }
        }
      }
      if (returns_naturally) {
        const long long natural_return = natural_position + (items[x].branch_data != 0 ? 1 : 0);
        arm.return_item = static_cast<std::int32_t>(std::clamp<long long>(natural_return, 0, INT32_MAX));
        natural_of_arms[k - 1] = 1;
      }
    }
    // Every row is its own arm, also when two arms test the same expression.
    FlowReadModel::Condition& condition = conditions.emplace_back();
    condition.expression = read_text.Text(FieldView(expression));
    condition.explanation = read_text.Text(FieldView(explanation));
    condition.execute = read_text.Text(execute);
    condition.destination = arm_line;
  }
  items[x].condition_count = static_cast<std::uint32_t>(conditions.size() - items[x].first_condition);
  return k;
}

void DFlwObjC::BuildReadModel() {
  // The model read before goes now, as a read into the editor's model would drop it; its new one
  // is made from the read model when it is first asked for.
  line_man_->Clear();
  item_man_->Clear();
  FlowReadModel& model = read_model_;
  model.Reset(script_.Adopted(), script_.Base().size());
  editor_model_pending_ = true;
  const FlowRowTable& rows = script_;
  // Each row makes at most one item; only an arm row makes a condition or a line.
  std::size_t arm_rows = 0;
  for (const char arm : arm_rows_) arm_rows += arm != 0 ? 1 : 0;
  arm_rows += rows.size() - std::min(rows.size(), arm_rows_.size());
  std::vector<FlowReadModel::Item>& items = model.Items();
  std::vector<FlowReadModel::Line>& lines = model.Lines();
  std::vector<std::uint32_t>& main = model.Main();
  items.reserve(rows.size());
  lines.reserve(arm_rows + 1);
  model.AllConditions().reserve(arm_rows);
  main.reserve(rows.size());
  ModelReading reading{model, rows, ReadModelTexts(model, rows), std::vector<char>(arm_rows + 1, 0)};
  ReadModelTexts& read_text = reading.text;
  FlowReadModel::Line& main_line = lines.emplace_back();
  main_line.return_item = -1;
  std::vector<int> branch_data_rows;
  std::vector<std::size_t> unnamed_branches;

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
    // Every kind a row's word gives makes an item.
    const std::size_t x = items.size();
    FlowReadModel::Item& made = items.emplace_back();
    made.kind = static_cast<std::uint8_t>(kind);
    main.push_back(static_cast<std::uint32_t>(x + 1));
    const long long position = static_cast<long long>(main.size()) - 1;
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
        made.title = read_text.Text(FieldView(field(2)));
        made.name = IsPlaceholderName(field(1)) ? FlowReadModel::Text{} : read_text.Text(field(1));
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
          if (size >= 4) made.title = read_text.Text(FieldView(field(3)));
          const std::string_view number = field(4);
          const int digits = size >= 5 ? SevenDigitsValue(number) : -1;
          if (digits >= 0) {
            // The number as written, 7 digits: its value and name are had without a pass for each.
            env_->AddBranchNumber(digits);
            char name[8] = {'B'};
            std::memcpy(name + 1, number.data(), 7);
            made.name = model.Own(std::string_view(name, 8));
          } else if (size >= 5 && CountChars(number) == 7 && number[0] >= '0' && number[0] <= '9') {
            env_->AddBranchNumber(LeadingInt(number));
            made.name = model.Own(RowSafeText("B" + std::string(number)));
          }
          arms_first = r + 1;
        }
        break;
      }
      case kFlowSubFlow:
      case kFlowCourse:
        made.title = read_text.Text(FieldView(field(2)));
        made.name = IsPlaceholderName(field(1)) ? FlowReadModel::Text{} : read_text.Text(field(1));
        break;
      default:
        break;
    }
    if (arms_first >= 0) {
      // The count comes from the file: it never sends the reader back, nor past the condition rows
      // that follow.
      next = arms_first + ReadArms(reading, arms_first, x, position, c);
      // The row number matters only where the first arm took the next item.
      if (items[x].branch_data != 0) branch_data_rows.push_back(LeadingInt(field(0)));
    }
    if (kind == kFlowBranch && items[x].name.size == 0) unnamed_branches.push_back(x);
    r = next;
  }

  // Branches without a number get new ones once every number of the file is known (arms make no
  // branches, so these are all of them, in the order they were made).
  for (const std::size_t x : unnamed_branches) items[x].name = model.Own(RowSafeText(env_->NewBranchId()));

  // Returns: a row number becomes a main-line position by counting the first-arm items before it.
  std::sort(branch_data_rows.begin(), branch_data_rows.end());
  const std::vector<char>& natural = reading.natural;
  for (std::size_t li = 1; li < lines.size(); ++li) {
    FlowReadModel::Line& line = lines[li];
    const std::int32_t value = line.return_item;
    long long position = -1;
    if (value >= 0) {
      position = value;
      if (!natural[li] && !branch_data_rows.empty()) {
        position += std::lower_bound(branch_data_rows.begin(), branch_data_rows.end(), value) - branch_data_rows.begin();
      }
    }
    // A value that names no main-line item links to nothing.
    if (position < 0 || position >= static_cast<long long>(main.size())) {
      line.return_item = 0;
      continue;
    }
    line.return_item = static_cast<std::int32_t>(main[static_cast<std::size_t>(position)]);
  }
  // Managers someone holds are filled now: they may be read without asking the flow for them.
  if (managers_handed_out_) MakeEditorModel();
}

void DFlwObjC::MakeEditorModel() const {
  editor_model_pending_ = false;
  DFlowLineManC& lines = *line_man_;
  DFlowDataManC& items = *item_man_;
  lines.Clear();
  items.Clear();
  const FlowReadModel& model = read_model_;
  // The texts in the bytes read stay views of them, kept by the item manager; the model's own
  // (made row-safe, or made by the read) become texts of the items' own.
  items.KeepBytes(model.Bytes(), model.Base().size());
  const auto text = [&model](FlowReadModel::Text t) {
    if (t.size == 0) return FlowText();
    return model.IsOwn(t) ? FlowText(model.View(t)) : FlowText::Borrow(model.View(t));
  };
  lines.Reserve(model.LineCount());
  items.Reserve(model.ItemCount());
  // Made in the order the read made them, so that each gets the id it has in the read model.
  for (std::size_t li = 0; li < model.LineCount(); ++li) {
    const FlowReadModel::Line& from = model.LineAt(li);
    FLOW_LINE& line = *lines.CreateReadLine(from.owner);
    line.return_item = from.return_item;
    if (from.member != 0) line.members.push_back(from.member);
    if (from.has_end != 0) {
      line.line_end = std::make_unique<LINE_END_INFO>(
          LINE_END_INFO{std::string(model.View(from.end_target)), from.end_number, from.end_kind});
    }
  }
  if (model.LineCount() > 0) {
    FlowShortIdList& main = lines.ReadLineAt(0)->members;
    main.Reserve(model.MainMembers().size());
    for (const std::uint32_t id : model.MainMembers()) main.push_back(id);
  }
  for (std::size_t x = 0; x < model.ItemCount(); ++x) {
    const FlowReadModel::Item& from = model.ItemAt(x);
    DDSuperC* item = items.CreateReadItem(from.kind, from.line);
    if (item == nullptr) continue;
    item->title_ = text(from.title);
    item->name_ = text(from.name);
    if (from.kind != kFlowScreen && from.kind != kFlowBranch) continue;
    DDBranchC& branching = *static_cast<DDBranchC*>(item);
    branching.SetBranchData(from.branch_data);
    const std::span<const FlowReadModel::Condition> conditions = model.Conditions(from);
    branching.ReserveFirstConditions(conditions.size());
    for (const FlowReadModel::Condition& c : conditions) {
      branching.AppendConditionAsIs(text(c.expression), text(c.explanation), text(c.execute), c.destination);
    }
  }
  // Each arm that comes back is listed by the item it comes back to, in line order.
  for (std::size_t li = 1; li < model.LineCount(); ++li) {
    const std::int32_t back = model.LineAt(li).return_item;
    if (back <= 0) continue;
    items.GetItem(static_cast<std::uint32_t>(back))->AppendReturnLineUnchecked(static_cast<std::uint32_t>(li));
  }
  read_model_ = FlowReadModel();
}

int DFlwObjC::CountPlainScreens() const {
  const MainLinePlan plan = PlanMainLine(LineMan(), DataMan());
  int count = 0;
  for (std::size_t p = 0; p < plan.members->size(); ++p) {
    if (plan.taken[p]) continue;
    const DDSuperC* item = DataMan().GetItem((*plan.members)[p]);
    if (item != nullptr && item->GetKind() == kFlowScreen && AsBranching(item)->GetConditionCount() == 0) ++count;
  }
  return count;
}

int DFlwObjC::ListCallPositions(StringList& out) const {
  using platform::text::Sjis;
  const MainLinePlan plan = PlanMainLine(LineMan(), DataMan());
  const std::size_t before = out.size();
  int number = 1;
  char buffer[32];
  for (std::size_t p = 0; p < plan.members->size(); ++p) {
    if (plan.taken[p]) continue;
    const DDSuperC* item = DataMan().GetItem((*plan.members)[p]);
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
