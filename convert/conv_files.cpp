#include "convert/conv_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/strutil.h"
#include "platform/fs/fs.h"

namespace {

ConvFileOps& RealFileOps() {
  static ConvFileOps ops;
  return ops;
}

ConvFileOps* g_ops = nullptr;

bool LessNoCase(const ConvFolderEntry& a, const ConvFolderEntry& b) {
  return CompareNoCaseMb(a.name, b.name) < 0;
}

}  // namespace

bool ConvFileOps::ReadFile(const std::string& path, std::string& bytes) {
  return platform::fs::ReadFileBytes(path, bytes);
}

bool ConvFileOps::WriteFile(const std::string& path, const std::string& bytes) {
  return platform::fs::SaveFileAtomically(path, bytes);
}

bool ConvFileOps::CopyFile(const std::string& from, const std::string& to) {
  std::string bytes;
  return platform::fs::ReadFileBytes(from, bytes) && platform::fs::SaveFileAtomically(to, bytes);
}

bool ConvFileOps::MoveFile(const std::string& from, const std::string& to) {
  std::string native_from, native_to;
  if (!platform::fs::ToNative(from, native_from) || !platform::fs::ToNative(to, native_to)) return false;
  std::error_code ec;
  std::filesystem::rename(native_from, native_to, ec);
  return !ec;
}

bool ConvFileOps::DeleteFile(const std::string& path) {
  std::string native;
  if (!platform::fs::ToNative(path, native)) return false;
  std::error_code ec;
  std::filesystem::remove(native, ec);
  return !ec;
}

bool ConvFileOps::FileExists(const std::string& path) {
  return platform::fs::PathExists(path) && !platform::fs::IsDirectory(path);
}

bool ConvFileOps::ListFolder(const std::string& folder, std::vector<ConvFolderEntry>& entries) {
  entries.clear();
  std::string native;
  if (!platform::fs::ToNative(folder, native)) return false;
  std::error_code ec;
  std::filesystem::directory_iterator it(native, ec);
  if (ec) return false;
  for (const auto& entry : it) {
    ConvFolderEntry e;
    if (!platform::fs::FromNative(entry.path().filename().string(), e.name)) continue;
    e.is_folder = entry.is_directory(ec);
    entries.push_back(std::move(e));
  }
  std::stable_sort(entries.begin(), entries.end(), LessNoCase);
  return true;
}

ConvFileOps& CurrentConvFileOps() { return g_ops ? *g_ops : RealFileOps(); }

ConvFileOps* SetConvFileOps(ConvFileOps* ops) {
  ConvFileOps* previous = g_ops;
  g_ops = ops;
  return previous;
}

std::string TextFromDisk(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  return text;
}

std::string TextToDisk(const std::string& text) {
  std::string bytes;
  bytes.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') bytes += '\r';
    bytes += c;
  }
  return bytes;
}

RewriteFile::~RewriteFile() { Discard(); }

bool RewriteFile::ReadInput(bool text_mode, std::string& content) const {
  std::string bytes;
  if (!CurrentConvFileOps().ReadFile(path_, bytes)) {
    content.clear();
    return false;
  }
  content = text_mode ? TextFromDisk(bytes) : std::move(bytes);
  return true;
}

bool RewriteFile::WriteNew(const std::string& content, bool text_mode) {
  new_written_ = CurrentConvFileOps().WriteFile(NewPath(), text_mode ? TextToDisk(content) : content);
  if (!new_written_) CurrentConvFileOps().DeleteFile(NewPath());
  return new_written_;
}

bool RewriteFile::Commit() {
  if (!new_written_) return false;
  ConvFileOps& ops = CurrentConvFileOps();
  // The file is copied, not moved, to ".old": it stays in place until the new one replaces it.
  if (!ops.CopyFile(path_, OldPath())) {
    Discard();
    return false;
  }
  if (!ops.MoveFile(NewPath(), path_)) {
    Discard();
    return false;
  }
  new_written_ = false;
  committed_ = true;
  return true;
}

void RewriteFile::Discard() {
  if (!new_written_) return;
  new_written_ = false;
  CurrentConvFileOps().DeleteFile(NewPath());
}
