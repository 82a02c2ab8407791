// The course header, the frameset pages and the learning-control file.
#include <gtest/gtest.h>

#include <string>

#include "convert/conv_course_cap.h"
#include "convert/conv_frameset.h"
#include "convert/conv_scn.h"
#include "platform/text/cp932.h"
#include "tests/convert/conv_test_util.h"

using conv_test::Fixture;
using conv_test::FixtureText;
using conv_test::InternalPath;
using platform::text::Sjis;

namespace {

// ---- course.cap -------------------------------------------------------------------------------

TEST(ConvCourseCap, TemplateNumbers) {
  struct Row {
    std::string control_line;  // "" for a header without CONTROL line
    int expected;
  };
  // The value is matched by its beginning, so a suffix as in the second and fourth rows changes
  // nothing. Any other text, an empty value included, gives 3, and so does a half-width digit
  // after the pattern name. A header without a CONTROL line gives 0. With several lines the last
  // one counts: the first gives 3, the second 2, and the result is 2.
  const Row rows[] = {
      {"CONTROL=" + Sjis("標準") + "\n", 0},
      {"CONTROL=" + Sjis("標準テンプレート") + "\n", 0},
      {"CONTROL=" + Sjis("パターン１") + "\n", 1},
      {"CONTROL=" + Sjis("パターン１改") + "\n", 1},
      {"CONTROL=" + Sjis("パターン２") + "\n", 2},
      {"CONTROL=" + Sjis("パターン") + "3\n", 3},
      {"CONTROL=" + Sjis("自作") + "\n", 3},
      {"CONTROL=\n", 3},
      {"", 0},
      {"CONTROL=" + Sjis("自作") + "\nCONTROL=" + Sjis("パターン２") + "\n", 2},
  };
  for (const Row& row : rows) {
    // The line is CP932, so it is turned into UTF-8 to be readable in a failure message.
    SCOPED_TRACE(platform::text::ToUtf8Lossy(row.control_line));
    std::string out, old;
    // The header carries version 1.0 because a 2.3 there would end the run with -1 before any
    // template number is returned.
    EXPECT_EQ(CConvCourseCap::RunText("[COMMON]\nVER=1.0\n" + row.control_line, out, old), row.expected);
  }
}

TEST(ConvCourseCap, VersionLines) {
  struct Row {
    const char* name;
    std::string in;
    int result;
    std::string out;
    std::string old_version;
  };
  // The result 0 is the template number of a header without a CONTROL line. Any version that does
  // not begin with 2.3 is rewritten, even 2.4, which becomes 2.3; this step does not protect newer
  // material, so the version has to be classified before it runs. The section name matches in any
  // letter case and with a trailing blank, unlike the VER key. The old version keeps its line end
  // if it had one: "2.2\n", but "1.3" from an unfinished last line.
  const Row rows[] = {
      {"2.2 becomes 2.3 in place", "[COMMON]\nA=1\nVER=2.2\nB=2\n", 0, "[COMMON]\nA=1\nVER=2.3\nB=2\n", "2.2\n"},
      {"2.3 is converted already", "[COMMON]\nVER=2.3\n", -1, "", ""},
      {"2.30 is converted already", "[COMMON]\nVER=2.30\n", -1, "", ""},
      {"2.4 is not 2.3", "[COMMON]\nVER=2.4\n", 0, "[COMMON]\nVER=2.3\n", "2.4\n"},
      {"a last line without line end", "[COMMON]\nVER=1.3", 0, "[COMMON]\nVER=2.3\n", "1.3"},
      {"the key is case-sensitive; the marked version comes first", "[COMMON]\nver=1.0\n", 0,
       "[COMMON]\nVER=2.3\nver=1.0\n", ""},
      {"no version line: marked in [COMMON]", "[succeed]\nX=1\n[Common] \nCOURSE=a\n", 0,
       "[succeed]\nX=1\n[Common] \nVER=2.3\nCOURSE=a\n", ""},
      {"no [COMMON] section: one is added", "[succeed]\nX=1", 0, "[succeed]\nX=1\n[COMMON]\nVER=2.3\n", ""},
      {"empty header", "", 0, "[COMMON]\nVER=2.3\n", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both strings are new for each row, so the empty values expected with -1 show that nothing
    // was written to them.
    std::string out, old;
    EXPECT_EQ(CConvCourseCap::RunText(row.in, out, old), row.result);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(old, row.old_version);
  }
}

TEST(ConvCourseCap, GoldenHeadersOnDisk) {
  struct Row {
    const char* input;
    const char* expected;
    int template_number;
    std::string old_version;
  };
  const Row rows[] = {
      {"caps/ver13_standard.cap", "caps/ver13_standard.expected.cap", 0, "1.3\n"},
      {"caps/none_custom.cap", "caps/none_custom.expected.cap", 3, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.input);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "course.cap", Fixture(row.input));
    {
      // There is no call of Commit here: the destructor puts the new header in place, which is why
      // the files are compared only after the inner block.
      CConvCourseCap cap(InternalPath(dir / "course.cap"));
      EXPECT_EQ(cap.Run(), row.template_number);
      EXPECT_EQ(cap.GetOldVersion(), row.old_version);
    }
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "course.cap"), Fixture(row.expected));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / "course.cap.old"), Fixture(row.input));
    // Exactly the header and its .old copy remain, so the .new file used on the way must be gone.
    EXPECT_EQ(conv_test::Snapshot(dir.path()).size(), 2u);
  }
}

