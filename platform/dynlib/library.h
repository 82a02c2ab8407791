// A shared library opened while the program runs, for the system libraries that only some
// commands need: the program does not load them at start-up, and a command whose library is
// missing says so instead of the program failing to start.
#pragma once

#include <mutex>
#include <string>

namespace platform::dynlib {

// One opened library. The library stays loaded for the rest of the process once opened (its
// symbols may be held anywhere), so the object closes nothing.
class Library {
 public:
  // Opens the library file `soname` (a name the dynamic loader looks up, as "libz.so.1", or a
  // path). On failure IsOpen() is false and Problem() says which file and why.
  explicit Library(const std::string& soname);

  bool IsOpen() const { return handle_ != nullptr; }
  // The address of `symbol`; null when the library is not open or has no such symbol, and
  // Problem() then names the symbol.
  void* Symbol(const char* symbol);
  // Why the last open or look-up failed, in plain words with the file or symbol name; empty when
  // nothing failed.
  const std::string& Problem() const { return problem_; }

 private:
  void* handle_ = nullptr;
  std::string soname_;
  std::string problem_;
};

// The native path of the file `name` in the running program's own folder (the folder of
// /proc/self/exe): where the program's own modules lie. Just `name` when that folder is unknown.
std::string BesideProgram(const std::string& name);

// Looks up `symbol` in `library` and stores it in `function` (a function pointer). False, with
// the library's Problem() set, when it is missing.
template <typename Function>
bool Bind(Library& library, const char* symbol, Function& function) {
  function = reinterpret_cast<Function>(library.Symbol(symbol));
  return function != nullptr;
}

// The calls a caller needs of the library file `soname`, looked up the first time they are asked
// for: `bind_all(library, calls)` binds them and says whether every one was found. All or none:
// the calls stay as `Calls{}` makes them (null) when the library or any call is missing. Each
// call site keeps its own library and calls (its `bind_all` is a type of its own).
template <typename Calls, typename BindAll>
const Calls& CallsOnce(const char* soname, BindAll bind_all) {
  static Calls calls{};
  static std::once_flag once;
  std::call_once(once, [&] {
    static Library library(soname);
    Calls found{};
    if (bind_all(library, found)) calls = found;
  });
  return calls;
}

}  // namespace platform::dynlib
