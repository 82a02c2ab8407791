// Text-area lists and attributes: ranges, uncovered stretches, id registration and byte forms.
#include "content/richtext/textarea.h"

#include <gtest/gtest.h>

#include "doc_fixtures.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using vt_test::Be32;

namespace {

// High byte first, the order the expected records use for their 16-bit choice count. Bits above
// the low sixteen are dropped.
std::string Be16(std::uint32_t v) { return {static_cast<char>(v >> 8), static_cast<char>(v)}; }
// The terminator is built as a one-character string because appending the literal "\0" would add
// nothing: it reads as an empty C string.
std::string Str(const std::string& s) { return s + std::string(1, '\0'); }

// Name, choices, ruby and input width are each given a value, so a field skipped or swapped in the
// byte form shows in a comparison. The second choice is double-byte text: three characters, six
// bytes.
TXAreaDataC MaskAttribute() {
  TXAreaDataC a(TXAreaDataC::kMask);
  a.SetValueName("Q01");
  a.SetChoices({"yes", Sjis("いいえ")});
  a.SetRuby("r");
  a.SetInputWidth(6);
  return a;
}

// The type-5 record of MaskAttribute, assembled field by field.
std::string MaskAttributeRecord() {
  // The action's bytes come from its own WriteTo, so the record built here fixes where the action
  // sits but not how it is laid out inside.
  ByteArrayC action;
  MaskAttribute().GetAction().WriteTo(action);
  // The order is kind byte, action, name, 16-bit choice count, the choices, ruby, then a 32-bit
  // input width. Strings carry no length and end at their zero byte, which is why the choices need
  // a count in front.
  const std::string body = std::string(1, '\x02') + action.ToBytes() + Str("Q01") + Be16(2) + Str("yes") +
                           Str(Sjis("いいえ")) + Str("r") + Be32(6);
  // The length covers the body only, not the eight bytes of type and length before it.
  return Be32(5) + Be32(static_cast<std::uint32_t>(body.size())) + body;
}

// Ids come out in list order, unsorted, so comparisons with this result also check the order of
// the entries.
std::vector<int> Ids(const AreaManC& areas) {
  std::vector<int> ids;
  for (const AREA_ENTRY& e : areas.entries()) ids.push_back(e.id);
  return ids;
}

}  // namespace

TEST(TextArea, NewAttribute) {
  TXAreaDataC a(TXAreaDataC::kClickArea);
  EXPECT_EQ(a.GetKind(), 0);
  EXPECT_EQ(a.GetAction().GetOption(), kClickActionOpenUrl);
  EXPECT_EQ(a.GetInputWidth(), -1);
  EXPECT_TRUE(a.GetChoices().empty());
  a.SetValueName("TIM");
  // An empty name or ruby is ignored rather than stored, so the earlier value has to survive both
  // calls.
  a.SetValueName("");
  a.SetRuby("yomi");
  a.SetRuby("");
  EXPECT_EQ(a.GetValueName(), "TIM");
  EXPECT_EQ(a.GetRuby(), "yomi");

  ClickAreaInfoC action(1);
  action.SetOption(kClickActionShowObject);
  action.SetObjectFile("obj00001.png", 0, 1);
  a.SetAction(&action);
  // A null action leaves the current one in place. The next call hands the attribute its own
  // action, so the setter must cope with source and target being the same object.
  a.SetAction(nullptr);
  a.SetAction(&a.GetAction());
  EXPECT_EQ(a.GetAction(), action);

  // The copy comes back through a base pointer, hence the cast. Changing the clone's ruby must not
  // reach the original, while its action still equals the one set above.
  auto copy = a.Clone();
  auto* clone = dynamic_cast<TXAreaDataC*>(copy.get());
  ASSERT_NE(clone, nullptr);
  clone->SetRuby("other");
  EXPECT_EQ(a.GetRuby(), "yomi");
  EXPECT_EQ(clone->GetAction(), action);
}

