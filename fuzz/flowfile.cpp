// Flow files come from disk, from older courses and from pasted text: any bytes must read into a
// model that keeps its lines and items consistent, and what is written from it must read back to
// the same rows after one pass of repair. The read model a read makes at once must be the editor's
// model made from it, item for item and line for line. The one-pass scan of lines and fields the read starts
// with must give what reading the text a character at a time gives.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "flowfile/flwobj.h"
#include "formats/flowrows.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_flow_env.h"
#include "platform/fs/fs.h"

namespace {

using fuzz_flow::NoCourse;

void CheckModel(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  Check(lines.HasLine(0));
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::uint32_t line = lines.GetLineIdAt(i);
    for (std::uint32_t m : *lines.Members(line)) Check(items.GetItem(m) != nullptr && items.GetItemLine(m) == line);
    if (line == 0) continue;
    const std::int32_t ret = lines.GetLineReturn(line);
    Check(ret >= 0);
    if (ret > 0) {
      const DDSuperC* back = items.GetItem(static_cast<std::uint32_t>(ret));
      Check(back != nullptr && back->HasReturnLine(line) && lines.IndexOfMember(0, back->GetId()) >= 0);
    }
    Check(AsBranching(items.GetItem(lines.GetLineOwner(line))) != nullptr);
  }
}

// Every text of the read model lies in the bytes read or in its own.
std::string_view CheckedText(const FlowReadModel& model, FlowReadModel::Text text) {
  if (text.size == 0) return std::string_view();
  const std::size_t end = static_cast<std::size_t>(text.at) + text.size;
  if (model.IsOwn(text)) {
    Check(end <= model.Base().size() + model.OwnBytes().size());
  } else {
    Check(end <= model.Base().size());
  }
  return model.View(text);
}

// The editor's model made from the read model (a copy of it, taken before) holds the same items,
// conditions and lines with the same ids and texts.
void CheckEditorModelMadeFrom(const FlowReadModel& read, const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  Check(flow.ReadModel() == nullptr);
  Check(static_cast<std::size_t>(items.GetItemCount()) == read.ItemCount());
  Check(static_cast<std::size_t>(lines.GetLineCount()) == read.LineCount());
  for (std::size_t x = 0; x < read.ItemCount(); ++x) {
    const FlowReadModel::Item& from = read.ItemAt(x);
    const DDSuperC* item = items.GetItem(static_cast<std::uint32_t>(x + 1));
    Check(item != nullptr && item->GetKind() == from.kind && item->GetLineId() == from.line);
    Check(item->NameView() == CheckedText(read, from.name) && item->TitleView() == CheckedText(read, from.title));
    const DDBranchC* branching = AsBranching(item);
    if (branching == nullptr) {
      Check(from.condition_count == 0);
      continue;
    }
    Check(branching->GetBranchData() == from.branch_data);
    const auto conditions = read.Conditions(from);
    Check(branching->Conditions().size() == conditions.size());
    for (std::size_t c = 0; c < conditions.size(); ++c) {
      const BRANCH_CONDITION& made = branching->Conditions()[c];
      Check(made.expression == CheckedText(read, conditions[c].expression));
      Check(made.explanation == CheckedText(read, conditions[c].explanation));
      Check(made.execute == CheckedText(read, conditions[c].execute));
      Check(made.destination == conditions[c].destination);
    }
  }
  for (std::size_t li = 0; li < read.LineCount(); ++li) {
    const FlowReadModel::Line& from = read.LineAt(li);
    const FLOW_LINE* line = lines.FindLine(static_cast<std::uint32_t>(li));
    Check(line != nullptr && lines.GetLineIdAt(static_cast<int>(li)) == li);
    Check(line->owner == from.owner && line->return_item == from.return_item);
    if (li == 0) {
      Check(
          std::equal(line->members.begin(), line->members.end(), read.MainMembers().begin(), read.MainMembers().end()));
    } else {
      Check(line->members.size() == (from.member != 0 ? 1u : 0u));
      Check(from.member == 0 || line->members[0] == from.member);
    }
    Check((line->line_end != nullptr) == (from.has_end != 0));
    if (line->line_end != nullptr) {
      Check(line->line_end->kind == from.end_kind && line->line_end->number == from.end_number);
      Check(line->line_end->target == CheckedText(read, from.end_target));
    }
  }
}

// The scan's lines are those of the text read as a file (or as it is), its fields those of each line
// read a character at a time, and it knows whether all fields are row-safe; whichever way it sorts
// the bytes.
void CheckScan(std::string_view bytes, bool file_bytes, FlowScanBytes how) {
  FlowLineScan scan;
  ScanFlowLines(bytes, file_bytes, scan, how);
  StringList lines;
  SplitLines(file_bytes ? platform::fs::FromTextMode(bytes) : std::string(bytes), lines);
  Check(scan.size() == lines.size());
  bool all_safe = true;
  std::vector<std::string_view> fields;
  for (std::size_t i = 0; i < scan.size(); ++i) {
    const std::string_view line = lines[i];
    Check(scan.Line(i) == line);
    scan.Fields(i, SIZE_MAX, false, fields);
    std::size_t f = 0;
    std::size_t pos = 0;
    for (;;) {
      while (pos < line.size() && line[pos] == '\t') ++pos;
      if (pos >= line.size()) break;
      const std::size_t start = pos;
      while (pos < line.size() && line[pos] != '\t') pos += static_cast<std::size_t>(CharSizeAt(line, pos));
      pos = std::min(pos, line.size());
      Check(f < fields.size() && fields[f] == line.substr(start, pos - start));
      all_safe = all_safe && IsRowSafeText(fields[f]);
      ++f;
    }
    Check(f == fields.size());
  }
  Check(scan.RowSafe() == all_safe);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  for (FlowScanBytes how :
       {FlowScanBytes::kWidest, FlowScanBytes::kAvx2, FlowScanBytes::kSse2, FlowScanBytes::kPlain}) {
    CheckScan(input, true, how);
    CheckScan(input, false, how);
  }
  NoCourse env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(input);
  Check(flow.ReadModel() != nullptr);
  const FlowReadModel read = *flow.ReadModel();
  // Names listed from the read model are those the editor's model lists.
  StringList names_read;
  flow.GetReferencedNames(names_read);
  Check(flow.ReadModel() != nullptr);
  CheckEditorModelMadeFrom(read, flow);
  StringList names_made;
  flow.GetReferencedNames(names_made);
  Check(names_read == names_made);
  CheckModel(flow);
  const std::string first = flow.BuildFileText();

  DFlwObjC second;
  second.SetCourseEnv(&env);
  second.LoadFromText(first);
  CheckModel(second);
  const std::string written = second.BuildFileText();

  DFlwObjC third;
  third.SetCourseEnv(&env);
  third.LoadFromText(written);
  Check(!third.GetLoadResult().repaired);
  Check(third.BuildFileText() == written);
  return 0;
}
