/*
 * Turns the name typed for a web-area page into a file, then checks or opens that file. Both go
 * through ResolveWebAreaPage, so a name accepted at OK is the file opened later, given the same
 * screen folder. URLs branch off earlier, since there is no file to look for. No state is kept
 * between calls.
 */
#include "screenedit/webarea.h"

#include "core/pathutil.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "core/message.h"

namespace {

bool IsAbsolutePath(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '\\' || path[0] == '/') return true;
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  return !drive.empty();
}

}  // namespace

std::string ResolveWebAreaPage(const std::string& text, const std::string& screen_folder) {
  // The URL test comes before the slash conversion, which would spoil the slashes of an address.
  if (text.empty() || IsUrl(text)) return std::string();
  const std::string path = SlashToBackslash(text);
  if (IsAbsolutePath(path)) return path;
  if (screen_folder.empty()) return std::string();
  std::string resolved;
  // From folder "C:\c\d0000001" the text "../common/page.html" becomes "C:\c\common\page.html".
  if (!CombinePath(resolved, RemoveTrailingSeparator(screen_folder) + "\\", path)) return std::string();
  return resolved;
}

bool CheckWebAreaPage(const std::string& text, const std::string& screen_folder) {
  if (text.empty()) {
    platform::ui::CurrentMessageUi().ShowBox("Veltrin", platform::text::Sjis("ﾌｧｲﾙ名が指定されていません。"),
                                             platform::ui::MB_OK, nullptr);
    return false;
  }
  if (IsUrl(text)) return true;
  const std::string file = ResolveWebAreaPage(text, screen_folder);
  // An empty result here means a relative name without a screen folder; it gets the same message
  // as a missing file.
  if (file.empty() || !FileExists(file)) {
    ShowMessage("MID_ExistCheck_notFound", &text);
    return false;
  }
  return true;
}

std::string WebAreaBrowseStart(const std::string& text, const std::string& default_object_folder) {
  if (!text.empty() && !IsUrl(text)) return text;
  return RemoveTrailingSeparator(default_object_folder) + "\\";
}

bool OpenWebAreaPage(const std::string& text, const std::string& screen_folder) {
  if (text.empty()) return false;
  if (IsUrl(text)) return platform::process::OpenUrlInBrowser(text);
  const std::string file = ResolveWebAreaPage(text, screen_folder);
  return !file.empty() && FileExists(file) && platform::process::OpenCheckedWithAssociatedProgram(file);
}
