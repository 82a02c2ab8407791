/*
 * Checks that a message file object reads, edits and writes numbered message lines, and what it
 * does with input it refuses. A fixture gives the object a path in a fresh folder. The tests then
 * go through Load, edits and Save, and compare the bytes on disk. Others feed ParseBytes directly,
 * with no file involved. Tests that expect a message box, or expect none, put a recording user
 * interface in place before Save, so the boxes can be counted and read.
 */
#include "markup/screenfiles/krmobj.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/formats/krm_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::InternalPath;

using platform::text::Sjis;

// A message file object whose file lies in a fresh folder.
struct KrmFile {
  // Must stay declared before native: members are initialised in declaration order, and native is
  // built from dir / name.
  vt_test::TempDir dir;
  DKrmObjC obj;
  std::filesystem::path native;
  explicit KrmFile(const std::string& name = "kr.msg") : native(dir / name) { obj.SetFullPath(InternalPath(native)); }
};

// Takes the number by position but the text by number. If two messages share a number, both
// entries would show the text GetMessage finds for it, which is the first one's.
std::vector<KRM_MESSAGE> Messages(const DKrmObjC& obj) {
  std::vector<KRM_MESSAGE> out;
  for (int i = 0; i < obj.GetCount(); ++i) out.push_back({obj.GetNumberAt(i), obj.GetMessage(obj.GetNumberAt(i))});
  return out;
}

// Goes through the parser instead of AddMessage, so the test chooses the numbers itself, even
// duplicates such as {5, 5}. The list {4, 9} becomes the lines "4, m4" and "9, m9", which also
// shows that unpadded numbers are accepted.
std::unique_ptr<DKrmObjC> WithNumbers(std::initializer_list<int> numbers) {
  auto obj = std::make_unique<DKrmObjC>();
  std::string bytes;
  for (int n : numbers) bytes += std::to_string(n) + ", m" + std::to_string(n) + "\r\n";
  EXPECT_EQ(obj->ParseBytes(bytes).status, KrmLoadStatus::kOk);
  return obj;
}

TEST(KrmObj, HandWrittenFileLoadsAndSavesByteForByte) {
  const std::string bytes = vt_test::ReadFileBytes(vt_test::DataFile("kr.msg"));
  KrmFile f;
  vt_test::WriteFileBytes(f.native, bytes);
  ASSERT_TRUE(f.obj.Load());
  EXPECT_EQ(Messages(f.obj), (std::vector<KRM_MESSAGE>{{1, Sjis("はじめのメッセージ")},
                                                       {2, Sjis("<IMG SRC=\"obj00001.png\">よくできました")},
                                                       {12, "a, b, c"},
                                                       {100, Sjis("表示")}}));
  // With the loaded file gone, the bytes compared below can only come from Save.
  std::filesystem::remove(f.native);
  ASSERT_TRUE(f.obj.Save());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), bytes);
}

TEST(KrmObj, LooseLinesAreReadAndWrittenInTheProgramsForm) {
  KrmFile f;
  vt_test::WriteFileBytes(f.native, vt_test::ReadFileBytes(vt_test::DataFile("kr_loose.msg")));
  ASSERT_TRUE(f.obj.Load());
  EXPECT_EQ(f.obj.GetMessage(12), "text without blank");  // the first of two messages 12
  EXPECT_EQ(f.obj.GetMessage(13), "rounded up");
  EXPECT_EQ(f.obj.GetMessage(3), "spaced text");
  EXPECT_EQ(f.obj.GetMessage(7), Sjis("表示,カンマ"));
  EXPECT_EQ(f.obj.IndexOfNumber(0), -1);
  ASSERT_TRUE(f.obj.Save());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), vt_test::ReadFileBytes(vt_test::DataFile("kr_loose_saved.msg")));
}

TEST(KrmObj, MissingFileIsAnEmptyListCreatedByTheFirstSave) {
  KrmFile f;
  // A file that does not exist is a successful load of nothing, so a course without messages is no
  // error. An object without a path fails instead, as the next test shows.
  ASSERT_TRUE(f.obj.Load());
  EXPECT_EQ(f.obj.GetCount(), 0);
  f.obj.AddMessage("first");
  ASSERT_TRUE(f.obj.Save());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), "00000001, first\r\n");
  f.obj.DeleteMessage(1);
  ASSERT_TRUE(f.obj.Save());
  // Deleting the last message leaves a file of zero bytes, which the parser accepts again as an
  // empty list.
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), "");
}

TEST(KrmObj, NothingHappensWithoutAPath) {
  DKrmObjC obj;
  EXPECT_FALSE(obj.Load());
  EXPECT_EQ(obj.GetLoadResult().status, KrmLoadStatus::kNoPath);
  EXPECT_FALSE(obj.Save());
}

TEST(KrmObj, FilesThatAreNotMessageFilesAreRefused) {
  for (const krm_fixture::RefusedFile& c : krm_fixture::RefusedFiles()) {
    SCOPED_TRACE(c.name);
    KrmFile f;
    vt_test::WriteFileBytes(f.native, c.bytes);
    EXPECT_FALSE(f.obj.Load());
    EXPECT_EQ(f.obj.GetLoadResult().status, c.status);
    EXPECT_EQ(f.obj.GetLoadResult().offset, c.offset);
    EXPECT_EQ(f.obj.GetCount(), 0);
  }
  // Blank files and files of blank lines are empty message files.
  for (const std::string blank : {"", "\r\n", " \r\n\r\n"}) {
    DKrmObjC obj;
    EXPECT_EQ(obj.ParseBytes(blank).status, KrmLoadStatus::kOk);
  }
}

