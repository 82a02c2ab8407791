// Every writer of a page that the player shows gives the page the reference to the player's script
// library, also when what it starts from has none: a page without it shows its question but never
// judges the answer. The writers: a new screen's skeleton, a screen group's start page, the
// question-set generator (question, start, end, both evaluation and retry pages, from templates and
// program pages that all lack the line), the screen's save of a page made without it, and the
// text-level helper the generator uses, on the page shapes it meets.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/pathutil.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/screenupkeep.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/framekinds.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "wizard/mirngenerate.h"
#include "wizard/mirnrandom.h"
#include "wizard/mirnwizardstate.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;

// How many times the bytes hold a SCRIPT tag whose src is the library (case aside).
int CountLibraryTags(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  int count = 0;
  for (std::size_t at = bytes.find("<script"); at != std::string::npos; at = bytes.find("<script", at + 1)) {
    const std::size_t end = bytes.find('>', at);
    if (bytes.substr(at, end - at).find("src=\"../yelvo.js\"") != std::string::npos) ++count;
  }
  return count;
}

// The page at `path` as the player reads it: the library referenced once, in HEAD.
::testing::AssertionResult PlaysWithTheLibrary(const std::string& path) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) return ::testing::AssertionFailure() << "no page " << path;
  if (CountLibraryTags(bytes) != 1) return ::testing::AssertionFailure() << "library tags in:\n" << bytes;
  DHtmlObjC page;
  page.SetFullPath(path);
  if (!page.Load() || !HasPlayerScript(page)) return ::testing::AssertionFailure() << "not in HEAD:\n" << bytes;
  return ::testing::AssertionSuccess();
}

// UTF-8 lines as CP932 with CR LF line ends.
std::string Lines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += Sjis(line) + "\r\n";
  return out;
}

// A page that plays in every respect but the library's line.
const std::string kPageWithoutLibrary = Lines({
    "<HTML>", "<HEAD>", "<TITLE>ページ</TITLE>", "</HEAD>", "<BODY onLoad=\"frameInit()\">",
    "<DIV TOLVEXCAI=\"B\" style=\"position:absolute; left:0px; top:0px\">",
    "<INPUT TYPE=\"image\" SRC=\"../yvtent.gif\" onClick=\"decisionAnswer(0)\"></DIV>",
    "<DIV ID=\"text1\" style=\"position:absolute; left:20px; top:60px; width:300px; height:40px\">問題です</DIV>",
    "</BODY>", "</HTML>",
});

