// The screen learning-control reader and its rows: the texts of the tables, the page title, the
// message file, the row counts, and chunk files that are cut short or carry lengths that lie.
#include "course/csvexport/screen_controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "tests/course/csvexport/scn_bytes.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

// Counting newline bytes is valid for CP932 text because the second byte of a double-byte
// character is never 0x0A. A last row without its newline would not be counted.
int CountLines(const std::string& text) {
  int n = 0;
  for (const char c : text) n += c == '\n';
  return n;
}

TEST(ScreenControls, TablesOfTexts) {
  struct Case {
    unsigned char byte;
    const char* match;
    const char* status;
  };
  // The same byte goes to both setters, which differ on unknown values: '7' takes the text of '0'
  // as match type but the "other" text as status, each with its own byte in front. A space stays a
  // bare space, and a zero byte gives an empty text.
  const Case cases[] = {
      {' ', " ", " "},
      {'0', "0:完全一致", "0:～でない"},
      {'1', "1:部分一致", "1:回答予想入替"},
      {'2', "2:前方一致", "2:その他"},
      {'3', "3:後方一致", "3:その他"},
      {'7', "7:完全一致", "7:その他"},
      {'X', "X:完全一致", "X:その他"},
      {0, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    CPreconception answer;
    answer.SetMatchType(c.byte);
    answer.SetStatus(c.byte);
    EXPECT_EQ(answer.match_type, Sjis(c.match));
    EXPECT_EQ(answer.status, Sjis(c.status));
  }
  // Answer kinds are plain numbers, not digit characters. 12 is the last with a text; from 13 up
  // the result is empty.
  const std::pair<unsigned char, const char*> kinds[] = {{0, " "}, {1, "ﾗｼﾞｵ"}, {4, "ｺﾝﾎﾞorﾘｽﾄ"}, {9, "ﾏｽｸ①"},
                                                         {11, "applet"}, {12, "その他"}, {13, ""}, {255, ""}};
  for (const auto& [byte, text] : kinds) {
    CQuestionColumn column(1);
    column.SetAnswerKind(byte);
    EXPECT_EQ(column.answer_kind, Sjis(text)) << static_cast<int>(byte);
  }
  // The number shown is the byte minus '0', so 'A' (65 - 48) reads as 17. '/' lies just below '0'
  // and gives nothing, as does a zero byte.
  const std::pair<unsigned char, const char*> blanks[] = {
      {' ', " "}, {'0', "0:加工しない"}, {'3', "3:前後の空白を削除し、間の空白は２個以上は１個にする"},
      {'4', "4:その他"}, {'9', "9:その他"}, {'A', "17:その他"}, {'/', ""}, {0, ""}};
  for (const auto& [byte, text] : blanks) {
    CQuestionColumn column(1);
    column.SetBlankMode(byte);
    EXPECT_EQ(column.blank_mode, Sjis(text)) << static_cast<int>(byte);
  }
}

TEST(ScreenControls, PageTitle) {
  // Tags match in any case and the first title wins. A title without an end tag on its line stops
  // at the line end, so the newline stays out of it.
  const std::pair<const char*, const char*> cases[] = {
      {"<html><head><title>Intro Page</title></head>", "Intro Page"},
      {"<HTML>\n<TITLE>Upper</TITLE>\n<title>second</title>", "Upper"},
      {"<TiTlE>No end on this line\n</title>", "No end on this line"},
      {"<title></title>", ""},
      {"<body>no title here</body>", ""},
  };
  for (const auto& [page, title] : cases) {
    SCOPED_TRACE(page);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "text.html", page);
    CFrameDoc doc(vt_test::InternalPath(dir.path()), "d0000001");
    EXPECT_EQ(doc.ReadTitle(), title);
  }
  CFrameDoc missing("\\no\\such\\folder", "d0000001");
  EXPECT_EQ(missing.ReadTitle(), "");
}

