/*
 * Classifies a path by constant tables in two separate ways, without opening the file.
 * GetMediaKind and IsMovieFile cut the extension off and compare it whole, while GetFileTypeId
 * tests whether the path ends with a table entry. Entries carry their dot, as the extension from
 * SplitPath does, and search order decides where an extension stands twice.
 */
#include "core/mediakind.h"

#include <string_view>

#include "core/pathutil.h"
#include "core/strutil.h"

namespace {

constexpr std::string_view kSoundExtensions[] = {".wav", ".aif", ".aiff", ".au",
                                                 ".snd", ".mid", ".midi", ".mp3"};
constexpr std::string_view kMovieExtensions[] = {".dcr", ".dir", ".dxr", ".swf", ".mov",
                                                 ".mpg", ".mpeg", ".mp2", ".asf", ".asx",
                                                 ".avi", ".gif", ".eva", ".wmv"};
constexpr std::string_view kImageExtensions[] = {".bmp", ".gif", ".jpg", ".jpeg", ".png", ".wmf", ".emf"};
constexpr std::string_view kPlayedAsMovieExtensions[] = {".avi", ".mpg", ".mpeg"};

struct FileType {
  int id;
  std::string_view extension;
};

// In search order: type 16 shares ".wmf" with type 8 and so is never found by its extension.
constexpr FileType kFileTypes[] = {
    {1, ".bmp"},   {2, ".gif"},   {3, ".jpg"},  {4, ".jpeg"},  {5, ".png"},  {6, ".dib"},
    {7, ".tif"},   {8, ".wmf"},   {9, ".avi"},  {10, ".mpg"},  {11, ".mpeg"}, {12, ".mov"},
    {13, ".mid"},  {14, ".midi"}, {15, ".wav"}, {16, ".wmf"},  {17, ".emf"},  {20, ".wmv"},
    {18, ".jar"},  {19, ".class"},
};

// Only the last dot of the file name counts, not one in a folder name: "a.b.gif" gives ".gif", and
// a name without a dot gives "".
std::string ExtensionOf(const std::string& path) {
  std::string extension;
  SplitPath(path, nullptr, nullptr, nullptr, &extension);
  return extension;
}

template <std::size_t N>
bool InTable(const std::string_view (&table)[N], const std::string& extension) {
  for (std::string_view entry : table) {
    if (EqualsNoCaseMb(extension, entry)) return true;
  }
  return false;
}

}  // namespace

int GetMediaKind(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  if (extension.empty()) return kMediaNone;
  if (InTable(kSoundExtensions, extension)) return kMediaSound;
  // Must come before the image table, which also lists ".gif".
  if (InTable(kMovieExtensions, extension)) return kMediaMovie;
  if (InTable(kImageExtensions, extension)) return kMediaImage;
  return kMediaNone;
}

bool IsMovieFile(const std::string& path) {
  const std::string extension = ExtensionOf(path);
  return !extension.empty() && InTable(kPlayedAsMovieExtensions, extension);
}

int GetFileTypeId(const std::string& path) {
  for (const FileType& type : kFileTypes) {
    // Without the length test the subtraction would wrap round for a path shorter than the
    // extension, and substr would throw.
    if (path.size() >= type.extension.size() &&
        EqualsNoCaseMb(std::string_view(path).substr(path.size() - type.extension.size()), type.extension)) {
      return type.id;
    }
  }
  return 0;
}

// Ids are unique in the table, so its order does not matter here; 16 gives ".wmf", which
// GetFileTypeId turns into 8.
std::string GetFileTypeExtension(int type_id) {
  for (const FileType& type : kFileTypes) {
    if (type.id == type_id) return std::string(type.extension);
  }
  return "";
}
