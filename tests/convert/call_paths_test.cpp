/*
 * Checks how CConvHtml rewrites the call paths and media tags of converted course pages, at two
 * levels. The golden files go through the whole disk path: a page object is opened on a file, one
 * rewrite runs, and Commit swaps the result in and keeps the input under an added ".old". The rule
 * tables call the static text functions instead, which take and return strings, so single rules
 * can be tested without files. The last test covers an input that doesn't exist, where the
 * operations fail and the folder stays empty.
 */
#include <gtest/gtest.h>

#include <string>

#include "convert/conv_html.h"
#include "tests/convert/conv_test_util.h"

using conv_test::Fixture;
using conv_test::FixtureText;
using conv_test::InternalPath;

namespace {

// Each golden file is rewritten on disk by its operation and compared byte for byte.
TEST(ConvCallPaths, GoldenFilesRewriteExactly) {
  // The operation is a plain function pointer, which works because the lambdas in the table
  // capture nothing. The version a row needs is therefore written inside its lambda.
  struct Row {
    const char* name;
    const char* input;
    const char* file_name;
    const char* expected;
    int (*run)(CConvHtml&);
  };
  const Row rows[] = {
      {"system page of an old course", "pages/system_old.html", "system.html",
       "pages/system_old.expected.html", [](CConvHtml& h) { return h.RewriteCallPaths("1.3"); }},
      {"system page of a 2.2 course", "pages/system_22.html", "system.html",
       "pages/system_22.expected.html", [](CConvHtml& h) { return h.RewriteCallPaths("2.2"); }},
      {"script of the common folder", "pages/common_old.js", "lib.js", "pages/common_old.expected.js",
       [](CConvHtml& h) { return h.RewritePageCallPaths(); }},
      {"media script of a 2.1 course", "pages/media_21.js", "obj1.js", "pages/media_21.expected.js",
       [](CConvHtml& h) { return h.RewriteMediaTags(); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh folder for each row, so the file count at the end of the loop sees this row's files
    // only.
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / row.file_name, Fixture(row.input));
    {
      // The inner block destroys the page before the files are read back, so nothing it may still
      // hold open can affect the comparison.
      CConvHtml page(InternalPath(dir / row.file_name));
      EXPECT_EQ(row.run(page), 0);
      // The rewrite's 0 only reports success; the result is put in place by this separate call.
      EXPECT_TRUE(page.Commit());
    }
    EXPECT_EQ(vt_test::ReadFileBytes(dir / row.file_name), Fixture(row.expected));
    EXPECT_EQ(vt_test::ReadFileBytes(dir / (std::string(row.file_name) + ".old")), Fixture(row.input));
    // Exactly two files, the result and the ".old" copy, so a working file left behind would fail
    // the row.
    EXPECT_EQ(conv_test::Snapshot(dir.path()).size(), 2u);
  }
}

TEST(ConvCallPaths, FramePageRulesByVersion) {
  struct Row {
    const char* name;
    const char* version;
    std::string in;
    std::string out;
  };
  // The path already goes through yelvo, so rows using this text show only what happens to the
  // catch line. For 2.0 its empty body becomes a call through parent, built from the call on the
  // line before.
  const std::string catch_after_yelvo = "try{top.yelvo.course.A();\n}catch(e){;}\n";
  // For 1.3, "top." becomes "top.yelvo." once a line, and the call after it is remembered for a
  // catch on the very next line. In the control byte row the remembered call stops at the tab,
  // giving "course.A();", and the new catch line replaces the old one whole, " rest" included.
  const Row rows[] = {
      {"2.3 leaves the yelvo path alone", "2.3", catch_after_yelvo, catch_after_yelvo},
      {"1.9 leaves the yelvo path alone", "1.9", catch_after_yelvo, catch_after_yelvo},
      {"2.0 falls back to the course frame", "2.0", catch_after_yelvo,
       "try{top.yelvo.course.A();\n}catch(e){parent.course.A();}\n"},
      {"only the first occurrence is replaced", "1.3", "top.location.a;top.location.b\n",
       "top.yelvo.location.a;top.location.b\n"},
      {"the player call wins over the course path", "1.3",
       "top.course.document.TolvexCAI.a;top.course.b\n", "top.document.TolvexCAI.a;top.course.b\n"},
      {"the fallback is only for the next line", "1.3", "try{top.course.A();\nx();\n}catch(e){;}\n",
       "try{top.yelvo.course.A();\nx();\n}catch(e){;}\n"},
      {"the remembered call ends at a control byte", "1.3", "top.course.A();\tz\n}catch(e){;} rest\n",
       "top.yelvo.course.A();\tz\n}catch(e){parent.course.A();}\n"},
      {"a last line without line end", "1.3", "top.course.A()", "top.yelvo.course.A()"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Output is compared as a whole string, so line ends count too: a last line without one must
    // not gain one.
    EXPECT_EQ(CConvHtml::RewriteCallPathsText(row.in, row.version), row.out);
  }
}

TEST(ConvCallPaths, MediaScriptsPerPlayer) {
  // Media scripts write their tags through document.write, one tag a line, and the expected output
  // has the same form.
  auto w = [](const std::string& text) { return "document.write('" + text + "');\n"; };
  struct Row {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::string head = w("<OBJECT ID=\"x\">");
  // Twenty parameters that no player translates. The expected text leaves out the opening tag,
  // because that is replaced by the player's own.
  std::string many_in = head, many_out;
  for (int i = 0; i < 20; ++i) {
    std::string p = "<PARAM NAME=\"P" + std::to_string(i) + "\" VALUE=\"" + std::to_string(i) + "\">";
    many_in += w(p);
    many_out += w(p);
  }
  // The extension in the EMBED source picks the player, in either letter case: "a.SWF" gives
  // flash. Width and height move from the EMBED up to the OBJECT tag without quotes. Parameters
  // are renamed per player, so AutoRewind becomes LOOP for flash and real, and eva drops
  // ShowControls. A closing OBJECT tag is added although the inputs have none.
  const Row rows[] = {
      {"not an object script: copied unchanged", "<HTML>\n<EMBED SRC=\"a.swf\">\n",
       "<HTML>\n<EMBED SRC=\"a.swf\">\n"},
      {"empty file", "", ""},
      {"flash", head + w("<PARAM NAME=\"AutoRewind\" VALUE=\"true\">") +
                    w("<PARAM NAME=\"AutoStart\" VALUE=\"false\">") + w("<EMBED SRC=\"a.SWF\" WIDTH=\"9\">"),
       w("<OBJECT ID=\"FlashPlayer2\" WIDTH=9 CLASSID=\"CLSID:D27CDB6E-AE6D-11cf-96B8-444553540000\"?TYPE=\"application/x-oleobject\">") +
           w("<PARAM NAME=\"MOVIE\" VALUE=\"a.SWF\">") + w("<PARAM NAME=\"QUALITY\" VALUE=\"high\">") +
           w("<PARAM NAME=\"LOOP\" VALUE=\"true\">") + w("<PARAM NAME=\"PLAY\" VALUE=\"false\">") +
           w("<EMBED SRC=\"a.SWF\" WIDTH=\"9\">") + w("</OBJECT>")},
      {"eva", head + w("<PARAM NAME=\"ShowControls\" VALUE=\"1\">") + w("<EMBED SRC=\"a.eva\" height=4>"),
       w("<OBJECT ID=\"EvaPlayer2\" HEIGHT=4 CLASSID=\"CLSID:CF7DAC31-D63B-11D2-837B-00A0C95AB0A4\"?TYPE=\"application/x-eva\">") +
           w("<PARAM NAME=\"SRC\" VALUE=\"a.eva\">") + w("<EMBED SRC=\"a.eva\" height=4>") + w("</OBJECT>")},
      {"quicktime", head + w("<PARAM NAME=\"ShowControls\" VALUE=\"0\">") +
                        w("<PARAM NAME=\"AutoStart\" VALUE=\"1\">") + w("<EMBED SRC=\"a.mov\">"),
       w("<OBJECT ID=\"quicktime2\" CLASSID=\"CLSID:02BF25D5-8C17-4B23-BC80-D3488ABDDC6B\"?TYPE=\"video/quicktime\">") +
           w("<PARAM NAME=\"SRC\" VALUE=\"a.mov\">") + w("<PARAM NAME=\"CONTROLLER\" VALUE=\"True\">") +
           w("<PARAM NAME=\"AUTOPLAY\" VALUE=\"1\">") + w("<EMBED SRC=\"a.mov\">") + w("</OBJECT>")},
      {"real", head + w("<PARAM NAME=\"ShowControls\" VALUE=\"all\">") +
                   w("<PARAM NAME=\"AutoRewind\" VALUE=\"0\">") + w("<EMBED SRC=\"a.ra\">"),
       w("<OBJECT ID=\"real2\" CLASSID=\"CLSID:CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA\"?TYPE=\"audio/x-pn-realaudio-plugin\">") +
           w("<PARAM NAME=\"SRC\" VALUE=\"a.ra\">") + w("<PARAM NAME=\"CONTROLS\" VALUE=\"all\">") +
           w("<PARAM NAME=\"LOOP\" VALUE=\"0\">") + w("<EMBED SRC=\"a.ra\">") + w("</OBJECT>")},
      {"no embed: media player with an empty source", head,
       w("<OBJECT ID=\"MediaPlayer2\" CLASSID=\"CLSID:22D6f312-B0F6-11D0-94AB-0080C74C7E95\"?TYPE=\"application/x-oleobject\">") +
           w("<PARAM NAME=\"FileName\" VALUE=\"\">") + w("</OBJECT>")},
      {"more than sixteen further parameters are all kept", many_in,
       w("<OBJECT ID=\"MediaPlayer2\" CLASSID=\"CLSID:22D6f312-B0F6-11D0-94AB-0080C74C7E95\"?TYPE=\"application/x-oleobject\">") +
           w("<PARAM NAME=\"FileName\" VALUE=\"\">") + many_out + w("</OBJECT>")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CConvHtml::RewriteMediaTagsText(row.in), row.out);
  }
}

// An input that can't be read writes nothing and swaps nothing in.
TEST(ConvCallPaths, MissingInputChangesNothing) {
  vt_test::TempDir dir;
  {
    CConvHtml page(InternalPath(dir / "system.html"));
    EXPECT_FALSE(page.IsInputOpen());
    // The calls run on one object in a row, so an earlier failure must not let a later operation
    // or Commit succeed.
    EXPECT_EQ(page.RewriteCallPaths("2.2"), -1);
    EXPECT_EQ(page.Convert(), -1);
    EXPECT_EQ(page.RewritePageCallPaths(), -1);
    EXPECT_EQ(page.RewriteMediaTags(), -1);
    EXPECT_FALSE(page.Commit());
  }
  {
    // Here the folder of the screen is missing as well as the file.
    CConvHtml screen(InternalPath(dir / "d0000001/text.html"));
    EXPECT_EQ(screen.Convert(), -1);
  }
  // Both pages are destroyed by now, so this also catches files created or left behind when they
  // close.
  EXPECT_TRUE(conv_test::Snapshot(dir.path()).empty());
}

}  // namespace
