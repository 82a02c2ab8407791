// How the program classifies a file by its extension: its media kind (sound, movie or plug-in,
// image) and its numbered file type.
#pragma once

#include <string>

// Media kinds of GetMediaKind.
enum MediaKind : int {
  kMediaNone = 0,
  kMediaSound = 1,
  kMediaMovie = 2,  // movies and plug-in content
  kMediaImage = 3,
};

// The media kind of a file by its extension (compared without regard to case). The sound table is
// searched first, then the movie table, then the image table; ".gif" is in the movie table, so an
// animated picture plays like a movie. kMediaNone for any other extension.
int GetMediaKind(const std::string& path);

// True when the extension is ".avi", ".mpg" or ".mpeg" (without regard to case).
bool IsMovieFile(const std::string& path);

// The first file type id, in table order, whose extension the path ends with (without regard to
// case); 0 when none does. ".wmf" gives 8, never 16.
int GetFileTypeId(const std::string& path);

// The extension of a file type id, "." included; "" for an unknown id.
std::string GetFileTypeExtension(int type_id);
