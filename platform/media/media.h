// The pixel size of a movie file's picture, read by the system's media library (FFmpeg's
// libavformat). Only the container and stream headers are read; nothing is decoded.
#pragma once

#include <string>

namespace platform::media {

// The width and height of the first video stream of the file at `path` (an internal path). False,
// the outputs untouched, when the file cannot be opened or read as a media container, has no video
// stream, or the stream reports no positive size.
bool GetVideoFrameSize(const std::string& path, int& width, int& height);

}  // namespace platform::media
