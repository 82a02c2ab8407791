/*
 * Keeps one swappable, unowned pointer to the program's fallback markup services.
 */
#include "markup/markup_services.h"



namespace {
MarkupServices* g_default_services = nullptr;
}  // namespace

// MLManagerC::Services asks on each call, so a swap reaches existing managers too.
MarkupServices* GetDefaultMarkupServices() { return g_default_services; }

MarkupServices* SetDefaultMarkupServices(MarkupServices* services) {
  MarkupServices* previous = g_default_services;
  g_default_services = services;
  return previous;
}