TEST(TextArea, AttributeRecordByHandAndBack) {
  ByteArrayC bytes;
  MaskAttribute().Serialize(bytes);
  EXPECT_EQ(bytes.ToBytes(), MaskAttributeRecord());

  // Starting from kind -1 means the mask kind found afterwards can only have come from the bytes.
  TXAreaDataC read(-1);
  std::int64_t cursor = 0;
  ASSERT_TRUE(read.ReadBytes(cursor, bytes));
  EXPECT_EQ(cursor, bytes.GetSize());
  EXPECT_EQ(read.GetKind(), TXAreaDataC::kMask);
  EXPECT_EQ(read.GetValueName(), "Q01");
  EXPECT_EQ(read.GetChoices(), (StringList{"yes", Sjis("いいえ")}));
  EXPECT_EQ(read.GetRuby(), "r");
  EXPECT_EQ(read.GetInputWidth(), 6);
  ByteArrayC again;
  read.Serialize(again);
  EXPECT_EQ(again, bytes);
}

TEST(TextArea, DamagedAttributeRecordsAreRefused) {
  const std::string good = MaskAttributeRecord();
  // Counted back from the end of the record: width 4, "r" 2, the double-byte choice 7, "yes" 4 and
  // the count itself 2, terminators included. The assertion below catches a change to
  // MaskAttribute that moves this position.
  const std::size_t choice_count_at = good.size() - 4 - 2 - 7 - 4 - 2;  // behind "Q01"
  ASSERT_EQ(good.substr(choice_count_at, 2), Be16(2));
  // Each row breaks one thing. The second declares the whole record's size as its body length,
  // eight bytes more than follow; the third claims 65535 choices where two are stored.
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"another type", Be32(4) + good.substr(4)},
      {"length past the data", Be32(5) + Be32(static_cast<std::uint32_t>(good.size())) + good.substr(8)},
      {"more choices than bytes", good.substr(0, choice_count_at) + Be16(0xFFFF) + good.substr(choice_count_at + 2)},
      {"empty", ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TXAreaDataC a = MaskAttribute();
    // The good record holds ruby "r", so finding "kept" afterwards shows that a failed read did
    // not store the ruby it may already have parsed.
    a.SetRuby("kept");
    std::int64_t cursor = 0;
    EXPECT_FALSE(a.ReadBytes(cursor, ByteArrayC(row.bytes)));
    EXPECT_EQ(a.GetRuby(), "kept");
  }
  // Cut anywhere, including inside the record's own length, it reads nothing.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    std::string cut = good.substr(0, n);
    // The length is rewritten to match the shortened body, so from eight bytes on the header
    // agrees with the data and the failure has to be found while reading the fields. Shorter cuts
    // end inside the header itself.
    if (n >= 8) cut.replace(4, 4, Be32(static_cast<std::uint32_t>(n - 8)));
    // A kind other than the record's mask kind, so that a kind byte stored before the failure
    // would be noticed.
    TXAreaDataC a(TXAreaDataC::kRuby);
    std::int64_t cursor = 0;
    EXPECT_FALSE(a.ReadBytes(cursor, ByteArrayC(cut)));
    EXPECT_EQ(a.GetKind(), TXAreaDataC::kRuby);
  }
}

