// Boxes that the screen files show themselves after a save: a file grown too large for the
// learning player, or content the file format cannot hold. Under the program's title, through
// platform/ui so that tests record them.
#pragma once

#include <cstdint>
#include <string>

// Shows `text` (CP932) in a box with the program's title and the given style word.
void ShowFileNotice(const std::string& text, std::uint32_t style);

// The largest file the learning player runs correctly; a larger saved file is kept but warned of.
constexpr std::size_t kPlayerFileLimit = 4096;
