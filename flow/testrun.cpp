/*
 * Starts a trial run of a course from a chosen flowchart item. RunCourseTest saves the project,
 * turns the item into a start text and a label, lets the installed dialog settle the options,
 * stores them in the profile and hands start and options to the chart's preview. Separately,
 * WriteTestRunPages builds the page that carries them to the player as PARAM tags. The address
 * function and the dialog sit in process-wide slots that other code fills, and without a dialog no
 * run starts.
 */
#include "flow/testrun.h"

#include "core/appprofile.h"
#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/winmsg.h"
#include "flow/flowchart.h"
#include "flowfile/flowdataman.h"
#include "flowfile/flowitem.h"
#include "flowfile/flowlineman.h"
#include "markup/mlmanager.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

constexpr std::uint32_t kMainLine = 0;

std::string ItemLabel(const DDSuperC& item) { return "(" + item.GetName() + Sjis(")：") + item.GetTitle(); }

// With missing_default true, everything but FALSE counts as on, so an empty or odd value is on;
// with it false, only TRUE does.
bool IsOnText(const std::string& value, bool missing_default) {
  if (missing_default) return !EqualsNoCaseMb(value, "FALSE");
  return EqualsNoCaseMb(value, "TRUE");
}

// A static inside the function is constructed on first use, so the slot can be filled even during
// another file's static initialisation.
TestRunAddresser& AddresserSlot() {
  static TestRunAddresser addresser;
  return addresser;
}

TestRunOptionsDialog& DialogSlot() {
  static TestRunOptionsDialog dialog;
  return dialog;
}

// The first APPLET, in document order, that is the player's.
TAG_NODE* FindPlayerApplet(const MLManagerC& ml) {
  for (TAG_NODE* node = ml.GetRoot(); node != nullptr; node = ml.NextNode(node)) {
    if (!ml.IsTag(node) || !EqualsNoCaseMb(ml.GetName(node), "applet")) continue;
    // The presence test comes first, and the value is compared case-sensitively, unlike the tag
    // name.
    if (ml.FindAttribute(node, "TolvexCAI") >= 0 && ml.GetAttribute(node, "TolvexCAI") == "S") return node;
  }
  return nullptr;
}

}  // namespace

// Walks the main line once, counting positions, and looks one step into each condition. The start
// text is "3" for an item on the main line or "3 2" for one reached by the second condition of the
// item at position 3. A target that is 0 or not found gives "1" with the default label.
TEST_RUN_START FindTestRunStart(const DFlowLineManC& lines, const DFlowDataManC& items, std::uint32_t target) {
  TEST_RUN_START found;
  const auto finish = [&found]() {
    if (found.start.empty()) found.start = "1";
    if (found.label.empty()) found.label = Sjis("スタート");
    return found;
  };
  if (target == 0) return finish();
  const int count = lines.GetMemberCount(kMainLine);
  int absorbed = 0;  // main-line items reached through a decision: they take no position
  for (int i = 0; i < count; ++i) {
    const std::uint32_t id = lines.GetMemberAt(kMainLine, 0, i);
    const DDSuperC* item = id != 0 ? items.GetItem(id) : nullptr;
    // An empty slot or unknown id is passed over but still uses up its position, since i has moved
    // on.
    if (item == nullptr) continue;
    const int position = i - absorbed;
    if (id == target) {
      found.start = std::to_string(position);
      found.label = ItemLabel(*item);
      return finish();
    }
    const int kind = item->GetKind();
    const DDBranchC* branching = AsBranching(item);
    if ((kind != kFlowScreen && kind != kFlowBranch) || branching == nullptr) continue;
    for (int j = 0; j < branching->GetConditionCount(); ++j) {
      std::uint32_t destination = 0;
      if (!branching->GetCondition(j, nullptr, nullptr, &destination, nullptr)) continue;
      // Conditions are numbered from 1 in the start text while j counts from 0.
      const std::string both = std::to_string(position) + " " + std::to_string(j + 1);
      if (destination != kMainLine) {
        // Only the first item of a branch line can be a start; one further down matches nothing
        // here.
        const std::uint32_t first = lines.GetMemberCount(destination) > 0 ? lines.GetMemberAt(destination, 0, 0) : 0;
        const DDSuperC* first_item = first != 0 ? items.GetItem(first) : nullptr;
        if (first != 0 && first == target) {
          found.start = both;
          if (first_item != nullptr) found.label = ItemLabel(*first_item);
          return finish();
        }
      } else if (branching->GetBranchData() != 0) {
        // A decision: the item after it is reached through this condition.
        const std::uint32_t next = lines.GetMemberAt(kMainLine, id, 1);
        if (next != 0 && next == target) {
          found.start = both;
          // The label names the decision, not the item behind it, although that item is the
          // target.
          found.label = ItemLabel(*item);
          return finish();
        }
        if (next != 0) {
          // Skips the item behind the decision and keeps later positions gapless: with the
          // decision at i = 2 and one such condition, the item at i = 4 gets position 3.
          ++i;
          ++absorbed;
        }
      }
    }
  }
  return finish();
}

std::vector<TEST_RUN_PARAM> TestRunParams(const std::string& flow_key, const std::string& start,
                                          const TEST_RUN_OPTIONS& options) {
  std::vector<TEST_RUN_PARAM> params;
  // Start "1" sends the flow key alone; any other start follows the key after a space, as in "KEY
  // 3 2".
  params.push_back({"Start frame", EqualsNoCaseMb(start, "1") ? flow_key : flow_key + " " + start});
  params.push_back({"course", "start"});
  if (options.restart) params.push_back({"End Restart", "true"});
  if (!options.title) params.push_back({"Title presentation", "false"});
  if (!options.timer) params.push_back({"Time control", "false"});
  // The player shows no start screen when it starts inside the screen group.
  if (start.size() > 1) params.push_back({"Title presentation", "false"});
  return params;
}

