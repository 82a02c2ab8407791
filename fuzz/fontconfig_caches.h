// For targets whose code measures text with the system's fonts. fontconfig keeps the parts of its
// cached patterns as offsets, so the leak checker takes the caches, which live until the process
// ends, for leaks. Weak, because the replay program links every target and several include this.
#pragma once

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
