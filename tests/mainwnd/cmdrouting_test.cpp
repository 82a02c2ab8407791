// The way of a command through the main window: the tree panel first, then the active document
// window, then the window's own table, then the application; the first taker ends the way.
#include "mainwnd/cmdrouting.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

TEST(MainCommandRouting, TheTreePanelIsAskedFirstAndTheFirstTakerEndsTheWay) {
  std::vector<std::string> log;
  // The panel keeps its test run; the view base takes the shared commands (33200 among them) and
  // undo; the window's table has the course copy and the tree's item commands; the application
  // takes New.
  RecordingStop tree("tree", log, [](int command) { return command == 33924; });
  RecordingStop view("view", log, [](int command) { return IsViewSharedCommand(command) || command == 57643; });
  RecordingStop frame("frame", log, [](int command) { return command == 33200 || command == 33801; });
  RecordingStop app("app", log, [](int command) { return command == 57600; });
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
      {"the panel's own command never reaches the view or the frame", &withDocument, 33924, CommandTaker::kTreePanel,
       {"tree 33924"}},
      {"a command the panel leaves goes to the view first", &withDocument, 57643, CommandTaker::kActiveDocument,
       {"tree 57643", "view 57643"}},
      {"course copy with a document window: the view base", &withDocument, 33200, CommandTaker::kActiveDocument,
       {"tree 33200", "view 33200"}},
      {"course copy without one: the frame", &withoutDocument, 33200, CommandTaker::kFrame, {"tree 33200", "frame 33200"}},
      {"a tree item command passes the view to the frame", &withDocument, 33801, CommandTaker::kFrame,
       {"tree 33801", "view 33801", "frame 33801"}},
      {"the application comes last", &withDocument, 57600, CommandTaker::kApplication,
       {"tree 57600", "view 57600", "frame 57600", "app 57600"}},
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
  EXPECT_EQ(RouteMainCommand(MainCommandRoute{nullptr, &view, &frame, &app}, 33924), CommandTaker::kNone);
  EXPECT_EQ(log, (std::vector<std::string>{"view 33924", "frame 33924", "app 33924"}));
}

}  // namespace
