// The program's command numbers in wx events and window ids. wx menu ids must stay below 32767
// and clear of wx's own ids (5000-5999), so the numbers are shifted down into that range:
// 32000-34999 by 30000, 57000-59999 by 50000.
#pragma once

constexpr int WxIdOfCommand(int command) { return command >= 57000 ? command - 50000 : command - 30000; }
constexpr int CommandOfWxId(int id) { return id >= 7000 ? id + 50000 : id + 30000; }