TEST(KrmObj, LineFeedInATextIsRefusedAndTheOldFileKept) {
  KrmFile f;
  vt_test::WriteFileBytes(f.native, "00000001, old\r\n");
  ASSERT_TRUE(f.obj.Load());
  // The loaded message has number 1, so this one gets 2, the number that the message box and
  // BuildBytes must name.
  f.obj.AddMessage("line one\r\nline two");
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(f.obj.Save());
  EXPECT_TRUE(f.obj.SaveFailureShown());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), "00000001, old\r\n");
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(Sjis("メッセージ 2 ")), std::string::npos);

  int bad = 0;
  std::string bytes;
  // The refusal comes from building the bytes, before the file is opened for writing, which is why
  // the old content survives.
  EXPECT_FALSE(f.obj.BuildBytes(bytes, &bad));
  EXPECT_EQ(bad, 2);

  // A carriage return alone is no line break: it is left out, the line stays one message.
  f.obj.SetMessage(2, "a\rb");
  ASSERT_TRUE(f.obj.Save());
  ASSERT_TRUE(f.obj.Load());
  EXPECT_EQ(f.obj.GetMessage(2), "ab");
}

TEST(KrmObj, FailedWriteIsLeftToTheCacheToReport) {
  KrmFile f;
  // A folder stands where the file should go, so the content is valid but the write itself must
  // fail.
  std::filesystem::create_directory(f.native);
  f.obj.AddMessage("x");
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(f.obj.Save());
  // False tells the caller that the user has seen nothing yet. With a refused text it is true,
  // because the object has then shown its own box; mixing the two up would lose a report or show
  // it twice.
  EXPECT_FALSE(f.obj.SaveFailureShown());  // the cache reports it
  EXPECT_TRUE(ui.boxes().empty());
}

TEST(KrmObj, SizeWarningOnlyForKrMsgAboveTheLimit) {
  const std::string expected = Sjis("メッセージが大き過ぎますので、教材が正しく動作しません。\n"
                                    "メッセージの文字数や数を減らす工夫をして下さい");
  // The limit itself is still allowed: 4096 bytes pass silently and 4097 warn. The last row shows
  // that size alone is not enough, since a file of another name stays silent at 9000.
  struct Case {
    std::string name;
    size_t size;
    bool warned;
  } cases[] = {{"kr.msg", 4096, false}, {"kr.msg", 4097, true}, {"kr.msg", 5000, true}, {"course.krm", 9000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.size));
    KrmFile f(c.name);
    // "00000001, " and CR LF take 12 bytes.
    f.obj.AddMessage(std::string(c.size - 12, 'x'));
    platform::ui::ScopedRecordingUi ui;
    // The warning does not stop the save: it succeeds and the whole file is written.
    ASSERT_TRUE(f.obj.Save());
    EXPECT_EQ(std::filesystem::file_size(f.native), c.size);
    if (c.warned) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, expected);
      EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(KrmObj, NewNumbers) {
  struct Case {
    std::initializer_list<int> numbers;
    int expected;
  } cases[] = {
      {{}, 1}, {{1, 2, 7}, 8}, {{2, INT_MAX}, 1}, {{1, 2, INT_MAX}, 3}, {{5, 5}, 6},
  };
  // The new number is one above the highest, so gaps stay unused: {1, 2, 7} gives 8. When the
  // highest is INT_MAX, adding one would overflow, and the lowest free number is taken: 1 for {2,
  // INT_MAX}, 3 for {1, 2, INT_MAX}.
  for (const Case& c : cases) {
    auto obj = WithNumbers(c.numbers);
    SCOPED_TRACE(obj->GetCount());
    EXPECT_EQ(obj->NewNumber(), c.expected);
  }
}

TEST(KrmObj, EditingByNumber) {
  auto owner = WithNumbers({4, 9});
  DKrmObjC& obj = *owner;
  // The numbers follow from the highest one so far, 9, and not from the place of insertion. A
  // number that is not in the list, 0 or 77 here, puts the message at the end.
  obj.InsertMessageAfter(4, "after four");  // number 10, at position 1
  obj.InsertMessageAfter(9, "after nine");  // 11, appended
  obj.InsertMessageAfter(0, "at the end");  // 12
  obj.InsertMessageAfter(77, "unknown");    // 13, at the end
  EXPECT_EQ(Messages(obj), (std::vector<KRM_MESSAGE>{{4, "m4"},
                                                     {10, "after four"},
                                                     {9, "m9"},
                                                     {11, "after nine"},
                                                     {12, "at the end"},
                                                     {13, "unknown"}}));
  EXPECT_EQ(obj.FindNumberByText("m9"), 9);
  EXPECT_EQ(obj.FindNumberByText("M9"), 0);
  obj.SetMessage(9, "nine");
  // Setting an unknown number adds nothing, and deleting 4 a second time removes nothing more.
  obj.SetMessage(99, "nothing");
  obj.DeleteMessage(4);
  obj.DeleteMessage(4);
  EXPECT_EQ(obj.GetMessage(9), "nine");
  EXPECT_EQ(obj.GetNumberAt(0), 10);
  EXPECT_EQ(obj.GetNumberAt(-1), 0);
  // Five of the six messages are left, so position 5 is just past the end. Positions outside the
  // list give 0, which is also what a failed text search returns.
  EXPECT_EQ(obj.GetNumberAt(5), 0);
  EXPECT_EQ(obj.GetMessage(99), "");
  EXPECT_FALSE(obj.IsModified());  // the callers mark the object

  DKrmObjC empty;
  empty.InsertMessageAfter(5, "only");
  EXPECT_EQ(Messages(empty), (std::vector<KRM_MESSAGE>{{1, "only"}}));
}

}  // namespace
