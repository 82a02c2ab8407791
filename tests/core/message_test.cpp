/*
 * Pins the contents of the message table and the way ShowMessage turns an id and parameter text
 * into a message box. The table tests read MessageTable() directly, using FindRow where one
 * particular row is wanted. The ShowMessage tests create a ScopedRecordingUi first, preset an
 * answer where the result matters, make the call and then inspect the recorded boxes. Japanese
 * expectations go through Sjis(), while a few rows are compared with hand-written bytes that do
 * not depend on that conversion.
 */
#include "core/message.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/strutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

using platform::text::Sjis;
using namespace platform::ui;

namespace {

// Matches the id exactly, including case, unlike the lookup in ShowMessage. The result points into
// the table itself and is null when no row has the id.
const MessageRow* FindRow(const std::string& id) {
  for (const MessageRow& row : MessageTable()) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace

TEST(MessageTable, HasEightyFourWellFormedRows) {
  const auto& table = MessageTable();
  // Must stop the test on failure, because the fixed indexes 81 and 82 below would otherwise read
  // past a shorter table.
  ASSERT_EQ(table.size(), 84u);
  std::set<std::string> ids;
  for (const MessageRow& row : table) {
    SCOPED_TRACE(row.id);
    // rfind with position 0 can only match at the start, so this is a prefix test.
    EXPECT_EQ(row.id.rfind("MID_", 0), 0u);
    // Leaves out spaces, control characters and double-byte text, whether char is signed or not.
    for (char c : row.id) EXPECT_TRUE(c > 0x20 && c < 0x7F);
    // Lookups ignore case, so ids must differ by more than case to be reachable.
    EXPECT_TRUE(ids.insert(ToUpperMb(row.id)).second) << "duplicate id";
    EXPECT_FALSE(row.caption.empty());
    EXPECT_FALSE(row.text.empty());
    // The full set of styles a row may use; a row with another button or icon combination needs an
    // entry here.
    std::set<std::uint32_t> styles = {MB_OK, MB_YESNOCANCEL, MB_YESNO, MB_OK | MB_ICONQUESTION,
                                      MB_OK | MB_ICONEXCLAMATION};
    EXPECT_TRUE(styles.count(row.style)) << row.style;
  }
  EXPECT_EQ(table.front().id, "MID_MakeDir_cannotMake");
  // The first 82 rows, then the question-set wizard's own.
  EXPECT_EQ(table[81].id, "MID_ConfirmDel_blankAns");
  // Index 82 is the 83rd row and back() the 84th, so appending or reordering rows means updating
  // these checks along with the size.
  EXPECT_EQ(table[82].id, "MID_MirnDlg_ScnValueOverLimit");
  EXPECT_EQ(table.back().id, "MID_MirnDlg_RefOutsideFolder");
}

TEST(MessageTable, JapaneseTextsSurviveUtf8AndBack) {
  for (const MessageRow& row : MessageTable()) {
    SCOPED_TRACE(row.id);
    // Comparing the bytes after the round trip also catches a text that converts without error but
    // comes back encoded differently.
    for (const std::string* text : {&row.caption, &row.text}) {
      std::string utf8, back;
      ASSERT_TRUE(platform::text::Cp932ToUtf8(*text, utf8));
      ASSERT_TRUE(platform::text::Utf8ToCp932(utf8, back));
      EXPECT_EQ(back, *text);
    }
  }
}

TEST(MessageTable, RowsHoldTheirCp932Bytes) {
  // Written out by hand from the code page's tables.
  const MessageRow* row4 = FindRow("MID_FileAcc_notExist");
  ASSERT_NE(row4, nullptr);
  EXPECT_EQ(row4->caption, "\x8A\x6D\x94\x46");  // 確認
  EXPECT_EQ(row4->style, 0x30u);
  // The stored text keeps its raw %s and a bare 0x0A line break. Several characters here have a
  // second byte in the ASCII range, such as 0x83 0x5E, so a byte below 0x80 is not always a
  // character of its own.
  EXPECT_EQ(row4->text,
            "\x83\x52\x83\x93\x83\x73\x83\x85\x81\x5B\x83\x5E\x8A\xC7\x97\x9D\x8E\xD2\x82\xD6"
            "\x0A%s\x82\xC9\x83\x41\x83\x4E\x83\x5A\x83\x58\x82\xB7\x82\xE9\x8E\x96\x82\xAA"
            "\x8F\x6F\x97\x88\x82\xDC\x82\xB9\x82\xF1\x81\x42");
  const MessageRow* row36 = FindRow("MID_MirnDlg_RangeError");
  ASSERT_NE(row36, nullptr);
  EXPECT_EQ(row36->text,
            "%s\x82\xCD%s\x81\x60%s\x82\xC5\x93\xFC\x97\xCD\x82\xB5\x82\xC4\x82\xAD\x82\xBE\x82\xB3\x82\xA2"
            "\x81\x42");
  // Half-width katakana stay single bytes.
  const MessageRow* row9 = FindRow("MID_ChkSave_doc");
  ASSERT_NE(row9, nullptr);
  // Seven single-byte katakana, then 0x82, the lead byte of the next double-byte character; the
  // cut through that character is deliberate.
  EXPECT_EQ(row9->text.substr(0, 8), "\xC4\xDE\xB7\xAD\xD2\xDD\xC4\x82");

  // Pairs of ids that share one wording, so a change to the text of one row must be made in the
  // other too.
  struct Same {
    const char* a;
    const char* b;
  } same[] = {
      {"MID_MirnDlg_cannotMakeDir", "MID_MirnDlg_donotCreateProjDir"},
      {"MID_MirnDlg_cannotMakeDir", "MID_MirnDlg_MkdirError_project"},
      {"MID_ChkSave_project", "MID_ChkSave_project_doOrNothing"},
      {"MID_ChkSave_doc", "MID_ChkSave_doc_doOrNothing"},
  };
  for (const auto& pair : same) {
    SCOPED_TRACE(std::string(pair.a) + " / " + pair.b);
    ASSERT_NE(FindRow(pair.a), nullptr);
    ASSERT_NE(FindRow(pair.b), nullptr);
    EXPECT_EQ(FindRow(pair.a)->text, FindRow(pair.b)->text);
  }
  EXPECT_NE(FindRow("MID_ChkSave_project")->style, FindRow("MID_ChkSave_project_doOrNothing")->style);
  EXPECT_EQ(FindRow("MID_MirnDlg_notExistMess_cateO")->text, Sjis("カテゴリーＺへのメッセージがありません。"));
}

TEST(ShowMessage, FindsRowsWithoutRegardToCase) {
  struct Row {
    const char* id;
    bool shown;
  } rows[] = {
      {"MID_FileAcc_notExist", true},
      {"mid_fileacc_notexist", true},
      {"MID_FILEACC_NOTEXIST", true},
      {" MID_FileAcc_notExist", false},
      {"MID_FileAcc_notExist ", false},
      {"MID_FileAcc", false},
      {"", false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    ScopedRecordingUi ui;
    // IDOK is 1, so a box that was shown cannot be confused with the 2 returned for an unknown id.
    ui.SetDefaultAnswer(IDOK);
    int result = ShowMessage(row.id);
    if (row.shown) {
      EXPECT_EQ(result, IDOK);
      ASSERT_EQ(ui.boxes().size(), 1u);
      EXPECT_EQ(ui.boxes()[0].caption, Sjis("確認"));
      EXPECT_EQ(ui.boxes()[0].style, MB_OK | MB_ICONEXCLAMATION);
    } else {
      EXPECT_EQ(result, 2);
      EXPECT_TRUE(ui.boxes().empty());
    }
  }
}

// Each parameter line, ended by LF or CR LF, replaces the first %s still in the text, even one
// brought in by an earlier line. With "a%sb\nX", "(%s)" becomes "(a%sb)" and then "(aXb)". An
// empty line still uses up a placeholder, and placeholders left over at the end are removed.
TEST(ShowMessage, FillsPlaceholdersLineByLine) {
  // Both characters have 0x5C, the backslash, as their second CP932 byte, so the path would be
  // damaged by code that treats that byte as a separator or an escape.
  const std::string path = "C:\\" + Sjis("表") + "\\" + Sjis("ソ");
  struct Row {
    const char* name;
    const char* id;
    std::string params;
    // False passes a null pointer instead of an empty string; the placeholder is then simply
    // removed, leaving "()".
    bool has_params;
    std::string want;
  } rows[] = {
      {"path", "MID_FileAcc_notExist", path, true,
       Sjis("コンピュータ管理者へ\n") + path + Sjis("にアクセスする事が出来ません。")},
      {"three values", "MID_MirnDlg_RangeError", Sjis("配点") + "\r\n0\n99", true,
       Sjis("配点は0～99で入力してください。")},
      {"upper bound missing", "MID_MirnDlg_RangeError", Sjis("配点") + "\n0", true,
       Sjis("配点は0～で入力してください。")},
      {"empty middle line", "MID_MirnDlg_RangeError", "x\r\n\r\ny", true, Sjis("xは～yで入力してください。")},
      {"no parameter text", "MID_FileAcc_cannotOpen", "", false, Sjis("ファイル()が開けませんでした。")},
      {"extra lines ignored", "MID_FileAcc_cannotOpen", "a\nb\n", true, Sjis("ファイル(a)が開けませんでした。")},
      {"placeholder inside a line", "MID_FileAcc_cannotOpen", "a%sb\nX", true,
       Sjis("ファイル(aXb)が開けませんでした。")},
      {"placeholder inside the last line", "MID_FileAcc_cannotOpen", "a%sb", true,
       Sjis("ファイル(ab)が開けませんでした。")},
      {"other percent sequences stay", "MID_InputNumber_badData_G", "100%d%%", true,
       Sjis("100%d%%より大きい値を指定してください。")},
      {"text without placeholder", "MID_ExistCheckCourse_notFound", "unused", true,
       Sjis("指定された教材はありません")},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ScopedRecordingUi ui;
    ShowMessage(row.id, row.has_params ? &row.params : nullptr);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, row.want);
  }
}

// The pressed button comes back unchanged, and the style check ties each id to the buttons it
// offers.
TEST(ShowMessage, ReturnsTheButtonPressed) {
  struct Row {
    const char* id;
    int answer;
    std::uint32_t style;
  } rows[] = {
      {"MID_ChkSave_project", IDYES, MB_YESNOCANCEL},
      {"MID_ChkSave_project", IDNO, MB_YESNOCANCEL},
      {"MID_ChkSave_project", IDCANCEL, MB_YESNOCANCEL},  // the same 2 as an unknown id
      {"MID_ChkSave_project_doOrNothing", IDNO, MB_YESNO},
      {"MID_MirnDlg_DataErrorInQtemp", IDOK, MB_OK | MB_ICONQUESTION},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.id) + " " + std::to_string(row.answer));
    ScopedRecordingUi ui;
    // Has to be queued before the call, since ShowMessage returns only once the box has been
    // answered.
    ui.QueueAnswer(row.answer);
    EXPECT_EQ(ShowMessage(row.id), row.answer);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].style, row.style);
  }
}
