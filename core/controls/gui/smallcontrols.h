// Three small controls of the dialogs: the program's own horizontal slider with preferred values
// and a buddy text (CtrlSlideBarC), a static text on an optional solid background with a raised or
// sunken frame (CtrlTextC), and an edit that takes only a signed whole number
// (CtrSignedlNumberEditC). The slider's and the edit's rules are plain code
// (core/controls/slidebar.h, core/controls/numberfilter.h); these windows feed them events.
//
// The slider tells its parent of every change the user makes with CTRL_NOTIFY (a command event
// sent at once, int 0), then updates its buddy and repaints.
#pragma once

#include <string>
#include <vector>

#include <wx/textctrl.h>
#include <wx/window.h>

#include "core/controls/ctrlcolours.h"
#include "core/controls/slidebar.h"

class wxClipboardTextEvent;

class CtrlSlideBarC : public wxWindow {
 public:
  CtrlSlideBarC();
  ~CtrlSlideBarC() override;

  bool Create(wxWindow* parent, wxWindowID id, const VRect& rect);
  // Copies the ticks and stores the range, the step and the buddy's id in the parent; no repaint.
  void SetScale(const std::vector<unsigned>& ticks, int minimum, int maximum, int step, int buddy);
  // Stores the value as it is: no limiting, repaint or report.
  void SetPos(int value) { model_.SetPos(value); }
  int GetPos() const { return model_.GetPos(); }
  const SlideBarModelC& model() const { return model_; }

  // The arrow keys, looked at before the dialog's navigation sees them; true when taken.
  bool TakeKey(int keyCode);

 private:
  void Changed();
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnKeyDown(wxKeyEvent& event);
  void OnFocus(wxFocusEvent& event);

  SlideBarModelC model_;
  CtrlColoursC colours_;
};

class CtrlTextC : public wxWindow {
 public:
  enum FrameStyle { kNoFrame = 0, kRaised = 1, kSunken = 2 };

  CtrlTextC();
  ~CtrlTextC() override;

  // The text is CP932; it is drawn in the font of the dialog `parent` belongs to. The label
  // (SetLabel) is the text shown; the owner repaints after changing it.
  bool Create(wxWindow* parent, wxWindowID id, const VRect& rect, const std::string& text);
  // Store the values; the owner repaints.
  void SetFrameStyle(int style) { frameStyle_ = style; }
  void SetFill(bool fill, COLORREF colour) {
    fill_ = fill;
    fillColour_ = colour;
  }
  int frameStyle() const { return frameStyle_; }
  bool fill() const { return fill_; }
  COLORREF fillColour() const { return fillColour_; }

 private:
  void OnPaint(wxPaintEvent& event);

  int frameStyle_ = kNoFrame;
  bool fill_ = false;
  COLORREF fillColour_;
  CtrlColoursC colours_;
};

class CtrSignedlNumberEditC : public wxTextCtrl {
 public:
  CtrSignedlNumberEditC();
  ~CtrSignedlNumberEditC() override;

  bool Create(wxWindow* parent, wxWindowID id, const VRect& rect, const std::string& text = "");
  // Puts what typing `text` would have let in over the selection (the clipboard's text on a paste).
  void PasteFiltered(const std::string& text);

 private:
  void Bindings();
  void OnChar(wxKeyEvent& event);
  void OnPaste(wxClipboardTextEvent& event);
};
