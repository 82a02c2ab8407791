// The evaluation-variable usage sheet without its window: the records split over the pages, the rows
// a shown page gets, and what comes back after OK, records no page shows included.
#include "learning/varusage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each record becomes "name=value" with the value untouched, so the blanks in "I03=  three  " stay
// in the text and a list that was trimmed differs from one that was not.
std::vector<std::string> Names(const DataUnitList& list) {
  std::vector<std::string> names;
  for (const DATA_UNIT& record : list) names.push_back(record.name + "=" + record.value);
  return names;
}

const DataUnitList kGiven = {{"I03", "  three  "}, {"U02", "u"}, {"i05", "lower"}, {"I5x", "odd"},
                             {"F01", "f"},         {"D02", "d"}, {"X", "no page"}, {"I", "too short"}};

TEST(VariableUsage, OnePagePerLetterWithItsCountAndItsRecords) {
  VariableUsageSheet sheet(kGiven);
  ASSERT_EQ(sheet.Pages().size(), 4u);
  struct Row {
    const char* title;
    char letter;
    int count;
    std::vector<std::string> records;
  };
  const Row rows[] = {
      {"I01-56", 'I', 56, {"I03=  three  ", "I5x=odd"}},
      {"U01-40", 'U', 40, {"U02=u"}},
      {"D01-08", 'D', 8, {"D02=d"}},
      {"F01-16", 'F', 16, {"F01=f"}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(rows[i].title);
    const VariableUsagePage& page = sheet.Pages()[i];
    EXPECT_EQ(page.TabTitle(), rows[i].title);
    EXPECT_EQ(page.Letter(), rows[i].letter);
    EXPECT_EQ(page.Count(), rows[i].count);
    EXPECT_EQ(Names(page.Records()), rows[i].records) << "the letter is compared exactly: i05 is on no page";
  }
}

TEST(VariableUsage, AShownPageHasOneRowPerVariable) {
  VariableUsageSheet sheet(kGiven);
  VariableUsagePage& page = sheet.Pages()[0];
  // The rows are read only after Open; the check before it shows that a new sheet has its pages
  // closed.
  EXPECT_FALSE(page.IsOpen());
  page.Open();
  ASSERT_TRUE(page.IsOpen());
  ASSERT_EQ(page.Rows().size(), 56u);
  EXPECT_EQ(page.Rows()[0], (std::pair<std::string, std::string>{"  I01", ""}));
  // Row index is the variable number less one, so index 2 is I03. The row's name carries two
  // leading blanks and the text is still untrimmed at this point.
  EXPECT_EQ(page.Rows()[2], (std::pair<std::string, std::string>{"  I03", "  three  "}));
  EXPECT_EQ(page.Rows()[55].first, "  I56");
}

TEST(VariableUsage, WhatComesBackAfterOk) {
  struct Row {
    const char* name;
    std::vector<int> opened;
    std::vector<std::pair<int, std::pair<int, std::string>>> typed;  // page, row, text
    std::vector<std::string> result;
  };
  // In the second case I03 holds the last text, so I01 and I02 come back empty and I04 to I56 are
  // left out. The leftovers follow the order of kGiven, which puts i05 before I5x.
  const Row rows[] = {
      {"nothing shown: every record as it came, unmatched ones after the pages'",
       {},
       {},
       {"I03=  three  ", "I5x=odd", "U02=u", "D02=d", "F01=f", "i05=lower", "X=no page", "I=too short"}},
      {"the I page shown: rows up to the last text, trimmed; I5x kept after the pages'",
       {0},
       {},
       {"I01=", "I02=", "I03=three", "U02=u", "D02=d", "F01=f", "i05=lower", "I5x=odd", "X=no page",
        "I=too short"}},
      {"a shown page without texts gives nothing",
       {0, 1},
       {{1, {1, "   "}}, {0, {2, ""}}},
       {"D02=d", "F01=f", "i05=lower", "I5x=odd", "X=no page", "I=too short"}},
      {"texts typed on a shown page",
       {2},
       {{2, {3, " four "}}, {2, {0, "one"}}},
       {"I03=  three  ", "I5x=odd", "U02=u", "D01=one", "D02=d", "D03=", "D04=four", "F01=f", "i05=lower",
        "X=no page", "I=too short"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VariableUsageSheet sheet(kGiven);
    // Pages are opened before the typing, since a typed text is written into a row by index. Page
    // 2, row 3 is D04.
    for (int page : row.opened) sheet.Pages()[static_cast<std::size_t>(page)].Open();
    for (const auto& [page, cell] : row.typed)
      sheet.Pages()[static_cast<std::size_t>(page)].Rows()[static_cast<std::size_t>(cell.first)].second = cell.second;
    EXPECT_EQ(Names(sheet.Collect()), row.result);
  }
}

TEST(VariableUsage, AnEmptyListGivesAnEmptyList) {
  VariableUsageSheet sheet({});
  // Collect runs twice on one sheet, first with closed pages and then with opened ones, whose
  // blank rows must add nothing.
  EXPECT_TRUE(sheet.Collect().empty());
  for (VariableUsagePage& page : sheet.Pages()) page.Open();
  EXPECT_TRUE(sheet.Collect().empty());
}

}  // namespace
