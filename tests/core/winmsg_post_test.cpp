// The queue of posted messages: order, the "already waiting" question, what a running message
// posts, the wake-up of the loop and targets that go away.
#include "core/winmsg.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the queue of posted messages with targets that write what they receive to a shared log,
// so delivery and order can be read back. PostToTarget only queues; a target is called when
// DrainPostedMessages runs, which returns the number it delivered. The queue outlives a test while
// the targets are locals, so each test ends with its messages drained or forgotten.
class Target : public MessageTargetI {
 public:
  Target(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    log_.push_back(name_ + " " + std::to_string(message) + " " + std::to_string(wparam) + " " + std::to_string(lparam));
    if (onMessage) onMessage();
    return 0;
  }
  std::function<void()> onMessage;

 private:
  std::vector<std::string>& log_;
  std::string name_;
};

int g_wakeups = 0;

struct PostedMessages : ::testing::Test {
  // Keeps the earlier callback so that the destructor can put it back, and restarts the count for
  // each test.
  PostedMessages() : previous(SetPostWakeup([] { ++g_wakeups; })) { g_wakeups = 0; }
  ~PostedMessages() override { SetPostWakeup(previous); }
  PostWakeup previous;
  std::vector<std::string> log;
};

TEST_F(PostedMessages, RunInOrderAtTheDrainAndOnce) {
  Target a(log, "a"), b(log, "b");
  PostToTarget(&a, 1, 2, 3);
  PostToTarget(&b, 4, 5, -6);
  PostToTarget(nullptr, 7);
  EXPECT_EQ(g_wakeups, 1) << "the loop is woken when the queue stops being empty";
  EXPECT_TRUE(log.empty());
  // True although the message waits with wparam 2: without a third argument the parameter is not
  // compared.
  EXPECT_TRUE(IsMessageWaiting(&a, 1));
  EXPECT_TRUE(IsMessageWaiting(nullptr, 4));
  EXPECT_FALSE(IsMessageWaiting(&a, 4));
  EXPECT_FALSE(IsMessageWaiting(nullptr, 7)) << "nothing is posted to no target";
  EXPECT_EQ(DrainPostedMessages(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"a 1 2 3", "b 4 5 -6"}));
  EXPECT_FALSE(IsMessageWaiting(nullptr, 1));
  EXPECT_EQ(DrainPostedMessages(), 0u);
  PostToTarget(&a, 8);
  EXPECT_EQ(g_wakeups, 2);
  ForgetPostedMessages(&a);
  EXPECT_FALSE(IsMessageWaiting(&a, 8));
}

// A broadcast is told apart by the message it carries in wparam.
TEST_F(PostedMessages, TheWaitingQuestionCanNameTheParameter) {
  Target a(log, "a");
  PostToTarget(&a, 9, 222);
  EXPECT_TRUE(IsMessageWaiting(&a, 9, 222));
  EXPECT_TRUE(IsMessageWaiting(nullptr, 9, 222));
  EXPECT_FALSE(IsMessageWaiting(&a, 9, 223));
  EXPECT_FALSE(IsMessageWaiting(&a, 8, 222));
  DrainPostedMessages();
  EXPECT_FALSE(IsMessageWaiting(&a, 9, 222));
}

TEST_F(PostedMessages, AMessagePostedWhileOneRunsWaitsForTheNextDrain) {
  Target a(log, "a");
  // Starts true so that the check below fails if the hook never ran.
  bool waitingWhileRunning = true;
  a.onMessage = [&] {
    waitingWhileRunning = IsMessageWaiting(&a, 1);
    a.onMessage = nullptr;
    PostToTarget(&a, 1);
  };
  PostToTarget(&a, 1);
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_FALSE(waitingWhileRunning) << "a running message no longer waits";
  EXPECT_TRUE(IsMessageWaiting(&a, 1));
  EXPECT_EQ(DrainPostedMessages(), 1u);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(PostedMessages, ATargetThatGoesAwayLosesWhatWaitsForIt) {
  Target a(log, "a"), b(log, "b");
  // Runs during the drain at the first message of a, before the turn of b, so message 2 is dropped
  // from a drain already under way and the count is 2, not 3.
  a.onMessage = [&] { ForgetPostedMessages(&b); };
  PostToTarget(&a, 1);
  PostToTarget(&b, 2);
  PostToTarget(&a, 3);
  EXPECT_EQ(DrainPostedMessages(), 2u);
  EXPECT_EQ(log, (std::vector<std::string>{"a 1 0 0", "a 3 0 0"}));
}

}  // namespace
