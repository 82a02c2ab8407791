// The row form of the flow file: fields separated by TAB, numbers as the player writes them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Reads the fields of one line: each field is taken by skipping a run of TABs and reading up to
// the next TAB (double-byte characters are stepped over), so empty fields inside a line are lost
// and a leading TAB is ignored. At most `max_fields` are taken; with `stop_at_comment` a field that
// begins with ";" is kept and ends the row.
std::vector<std::string> SplitRowFields(std::string_view line, std::size_t max_fields, bool stop_at_comment);

// Writes fields as a line: at most `max_fields`, each followed by a TAB, then trailing white space
// removed. Since the reader drops empty fields, an empty field after the first is written as one
// blank (which the reader gives back as an empty text) and a field that begins with ";" gets a
// blank in front, so that no field of a row can shift or end the others.
std::string JoinRowFields(const std::vector<std::string>& fields, std::size_t max_fields);

// A text field as read: the single blank that stands for an empty text gives "".
inline std::string FieldText(std::string_view field) { return field == " " ? std::string() : std::string(field); }

// True with `value` when the text, white space aside, is an optional sign and decimal digits that
// fit an int.
bool ParseRowInt(std::string_view text, int& value);

// The number at the start of a text as a C runtime reads it (white space, sign, digits; anything
// else ends it; none gives 0), held to the range of int.
int LeadingInt(std::string_view text);

// "%8d".
std::string FormatRowNumber(int number);
