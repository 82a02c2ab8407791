// Feeds arbitrary request targets to the page server's mapper, over a played course that holds
// files, a sub-folder, a dot-file and symbolic links leading in and out of it, beside a course it
// jumps to, a folder that is no course, and a course it does not jump to. Every target is tried as
// sent, behind the served token and behind the played course. Whatever the target, a file is
// accepted only when it is a regular file whose real path lies inside a served course without a
// name starting with "."; every refusal is one of the statuses the server answers.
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
  platform::net::ServedSite site;
  bool ready = false;

  Fixture() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vtfuzz-target-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    root = pattern;
    const std::filesystem::path served = root / "course";
    WriteFile(served / "course.cap", "[succeed]\r\nITEMCOUNT=1\r\nC0000001=jump\r\n");
    WriteFile(served / "a.html", "a");
    WriteFile(served / "sub" / "b.js", "b");
    WriteFile(served / "\xE8\xA1\xA8.txt", "hyo");
    WriteFile(served / ".hidden", "hidden");
    WriteFile(root / "jump" / "course.cap", "[COMMON]\r\n");
    WriteFile(root / "jump" / "c.html", "c");
    WriteFile(root / "plain" / "secret.txt", "secret");
    WriteFile(root / "other" / "course.cap", "[COMMON]\r\n");
    WriteFile(root / "outside" / "secret.txt", "secret");
    std::error_code ec;
    std::filesystem::create_symlink(root / "outside" / "secret.txt", served / "out.txt", ec);
    std::filesystem::create_directory_symlink(root / "outside", served / "outdir", ec);
    std::filesystem::create_symlink("a.html", served / "in.html", ec);
    std::filesystem::create_symlink(".hidden", served / "shown.txt", ec);
    std::filesystem::create_directory_symlink("..", served / "sub" / "up", ec);
    std::filesystem::create_directory_symlink("../../jump", served / "sub" / "tojump", ec);
    std::string internal;
    if (!platform::fs::FromNative(served.string(), internal)) return;
    ready = platform::net::ResolveServedSite(
                internal,
                [](const std::string&) {
                  return std::vector<std::string>{"jump", "plain", ".hidden"};
                },
                kToken, site) &&
            site.courses.size() == 2;
  }
  ~Fixture() {
    std::error_code ec;
    if (!root.empty()) std::filesystem::remove_all(root, ec);
  }
};

bool HasDotName(const std::string& path, const std::string& below) {
  for (std::size_t i = below.size(); i < path.size(); ++i) {
    if (path[i] == '/' && i + 1 < path.size() && path[i + 1] == '.') return true;
  }
  return false;
}

void CheckMapping(const std::string& target, const platform::net::ServedSite& site) {
  const platform::net::TargetMapping m = platform::net::MapRequestTarget(target, site);
  if (m.status != 200) {
    Check(m.status == 400 || m.status == 404 || m.status == 414);
    Check(m.real_path.empty());
    return;
  }
  const platform::net::ServedCourse* course = nullptr;
  for (const platform::net::ServedCourse& served : site.courses) {
    if (platform::net::IsBelowRealFolder(m.real_path, served.real)) course = &served;
  }
  Check(course != nullptr);
  Check(!HasDotName(m.real_path, course->real));
  char* again = ::realpath(m.real_path.c_str(), nullptr);
  Check(again != nullptr && m.real_path == again);
  std::free(again);
  struct stat st {};
  Check(::lstat(m.real_path.c_str(), &st) == 0 && S_ISREG(st.st_mode));
  Check(target.size() <= platform::net::kMaxTargetBytes);
  Check(!platform::net::HasControlByte(target));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Fixture fixture;
  Check(fixture.ready);
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  CheckMapping(bytes, fixture.site);
  CheckMapping(std::string("/") + kToken + "/" + bytes, fixture.site);
  CheckMapping(std::string("/") + kToken + "/course/" + bytes, fixture.site);
  return 0;
}
