// The screen printing's plan and its window-free run: the screens collected through the main
// window's messages, the cell layout, texts, fonts and page sizes, the page sequence, and a
// metafile run over drawn screens into a temporary folder, read back through the metafile code.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "content/images/metafile.h"
#include "core/winmsg.h"
#include "course/coursehub.h"
#include "mainwnd/scnprintplan.h"
#include "mainwnd/scnprintrun.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/svg.h"
#include "tests/support/gfx_support.h"
#include "platform/muldiv.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

using platform::text::Sjis;
namespace fs = std::filesystem;

namespace {

// ---- Collecting the screens ----------------------------------------------------------------------

struct SentRequest {
  unsigned message = 0;
  std::string key;
  int include = 0;
  std::vector<std::string> selected;
};

// A lambda plays the main window: it records what is asked and fills in an answer, so each row
// checks both the question sent and what CollectScreens makes of the reply.
TEST(ScnPrintPlan, CollectScreensAsksTheTreeForEachRange) {
  struct Row {
    const char* name;
    int range;
    int first;
    bool include;
    unsigned message;  // 0: nothing asked
    std::string key;
    int sentInclude;
    std::vector<std::string> firstScreens;
  } rows[] = {
      {"all forces the top group with its sub groups", 0, 7, false, UM_COLLECT_FLOW_PAGES, "f0000001", 1,
       {"d0000001", "d0000002"}},
      {"current screen", 1, 12, false, 0, "", 0, {"d0000012"}},
      {"selection from the kept ids", 2, 0, false, UM_COLLECT_BRANCH_PAGES, "F0000003", 0, {"d0000005"}},
      {"screen group with sub groups", 3, 42, true, UM_COLLECT_FLOW_PAGES, "f0000042", 1, {"d0000001", "d0000002"}},
      {"screen group alone", 3, 42, false, UM_COLLECT_FLOW_PAGES, "f0000042", 0, {"d0000001", "d0000002"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<SentRequest> sent;
    // The first parameter carries the request and the second points to the place for the answer.
    // The type behind that second pointer depends on the message, so the cast must follow the
    // message number.
    const MainWindowSender send = [&sent](unsigned message, std::uintptr_t w, std::intptr_t l) -> std::intptr_t {
      const auto* request = FromParam<const PAGE_COLLECT_REQUEST>(w);
      SentRequest record{message, request->key, request->includeSubGroups, {}};
      // The tree's answer: a group with two screens and an empty group, which is dropped.
      std::vector<PAGE_GROUP> groups = {{{"d0000001", "d0000002"}, "f0000001"}, {{}, "f0000009"}};
      if (message == UM_COLLECT_BRANCH_PAGES) {
        auto* selection = FromParam<PAGE_SELECTION>(l);
        // The selection works in both directions: the ids kept by the caller go in, and the groups
        // found for them come back in the same object.
        record.selected = selection->selectedIds;
        selection->groups = {{{"d0000005"}, ""}};
      } else {
        *FromParam<std::vector<PAGE_GROUP>>(l) = groups;
      }
      sent.push_back(record);
      return 1;
    };
    ScnPrintOptions options;
    options.rangeKind = row.range;
    options.first = row.first;
    options.includeSubGroups = row.include;
    // The number in the options is padded to seven digits, so 42 asks for f0000042, while the
    // selection passes the given key on as it stands, capital F included. Range 0 ignores the 7 in
    // the options and asks for f0000001.
    const std::vector<ScnPrintGroup> groups = CollectScreens(options, "F0000003", {"b1", "d0000005"}, send);
    // One group is left in each row: the empty f0000009 of the answer has been dropped, and the
    // current screen makes a group of its own.
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].screens, row.firstScreens);
    // The current screen needs no question to the tree. Its id is built from the number, 12 giving
    // d0000012, and its group has no id.
    if (row.message == 0) {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(groups[0].id, "");
      continue;
    }
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].message, row.message);
    EXPECT_EQ(sent[0].key, row.key);
    EXPECT_EQ(sent[0].include, row.sentInclude);
    if (row.message == UM_COLLECT_BRANCH_PAGES) {
      EXPECT_EQ(sent[0].selected, (std::vector<std::string>{"b1", "d0000005"}));
    }
    if (row.range == 0) {
      // Range 0 also writes its choice back into the caller's options: the 7 has become 1 and the
      // sub groups are switched on.
      EXPECT_EQ(options.first, 1);
      EXPECT_TRUE(options.includeSubGroups);
    }
  }
}

// ---- Cells ----------------------------------------------------------------------------------------

