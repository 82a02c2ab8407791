/*
 * Checks the object that holds a screen's learning control data: header, frame settings, answer
 * columns, an optional click answer and decisions. Most tests set records, build or save the
 * bytes, parse them into a second object and compare. Others feed damaged bytes or values too
 * large for their fields and check that the file, the content and the modified flag come through
 * as expected. The answer list, the answer count and the decisions depend on each other, so
 * several tests turn on which setter is called and in what order.
 */
#include "markup/screenfiles/scnobj.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/formats/scn_fixture.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using vt_test::InternalPath;

using platform::text::Sjis;

using scn_fixture::Be;
using scn_fixture::Chunk;
using scn_fixture::HeadChunk;

// A learning-control object whose file lies in a fresh folder.
struct ScnFile {
  // Has to come before native, whose initialiser uses it. The path is passed to obj in the
  // constructor body, when all three members exist.
  vt_test::TempDir dir;
  DScnObjC obj;
  std::filesystem::path native = dir / "frame.scn";
  ScnFile() { obj.SetFullPath(InternalPath(native)); }
};

// Only the form code and the first text of each expected answer are set; everything else keeps its
// default value.
FDScnAnswerC Column(int form_code, std::initializer_list<std::string> expected = {}) {
  FDScnAnswerC column;
  column.FormatPtr()->form_code = form_code;
  for (const std::string& text : expected) {
    EXPANS_ITEM item;
    item.text1 = text;
    column.AddExpected(item);
  }
  return column;
}

TEST(ScnObj, HandWrittenFileReadsEveryField) {
  const std::string bytes = vt_test::HexFixture("frame_full.scn.hex");
  // Pins the length of the stored sample, so that a wrongly decoded fixture stops the test here
  // and not in some field check further down.
  ASSERT_EQ(bytes.size(), 268u);
  DScnObjC obj;
  const ScnLoadResult result = obj.ParseBytes(bytes);
  EXPECT_EQ(result.status, ScnLoadStatus::kOk) << result.offset;

  SCN_HEAD_INFO head;
  obj.GetHeadInfo(head);
  EXPECT_EQ(head, (SCN_HEAD_INFO{3, "jp010203040506", 5, 2, 7, 0, '1'}));

  SCN_FRAME_INFO frame;
  obj.GetFrameInfo(frame);
  EXPECT_EQ(frame, (SCN_FRAME_INFO{1, 3, 0, 'A', 2, 10, 300, 5, "memo1", 1, 2, 1}));

  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  obj.GetAnswers(list, click);
  // The column with form code 7 is not counted here: GetAnswers hands it out separately through
  // click and leaves only the ordinary columns in the list.
  ASSERT_EQ(list.GetCount(), 2);
  EXPECT_EQ(*list.GetAt(0)->FormatPtr(), (ANS_FORMAT{0, 1, 2, 1, '1', {1, 3}}));
  const FDScnExpAnssC& first = *list.GetAt(0)->GetExpectedList();
  ASSERT_EQ(first.GetCount(), 2);
  EXPANS_ITEM item;
  first.GetAt(0, &item);
  EXPECT_EQ(item, (EXPANS_ITEM{'1', ' ', ' ', 10, "abc", "xyz"}));
  first.GetAt(1, &item);
  EXPECT_EQ(item, (EXPANS_ITEM{'2', 'x', ' ', 0, "", ""}));
  EXPECT_EQ(*list.GetAt(1)->FormatPtr(), (ANS_FORMAT{5, 0, 0, 5, ' ', {}}));
  list.GetAt(1)->GetExpectedList()->GetAt(0, &item);
  EXPECT_EQ(item, (EXPANS_ITEM{'0', ' ', ' ', 1, "42", ""}));
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(click->FormatPtr()->form_code, 7);
  EXPECT_EQ(click->GetExpectedList()->GetCount(), 0);
  EXPECT_TRUE(obj.HasAnswers());

  std::vector<DECISION_INFO> decisions;
  obj.GetControlList(decisions);
  ASSERT_EQ(decisions.size(), 2u);
  EXPECT_EQ(decisions[0], (DECISION_INFO{"Q01=1", 12, 13, 1, "", Sjis("正解")}));
  // The second decision is wholly empty apart from its 255, and must still be kept as an entry of
  // its own.
  EXPECT_EQ(decisions[1], (DECISION_INFO{"", 0, 255, 0, "", ""}));
}

