// The learning-control file's codec: the reader's tolerance and the place it reports damage at,
// the two writing forms, the leading-chunk finder and the loose walk.
#include "formats/framescn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/bigendian.h"
#include "tests/formats/scn_fixture.h"

namespace {

using scn_fixture::Be;
using scn_fixture::Chunk;
using scn_fixture::HeadChunk;

TEST(ScnCodec, AnswerFormCodesFollowTheTable) {
  // Indexed by answer kind, 0 to 10. Kinds 4 to 7 and kinds 8 and 9 are out of step with their
  // codes: kind 4 is stored as 8, kind 5 as 5, kind 8 as 10. Arithmetic on the code therefore
  // cannot replace the table.
  const int codes[] = {1, 2, 3, 4, 8, 5, 6, 7, 10, 9, 11};
  for (int kind = 0; kind <= 10; ++kind) {
    SCOPED_TRACE(kind);
    EXPECT_EQ(AnswerKindToFileCode(kind), codes[kind]);
    EXPECT_EQ(FileCodeToAnswerKind(codes[kind]), kind);
  }
  // Neither direction can signal an error. An unknown kind falls back to code 1, which is the code
  // of kind 0, and an unknown code reads as kind 0.
  for (int other : {-1, 11, 99}) EXPECT_EQ(AnswerKindToFileCode(other), 1) << other;
  for (int other : {-1, 0, 1, 12, 255}) EXPECT_EQ(FileCodeToAnswerKind(other), 0) << other;
}

// The code sits in a fixed field of sixteen bytes without a length or a terminator, so the padding
// is what tells the reader where a short code ends. A twenty-letter code loses its last four
// letters for good, and the write still reports success.
TEST(ScnCodec, CodeIsPaddedOrCutToSixteenBytes) {
  struct Case {
    std::string code;
    std::string stored;
    std::string read_back;
  } cases[] = {
      {"ABC", "ABC" + std::string(13, ' '), "ABC"},
      {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHIJKLMNOP", "ABCDEFGHIJKLMNOP"},
      {"", std::string(16, ' '), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    for (ScnWriteForm form : {ScnWriteForm::kFull, ScnWriteForm::kLean}) {
      ScnContent content;
      content.head.code = c.code;
      std::string bytes;
      ASSERT_TRUE(WriteScnFile(content, form, bytes));
      EXPECT_EQ(bytes.substr(kScnCodeOffset, kScnCodeWidth), c.stored);
      ScnContent back;
      ReadScnFile(bytes, back);
      EXPECT_EQ(back.head.code, c.read_back);
    }
  }
}

// Files that other writers may produce, which the reader takes as they are.
TEST(ScnCodec, ReaderAcceptsVariants) {
  // The zero and one bytes are added as single characters, because a zero inside a plain literal
  // would end the string there. The tail holds "BL" with a blank as its value, "QN" 0 and "CN" 1.
  const std::string frame_tail = std::string("BL ") + "QN" + '\0' + "CN" + '\1';
  struct Case {
    const char* name;
    std::string bytes;
    int attempts;
  } cases[] = {
      {"lower-case tags and codes", HeadChunk("qcai") + Chunk("frme", Be(2, 0) + "qn" + '\0' + "cn" + '\3'), 3},
      {"extra chunk before the head", Chunk("XTRA", "zz") + HeadChunk() + Chunk("FRME", Be(2, 0) + frame_tail), 1},
      {"NX and NR elements", HeadChunk() + Chunk("FRME", Be(2, 0) + "NX" + Be(2, 7) + "NR" + Be(4, 9) + "CN" + '\4'), 4},
      {"skipped element", HeadChunk() + Chunk("FRME", Be(2, 0) + "??" + Be(2, 3) + "abc" + "CN" + '\5'), 5},
      {"head without status", Chunk("QCAI", std::string(20, '\0')) + Chunk("FRME", Be(2, 0) + "CN" + '\6'), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnContent content;
    const ScnLoadResult result = ReadScnFile(c.bytes, content);
    EXPECT_EQ(result.status, ScnLoadStatus::kOk) << result.offset;
    EXPECT_EQ(content.frame.attempts, c.attempts);
    std::string saved;
    ASSERT_TRUE(WriteScnFile(content, ScnWriteForm::kFull, saved));
    // Foreign chunks are tolerated on reading but not carried along, so loading and saving drops
    // "XTRA" and puts the head back at the start of the file.
    EXPECT_EQ(saved.find("XTRA"), std::string::npos);
    EXPECT_EQ(saved.substr(0, 4), "QCAI");
  }
}

TEST(ScnCodec, AtMostNinetySevenColumnsAreListed) {
  std::string frme = Be(2, 0);
  for (int i = 1; i <= 100; ++i) {
    // A minimal column of 16 bytes: its number, "MD" and "PS" with one byte each, then an "EXPA"
    // block whose single byte is a count of zero expected answers.
    const std::string body = std::string(1, static_cast<char>(i)) + "MD" + '\1' + "PS" + ' ' + "EXPA" + Be(4, 1) + '\0';
    frme += "CTRL" + Be(4, static_cast<unsigned>(body.size())) + body;
  }
  ScnContent content;
  // Columns beyond the limit are no damage. The file holds 100, the status stays kOk, and three of
  // them are not listed.
  EXPECT_EQ(ReadScnFile(HeadChunk() + Chunk("FRME", frme), content).status, ScnLoadStatus::kOk);
  EXPECT_EQ(content.answers.GetCount(), 97);
}

// Damaged files: the reader keeps what it read before the stop and says why and where.
TEST(ScnCodec, DamageIsReportedWithItsPlace) {
  for (const scn_fixture::DamageCase& c : scn_fixture::DamageCases()) {
    SCOPED_TRACE(c.name);
    ScnContent content;
    const ScnLoadResult result = ReadScnFile(c.bytes, content);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.offset, c.offset);
  }

  // What was read before the stop stays.
  ScnContent content;
  // Picks the second entry of the fixture's list by position, so a case inserted ahead of it
  // changes which values are expected here. The status can be ignored because the loop above has
  // already checked it.
  ReadScnFile(scn_fixture::DamageCases()[1].bytes, content);
  EXPECT_EQ(content.frame.attempts, 2);
  EXPECT_EQ(content.frame.lock_time, 3);
  EXPECT_EQ(content.frame.wait_time, 4);
  EXPECT_EQ(content.frame.display_time, 5);
  EXPECT_EQ(content.frame.free_text, "");
}

// One column with an expected answer and a decision row, written in both forms; the bytes written
// by hand from the element tables.
TEST(ScnCodec, TheTwoFormsDifferOnlyInTheEmptyElements) {
  // Most fields stay zero or empty on purpose, since those are where the two forms can differ. The
  // few set ones get small distinct numbers that are easy to find in the expected bytes.
  ScnContent content;
  content.head = SCN_HEAD_INFO{'0', "jp", 0, 0, 1, 2, '4'};
  content.frame.head_value = 7;
  content.frame.answer_count = 1;
  content.frame.attempts = 2;
  FDScnAnswerC column;
  column.FormatPtr()->value1 = 5;
  column.FormatPtr()->form_code = 0;
  column.FormatPtr()->format_char = '\0';
  column.AddExpected(EXPANS_ITEM{'C', '\0', '\0', 5, "ok", ""});
  content.answers.AddCopy(&column);
  content.decisions.push_back(DECISION_INFO{"C", 0, 3, 0, "", ""});

  const std::string head = Chunk("QCAI", std::string("0") + "jp" + std::string(14, ' ') + '\0' + '\1' + '\2' + '4');
  // These elements stand in both forms even when they are zero, as "PO", "WT" and "TM" are here.
  // The lean form does not simply drop every zero.
  const std::string settings = Be(2, 7) + "BL " + "QN" + '\1' + "CN" + '\2' + "PO" + Be(2, 0) + "WT" + Be(2, 0) +
                               "TM" + '\0';
  // The explicit length 7 is needed because the literal contains zero bytes; without it the string
  // would end after "C". The full form adds an empty comment, stored as length 1 and its closing
  // zero byte.
  const std::string full_item = std::string("C\0\0\5ok\0", 7) + "CM" + Be(2, 1) + '\0';
  const std::string lean_item = std::string("C\0\0\5ok\0", 7);
  const std::string full_row = std::string("C\0", 2) + "MS" + '\0' + "ME" + '\3' + "CM" + Be(2, 1) + '\0';
  const std::string lean_row = std::string("C\0", 2) + "ME" + '\3';
  // Lengths are nested, so they are worked out from the inside. The lean item has 7 bytes; with
  // its count byte and two length bytes "EXPA" holds 10, and the whole column body comes to 26.
  // For the full item of 12 bytes the figures are 15 and 37.
  const auto column_block = [](const std::string& format, const std::string& item) {
    const std::string expa = std::string(1, '\1') + Be(2, static_cast<unsigned>(item.size())) + item;
    const std::string body = std::string(1, '\1') + "SP" + '\5' + "GL" + '\0' + '\0' + format + "EXPA" +
                             Be(4, static_cast<unsigned>(expa.size())) + expa;
    return "CTRL" + Be(4, static_cast<unsigned>(body.size())) + body;
  };
  // Built like the expected answers: a count byte, then each row behind a two-byte length. The
  // lean row of 5 bytes gives a body of 8, the full row of 13 gives 16.
  const auto decisions = [](const std::string& row) {
    const std::string body = std::string(1, '\1') + Be(2, static_cast<unsigned>(row.size())) + row;
    return "DECI" + Be(4, static_cast<unsigned>(body.size())) + body;
  };
  // Besides the comments and the "MS" of the row, the full form has "PR", "PD", "MD" and "PS"
  // where the lean form has nothing. "PD" has no value behind it; the column begins right after
  // its two letters.
  const std::string full = head + Chunk("FRME", settings + "PR" + Be(2, 1) + '\0' + "LV" + '\0' + '\0' + "PD" +
                                                    column_block(std::string("MD\0PS\0", 6), full_item) +
                                                    decisions(full_row));
  const std::string lean =
      head + Chunk("FRME", settings + "LV" + '\0' + '\0' + column_block("", lean_item) + decisions(lean_row));

  struct Case {
    const char* name;
    ScnWriteForm form;
    std::string expected;
  } cases[] = {{"full", ScnWriteForm::kFull, full}, {"lean", ScnWriteForm::kLean, lean}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string bytes;
    ASSERT_TRUE(WriteScnFile(content, c.form, bytes));
    EXPECT_EQ(bytes, c.expected);
    // Both read back whole; the lean form's missing "MD" reads as its default.
    ScnContent back;
    ASSERT_EQ(ReadScnFile(bytes, back).status, ScnLoadStatus::kOk);
    ASSERT_EQ(back.answers.GetCount(), 1);
    // Compares the lists themselves, not the pointers, as the column read back is a different
    // object.
    EXPECT_EQ(*back.answers.GetAt(0)->GetExpectedList(), *column.GetExpectedList());
    EXPECT_EQ(back.decisions, content.decisions);
  }
  // The single-item helpers return the bare bytes, without the two-byte length that stands before
  // them in the file.
  EXPECT_EQ(ScnExpectedItemBytes(EXPANS_ITEM{'C', '\0', '\0', 5, "ok", ""}, ScnWriteForm::kLean), lean_item);
  EXPECT_EQ(ScnDecisionRowBytes(content.decisions[0], ScnWriteForm::kFull), full_row);

  // A retry mark brings "MS" and "SY" into the lean row, a comment its "CM".
  EXPECT_EQ(ScnDecisionRowBytes(DECISION_INFO{"R", 4, 3, 1, "", "x"}, ScnWriteForm::kLean),
            std::string("R\0", 2) + "MS" + '\4' + "ME" + '\3' + "SY" + "CM" + Be(2, 2) + "x" + '\0');
}

TEST(ScnCodec, BothFormsRefuseWhatTheirFieldsCannotHold) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. It runs on fresh
    // content for each form, so one case cannot influence the next.
    void (*fill)(ScnContent&);
    long long value;
    long long limit;
  } cases[] = {
      {"attempts", [](ScnContent& c) { c.frame.attempts = 256; }, 256, 255},
      {"zero byte in the free text", [](ScnContent& c) { c.frame.free_text = std::string("a\0b", 3); }, 1, -1},
      {"final message number",
       [](ScnContent& c) {
         c.answers.AddCopy(nullptr);
         c.decisions.push_back(DECISION_INFO{"C", 0, 300, 0, "", ""});
       },
       300, 255},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (ScnWriteForm form : {ScnWriteForm::kFull, ScnWriteForm::kLean}) {
      ScnContent content;
      c.fill(content);
      // Starts out filled to show that a refused write empties the buffer. A caller must not count
      // on its former content after a failure.
      std::string bytes = "old";
      ScnSaveProblem problem;
      EXPECT_FALSE(WriteScnFile(content, form, bytes, &problem));
      EXPECT_TRUE(bytes.empty());
      // The problem names the value that did not fit and the largest one allowed, such as 256
      // against 255 for a one-byte field. A limit of -1 appears where no numeric maximum applies,
      // as with the zero byte in a text.
      EXPECT_EQ(problem.value, c.value);
      EXPECT_EQ(problem.limit, c.limit);
      EXPECT_FALSE(problem.what.empty());
    }
  }
  std::string out;
  // The row length has two bytes, so 65535 is the longest row that fits and is written as FF FF.
  // One byte more is refused, and nothing is appended, not even the length.
  EXPECT_FALSE(AppendScnRow(out, std::string(65536, 'x')));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(AppendScnRow(out, std::string(65535, 'x')));
  EXPECT_EQ(out.substr(0, 2), "\xFF\xFF");
}

// The finder is stricter than the reader: it wants the head at the very start, the frame directly
// behind it, both complete and in upper-case tags. The ends it gives are offsets from the start of
// the file, each one past the chunk's last byte.
TEST(ScnCodec, LeadingChunksAreFoundOnlyWhole) {
  const std::string head = HeadChunk();
  const std::string frame = Chunk("FRME", Be(2, 0) + "CN" + '\1');
  struct Case {
    const char* name;
    std::string bytes;
    bool found;
    std::size_t head_end;
    std::size_t frame_end;
  } cases[] = {
      {"head and frame", head + frame, true, head.size(), head.size() + frame.size()},
      {"anything behind is left out", head + frame + Chunk("XTRA", "z"), true, head.size(), head.size() + frame.size()},
      {"frame first", frame + head, false, 0, 0},
      {"lower-case tags", HeadChunk("qcai") + frame, false, 0, 0},
      {"frame cut short", head + frame.substr(0, frame.size() - 1), false, 0, 0},
      {"head length past the end", "QCAI" + Be(4, 100) + "x", false, 0, 0},
      {"no frame", head, false, 0, 0},
      {"empty", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t head_end = 0;
    std::size_t frame_end = 0;
    EXPECT_EQ(FindScnLeadingChunks(c.bytes, head_end, frame_end), c.found);
    EXPECT_EQ(head_end, c.head_end);
    EXPECT_EQ(frame_end, c.frame_end);
  }
}

// Records what the loose walk hands over, one line per call.
class Recorder : public ScnLooseVisitor {
 public:
  void Head(std::string_view payload) override { Add("head " + std::to_string(payload.size())); }
  void FrameStart() override { Add("frame"); }
  void FrameElement(std::string_view code, std::string_view value) override {
    // Only the size of a value is recorded, which is enough to show that the walk knew the
    // element's width. Items and rows below are recorded with their bytes.
    Add(std::string(code) + " " + std::to_string(value.size()));
  }
  void ColumnStart() override { Add("column"); }
  void ColumnElement(std::string_view code, std::string_view value) override {
    // The two leading blanks keep a column's elements apart from the frame's in the recorded text.
    Add("  " + std::string(code) + " " + std::to_string(value.size()));
  }
  void ExpectedItem(std::string_view bytes) override { Add("  item " + std::string(bytes)); }
  void ColumnEnd() override { Add("end column"); }
  void DecisionRow(std::string_view bytes) override { Add("row " + std::string(bytes)); }
  void DecisionsEnd() override { Add("end rows"); }
  std::string calls;

 private:
  void Add(const std::string& call) { calls += call + ";"; }
};

TEST(ScnCodec, LooseWalkHandsOverWhatThereIsAndStopsWhereTheBytesDo) {
  // The 39 is made up of the head's 29 bytes, the frame's tag and length with 8, and 2 bytes for
  // the value in front of the elements.
  const std::string head = HeadChunk();  // 29 bytes; the frame's elements start at 39
  // The length is written as 0 although elements follow, and likewise for "CTRL", "EXPA" and
  // "DECI" below. The walk must therefore find its way by the elements and not by these lengths.
  const std::string frame_head = "FRME" + Be(4, 0) + Be(2, 0);
  // "XX" is an unknown code, taken as an element with a two-byte length and handed over like the
  // others. The byte 2 behind "EXPA" is the number of items, each with its own length.
  const std::string column = "CTRL" + Be(4, 0) + '\1' + "SP" + '\2' + "GL" + "ab" + "XX" + Be(2, 1) + "z" + "EXPA" +
                             Be(4, 0) + '\2' + Be(2, 2) + "e1" + Be(2, 2) + "e2";
  const std::string deci = "DECI" + Be(4, 0) + '\1' + Be(2, 3) + "d01";
  const std::string whole = head + frame_head + "BL " + "PO" + Be(2, 9) + "PR" + Be(2, 2) + "t" + '\0' + "BX" + column +
                            deci + "trailing bytes the walk never reads";
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    std::size_t stop;
    std::string calls;
  } cases[] = {
      {"whole file", whole, 0, whole.size() - 35,
       "head 21;frame;BL 1;PO 2;PR 2;BX 0;column;  SP 1;  GL 2;  XX 1;  item e1;  item e2;end column;row d01;end rows;"},
      {"ends after an element", head + frame_head + "BL ", 0, 42, "head 21;frame;BL 1;"},
      {"a length past the end", head + frame_head + "PR" + Be(2, 9) + "ab", -1, 45, "head 21;frame;"},
      {"ends inside an expected answer", head + frame_head + column.substr(0, column.size() - 1), -1,
       39 + column.size() - 1, "head 21;frame;column;  SP 1;  GL 2;  XX 1;  item e1;"},
      {"an element only beginning like the decisions", head + frame_head + "DEXX" + "BL ", 0, 43, "head 21;frame;"},
      {"a column tag of another kind is passed over", head + frame_head + "CTXX" + "BL ", 0, 46,
       "head 21;frame;BL 1;"},
      {"no head", frame_head, -1, 4, ""},
      {"no frame behind the head", head + "XTRA" + Be(4, 0), -1, 33, "head 21;"},
  };
  // Result 0 means the walk ended at an element boundary, -1 that bytes were missing or a required
  // chunk was not there. The calls made before a stop stand: with the second item cut short, "e1"
  // is still handed over, but "end column" does not come. A wrong tag is already consumed at the
  // stop, which gives 29 + 4 = 33 for the missing frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    // A value that no case expects, so the walk has to set the position on failure as well.
    std::size_t stop = 12345;
    EXPECT_EQ(WalkScnLoosely(c.bytes, recorder, stop), c.result);
    EXPECT_EQ(stop, c.stop);
    EXPECT_EQ(recorder.calls, c.calls);
  }
}

