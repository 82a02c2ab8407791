// The test run of a course from a flowchart: where in the screen group the current box lies (the
// start value the learning player reads), the PARAM elements handed to the player's applet, the
// three options kept in the application profile, the page set written into the course folder, and
// the run itself: save, options dialog, pages, browser. The browser is handed an address, never a
// file: the program's start-up installs the addresser that serves the course folder through the
// loopback page server, and the window layer installs the options dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "flow/flowchartctl.h"
#include "platform/ui/message_ui.h"

class DFlowChartC;
class DFlowDataManC;
class DFlowLineManC;

// The options of one run, as the options dialog shows them.
struct TEST_RUN_OPTIONS {
  bool title = true;     // the screen group's start screen is shown
  bool timer = true;     // time control on
  bool restart = false;  // at the end the run starts again from this screen
};

// Where the run starts: the start value ("1", "n" or "n m") and the screen label of the dialog.
struct TEST_RUN_START {
  std::string start;
  std::string label;
};

// The start of the flow item `target` (0: none): "1" and "スタート" unless the item is a main-line
// item (its position on line 0, start at 0, items reached through a decision taking no position)
// or the first item of a branch line (the owner's position and the condition counted from 1), or
// the item that follows a decision through its condition without a destination. The label is
// "(" + name + ")：" + title of the item found (of the decision's owner in the last case).
TEST_RUN_START FindTestRunStart(const DFlowLineManC& lines, const DFlowDataManC& items, std::uint32_t target);

// One PARAM element of the player applet.
struct TEST_RUN_PARAM {
  std::string name;
  std::string value;
  friend bool operator==(const TEST_RUN_PARAM&, const TEST_RUN_PARAM&) = default;
};

// The PARAM elements of a run, in order: "Start frame" (the bare flow key for the start "1", any
// case, else key, one blank, start), "course" "start", then "End Restart" "true" with the restart
// option, "Title presentation" "false" without the title option, "Time control" "false" without
// the timer, and one more "Title presentation" "false" for a start longer than one character.
std::vector<TEST_RUN_PARAM> TestRunParams(const std::string& flow_key, const std::string& start,
                                          const TEST_RUN_OPTIONS& options);

// The options of the application profile's [DEBUG]: "ReStart" is on only for "TRUE", "Timer" and
// "Title" are on unless "FALSE" (any case); missing keys give those defaults.
TEST_RUN_OPTIONS ReadTestRunOptions();
// Writes the three keys as "TRUE" or "FALSE" in one save; false when the profile was not saved.
bool WriteTestRunOptions(const TEST_RUN_OPTIONS& options);

// Where the page set comes from.
struct TEST_RUN_SOURCES {
  std::string program_folder;  // with a trailing separator; the player's pages
  std::string item_pool;       // [SYSTEM] "ItemPoolSystemPath" of the settings file
  std::string control;         // [SYSTEM] "control" ("" means the standard template)
};

// The pages that come with "debug.html", in the order they are copied.
const std::vector<std::string>& TestRunCompanionPages();
// The control template's "debug.html": item pool (one trailing separator dropped) + "\ctrl\" +
// control + "\debug.html"; "" when the item pool is empty.
std::string TestRunTemplatePath(const TEST_RUN_SOURCES& sources);

// Writes the page set into `course_folder` (trailing separator): "debug.html" from the template
// when it exists, else from the program folder, with the PARAM elements appended to the first
// APPLET (any case) whose TolvexCAI is exactly "S"; a page without one stays as copied. Then the
// companion pages from the program folder. Every copy replaces the file; a copy that fails is
// reported by CopyFileSafe and the rest goes on. True when the PARAM elements were written.
bool WriteTestRunPages(const TEST_RUN_SOURCES& sources, const std::string& course_folder, const std::string& flow_key,
                       const std::string& start, const TEST_RUN_OPTIONS& options);

// The address at which the browser finds the page `name` of `course_folder` (trailing separator);
// "" when it cannot be served.
using TestRunAddresser = std::function<std::string(const std::string& course_folder, const std::string& name)>;
// Installs the addresser (empty: none, every page unservable) and returns the one before.
TestRunAddresser SetTestRunAddresser(TestRunAddresser addresser);
bool HasTestRunAddresser();
std::string TestRunAddress(const std::string& course_folder, const std::string& name);

// The options dialog: shows the screen-group and screen labels, edits the options; true for OK.
using TestRunOptionsDialog = std::function<bool(platform::ui::OwnerWindow owner, const std::string& group_label,
                                                const std::string& screen_label, TEST_RUN_OPTIONS& options)>;
// Installs the dialog (empty: none, every run cancelled) and returns the one before.
TestRunOptionsDialog SetTestRunOptionsDialog(TestRunOptionsDialog dialog);

// The test run the flowchart view's command starts: the course is saved (whatever the answer, the
// run goes on), the start of the current item found, the options dialog run with the options of
// the profile; after OK the options go back to the profile and the document runs the test.
class CourseTestRunC : public FlowCourseTestRunI {
 public:
  void RunCourseTest(DFlowChartC& chart, std::uint32_t item) override;
};