TEST(ScnObj, HandWrittenFileSavesBackByteForByte) {
  const std::string bytes = vt_test::HexFixture("frame_full.scn.hex");
  ScnFile f;
  vt_test::WriteFileBytes(f.native, bytes);
  platform::ui::ScopedRecordingUi ui;
  ASSERT_TRUE(f.obj.Load());
  // Loading leaves the object unmodified, so the flag is set by hand to let the check after Save
  // show that saving clears it.
  f.obj.SetModified();
  ASSERT_TRUE(f.obj.Save());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), bytes);
  EXPECT_FALSE(f.obj.IsModified());
  EXPECT_TRUE(ui.boxes().empty());

  // Unchanged content saved again gives the same bytes.
  ASSERT_TRUE(f.obj.Save());
  EXPECT_EQ(vt_test::ReadFileBytes(f.native), bytes);
}

TEST(ScnObj, RecordsSurviveARoundTrip) {
  DScnObjC obj;
  // The records use 255 and 65535, the largest values of one and two bytes, and Japanese texts, so
  // that a field read with the wrong width or sign would show up in the comparison.
  SCN_HEAD_INFO head{9, Sjis("日本語コード"), 15, 15, 255, 1, '2'};
  obj.SetHeadInfo(head);
  SCN_FRAME_INFO frame{65535, 2, 1, 'Z', 9, 65535, 1, 255, Sjis("自由記述"), 4, 5, 0};
  obj.SetFrameInfo(frame);
  FDScnAnssC list;
  // Answer kinds and the codes stored in the file are separate numberings, so the kind is
  // converted here and converted back at the end of the test.
  FDScnAnswerC column = Column(AnswerKindToFileCode(9), {"a", Sjis("答え")});
  column.FormatPtr()->groups = {1, 2, 255};
  list.AddCopy(&column);
  FDScnAnswerC applet = Column(AnswerKindToFileCode(10));
  list.AddCopy(&applet);
  obj.SetAnswers(&list, nullptr);
  obj.SetControlList({DECISION_INFO{"SCR>=80", 1, 2, 0, "note", "c"}});

  std::string bytes;
  ASSERT_TRUE(obj.BuildBytes(bytes));
  DScnObjC back;
  ASSERT_EQ(back.ParseBytes(bytes).status, ScnLoadStatus::kOk);
  // Building again from the parsed object finds anything the reader drops or changes, even in
  // fields that are not compared one by one below.
  std::string again;
  ASSERT_TRUE(back.BuildBytes(again));
  EXPECT_EQ(again, bytes);

  SCN_HEAD_INFO head_back;
  back.GetHeadInfo(head_back);
  EXPECT_EQ(head_back, head);
  SCN_FRAME_INFO frame_back;
  back.GetFrameInfo(frame_back);
  frame.pd_flag = 1;  // every written file holds "PD"
  EXPECT_EQ(frame_back, frame);
  std::vector<DECISION_INFO> decisions;
  back.GetControlList(decisions);
  ASSERT_EQ(decisions.size(), 1u);
  // A decision's note lives only in memory. It was "note" before the save and comes back empty,
  // unlike the condition.
  EXPECT_EQ(decisions[0].note, "");  // not stored
  EXPECT_EQ(decisions[0].condition, "SCR>=80");
  FDScnAnssC list_back;
  std::unique_ptr<FDScnAnswerC> click;
  back.GetAnswers(list_back, click);
  ASSERT_EQ(list_back.GetCount(), 2);
  EXPECT_EQ(*list_back.GetAt(0)->FormatPtr(), *column.FormatPtr());
  EXPECT_EQ(*list_back.GetAt(0)->GetExpectedList(), *column.GetExpectedList());
  EXPECT_EQ(FileCodeToAnswerKind(list_back.GetAt(1)->FormatPtr()->form_code), 10);
}

