/*
 * Starts child processes and hands files or web addresses to the desktop's opener. ChildProcess
 * holds one child at a time: Start sets its pid, HasEnded polls and reaps it and keeps the exit
 * code, and Wait repeats that poll with pauses. The opener is started separately and reaped by a
 * detached thread, so its exit code is not reported. OpenCheckedWithAssociatedProgram puts the
 * test for programs and scripts before the opener, while OpenWithAssociatedProgram goes there
 * directly.
 */
#include "platform/process/process.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
#include <thread>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

extern char** environ;

namespace platform::process {
namespace {

// A child ended by a signal gets 128 plus the signal number, as in shells: SIGKILL (9) gives 137.
int ExitCodeOf(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Records the error for the user and returns false, so that callers can write "return Fail(...)".
bool Fail(int code, const std::string& path) {
  fs::Error error;
  error.code = code;
  error.text = text::Sjis("プログラムを起動できません。") + "\n" + fs::ToUserPath(path);
  fs::SetLastError(error);
  return false;
}

// Extensions (lower case) of what a desktop runs, installs or follows rather than shows.
constexpr std::array<std::string_view, 39> kRefusedExtensions = {
    "desktop", "sh",  "bash", "csh", "ksh", "zsh",  "fish", "command", "run", "bin",
    "appimage", "exe", "com", "bat", "cmd", "msi", "scr",  "pif",     "cpl", "vbs",
    "vbe",     "js",  "jse", "wsf", "wsh", "ps1", "jar",  "jnlp",    "py",  "pyw",
    "pl",      "rb",  "php", "lnk", "url", "deb", "rpm",  "flatpakref", "so"};

bool HasRefusedExtension(std::string_view name) {
  // Only the last name counts, so the dot in "/x.sh/readme" gives no extension; of "a.txt.sh" only
  // "sh" is compared.
  const std::size_t slash = name.find_last_of('/');
  if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot == std::string_view::npos) return false;
  std::string extension(name.substr(dot + 1));
  for (char& c : extension) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view refused : kRefusedExtensions) {
    if (extension == refused) return true;
  }
  return false;
}

// The first bytes of a script ("#!"), a program (ELF, "MZ") or a desktop launcher.
bool StartsLikeALauncher(const std::string& native) {
  std::FILE* file = std::fopen(native.c_str(), "rb");
  if (file == nullptr) return false;
  char head[16] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::fclose(file);
  const std::string_view bytes(head, got);
  // The literal is split after "\x7f" because the "E" of "ELF" would otherwise be read as another
  // digit of the escape.
  return bytes.starts_with("#!") || bytes.starts_with("\x7f" "ELF") || bytes.starts_with("MZ") ||
         bytes.starts_with("[Desktop Entry]");
}

// Starts the desktop's opener with `argument` (native form) as its one argument; `shown` names it
// in the error.
bool SpawnOpener(std::string argument, const std::string& shown) {
  std::string opener = "xdg-open";
  // The argument reaches the opener as one argv entry with no shell between, so spaces and quotes
  // in it need no escaping.
  char* argv[] = {opener.data(), argument.data(), nullptr};
  pid_t pid = -1;
  int code = posix_spawnp(&pid, opener.c_str(), nullptr, nullptr, argv, environ);
  if (code != 0) return Fail(code, shown);
  // The opener ends by itself; a thread of its own reaps it, so that nothing waits here.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

}  // namespace

ChildProcess::~ChildProcess() {
  // Blocks until the child ends, which leaves no zombie behind; the child is not killed.
  if (pid_ > 0) Wait({}, 100);
}

bool ChildProcess::Start(const std::string& program, const std::vector<std::string>& arguments) {
  // A child that has ended still counts as running until HasEnded or Wait has reaped it.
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
  // Pointers are taken only when all strings are in place; a later push_back could move them and
  // leave the pointers dangling.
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
    // WNOHANG returns 0 while the child runs, which leaves pid_ set and the answer false.
    pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      exit_code_ = ExitCodeOf(status);
      // Once reaped, the pid may be given to another process, so it must not be waited for again.
      // Later calls answer from the stored exit code.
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
  // With no child and no exit code stored there is nothing to wait for; after an end already seen,
  // the loop below returns the stored code at once.
  if (pid_ <= 0 && exit_code_ < 0) return -1;
  int code = -1;
  if (interval_ms < 1) interval_ms = 1;
  while (!HasEnded(&code)) {
    if (pump) pump();
    struct timespec pause {};
    // Split into seconds and nanoseconds: 1500 ms becomes 1 s and 500000000 ns. A signal that cuts
    // the pause short only makes the next check come earlier.
    pause.tv_sec = interval_ms / 1000;
    pause.tv_nsec = static_cast<long>(interval_ms % 1000) * 1000000L;
    nanosleep(&pause, nullptr);
  }
  return code;
}

bool OpenWithAssociatedProgram(const std::string& path) {
  std::string native;
  if (!fs::ToNative(path, native) || native.empty()) return false;
  return SpawnOpener(native, path);
}

bool OpenUrlInBrowser(const std::string& url) {
  // The lower-case copy serves the scheme test only; the opener gets the address in its own case,
  // since paths may depend on it.
  std::string lower;
  for (char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return Fail(EINVAL, url);
    lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  const bool web = lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("ftp://");
  if (!web || lower.find("://") + 3 == lower.size()) return Fail(EINVAL, url);
  std::string utf8;
  if (!text::Cp932ToUtf8(url, utf8)) return Fail(fs::kErrorNoNativeForm, url);
  return SpawnOpener(utf8, url);
}

bool IsExecutableFile(const std::string& path) {
  std::string native;
  if (!fs::ToNative(path, native) || native.empty()) return false;
  struct stat st {};
  // Folders usually carry execute bits too, hence the test for a regular file.
  return stat(native.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(native.c_str(), X_OK) == 0;
}

bool IsRefusedForOpening(const std::string& path) {
  std::string native;
  if (!fs::ToNative(path, native) || native.empty()) return true;
  if (HasRefusedExtension(native)) return true;
  char resolved[PATH_MAX];
  // Tests the name behind any links as well, so "notes.txt" linking to "run.sh" is refused.
  if (realpath(native.c_str(), resolved) != nullptr && HasRefusedExtension(resolved)) return true;
  struct stat st {};
  // Folders leave here, before the execute bits are tested, as those only mean that a folder may
  // be entered.
  if (stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0) return true;
  return StartsLikeALauncher(native);
}

bool OpenCheckedWithAssociatedProgram(const std::string& path) {
  if (IsRefusedForOpening(path)) return false;
  return OpenWithAssociatedProgram(path);
}

}  // namespace platform::process
