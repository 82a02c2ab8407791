// The way of a command through the main window: the tree panel first, then the active document
// window, then the window's own table, then the application; the first taker ends the way.
#include "mainwnd/cmdrouting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/viewcommands.h"

namespace {

// A place that notes every command offered and takes the ones `takes` accepts.
class RecordingStop : public CommandStopI {
 public:
  RecordingStop(std::string name, std::vector<std::string>& log, std::function<bool(int)> takes)
      : name_(std::move(name)), log_(log), takes_(std::move(takes)) {}
  bool OfferCommand(int command) override {
    log_.push_back(name_ + " " + std::to_string(command));
    return takes_(command);
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;
  std::function<bool(int)> takes_;
};

// What a stop writes into the log when it is offered `command`.
std::string At(const char* stop, int command) { return std::string(stop) + " " + std::to_string(command); }

TEST(MainCommandRouting, TheTreePanelIsAskedFirstAndTheFirstTakerEndsTheWay) {
  std::vector<std::string> log;
  // The panel keeps its test run; the view base takes the shared commands (kCommandCourseCopy among them) and
  // undo; the window's table has the course copy and the tree's item commands; the application
  // takes New.
  RecordingStop tree("tree", log, [](int command) { return command == kCommandTreeTestRun; });
  RecordingStop view("view", log, [](int command) { return IsViewSharedCommand(command) || command == kCommandUndo; });
  RecordingStop frame("frame", log,
                      [](int command) { return command == kCommandCourseCopy || command == kCommandTreeDelete; });
  RecordingStop app("app", log, [](int command) { return command == kCommandFileNew; });
  const MainCommandRoute withDocument{&tree, &view, &frame, &app};
  const MainCommandRoute withoutDocument{&tree, nullptr, &frame, &app};
  struct Row {
    const char* name;
    const MainCommandRoute* route;
    int command;
    CommandTaker taker;
    std::vector<std::string> log;
  };
  const Row rows[] = {
      {"the panel's own command never reaches the view or the frame",
       &withDocument,
       kCommandTreeTestRun,
       CommandTaker::kTreePanel,
       {At("tree", kCommandTreeTestRun)}},
      {"a command the panel leaves goes to the view first",
       &withDocument,
       kCommandUndo,
       CommandTaker::kActiveDocument,
       {At("tree", kCommandUndo), At("view", kCommandUndo)}},
      {"course copy with a document window: the view base",
       &withDocument,
       kCommandCourseCopy,
       CommandTaker::kActiveDocument,
       {At("tree", kCommandCourseCopy), At("view", kCommandCourseCopy)}},
      {"course copy without one: the frame",
       &withoutDocument,
       kCommandCourseCopy,
       CommandTaker::kFrame,
       {At("tree", kCommandCourseCopy), At("frame", kCommandCourseCopy)}},
      {"a tree item command passes the view to the frame",
       &withDocument,
       kCommandTreeDelete,
       CommandTaker::kFrame,
       {At("tree", kCommandTreeDelete), At("view", kCommandTreeDelete), At("frame", kCommandTreeDelete)}},
      {"the application comes last",
       &withDocument,
       kCommandFileNew,
       CommandTaker::kApplication,
       {At("tree", kCommandFileNew), At("view", kCommandFileNew), At("frame", kCommandFileNew),
        At("app", kCommandFileNew)}},
      {"nobody takes it", &withoutDocument, 1, CommandTaker::kNone, {"tree 1", "frame 1", "app 1"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.clear();
    EXPECT_EQ(RouteMainCommand(*row.route, row.command), row.taker);
    EXPECT_EQ(log, row.log);
  }
  // Without a tree panel the way starts at the document window.
  log.clear();
  EXPECT_EQ(RouteMainCommand(MainCommandRoute{nullptr, &view, &frame, &app}, kCommandTreeTestRun), CommandTaker::kNone);
  EXPECT_EQ(log, (std::vector<std::string>{At("view", kCommandTreeTestRun), At("frame", kCommandTreeTestRun),
                                           At("app", kCommandTreeTestRun)}));
}

}  // namespace
