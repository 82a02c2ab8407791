/*
 * Copies, cuts, deletes and pastes whole frames in the screen editor, and passes the command on
 * when a text or a drawing is being edited. A copy turns each selected layout into a record and
 * packs the records with their offsets into one clipboard block. A paste unpacks the block, has
 * the page turn each record into a hint, asks FramePastePlanC what to do with it and creates the
 * layouts. The controller's pending flag and paste kind, reached through ScreenViewClipAccess,
 * must be set before PasteScreenFrames runs, as ScreenViewPaste does.
 */
#include "screenedit/screenviewclip.h"

#include <algorithm>

#include "content/drawing/sdotracker.h"
#include "content/richtext/strediter.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/winmsg.h"
#include "markup/screenfiles/scnobj.h"
#include "screen/answerlayout.h"
#include "screen/appletlayout.h"
#include "screen/framehints.h"
#include "screen/frameinsert.h"
#include "screen/illustlayout.h"
#include "screen/medialayout.h"
#include "screen/messageframe.h"
#include "screen/messagelayout.h"
#include "screen/movieframe.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnundo.h"
#include "screen/textlayout.h"
#include "screen/webarealayout.h"
#include "screenedit/screenviewctl.h"

// The controller's paste fields and selection, which these commands share with it.
struct ScreenViewClipAccess {
  static SDOTrackerC* Tracker(ScreenViewControllerC& v) { return v.tracker_.get(); }
  static std::vector<SDOSuperC*>& Multi(ScreenViewControllerC& v) { return v.multi_; }
  static int& Counter(ScreenViewControllerC& v) { return v.paste_counter_; }
  static int& Kind(ScreenViewControllerC& v) { return v.paste_kind_; }
  static bool& Pending(ScreenViewControllerC& v) { return v.paste_pending_; }
  static VPoint MenuPoint(const ScreenViewControllerC& v) { return v.menu_point_; }
  static void SelectTool(ScreenViewControllerC& v) {
    v.tool_ = 0;
    v.SetEditMode(0, -1, nullptr);
    v.mode_ = 0;
    v.sub_mode_ = -1;
  }
  // Leaves insert mode: the hint and the insert corners go, the capture and the drag state too.
  static void EndInsert(ScreenViewControllerC& v) {
    v.mode_ = 0;
    v.sub_mode_ = -1;
    v.hint_.reset();
    v.insert_start_ = v.insert_end_ = {ScreenViewControllerC::kNone, ScreenViewControllerC::kNone};
    v.EndMouseCapture();
    v.ResetDragState();
  }
  static DScnLayoutC* LayoutOf(const ScreenViewControllerC& v, const SDOSuperC* o) { return v.LayoutOf(o); }
};

namespace {

using Access = ScreenViewClipAccess;

// Negative values go out as two's complement, so -1 is written as FF FF FF FF; ReadFrameStream
// casts back to a signed type to regain it.
void AddBe32(ByteArrayC& bytes, std::int32_t value) { bytes.AddBigEndian(4, static_cast<std::uint32_t>(value)); }

// Works on its own copy of the position, so the caller's offset does not move. Callers check
// beforehand that four bytes are there.
std::uint32_t Be32At(const ByteArrayC& bytes, std::int64_t at) {
  std::int64_t cursor = at;
  std::uint32_t value = 0;
  bytes.GetBigEndian(4, cursor, value);
  return value;
}

// Sound and password frames stay out of the clipboard stream. RecreateUndoOnlyLayout is the way
// back for exactly these two kinds.
bool HasRecord(int kind) { return kind != kFrameSound && kind != kFramePassword; }

// A pasted frame's corner stays within the coordinates a page can have, whatever offsets a foreign
// stream gives: the frame code adds sizes to it.
int PlaceCoordinate(int origin, int offset) {
  // The offset can be any 32-bit value, so the sum is made in 64 bits: 16 + 2147483647 would
  // overflow an int before the clamp could limit it.
  const long long place = static_cast<long long>(origin) + offset;
  return static_cast<int>(std::clamp<long long>(place, -kPastePlaceLimit, kPastePlaceLimit));
}

}  // namespace

