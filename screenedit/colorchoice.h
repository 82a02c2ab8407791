// The rules of the three colour choosers: which colours their swatches show, which control a
// mouse press in a pop-up palette hits, what a choice in the line/fill palette and in the text
// colour palette answers, and the palette index that the modal colour dialog keeps. The platform's
// own colour dialog is reached through a callback, so that tests can script it.
#pragma once

#include <functional>
#include <vector>

#include "platform/types.h"

// The swatches of the 48-swatch dialogs: palette entries 0 to 47 of the screen property defaults.
std::vector<COLORREF> PaletteSwatchColors();
// The swatches of the text colour pop-up: the 16 basic colours.
std::vector<COLORREF> BasicSwatchColors();

// Runs the platform's colour dialog starting at the colour; true with the chosen colour after OK.
using PlatformColorDialog = std::function<bool(COLORREF start, COLORREF& chosen)>;

// What a mouse press in a pop-up palette falls on.
struct PopupHitC {
  enum Kind { kOutside, kBackground, kSwatch, kOther, kNone } kind = kBackground;
  int swatch = -1;  // with kSwatch
};

// The controls of a pop-up in the pop-up's own coordinates, and its size.
struct PopupLayoutC {
  VSize size;
  std::vector<VRect> swatches;
  VRect other;
  bool hasNone = false;  // "なし" shown
  VRect none;
};

// A press at `point` (pop-up coordinates): outside the pop-up; else swatches first, then
// "その他...", then "なし" (only when shown); the background otherwise.
PopupHitC HitTestPopup(const PopupLayoutC& layout, VPoint point);

// How a pop-up's choice ends: still open, chosen (OK) or cancelled.
enum class PopupEnd { kOpen, kChosen, kCancelled };

// The line/fill palette: a left click chooses the line colour, a right click the fill colour.
class LineFillPaletteC {
 public:
  // The colour dialog's start colours for the left (black) and the right button (white).
  static constexpr COLORREF kLeftStart = 0x000000;
  static constexpr COLORREF kRightStart = 0xFFFFFF;

  // A click on swatch i (0 to 47) with the left (false) or right (true) button.
  PopupEnd ChooseSwatch(int swatch, bool right);
  // A click on "その他...": the colour dialog starts at the button's start colour; cancel leaves
  // the pop-up open.
  PopupEnd ChooseOther(bool right, const PlatformColorDialog& dialog);
  // The chosen colour and whether the left button chose it.
  COLORREF color() const { return color_; }
  bool leftButton() const { return left_; }

 private:
  COLORREF color_ = kLeftStart;
  bool left_ = true;
};

// The text colour pop-up of the 16 basic colours with "その他..." and, when allowed, "なし".
class TextColorPaletteC {
 public:
  // The colour dialog's start colour and the colour reported with "なし".
  static constexpr COLORREF kStart = 0x000000;

  explicit TextColorPaletteC(bool noneAllowed) : noneAllowed_(noneAllowed) {}
  bool noneAllowed() const { return noneAllowed_; }
  PopupEnd ChooseSwatch(int swatch);
  PopupEnd ChooseOther(const PlatformColorDialog& dialog);
  // "なし": nothing when it is not allowed.
  PopupEnd ChooseNone();
  bool none() const { return none_; }
  COLORREF color() const { return color_; }

 private:
  bool noneAllowed_;
  bool none_ = false;
  COLORREF color_ = kStart;
};

// The modal 48-swatch colour dialog's choice: a palette index.
class SelectColorChoiceC {
 public:
  // Taken only for 0 <= index < 51.
  void SetColorIndex(int index);
  int GetColorIndex() const { return index_; }
  // A click on swatch i (0 to 47); other numbers change nothing. True when taken.
  bool ChooseSwatch(int swatch);
  // "その他...": the colour dialog starts at the chosen entry's colour; after OK the colour
  // becomes user colour 1 (palette entry 50), which stays even when the dialog is then
  // cancelled, and is chosen. True after OK.
  bool ChooseOther(const PlatformColorDialog& dialog);

 private:
  int index_ = 0;
};
