// What the tests of the message, password, web-area and applet frames and their layouts share: a
// screen d0000001 of a temporary course with the real makers of those kinds, a measurer of fixed
// widths that records what it was asked, a recorder of the text-format reports, live views made
// by a fake host, and the content of a page form as the save writes it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/richtext/textformatsink.h"
#include "core/strutil.h"
#include "screen/appletframe.h"
#include "screen/messageframe.h"
#include "screen/webareaframe.h"
#include "screen_support.h"

namespace smallkinds_test {

// A 4-byte big-endian integer as bytes, for byte forms written by hand.
inline std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Every single-byte character is 10 pixels wide, every double-byte one 20; the line is as high
// as asked. Installed for the lifetime of the object; records each call.
class FixedLineMeasurer : public FrameTextMeasurerI {
 public:
  struct Call {
    std::string text, face;
    int height;
    bool bold, italic, underline;
  };
  FixedLineMeasurer() : previous_(SetFrameTextMeasurer(this)) {}
  ~FixedLineMeasurer() override { SetFrameTextMeasurer(previous_); }
  FixedLineMeasurer(const FixedLineMeasurer&) = delete;
  FixedLineMeasurer& operator=(const FixedLineMeasurer&) = delete;

  VSize MeasureLine(const std::string& text, const std::string& face, int height, bool bold, bool italic,
                    bool underline) const override {
    calls.push_back({text, face, height, bold, italic, underline});
    if (nothing) return {0, 0};
    int width = 0;
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) width += CharSizeAt(text, i) == 2 ? 20 : 10;
    return {width, height};
  }

  mutable std::vector<Call> calls;
  bool nothing = false;  // measure everything as (0, 0)

 private:
  const FrameTextMeasurerI* previous_;
};

// The text-format reports, installed for the lifetime of the object.
class FormatReports : public TextFormatSinkC {
 public:
  FormatReports() : previous_(SetTextFormatSink(this)) {}
  ~FormatReports() override { SetTextFormatSink(previous_); }
  FormatReports(const FormatReports&) = delete;
  FormatReports& operator=(const FormatReports&) = delete;
  void ShowFont(int mask, const FONT_INFO& font) override { shown.push_back({mask, font}); }
  std::vector<std::pair<int, FONT_INFO>> shown;

 private:
  TextFormatSinkC* previous_;
};

// The host of live views: each made view records into `log` as "W1", "W2", ...; with `refuse`
// the host cannot make one.
class FakeLiveViewHost {
 public:
  FakeLiveViewHost() {
    previous_ = SetWebAreaLiveViewMaker([this](VScreenC*, int child_id) -> std::unique_ptr<WebAreaLiveViewI> {
      child_ids.push_back(child_id);
      if (refuse) return nullptr;
      return std::make_unique<screen_test::FakeLiveView>("W" + std::to_string(child_ids.size()), &log);
    });
  }
  ~FakeLiveViewHost() { SetWebAreaLiveViewMaker(std::move(previous_)); }
  FakeLiveViewHost(const FakeLiveViewHost&) = delete;
  FakeLiveViewHost& operator=(const FakeLiveViewHost&) = delete;

  std::vector<int> child_ids;
  std::vector<std::string> log;
  bool refuse = false;

 private:
  WebAreaLiveViewMaker previous_;
};

// Screen d0000001 of a temporary course with its page loaded and its frame tree made, the real
// message, password, web-area and applet kinds registered over the stand-ins.
class SmallKindsScreen {
 public:
  SmallKindsScreen() {
    RegisterMessageFrameKinds();
    RegisterWebAreaFrameKind();
    RegisterAppletFrameKind();
  }
  virtual ~SmallKindsScreen() { tree.reset(); }

  // Writes the screen with a plain page (and its message file when given) and loads it.
  void Open(const std::string& messages = "") {
    course.WriteScreen("d0000001", screen_test::kPlainPage, screen_test::kNewScreenScnHex);
    if (!messages.empty()) vt_test::WriteFileBytes(course.NativeFolder() / "d0000001" / "kr.msg", messages);
    page = course.Page("d0000001");
    ASSERT_NE(page, nullptr);
    tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  }

  DScnFrameMessC* AddMessage(const FONT_INFO& font = {}, VRect rect = {20, 30, 220, 70}) {
    FRAME_HINT_MESS hint;
    hint.font = font;
    return Place<DScnFrameMessC>(hint, kPageFormMessage, rect);
  }
  DScnFramePassC* AddPassword(const FONT_INFO& font = {}, VRect rect = {40, 50, 140, 64}) {
    FRAME_HINT_PASS hint;
    hint.font = font;
    return Place<DScnFramePassC>(hint, kPageFormPass, rect);
  }
  DScnFrameTxFileC* AddWebArea(const std::string& file, int border = 0, int scroll_bar = 0,
                               VRect rect = {10, 20, 210, 170}) {
    FRAME_HINT_TXFILE hint;
    hint.file = file;
    hint.border = border;
    hint.scrollBar = scroll_bar;
    return Place<DScnFrameTxFileC>(hint, kPageFormAnswer, rect);
  }
  DScnFrameAppletC* AddApplet(const APPLET_INFO& applet = {}, VRect rect = {0, 0, 100, 50}) {
    FRAME_HINT_APPLET hint;
    hint.applet = applet;
    return Place<DScnFrameAppletC>(hint, kPageFormAnswer, rect);
  }

  // The content of the page's form of that name as the save writes it, without the FORM lines.
  std::string FormText(const std::string& name) {
    EXPECT_TRUE(tree->root->WriteHtml(page.get()));
    std::string bytes;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(ScreenFolder(), bytes, scripts);
    const std::size_t open = bytes.find("<FORM NAME=\"" + name + "\"");
    const std::size_t start = bytes.find("\r\n", open);
    const std::size_t end = bytes.find("</FORM>", open);
    if (open == std::string::npos || start == std::string::npos || end == std::string::npos) return bytes;
    return bytes.substr(start + 2, end - start - 2);
  }
  std::string ScreenFolder() const { return course.Folder() + "d0000001\\"; }
  int Steps() const { return tree->screen.undo.GetStepCount(); }
  // The aspect of the last committed step; -1 without one.
  int LastAspect() const {
    const SCN_UNDO_STEP* step = tree->screen.undo.GetStep(Steps() - 1);
    return step != nullptr ? step->aspect : -1;
  }

  screen_test::TempCourse course;
  screen_test::StandInKinds kinds;
  std::shared_ptr<DHtmlObjC> page;
  std::unique_ptr<screen_test::ScreenTree> tree;

 private:
  template <typename Frame>
  Frame* Place(FRAME_HINT_BASE& hint, int form, VRect rect) {
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(form);
    auto* frame = dynamic_cast<Frame*>(tree->root->CreateChildFrame(&tree->view, &hint));
    EXPECT_NE(frame, nullptr);
    if (frame != nullptr) frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
};

}  // namespace smallkinds_test