// ---- The frame stream ------------------------------------------------------------------------------

ByteArrayC WriteFrameStream(const std::vector<FrameStreamEntry>& entries) {
  // The leading length counts the body without itself. Two records of 100 and 60 bytes make a body
  // of 108 + 68 = 176 bytes and a block of 180.
  ByteArrayC body;
  for (const FrameStreamEntry& entry : entries) {
    body.Append(entry.record);
    AddBe32(body, entry.x);
    AddBe32(body, entry.y);
  }
  ByteArrayC block;
  AddBe32(block, static_cast<std::int32_t>(body.GetSize()));
  block.Append(body);
  return block;
}

// Splits a block into entries and checks each length before using it. When a check fails, the
// entries read so far stay in the result and stop names the reason, so the caller can tell a
// damaged stream from a complete one.
FrameStreamRead ReadFrameStream(const ByteArrayC& block) {
  FrameStreamRead read;
  const std::int64_t size = block.GetSize();
  if (size < 4) {
    read.stop = FrameStreamStop::kNoLength;
    return read;
  }
  const std::uint64_t length = Be32At(block, 0);
  // The length is read unsigned, so a negative one appears as a huge number and fails here. Bytes
  // after the stated length are allowed and not looked at.
  if (length > static_cast<std::uint64_t>(size - 4)) {
    read.stop = FrameStreamStop::kLengthPastBlock;
    return read;
  }
  const std::int64_t end = 4 + static_cast<std::int64_t>(length);
  std::int64_t at = 4;
  // An entry needs a record and 8 bytes of offsets, so a rest of 8 bytes or fewer cannot hold one
  // and ends the loop without an error.
  while (end - at > 8) {
    const std::uint64_t record = Be32At(block, at);
    // A record's length counts its own four bytes and the kind that follows, so it cannot be below
    // 8. The check also makes the loop advance on every pass.
    if (record < 8) {
      read.stop = FrameStreamStop::kRecordTooShort;
      read.offset = at;
      return read;
    }
    // The sum is 64 bits wide, so a record length near the 32-bit maximum cannot wrap around to a
    // small value and pass.
    if (record + 8 > static_cast<std::uint64_t>(end - at)) {
      read.stop = FrameStreamStop::kRecordPastEnd;
      read.offset = at;
      return read;
    }
    FrameStreamEntry entry;
    entry.record = ByteArrayC(block.GetData() + at, static_cast<std::size_t>(record));
    const std::int64_t offsets = at + static_cast<std::int64_t>(record);
    entry.x = static_cast<std::int32_t>(Be32At(block, offsets));
    entry.y = static_cast<std::int32_t>(Be32At(block, offsets + 4));
    read.entries.push_back(std::move(entry));
    at = offsets + 8;
  }
  read.offset = at;
  return read;
}

// ---- The paste plan -------------------------------------------------------------------------------

FramePastePlanC::FramePastePlanC(int answer_columns, bool answer_frames, int counter, const VPoint* point)
    : answer_columns_(answer_columns < 0 ? -1 : answer_columns),
      answer_frames_(answer_frames),
      counter_(counter < 0 || counter > 15 ? 0 : counter),
      at_point_(point != nullptr),
      origin_(point != nullptr ? *point : VPoint{(counter_ + 1) * 16, (counter_ + 1) * 16}) {}

