// Pages written by hand (question templates, old material, imported pages), read the way the
// editor reads a screen and the way the page object reads a page, then saved and read again: the
// words a browser shows must stay apart where the page has blanks between them and stay together
// where it has none, and preformatted text keeps its line ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/answerframe.h"
#include "tests/screen/pagereader_support.h"
#include "tests/support/temp_dir.h"

namespace {

using reader_test::ReaderScreen;
using reader_test::Sjis;

struct HandWrittenPage {
  const char* file;
  // The text of each DIV with an ID, as the page object lists it (ruby readings left out).
  std::vector<std::string> div_texts;
  // What each frame read from the page shows: a text frame's text (line ends as "|"), an answer
  // column's choices (joined by "|").
  std::vector<std::string> frames;
};

// The fixtures (tests/screen/data/handwritten) and the words Chromium shows for them.
const HandWrittenPage kPages[] = {
    {"inline_tags.html",
     {"This is a bold word.", "Mixed bold italic under, redand a link end.", "outer inner after spaced words"},
     {"This is a bold word.", "Mixed bold italic under, redand a link end.", "outer inner after spaced words"}},
    {"entity_blanks.html",
     {"A blue B and  two", "one two inside word & more", "first\nsecond line"},
     {"A blue B and  two", "one two inside word & more", "first|second line"}},
    {"pre_block.html",
     {"first line\n  indented   line\n\nlast bold line"},
     {"first line|  indented   line||last bold line"}},
    {"cp932_words.html",
     {Sjis("これは 赤い 文字です。"), Sjis("表示 ソフト 予定　全角　空白"), Sjis("Read 漢字 aloud")},
     {Sjis("これは 赤い 文字です。"), Sjis("表示 ソフト 予定　全角　空白"), Sjis("Read 漢字 aloud")}},
    {"choice_labels.html", {"very good\nnot bad at all\n"}, {"very good|not bad at all"}},
};

std::string Fixture(const char* file) {
  return vt_test::ReadFileBytes(vt_test::DataFile(std::string("handwritten/") + file));
}

std::vector<std::string> DivTexts(const DHtmlObjC& page) {
  DHtmlObjC::NodeList nodes;
  StringList texts;
  page.ListFrameDivs(nodes, texts, true);
  return std::vector<std::string>(texts.begin(), texts.end());
}

std::string FrameText(const DScnFrameC* frame) {
  std::string out;
  if (const auto* text = dynamic_cast<const DScnFrameTextC*>(frame)) {
    text->GetDocument()->GetPlainText(out, true);
    for (std::size_t at; (at = out.find("\r\n")) != std::string::npos;) out.replace(at, 2, "|");
  } else if (const auto* answer = dynamic_cast<const DScnFrameAnswerC*>(frame)) {
    StringList choices;
    answer->GetChoiceList(&choices, nullptr, nullptr, nullptr);
    for (std::size_t i = 0; i < choices.size(); ++i) out += (i ? "|" : "") + choices[i];
  } else {
    out = "kind " + std::to_string(frame->GetKind());
  }
  return out;
}

class HandWrittenPages : public ReaderScreen {
 protected:
  std::vector<std::string> FrameTexts() const {
    std::vector<std::string> out;
    for (const DScnFrameC* frame : Frames()) out.push_back(FrameText(frame));
    return out;
  }
};

// The page object: loaded, saved and loaded again, every DIV keeps its words.
TEST_F(HandWrittenPages, ThePageObjectKeepsTheWordsThroughASave) {
  for (const HandWrittenPage& c : kPages) {
    SCOPED_TRACE(c.file);
    vt_test::TempDir dir;
    vt_test::WriteFileBytes(dir.path() / "text.html", Fixture(c.file));
    const std::string path = vt_test::InternalPath(dir.path() / "text.html");
    {
      DHtmlObjC page;
      page.SetFullPath(path);
      ASSERT_TRUE(page.Load());
      EXPECT_EQ(DivTexts(page), c.div_texts);
      ASSERT_TRUE(page.Save());
    }
    DHtmlObjC again;
    again.SetFullPath(path);
    ASSERT_TRUE(again.Load());
    EXPECT_EQ(DivTexts(again), c.div_texts) << vt_test::ReadFileBytes(dir.path() / "text.html");
    // A page the program wrote reads back as it was written.
    const std::string written = vt_test::ReadFileBytes(dir.path() / "text.html");
    ASSERT_TRUE(again.Save());
    EXPECT_EQ(vt_test::ReadFileBytes(dir.path() / "text.html"), written);
  }
}

// The screen the editor opens: the frames show the words; the frames write the page, and a screen
// opened from that page shows the same words, save after save. (A link's first save puts its
// underline on the link itself, which the next read takes as the run's format: the bytes settle
// from the second save on.)
TEST_F(HandWrittenPages, TheScreenKeepsTheWordsThroughASave) {
  for (const HandWrittenPage& c : kPages) {
    SCOPED_TRACE(c.file);
    Close();
    course.WriteScreen("d0000001", Fixture(c.file), screen_test::kNewScreenScnHex);
    ASSERT_TRUE(Read());
    EXPECT_EQ(FrameTexts(), c.frames);
    std::vector<std::string> written;
    for (int save = 1; save <= 3; ++save) {
      SCOPED_TRACE("save " + std::to_string(save));
      screen->MarkModified();
      ASSERT_TRUE(screen->Save());
      Close();
      ASSERT_TRUE(Read());
      written.push_back(PageText());
      EXPECT_EQ(FrameTexts(), c.frames) << written.back();
    }
    EXPECT_EQ(written[2], written[1]);
  }
}

}  // namespace
