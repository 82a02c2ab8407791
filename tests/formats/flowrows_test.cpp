// The row form read in place: lines and fields are views of the file's bytes that must give exactly
// what reading the file as text and splitting it by characters gives, also for bytes no editor
// writes (a lead byte before a line end or a TAB, an end-of-file byte, CR without LF); and rows are
// written into one buffer exactly as joining and writing them as text does.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "formats/flowrows.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

std::vector<std::string> Lines(std::string_view bytes, bool file_bytes) {
  FlowLineScan scan;
  ScanFlowLines(bytes, file_bytes, scan);
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < scan.size(); ++i) lines.emplace_back(scan.Line(i));
  return lines;
}

// The lines as the text of the file splits into them character by character.
std::vector<std::string> ReferenceLines(std::string_view bytes, bool file_bytes) {
  StringList list;
  SplitLines(file_bytes ? platform::fs::FromTextMode(bytes) : std::string(bytes), list);
  return list;
}

// Fields as the row rule reads them, one character at a time.
std::vector<std::string> ReferenceFields(std::string_view line, std::size_t max_fields, bool stop_at_comment) {
  std::vector<std::string> fields;
  std::size_t pos = 0;
  while (fields.size() < max_fields) {
    while (pos < line.size() && line[pos] == '\t') ++pos;
    if (pos >= line.size()) break;
    const std::size_t start = pos;
    while (pos < line.size() && line[pos] != '\t') pos += static_cast<std::size_t>(CharSizeAt(line, pos));
    pos = std::min(pos, line.size());
    fields.emplace_back(line.substr(start, pos - start));
    if (stop_at_comment && fields.back()[0] == ';') break;
  }
  return fields;
}

// Bytes that stress the splitters: line ends, TABs, the end-of-file byte, lead bytes (one whose
// value is also a common trail byte), trail bytes in the lead range and ordinary characters.
std::string Scrambled(std::uint32_t seed, std::size_t length) {
  static const char kAlphabet[] = {'\r', '\n', '\t', '\x1A', '\x82', '\x9F', '\xE0', '\x40', 'a', ' ', ';', '\x5C'};
  std::string out;
  std::uint32_t x = seed * 2654435761u + 1;
  for (std::size_t i = 0; i < length; ++i) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    out += kAlphabet[x % sizeof kAlphabet];
  }
  return out;
}

