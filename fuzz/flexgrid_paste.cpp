// Pastes arbitrary text into the FlexGrid wrapper's grid as its selection text (what comes from
// the clipboard), over a grid shape and a selection that the first bytes choose. Nothing outside
// the selected range may change, no cell may hold a separator, and a text without line feeds
// reads back as it is written back.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/controls/flexgrid.h"
#include "fuzz/fuzz_check.h"

namespace {

std::string Name(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return 0;
  const int rows = 2 + data[0] % 12, cols = 2 + data[1] % 12;
  CMSFlexGrid grid;
  Check(grid.SetRows(rows) && grid.SetCols(cols));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) Check(grid.SetTextMatrix(r, c, Name(r, c)));
  const int row = data[2] % rows, col = data[3] % cols, rowSel = data[4] % rows, colSel = data[5] % cols;
  Check(grid.SetRow(row) && grid.SetCol(col) && grid.SetRowSel(rowSel) && grid.SetColSel(colSel));
  const std::string text(reinterpret_cast<const char*>(data + 6), size - 6);
  grid.SetSelectionText(text);

  const int r0 = row < rowSel ? row : rowSel, r1 = row < rowSel ? rowSel : row;
  const int c0 = col < colSel ? col : colSel, c1 = col < colSel ? colSel : col;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const std::string cell = grid.GetTextMatrix(r, c);
      if (r < r0 || r > r1 || c < c0 || c > c1) Check(cell == Name(r, c));
      Check(cell.find('\t') == std::string::npos && cell.find('\r') == std::string::npos);
    }
  Check(grid.GetRow() == row && grid.GetCol() == col && grid.GetRowSel() == rowSel && grid.GetColSel() == colSel);

  const std::string readBack = grid.GetSelectionText();
  if (readBack.find('\n') == std::string::npos) {
    grid.SetSelectionText(readBack);
    Check(grid.GetSelectionText() == readBack);
  }
  return 0;
}
