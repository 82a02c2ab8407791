// The background dialog ("背景の設定"): colour fill or an image (once or repeated vertically,
// horizontally or both ways) for a page, with a live sample inside a small picture of a monitor.
// Its rules are plain code (screenedit/background.h), its sample painter too
// (screenedit/bgpainter.h); DlgPropBgC::DrawSample paints a sample without running the dialog.
#pragma once

#include <memory>
#include <string>

#include <wx/dialog.h>

#include "markup/screenfiles/htmlobj.h"
#include "platform/types.h"
#include "screenedit/background.h"
#include "screenedit/bgpainter.h"

namespace platform::gfx {
class Bitmap;
class Dc;
}  // namespace platform::gfx

class DlgPropBgC : public wxDialog {
 public:
  enum {
    ID_COLOUR_FILL = 1850,
    ID_IMAGE = 1851,
    ID_SWATCH = 1852,
    ID_CHOOSE_COLOUR = 1520,
    ID_SAMPLE = 1811,
    ID_FILE = 1853,
    ID_BROWSE = 1521,
    ID_REPEAT = 1603,
    ID_BOTH_WAYS = 1854,
    ID_VERTICAL = 1855,
    ID_HORIZONTAL = 1856,
  };
  // The monitor picture's size and the insets of its screen area (left, top, right, bottom).
  static constexpr int kMonitorWidth = 160;
  static constexpr int kMonitorHeight = 130;
  static constexpr VRect kMonitorInsets{17, 6, 18, 31};

  explicit DlgPropBgC(wxWindow* parent);
  ~DlgPropBgC() override;

  // The record and the screen's folder; kind 0 opens as colour fill, white.
  void SetData(const BACKGROUND_INFO& background, const std::string& folder) { edit_.SetData(background, folder); }
  // After OK.
  void GetData(BACKGROUND_INFO& background) const { background = result_; }

  // Paints a background into a rectangle of any device context (see DrawBackgroundSample); the
  // display's size is the screen's.
  static BackgroundPainted DrawSample(platform::gfx::Dc& dc, const VRect& rect, int kind, COLORREF colour,
                                      const std::string& image, int repeat, const std::string& screen_folder);
  // The display's size in pixels.
  static VSize DisplaySize();

  // Fills the controls (run when the dialog opens; tests call it on a dialog shown without a loop).
  void Open();
  // The monitor picture with the sample as the controls stand now.
  std::unique_ptr<platform::gfx::Bitmap> RenderMonitor() const;
  // What the last rendering of the sample did, and how often the sample has been painted.
  BackgroundPainted last_sample() const { return lastSample_; }
  int sample_paints() const { return samplePaints_; }
  // The screen size the sample takes (the display's unless set; for tests).
  void SetScreenSize(VSize size) { screen_ = size; }
  const BackgroundEditC& edit() const { return edit_; }

 private:
  void UpdateControls();
  void Repaint();
  void ChooseColour();
  void Browse();
  void Accept();
  void PaintSwatch();
  void PaintMonitor();

  BackgroundEditC edit_;
  BACKGROUND_INFO result_;
  VSize screen_;
  mutable BackgroundPainted lastSample_ = BackgroundPainted::kNothing;
  int samplePaints_ = 0;
  bool opened_ = false;
};
