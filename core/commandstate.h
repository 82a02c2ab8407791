// The enabled state and check mark of menu items and tool bar buttons come from one place: the
// command enable-state rules of the main window. The windows that show commands (the views, the
// main window, the application) pass every update request here; the rules are installed above
// them, so this is only the meeting point.
#pragma once

#include "core/commandids.h"

// The range of program commands whose state the rules decide wherever they are shown.
inline constexpr int kFirstRuledCommand = kCommandEditStartScreen;
inline constexpr int kLastRuledCommand = kCommandTreeProperties;

// One update request: the command it is about and the two things that can be set.
class CommandUpdateI {
 public:
  virtual ~CommandUpdateI() = default;
  virtual unsigned GetCommandId() = 0;
  virtual void Enable(bool enabled) = 0;
  // 1 shows the check mark, 0 clears it.
  virtual void SetCheck(int checked) = 0;
};

// Decides one request (null requests are ignored by the installed rules).
using CommandStateHandler = void (*)(CommandUpdateI* request);

// Installs the rules (null removes them) and returns the ones before.
CommandStateHandler SetCommandStateHandler(CommandStateHandler handler);
// Passes the request to the rules. Without rules every command is disabled and its check mark
// is left alone: nothing may be offered that nobody has judged.
void UpdateCommandState(CommandUpdateI* request);
