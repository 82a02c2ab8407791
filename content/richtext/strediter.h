// The in-place string editor: edits a copy of one rich text with caret and selection by mouse and
// keys, typing and the input method, formats, text areas, separators, line gap, clipboard, find
// and replace. The screen view opens it over a text frame (mode 0: the window grows with the
// text); the answer-area wizard opens it as a fixed box with a scroll bar (mode 1).
//
// This is the editor's behaviour without a window system: the window it lives in implements
// StrEditorHostC and feeds it the mouse, key, input-method and scroll events.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "core/scrollcodes.h"
#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "platform/types.h"

class VCoordC;
namespace platform::gfx {
class Dc;
}

// Key codes of the keys the editor acts on.
enum : int {
  VK_BACK = 0x08,
  VK_RETURN = 0x0D,
  VK_END = 0x23,
  VK_HOME = 0x24,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_INSERT = 0x2D,
  VK_DELETE = 0x2E,
};

// The name of the editor's own clipboard format: a rich-text fragment.
inline constexpr const char* kDocTextClipboardFormat = "Vaskelor_docText";

// What the editor needs of the window it lives in. Coordinates are the editor's client pixels
// unless said otherwise.
class StrEditorHostC {
 public:
  virtual ~StrEditorHostC() = default;

  // A solid caret of that size; false when it could not be made.
  virtual bool CreateCaret(int width, int height) = 0;
  virtual void ShowCaret() = 0;
  virtual void HideCaret() = 0;
  virtual void SetCaretPos(int x, int y) = 0;

  // The window's rectangle in its parent's coordinates.
  virtual VRect GetWindowRect() const = 0;
  // Moves and sizes the window (parent coordinates); the back buffer follows its size.
  virtual void MoveWindow(const VRect& rect) = 0;
  virtual void SetFocus() = 0;
  // Asks for a repaint of the editor and of the parent's area below it.
  virtual void Redraw(bool erase) = 0;
  virtual VPoint ClientToScreen(VPoint point) const = 0;

  // The vertical scroll bar of the boxed mode at `rect`; false when it could not be made.
  virtual bool CreateScrollBar(const VRect& rect) = 0;
  virtual void SetScrollInfo(int range_max, int page, int pos) = 0;

  // The owner learns of a double click on a text area (screen coordinates).
  virtual void NotifyAreaDoubleClick(int area_id, VPoint screen) = 0;
  // The editor's context menu at a screen point: submenu 0 with a selection, 1 without.
  virtual void ShowContextMenu(VPoint screen, int submenu) = 0;
  // Shows a tool tip with the text, or none for an empty text.
  virtual void SetToolTip(const std::string& text) = 0;
  // Where the input method shows its composition, and in which font.
  virtual void SetCompositionWindow(VPoint point, const FONT_INFO& font) = 0;

  // Replaces the clipboard's contents with the text (CP932) and, when given, the rich-text
  // fragment in kDocTextClipboardFormat.
  virtual void SetClipboard(const std::string& text, const ByteArrayC* fragment) = 0;
  // The clipboard's block in kDocTextClipboardFormat; false when it offers none.
  virtual bool GetClipboardFragment(ByteArrayC& block) = 0;
  // The clipboard's text (CP932); false when it offers none.
  virtual bool GetClipboardText(std::string& text) = 0;
};

class CtrlStrEditorC {
 public:
  enum : int {
    kInPlace = 0,  // grows and shrinks with the text
    kBoxed = 1,    // fixed box with a vertical scroll bar
  };

  // Width of the boxed mode's scroll bar, pixels.
  static constexpr int kScrollBarWidth = 16;

  // An editor of an empty document in the boxed mode, 14 x 14 pixels.
  CtrlStrEditorC();
  ~CtrlStrEditorC();
  CtrlStrEditorC(const CtrlStrEditorC&) = delete;
  CtrlStrEditorC& operator=(const CtrlStrEditorC&) = delete;

  // Copies the document in (everything but its input-box mode) and takes the owner value, mode
  // and editing size; clears the modified flag. Called before Create.
  void SetDocument(int owner_value, int mode, const DocDataC& document, int width, int height);
  // Copies the edited document out; the owner sets its own coordinate object and wrap width
  // afterwards.
  void GetDocument(DocDataC& document) const;

  // Attaches the editor to its window (not owned) at the window's resolution and lays the
  // document out. The boxed mode makes the default size 12 points and horizontal writing and
  // takes room for its scroll bar; the in-place mode reports the format at the caret.
  bool Create(StrEditorHostC* host, int dpi_x, int dpi_y);

