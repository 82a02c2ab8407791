/*
 * Checks how old pages are converted: EMBED and APPLET tags move out of a screen's page into
 * script files that write them back with document.write, and old versions also lose the
 * learning-control applet and get "top." before player calls. The same rules are tried at two
 * levels. CConvHtml::Convert works on a page on disk and leaves an .old copy, while ConvertText
 * returns the page as text and writes just the scripts through the current file operations. That
 * lets the tests put a file system in memory in their place and compare every file written, or
 * make one write fail.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "convert/conv_html.h"
#include "platform/text/cp932.h"
#include "tests/convert/conv_test_util.h"

using conv_test::Fixture;
using conv_test::FixtureText;
using conv_test::InternalPath;
using platform::text::Sjis;

namespace {

// Golden old pages: converted in a screen folder on disk, the page and every script file must
// come out byte for byte as written by hand from the rules.
TEST(ConvPageConvert, GoldenPagesConvertExactly) {
  struct Row {
    const char* name;
    const char* page;
    std::string old_version;
    AttributeRule rule;
    const char* expected_page;
    std::map<std::string, std::string> scripts;  // script file -> fixture
  };
  const Row rows[] = {
      {"old page, main program rule", "pages/screen_old.html", "1.3\n", AttributeRule::kQuotedWhole,
       "pages/screen_old.expected.html",
       {{"obj1.js", "pages/screen_old.obj1.js"},
        {"clock.js", "pages/screen_old.clock.js"},
        {"animswf.js", "pages/screen_old.animswf.js"}}},
      {"version 2.0 page", "pages/screen_20.html", "2.0\n", AttributeRule::kQuotedWhole,
       "pages/screen_20.expected.html",
       {{"snd1.js", "pages/screen_20.snd1.js"}, {"map.js", "pages/screen_20.map.js"}}},
      {"start screen without version", "pages/start_old.html", "", AttributeRule::kQuotedWhole,
       "pages/start_old.expected.html", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    const std::string original = Fixture(row.page);
    // The name text.html inside a screen folder matters: other pages keep their tags, as the next
    // test shows.
    vt_test::WriteFileBytes(dir / "d0000001/text.html", original);
    {
      CConvHtml page(InternalPath(dir / "d0000001/text.html"), row.rule);
      // The version is passed with its line end, in the form in which
      // CConvCourseCap::GetOldVersion returns it, and is empty if the header had none.
      page.SetOldVersion(row.old_version);
      EXPECT_EQ(page.Convert(), 0);
      EXPECT_TRUE(page.GetFailedScript().empty());
    }
    std::map<std::string, std::string> expected;
    expected["d0000001/text.html"] = Fixture(row.expected_page);
    expected["d0000001/text.html.old"] = original;
    for (const auto& [script, fixture] : row.scripts) expected["d0000001/" + script] = Fixture(fixture);
    std::map<std::string, std::string> actual = conv_test::Snapshot(dir.path());
    // Equal sizes, together with the lookup of each expected name below, mean that the two sets of
    // files are the same, so a stray script can't go unnoticed. It stops here because the lookup
    // adds missing names to the map.
    ASSERT_EQ(actual.size(), expected.size());
    for (const auto& [file, bytes] : expected) {
      SCOPED_TRACE(file);
      EXPECT_EQ(actual[file], bytes);
    }
  }
}

// A page that is not a screen's text.html keeps its tags; the old-version rules still apply.
TEST(ConvPageConvert, OtherPagesKeepTheirTags) {
  // The empty folder argument marks a page that is not a screen's, so there is no place for
  // scripts and the tags stay. Version 1.3 still brings the removal of the learning-control applet
  // and the "top." prefix.
  std::string out = CConvHtml::ConvertText(FixtureText("pages/screen_old.html"), "1.3", "",
                                           AttributeRule::kQuotedWhole);
  EXPECT_NE(out.find("<EMBED SRC=\"movie.mpg\""), std::string::npos);
  EXPECT_NE(out.find("<APPLET CODE=\"Clock.class\""), std::string::npos);
  EXPECT_EQ(out.find("lanqor.corvix.LearningControl.class"), std::string::npos);
  EXPECT_NE(out.find("function Next(){ top.document.TolvexCAI.NextScreen(); }"), std::string::npos);
}

// The rules one by one, in memory.
TEST(ConvPageConvert, TagAndAppletRules) {
  struct Row {
    const char* name;
    std::string old_version;
    std::string page;
    std::string expected;
    std::map<std::string, std::string> scripts;  // file name in the screen folder -> text
  };
  const std::string mp_class =
      "CLASSID=\"CLSID:22D6f312-B0F6-11D0-94AB-0080C74C7E95\"?TYPE=\"application/x-oleobject\">";
  // A tag is replaced up to the end of its line, line end included; what stands before it stays.
  // The script takes the name of the DIV id or, without one, of the source, which then serves
  // later tags too: "s.eva" gives seva.js, and the following t.gif overwrites that file. A source
  // loses its dots and a DIV id keeps them, while separators become "_" in both: "../common/x.gif"
  // gives _common_xgif.js, "..\..\evil" gives .._.._evil.js.
  const Row rows[] = {
      {"an EMBED with a lower-case source stays in the page", "2.0", "<EMBED src=\"a.mpg\">\n",
       "<EMBED src=\"a.mpg\">\n", {}},
      {"two EMBEDs in one DIV: one script file, the second wins", "2.0",
       "<DIV ID=\"d1\">\n<EMBED SRC=\"a.wmv\">\n<EMBED SRC=\"b.avi\">\n</DIV>\n",
       "<DIV ID=\"d1\">\n<script src=\"d1.js\"></script><script src=\"d1.js\"></script></DIV>\n",
       {{"d1.js", "document.write('<OBJECT ID=\"MediaPlayer2\" " + mp_class + "');\n"
                  "document.write('<PARAM NAME=\"FileName\" VALUE=\"b.avi\">');\n"
                  "document.write('<EMBED SRC=\"b.avi\">');\n"
                  "document.write('</OBJECT>');\n"}}},
      {"a tag line ending in a double-byte character keeps it", "2.0",
       "<DIV ID=\"x\">\n<EMBED SRC=\"a.gif\" ALT=" + Sjis("表") + "\n",
       "<DIV ID=\"x\">\n<script src=\"x.js\"></script>",
       {{"x.js", "document.write('<EMBED SRC=\"a.gif\" ALT=" + Sjis("表") + "');\n"}}},
      {"an EMBED outside a DIV names the script after its source and opens a DIV id", "2.0",
       "<P><EMBED SRC=\"s.eva\" HEIGHT=5></P>\n<EMBED SRC=\"t.gif\">\n",
       "<P><script src=\"seva.js\"></script><script src=\"seva.js\"></script>",
       {{"seva.js", "document.write('<EMBED SRC=\"t.gif\">');\n"}}},
      {"an applet closed on its own line moves that line only", "2.0",
       "<DIV ID=\"d\">\n<APPLET CODE=\"A.class\" NAME=\"a\"></APPLET>\n<P>x</P>\n</APPLET>\n",
       "<DIV ID=\"d\">\n<script src=\"a.js\"></script><P>x</P>\n</APPLET>\n",
       {{"a.js", "document.write('<APPLET CODE=\"A.class\" NAME=\"a\"></APPLET>');\n"}}},
      {"an applet block in lower case", "2.0",
       "<applet code=\"A.class\" name=\"a\">\n<param name=\"p\" value=\"1\">\n</applet>\n<P>y</P>\n",
       "<script src=\"a.js\"></script><P>y</P>\n",
       {{"a.js", "document.write('<applet code=\"A.class\" name=\"a\">');\n"
                 "document.write('<param name=\"p\" value=\"1\">');\n"
                 "document.write('</applet>');\n"}}},
      {"an applet without closing tag stays in the page", "2.0",
       "<DIV ID=\"d\">\n<APPLET CODE=\"A.class\" NAME=\"a\">\n<PARAM NAME=\"p\" VALUE=\"1\">\n",
       "<DIV ID=\"d\">\n<APPLET CODE=\"A.class\" NAME=\"a\">\n<PARAM NAME=\"p\" VALUE=\"1\">\n", {}},
      {"an applet with an empty name stays in the page", "2.0",
       "<DIV ID=\"d\">\n<APPLET CODE=\"A.class\" NAME=\"\">\n</APPLET>\n",
       "<DIV ID=\"d\">\n<APPLET CODE=\"A.class\" NAME=\"\">\n</APPLET>\n", {}},
      {"an applet without a name stays in the page", "2.0", "<APPLET CODE=\"A.class\">\n</APPLET>\n",
       "<APPLET CODE=\"A.class\">\n</APPLET>\n", {}},
      {"a DIV id with separators gives a plain script name", "2.0",
       "<DIV ID=\"..\\..\\evil\">\n<EMBED SRC=\"a.gif\">\n",
       "<DIV ID=\"..\\..\\evil\">\n<script src=\".._.._evil.js\"></script>",
       {{".._.._evil.js", "document.write('<EMBED SRC=\"a.gif\">');\n"}}},
      {"a source path gives a plain script name", "2.0", "<EMBED SRC=\"../common/x.gif\">\n",
       "<script src=\"_common_xgif.js\"></script>",
       {{"_common_xgif.js", "document.write('<EMBED SRC=\"../common/x.gif\">');\n"}}},
      {"a double-byte DIV id keeps its 0x5C trail byte", "2.0",
       "<DIV ID=\"" + Sjis("表") + "\"><EMBED SRC=\"a.gif\">\n",
       "<DIV ID=\"" + Sjis("表") + "\"><script src=\"" + Sjis("表") + ".js\"></script>",
       {{Sjis("表") + ".js", "document.write('<EMBED SRC=\"a.gif\">');\n"}}},
      {"old versions drop the learning-control applet up to its closing tag", "1.3",
       "a\n<APPLET CODE=\"lanqor.corvix.LearningControl.class\">\n<PARAM NAME=\"x\">\n</APPLET>\nb\n",
       "a\nb\n", {}},
      {"a learning-control applet closed on its line drops that line only", "1.3",
       "a\n<APPLET CODE=\"lanqor.corvix.LearningControl.class\"></APPLET>\nb\n</APPLET>\n",
       "a\nb\n</APPLET>\n", {}},
      {"a learning-control applet never closed drops its line only", "",
       "a\n<APPLET CODE=\"lanqor.corvix.LearningControl.class\">\nb\n", "a\nb\n", {}},
      {"version 2.0 keeps the learning-control applet", "2.0",
       "<APPLET CODE=\"lanqor.corvix.LearningControl.class\">\n</APPLET>\n",
       "<APPLET CODE=\"lanqor.corvix.LearningControl.class\">\n</APPLET>\n", {}},
      {"old versions put top. before every first player call", "1.3",
       "x=document.TolvexCAI.a;document.TolvexCAI.b\ntop.document.TolvexCAI.c\n",
       "x=top.document.TolvexCAI.a;document.TolvexCAI.b\ntop.top.document.TolvexCAI.c\n", {}},
      {"2.0 with its line end counts as newer than 2.0", "2.0\n", "document.TolvexCAI.a\n",
       "document.TolvexCAI.a\n", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Declared before the scope that installs it, so that the previous operations are back before
    // this object is destroyed.
    conv_test::MemoryFileOps memory;
    conv_test::ScopedFileOps scoped(&memory);
    std::string failed;
    // The folder is an internal path with backslashes, and a script's path is that folder, a
    // backslash and the file name.
    EXPECT_EQ(CConvHtml::ConvertText(row.page, row.old_version, "\\c\\d1", AttributeRule::kQuotedWhole,
                                     &failed),
              row.expected);
    EXPECT_TRUE(failed.empty());
    std::map<std::string, std::string> expected;
    // The rows hold text with LF, but scripts are written in text mode, so the expected bytes go
    // through the same translation.
    for (const auto& [name, text] : row.scripts) expected["\\c\\d1\\" + name] = platform::fs::ToTextMode(text);
    // The whole map is compared, so a second script, or the page itself being written, would fail
    // the row. An empty map is expected where the tag stays in the page.
    EXPECT_EQ(memory.files, expected);
  }
}

// A script file that can't be written keeps its tag in the page, and the failure is reported.
TEST(ConvPageConvert, UnwritableScriptKeepsTheTag) {
  conv_test::MemoryFileOps memory;
  // Just the first DIV's script fails. The second must still be moved, so one failure does not end
  // the conversion.
  memory.fail_write = [](const std::string& path) { return path == "\\c\\d1\\obj.js"; };
  conv_test::ScopedFileOps scoped(&memory);
  const std::string page =
      "<DIV ID=\"obj\"><EMBED SRC=\"a.mpg\">\n</DIV>\n<DIV ID=\"ok\"><EMBED SRC=\"b.gif\">\n</DIV>\n";
  std::string failed;
  EXPECT_EQ(CConvHtml::ConvertText(page, "2.0", "\\c\\d1", AttributeRule::kQuotedWhole, &failed),
            "<DIV ID=\"obj\"><EMBED SRC=\"a.mpg\">\n</DIV>\n<DIV ID=\"ok\"><script src=\"ok.js\"></script></DIV>\n");
  // The caller gets the full path of the script, not just its name.
  EXPECT_EQ(failed, "\\c\\d1\\obj.js");
  EXPECT_EQ(memory.files.size(), 1u);
  EXPECT_EQ(memory.files.count("\\c\\d1\\ok.js"), 1u);
}

// Script names made from page attributes never leave the screen folder on disk.
TEST(ConvPageConvert, ScriptFilesStayInTheScreenFolder) {
  vt_test::TempDir dir;
  // The screen folder lies two levels down, so "../../../x" taken literally would end outside the
  // temporary folder, where the snapshot can't see it. The closing DIV tag ends the use of its id,
  // so the second EMBED is named after its own source.
  vt_test::WriteFileBytes(dir / "c/d0000001/text.html",
                          "<DIV ID=\"../../../x\"><EMBED SRC=\"a.gif\">\r\n</DIV>\r\n"
                          "<EMBED SRC=\"/tmp/y.gif\">\r\n");
  {
    CConvHtml page(InternalPath(dir / "c/d0000001/text.html"));
    EXPECT_EQ(page.Convert(), 0);
  }
  std::map<std::string, std::string> files = conv_test::Snapshot(dir.path());
  // The page, its .old copy and two scripts. A script written elsewhere would be missing from this
  // count.
  EXPECT_EQ(files.size(), 4u);
  EXPECT_EQ(files.count("c/d0000001/.._.._.._x.js"), 1u);
  EXPECT_EQ(files.count("c/d0000001/_tmp_ygif.js"), 1u);
}

TEST(ConvPageConvert, DocumentWriteLinesDropTrailingControlBytesOnly) {
  // The trailing CR, LF, tab and 0x01 all go, being below 0x20, and one LF is put after the
  // statement instead.
  EXPECT_EQ(CConvJs::DocumentWriteLine("<P>a</P>\r\n\t\x01"), "document.write('<P>a</P>');\n");
  // Blanks at either end stay, and so does 0x7F, which is not treated as a control byte here.
  EXPECT_EQ(CConvJs::DocumentWriteLine(" x \x7f"), "document.write(' x \x7f');\n");
  EXPECT_EQ(CConvJs::DocumentWriteLine(""), "document.write('');\n");
  EXPECT_EQ(CConvJs::MakeFileName(""), ".js");
  // The colon, the byte 0x01 and the slash become one "_" each, hence the two in a row before "c".
  EXPECT_EQ(CConvJs::MakeFileName("a:b\x01/c"), "a_b__c.js");
}

}  // namespace