TEST(TextArea, ListBytesByHandAndBack) {
  AreaManC areas;
  // The ends are given in reverse and get put in order: the area is stored as start 2 and length
  // 3, and reads back as 2 to 5.
  ASSERT_EQ(areas.AddArea(5, 2), 1);
  ASSERT_EQ(areas.AddArea(10, 11), 2);
  areas.SetAreaData(2, std::make_unique<TXAreaDataC>(MaskAttribute()));
  ByteArrayC bytes;
  areas.WriteBytes(bytes);
  // After the 32-bit count, an area is its id, start and length, then one byte telling whether an
  // attribute record follows. Area 1 has none, so its part ends at the zero byte.
  const std::string expected = Be32(2) + Be32(1) + Be32(2) + Be32(3) + std::string(1, '\0') + Be32(2) +
                               Be32(10) + Be32(1) + std::string(1, '\1') + MaskAttributeRecord();
  EXPECT_EQ(bytes.ToBytes(), expected);

  AreaManC read;
  std::int64_t cursor = 0;
  ASSERT_TRUE(read.ReadBytes(cursor, bytes));
  EXPECT_EQ(cursor, bytes.GetSize());
  EXPECT_EQ(Ids(read), (std::vector<int>{1, 2}));
  int s = 0, e = 0;
  EXPECT_TRUE(read.GetAreaRange(1, s, e));
  EXPECT_EQ(s, 2);
  EXPECT_EQ(e, 5);
  EXPECT_EQ(read.FindAreaData(1), nullptr);
  auto* attribute = dynamic_cast<TXAreaDataC*>(read.FindAreaData(2));
  ASSERT_NE(attribute, nullptr);
  EXPECT_EQ(attribute->GetValueName(), "Q01");
  ByteArrayC again;
  read.WriteBytes(again);
  EXPECT_EQ(again, bytes);
}

