// The pieces of a file chooser that come from the string table: the filter list and the default
// extension, and the folder the chooser starts in.
#pragma once

#include <string>
#include <vector>

// The filter "description (*.ext)|*.ext|" of each string id in order, ended by one more "|".
// A string without a line feed contributes nothing.
std::string BuildResourceFilter(const std::vector<unsigned>& filterIds);
// "." and the text before the string's first line feed; "" for id 0 or a string without one.
std::string ResourceDefaultExtension(unsigned extensionId);
// The folder of `path` (drive and folder, no trailing separator) when it exists, else
// `defaultFolder` without its trailing separator.
std::string ChooserStartFolder(const std::string& path, const std::string& defaultFolder);
