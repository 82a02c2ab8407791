/*
 * Builds a file chooser's filter, default extension and start folder from string table entries and
 * a previous path.
 */
#include "core/filefilter.h"

#include "core/pathutil.h"
#include "core/strutil.h"

std::string BuildResourceFilter(const std::vector<unsigned>& filterIds) {
  std::string filter;
  for (unsigned id : filterIds) {
    // An entry is the extension, a line feed, then the description: "bmp\nBitmap" yields "Bitmap
    // (*.bmp)|*.bmp|".
    const std::string text = LoadResString(id);
    const size_t feed = text.find('\n');
    if (feed == std::string::npos) continue;
    const std::string ext = text.substr(0, feed);
    filter += text.substr(feed + 1) + " (*." + ext + ")|*." + ext + "|";
  }
  return filter + "|";
}

std::string ResourceDefaultExtension(unsigned extensionId) {
  if (extensionId == 0) return "";
  const std::string text = LoadResString(extensionId);
  const size_t feed = text.find('\n');
  return feed == std::string::npos ? std::string() : "." + text.substr(0, feed);
}

std::string ChooserStartFolder(const std::string& path, const std::string& defaultFolder) {
  std::string drive, folderPart;
  SplitPath(path, &drive, &folderPart, nullptr, nullptr);
  const std::string folder = RemoveTrailingSeparator(drive + folderPart);
  // A bare file name has no folder and falls through to the default, which is not checked for
  // existence.
  if (!folder.empty() && FolderExists(folder)) return folder;
  return RemoveTrailingSeparator(defaultFolder);
}