TEST(ScnPrintPlan, LayoutCellsFollowsTheOrientationAndCountTable) {
  // An area 1000 x 800 from (100, 50), inset 10 each side (w = 980), gap 20, caption band 0, and a
  // square bitmap so that the fit is easy to follow: the image takes the cell's smaller side.
  struct Row {
    bool landscape;
    int perPage;
    int columns;
    int rows;
    int cellWidth;
    int rowHeight;
  } table[] = {
      {true, 1, 1, 1, 980, 800},          {true, 4, 2, 2, (980 - 20) / 2, 400}, {true, 64, 8, 8, (980 - 140) / 8, 100},
      {false, 1, 1, 1, 980, 400},         {false, 2, 1, 2, 980, 400},           {false, 8, 2, 4, (980 - 20) / 2, 200},
      {false, 32, 4, 8, (980 - 60) / 4, 100},
  };
  const VRect area{100, 50, 1100, 850};
  // In portrait a row takes half the height even when there is just one: one screen per page gets
  // a row of 400 out of 800, where landscape gives it the full 800.
  for (const Row& row : table) {
    SCOPED_TRACE(std::to_string(row.perPage) + (row.landscape ? " landscape" : " portrait"));
    const std::vector<VRect> cells = LayoutCells(area, row.landscape, row.perPage, 10, 20, 0, 100, 100);
    ASSERT_EQ(static_cast<int>(cells.size()), row.columns * row.rows);
    // The bitmap is square, so the smaller side of the cell decides the size and the rest is
    // shared out evenly on both sides.
    const int side = std::min(row.cellWidth, row.rowHeight);
    for (int i = 0; i < row.columns; ++i) {
      for (int j = 0; j < row.rows; ++j) {
        // Cells are numbered down a column before the next column starts. For four in landscape,
        // column 1 and row 0 give index 2, whose left edge is 110 + (480 - 400) / 2 + 500 = 650.
        const VRect& cell = cells[static_cast<std::size_t>(i * row.rows + j)];
        EXPECT_EQ(cell.Width(), side);
        EXPECT_EQ(cell.Height(), side);
        EXPECT_EQ(cell.left, 110 + (row.cellWidth - side) / 2 + i * (row.cellWidth + 20));
        EXPECT_EQ(cell.top, 50 + j * row.rowHeight + (row.rowHeight - side) / 2);
      }
    }
  }
  // A count belongs to an orientation: 4 exists in landscape only, 2 in portrait only, and 3 in
  // neither. A pair outside the table gives no cells at all, which is how a caller recognises it.
  for (const auto& [landscape, perPage] : {std::pair{true, 2}, std::pair{true, 8}, std::pair{true, 32},
                                           std::pair{false, 4}, std::pair{false, 64}, std::pair{true, 3}}) {
    SCOPED_TRACE(perPage);
    EXPECT_TRUE(LayoutCells(area, landscape, perPage, 10, 20, 0, 100, 100).empty());
  }
}

// The same factor applies to width and height, the smaller of the two that fit. For 800 x 400
// these are 400 / 800 and 280 / 400, so one half wins and the image becomes 400 x 200. For 40 x 20
// they are 10 and 14, so it grows tenfold.
TEST(ScnPrintPlan, OneScaleFitsTheBitmapAboveItsCaptionBand) {
  struct Row {
    const char* name;
    int bitmapWidth;
    int bitmapHeight;
    int imageWidth;
    int imageHeight;
  } rows[] = {
      // Cell 400 wide, 300 - 20 high for the image.
      {"wide bitmap takes the width", 800, 400, 400, 200},
      {"tall bitmap takes the height", 140, 280, 140, 280},
      {"small bitmap is enlarged", 40, 20, 400, 200},
      {"exact fit", 400, 280, 400, 280},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<VRect> cells = LayoutCells({0, 0, 400, 300}, true, 1, 0, 0, 20, row.bitmapWidth, row.bitmapHeight);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].Width(), row.imageWidth);
    EXPECT_EQ(cells[0].Height(), row.imageHeight);
    // Image and caption band are centred together as one block: an image 200 high leaves 300 - 200
    // - 20 = 80, so it starts at 40.
    EXPECT_EQ(cells[0].top, (300 - row.imageHeight - 20) / 2);
  }
}

// PlanPages hands out cell numbers and LayoutCells turns them into places. The two have to agree
// on the numbering, so the test looks up the planned numbers in the real layout.
TEST(ScnPrintPlan, ThreeScreensAtFourPerPageFillTheLeftColumnFirst) {
  const std::vector<PlannedPage> pages = PlanPages({{{"d1", "d2", "d3"}, "f0000001"}}, 4, false);
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_EQ(pages[0].cells.size(), 3u);
  const std::vector<VRect> cells = LayoutCells({0, 0, 1000, 800}, true, 4, 8, 24, 20, 790, 516);
  ASSERT_EQ(cells.size(), 4u);
  const VRect& first = cells[static_cast<std::size_t>(pages[0].cells[0].cell)];
  const VRect& second = cells[static_cast<std::size_t>(pages[0].cells[1].cell)];
  const VRect& third = cells[static_cast<std::size_t>(pages[0].cells[2].cell)];
  EXPECT_EQ(second.left, first.left);  // left column, bottom
  EXPECT_GT(second.top, first.top);
  EXPECT_GT(third.left, first.left);  // right column, top
  EXPECT_EQ(third.top, first.top);
}

// ---- Texts, fonts, sizes ----------------------------------------------------------------------------

TEST(ScnPrintPlan, HeaderTextTakesLabelsInOrder) {
  const std::map<std::string, std::string> cap = {
      {"COURSE", Sjis("算数")}, {"ORGANNAME", "Org"}, {"AUTHOR", "Ann"}, {"RENEWALDAY", "2026/12/16"}};
  // A key missing from the map makes at() throw, so asking for anything beyond these four entries
  // of the course file fails the test.
  const auto read = [&cap](const char* key) { return cap.at(key); };
  struct Row {
    const char* name;
    bool course, organisation, author, date;
    std::string text;
  } rows[] = {
      {"all four", true, true, true, true,
       Sjis("教材名：算数　作成機関：Org　作成者：Ann　更新日：2026/12/16")},
      {"organisation first", false, true, false, true, Sjis("作成機関：Org　更新日：2026/12/16")},
      {"author alone", false, false, true, false, Sjis("作成者：Ann")},
      {"nothing", false, false, false, false, ""},
  };
  // The order of the parts is fixed. A full-width blank stands between parts but neither before
  // the first nor after the last, so a header with one part has none.
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScnPrintOptions o;
    o.courseName = row.course;
    o.organisation = row.organisation;
    o.author = row.author;
    o.renewalDate = row.date;
    EXPECT_EQ(BuildHeaderText(o, read), row.text);
  }
}

