#include "platform/gfx/pagefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/gfx/drawobjects.h"
#include "tests/support/command_output.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::gfx::PageFile;

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// Two A4 pages at 600 dpi: the first with its left half filled black, the second with a line of
// text; each format's document starts as that format does and holds both pages.
TEST(PageFile, WritesEveryPageInEachFormat) {
  struct Row {
    const char* name;
    PageFile::Format format;
    const char* start;
    const char* pageMark;  // counted once a page; "" when the format has none
  };
  const Row rows[] = {
      {"pdf", PageFile::Format::kPdf, "%PDF-", ""},  // its pages are counted when read back below
      {"ps", PageFile::Format::kPostScript, "%!PS-Adobe", "%%Page: "},
      {"svg", PageFile::Format::kSvg, "<?xml", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageFile file(row.format, 595.28, 841.89, 600);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.width(), 4961);
    EXPECT_EQ(file.height(), 7016);
    EXPECT_EQ(file.Page().dpi_x(), 600);
    file.Page().FillRect({0, 0, file.width() / 2, file.height()}, platform::gfx::Brush::Black());
    ASSERT_TRUE(file.EndPage());
    EXPECT_TRUE(file.Page().TextOut(600, 600, "Second page"));
    ASSERT_TRUE(file.EndPage());
    std::string bytes;
    ASSERT_TRUE(file.Finish(bytes));
    EXPECT_EQ(bytes.rfind(row.start, 0), 0u) << bytes.substr(0, 40);
    if (*row.pageMark != '\0') {
      EXPECT_EQ(Count(bytes, row.pageMark), 2u);
    }
  }
}

// Read back independently: poppler counts two pages of the paper's size, finds the text of the
// second, and the first page's left half is black and its right half white, so device pixels
// land where the page's resolution puts them.
TEST(PageFile, PdfPagesReadBackWithTheirDrawing) {
  PageFile file(PageFile::Format::kPdf, 595.28, 841.89, 600);
  ASSERT_TRUE(file.ok());
  file.Page().FillRect({0, 0, file.width() / 2, file.height()}, platform::gfx::Brush::Black());
  ASSERT_TRUE(file.EndPage());
  EXPECT_TRUE(file.Page().TextOut(600, 600, "Second page"));
  ASSERT_TRUE(file.EndPage());
  std::string bytes;
  ASSERT_TRUE(file.Finish(bytes));
  vt_test::TempDir dir;
  const std::filesystem::path pdf = dir.path() / "pages.pdf";
  std::ofstream(pdf, std::ios::binary) << bytes;
  const std::string info = vt_test::CommandOutput("pdfinfo '" + pdf.string() + "'");
  EXPECT_NE(info.find("Pages:           2\n"), std::string::npos) << info;
  EXPECT_NE(info.find("595.28 x 841.89 pts"), std::string::npos) << info;
  EXPECT_NE(vt_test::CommandOutput("pdftotext -f 2 -l 2 '" + pdf.string() + "' -").find("Second page"), std::string::npos);
  // The first page at 10 dots per inch as a plain grey map: 83 x 117 pixels after its header.
  const std::string pgm = vt_test::CommandOutput("pdftoppm -f 1 -l 1 -r 10 -gray '" + pdf.string() + "'");
  ASSERT_EQ(pgm.rfind("P5\n83 117\n255\n", 0), 0u) << pgm.substr(0, 20);
  const std::string pixels = pgm.substr(std::string("P5\n83 117\n255\n").size());
  ASSERT_EQ(pixels.size(), 83u * 117u);
  const auto at = [&](int x, int y) { return static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * 83 + x]); };
  EXPECT_LT(at(20, 58), 64);
  EXPECT_GT(at(62, 58), 192);
}

TEST(PageFile, ABadPageSizeMakesNoDocument) {
  for (const double width : {0.0, -10.0}) {
    SCOPED_TRACE(width);
    PageFile file(PageFile::Format::kPdf, width, 100, 600);
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.EndPage());
    std::string bytes;
    EXPECT_FALSE(file.Finish(bytes));
    EXPECT_TRUE(bytes.empty());
  }
}

}  // namespace
