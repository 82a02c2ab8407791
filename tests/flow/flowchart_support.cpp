/*
 * Lets tests run a flowchart document without real dialogs or a real main window, then read back
 * what it did. Answers come from queues the test fills beforehand, and an empty queue means
 * Cancel; each request the fakes record goes into a log next to its queue. The constructor of
 * ChartCourse swaps the fakes into global slots and attaches its chart to a view, and the
 * destructor tears the document down before it puts the old slots back. A test opens a flow, edits
 * it, and compares the logs and the text from DumpModel with what it expects.
 */
#include "tests/flow/flowchart_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/strutil.h"
#include "core/vcoord.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/newflow.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/screenupkeep.h"
#include "storage/filemanager.h"

namespace flow_test {

namespace {

using platform::ui::IDCANCEL;
using platform::ui::IDOK;

class ScriptedName : public DlgInputNameC {
 public:
  // Copies the answer, since the queue entry is popped before the dialog is used. The owner is
  // held by reference, so it must outlive the dialog.
  ScriptedName(FakeFlowDialogs& owner, FakeFlowDialogs::NameAnswer answer) : owner_(owner), answer_(answer) {}
  void SetData(const std::string& name) override { owner_.name_presets.push_back(name); }
  int DoModal(platform::ui::OwnerWindow) override { return answer_.ok ? IDOK : IDCANCEL; }
  std::string GetData() const override { return answer_.text; }

 private:
  FakeFlowDialogs& owner_;
  FakeFlowDialogs::NameAnswer answer_;
};

// Both condition dialogs: the script edits a working copy of the copy it was given.
class ScriptedConditions {
 protected:
  // Must run before Run and GetData, because both can dereference copy_. Edits stay in the copy
  // until GetData, so a cancelled dialog leaves the item as it was. The title starts as the item's
  // own, so a script that ignores it hands back the old one.
  void Load(FakeFlowDialogs& owner, const DDBranchC& item, const FlowIdList& lines) {
    copy_ = std::make_unique<DDBranchC>(item);
    title_ = item.GetTitle();
    owner.last_lines_with_members = lines;
  }
  int Run() {
    // An empty std::function would throw when called; here it stands for Cancel instead.
    if (!script_) return IDCANCEL;
    script_(*copy_, deleted_, title_);
    return IDOK;
  }
  ConditionScript script_;
  std::unique_ptr<DDBranchC> copy_;
  FlowIdList deleted_;
  std::string title_;
};

class ScriptedBranchDialog : public DlgEditConditionBranchC, ScriptedConditions {
 public:
  // The script is assigned in the body because script_ belongs to the base class and cannot be
  // named in this initializer list.
  ScriptedBranchDialog(FakeFlowDialogs& owner, ConditionScript script) : owner_(owner) { script_ = std::move(script); }
  void SetData(const DDBranchC& item, const FlowIdList& lines, FlowUndoRecorderI*) override {
    Load(owner_, item, lines);
  }
  int DoModal(platform::ui::OwnerWindow) override { return Run(); }
  void GetData(DDBranchC& item, FlowIdList& deleted, std::string& title) const override {
    item.Copy(*copy_);
    deleted = deleted_;
    title = title_;
  }

 private:
  FakeFlowDialogs& owner_;
};

class ScriptedScreenDialog : public DlgEditConditionC, ScriptedConditions {
 public:
  ScriptedScreenDialog(FakeFlowDialogs& owner, ConditionScript script) : owner_(owner) { script_ = std::move(script); }
  void SetData(const DDBranchC& item, const FlowIdList& lines, FlowUndoRecorderI*) override {
    Load(owner_, item, lines);
  }
  int DoModal(platform::ui::OwnerWindow) override { return Run(); }
  // There is no title parameter here, so what a script writes to its title argument is dropped for
  // this dialog.
  void GetData(DDBranchC& item, FlowIdList& deleted) const override {
    item.Copy(*copy_);
    deleted = deleted_;
  }

