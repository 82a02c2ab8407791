// The window that hosts a window-free editor: it takes wx's paint, size, mouse, focus, cursor and
// scroll-bar events and hands them, as plain calls in client pixels, to the editor's events
// interface. The editors' windows derive from it and add only what differs between editors: how
// keys and characters are read, and the services their editor asks of its window.
#pragma once

#include <wx/event.h>
#include <wx/scrolbar.h>
#include <wx/window.h>

#include "core/vcoord.h"

namespace platform::gfx {
class Dc;
}

// What a host window hands to its editor. Coordinates are the window's client pixels.
class EditorEventsI {
 public:
  virtual ~EditorEventsI() = default;

  // Paints the editor into the window being painted (client size, screen resolution). False:
  // nothing to show, and the window shows its background colour instead.
  virtual bool PaintEditor(platform::gfx::Dc& dc) = 0;
  // The client area has a new size.
  virtual void OnClientSize(int width, int height) {}
  // The left button went down (the window has taken the focus and the mouse), moved, came up.
  virtual void OnLButtonDown(int x, int y) = 0;
  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnLButtonUp(int x, int y) = 0;
  // A double click and a right press; false when the editor does not take them, and wx's own
  // handling (the context-menu event of a right press) goes on.
  virtual bool OnLButtonDblClk(int x, int y) { return false; }
  virtual bool OnRButtonDown(int x, int y) { return false; }
  // The window gained or lost the keyboard focus.
  virtual void OnFocusGained() {}
  virtual void OnFocusLost() {}
  // A request of a scroll bar placed by PlaceScrollBar: bar 0 vertical, 1 horizontal, a scroll
  // code (core/scrollcodes.h) and the thumb position.
  virtual void OnScrollBar(int bar, int code, int position) = 0;
  // The index of the mouse pointer to show, in the editors' cursor table.
  virtual int CursorIndex() const = 0;
};

class EditorHostWindow : public wxWindow {
 public:
  EditorHostWindow() = default;
  ~EditorHostWindow() override;

  // Creates the window over `rect` of `parent` (parent coordinates) with wx `style` and sends
  // its events to `events` (not owned; it must live as long as the window). False when wx
  // cannot make the window.
  bool CreateHost(wxWindow* parent, wxWindowID id, const wxRect& rect, long style, EditorEventsI* events);

  // The screen's dots per inch, 96 where the display does not say.
  wxSize ScreenDpi() const;

 protected:
  // The key presses and characters reaching the window; each editor reads them its own way.
  // Not overridden, they go on to wx's own handling (focus moves, the parent).
  virtual void OnEditorKeyDown(wxKeyEvent& event) { event.Skip(); }
  virtual void OnEditorChar(wxKeyEvent& event) { event.Skip(); }

  // The scroll bar `bar` (0 vertical, 1 horizontal) made on first use with child id `id` and put
  // over `place` (client pixels); its requests reach OnScrollBar. Null for another bar number.
  wxScrollBar* PlaceScrollBar(int bar, wxWindowID id, const VRect& place);
  // The scroll bar `bar` if PlaceScrollBar made it, else null.
  wxScrollBar* ScrollBarOf(int bar) const;

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event) {}
  void OnSize(wxSizeEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnLeftUp(wxMouseEvent& event);
  void OnMotion(wxMouseEvent& event);
  void OnLeftDClick(wxMouseEvent& event);
  void OnRightDown(wxMouseEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnSetFocus(wxFocusEvent& event);
  void OnKillFocus(wxFocusEvent& event);
  void OnSetCursor(wxSetCursorEvent& event);
  void OnScroll(wxScrollEvent& event);

  EditorEventsI* events_ = nullptr;
  wxScrollBar* bars_[2] = {nullptr, nullptr};
};
