#include "core/clipboard.h"

namespace {

ClipboardI* g_clipboard = nullptr;

}  // namespace

bool MemoryClipboardC::SetData(const std::string& format, const ByteArrayC& bytes) {
  data_.clear();
  data_[format] = bytes;
  return true;
}

bool MemoryClipboardC::GetData(const std::string& format, ByteArrayC& bytes) {
  auto it = data_.find(format);
  if (it == data_.end()) return false;
  bytes = it->second;
  return true;
}

ClipboardI& GetProgramClipboard() {
  static MemoryClipboardC memory;
  return g_clipboard ? *g_clipboard : memory;
}

void SetProgramClipboard(ClipboardI* clipboard) { g_clipboard = clipboard; }

ClipboardI* GetInstalledProgramClipboard() { return g_clipboard; }