  // The default font (whole) or the font at the caret.
  void GetFontInfo(bool whole, FONT_INFO& font) const;
  // A format command: to the document's default font with `whole` or for vertical writing and
  // alignment, else to the selection (the whole text without one).
  void SetFormat(bool whole, int mask, const FONT_INFO& font);
  void SetLineGap(int choice);
  void ToggleSeparator();
  // The first area wholly inside the selection whose attribute is of `kind` (-1: any), scanned
  // from the caret's side; 0 for none.
  int GetCurrentTextAreaId(int kind) const;
  int AddTextArea();
  AMODataVC* FindTextArea(int id) const;
  bool SetTextAreaData(int id, std::unique_ptr<AMODataVC> attribute);
  void RemoveTextArea(int id);
  void GetTextAreaText(std::string& text, int id) const;
  void MarkRubyArea(int id);
  void Copy();
  void Cut();
  void Paste();
  // The view's delete command.
  void DeleteKey();
  bool FindText(const std::string& search, bool match_case, const std::string* replacement, bool from_caret);
  bool ReplaceSelection(const std::string& search, bool match_case, const std::string& replacement);
  void Redraw(bool erase);

  // Events of the window. OnKeyDown is true when the key was a command of the editor's own that
  // no character follows: the clipboard keys of a text field (Ctrl+C, Ctrl+Insert copy; Ctrl+X,
  // Shift+Delete cut; Ctrl+V, Shift+Insert paste) and Ctrl+A, which selects everything.
  bool OnKeyDown(int key, bool ctrl, bool shift);
  void OnChar(int code);
  void OnImeStartComposition();
  // Text the input method committed, CP932: inserted whole at the caret.
  void OnImeResult(const std::string& text);
  void OnImeEndComposition();
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnRButtonDown(int x, int y);
  void OnVScroll(int code, int position);
  void OnSetFocus();
  void OnKillFocus();

  // Caret placement, scrolling the caret's line into view in the boxed mode with `scroll`.
  void UpdateCaret(bool scroll);
  void MakeCaret();
  void ShowEditCaret(bool show);
  VPoint GetCompositionPoint() const;
  VPoint ClientToLayout(int x, int y) const;
  void FitToContent();
  void UpdateScrollBar();

  // Paints the editor into its window's device context: the background, the text with its
  // line-break marks, and the selection inverted.
  void Paint(platform::gfx::Dc& dc);
  // The client area the text is painted in (without the boxed mode's scroll-bar strip).
  VRect GetPaintRect() const;
  // The background of the paint rectangle: the default font's background, or white.
  COLORREF GetPaintBackground() const;


  DocDataC& document() { return *doc_; }
  const DocDataC& document() const { return *doc_; }
  int GetOwnerValue() const { return owner_value_; }
  int GetMode() const { return mode_; }
  bool IsModified() const { return modified_ != 0; }
  // A change made from outside the editor (a text area's attribute) counts as an edit.
  void MarkModified() { modified_ = 1; }
  int GetEditWidth() const { return width_; }
  int GetEditHeight() const { return height_; }
  int GetScrollOffset() const { return v_scroll_; }
  bool HasWindow() const { return host_ != nullptr; }
  bool IsDragging() const { return drag_start_.x >= 0; }
  // The editors' cursor over the text: the I-beam (12), or its vertical-writing form (13).
  int GetCursorIndex() const { return IsVertical() ? 13 : 12; }

 private:
  bool IsVertical() const { return doc_->GetDefaultFont().vertical != 0; }
  // A mouse point as a layout point; false for a point over the scroll bar.
  bool ToLayout(int x, int y, VPoint& layout) const;
  void AfterTextChange();
  int WindowHeight() const;
  int ClientWidth() const;

  StrEditorHostC* host_ = nullptr;
  bool caret_made_ = false;
  bool caret_shown_ = false;
  int caret_width_ = 0;
  int caret_height_ = 0;
  int owner_value_ = 0;
  std::unique_ptr<VCoordC> coord_;
  int mode_ = kBoxed;
  std::unique_ptr<DocDataC> doc_;
  int width_ = 14;
  int height_ = 14;
  VPoint drag_start_{-1, -1};
  bool has_scroll_bar_ = false;
  int v_scroll_ = 0;
  int modified_ = 0;
  // The selection's rectangles at the last redraw of a drag.
  std::vector<VRect> drawn_selection_;
};
