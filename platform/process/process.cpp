#include "platform/process/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

extern char** environ;

namespace platform::process {
namespace {

int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

bool Fail(int code, const std::string& path) {
  fs::Error error;
  error.code = code;
  error.text = text::Sjis("プログラムを起動できません。") + "\n" + fs::ToUserPath(path);
  fs::SetLastError(error);
  return false;
}

}  // namespace

ChildProcess::~ChildProcess() {
  if (pid_ > 0) Wait({}, 100);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  if (pid_ > 0) return Fail(EBUSY, program);
  std::string native;
  if (!fs::ToNative(program, native)) return false;
  std::vector<std::string> native_args;
  native_args.push_back(native);
  for (const std::string& argument : arguments) {
    std::string utf8;
    if (!text::Cp932ToUtf8(argument, utf8)) return Fail(fs::kErrorNoNativeForm, program);
    native_args.push_back(std::move(utf8));
  }
  std::vector<char*> argv;
  for (std::string& a : native_args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  int code = posix_spawn(&pid, native.c_str(), nullptr, nullptr, argv.data(), environ);
  if (code != 0) return Fail(code, program);
  pid_ = pid;
  exit_code_ = -1;
  return true;
}

bool ChildProcess::HasEnded(int* exit_code) {
  if (pid_ > 0) {
    int status = 0;
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_code_ = ExitCodeOf(status);
      pid_ = -1;
    } else if (done < 0 && errno != EINTR) {
      pid_ = -1;  // no longer ours to wait for
    }
  }
  if (pid_ > 0) return false;
  if (exit_code) *exit_code = exit_code_;
  return true;
}

int ChildProcess::Wait(const std::function<void()>& pump, int interval_ms) {
  if (pid_ <= 0 && exit_code_ < 0) return -1;
  int code = -1;
  if (interval_ms < 1) interval_ms = 1;
  while (!HasEnded(&code)) {
    if (pump) pump();
    struct timespec pause {};
    pause.tv_sec = interval_ms / 1000;
    pause.tv_nsec = static_cast<long>(interval_ms % 1000) * 1000000L;
    nanosleep(&pause, nullptr);
  }
  return code;
}

bool OpenWithAssociatedProgram(const std::string& path) {
  std::string native;
  if (!fs::ToNative(path, native) || native.empty()) return false;
  std::string opener = "xdg-open";
  char* argv[] = {opener.data(), native.data(), nullptr};
  pid_t pid = -1;
  int code = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
  if (code != 0) return Fail(code, path);
  // The opener ends by itself; a thread of its own reaps it, so that nothing waits here.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool IsExecutableFile(const std::string& path) {
  std::string native;
  if (!fs::ToNative(path, native) || native.empty()) return false;
  struct stat st {};
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

}  // namespace platform::process
