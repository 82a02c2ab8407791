/*
 * Keeps the record of an applet or ".dll" program and moves it between the page, the settings
 * dialog, undo and the frame's byte form. The frame's rectangle is the authority: RefreshRect
 * copies it into the record before the record is written, saved or shown, and a restore or edit
 * applies the record's rectangle back to the frame. Saved bytes hold device pixels, whereas the
 * page and the dialog get the frame's own units. The free functions for the dialog, the archive
 * and the rectangle also serve applet answers, so a change to them reaches both kinds of frame.
 */
#include "screen/appletframe.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <utility>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "screen/appletlayout.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/scnview.h"

namespace {

// The one class id under which the browser loads a ".dll" program.
constexpr const char* kDllClassId = "clsid:a399591c-0fd0-41f8-9d25-bd76f632415f";

// One maker is shared by the whole process, and it is an empty function until one is installed.
AppletDialogMaker& DialogMaker() {
  static AppletDialogMaker maker;
  return maker;
}

bool EndsWithNoCase(const std::string& text, const std::string& end) {
  // The length test comes first because the subtraction is unsigned and would wrap for a text
  // shorter than the ending.
  return text.size() >= end.size() && EqualsNoCaseMb(std::string_view(text).substr(text.size() - end.size()), end);
}

// Compares position by position, so order counts: "A", "b" equals "a", "B" but not "b", "a".
bool SameNamesNoCase(const StringList& a, const StringList& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!EqualsNoCaseMb(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

AppletDialogMaker SetAppletDialogMaker(AppletDialogMaker maker) { return std::exchange(DialogMaker(), std::move(maker)); }

// An empty maker gives null, which the callers treat like a cancelled dialog.
std::unique_ptr<DlgPropJAppletC> MakeAppletDialog() { return DialogMaker() ? DialogMaker()() : nullptr; }

// Each item is numbered by its place in the list, counted from 1, and empty names are skipped
// without closing the gap: "x", "", "y" becomes "1=x 3=y". A direction whose flag is 0 leaves its
// list empty.
void BuildAppletVariableLists(const APPLET_INFO& applet, std::string& inputs, std::string& outputs) {
  inputs.clear();
  outputs.clear();
  auto add = [](std::string& list, const std::string& item) {
    if (!list.empty()) list += ' ';
    list += item;
  };
  if (applet.setInputs != 0) {
    for (std::size_t i = 0; i < applet.inputVariables.size(); ++i) {
      const std::string& name = applet.inputVariables[i];
      if (name.empty()) continue;
      // Only a first input named exactly "null" gets number 0; the same name in second place
      // becomes "2=null". Outputs have no such case.
      add(inputs, i == 0 && name == "null" ? "0=null" : std::to_string(i + 1) + "=" + name);
    }
  }
  if (applet.returnOutputs != 0) {
    for (std::size_t i = 0; i < applet.outputVariables.size(); ++i) {
      const std::string& name = applet.outputVariables[i];
      if (!name.empty()) add(outputs, std::to_string(i + 1) + "=" + name);
    }
  }
}

// Variable names are compared without regard to case, the code, archive and parameters exactly.
// The run-before-display flag is not in the record, so a caller that has one must compare it
// separately.
bool SameAppletSettings(const APPLET_INFO& a, const APPLET_INFO& b) {
  return a.code == b.code && a.useArchive == b.useArchive && a.archive == b.archive && a.left == b.left &&
         a.top == b.top && a.width == b.width && a.height == b.height && a.params == b.params &&
         a.setInputs == b.setInputs && a.returnOutputs == b.returnOutputs &&
         SameNamesNoCase(a.inputVariables, b.inputVariables) && SameNamesNoCase(a.outputVariables, b.outputVariables);
}

VRect AppletRecordRect(int left, int top, int width, int height) {
  auto edge = [](int start, int length) {
    // The sum is made in 64 bits and then clamped: 2147483000 + 1000 would overflow an int and
    // gives INT_MAX instead. A negative length passes through, so 10 and -4 give an edge of 6,
    // left of its start.
    const std::int64_t end = std::int64_t{start} + length;
    return static_cast<int>(std::clamp<std::int64_t>(end, INT_MIN, INT_MAX));
  };
  return {left, top, edge(left, width), edge(top, height)};
}

std::string AppletArchiveForPage(const std::string& archive) {
  const std::string common = GetAppEnv().GetPath(5);
  // The archive must be longer than the folder path, so one equal to it is returned whole rather
  // than as an empty name. What remains after the cut is found through the codebase that WriteHtml
  // sets.
  if (!common.empty() && archive.size() > common.size() &&
      EqualsNoCaseMb(std::string_view(archive).substr(0, common.size()), common)) {
    return archive.substr(common.size());
  }
  return archive;
}

bool BringAppletArchiveIntoCourse(const std::string& screen_id, APPLET_INFO& applet) {
  // Without the flag nothing is copied and the archive name stays in the record as it is.
  if (applet.useArchive == 0) return true;
  if (EndsWithNoCase(applet.archive, ".dll")) {
    // The program itself goes beside the page; a copy that failed or was refused leaves nothing
    // the page could load, so the edit is not taken.
    std::string target;
    if (!CopyMediaIntoCourse(screen_id, applet.archive, target, true, true)) return false;
    // The page form for a ".dll" names the program through its code and writes no archive, so the
    // archive setting is dropped once the copy is in place.
    applet.useArchive = 0;
    applet.archive.clear();
    return true;
  }
  std::string target;
  // Unlike the ".dll" case, a failed copy does not stop the edit: the archive keeps the name it
  // had.
  if (CopyFileIntoCommon(applet.archive, target, true) && !target.empty()) applet.archive = target;
  // A ".class" file is a single class and not an archive. It goes through the same copy, but must
  // not end up in the page's archive attribute.
  if (EndsWithNoCase(applet.archive, ".class")) {
    applet.useArchive = 0;
    applet.archive.clear();
  }
  return true;
}

DScnFrameAppletC::DScnFrameAppletC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint)
    : DScnFrameC(parent, hint) {
  SetLayout(std::make_unique<DScnLayoutAppletC>(view, this, GetCoordinates()));
  // Both hint kinds carry the same two values; a hint of any other kind leaves the record and the
  // flag at their defaults.
  if (auto* made = dynamic_cast<FRAME_HINT_APPLET*>(hint)) {
    applet_.CopyFrom(made->applet);
    run_before_display_ = made->runBeforeDisplay;
  } else if (auto* pasted = dynamic_cast<CLIP_HINT_APPLET*>(hint)) {
    applet_.CopyFrom(pasted->applet);
    run_before_display_ = pasted->runBeforeDisplay;
  }
}

DScnFrameAppletC::~DScnFrameAppletC() = default;

std::string DScnFrameAppletC::GetDisplayName() const {
  const std::string word = "Java\xB1\xCC\xDF\xDA\xAF\xC4";
  if (GetParentList() == nullptr) return word;
  return word + " " + std::to_string(GetIndex() + 1);
}

// Writes only into the record it is given, so the const savers can pass a copy. The width and
// height are taken as differences first and then converted, like the two corner values.
void DScnFrameAppletC::RefreshRect(APPLET_INFO& applet, bool device) const {
  const VRect r = GetRect();
  auto convert = [&](int value) { return device ? ToPagePixels(value, PageUnits::kParentLevel) : value; };
  applet.left = convert(r.left);
  applet.top = convert(r.top);
  applet.width = convert(r.right - r.left);
  applet.height = convert(r.bottom - r.top);
}

bool DScnFrameAppletC::WriteHtml(DHtmlObjC* page) {
  TAG_NODE* div = ClearPageDiv(page);
  // Without an element to fill nothing is written, and the record is not refreshed either.
  if (div == nullptr) return false;
  MLManagerC* ml = page->GetML();
  PlacePageDiv(page, div, {.units = PageUnits::kParentLevel});

  std::string inputs, outputs;
  BuildAppletVariableLists(applet_, inputs, outputs);
  // Both forms name the frame's current size, also after a resize with the handles.
  RefreshRect(applet_, false);
  const std::string name = GetAppletName();
  auto set = [ml](TAG_NODE* node, const char* attribute, const std::string& value) {
    ml->SetAttribute(node, attribute, 1, value, 1);
  };
  TAG_NODE* program = nullptr;
  // The ending of the code, not of the archive, decides between the two element forms.
  if (!EndsWithNoCase(applet_.code, ".dll")) {
    program = ml->InsertTag(div, "applet", -1, 1);
    set(program, "codebase", "../common");
    set(program, "code", applet_.code);
    // The flag alone is not enough: an empty archive name would otherwise give an empty attribute.
    if (applet_.useArchive != 0 && !applet_.archive.empty()) set(program, "archive", AppletArchiveForPage(applet_.archive));
    set(program, "width", std::to_string(applet_.width));
    set(program, "height", std::to_string(applet_.height));
    set(program, "name", name);
    set(program, "VSPACE", "0");
    set(program, "ALIGN", "middle");
    set(program, "mayscript", "true");
    set(program, "scriptable", "true");
    set(program, "TolvexCAI", "V");
  } else {
    // This name serves both as the element's id and as the part after "#" in the code base, so the
    // two must stay equal.
    const std::string title = GetPathFileName(applet_.code, false);
    program = ml->InsertTag(div, "object", -1, 1);
    set(program, "classid", kDllClassId);
    set(program, "name", name);
    set(program, "id", title);
    set(program, "vjscodebase", "./" + applet_.code + "#" + title);
    set(program, "width", std::to_string(applet_.width) + "px");
    set(program, "height", std::to_string(applet_.height) + "px");
    set(program, "vspace", "0");
    set(program, "align", "middle");
    set(program, "tolvexcai", "V");
  }
  // The variable lists are written only when they hold something, while the run-before-display
  // attribute is written as "0" or "1" in either case.
  if (!inputs.empty()) set(program, "yelvo_in", inputs);
  if (!outputs.empty()) set(program, "yelvo_out", outputs);
  set(program, "yelvo_preini", run_before_display_ != 0 ? "1" : "0");
  // The parameters become children of the program element in list order, whichever form it has.
  for (const DATA_UNIT& param : applet_.params) {
    TAG_NODE* node = ml->InsertTag(program, "param", -1, 0);
    set(node, "name", param.name);
    set(node, "value", param.value);
  }
  return DScnFrameC::WriteHtml(page);
}

void DScnFrameAppletC::SaveState(int aspect, ByteArrayC& bytes) const {
  // Only the properties aspect is kept here; the rest goes to the base. The bytes are the record
  // in device pixels and then one flag byte, the order in which RestoreState reads them.
  if (aspect == kUndoProperties) {
    APPLET_INFO copy = applet_;
    RefreshRect(copy, true);
    copy.WriteBytes(bytes);
    bytes.Add(run_before_display_ != 0 ? 1 : 0);
    return;
  }
  DScnFrameC::SaveState(aspect, bytes);
}

int DScnFrameAppletC::RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) {
  if (aspect != kUndoProperties) return DScnFrameC::RestoreState(view, aspect, bytes);
  std::int64_t cursor = 0;
  APPLET_INFO restored;
  // Reading goes into a separate record, so bytes that cannot be read leave the frame untouched
  // and give 0.
  if (!restored.ReadBytes(cursor, bytes)) return 0;
  std::uint32_t flag = 0;
  bytes.GetBigEndian(1, cursor, flag);
  applet_ = std::move(restored);
  run_before_display_ = flag != 0 ? 1 : 0;
  // The record holds device pixels; the frame's rectangle is in its parent's logical units.
  const VCoordC* level = GetCoordinates() != nullptr ? GetCoordinates()->GetParent() : nullptr;
  // applet_ itself keeps the device values after a restore; the methods here refresh its rectangle
  // from the frame before they use it. Without a parent level the values pass unchanged.
  auto logical = [&](int value) { return level != nullptr ? level->DPtoLPLength(value) : value; };
  const VRect r = AppletRecordRect(logical(applet_.left), logical(applet_.top), logical(applet_.width),
                                   logical(applet_.height));
  OnSetRect(view, r.left, r.top, r.right, r.bottom);
  if (view != nullptr && GetLayout() != nullptr) GetLayout()->UpdateOutline(view);
  return 1;
}

bool DScnFrameAppletC::EditProperties(VScreenC* view) {
  if (view == nullptr) return false;
  std::unique_ptr<DlgPropJAppletC> dialog = MakeAppletDialog();
  if (!dialog) return false;
  // The record may still hold an older size. Refreshing it first shows the current one in the
  // dialog and keeps a resize with the handles from counting as an edit in the comparison below.
  RefreshRect(applet_, false);
  dialog->SetAppletData(applet_, run_before_display_);
  if (dialog->DoModal(view->GetOwnerWindow()) != platform::ui::IDOK) return false;
  APPLET_INFO edited;
  int run = 0;
  dialog->GetAppletData(edited, run);
  // The flags are compared as on or off, so 1 and 2 are the same. An unchanged record ends here,
  // before any file is copied or the screen is marked modified.
  if (SameAppletSettings(edited, applet_) && (run != 0) == (run_before_display_ != 0)) return false;
  // The archive is settled on the edited copy, so a refusal leaves applet_ and the rectangle as
  // they were.
  if (!BringAppletArchiveIntoCourse(GetScreenName(), edited)) return false;
  applet_.CopyFrom(edited);
  run_before_display_ = run;
  VRect r = AppletRecordRect(applet_.left, applet_.top, applet_.width, applet_.height);
  // Puts the edges in order in case a width or height came back negative.
  r.Normalize();
  OnSetRect(view, r.left, r.top, r.right, r.bottom);
  MarkScreenModified();
  return true;
}

void DScnFrameAppletC::WriteFrameBytes(ByteArrayC& bytes) const {
  ByteArrayC block;
  DScnFrameC::WriteFrameBytes(block);
  ByteArrayC body;
  APPLET_INFO copy = applet_;
  RefreshRect(copy, true);
  copy.WriteBytes(body);
  body.Add(run_before_display_ != 0 ? 1 : 0);
  bytes.RemoveAll();
  // The length leads the record, so both parts are built beforehand. It counts itself and the
  // kind, 4 bytes each: a base block of 20 and a body of 30 give 58.
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(8 + block.GetSize() + body.GetSize()));
  bytes.AddBigEndian(4, static_cast<std::uint32_t>(kFrameApplet));
  bytes.Append(block);
  bytes.Append(body);
}

// Has to run before the factory is asked for a frame of this kind, as the maker is found by
// kFrameApplet.
void RegisterAppletFrameKind() {
  DScnFrameManC::SetKindMaker(kFrameApplet, [](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
    return std::unique_ptr<DScnFrameC>(std::make_unique<DScnFrameAppletC>(view, list, hint));
  });
}