// Decides the fate of the next frame in stream order; the caller must act on each decision before
// asking again. A message frame needs an answer frame on the screen, so until there is one it is
// held back. An answer frame is refused when its inputs would exceed the column limit, and other
// kinds are created at once.
FramePastePlanC::Decision FramePastePlanC::Take(int kind, int answer_inputs, VPoint offset) {
  Decision decision;
  decision.place = {PlaceCoordinate(origin_.x, offset.x), PlaceCoordinate(origin_.y, offset.y)};
  if (kind == kFrameMessage) {
    // A later message frame replaces the held one, even when the later one is created directly
    // because an answer frame has come in between.
    decision.dropHeld = held_;
    held_ = false;
    if (answer_frames_) {
      decision.step = Step::kCreate;
    } else {
      decision.step = Step::kHold;
      held_ = true;
      held_place_ = decision.place;
    }
    return decision;
  }
  if (kind == kFrameAnswer) {
    const int inputs = std::max(answer_inputs, 0);
    // An unknown column count (-1) refuses answer frames altogether, and a full screen refuses
    // even one without inputs. A skipped frame adds nothing to the count, so a smaller one later
    // in the stream can still fit.
    if (answer_columns_ < 0 || answer_columns_ >= kPasteAnswerColumnLimit ||
        answer_columns_ + inputs > kPasteAnswerColumnLimit) {
      decision.step = Step::kSkip;
      return decision;
    }
    answer_columns_ += inputs;
  }
  decision.step = Step::kCreate;
  return decision;
}

// To be called only after a layout was really created: a refused or failed answer frame must not
// let a message frame through.
void FramePastePlanC::Made(int kind) {
  if (kind == kFrameAnswer) answer_frames_ = true;
}

// Pastes without a point step down the diagonal by 16 pixels: counter 0 places at 16, counter 15
// at 256, and then it starts again at 0. A paste at a point leaves the sequence alone.
int FramePastePlanC::NextCounter() const { return at_point_ ? counter_ : (counter_ + 1) % 16; }

// ---- Records and counts ---------------------------------------------------------------------------

int CountScreenAnswerColumns(const DScnLayoutC& page) {
  DScnFrameC* frame = page.GetFrame();
  const std::shared_ptr<DScnObjC> control = frame != nullptr ? frame->GetControlObject() : nullptr;
  // The -1 differs from a count of 0: it makes the paste plan refuse answer frames, where 0 leaves
  // all columns free.
  if (!control) return -1;
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control->GetAnswers(list, click);
  return list.GetCount();
}

// Tries the layout classes that can write a record. The result stays empty for any other class,
// and CopyScreenFrames leaves such a frame out of the stream.
ByteArrayC FrameRecordOf(const DScnLayoutC& layout) {
  ByteArrayC record;
  if (const auto* text = dynamic_cast<const DScnLayoutTextC*>(&layout)) {
    text->WriteFrameRecord(record);
  } else if (const auto* drawing = dynamic_cast<const DScnLayoutIllustC*>(&layout)) {
    drawing->WriteFrameRecord(record);
  } else if (const auto* answer = dynamic_cast<const DScnLayoutAnswerC*>(&layout)) {
    answer->WriteFrameRecord(record);
  } else if (const auto* picture = dynamic_cast<const DScnLayoutBmpC*>(&layout)) {
    picture->WriteFrameRecord(record);
  } else if (const auto* movie = dynamic_cast<const DScnLayoutAviC*>(&layout)) {
    movie->WriteFrameRecord(record);
  } else if (const auto* web = dynamic_cast<const DScnLayoutTxFileC*>(&layout)) {
    web->WriteFrameRecord(record);
  } else if (const auto* message = dynamic_cast<const DScnLayoutMessC*>(&layout)) {
    message->WriteFrameRecord(record);
  } else if (const auto* applet = dynamic_cast<const DScnLayoutAppletC*>(&layout)) {
    applet->WriteFrameRecord(record);
  }
  return record;
}

