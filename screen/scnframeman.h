// DScnFrameManC: the ordered child list of one frame; in practice the root's list of the frames
// of a screen. The order is the stacking order (first at the bottom, last on top; message frames
// belong at the tail). The list is also the frame factory, the writer of the children into the
// page, and the place where stacking changes are carried out together with the page's element
// order, the answer records of the learning-control file and the undo record. The list owns its
// children. GUI thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class DHtmlObjC;
class DScnFrameC;
class DScnLayoutC;
class VScreenC;
struct FRAME_HINT_BASE;
struct TAG_NODE;

// The media file types and the frame kind each gives (-1 for none).
int FrameKindOfFileTypeId(int file_type);

class DScnFrameManC {
 public:
  // Builds a frame of one kind as a child of the list; null when it cannot.
  using FrameMaker = std::function<std::unique_ptr<DScnFrameC>(VScreenC* view, DScnFrameManC* list,
                                                               FRAME_HINT_BASE* hint)>;
  // Makes `maker` the factory of a frame kind (0..10 but 5), replacing the one before; an empty
  // function removes it. Each kind registers itself; kind -1 (a plain child frame) is built in.
  static void SetKindMaker(int kind, FrameMaker maker);
  static bool HasKindMaker(int kind);

  explicit DScnFrameManC(DScnFrameC* owner);
  // Deletes every child.
  virtual ~DScnFrameManC();
  DScnFrameManC(const DScnFrameManC&) = delete;
  DScnFrameManC& operator=(const DScnFrameManC&) = delete;

  // Builds the children from the page's BODY; the page reader does the work (screen/pagereader.h).
  virtual void BuildFromHtml(VScreenC* view, DHtmlObjC* page, TAG_NODE* body, int* unchanged);
  // Clear on every child.
  virtual void ClearAll();

  DScnFrameC* GetOwner() const { return owner_; }
  // Builds the frame of the hint's kind and appends it; null (nothing appended) for a null hint
  // or a kind without a factory.
  DScnFrameC* CreateFrame(VScreenC* view, FRAME_HINT_BASE* hint);
  void DeleteAll();
  // Takes the frame's element out of the page and deletes the frame: 0 for null, -1 when it is
  // not in the list, else 1.
  int RemoveFrame(DScnFrameC* frame);
  // RemoveFrame for the child of that layout; the list length when no child has it.
  int RemoveFrameOfLayout(DScnLayoutC* layout);
  int IndexOf(const DScnFrameC* frame) const;
  int GetCount() const { return static_cast<int>(children_.size()); }
  DScnFrameC* GetAt(int position) const;
  int CountOfKind(int kind) const;
  int GetSameKindPosition(const DScnFrameC* frame) const;
  // Pre-order numbering of the frame tree: the owner's number + 1 + everything before the frame.
  int GetTreePosition(const DScnFrameC* frame) const;
  int GetSubtreeCount() const;
  // The union of the children's rectangles in root units; empty for no children.
  VRect GetChildrenExtent() const;
  std::string GetScreenName() const;
  void MarkModified();
  void SyncAnswerData();
  bool ShowOrderDialog(VScreenC* view, DScnLayoutC* layout);
  void CollectFrames(std::vector<DScnFrameC*>& list) const;
  void CollectAnswerFrames(std::vector<DScnFrameC*>& list) const;
  int CollectAppletFrames(std::vector<DScnFrameC*>& list) const;
  // The answer records the answer frames stand for, in sum and per frame in list order.
  int CountAnswerInputs() const;
  void CollectAnswerInputCounts(std::vector<int>& counts) const;
  static int FrameKindOfFileType(int file_type) { return FrameKindOfFileTypeId(file_type); }
  // The frame's object name, with its own number appended when another child has the same one.
  std::string GetUniqueObjectName(const DScnFrameC* frame) const;
  // Asks whether a frame of unusable size read from the page is to be deleted; true for Yes.
  bool ConfirmBadSize(const std::string& file_name) const;
  // Keeps only the last message frame; true when one was deleted. A deletion also empties the
  // screen's undo history, whose steps may name the deleted frames.
  bool RemoveExtraMessageFrames();
  // Writes the children into the page: the answer form made when missing (unwrapped on title and
  // ending screens), every frame but message and password frames moved into it, then each child
  // writes itself. False when a child could not write itself.
  bool WriteChildrenHtml(DHtmlObjC* page);
  // Brings the password frame and the screen kind of the learning-control file in line with the
  // frames; false when the page or learning-control object is missing.
  bool ApplyScreenKind(VScreenC* view, DHtmlObjC* page, bool password);

  // ---- Stacking: each returns true when the order changed ----------------------------------
  bool BringToFront(VScreenC* view, DScnFrameC* frame);
  bool SendToBack(VScreenC* view, DScnFrameC* frame);
  bool BringForward(VScreenC* view, DScnFrameC* frame);
  bool SendBackward(VScreenC* view, DScnFrameC* frame);
  // MoveFrame from the frame's position; records no undo step.
  bool MoveFrameTo(VScreenC* view, DScnFrameC* frame, int position);
  // Moves one frame with its page element (and, past another answer frame, its answer records).
  // A refused move changes nothing.
  bool MoveFrame(VScreenC* view, int from, int to);
  // Applies a list of former positions in new order; false for a child list or the identity.
  bool ApplyOrder(VScreenC* view, const std::vector<int>& order);
  // For each former position its position in the new order.
  static void InvertOrder(const std::vector<int>& order, std::vector<int>& inverse);

 private:
  // One stacking command: moves the frame from its position to `to` and records the step.
  bool MoveAndRecord(VScreenC* view, DScnFrameC* frame, int to);
  // Puts the live views of the web areas on top in list order, when the setting shows them.
  void RestackLiveViews(VScreenC* view);

  DScnFrameC* owner_;
  std::vector<std::unique_ptr<DScnFrameC>> children_;
};