TEST(BigEndian, ReadsOnlyWhatIsThere) {
  const std::string bytes("\x01\x02\x03\x04\x05", 5);
  struct Case {
    std::size_t pos;
    int count;
    bool ok;
    std::uint32_t value;
    std::size_t pos_after;
  } cases[] = {
      {0, 4, true, 0x01020304u, 4}, {1, 4, true, 0x02030405u, 5}, {3, 2, true, 0x0405u, 5},
      {4, 2, false, 99, 4},         {5, 1, false, 99, 5},         {6, 1, false, 99, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pos << " " << c.count);
    std::size_t pos = c.pos;
    // The 99 shows up again in the failing cases: a read that does not fit changes neither the
    // value nor the position. Two bytes from position 4 of 5 are refused, not read in part, and a
    // position already past the end is refused too.
    std::uint32_t value = 99;
    EXPECT_EQ(ReadBigEndian(bytes, pos, c.count, value), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(pos, c.pos_after);
  }
  std::string out = "x";
  // With a count of 3 the lowest three bytes are written, highest first, behind what the string
  // already holds. The top byte 0x11 is dropped without any signal, so the caller has to check the
  // range beforehand.
  AppendBigEndian(out, 3, 0x11223344u);
  EXPECT_EQ(out, "x\x22\x33\x44");
}

}  // namespace