// The band is needed for two reasons: course data was asked for, or the pages break at groups and
// so carry a group line. A selection has no group line, and without breaks there is none either.
// If information is not allowed, neither reason counts.
TEST(ScnPrintPlan, HeaderBandIsReservedForGroupsOrCourseData) {
  struct Row {
    const char* name;
    bool info;
    bool noBreak;
    int range;
    bool author;
    bool reserved;
  } rows[] = {
      {"group pages of all", true, false, 0, false, true},   {"group pages of a group", true, false, 3, false, true},
      {"selection without data", true, false, 2, false, false}, {"no break without data", true, true, 0, false, false},
      {"author asked for", true, true, 1, true, true},       {"small paper", false, false, 0, true, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScnPrintOptions o;
    o.infoAllowed = row.info;
    o.noGroupBreak = row.noBreak;
    o.rangeKind = row.range;
    o.author = row.author;
    EXPECT_EQ(HeaderBandReserved(o), row.reserved);
  }
}

// Below four screens per page there is room for labels, and a full-width blank parts code and
// name. From four on the labels go and a full-width colon joins the two.
TEST(ScnPrintPlan, CaptionsAndGroupLines) {
  struct Row {
    const char* name;
    int perPage;
    bool code;
    bool screenName;
    bool info;
    std::string caption;
  } rows[] = {
      {"labels below 4 per page", 2, true, true, true, Sjis("画面コード：d0000001　画面名：はじめ")},
      {"name alone", 1, false, true, true, Sjis("画面名：はじめ")},
      {"code alone", 1, true, false, true, Sjis("画面コード：d0000001")},
      {"no labels from 4 per page", 4, true, true, true, Sjis("d0000001：はじめ")},
      {"name alone from 4", 8, false, true, true, Sjis("はじめ")},
      {"code alone from 4", 64, true, false, true, "d0000001"},
      {"information not allowed", 1, true, true, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScnPrintOptions o;
    o.perPage = row.perPage;
    o.screenCode = row.code;
    o.screenName = row.screenName;
    o.infoAllowed = row.info;
    EXPECT_EQ(ScreenCaption(o, "d0000001", Sjis("はじめ")), row.caption);
  }
  ScnPrintOptions o;
  // The last argument tells whether the line stands at the start. If it does not, a full-width
  // blank parts it from the text before, as in the next case.
  EXPECT_EQ(GroupLine(o, "f0000002", true, Sjis("導入"), true), Sjis("画面群：f0000002：導入"));
  EXPECT_EQ(GroupLine(o, "f0000002", false, "", false), Sjis("　画面群：f0000002"));
  // A page without a group id, such as one of a selection, gets no line even when a title is
  // given.
  EXPECT_EQ(GroupLine(o, "", true, "x", true), "");
  o.noGroupBreak = true;
  // Without group breaks one page may hold screens of several groups, so no single group could be
  // named on it.
  EXPECT_EQ(GroupLine(o, "f0000002", true, "x", true), "");
}

TEST(ScnPrintPlan, FontSizesAndTheirFileScaling) {
  // The caption size drops by 30 tenths somewhere between 8 and 32 screens per page, where the
  // cells get small. It stays the same on either side of that step.
  EXPECT_EQ(CaptionFontTenths(1, true), 100);
  EXPECT_EQ(CaptionFontTenths(8, true), 100);
  EXPECT_EQ(CaptionFontTenths(32, true), 70);
  EXPECT_EQ(CaptionFontTenths(64, true), 70);
  EXPECT_EQ(CaptionFontTenths(4, false), 110);
  EXPECT_EQ(CaptionFontTenths(64, false), 80);
  EXPECT_EQ(HeaderFontTenths(true), 100);
  EXPECT_EQ(HeaderFontTenths(false), 110);
  struct Row {
    int width, height, tenths, scaled;
  } rows[] = {
      {3507, 2480, 100, MulDiv(100, 7750, 2480) + 5},  // landscape: F = 2480 x 3.125
      {2480, 3507, 100, MulDiv(100, 10959, 3708) + 5},  // portrait: F = 3507 x 3.125 truncated
      {800, 600, 70, MulDiv(70, 1875, 2480) + 5},
      {438, 310, 110, MulDiv(110, 968, 2480) + 5},
  };
  // The height times 3.125, cut to a whole number, is set against 2480 in landscape and 3708 in
  // portrait, and 5 is added. For 800 x 600 that is 1875, and 70 x 1875 / 2480 = 52.9 rounds to
  // 53, which gives 58.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.width) + "x" + std::to_string(row.height));
    EXPECT_EQ(FilePageFontTenths(row.tenths, row.width, row.height), row.scaled);
  }
  // From 32 screens per page on, the margin and the gaps are half of what 8 per page use. The text
  // spacing shrinks only at 64, from 4 to 3.
  const ScnPrintLayoutValues few = LayoutValuesFor(8), many = LayoutValuesFor(32), most = LayoutValuesFor(64);
  EXPECT_EQ((std::vector<int>{few.margin, few.headerGap, few.inset, few.columnGap, few.textSpacing}),
            (std::vector<int>{8, 16, 8, 24, 4}));
  EXPECT_EQ((std::vector<int>{many.margin, many.headerGap, many.inset, many.columnGap, many.textSpacing}),
            (std::vector<int>{4, 8, 4, 12, 4}));
  EXPECT_EQ((std::vector<int>{most.margin, most.headerGap, most.inset, most.columnGap, most.textSpacing}),
            (std::vector<int>{4, 8, 4, 12, 3}));
}

TEST(ScnPrintPlan, PrintSizesLayoutChoicesCopiesAndFolderNames) {
  EXPECT_EQ(SplitPrintSizes(""), (std::vector<std::string>{"438x310", "800x600", "1024x768", "1280x1028",
                                                            "1753x1240", "3507x2480"}));
  // Blanks are removed inside an entry as well as around it. An entry without a height is kept as
  // it is, since splitting does not judge it: FilePageSize does.
  EXPECT_EQ(SplitPrintSizes(" 800x ,  640 x 480"), (std::vector<std::string>{"800x", "640x480"}));
  struct SizeRow {
    const char* entry;
    bool portrait;
    int width, height;
  } sizes[] = {
      {"800x", false, 3507, 2480}, {"800x", true, 2480, 3507}, {"640x480", false, 640, 480},
      {"640x480", true, 480, 640}, {"x480", false, 3507, 2480}, {"abc", false, 3507, 2480},
  };
  for (const SizeRow& row : sizes) {
    SCOPED_TRACE(std::string(row.entry) + (row.portrait ? " portrait" : ""));
    int w = 0, h = 0;
    // An entry that lacks either number falls back to 3507 x 2480. Portrait swaps the two values
    // after that, so the fallback is turned as well.
    FilePageSize(row.entry, row.portrait, w, h);
    EXPECT_EQ(w, row.width);
    EXPECT_EQ(h, row.height);
  }
  const int perPage[] = {1, 4, 1, 2, 8, 32, 64};
  const bool landscape[] = {true, true, false, false, false, false, true};
  // The loop runs over the program's own list, so a choice added there needs an entry in both
  // arrays above.
  for (std::size_t i = 0; i < LayoutChoices().size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(LayoutChoices()[i].perPage, perPage[i]);
    EXPECT_EQ(LayoutChoices()[i].landscape, landscape[i]);
  }
  EXPECT_EQ(ClampCopies(0), 1);
  EXPECT_EQ(ClampCopies(-5), 1);
  EXPECT_EQ(ClampCopies(3), 3);
  // 32767 is the largest value of a signed 16-bit number. Larger requests are held there, and zero
  // or less becomes one copy.
  EXPECT_EQ(ClampCopies(32767 + 1), 32767);
  EXPECT_EQ(ClampCopies(100000), 32767);
  struct NameRow {
    const char* name;
    std::string title;
    std::string folder;
  } names[] = {
      {"separators and dots", "a\\..\\b", "a_.._b"},
      {"dot dot", "..", "c0000001"},
      {"empty", "", "c0000001"},
      {"drive colon", "c:d", "c_d"},
      {"slash", "x/y", "x_y"},
      {"double-byte kept", Sjis("表示"), Sjis("表示")},
      {"trailing blank", "abc. ", "abc"},
  };
  // Separators and colons become "_", which turns a path into one plain name: in "a_.._b" the dots
  // no longer lead upwards. Dots and blanks at the end are cut, so ".." has nothing left and the
  // fallback name is taken.
  for (const NameRow& row : names) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SafeFolderName(row.title, "c0000001"), row.folder);
  }
  // The fallback goes through the same rules. When it too comes to nothing, a fixed name keeps the
  // result from being empty.
  EXPECT_EQ(SafeFolderName("..", ".."), "course");
  // The pattern is a p, exactly four digits and the extension, in either case. Old page files are
  // recognised by it before a new run, so it must not match a name the user might have chosen,
  // such as x.emf.
  EXPECT_TRUE(IsPageFileName("p0001.emf"));
  EXPECT_TRUE(IsPageFileName("P0012.EMF"));
  EXPECT_FALSE(IsPageFileName("x.emf"));
  EXPECT_FALSE(IsPageFileName("p001.emf"));
  EXPECT_FALSE(IsPageFileName("p00012.emf"));
  EXPECT_EQ(PageFileName(3), "p0003.emf");
}