TEST(FlowRows, LinesSplitLikeTheTextOfTheFile) {
  const std::string lead = "\x82";
  const std::string a = Sjis("あ");  // 0x82 0xA0
  const std::string la = Sjis("ぁ");  // 0x82 0x9F: its trail byte is also a lead byte
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> file_lines;  // read as a file
    std::vector<std::string> text_lines;  // read as text
  };
  const Case cases[] = {
      {"CR LF, LF and a lone CR end lines", "a\r\nb\nc\rd", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
      {"a line end at the end gives no empty line", "a\r\n", {"a"}, {"a"}},
      {"an empty line between", "a\r\n\r\nb", {"a", "", "b"}, {"a", "", "b"}},
      {"CR CR LF is one line end in a file, two as text", "a\r\r\nb", {"a", "b"}, {"a", "", "b"}},
      {"a lead byte takes the CR of a lone CR", "x" + lead + "\ry", {"x" + lead + "\ry"}, {"x" + lead + "\ry"}},
      {"a lead byte takes an LF", "x" + lead + "\ny\nz", {"x" + lead + "\ny", "z"}, {"x" + lead + "\ny", "z"}},
      {"a lead byte before CR LF: in a file it takes the LF, the CR goes",
       "x" + lead + "\r\ny\r\nz", {"x" + lead + "\ny", "z"}, {"x" + lead + "\r", "y", "z"}},
      {"a lead byte at the end is a character of its own", "x" + lead, {"x" + lead}, {"x" + lead}},
      {"a trail byte in the lead range takes nothing", la + "\r\n" + la, {la, la}, {la, la}},
      {"a character, then a lead byte before LF", a + lead + "\nz", {a + lead + "\nz"}, {a + lead + "\nz"}},
      {"the end-of-file byte ends a file, not a text", "a\r\nb\x1A\r\nc", {"a", "b"}, {"a", "b\x1A", "c"}},
      {"the end-of-file byte after a lead byte", "a" + lead + "\x1A" + "b", {"a" + lead}, {"a" + lead + "\x1A" + "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Lines(c.bytes, true), c.file_lines);
    EXPECT_EQ(Lines(c.bytes, false), c.text_lines);
    EXPECT_EQ(Lines(c.bytes, true), ReferenceLines(c.bytes, true));
    EXPECT_EQ(Lines(c.bytes, false), ReferenceLines(c.bytes, false));
  }
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const std::string bytes = Scrambled(seed, 1 + seed % 97);
    SCOPED_TRACE(seed);
    ASSERT_EQ(Lines(bytes, true), ReferenceLines(bytes, true));
    ASSERT_EQ(Lines(bytes, false), ReferenceLines(bytes, false));
  }
}

TEST(FlowRows, FieldsSplitByCharacters) {
  const std::string lead = "\x82";
  struct Case {
    const char* name;
    std::string line;
    std::vector<std::string> fields;
  };
  const Case cases[] = {
      {"runs of TABs separate", "\ta\t\tb\t", {"a", "b"}},
      {"a lead byte takes the TAB after it", "x" + lead + "\ty\tz", {"x" + lead + "\ty", "z"}},
      {"a trail byte in the lead range takes nothing", Sjis("ぁ") + "\ty", {Sjis("ぁ"), "y"}},
      {"two lead bytes are one character", lead + lead + "\ty", {lead + lead, "y"}},
      {"a lead byte at the end", "x\t" + lead, {"x", lead}},
      {"a comment field ends the row", "a\t;b\tc", {"a", ";b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitRowFields(c.line, 6, true), c.fields);
  }
  std::vector<std::string_view> views;
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const std::string line = Scrambled(seed, 1 + seed % 61);
    SCOPED_TRACE(seed);
    for (std::size_t max_fields : {std::size_t{2}, std::size_t{6}}) {
      for (bool comment : {false, true}) {
        SplitRowFieldViews(line, max_fields, comment, views);
        ASSERT_EQ(std::vector<std::string>(views.begin(), views.end()), ReferenceFields(line, max_fields, comment));
      }
    }
  }
}

// RowSafeText as its rule says: characters whose bytes break no row are kept whole; a lead byte
// without a trail that is kept goes with it.
std::string ReferenceRowSafe(std::string_view text) {
  auto breaks = [](char c) { return c == '\t' || c == '\r' || c == '\n' || c == '\x1A'; };
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    if (CharSizeAt(text, i) == 2) {
      if (i + 1 < text.size() && !breaks(text[i + 1])) out.append(text.substr(i, 2));
      i += 2;
    } else {
      if (!breaks(text[i])) out += text[i];
      ++i;
    }
  }
  return out;
}

TEST(FlowRows, RowSafeTextsKeepWholeCharactersOnly) {
  EXPECT_EQ(RowSafeText(Sjis("表題")), Sjis("表題"));
  EXPECT_EQ(RowSafeText("a\tb\r\nc"), "abc");
  EXPECT_EQ(RowSafeText(Sjis("表") + "\x82"), Sjis("表"));
  EXPECT_EQ(RowSafeText(Sjis("ぁ")), Sjis("ぁ"));
  EXPECT_EQ(RowSafeText("\x82\t"), "");
  for (std::uint32_t seed = 1; seed <= 400; ++seed) {
    const std::string text = Scrambled(seed, seed % 23);
    SCOPED_TRACE(seed);
    ASSERT_EQ(RowSafeText(text), ReferenceRowSafe(text));
    // The reader keeps a text as it stands exactly when this says so.
    ASSERT_EQ(IsRowSafeText(text), ReferenceRowSafe(text) == text);
  }
  EXPECT_TRUE(IsRowSafeText(Sjis("表題")));
  EXPECT_FALSE(IsRowSafeText(Sjis("表") + "\x82"));
  EXPECT_FALSE(IsRowSafeText("\x82\t"));
  EXPECT_FALSE(IsRowSafeText("a\x1A"));
}

// Rows as an editor writes them, with now and then a byte no editor writes: long enough to cross
// the scan's 64-byte blocks, so that a lead byte and the byte it takes can lie in two of them.
std::string RowsWithRareFaults(std::uint32_t seed, std::size_t tokens) {
  const std::string common[] = {"a", "12", Sjis("表"), Sjis("ぁ"), Sjis("題名"), "\t", "\t", "\r\n", " ", ";"};
  const std::string rare[] = {"\x82", "\x1A", "\r", "\n", "\r\r\n", "\x9F", "\xE0"};
  std::string out;
  std::uint32_t x = seed * 2654435761u + 7;
  auto next = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  // Seeds that are multiples of 3 give no rare bytes at all, so that clean texts are checked too.
  const std::uint32_t rare_one_in = seed % 3 == 0 ? 0 : 40 + seed % 200;
  for (std::size_t i = 0; i < tokens; ++i) {
    const std::uint32_t r = next();
    if (rare_one_in != 0 && r % rare_one_in == 0) {
      out += rare[(r / rare_one_in) % std::size(rare)];
    } else {
      out += common[r % std::size(common)];
    }
  }
  return out;
}

constexpr FlowScanBytes kEveryWay[] = {FlowScanBytes::kWidest, FlowScanBytes::kAvx2, FlowScanBytes::kSse2,
                                       FlowScanBytes::kPlain};

// Holds the scan's lines, their fields (at most `fewest`, six or all, with and without the comment
// stop) and its answer to whether all are row-safe to the text read a character at a time.
void ExpectScanAsReference(const FlowLineScan& scan, const std::string& bytes, bool file_bytes, std::size_t fewest) {
  const std::vector<std::string> reference = ReferenceLines(bytes, file_bytes);
  ASSERT_EQ(scan.size(), reference.size());
  std::vector<std::string_view> fields;
  bool all_safe = true;
  for (std::size_t i = 0; i < scan.size(); ++i) {
    ASSERT_EQ(std::string(scan.Line(i)), reference[i]) << "line " << i;
    for (std::size_t max_fields : {fewest, std::size_t{6}, SIZE_MAX}) {
      for (bool comment : {false, true}) {
        scan.Fields(i, max_fields, comment, fields);
        ASSERT_EQ(std::vector<std::string>(fields.begin(), fields.end()), ReferenceFields(reference[i], max_fields, comment))
            << "line " << i << ", at most " << max_fields << (comment ? ", comments end it" : "");
      }
    }
    scan.Fields(i, SIZE_MAX, false, fields);
    for (std::string_view field : fields) all_safe = all_safe && ReferenceRowSafe(field) == field;
  }
  EXPECT_EQ(scan.RowSafe(), all_safe);
}

TEST(FlowRows, OneScanGivesTheLinesTheirFieldsAndWhetherAllAreRowSafe) {
  int clean = 0;
  int faulty = 0;
  for (std::uint32_t seed = 1; seed <= 600; ++seed) {
    const std::string bytes = seed % 2 == 0 ? RowsWithRareFaults(seed, 20 + seed % 400) : Scrambled(seed, 60 + seed % 300);
    for (bool file_bytes : {true, false}) {
      for (FlowScanBytes how : kEveryWay) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << (file_bytes ? " as a file" : " as text")
                                        << ", bytes sorted " << static_cast<int>(how));
        FlowLineScan scan;
        ScanFlowLines(bytes, file_bytes, scan, how);
        ExpectScanAsReference(scan, bytes, file_bytes, 2);
        if (HasFailure()) return;
        (scan.RowSafe() ? clean : faulty) += 1;
      }
    }
  }
  // Both answers were put to the test.
  EXPECT_GT(clean, 300);
  EXPECT_GT(faulty, 300);
}

