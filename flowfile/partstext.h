// Flow parts as plain text: what the flowchart's copy and cut put on the clipboard and what its
// paste reads back. The clipboard text is the course title, an optional "SubstanceCopyMode" line
// (the copied parts carry their own objects, which a paste duplicates) and one line per row, its
// cells separated by TABs and padded with TABs into columns. For pasting, the rows are turned into
// the text of a small flow file, which the flow reader takes in as any screen group.
//
// Texts are CP932. The clipboard is outside input: nothing here trusts a count, a length or a
// field of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// One row of parts: its cells.
using PartRow = std::vector<std::string>;
using PartRowList = std::vector<PartRow>;

// The line that marks a copy whose parts carry their own objects.
inline constexpr std::string_view kSubstanceCopyLine = "SubstanceCopyMode";

// A cell the writer cannot leave empty (the reader drops blank fields as padding) is written as
// this, and read back as an empty text.
inline constexpr std::string_view kEmptyCellText = "\"\"";

// Reads clipboard text into rows. Lines end with CR LF; text after the last CR LF is ignored.
// False, with no rows, when the first line is not `course_title`. `substance` is set when a line
// whose part after its last TAB is "SubstanceCopyMode" was seen (it adds no row). In every other
// line the fields before the last are kept only when they hold something besides blanks, the
// last one unchanged; a field that is exactly `""` becomes empty.
bool ReadPartsRows(std::string_view text, std::string_view course_title, PartRowList& rows, bool& substance);

// The clipboard text of rows: the title line, "SubstanceCopyMode" when `substance`, then each row
// laid out in columns (only the first 6 cells; an empty cell as `""`), lines ended by CR LF.
std::string WritePartsText(std::string_view course_title, bool substance, const PartRowList& rows);

// The width of a cell as the column layout counts it: bytes, where a TAB sets the count to
// 4 * ((count + 5) / 4).
int PartCellWidth(std::string_view cell);

// The text with the "SubstanceCopyMode" line put right after its first line (a cut pasted once
// becomes a copy). Text without a line end gets the line after it.
std::string AddSubstanceLine(std::string_view text);

// The text of the temporary flow of the rows, for the flow reader: the marker line that opens a
// script block, "YELVO 0", "METHOD 0", ";PartData", a Start row numbered 0, the rows, an End row.
// Rows of a decision or branch (the decision row and the condition rows) are written with "\t\t"
// instead of a row number. Lines end with LF.
std::string BuildPartsFlowText(const PartRowList& rows);