// Only a successful Run is committed: every other way leaves course.cap as it was.
TEST(ConvCourseCap, NothingChangesWithoutASuccessfulRun) {
  const std::string header = "[COMMON]\r\nVER=1.3\r\n";
  {
    SCOPED_TRACE("destroyed without Run");
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "course.cap", header);
    { CConvCourseCap cap(InternalPath(dir / "course.cap")); EXPECT_EQ(cap.GetOldVersion(), ""); }
    EXPECT_EQ(conv_test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"course.cap", header}}));
  }
  {
    SCOPED_TRACE("already converted");
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "course.cap", "VER=2.3\r\n");
    {
      CConvCourseCap cap(InternalPath(dir / "course.cap"));
      EXPECT_EQ(cap.Run(), CConvCourseCap::kAlreadyConverted);
      // After a Run that returned kAlreadyConverted there is nothing to put in place, and an
      // explicit Commit says so by returning false.
      EXPECT_FALSE(cap.Commit());
    }
    EXPECT_EQ(conv_test::Snapshot(dir.path()),
              (std::map<std::string, std::string>{{"course.cap", "VER=2.3\r\n"}}));
  }
  {
    SCOPED_TRACE("missing header");
    vt_test::TempDir dir;
    { CConvCourseCap cap(InternalPath(dir / "course.cap")); EXPECT_EQ(cap.Run(), CConvCourseCap::kRunFailed); }
    // A missing header must not leave a new or empty course.cap behind.
    EXPECT_TRUE(conv_test::Snapshot(dir.path()).empty());
  }
  {
    SCOPED_TRACE("the .new file can't be written");
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "course.cap", header);
    // Reading is not counted, so step 1 is the first write. Only that step fails and later ones
    // would succeed, so the unchanged folder shows that the destructor does not go on after a
    // failed Run.
    conv_test::FaultyFileOps faulty(1);
    // Declared after the faulty operations, so it is destroyed first and the previous ones are
    // back before the object they replaced goes away.
    conv_test::ScopedFileOps scoped(&faulty);
    { CConvCourseCap cap(InternalPath(dir / "course.cap")); EXPECT_EQ(cap.Run(), CConvCourseCap::kRunFailed); }
    EXPECT_EQ(conv_test::Snapshot(dir.path()), (std::map<std::string, std::string>{{"course.cap", header}}));
  }
}