// Where the scan's blocks of 64 bytes meet, a lead byte in one and the byte it takes in the next;
// lines that must be copies (a lead byte before a CR LF in a file); rows cut at their most fields
// or at a comment. Each line and its fields are those of the text split a character at a time, and
// so is each row a table makes of a line, whether it takes the line's places or copies its fields.
TEST(FlowRows, ScanAtBlockEdgesAndItsRowsMatchTheCharacterSplit) {
  const std::string lead = "\x82";
  auto pad = [](std::size_t n) { return std::string(n, 'a'); };
  std::string every_byte;  // each byte value before a TAB: whether it takes the TAB
  for (int c = 1; c < 256; ++c) every_byte += std::string(1, static_cast<char>(c)) + "\t";
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"a lead byte ends a block, a TAB starts the next", pad(63) + lead + "\tb\tc\r\nd"},
      {"a lead byte ends a block, a CR LF starts the next", pad(63) + lead + "\r\nx\ty\r\nz"},
      {"a lead byte before CR, the LF in the next block", pad(62) + lead + "\r\nx\ty\n"},
      {"a lead byte ends a block, an LF starts the next", pad(63) + lead + "\nz\tw"},
      {"a lead byte ends a block, a lone CR starts the next", pad(63) + lead + "\rz\tw"},
      {"an odd run of lead bytes across the edge takes the TAB", pad(61) + lead + lead + lead + "\tq\n"},
      {"an even run of lead bytes across the edge takes nothing", pad(62) + lead + lead + "\tq\n"},
      {"CR LF split by the edge", pad(63) + "\r\nx\ty"},
      // The same where the block after the edge is whole and the text long enough for the scan to
      // make room for both blocks at once: both are taken as usual blocks, one after the other.
      {"a lead byte ends a block, a TAB starts the next whole one", pad(63) + lead + "\tb\tc\r\nd" + pad(8192)},
      {"an odd run of lead bytes across the edge takes the TAB of a whole block",
       pad(61) + lead + lead + lead + "\tq\n" + pad(8192)},
      {"an even run of lead bytes across the edge before a whole block takes nothing",
       pad(62) + lead + lead + "\tq\n" + pad(8192)},
      // A block of lead-range bytes only passes on the carry it got: whether the byte after it is
      // taken depends on the block before.
      {"a taken first byte, then a block of lead bytes, takes the TAB after it",
       pad(63) + lead + std::string(64, lead[0]) + "\tq\r\n"},
      {"a block of lead bytes with no carry into it takes nothing", pad(64) + std::string(64, lead[0]) + "\tq\r\n"},
      // Separators after lead-range bytes that end characters (trail bytes, an even run) are taken
      // by nothing, in the middle of blocks as at their edges.
      {"trail bytes in the lead range before separators", "x\x83\x81\ty\x83\x81\r\nz" + lead + lead + "\tw\n"},
      // Whole blocks after the edge, where a line end counts the field the block before began.
      {"a field fills a block, a CR LF starts the next", pad(64) + "\r\nx\ty\r\n" + pad(64)},
      {"a field fills a block, a TAB starts the next", pad(64) + "\tb\r\n" + pad(64)},
      {"a TAB ends a block, a CR LF starts the next", pad(63) + "\t\r\n\tc" + pad(64)},
      {"CR LF ends a block, a TAB starts the next", pad(62) + "\r\n\tz\n" + pad(64) + "\r"},
      {"a lone CR before a block's last byte", pad(62) + "\rb\tc\rd" + pad(64)},
      // Whole blocks of usual lines: their line ends, next lines' begins and field counts are
      // written from the block's bits, at most some at once, the rest one by one.
      {"lone CRs, lone LFs and CR LFs in one block", pad(64) + "a\rb\tc\nd\r\n\te\tf\r\n\r\n\n\rg" + pad(64)},
      {"an LF in a block's last byte", pad(63) + "\n" + "a\tb\r\n" + pad(63) + "\n" + pad(64)},
      {"a block of more lines than are written at once",
       pad(64) + [] {
         std::string lines;
         for (int k = 0; k < 14; ++k) lines += k % 3 == 0 ? "x\r\n" : (k % 3 == 1 ? "\ty\n" : "z\r");
         return lines;
       }() + pad(64)},
      // Blocks that end one to several lines, at every place in them, those written at once and
      // those one by one; a line end at a block's first byte ends a field the block before began.
      {"blocks of one to several line ends, at their first byte and after empty fields",
       pad(64) + "\n" + pad(63) + "\r\n" + [] {
         const char* ends[] = {"\r\n", "\n", "\r"};
         const char* starts[] = {"x\t", "\t\t", "\t", ""};
         std::string lines;
         for (int k = 0; k < 90; ++k) {
           const std::size_t length = k % 8 < 4 ? (k * 29) % 75 : k % 5;
           std::string line = starts[k % 4] + std::string(length, 'b') + (k % 5 == 0 ? "\t" : "");
           lines += line + ends[k % 3];
         }
         return lines;
       }() + pad(64)},
      {"CR CR LF split by the edge", pad(63) + "\r\r\nx"},
      {"CR LF after a lead byte as the last bytes of two blocks", pad(62) + lead + "\r" + pad(63) + lead + "\r\n"},
      {"the end-of-file byte in the second block", pad(70) + "\t\x1A\tz\r\nw"},
      {"a lead byte takes the end-of-file byte", pad(63) + lead + "\x1A" + "b\n"},
      {"copied lines in a row, with fields", "a\tb" + lead + "\r\n\tc\r\n\td" + lead + "\r\n\te\tf\r\n"},
      {"a copied line longer than a block", pad(40) + "\t" + lead + "\r\n" + pad(80) + "\t;c\tz\r\nnext"},
      {"blocks of more fields than a third of their bytes",
       [] {
         std::string many;
         for (int k = 0; k < 100; ++k) many += k % 3 == 0 ? "xy\t" : "x\t";
         return many + "\r\n" + many;
       }()},
      {"more fields than a row takes", "1\t2\t3\t4\t5\t6\t7\t8\t9\t10\r\n\t\t1\t\t2\t3\t4\t5\t6\t7\n"},
      // A run of rows stops at a line without fields or with more than are taken, and goes on after
      // it: such lines early, late and next to each other in a run longer than the lines fetched ahead.
      {"lines without fields and with too many among many usual ones",
       [] {
         std::string lines;
         for (int k = 0; k < 40; ++k) {
           const int kind = k % 13 == 3 || k % 13 == 4 ? 1 : (k % 11 == 7 || k == 38 ? 2 : 0);
           lines += kind == 1 ? "\t\t" : kind == 2 ? "a\tb\tc\td\te\tf\tg" : (k % 2 == 0 ? "x\ty" : "\tz\tw\tv");
           lines += "\r\n";
         }
         return lines;
       }()},
      {"a comment field ends the row", "1\t;c\td\n\t;x\ty\r\n;z\tw"},
      // Only lines with a ';' are looked at for a comment field: the line's mark outlives its block.
      {"a comment field starts a block, its line ends blocks later", pad(63) + "\t;c\td" + pad(140) + "\r\nx\ty\n;"},
      {"a ';' inside fields only, and a comment past the most fields", "a;b\tc;\r\n1\t2\t3\t4\t5\t6\t;7\r\n;\n"},
      {"a line of TABs only, and empty lines", "\t\t\t\r\n\r\n\n\t"},
      {"a lead byte at the very end", pad(63) + lead},
      {"a TAB at the very end", pad(127) + "\t"},
      {"every byte value before a TAB", every_byte},
  };
  for (const Case& c : cases) {
    for (bool file_bytes : {true, false}) {
      for (FlowScanBytes how : kEveryWay) {
        SCOPED_TRACE(testing::Message() << c.name << (file_bytes ? ", as a file" : ", as text") << ", bytes sorted "
                                        << static_cast<int>(how));
        FlowRowTable table;
        table.Adopt(c.bytes);
        FlowLineScan scan;
        ScanFlowLines(table.Base(), file_bytes, scan, how);
        ExpectScanAsReference(scan, c.bytes, file_bytes, 1);
        if (HasFatalFailure()) return;
        const std::vector<std::string> reference = ReferenceLines(c.bytes, file_bytes);
        for (std::size_t i = 0; i < scan.size(); ++i) {
          table.AddRow(scan, i, scan.Fields(i, 6, true));
          EXPECT_EQ(table.Row(table.size() - 1), ReferenceFields(reference[i], 6, true)) << "row of line " << i;
        }
        // Taken in runs, the rows are those of the lines one at a time; a line a run stops at (a
        // comment or a copied line) is taken alone, and a table that does not borrow the scan takes
        // every line alone.
        FlowRowTable runs;
        runs.Adopt(c.bytes);
        FlowLineScan run_scan;
        ScanFlowLines(runs.Base(), file_bytes, run_scan, how);
        std::vector<std::vector<std::string>> expected_rows;
        std::string opening_tabs;  // per row, whether its line opens with a TAB
        std::string semicolons;    // per row, whether a byte of its line is a ";"
        for (const std::string& line : reference) {
          if (ReferenceFields(line, 6, true).empty()) continue;
          expected_rows.push_back(ReferenceFields(line, 6, true));
          opening_tabs += line[0] == '\t' ? 'T' : '-';
          semicolons += line.find(';') != std::string::npos ? ';' : '-';
        }
        // Takes every row of `scan` into `table` as a reader does (runs, and the lines a run stops
        // at one by one); gives, per row, whether its line opens with a TAB as the table told it.
        // A row it took in a run whose line it told holds no ";" must hold none.
        auto take_rows = [&semicolons](FlowRowTable& table, const FlowLineScan& scan, const char* what) {
          std::string told;
          for (std::size_t i = 0; i < scan.size();) {
            i = table.AddScanRows(scan, i, scan.size(), 6,
                                  [&](std::size_t row, bool opens_with_tab, bool holds_semicolon, const std::uint32_t*,
                                      std::uint32_t*, std::size_t) {
                                    EXPECT_EQ(row, told.size()) << "number of a row taken in a run, " << what;
                                    if (row < semicolons.size()) {
                                      EXPECT_EQ(holds_semicolon, semicolons[row] == ';')
                                          << "row " << row << ", " << what;
                                    }
                                    told += opens_with_tab ? 'T' : '-';
                                  });
            if (i == scan.size()) break;
            const FlowLineScan::FieldRun run = scan.Fields(i, 6, true);
            if (run.count > 0) {
              table.AddRow(scan, i, run);
              told += scan.Line(i)[0] == '\t' ? 'T' : '-';
            }
            ++i;
          }
          return told;
        };
        const std::string told = take_rows(runs, run_scan, "not borrowed");
        ASSERT_EQ(runs.size(), expected_rows.size());
        for (std::size_t r = 0; r < runs.size(); ++r) EXPECT_EQ(runs.Row(r), expected_rows[r]) << "row " << r;
        EXPECT_EQ(told, opening_tabs);
        // A read that borrows the scan's fields makes the same rows, which stay the same once the
        // fields are taken over; a field cut while borrowed stays cut, and the scan keeps no fields.
        FlowRowTable borrowing;
        borrowing.Adopt(c.bytes);
        FlowLineScan lent;
        ScanFlowLines(borrowing.Base(), file_bytes, lent, how);
        borrowing.BorrowScanFields(lent);
        EXPECT_EQ(take_rows(borrowing, lent, "borrowed"), opening_tabs);
        std::vector<std::vector<std::string>> cut_rows = expected_rows;
        if (!cut_rows.empty()) {
          borrowing.ShortenLastRowField(0, 1);
          cut_rows.back()[0].resize(1);
          borrowing.AddRow({"made", "by the reader"});
          cut_rows.push_back({"made", "by the reader"});
        }
        ASSERT_EQ(borrowing.size(), cut_rows.size());
        for (std::size_t r = 0; r < borrowing.size(); ++r) EXPECT_EQ(borrowing.Row(r), cut_rows[r]) << "borrowed row " << r;
        borrowing.TakeScanFields();
        EXPECT_EQ(lent.FieldCount(), 0u);
        for (std::size_t r = 0; r < borrowing.size(); ++r) {
          EXPECT_EQ(borrowing.Row(r), cut_rows[r]) << "taken row " << r;
          const FlowRowTable::RowPlaces places = borrowing.Places(r);
          ASSERT_EQ(places.count, cut_rows[r].size());
          for (std::size_t f = 0; f < places.count; ++f) {
            EXPECT_EQ(borrowing.FieldAt(places.begins[f], places.ends[f]), cut_rows[r][f]) << "taken row " << r;
          }
        }
        // A field cut short in the table is cut there only: the bytes, the scan and the row made
        // of the same line before keep it whole.
        for (std::size_t i = 0; i < scan.size(); ++i) {
          const FlowLineScan::FieldRun run = scan.Fields(i, 6, true);
          if (run.count == 0) continue;
          const std::size_t before = table.size();
          table.AddRow(scan, i, run);
          const std::string whole(table.Field(before, 0));
          table.ShortenLastRowField(0, 1);
          EXPECT_EQ(std::string(table.Field(before, 0)), whole.substr(0, 1));
          EXPECT_EQ(std::string(table.Field(i, 0)), whole);
          EXPECT_EQ(std::string(scan.Field(run.first)), whole);
          break;
        }
      }
    }
  }
}

