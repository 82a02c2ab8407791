// The pixel size of a movie file's picture, read by the system's media library (FFmpeg's
// libavformat). Only the container and stream headers are read; nothing is decoded. The library is
// opened on the first call, not at start-up: most sessions never read a movie.
#pragma once

#include <string>

namespace platform::media {

// The width and height of the first video stream of the file at `path` (an internal path). False,
// the outputs untouched, when the file cannot be opened or read as a media container, has no video
// stream, or the stream reports no positive size, and when the media library cannot be opened
// (MediaLibraryProblem then says why).
bool GetVideoFrameSize(const std::string& path, int& width, int& height);

// Opens the media library if that was not tried yet. Empty when it is usable; otherwise which
// library file or function is missing, in plain words (ASCII).
std::string MediaLibraryProblem();

}  // namespace platform::media