TEST_RUN_OPTIONS ReadTestRunOptions() {
  TEST_RUN_OPTIONS options;
  // With nothing stored yet, restart is off while timer and title are on.
  options.restart = IsOnText(GetProfileString("DEBUG", "ReStart", ""), false);
  options.timer = IsOnText(GetProfileString("DEBUG", "Timer", ""), true);
  options.title = IsOnText(GetProfileString("DEBUG", "Title", ""), true);
  return options;
}

bool WriteTestRunOptions(const TEST_RUN_OPTIONS& options) {
  const auto text = [](bool on) { return std::string(on ? "TRUE" : "FALSE"); };
  IniWriteBatch batch;
  bool written = WriteProfileString("DEBUG", "ReStart", text(options.restart));
  // The write stands left of && so that it runs even when an earlier one failed; the result still
  // remembers that failure. Commit below is placed first for the same reason.
  written = WriteProfileString("DEBUG", "Timer", text(options.timer)) && written;
  written = WriteProfileString("DEBUG", "Title", text(options.title)) && written;
  return batch.Commit() && written;
}

const std::vector<std::string>& TestRunCompanionPages() {
  static const std::vector<std::string> pages = {"begin.html", "dyelvo.html", "sst.html",   "sst1.html",
                                                 "sst2.html",  "sst3.html",   "sst4.html",  "sst30.html",
                                                 "sst40.html", "sst31.html",  "sst41.html"};
  return pages;
}

// An empty result means there is no item pool, and the caller then uses the program's own page.
std::string TestRunTemplatePath(const TEST_RUN_SOURCES& sources) {
  if (sources.item_pool.empty()) return std::string();
  const std::string control = sources.control.empty() ? Sjis("標準") : sources.control;
  return RemoveTrailingSeparator(sources.item_pool) + "\\ctrl\\" + control + "\\debug.html";
}

bool WriteTestRunPages(const TEST_RUN_SOURCES& sources, const std::string& course_folder, const std::string& flow_key,
                       const std::string& start, const TEST_RUN_OPTIONS& options) {
  // File names are appended directly, so course_folder must end with a separator.
  const std::string page = course_folder + "debug.html";
  const std::string from_template = TestRunTemplatePath(sources);
  const std::string source = !from_template.empty() && FileExists(from_template)
                                 ? from_template
                                 : platform::fs::ProgramDataFile("debug.html", sources.program_folder);
  bool written = false;
  // Each run edits a new copy of the source page, so PARAM tags of an earlier run don't pile up.
  if (CopyFileSafe(source, page)) {
    DHtmlObjC html;
    html.SetFullPath(page);
    if (html.Load()) {
      MLManagerC& ml = *html.GetML();
      if (TAG_NODE* applet = FindPlayerApplet(ml)) {
        for (const TEST_RUN_PARAM& param : TestRunParams(flow_key, start, options)) {
          TAG_NODE* node = ml.InsertTag(applet, "PARAM", -1, 0);
          ml.SetAttribute(node, "NAME", 1, param.name, 1);
          ml.SetAttribute(node, "VALUE", 1, param.value, 1);
        }
        // True needs the copy, the load, a player applet and the save to succeed; the companion
        // pages copied below don't affect the result.
        written = html.Save();
      }
    }
  }
  for (const std::string& name : TestRunCompanionPages())
    CopyFileSafe(platform::fs::ProgramDataFile(name, sources.program_folder), course_folder + name);
  return written;
}

// Hands back the previous function so that a caller can restore it later.
TestRunAddresser SetTestRunAddresser(TestRunAddresser addresser) {
  TestRunAddresser previous = std::move(AddresserSlot());
  AddresserSlot() = std::move(addresser);
  return previous;
}

bool HasTestRunAddresser() { return static_cast<bool>(AddresserSlot()); }

std::string TestRunAddress(const std::string& course_folder, const std::string& name) {
  return AddresserSlot() ? AddresserSlot()(course_folder, name) : std::string();
}

TestRunOptionsDialog SetTestRunOptionsDialog(TestRunOptionsDialog dialog) {
  TestRunOptionsDialog previous = std::move(DialogSlot());
  DialogSlot() = std::move(dialog);
  return previous;
}

void CourseTestRunC::RunCourseTest(DFlowChartC& chart, std::uint32_t item) {
  // The run plays what is on disk, saved or not.
  SendToMainWindow(UM_SAVE_PROJECT);
  const std::string key = chart.GetObjectId();
  const std::string group_label = "(" + key + Sjis(")：") + chart.GetDocName();
  DFlowLineManC* lines = nullptr;
  DFlowDataManC* items = nullptr;
  // These defaults stand when the chart can't supply its managers.
  TEST_RUN_START start{"1", Sjis("スタート")};
  if (chart.GetManagers(&lines, &items) && lines != nullptr && items != nullptr)
    start = FindTestRunStart(*lines, *items, item);
  TEST_RUN_OPTIONS options = ReadTestRunOptions();
  // The local copy keeps the dialog function alive even if the slot is replaced while it is
  // running.
  TestRunOptionsDialog dialog = DialogSlot();
  // A missing or refused dialog ends here, before the profile is written or the preview begins.
  if (!dialog || !dialog(chart.GetOwnerWindow(), group_label, start.label, options)) return;
  // A failed save of the options is reported but doesn't stop the run, which gets them directly.
  if (!WriteTestRunOptions(options)) ReportProfileNotSaved();
  chart.Preview(start.start, options);
}