TEST(ScnObj, ScreenWithoutAnswersSavesNeutralControlSettings) {
  ScnFile f;
  SCN_FRAME_INFO frame;
  // The count claims four columns although none was set. Without columns the file gets QN 0, CN 1
  // and TM 0 and no DECI part, whatever the frame and the decisions say.
  frame.answer_count = 4;
  frame.attempts = 3;
  frame.display_time = 9;
  f.obj.SetFrameInfo(frame);
  f.obj.SetControlList({DECISION_INFO{"x", 1, 2, 0, "", ""}});
  platform::ui::ScopedRecordingUi ui;
  ASSERT_TRUE(f.obj.Save());
  const std::string bytes = vt_test::ReadFileBytes(f.native);
  // The value byte is appended as a character because a zero inside a string literal would end the
  // string early.
  EXPECT_NE(bytes.find(std::string("QN") + '\0'), std::string::npos);
  EXPECT_NE(bytes.find(std::string("CN") + '\1'), std::string::npos);
  EXPECT_NE(bytes.find(std::string("TM") + '\0'), std::string::npos);
  EXPECT_EQ(bytes.find("DECI"), std::string::npos);
  // Saving brings the object itself into line with the file, so the decision set above is gone
  // from memory as well.
  std::vector<DECISION_INFO> decisions;
  f.obj.GetControlList(decisions);
  EXPECT_TRUE(decisions.empty());
}

TEST(ScnObj, ClickAnswerOnlyIsWrittenAsTheFirstColumn) {
  DScnObjC obj;
  FDScnAnssC empty;
  FDScnAnswerC click = Column(7, {"area"});
  // An empty list with a click answer still counts as one answer, 0 + 1, so the screen is not
  // treated as one without answers.
  obj.SetAnswers(&empty, &click);
  SCN_FRAME_INFO frame;
  obj.GetFrameInfo(frame);
  EXPECT_EQ(frame.answer_count, 1);
  std::string bytes;
  ASSERT_TRUE(obj.BuildBytes(bytes));
  const size_t ctrl = bytes.find("CTRL");
  ASSERT_NE(ctrl, std::string::npos);
  // The offset of 8 skips the four letters of CTRL and the four bytes after them.
  EXPECT_EQ(bytes[ctrl + 8], '\1');
  EXPECT_NE(bytes.find(std::string("MD") + '\7'), std::string::npos);

  DScnObjC back;
  ASSERT_EQ(back.ParseBytes(bytes).status, ScnLoadStatus::kOk);
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click_back;
  back.GetAnswers(list, click_back);
  // Reading takes the column out of the list again, so a click answer alone comes back just as it
  // was set.
  EXPECT_EQ(list.GetCount(), 0);
  ASSERT_NE(click_back, nullptr);
  EXPECT_EQ(*click_back->GetExpectedList(), *click.GetExpectedList());
  EXPECT_TRUE(back.HasAnswers());
}

// Damaged files: the reader keeps what it read before the stop and says why and where.
TEST(ScnObj, DamageIsReportedWithItsPlace) {
  for (const scn_fixture::DamageCase& c : scn_fixture::DamageCases()) {
    SCOPED_TRACE(c.name);
    DScnObjC obj;
    const ScnLoadResult result = obj.ParseBytes(c.bytes);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.offset, c.offset);
  }

  // What was read before the stop stays.
  DScnObjC obj;
  // Relies on the second entry of the damage table, whose bytes stop after the settings checked
  // below. Reordering that table breaks this test. The free text was not reached and keeps its
  // empty default.
  obj.ParseBytes(scn_fixture::DamageCases()[1].bytes);
  SCN_FRAME_INFO frame;
  obj.GetFrameInfo(frame);
  EXPECT_EQ(frame.attempts, 2);
  EXPECT_EQ(frame.lock_time, 3);
  EXPECT_EQ(frame.wait_time, 4);
  EXPECT_EQ(frame.display_time, 5);
  EXPECT_EQ(frame.free_text, "");
}

TEST(ScnObj, RefusedFileLeavesContentAndFileAlone) {
  const std::string good = vt_test::HexFixture("frame_full.scn.hex");
  ScnFile f;
  vt_test::WriteFileBytes(f.native, good);
  ASSERT_TRUE(f.obj.Load());
  SCN_HEAD_INFO loaded;
  f.obj.GetHeadInfo(loaded);

  // Every cut of the file, and the file with garbage in place of its content, is refused.
  std::vector<std::string> damaged;
  // Runs from the empty file up to the file lacking its last byte, so each of the 268 shorter
  // lengths must be refused, wherever the cut falls.
  for (size_t n = 0; n < good.size(); ++n) damaged.push_back(good.substr(0, n));
  damaged.push_back(std::string(good.size(), '\xA5'));
  for (const std::string& bytes : damaged) {
    SCOPED_TRACE(bytes.size());
    vt_test::WriteFileBytes(f.native, bytes);
    EXPECT_FALSE(f.obj.Load());
    EXPECT_NE(f.obj.GetLoadResult().status, ScnLoadStatus::kOk);
    SCN_HEAD_INFO head;
    f.obj.GetHeadInfo(head);
    // Unlike ParseBytes, which keeps what it read before the stop, a failed Load leaves the
    // earlier content in place.
    EXPECT_EQ(head, loaded);
    // Refusing a file must not rewrite it, so the damaged bytes stay on disk as they were.
    EXPECT_EQ(vt_test::ReadFileBytes(f.native), bytes);
  }
}

