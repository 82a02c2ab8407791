#include "markup/pagefile.h"

#include <cstdint>
#include <string_view>

#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/memory/memory.h"

namespace {

constexpr std::string_view kImageToolbarMeta = "<META HTTP-EQUIV=\"imagetoolbar\" CONTENT=\"no\">";
constexpr std::string_view kScreenPageName = "\\text.html";

// True when the path names a screen page: its last component is "text.html" in any case, and the
// "\" in front of it is a character of its own, not the trail byte of a double-byte one.
bool IsScreenPage(const std::string& path) {
  if (path.size() < kScreenPageName.size()) return false;
  const std::size_t from = path.size() - kScreenPageName.size();
  std::size_t i = 0;
  while (i < from) i += CharSizeAt(path, i);
  return i == from && EqualsNoCaseMb(std::string_view(path).substr(from), kScreenPageName);
}

}  // namespace

PageFileStatus ReadPageFile(const std::string& path, std::string& bytes) {
  bytes.clear();
  platform::fs::InputFile in;
  if (!in.Open(path)) return PageFileStatus::kCannotOpen;
  // The length the open looked at: no second look at the file.
  const std::uint64_t size = in.SizeAtOpen();
  if (size == 0) return PageFileStatus::kEmptyFile;
  // One buffer of the final size: room for the image-toolbar tag too, so that a long page is never
  // moved to a second buffer, and large pages asked for before it is first written.
  bytes.reserve(static_cast<std::size_t>(size) + kImageToolbarMeta.size());
  platform::memory::AdviseLargeBuffer(bytes.data(), bytes.capacity());
  bytes.resize(static_cast<std::size_t>(size));
  const long long got = in.Read(bytes.data(), bytes.size());
  if (got <= 0) {
    bytes.clear();
    // A file emptied since its length was taken is as empty as one that always was.
    return got == 0 ? PageFileStatus::kEmptyFile : PageFileStatus::kCannotRead;
  }
  bytes.resize(static_cast<std::size_t>(got));

  if (!IsScreenPage(path)) return PageFileStatus::kOk;
  // The reader stops at the first NUL byte, so only the text before it counts.
  const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\0'));
  if (text.find(kImageToolbarMeta) != std::string_view::npos) return PageFileStatus::kOk;
  const std::size_t title = text.find("<TITLE>");
  if (title != std::string_view::npos) bytes.insert(title, kImageToolbarMeta);
  return PageFileStatus::kOk;
}
