// The progress window without a window: the bar's arithmetic and the protocol of the six
// progress messages, against a display that records what it is told.
#include "mainwnd/progresswindow.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Writes each call to the display as one line of text, so that a test compares both the calls and
// their order with a single list.
class RecordingDisplay : public ProgressDisplayI {
 public:
  bool Create() override {
    log.push_back("create");
    // Counts attempts, not successes: a Create that is about to return false has already been
    // counted and logged.
    ++windows;
    return canCreate;
  }
  void Destroy() override { log.push_back("destroy"); }
  void Show() override { log.push_back("show"); }
  void SetText(const std::string& t) override {
    log.push_back("text " + t);
    text = t;
  }
  void SetTitle(const std::string& t) override { log.push_back("title " + t); }
  void ShowBar(int lower, int upper, int pos, bool now) override {
    log.push_back("bar " + std::to_string(lower) + ".." + std::to_string(upper) + " " + std::to_string(pos) +
                  (now ? " now" : ""));
  }

  bool canCreate = true;
  int windows = 0;
  std::string text;
  std::vector<std::string> log;
};

// Sends a message that the window must accept and answer with 0. Starting at -1 proves that Handle
// wrote the result itself.
std::intptr_t Send(ProgressWindowC& window, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = -1;
  EXPECT_TRUE(window.Handle(message, wparam, lparam, &result)) << message;
  EXPECT_EQ(result, 0);
  return result;
}

// A negative range has to survive the trip through an unsigned parameter: -5 travels as its two's
// complement bit pattern, whose low 32 bits are 0xFFFFFFFB.
std::uintptr_t Range(int n) { return static_cast<std::uintptr_t>(static_cast<std::intptr_t>(n)); }

// Packs two percentages into one parameter, 16 bits for each: Percents(85, 45) is 0x0055002D.
std::uintptr_t Percents(unsigned high, unsigned low) { return (high << 16) | low; }

// The window keeps a pointer to the display, so the display is declared first and is destroyed
// last.
struct ProgressFixture : ::testing::Test {
  ProgressFixture() { window.SetDisplay(&display); }
  void Begin(int range, const char* text = "t") { Send(window, UM_PROGRESS_BEGIN, Range(range), AsLParam(text)); }
  void Step(unsigned sub, std::intptr_t argument) { Send(window, UM_PROGRESS_STEP, sub, argument); }
  int Pos() const { return window.Bar().pos(); }

  RecordingDisplay display;
  ProgressWindowC window;
};

TEST_F(ProgressFixture, BeginMakesTheWindowShowsTheTextAndStartsTheBar) {
  Begin(-5, "教材を開く");
  EXPECT_TRUE(window.IsOpen());
  // Text and bar are set before the window is shown, so it never appears with stale contents.
  EXPECT_EQ(display.log, (std::vector<std::string>{"create", "text 教材を開く", "bar 0..5 0", "show"}));
  EXPECT_EQ(window.Bar().lower(), 0);
  EXPECT_EQ(window.Bar().upper(), 5);
  // The most negative range does not overflow.
  Begin(INT32_MIN);
  // The magnitude of INT32_MIN is 2147483648, one more than an int holds, so the range ends at
  // 2147483647.
  EXPECT_EQ(window.Bar().upper(), INT32_MAX);
  EXPECT_EQ(display.windows, 1) << "a second begin keeps the window";
}