// With breaks, the second group starts a new page at cell 0 and the fourth cell of the first page
// stays empty. Without them the six screens fill four cells and then two, and the pages have no
// group id because groups mix on them.
TEST(ScnPrintPlan, PagesAndSlotsFollowTheGroupBreaks) {
  const std::vector<ScnPrintGroup> groups = {{{"d1", "d2", "d3"}, "f0000001"}, {{"d4", "d5", "d6"}, "f0000002"}};
  const std::vector<PlannedPage> broken = PlanPages(groups, 4, false);
  ASSERT_EQ(broken.size(), 2u);
  EXPECT_EQ(broken[0].groupId, "f0000001");
  EXPECT_EQ(broken[1].groupId, "f0000002");
  for (const PlannedPage& page : broken) {
    ASSERT_EQ(page.cells.size(), 3u);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(page.cells[static_cast<std::size_t>(c)].cell, c);
  }
  EXPECT_EQ(broken[1].cells[0].screenId, "d4");
  const std::vector<PlannedPage> running = PlanPages(groups, 4, true);
  ASSERT_EQ(running.size(), 2u);
  EXPECT_EQ(running[0].groupId, "");
  EXPECT_EQ(running[1].groupId, "");
  ASSERT_EQ(running[0].cells.size(), 4u);
  // The first screen of the second group takes the cell that a break would have left empty.
  EXPECT_EQ(running[0].cells[3].screenId, "d4");
  ASSERT_EQ(running[1].cells.size(), 2u);
  EXPECT_EQ(running[1].cells[0].screenId, "d5");
  EXPECT_EQ(running[1].cells[1].cell, 1);
}

// ---- The run ------------------------------------------------------------------------------------

