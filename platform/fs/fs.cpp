#include "platform/fs/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/memory/memory.h"
#include "platform/text/cp932.h"

namespace platform::fs {
namespace {

using text::IsLeadByte;

// ---- Errors ----

thread_local Error last_error;

// The reason for an errno value, in the words of the program's user interface.
std::string ReasonText(int code) {
  switch (code) {
    case ENOENT: return text::Sjis("ファイルまたはフォルダが見つかりません。");
    case EACCES:
    case EPERM: return text::Sjis("アクセスが拒否されました。");
    case EEXIST: return text::Sjis("同じ名前のファイルまたはフォルダが既にあります。");
    case ENOSPC:
    case EDQUOT: return text::Sjis("ディスクに十分な空き領域がありません。");
    case EFBIG: return text::Sjis("ファイルが大きすぎます。");
    case EROFS: return text::Sjis("書き込みが禁止されたディスクです。");
    case ENOTDIR: return text::Sjis("パスの途中にフォルダでないものがあります。");
    case EISDIR: return text::Sjis("ファイルではなくフォルダです。");
    case ENOTEMPTY: return text::Sjis("フォルダが空ではありません。");
    case ENAMETOOLONG: return text::Sjis("名前が長すぎます。");
    case EXDEV: return text::Sjis("別のディスクへは移動できません。");
    case EBUSY:
    case ETXTBSY: return text::Sjis("ファイルは使用中です。");
    case EIO: return text::Sjis("読み書きの途中でエラーが起きました。");
    case EMFILE:
    case ENFILE: return text::Sjis("開いているファイルが多すぎます。");
    case ELOOP: return text::Sjis("リンクが循環しています。");
    case kErrorAmbiguousName:
      return text::Sjis("大文字と小文字だけが違う名前が複数あるため、どれを指すか決められません。");
    case kErrorNoNativeForm: return text::Sjis("パスに正しくない文字があります。");
    case kErrorNoCp932Form: return text::Sjis("名前にこのプログラムで扱えない文字があります。");
    case kErrorReadOnly: return text::Sjis("読み取り専用のファイルです。");
    case kErrorBadPattern: return text::Sjis("検索するファイル名がありません。");
    case kErrorNotAFile: return text::Sjis("ファイルでもフォルダでもありません。");
    case kErrorLinkOutside:
      return text::Sjis("書き込み先のフォルダの外を指すリンクがあるため、書き込めません。次のリンクを確かめてください。");
    case kErrorIsLink: return text::Sjis("リンクです。");
    default: {
      std::string reason = text::Sjis("エラーが起きました");
      return reason + " (" + std::to_string(code) + ")";
    }
  }
}

// A native path for a message: characters without a CP932 form become "?" (shown, never stored).
std::string ShownNative(const std::string& native) {
  std::string out;
  for (size_t i = 0; i < native.size();) {
    unsigned char c = static_cast<unsigned char>(native[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + len > native.size()) len = 1;
    std::string one;
    out += text::Utf8ToCp932(std::string_view(native).substr(i, len), one) ? one : std::string("?");
    i += len;
  }
  return out;
}

// Records a failure: the reason, then the path as the user sees it.
bool Fail(int code, const std::string& path) {
  last_error.code = code;
  last_error.text = ReasonText(code);
  if (!path.empty()) last_error.text += "\n" + ToUserPath(path);
  return false;
}
bool FailNative(int code, const std::string& native) {
  last_error.code = code;
  last_error.text = ReasonText(code) + "\n" + ShownNative(native);
  return false;
}

// ---- Simulated write faults (tests) ----

// Atomic: other threads may write files while a test runs.
std::atomic<int> fault_countdown{0};
std::atomic<int> steps_taken{0};

// Counts one write step; true when this one is to fail (errno is then set).
bool WriteStepFails() {
  ++steps_taken;
  int left = fault_countdown.load();
  while (left > 0 && !fault_countdown.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 1) {
    errno = ENOSPC;
    return true;
  }
  return false;
}

// ---- The guard of the test programs ----

std::atomic<testing::WriteGuard> write_guard{nullptr};

// True, with the last error set, when the installed guard refuses a change at `native`.
bool GuardRefuses(const std::string& native, const std::string& path) {
  const testing::WriteGuard guard = write_guard.load();
  if (guard == nullptr || guard(native)) return false;
  Fail(EACCES, path);
  return true;
}

// ---- Paths ----

bool IsSep(unsigned char c) { return c == '\\' || c == '/'; }

// The text with every single-byte `from` outside double-byte characters turned into `to`.
std::string ReplaceSeparator(std::string_view text, char from, char to) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    if (IsLeadByte(static_cast<unsigned char>(out[i])) && i + 1 < out.size()) {
      ++i;
    } else if (out[i] == from) {
      out[i] = to;
    }
  }
  return out;
}

// The drive and UNC rules, then "\" -> "/" outside double-byte characters; still CP932.
std::string MapSeparators(const std::string& path) {
  size_t start = 0;
  std::string root;
  unsigned char c0 = path.empty() ? 0 : static_cast<unsigned char>(path[0]);
  if (path.size() >= 2 && path[1] == ':' && ((c0 | 0x20) >= 'a' && (c0 | 0x20) <= 'z')) {
    start = 2;
    root = "/";
    while (start < path.size() && IsSep(static_cast<unsigned char>(path[start]))) ++start;
  } else if (path.size() >= 2 && IsSep(c0) && IsSep(static_cast<unsigned char>(path[1]))) {
    start = 1;  // "\\server\share" keeps one separator: /server/share
  }
  return root + ReplaceSeparator(std::string_view(path).substr(start), '\\', '/');
}

// Steps over one character: two bytes for a lead byte with a byte after it.
size_t CharLen(std::string_view s, size_t i) {
  return (IsLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// The upper-case form of one double-byte character of a case pair; the character itself else.
unsigned FoldDoubleByte(unsigned ch) {
  if (ch >= 0x8281 && ch <= 0x829A) return ch - 0x21;  // full-width a-z
  if (ch >= 0x83BF && ch <= 0x83D6) return ch - 0x20;  // Greek
  if (ch >= 0x8470 && ch <= 0x847E) return ch - 0x30;  // Cyrillic (0x847F is no character)
  if (ch >= 0x8480 && ch <= 0x8491) return ch - 0x31;
  return ch;
}

bool LstatNative(const std::string& native, struct stat& st) { return lstat(native.c_str(), &st) == 0; }

// ---- The folder-name index ----

std::string FolderOfNative(const std::string& native) {
  size_t slash = native.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return native.substr(0, slash);
}


// Which folder, in which state: a change of its names moves its change time. Since Linux 6.13
// the common file systems give a change that follows a look at the time (every check here is one)
// a time of its own, so no change hides in a clock tick; on older kernels a change by another
// program within the same few milliseconds as the index's last look goes unseen until the folder
// changes again.
struct FolderState {
  bool ok = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::int64_t changed_sec = 0;
  std::int64_t changed_nsec = 0;
  bool operator==(const FolderState&) const = default;
};

FolderState StateOfFolder(const std::string& folder) {
  FolderState state;
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return state;
  state.ok = true;
  state.device = st.st_dev;
  state.inode = st.st_ino;
  state.changed_sec = st.st_ctim.tv_sec;
  state.changed_nsec = st.st_ctim.tv_nsec;
  return state;
}

// The names of one folder by their folded CP932 form (names without one are not there: nothing
// inside the program can name them), valid while the folder is in `state`.
struct NameIndex {
  FolderState state;
  std::unordered_map<std::string, std::vector<std::string>> names;
  std::uint64_t last_use = 0;
};

// A bounded number of folders is kept; when full, the half used longest ago is dropped.
// Enough for every screen folder of a large course, so that the passes of an open over all of
// them (counting, messages, tree, titles) list each folder once.
constexpr std::size_t kMaxIndexedFolders = 16384;

std::mutex index_mutex;
std::unordered_map<std::string, NameIndex>& Indexes() {
  static auto* indexes = new std::unordered_map<std::string, NameIndex>();
  return *indexes;
}
std::uint64_t index_clock = 0;

}  // namespace

// What the threads of a lookup batch trust (NameLookupBatch): the folders (keys) whose index one
// of them checked against the change time since the batch began, and the open roots one of them
// found standing at their paths meanwhile (held, so that no root opened later can take the place
// of one of them in memory).
struct NameLookupBatch::Shared {
  std::mutex mutex;
  std::unordered_set<std::string> folders;
  std::vector<std::shared_ptr<Root::Entry>> standing;
};

namespace {

// How deep this thread is in lookup batches, and the trust of the outermost one.
thread_local int batch_depth = 0;
thread_local std::shared_ptr<NameLookupBatch::Shared> batch_shared;
thread_local NameLookupBatch::Shared* batch_trust = nullptr;

bool IsTrusted(const std::string& key) {
  if (batch_depth == 0) return false;
  std::lock_guard<std::mutex> lock(batch_trust->mutex);
  return batch_trust->folders.count(key) != 0;
}
void Trust(const std::string& key) {
  if (batch_depth == 0) return;
  std::lock_guard<std::mutex> lock(batch_trust->mutex);
  batch_trust->folders.insert(key);
}
// A folder was removed or moved: what the batch trusted below it names other things now, and a
// root's folder may be the one that went.
void Distrust() {
  if (batch_depth == 0) return;
  std::lock_guard<std::mutex> lock(batch_trust->mutex);
  batch_trust->folders.clear();
  batch_trust->standing.clear();
}

// The key of a folder: its native path without a trailing "/" ("." for the current folder).
std::string FolderKey(const std::string& folder) {
  std::string key = folder;
  while (key.size() > 1 && key.back() == '/') key.pop_back();
  return key.empty() ? "." : key;
}

void AddToIndex(NameIndex& index, const std::string& native_name) {
  std::string cp932;
  if (native_name == "." || native_name == ".." || !text::Utf8ToCp932(native_name, cp932)) return;
  std::vector<std::string>& spellings = index.names[FoldName(cp932)];
  if (std::find(spellings.begin(), spellings.end(), native_name) == spellings.end()) {
    spellings.push_back(native_name);
  }
}

void RemoveFromIndex(NameIndex& index, const std::string& native_name) {
  std::string cp932;
  if (!text::Utf8ToCp932(native_name, cp932)) return;
  auto it = index.names.find(FoldName(cp932));
  if (it == index.names.end()) return;
  std::vector<std::string>& spellings = it->second;
  spellings.erase(std::remove(spellings.begin(), spellings.end(), native_name), spellings.end());
  if (spellings.empty()) index.names.erase(it);
}

void ForgetIndex(const std::string& key) {
  std::lock_guard<std::mutex> lock(index_mutex);
  Indexes().erase(key);
}

void KeepIndex(const std::string& key, NameIndex&& index) {
  std::lock_guard<std::mutex> lock(index_mutex);
  auto& indexes = Indexes();
  if (indexes.size() >= kMaxIndexedFolders && indexes.find(key) == indexes.end()) {
    std::vector<std::uint64_t> uses;
    for (const auto& [folder, kept] : indexes) uses.push_back(kept.last_use);
    std::nth_element(uses.begin(), uses.begin() + uses.size() / 2, uses.end());
    std::uint64_t median = uses[uses.size() / 2];
    for (auto it = indexes.begin(); it != indexes.end();) it = it->second.last_use <= median ? indexes.erase(it) : ++it;
  }
  index.last_use = ++index_clock;
  indexes[key] = std::move(index);
}

// The names in `folder` whose folded form is `wanted`, from the index when it is still valid, else
// from a new listing (kept as the index when the folder did not change while it was read).
std::vector<std::string> NamesFoldingTo(const std::string& folder, const std::string& wanted) {
  std::string key = FolderKey(folder);
  // The names an index in use holds for `wanted` (under index_mutex).
  auto answer = [&wanted](NameIndex& index) {
    index.last_use = ++index_clock;
    auto found = index.names.find(wanted);
    return found == index.names.end() ? std::vector<std::string>() : found->second;
  };
  if (IsTrusted(key)) {
    std::lock_guard<std::mutex> lock(index_mutex);
    auto it = Indexes().find(key);
    if (it != Indexes().end()) return answer(it->second);
  }
  FolderState before = StateOfFolder(key);
  if (!before.ok) return {};
  {
    std::lock_guard<std::mutex> lock(index_mutex);
    auto it = Indexes().find(key);
    if (it != Indexes().end()) {
      if (it->second.state == before) {
        Trust(key);
        return answer(it->second);
      }
      Indexes().erase(it);  // changed behind the program's back
    }
  }
  NameIndex index;
  index.state = before;
  DIR* dir = opendir(key.c_str());
  if (dir == nullptr) return {};
  while (dirent* e = readdir(dir)) AddToIndex(index, e->d_name);
  closedir(dir);
  auto found = index.names.find(wanted);
  std::vector<std::string> matches = found == index.names.end() ? std::vector<std::string>() : found->second;
  if (StateOfFolder(key) == before) {
    KeepIndex(key, std::move(index));
    Trust(key);
  }
  return matches;
}

// The index of a folder made from a listing the program reads anyway (ListFolder): kept when the
// folder did not change while it was read, so the look-ups that follow a walk list nothing again.
class ListingIndex {
 public:
  explicit ListingIndex(const std::string& native_folder) : key_(FolderKey(native_folder)) {
    index_.state = StateOfFolder(key_);
  }
  // Every name read, before any filter (a native name and its CP932 form; "" when it has none).
  void Add(std::string_view native_name, const std::string& cp932) {
    if (!index_.state.ok || cp932.empty() || native_name == "." || native_name == "..") return;
    std::vector<std::string>& spellings = index_.names[FoldName(cp932)];
    if (std::find(spellings.begin(), spellings.end(), native_name) == spellings.end()) {
      spellings.emplace_back(native_name);
    }
  }
  // After the whole listing was read.
  void Keep() {
    if (index_.state.ok && StateOfFolder(key_) == index_.state) {
      KeepIndex(key_, std::move(index_));
      Trust(key_);
    }
  }

 private:
  std::string key_;
  NameIndex index_;
};

// A change the program makes to the names of one folder: the state of the folder is taken before
// it and the index brought up to date after it, provided nothing else changed the folder in
// between; otherwise the index is dropped and made again when needed. The state is taken even
// when the folder is not indexed yet: another thread may list it before this change ends, and a
// change within the same tick of the file system's clock leaves the folder's state as it was, so
// only this change can add its name to that listing.
//
// In a folder this thread trusts (NameLookupBatch) the change is noted without looking at the
// folder: its index takes the names, and its state is marked unknown, so that a lookup outside
// the batch lists the folder again.
//
// A folder with no index when the change begins is not looked at: an index that appears there
// before the change ends (another thread listed the folder meanwhile) may or may not hold the
// change, and is dropped. An index kept after the change ended was listed after it, or is one the
// state cannot tell from (a listing that began before the change and ended after it within one
// tick of the clock), as with a folder that was indexed.
class OwnChange {
 public:
  explicit OwnChange(const std::string& native_path)
      : key_(FolderKey(FolderOfNative(native_path))), trusted_(IsTrusted(key_)) {
    if (trusted_) return;
    {
      std::lock_guard<std::mutex> lock(index_mutex);
      indexed_ = Indexes().count(key_) != 0;
    }
    if (indexed_) before_ = StateOfFolder(key_);
  }
  // After the change: `removed` is gone from the folder and `added` is in it ("" for none; native
  // names without a folder).
  const std::string& key() const { return key_; }
  void Done(const std::string& removed, const std::string& added) {
    if (trusted_) {
      std::lock_guard<std::mutex> lock(index_mutex);
      auto it = Indexes().find(key_);
      if (it == Indexes().end()) return;
      if (!removed.empty()) RemoveFromIndex(it->second, removed);
      if (!added.empty()) AddToIndex(it->second, added);
      it->second.state = FolderState{};
      return;
    }
    if (!indexed_) {
      ForgetIndex(key_);
      return;
    }
    if (!before_.ok) return;
    FolderState after = StateOfFolder(key_);
    std::lock_guard<std::mutex> lock(index_mutex);
    auto it = Indexes().find(key_);
    if (it == Indexes().end()) return;
    if (it->second.state != before_ || !after.ok) {
      Indexes().erase(it);
      return;
    }
    if (!removed.empty()) RemoveFromIndex(it->second, removed);
    if (!added.empty()) AddToIndex(it->second, added);
    it->second.state = after;
    // The index was true before the change and is after it: a batch of this thread may go on
    // from it without looking again, as from a listing.
    Trust(key_);
  }

 private:
  std::string key_;
  bool trusted_;
  bool indexed_ = false;
  FolderState before_;
};

std::string NameOfNative(const std::string& native) {
  std::string trimmed = native;
  while (trimmed.size() > 1 && trimmed.back() == '/') trimmed.pop_back();
  size_t slash = trimmed.find_last_of('/');
  return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Looks up the components of a native path that does not exist as written (see fs.h).
bool ResolveCase(const std::string& native, std::string& resolved) {
  bool absolute = !native.empty() && native[0] == '/';
  std::string base = absolute ? "/" : "";
  size_t pos = absolute ? 1 : 0;
  // Every component of a folder that exists as written keeps its spelling: the walk starts after
  // the longest such folder (most often the path's own folder, for a file about to be made).
  for (size_t cut = native.size(); cut > pos;) {
    cut = native.find_last_of('/', cut - 1);
    if (cut == std::string::npos || cut < pos) break;
    struct stat st {};
    if (cut > 0 && LstatNative(native.substr(0, cut), st)) {
      base = native.substr(0, cut + 1);
      pos = cut + 1;
      break;
    }
    if (cut == 0) break;
  }
  bool missing = false;  // a component was not found: the rest is taken as given
  while (pos <= native.size()) {
    size_t end = native.find('/', pos);
    if (end == std::string::npos) end = native.size();
    std::string comp = native.substr(pos, end - pos);
    bool last = end >= native.size();
    if (!comp.empty()) {
      std::string candidate = base + comp;
      struct stat st {};
      // The whole path was just found missing as written (ToNative); its parts may exist.
      bool whole = end == native.size();
      if (!missing && comp != "." && comp != ".." && (whole || !LstatNative(candidate, st))) {
        std::string wanted_cp932;
        std::vector<std::string> matches;
        if (text::Utf8ToCp932(comp, wanted_cp932)) matches = NamesFoldingTo(base, FoldName(wanted_cp932));
        if (matches.size() > 1) return FailNative(kErrorAmbiguousName, candidate);
        if (matches.size() == 1) {
          candidate = base + matches[0];
        } else {
          missing = true;
        }
      }
      base = candidate;
      if (!last) base += '/';
    } else if (!last && !base.empty() && base.back() != '/') {
      base += '/';
    }
    if (last) break;
    pos = end + 1;
  }
  if (!native.empty() && native.back() == '/' && (base.empty() || base.back() != '/')) base += '/';
  resolved = base;
  return true;
}

bool IsHiddenName(const std::string& native) {
  size_t slash = native.find_last_of('/');
  std::string_view name = std::string_view(native).substr(slash == std::string::npos ? 0 : slash + 1);
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

FileInfo InfoFromStat(const struct stat& st, const std::string& native, bool is_link) {
  FileInfo info;
  info.is_directory = S_ISDIR(st.st_mode);
  info.is_link = is_link;
  info.type = info.is_directory ? FileType::kFolder : S_ISREG(st.st_mode) ? FileType::kFile : FileType::kSpecial;
  info.device = static_cast<std::uint64_t>(st.st_dev);
  info.inode = static_cast<std::uint64_t>(st.st_ino);
  info.size = info.is_directory ? 0 : static_cast<std::uint64_t>(st.st_size);
  info.modified = st.st_mtime;
  std::uint32_t attrs = 0;
  if (!(st.st_mode & S_IWUSR)) attrs |= kAttrReadOnly;
  if (IsHiddenName(native)) attrs |= kAttrHidden;
  attrs |= info.is_directory ? kAttrDirectory : kAttrArchive;
  info.attributes = attrs;
  return info;
}

// Facts about a native path whose lstat is `lst`; a broken link is described as a file of its own.
FileInfo InfoFromLstat(const std::string& native, const struct stat& lst) {
  FileInfo info;
  if (S_ISLNK(lst.st_mode)) {
    struct stat st {};
    if (stat(native.c_str(), &st) == 0) {
      info = InfoFromStat(st, native, true);
    } else {
      info = InfoFromStat(lst, native, true);
      info.is_directory = false;
      info.type = FileType::kMissing;
    }
    return info;
  }
  return InfoFromStat(lst, native, false);
}

// Facts about a native path.
bool StatNative(const std::string& native, FileInfo& info) {
  struct stat lst {};
  if (lstat(native.c_str(), &lst) != 0) return false;
  info = InfoFromLstat(native, lst);
  return true;
}

// Splits a pattern at its last separator (double-byte aware): folder (with the separator) and name.
void SplitPattern(const std::string& pattern, std::string& folder, std::string& name) {
  size_t cut = std::string::npos;
  for (size_t i = 0; i < pattern.size(); i += CharLen(pattern, i)) {
    if (IsSep(static_cast<unsigned char>(pattern[i]))) cut = i;
  }
  if (cut == std::string::npos) {
    folder.clear();
    name = pattern;
  } else {
    folder = pattern.substr(0, cut + 1);
    name = pattern.substr(cut + 1);
  }
}

bool WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    if (WriteStepFails()) return false;
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes a finished rename durable; a folder that cannot be synced is no failure of the save.
void SyncFolder(const std::string& folder) {
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

// True when this thread's batch trusts the index of a folder on the native path's way (its own
// folder, or one above) and that index holds no name folding to the next name on the way: the path
// is missing, as written and in any spelling, without a look at the disk (a file looked for in a
// folder that does not exist, such as a user's own copy of a program file, costs no look either).
// False whenever that cannot be told from the indexes alone; the nearest trusted folder decides.
bool KnownMissing(const std::string& native) {
  if (batch_depth == 0) return false;
  std::size_t end = native.size();
  while (end > 0) {
    const std::size_t slash = native.find_last_of('/', end - 1);
    if (slash == std::string::npos) return false;
    const std::string name = native.substr(slash + 1, end - slash - 1);
    if (name.empty() || name == "." || name == "..") return false;
    const std::string key = FolderKey(slash == 0 ? std::string("/") : native.substr(0, slash));
    if (IsTrusted(key)) {
      std::string cp932;
      if (!text::Utf8ToCp932(name, cp932)) return false;
      std::lock_guard<std::mutex> lock(index_mutex);
      auto it = Indexes().find(key);
      if (it == Indexes().end()) return false;
      it->second.last_use = ++index_clock;
      return it->second.names.count(FoldName(cp932)) == 0;
    }
    if (slash == 0) return false;
    end = slash;
  }
  return false;
}

// ToNative, keeping what it learnt on the way: when the path exists as written, `lst` is its
// lstat and `have_lst` is true, so a caller that wants the facts need not look again; `missing`
// (may be null) is set when the native path it gives was just found missing as written.
bool ToNativeLooked(const std::string& path, std::string& native, struct stat& lst, bool& have_lst,
                    bool* missing = nullptr) {
  native.clear();
  have_lst = false;
  if (missing != nullptr) *missing = false;
  std::string utf8;
  if (!text::Cp932ToUtf8(MapSeparators(path), utf8)) return Fail(kErrorNoNativeForm, path);
  if (utf8.empty()) return true;
  if (KnownMissing(utf8)) {
    // What the look and the resolution below would find: the way as written, a name on it missing.
    native = std::move(utf8);
    if (missing != nullptr) *missing = true;
    return true;
  }
  if (LstatNative(utf8, lst)) {
    have_lst = true;
    native = std::move(utf8);
    return true;
  }
  const bool absent = errno == ENOENT;
  if (!ResolveCase(utf8, native)) return false;
  if (missing != nullptr) *missing = absent && native == utf8;
  return true;
}

// StatNative for a path whose lstat ToNativeLooked may have taken already.
bool StatNativeLooked(const std::string& native, const struct stat& lst, bool have_lst, FileInfo& info) {
  if (!have_lst) return StatNative(native, info);
  info = InfoFromLstat(native, lst);
  return true;
}

// ---- Roots ----

}  // namespace

struct Root::Entry {
  std::string native;  // the folder as ToNative spells it, without a trailing "/" ("" for "/")
  int fd = -1;         // O_PATH
  dev_t device = 0;
  ino_t inode = 0;
  ~Entry() {
    if (fd >= 0) close(fd);
  }
};

namespace {

// The open roots, under their mutex. Made on first use and never destroyed: a root may be opened
// or closed by an object that lives before or after this file's own statics.
std::shared_mutex& RootsMutex() {
  static auto* const mutex = new std::shared_mutex;
  return *mutex;
}
std::vector<std::shared_ptr<Root::Entry>>& OpenRoots() {
  static auto* const roots = new std::vector<std::shared_ptr<Root::Entry>>();
  return *roots;
}
std::atomic<int> open_root_count{0};
std::atomic<bool> root_fallback_forced{false};
std::atomic<bool> kernel_lacks_openat2{false};

// True while the root's path still leads to the folder it holds. A folder moved away, removed or
// replaced after its root was opened must not take writes meant for its old path.
bool StandsAtItsPath(const Root::Entry& root) {
  struct stat st {};
  return stat(root.native.empty() ? "/" : root.native.c_str(), &st) == 0 && st.st_dev == root.device &&
         st.st_ino == root.inode;
}

// StandsAtItsPath, looked at once in a lookup batch of this thread (NameLookupBatch). A root
// found standing is taken to stand until the batch ends, or until this thread moves or removes a
// folder (Distrust). Another program that moves the root's folder away (or puts something else at
// its path) meanwhile can make the rest of the batch's writes land in the folder where it went
// now, as a write that began before the move would; it cannot lead a write outside the root's
// folder, which the writes still reach beneath its descriptor.
bool StandsInBatch(const std::shared_ptr<Root::Entry>& root) {
  if (batch_depth == 0) return StandsAtItsPath(*root);
  {
    std::lock_guard<std::mutex> lock(batch_trust->mutex);
    const auto& standing = batch_trust->standing;
    if (std::find(standing.begin(), standing.end(), root) != standing.end()) return true;
  }
  if (!StandsAtItsPath(*root)) return false;
  std::lock_guard<std::mutex> lock(batch_trust->mutex);
  batch_trust->standing.push_back(root);
  return true;
}

// The innermost open root beneath which the native path is spelled and whose folder still stands
// at its path; null when none.
std::shared_ptr<Root::Entry> RootOf(const std::string& native) {
  if (open_root_count.load(std::memory_order_acquire) == 0) return nullptr;
  std::vector<std::shared_ptr<Root::Entry>> holding;
  {
    std::shared_lock<std::shared_mutex> lock(RootsMutex());
    for (const auto& root : OpenRoots()) {
      const std::string& folder = root->native;
      if (native.size() > folder.size() + 1 && native[folder.size()] == '/' && native.compare(0, folder.size(), folder) == 0) {
        holding.push_back(root);
      }
    }
  }
  std::sort(holding.begin(), holding.end(),
            [](const auto& a, const auto& b) { return a->native.size() > b->native.size(); });
  for (const auto& root : holding) {
    if (StandsInBatch(root)) return root;
  }
  return nullptr;
}

// True when the folder `fd` holds open is the root's folder or lies below it, walking up its
// ".." entries as the kernel sees them.
bool HeldInside(int fd, const Root::Entry& root) {
  int level = fd;
  bool inside = false;
  for (int depth = 0; depth < 4096; ++depth) {
    struct stat st {}, up_st {};
    if (fstat(level, &st) != 0) break;
    if (st.st_dev == root.device && st.st_ino == root.inode) {
      inside = true;
      break;
    }
    int up = openat(level, "..", O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (up < 0) break;
    const bool top = fstat(up, &up_st) != 0 || (up_st.st_dev == st.st_dev && up_st.st_ino == st.st_ino);
    if (level != fd) close(level);
    level = up;
    if (top) break;
  }
  if (level != fd) close(level);
  return inside;
}

// Opens `rel` (relative, "" for the root itself) beneath the root: the kernel's resolution beneath
// a folder where it has one, so that no link or ".." on the way leads out. -1 with errno set;
// EXDEV when the way leads out of the root.
int OpenBeneath(const Root::Entry& root, const std::string& rel, int flags) {
  const char* name = rel.empty() ? "." : rel.c_str();
  if (!root_fallback_forced.load(std::memory_order_relaxed) && !kernel_lacks_openat2.load(std::memory_order_relaxed)) {
    struct open_how how {};
    how.flags = static_cast<std::uint64_t>(flags | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    const long fd = syscall(SYS_openat2, root.fd, name, &how, sizeof how);
    if (fd >= 0) return static_cast<int>(fd);
    if (errno == ENOSYS) {
      kernel_lacks_openat2 = true;
    } else if (errno != EXDEV && errno != EPERM) {
      // EPERM also where a sandbox refuses system calls it does not know: the plain open below
      // fails the same way when the refusal is real.
      return -1;
    }
    // EXDEV also for an absolute link, which the kernel refuses beneath a folder even when it
    // leads back inside (a course moved with its absolute links): judged by where it lands.
  }
  int fd = openat(root.fd, name, flags | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  bool inside = false;
  if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    inside = HeldInside(fd, root);
  } else {
    // A file: judged by the folder it lies in, which the system names.
    char link[PATH_MAX];
    const std::string proc = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(proc.c_str(), link, sizeof link - 1);
    if (n > 0) {
      link[n] = '\0';
      int folder = open(FolderOfNative(link).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        inside = HeldInside(folder, root);
        close(folder);
      }
    }
  }
  if (!inside) {
    close(fd);
    errno = EXDEV;
    return -1;
  }
  return fd;
}

// Records that the way to `rel` beneath the root leads out of it, naming the first component on
// the way that does (the link, or a ".."), so that the user learns which link to mend.
bool FailOutside(const Root::Entry& root, const std::string& rel) {
  std::string prefix;
  for (size_t pos = 0; pos <= rel.size();) {
    size_t end = rel.find('/', pos);
    if (end == std::string::npos) end = rel.size();
    prefix = rel.substr(0, end);
    if (end > pos) {
      int fd = OpenBeneath(root, prefix, O_PATH);
      if (fd < 0 && errno == EXDEV) break;
      if (fd >= 0) close(fd);
    }
    pos = end + 1;
  }
  return FailNative(kErrorLinkOutside, root.native + "/" + prefix);
}

// Where a write lands: the folder of its last component and that component's name. Beneath a root
// the folder is held open (resolved beneath the root); elsewhere `dir` is AT_FDCWD and `name` the
// whole native path, so the *at calls work alike on both.
struct WritePlace {
  int dir = AT_FDCWD;
  std::string name;
  WritePlace() = default;
  WritePlace(const WritePlace&) = delete;
  WritePlace& operator=(const WritePlace&) = delete;
  ~WritePlace() { Reset(); }
  void Reset() {
    if (dir >= 0) close(dir);
    dir = AT_FDCWD;
  }
  // Hands the folder over to the caller (-1 outside any root).
  int Release() {
    const int fd = dir;
    dir = AT_FDCWD;
    return fd >= 0 ? fd : -1;
  }
};

// Splits a path below a root into its folder part and last name ("" folder for the root's own
// entries); trailing separators are dropped.
void SplitBeneath(std::string rel, std::string& folder, std::string& name) {
  while (!rel.empty() && rel.back() == '/') rel.pop_back();
  const size_t slash = rel.find_last_of('/');
  folder = slash == std::string::npos ? std::string() : rel.substr(0, slash);
  name = slash == std::string::npos ? rel : rel.substr(slash + 1);
}

// The place of a write to `native` (internal `path` for messages). False (last error set) when
// its folder cannot be reached beneath its root: kErrorLinkOutside names the link that leads out.
bool PlaceOf(const std::string& native, const std::string& path, WritePlace& place) {
  place.Reset();
  place.name = native;
  std::shared_ptr<Root::Entry> root = RootOf(native);
  if (!root) return true;
  std::string folder, name;
  SplitBeneath(native.substr(root->native.size() + 1), folder, name);
  if (name.empty()) return true;  // the root's folder itself: a write to it is no write inside
  if (name == "." || name == "..") return FailOutside(*root, folder.empty() ? name : folder + "/" + name);
  const int fd = OpenBeneath(*root, folder, O_PATH | O_DIRECTORY);
  if (fd < 0) return errno == EXDEV ? FailOutside(*root, folder) : Fail(errno, path);
  place.dir = fd;
  place.name = name;
  return true;
}

// Opens what `native` names, links followed, for a change of its attributes or times: beneath its
// root when it lies beneath one. -1 (last error set) when it cannot be reached.
int OpenFollowed(const std::string& native, const std::string& path) {
  std::shared_ptr<Root::Entry> root = RootOf(native);
  int fd = -1;
  if (root) {
    std::string rel = native.substr(root->native.size() + 1);
    while (!rel.empty() && rel.back() == '/') rel.pop_back();
    fd = OpenBeneath(*root, rel, O_PATH);
    if (fd < 0 && errno == EXDEV) {
      FailOutside(*root, rel);
      return -1;
    }
  } else {
    fd = open(native.c_str(), O_PATH | O_CLOEXEC);
  }
  if (fd < 0) Fail(errno, path);
  return fd;
}

// A new file of a unique name beginning with `prefix` (a name, or a whole path with AT_FDCWD) in
// the folder `dir`: its descriptor, `name` receiving the name made. -1 with errno set.
int MakeUniqueFile(int dir, const std::string& prefix, std::string& name, mode_t mode) {
  static std::atomic<unsigned long long> counter{0};
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    unsigned long long v = (static_cast<unsigned long long>(now.tv_nsec) << 16) ^
                           (static_cast<unsigned long long>(getpid()) << 40) ^ (++counter * 0x9E3779B97F4A7C15ULL);
    name = prefix;
    for (int i = 0; i < 6; ++i, v /= 62) name += kChars[v % 62];
    const int fd = openat(dir, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The native path of a name made in a place's folder.
std::string NativeBeside(const std::string& target_native, const WritePlace& place, const std::string& name) {
  return place.dir == AT_FDCWD ? name : FolderOfNative(target_native) + "/" + name;
}

}  // namespace

// ---- Errors ----

const Error& LastError() { return last_error; }
void SetLastError(const Error& error) { last_error = error; }

// ---- Roots ----

bool Root::Open(const std::string& folder) {
  Close();
  std::string native;
  if (!ToNative(folder, native)) return false;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (native.empty()) return Fail(ENOENT, folder);
  auto entry = std::make_shared<Entry>();
  // A root opened inside another (a folder an operation writes into, inside a course) is reached
  // beneath it, so that a link out of the outer root cannot carry the inner one outside.
  if (std::shared_ptr<Entry> outer = RootOf(native)) {
    std::string rel = native.substr(outer->native.size() + 1);
    entry->fd = OpenBeneath(*outer, rel, O_PATH | O_DIRECTORY);
    if (entry->fd < 0 && errno == EXDEV) return FailOutside(*outer, rel);
  } else {
    entry->fd = open(native.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  }
  if (entry->fd < 0) return Fail(errno, folder);
  struct stat st {};
  if (fstat(entry->fd, &st) != 0) return Fail(errno, folder);
  entry->device = st.st_dev;
  entry->inode = st.st_ino;
  entry->native = native == "/" ? std::string() : native;
  {
    std::unique_lock<std::shared_mutex> lock(RootsMutex());
    OpenRoots().push_back(entry);
    open_root_count.store(static_cast<int>(OpenRoots().size()), std::memory_order_release);
  }
  entry_ = std::move(entry);
  path_ = folder;
  return true;
}

void Root::Close() {
  if (!entry_) return;
  {
    std::unique_lock<std::shared_mutex> lock(RootsMutex());
    auto it = std::find(OpenRoots().begin(), OpenRoots().end(), entry_);
    if (it != OpenRoots().end()) OpenRoots().erase(it);
    open_root_count.store(static_cast<int>(OpenRoots().size()), std::memory_order_release);
  }
  // A write under way keeps the descriptor until it ends.
  entry_.reset();
  path_.clear();
}

// ---- Paths ----

bool ToNative(const std::string& path, std::string& native) {
  struct stat lst {};
  bool have_lst = false;
  return ToNativeLooked(path, native, lst, have_lst);
}

bool FromNative(const std::string& native, std::string& path) {
  std::string cp932;
  if (!text::Utf8ToCp932(native, cp932)) {
    path.clear();
    last_error.code = kErrorNoCp932Form;
    last_error.text = ReasonText(kErrorNoCp932Form) + "\n" + ShownNative(native);
      return false;
  }
  path = FromUserPath(cp932);
  return true;
}

NameLookupBatch::NameLookupBatch() : NameLookupBatch(nullptr) {}

NameLookupBatch::NameLookupBatch(std::shared_ptr<Shared> shared) {
  if (batch_depth++ != 0) return;
  batch_shared = shared ? std::move(shared) : std::make_shared<Shared>();
  batch_trust = batch_shared.get();
}

NameLookupBatch::~NameLookupBatch() {
  if (--batch_depth != 0) return;
  batch_trust = nullptr;
  batch_shared.reset();
}

std::shared_ptr<NameLookupBatch::Shared> NameLookupBatch::OfThisThread() { return batch_shared; }

bool GetDiskSpelling(const std::string& path, std::string& spelled) {
  spelled.clear();
  std::string native;
  return ToNative(path, native) && FromNative(native, spelled);
}

std::string ToUserPath(const std::string& path) { return MapSeparators(path); }

std::string FromUserPath(const std::string& text) { return ReplaceSeparator(text, '/', '\\'); }

std::string FromUserPath(const std::string& text, const std::string& shown_from) {
  return text == ToUserPath(shown_from) ? shown_from : FromUserPath(text);
}

std::string FoldName(std::string_view name) {
  std::string out(name);
  for (size_t i = 0; i < out.size();) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c) && i + 1 < out.size()) {
      unsigned ch = FoldDoubleByte((c << 8) | static_cast<unsigned char>(out[i + 1]));
      out[i] = static_cast<char>(ch >> 8);
      out[i + 1] = static_cast<char>(ch & 0xFF);
      i += 2;
    } else {
      if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
      ++i;
    }
  }
  return out;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldName(a) == FoldName(b);
}

bool MatchesWildcard(std::string_view pattern, std::string_view name) {
  // Tokens of the pattern, one per character; the platform's find turns "?", "*" before a dot and
  // a dot before "?", "*" or the end into their lenient forms.
  enum Kind { kLiteral, kStar, kDosStar, kDosQm, kDosDot };
  struct Token {
    Kind kind;
    std::string ch;
  };
  if (pattern == "*.*") pattern = "*";
  std::string folded_pattern = FoldName(pattern);
  std::vector<Token> tokens;
  for (size_t i = 0; i < folded_pattern.size();) {
    size_t len = CharLen(folded_pattern, i);
    char c = folded_pattern[i];
    bool at_end = i + len >= folded_pattern.size();
    char next = at_end ? '\0' : folded_pattern[i + len];
    if (len == 1 && c == '*') {
      tokens.push_back({next == '.' ? kDosStar : kStar, ""});
    } else if (len == 1 && c == '?') {
      tokens.push_back({kDosQm, ""});
    } else if (len == 1 && c == '.' && (at_end || next == '?' || next == '*')) {
      tokens.push_back({kDosDot, ""});
    } else {
      tokens.push_back({kLiteral, folded_pattern.substr(i, len)});
    }
    i += len;
  }
  std::string folded_name = FoldName(name);
  std::vector<std::string> chars;
  for (size_t i = 0; i < folded_name.size();) {
    size_t len = CharLen(folded_name, i);
    chars.push_back(folded_name.substr(i, len));
    i += len;
  }
  size_t n_chars = chars.size();
  size_t last_dot = n_chars;  // index of the name's last dot; n_chars when it has none
  for (size_t i = 0; i < n_chars; ++i) {
    if (chars[i] == ".") last_dot = i;
  }
  // match[t][c]: tokens from t match the characters from c. Filled from the end.
  size_t n_tokens = tokens.size();
  std::vector<std::vector<char>> match(n_tokens + 1, std::vector<char>(n_chars + 1, 0));
  match[n_tokens][n_chars] = 1;
  for (size_t t = n_tokens; t-- > 0;) {
    for (size_t c = n_chars + 1; c-- > 0;) {
      bool ok = false;
      bool at_end = c == n_chars;
      switch (tokens[t].kind) {
        case kLiteral: ok = !at_end && chars[c] == tokens[t].ch && match[t + 1][c + 1]; break;
        case kStar: ok = match[t + 1][c] || (!at_end && match[t][c + 1]); break;
        case kDosStar:
          // Any run that does not take the name's last dot.
          ok = match[t + 1][c] || (!at_end && c != last_dot && match[t][c + 1]);
          break;
        case kDosQm:
          ok = (at_end || chars[c] == ".") ? match[t + 1][c] : match[t + 1][c + 1];
          break;
        case kDosDot: ok = at_end ? match[t + 1][c] : (chars[c] == "." && match[t + 1][c + 1]); break;
      }
      match[t][c] = ok ? 1 : 0;
    }
  }
  return match[0][0] != 0;
}

// ---- Whole files ----

namespace {

// Reads the file at `path` to its end, straight into one buffer of the length its open looked at
// already and a byte more, so that the read that finds the end needs no second buffer; a file that
// grows meanwhile, or one whose length is not known (0), is read on to its end. `room_for(room,
// filled)` gives a buffer of `room` bytes that holds the `filled` bytes read so far. The bytes
// read, or -1 when the file cannot be read; fewer than the last room asked for.
template <class RoomFor>
long long ReadToEnd(const std::string& path, RoomFor room_for) {
  InputFile in;
  if (!in.Open(path)) return -1;
  std::uint64_t size = in.SizeAtOpen();
  if (size >= std::numeric_limits<std::size_t>::max() / 2) size = 0;
  std::size_t room = static_cast<std::size_t>(size) + 1;
  char* buffer = room_for(room, 0);
  std::size_t filled = 0;
  for (;;) {
    if (filled == room) {
      room = std::max<std::size_t>(room * 2, 65536);
      buffer = room_for(room, filled);
    }
    const std::size_t wanted = room - filled;
    const long long n = in.Read(buffer + filled, wanted);
    if (n < 0) return -1;
    filled += static_cast<std::size_t>(n);
    // A read gives less than asked only at the end: no further read to find it again.
    if (static_cast<std::size_t>(n) < wanted) return static_cast<long long>(filled);
  }
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  std::string data;
  const long long filled = ReadToEnd(path, [&data](std::size_t room, std::size_t) {
    data.resize(room);
    return data.data();
  });
  if (filled < 0) return false;
  data.resize(static_cast<std::size_t>(filled));
  bytes = std::move(data);
  return true;
}

bool ReadFileShared(const std::string& path, SharedFileBytes& bytes) {
  bytes = SharedFileBytes{};
  // Memory that is not zero-filled first; a file that grew is copied into a larger buffer. A file
  // of a megabyte or more (a large flow) goes into a block of its own that the system maps in
  // large steps: heap memory would take a fault for every 4 KiB page the read fills.
  std::shared_ptr<char[]> data;
  const long long filled = ReadToEnd(path, [&data](std::size_t room, std::size_t kept) {
    std::shared_ptr<char[]> more;
    if (room >= memory::kLargeBlockBytes) {
      auto block = std::make_shared<memory::LargeBlock>(room);
      if (block->data() != nullptr) more = std::shared_ptr<char[]>(block, static_cast<char*>(block->data()));
    }
    if (!more) more = std::make_shared_for_overwrite<char[]>(room);
    if (kept > 0) std::memcpy(more.get(), data.get(), kept);
    data = std::move(more);
    return data.get();
  });
  if (filled < 0) return false;
  // The last read came short of its room, so a byte is left for the NUL.
  data[static_cast<std::size_t>(filled)] = '\0';
  const char* const first = data.get();
  bytes.data = std::shared_ptr<const char>(std::move(data), first);
  bytes.size = static_cast<std::size_t>(filled);
  return true;
}

bool SaveFileAtomically(const std::string& path, const std::string& bytes) {
  return SaveFileAtomically(path, bytes, nullptr);
}

bool SaveFileAtomically(const std::string& path, const std::string& bytes, SaveFailure* failure) {
  if (failure) *failure = SaveFailure::kNone;
  AtomicOutputFile out;
  if (!out.Open(path)) {
    if (failure) *failure = SaveFailure::kCreate;
    return false;
  }
  if (!out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
    if (failure) *failure = SaveFailure::kWrite;
    return false;
  }
  return true;
}

std::string FromTextMode(std::string_view disk_bytes) {
  std::string out;
  out.reserve(disk_bytes.size());
  for (size_t i = 0; i < disk_bytes.size(); ++i) {
    char c = disk_bytes[i];
    if (c == '\x1A') break;
    if (c == '\r' && i + 1 < disk_bytes.size() && disk_bytes[i + 1] == '\n') continue;
    out += c;
  }
  return out;
}

std::string ToTextMode(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

bool ReadTextFile(const std::string& path, std::string& text) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) {
    text.clear();
    return false;
  }
  text = FromTextMode(bytes);
  return true;
}

// ---- Streams ----

InputFile::~InputFile() { Close(); }

bool InputFile::Open(const std::string& path, unsigned options) {
  Close();
  path_ = path;
  // Opening a FIFO without a writer would wait for one forever: open without waiting, make sure
  // it is a regular file, then read as usual.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | ((options & kNoFollow) != 0 ? O_NOFOLLOW : 0);
  // A file that exists as written (most often) is opened at once; only one that does not is
  // looked up by its name without regard to case.
  std::string native;
  if (!text::Cp932ToUtf8(MapSeparators(path), native)) return Fail(kErrorNoNativeForm, path);
  fd_ = native.empty() ? -1 : open(native.c_str(), flags);
  if (fd_ < 0 && (native.empty() || errno == ENOENT || errno == ENOTDIR)) {
    if (!ToNative(path, native)) return false;
    fd_ = open(native.c_str(), flags);
  }
  if (fd_ < 0) return Fail((options & kNoFollow) != 0 && errno == ELOOP ? kErrorIsLink : errno, path);
  struct stat st {};
  int code = 0;
  if (fstat(fd_, &st) != 0) {
    code = errno;
  } else if (S_ISDIR(st.st_mode)) {
    code = EISDIR;
  } else if (!S_ISREG(st.st_mode)) {
    code = kErrorNotAFile;
  } else if (fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    // The status flags are the ones opened with: only the waiting goes, with no call to ask for them.
    code = errno;
  }
  if (code != 0) {
    Close();
    return Fail(code, path);
  }
  size_at_open_ = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool InputFile::Size(std::uint64_t& size) const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
  size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

std::mutex failing_reads_mutex;
std::string failing_reads_name;  // under failing_reads_mutex

// True when the tests make reads of this file fail.
bool ReadFailsOnPurpose(const std::string& path) {
  std::lock_guard<std::mutex> lock(failing_reads_mutex);
  if (failing_reads_name.empty() || path.size() < failing_reads_name.size()) return false;
  const std::size_t at = path.size() - failing_reads_name.size();
  return path.compare(at, std::string::npos, failing_reads_name) == 0 &&
         (at == 0 || IsSep(static_cast<unsigned char>(path[at - 1])));
}

// Reads until `count` bytes or the end, retrying interrupted calls; `read_some(p, n, done)` is one
// read of at most n bytes into p, `done` bytes into the request. -1 after reporting a failure.
template <class ReadSome>
long long ReadFully(void* buffer, std::size_t count, const std::string& path, ReadSome read_some) {
  if (ReadFailsOnPurpose(path)) {
    Fail(EIO, path);
    return -1;
  }
  char* p = static_cast<char*>(buffer);
  size_t done = 0;
  while (done < count) {
    ssize_t n = read_some(p + done, count - done, done);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(errno, path);
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<long long>(done);
}

bool InputFile::ModeAndTime(std::uint32_t& mode, std::time_t& modified) const {
  struct stat st {};
  if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
  mode = static_cast<std::uint32_t>(st.st_mode & 07777);
  modified = st.st_mtime;
  return true;
}

long long InputFile::Read(void* buffer, std::size_t count) {
  if (fd_ < 0) return -1;
  return ReadFully(buffer, count, path_,
                   [this](char* p, size_t n, size_t) { return read(fd_, p, n); });
}

long long InputFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t count) const {
  if (fd_ < 0) return -1;
  return ReadFully(buffer, count, path_, [this, offset](char* p, size_t n, size_t done) {
    return pread(fd_, p, n, static_cast<off_t>(offset + done));
  });
}

bool InputFile::Seek(std::uint64_t offset) {
  if (fd_ < 0) return false;
  if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return Fail(errno, path_);
  return true;
}

void InputFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_at_open_ = 0;
}

AtomicOutputFile::~AtomicOutputFile() { Discard(); }

bool AtomicOutputFile::Open(const std::string& path, unsigned options) {
  Discard();
  failed_ = false;
  path_ = path;
  struct stat lst {};
  bool looked = false, missing = false;
  if (!ToNativeLooked(path, target_, lst, looked, &missing)) return false;
  if (GuardRefuses(target_, path)) return false;
  WritePlace place;
  if (!PlaceOf(target_, path, place)) return false;
  // The look the path's resolution took saw the entry the folder just reached holds: a way out of
  // the root would have failed above, and an absolute link inside leads to the same folder.
  // A name a lookup batch answered missing from its index is looked at all the same unless the
  // file is made in place: the exclusive create finds what appeared since, a rename would not.
  const bool look = !missing || !(options & kCreateInPlace);
  bool exists = looked || (look && fstatat(place.dir, place.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) == 0);
  // False (last error set) when what stands at the name must not be replaced.
  auto replaceable = [&](const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return Fail(EISDIR, path);
    // Renaming over a FIFO, socket or device would replace it with a plain file (a save aimed at
    // /dev/null run as root would replace the device).
    if (!S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode)) return Fail(kErrorNotAFile, path);
    // A read-only file is judged by its rights, not by access(): the superuser may write anything,
    // yet a file its owner made read-only must not be saved over.
    if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR) && !(options & kReplaceReadOnly)) {
      return Fail(kErrorReadOnly, path);
    }
    return true;
  };
  if (exists && !replaceable(lst)) return false;
  in_place_ = false;
  if (WriteStepFails()) return Fail(errno, path);
  target_at_ = place.name;
  if (!exists && (options & kCreateInPlace)) {
    OwnChange change(target_);
    // Made with the usual rights (the umask applied by the system), which Commit then need not set.
    fd_ = openat(place.dir, target_at_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd_ >= 0) {
      change.Done("", NameOfNative(target_));
      temp_ = target_;
      temp_at_ = target_at_;
      in_place_ = true;
      own_dir_ = place.dir >= 0;
      dir_ = place.dir >= 0 ? place.Release() : AT_FDCWD;
      return true;
    }
    // Something appeared there meanwhile (or after the listing a lookup batch trusted): it is
    // replaced as an old file is, when an old file there would be.
    if (errno != EEXIST) return Fail(errno, path);
    if (fstatat(place.dir, place.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) == 0 && !replaceable(lst)) return false;
  }
  const std::string prefix = place.dir == AT_FDCWD ? FolderOfNative(target_) + "/.vtsave-" : std::string(".vtsave-");
  OwnChange change(FolderOfNative(target_) + "/.vtsave-");
  std::string made;
  fd_ = MakeUniqueFile(place.dir, prefix, made, 0600);
  if (fd_ < 0) return Fail(errno, path);
  temp_at_ = made;
  temp_ = NativeBeside(target_, place, made);
  change.Done("", NameOfNative(temp_));
  own_dir_ = place.dir >= 0;
  dir_ = place.dir >= 0 ? place.Release() : AT_FDCWD;
  return true;
}

bool NewFilesFolder::Open(const std::string& folder) {
  Close();
  std::string native;
  if (!ToNative(folder, native)) return false;
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (std::shared_ptr<Root::Entry> root = RootOf(native)) {
    const std::string rel = native.substr(root->native.size() + 1);
    fd_ = OpenBeneath(*root, rel, O_RDONLY | O_DIRECTORY);
    if (fd_ < 0 && errno == EXDEV) return FailOutside(*root, rel);
  } else {
    fd_ = open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  if (fd_ < 0) return Fail(errno, folder);
  path_ = folder;
  native_ = native;
  ForgetIndex(FolderKey(native_));
  return true;
}

void NewFilesFolder::Close() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  // Names were made behind the index's back.
  ForgetIndex(FolderKey(native_));
  path_.clear();
  native_.clear();
}

bool AtomicOutputFile::OpenNew(NewFilesFolder& folder, const std::string& name) {
  Discard();
  failed_ = false;
  in_place_ = false;
  path_ = folder.path_ + "\\" + name;
  std::string native_name;
  if (!folder.is_open()) return Fail(EBADF, path_);
  if (!text::Cp932ToUtf8(name, native_name) || native_name.empty() || native_name.find('/') != std::string::npos) {
    return Fail(kErrorNoNativeForm, path_);
  }
  if (GuardRefuses(folder.native_ + "/" + native_name, path_)) return false;
  if (WriteStepFails()) return Fail(errno, path_);
  fd_ = openat(folder.fd_, native_name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd_ < 0) return Fail(errno, path_);
  target_ = folder.native_ + "/" + native_name;
  temp_ = target_;
  // A failed file is removed from the held folder by its name, whichever way its path leads now.
  // The folder outlives the file (its holder writes the file and ends it first).
  dir_ = folder.fd_;
  own_dir_ = false;
  target_at_ = temp_at_ = native_name;
  in_place_ = true;
  return true;
}

bool AtomicOutputFile::Write(const void* data, std::size_t count) {
  if (fd_ < 0 || failed_) return false;
  if (!WriteAll(fd_, static_cast<const char*>(data), count)) {
    failed_ = true;
    return Fail(errno, path_);
  }
  return true;
}

bool AtomicOutputFile::WriteAt(std::uint64_t offset, const void* data, std::size_t count) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (count > 0) {
    ssize_t n = WriteStepFails() ? -1 : pwrite(fd_, p, count, static_cast<off_t>(offset));
    if (n < 0) {
      if (errno == EINTR) continue;
      failed_ = true;
      return Fail(errno, path_);
    }
    p += n;
    offset += static_cast<std::uint64_t>(n);
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool AtomicOutputFile::Commit() {
  if (fd_ < 0 || failed_) {
    Discard();
    return false;
  }
  int code = 0;
  if (WriteStepFails() || (durable_ && fsync(fd_) != 0)) code = errno;
  // Keep the rights of the file we replace; a new file gets the usual rights.
  mode_t mode = 0666;
  struct stat st {};
  if (mode_ >= 0) {
    mode = static_cast<mode_t>(mode_);
  } else if (!in_place_ && fstatat(dir_, target_at_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
    // A link being replaced has no rights worth keeping; the file it points to is not ours.
    mode = st.st_mode & 07777;
  } else if (!in_place_) {
    mode_t mask = umask(0);
    umask(mask);
    mode &= ~mask;
  }
  if (code == 0 && (mode_ >= 0 || !in_place_) && fchmod(fd_, mode) != 0) code = errno;
  if (code == 0 && has_mtime_) {
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = mtime_;
    times[1].tv_nsec = 0;
    if (futimens(fd_, times) != 0) code = errno;
  }
  if (close(fd_) != 0 && code == 0) code = errno;
  fd_ = -1;
  if (code == 0 && !in_place_) {
    OwnChange change(temp_);
    if (WriteStepFails() || renameat(dir_, temp_at_.c_str(), dir_, target_at_.c_str()) != 0) {
      code = errno;
    } else {
      change.Done(NameOfNative(temp_), NameOfNative(target_));
    }
  }
  if (code != 0) {
    OwnChange change(temp_);
    if (unlinkat(dir_, temp_at_.c_str(), 0) == 0) change.Done(NameOfNative(temp_), "");
    temp_.clear();
    ReleaseFolder();
    return Fail(code, path_);
  }
  temp_.clear();
  if (durable_) {
    if (dir_ >= 0) {
      // The folder reached beneath the root, not whatever its path names now.
      int folder = openat(dir_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (folder >= 0) {
        fsync(folder);
        close(folder);
      }
    } else {
      SyncFolder(FolderOfNative(target_));
    }
  }
  ReleaseFolder();
  return true;
}

bool AtomicOutputFile::IsTemporaryFile(const std::string& path) const {
  struct stat mine {}, other {};
  std::string native;
  if (fd_ < 0 || fstat(fd_, &mine) != 0 || !ToNative(path, native) || stat(native.c_str(), &other) != 0) {
    return false;
  }
  return mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

void AtomicOutputFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temp_.empty()) {
    OwnChange change(temp_);
    if (unlinkat(dir_, temp_at_.c_str(), 0) == 0) change.Done(NameOfNative(temp_), "");
  }
  temp_.clear();
  ReleaseFolder();
}

void AtomicOutputFile::ReleaseFolder() {
  if (own_dir_ && dir_ >= 0) close(dir_);
  dir_ = AT_FDCWD;
  own_dir_ = false;
}

// ---- Files and folders ----

namespace {

// The facts of what `path` names, taken from the look its resolution took at it when the path
// exists as written. False when the path has no native form (`resolved` false, LastError says
// why) or names nothing.
bool InfoOfPath(const std::string& path, FileInfo& info, bool& resolved) {
  std::string native;
  struct stat lst {};
  bool have_lst = false, missing = false;
  resolved = ToNativeLooked(path, native, lst, have_lst, &missing);
  return resolved && !native.empty() && !missing && StatNativeLooked(native, lst, have_lst, info);
}

}  // namespace

bool PathExists(const std::string& path) {
  FileInfo info;
  bool resolved = false;
  return InfoOfPath(path, info, resolved);
}

bool IsDirectory(const std::string& path) {
  FileInfo info;
  bool resolved = false;
  return InfoOfPath(path, info, resolved) && info.is_directory;
}

bool GetFileInfo(const std::string& path, FileInfo& info) {
  bool resolved = false;
  if (InfoOfPath(path, info, resolved)) return true;
  return resolved ? Fail(ENOENT, path) : false;
}

namespace {

// stat() of a path, links followed; false, with the error noted, when it cannot be looked at.
bool StatFollowed(const std::string& path, struct stat& st) {
  std::string native;
  if (!ToNative(path, native)) return false;
  if (native.empty()) return Fail(ENOENT, path);
  if (stat(native.c_str(), &st) != 0) return Fail(errno, path);
  return true;
}

// Whether the resolved `path` is `folder` or lies below it (both as realpath gives them).
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  if (folder == "/") return true;
  return path == folder || path.compare(0, folder.size() + 1, folder + "/") == 0;
}

}  // namespace

bool GetFileStamp(const std::string& path, FileStamp& stamp) {
  stamp = FileStamp{};
  struct stat st {};
  if (!StatFollowed(path, st)) return false;
  stamp.device = static_cast<std::uint64_t>(st.st_dev);
  stamp.file = static_cast<std::uint64_t>(st.st_ino);
  stamp.size = static_cast<std::uint64_t>(st.st_size);
  stamp.modified_sec = static_cast<std::int64_t>(st.st_mtim.tv_sec);
  stamp.modified_nsec = static_cast<std::int64_t>(st.st_mtim.tv_nsec);
  stamp.changed_sec = static_cast<std::int64_t>(st.st_ctim.tv_sec);
  stamp.changed_nsec = static_cast<std::int64_t>(st.st_ctim.tv_nsec);
  return true;
}

bool IsLinkLoop(const std::string& path) {
  std::string native;
  struct stat lst {};
  if (!ToNative(path, native) || lstat(native.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return false;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(native.c_str(), nullptr), &std::free);
  std::unique_ptr<char, decltype(&std::free)> parent(realpath(FolderOfNative(native).c_str(), nullptr), &std::free);
  if (!target || !parent) return false;
  return IsAtOrBelow(parent.get(), target.get());
}

bool ResolvesInside(const std::string& path, const std::string& folder) {
  std::string native, native_folder;
  if (!ToNative(path, native) || !ToNative(folder, native_folder)) return false;
  std::unique_ptr<char, decltype(&std::free)> target(realpath(native.c_str(), nullptr), &std::free);
  if (!target) return FailNative(errno, native);
  std::unique_ptr<char, decltype(&std::free)> base(realpath(native_folder.c_str(), nullptr), &std::free);
  if (!base) return FailNative(errno, native_folder);
  return IsAtOrBelow(target.get(), base.get());
}

bool GetFileId(const std::string& path, FileId& id) {
  id = FileId{};
  struct stat st {};
  if (!StatFollowed(path, st)) return false;
  id.device = static_cast<std::uint64_t>(st.st_dev);
  id.inode = static_cast<std::uint64_t>(st.st_ino);
  return true;
}

bool IsSameFile(const std::string& a, const std::string& b) {
  FileId first, second;
  return GetFileId(a, first) && GetFileId(b, second) && first == second;
}

bool LiesInsideFolder(const std::string& path, const std::string& folder) {
  FileId wanted;
  if (!GetFileId(folder, wanted)) return false;
  std::string native;
  if (!ToNative(path, native)) return false;
  if (native.empty()) return Fail(ENOENT, path);
  // The nearest existing level: what is not there yet can hold no link.
  struct stat st {};
  while (stat(native.c_str(), &st) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) return Fail(errno, path);
    std::string up = FolderOfNative(native);
    if (up == native) return false;
    native = up;
  }
  std::unique_ptr<char, decltype(&std::free)> real(realpath(native.c_str(), nullptr), &std::free);
  if (!real) return FailNative(errno, native);
  // realpath leaves no link and no "..", so the text's ancestors are the place's ancestors.
  for (std::string level = real.get();;) {
    if (stat(level.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == wanted.device &&
        static_cast<std::uint64_t>(st.st_ino) == wanted.inode) {
      return true;
    }
    std::string up = FolderOfNative(level);
    if (up == level) return false;
    level = up;
  }
}

namespace {

// The path through which a change reaches what `fd` (from OpenFollowed) holds: the descriptor's
// own entry, so that no path is looked up again.
std::string HeldPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Closes a descriptor when the scope ends.
struct HeldFd {
  int fd;
  ~HeldFd() {
    if (fd >= 0) close(fd);
  }
};

}  // namespace

// Both change what the path names through a descriptor of it (beneath its root when it lies
// beneath one), so the thing changed is the thing looked at.
bool SetAttributes(const std::string& path, std::uint32_t attributes) {
  std::string native;
  if (!ToNative(path, native) || GuardRefuses(native, path)) return false;
  HeldFd held{OpenFollowed(native, path)};
  if (held.fd < 0) return false;
  struct stat st {};
  if (fstat(held.fd, &st) != 0) return Fail(errno, path);
  mode_t mode = st.st_mode & 07777;
  if (attributes & kAttrReadOnly) {
    mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
  } else {
    mode |= S_IWUSR;
  }
  if (mode != (st.st_mode & 07777) && chmod(HeldPath(held.fd).c_str(), mode) != 0) return Fail(errno, path);
  return true;
}

bool SetModifiedTime(const std::string& path, std::time_t modified) {
  std::string native;
  if (!ToNative(path, native) || GuardRefuses(native, path)) return false;
  HeldFd held{OpenFollowed(native, path)};
  if (held.fd < 0) return false;
  struct timespec times[2];
  times[0].tv_sec = 0;
  times[0].tv_nsec = UTIME_OMIT;
  times[1].tv_sec = modified;
  times[1].tv_nsec = 0;
  if (utimensat(AT_FDCWD, HeldPath(held.fd).c_str(), times, 0) != 0) return Fail(errno, path);
  return true;
}

namespace {

// What a listed folder's native path is followed by to name one of its entries.
std::string EntryPrefix(const std::string& native_folder) {
  return native_folder.empty() || native_folder.back() != '/' ? native_folder + '/' : native_folder;
}

// Listed entries in name order without regard to case; names equal but for case in byte order.
void SortByFoldedName(std::vector<DirEntry>& entries) {
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    std::string fa = FoldName(a.name), fb = FoldName(b.name);
    return fa != fb ? fa < fb : a.name < b.name;
  });
}

// ListFolder; with `look_at_files` false, an entry the listing tells to be no link (and of which
// kind) is not looked at one by one (ListFolderKinds).
bool ListEntries(const std::string& pattern, std::vector<DirEntry>& entries, int* left_out, bool look_at_files) {
  entries.clear();
  if (left_out) *left_out = 0;
  std::string folder, name_pattern;
  SplitPattern(pattern, folder, name_pattern);
  if (name_pattern.empty()) return Fail(kErrorBadPattern, pattern);
  std::string native_folder;
  if (!ToNative(folder.empty() ? "." : folder, native_folder)) return false;
  ListingIndex index(native_folder);
  DIR* dir = opendir(native_folder.c_str());
  if (dir == nullptr) return Fail(errno, folder);
  const std::string prefix = EntryPrefix(native_folder);
  // In a folder that can be read but not searched no entry can be looked at, and every one is
  // left out: each is looked at then.
  const bool told_by_listing = !look_at_files && access(native_folder.c_str(), X_OK) == 0;
  Error left_out_error;
  int left = 0;
  while (dirent* e = readdir(dir)) {
    std::string_view native_name = e->d_name;
    if (native_name == "." || native_name == "..") continue;
    std::string name;
    const bool has_cp932 = text::Utf8ToCp932(native_name, name);
    index.Add(native_name, has_cp932 ? name : std::string());
    // A "\" in a name on disk would read as a folder separator in the program's paths (a name
    // "a\..\..\x" would lead elsewhere, a name "\" to its own folder): such a name is left out
    // as one without a CP932 form is. In UTF-8 the byte 0x5C is always the character itself.
    if (native_name.find('\\') != std::string_view::npos || !has_cp932) {
      ++left;
      FailNative(kErrorNoCp932Form, prefix + e->d_name);
      left_out_error = last_error;
      continue;
    }
    if (!MatchesWildcard(name_pattern, name)) continue;
    DirEntry entry;
    entry.name = std::move(name);
    const std::string native = prefix + e->d_name;
    if (told_by_listing && native.size() < PATH_MAX && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) {
      entry.info.is_directory = e->d_type == DT_DIR;
      entry.info.type = entry.info.is_directory ? FileType::kFolder
                        : e->d_type == DT_REG   ? FileType::kFile
                                                : FileType::kSpecial;
      entries.push_back(std::move(entry));
      continue;
    }
    if (!StatNative(native, entry.info)) {
      // Gone meanwhile, or out of the system's reach: a name whose path is longer than the system
      // takes can't be named by the program either, and is left out as one without a CP932 form.
      if (errno != ENOENT) {
        ++left;
        FailNative(errno, prefix + e->d_name);
        left_out_error = last_error;
      }
      continue;
    }
    entries.push_back(std::move(entry));
  }
  closedir(dir);
  index.Keep();
  SortByFoldedName(entries);
  if (left_out) *left_out = left;
  if (left > 0) last_error = left_out_error;
  return true;
}

}  // namespace

bool ListFolder(const std::string& pattern, std::vector<DirEntry>& entries, int* left_out) {
  return ListEntries(pattern, entries, left_out, true);
}

bool ListFolderKinds(const std::string& pattern, std::vector<DirEntry>& entries, int* left_out) {
  return ListEntries(pattern, entries, left_out, false);
}

bool CountFolderFiles(const std::string& folder, int& files, std::vector<DirEntry>& folders) {
  files = 0;
  folders.clear();
  std::string native_folder;
  if (!ToNative(folder.empty() ? "." : folder, native_folder)) return false;
  ListingIndex index(native_folder);
  DIR* dir = opendir(native_folder.c_str());
  if (dir == nullptr) return Fail(errno, folder);
  const std::string prefix = EntryPrefix(native_folder);
  // In a folder that can be read but not searched no entry can be looked at, and ListFolder
  // leaves every one out: each is looked at here too so the count stays the same.
  const bool searchable = access(native_folder.c_str(), X_OK) == 0;
  while (dirent* e = readdir(dir)) {
    std::string_view native_name = e->d_name;
    if (native_name == "." || native_name == "..") continue;
    std::string name;
    const bool has_cp932 = text::Utf8ToCp932(native_name, name);
    index.Add(native_name, has_cp932 ? name : std::string());
    // Left out as ListFolder leaves them out: no CP932 form, a "\" in the name, a path too long.
    if (native_name.find('\\') != std::string_view::npos || !has_cp932) continue;
    const std::string native = prefix + e->d_name;
    if (native.size() >= PATH_MAX) continue;
    if (searchable && e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN) {
      ++files;
      continue;
    }
    DirEntry entry;
    entry.name = std::move(name);
    if (!StatNative(native, entry.info)) continue;  // gone meanwhile
    if (!entry.info.is_directory) {
      ++files;
      continue;
    }
    folders.push_back(std::move(entry));
  }
  closedir(dir);
  index.Keep();
  SortByFoldedName(folders);
  return true;
}

bool CreateFolder(const std::string& path) {
  std::string native;
  if (!ToNative(path, native) || GuardRefuses(native, path)) return false;
  WritePlace place;
  if (!PlaceOf(native, path, place)) return false;
  OwnChange change(native);
  if (mkdirat(place.dir, place.name.c_str(), 0777) == 0) {
    change.Done("", NameOfNative(native));
    return true;
  }
  int code = errno;
  struct stat st {};
  if (code == EEXIST && fstatat(place.dir, place.name.c_str(), &st, 0) == 0 && S_ISDIR(st.st_mode)) return true;
  return Fail(code, path);
}

bool CreateNewFolder(const std::string& path) {
  std::string native;
  if (!ToNative(path, native)) return false;
  OwnChange change(native);
  if (mkdir(native.c_str(), 0777) != 0) return Fail(errno, path);
  change.Done("", NameOfNative(native));
  return true;
}

bool RemoveFolder(const std::string& path) {
  std::string native;
  if (!ToNative(path, native) || GuardRefuses(native, path)) return false;
  WritePlace place;
  if (!PlaceOf(native, path, place)) return false;
  OwnChange change(native);
  if (unlinkat(place.dir, place.name.c_str(), AT_REMOVEDIR) != 0) return Fail(errno, path);
  change.Done(NameOfNative(native), "");
  Distrust();
  return true;
}

bool RemoveFile(const std::string& path) {
  std::string native;
  struct stat lst {};
  bool looked = false;
  if (!ToNativeLooked(path, native, lst, looked) || GuardRefuses(native, path)) return false;
  WritePlace place;
  if (!PlaceOf(native, path, place)) return false;
  if (!looked && fstatat(place.dir, place.name.c_str(), &lst, AT_SYMLINK_NOFOLLOW) != 0) return Fail(errno, path);
  if (S_ISDIR(lst.st_mode)) return Fail(EISDIR, path);
  if (!S_ISLNK(lst.st_mode) && !(lst.st_mode & S_IWUSR)) return Fail(kErrorReadOnly, path);
  OwnChange change(native);
  if (unlinkat(place.dir, place.name.c_str(), 0) != 0) return Fail(errno, path);
  change.Done(NameOfNative(native), "");
  return true;
}

bool MovePath(const std::string& from, const std::string& to, bool replace) {
  std::string native_from, native_to;
  if (!ToNative(from, native_from) || !ToNative(to, native_to)) return false;
  if (GuardRefuses(native_from, from) || GuardRefuses(native_to, to)) return false;
  WritePlace from_place, to_place;
  if (!PlaceOf(native_from, from, from_place) || !PlaceOf(native_to, to, to_place)) return false;
  const int fd_from = from_place.dir, fd_to = to_place.dir;
  const char* at_from = from_place.name.c_str();
  const char* at_to = to_place.name.c_str();
  struct stat st {};
  if (fstatat(fd_from, at_from, &st, AT_SYMLINK_NOFOLLOW) != 0) return Fail(errno, from);
  if (S_ISDIR(st.st_mode)) Distrust();
  OwnChange from_change(native_from), to_change(native_to);
  // Brings the indexes of both folders up to date once the source bears the name `moved_to`.
  auto moved = [&](const std::string& moved_to) {
    if (from_change.key() == to_change.key()) {
      from_change.Done(NameOfNative(native_from), NameOfNative(moved_to));
    } else {
      from_change.Done(NameOfNative(native_from), "");
      to_change.Done("", NameOfNative(moved_to));
    }
    return true;
  };
  // A new spelling of the same name: the target resolved to the source itself, so rename to the
  // name as given.
  struct stat to_st {};
  const bool to_exists = fstatat(fd_to, at_to, &to_st, AT_SYMLINK_NOFOLLOW) == 0;
  if (to_exists && to_st.st_dev == st.st_dev && to_st.st_ino == st.st_ino) {
    std::string folder, name, native_folder, native_name;
    SplitPattern(to, folder, name);
    if (!ToNative(folder.empty() ? "." : folder, native_folder)) return false;
    if (!text::Cp932ToUtf8(name, native_name)) return Fail(kErrorNoNativeForm, to);
    std::string given = (folder.empty() ? "" : native_folder + "/") + native_name;
    WritePlace given_place;
    if (!PlaceOf(given, to, given_place)) return false;
    if (renameat(fd_from, at_from, given_place.dir, given_place.name.c_str()) != 0) return Fail(errno, to);
    return moved(given);
  }
  if (replace) {
    if (to_exists && !S_ISREG(to_st.st_mode) && !S_ISLNK(to_st.st_mode) && !S_ISDIR(to_st.st_mode)) {
      return Fail(kErrorNotAFile, to);
    }
    if (renameat(fd_from, at_from, fd_to, at_to) != 0) return Fail(errno, to);
    return moved(native_to);
  }
  // A hard link and an unlink would not work for folders; rename without replacing does both.
  if (renameat2(fd_from, at_from, fd_to, at_to, RENAME_NOREPLACE) == 0) return moved(native_to);
  int code = errno;
  if (code != EINVAL && code != ENOSYS) return Fail(code, to);
  // The file system cannot rename without replacing: check first (a race here is acceptable).
  if (fstatat(fd_to, at_to, &st, AT_SYMLINK_NOFOLLOW) == 0 && native_from != native_to) return Fail(EEXIST, to);
  if (renameat(fd_from, at_from, fd_to, at_to) != 0) return Fail(errno, to);
  return moved(native_to);
}

bool CopyFileAtomically(const std::string& source, const std::string& target) {
  return CopyFileAtomically(source, target, 0);
}

bool CopyFileAtomically(const std::string& source, const std::string& target, unsigned open_options) {
  InputFile in;
  if (!in.Open(source)) return false;
  return CopyFileAtomically(in, target, open_options);
}

bool CopyFileAtomically(InputFile& in, const std::string& target, unsigned open_options) {
  // The rights and time are those of the file open, not of whatever bears its name by now.
  std::uint32_t mode = 0;
  std::time_t modified = 0;
  if (!in.is_open()) return Fail(EBADF, target);
  if (!in.ModeAndTime(mode, modified)) return Fail(errno, target);
  if (!in.Seek(0)) return false;
  AtomicOutputFile out;
  if (!out.Open(target, AtomicOutputFile::kReplaceReadOnly | open_options)) return false;
  out.SetMode(mode);
  out.SetDurable(false);
  out.SetModifiedTime(modified);
  std::unique_ptr<char[]> buffer(new char[1 << 16]);
  for (;;) {
    long long n = in.Read(buffer.get(), 1 << 16);
    if (n < 0) return false;
    if (n == 0) break;
    if (!out.Write(buffer.get(), static_cast<size_t>(n))) return false;
  }
  return out.Commit();
}

// ---- Files put in place together ----

namespace {

// Brings the name indexes up to date after `from` was renamed to `to` (`swapped`: both names still
// exist, holding each other's file).
void NoteRename(OwnChange& from_change, OwnChange& to_change, const std::string& from, const std::string& to,
                bool swapped) {
  if (swapped) {
    from_change.Done("", "");
    if (to_change.key() != from_change.key()) to_change.Done("", "");
  } else if (from_change.key() == to_change.key()) {
    from_change.Done(NameOfNative(from), NameOfNative(to));
  } else {
    from_change.Done(NameOfNative(from), "");
    to_change.Done("", NameOfNative(to));
  }
}

// How one file of a batch went in: under a free name, swapped with the old file, or after the old
// file stepped aside.
enum class Placed { kNot, kRenamed, kSwapped, kReplaced };

// Threads that remove the replaced files of a batch at once.
constexpr std::size_t kOldFileRemovers = 8;

// Syncs the file system `fd` lies on, sharing the wait with the other threads that sync it at the
// same time: a sync that begins after this call began covers what was written before it, so of
// many threads that ask together one syncs for all that are waiting and the others wait for it
// (a sync costs a flush of the disk's cache, about as long for many files as for one). 0, or the
// error of the sync that covered the call.
int SyncFileSystemShared(int fd) {
  struct stat st {};
  if (fstat(fd, &st) != 0) return errno;
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::uint64_t asked = 0;   // calls so far, numbered from 1
    std::uint64_t synced = 0;  // every call up to this one is covered by a sync that ended
    std::uint64_t failed = 0;  // every call up to this one is covered by a sync that failed
    int error = 0;             // the error of that sync
    bool running = false;
  };
  static std::mutex devices_mutex;
  static auto* devices = new std::unordered_map<dev_t, Shared>();
  Shared* shared;
  {
    std::lock_guard<std::mutex> lock(devices_mutex);
    shared = &(*devices)[st.st_dev];
  }
  std::unique_lock<std::mutex> lock(shared->mutex);
  const std::uint64_t call = ++shared->asked;
  while (shared->synced < call) {
    if (shared->running) {
      shared->done.wait(lock);
      continue;
    }
    shared->running = true;
    const std::uint64_t covered = shared->asked;
    lock.unlock();
    const int code = syncfs(fd) == 0 ? 0 : errno;
    lock.lock();
    shared->running = false;
    shared->synced = covered;
    if (code != 0) {
      shared->failed = covered;
      shared->error = code;
    }
    shared->done.notify_all();
  }
  return shared->failed >= call ? shared->error : 0;
}

// The places of a batch's files (see PlaceOf): each folder beneath a root is reached once and held
// while the batch lasts, however many files it holds.
class PlaceBatch {
 public:
  PlaceBatch() = default;
  PlaceBatch(const PlaceBatch&) = delete;
  PlaceBatch& operator=(const PlaceBatch&) = delete;
  ~PlaceBatch() {
    for (const auto& held : folders_) {
      if (held.second >= 0) close(held.second);
    }
  }
  bool Place(const std::string& native, const std::string& path, int& dir, std::string& name) {
    dir = AT_FDCWD;
    name = native;
    if (open_root_count.load(std::memory_order_acquire) == 0) return true;
    const std::string folder = FolderOfNative(native);
    auto it = folders_.find(folder);
    if (it != folders_.end()) {
      dir = it->second;
      if (dir >= 0) name = NameOfNative(native);
      return true;
    }
    WritePlace place;
    if (!PlaceOf(native, path, place)) return false;
    if (place.dir == AT_FDCWD) return true;
    name = place.name;
    dir = place.Release();
    folders_.emplace(folder, dir);
    return true;
  }

 private:
  std::unordered_map<std::string, int> folders_;  // native folder -> held descriptor or AT_FDCWD
};

// Removes a file or link by its native path, beneath its root when it lies beneath one.
bool UnlinkNative(const std::string& native) {
  WritePlace place;
  return PlaceOf(native, std::string(), place) && unlinkat(place.dir, place.name.c_str(), 0) == 0;
}
bool RemoveFolderNativeBeneath(const std::string& native) {
  WritePlace place;
  return PlaceOf(native, std::string(), place) && unlinkat(place.dir, place.name.c_str(), AT_REMOVEDIR) == 0;
}

// A name no other replaced file of this process bears, and most likely none of another.
std::string NextReplacedName() {
  static std::atomic<unsigned long long> counter{0};
  return std::to_string(::getpid()) + "-" + std::to_string(++counter);
}

}  // namespace

bool MoveFilesDurably(const std::vector<FileMove>& moves, std::size_t* failed_index, const ReplacedFiles* replaced) {
  auto failed_at = [&](std::size_t i, int code, const std::string& path) {
    if (failed_index != nullptr) *failed_index = i;
    return Fail(code, path);
  };
  struct Native {
    std::string from, to;
    // The folders the names lie in (held by `places`) and the names the calls take there.
    int from_dir = AT_FDCWD, to_dir = AT_FDCWD;
    std::string from_at, to_at;
    bool target_exists = false;
    Placed placed = Placed::kNot;
    std::string old_at;  // where the replaced file is once the new one is in
    int old_dir = AT_FDCWD;
    std::string old_name;  // the name of old_at in old_dir
  };
  PlaceBatch places;
  // Removing a file whose blocks are on the disk waits for the disk on some file systems (one
  // mounted with online discard waits for each file's discard); several at once overlap.
  auto RemoveOldFiles = [](const auto& list) {
    struct Old {
      std::string native;
      int dir;
      std::string name;
    };
    std::vector<Old> old;
    for (const auto& f : list) {
      if (!f.old_at.empty()) old.push_back(Old{f.old_at, f.old_dir, f.old_name});
    }
    auto remove_from = [&old](std::size_t first, std::size_t step) {
      for (std::size_t i = first; i < old.size(); i += step) {
        OwnChange change(old[i].native);
        if (unlinkat(old[i].dir, old[i].name.c_str(), 0) == 0) change.Done(NameOfNative(old[i].native), "");
      }
    };
    const std::size_t threads = std::min<std::size_t>(kOldFileRemovers, old.size() / 2);
    std::vector<std::thread> removers;
    for (std::size_t t = 1; t < threads; ++t) removers.emplace_back(remove_from, t, threads);
    remove_from(0, std::max<std::size_t>(threads, 1));
    for (std::thread& t : removers) t.join();
  };
  // Syncs the file system of each path `pick` gives, once each (a write step each). False at the
  // first that fails, reported through `fail` with the index of the path and the error.
  // What a sync opens: `at` in the folder `dir` (a whole path with AT_FDCWD), and the folder it
  // stands for.
  struct SyncPlace {
    int dir;
    std::string at;
    std::string folder;
  };
  // Syncs the file system of each place `pick` gives, once each (a write step each). False at the
  // first that fails, reported through `fail` with the index of the place and the error.
  auto SyncFileSystems = [](const auto& list, auto pick, auto fail) {
    std::vector<dev_t> synced;
    // Files of one folder lie on one file system: each folder (or the folder of each file) is
    // looked at once.
    std::vector<std::string> folders_seen;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const SyncPlace place = pick(list[i]);
      if (!synced.empty() &&
          std::find(folders_seen.begin(), folders_seen.end(), place.folder) != folders_seen.end()) {
        continue;
      }
      struct stat st {};
      if (fstatat(place.dir, place.at.c_str(), &st, 0) == 0 &&
          std::find(synced.begin(), synced.end(), st.st_dev) != synced.end()) {
        folders_seen.push_back(place.folder);
        continue;
      }
      int fd = openat(place.dir, place.at.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
      int code = fd < 0 ? errno : 0;
      if (code == 0 && WriteStepFails()) code = errno;
      if (code == 0) code = SyncFileSystemShared(fd);
      if (fd >= 0) close(fd);
      if (code != 0) {
        fail(i, code);
        return false;
      }
      synced.push_back(st.st_dev);
      folders_seen.push_back(place.folder);
    }
    return true;
  };
  std::vector<Native> files(moves.size());
  // Everything is checked before anything moves.
  for (std::size_t i = 0; i < moves.size(); ++i) {
    Native& f = files[i];
    struct stat st {}, target {};
    bool from_looked = false, to_looked = false;
    if (!ToNativeLooked(moves[i].from, f.from, st, from_looked) ||
        !ToNativeLooked(moves[i].to, f.to, target, to_looked)) {
      if (failed_index != nullptr) *failed_index = i;
      return false;
    }
    if (GuardRefuses(f.from, moves[i].from) || GuardRefuses(f.to, moves[i].to)) {
      if (failed_index != nullptr) *failed_index = i;
      return false;
    }
    if (!places.Place(f.from, moves[i].from, f.from_dir, f.from_at) || !places.Place(f.to, moves[i].to, f.to_dir, f.to_at)) {
      if (failed_index != nullptr) *failed_index = i;
      return false;
    }
    if (!from_looked && fstatat(f.from_dir, f.from_at.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      return failed_at(i, errno, moves[i].from);
    }
    if (!S_ISREG(st.st_mode)) return failed_at(i, kErrorNotAFile, moves[i].from);
    // Looked at even where a lookup batch's listing saw nothing: the rename would replace what
    // appeared since.
    f.target_exists = to_looked || fstatat(f.to_dir, f.to_at.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0;
    if (f.target_exists && S_ISDIR(target.st_mode)) return failed_at(i, EISDIR, moves[i].to);
    if (f.target_exists && !S_ISREG(target.st_mode) && !S_ISLNK(target.st_mode)) return failed_at(i, kErrorNotAFile, moves[i].to);
    if (f.target_exists && target.st_dev == st.st_dev && target.st_ino == st.st_ino) return failed_at(i, EEXIST, moves[i].to);
  }

  // The data, all at once: one sync of each file system involved costs about what one file's
  // fsync costs (a commit of its journal), where a sync per file would cost one commit each.
  auto data_failed = [&](std::size_t i, int code) { failed_at(i, code, moves[i].from); };
  const auto data_place = [](const Native& f) { return SyncPlace{f.from_dir, f.from_at, FolderOfNative(f.from)}; };
  if (!SyncFileSystems(files, data_place, data_failed)) return false;

  // The names, in order. A target that exists is swapped with its new file in one step, so that
  // a later failure can swap it back; the old file is removed only once all are in.
  int code = 0;
  std::size_t done = 0;
  for (; done < files.size(); ++done) {
    Native& f = files[done];
    OwnChange from_change(f.from), to_change(f.to);
    if (WriteStepFails()) {
      code = errno;
      break;
    }
    int flags = f.target_exists ? RENAME_EXCHANGE : RENAME_NOREPLACE;
    if (renameat2(f.from_dir, f.from_at.c_str(), f.to_dir, f.to_at.c_str(), flags) == 0) {
      f.placed = f.target_exists ? Placed::kSwapped : Placed::kRenamed;
      if (f.target_exists) {
        f.old_at = f.from;
        f.old_dir = f.from_dir;
        f.old_name = f.from_at;
      }
      NoteRename(from_change, to_change, f.from, f.to, f.target_exists);
      continue;
    }
    if (errno != EINVAL && errno != ENOSYS) {
      code = errno;
      break;
    }
    // This file system cannot swap two names (or refuse to replace one).
    if (!f.target_exists) {
      if (renameat(f.from_dir, f.from_at.c_str(), f.to_dir, f.to_at.c_str()) != 0) {
        code = errno;
        break;
      }
      f.placed = Placed::kRenamed;
      NoteRename(from_change, to_change, f.from, f.to, false);
      continue;
    }
    // The old file steps aside under a name of its own first, so that it can come back.
    const bool held = f.to_dir != AT_FDCWD;
    std::string aside_at;
    int fd = MakeUniqueFile(f.to_dir, held ? std::string(".vtsave-") : FolderOfNative(f.to) + "/.vtsave-", aside_at, 0600);
    if (fd < 0) {
      code = errno;
      break;
    }
    close(fd);
    const std::string aside = held ? FolderOfNative(f.to) + "/" + aside_at : aside_at;
    if (renameat(f.to_dir, f.to_at.c_str(), f.to_dir, aside_at.c_str()) != 0) {
      code = errno;
      unlinkat(f.to_dir, aside_at.c_str(), 0);
      break;
    }
    if (renameat(f.from_dir, f.from_at.c_str(), f.to_dir, f.to_at.c_str()) != 0) {
      code = errno;
      renameat(f.to_dir, aside_at.c_str(), f.to_dir, f.to_at.c_str());
      break;
    }
    f.placed = Placed::kReplaced;
    f.old_at = aside;
    f.old_dir = f.to_dir;
    f.old_name = aside_at;
    if (from_change.key() == to_change.key()) {
      from_change.Done(NameOfNative(f.from), NameOfNative(aside));
    } else {
      from_change.Done(NameOfNative(f.from), "");
      to_change.Done("", NameOfNative(aside));
    }
  }
  // The names, all at once as the data; the new files are reported in only once they are.
  std::size_t unsynced = files.size();
  if (code == 0) {
    auto names_failed = [&](std::size_t i, int error) {
      code = error;
      unsynced = i;
    };
    // A folder held beneath a root is synced as the folder it holds, whichever way its path leads.
    const auto names_place = [](const Native& f) {
      return f.to_dir != AT_FDCWD ? SyncPlace{f.to_dir, ".", FolderOfNative(f.to)}
                                  : SyncPlace{AT_FDCWD, FolderOfNative(f.to), FolderOfNative(f.to)};
    };
    SyncFileSystems(files, names_place, names_failed);
  }
  if (code != 0) {
    // Back as it was, latest first.
    for (std::size_t i = done; i-- > 0;) {
      Native& f = files[i];
      OwnChange from_change(f.from), to_change(f.to);
      if (f.placed == Placed::kSwapped &&
          renameat2(f.from_dir, f.from_at.c_str(), f.to_dir, f.to_at.c_str(), RENAME_EXCHANGE) == 0) {
        NoteRename(from_change, to_change, f.from, f.to, true);
      } else if (f.placed == Placed::kRenamed &&
                 renameat(f.to_dir, f.to_at.c_str(), f.from_dir, f.from_at.c_str()) == 0) {
        NoteRename(to_change, from_change, f.to, f.from, false);
      } else if (f.placed == Placed::kReplaced &&
                 renameat(f.to_dir, f.to_at.c_str(), f.from_dir, f.from_at.c_str()) == 0 &&
                 renameat(f.old_dir, f.old_name.c_str(), f.to_dir, f.to_at.c_str()) == 0) {
        if (from_change.key() == to_change.key()) {
          from_change.Done(NameOfNative(f.old_at), NameOfNative(f.from));
        } else {
          to_change.Done(NameOfNative(f.old_at), "");
          from_change.Done("", NameOfNative(f.from));
        }
      }
    }
    const std::size_t failed = done < files.size() ? done : unsynced;
    return failed_at(failed, code, moves[failed].to);
  }
  if (replaced == nullptr || replaced->remover == nullptr) {
    RemoveOldFiles(files);
    return true;
  }
  // The batch is on the disk: what it replaced is no longer needed by anyone, and goes into the
  // folder of replaced files first, so that a program that dies before the remover is done leaves
  // its leftovers in one place known to hold nothing else.
  std::string trash;
  bool have_trash = false;
  int trash_dir = AT_FDCWD;  // the folder of replaced files itself, held when beneath a root
  const bool any_replaced =
      std::any_of(files.begin(), files.end(), [](const Native& f) { return !f.old_at.empty(); });
  WritePlace trash_place;
  if (any_replaced && ToNative(replaced->folder, trash) && PlaceOf(trash, replaced->folder, trash_place)) {
    OwnChange change(trash);
    if (mkdirat(trash_place.dir, trash_place.name.c_str(), 0700) == 0) {
      change.Done("", NameOfNative(trash));
      have_trash = true;
    } else {
      struct stat st {};
      have_trash = errno == EEXIST && fstatat(trash_place.dir, trash_place.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                   S_ISDIR(st.st_mode);
    }
    if (have_trash && trash_place.dir != AT_FDCWD) {
      trash_dir = openat(trash_place.dir, trash_place.name.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      have_trash = trash_dir >= 0;
    }
  }
  HeldFd held_trash{trash_dir >= 0 ? trash_dir : -1};
  // Handed over together: one wake-up of the remover's threads for the batch, not one per file.
  std::vector<std::string> to_remove;
  for (const Native& f : files) {
    if (f.old_at.empty()) continue;
    std::string at = f.old_at;
    for (int attempt = 0; have_trash && attempt < 4; ++attempt) {
      const std::string name = NextReplacedName();
      const std::string target = trash + "/" + name;
      OwnChange from_change(at), to_change(target);
      const std::string target_at = trash_dir >= 0 ? name : target;
      if (renameat2(f.old_dir, f.old_name.c_str(), trash_dir, target_at.c_str(), RENAME_NOREPLACE) == 0) {
        from_change.Done(NameOfNative(at), "");
        to_change.Done("", name);
        at = target;
        break;
      }
      if (errno != EEXIST) break;  // another file system, say: it is removed where it stands
    }
    to_remove.push_back(std::move(at));
  }
  replaced->remover->RemoveNatives(std::move(to_remove));
  if (have_trash) replaced->remover->RemoveFolderNative(trash);
  return true;
}

// ---- Files removed while their owner goes on ----

namespace {
// Enough removals at once to keep a disk's discards overlapped.
constexpr std::size_t kRemoverThreads = 16;
}  // namespace

struct FileRemover::State {
  std::mutex mutex;
  std::condition_variable work;  // a file to remove, or the end
  std::condition_variable idle;  // the queue was emptied and no removal is under way
  // A native path, and the lookup batch of the thread that handed it over (null: none): the
  // removal is part of that thread's work, and trusts what its batch found (the root it lies in
  // standing at its path).
  struct Item {
    std::string native;
    std::shared_ptr<NameLookupBatch::Shared> batch;
  };
  std::deque<Item> queue;
  std::vector<std::string> folders;  // native paths, removed in Wait
  std::size_t busy = 0;
  bool stop = false;
  std::vector<std::thread> threads;
};

FileRemover::~FileRemover() {
  Wait();
  if (state_.load() == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(state_.load()->mutex);
    state_.load()->stop = true;
  }
  state_.load()->work.notify_all();
  for (std::thread& t : state_.load()->threads) t.join();
  delete state_.load();
}

void FileRemover::RemoveFile(const std::string& path) {
  std::string native;
  if (ToNative(path, native)) RemoveNative(std::move(native));
}

void FileRemover::RemoveFolderAfterwards(const std::string& folder) {
  std::string native;
  if (ToNative(folder, native)) RemoveFolderNative(native);
}

void FileRemover::RemoveNative(std::string native) {
  std::vector<std::string> one;
  one.push_back(std::move(native));
  RemoveNatives(std::move(one));
}

void FileRemover::RemoveNatives(std::vector<std::string> natives) {
  if (natives.empty()) return;
  if (state_.load() == nullptr) {
    // Files may be handed over from several threads: the first one starts the threads.
    static std::mutex start_mutex;
    std::lock_guard<std::mutex> start(start_mutex);
    if (state_.load() == nullptr) {
      State* state = new State;
      state_.store(state);
      for (std::size_t i = 0; i < kRemoverThreads; ++i) state->threads.emplace_back([this] { Work(); });
    }
  }
  {
    const std::shared_ptr<NameLookupBatch::Shared> batch = NameLookupBatch::OfThisThread();
    std::lock_guard<std::mutex> lock(state_.load()->mutex);
    for (std::string& native : natives) state_.load()->queue.push_back({std::move(native), batch});
  }
  if (natives.size() == 1) {
    state_.load()->work.notify_one();
  } else {
    state_.load()->work.notify_all();
  }
}

void FileRemover::RemoveFolderNative(const std::string& native) {
  if (state_.load() == nullptr) {
    // No file to wait for: the folder goes now, when it is empty.
    OwnChange change(native);
    if (RemoveFolderNativeBeneath(native)) change.Done(NameOfNative(native), "");
    Distrust();
    return;
  }
  std::lock_guard<std::mutex> lock(state_.load()->mutex);
  if (std::find(state_.load()->folders.begin(), state_.load()->folders.end(), native) == state_.load()->folders.end()) {
    state_.load()->folders.push_back(native);
  }
}

void FileRemover::Work() {
  std::unique_lock<std::mutex> lock(state_.load()->mutex);
  for (;;) {
    state_.load()->work.wait(lock, [this] { return state_.load()->stop || !state_.load()->queue.empty(); });
    if (state_.load()->queue.empty()) return;  // stopped
    State::Item item = std::move(state_.load()->queue.front());
    state_.load()->queue.pop_front();
    ++state_.load()->busy;
    lock.unlock();
    {
      NameLookupBatch lookups(std::move(item.batch));
      OwnChange change(item.native);
      if (UnlinkNative(item.native)) change.Done(NameOfNative(item.native), "");
    }
    lock.lock();
    if (--state_.load()->busy == 0 && state_.load()->queue.empty()) state_.load()->idle.notify_all();
  }
}

void FileRemover::Wait() {
  if (state_.load() == nullptr) return;
  std::vector<std::string> folders;
  {
    std::unique_lock<std::mutex> lock(state_.load()->mutex);
    state_.load()->idle.wait(lock, [this] { return state_.load()->queue.empty() && state_.load()->busy == 0; });
    folders.swap(state_.load()->folders);
  }
  for (const std::string& folder : folders) {
    OwnChange change(folder);
    if (RemoveFolderNativeBeneath(folder)) change.Done(NameOfNative(folder), "");
  }
  if (!folders.empty()) Distrust();
}

// ---- Special places ----

bool GetTempFolder(std::string& path) {
  path.clear();
  const char* v = std::getenv("TMPDIR");
  std::string native = (v != nullptr && v[0] == '/') ? std::string(v) : std::string("/tmp");
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  return FromNative(native, path);
}

bool CreateTempFile(const std::string& prefix, std::string& path) {
  path.clear();
  std::string folder;
  if (!GetTempFolder(folder)) return false;
  std::string native_folder, native_prefix;
  if (!ToNative(folder, native_folder) || !text::Cp932ToUtf8(prefix, native_prefix)) {
    return Fail(kErrorNoNativeForm, prefix);
  }
  if (GuardRefuses(native_folder + "/" + native_prefix + "XXXXXX", folder)) return false;
  WritePlace place;
  if (!PlaceOf(native_folder + "/" + native_prefix, folder, place)) return false;
  std::string made;
  int fd = MakeUniqueFile(place.dir, place.name, made, 0600);
  if (fd < 0) return Fail(errno, folder);
  close(fd);
  const std::string name = NativeBeside(native_folder + "/" + native_prefix, place, made);
  if (!FromNative(name, path)) {
    unlinkat(place.dir, made.c_str(), 0);
    return false;
  }
  return true;
}

namespace testing {
void FailWriteStep(int n) {
  fault_countdown = n;
  steps_taken = 0;
}
int WriteStepsTaken() { return steps_taken; }
void FailReadsOf(const std::string& name) {
  std::lock_guard<std::mutex> lock(failing_reads_mutex);
  failing_reads_name = name;
}
void SetWriteGuard(WriteGuard guard) { write_guard = guard; }
WriteGuard GetWriteGuard() { return write_guard.load(); }
void ForceRootFallback(bool on) { root_fallback_forced = on; }
}  // namespace testing

}  // namespace platform::fs
