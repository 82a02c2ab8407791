/*
 * Holds one process-wide pointer that a caller can swap and later put back.
 */
#include "core/screengroups.h"

namespace {

ScreenGroupInfoI* g_info = nullptr;

}  // namespace

ScreenGroupInfoI* SetScreenGroupInfo(ScreenGroupInfoI* info) {
  ScreenGroupInfoI* previous = g_info;
  g_info = info;
  return previous;
}

ScreenGroupInfoI* GetScreenGroupInfo() { return g_info; }
