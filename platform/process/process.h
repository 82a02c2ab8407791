// Starting another program and waiting for it without a shell: the program path and its arguments
// go to the system as a list, so no character of them is ever interpreted by a command line.
#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::process {

// A program started by Start. Destroying a running one waits for it to end, so no process is left
// behind unreaped.
class ChildProcess {
 public:
  ChildProcess() = default;
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Starts the program at `program` (an internal path) with `arguments` after its own name. False,
  // with platform::fs::LastError set, when the file is missing, not executable or cannot be run.
  bool Start(const std::string& program, const std::vector<std::string>& arguments);
  bool IsRunning() const { return pid_ > 0; }
  // True once the program has ended; `exit_code` (may be null) then receives its exit status, or
  // 128 + the signal number when a signal ended it. Never blocks.
  bool HasEnded(int* exit_code);
  // Waits for the end without a time limit. `pump` (may be empty) is called about every
  // `interval_ms` milliseconds meanwhile, so that a window can go on answering. Returns the exit
  // code as HasEnded gives it, or -1 when nothing was started.
  int Wait(const std::function<void()>& pump, int interval_ms);

 private:
  pid_t pid_ = -1;
  int exit_code_ = -1;
};

// True when `path` names a regular file that this user may execute.
bool IsExecutableFile(const std::string& path);

// Shows a file with the program the desktop associates with it ("xdg-open"), without waiting for
// it. False when the file cannot be named or the desktop's opener cannot be started.
bool OpenWithAssociatedProgram(const std::string& path);

// Hands a web address (CP932) to the desktop's opener as one argument, so that the default
// browser shows it, without waiting. Only "http://", "https://" and "ftp://" addresses (any case)
// without control characters are handed over: any other scheme could make the opener run a local
// file or a launcher. False when the address is refused or the opener cannot be started.
bool OpenUrlInBrowser(const std::string& url);

// Whether `path` names something the desktop would run instead of show: a regular file with an
// execute bit, a launcher or script by its extension (".desktop", ".sh", ".exe", ".jar" and the
// like; the name a link leads to counts too), or a file whose first bytes mark a script, a program
// or a launcher ("#!", ELF, "MZ", "[Desktop Entry]"), which the desktop recognises without an
// extension. Media names come from courses, and courses travel in archives.
bool IsRefusedForOpening(const std::string& path);

// OpenWithAssociatedProgram for files named from outside: a refused file (above) is not handed
// over, nothing is started and the result is false.
bool OpenCheckedWithAssociatedProgram(const std::string& path);

}  // namespace platform::process
