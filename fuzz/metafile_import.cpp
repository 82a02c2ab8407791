// Building a screen group out of a folder of metafiles whose names come from the input: each line
// is a name in CP932 (written to disk in UTF-8; "/" makes a subfolder), optionally followed by a
// tab and the file's bytes; without them an ".emf" name gets a small valid EMF, a ".wmf" name a
// valid WMF, any other a few bytes. The import reads the names back from the disk. When every
// metafile is a valid one, it makes one screen per EMF of the folder itself (or per WMF when there
// is no EMF), titled by the letter and in order; when it fails, the flow stays as it was.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/appenv.h"
#include "core/strutil.h"
#include "flowfile/flowfilekind.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "flow/wmfimport.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/filekinds.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

namespace sfs = std::filesystem;

constexpr std::size_t kMaxFiles = 6;

void Put16(std::string& s, unsigned v) {
  s.push_back(static_cast<char>(v & 0xFF));
  s.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void Put32(std::string& s, std::uint32_t v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A 20 x 10 EMF: a header, one rectangle and the end record.
std::string SmallEmf() {
  std::string body;
  for (std::uint32_t v : {43u, 24u, 0u, 0u, 19u, 9u}) Put32(body, v);  // rectangle
  for (std::uint32_t v : {14u, 20u, 0u, 16u, 20u}) Put32(body, v);    // end of file
  std::string h;
  for (std::uint32_t v : {1u, 88u, 0u, 0u, 19u, 9u, 0u, 0u, 529u, 264u, 0x464D4520u, 0x10000u}) Put32(h, v);
  Put32(h, static_cast<std::uint32_t>(88 + body.size()));
  Put32(h, 3);  // records
  Put16(h, 1);
  Put16(h, 0);
  for (std::uint32_t v : {0u, 0u, 0u, 1024u, 768u, 271u, 203u}) Put32(h, v);
  return h + body;
}

// A placeable WMF of 20 x 10 units at 96 per inch: one rectangle.
std::string SmallWmf() {
  std::string body;
  for (unsigned v : {7u, 0u, 0x041Bu, 10u, 20u, 0u, 0u}) Put16(body, v);  // rectangle (words: size 7)
  for (unsigned v : {3u, 0u, 0u}) Put16(body, v);                          // end
  std::string header;
  for (unsigned v : {1u, 9u, 0x300u}) Put16(header, v);
  Put32(header, static_cast<std::uint32_t>((18 + body.size()) / 2));
  Put16(header, 0);
  Put32(header, 7);
  Put16(header, 0);
  std::string placeable;
  Put32(placeable, 0x9AC6CDD7);
  for (unsigned v : {0u, 0u, 0u, 20u, 10u, 96u}) Put16(placeable, v);
  Put32(placeable, 0);
  unsigned checksum = 0;
  for (std::size_t i = 0; i < 20; i += 2)
    checksum ^= static_cast<unsigned char>(placeable[i]) | (static_cast<unsigned char>(placeable[i + 1]) << 8);
  Put16(placeable, checksum);
  return placeable + header + body;
}

bool EndsWithNoCase(const std::string& name, const char* ending) {
  const std::string end(ending);
  return name.size() >= end.size() && EqualsNoCaseMb(name.substr(name.size() - end.size()), end);
}

struct Setup {
  fuzz::QuietUi ui;
  sfs::path course = fuzz::Sandbox::Get() / "course";
  sfs::path meta = fuzz::Sandbox::Get() / "meta";
  sfs::path control = fuzz::Sandbox::Get() / "frame.scn";
  std::string emf = SmallEmf(), wmf = SmallWmf();
  std::unique_ptr<ProgramHooks> hooks;
  Setup() {
    fuzz::UseSettings(fuzz::Sandbox::Get() / "settings", {});
    hooks = InstallProgramHooks(nullptr);
    fuzz::WriteBytes(control, "QCAI");
  }
};

// The screens of the flow's main line, as their titles, and the flow's bytes.
std::vector<std::string> ScreenTitles() {
  DFlwObjC flow;
  flow.SetId("f0000001");
  Check(flow.Load());
  FlowIdList members;
  flow.LineMan().GetMembers(flow.LineMan().GetLineIdAt(0), members);
  std::vector<std::string> titles;
  for (std::uint32_t item : members)
    if (flow.DataMan().GetItemKind(item) == 2) titles.push_back(flow.DataMan().GetItem(item)->GetTitle());
  return titles;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::FreshFolder(setup.course);
  fuzz::FreshFolder(setup.meta);
  fuzz::WriteBytes(setup.course / "course.cap", "[COMMON]\r\nVER=2.4\r\nSCREEN=200x120\r\n");
  AppEnvManC& env = GetAppEnv();
  Check(env.OpenCourseFolder(fuzz::Internal(setup.course / "course.cap")));
  Check(CreateFlowFile("f0000001"));
  const std::string flow_before = fuzz::ReadBytes(setup.course / "f0000001.flw");

  // The folder, as the input names it; `valid` stays true while every file has our content.
  bool valid = true;
  std::size_t files = 0;
  for (std::size_t start = 0; start < input.size() && files < kMaxFiles; ++files) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view line = input.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    const std::string name(line.substr(0, std::min<std::size_t>(tab, 80)));
    if (name.empty() || name.find('\0') != std::string::npos) continue;
    sfs::path native = setup.meta;
    std::string file_name;
    for (std::size_t from = 0; from <= name.size();) {
      std::size_t slash = name.find('/', from);
      if (slash == std::string::npos) slash = name.size();
      const std::string part = name.substr(from, slash - from);
      from = slash + 1;
      if (part.empty() || part == "." || part == "..") continue;
      std::string utf8;
      native /= platform::text::Cp932ToUtf8(part, utf8) ? utf8 : part;
      file_name = part;
    }
    if (file_name.empty()) continue;
    std::string content = EndsWithNoCase(file_name, ".emf")   ? setup.emf
                          : EndsWithNoCase(file_name, ".wmf") ? setup.wmf
                                                              : "x";
    if (tab != std::string_view::npos) {
      content = std::string(line.substr(tab + 1));
      valid = false;
    }
    std::error_code ec;
    sfs::create_directories(native.parent_path(), ec);
    if (!ec && !sfs::exists(native, ec)) fuzz::WriteBytes(native, content);
  }

  // What the folder itself holds, as the program spells the names.
  std::size_t emf = 0, wmf = 0;
  std::error_code ec;
  for (const sfs::directory_entry& entry : sfs::directory_iterator(setup.meta, ec)) {
    std::string name;
    const std::string disk = entry.path().filename().string();
    // Names without a CP932 form, or holding a "\\", are left out of every listing.
    if (!platform::text::Utf8ToCp932(disk, name) || disk.find('\\') != std::string::npos) continue;
    if (entry.is_directory()) continue;
    const bool is_emf = EndsWithNoCase(name, ".emf"), is_wmf = EndsWithNoCase(name, ".wmf");
    emf += is_emf;
    wmf += is_wmf;
  }
  const std::size_t expected = emf > 0 ? emf : wmf;

  const char letter = size > 0 ? static_cast<char>(data[0]) : 'S';
  const bool is_letter = (letter >= 'a' && letter <= 'z') || (letter >= 'A' && letter <= 'Z');
  FFileManagerC cache;
  RegisterFlowFileKind(cache);
  RegisterScreenFileKinds(cache);
  const bool imported =
      ImportWmfScreens(cache, "f0000001", fuzz::Internal(setup.meta), letter, fuzz::Internal(setup.control));
  if (!imported) {
    Check(fuzz::ReadBytes(setup.course / "f0000001.flw") == flow_before);
    Check(expected == 0 || !valid);
  } else {
    const std::vector<std::string> titles = ScreenTitles();
    Check(titles.size() == expected);
    for (std::size_t k = 0; k < titles.size(); ++k) {
      char title[16];
      std::snprintf(title, sizeof title, "%c%02d", is_letter ? letter : 'S', static_cast<int>(k + 1));
      Check(titles[k] == title);
    }
  }
  Check(env.CloseCourse());
  fuzz::RemoveTree(setup.course);
  fuzz::RemoveTree(setup.meta);
  return 0;
}
