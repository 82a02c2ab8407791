/*
 * Adapts the frames of a screen to AnsformFrameI, so that the sheet's rules need no frame classes.
 * MakeScreenFramePorts wraps the frames, and a port keeps no values of its own: calls go straight
 * to the frame. Click areas and the modified mark use the plain frame pointer, while the rest uses
 * the answer-frame pointer, which is null for other frames; queries then give 0, false or an empty
 * list, and setters change nothing.
 */
#include "learning/ansformframes.h"

#include "core/clickarea.h"
#include "core/fontinfo.h"
#include "learning/ansforminfo.h"
#include "screen/answerframe.h"
#include "screen/scnframe.h"

namespace {

class ScreenFramePort : public AnsformFrameI {
 public:
  // The frame is dereferenced here, so it must not be null. The cast is tried only for
  // kFrameAnswer, and a failed cast also leaves answer_ null.
  explicit ScreenFramePort(DScnFrameC* frame)
      : frame_(frame), answer_(frame->GetKind() == kFrameAnswer ? dynamic_cast<DScnFrameAnswerC*>(frame) : nullptr) {}

  bool IsAnswerFrame() const override { return answer_ != nullptr; }
  int ColumnCount() const override { return answer_ != nullptr ? answer_->GetInputCount() : 0; }
  int AnswerKind() const override { return answer_ != nullptr ? answer_->GetAnswerType() : 0; }
  bool HasAnswerClickAreas() const override { return frame_->HasClickAreas() != 0 && frame_->HasAnswerClickAreas(); }
  StringList AnswerClickNames() const override {
    std::vector<ClickAreaInfoC> answers;
    std::vector<ClickAreaInfoC> others;
    frame_->SplitClickAreas(answers, others);
    StringList names;
    for (const ClickAreaInfoC& area : answers) names.push_back(area.GetTarget());
    return names;
  }
  StringList Choices(int position) const override {
    if (answer_ == nullptr) return {};
    // Mask kinds are asked for the choices of one position; for other kinds `position` plays no
    // part.
    if (IsMaskKind(answer_->GetAnswerType())) return answer_->GetAreaChoices(position);
    StringList choices;
    answer_->GetChoiceList(&choices, nullptr, nullptr, nullptr);
    return choices;
  }
  void Sizes(int& height, int& width) const override {
    height = 0;
    width = 0;
    if (answer_ != nullptr) answer_->GetChoiceList(nullptr, &height, &width, nullptr);
  }
  bool Vertical() const override { return answer_ != nullptr && answer_->GetFont().vertical != 0; }
  bool Horizontal() const override { return answer_ != nullptr && answer_->GetChoicesInRow() != 0; }
  void SetChoices(int position, const StringList& choices) override {
    if (answer_ == nullptr) return;
    std::string text;
    // SetChoiceList takes the list's text along with the choices, so the present text is fetched
    // and handed back.
    answer_->GetChoiceList(nullptr, nullptr, nullptr, &text);
    answer_->SetChoiceList(choices, text, IsMaskKind(answer_->GetAnswerType()) ? position : -1);
  }
  void SetSizes(int height, int width) override {
    if (answer_ != nullptr) answer_->SetInputSize(&height, &width);
  }
  bool SetVertical(bool vertical) override {
    if (answer_ == nullptr) return false;
    // Starts from the present font, so that the fields other than `vertical` are passed back as
    // they were.
    FONT_INFO font = answer_->GetFont();
    font.vertical = vertical ? 1 : 0;
    return answer_->SetFontInfo(FONT_VERTICAL, font);
  }
  bool SetHorizontal(bool horizontal) override {
    return answer_ != nullptr && answer_->SetChoicesInRow(horizontal ? 1 : 0);
  }
  void MarkScreenModified() override { frame_->MarkScreenModified(); }

 private:
  DScnFrameC* frame_;
  DScnFrameAnswerC* answer_;
};

}  // namespace

std::vector<std::unique_ptr<AnsformFrameI>> MakeScreenFramePorts(const std::vector<DScnFrameC*>& frames) {
  std::vector<std::unique_ptr<AnsformFrameI>> ports;
  // Null frames are skipped, so a port's index can be lower than its frame's index.
  for (DScnFrameC* frame : frames)
    if (frame != nullptr) ports.push_back(std::make_unique<ScreenFramePort>(frame));
  return ports;
}
