// Flow parts arrive as clipboard text from anywhere: the rows read from any bytes must build a
// temporary flow whose model holds together, and rows written by the copy must read back as they
// were written.
#include <cstdint>
#include <string>
#include <string_view>

#include "flowfile/flwobj.h"
#include "flowfile/partstext.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_flow_env.h"

namespace {

void CheckModel(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  Check(lines.HasLine(0));
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::uint32_t line = lines.GetLineIdAt(i);
    for (std::uint32_t m : *lines.Members(line)) Check(items.GetItem(m) != nullptr && items.GetItemLine(m) == line);
  }
}

// A cell the writer keeps as it is: printable single bytes, no blank at either end, not the text
// that stands for an empty cell, not the substance word.
bool Plain(const std::string& cell) {
  if (cell.empty()) return true;
  if (cell.front() == ' ' || cell.back() == ' ' || cell == kEmptyCellText || cell == kSubstanceCopyLine) return false;
  for (char c : cell) {
    if (c < 0x21 && c != ' ') return false;
    if (static_cast<unsigned char>(c) > 0x7E) return false;
  }
  return true;
}

// A title as a course gives it: whole CP932 characters, no control bytes. A title that ends in half
// a double-byte character takes the line end into that character, so its copy reads back as no
// parts (the paste refuses it, as it refuses any text whose first line is not the title).
bool PlainTitle(const std::string& title) {
  for (std::size_t i = 0; i < title.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(title[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      if (i + 1 >= title.size()) return false;
      const unsigned char t = static_cast<unsigned char>(title[++i]);
      if (t < 0x40 || t == 0x7F || t > 0xFC) return false;
    } else if (c < 0x20 || c == 0x7F) {
      return false;
    }
  }
  return true;
}

bool PlainRows(const PartRowList& rows) {
  for (const PartRow& row : rows) {
    if (row.empty() || row.size() > 6) return false;
    for (const std::string& cell : row) {
      if (!Plain(cell)) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  // The first line is taken as the course title, so that the rows are read.
  const std::size_t end = text.find("\r\n");
  const std::string title(text.substr(0, end == std::string_view::npos ? 0 : end));
  PartRowList rows;
  bool substance = false;
  if (!ReadPartsRows(text, title, rows, substance)) Check(rows.empty() && !substance);

  fuzz_flow::NoCourse env;
  DFlwObjC flow;
  flow.SetCourseEnv(&env);
  flow.LoadFromText(BuildPartsFlowText(rows));
  CheckModel(flow);
  // The reader that opens the script block takes the parts: start, the parts, end.
  const FlowShortIdList* main = flow.LineMan().Members(0);
  Check(main != nullptr && main->size() >= 2);

  if (PlainTitle(title) && PlainRows(rows)) {
    PartRowList back;
    bool back_substance = !substance;
    Check(ReadPartsRows(WritePartsText(title, substance, rows), title, back, back_substance));
    Check(back_substance == substance);
    Check(back == rows);
  }
  return 0;
}