// Rebuilds a sound or password frame from its record: the kind at byte 4, the base block from byte
// 8, then the body of that kind. One cursor runs through the readers, so their order must follow
// the record. Returns null for another kind, an unreadable record or a failed creation.
DScnLayoutC* RecreateUndoOnlyLayout(ScreenViewControllerC& view, DScnLayoutC* page, const ByteArrayC& record, int x,
                                    int y, int index) {
  DScnFrameC* frame = page != nullptr ? page->GetFrame() : nullptr;
  if (frame == nullptr || record.GetSize() <= 8) return nullptr;
  const std::uint32_t kind = Be32At(record, 4);
  if (kind != kFrameSound && kind != kFramePassword) return nullptr;
  std::int64_t cursor = 8;
  CLIP_HINT_BASE base(static_cast<int>(kind));
  if (!ReadFrameBaseBlock(cursor, record, base)) return nullptr;
  std::unique_ptr<FRAME_HINT_BASE> hint;
  std::string caption;
  if (kind == kFramePassword) {
    auto password = std::make_unique<FRAME_HINT_PASS>();
    if (!ReadPasswordRecordBody(cursor, record, *password, caption)) return nullptr;
    if (!GiveHintNewElement(*password, frame->GetPageObject(), kPageFormPass)) return nullptr;
    hint = std::move(password);
  } else {
    auto sound = std::make_unique<FRAME_HINT_SOUND>();
    if (!ReadSoundRecordBody(cursor, record, *sound)) return nullptr;
    if (!GiveHintNewElement(*sound, frame->GetPageObject(), kPageFormAnswer)) return nullptr;
    hint = std::move(sound);
  }
  hint->coordinates = page->GetCoordinates();
  // The creation must not run as a paste, so the flag is off during the call. It is put back
  // before the null check, so a failed creation restores it too.
  bool& pending = Access::Pending(view);
  const bool was_pending = pending;
  pending = false;
  DScnLayoutC* made = view.CreateLayoutAt(page, x, y, base.width, base.height, hint.get(), false);
  pending = was_pending;
  if (made == nullptr) return nullptr;
  if (auto* password = dynamic_cast<DScnFramePassC*>(made->GetFrame())) {
    // The caption has to be in place before the frame is fitted to its content.
    password->SetCaption(caption);
    password->FitToContent(&view);
  }
  made->MoveFrameToLayer(&view, index);
  return made;
}

// ---- Copy and cut -----------------------------------------------------------------------------------

std::vector<DScnLayoutC*> SelectedFrameLayouts(ScreenViewControllerC& view) {
  // The multiple selection takes precedence; the tracker's layout counts only when that yields
  // nothing. The page's own layout is left out in both cases, so the page can be neither copied
  // nor deleted this way.
  std::vector<DScnLayoutC*> layouts;
  DScnLayoutC* page = view.GetPageLayout();
  for (SDOSuperC* member : Access::Multi(view)) {
    DScnLayoutC* layout = Access::LayoutOf(view, member);
    if (layout != nullptr && layout != page) layouts.push_back(layout);
  }
  if (layouts.empty()) {
    DScnLayoutC* layout = view.GetTrackerLayout();
    if (layout != nullptr && layout != page) layouts.push_back(layout);
  }
  return layouts;
}