TEST(ScnObj, MissingFileIsReported) {
  ScnFile f;
  platform::ui::ScopedRecordingUi ui;
  // A missing file is a failure with a message box here, whereas a message file object takes it as
  // an empty list.
  EXPECT_FALSE(f.obj.Load());
  EXPECT_EQ(f.obj.GetLoadResult().status, ScnLoadStatus::kCannotRead);
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(platform::fs::ToUserPath(f.obj.GetFileName(true))), std::string::npos);

  DScnObjC unnamed;
  EXPECT_FALSE(unnamed.Load());
  EXPECT_FALSE(unnamed.Save());
  // Without a path, Load and Save fail silently: the count is still the one box from the missing
  // file.
  EXPECT_EQ(ui.boxes().size(), 1u);
}

// Values the file cannot hold are refused, never written as other numbers.
TEST(ScnObj, ValuesTooLargeForTheirFieldsAreRefused) {
  struct Case {
    const char* name;
    std::function<void(DScnObjC&)> change;
    // The offending number, which both the message box and the save problem must report.
    long long value;
  } cases[] = {
      {"message before retry", [](DScnObjC& o) { o.SetControlList({DECISION_INFO{"c", 256, 1, 0, "", ""}}); }, 256},
      {"final message", [](DScnObjC& o) { o.SetControlList({DECISION_INFO{"c", 1, 300, 0, "", ""}}); }, 300},
      {"negative message", [](DScnObjC& o) { o.SetControlList({DECISION_INFO{"c", -1, 1, 0, "", ""}}); }, -1},
      {"answer count",
       [](DScnObjC& o) {
         SCN_FRAME_INFO frame;
         // SetFrameInfo takes the count as given, even though the list holds a single column, so a
         // value too large can get in this way and has to be caught when the bytes are built.
         frame.answer_count = 256;
         o.SetFrameInfo(frame);
       },
       256},
      {"attempts",
       [](DScnObjC& o) {
         SCN_FRAME_INFO frame;
         frame.attempts = 1000;
         o.SetFrameInfo(frame);
       },
       1000},
      {"goal",
       [](DScnObjC& o) {
         FDScnAnssC list;
         FDScnAnswerC column = Column(1);
         column.FormatPtr()->goal_b = 256;
         list.AddCopy(&column);
         o.SetAnswers(&list, nullptr);
       },
       256},
      {"group number",
       [](DScnObjC& o) {
         FDScnAnssC list;
         FDScnAnswerC column = Column(1);
         column.FormatPtr()->groups = {2, 257};
         list.AddCopy(&column);
         o.SetAnswers(&list, nullptr);
       },
       257},
      {"expected answers",
       [](DScnObjC& o) {
         FDScnAnssC list;
         FDScnAnswerC column = Column(1);
         for (int i = 0; i < 256; ++i) column.AddExpected(EXPANS_ITEM{});
         list.AddCopy(&column);
         o.SetAnswers(&list, nullptr);
       },
       256},
      {"decisions",
       [](DScnObjC& o) {
         FDScnAnssC list;
         // A column is needed because decisions are dropped for a screen without answers, and the
         // 256 entries would then never be counted.
         list.AddCopy(nullptr);
         o.SetAnswers(&list, nullptr);
         o.SetControlList(std::vector<DECISION_INFO>(256));
       },
       256},
      {"free text length",
       [](DScnObjC& o) {
         SCN_FRAME_INFO frame;
         // The length is counted one byte longer than the text: 65535 characters give 65536, just
         // over what two bytes can hold.
         frame.free_text.assign(65535, 'x');
         o.SetFrameInfo(frame);
       },
       65536},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScnFile f;
    // Old content is put in place to show that a refused save does not touch the file.
    vt_test::WriteFileBytes(f.native, "old");
    FDScnAnssC list;
    // A null pointer adds a default column. Without one, settings such as the attempts would be
    // replaced by neutral values on saving, and the bad value would not be met.
    list.AddCopy(nullptr);
    f.obj.SetAnswers(&list, nullptr);
    c.change(f.obj);
    platform::ui::ScopedRecordingUi ui;
    EXPECT_FALSE(f.obj.Save());
    EXPECT_EQ(vt_test::ReadFileBytes(f.native), "old");
    // The edits are still unsaved, so the flag must stay set. The next check tells the caller that
    // the user has already been told.
    EXPECT_TRUE(f.obj.IsModified());
    EXPECT_TRUE(f.obj.SaveFailureShown());
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_NE(ui.boxes()[0].text.find(std::to_string(c.value)), std::string::npos) << ui.boxes()[0].text;

    ScnSaveProblem problem;
    // Filled beforehand to show that a failed build hands back an empty string and not a partial
    // file.
    std::string bytes = "x";
    EXPECT_FALSE(f.obj.BuildBytes(bytes, &problem));
    EXPECT_EQ(bytes, "");
    EXPECT_EQ(problem.value, c.value);
  }
}

