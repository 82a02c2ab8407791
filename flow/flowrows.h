// The row form of the flow file: fields separated by TAB, numbers as the player writes them. The
// reader splits lines and fields as views of the file's bytes, so only the texts the model keeps
// are copied; the writer appends rows to one buffer.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Splits text into lines as views: a line ends at CR, LF or CR LF, and a double-byte character is
// never split (a lead byte takes the byte after it, whatever that is). With `file_bytes` the bytes
// are read as a text file is: the CR of each CR LF is not part of the text and the text ends at
// the first 0x1A. A line that is not one run of the bytes (a lead byte before a CR LF whose CR
// goes) is copied into `copies`, which must outlive the views.
void SplitFlowLines(std::string_view bytes, bool file_bytes, std::vector<std::string_view>& lines,
                    std::deque<std::string>& copies);

// SplitRowFields with the fields as views of the line, into `fields` (emptied first).
void SplitRowFieldViews(std::string_view line, std::size_t max_fields, bool stop_at_comment,
                        std::vector<std::string_view>& fields);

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

// Appends the row as JoinRowFields writes it and its line end (CR LF with `crlf`, LF otherwise;
// with `crlf` an LF inside a field is written as CR LF too, as a text file writes it).
void AppendRowLine(std::string& out, const std::vector<std::string>& fields, std::size_t max_fields, bool crlf);
// Appends the text and its line end, as AppendRowLine does.
void AppendTextLine(std::string& out, std::string_view text, bool crlf);

// A text field as read: the single blank that stands for an empty text gives "".
inline std::string FieldText(std::string_view field) { return field == " " ? std::string() : std::string(field); }
inline std::string_view FieldView(std::string_view field) { return field == " " ? std::string_view() : field; }

// True with `value` when the text, white space aside, is an optional sign and decimal digits that
// fit an int.
bool ParseRowInt(std::string_view text, int& value);

// The number at the start of a text as a C runtime reads it (white space, sign, digits; anything
// else ends it; none gives 0), held to the range of int.
int LeadingInt(std::string_view text);

// "%8d".
std::string FormatRowNumber(int number);