// ---- frameset pages ---------------------------------------------------------------------------

TEST(ConvFrameset, FramesetPartFromTheFramesetLineOn) {
  EXPECT_EQ(CConvFrameset::FramesetPart(FixtureText("pages/frame_own.html")),
            FixtureText("pages/frame_own.part.html"));
  // A FRAME line alone is not enough: without a FRAMESET line the part is empty.
  EXPECT_EQ(CConvFrameset::FramesetPart("<HTML>\n<FRAME SRC=\"start.html\" NAME=\"course\">\n"), "");
}

TEST(ConvFrameset, RunAppendsToBothPlayerPages) {
  const std::string part = Fixture("pages/frame_own.part.html");
  struct Row {
    const char* name;
    bool yelvo, iyelvo, frame;
    int result;
    bool appended;
  };
  // Only a missing yelvo.html is an error. Without iyelvo.html or frame.html the run counts as
  // successful but appends nothing, not even to the page that is there.
  const Row rows[] = {
      {"all three pages", true, true, true, 0, true},
      {"no yelvo.html", false, true, true, -1, false},
      {"no iyelvo.html", true, false, true, 0, false},
      {"no frame.html", true, true, false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    if (row.yelvo) vt_test::WriteFileBytes(dir / "yelvo.html", "<!-- y -->\r\n");
    if (row.iyelvo) vt_test::WriteFileBytes(dir / "iyelvo.html", "<!-- i -->");
    if (row.frame) vt_test::WriteFileBytes(dir / "frame.html", Fixture("pages/frame_own.html"));
    std::map<std::string, std::string> before = conv_test::Snapshot(dir.path());
    EXPECT_EQ(CConvFrameset(InternalPath(dir.path())).Run(), row.result);
    std::map<std::string, std::string> expected = before;
    // The part goes directly behind the last byte, even where a page has no line end, as
    // iyelvo.html here. No backup is expected, since the set of files stays the same.
    if (row.appended) {
      expected["yelvo.html"] += part;
      expected["iyelvo.html"] += part;
    }
    EXPECT_EQ(conv_test::Snapshot(dir.path()), expected);
  }
}

TEST(ConvFrameset, AFailedSecondPageLeavesBothAsTheyWere) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "yelvo.html", "y");
  vt_test::WriteFileBytes(dir / "iyelvo.html", "i");
  vt_test::WriteFileBytes(dir / "frame.html", Fixture("pages/frame_own.html"));
  std::map<std::string, std::string> before = conv_test::Snapshot(dir.path());
  // With 2 one changing step has already gone through, so the run has to undo it; the undoing
  // works because just the one step fails. Both rounds share the folder, so the second relies on
  // the first having restored it.
  for (int fail_at = 1; fail_at <= 2; ++fail_at) {
    SCOPED_TRACE(fail_at);
    conv_test::FaultyFileOps faulty(fail_at);
    conv_test::ScopedFileOps scoped(&faulty);
    EXPECT_EQ(CConvFrameset(InternalPath(dir.path())).Run(), -1);
    // Guards against a run that has fewer steps than fail_at, where nothing would have been made
    // to fail.
    EXPECT_TRUE(faulty.fired());
    EXPECT_EQ(conv_test::Snapshot(dir.path()), before);
  }
}

// ---- frame.scn --------------------------------------------------------------------------------

std::string Chunk(const std::string& tag, const std::string& body) {
  // A chunk is its tag, the body length as four bytes with the highest first, then the body. A
  // body of 21 bytes gets the length 00 00 00 15.
  std::string c = tag;
  for (int shift = 24; shift >= 0; shift -= 8) c += static_cast<char>((body.size() >> shift) & 0xFF);
  return c + body;
}