TEST(TextArea, ReadingRegistersTheIdsSoNewAreasNeverReuseThem) {
  // The expected next id is one above the highest id registered, whatever the stored order: {3, 1}
  // gives 4, not the free 2. Ids 0 and 100001 are kept in the list but not registered, so
  // numbering still starts at 1.
  struct Row {
    const char* name;
    std::vector<int> stored;
    int next;
  } rows[] = {
      {"ids from 1", {1, 2}, 3},
      {"a high id", {5}, 6},
      {"ids out of order", {3, 1}, 4},
      {"an id outside the pool's range stays out of it", {0, 100001}, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::string bytes = Be32(static_cast<std::uint32_t>(row.stored.size()));
    // Thirteen bytes an area: id, an empty range at 0, and a zero byte for no attribute.
    for (int id : row.stored) bytes += Be32(static_cast<std::uint32_t>(id)) + Be32(0) + Be32(0) + std::string(1, '\0');
    AreaManC areas;
    std::int64_t cursor = 0;
    ASSERT_TRUE(areas.ReadBytes(cursor, ByteArrayC(bytes)));
    EXPECT_EQ(Ids(areas), row.stored);
    const int id = areas.AddArea(0, 0);
    EXPECT_EQ(id, row.next);
    for (int stored : row.stored) EXPECT_NE(id, stored);
  }
}

TEST(TextArea, DamagedListBytesChangeNothing) {
  AreaManC source;
  source.AddArea(1, 2);
  source.AddArea(3, 4);
  source.SetAreaData(2, std::make_unique<TXAreaDataC>(MaskAttribute()));
  ByteArrayC good;
  source.WriteBytes(good);
  const std::string g = good.ToBytes();
  // Offset 30 is where the attribute's type starts: 4 bytes of count, 13 for area 1, and 13 for
  // area 2 up to its attribute byte. In the last row, 0x7FFFFFF0 plus 0x100 is more than a 32-bit
  // signed int can hold.
  struct Row {
    const char* name;
    std::string bytes;
  } rows[] = {
      {"no bytes", ""},
      {"a count far beyond the bytes", Be32(0x7FFFFFFF) + g.substr(4)},
      {"a count one too many", Be32(3) + g.substr(4)},
      {"an id twice", Be32(2) + Be32(1) + Be32(0) + Be32(0) + std::string(1, '\0') + Be32(1) + Be32(0) +
                          Be32(0) + std::string(1, '\0')},
      {"an attribute of another type", g.substr(0, 30) + Be32(4) + g.substr(34)},
      {"a negative length", Be32(1) + Be32(1) + Be32(0) + Be32(0xFFFFFFFF) + std::string(1, '\0')},
      {"a range ending past what an int counts", Be32(1) + Be32(1) + Be32(0x7FFFFFF0) + Be32(0x100) + std::string(1, '\0')},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AreaManC areas;
    // An area already in the list shows that a refused read keeps the old entries and ids, and
    // leaves the cursor where it was.
    areas.AddArea(7, 8);
    std::int64_t cursor = 0;
    EXPECT_FALSE(areas.ReadBytes(cursor, ByteArrayC(row.bytes)));
    EXPECT_EQ(cursor, 0);
    EXPECT_EQ(Ids(areas), (std::vector<int>{1}));
    EXPECT_EQ(areas.pool().GetSize(), 1);
  }
  // Every shorter prefix of the good bytes must fail too, and must leave an empty list with no ids
  // taken from areas that were read before the cut.
  for (std::size_t n = 0; n < g.size(); ++n) {
    SCOPED_TRACE(n);
    AreaManC areas;
    std::int64_t cursor = 0;
    EXPECT_FALSE(areas.ReadBytes(cursor, ByteArrayC(g.substr(0, n))));
    EXPECT_TRUE(areas.entries().empty());
    EXPECT_EQ(areas.pool().GetSize(), 0);
  }
}

TEST(TextArea, AreasInRange) {
  AreaManC areas;
  areas.AddArea(2, 5);  // 1
  areas.AddArea(7, 9);  // 2
  areas.AddArea(9, 9);  // 3, empty
  // Without inside_only an area must share characters with the range: 3 to 3 lies within 2 to 5
  // and finds area 1, while 2 to 2 only meets its start. With inside_only, ends may coincide, so 7
  // to 9 also takes in the empty area at 9.
  struct Row {
    const char* name;
    int a, b;
    bool inside_only;
    std::vector<int> ids;
  } rows[] = {
      {"everything", 0, 10, true, {1, 2, 3}},
      {"reversed", 10, 0, true, {1, 2, 3}},
      {"touching", 4, 8, false, {1, 2}},
      {"touching, inside only", 4, 8, true, {}},
      {"ends meet, no character shared", 5, 7, false, {}},
      {"empty range strictly inside", 3, 3, false, {1}},
      {"empty range at a start", 2, 2, false, {}},
      {"exactly one area", 7, 9, true, {2, 3}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<int> ids;
    areas.GetAreasInRange(row.a, row.b, ids, row.inside_only);
    EXPECT_EQ(ids, row.ids);
  }
}

TEST(TextArea, UncoveredRanges) {
  using Pairs = std::vector<std::pair<int, int>>;
  // Where two areas meet, the empty stretch between them is still reported, as {4, 4}. No empty
  // stretch is reported at the ends of the range: 0 to 6 gives no {6, 6}.
  struct Row {
    const char* name;
    std::vector<std::pair<int, int>> areas;
    int a, b;
    Pairs expected;
  } rows[] = {
      {"no areas", {}, 0, 10, {{0, 10}}},
      {"empty range", {{2, 4}}, 3, 3, {}},
      {"one area inside", {{2, 4}}, 0, 10, {{0, 2}, {4, 10}}},
      {"range starts inside an area", {{2, 4}}, 3, 10, {{4, 10}}},
      {"wholly covered", {{2, 8}}, 3, 5, {}},
      {"two areas", {{2, 4}, {6, 8}}, 0, 10, {{0, 2}, {4, 6}, {8, 10}}},
      {"areas meeting end to start", {{2, 4}, {4, 6}}, 0, 6, {{0, 2}, {4, 4}}},
      {"reversed range", {{2, 4}}, 10, 0, {{0, 2}, {4, 10}}},
      {"area outside the range", {{20, 30}}, 0, 10, {{0, 10}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    AreaManC areas;
    for (auto [s, e] : row.areas) areas.AddArea(s, e);
    // The leftover pair must be gone afterwards, since the call replaces the contents of the
    // output list instead of appending to it.
    Pairs out{{99, 99}};
    areas.GetUncoveredRanges(row.a, row.b, out);
    EXPECT_EQ(out, row.expected);
  }
}

TEST(TextArea, ListEditing) {
  AreaManC areas;
  EXPECT_EQ(areas.AddArea(3, 1), 1);
  EXPECT_FALSE(areas.SetAreaData(9, std::make_unique<TXAreaDataC>(0)));
  EXPECT_TRUE(areas.SetAreaData(1, std::make_unique<TXAreaDataC>(3)));
  EXPECT_NE(areas.FindAreaData(1), nullptr);
  int s = -1, e = -1;
  // An unknown id fails and also sets both outputs to 0, so a caller can't count on its earlier
  // values being kept.
  EXPECT_FALSE(areas.GetAreaRange(9, s, e));
  EXPECT_EQ(s, 0);
  EXPECT_EQ(e, 0);
  areas.SetAreaRange(1, 4, 9);
  areas.GetAreaRange(1, s, e);
  EXPECT_EQ(s, 4);
  EXPECT_EQ(e, 9);

  AreaManC copy(areas);
  // The copy has its own attribute object as well as its own pool, which is why clearing the first
  // list further down leaves the copy's entry in place.
  EXPECT_NE(copy.FindAreaData(1), areas.FindAreaData(1));
  EXPECT_EQ(copy.pool().GetSize(), 1);

  areas.RemoveArea(1);
  EXPECT_TRUE(areas.entries().empty());
  // Removing an area gives its id back, so 1 is handed out again.
  EXPECT_EQ(areas.AddArea(0, 1), 1);
  areas.RemoveAll();
  EXPECT_TRUE(areas.entries().empty());
  EXPECT_EQ(areas.pool().GetSize(), 0);
  EXPECT_EQ(copy.entries().size(), 1u);
}

TEST(TextArea, AnExhaustedPoolGivesZero) {
  AreaManC areas;
  for (int i = 1; i <= 100000; ++i) ASSERT_EQ(areas.AddArea(0, 0), i);
  // With ids 1 to 100000 in use, the area is still appended but carries id 0. A return of 0
  // therefore doesn't mean that the list is unchanged.
  EXPECT_EQ(areas.AddArea(0, 0), 0);
  EXPECT_EQ(areas.entries().size(), 100001u);
  EXPECT_EQ(areas.entries().back().id, 0);
}

TEST(TextArea, TipTextByKindAndActionKind) {
  // Target, URL and object file are all filled in, so the option alone decides which of them the
  // tip shows.
  auto click = [](int option) {
    TXAreaDataC a(TXAreaDataC::kClickArea);
    a.GetAction().SetOption(option);
    a.GetAction().SetTarget("d0000002");
    a.GetAction().SetUrl("http://example.org/", 1);
    a.GetAction().SetObjectFile("obj00001.png", 0, 0);
    return a;
  };
  TXAreaDataC variable(TXAreaDataC::kVariable);
  variable.SetValueName("TIM");
  TXAreaDataC ruby(TXAreaDataC::kRuby);
  ruby.SetRuby(Sjis("よみ"));
  // The lookup returns an empty string for an unknown name.
  const auto display = [](const std::string& name) { return name == "TIM" ? Sjis("時間") : std::string(); };

  struct Case {
    const char* name;
    TXAreaDataC area;
    std::string tip;
  } cases[] = {
      {"answer action shows its target text", click(1), "d0000002"},
      {"web page shows its URL", click(2), "http://example.org/"},
      {"object shows its file", click(3), "obj00001.png"},
      {"other actions show nothing", click(4), ""},
      {"variable with its display name", variable, "TIM:" + Sjis("時間")},
      {"mask", TXAreaDataC(TXAreaDataC::kMask), Sjis("マスク")},
      {"ruby quotes its reading", ruby, Sjis("ﾙﾋﾞ:\"よみ\"")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.area.GetTipText(display), c.tip);
  }
  // Without a lookup the tip keeps the name and the colon, with nothing after them.
  EXPECT_EQ(variable.GetTipText(), "TIM:");
}
