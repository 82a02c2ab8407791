// What the page reader tests share: a course screen whose page is read by a screen object without
// a view (as the property editing reads a closed screen), the real frame kinds behind makers that
// also record each creation hint, and a dump of the frames read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/textarea.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/text/cp932.h"
#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framekinds.h"
#include "screen/illustframe.h"
#include "screen/messageframe.h"
#include "screen/movieframe.h"
#include "screen/pictureframe.h"
#include "screen/scnbase.h"
#include "screen/textframe.h"
#include "screen/webareaframe.h"
#include "tests/screen/screen_support.h"

namespace reader_test {

using platform::text::Sjis;

inline std::string Page(const std::string& body) {
  return "<HTML>\r\n<HEAD>\r\n<TITLE>t</TITLE>\r\n</HEAD>\r\n<BODY>\r\n" + body + "\r\n</BODY>\r\n</HTML>\r\n";
}

// A style that places a container at (left, top) with a size.
inline std::string At(int left, int top, int width, int height) {
  return "position:absolute; left:" + std::to_string(left) + "px; top:" + std::to_string(top) +
         "px; width:" + std::to_string(width) + "px; height:" + std::to_string(height) + "px";
}

// The real frame kinds, each behind a maker that first writes the hint it is given into `hints`.
class RecordingKinds {
 public:
  RecordingKinds() {
    RegisterFrameKinds();
    Wrap(kFrameText, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameTextC>(v, l, h); });
    Wrap(kFrameDrawing, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) {
      return std::make_unique<DScnFrameIllustC>(v, l, static_cast<FRAME_HINT_ILLUST*>(h));
    });
    Wrap(kFrameAnswer, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameAnswerC>(v, l, h); });
    Wrap(kFramePicture, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameBmpC>(v, l, h); });
    Wrap(kFrameMovie, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameAviC>(v, l, h); });
    Wrap(kFrameSound, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameSoundC>(v, l, h); });
    Wrap(kFrameWebArea, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameTxFileC>(v, l, h); });
    Wrap(kFrameMessage, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameMessC>(v, l, h); });
    Wrap(kFramePassword, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFramePassC>(v, l, h); });
    Wrap(kFrameApplet, [](VScreenC* v, DScnFrameManC* l, FRAME_HINT_BASE* h) { return std::make_unique<DScnFrameAppletC>(v, l, h); });
  }
  ~RecordingKinds() { RegisterFrameKinds(); }
  RecordingKinds(const RecordingKinds&) = delete;
  RecordingKinds& operator=(const RecordingKinds&) = delete;

  // The course folder, taken off the files the hints name.
  std::string folder;
  std::vector<std::string> hints;

 private:
  template <class Make>
  void Wrap(int kind, Make make) {
    DScnFrameManC::SetKindMaker(kind, [this, make](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
      hints.push_back(Describe(hint));
      return std::unique_ptr<DScnFrameC>(make(view, list, hint));
    });
  }
  std::string Rel(const std::string& path) const {
    const std::size_t at = path.find("c0000001\\");
    return at != std::string::npos ? path.substr(at + 9) : path;
  }
  static std::string Join(const StringList& list) {
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + list[i];
    return out;
  }
  std::string Describe(FRAME_HINT_BASE* hint) const {
    std::ostringstream out;
    if (auto* h = dynamic_cast<FRAME_HINT_TEXT*>(hint)) {
      out << "text size=" << h->font.size;
    } else if (auto* h = dynamic_cast<FRAME_HINT_ILLUST*>(hint)) {
      out << "drawing " << Rel(h->file) << " border=" << h->border;
    } else if (auto* h = dynamic_cast<FRAME_HINT_ANSWER*>(hint)) {
      out << "answer " << h->answerKind << " name=" << h->name << " choices=" << Join(h->choices) << " rows=" << h->rows
          << " cols=" << h->columns << " text=" << h->initialText << " inrow=" << h->choicesInRow;
      if (h->applet != nullptr) out << " code=" << h->applet->code << " in=" << Join(h->applet->inputVariables);
    } else if (auto* h = dynamic_cast<FRAME_HINT_PIC*>(hint)) {
      out << "picture " << Rel(h->file) << " chosen=" << Rel(h->chosenName) << " " << h->width << "x" << h->height
          << " border=" << h->border;
    } else if (auto* h = dynamic_cast<FRAME_HINT_MOVIE*>(hint)) {
      out << "movie " << Rel(h->file) << " " << h->width << "x" << h->height;
    } else if (auto* h = dynamic_cast<FRAME_HINT_SOUND*>(hint)) {
      out << "sound " << Rel(h->file);
    } else if (auto* h = dynamic_cast<FRAME_HINT_TXFILE*>(hint)) {
      out << "web " << Rel(h->file) << " border=" << h->border << " scroll=" << h->scrollBar;
    } else if (auto* h = dynamic_cast<FRAME_HINT_MESS*>(hint)) {
      out << "message size=" << h->font.size << " vertical=" << h->font.vertical;
    } else if (dynamic_cast<FRAME_HINT_PASS*>(hint) != nullptr) {
      out << "password";
    } else if (auto* h = dynamic_cast<FRAME_HINT_APPLET*>(hint)) {
      out << "applet " << h->applet.code << " archive=" << Rel(h->applet.archive) << " in=" << Join(h->applet.inputVariables)
          << " out=" << Join(h->applet.outputVariables) << " pre=" << h->runBeforeDisplay;
    } else {
      out << "kind " << hint->kind;
    }
    return out.str();
  }
};

