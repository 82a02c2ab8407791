// What the text frame tests share: a screen whose page the cache loads, with the real text frame
// kind registered (the other kinds as stand-ins), text frames made from creation hints, documents
// built with a fixed measurer, and recorders of the main window and the format reports.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/textarea.h"
#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/winmsg.h"
#include "platform/text/cp932.h"
#include "screen/textframe.h"
#include "screen/textlayout.h"
#include "screen_support.h"
#include "tests/content/richtext/doc_fixtures.h"

namespace text_test {

using platform::text::Sjis;

// The main window: records what it is sent, installed for the lifetime of the object.
class MainWindowRecorder : public MessageTargetI {
 public:
  MainWindowRecorder() : previous_(SetMainWindowTarget(this)) {}
  ~MainWindowRecorder() override { SetMainWindowTarget(previous_); }
  MainWindowRecorder(const MainWindowRecorder&) = delete;
  MainWindowRecorder& operator=(const MainWindowRecorder&) = delete;
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t) override {
    sent.push_back({message, wparam});
    return 0;
  }
  std::vector<std::pair<unsigned, std::uintptr_t>> sent;

 private:
  MessageTargetI* previous_;
};

// Keeps the settings' default text format and line gap as they were.
class KeptTextDefaults {
 public:
  KeptTextDefaults() {
    GetAppEnv().GetCommForm().GetFormat(&format_);
    gap_ = GetAppEnv().GetCommForm().GetLineGap();
  }
  ~KeptTextDefaults() {
    GetAppEnv().GetCommForm().SetFormat(FONT_FULL | FONT_RESERVED, format_);
    GetAppEnv().GetCommForm().SetLineGap(gap_);
  }
  KeptTextDefaults(const KeptTextDefaults&) = delete;
  KeptTextDefaults& operator=(const KeptTextDefaults&) = delete;

 private:
  FONT_INFO format_;
  int gap_ = 0;
};

// One screen "d0000001" of a course, its page loaded from `page_text`, its frame tree with the real
// text frame kind.
class TextScreen {
 public:
  explicit TextScreen(const std::string& page_text = screen_test::kPlainPage, const std::string& id = "d0000001") {
    course.WriteScreen(id, page_text, id[0] == 'd' ? screen_test::kNewScreenScnHex : "");
    page = course.Page(id);
    tree = std::make_unique<screen_test::ScreenTree>(id, page.get());
    RegisterTextFrameKind();
  }
  ~TextScreen() { tree.reset(); }

  // A text frame at `rect` with the default format (changed by `font` when given); its element is
  // `element`, or a new DIV in the answer form.
  DScnFrameTextC* Add(VRect rect = {10, 20, 110, 70}, const FONT_INFO* font = nullptr, TAG_NODE* element = nullptr,
                      const std::string& text = std::string()) {
    FRAME_HINT_TEXT hint;
    hint.coordinates = &tree->coords;
    hint.element = element != nullptr ? element : page != nullptr ? page->MakeForm(kPageFormAnswer) : nullptr;
    if (font != nullptr) hint.font = *font;
    hint.text = text;
    auto* frame = static_cast<DScnFrameTextC*>(tree->root->CreateChildFrame(&tree->view, &hint));
    if (frame == nullptr) return nullptr;
    frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    frame->GetDocument()->SetMeasurer(&measurer);
    return frame;
  }

  // The page's bytes between the line of BODY's start tag and "</BODY>".
  std::string Body() {
    std::string out;
    std::vector<MLManagerC::SCRIPT_FILE> scripts;
    page->GetML()->BuildPageBytes(course.Folder() + tree->screen.GetScreenId() + "\\", out, scripts);
    const std::size_t body = out.find("<BODY");
    if (body == std::string::npos) return out;
    const std::size_t start = out.find("\r\n", body);
    const std::size_t end = out.find("</BODY>", start);
    return out.substr(start + 2, end - start - 2);
  }

  KeptTextDefaults defaults;
  screen_test::TempCourse course;
  screen_test::StandInKinds kinds;  // made before the text kind replaces the stand-in of kind 0
  std::shared_ptr<DHtmlObjC> page;
  std::unique_ptr<screen_test::ScreenTree> tree;
  vt_test::FixedMeasurer measurer;
};

// Marks [start, end) of the document as a text area with `attribute`; returns its id.
inline int MarkArea(DocDataC& doc, int start, int end, std::unique_ptr<TXAreaDataC> attribute) {
  doc.SetCaretAndAnchor(end, start);
  const int id = doc.AddTextAreaFromSelection();
  EXPECT_NE(id, 0);
  doc.SetTextAreaData(id, std::move(attribute));
  doc.SetCaretAndAnchor(0, -1);
  return id;
}

// Gives [start, end) of the document the masked fields of `font`.
inline void MarkFormat(DocDataC& doc, int start, int end, int mask, const FONT_INFO& font) {
  doc.SetCaretAndAnchor(end, start);
  doc.SetFormat(mask, &font);
  doc.SetCaretAndAnchor(0, -1);
}

inline std::unique_ptr<TXAreaDataC> Variable(const std::string& name) {
  auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kVariable);
  area->SetValueName(name);
  return area;
}

inline std::unique_ptr<TXAreaDataC> Ruby(const std::string& reading) {
  auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kRuby);
  area->SetRuby(reading);
  return area;
}

// A link area whose action is of `option` (1 answer, 2 web page, 3 object file).
inline std::unique_ptr<TXAreaDataC> Link(int option, const std::string& text) {
  auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kClickArea);
  ClickAreaInfoC& action = area->GetAction();
  action.SetOption(option);
  switch (option) {
    case kClickActionSendAnswer: action.SetTarget(text); break;
    case kClickActionOpenUrl: action.SetUrl(text, 1); break;
    default: action.SetObjectFile(text, 0, 1); break;
  }
  return area;
}

}  // namespace text_test