TEST(ScreenControls, MessageFileLines) {
  CMessageColumn messages("");
  // The result counts lines, not stored messages: all 8 count, including the one without a comma,
  // the repeated number and the last line, which has no newline.
  EXPECT_EQ(messages.LoadText("1,one\n2,  two words\n3,\n4 no comma\n1,again\n 7 ,seven\n-1,minus\n0,zero"), 8);
  // A later line with the same number replaces the earlier one.
  EXPECT_EQ(messages.Lookup(1), "again");
  EXPECT_EQ(messages.Lookup(2), "two words");
  EXPECT_EQ(messages.Lookup(3), "");
  EXPECT_EQ(messages.Lookup(4), "");
  EXPECT_EQ(messages.Lookup(7), "seven");
  EXPECT_EQ(messages.Lookup(0), "");  // never a message, even when the file names it
  // Converted to an unsigned 32-bit key, -1 would become 0xFFFFFFFF, so the table is searched for
  // that key directly.
  EXPECT_EQ(messages.table().count(0xFFFFFFFFu), 0u) << "a number below 1 names no message";
  // The file as the editor writes it: CR LF line ends, which stay out of the texts.
  EXPECT_EQ(messages.LoadText("00000005, five \r\n00000006, " + Sjis("六") + "\r\n"), 2);
  EXPECT_EQ(messages.Lookup(5), "five");
  EXPECT_EQ(messages.Lookup(6), Sjis("六"));
  CMessageColumn none("\\no\\such\\folder");
  // A file that cannot be read gives -1, which sets it apart from a count of lines, and leaves the
  // table empty.
  EXPECT_EQ(none.Load(), -1);
  EXPECT_TRUE(none.table().empty());
}

const std::string kComment = Sjis("コメント");

// Two questions, one decision row, and columns of three and no expected answers.
std::string QuestionScreen() {
  // The order of the records matters to the cut tests: QN and BL come before the first column, so
  // they are already read when a cut falls inside its answers. The second column has no expected
  // answers and still takes a row of its own.
  return scn::File("Q1", "QN" + scn::Byte(2) + "BL" + "Z" +
                             scn::Ctrl("GL" + scn::Byte(3) + scn::Byte(0),
                                       {scn::Answer('A', '0', '7', 4, "a", &kComment), scn::Answer('B', '1', '0', 2, "b"),
                                        scn::Answer('C', '2', '1', 1, "c")}) +
                             scn::Ctrl("MD" + scn::Byte(5), {}) + scn::Deci({scn::Decision("cond", "SY")}));
}

TEST(ScreenControls, RowsOfAQuestionScreen) {
  CFrameDoc doc("", "d0000001");
  ASSERT_EQ(doc.ReadBytes(QuestionScreen()), 0);
  std::string rows;
  doc.Write(rows);
  EXPECT_EQ(CountLines(rows), 5);  // 1 decision row + 3 expected answers + 1 empty column
  ASSERT_EQ(doc.columns.size(), 2u);
  const CPreconception& first = doc.columns[0].answers[0];
  EXPECT_EQ(first.match_type, Sjis("0:完全一致"));
  // The answer's status byte is '7', which has no text of its own and falls to the "other" text.
  EXPECT_EQ(first.status, Sjis("7:その他"));
  EXPECT_EQ(first.comment, kComment);
  // GL carries two goal bytes, 3 and 0; a zero goal is written as an empty cell, not as "0".
  EXPECT_EQ(doc.columns[0].goal1, "3");
  EXPECT_EQ(doc.columns[0].goal2, "");
  EXPECT_EQ(doc.decisions[0].repeat, Sjis("再"));
}

