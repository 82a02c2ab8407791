/*
 * Walks a table of four possible takers and reports the first that accepts, so the order of its
 * entries decides who takes precedence.
 */
#include "mainwnd/cmdrouting.h"

CommandTaker RouteMainCommand(const MainCommandRoute& route, int command) {
  const struct {
    CommandStopI* stop;
    CommandTaker taker;
  } order[] = {{route.treePanel, CommandTaker::kTreePanel},
               {route.activeDocument, CommandTaker::kActiveDocument},
               {route.frame, CommandTaker::kFrame},
               {route.application, CommandTaker::kApplication}};
  for (const auto& place : order)
    if (place.stop && place.stop->OfferCommand(command)) return place.taker;
  return CommandTaker::kNone;
}
