/*
 * Keeps one offer in memory as a map of byte blocks plus a separate text slot, and hands callers
 * either that clipboard or an installed one. Each setter drops the previous offer before storing
 * its own. SetDataSet routes text items into the slot, where GetText and IsOffered look.
 */
#include "core/clipboard.h"

namespace {

ClipboardI* g_clipboard = nullptr;

}  // namespace

bool MemoryClipboardC::SetData(const std::string& format, const ByteArrayC& bytes) {
  data_.clear();
  has_text_ = false;
  text_.clear();
  data_[format] = bytes;
  return true;
}

bool MemoryClipboardC::GetData(const std::string& format, ByteArrayC& bytes) {
  auto it = data_.find(format);
  if (it == data_.end()) return false;
  bytes = it->second;
  return true;
}

bool MemoryClipboardC::SetText(const std::string& text) {
  data_.clear();
  has_text_ = true;
  text_ = text;
  return true;
}

bool MemoryClipboardC::GetText(std::string& text) {
  if (!has_text_) return false;
  text = text_;
  return true;
}

bool MemoryClipboardC::SetDataSet(const std::vector<ClipboardItem>& items) {
  data_.clear();
  has_text_ = false;
  text_.clear();
  for (const ClipboardItem& item : items) {
    if (item.first == kClipboardTextFormat) {
      has_text_ = true;
      // Sized by the item, so zero bytes inside survive; a later text item replaces an earlier
      // one.
      text_.assign(reinterpret_cast<const char*>(item.second.GetData()), static_cast<std::size_t>(item.second.GetSize()));
    } else {
      data_[item.first] = item.second;
    }
  }
  return true;
}

bool MemoryClipboardC::IsOffered(const std::string& format) {
  // The flag decides, so an empty text still counts as offered.
  if (format == kClipboardTextFormat) return has_text_;
  return data_.count(format) != 0;
}

std::string FirstOfferedFormat(ClipboardI& clipboard, const std::vector<std::string>& formats) {
  for (const std::string& format : formats) {
    if (clipboard.IsOffered(format)) return format;
  }
  return std::string();
}

ClipboardI& GetProgramClipboard() {
  // Static, so its contents are still there when null is installed again.
  static MemoryClipboardC memory;
  return g_clipboard ? *g_clipboard : memory;
}

void SetProgramClipboard(ClipboardI* clipboard) { g_clipboard = clipboard; }

ClipboardI* GetInstalledProgramClipboard() { return g_clipboard; }
