// What the answer-frame and applet-frame tests share: a screen whose page and learning-control
// file the cache loads, the real answer and applet kinds registered over the stand-ins, a
// measurer of fixed widths in every answer document, and the page's answer form as text.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "screen/answerframe.h"
#include "screen/answerlayout.h"
#include "screen/appletframe.h"
#include "screen_support.h"
#include "content/richtext/docmeasure.h"
#include "core/strutil.h"

namespace answer_test {

// A 4-byte big-endian integer as bytes, for byte forms written by hand.
inline std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// Every single-byte character is 10 units wide, every double-byte one 20.
class FixedMeasurer : public DocMeasurerC {
 public:
  int TextWidth(const VCoordC&, const std::string& text, const FONT_INFO&) const override {
    int width = 0;
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) width += CharSizeAt(text, i) == 2 ? 20 : 10;
    return width;
  }
  void CharWidths(const VCoordC&, const std::string& text, const FONT_INFO&, std::vector<int>& widths) const override {
    widths.clear();
    for (std::size_t i = 0; i < text.size(); i += CharSizeAt(text, i)) widths.push_back(CharSizeAt(text, i) == 2 ? 20 : 10);
  }
  int ScrollBarWidth() const override { return 17; }
};

// A learning-control file of screen d0000001 with one answer column per form code, each without
// expected answers, as the format's tables give it: the control settings of a new screen, then
// per column "CTRL", its length, its number, "MD" and the code, "PS" and a blank format
// character, and an empty "EXPA" element.
inline std::string ScnWithColumns(const std::vector<int>& codes) {
  char buffer[64];
  std::string hex = R"(
"QCAI" 00 00 00 15  00 "jp000000000000" 20 20  00 00 00 "1"
)";
  std::snprintf(buffer, sizeof buffer, "\"FRME\" 00 00 00 %02X\n", 33 + 24 * static_cast<unsigned>(codes.size()));
  hex += buffer;
  hex += R"(  00 01 "BL" 20 "QN" 00 "CN" 01 "PO" 00 00 "WT" 00 00 "TM" 00 "PR" 00 01 00 "LV" 00 00 "PD"
)";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "  \"CTRL\" 00 00 00 10  %02X \"MD\" %02X \"PS\" 20 \"EXPA\" 00 00 00 01 00\n",
                  static_cast<unsigned>(i + 1), static_cast<unsigned>(codes[i]));
    hex += buffer;
  }
  return hex;
}

// A mask area of kind 2 around `text`, with these candidates and input width.
inline void AppendBlank(DocDataC& doc, const std::string& text, const StringList& candidates, int width = -1) {
  auto area = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
  area->SetChoices(candidates);
  area->SetInputWidth(width);
  const int id = doc.AddTextArea(std::move(area));
  doc.AppendPart(std::make_unique<DocPartsAreaC>(true, id));
  doc.AppendText(text);
  doc.AppendPart(std::make_unique<DocPartsAreaC>(false, 0));
}

class AnswerScreen : public ::testing::Test {
 protected:
  AnswerScreen() {
    RegisterAnswerFrameKind();
    RegisterAppletFrameKind();
  }

  // Loads screen d0000001 with a plain page and the learning-control file given as fixture text.
  void Open(const std::string& scn_hex = screen_test::kNewScreenScnHex) {
    course.WriteScreen("d0000001", screen_test::kPlainPage, scn_hex);
    page = course.Page("d0000001");
    control = course.Control("d0000001");
    ASSERT_NE(page, nullptr);
    ASSERT_NE(control, nullptr);
    tree = std::make_unique<screen_test::ScreenTree>("d0000001", page.get());
  }
  // Replaces the screen's answers by one column per answer kind (no click-answer column).
  void SetKinds(const std::vector<int>& kinds) {
    FDScnAnssC list;
    for (int kind : kinds) {
      FDScnAnswerC column;
      column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
      list.AddCopy(&column);
    }
    control->SetAnswers(&list, nullptr);
  }
  FDScnAnssC Answers() {
    FDScnAnssC list;
    std::unique_ptr<FDScnAnswerC> click;
    control->GetAnswers(list, click);
    return list;
  }
  // An answer frame from the hint at the rectangle; its document measures with fixed widths.
  DScnFrameAnswerC* AddAnswer(FRAME_HINT_ANSWER& hint, VRect rect) {
    hint.coordinates = &tree->coords;
    hint.element = page->MakeForm(kPageFormAnswer);
    auto* frame = dynamic_cast<DScnFrameAnswerC*>(tree->root->CreateChildFrame(&tree->view, &hint));
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return nullptr;
    frame->GetDocument()->SetMeasurer(&measurer);
    frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
  DScnFrameAnswerC* AddChoices(int kind, const StringList& choices, VRect rect = {100, 50, 300, 90}) {
    FRAME_HINT_ANSWER hint;
    hint.answerKind = kind;
    hint.choices = choices;
    hint.rows = 1;
    hint.columns = 1;
    return AddAnswer(hint, rect);
  }
  // The page as the save would write it.
  // The page as the save would write it; the script files of its objects go into `scripts`.
  std::string Bytes() {
    std::string out;
    scripts.clear();
    page->GetML()->BuildPageBytes(course.Folder() + "d0000001\\", out, scripts);
    return out;
  }
  // The answer form's content lines as the save writes them (without the FORM lines).
  std::string FormText() {
    EXPECT_TRUE(tree->root->WriteHtml(page.get()));
    const std::string bytes = Bytes();
    const std::size_t open = bytes.find("<FORM NAME=\"answercolumn\"");
    const std::size_t start = bytes.find("\r\n", open);
    const std::size_t end = bytes.find("</FORM>", open);
    if (open == std::string::npos || start == std::string::npos || end == std::string::npos) return bytes;
    return bytes.substr(start + 2, end - start - 2);
  }

  screen_test::TempCourse course;
  screen_test::StandInKinds kinds;
  FixedMeasurer measurer;
  std::shared_ptr<DHtmlObjC> page;
  std::shared_ptr<DScnObjC> control;
  std::unique_ptr<screen_test::ScreenTree> tree;
  std::vector<MLManagerC::SCRIPT_FILE> scripts;
};

}  // namespace answer_test
