// Feeds arbitrary bytes to the screen learning-control reader of the CSV export as a screen's
// frame.scn. The reader must stop inside the data, and the rows it writes must be as many as the
// screen's questions, decision rows and expected answers call for, without a NUL byte.
#include <cstdint>
#include <string>
#include <string_view>

#include "course/csvexport/screen_controls.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CFrameDoc doc("\\vt-fuzz-no-such-folder", "d0000001");
  const int result = doc.ReadBytes(bytes);
  Check(result == 0 || result == -1);
  Check(doc.stop_offset() <= size);
  std::string rows;
  doc.Write(rows);
  std::size_t lines = 0;
  for (const char c : rows) {
    Check(c != '\0');
    lines += c == '\n';
  }
  // One line per row, and texts taken from the file are written exactly as read, line feeds too.
  const auto feeds = [](const std::string& text) {
    std::size_t n = 0;
    for (const char c : text) n += c == '\n';
    return n;
  };
  const std::size_t head = feeds(doc.content_code) + feeds(doc.attribute) + feeds(doc.free_description);
  std::size_t expected = 1 + head;
  if (doc.question_count != 0) {
    expected = 0;
    for (const auto& row : doc.decisions) {
      expected += 1 + head + feeds(row.condition) + feeds(row.first_message) + feeds(row.second_message) +
                  feeds(row.comment);
    }
    for (const auto& column : doc.columns) {
      if (column.answers.empty()) expected += 1 + head;
      for (const auto& a : column.answers) {
        expected += 1 + head + feeds(a.category) + feeds(a.match_type) + feeds(a.status) + feeds(a.answer) +
                    feeds(a.comment);
      }
    }
  }
  Check(lines == expected);
  // Reading is a function of the bytes alone.
  CFrameDoc again("\\vt-fuzz-no-such-folder", "d0000001");
  again.ReadBytes(bytes);
  std::string rows_again;
  again.Write(rows_again);
  Check(rows_again == rows);
  return 0;
}