void DeleteScreenLayouts(ScreenViewControllerC& view, std::vector<DScnLayoutC*> layouts) {
  SDOTrackerC* tracker = Access::Tracker(view);
  DScnBaseC* screen = view.GetScreen();
  if (tracker == nullptr || screen == nullptr || layouts.empty()) return;
  view.EndMouseCapture();
  view.InvalidateView(true);
  // The tracker and the multiple selection let go of the frames before any is deleted, since they
  // would otherwise refer to objects that are gone.
  tracker->Reset();
  view.EndGesture();
  DScnUndoRedoC* undo = screen->GetUndoRedo();
  if (undo != nullptr) undo->BeginStep(kUndoDeleted);
  view.SetMultiSelection(false, {});
  // Orders the frames by their index in the parent, so the undo step lists them in layer order and
  // not in the order of selection.
  std::stable_sort(layouts.begin(), layouts.end(), [](DScnLayoutC* a, DScnLayoutC* b) {
    const int ia = a->GetFrame() != nullptr ? a->GetFrame()->GetIndexInParent() : 0;
    const int ib = b->GetFrame() != nullptr ? b->GetFrame()->GetIndexInParent() : 0;
    return ia < ib;
  });
  if (undo != nullptr) {
    // The before-snapshots of all frames are taken while none is deleted yet; a deletion in
    // between would shift the indexes of the frames still to be recorded.
    for (DScnLayoutC* layout : layouts) undo->AddSnapshot(layout, true, true);
  }
  for (DScnLayoutC* layout : layouts) {
    view.RemoveRecentLayout(layout);
    // The after-snapshot names the layout while it still lives; it carries no bytes.
    if (undo != nullptr) undo->AddSnapshot(layout, false, false);
    screen->DeleteFrame(layout);
  }
  view.UpdateHoverAtCursor();
  if (undo != nullptr) undo->CommitStep(true, false);
  view.InvalidateView(true);
}

