// Feeds arbitrary request targets to the page server's mapper, over a folder that holds files, a
// sub-folder and symbolic links leading in and out of it. Every target is tried as sent and behind
// the served token. Whatever the target, a file is accepted only when its real path lies inside
// the folder and it is a regular file; every refusal is one of the statuses the server answers.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "fuzz/fuzz_check.h"
#include "platform/fs/fs.h"
#include "platform/net/request_target.h"

namespace {

const char kToken[] = "00112233445566778899aabbccddeeff";

void WriteFile(const std::filesystem::path& path, const char* text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

struct Fixture {
  std::filesystem::path root;
  platform::net::ServedFolder folder;
  bool ready = false;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vtfuzz-target-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root = pattern;
    const std::filesystem::path served = root / "course";
    WriteFile(served / "a.html", "a");
    WriteFile(served / "sub" / "b.js", "b");
    WriteFile(served / "\xE8\xA1\xA8.txt", "hyo");
    WriteFile(root / "outside" / "secret.txt", "secret");
    std::error_code ec;
    std::filesystem::create_symlink(root / "outside" / "secret.txt", served / "out.txt", ec);
    std::filesystem::create_directory_symlink(root / "outside", served / "outdir", ec);
    std::filesystem::create_symlink("a.html", served / "in.html", ec);
    std::filesystem::create_directory_symlink("..", served / "sub" / "up", ec);
    std::string internal;
    if (!platform::fs::FromNative(served.string(), internal)) return;
    ready = platform::net::ResolveServedFolder(internal, kToken, folder);
  }
  ~Fixture() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

void CheckMapping(const std::string& target, const platform::net::ServedFolder& folder) {
  const platform::net::TargetMapping m = platform::net::MapRequestTarget(target, folder);
  if (m.status != 200) {
    Check(m.status == 400 || m.status == 403 || m.status == 404 || m.status == 414);
    Check(m.real_path.empty());
    return;
  }
  Check(platform::net::IsBelowRealFolder(m.real_path, folder.real));
  char* again = ::realpath(m.real_path.c_str(), nullptr);
  Check(again != nullptr && m.real_path == again);
  std::free(again);
  struct stat st {};
  Check(::lstat(m.real_path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
  Check(target.size() <= platform::net::kMaxTargetBytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  Check(fixture.ready);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckMapping(bytes, fixture.folder);
  CheckMapping(std::string("/") + kToken + "/" + bytes, fixture.folder);
  return 0;
}