// A row table that is gone leaves the memory of its fields to the thread's next scan. Reads of
// different texts in turn, each into a new table with one scan as the reader does, a later text
// fitting in the memory the last table left or not, and with odd bytes in either (copied lines,
// separators a lead byte takes): every table's rows and places are those of its own text. Reads
// many times over keep within what may be kept and go on using it.
TEST(FlowRows, FieldMemoryOfAGoneTableServesTheNextReadWithoutMixingRows) {
  // Large enough for the memory to be kept (smaller texts take little).
  const std::string clean_a = RowsWithRareFaults(3, 60000);
  const std::string clean_b = RowsWithRareFaults(6, 45 * 1000);
  const std::string faulty = RowsWithRareFaults(5, 70000);
  const std::string larger = RowsWithRareFaults(9, 150000);
  // Reads `bytes` with `scan` into a new table as the reader does, and holds its rows and places to
  // the text split a character at a time when `check`. Returns where the table's fields are (which
  // is where the scan put them: the first row's first field is the scan's first).
  auto read = [](const std::string& bytes, bool file_bytes, FlowLineScan& scan, const std::uint32_t* left,
                 bool check) -> const std::uint32_t* {
    FlowRowTable table;
    table.Adopt(bytes);
    ScanFlowLines(table.Base(), file_bytes, scan);
    // The scan makes room for a field per 16 bytes at first, which the memory left has when it was
    // made for as many bytes or more.
    if (left != nullptr) {
      EXPECT_EQ(scan.FieldBegins(), left);
    }
    table.BorrowScanFields(scan);
    std::vector<std::vector<std::string>> expected;
    const std::vector<std::string> reference = check ? ReferenceLines(bytes, file_bytes) : std::vector<std::string>();
    if (check) {
      EXPECT_EQ(scan.size(), reference.size());
    }
    for (std::size_t i = 0; i < scan.size(); ++i) {
      const FlowLineScan::FieldRun run = scan.Fields(i, 6, true);
      if (run.count == 0) continue;
      table.AddRow(scan, i, run);
      if (check && i < reference.size()) expected.push_back(ReferenceFields(reference[i], 6, true));
    }
    table.TakeScanFields();
    if (check) {
      EXPECT_EQ(table.size(), expected.size());
      for (std::size_t r = 0; r < std::min(table.size(), expected.size()); ++r) {
        EXPECT_EQ(table.Row(r), expected[r]) << "row " << r;
        const FlowRowTable::RowPlaces places = table.Places(r);
        for (std::size_t f = 0; f < std::min(places.count, expected[r].size()); ++f) {
          EXPECT_EQ(table.FieldAt(places.begins[f], places.ends[f]), expected[r][f]) << "row " << r;
        }
      }
    }
    return table.size() > 0 ? table.Places(0).begins : nullptr;
  };
  struct Case {
    const char* name;
    std::vector<const std::string*> texts;
  };
  const Case cases[] = {
      {"the same text again", {&clean_a, &clean_a, &clean_a}},
      {"a smaller text, then the larger one", {&clean_a, &clean_b, &clean_a}},
      {"a text too large for the memory left, then smaller ones", {&clean_b, &larger, &clean_a, &clean_b}},
      {"odd bytes in between", {&clean_a, &faulty, &clean_b, &faulty}},
  };
  for (const Case& c : cases) {
    for (bool file_bytes : {true, false}) {
      FlowLineScan scan;
      const std::uint32_t* left = nullptr;  // the field memory the last table left
      std::size_t left_for = 0;             // the size of the text it was made for
      for (std::size_t t = 0; t < c.texts.size(); ++t) {
        const std::string& bytes = *c.texts[t];
        SCOPED_TRACE(testing::Message() << c.name << (file_bytes ? ", as a file" : ", as text") << ", text " << t);
        ASSERT_GE(bytes.size(), 16u * 4096);
        left = read(bytes, file_bytes, scan, bytes.size() / 16 <= left_for / 16 ? left : nullptr, true);
        if (HasFailure()) return;
        left_for = bytes.size();
      }
    }
  }
  FlowLineScan scan;
  const std::uint32_t* left = read(clean_a, true, scan, nullptr, false);
  for (int t = 0; t < 400; ++t) left = read(clean_a, true, scan, left, t == 399);
}