TEST_F(ProgressFixture, StepSubCommandsMoveTheBarInsideItsRange) {
  struct Row {
    const char* name;
    unsigned sub;
    std::intptr_t argument;
    int startPos;
    int expected;
    bool now;
  };
  // The advance expects 0 although the bar stood at 300: no band has been set in this test, so the
  // position is worked out from an empty band that starts at 0.
  const Row rows[] = {
      {"step", PROGRESS_STEP_IT, 0, 3, 4, true},
      {"step stops at the end", PROGRESS_STEP_IT, 0, 1024, 1024, true},
      {"set", PROGRESS_SET_POS, 700, 0, 700, true},
      {"set above the range", PROGRESS_SET_POS, 5000, 0, 1024, true},
      {"set below the range", PROGRESS_SET_POS, -3, 10, 0, true},
      {"move", PROGRESS_MOVE_POS, 24, 1000, 1024, false},
      {"move back", PROGRESS_MOVE_POS, -30, 20, 0, false},
      {"percent", PROGRESS_SET_PERCENT, 50, 0, 512, true},
      {"150 per cent", PROGRESS_SET_PERCENT, 150, 0, 1024, true},
      {"-10 per cent", PROGRESS_SET_PERCENT, -10, 300, 0, true},
      {"upper bits ignored: 0x0130 is an advance", 0x0130, 1, 300, 0, false},
      {"unknown sub-command", 5, 9, 300, 300, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The window stays open from row to row, and a repeated begin puts the bar back to 0. The log
    // is cleared after the start position is set, so that it holds the step under test alone.
    Begin(1024);
    Step(PROGRESS_SET_POS, row.startPos);
    display.log.clear();
    Step(row.sub, row.argument);
    EXPECT_EQ(Pos(), row.expected);
    // An unknown sub-command neither moves the bar nor redraws it.
    if (row.sub == 5) {
      EXPECT_TRUE(display.log.empty());
    } else {
      ASSERT_EQ(display.log.size(), 1u);
      EXPECT_EQ(display.log[0], "bar 0..1024 " + std::to_string(row.expected) + (row.now ? " now" : ""));
    }
  }
}

// Both percentages are cut to whole positions: 45% of 1024 is 460.8, so 460, and 85% is 870.4, so
// 870. The 410 between them make 82 for each of five items: 542, 624 and so on to 870. The two
// percentages may come in either order.
TEST_F(ProgressFixture, BandDividesItsShareOfTheRangeAmongItsItems) {
  for (std::uintptr_t percents : {Percents(85, 45), Percents(45, 85)}) {
    SCOPED_TRACE(percents);
    Begin(1024);
    Send(window, UM_PROGRESS_SUBRANGE, percents, 5);
    EXPECT_EQ(window.Bar().bandLower(), 460);
    EXPECT_EQ(window.Bar().bandUpper(), 870);
    EXPECT_EQ(window.Bar().total(), 5u);
    std::vector<int> positions;
    for (int i = 0; i < 5; ++i) {
      Step(PROGRESS_ADVANCE, 1);
      positions.push_back(Pos());
    }
    EXPECT_EQ(positions, (std::vector<int>{542, 624, 706, 788, 870}));
    // More items than the band counted stay at its end.
    Step(PROGRESS_ADVANCE, 3);
    // Eight items are now reported for a band of five, and the position is held at the band's
    // upper end.
    EXPECT_EQ(Pos(), 870);
  }
  // A band of no items keeps the bar at the band's start.
  Send(window, UM_PROGRESS_SUBRANGE, Percents(20, 10), 0);
  Step(PROGRESS_ADVANCE, 1);
  // 10% of 1024 is 102.4, cut to 102. The bar comes back from 870, as a band's position does not
  // depend on where the bar stood.
  EXPECT_EQ(Pos(), 102);
}

// An advance computes the position from the band and not from the bar, so without a band the 300
// set before is lost.
TEST_F(ProgressFixture, AdvanceWithoutABandLeavesTheBarAtZero) {
  Begin(1024);
  Step(PROGRESS_SET_POS, 300);
  Step(PROGRESS_ADVANCE, 1);
  EXPECT_EQ(Pos(), 0);
}

TEST_F(ProgressFixture, ASecondBeginKeepsTheBandAndRestartsTheBar) {
  Begin(1024);
  Send(window, UM_PROGRESS_SUBRANGE, Percents(85, 45), 5);
  Step(PROGRESS_ADVANCE, 1);
  Begin(100, "second");
  EXPECT_EQ(Pos(), 0);
  EXPECT_EQ(window.Bar().upper(), 100);
  EXPECT_EQ(display.text, "second");
  EXPECT_EQ(window.Bar().bandLower(), 460);
  // The count of finished items outlives the second begin, so the next advance is the band's
  // second: 460 + 2 x 82 = 624, cut to the new end of 100.
  EXPECT_EQ(window.Bar().done(), 1u);
  Step(PROGRESS_ADVANCE, 1);
  EXPECT_EQ(Pos(), 100) << "the band's positions were of the old range; the bar holds them inside the new one";
}

TEST_F(ProgressFixture, MessagesAfterTheEndAreDroppedUntilTheNextBegin) {
  Begin(1024);
  Send(window, UM_PROGRESS_SUBRANGE, Percents(85, 45), 5);
  Send(window, UM_PROGRESS_END, 0, 0);
  EXPECT_FALSE(window.IsOpen());
  EXPECT_EQ(display.log.back(), "destroy");
  display.log.clear();
  // Send still expects these messages to be accepted. A closed window swallows them without
  // touching the display.
  Step(PROGRESS_SET_POS, 10);
  Send(window, UM_PROGRESS_TEXT, AsWParam("x"), 0);
  Send(window, UM_PROGRESS_TITLE, AsWParam("x"), 0);
  Send(window, UM_PROGRESS_SUBRANGE, Percents(10, 20), 3);
  Send(window, UM_PROGRESS_END, 0, 0);
  EXPECT_TRUE(display.log.empty());
  // A window made anew starts without a band.
  Begin(1024);
  // Unlike a begin on an open window, which keeps the band, a begin after an end starts from an
  // empty one.
  EXPECT_EQ(window.Bar().bandLower(), 0);
  EXPECT_EQ(window.Bar().bandUpper(), 0);
  EXPECT_EQ(window.Bar().total(), 0u);
}

TEST_F(ProgressFixture, ABeginWithoutAWindowDropsItsTextAndRange) {
  display.canCreate = false;
  Begin(10, "lost");
  EXPECT_FALSE(window.IsOpen());
  // After the failed create no text, bar or show follows, and no destroy either, since there is
  // nothing to take down.
  EXPECT_EQ(display.log, std::vector<std::string>{"create"});
  ProgressWindowC noDisplay;
  std::intptr_t result = -1;
  // Without any display the begin still counts as handled, so the caller does not pass the message
  // on.
  EXPECT_TRUE(noDisplay.Handle(UM_PROGRESS_BEGIN, 10, 0, &result));
  EXPECT_FALSE(noDisplay.IsOpen());
}

TEST_F(ProgressFixture, TextAndTitleReachTheWindowNullAsEmpty) {
  Begin(10);
  display.log.clear();
  Send(window, UM_PROGRESS_TEXT, AsWParam("phase"), 0);
  Send(window, UM_PROGRESS_TEXT, 0, 0);
  Send(window, UM_PROGRESS_TITLE, AsWParam("title"), 0);
  EXPECT_EQ(display.log, (std::vector<std::string>{"text phase", "text ", "title title"}));
}

TEST_F(ProgressFixture, OtherMessagesAreNotTheProgressWindows) {
  std::intptr_t result = -1;
  // The numbers just below the begin and just above the title lie outside the window's block of
  // messages. They are refused and the result is left untouched.
  EXPECT_FALSE(window.Handle(UM_PROGRESS_BEGIN - 1, 0, 0, &result));
  EXPECT_FALSE(window.Handle(UM_PROGRESS_TITLE + 1, 0, 0, &result));
  EXPECT_EQ(result, -1);
}

// The direct calls must give the same positions as the messages: one item of the 45 to 85 band
// ends at 542, 90% of 1024 is 921.6, cut to 921, and a step adds one.
TEST_F(ProgressFixture, TheProgressInterfaceSpeaksTheSameProtocol) {
  ProgressWindowI& progress = window;
  progress.Begin(1024, "zip");
  progress.SetBand(45, 85, 5);
  progress.StepInBand(1);
  EXPECT_EQ(Pos(), 542);
  progress.SetPercent(90);
  EXPECT_EQ(Pos(), 921);
  progress.Step();
  EXPECT_EQ(Pos(), 922);
  progress.SetText("next");
  progress.SetTitle("caption");
  EXPECT_EQ(display.text, "next");
  progress.End();
  EXPECT_FALSE(window.IsOpen());
  progress.Step();
  // The step after the end left no trace, so the destroy is still the last entry.
  EXPECT_EQ(display.log.back(), "destroy");
}

}  // namespace