 private:
  FakeFlowDialogs& owner_;
};

// Each script serves one dialog. Both dialog kinds draw from the same queue, so scripts must be
// queued in the order the dialogs are made.
ConditionScript NextScript(std::deque<ConditionScript>& scripts) {
  if (scripts.empty()) return {};
  ConditionScript script = std::move(scripts.front());
  scripts.pop_front();
  return script;
}

// For example, id 0 gives "-", an unknown id 7 gives "?7", and an existing but unnamed item 7
// gives "#7".
std::string ItemText(const DFlowDataManC& items, std::uint32_t id) {
  const DDSuperC* item = items.GetItem(id);
  if (item == nullptr) return id == 0 ? "-" : "?" + std::to_string(id);
  if (item->GetKind() == kFlowStart) return "S";
  if (item->GetKind() == kFlowEnd) return "E";
  return item->GetName().empty() ? "#" + std::to_string(id) : item->GetName();
}

std::string LineText(const DFlowLineManC& lines, std::uint32_t line) {
  const int index = lines.IndexOfLine(line);
  return index < 0 ? "?" + std::to_string(line) : "L" + std::to_string(index);
}

}  // namespace

std::unique_ptr<DlgInputNameC> FakeFlowDialogs::MakeInputName() {
  NameAnswer answer{false, ""};
  if (!names.empty()) {
    answer = names.front();
    names.pop_front();
  }
  return std::make_unique<ScriptedName>(*this, answer);
}

std::unique_ptr<DlgEditConditionBranchC> FakeFlowDialogs::MakeEditConditionBranch() {
  // Logging and taking the script happen when the dialog is made, so a dialog that is never run
  // still uses up a script.
  condition_dialogs.push_back("branch");
  return std::make_unique<ScriptedBranchDialog>(*this, NextScript(conditions));
}

std::unique_ptr<DlgEditConditionC> FakeFlowDialogs::MakeEditCondition() {
  condition_dialogs.push_back("screen");
  return std::make_unique<ScriptedScreenDialog>(*this, NextScript(conditions));
}

bool FakeFlowDialogs::RunQuestionSetWizard(const std::string& flow_id, QUESTION_SET_INPUT&) {
  wizard_runs.push_back(flow_id);
  return wizard_result;
}

// Texts are copied during the call, so the log doesn't depend on the sender's buffers afterwards.
// A message answered by the early return is not logged, and Count stays 0 for it.
std::intptr_t RecordingMainWindow::SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  // The layout's questions are not what the editing tests look at.
  if (message == UM_IS_SCREEN_SHARED) return 0;
  SentMessage m;
  m.message = message;
  m.wparam = wparam;
  switch (message) {
    case UM_TREE_RENAME_OBJECT:
      m.wtext = FromParam<const char>(wparam);
      m.ltext = FromParam<const char>(lparam);
      break;
    case UM_TREE_RENAME_SAME_NAMED: {
      const auto* group = FromParam<const TREE_RENAME_GROUP>(wparam);
      // Gives one comparable text, such as "F1|B2|Old".
      m.wtext = group->flowId + "|" + group->itemId + "|" + group->oldTitle;
      m.ltext = FromParam<const char>(lparam);
      break;
    }
    case UM_GET_PARENT_FLOW_ID:
      m.wtext = FromParam<const char>(wparam);
      *FromParam<std::string>(lparam) = parent_flow;
      break;
    case UM_SHOW_FLOW_PROPERTIES:
    case UM_SHOW_JUMP_COURSE_PROPERTIES:
    case UM_PROPAGATE_FLOW_GOALS:
      m.wtext = FromParam<const char>(wparam);
      break;
    // Other messages keep only their number and wparam; lparam is not recorded.
    default:
      break;
  }
  sent.push_back(m);
  return 0;
}

int RecordingMainWindow::Count(unsigned message) const {
  return static_cast<int>(std::count_if(sent.begin(), sent.end(), [&](const SentMessage& m) { return m.message == message; }));
}

// The list keeps ownership and hands out plain pointers. Marking a request as taken keeps a second
// call from returning it again.
std::vector<PENDING_DOC_REQUEST*> PendingList::TakePendingRequests(const std::string& key) {
  std::vector<PENDING_DOC_REQUEST*> taken;
  for (auto& request : requests) {
    if (request->taken != 0 || !EqualsNoCaseMb(request->key, key)) continue;
    request->taken = 1;
    taken.push_back(request.get());
  }
  return taken;
}

// Erases matching requests whether taken or not, so pointers handed out earlier for this key
// become invalid. The key is logged even when nothing matches.
void PendingList::DropPendingRequests(const std::string& key) {
  dropped.push_back(key);
  std::erase_if(requests, [&](const auto& request) { return EqualsNoCaseMb(request->key, key); });
}

// Each setter returns the previous value, which is kept for the destructor. The previous_ members
// are declared last, so the fakes are already constructed when their addresses are installed.
ChartCourse::ChartCourse()
    : previous_main_(SetMainWindowTarget(&main)),
      previous_dialogs_(SetFlowDialogs(&dialogs)),
      previous_maker_(SetFlowUndoMaker([this](DFlowChartC&, DFlowLineManC*, DFlowDataManC*) {
        return std::make_unique<RecordingUndo>(undo_log);
      })),
      previous_pending_(SetPendingRequests(&pending)) {
  RegisterScreenFileKinds(GetFileManager());
  RegisterFlowFileKind(GetFileManager());
  root.SetDevice(VCoordC::kDisplay, VCoordC::kUnitTenthMillimetre, 96, 96);
  chart.AttachFlowView(&view, &root);
}