TEST(FlowRows, RowsAppendAsJoinedTextLines) {
  const std::string lead = "\x82";
  const std::vector<std::vector<std::string>> rows = {
      {"1", "d0000001", Sjis("題")},
      {"", "SCR>=80", "", "NULL"},
      {"a", ";x", " ", ""},
      {"x" + lead, " "},
      {"a\nb", "c"},
      {Sjis("ぁ"), "\t"},
      {" ", " "},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.front());
    for (std::size_t max_fields : {std::size_t{1}, std::size_t{6}}) {
      std::string lf = "head\n";
      AppendRowLine(lf, row, max_fields, false);
      EXPECT_EQ(lf, "head\n" + JoinRowFields(row, max_fields) + "\n");
      std::string crlf;
      AppendRowLine(crlf, row, max_fields, true);
      EXPECT_EQ(crlf, platform::fs::ToTextMode(JoinRowFields(row, max_fields) + "\n"));
    }
  }
  std::string out;
  AppendTextLine(out, "a\nb", true);
  AppendTextLine(out, "", true);
  EXPECT_EQ(out, "a\r\nb\r\n\r\n");
}

// A table that adopted the bytes read keeps a field cut from them where it is and copies any other;
// each gives back exactly its bytes, and rows built later (the script again) are copies only.
TEST(FlowRows, TableKeepsFieldsOfTheAdoptedTextAndCopiesOthers) {
  FlowRowTable table;
  table.Adopt(std::string("1\td0000001\tA\n\tSCR>=80\tB\tNULL\n"));
  const std::string_view base = table.Base();
  const std::string elsewhere = "End";
  struct Row {
    const char* what;
    std::vector<std::string_view> fields;
  };
  const std::vector<Row> rows = {
      {"views of the text", {base.substr(0, 1), base.substr(2, 8), base.substr(11, 1)}},
      {"a view shortened at its end", {base.substr(14, 6), base.substr(2, 7)}},
      {"the last byte of the text", {base.substr(base.size() - 1, 1), base.substr(base.size() - 5, 4)}},
      {"bytes from elsewhere", {elsewhere, "", "x"}},
      {"mixed", {base.substr(22, 1), elsewhere, base.substr(0, 0)}},
      {"no fields", {}},
  };
  for (const Row& row : rows) table.AddRow(row.fields);
  ASSERT_EQ(table.size(), rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    SCOPED_TRACE(rows[r].what);
    ASSERT_EQ(table.FieldCount(r), rows[r].fields.size());
    std::vector<std::string> expected(rows[r].fields.begin(), rows[r].fields.end());
    EXPECT_EQ(table.Row(r), expected);
    EXPECT_EQ(table.Field(r, rows[r].fields.size()), "");
    for (std::size_t i = 0; i < rows[r].fields.size(); ++i) {
      const std::string_view field = table.Field(r, i);
      EXPECT_EQ(field, rows[r].fields[i]);
      // A field of the text is that very place of it.
      const auto at = reinterpret_cast<std::uintptr_t>(rows[r].fields[i].data());
      const auto begin = reinterpret_cast<std::uintptr_t>(base.data());
      if (!field.empty() && at >= begin && at < begin + base.size()) {
        EXPECT_EQ(field.data(), rows[r].fields[i].data());
      }
    }
  }
  // Emptying the rows keeps the text (a read starts its rows again); clearing drops it.
  table.ClearRows();
  EXPECT_TRUE(table.empty());
  EXPECT_EQ(table.Base(), base);
  table.AddRow({base.substr(2, 8)});
  EXPECT_EQ(table.Field(0, 0), "d0000001");
  table.clear();
  EXPECT_TRUE(table.Base().empty());
  table.AddRow({elsewhere, "Start"});
  EXPECT_EQ(table.Row(0), (std::vector<std::string>{"End", "Start"}));
}

