// The script files that carry a page's objects: each line is `document.write('...');` holding one
// tag or text of the object. Names of these files come from page content, so they are confined to
// plain file names in the page's own folder.
#pragma once

#include <string>
#include <string_view>

namespace mlscript {

// True for a name that stays in its folder: not empty, not "." or "..", and without "\", "/", ":",
// control bytes or the bytes * ? " < > | (trail bytes of double-byte characters do not count).
bool IsPlainFileName(std::string_view name);

// The file name a script gets from a name found in the page: its last path component when that is
// a plain file name, else "" (the object then stays in the page).
std::string ConfineScriptName(std::string_view name);

// The text as a JavaScript string body between single quotes: "\" -> "\\", "'" -> "\'", LF ->
// "\n", CR dropped. Trail bytes 0x5C of double-byte characters stay as they are.
std::string JsEscape(std::string_view text);

// When `line` is `document.write('...');` (blanks around allowed), `content` receives the string
// body with "\\", "\'" and "\n" undone (any other backslash stays) and the result is true.
bool ReadDocumentWrite(std::string_view line, std::string& content);

// One script line: `document.write('<escaped text>');` followed by CR LF.
std::string DocumentWriteLine(std::string_view text);

}  // namespace mlscript