// Clearing the chart, discarding cached files and draining messages come first, while the fakes
// are still installed to receive any calls these steps cause. The undo maker captures this object,
// so it must be replaced before the object goes.
ChartCourse::~ChartCourse() {
  chart.ClearContents();
  GetFileManager().DiscardAll();
  DrainPostedMessages();
  SetPendingRequests(previous_pending_);
  SetFlowUndoMaker(std::move(previous_maker_));
  SetFlowDialogs(previous_dialogs_);
  SetMainWindowTarget(previous_main_);
}

bool ChartCourse::OpenNew(const std::string& flow_id) {
  std::string path;
  return CreateFlowFile(flow_id, &path) && chart.OpenFlow(path);
}

// Junction and BoxOf read the layout as it stands, so call this first after a change to the flow.
DFlowBoxManC& ChartCourse::Boxes() {
  chart.RebuildView();
  return *chart.GetBoxManager(0);
}

// ASSERT_TRUE needs a void function and returns only from this one; after a failure the calling
// test carries on unless it checks.
void ChartCourse::MakeScreen(const std::string& id, const std::string& title) {
  ASSERT_TRUE(WritePageSkeleton(id));
  ASSERT_TRUE(CreateScreenControlFile(id));
  auto page = GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, id);
  ASSERT_TRUE(page);
  page->SetTitle(title);
  ASSERT_TRUE(GetFileManager().Save(page));
}

// Gives null when the row has no such junction; otherwise the hit segment is set to 0 for upper
// and 1 for lower.
DONodeC* ChartCourse::Junction(std::uint32_t line, int index, bool upper) {
  DONodeC* junction = chart.GetBoxManager(0)->GetJunction(line, index);
  if (junction != nullptr) junction->SetHitSegment(upper ? 0 : 1);
  return junction;
}

DOSuperC* ChartCourse::BoxOf(std::uint32_t item) { return chart.GetBoxManager(0)->FindBoxOfItem(item); }

// A line at index 1 owned by Q1, with no return, end kind 0 and members A and unnamed 7, prints
// "L1 owner=Q1 ret=- end=0: A #7".
std::string DumpModel(const DFlwObjC& flow) {
  const DFlowLineManC& lines = flow.LineMan();
  const DFlowDataManC& items = flow.DataMan();
  std::string out;
  for (int i = 0; i < lines.GetLineCount(); ++i) {
    const std::uint32_t line = lines.GetLineIdAt(i);
    // The value is signed: zero and negatives print "-", so only positive values are cast to an
    // item id.
    const std::int32_t ret = lines.GetLineReturn(line);
    std::uint16_t end_kind = 0;
    lines.GetLineEnd(line, nullptr, nullptr, &end_kind);
    out += "L" + std::to_string(i) + " owner=" + (line == 0 ? "-" : ItemText(items, lines.GetLineOwner(line))) +
           " ret=" + (ret <= 0 ? "-" : ItemText(items, static_cast<std::uint32_t>(ret))) +
           " end=" + std::to_string(end_kind) + ":";
    FlowIdList members;
    lines.GetMembers(line, members);
    for (std::uint32_t member : members) out += " " + ItemText(items, member);
    out += "\n";
  }
  FlowIdList ids;
  items.GetItemIds(ids);
  for (std::uint32_t id : ids) {
    const DDBranchC* branching = AsBranching(items.GetItem(id));
    // Items without conditions are skipped, so their branch data never shows in the dump.
    if (branching == nullptr || branching->GetConditionCount() == 0) continue;
    out += "C " + ItemText(items, id) + " bd=" + std::to_string(branching->GetBranchData()) + ":";
    for (const BRANCH_CONDITION& c : branching->Conditions()) {
      // Destination 0 prints as "main"; another prints its line index, as in "x->L2".
      out += " " + c.expression + "->" + (c.destination == 0 ? std::string("main") : LineText(lines, c.destination));
    }
    out += "\n";
  }
  for (std::uint32_t id : ids) {
    const DDSuperC* item = items.GetItem(id);
    if (item->ReturnLines().empty()) continue;
    out += "R " + ItemText(items, id) + ":";
    for (std::uint32_t line : item->ReturnLines()) out += " " + LineText(lines, line);
    out += "\n";
  }
  return out;
}

}  // namespace flow_test
