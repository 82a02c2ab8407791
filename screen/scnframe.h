// DScnFrameC: the base of everything placed on a screen. One frame without a kind, the root
// (kind -1), stands for the page itself and is owned by the screen object; the frames the author
// places derive from it and live in the root's child list. Every frame has a rectangle, one
// layout (its editing handle), a level of nested coordinates, optional page-background settings
// and a list of click areas. The base also writes the page's generated parts (the script block
// with the functions the learning player calls, the decision button, the click areas of pictures
// and drawings as links and image maps), reconciles the screen's answer list with its answer
// frames, and records stacking-order changes as undo steps.
//
// The page object and the learning-control object are taken from the course-object file cache
// for the screen's id at each use; operations that need one do nothing when the cache cannot
// supply it. GUI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "content/drawing/scnareadata.h"
#include "core/bytearray.h"
#include "core/clickarea.h"
#include "core/strutil.h"
#include "platform/types.h"

class DHtmlObjC;
class DScnBaseC;
class DScnFrameManC;
class DScnLayoutC;
class DScnObjC;
class DScnUndoRedoC;
class VCoordC;
class VScreenC;
struct FRAME_HINT_BASE;
struct TAG_NODE;

// The undo aspects of screen editing.
enum ScreenUndoAspect : int {
  kUndoContent = 0,
  kUndoClickAreas = 1,
  kUndoStacking = 3,
  kUndoProperties = 4,
  kUndoInserted = 5,
  kUndoDeleted = 6,
  kUndoPosition = 7,
  kUndoTextFormat = 8,
};

// The smallest page a screen reports, below which its extent never shrinks, and the room added
// under it.
constexpr int kPageBottomMargin = 20;

class DScnFrameC {
 public:
  // The root: the screen object (not owned), the hint's coordinates (used, not owned) and page
  // element, a plain layout for the view and an empty child list.
  DScnFrameC(VScreenC* view, DScnBaseC* screen, FRAME_HINT_BASE* hint);
  // A child of `parent`: with a hint, a coordinate level of its own under the hint's, the hint's
  // page element, and for a clipboard hint its background and click areas. The kind's
  // constructor makes the layout (SetLayout).
  DScnFrameC(DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  // Deletes a child's own coordinates, the layout, the child list and the click areas.
  virtual ~DScnFrameC();
  DScnFrameC(const DScnFrameC&) = delete;
  DScnFrameC& operator=(const DScnFrameC&) = delete;

  // ---- The 24 operations every kind may replace ------------------------------------------------

  // "Frame" for the root, "Frame%d" with the frame's tree number for a child.
  virtual std::string GetDisplayName() const;
  // Writes the frame into the page; false when it could not. The root also writes the page's
  // generated parts; every kind's writer calls this.
  virtual bool WriteHtml(DHtmlObjC* page);
  virtual int GetKind() const { return -1; }
  // Reads the frame (for the root: the page's background and its frames) from its element.
  virtual void BuildFromHtml(VScreenC* view, DHtmlObjC* page, TAG_NODE* element, int* unchanged);
  // (0x80000000, 0x80000000): no minimum.
  virtual VSize GetMinSize() const;
  // Empties the layout's objects and the children; a child also drops its coordinates.
  virtual void Clear();
  // A handle drag: moves the edges by the deltas and fits the click areas of pictures and
  // drawings to the new rectangle.
  virtual void ResizeBy(VScreenC* view, int left, int top, int right, int bottom);
  virtual void MoveTo(VScreenC* view, int x, int y);
  virtual void SetSize(VScreenC* view, int width, int height);
  virtual void SetRect(VScreenC* view, int left, int top, int right, int bottom);
  virtual std::string GetFileName() const { return std::string(); }
  virtual void SetFileName(const std::string& name) {}
  virtual void FitToContent(VScreenC* view) {}
  // Position among the siblings of the same kind; -1 for the root or when not found.
  virtual int GetIndex() const;
  // Takes the frame's element (and for a password frame the pass form, for the last message
  // frame the message form) out of the page, clears the frame and marks the screen modified.
  virtual void RemoveFromPage();
  virtual void OnMove(VScreenC* view, int x, int y) { MoveTo(view, x, y); }
  virtual void OnSize(VScreenC* view, int width, int height) { SetSize(view, width, height); }
  virtual void OnSetRect(VScreenC* view, int left, int top, int right, int bottom) {
    SetRect(view, left, top, right, bottom);
  }
  // Root only: the child list's factory builds the frame of the hint's kind. Null otherwise.
  virtual DScnFrameC* CreateChildFrame(VScreenC* view, FRAME_HINT_BASE* hint);
  // Empties both lists, then copies the action of every click area of kind 2 into the first list
  // (answer clicks) or the second (every other action).
  virtual void SplitClickAreas(std::vector<ClickAreaInfoC>& answers, std::vector<ClickAreaInfoC>& others) const;
  // The frame's number given by the screen at its creation, in decimal.
  virtual std::string GetObjectName() const;
  // Appends the frame's state of one undo aspect (the base part; kinds append theirs). An insert or
  // delete keeps the position in the parent, the left and top, then the kind's frame record.
  virtual void SaveState(int aspect, ByteArrayC& bytes) const;
  // Reads back what SaveState wrote for the aspect and applies it; 1 when it was applied, 0 when
  // the bytes could not be read.
  virtual int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes);

