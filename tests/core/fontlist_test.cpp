/*
 * Checks FontListC in two ways: through the shared instance that serves the project fonts, and
 * through separate lists built from hand-made families whose contents fix the expected indexes. A
 * face name is looked up to an index, and the index leads to a record; when no record matches,
 * font creation falls back to the default record. Created fonts sit in a reference-counted cache,
 * so each CreateFont needs its own ReleaseFont. The shared instance outlives a single test, which
 * is why its cache count is compared with a starting value and brought back to it.
 */
#include "core/fontlist.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/text/cp932.h"
#include "tests/support/gfx_support.h"

using platform::gfx::FontFamily;
using platform::text::Sjis;

namespace {

class FontList : public testing::Test {
 protected:
  // Runs ahead of each test body, so the project fonts are chosen before that body reaches
  // FontListC::Instance().
  void SetUp() override { vt_test::UseProjectFonts(); }

  // Sets only the face and keeps the caller's order, leaving the sorting to the list under test.
  static std::vector<FontFamily> Families(std::initializer_list<std::string> faces) {
    std::vector<FontFamily> out;
    for (const std::string& f : faces) {
      FontFamily family;
      family.face = f;
      out.push_back(family);
    }
    return out;
  }
};

TEST_F(FontList, InstalledListIsSortedByteWiseAndHoldsTheMappedFaces) {
  FontListC& list = FontListC::Instance();
  ASSERT_GT(list.GetCount(), 0);
  // Compares each name with the one before it; equal neighbours pass, since a list may hold
  // duplicates.
  for (int i = 1; i < list.GetCount(); ++i)
    EXPECT_LE(std::string(list.GetFaceName(i - 1)), std::string(list.GetFaceName(i)));
  int gothic = list.FindFace(Sjis("ＭＳ ゴシック"));
  ASSERT_GE(gothic, 0);
  EXPECT_EQ(list.GetLogFont(gothic)->log_font.charset, platform::gfx::SHIFTJIS_CHARSET);
  EXPECT_GE(list.FindFace(Sjis("@ＭＳ ゴシック")), 0);
  EXPECT_GE(list.FindFace(Sjis("ＭＳ Ｐ明朝")), 0);
  EXPECT_EQ(list.GetDefaultFace(), Sjis("ＭＳ ゴシック"));
  // Index -1 means the default face's record here, while GetFaceName gives null for the same
  // index.
  EXPECT_EQ(list.GetLogFont(-1), list.GetLogFont(gothic));
  EXPECT_EQ(list.GetFaceName(list.GetCount()), nullptr);
  EXPECT_EQ(list.GetFaceName(-1), nullptr);
  EXPECT_EQ(list.GetLogFont(list.GetCount()), nullptr);
}

TEST_F(FontList, FindFaceTriesExactNamesBeforeNamesWithoutBlanks) {
  FontListC list(Families({Sjis("ＭＳ ゴシック"), "A B", "AB", "Other"}));
  ASSERT_EQ(std::string(list.GetFaceName(0)), "A B");  // sorted: " " before "B"
  EXPECT_EQ(list.FindFace(Sjis("ＭＳゴシック")), list.FindFace(Sjis("ＭＳ ゴシック")));
  EXPECT_EQ(list.FindFace("AB"), 1);  // the exact "AB", not "A B" without its blank
  EXPECT_EQ(list.FindFace(nullptr), -1);
  EXPECT_EQ(list.FindFace("Missing"), -1);

  // Blanks are dropped from the record's name, not from the name asked for, so this pair fails
  // where the reverse pair above matched.
  FontListC blankless(Families({Sjis("ＭＳゴシック")}));
  EXPECT_EQ(blankless.FindFace(Sjis("ＭＳ ゴシック")), -1);
}

TEST_F(FontList, FindFaceGivesTheFirstRecordThatMatches) {
  // Faces that are equal, or equal without their blanks, in several records: the lowest index
  // wins, as a walk through the records from the front finds it.
  FontListC list(Families({"B C", "Dup", "A  B", "Dup", "A B", "ABC", "AB", "B  C", "Z"}));
  // Sorted: "A  B" "A B" "AB" "ABC" "B  C" "B C" "Dup" "Dup" "Z".
  ASSERT_EQ(std::string(list.GetFaceName(0)), "A  B");
  struct Case {
    const char* name;
    int index;
  };
  // "BC" has no exact record, but "B  C" at 4 and "B C" at 5 both reduce to it, so 4 wins. "AB"
  // gives 2 although records 0 and 1 also reduce to it, because exact names go first. "A" and
  // "ABCD" show that a shared prefix is no match.
  const Case cases[] = {
      {"A  B", 0}, {"A B", 1}, {"AB", 2},  {"ABC", 3}, {"BC", 4},   {"B C", 5},
      {"Dup", 6},  {"Z", 8},   {"A", -1},  {"", -1},   {"ABCD", -1}, {"Zz", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(list.FindFace(c.name), c.index);
  }
}

TEST_F(FontList, DefaultFaceIsTheFirstInstalledCandidate) {
  // Preference, not list position, decides: the first row names Terminal first and still expects
  // the gothic face.
  struct Case {
    const char* name;
    std::vector<std::string> faces;
    std::string want;
  } cases[] = {
      {"gothic", {"Terminal", Sjis("ＭＳ 明朝"), Sjis("ＭＳ ゴシック")}, Sjis("ＭＳ ゴシック")},
      {"mincho", {"Terminal", Sjis("ＭＳ 明朝")}, Sjis("ＭＳ 明朝")},
      {"terminal", {"Arial", "Terminal"}, "Terminal"},
      {"none", {"Arial"}, "FixedSys"},
      {"empty", {}, "FixedSys"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FontFamily> families;
    for (const std::string& f : c.faces) families.push_back(FontFamily{f, f, "", 0, 2, 4});
    FontListC list(families);
    EXPECT_EQ(list.GetDefaultFace(), c.want);
    const FontListC::FontRecord* fallback = list.GetLogFont(-1);
    // "FixedSys" is only a name when no candidate is installed, so index -1 then yields the first
    // record, or null if there are no records.
    if (c.faces.empty()) {
      EXPECT_EQ(fallback, nullptr);
    } else if (c.want == "FixedSys") {
      EXPECT_EQ(fallback, list.GetLogFont(0));
    } else {
      EXPECT_EQ(fallback->log_font.face, c.want);
    }
  }
}

TEST_F(FontList, CreatedFontsAreSharedByReferenceCount) {
  FontListC& list = FontListC::Instance();
  int before = list.GetCachedFontCount();
  const std::string gothic = Sjis("ＭＳ ゴシック");
  const platform::gfx::Font* a = list.CreateFont(gothic.c_str(), {14, 14}, false, false, false);
  const platform::gfx::Font* b = list.CreateFont(gothic.c_str(), {14, 14}, false, false, false);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(list.GetCachedFontCount(), before + 1);
  const platform::gfx::Font* bold = list.CreateFont(gothic.c_str(), {14, 14}, true, false, false);
  const platform::gfx::Font* vertical =
      list.CreateFont(gothic.c_str(), {14, 14}, false, false, true);
  EXPECT_NE(bold, a);
  EXPECT_NE(vertical, a);
  EXPECT_TRUE(vertical->vertical());
  EXPECT_EQ(bold->log_font().weight, platform::gfx::FW_BOLD);
  // A requested height of 14 is stored as -14, the GDI form that measures the character rather
  // than the cell.
  EXPECT_EQ(a->log_font().height, -14);
  EXPECT_EQ(a->CharWidth(Sjis("字")), 14);
  EXPECT_EQ(list.GetCachedFontCount(), before + 3);

  // a and b are one pointer holding two references, so the first release keeps the entry and the
  // second drops it.
  list.ReleaseFont(a);
  EXPECT_EQ(list.GetCachedFontCount(), before + 3);
  list.ReleaseFont(b);
  EXPECT_EQ(list.GetCachedFontCount(), before + 2);
  list.ReleaseFont(bold);
  list.ReleaseFont(vertical);
  EXPECT_EQ(list.GetCachedFontCount(), before);
  list.ReleaseFont(nullptr);
  list.ReleaseFont(vertical);  // no longer in the cache: ignored
  EXPECT_EQ(list.GetCachedFontCount(), before);
}

TEST_F(FontList, UninstalledFacesFallBackToTheDefaultFace) {
  FontListC& list = FontListC::Instance();
  const platform::gfx::Font* f = list.CreateFont("No Such Face", {0, 12}, false, false, false);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->log_font().face, Sjis("ＭＳ ゴシック"));
  EXPECT_EQ(f->resolved_family(), "IPAGothic");
  // The cache remembers the face as asked for.
  EXPECT_EQ(list.CreateFont("No Such Face", {0, 12}, false, false, false), f);
  // One release for each of the two CreateFont calls, so the shared cache keeps no reference from
  // this test.
  list.ReleaseFont(f);
  list.ReleaseFont(f);
}

TEST_F(FontList, FontsThatCannotBeMadeAreNotCached) {
  FontListC empty(std::vector<FontFamily>{});
  EXPECT_EQ(empty.CreateFont("Arial", {0, 12}, false, false, false), nullptr);
  // The only record's face has a broken double-byte character: no font, no cache entry.
  FontListC broken(Families({"\x82"}));
  EXPECT_EQ(broken.CreateFont("Arial", {0, 12}, false, false, false), nullptr);
  EXPECT_EQ(broken.GetCachedFontCount(), 0);
}

}  // namespace
