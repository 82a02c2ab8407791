/*
 * Wraps dlopen and dlsym: the constructor tries the load once, and Symbol works on the handle it
 * left, with failures put into words in problem_.
 */
#include "platform/dynlib/library.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace platform::dynlib {

Library::Library(const std::string& soname) : soname_(soname) {
  // Lazy binding: a library opened for one call should not pay for resolving all its symbols.
  handle_ = dlopen(soname.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (!handle_) {
    // dlerror clears its message when read, so the one result is kept for both uses.
    const char* why = dlerror();
    problem_ = "cannot open " + soname + (why ? std::string(": ") + why : std::string());
  }
}

std::string BesideProgram(const std::string& name) {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || program.empty()) return name;
  // A program at /opt/app/run and the name "x.so" give /opt/app/x.so.
  return (program.parent_path() / name).string();
}

void* Library::Symbol(const char* symbol) {
  // problem_ still holds why the open failed.
  if (!handle_) return nullptr;
  dlerror();
  void* address = dlsym(handle_, symbol);
  if (!address) {
    problem_ = soname_ + " has no " + symbol;
    return nullptr;
  }
  return address;
}

}  // namespace platform::dynlib