  // ---- Data ------------------------------------------------------------------------------------

  TAG_NODE* GetElement() const { return element_; }
  void SetElement(TAG_NODE* element) { element_ = element; }
  DScnBaseC* GetScreen() const { return screen_; }
  DScnFrameManC* GetParentList() const { return parent_; }
  DScnFrameManC* GetChildren() const { return children_.get(); }
  VCoordC* GetCoordinates() const { return coordinates_; }
  DScnLayoutC* GetLayout() const { return layout_.get(); }
  // The kinds make their layout in their constructors.
  void SetLayout(std::unique_ptr<DScnLayoutC> layout);
  VRect GetRect() const { return rect_; }
  bool IsRoot() const { return parent_ == nullptr; }
  // The number given by the screen when the frame was made; 0 without a screen.
  int GetSerial() const { return serial_; }

  // ---- Services --------------------------------------------------------------------------------

  void MarkScreenModified();
  // The screen id, from the screen object at the root.
  std::string GetScreenName() const;
  // The page extent: a child's rectangle in root units; the root's covers its children and at
  // least the page size, plus the margin below.
  VRect GetPageRect() const;
  int GetBackColorFlag() const { return back_set_; }
  COLORREF GetBackColor() const { return back_color_; }
  void SetBackColor(int flag, COLORREF colour);
  int HasClickAreas() const { return has_click_areas_; }
  void SetHasClickAreas(int flag);
  bool HasAnswerClickAreas() const;
  const std::vector<ScnAreaDataC>& GetClickAreas() const { return click_areas_; }
  std::vector<ScnAreaDataC>& ClickAreas() { return click_areas_; }
  // Replaces the click areas of kind 2 with one per action (nothing for a text frame).
  void SetClickAreaActions(const std::vector<ClickAreaInfoC>& actions);
  // Root: deletes the child of that layout, then reconciles the answer list.
  void DeleteChildFrame(DScnLayoutC* layout);
  // Brings the screen's extra answer column and kind mark in line with the answer click areas.
  void SyncAnswerData();
  bool ShowOrderDialog(VScreenC* view, DScnLayoutC* layout);
  // Root: applies a new stacking order (former positions in new order) and records it as one
  // undo step. False for an empty list, a child frame, or a list the child list refuses.
  bool MoveChildrenOrder(VScreenC* view, const std::vector<int>& order);
  bool BringToFront(DScnLayoutC* layout);
  bool SendToBack(DScnLayoutC* layout);
  bool BringForward(DScnLayoutC* layout);
  bool SendBackward(DScnLayoutC* layout);
  bool MoveToLayer(VScreenC* view, int position);
  bool InsertPasswordFrame(VScreenC* view);
  bool UpdateCtrlMode(VScreenC* view, DHtmlObjC* page, bool password);
  // True when a frame of the screen is an answer frame or carries click areas.
  bool IsAnswerScreen();
  void UpdateFrameOutline(VScreenC* view);
  int CountOfKind(int kind) const;
  void CollectChildren(std::vector<DScnFrameC*>& list) const;
  void CollectAnswerFrames(std::vector<DScnFrameC*>& list) const;
  int CollectAppletFrames(std::vector<DScnFrameC*>& list) const;
  DScnFrameC* GetRoot();
  // The screen's undo history, through the root's screen object; null without one.
  DScnUndoRedoC* GetUndoRedo();
  // Position in the parent list; 0 for the root.
  int GetIndexInParent() const;
  // Replaces the array with the base block of the frame record: width, height, background flag
  // byte and colour, the click-area count and each area's byte form.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  // Replaces the array with the kind's whole frame record, as the undo of an insert or delete keeps
  // it; the base frame has none and empties the array.
  virtual void WriteUndoRecord(ByteArrayC& bytes) const { bytes.RemoveAll(); }
  // The page object and learning-control object of the frame's screen from the cache; null when
  // the cache cannot supply them.
  std::shared_ptr<DHtmlObjC> GetPageObject() const;
  std::shared_ptr<DScnObjC> GetControlObject() const;

