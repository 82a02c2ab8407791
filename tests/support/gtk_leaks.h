// The leak checker's suppressions for test programs that start GTK. The list names the libraries
// under GTK by file name, the drawing libraries among them, which no header outside the platform
// layer names; so the list itself lives in gtk_leaks.cpp.
#pragma once

namespace vt_test {

// Allocations that GTK and the libraries under it keep until the process ends. Some are made by
// GLib's own threads, whose progress at exit depends on the machine's load, so the whole stack
// below wx is listed. Each GUI test program returns this from its __lsan_default_suppressions.
extern const char kGtkLeakSuppressions[];

}  // namespace vt_test
