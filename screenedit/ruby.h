// The rule of the ruby dialog, which asks for the reading printed above a text selected in a text
// area: how its label shows the selected text inside the label's bracket pair.
#pragma once

#include <string>

// The label showing `base` (CP932): inserted after the label's first character (one byte, or two
// for a double-byte character) with the rest of the label following, so "「」" reads 「base」; an
// empty label gives the base text alone.
std::string RubyLabel(const std::string& label, const std::string& base);
