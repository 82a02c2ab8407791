// The display size of a picture file, as frames and dialogs measure it.
#pragma once

#include <string>

#include "platform/types.h"

// The size in pixels of a picture file (internal path): a GIF's logical screen when it has one,
// else the picture's own size; for files the picture loader does not read (PNG, TIFF, ...) the
// size the DIB image loader gives. (0, 0) when neither can read it.
VSize GetPictureSize(const std::string& path);
