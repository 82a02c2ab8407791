// The tag details dialog's rules: the list it shows, Reset, whether OK leaves the object
// customised, and its signed coordinates.
#include "screenedit/tagdetails.h"

#include <gtest/gtest.h>

#include "screenedit/framerect.h"

namespace {

// Three rows, so a case can hold the row count level while it changes a name's or a value's case.
const DataUnitList kGenerated = {{"SRC", "a.avi"}, {"WIDTH", "320"}, {"HEIGHT", "240"}};

}  // namespace

// SetData takes the custom name and list first, then the generated pair, then left and top. An
// empty custom name here means the object is not customised.
TEST(TagDetails, TheGridShowsTheCustomListOnlyWhileCustomised) {
  TagDetailsC details;
  details.SetData("", {}, "EMBED", kGenerated, 0, 0);
  EXPECT_EQ(details.GeneratedName(), "EMBED");
  EXPECT_FALSE(details.IsCustomised());
  EXPECT_EQ(details.ShownList(), kGenerated);

  const DataUnitList custom = {{"SRC", "b.avi"}};
  details.SetData("EMBED", custom, "EMBED", kGenerated, 0, 0);
  EXPECT_EQ(details.ShownList(), custom);
  // Reset shows the generated list again; the custom list stays until OK.
  details.Reset();
  EXPECT_EQ(details.ShownList(), kGenerated);
  std::string name;
  DataUnitList list;
  // GetData hands out the stored custom list, not the list on show, so a Reset without Accept
  // loses nothing.
  details.GetData(name, list);
  EXPECT_EQ(list, custom);
}

TEST(TagDetails, OkDecidesWhetherTheObjectStaysCustomised) {
  // As long as kGenerated, so after Reset the result hangs on the contents, except in the case
  // with a fourth row.
  const DataUnitList three_custom = {{"SRC", "x.avi"}, {"WIDTH", "1"}, {"HEIGHT", "2"}};
  struct Row {
    const char* name;
    std::string custom_name;
    DataUnitList custom;
    bool reset;
    DataUnitList rows;
    bool customised;
  } rows[] = {
      {"never customised, OK unchanged: the lengths differ", "", {}, false, kGenerated, true},
      {"customised, Reset, OK with equal lists", "EMBED", three_custom, true, kGenerated, false},
      {"customised, OK without Reset", "EMBED", three_custom, false, kGenerated, true},
      {"a name's case changed is no change", "EMBED", three_custom, true,
       {{"src", "a.avi"}, {"Width", "320"}, {"HEIGHT", "240"}}, false},
      {"a value's case changed is a change", "EMBED", three_custom, true,
       {{"SRC", "A.AVI"}, {"WIDTH", "320"}, {"HEIGHT", "240"}}, true},
      {"a row added is a change", "EMBED", three_custom, true,
       {{"SRC", "a.avi"}, {"WIDTH", "320"}, {"HEIGHT", "240"}, {"LOOP", "TRUE"}}, true},
      {"an empty row is taken", "", {}, false, {{"", ""}}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TagDetailsC details;
    details.SetData(row.custom_name, row.custom, "EMBED", kGenerated, 5, 6);
    // Reset must come before Accept: the same kGenerated rows give false after it and true without
    // it.
    if (row.reset) details.Reset();
    details.Accept(row.rows, 5, 6);
    std::string name;
    DataUnitList list;
    details.GetData(name, list);
    if (row.customised) {
      // The name comes back as EMBED even where the custom name passed in was empty.
      EXPECT_EQ(name, "EMBED");
      EXPECT_EQ(list, row.rows);
    } else {
      EXPECT_EQ(name, "");
      EXPECT_TRUE(list.empty());
    }
  }
}

TEST(TagDetails, TheCoordinatesAreSigned) {
  TagDetailsC details;
  details.SetData("", {}, "IMG", {}, 10, 20);
  details.Accept({}, ReadSignedNumber("-15"), ReadSignedNumber("-0"));
  std::string name;
  DataUnitList list;
  // top starts at 1 so that a GetData which left it alone would fail against the expected 0.
  int left = 0, top = 1;
  details.GetData(name, list, left, top);
  EXPECT_EQ(left, -15);
  EXPECT_EQ(top, 0);

  // Text that is not wholly a number gives 0, not its leading digits: "3x" is 0, not 3. Eleven
  // nines do not fit a 32-bit int and also give 0 instead of a clamped limit.
  struct Row {
    const char* text;
    int value;
  } numbers[] = {{"", 0},   {"-", 0},   {"12", 12},   {"-12", -12}, {"3x", 0},
                 {"99999999999", 0}, {"-99999999999", 0}, {"x3", 0}};
  for (const Row& row : numbers) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadSignedNumber(row.text), row.value);
  }
}