TEST(ScreenControls, RowCounts) {
  struct Case {
    const char* name;
    std::string records;
    int rows;
  };
  // Without QN the screen gives one row whatever columns it has. With QN the rows come only from
  // decision rows and columns, so a question count alone gives none. A decision row lacking its
  // NUL is dropped, but its length of 3 still leads the reader to the next row, "ok".
  const Case cases[] = {
      {"no questions", "BLA", 1},
      {"no questions, columns ignored", scn::Ctrl("", {scn::Answer('A', '1', '1', 1, "x")}), 1},
      {"questions, nothing else", "QN" + scn::Byte(1), 0},
      {"decision row without a NUL is dropped",
       "QN" + scn::Byte(1) + scn::Deci({scn::U16(3) + "abc", scn::Decision("ok", "")}), 1},
      {"two columns without answers", "QN" + scn::Byte(1) + scn::Ctrl("", {}) + scn::Ctrl("", {}), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFrameDoc doc("", "d0000001");
    // The result is not checked, since only the number of rows matters here.
    doc.ReadBytes(scn::File("X", c.records));
    std::string rows;
    doc.Write(rows);
    EXPECT_EQ(CountLines(rows), c.rows);
  }
}

TEST(ScreenControls, FreeDescriptionQuotesBecomeApostrophes) {
  CFrameDoc doc("", "d0000001");
  ASSERT_EQ(doc.ReadBytes(scn::File("X", scn::Pr("say \"hi\""))), 0);
  std::string rows;
  doc.Write(rows);
  // The field is enclosed in double quotes, so a quote kept inside the text would end it early and
  // shift the cells after it.
  EXPECT_NE(rows.find(",\"say 'hi'\","), std::string::npos) << rows;
}

TEST(ScreenControls, NotAChunkFileGivesTheOneRowForm) {
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"other first tag", "ABCD" + scn::U32(0) + scn::Frme("QN" + scn::Byte(1))},
      {"other second tag", scn::Qcai("K9") + "ABCD" + scn::U32(0) + "QN" + scn::Byte(1)},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    CFrameDoc doc("", "d0000007");
    EXPECT_EQ(doc.ReadBytes(bytes), -1);
    std::string rows;
    doc.Write(rows);
    // The head chunk is read before the second tag is tested, so the code K9 survives although the
    // reading as a whole fails.
    const std::string code = std::string(name) == "other second tag" ? "K9" : "";
    // The one-row form has 29 commas, 9 up to the second quoted cell and 20 after it, which makes
    // 30 cells.
    EXPECT_EQ(rows, ",\"\",d0000007," + code + ",,,,,\"\"," + std::string(20, ',') + "\n");
  }
}

TEST(ScreenControls, MissingChunkFileGivesTheOneRowForm) {
  vt_test::TempDir dir;
  CFrameDoc doc(vt_test::InternalPath(dir.path()), "d0000008");
  // A missing file gives the same -1 and the same row as bytes that are not a chunk file, so Write
  // can be called after either.
  EXPECT_EQ(doc.Read(), -1);
  std::string rows;
  doc.Write(rows);
  EXPECT_EQ(rows, ",\"\",d0000008,,,,,,\"\"," + std::string(20, ',') + "\n");
}

TEST(ScreenControls, TruncatedFileWritesWhatWasRead) {
  const std::string whole = QuestionScreen();
  // Every cut: the reader stops where the data stops, never reads past it, and never holds more
  // than the whole file gives.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    CFrameDoc doc("", "d0000001");
    // A cut between two records reads as a file that ends there.
    const int result = doc.ReadBytes(whole.substr(0, cut));
    EXPECT_TRUE(result == 0 || result == -1);
    // The offset where reading stopped must lie within the shortened data; a larger one would mean
    // a length was followed past its end.
    EXPECT_LE(doc.stop_offset(), cut);
    EXPECT_LE(doc.columns.size(), 2u);
    EXPECT_LE(doc.decisions.size(), 1u);
    std::string rows;
    doc.Write(rows);
    EXPECT_LE(CountLines(rows), 5);
  }
  // Cut inside the second expected answer: the first column keeps the one answer read before.
  const std::size_t second = whole.find(std::string("B1") + '0');
  CFrameDoc doc("", "d0000001");
  // The cut keeps only "B1" of the second answer, while the length before it promises six bytes.
  // The half answer is left out, yet its column stays with the first answer.
  EXPECT_EQ(doc.ReadBytes(whole.substr(0, second + 2)), -1);
  ASSERT_EQ(doc.columns.size(), 1u);
  ASSERT_EQ(doc.columns[0].answers.size(), 1u);
  EXPECT_EQ(doc.columns[0].answers[0].answer, "a");
  EXPECT_EQ(doc.question_count, 2);
  EXPECT_EQ(doc.attribute, "Z");
}

