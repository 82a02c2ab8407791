/*
 * Creates the shared print flags on first use, both false.
 */
#include "core/scnprintman.h"

VScnPrintManC& GetScnPrintMan() {
  static VScnPrintManC manager;
  return manager;
}