TEST(FlowRows, RowNumbersAreEightPlacesWide) {
  EXPECT_EQ(FormatRowNumber(0), "       0");
  EXPECT_EQ(FormatRowNumber(-12), "     -12");
  EXPECT_EQ(FormatRowNumber(12345678), "12345678");
  EXPECT_EQ(FormatRowNumber(-2147483647 - 1), "-2147483648");
}

// Numbers of a row as the player reads them: a whole field that is a number (white space around
// it allowed), and the number a field begins with as the C runtime reads it, held to int.
TEST(FlowRows, NumbersAreReadAsWholeFieldsOrLeadingDigits) {
  struct Case {
    std::string_view text;
    bool whole;      // ParseRowInt's answer
    int value;       // its value when true
    int leading;     // LeadingInt's
  };
  const Case cases[] = {
      {"0", true, 0, 0},
      {"7", true, 7, 7},
      {"123456789", true, 123456789, 123456789},
      {"2147483647", true, 2147483647, 2147483647},
      {"2147483648", false, 0, 2147483647},
      {"-2147483648", true, -2147483647 - 1, -2147483647 - 1},
      {"-2147483649", false, 0, -2147483647 - 1},
      {"99999999999999999999", false, 0, 2147483647},
      {"       1", true, 1, 1},
      {"        12", true, 12, 12},
      {"   -12", true, -12, -12},
      {"12 ", true, 12, 12},
      {" \t\v12\f ", true, 12, 12},
      {"+5", true, 5, 5},
      {"12a", false, 0, 12},
      {"1 2", false, 0, 1},
      {"a12", false, 0, 0},
      {"NULL", false, 0, 0},
      {"", false, 0, 0},
      {" ", false, 0, 0},
      {"-", false, 0, 0},
      {"+ 3", false, 0, 0},
      {"        ", false, 0, 0},
      {"       x", false, 0, 0},
      {"\x82\x4f", false, 0, 0},  // a double-byte digit is no digit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    int value = -99;
    EXPECT_EQ(ParseRowInt(c.text, value), c.whole);
    EXPECT_EQ(value, c.whole ? c.value : -99);
    EXPECT_EQ(LeadingInt(c.text), c.leading);
  }
}

}  // namespace