// An open course in a temporary folder, with settings whose template folder is "templates", and a
// program folder whose retry page lacks the library too.
class PagePlayerScript : public ::testing::Test {
 protected:
  void SetUp() override {
    sfs::create_directories(course_);
    vt_test::WriteFileBytes(course_ / "course.cap", "[COMMON]\r\nCOURSE=pages\r\nVER=2.3\r\n");
    ASSERT_TRUE(GetMaterialMan().SetCourseFolder(InternalPath(course_ / "course.cap")));
    // The program folder: the build's learning-control files, a retry page without the library.
    const char* bin = std::getenv("VT_BIN_DIR");
    ASSERT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
    const sfs::path built(bin);
    for (const char* name : {"frame.scn", "mirnrty.scn"}) sfs::copy_file(built / name, programs_ / name);
    vt_test::WriteFileBytes(programs_ / "mirnrty.html", kPageWithoutLibrary);
    RegisterFrameKinds();
  }
  void TearDown() override {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  std::string Course(const std::string& rest) const { return InternalPath(course_) + "\\" + rest; }

  vt_test::TempDir dir_;
  sfs::path course_ = dir_ / "c0000001";
  sfs::path templates_ = dir_ / "templates";
  sfs::path programs_ = [this] {
    sfs::create_directories(dir_ / "program");
    return dir_ / "program";
  }();
  vt_test::SettingsSandbox settings_{{{"DefaultMirnDir", InternalPath(dir_ / "templates")}}};
  platform::ui::ScopedRecordingUi ui_;
};

// A question set from a template set none of whose pages has the library; title, evaluation and
// retry pages asked for.
void GenerateWithoutLibrary(const sfs::path& templates, const sfs::path& programs, const std::string& flow) {
  vt_test::WriteFileBytes(templates / "goals.txt",
                          Lines({"教材名\tページ", "学習者用目標１\tたし算", "学習者用応答カテゴリー１\tくり上がり",
                                 "目標１\tたし算", "応答カテゴリー１\tくり上がり", "正答へのメッセージ１\tはい",
                                 "応答カテゴリー１へのメッセージ１\tくり上がり", "最終メッセージ１\tおわり",
                                 "コース最後の正答メッセージ\tおわり"}));
  vt_test::WriteFileBytes(templates / "questions.txt",
                          Lines({"id\t画面\t問題\t画面名\t回答待ち時間\t正答\t目標Ａ\t応答カテゴリー１",
                                 "1\tq.html\t1+1は？\t問題1\t\t2\t1\t3"}));
  vt_test::WriteFileBytes(templates / "q.html",
                          Lines({"<HTML>", "<HEAD>", "<TITLE>問題</TITLE>", "</HEAD>", "<BODY>",
                                 "<SPAN TolvexMIRN=\"item\">問題文</SPAN>",
                                 "<FORM NAME=\"answercolumn\"><INPUT TYPE=\"text\" NAME=\"m_5_1\" TolvexMIRN=\"intact\">",
                                 "</FORM>", "</BODY>", "</HTML>"}));
  for (const char* name : {"評価目標画面.html", "評価応答画面.html"}) {
    vt_test::WriteFileBytes(templates / sfs::u8path(name),
                            Lines({"<HTML><HEAD><TITLE>評価</TITLE></HEAD><BODY onLoad=\"frameInit()\">",
                                   "<TABLE><TR><TD>%MIRN目標1%</TD><TD><FONT id=SstP01>P01</FONT></TD></TR>",
                                   "<TR><TD>%MIRNカテゴリー1%</TD><TD><FONT id=SstC01>C01</FONT></TD></TR></TABLE>",
                                   "</BODY></HTML>"}));
  }
  const std::string folder = InternalPath(templates) + "\\";
  MirnWizardState state;
  SetMirnRunData(state, folder + "goals.txt", folder + "questions.txt", folder, flow, {}, {}, {}, {});
  state.program_folder = InternalPath(programs) + "\\";
  state.title_screens = true;
  state.evaluation_screens = true;
  state.retry = true;
  MirnSeededRandomSource random(1);
  ASSERT_TRUE(GenerateFromTemplates(state, random));
}

TEST_F(PagePlayerScript, EveryWriterOfAPlayedPageReferencesTheLibrary) {
  sfs::create_directories(templates_);
  struct Row {
    const char* writer;
    std::function<std::string()> write;  // writes the page; gives its path ("" when it failed)
  };
  bool generated = false;
  auto generate = [&] {
    if (!generated) {
      generated = true;
      GenerateWithoutLibrary(templates_, programs_, Course("f0000001"));
    }
  };
  const std::vector<Row> rows = {
      {"new screen", [&] { return WritePageSkeleton("d0000090") ? Course("d0000090\\text.html") : ""; }},
      {"start page of a screen group",
       [&] {
         std::string path;
         return PrepareSpecialPage(&path, "f0000090", true, true) ? path : "";
       }},
      {"generated question", [&] { generate(); return Course("d0000001\\text.html"); }},
      {"generated start page", [&] { generate(); return Course("t0000001\\text.html"); }},
      {"generated end page", [&] { generate(); return Course("e0000001\\text.html"); }},
      {"generated goal evaluation", [&] { generate(); return Course("d0000002\\text.html"); }},
      {"generated category evaluation", [&] { generate(); return Course("d0000003\\text.html"); }},
      {"generated retry page", [&] { generate(); return Course("d0000004\\text.html"); }},
      {"screen saved in the editor",
       [&] {
         const std::string page = Course("d0000091\\text.html");
         if (!platform::fs::CreateFolder(Course("d0000091")) ||
             !platform::fs::SaveFileAtomically(page, kPageWithoutLibrary) || !CreateScreenControlFile("d0000091")) {
           return std::string();
         }
         bool saved = false;
         {
           DScnBaseC screen(nullptr);
           std::string title;
           if (screen.CreateRoot(nullptr) && screen.Open("d0000091", nullptr, title)) {
             screen.MarkModified();
             saved = screen.Save();
             screen.ReleaseObjects(false);
           }
           screen.ClearRoot();
         }
         GetFileManager().DiscardAll();
         return saved ? page : std::string();
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.writer);
    const std::string path = row.write();
    ASSERT_FALSE(path.empty());
    EXPECT_TRUE(PlaysWithTheLibrary(path));
  }
  EXPECT_TRUE(ui_.boxes().empty());
}

// The text form: where the line goes in the page shapes a template may have, and that a page with
// the line (in any case, with single quotes, without quotes) is left as it is.
TEST(PlayerScriptText, GoesAfterTitleElseHeadElseBeforeBodyAndOnlyWhenMissing) {
  const std::string tag = "<SCRIPT LANGUAGE=\"JavaScript1.2\" src=\"../yelvo.js\"></SCRIPT>";
  struct Row {
    const char* name;
    std::string page;
    std::string expected;  // "" when the page stays as it is
  };
  const std::vector<Row> rows = {
      {"after TITLE, CR LF", "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY></BODY></HTML>",
       "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n" + tag + "\r\n</HEAD>\r\n<BODY></BODY></HTML>"},
      {"after HEAD without TITLE, LF", "<html>\n<head>\n</head>\n<body></body></html>",
       "<html>\n<head>\n" + tag + "\n</head>\n<body></body></html>"},
      {"before BODY without HEAD", "<HTML><BODY>x</BODY></HTML>", "<HTML>" + tag + "\n<BODY>x</BODY></HTML>"},
      {"after HTML alone", "<HTML>x</HTML>", "<HTML>\n" + tag + "x</HTML>"},
      {"bare text", "x", tag + "\nx"},
      {"a TITLE in BODY is not the head's", "<HTML><BODY><P><TITLE>x</TITLE></BODY></HTML>",
       "<HTML>" + tag + "\n<BODY><P><TITLE>x</TITLE></BODY></HTML>"},
      {"the library in BODY does not count", "<HTML><HEAD></HEAD><BODY><SCRIPT src=\"../yelvo.js\"></SCRIPT></BODY></HTML>",
       "<HTML><HEAD>\n" + tag + "</HEAD><BODY><SCRIPT src=\"../yelvo.js\"></SCRIPT></BODY></HTML>"},
      {"another script only", "<HTML><HEAD><SCRIPT src=\"../other.js\"></SCRIPT></HEAD></HTML>",
       "<HTML><HEAD>\n" + tag + "<SCRIPT src=\"../other.js\"></SCRIPT></HEAD></HTML>"},
      {"present", "<HTML><HEAD>" + tag + "</HEAD><BODY></BODY></HTML>", ""},
      {"present in other case, single quotes", "<html><head><script SRC='../YELVO.JS'></script></head></html>", ""},
      {"present without quotes", "<HTML><HEAD><SCRIPT language=JavaScript src=../yelvo.js></SCRIPT></HEAD></HTML>", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string page = row.page;
    EXPECT_EQ(AddPlayerScriptText(page), !row.expected.empty());
    EXPECT_EQ(page, row.expected.empty() ? row.page : row.expected);
  }
}

// The tree form: after TITLE in HEAD, a HEAD made where there is none, nothing for a page that has it.
TEST(PlayerScriptTree, AddsTheElementOnceInHead) {
  struct Row {
    const char* name;
    std::string page;
    bool added;
  };
  const std::vector<Row> rows = {
      {"without", "<HTML><HEAD><TITLE>t</TITLE><META NAME=\"a\"></HEAD><BODY></BODY></HTML>", true},
      {"without HEAD", "<HTML><BODY>x</BODY></HTML>", true},
      {"with", "<HTML><HEAD><SCRIPT language=\"JavaScript1.2\" SRC=\"../Yelvo.js\"></SCRIPT></HEAD><BODY></BODY></HTML>",
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir / "text.html", row.page);
    DHtmlObjC page;
    page.SetFullPath(InternalPath(dir / "text.html"));
    ASSERT_TRUE(page.Load());
    EXPECT_EQ(AddPlayerScript(&page), row.added);
    EXPECT_FALSE(AddPlayerScript(&page));
    EXPECT_TRUE(HasPlayerScript(page));
    ASSERT_TRUE(page.Save());
    EXPECT_TRUE(PlaysWithTheLibrary(InternalPath(dir / "text.html")));
    if (row.added && row.page.find("<TITLE>") != std::string::npos) {
      // Right after TITLE, before what followed it.
      const std::string written = vt_test::ReadFileBytes(dir / "text.html");
      EXPECT_LT(written.find("</TITLE>"), written.find("yelvo.js"));
      EXPECT_LT(written.find("yelvo.js"), written.find("<META NAME")) << written;
    }
  }
}

}  // namespace