TEST(ScnObj, ZeroByteInsideATextIsRefused) {
  ScnFile f;
  FDScnAnssC list;
  list.AddCopy(nullptr);
  f.obj.SetAnswers(&list, nullptr);
  // The length of 3 is given because the text would otherwise end at the zero and be just "a".
  f.obj.SetControlList({DECISION_INFO{std::string("a\0b", 3), 1, 1, 0, "", ""}});
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(f.obj.Save());
  // The check comes before any file is created, so a refused first save leaves nothing behind.
  EXPECT_FALSE(platform::fs::PathExists(InternalPath(f.native)));
  ScnSaveProblem problem;
  std::string bytes;
  EXPECT_FALSE(f.obj.BuildBytes(bytes, &problem));
  // A limit of -1 sets this case apart from a value that is too large for its field.
  EXPECT_EQ(problem.limit, -1);
  EXPECT_EQ(problem.value, 1);
}

TEST(ScnObj, FailedWriteKeepsTheEditsMarked) {
  ScnFile f;
  std::filesystem::create_directory(f.native);  // a folder where the file should go
  SCN_FRAME_INFO frame;
  frame.free_text = "edit";
  f.obj.SetFrameInfo(frame);
  platform::ui::ScopedRecordingUi ui;
  EXPECT_FALSE(f.obj.Save());
  EXPECT_TRUE(f.obj.IsModified());
  // Here the object reports the failed write itself, while a message file object leaves that to
  // the cache. Code that handles both kinds has to ask SaveFailureShown.
  EXPECT_TRUE(f.obj.SaveFailureShown());
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_NE(ui.boxes()[0].text.find(platform::fs::ToUserPath(f.obj.GetFileName(true))), std::string::npos);
}

