// The wx side of the command enable-state rules: a wx update request as the rules see it, and the
// binding of update handlers on the commands a window takes part in.
#pragma once

#include <initializer_list>

#include <wx/event.h>

#include "core/commandstate.h"

// A wxUpdateUIEvent as an update request. The check mark reaches only items that can carry one
// (a plain menu item or button would refuse it); a request without a menu or bar behind it takes
// both, as the rules asked.
class WxCommandUpdate : public CommandUpdateI {
 public:
  explicit WxCommandUpdate(wxUpdateUIEvent& event) : event_(event) {}
  unsigned GetCommandId() override;
  void Enable(bool enabled) override { event_.Enable(enabled); }
  void SetCheck(int checked) override;

 private:
  wxUpdateUIEvent& event_;
};

// The update handler of every command the rules decide.
void OnCommandStateUpdate(wxUpdateUIEvent& event);
// Binds OnCommandStateUpdate on the commands `first` to `last` (program numbers, both included).
void BindCommandStateRange(wxEvtHandler& handler, int first, int last);
// The same for single commands.
void BindCommandStateList(wxEvtHandler& handler, std::initializer_list<int> commands);
