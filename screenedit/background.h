// The background dialog's rules, without a window: the values it opens with, the direction
// radios, which controls are enabled, the repeat the sample shows, and what OK gives back (an
// empty file means no background, a bare file name is taken from the screen's folder, a metafile
// that cannot be drawn is reported).
#pragma once

#include <string>

#include "markup/screenfiles/htmlobj.h"

class BackgroundEditC {
 public:
  // Colour fill, white, no file, no repeat, no folder.
  BackgroundEditC();

  // Copies the record; kind 0 (no background) opens as the defaults. `folder` is the screen's
  // folder; it is kept with exactly one trailing "\" (empty stays empty).
  void SetData(const BACKGROUND_INFO& background, const std::string& folder);
  // The values as the dialog opens: the repeat box is ticked when the repeat is not 0, and a
  // repeat of 0 becomes 3 so that ticking the box starts with both ways.
  void Open();

  int kind() const { return kind_; }
  COLORREF colour() const { return colour_; }
  const std::string& image() const { return image_; }
  int repeat() const { return repeat_; }
  const std::string& base_folder() const { return base_folder_; }
  bool repeat_ticked() const { return repeat_ticked_; }

  // Kind 1 (colour) or 2 (image); other values are not taken.
  void SetKind(int kind);
  void SetColour(COLORREF colour) { colour_ = colour; }
  void SetImage(const std::string& image) { image_ = image; }
  void SetRepeatTicked(bool ticked) { repeat_ticked_ = ticked; }
  // A direction radio (0 both ways, 1 vertical, 2 horizontal) chosen: taken only while the repeat
  // box is ticked.
  void ChooseDirection(int radio);
  // The radio of the current repeat: 0 for 3, 1 for 1, 2 for 2 (0 otherwise).
  int direction_radio() const;
  // The repeat the sample shows: the repeat, or 0 while the box is not ticked.
  int sample_repeat() const { return repeat_ticked_ ? repeat_ : 0; }

  // Which controls are enabled.
  bool colour_enabled() const { return kind_ == 1; }
  bool file_enabled() const { return kind_ == 2; }
  bool directions_enabled() const { return kind_ == 2 && repeat_ticked_; }

  // OK with the file edit's text: for an image an empty text gives kind 0, a name that is neither
  // absolute, nor "../", nor a URL gets the screen's folder before it; an unticked repeat gives 0.
  BACKGROUND_INFO Accept(const std::string& file_text);

 private:
  int kind_ = 1;
  COLORREF colour_ = RGB(255, 255, 255);
  std::string image_;
  int repeat_ = 0;
  std::string base_folder_;
  bool repeat_ticked_ = false;
};