// A page canvas and output that record what is drawn.
class RecordingOutput : public ScnPageOutputI, public ScnPageCanvasI {
 public:
  int DpiX() override { return 96; }
  int DpiY() override { return 96; }
  // Stands in for real font metrics: 100 tenths are 20 units high whatever fonts the machine has,
  // so the layout comes out the same everywhere.
  int TextHeight(int tenths) override { return tenths / 5; }
  bool StartDocument(const std::string& job) override {
    log.push_back("start " + job);
    return true;
  }
  // The output is its own canvas, so calls for the document and calls for the page land in one log
  // in their true order.
  ScnPageCanvasI* BeginPage() override {
    log.push_back("page");
    return this;
  }
  bool EndPage() override {
    log.push_back("end");
    return true;
  }
  bool EndDocument() override {
    log.push_back("done");
    return true;
  }
  void AbortDocument() override { log.push_back("abort"); }
  // Rectangles are not logged here or below: the run tests check order and text, and the layout
  // tests check the places.
  void DrawText(const VRect&, const std::string& text, int tenths, bool centred) override {
    log.push_back("text " + std::to_string(tenths) + (centred ? " centred " : " left ") + text);
  }
  bool DrawBitmap(const VRect&, platform::gfx::Bitmap& bitmap) override {
    // One corner pixel is enough to tell what the bitmap held at the edge that ColourScreens
    // leaves unpainted.
    log.push_back("bitmap " + std::to_string(bitmap.GetPixel(0, 0)));
    return true;
  }
  void FrameRect(const VRect&) override { log.push_back("frame"); }

  std::vector<std::string> log;
};

// Screens drawn as one colour each; "missing" ones do not open.
class ColourScreens : public ScnScreenSourceI {
 public:
  bool DrawScreen(const std::string& id, platform::gfx::Bitmap& bitmap, std::string& name) override {
    if (id == "missing") return false;
    platform::gfx::Dc dc(&bitmap);
    // The two-pixel border is left out on purpose, so that the corner still shows what the run had
    // filled the bitmap with before the screen was drawn.
    dc.FillSolidRect({2, 2, bitmap.width() - 2, bitmap.height() - 2}, colour);
    name = "n" + id;
    return true;
  }
  COLORREF colour = RGB(0, 0, 255);
};

class CountingProgress : public ScnPrintProgressI {
 public:
  // The question is counted before it is answered, and asked stands on the left of && so that it
  // counts even when no abort is wanted. With abortAt at 2 the first two questions get false and
  // the third gets true. A negative abortAt never aborts.
  bool Aborted() override { return ++asked > abortAt && abortAt >= 0; }
  void SetText(const std::string& text) override { texts.push_back(text); }
  void Step() override { ++steps; }
  int asked = 0;
  int abortAt = -1;
  int steps = 0;
  std::vector<std::string> texts;
};

// Two groups of three screens at four per page. One screen of the second group does not open, and
// that group has no title to be found, so a single input covers the normal path and both gaps.
ScnPrintRunInput SixScreens(bool noGroupBreak) {
  ScnPrintRunInput input;
  input.options.page = {0, 0, 1123, 794};
  input.options.perPage = 4;
  input.options.infoAllowed = true;
  input.options.screenCode = true;
  input.options.noGroupBreak = noGroupBreak;
  input.options.rangeKind = 0;
  input.groups = {{{"d1", "d2", "d3"}, "f0000001"}, {{"d4", "missing", "d6"}, "f0000002"}};
  input.bitmapWidth = 40;
  input.bitmapHeight = 30;
  input.headerText = "H";
  input.jobName = "job";
  input.groupTitle = [](const std::string& id, std::string& title) {
    // Takes what follows the seventh character, so f0000001 becomes T1. An id shorter than seven
    // characters would make substr throw.
    title = "T" + id.substr(7);
    // For f0000002 the title is filled in and still reported as not found, so the run must go by
    // the return value and not by the text.
    return id != "f0000002";
  };
  return input;
}

TEST(ScnPrintRun, DrawsEachPageWithItsGroupLineAndCaptions) {
  RecordingOutput output;
  ColourScreens screens;
  CountingProgress progress;
  EXPECT_EQ(RunScreenPrint(SixScreens(false), output, screens, progress), ScnPrintResult::kPrinted);
  const std::string corner = std::to_string(RGB(255, 255, 255));  // the screens leave their corner white
  // The header text and the group line are drawn as one string. The second page shows the group's
  // code alone, because its title was reported as not found.
  const std::vector<std::string> expected = {
      "start job", "page", "text 100 left H" + Sjis("　画面群：f0000001：T1"),
      "bitmap " + corner, "frame", "text 100 centred d1",
      "bitmap " + corner, "frame", "text 100 centred d2",
      "bitmap " + corner, "frame", "text 100 centred d3", "end",
      "page", "text 100 left H" + Sjis("　画面群：f0000002"),
      "bitmap " + corner, "frame", "text 100 centred d4",
      // The screen that does not open leaves its cell empty and unframed.
      "bitmap " + corner, "frame", "text 100 centred d6", "end", "done"};
  EXPECT_EQ(output.log, expected);
  // The screen that did not open counts as a step too, so the bar reaches its end.
  EXPECT_EQ(progress.steps, 6);
  // The name is shown before the screen is drawn, so it also appears for the one that fails to
  // open.
  EXPECT_EQ(progress.texts, (std::vector<std::string>{"d1", "d2", "d3", "d4", "missing", "d6"}));
}

TEST(ScnPrintRun, WithoutGroupBreaksTheScreensRunOnWithoutGroupLines) {
  RecordingOutput output;
  ColourScreens screens;
  CountingProgress progress;
  ScnPrintRunInput input = SixScreens(true);
  // Without breaks there is no group line to reserve the band for, and without the band "H" would
  // not be drawn.
  input.options.author = true;  // so that the header band is reserved
  EXPECT_EQ(RunScreenPrint(input, output, screens, progress), ScnPrintResult::kPrinted);
  std::vector<std::string> heads;
  int pages = 0, ends = 0;
  for (std::size_t i = 0; i < output.log.size(); ++i) {
    if (output.log[i] == "page") {
      ++pages;
      // The header is the first thing drawn on a page, so the entry after "page" is the one to
      // compare.
      heads.push_back(output.log[i + 1]);
    }
    if (output.log[i] == "end") ++ends;
  }
  EXPECT_EQ(pages, 2);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(heads, (std::vector<std::string>{"text 100 left H", "text 100 left H"}));
}