// Kind, rectangle and, for text frames, the format, line gap, text and text areas.
inline std::string DumpFrame(const DScnFrameC* frame) {
  std::ostringstream out;
  const VRect r = frame->GetRect();
  out << frame->GetKind() << " (" << r.left << "," << r.top << "," << r.right << "," << r.bottom << ")";
  const auto* text = dynamic_cast<const DScnFrameTextC*>(frame);
  if (text == nullptr) return out.str();
  const DocDataC* doc = text->GetDocument();
  const FONT_INFO& f = doc->GetDefaultFont();
  out << " size=" << f.size << " bold=" << f.bold << " underline=" << f.underline << " color=" << f.textColor
      << " v=" << f.vertical << " a=" << f.align << " gap=" << doc->GetLineGap() << " click=" << frame->HasClickAreas();
  std::string plain;
  doc->GetPlainText(plain, true);
  for (std::size_t at; (at = plain.find("\r\n")) != std::string::npos;) plain.replace(at, 2, "|");
  out << " \"" << plain << "\"";
  std::vector<int> ids;
  doc->GetTextAreaIds(ids);
  for (int id : ids) {
    const auto* area = dynamic_cast<const TXAreaDataC*>(doc->FindTextArea(id));
    if (area == nullptr) continue;
    std::string range;
    doc->GetRangeText(range, id);
    out << " [" << area->GetKind() << ":" << range;
    if (area->GetKind() == TXAreaDataC::kClickArea) {
      std::string url;
      int underline = 0;
      area->GetAction().GetUrl(url, underline);
      out << " action=" << area->GetAction().GetOption() << " url=" << url << " u=" << underline
          << " target=" << area->GetAction().GetTarget();
    }
    if (area->GetKind() == TXAreaDataC::kVariable) out << " var=" << area->GetValueName();
    if (area->GetKind() == TXAreaDataC::kRuby) out << " ruby=" << area->GetRuby();
    out << "]";
  }
  return out.str();
}

// Screen d0000001 of a course read without a view.
class ReaderScreen : public ::testing::Test {
 protected:
  ReaderScreen() { kinds.folder = course.Folder(); }
  ~ReaderScreen() override { Close(); }

  // Writes the page and the learning-control file and opens the screen; false when it cannot.
  bool Open(const std::string& body, const std::string& scn_hex = screen_test::kNewScreenScnHex) {
    Write(body, scn_hex);
    return Read();
  }
  void Write(const std::string& body, const std::string& scn_hex = screen_test::kNewScreenScnHex) {
    Close();
    course.WriteScreen("d0000001", Page(body), scn_hex);
  }
  // Opens what the cache holds of the screen (loading what it does not).
  bool Read() {
    Close(false);
    screen = std::make_unique<DScnBaseC>(nullptr);
    screen->CreateRoot(nullptr);
    std::string title;
    return screen->Open("d0000001", nullptr, title);
  }
  // Lets the screen go; with `discard` the cache forgets the screen's objects too.
  void Close(bool discard = true) {
    if (screen) {
      screen->ReleaseObjects(false);
      screen->ClearRoot();
      screen.reset();
    }
    if (discard) GetFileManager().DiscardAll();
  }
  std::vector<DScnFrameC*> Frames() const {
    std::vector<DScnFrameC*> frames;
    screen->CollectFrames(frames);
    return frames;
  }
  std::vector<std::string> Dump() const {
    std::vector<std::string> out;
    for (const DScnFrameC* frame : Frames()) out.push_back(DumpFrame(frame));
    return out;
  }
  // The page as it would be written now, from BODY's start tag on.
  std::string PageText() const {
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    screen->GetPageObject()->GetML()->BuildPageBytes(course.Folder() + "d0000001\\", out, scripts);
    const std::size_t body = out.find("<BODY");
    return body == std::string::npos ? out : out.substr(body);
  }

  screen_test::TempCourse course;
  RecordingKinds kinds;
  std::unique_ptr<DScnBaseC> screen;
};

}  // namespace reader_test