  // ---- The positioned DIV ----------------------------------------------------------------------

  // The coordinate level a kind's rectangle is converted through into page pixels: the frame's own
  // level, the level the frame is placed in (its parent's), or none, for a rectangle that already
  // holds page pixels (a drawing's, which the page takes at 100 per cent whatever the zoom).
  enum class PageUnits { kOwnLevel, kParentLevel, kAsStored };
  // How PlacePageDiv writes the frame's position.
  struct DivPlacement {
    PageUnits units = PageUnits::kParentLevel;
    // Width and height as well as left and top.
    bool with_size = false;
    // Pixels taken off left and top after the conversion.
    int shift_left = 0;
    int shift_top = 0;
  };
  // A length of the frame in page pixels through that level; the length itself for kAsStored or
  // when the frame has no such level.
  int ToPagePixels(int length, PageUnits units) const;
  // Makes the frame's element an empty DIV and returns it: a DIV keeps its attributes, an element
  // of another name becomes a DIV without any. Null without a page or an element.
  TAG_NODE* ClearPageDiv(DHtmlObjC* page) const;
  // Places the DIV absolutely at the frame's rectangle: "position:absolute", left and top, and with
  // `with_size` width and height, each as "<n>px" in page pixels. The rectangle is normalised
  // first, except for kAsStored, which takes it as stored. Declarations already in the DIV's style
  // keep their place and take the new values; the others follow them in that order.
  void PlacePageDiv(DHtmlObjC* page, TAG_NODE* div, const DivPlacement& placement) const;

  // ---- Writing the page ------------------------------------------------------------------------

  // The generated script block: the screenVariable() and userApplet functions. False without a
  // page object or a HEAD for a new block.
  bool WriteScriptBlock(DHtmlObjC* page, const std::string& screen_id);
  void BuildScreenVariableLines(StringList& lines);
  void BuildUserAppletLines(StringList& lines);
  // The decision button, once, as BODY's first child.
  bool WriteDecisionButton(DHtmlObjC* page);
  // "aplt_%d" with the frame's same-kind position + 1.
  std::string GetAppletName() const;
  // A picture or drawing frame's click areas: a lone whole-frame area as a link around the
  // image, anything else as an image map. False without a page object or with an empty suffix.
  bool WriteClickAreas(DHtmlObjC* page, TAG_NODE* image, const std::string& suffix, int object_width,
                       int object_height);
  bool WriteAreaLink(DHtmlObjC* page, TAG_NODE* image, const ClickAreaInfoC& action, int object_width,
                     int object_height);
  bool WriteImageMap(DHtmlObjC* page, TAG_NODE* image, const std::string& suffix,
                     std::vector<ClickAreaInfoC>& areas, int object_width, int object_height);
  // The attributes of one link; `underlined` is set to 1 when an underline was written.
  bool WriteLinkAction(DHtmlObjC* page, TAG_NODE* link, const ClickAreaInfoC& action,
                       const std::string& image_id, int object_width, int object_height, int* underlined,
                       bool text_link);
  // The player call of an object action; "" without a page object or file.
  std::string BuildObjectCall(DHtmlObjC* page, const ClickAreaInfoC& action, const std::string& image_id,
                              int object_width, int object_height);

 protected:
  void SetRectFields(const VRect& rect) { rect_ = rect; }
  // A rectangle in undo bytes: left, top, right and bottom, each BE32. The reader takes 0 for a
  // field cut short.
  static void AddRectBytes(ByteArrayC& bytes, const VRect& rect);
  static VRect ReadRectBytes(std::int64_t& cursor, const ByteArrayC& bytes);

 private:
  // The tree number of the frame (root 0).
  int GetTreeNumber() const;
  // The lists of the page's frames that the writer asks about, in stacking order.
  void CollectAll(std::vector<DScnFrameC*>& list) const;

  TAG_NODE* element_ = nullptr;
  DScnBaseC* screen_ = nullptr;
  DScnFrameManC* parent_ = nullptr;
  VCoordC* coordinates_ = nullptr;
  bool owns_coordinates_ = false;
  std::unique_ptr<DScnLayoutC> layout_;
  std::unique_ptr<DScnFrameManC> children_;
  VRect rect_{-1, -1, -1, -1};
  int back_set_ = 0;
  COLORREF back_color_ = 0xFFFFFF;
  int has_click_areas_ = 0;
  std::vector<ScnAreaDataC> click_areas_;
  int serial_ = 0;
};

// The single-quoted literal form of a text in a generated script call: a single-byte "'" or "\"
// gets a "\" in front, so that the browser reads the text as it was; trail bytes of double-byte
// characters are never taken for either.
std::string EscapeScriptLiteral(const std::string& text);
