/*
 * Checks how the end of a path decides its media kind, whether it counts as a movie file, and its
 * numeric file type. Each test runs a local table of cases through the lookups, with SCOPED_TRACE
 * naming the failing case. File types are checked in both directions, from id to extension and
 * from a path ending in that extension back to an id.
 */
#include "core/mediakind.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

TEST(MediaKind, ByExtensionTablesInOrder) {
  struct Row {
    std::string path;
    int kind;
    // Narrower than kind: .gif, .mov and .swf rows expect kMediaMovie yet false here, while .avi,
    // .mpg and .mpeg expect both.
    bool movie_file;
  } rows[] = {
      {"C:\\a\\anim.GIF", kMediaMovie, false},  // the movie table is searched before the image table
      {"C:\\a\\pic.png", kMediaImage, false},
      {"song.mp3", kMediaSound, false},
      {"notes.txt", kMediaNone, false},
      {"clip.MPEG", kMediaMovie, true},
      {"clip.mov", kMediaMovie, false},
      {"clip.Avi", kMediaMovie, true},
      {"clip.mpg", kMediaMovie, true},
      {"beep.AIFF", kMediaSound, false},
      {"x.midi", kMediaSound, false},
      {"flash.swf", kMediaMovie, false},
      {"photo.JPEG", kMediaImage, false},
      {"draw.emf", kMediaImage, false},
      {"noextension", kMediaNone, false},
      {"C:\\folder.wav\\file", kMediaNone, false},  // a dot in a folder name is no extension
      {"archive.tar.wav", kMediaSound, false},
      {"wav", kMediaNone, false},
      {"", kMediaNone, false},
      {Sjis("C:\\教材\\音.wav"), kMediaSound, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(GetMediaKind(row.path), row.kind);
    EXPECT_EQ(IsMovieFile(row.path), row.movie_file);
  }
}

TEST(MediaKind, FileTypeIdsAndExtensions) {
  struct Row {
    int id;
    const char* extension;
  } rows[] = {
      {1, ".bmp"},   {2, ".gif"},   {3, ".jpg"},  {4, ".jpeg"}, {5, ".png"},  {6, ".dib"},  {7, ".tif"},
      {8, ".wmf"},   {9, ".avi"},   {10, ".mpg"}, {11, ".mpeg"}, {12, ".mov"}, {13, ".mid"}, {14, ".midi"},
      {15, ".wav"},  {16, ".wmf"},  {17, ".emf"}, {18, ".jar"}, {19, ".class"}, {20, ".wmv"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(GetFileTypeExtension(row.id), row.extension);
    // A file with that extension maps back to the id, except type 16, which shares type 8's.
    EXPECT_EQ(GetFileTypeId(std::string("C:\\x\\file") + row.extension), row.id == 16 ? 8 : row.id);
  }
  // 0 and 21 sit just outside the valid range 1 to 20. As 0 is also the id for an unmatched path,
  // feeding that result back gives an empty extension.
  for (int unknown : {0, -1, 21, 100}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(GetFileTypeExtension(unknown), "");
  }
}

TEST(MediaKind, FileTypeIdMatchesTheEndOfThePath) {
  struct Row {
    const char* path;
    // 0 means no match. The dot is part of what must match, so ".bmp" alone is enough, but "bmp"
    // and "a.xbmp" are not.
    int id;
  } rows[] = {
      {"a.JPEG", 4},       // ".jpg" is not its end
      {"a.Jpg", 3},
      {"PLUGIN.CLASS", 19},
      {"a.midi", 14},
      {".bmp", 1},
      {"bmp", 0},
      {"a.xbmp", 0},
      {"a.bmp.txt", 0},
      {"", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(GetFileTypeId(row.path), row.id);
  }
}

}  // namespace