TEST(ScnPrintRun, AnAbortStopsBeforeTheNextScreen) {
  RecordingOutput output;
  ColourScreens screens;
  CountingProgress progress;
  progress.abortAt = 2;
  EXPECT_EQ(RunScreenPrint(SixScreens(false), output, screens, progress), ScnPrintResult::kAborted);
  // The run asks once before each screen: the third question is answered with true, and two
  // screens are done by then.
  EXPECT_EQ(progress.steps, 2);
  // The document is given up and not ended, so the output learns that the pages drawn so far are
  // not a finished job.
  EXPECT_EQ(output.log.back(), "abort");
}

TEST(ScnPrintRun, AnUnknownLayoutPrintsNothing) {
  RecordingOutput output;
  ColourScreens screens;
  CountingProgress progress;
  ScnPrintRunInput input = SixScreens(false);
  input.options.landscape = false;  // four per page exists only in landscape
  EXPECT_EQ(RunScreenPrint(input, output, screens, progress), ScnPrintResult::kFailed);
  // The layout is checked before the document is started, so there is nothing to abort.
  EXPECT_TRUE(output.log.empty());
}

// ---- Page files -------------------------------------------------------------------------------------

std::span<const std::uint8_t> Span(const std::string& s) {
  // The span only points into the string, so the string has to live as long as the span is used.
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

ScnPrintRunInput FileRun(const std::string& folder) {
  ScnPrintRunInput input;
  ScnPrintOptions& o = input.options;
  o.fileOutput = true;
  FilePageSize("800x600", false, o.fileWidth, o.fileHeight);
  // The page must have the size the output is made with, 800 x 600 in these tests, or the cell
  // would not fit the page.
  o.page = {0, 0, o.fileWidth, o.fileHeight};
  o.perPage = 1;
  o.infoAllowed = true;
  o.screenCode = true;
  o.screenName = true;
  o.noGroupBreak = true;
  // A selection without a group id and with no header text leaves the whole page to the one cell
  // and its caption.
  o.rangeKind = 2;
  o.folder = folder;
  input.groups = {{{"d0000001", "d0000002"}, ""}};
  input.bitmapWidth = 80;
  input.bitmapHeight = 60;
  return input;
}

TEST(ScnPrintRun, MetafilePagesGoIntoASafeFolderAndReadBack) {
  vt_test::UseProjectFonts();
  vt_test::TempDir dir;
  const std::string chosen = vt_test::InternalPath(dir.path()) + "\\";
  const std::string folder = MakeMetafileFolder(chosen, "a\\..\\b", "c0000001");
  // Stops the test here if the name is wrong, since what follows writes files into that folder.
  ASSERT_EQ(folder, chosen + "a_.._b\\");
  const fs::path native = dir / "a_.._b";
  // The user's own metafile stays; a page file of an earlier, longer run goes.
  vt_test::WriteFileBytes(native / "x.emf", "mine");
  vt_test::WriteFileBytes(native / "p0007.emf", "old page");

  ScnMetafileOutput output(folder, 800, 600, 1024, 768);
  ColourScreens screens;
  screens.colour = RGB(0, 0, 255);
  CountingProgress progress;
  ASSERT_EQ(RunScreenPrint(FileRun(folder), output, screens, progress), ScnPrintResult::kPrinted);
  EXPECT_EQ(output.PagesWritten(), 2);
  EXPECT_EQ(vt_test::ReadFileBytes(native / "x.emf"), "mine");
  // The run writes two pages only. A leftover seventh page would look like a part of it.
  EXPECT_FALSE(fs::exists(native / "p0007.emf"));
  // Had the separators survived, "a\..\b" would have led to a folder b beside the one meant.
  EXPECT_FALSE(fs::exists(dir / "b"));

  for (const char* name : {"p0001.emf", "p0002.emf"}) {
    SCOPED_TRACE(name);
    const std::string bytes = vt_test::ReadFileBytes(native / name);
    int w = 0, h = 0;
    ASSERT_TRUE(MetafileFrameSize(Span(bytes), w, h));
    // A metafile frame is measured in hundredths of a millimetre, 2540 to the inch: 800 dots at 96
    // per inch are 21167 when rounded, and 600 are 15875.
    EXPECT_EQ(w, MulDiv(800, 2540, 96));
    EXPECT_EQ(h, MulDiv(600, 2540, 96));
    // The header's reference size in millimetres at 96 dots per inch.
    ASSERT_GT(bytes.size(), 80u);
    // Reads the two low bytes of a little-endian field, which is enough as the values expected
    // here stay below 65536.
    const auto at = [&bytes](std::size_t i) {
      return static_cast<int>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8);
    };
    EXPECT_EQ(at(72), 1024);
    // 1024 dots at 96 per inch are 270.9 millimetres, cut to 270 by the integer division. The
    // height of 768 gives 203 in the same way.
    EXPECT_EQ(at(80), 1024 * 2540 / 9600);
    EXPECT_EQ(at(84), 768 * 2540 / 9600);
    std::string svg;
    ASSERT_TRUE(MetafileToSvg(Span(bytes), svg));
    // The fifth character of the file name is the last digit of the page number, which here equals
    // the last digit of the screen's id.
    const std::string id = std::string("d000000") + name[4];
    EXPECT_NE(svg.find(id), std::string::npos) << id;
    // The caption is built in CP932 and the SVG holds UTF-8, so the text has to be converted
    // before it can be found.
    EXPECT_NE(svg.find(platform::text::ToUtf8Lossy(Sjis("画面名：n") + id)), std::string::npos);
    // Drawn back, the screen's colour fills the middle of the page's one cell; the margin stays
    // white.
    std::unique_ptr<platform::gfx::Bitmap> page = platform::gfx::Bitmap::Create(800, 600);
    page->Fill(RGB(255, 255, 255));
    platform::gfx::Dc dc(page.get());
    ASSERT_TRUE(platform::gfx::DrawSvg(dc, svg, 0, 0, 800, 600));
    // The point lies a little above the middle of the page, because the caption band below the
    // image pushes the image up.
    EXPECT_EQ(page->GetPixel(400, 290), RGB(0, 0, 255));
    EXPECT_EQ(page->GetPixel(2, 2), RGB(255, 255, 255));
  }
}

