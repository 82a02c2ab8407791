// The program's command numbers in wx events and window ids. wx menu ids must stay below 32767
// and clear of wx's own ids (5000-5999), so the numbers are shifted down into that range:
// the program's own commands by 30000, the frame's standard commands (kFirstStandardCommand and
// above) to 7000 and above.
#pragma once

#include "core/commandids.h"

inline constexpr int kOwnCommandShift = 30000;
inline constexpr int kFirstStandardWxId = 7000;

constexpr int WxIdOfCommand(int command) {
  return command >= kFirstStandardCommand ? command - kFirstStandardCommand + kFirstStandardWxId
                                          : command - kOwnCommandShift;
}
constexpr int CommandOfWxId(int id) {
  return id >= kFirstStandardWxId ? id - kFirstStandardWxId + kFirstStandardCommand : id + kOwnCommandShift;
}
