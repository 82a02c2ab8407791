// The way a command (or the request to update its menu item) takes through the main window: the
// course tree panel is asked first, so that its own commands never reach an editing view; then the
// active document window (its view, the view's document, the child frame); then the main window's
// own command table; last the application. The first place that takes the command ends the way.
// The window side fills the places with its windows; tests fill them with doubles.
#pragma once

// One place on the way; true when it took the command.
class CommandStopI {
 public:
  virtual ~CommandStopI() = default;
  virtual bool OfferCommand(int command) = 0;
};

// Which place took a command.
enum class CommandTaker { kNone, kTreePanel, kActiveDocument, kFrame, kApplication };

// The places in their order; a null place is passed over (no tree panel, no document window).
struct MainCommandRoute {
  CommandStopI* treePanel = nullptr;
  CommandStopI* activeDocument = nullptr;
  CommandStopI* frame = nullptr;
  CommandStopI* application = nullptr;
};

// Offers `command` to the places in order until one takes it.
CommandTaker RouteMainCommand(const MainCommandRoute& route, int command);