// The page files go into the folder named after the title inside the chosen folder, never beside
// it, whatever the last bytes: a title that ends in a lead byte without its trail byte (which would
// take the "\" after it), a lead byte before a byte a name cannot hold, a chosen folder whose name
// ends in "表" (whose second byte is 0x5C) or that is given with its separator.
TEST(ScnPrintRun, PagesGoIntoTheTitlesFolderInsideTheChosenOneWhateverTheLastBytes) {
  vt_test::UseProjectFonts();
  const std::string hyo = Sjis("表");
  struct Row {
    const char* name;
    std::string chosen;  // the chosen folder's name below the temporary folder, CP932
    bool separator;      // the chosen folder is given with a separator
    std::string title;
    std::string folder;  // the name of the folder the pages go into
  };
  const Row rows[] = {
      {"a title ending in a lone lead byte", "out", false, "abc\x95", "abc_"},
      {"a title ending in a lone lead byte, a separator given", "out", true, "abc\x95", "abc_"},
      {"a title ending in 表", "out", false, Sjis("教材") + hyo, Sjis("教材") + hyo},
      {"a lead byte before a slash", "out", false, "a\x95/b", "a__b"},
      {"a lead byte before a colon", "out", false, "x\x82:y", "x__y"},
      {"a chosen folder ending in 表", hyo, false, "t", "t"},
      {"a chosen folder ending in 表, a separator given", hyo, true, "t", "t"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    std::string chosen_native, folder_native;
    // The run works with CP932 names and the file system with UTF-8, so each name is needed in
    // both forms: one to call the code with and one to look for on disk.
    ASSERT_TRUE(platform::text::Cp932ToUtf8(row.chosen, chosen_native));
    ASSERT_TRUE(platform::text::Cp932ToUtf8(row.folder, folder_native));
    fs::create_directories(dir / chosen_native);
    const std::string chosen = vt_test::InternalPath(dir / chosen_native);
    const std::string folder = MakeMetafileFolder(chosen + (row.separator ? "\\" : ""), row.title, "c0000001");
    // One separator stands between the two names whether or not the caller gave it. A test of the
    // last byte alone would take the second byte of 表 for a separator and leave it out.
    EXPECT_EQ(folder, chosen + "\\" + row.folder + "\\");
    ScnMetafileOutput output(folder, 800, 600, 1024, 768);
    ColourScreens screens;
    CountingProgress progress;
    ASSERT_EQ(RunScreenPrint(FileRun(folder), output, screens, progress), ScnPrintResult::kPrinted);
    std::vector<std::string> written;
    // Walks the whole temporary folder and not just the expected one, so that a page written
    // beside it shows up as well.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
      if (entry.is_regular_file()) written.push_back(fs::relative(entry.path(), dir.path()).string());
    }
    // Directory entries come in no fixed order.
    std::sort(written.begin(), written.end());
    const fs::path inside = fs::path(chosen_native) / folder_native;
    EXPECT_EQ(written, (std::vector<std::string>{(inside / "p0001.emf").string(), (inside / "p0002.emf").string()}));
  }
  // A chosen folder that ends in a lone lead byte is no folder a separator can follow.
  EXPECT_EQ(MakeMetafileFolder("C:\\out\x95", "t", "c0000001"), "");
  // The fallback name is the course folder's, read by characters.
  EXPECT_EQ(CourseFolderNameOf("C:\\a\\" + hyo + "\\course.cap"), hyo);
  // The name is that of the folder directly around the course file, not of one further up.
  EXPECT_EQ(CourseFolderNameOf("C:\\a\\c0000001\\course.cap"), "c0000001");
}

