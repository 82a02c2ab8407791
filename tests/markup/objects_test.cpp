/*
 * Checks how embeds, applets and objects leave a page for script files when it is saved and return
 * to the tree when it is loaded. It also checks which files a page refers to and what a failed
 * load or save leaves behind. The writing tests parse markup into a manager, save it to a real
 * folder or build the bytes in memory, and compare page, scripts and dumped tree exactly. The
 * include tests replace the disk by a map of paths, so they also see which files were asked for.
 * Where a test needs mode or services, it sets them before the manager parses, loads or builds
 * anything.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "markup/mlmanager.h"
#include "markup_dump.h"
#include "markup_fakes.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

using markup_test::Dump;
using markup_test::FakeMarkupServices;
using markup_test::ParseInto;

namespace {

// A screen folder on disk with a page manager in page mode.
class ScreenFolder {
 public:
  // Only the manager that saves gets the inline tags; the one SaveAndReload reads back with has
  // the mode alone.
  ScreenFolder() {
    ml.SetMode(1);
    markup_test::AddPageInlineTags(ml);
  }
  std::string PagePath() const { return vt_test::InternalPath((dir / "text.html").string()); }
  std::string Bytes(const std::string& name) const { return vt_test::ReadFileBytes(dir / name); }
  // Saves, loads into a fresh manager, and returns the tree read back.
  std::string SaveAndReload() {
    // Expectations are used because gtest's assertions need a function returning void; after a
    // failed save the load is still tried. The second manager gets no services, so whatever it
    // rebuilds comes from the page and script files themselves.
    EXPECT_TRUE(ml.Save(PagePath()));
    MLManagerC back;
    back.SetMode(1);
    EXPECT_TRUE(back.Load(PagePath()));
    return Dump(back);
  }

  vt_test::TempDir dir;
  MLManagerC ml;
};

// The last line gets its line end too: "a" and "b" give "a\r\nb\r\n", which is how the expected
// pages and scripts end.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* l : lines) out += std::string(l) + "\r\n";
  return out;
}

// ---- Writing objects into script files ----------------------------------------------------------

TEST(MarkupObjects, FlashMovieInADivBecomesAnIncludedObjectScript) {
  // The extension swf selects the Flash row. Its src setting, "movie", names the parameter that
  // carries the embed's address; width and height move onto the object, and quality becomes a
  // parameter of its own. The whole embed is repeated inside the object.
  FakeMarkupServices services;
  markup_test::SetFlashRow(services);
  ScreenFolder s;
  s.ml.SetServices(&services);
  ASSERT_TRUE(ParseInto(s.ml,
                        "<html><body><DIV ID=m_1_2><EMBED src=\"a.swf\" width=\"100\" height=\"50\" quality=\"high\">"
                        "</DIV></body></html>"));
  ASSERT_TRUE(s.ml.Save(s.PagePath()));
  const std::string page = Lines({"<html>", "<body>", "<DIV ID=m_1_2>", "<script src=\"m_1_2.js\"></script></DIV>",
                                  "</body>", "</html>"});
  EXPECT_EQ(s.Bytes("text.html"), page);
  EXPECT_EQ(s.Bytes("m_1_2.js"),
            Lines({"document.write('<object id=\"FlashObj\" width=\"100\" height=\"50\" classid=\"clsid:D27CDB6E\" "
                   "type=\"application/x-shockwave-flash\">');",
                   "document.write('<param name=\"movie\" value=\"a.swf\">');",
                   "document.write('<param name=\"quality\" value=\"high\">');",
                   "document.write('<EMBED src=\"a.swf\" width=\"100\" height=\"50\" quality=\"high\">');",
                   "document.write('</object>');"}));

  MLManagerC back;
  back.SetMode(1);
  back.SetServices(&services);
  ASSERT_TRUE(back.Load(s.PagePath()));
  // The embed had no id in the page, so on reading it receives the script's name without ".js",
  // here "m_1_2".
  const std::string tree =
      "html{body{DIV(ID=m_1_2){object(id=\"FlashObj\" width=\"100\" height=\"50\" classid=\"clsid:D27CDB6E\" "
      "type=\"application/x-shockwave-flash\"){param(name=\"movie\" value=\"a.swf\"),param(name=\"quality\" "
      "value=\"high\"),EMBED(src=\"a.swf\" width=\"100\" height=\"50\" quality=\"high\" id=\"m_1_2\")}}}}";
  EXPECT_EQ(Dump(back), tree);

  // A second save and reload change nothing.
  ASSERT_TRUE(back.Save(s.PagePath()));
  EXPECT_EQ(s.Bytes("text.html"), page);
  // This script becomes the new baseline and is not compared with the first one, because the
  // reloaded embed now carries an id that the first script did not hold. From here on, saving and
  // loading must settle: the third round has to give the same bytes.
  const std::string second_script = s.Bytes("m_1_2.js");
  MLManagerC third;
  third.SetMode(1);
  third.SetServices(&services);
  ASSERT_TRUE(third.Load(s.PagePath()));
  EXPECT_EQ(Dump(third), tree);
  ASSERT_TRUE(third.Save(s.PagePath()));
  EXPECT_EQ(s.Bytes("m_1_2.js"), second_script);
  EXPECT_EQ(s.Bytes("text.html"), page);
}

TEST(MarkupObjects, ObjectTableIsReadOnceFromTheSettings) {
  FakeMarkupServices services;
  markup_test::SetFlashRow(services);
  MLManagerC ml;
  ml.SetServices(&services);
  const auto& table = ml.GetObjectTable();
  // The first row has an empty name and the plain "src" key and comes ahead of the configured
  // ones; Object1 adds nothing, so Object2 lands at index 1. The quotes around its name are gone,
  // and "swf, flv" is split into two extensions without the blank.
  ASSERT_EQ(table.size(), 2u);
  EXPECT_EQ(table[0].name, "");
  EXPECT_EQ(table[0].source_key, "src");
  EXPECT_EQ(table[1].name, "FlashObj");
  EXPECT_EQ(table[1].source_key, "movie");
  EXPECT_EQ(table[1].extensions, (std::vector<std::string>{"swf", "flv"}));
  // Counted after the table was built, so any further read while the page is being built would
  // raise the number and fail the test.
  const int reads = services.setting_reads;
  std::string page;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
  ml.BuildPageBytes("", page, scripts);
  EXPECT_EQ(services.setting_reads, reads);
}

TEST(MarkupObjects, EmbedIdBecomesAParameterThatReadingDrops) {
  FakeMarkupServices services;
  markup_test::SetFlashRow(services);
  ScreenFolder s;
  s.ml.SetServices(&services);
  // "x.FLV" has to match the extension "flv" without regard to case. The missing width and height
  // become empty attributes of the object, and the valueless loop becomes a parameter with an
  // empty value.
  ASSERT_TRUE(ParseInto(s.ml, "<body><DIV ID=d9><EMBED src=x.FLV id=e1 loop></DIV></body>"));
  const std::string tree = s.SaveAndReload();
  EXPECT_NE(s.Bytes("d9.js").find("document.write('<param name=\"id\" value=\"e1\">');"), std::string::npos);
  EXPECT_NE(s.Bytes("d9.js").find("document.write('<param name=\"loop\" value=\"\">');"), std::string::npos);
  // The id parameter is gone after reading, while the embed keeps its own id "e1" and is not
  // renamed after the script d9.
  EXPECT_EQ(tree,
            "body{DIV(ID=d9){object(id=\"FlashObj\" width=\"\" height=\"\" classid=\"clsid:D27CDB6E\" "
            "type=\"application/x-shockwave-flash\"){param(name=\"movie\" value=\"x.FLV\"),param(name=\"loop\" "
            "value=\"\"),EMBED(src=x.FLV id=e1 loop)}}}");
}

TEST(MarkupObjects, WithoutSettingsAnEmbedIsOneDocumentWriteLine) {
  ScreenFolder s;
  ASSERT_TRUE(ParseInto(s.ml, "<body><DIV ID=v1><EMBED src=a.swf width=1 height=2></DIV></body>"));
  const std::string tree = s.SaveAndReload();
  // With no row to match, the embed is not wrapped in an object. Its attributes stay unquoted as
  // they were, and only the id added on reading is quoted.
  EXPECT_EQ(s.Bytes("v1.js"), Lines({"document.write('<EMBED src=a.swf width=1 height=2>');"}));
  EXPECT_EQ(tree, "body{DIV(ID=v1){EMBED(src=a.swf width=1 height=2 id=\"v1\")}}");
}

TEST(MarkupObjects, BackgroundSoundIsNamedAfterItsFileInTheScreenFolder) {
  vt_test::TempDir course;
  ScreenFolder s;
  // This embed stands outside any DIV, so the name comes from its file: the folder and the dot are
  // dropped, and "../common/bgm.mp3" gives "bgmmp3".
  ASSERT_TRUE(ParseInto(s.ml, "<body><EMBED SRC=\"../common/bgm.mp3\" WIDTH=0 HEIGHT=0><p>x</p></body>"));
  const std::string tree = s.SaveAndReload();
  EXPECT_EQ(s.Bytes("text.html"), Lines({"<body>", "<script src=\"bgmmp3.js\"></script><p>x</p>", "</body>"}));
  EXPECT_EQ(s.Bytes("bgmmp3.js"), Lines({"document.write('<EMBED SRC=\"../common/bgm.mp3\" WIDTH=0 HEIGHT=0>');"}));
  // The script belongs beside the page; a "common" folder next to the screen folder would mean
  // that the sound's own path had been followed when writing.
  EXPECT_FALSE(std::filesystem::exists(s.dir.path().parent_path() / "common"));
  EXPECT_EQ(tree, "body{EMBED(SRC=\"../common/bgm.mp3\" WIDTH=0 HEIGHT=0 id=\"bgmmp3\"),p{\"x\"}}");
}

// Script names come from the page; each is confined to a plain name in the screen folder, used by
// one object only; an object without a usable name stays in the page.
TEST(MarkupObjects, ScriptNamesAreConfinedAndNeverShared) {
  struct Case {
    const char* name;
    const char* body;
    std::vector<std::string> scripts;  // file names written, in order
    const char* page_tail;             // the page between the body tags
  } cases[] = {
      {"folder parts of a DIV id are dropped", "<DIV ID=..\\..\\evil><EMBED src=a.swf></DIV>", {"evil.js"},
       "<DIV ID=..\\..\\evil>\r\n<script src=\"evil.js\"></script></DIV>\r\n"},
      {"slashes too", "<DIV ID=a/b><EMBED src=a.swf></DIV>", {"b.js"},
       "<DIV ID=a/b>\r\n<script src=\"b.js\"></script></DIV>\r\n"},
      {"a drive name is not a file name", "<DIV ID=C:><EMBED src=a.swf></DIV>", {},
       "<DIV ID=C:>\r\n<EMBED src=a.swf>\r\n</DIV>\r\n"},
      {"a DIV without id leaves the embed in the page", "<DIV><EMBED src=a.swf></DIV>", {},
       "<DIV>\r\n<EMBED src=a.swf>\r\n</DIV>\r\n"},
      {"a second embed of a DIV does not reuse its name", "<DIV ID=m><EMBED src=a.swf><EMBED src=b.swf></DIV>",
       {"m.js"}, "<DIV ID=m>\r\n<script src=\"m.js\"></script><EMBED src=b.swf>\r\n</DIV>\r\n"},
      {"an applet without name after an embed", "<DIV ID=m><EMBED src=a.swf></DIV><APPLET code=X></APPLET>",
       {"m.js"}, "<DIV ID=m>\r\n<script src=\"m.js\"></script></DIV>\r\n<APPLET code=X>\r\n</APPLET>\r\n"},
      {"the same name twice leaves the second object in the page",
       "<DIV ID=d><EMBED src=a.swf></DIV><DIV ID=D><EMBED src=b.swf></DIV>", {"d.js"},
       "<DIV ID=d>\r\n<script src=\"d.js\"></script></DIV>\r\n<DIV ID=D>\r\n<EMBED src=b.swf>\r\n</DIV>\r\n"},
      {"an applet's own name wins over the DIV's", "<DIV ID=box><APPLET code=X name=aplt_1></APPLET></DIV>",
       {"aplt_1.js"}, "<DIV ID=box>\r\n<script src=\"aplt_1.js\"></script></DIV>\r\n"},
      {"sounds of the same title in two folders", "<EMBED src=a/s.wav width=0 height=0><EMBED src=b/s.wav width=0 height=0>",
       {"swav.js"}, "<script src=\"swav.js\"></script><EMBED src=b/s.wav width=0 height=0>\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MLManagerC ml;
    ml.SetMode(1);
    ASSERT_TRUE(ParseInto(ml, std::string("<html><body>") + c.body + "</body></html>"));
    std::string page;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    // The page is only built in memory here, so the folder need not exist; it merely becomes the
    // front part of each script's path.
    ml.BuildPageBytes("\\course\\d0000001\\", page, scripts);
    std::vector<std::string> names;
    for (const auto& script : scripts) {
      ASSERT_EQ(script.path.rfind("\\course\\d0000001\\", 0), 0u);
      // The folder "\course\d0000001\" is 17 characters long, so "\course\d0000001\evil.js" leaves
      // "evil.js".
      names.push_back(script.path.substr(17));
    }
    // Order and count both matter: an object whose name is unusable or already taken must give no
    // script at all. Names clash without regard to case, as with the ids "d" and "D", where only
    // "d.js" is written.
    EXPECT_EQ(names, c.scripts);
    EXPECT_EQ(page, std::string("<html>\r\n<body>\r\n") + c.page_tail + "</body>\r\n</html>\r\n");
    // Every script written is one the page's file list keeps.
    std::vector<std::string> referenced;
    ml.ListReferencedFiles(referenced, "");
    // The check runs from the scripts to the list and not the other way, because the list also
    // holds other files such as a.swf.
    for (const std::string& name : names) {
      EXPECT_NE(std::find(referenced.begin(), referenced.end(), name), referenced.end()) << name;
    }
  }
}

TEST(MarkupObjects, AppletWithFallbackContentKeepsAllOfIt) {
  ScreenFolder s;
  ASSERT_TRUE(ParseInto(s.ml,
                        "<body><DIV><APPLET code=\"Q.class\" name=\"aplt_1\"><PARAM name=\"a\" value=\"1\">Your browser "
                        "<b>cannot</b> run <!-- it -->it.</APPLET></DIV><p>after</p></body>"));
  // Taken before the first save, as the tree that both reloads must give back unchanged, fallback
  // text and comment included.
  const std::string before = Dump(s.ml);
  EXPECT_EQ(s.SaveAndReload(), before);
  // Each start tag, end tag, text and comment gets a line of its own. Blanks in a text are written
  // as "&nbsp;", yet the tree read back equals the one before. The DIV has no id, so the applet's
  // name supplies the file name.
  EXPECT_EQ(s.Bytes("aplt_1.js"),
            Lines({"document.write('<APPLET code=\"Q.class\" name=\"aplt_1\">');",
                   "document.write('<PARAM name=\"a\" value=\"1\">');", "document.write('Your&nbsp;browser&nbsp;');",
                   "document.write('<b>');", "document.write('cannot');", "document.write('</b>');",
                   "document.write('&nbsp;run&nbsp;');", "document.write('<!-- it -->');",
                   "document.write('it.');", "document.write('</APPLET>');"}));
  const std::string page = s.Bytes("text.html");
  // The same manager saves again, so a tree altered by its first save would show up here as a
  // different page or a different reload.
  EXPECT_EQ(s.SaveAndReload(), before);
  EXPECT_EQ(s.Bytes("text.html"), page);
}

TEST(MarkupObjects, UnclosedAppletTakesOnlyItsStartTagIntoTheScript) {
  ScreenFolder s;
  ASSERT_TRUE(ParseInto(s.ml, "<body><APPLET code=X name=ap>text<p>more</p></body>"));
  const std::string before = Dump(s.ml);
  EXPECT_EQ(s.SaveAndReload(), before);
  // Without an end tag the text and the paragraph are not the applet's children, so they stay in
  // the page behind the include.
  EXPECT_EQ(s.Bytes("text.html"),
            Lines({"<body>", "<script src=\"ap.js\"></script>text", "<p>more</p>", "</body>"}));
}

TEST(MarkupObjects, QuotesAndBackslashesInsideObjectsReadBackTheSame) {
  ScreenFolder s;
  ASSERT_TRUE(ParseInto(s.ml, "<body><APPLET name=q code=X></APPLET></body>"));
  // The tree keeps ownership of the node; this is only a plain pointer into it.
  TAG_NODE* applet = s.ml.GetRoot()->children[0].get();
  TAG_NODE* param = s.ml.InsertTag(applet, "param", -1, 0);
  // The value mixes both kinds of quotes with backslashes, one of them at the very end, where a
  // lone backslash in the script would escape the closing quote.
  const std::string value = "It's \"odd\" \\ C:\\path\\";
  s.ml.SetAttribute(param, "value", 1, value, 1);
  const std::string before = Dump(s.ml);
  EXPECT_EQ(s.SaveAndReload(), before);
  // Two layers of quoting meet here. The value holds double quotes, so the attribute is put in
  // single ones and its own apostrophe becomes "&#39;". Then the script string escapes those
  // single quotes with a backslash and doubles each backslash, so "C:\path\" becomes "C:\\path\\".
  EXPECT_NE(s.Bytes("q.js").find("document.write('<param value=\\'It&#39;s \"odd\" \\\\ C:\\\\path\\\\\\'>');"),
            std::string::npos)
      << s.Bytes("q.js");
}

// ---- Reading includes ---------------------------------------------------------------------------

class IncludeReading : public ::testing::Test {
 protected:
  void SetUp() override {
    ml.SetMode(1);
    // The path is noted before the lookup, so a request for a missing file is recorded as well. A
    // false result stands for a file that cannot be read, and the page then keeps its script tag.
    ml.SetScriptReader([this](const std::string& path, std::string& bytes) {
      requested.push_back(path);
      auto it = files.find(path);
      if (it == files.end()) return false;
      bytes = it->second;
      return true;
    });
  }
  std::string Read(const std::string& page) {
    // With this folder an include of "a.js" is asked for as "\c\d1\a.js", which is the form the
    // keys of the map must have.
    EXPECT_TRUE(ml.Parse(page, "\\c\\d1\\"));
    ml.BuildTree();
    return Dump(ml);
  }

  MLManagerC ml;
  std::map<std::string, std::string> files;
  std::vector<std::string> requested;
};

TEST_F(IncludeReading, NamesFromThePageNeverLeaveTheScreenFolder) {
  const std::string embed = "document.write('<embed src=a.swf>');\r\n";
  // The files are stored under the plainly joined names, so a reader that joined without checking
  // would find them and their embeds would appear in the tree.
  for (const char* name : {"..\\x.js", "../x.js", "\\abs.js", "C:x.js", "sub/y.js", "sub\\y.js", "ok.js"}) {
    files[std::string("\\c\\d1\\") + name] = embed;
  }
  // This is the file "..\x.js" leads to once the path is resolved, so resolving the name first
  // would not go unnoticed either.
  files["\\c\\x.js"] = embed;
  const std::string tree = Read(
      "<body><script src=\"..\\x.js\"></script><script src=\"../x.js\"></script><script src=\"\\abs.js\"></script>"
      "<script src=\"C:x.js\"></script><script src=\"sub/y.js\"></script><script src=\"ok.js\"></script></body>");
  // The request list is compared as a whole: the refused names must not even reach the reader, not
  // merely fail to load.
  EXPECT_EQ(requested, (std::vector<std::string>{"\\c\\d1\\ok.js"}));
  EXPECT_EQ(tree,
            "body{script(src=\"..\\x.js\"){},script(src=\"../x.js\"){},script(src=\"\\abs.js\"){},"
            "script(src=\"C:x.js\"){},script(src=\"sub/y.js\"){},embed(src=a.swf id=\"ok\")}");
}

TEST_F(IncludeReading, IncludesAreReadOnlyInsideTheBodyAndOnlyScriptFiles) {
  files["\\c\\d1\\a.js"] = "document.write('<embed src=a.swf>');\r\n";
  files["\\c\\d1\\b.txt"] = "document.write('<embed src=b.swf>');\r\n";
  files["\\c\\d1\\none.js"] = "var x = 1;\r\n";
  // The map compares keys exactly, so the upper-case name needs an entry of its own. The extension
  // is accepted in either case, and the id keeps the page's spelling, "A".
  files["\\c\\d1\\A.JS"] = files["\\c\\d1\\a.js"];
  // Four scripts stay as they are, each for another reason: one stands in the head, one is not a
  // ".js" file, one writes no tags and one is missing.
  EXPECT_EQ(Read("<head><script src=a.js></script></head><body><script src=b.txt></script>"
                 "<script src=none.js></script><script src=missing.js></script><SCRIPT SRC=A.JS></SCRIPT></body>"),
            "head{script(src=a.js){}} body{script(src=b.txt){},script(src=none.js){},script(src=missing.js){},"
            "embed(src=a.swf id=\"A\")}");
}

TEST_F(IncludeReading, EndTagFollowingLaterStaysALeftover) {
  files["\\c\\d1\\a.js"] = "document.write('<embed src=a.swf>');\r\n";
  // The embed takes the place of the start tag alone. Because "x" stands between the two tags, the
  // end tag is not taken along and remains in the tree as "/script".
  EXPECT_EQ(Read("<body><script src=a.js>x</script></body>"), "body{embed(src=a.swf id=\"a\"),\"x\",/script}");
}

TEST_F(IncludeReading, ScriptsOfTheOldWriterReadBack) {
  // Lines written without escapes, a comment line before the tags, and a line that ends the reading.
  files["\\c\\d1\\o.js"] =
      "// player object\r\n"
      "document.write('<object id=\"Obj\" width=\"1\" height=\"2\" classid=\"c\" type=\"t\">');\r\n"
      "document.write('<param name=\"ID\" value=\"x\">');\r\n"
      "document.write('<param name=\"title\" value=\"it's\">');\r\n"
      "document.write('<embed src=\"a.swf\" id=\"mine\">');\r\n"
      "document.write('</object>');\r\n"
      "var ignored = 1;\r\n"
      "document.write('<embed src=\"never.swf\">');\r\n";
  // The parameter named "ID" is dropped although it is in upper case, and the bare apostrophe in
  // "it's" does not cut the value short. The embed has its own id, so it is not named after
  // "o.js".
  EXPECT_EQ(Read("<body><script src=o.js></script></body>"),
            "body{object(id=\"Obj\" width=\"1\" height=\"2\" classid=\"c\" type=\"t\"){param(name=\"title\" "
            "value=\"it's\"),embed(src=\"a.swf\" id=\"mine\")}}");
}

TEST_F(IncludeReading, TagWithoutClosingBracketRunsToTheLineEnd) {
  // The last ">" of the second line stands before its tag: the tag is read to the line's end.
  files["\\c\\d1\\p.js"] =
      "document.write('<applet name=\"a\" code=\"X\">');\r\n"
      "x> <param name=\"p\" value=\"1\"\r\n"
      "document.write('</applet>');\r\n";
  // The unclosed tag ends with its line, so the next line is still read as the applet's end tag
  // and the param becomes its child.
  EXPECT_EQ(Read("<body><script src=p.js></script></body>"),
            "body{applet(name=\"a\" code=\"X\"){param(name=\"p\" value=\"1\")}}");
}

// ---- Files a page refers to ---------------------------------------------------------------------

TEST(MarkupReferencedFiles, ListsAttributesPlayerCallsScriptsAndMessagePictures) {
  FakeMarkupServices services;
  // The pictures are ended in four ways: by a double quote, a single quote, a blank and a closing
  // bracket. The text with a bare "src=" accounts for the empty entry that closes the expected
  // list.
  services.SetMessages("d0000001", {"<img src=\"m1.gif\"> and <IMG SRC='m2.png'>", "x SRC=m3.jpg y src=m4.gif>",
                                    "src=", "no pictures"});
  MLManagerC ml;
  ml.SetMode(1);
  ml.SetServices(&services);
  ASSERT_TRUE(ParseInto(ml,
                        "<html><head><script src=head.js></script></head>"
                        "<BODY style=\"background: url( bg.png )\">"
                        "<img src=p.gif onClick=\"audioPlay('s.wav')\">"
                        "<a HREF=\"javascript:execWinObject('1','w.html')\">x</a>"
                        "<a href=\"javascript:imageChange('i','src=big.png alt')\">y</a>"
                        "<a href=\"javascript:imageChange('i','src=nosp.png')\">z</a>"
                        "<APPLET codebase=\"../common/\" code=\"Q.class\" archive=\"a.jar  b.jar\" name=\"aplt_1\"></APPLET>"
                        "<object vjscodebase=\"./Calc.dll#Calc\" name=\"calc\"></object>"
                        "<DIV ID=m_1_2><EMBED src=\"mv.swf\" width=10 height=10></DIV>"
                        "<EMBED src=\"bg.mp3\" width=0 height=0>"
                        "<img src=\"\">"
                        "</BODY></html>"));
  std::vector<std::string> list{"stale"};
  ASSERT_TRUE(ml.ListReferencedFiles(list, "d0000001"));
  // Files named in the body come first, then the script names the page's objects would be saved
  // under, then the pictures of the messages. The codebase goes in front of the class and of each
  // archive, and "./Calc.dll#Calc" is cut to "Calc.dll". An address inside imageChange is listed
  // when a blank ends it, so "big.png" is there and "nosp.png" is not. The head's script and the
  // empty image address add nothing.
  EXPECT_EQ(list, (std::vector<std::string>{"bg.png",      "p.gif",        "s.wav",     "w.html",      "big.png",
                                            "../common/Q.class", "../common/a.jar", "../common/b.jar", "Calc.dll",
                                            "mv.swf",      "bg.mp3",       "aplt_1.js", "calc.js",     "m_1_2.js",
                                            "bgmp3.js",    "m1.gif",       "m2.png",    "m3.jpg",      "m4.gif",
                                            ""}));
}

TEST(MarkupReferencedFiles, NoBodyUnderTheDocumentElementGivesFalse) {
  MLManagerC ml;
  // The body stands beside the html element and not inside it, so it is not found. The list is
  // emptied all the same, and old entries cannot be taken for a result.
  ASSERT_TRUE(ParseInto(ml, "<html><head></head></html><body></body>"));
  std::vector<std::string> list{"stale"};
  EXPECT_FALSE(ml.ListReferencedFiles(list, "d1"));
  EXPECT_TRUE(list.empty());
}

// ---- Loading and saving -------------------------------------------------------------------------

TEST(MarkupFiles, LoadingASecondFileReplacesTheFirst) {
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "a.xml", "<a><x>1</x></a>");
  vt_test::WriteFileBytes(dir / "b.xml", "<b><y>2</y></b>");
  MLManagerC ml;
  ASSERT_TRUE(ml.Load(vt_test::InternalPath((dir / "a.xml").string())));
  ASSERT_TRUE(ml.Load(vt_test::InternalPath((dir / "b.xml").string())));
  EXPECT_EQ(Dump(ml), "b{y{\"2\"}}");
  // The root must be that of the second document too, and not a pointer left over from the first.
  EXPECT_EQ(ml.GetName(ml.GetRoot()), "b");
}

TEST(MarkupFiles, FailedLoadKeepsTheDocumentAndSaysWhy) {
  platform::ui::ScopedRecordingUi ui;
  vt_test::TempDir dir;
  vt_test::WriteFileBytes(dir / "empty.xml", "");
  vt_test::WriteFileBytes(dir / "open.xml", "<a><!-- open");
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<keep>1</keep>"));
  // This edit marks the document as modified; both the added text and the mark must survive each
  // of the failed loads below.
  ml.InsertText(ml.GetRoot(), "2", 1, -1);
  struct Case {
    const char* file;
    MarkupStop stop;
    // For a comment left open the offset is where the comment starts: "<a>" takes three bytes, so
    // "open.xml" stops at 3.
    std::size_t offset;
  } cases[] = {{"missing.xml", MarkupStop::kCannotOpen, 0},
               {"empty.xml", MarkupStop::kEmptyFile, 0},
               {"open.xml", MarkupStop::kCommentNotClosed, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_FALSE(ml.Load(vt_test::InternalPath((dir / c.file).string())));
    EXPECT_EQ(ml.GetReadResult().stop, c.stop);
    EXPECT_EQ(ml.GetReadResult().offset, c.offset);
    EXPECT_EQ(Dump(ml), "keep{\"1\",\"2\"}");
    EXPECT_TRUE(ml.IsModified());
  }
  // Only the file that could not be opened is reported to the user.
  EXPECT_EQ(ui.boxes().size(), 1u);
}

TEST(MarkupFiles, FailedScriptWriteFailsTheSaveAndKeepsTheOldPage) {
  ScreenFolder s;
  vt_test::WriteFileBytes(s.dir / "text.html", "old page");
  std::filesystem::create_directory(s.dir / "m1.js");  // nothing can replace a folder
  ASSERT_TRUE(ParseInto(s.ml, "<body><DIV ID=m1><EMBED src=a.swf></DIV></body>"));
  // Cleared first, so that the mark found after the save can only have been set by the failure.
  s.ml.ClearModified();
  EXPECT_FALSE(s.ml.Save(s.PagePath()));
  EXPECT_TRUE(s.ml.IsModified());
  EXPECT_EQ(s.ml.GetSaveResult().error, MarkupSaveError::kScriptNotWritten);
  EXPECT_EQ(s.ml.GetSaveResult().path, vt_test::InternalPath((s.dir / "m1.js").string()));
  // The page on disk is left untouched when a script cannot be written, so it never refers to a
  // script that is not there.
  EXPECT_EQ(s.Bytes("text.html"), "old page");

  std::filesystem::remove(s.dir / "m1.js");
  // The same manager can simply save again once the obstacle is gone; success clears both the mark
  // and the error kept from the failed attempt.
  EXPECT_TRUE(s.ml.Save(s.PagePath()));
  EXPECT_FALSE(s.ml.IsModified());
  EXPECT_EQ(s.ml.GetSaveResult().error, MarkupSaveError::kNone);
}

TEST(MarkupFiles, FailedPageWriteFailsTheSave) {
  vt_test::TempDir dir;
  MLManagerC ml;
  ASSERT_TRUE(ParseInto(ml, "<a></a>"));
  ml.ClearModified();
  // The folder does not exist and saving does not create it. The document holds no objects, so no
  // script is involved and the error is that of the page itself.
  const std::string path = vt_test::InternalPath((dir / "no-folder" / "text.html").string());
  EXPECT_FALSE(ml.Save(path));
  EXPECT_TRUE(ml.IsModified());
  EXPECT_EQ(ml.GetSaveResult().error, MarkupSaveError::kPageNotWritten);
  EXPECT_EQ(ml.GetSaveResult().path, path);
}

}  // namespace
