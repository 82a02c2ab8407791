// The screen view's clipboard: copy, cut and paste of whole frames through "Vaskelor_scrFrame",
// and the paste of text and pictures as new frames.
//
// Three layers, the first two without a window or a clipboard:
// - the frame stream, the block "Vaskelor_scrFrame" carries: a 4-byte big-endian length N, then
//   one entry per copied frame (its frame record, then its x and y offsets from the top-left corner
//   of the copy, each 4 bytes big-endian). Any program can offer that format, so the reader holds
//   N and every record length against the bytes that are really there and stops at the first
//   entry that does not fit, keeping the entries before it;
// - the paste plan: where each pasted frame goes, which answer columns and message frames the
//   screen's limits let in, and how the paste counter moves;
// - the commands (copy, cut, paste, paste at the context menu's point) on a screen view
//   controller and a program clipboard. A text or picture paste only leaves the pending kind and
//   posts the view its insert command (kCommandInsertTextFrame, kCommandInsertPictureFrame), which
//   places the new frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/bytearray.h"
#include "platform/types.h"

class ClipboardI;
class DScnLayoutC;
class ScreenViewControllerC;
struct FRAME_HINT_BASE;

// The registered format of copied frames.
inline constexpr char kScreenFrameClipboardFormat[] = "Vaskelor_scrFrame";
// The paste kind of a frame paste: the platform's number for a registered format, above the
// kinds of text (1), bitmaps (2), metafile pictures (3) and enhanced metafiles (14).
inline constexpr int kScreenFramePasteKind = 0xC000;
inline constexpr int kTextPasteKind = 1;
inline constexpr int kBitmapPasteKind = 2;
// The message number under which the view posts itself a command (wparam: the command).
inline constexpr unsigned kViewPostedCommandMessage = 0x0111;

// ---- The frame stream ------------------------------------------------------------------------------

// One copied frame: its frame record (length, kind, base block, the kind's data) and its offsets.
struct FrameStreamEntry {
  ByteArrayC record;
  int x = 0;
  int y = 0;
};

// Why the reader stopped.
enum class FrameStreamStop {
  kEnd,             // every entry read (at most 8 bytes were left over)
  kNoLength,        // the block is shorter than its 4-byte length
  kLengthPastBlock, // N is larger than the bytes after it
  kRecordTooShort,  // a record length below 8, its own header
  kRecordPastEnd,   // a record with its offsets runs past the N bytes
};

struct FrameStreamRead {
  std::vector<FrameStreamEntry> entries;  // the whole entries before the stop
  FrameStreamStop stop = FrameStreamStop::kEnd;
  std::int64_t offset = 0;                // the block offset of the entry (or length) refused
  bool damaged() const { return stop != FrameStreamStop::kEnd; }
};

// The block of the entries: N, then each record with its offsets.
ByteArrayC WriteFrameStream(const std::vector<FrameStreamEntry>& entries);
// Splits a block into its entries. Bytes after 4 + N are ignored, as are 8 bytes or fewer left
// at the end of the entries. A damaged stream gives the entries before the damage.
FrameStreamRead ReadFrameStream(const ByteArrayC& block);

// ---- The paste plan -------------------------------------------------------------------------------

// How far from the page's origin a pasted frame may be placed, in either direction.
inline constexpr int kPastePlaceLimit = 32767;
// The screen's limit of answer columns.
inline constexpr int kPasteAnswerColumnLimit = 97;

// Decides, entry by entry, what a frame paste makes and where. Pure: the caller reads the records
// and makes the frames, and tells the plan which frames it made.
class FramePastePlanC {
 public:
  enum class Step { kCreate, kHold, kSkip };
  struct Decision {
    Step step = Step::kSkip;
    VPoint place{0, 0};       // the frame's top-left corner in the page's logical units
    bool dropHeld = false;    // a message frame held from an earlier entry is given up
  };

  // `answer_columns`: the screen's answer columns, -1 when they could not be read (then no answer
  // column is pasted); `answer_frames`: the screen has answer frames; `counter`: the view's paste
  // counter (0 to 15); `point`: the context menu's point, or null for the counter's place.
  FramePastePlanC(int answer_columns, bool answer_frames, int counter, const VPoint* point);