TEST(ConvScn, CodeReplacement) {
  const std::string code = "jp000000000000  ";
  // One byte, the 16 bytes of the code, then four more: 21 bytes. The explicit lengths keep the
  // zero bytes, at which a plain literal would end.
  const std::string qcai = std::string("\x02", 1) + "jp012345678901AB" + std::string("\x21\x00\x00\x30", 4);
  const std::string frme = "FRMEBODY" + std::string("\x00\x01", 2);
  // The code covers body bytes 1 to 16, so the first byte and everything from offset 17 on must
  // survive.
  const std::string expected = Chunk("QCAI", std::string("\x02", 1) + code + qcai.substr(17)) + Chunk("FRME", frme);
  std::string big_qcai = qcai + std::string(5000, 'q');
  struct Row {
    const char* name;
    std::string scn;
    std::string code;
    int result;
    std::string out;
  };
  // QCAI has to come first and needs at least 17 body bytes, one before the code and 16 for it.
  // FRME must follow in full: the cut row keeps its 8 header bytes but only 4 of the 10 body
  // bytes. Whatever comes after FRME is left out of the result.
  const Row rows[] = {
      {"code replaced, FRME copied", Chunk("QCAI", qcai) + Chunk("FRME", frme), code, 0, expected},
      {"the code already there: same bytes", expected, code, 0, expected},
      {"anything after FRME is dropped", Chunk("QCAI", qcai) + Chunk("FRME", frme) + Chunk("XTRA", "z"), code, 0,
       expected},
      {"a QCAI body above 4096 bytes", Chunk("QCAI", big_qcai) + Chunk("FRME", frme), code, 0,
       Chunk("QCAI", std::string("\x02", 1) + code + big_qcai.substr(17)) + Chunk("FRME", frme)},
      {"only the first 16 bytes of the code", Chunk("QCAI", qcai) + Chunk("FRME", frme), code + "XYZ", 0, expected},
      {"code shorter than 16 bytes", Chunk("QCAI", qcai) + Chunk("FRME", frme), "jp00", -1, ""},
      {"not a learning-control file", Chunk("FRME", frme) + Chunk("QCAI", qcai), code, -1, ""},
      {"QCAI body too short for a code", Chunk("QCAI", "0123456789") + Chunk("FRME", frme), code, -1, ""},
      {"no FRME chunk", Chunk("QCAI", qcai), code, -1, ""},
      {"FRME cut short", Chunk("QCAI", qcai) + Chunk("FRME", frme).substr(0, 12), code, -1, ""},
      {"QCAI length beyond the file", "QCAI\xff\xff\xff\xff" + qcai, code, -1, ""},
      {"empty file", "", code, -1, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string out;
    EXPECT_EQ(CConvScn::RewriteCodeBytes(row.scn, row.code, out), row.result);
    if (row.result == 0) {
      EXPECT_EQ(out, row.out);
    }
  }
}

TEST(ConvScn, OnlyASuccessfulRewriteIsCommitted) {
  struct Row {
    const char* name;
    std::string original;
    int result;
  };
  const Row rows[] = {
      {"a learning-control file", Chunk("QCAI", std::string(21, 'a')) + Chunk("FRME", "f"), 0},
      {"a file that ends early", Chunk("QCAI", std::string(21, 'a')), -1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "d1/frame.scn", row.original);
    {
      CConvScn scn(InternalPath(dir / "d1"));
      EXPECT_EQ(scn.RewriteCode("jp000000000000  "), row.result);
    }
    std::map<std::string, std::string> files = conv_test::Snapshot(dir.path());
    if (row.result == 0) {
      // Offset 9 is the 8 bytes of tag and length plus the one body byte before the code.
      EXPECT_EQ(files["d1/frame.scn"].substr(9, 16), "jp000000000000  ");
      EXPECT_EQ(files["d1/frame.scn.old"], row.original);
      EXPECT_EQ(files.size(), 2u);
    } else {
      EXPECT_EQ(files, (std::map<std::string, std::string>{{"d1/frame.scn", row.original}}));
    }
  }
}

}  // namespace
