/*
 * Tracks the position of a progress bar and drives the display that shows it. Requests arrive as
 * messages with packed parameters; the plain methods at the end build the same messages and call
 * Handle directly, so both routes share one path. A begin must come first to open the display.
 * Each step changes the bar model, whose range and position are then pushed to the display.
 */
#include "mainwnd/progresswindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Needs lower_ <= upper_, which Start keeps by using 0 and a count that is never negative. After
// Start(0) every position is therefore 0.
int ProgressBarModel::Clamp(long long value) const {
  return static_cast<int>(std::clamp<long long>(value, lower_, upper_));
}

void ProgressBarModel::Start(int count) {
  // The absolute value of the most negative int does not fit an int: it is held at the largest.
  lower_ = 0;
  upper_ = static_cast<int>(std::min<long long>(std::llabs(static_cast<long long>(count)), INT32_MAX));
  pos_ = 0;
}

void ProgressBarModel::StepIt() { pos_ = Clamp(static_cast<long long>(pos_) + 1); }

// Mode 1 moves relative to the current position, any other mode sets it. The sum is formed in 64
// bits, so it cannot overflow before it is clamped: 90 plus 20 in a range of 100 gives 100.
void ProgressBarModel::SetPos(int value, int mode) {
  pos_ = Clamp(mode == 1 ? static_cast<long long>(pos_) + value : value);
}

int ProgressBarModel::PercentOfRange(int percent) const {
  // Integer arithmetic, truncating toward zero, as wide as the product needs.
  return Clamp(lower_ + static_cast<long long>(upper_ - lower_) * percent / 100);
}

void ProgressBarModel::SetPercent(int percent) { pos_ = PercentOfRange(percent); }

// The band is stored as positions, not percents, so the range must be set first. With a range of
// 200, 25 and 75 give the band 50 to 150, in either order.
void ProgressBarModel::SetPercentRange(int a, int b, std::uint32_t total) {
  bandLower_ = PercentOfRange(std::min(a, b));
  bandUpper_ = PercentOfRange(std::max(a, b));
  done_ = 0;
  total_ = total;
}

// The position is recomputed from the band's start and the running count, so it overrides any
// position set in between. In a band of 50 to 150 with a total of 4, the first item gives 50 + 100
// / 4 * 1 = 75.
void ProgressBarModel::Advance(std::uint32_t count) {
  done_ += count;
  // Without a total (and so without any band, whose values are all 0) the bar stays at the
  // band's start.
  if (total_ == 0) {
    pos_ = Clamp(bandLower_);
    return;
  }
  // The share of one item first, then the items done, in floating point.
  const double offset = static_cast<double>(bandUpper_ - bandLower_) / total_ * done_;
  const long long position = bandLower_ + static_cast<long long>(std::trunc(offset));
  // Inside the band, and like every position inside the bar's range (a begin since the band was
  // set may have changed the range).
  pos_ = Clamp(std::clamp<long long>(position, bandLower_, bandUpper_));
}

void ProgressBarModel::ClearBand() {
  bandLower_ = bandUpper_ = 0;
  done_ = total_ = 0;
}

bool ProgressWindowC::Handle(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result) {
  if (message < UM_PROGRESS_BEGIN || message > UM_PROGRESS_TITLE) return false;
  *result = 0;
  if (message == UM_PROGRESS_BEGIN) {
    OnBegin(static_cast<int>(static_cast<std::int32_t>(wparam)), FromParam<const char>(lparam));
    return true;
  }
  // Nothing is shown without a window: the message is dropped.
  if (!open_) return true;
  switch (message) {
    case UM_PROGRESS_STEP:
      OnStep(static_cast<unsigned>(wparam & 0xFF), lparam);
      break;
    case UM_PROGRESS_END:
      // Cleared before Destroy, so a message that arrives during the teardown is already dropped.
      open_ = false;
      display_->Destroy();
      break;
    case UM_PROGRESS_TEXT: {
      const char* text = FromParam<const char>(wparam);
      display_->SetText(text ? text : "");
      break;
    }
    case UM_PROGRESS_SUBRANGE:
      bar_.SetPercentRange(static_cast<int>((wparam >> 16) & 0xFFFF), static_cast<int>(wparam & 0xFFFF),
                           static_cast<std::uint32_t>(lparam));
      break;
    case UM_PROGRESS_TITLE: {
      const char* title = FromParam<const char>(wparam);
      display_->SetTitle(title ? title : "");
      break;
    }
    default:
      break;
  }
  return true;
}

void ProgressWindowC::OnBegin(int range, const char* text) {
  if (!open_) {
    // On failure open_ stays false: the messages that follow are dropped and the next begin tries
    // again.
    if (!display_ || !display_->Create()) return;
    open_ = true;
    // Only a newly opened window loses its band; a begin while it is open restarts the range and
    // keeps the band.
    bar_.ClearBand();
  }
  display_->SetText(text ? text : "");
  bar_.Start(range);
  ShowBar(false);
  display_->Show();
}

void ProgressWindowC::OnStep(unsigned subCommand, std::intptr_t argument) {
  const int value = static_cast<int>(static_cast<std::int32_t>(argument));
  switch (subCommand) {
    case PROGRESS_STEP_IT:
      bar_.StepIt();
      ShowBar(true);
      break;
    case PROGRESS_SET_POS:
      bar_.SetPos(value, 0);
      ShowBar(true);
      break;
    case PROGRESS_MOVE_POS:
      bar_.SetPos(value, 1);
      ShowBar(false);
      break;
    case PROGRESS_SET_PERCENT:
      bar_.SetPercent(value);
      ShowBar(true);
      break;
    case PROGRESS_ADVANCE:
      bar_.Advance(static_cast<std::uint32_t>(argument));
      ShowBar(false);
      break;
    default:
      break;
  }
}

void ProgressWindowC::ShowBar(bool now) { display_->ShowBar(bar_.lower(), bar_.upper(), bar_.pos(), now); }

void ProgressWindowC::Begin(int range, const std::string& text) {
  std::intptr_t result = 0;
  // Handle finishes within this call, so the text's pointer stays valid while it is used.
  Handle(UM_PROGRESS_BEGIN, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(range)), AsLParam(text.c_str()),
         &result);
}

void ProgressWindowC::Step() {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_STEP, PROGRESS_STEP_IT, 0, &result);
}

void ProgressWindowC::End() {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_END, 0, 0, &result);
}

void ProgressWindowC::SetText(const std::string& text) {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_TEXT, AsWParam(text.c_str()), 0, &result);
}

void ProgressWindowC::SetTitle(const std::string& title) {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_TITLE, AsWParam(title.c_str()), 0, &result);
}

void ProgressWindowC::SetPercent(int percent) {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_STEP, PROGRESS_SET_PERCENT, percent, &result);
}

void ProgressWindowC::SetBand(int lower, int upper, int steps) {
  std::intptr_t result = 0;
  // Sixteen bits for each percent: 25 and 75 pack to 75 * 65536 + 25 = 4915225.
  const std::uintptr_t percents = (static_cast<std::uintptr_t>(upper & 0xFFFF) << 16) | (lower & 0xFFFF);
  Handle(UM_PROGRESS_SUBRANGE, percents, static_cast<std::intptr_t>(static_cast<std::uint32_t>(steps)), &result);
}

void ProgressWindowC::StepInBand(int count) {
  std::intptr_t result = 0;
  Handle(UM_PROGRESS_STEP, PROGRESS_ADVANCE, count, &result);
}
