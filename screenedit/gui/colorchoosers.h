// The three colour choosers. Two caption-less pop-up palettes open at their caller's point and
// close on a click outside them: DlgPanelSlctColorC (48 palette swatches; the left button picks the
// line colour, the right button the fill colour) and DlgPanelSlctTColorC (the 16 basic colours and,
// when allowed, "なし"). DlgSelectColorC is a modal dialog of the 48 palette swatches that answers
// with a palette index. "その他..." opens the platform's colour dialog in all three.
//
// A pop-up holds the mouse while it is open, so it sees every press, and forwards presses on its
// swatches and panels to them; they report back with CTRL_NOTIFY. The choice rules are plain code
// (screenedit/colorchoice.h).
#pragma once

#include <memory>
#include <vector>

#include "screenedit/colorchoice.h"
#include "screenedit/gui/dlgsuper.h"

class CtrlFlatButtonC;
class CtrlPanelC;
class wxMouseEvent;
class wxMouseCaptureLostEvent;
class wxCommandEvent;
class wxInitDialogEvent;
class wxPaintEvent;

namespace platform::gfx {
class Bitmap;
}

// The platform's colour dialog over `parent`.
PlatformColorDialog WxColorDialog(wxWindow* parent);

// What the two pop-ups share: swatches, "その他..." and "なし" panels, the mouse capture and how
// a choice ends the pop-up.
class ColorPopupC : public DlgSuperC {
 public:
  // Control ids: the swatches from 1220, "その他..." and "なし".
  enum { kFirstSwatchId = 1220, kOtherId = 1268, kNoneId = 1269 };

  ~ColorPopupC() override;

  // The colour dialog "その他..." runs (the platform's by default).
  void SetColorDialog(PlatformColorDialog dialog) { colorDialog_ = std::move(dialog); }
  // wxID_OK or wxID_CANCEL once the pop-up has ended; 0 while it is open.
  int endCode() const { return endCode_; }
  bool capturing() const { return captured_; }
  const PopupLayoutC& layout() const { return layout_; }
  CtrlFlatButtonC* swatch(int i) const { return i >= 0 && i < static_cast<int>(swatches_.size()) ? swatches_[i] : nullptr; }
  CtrlPanelC* otherPanel() const { return other_; }
  CtrlPanelC* nonePanel() const { return none_; }

 protected:
  ColorPopupC(wxWindow* parent, int columns, const std::vector<COLORREF>& colors, bool withNone, bool rightClicks);
  // A report from swatch `swatch` (-1 for a panel `control`), left or right button.
  virtual PopupEnd Choose(int swatch, wxWindow* control, bool right) = 0;
  // Runs the colour dialog without the capture; the capture is taken again when the pop-up stays.
  PopupEnd WithoutCapture(const std::function<PopupEnd()>& run);
  const PlatformColorDialog& colorDialog() const { return colorDialog_; }

 private:
  void Capture();
  void Release();
  void Finish(PopupEnd end);
  void OnInit(wxInitDialogEvent& event);
  void OnMouseDown(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnNotify(wxCommandEvent& event);

  bool rightClicks_;
  std::vector<std::unique_ptr<platform::gfx::Bitmap>> bitmaps_;
  std::vector<CtrlFlatButtonC*> swatches_;
  CtrlPanelC* other_ = nullptr;
  CtrlPanelC* none_ = nullptr;
  PopupLayoutC layout_;
  bool captured_ = false;
  int endCode_ = 0;
  PlatformColorDialog colorDialog_;
};

class DlgPanelSlctColorC : public ColorPopupC {
 public:
  explicit DlgPanelSlctColorC(wxWindow* parent);
  // After OK: the chosen colour and whether the left button chose it (else the right).
  void GetColor(COLORREF& color, int& leftButton) const;

 protected:
  PopupEnd Choose(int swatch, wxWindow* control, bool right) override;

 private:
  LineFillPaletteC palette_;
};

class DlgPanelSlctTColorC : public ColorPopupC {
 public:
  DlgPanelSlctTColorC(wxWindow* parent, bool noneAllowed);
  // After OK: whether "なし" was chosen (with the start colour) and the colour.
  void GetColor(int& none, COLORREF& color) const;

 protected:
  PopupEnd Choose(int swatch, wxWindow* control, bool right) override;

 private:
  TextColorPaletteC palette_;
};

class DlgSelectColorC : public wxDialog {
 public:
  enum { kFirstSwatchId = 1220, kPreviewId = 2004, kOtherId = 1268 };

  explicit DlgSelectColorC(wxWindow* parent);
  ~DlgSelectColorC() override;
  // Taken only for 0 <= index < 51.
  void SetColorIndex(int index) { choice_.SetColorIndex(index); }
  int GetColorIndex() const { return choice_.GetColorIndex(); }
  void SetColorDialog(PlatformColorDialog dialog) { colorDialog_ = std::move(dialog); }
  // The swatch rectangles (client coordinates).
  const std::vector<VRect>& swatchRects() const { return swatches_; }

  // "その他...": the colour dialog on the chosen entry; after OK user colour 1 is chosen.
  void RunOther();

 private:
  void OnPaint(wxPaintEvent& event);
  void OnLeftDown(wxMouseEvent& event);

  SelectColorChoiceC choice_;
  std::vector<VRect> swatches_;
  VRect preview_;
  PlatformColorDialog colorDialog_;
};
