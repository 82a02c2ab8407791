// Stops pointer input at a native widget that would otherwise take it itself (the web view's
// engine handles the mouse inside its own widget, before any wx handler sees it) and hands it to
// the program instead. The host window of the web area uses it so that the editor, not the page,
// gets every press, release, move and double click.
#pragma once

#include <functional>

namespace platform::gui {

// One pointer event, in the widget's own coordinates (pixels from its top left corner).
struct PointerEvent {
  enum Kind { kMove, kPress, kRelease, kDoubleClick };
  Kind kind = kMove;
  // 1 left, 2 middle, 3 right; 0 for a move.
  int button = 0;
  int x = 0;
  int y = 0;
  // Buttons down after the event, and the modifier keys.
  bool left_down = false;
  bool middle_down = false;
  bool right_down = false;
  bool shift = false;
  bool control = false;
  bool alt = false;
};

class PointerDiverter {
 public:
  using Sink = std::function<void(const PointerEvent&)>;
  // Takes presses, releases, double clicks and motion away from `native_widget` (the GtkWidget
  // that the window system delivers them to) and gives them to `sink`; entering and leaving the
  // widget are stopped as well, since the engine makes page mouse events of them. Nothing happens
  // when the widget is null. The widget may be destroyed before the diverter.
  PointerDiverter(void* native_widget, Sink sink);
  ~PointerDiverter();
  PointerDiverter(const PointerDiverter&) = delete;
  PointerDiverter& operator=(const PointerDiverter&) = delete;

  // Whether the handlers sit on a widget that still exists.
  bool IsAttached() const { return widget_ != nullptr; }
  // Hands one event to the sink; the native handlers call it.
  void Deliver(const PointerEvent& event) const {
    if (sink_) sink_(event);
  }

 private:
  void* widget_ = nullptr;  // cleared by GTK when the widget goes
  unsigned long handlers_[5] = {};
  Sink sink_;
};

}  // namespace platform::gui
