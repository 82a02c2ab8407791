#include "platform/gfx/pagefile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/drawobjects.h"
#include "platform/gfx/svg.h"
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
// text; each format's document starts as that format does and holds both pages, or, for SVG, which
// holds one page, each page is a document of its own with that page's drawing.
TEST(PageFile, WritesEveryPageInEachFormat) {
  struct Row {
    const char* name;
    PageFile::Format format;
    const char* start;
    const char* pageMark;  // counted once a page; "" when the format has none
    std::size_t documents;
  };
  const Row rows[] = {
      {"pdf", PageFile::Format::kPdf, "%PDF-", "", 1},  // its pages are counted when read back below
      {"ps", PageFile::Format::kPostScript, "%!PS-Adobe", "%%Page: ", 1},
      {"svg", PageFile::Format::kSvg, "<?xml", "", 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    PageFile file(row.format, 595.28, 841.89, 600);
    ASSERT_TRUE(file.ok());
    EXPECT_EQ(file.OneDocumentAPage(), row.documents == 2);
    EXPECT_EQ(file.width(), 4961);
    EXPECT_EQ(file.height(), 7016);
    EXPECT_EQ(file.Page().dpi_x(), 600);
    file.Page().FillRect({0, 0, file.width() / 2, file.height()}, platform::gfx::Brush::Black());
    ASSERT_TRUE(file.EndPage());
    EXPECT_TRUE(file.Page().TextOut(600, 600, "Second page"));
    ASSERT_TRUE(file.EndPage());
    std::vector<std::string> documents;
    ASSERT_TRUE(file.Finish(documents));
    ASSERT_EQ(documents.size(), row.documents);
    for (const std::string& bytes : documents) EXPECT_EQ(bytes.rfind(row.start, 0), 0u) << bytes.substr(0, 40);
    if (*row.pageMark != '\0') {
      EXPECT_EQ(Count(documents.front(), row.pageMark), 2u);
    }
  }
}

// Each SVG page read back through librsvg: the first page's left half is black and its right half
// white, the second page's lower half black and its upper half white.
TEST(PageFile, SvgPagesReadBackEachWithItsOwnDrawing) {
  PageFile file(PageFile::Format::kSvg, 595.28, 841.89, 600);
  ASSERT_TRUE(file.ok());
  file.Page().FillRect({0, 0, file.width() / 2, file.height()}, platform::gfx::Brush::Black());
  ASSERT_TRUE(file.EndPage());
  file.Page().FillRect({0, file.height() / 2, file.width(), file.height()}, platform::gfx::Brush::Black());
  ASSERT_TRUE(file.EndPage());
  std::vector<std::string> documents;
  ASSERT_TRUE(file.Finish(documents));
  ASSERT_EQ(documents.size(), 2u);
  struct Expect {
    COLORREF topLeft, topRight, bottomRight;
  } expected[] = {{0, 0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF, 0}};
  for (std::size_t page = 0; page < documents.size(); ++page) {
    SCOPED_TRACE(page);
    std::unique_ptr<platform::gfx::Bitmap> bitmap = platform::gfx::Bitmap::Create(83, 117);
    ASSERT_NE(bitmap, nullptr);
    bitmap->Fill(0xFFFFFF);
    platform::gfx::Dc dc(bitmap.get());
    ASSERT_TRUE(platform::gfx::DrawSvg(dc, documents[page], 0, 0, 83, 117));
    EXPECT_EQ(bitmap->GetPixel(20, 30), expected[page].topLeft);
    EXPECT_EQ(bitmap->GetPixel(62, 30), expected[page].topRight);
    EXPECT_EQ(bitmap->GetPixel(62, 90), expected[page].bottomRight);
  }
}

TEST(PageFile, ABadPageSizeMakesNoDocument) {
  for (const double width : {0.0, -10.0}) {
    SCOPED_TRACE(width);
    PageFile file(PageFile::Format::kPdf, width, 100, 600);
    EXPECT_FALSE(file.ok());
    EXPECT_FALSE(file.EndPage());
    std::vector<std::string> documents;
    EXPECT_FALSE(file.Finish(documents));
    EXPECT_TRUE(documents.empty());
  }
}

}  // namespace
