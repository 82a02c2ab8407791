// Packing a course folder whose file and folder names come from the input: each line is a path
// below the folder ("/" between names; a last "/" makes a folder), then optionally a tab and the
// file's content. Names are taken as CP932 and written to disk in UTF-8 (names that are not CP932
// go to disk as they are). The walk reads them back from the disk. When every name can be spelled
// in the program, the archive holds exactly the folder: every folder and file once, under its
// name, with its bytes, and expanding it (under its own top folder or another) gives the folder
// back. A name the program cannot spell fails the packing, never an archive missing it.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/zipmanager.h"
#include "storage/zipreader.h"

namespace {

namespace sfs = std::filesystem;

constexpr std::size_t kMaxLines = 12;
constexpr std::size_t kMaxNameBytes = 60;

// What a folder tree holds: each path (internal names joined with "/", a folder's ending in "/")
// with its content.
using Tree = std::map<std::string, std::string>;

// The disk name of one name of the input: its UTF-8 form, or the bytes themselves.
std::string DiskName(std::string_view name) {
  std::string utf8;
  if (platform::text::Cp932ToUtf8(name, utf8)) return utf8;
  return std::string(name);
}

// Makes the files and folders the input names below `top`.
void MakeTree(std::string_view input, const sfs::path& top) {
  std::size_t lines = 0;
  for (std::size_t start = 0; start < input.size() && lines < kMaxLines; ++lines) {
    std::size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    start = end + 1;
    const std::size_t tab = line.find('\t');
    const std::string_view path = line.substr(0, tab);
    const std::string_view content = tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
    sfs::path native = top;
    std::size_t names = 0;
    for (std::size_t from = 0; from <= path.size();) {
      std::size_t slash = path.find('/', from);
      if (slash == std::string_view::npos) slash = path.size();
      std::string_view name = path.substr(from, std::min(slash - from, kMaxNameBytes));
      from = slash + 1;
      if (name.empty() || name == "." || name == ".." || name.find('\0') != std::string_view::npos) continue;
      native /= DiskName(name);
      ++names;
    }
    if (names == 0) continue;
    std::error_code ec;
    if (!path.empty() && path.back() == '/') {
      sfs::create_directories(native, ec);
    } else {
      sfs::create_directories(native.parent_path(), ec);
      if (!ec && !sfs::exists(native, ec)) fuzz::WriteBytes(native, content);
    }
  }
}

// The tree below `folder` as the disk has it, with names in the program's spelling; false when a
// name has none (no CP932 form, or a "\", which the program takes for a separator).
bool ReadTree(const sfs::path& folder, const std::string& prefix, Tree& tree) {
  bool spelled = true;
  std::error_code ec;
  for (const sfs::directory_entry& entry : sfs::directory_iterator(folder, ec)) {
    std::string name;
    const std::string disk = entry.path().filename().string();
    if (!platform::text::Utf8ToCp932(disk, name) || disk.find('\\') != std::string::npos) {
      spelled = false;
      continue;
    }
    if (entry.is_directory()) {
      tree[prefix + name + "/"] = "";
      spelled = ReadTree(entry.path(), prefix + name + "/", tree) && spelled;
    } else {
      tree[prefix + name] = fuzz::ReadBytes(entry.path());
    }
  }
  return spelled;
}

// Whether two names of one folder of the tree differ only in case, which a disk that tells case
// apart keeps as two but the program's lookups take for one; a file and a folder count too.
bool HasCaseTwins(const Tree& tree) {
  std::set<std::string> folded;
  for (const auto& [path, content] : tree) {
    const std::string name = !path.empty() && path.back() == '/' ? path.substr(0, path.size() - 1) : path;
    if (!folded.insert(platform::fs::FoldName(name)).second) return true;
  }
  return false;
}

// The entries of an archive, read back through the reader: names and data.
bool ReadArchive(const std::string& bytes, Tree& tree) {
  ZipMemorySource source(bytes);
  ZipArchiveReader reader(source);
  if (!reader.Open()) return false;
  ZipEntry entry;
  while (reader.NextEntry(entry, true)) {
    std::string data;
    if (!reader.ReadData(entry, [&](const char* piece, std::size_t size) {
          data.append(piece, size);
          return true;
        }))
      return false;
    if (!tree.emplace(entry.name, data).second) return false;
  }
  return reader.result().error == ZipError::kNone;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz::QuietUi ui;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const sfs::path work = fuzz::Sandbox::Get() / "zip";
  fuzz::FreshFolder(work / "c0000001");
  // A file beside the folder, which no archive of the folder may hold.
  fuzz::WriteBytes(work / "outside.txt", "beside");
  MakeTree(input, work / "c0000001");
  Tree tree{{"c0000001/", ""}};
  const bool spelled = ReadTree(work / "c0000001", "c0000001/", tree);

  ZipManagerC zip;
  const std::string archive = fuzz::Internal(work / "out" / "c0000001.zip");
  const bool packed = zip.CompressFolder({fuzz::Internal(work / "c0000001")}, archive);
  if (!spelled) {
    Check(!packed && !sfs::exists(work / "out" / "c0000001.zip"));
  } else {
    Check(packed);
    Tree stored;
    Check(ReadArchive(fuzz::ReadBytes(work / "out" / "c0000001.zip"), stored));
    Check(stored == tree);
    Check(zip.CountEntries(archive) == static_cast<int>(tree.size()));
    Check(!zip.ListEntries(archive));
    if (!HasCaseTwins(tree)) {
      Check(zip.ExtractAll(archive, fuzz::Internal(work / "same"), ""));
      Tree expanded;
      Check(ReadTree(work / "same", "", expanded) && expanded == tree);
      Check(zip.ExtractAll(archive, fuzz::Internal(work / "renamed"), "c0000002"));
      Tree renamed;
      Check(ReadTree(work / "renamed" / "c0000002", "c0000001/", renamed));
      renamed["c0000001/"] = "";
      Check(renamed == tree);
    }
  }
  fuzz::RemoveTree(work);
  return 0;
}