bool CopyScreenFrames(ScreenViewControllerC& view, ClipboardI& clipboard, bool cut) {
  if (Access::Tracker(view) == nullptr || view.GetScreen() == nullptr) return false;
  std::vector<DScnLayoutC*> layouts = SelectedFrameLayouts(view);
  if (layouts.empty()) return false;
  Access::SelectTool(view);

  // Finds the top-left corner of the whole selection, to which the offsets relate. Frames at (50,
  // 40) and (80, 20) give the corner (50, 20) and the offsets (0, 20) and (30, 0), so a paste
  // keeps their arrangement.
  int left = 0, top = 0;
  for (size_t i = 0; i < layouts.size(); ++i) {
    const VRect r = layouts[i]->GetRect();
    left = i == 0 ? r.left : std::min(left, r.left);
    top = i == 0 ? r.top : std::min(top, r.top);
  }
  std::vector<FrameStreamEntry> entries;
  for (DScnLayoutC* layout : layouts) {
    if (!HasRecord(layout->GetFrameKind())) continue;
    FrameStreamEntry entry;
    entry.record = FrameRecordOf(*layout);
    if (entry.record.GetSize() == 0) continue;
    const VRect r = layout->GetRect();
    entry.x = r.left - left;
    entry.y = r.top - top;
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return false;

  // Both formats go to the clipboard in one call, as one set of data. The bitmap is added only
  // when the first selected frame is a picture.
  std::vector<ClipboardItem> items;
  items.emplace_back(kScreenFrameClipboardFormat, WriteFrameStream(entries));
  if (layouts.front()->GetFrameKind() == kFramePicture) {
    std::vector<std::uint8_t> dib;
    if (layouts.front()->GetClipboardPicture(dib) == 8 && !dib.empty()) {
      items.emplace_back(kClipboardBitmapFormat, ByteArrayC(dib.data(), dib.size()));
    }
  }
  if (!clipboard.SetDataSet(items)) return false;
  // The frames are deleted only after the clipboard took the data, so a failed cut leaves the
  // screen as it was.
  if (cut) DeleteScreenLayouts(view, std::move(layouts));
  return true;
}

// The first target that applies takes the command: an open text editor, then the drawing in edit
// mode 1, then the selected frames. In edit mode 1 a frame that is not a drawing ends the command
// without falling through to the frame copy.
void ScreenViewCopy(ScreenViewControllerC& view, ClipboardI& clipboard, bool cut) {
  if (CtrlStrEditorC* editor = view.GetTextEditor()) {
    if (cut) {
      editor->Cut();
    } else {
      editor->Copy();
    }
    return;
  }
  if (view.GetEditModeValue() == 1) {
    DScnLayoutC* layout = view.GetTrackerLayout();
    if (layout == nullptr) layout = view.GetPageLayout();
    if (layout == nullptr || layout->GetFrameKind() != kFrameDrawing) return;
    if (cut) {
      layout->Cut(&view);
    } else {
      layout->Copy(&view);
    }
    return;
  }
  CopyScreenFrames(view, clipboard, cut);
}

// ---- Paste ----------------------------------------------------------------------------------------------

int PasteScreenFrames(ScreenViewControllerC& view, ClipboardI& clipboard, const VPoint* point) {
  // Held by reference, so each assignment below changes the controller's own flag. Every return
  // after the first check leaves it false.
  bool& pending = Access::Pending(view);
  DScnLayoutC* page = view.GetPageLayout();
  SDOTrackerC* tracker = view.GetTracker();
  DScnBaseC* screen = view.GetScreen();
  if (page == nullptr || tracker == nullptr || screen == nullptr || screen->GetRoot() == nullptr) return 0;
  const int answer_columns = CountScreenAnswerColumns(*page);
  ByteArrayC block;
  if (!pending || Access::Kind(view) != kScreenFramePasteKind ||
      !clipboard.GetData(kScreenFrameClipboardFormat, block)) {
    pending = false;
    return 0;
  }
  const FrameStreamRead stream = ReadFrameStream(block);
  view.SetMultiSelection(false, {});
  DScnFrameC* root = screen->GetRoot();
  FramePastePlanC plan(answer_columns, root->CountOfKind(kFrameAnswer) > 0, Access::Counter(view), point);

  std::unique_ptr<CLIP_HINT_BASE> held;
  int made = 0;
  std::vector<DScnLayoutC*> layouts_made;
  bool damaged = stream.damaged();
  // Creates one frame and tells the plan about it only on success. Flag and kind are set anew for
  // each frame, so every creation runs as a frame paste whatever the one before did to them.
  auto make = [&](CLIP_HINT_BASE& hint, VPoint place) {
    pending = true;
    Access::Kind(view) = kScreenFramePasteKind;
    if (DScnLayoutC* layout = view.CreateLayoutAt(page, place.x, place.y, hint.width, hint.height, &hint, true)) {
      ++made;
      layouts_made.push_back(layout);
      plan.Made(hint.kind);
    }
  };
  for (const FrameStreamEntry& entry : stream.entries) {
    pending = true;
    std::unique_ptr<CLIP_HINT_BASE> hint;
    // The first unreadable record ends the paste. Frames already made stay, and they still get
    // their undo step below.
    if (!page->ReadClipFrame(entry.record, hint) || !hint) {
      damaged = true;
      break;
    }
    tracker->Reset();
    int inputs = 0;
    if (const auto* answer = dynamic_cast<const CLIP_HINT_ANSWER*>(hint.get())) {
      inputs = static_cast<int>(answer->expected.size());
    }
    const FramePastePlanC::Decision decision = plan.Take(hint->kind, inputs, {entry.x, entry.y});
    if (decision.dropHeld) held.reset();
    if (decision.step == FramePastePlanC::Step::kCreate) {
      make(*hint, decision.place);
    } else if (decision.step == FramePastePlanC::Step::kHold) {
      held = std::move(hint);
    }
  }
  // Only now are all answer frames of the stream known, so a message frame that came before its
  // answer frame still gets its place. A damaged stream drops it.
  if (!damaged && held && plan.MakesHeldMessage()) make(*held, plan.HeldPlace());
  held.reset();
  // The frames of one paste, however many, are one insert step: one undo takes the paste back.
  if (DScnUndoRedoC* undo = screen->GetUndoRedo(); undo != nullptr && !layouts_made.empty()) {
    view.EndGesture();
    // Closes the step left by the creations before the paste's own step begins. The empty
    // before-bytes record that the frames did not exist, so undo removes them.
    undo->CommitStep(false, false);
    undo->BeginStep(kUndoInserted);
    for (DScnLayoutC* layout : layouts_made) undo->AddSnapshotBytes(layout, true, ByteArrayC());
    for (DScnLayoutC* layout : layouts_made) undo->AddSnapshot(layout, false, true);
    undo->CommitStep(true, false);
  }
  // A screen keeps one message frame, also when the stream broke off after a second was made.
  if (DScnFrameManC* frames = root->GetChildren(); frames != nullptr && frames->CountOfKind(kFrameMessage) > 1) {
    if (frames->RemoveExtraMessageFrames()) {
      if (DScnUndoRedoC* undo = screen->GetUndoRedo()) undo->RemoveSteps(0, -1, true);
    }
  }
  // After damage the cascade counter does not advance, insert mode is not ended and the new frames
  // are not selected.
  if (damaged) {
    pending = false;
    view.InvalidateView(true);
    return made;
  }
  Access::Counter(view) = plan.NextCounter();
  Access::EndInsert(view);
  if (made > 1) {
    tracker->Reset();
    // The outlines of the frames just made: the last frame outlines of the display list.
    std::vector<SDOSuperC*> outlines;
    const auto& list = view.GetDisplayList();
    SDOSuperC* page_object = view.GetPageObject();
    // New outlines stand at the end of the list, so the search runs backwards until it has as many
    // as were made. It passes over the page's outline, and the reversal afterwards restores the
    // list order.
    for (auto it = list.rbegin(); it != list.rend() && static_cast<int>(outlines.size()) < made; ++it) {
      if ((*it)->IsKind(SDOSuperC::kKindFrame) && *it != page_object) outlines.push_back(*it);
    }
    std::reverse(outlines.begin(), outlines.end());
    view.SetMultiSelection(true, outlines);
  }
  pending = false;
  view.InvalidateView(true);
  return made;
}

void ScreenViewPaste(ScreenViewControllerC& view, ClipboardI& clipboard, const VPoint* point) {
  // Clears a flag left by an earlier paste, so the branches that return early do not leave it set.
  Access::Pending(view) = false;
  if (CtrlStrEditorC* editor = view.GetTextEditor()) {
    editor->Paste();
    return;
  }
  if (view.GetEditModeValue() == 1) {
    DScnLayoutC* layout = view.GetTrackerLayout();
    if (layout == nullptr) layout = view.GetPageLayout();
    if (layout != nullptr && layout->GetFrameKind() == kFrameDrawing) {
      // Without a point, -1 is passed for both coordinates.
      layout->Paste(&view, point != nullptr ? point->x : -1, point != nullptr ? point->y : -1);
    }
    return;
  }
  Access::SelectTool(view);
  // The frame format stands first because a copied picture frame also offers a bitmap: inside the
  // editor it comes back as a frame, with its record.
  const std::string format = FirstOfferedFormat(
      clipboard, {kScreenFrameClipboardFormat, kDocTextClipboardFormat, kClipboardTextFormat, kClipboardBitmapFormat});
  if (format == kScreenFrameClipboardFormat) {
    view.SetPastePending(kScreenFramePasteKind, true);
    PasteScreenFrames(view, clipboard, point);
  } else if (format == kDocTextClipboardFormat || format == kClipboardTextFormat) {
    view.SetPastePending(kTextPasteKind, true);
    // The text is not inserted here but by the posted command, so flag and kind stay set after
    // this function returns. The bitmap branch works the same way.
    PostToTarget(&view, kViewPostedCommandMessage, kCommandInsertTextFrame, 0);
  } else if (format == kClipboardBitmapFormat) {
    view.SetPastePending(kBitmapPasteKind, true);
    PostToTarget(&view, kViewPostedCommandMessage, kCommandInsertPictureFrame, 0);
  }
}

void ScreenViewPasteAtMenuPoint(ScreenViewControllerC& view, ClipboardI& clipboard) {
  // A local copy, so the pointer handed on does not refer to the controller's own field while the
  // paste changes its state.
  const VPoint point = Access::MenuPoint(view);
  ScreenViewPaste(view, clipboard, &point);
}
