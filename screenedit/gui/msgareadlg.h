// The message-area dialog: chooses the text format (size, text colour and face, with a live
// sample) of a new message frame, starting from the application profile's [MsgFont] and writing
// the choice back there after OK. RunMessageAreaDialog is what frame insertion calls. The rules
// are plain code (screenedit/msgarea.h).
#pragma once

#include <optional>
#include <string>

#include "core/fontinfo.h"
#include "screenedit/gui/dlgsuper.h"

class CtrlPanelC;
class CtrlSlideBarC;
class wxComboBox;

class DlgPropMessageC : public DlgTextSuperC {
 public:
  enum { ID_SIZE = 1460, ID_SLIDER = 1461, ID_COLOR = 1462, ID_FACE = 1463, ID_SAMPLE = 1464 };

  // Starts from [MsgFont] (see LoadMsgFont).
  explicit DlgPropMessageC(wxWindow* parent);
  ~DlgPropMessageC() override;

  // After OK: the chosen format (face and all eleven values).
  void GetFontInfo(FONT_INFO& font) const { font = font_; }
  const FONT_INFO& font() const { return font_; }
  CtrlSlideBarC* slider() const { return slider_; }
  CtrlPanelC* sample() const { return sample_; }

 private:
  void Open();
  void RefreshSample();
  void ShowChange(int size, const std::optional<std::string>& text);
  void OnOk();

  FONT_INFO font_;
  CtrlSlideBarC* slider_ = nullptr;
  CtrlPanelC* sample_ = nullptr;
  wxComboBox* size_ = nullptr;
};

// Runs the message-area dialog modally over `parent`; true after OK with the chosen format in
// `font` ([MsgFont] then holds it), false on cancel with `font` unchanged.
bool RunMessageAreaDialog(wxWindow* parent, FONT_INFO& font);