TEST(ScnObj, SizeWarningAboveTheLimit) {
  // An untouched object gives the size of a file without any text. Each character of free text
  // then adds one byte, so the text length needed is the wanted size less this base.
  DScnObjC probe;
  std::string base;
  ASSERT_TRUE(probe.BuildBytes(base));
  for (size_t size : {size_t{4095}, size_t{4096}, size_t{4097}, size_t{5000}}) {
    SCOPED_TRACE(size);
    ScnFile f;
    SCN_FRAME_INFO frame;
    frame.free_text.assign(size - base.size(), 'x');
    f.obj.SetFrameInfo(frame);
    platform::ui::ScopedRecordingUi ui;
    ASSERT_TRUE(f.obj.Save());
    EXPECT_EQ(std::filesystem::file_size(f.native), size);
    // The limit is inclusive: 4096 bytes are saved without a box and 4097 bring one, though the
    // save succeeds in both cases.
    if (size > 4096) {
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].text, Sjis("学習制御データが多き過ぎますので、教材が正しく動作しません。\n"
                                         "回答欄やメッセージの数を減らす等工夫して下さい"));
      EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
    } else {
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

TEST(ScnObj, SetAnswersRecomputesTheCount) {
  DScnObjC obj;
  FDScnAnssC list;
  list.AddCopy(nullptr);
  list.AddCopy(nullptr);
  FDScnAnswerC click = Column(7);
  obj.SetAnswers(&list, &click);
  SCN_FRAME_INFO frame;
  obj.GetFrameInfo(frame);
  // Two columns in the list and the click answer make three; the count comes from the arguments
  // and not from the frame set before.
  EXPECT_EQ(frame.answer_count, 3);
  EXPECT_TRUE(obj.IsModified());

  // Values other than the defaults are set first, so that their reset by the empty list below can
  // be seen.
  frame.attempts = 5;
  frame.display_time = 7;
  obj.SetFrameInfo(frame);
  obj.SetControlList({DECISION_INFO{}});
  FDScnAnssC empty;
  // Removing the last answer also resets the attempts to 1 and the display time to 0 and clears
  // the decisions, since they have no meaning without answers.
  obj.SetAnswers(&empty, nullptr);
  obj.GetFrameInfo(frame);
  EXPECT_EQ(frame.answer_count, 0);
  EXPECT_EQ(frame.attempts, 1);
  EXPECT_EQ(frame.display_time, 0);
  std::vector<DECISION_INFO> decisions;
  obj.GetControlList(decisions);
  EXPECT_TRUE(decisions.empty());
  EXPECT_FALSE(obj.HasAnswers());

  obj.ClearModified();
  // A null list makes the whole call do nothing: the click answer passed along is ignored too, and
  // the object stays unmodified.
  obj.SetAnswers(nullptr, &click);
  EXPECT_FALSE(obj.IsModified());
  EXPECT_FALSE(obj.HasAnswers());
}

TEST(ScnObj, AnswerRangeOperations) {
  DScnObjC obj;
  FDScnAnssC list;
  // Each column gets its own one-digit form code, so that the order after an operation can be read
  // as a string such as "12345".
  for (int code = 1; code <= 5; ++code) {
    FDScnAnswerC column = Column(code);
    list.AddCopy(&column);
  }
  obj.SetAnswers(&list, nullptr);
  const auto codes = [&] {
    FDScnAnssC out;
    // Asks for far more columns than there are; the count is cut to what exists, so this returns
    // the whole list.
    obj.CopyAnswers(0, 100, &out);
    std::string s;
    for (int i = 0; i < out.GetCount(); ++i) s += std::to_string(out.GetAt(i)->FormatPtr()->form_code);
    return s;
  };

  FDScnAnssC out;
  // Holds a column beforehand, to show that CopyAnswers replaces the target's content and does not
  // add to it.
  out.AddCopy(nullptr);
  // A start past the end is pulled back to the last column, so the one with code 5 comes out,
  // once, although two were asked for. A negative count gives an empty list.
  obj.CopyAnswers(7, 2, &out);
  ASSERT_EQ(out.GetCount(), 1);
  EXPECT_EQ(out.GetAt(0)->FormatPtr()->form_code, 5);
  obj.CopyAnswers(1, -1, &out);
  EXPECT_EQ(out.GetCount(), 0);

  obj.ClearModified();
  // The group sizes must add up to the number of columns; otherwise nothing moves and the object
  // is not marked.
  obj.MoveAnswerGroup(0, 2, {2, 1, 1});  // sizes add up to 4 of 5 columns
  EXPECT_EQ(codes(), "12345");
  EXPECT_FALSE(obj.IsModified());
  // The sizes split the columns into 12, 3 and 45. Group 0 moves to the last place among the
  // groups, which gives 3, 45, 12.
  obj.MoveAnswerGroup(0, 2, {2, 1, 2});
  EXPECT_EQ(codes(), "34512");
  EXPECT_TRUE(obj.IsModified());

  // Only two columns lie at or after position 3, so the count of 10 is cut to 2.
  obj.DeleteAnswers(3, 10);
  EXPECT_EQ(codes(), "345");
  // Position 3 is now just past the end and nothing is deleted. The start is not pulled back to
  // the last column as it is in CopyAnswers.
  obj.DeleteAnswers(3, 1);
  EXPECT_EQ(codes(), "345");

  FDScnAnssC two;
  FDScnAnswerC nine = Column(9);
  two.AddCopy(&nine);
  two.AddCopy(&nine);
  obj.InsertAnswers(1, &two);
  EXPECT_EQ(codes(), "39945");
  // A position past the end appends, while a negative one makes the call do nothing.
  obj.InsertAnswers(99, &two);
  EXPECT_EQ(codes(), "3994599");
  obj.InsertAnswers(-1, &two);
  EXPECT_EQ(codes(), "3994599");

  // The answer count is SetAnswers's business.
  SCN_FRAME_INFO frame;
  obj.GetFrameInfo(frame);
  // The list holds seven columns by now, but the count is still the five of the last SetAnswers.
  // Code that inserts or deletes columns has to bring it up to date itself.
  EXPECT_EQ(frame.answer_count, 5);
}

TEST(ScnObj, ReferencedNamesAndReplacement) {
  DScnObjC obj;
  SCN_FRAME_INFO frame;
  frame.free_text = "Q01 free";
  obj.SetFrameInfo(frame);
  FDScnAnssC list;
  FDScnAnswerC column;
  // Lower case on purpose, so that replacing with and without regard to case gives different
  // results.
  column.AddExpected(EXPANS_ITEM{'1', ' ', ' ', 0, "q01", ""});
  list.AddCopy(&column);
  obj.SetAnswers(&list, nullptr);
  obj.SetControlList({DECISION_INFO{"Q01=1", 1, 2, 0, "", ""}, DECISION_INFO{"", 0, 0, 0, "", "about Q01"}});

  StringList names;
  obj.ListReferencedNames(names);
  // The order is the free text, the decisions' texts, then the expected answers. Empty decision
  // texts are left out, but the empty second text of an expected answer keeps its place, so
  // positions in this list depend on the content.
  EXPECT_EQ(names, (StringList{"Q01 free", "Q01=1", "about Q01", "q01", ""}));

  obj.ClearModified();
  const std::string search = "Q01";
  const std::string replacement = "Q02";
  EXPECT_TRUE(obj.ReplaceText(&search, true, &replacement));
  obj.ListReferencedNames(names);
  EXPECT_EQ(names, (StringList{"Q02 free", "Q02=1", "about Q02", "q01", ""}));
  // Only "q01" is left to find, and it is matched now that case is ignored.
  EXPECT_TRUE(obj.ReplaceText(&search, false, &replacement));
  obj.ListReferencedNames(names);
  EXPECT_EQ(names[3], "Q02");
  // The texts have changed, but ReplaceText does not set the flag, so the caller has to mark the
  // object or the change may not be saved.
  EXPECT_FALSE(obj.IsModified());

  // The result tells whether anything was replaced. No "Q01" is left, so it is false, as it is for
  // an empty search text and for null pointers.
  EXPECT_FALSE(obj.ReplaceText(&search, true, &replacement));
  const std::string empty;
  EXPECT_FALSE(obj.ReplaceText(&empty, true, &replacement));
  EXPECT_FALSE(obj.ReplaceText(nullptr, true, &replacement));
  EXPECT_FALSE(obj.ReplaceText(&search, true, nullptr));
}

// A replace may spare the expected answers of the columns of one answer kind (an input mask's,
// which are those of its blanks); the other columns and the other names are replaced.
TEST(ScnObj, ReplacementSparesTheExpectedAnswersOfOneAnswerKind) {
  constexpr int kMaskChoice = 8, kMaskInput = 9;
  struct Row {
    const char* name;
    // The answer kind whose columns are left alone; -1 matches no kind, so everything is replaced.
    int spared;
    StringList names;
  } rows[] = {{"none spared", -1, {"plum free", "plum", "", "plum tree", ""}},
              {"input masks spared", kMaskInput, {"plum free", "plum", "", "pear tree", ""}},
              {"choice masks spared", kMaskChoice, {"plum free", "pear", "", "plum tree", ""}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    DScnObjC obj;
    SCN_FRAME_INFO frame;
    frame.free_text = "pear free";
    obj.SetFrameInfo(frame);
    FDScnAnssC list;
    for (auto [kind, expected] : {std::pair{kMaskChoice, "pear"}, std::pair{kMaskInput, "pear tree"}}) {
      FDScnAnswerC column;
      // The column stores the file code, but ReplaceText is given the plain answer kind. The two
      // must not be swapped, or the wrong columns are spared.
      column.FormatPtr()->form_code = AnswerKindToFileCode(kind);
      column.AddExpected(EXPANS_ITEM{'C', ' ', ' ', 0, expected, ""});
      list.AddCopy(&column);
    }
    obj.SetAnswers(&list, nullptr);
    const std::string search = "pear";
    const std::string replacement = "plum";
    // True in each row, because the free text is replaced whichever kind is spared.
    EXPECT_TRUE(obj.ReplaceText(&search, true, &replacement, row.spared));
    StringList names;
    obj.ListReferencedNames(names);
    EXPECT_EQ(names, row.names);
  }
}

}  // namespace