TEST(ScnPrintRun, AFailingPageFileStopsTheRunAndKeepsThePagesBefore) {
  // Fails each write step of a two-page run in turn: the run reports the failure, never leaves a
  // partial page file, and every page before the failing one is complete.
  for (int step = 1;; ++step) {
    SCOPED_TRACE(step);
    vt_test::TempDir dir;
    const std::string folder = MakeMetafileFolder(vt_test::InternalPath(dir.path()) + "\\", "t", "c");
    ScnMetafileOutput output(folder, 800, 600, 1024, 768);
    ColourScreens screens;
    CountingProgress progress;
    // Armed after the folder is made, so that the steps counted are those of the run.
    platform::fs::testing::FailWriteStep(step);
    const ScnPrintResult result = RunScreenPrint(FileRun(folder), output, screens, progress);
    // Disarmed at once, so that a failure that did not come up in this run cannot hit a later
    // write.
    platform::fs::testing::FailWriteStep(0);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir / "t")) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // The run succeeds once the step to fail lies beyond its last write. All failure points have
    // been tried by then, and the loop ends.
    if (result == ScnPrintResult::kPrinted) {
      EXPECT_EQ(left, (std::vector<std::string>{"p0001.emf", "p0002.emf"}));
      // If the very first round succeeded, no failure was ever produced and the test would have
      // shown nothing.
      ASSERT_GT(step, 1);
      break;
    }
    ASSERT_EQ(result, ScnPrintResult::kFailed);
    // The first page may be complete, but the failure fell before the second was, so two files
    // would mean that a partial one was left behind.
    ASSERT_LE(left.size(), 1u);
    if (!left.empty()) {
      EXPECT_EQ(left[0], "p0001.emf");
      int w = 0, h = 0;
      // The temporary string lives until the end of the full expression, so the span into it is
      // still valid during the call.
      EXPECT_TRUE(MetafileFrameSize(Span(vt_test::ReadFileBytes(dir / "t" / "p0001.emf")), w, h));
    }
    // Keeps the loop from running forever should the run fail at every step.
    ASSERT_LT(step, 100);
  }
}

// Screens of a colour each: d0000001 red, d0000002 green, d0000003 blue.
class ColourEachScreens : public ScnScreenSourceI {
 public:
  bool DrawScreen(const std::string& id, platform::gfx::Bitmap& bitmap, std::string& name) override {
    platform::gfx::Dc dc(&bitmap);
    // Fills the bitmap to its edges, unlike ColourScreens, as here the colour alone tells the
    // pages apart.
    dc.FillSolidRect({0, 0, bitmap.width(), bitmap.height()}, ColourOf(id));
    name = "n" + id;
    return true;
  }
  // Static and public so that the test takes the expected colour from the same place as the
  // drawing. An id other than the first two gives blue.
  static COLORREF ColourOf(const std::string& id) {
    return id == "d0000001" ? RGB(255, 0, 0) : id == "d0000002" ? RGB(0, 255, 0) : RGB(0, 0, 255);
  }
};

// Printing to the print dialog's file destination: PDF and PostScript hold every page in the one
// file chosen; SVG holds one page, so each page arrives as a file of its own named as the metafile
// pages are, and each file, read back, shows its own screen.
TEST(ScnPrintRun, PrintToFileKeepsEveryPageInEachFormat) {
  using Format = platform::gfx::PageFile::Format;
  struct Row {
    const char* name;
    Format format;
    const char* chosen;
    std::vector<std::string> files;
  } rows[] = {
      {"pdf", Format::kPdf, "run.pdf", {"run.pdf"}},
      {"ps", Format::kPostScript, "run.ps", {"run.ps"}},
      {"svg", Format::kSvg, "run.svg", {"runp0001.svg", "runp0002.svg", "runp0003.svg"}},
  };
  const std::vector<std::string> ids = {"d0000001", "d0000002", "d0000003"};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TempDir dir;
    ScnPageFileOutput output(vt_test::InternalPath(dir.path() / row.chosen), row.format, 400, 300, 96);
    ScnPrintRunInput input;
    ScnPrintOptions& o = input.options;
    // The page size is read back from the output and not repeated here, so the layout follows
    // whatever size the output settled on.
    o.page = {0, 0, output.width(), output.height()};
    o.perPage = 1;
    o.infoAllowed = true;
    o.noGroupBreak = true;
    o.rangeKind = 2;
    input.groups = {{ids, ""}};
    input.bitmapWidth = 80;
    input.bitmapHeight = 60;
    input.jobName = "run";
    ColourEachScreens screens;
    CountingProgress progress;
    ASSERT_EQ(RunScreenPrint(input, output, screens, progress), ScnPrintResult::kPrinted);
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(dir.path())) written.push_back(entry.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, row.files);
    // The list has an entry for each file and not for each page: one for PDF and PostScript, three
    // for SVG.
    ASSERT_EQ(output.Written().size(), row.files.size());
    // Only SVG is drawn back and compared by colour. For the other two formats the check ends with
    // the names and the number of files.
    if (row.format != Format::kSvg) continue;
    for (std::size_t page = 0; page < row.files.size(); ++page) {
      SCOPED_TRACE(row.files[page]);
      EXPECT_EQ(output.Written()[page], vt_test::InternalPath(dir.path() / row.files[page]));
      const std::string svg = vt_test::ReadFileBytes(dir.path() / row.files[page]);
      std::unique_ptr<platform::gfx::Bitmap> drawn = platform::gfx::Bitmap::Create(400, 300);
      ASSERT_NE(drawn, nullptr);
      // A white ground makes a page that draws nothing fail the colour check, as none of the three
      // screens is white.
      drawn->Fill(RGB(255, 255, 255));
      platform::gfx::Dc dc(drawn.get());
      ASSERT_TRUE(platform::gfx::DrawSvg(dc, svg, 0, 0, 400, 300));
      // The page's one cell holds its screen, stretched: the page's middle has the screen's colour.
      EXPECT_EQ(drawn->GetPixel(200, 150), ColourEachScreens::ColourOf(ids[page]));
    }
  }
}

// The extension is taken off in either case, the page number is added in four digits as in
// p0001.emf, and ".svg" is put back in small letters. A path without an extension gets one.
TEST(ScnPrintPlan, SvgPagesAreNamedAsMetafilePagesAre) {
  EXPECT_EQ(SvgPagePath("C:\\out\\run.svg", 1), "C:\\out\\runp0001.svg");
  EXPECT_EQ(SvgPagePath("C:\\out\\run.SVG", 12), "C:\\out\\runp0012.svg");
  EXPECT_EQ(SvgPagePath("C:\\out\\run", 3), "C:\\out\\runp0003.svg");
}

}  // namespace