TEST(ScreenControls, LengthsThatLieStopTheReading) {
  struct Case {
    const char* name;
    std::string bytes;
    int result;
    std::string free_description;
  };
  // A failed record ends the reading but does not undo earlier ones, so "ok" remains beside the
  // -1. The 5000-byte record is different: its length is true, so it is passed over whole and the
  // PR record behind it is read.
  const Case cases[] = {
      {"head chunk longer than the file", "QCAI" + scn::U32(0xFFFFFFF0u) + "abc", -1, ""},
      {"free description longer than the file", scn::File("X", scn::Pr("ok") + "PR" + scn::U16(60000) + "short"), -1,
       "ok"},
      {"other record longer than the file", scn::File("X", scn::Pr("ok") + "ZZ" + scn::U16(9) + "x"), -1, "ok"},
      {"record longer than 4096 bytes", scn::File("X", "ZZ" + scn::U16(5000) + std::string(5000, 'x') + scn::Pr("after")), 0,
       "after"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CFrameDoc doc("", "d0000001");
    EXPECT_EQ(doc.ReadBytes(c.bytes), c.result);
    EXPECT_EQ(doc.free_description, c.free_description);
  }
}

TEST(ScreenControls, ExpectedAnswerFieldsStayInsideTheirBytes) {
  struct Case {
    const char* name;
    std::string answer;  // with its 2-byte length
    std::string category, match, status, score, text, comment;
  };
  // Each field is filled only if the answer's own length covers it. A comment starts after C and
  // three more bytes, so with only "xy" behind the C there is none. In the last row the 14 bytes
  // run out without a NUL; the comment ends there, and its double quote becomes an apostrophe.
  const Case cases[] = {
      {"two bytes only", scn::U16(2) + "A1", "A", Sjis("1:部分一致"), "", "", "", ""},
      {"four bytes, no text", scn::U16(4) + "A1 " + scn::Byte(9), "A", Sjis("1:部分一致"), " ", "9", "", ""},
      {"text without NUL", scn::U16(7) + "A1 " + scn::Byte(1) + "abc", "A", Sjis("1:部分一致"), " ", "1", "abc", ""},
      {"C without room for a comment", scn::U16(10) + "A1 " + scn::Byte(1) + "ab" + std::string(1, '\0') + "C" + "xy",
       "A", Sjis("1:部分一致"), " ", "1", "ab", ""},
      {"comment to the end of the bytes",
       scn::U16(14) + "A1 " + scn::Byte(1) + "ab" + std::string(1, '\0') + "C" + std::string(3, '\0') + "c\"d", "A",
       Sjis("1:部分一致"), " ", "1", "ab", "c'd"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The column is put together by hand, with zero as the CTRL length, and it must still be read
    // in full with the BL record after it found.
    const std::string column = "CTRL" + scn::U32(0) + std::string(1, '\0') + "EX" + std::string(2, '\0') + scn::U32(0) +
                               scn::Byte(1) + c.answer;
    CFrameDoc doc("", "d0000001");
    EXPECT_EQ(doc.ReadBytes(scn::File("X", "QN" + scn::Byte(1) + column + "BLQ")), 0);
    ASSERT_EQ(doc.columns.size(), 1u);
    ASSERT_EQ(doc.columns[0].answers.size(), 1u);
    const CPreconception& a = doc.columns[0].answers[0];
    EXPECT_EQ(a.category, c.category);
    EXPECT_EQ(a.match_type, c.match);
    EXPECT_EQ(a.status, c.status);
    EXPECT_EQ(a.score, c.score);
    EXPECT_EQ(a.answer, c.text);
    EXPECT_EQ(a.comment, c.comment);
    EXPECT_EQ(doc.attribute, "Q");  // the records after the column are still read
  }
}

}  // namespace
