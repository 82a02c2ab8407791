// The start and end screens of a generated screen group, and what the page writer shares between
// its pages.
#include "wizard/mirnhtmlobj.h"

#include <cstdio>

#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "wizard/mirnfilejournal.h"

namespace {

using platform::text::Sjis;

// The width of 7 is a minimum: 't' and 12 give "t0000012", eight characters in all, while a number
// of more than seven digits makes a longer name instead of being cut.
std::string ScreenId(char kind, int number) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%c%07d", kind, number);
  return buf;
}

// The lines both screens open with, up to the next button and the school-grade block.
std::string PageHead(const std::string& title, const MirnCourseTexts& texts) {
  // Sjis wraps just the literals with Japanese text, to match the charset declared here; the title
  // and course texts are appended as they come, so they must already be in that encoding.
  std::string page =
      "<HTML>\n<HEAD>\n"
      "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=Shift_JIS\">\n"
      "<META HTTP-EQUIV=\"Cache-Control\" CONTENT=\"no-cache\">\n"
      "<META HTTP-EQUIV=\"Pragma\" CONTENT=\"no-cache\">\n"
      "<meta http-equiv=\"Expires\" content=\"Thu, 01 Dec 1994 16:00:00 GMT\">\n"
      "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">\n";
  page += "<TITLE>" + title + "</TITLE>\n";
  // BODY stays open on return: the caller appends its blocks and then kPageEnd.
  page +=
      "<SCRIPT language=\"JavaScript1.2\" src=\"../yelvo.js\"></SCRIPT>\n"
      "<SCRIPT language=\"JavaScript\" TolvexCAI=\"J\">\n<!--\n"
      "//-->\n</SCRIPT>\n</HEAD>\n<BODY onLoad=\"frameInit()\" BGCOLOR=\"#FFFFFF\">\n"
      "<DIV TOLVEXCAI=\"B\" style=\"position:absolute; left:0; top:0\">\n"
      "<INPUT TYPE=\"image\" src=\"../yvtent.gif\" align=\"top\" onclick=\"decisionAnswer(0)\" border=0></DIV>\n";
  // The grade block needs both values; with either one empty the page goes straight from the next
  // button to the caller's blocks.
  if (!texts.school_kind.empty() && !texts.school_year.empty()) {
    page += "<DIV style=\"position:absolute; left:24; top:42; line-height:27px\">\n";
    page += Sjis("<SPAN style=\"font-family:ＭＳ ゴシック; color:#000000; background-color:#FFFFFF; font-size:27px\" "
                 "TolvexMIRN=\"schoolgrade\">\n");
    page += texts.school_kind + " ";
    page += " " + texts.school_year + Sjis("年\n");
    page += "</SPAN>\n</DIV>\n";
  }
  return page;
}

// One positioned text block: a DIV at (left, top) with a SPAN of the given pixel size and marker.
std::string TextBlock(int left, int top, int size, const char* marker, const std::string& text) {
  // One string serves as line height and font size, so a line is as high as its text: size 27 at
  // top 310 ends at 337, clear of the start screen's next block at 383.
  const std::string px = std::to_string(size) + "px";
  std::string block = "<DIV style=\"position:absolute; left:" + std::to_string(left) + "; top:" +
                      std::to_string(top) + "; line-height:" + px + "\">\n";
  block += Sjis("<SPAN style=\"font-family:ＭＳ ゴシック; color:#000000; background-color:#FFFFFF; font-size:") + px +
           "\" TolvexMIRN=\"" + marker + "\">\n";
  block += text + "\n</SPAN>\n</DIV>\n";
  return block;
}

const char kPageEnd[] = "</BODY>\n</HTML>";

}  // namespace

MirnCourseTexts MirnCourseTextsFromHeader(const StringList& header_values) {
  // An index past the end yields an empty string, so a list of six values still fills the course
  // name (index 5) and leaves author and organisation empty.
  auto at = [&](std::size_t i) { return i < header_values.size() ? header_values[i] : std::string(); };
  MirnCourseTexts texts;
  texts.school_kind = at(2);
  texts.school_year = at(3);
  texts.course_name = at(5);
  texts.author = at(6);
  texts.organisation = at(7);
  return texts;
}

MirnHtmlObjC::MirnHtmlObjC() {
  wrap_font_.faceName = DefaultFontFaceName();
  wrap_font_.size = 105;
  wrap_font_.textColor = 0x000000;
  wrap_font_.backColor = 0xFFFFFF;
}

MirnHtmlObjC::~MirnHtmlObjC() = default;

bool MirnHtmlObjC::WriteFixedPage(const std::string& folder, const std::string& page) {
  // The journal call must come before MakeFolder, so that a failed run can tell the folders it
  // made from those already there. The short circuit also means that nothing is created when the
  // journal call fails; both failures show the same message.
  if (!MirnBeforeFolderCreate(folder) || !MakeFolder(folder)) {
    ShowMessage("MID_MirnDlg_MkdirError_title");
    return false;
  }
  // Start and end screens are text files: every line end is CR LF on disk.
  const std::string path = folder + "\\text.html";
  // The journal is told first here too, while a file about to be replaced still has its old
  // content. A failure of either call returns false without a message from this method.
  return MirnBeforeFileWrite(path) && platform::fs::SaveFileAtomically(path, platform::fs::ToTextMode(page));
}

bool MirnHtmlObjC::WriteTitlePage(const std::string& course_folder, int question_count, int screen_number,
                                  const MirnCourseTexts& texts) {
  std::string page = PageHead(Sjis("開始画面(") + texts.course_name + ")", texts);
  page += TextBlock(10, 154, 64, "course", texts.course_name);
  // A count of 25 is shown as "全部で、２５問あります。", with full-width digits to suit the Japanese text.
  page += TextBlock(20, 310, 27, "question",
                    Sjis("全部で、") + DigitsToFullWidth(std::to_string(question_count)) + Sjis("問あります。"));
  page += TextBlock(20, 383, 27, "organ", texts.organisation);
  page += TextBlock(20, 420, 27, "author", texts.author);
  page += kPageEnd;
  return WriteFixedPage(course_folder + ScreenId('t', screen_number), page);
}

bool MirnHtmlObjC::WriteEndingPage(const std::string& course_folder, int screen_number,
                                   const MirnCourseTexts& texts) {
  std::string page = PageHead(Sjis("終了画面(") + texts.course_name + ")", texts);
  page += TextBlock(10, 145, 64, "course", texts.course_name);
  // The closing word takes the "question" marker that the start screen gives its question count;
  // the organisation has no block here.
  page += TextBlock(20, 260, 64, "question", Sjis("おわり"));
  page += TextBlock(20, 420, 27, "author", texts.author);
  page += kPageEnd;
  // The letter 'e' keeps this folder apart from a start screen with the same number: 1 gives
  // "e0000001" beside "t0000001".
  return WriteFixedPage(course_folder + ScreenId('e', screen_number), page);
}
