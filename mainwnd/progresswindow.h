// The main window's progress window without the window: the bar's arithmetic (range, position,
// per cent of the range and the band a phase of a job advances through) and the protocol of the
// six progress messages that long jobs send to the main window. The window on screen only shows
// what this tells it.
#pragma once

#include <cstdint>
#include <string>

#include "core/progress.h"
#include "core/winmsg.h"

// The bar: a range from 0, a position inside it, and a band (a share of the range in which a
// job's phase advances item by item).
class ProgressBarModel {
 public:
  // A new bar: range 0 .. |count|, position 0. The band stays as it is.
  void Start(int count);
  // One step (the step is 1), stopping at the end of the range.
  void StepIt();
  // mode 0 sets the position, 1 moves it by `value`; either way it stays inside the range.
  void SetPos(int value, int mode);
  // The position at `percent` per cent of the range, held inside it.
  void SetPercent(int percent);
  // The band from a per cent to b per cent of the range (either order) for `total` items.
  void SetPercentRange(int a, int b, std::uint32_t total);
  // `count` more items of the band are done; the position follows inside the band.
  void Advance(std::uint32_t count);
  // The band's four values back to 0 (a window that is made anew).
  void ClearBand();

  // The point `percent` per cent into the range, truncated, held inside the range.
  int PercentOfRange(int percent) const;

  int lower() const { return lower_; }
  int upper() const { return upper_; }
  int pos() const { return pos_; }
  int bandLower() const { return bandLower_; }
  int bandUpper() const { return bandUpper_; }
  std::uint32_t done() const { return done_; }
  std::uint32_t total() const { return total_; }

 private:
  int Clamp(long long value) const;

  int lower_ = 0;
  int upper_ = 0;
  int pos_ = 0;
  std::int32_t bandLower_ = 0;
  std::int32_t bandUpper_ = 0;
  std::uint32_t done_ = 0;
  std::uint32_t total_ = 0;
};

// The window on screen, as the protocol drives it (the main window gives one; tests record).
class ProgressDisplayI {
 public:
  virtual ~ProgressDisplayI() = default;
  // Makes the window, hidden and centred over the main window; false when none could be made.
  virtual bool Create() = 0;
  // Destroys the window.
  virtual void Destroy() = 0;
  // Shows the window and repaints it now.
  virtual void Show() = 0;
  // The message line (CP932), repainted now.
  virtual void SetText(const std::string& text) = 0;
  // The caption (CP932).
  virtual void SetTitle(const std::string& title) = 0;
  // The bar; `now` repaints it at once (otherwise it is painted when the loop gets to it).
  virtual void ShowBar(int lower, int upper, int pos, bool now) = 0;
};

// The main window's one progress window: the six progress messages, and the same as the
// progress interface through which code below the GUI reports. Only a begin makes the window;
// every other message is dropped while there is none, and an end closes it whoever began it.
class ProgressWindowC : public ProgressWindowI {
 public:
  // The display is not owned; without one no window can be made and everything is dropped.
  void SetDisplay(ProgressDisplayI* display) { display_ = display; }

  // Handles UM_PROGRESS_BEGIN .. UM_PROGRESS_TITLE (result 0); false for any other message.
  bool Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);

  bool IsOpen() const { return open_; }
  const ProgressBarModel& Bar() const { return bar_; }

  // ProgressWindowI, as the messages of the same meaning.
  void Begin(int range, const std::string& text) override;
  void Step() override;
  void End() override;
  void SetText(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void SetPercent(int percent) override;
  void SetBand(int lower, int upper, int steps) override;
  void StepInBand(int count) override;

 private:
  void OnBegin(int range, const char* text);
  void OnStep(unsigned subCommand, std::intptr_t argument);
  void ShowBar(bool now);

  ProgressDisplayI* display_ = nullptr;
  bool open_ = false;
  ProgressBarModel bar_;
};
