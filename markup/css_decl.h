// Declarations of a "style" attribute value ("name: value; ..."), as the drawing files and the page
// object read them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One declaration, name and value trimmed.
struct CSS_DECL {
  std::string name;
  std::string value;
};

// Appends the declarations of a style text in order (the list is not emptied). LF, CR and TAB are
// ignored; an empty declaration (";;") ends the reading; one without a name or value is passed over.
void ParseCssDeclarations(std::string_view style, std::vector<CSS_DECL>& list);

// The value of the first declaration of that name (compared without case); "" when none.
std::string FindCssValue(const std::vector<CSS_DECL>& list, std::string_view name);

// True when the text holds, outside double-byte characters, a blank, "'", ":", ";" or a byte
// 0x00-0x1F: such a value must be quoted in a page. A lead byte before a byte that cannot end a
// double-byte character stands alone, as the page reader takes it.
bool HasCssSpecialChar(std::string_view text);