  // The corner the offsets are added to: (counter + 1) x 16 in both directions, or the point.
  VPoint Origin() const { return origin_; }
  // The decision for an entry of `kind` (an answer column with `answer_inputs` columns of its own)
  // at its offsets (the place held within kPastePlaceLimit). An answer column taken counts its
  // columns at once.
  Decision Take(int kind, int answer_inputs, VPoint offset);
  // The caller made a frame of `kind` (an answer frame makes later message frames welcome).
  void Made(int kind);
  // Whether a message frame still held is made at the end: only when the screen now has answer
  // frames.
  bool MakesHeldMessage() const { return held_ && answer_frames_; }
  VPoint HeldPlace() const { return held_place_; }
  // The counter after the paste: advanced (15 wraps to 0) unless the paste went to a point.
  int NextCounter() const;
  int AnswerColumns() const { return answer_columns_; }

 private:
  int answer_columns_;
  bool answer_frames_;
  int counter_;
  bool at_point_;
  VPoint origin_;
  bool held_ = false;
  VPoint held_place_{0, 0};
};

// ---- The commands on a view -----------------------------------------------------------------------

// The screen's answer columns as its learning-control file counts them; -1 when the file is not
// available.
int CountScreenAnswerColumns(const DScnLayoutC& page);
// The frame record of the layout's kind; empty for kinds without one (sound, password, the page).
ByteArrayC FrameRecordOf(const DScnLayoutC& layout);

// Copy (57634) and cut (57635) of the view: the open text editor's selection, the shapes of the
// drawing being edited, else the selected frames (CopyScreenFrames).
void ScreenViewCopy(ScreenViewControllerC& view, ClipboardI& clipboard, bool cut);
// Copies the selected frames (the multi-selection, else the tracker's frame) into the clipboard as
// the frame stream, with the picture of a first picture frame as a bitmap beside it. Frames without
// records add nothing; when nothing was written the clipboard is left alone and a cut deletes
// nothing. A cut then deletes every selected frame, those without records too, in one undo step
// that restores them. True when the clipboard took the copy.
bool CopyScreenFrames(ScreenViewControllerC& view, ClipboardI& clipboard, bool cut);
// The frames a cut or a delete takes: the multi-selection's, else the tracker's frame; never the
// page.
std::vector<DScnLayoutC*> SelectedFrameLayouts(ScreenViewControllerC& view);
// Deletes the layouts' frames in one undo step (aspect 6) that restores them: the capture ends, the
// tracker and the multi-selection are emptied, all before-snapshots are taken first (in the order of
// the frames among their siblings), then each layout leaves the recent layouts and its frame goes;
// the cursor then follows what is under the mouse.
void DeleteScreenLayouts(ScreenViewControllerC& view, std::vector<DScnLayoutC*> layouts);
// Paste (57637): the open text editor pastes; the drawing being edited pastes its shapes (at the
// point, or where it chooses); else the first of the clipboard's formats in the order frames,
// rich text, plain text, bitmap decides: frames are pasted at once, text and bitmaps leave the
// pending kind and post the view its insert command. `point`: the context menu's point in the
// page's logical units, or null.
void ScreenViewPaste(ScreenViewControllerC& view, ClipboardI& clipboard, const VPoint* point = nullptr);
// The context menu's paste (33913): ScreenViewPaste at the point where the menu was opened; the
// counter does not move.
void ScreenViewPasteAtMenuPoint(ScreenViewControllerC& view, ClipboardI& clipboard);
// Pastes the frame stream of a pending frame paste. Frames of a damaged stream made before the
// damage stay; a paste makes no undo step. The frames made; without a pending frame paste only the
// pending flag is cleared.
int PasteScreenFrames(ScreenViewControllerC& view, ClipboardI& clipboard, const VPoint* point);

// Undo's re-creation of a frame whose record lives only in the undo history (sound, password) at
// (x, y) and stacking position `index`; null for a record of any other kind or a damaged one.
DScnLayoutC* RecreateUndoOnlyLayout(ScreenViewControllerC& view, DScnLayoutC* page, const ByteArrayC& record, int x,
                                    int y, int index);
