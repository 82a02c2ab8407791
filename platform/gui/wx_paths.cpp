/*
 * Converts file names between the internal form and wx strings, with UTF-8 on the wx side.
 */
#include "platform/gui/wx_paths.h"

#include "platform/fs/fs.h"

namespace platform::ui {

wxString WxPathOf(const std::string& internal) {
  std::string native;
  if (internal.empty() || !platform::fs::ToNative(internal, native)) return wxString();
  return wxString::FromUTF8(native);
}

std::string InternalPathOf(const wxString& native) {
  std::string internal;
  // A failed conversion drops any partial result.
  if (!platform::fs::FromNative(native.utf8_string(), internal)) return std::string();
  return internal;
}

}  // namespace platform::ui
