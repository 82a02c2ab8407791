/*
 * Looks up a fixed message by id, fills in its placeholders and hands it to the current message
 * interface, whose answer goes back to the caller. The rows are written in UTF-8 and turned into
 * CP932 when MessageTable is first called; after that the table is only read. ShowMessage also
 * consults the file system's last error, so a failed write should be reported before other file
 * calls can replace that error. LinkOutsideNote supplies the extra words for that case.
 */
#include "core/message.h"

#include <iterator>

#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

// One message as plain pointers to literals, so that the table can be a compile-time constant. Ids
// must differ in more than letter case, because the search stops at the first match. Placeholders
// are filled from left to right with the lines the caller passes, so rewording a text must keep
// the order and number of its "%s".
struct SourceRow {
  const char* id;
  const char* caption;  // UTF-8 here; the program uses CP932
  std::uint32_t style;
  const char* text;
};

// The rows as written in this source file (UTF-8). Several rows share a text and differ only in
// their buttons; row "MID_MirnDlg_notExistMess_cateO" names category "Ｚ" on purpose.
constexpr SourceRow kRows[] = {
      {"MID_MakeDir_cannotMake", "エラー", 0x00, "フォルダ(%s)を作成できませんでした。"},
      {"MID_FileAcc_cannotOpen", "エラー", 0x00, "ファイル(%s)が開けませんでした。"},
      {"MID_FileAcc_cannotMake", "エラー", 0x00, "ファイル(%s)を作成できませんでした。"},
      {"MID_FileAcc_notExist", "確認", 0x30, "コンピュータ管理者へ\n%sにアクセスする事が出来ません。"},
      {"MID_ExistCheck_notFound", "確認", 0x00, "ファイル(%s)が見つかりません。"},
      {"MID_ExistCheckCourse_notFound", "確認", 0x00, "指定された教材はありません"},
      {"MID_ChkSave_project", "確認", 0x03, "教材に変更があります。\n変更を保存しますか？"},
      {"MID_ChkSave_project_doOrNothing", "確認", 0x04, "教材に変更があります。\n変更を保存しますか？"},
      {"MID_ChkSave_doc", "確認", 0x03, "ﾄﾞｷｭﾒﾝﾄに変更があります。\n変更を保存しますか？"},
      {"MID_ChkSave_doc_doOrNothing", "確認", 0x04, "ﾄﾞｷｭﾒﾝﾄに変更があります。\n変更を保存しますか？"},
      {"MID_Create_notExistName", "確認", 0x00, "教材名を入力してください。"},
      {"MID_Create_notExistDir", "確認", 0x04, "教材ディレクトリ(%s)は存在しません。\n\nここでディレクトリを作成しますか？"},
      {"MID_Create_cannotMakeDir", "エラー", 0x00, "教材ディレクトリ(%s)を作成することができませんでした。"},
      {"MID_Create_existSameName", "確認", 0x00, "すでにこのフォルダは存在します。別のフォルダ名を指定してください。"},
      {"MID_CleanUp_noNecessary", "教材のｸﾘｰﾝｱｯﾌﾟ", 0x30, "ｸﾘｰﾝｱｯﾌﾟされるﾌｧｲﾙはありません。"},
      {"MID_CleanUp_finish", "教材のｸﾘｰﾝｱｯﾌﾟ", 0x30, "教材のｸﾘｰﾝｱｯﾌﾟが終了しました。"},
      {"MID_InputNumber_badData_G", "確認", 0x00, "%sより大きい値を指定してください。"},
      {"MID_InputNumber_badData_GE", "確認", 0x00, "%s以上の値を指定してください。"},
      {"MID_InputNumber_badData_L", "確認", 0x00, "%sより小さい値を指定してください。"},
      {"MID_InputNumber_badData_LE", "確認", 0x00, "%s以下の値を指定してください。"},
      {"MID_MirnDlg_InpGoalTemp", "確認", 0x00, "目標テンプレートを入力してください"},
      {"MID_MirnDlg_notExistGoalTemp", "確認", 0x00, "目標テンプレート.txtが「%s」にありません"},
      {"MID_MirnDlg_InpQuestionTemp", "確認", 0x00, "問題テンプレートを入力してください"},
      {"MID_MirnDlg_notExistQuestionTemp", "確認", 0x00, "問題テンプレート.txtが「%s」にありません"},
      {"MID_MirnDlg_InpScreenTemp", "確認", 0x00, "画面テンプレートを入力してください"},
      {"MID_MirnDlg_notExistScnTempDir", "確認", 0x00, "%sフォルダは存在しません"},
      {"MID_MirnDlg_InpProject", "確認", 0x00, "変更先教材を入力してください。"},
      {"MID_MirnDlg_writeProtectedProj", "確認", 0x30, "変更先教材は書き込みができません。"},
      {"MID_MirnDlg_notExistProjDir", "確認", 0x04, "変更先教材のフォルダはありません。作成しますか？"},
      {"MID_MirnDlg_donotCreateProjDir", "確認", 0x30, "変更先教材のフォルダが作成できません。"},
      {"MID_MirnDlg_RedundancyInQtemp", "確認", 0x30, "問題テンプレート1行%s列の %s は複数記入されています。"},
      {"MID_MirnDlg_RedundancyInObjtemp", "確認", 0x30, "目標テンプレート%s行1列の %s は複数記入されています。"},
      {"MID_MirnDlg_DataErrorInQtemp", "確認", 0x20, "問題テンプレート%s行%s列の %s は認識できません。"},
      {"MID_MirnDlg_DataErrorInMestemp", "確認", 0x20, "目標テンプレート%s行%s列の %s は認識できません。"},
      {"MID_MirnDlg_NothingGoalInfo", "確認", 0x00, "目標テンプレートに目標が入力されていません。"},
      {"MID_MirnDlg_RangeError", "確認", 0x00, "%sは%s～%sで入力してください。"},
      {"MID_MirnDlg_cannotMakeDir", "確認", 0x30, "変更先教材のフォルダが作成できません。"},
      {"MID_MirnDlg_SchoolKindNothing", "組織", 0x00, "組織を入れてください。"},
      {"MID_MirnDlg_SchoolKindAllSpace", "組織", 0x00, "スペースだけではいけません。"},
      {"MID_MirnDlg_SchoolKindError", "組織", 0x00, "%s は組織として認識できません。"},
      {"MID_MirnDlg_UnknownKey_MessTmp", "確認", 0x04, "目標テンプレート%s行%s列の\n  %s  は認識できません。\nこの項目を無視して教材作成を続けますか？"},
      {"MID_MirnDlg_PointRangeError", "確認", 0x00, "配点は数字(0～99)または空白で入力してください。"},
      {"MID_MirnDlg_GoalNumberRangeError", "確認", 0x00, "目標は数字1～8および空白で入力してください。"},
      {"MID_MirnDlg_MkdirError_title", "確認", 0x30, "開始・終了画面フォルダが作成できません。"},
      {"MID_MirnDlg_MissingScnData_Qtemp", "確認", 0x00, "問題テンプレート%s行目の画面欄が記入されていません。"},
      {"MID_MirnDlg_MkdirError_project", "確認", 0x30, "変更先教材のフォルダが作成できません。"},
      {"MID_MirnDlg_DataErrorAtWaitTime", "確認", 0x00, "回答待ち時間は半角の数字で入力してください。"},
      {"MID_MirnDlg_DataError2AtWaitTime", "確認", 0x00, "回答待ち時間は半角数字３文字以内で入力してください。"},
      {"MID_MirnDlg_DataErrorAtTryNumber", "確認", 0x00, "最大試行回数は半角数字1文字(1～9)で入力してください"},
      {"MID_MirnDlg_notExistMess_true", "確認", 0x00, "正答へのメッセージがありません。"},
      {"MID_MirnDlg_notExistMess_true2", "確認", 0x00, "コース最後の正答メッセージが入力されていません。"},
      {"MID_MirnDlg_notExistMess_cate", "確認", 0x00, "カテゴリー%sへのメッセージがありません。"},
      {"MID_MirnDlg_notExistMess_cateO", "確認", 0x00, "カテゴリーＺへのメッセージがありません。"},
      {"MID_MirnDlg_notExistMess_cateT", "確認", 0x00, "カテゴリーＴへのメッセージがありません。"},
      {"MID_MirnDlg_notExistMess_end", "確認", 0x00, "最終メッセージがありません。"},
      {"MID_MirnDlg_InpScreenTemp_non", "確認", 0x00, "画面テンプレート%sがありません"},
      {"MID_MirnDlg_DataErrorInTRUE", "確認", 0x00, "問題テンプレート%s行%s列の%s は選択肢の中にはありません"},
      {"MID_MirnDlg_SystemError", "エラー", 0x00, "SystemErr！メッセージのないカテゴリを参照しました。"},
      {"MID_Dlg000_notExist_Expression", "エラー", 0x00, "「条件」が未入力です。"},
      {"MID_Dlg000_notExist_Explain", "エラー", 0x00, "「条件説明」が未入力です。"},
      {"MID_Dlg001_notExist_TagName", "エラー", 0x00, "「タグ名」が未入力です。"},
      {"MID_Dlg002_ErrData_mainClass", "確認", 0x00, "「メインクラス」が未入力です。"},
      {"MID_Dlg002_ErrData_width", "確認", 0x00, "「幅」は１以上の値を指定してください。"},
      {"MID_Dlg002_ErrData_height", "確認", 0x00, "「高さ」は１以上の値を指定してください。"},
      {"MID_Dlg003_cannotDelete", "エラー", 0x00, "正答は削除できません。"},
      {"MID_Dlg003_cannotModify", "エラー", 0x00, "正答は変更できません。"},
      {"MID_Dlg003_cannotSame", "エラー", 0x00, "正答と同じ文字列は使用できません。"},
      {"MID_Dlg004_existUneditArea", "確認", 0x04, "設定が行われていない領域があります。\nすべての未設定の領域を消去しますか？"},
      {"MID_CreateFile_cannotMakeFlw", "エラー", 0x00, "フローファイル(%s)が作成できませんでした。"},
      {"MID_Confirm_succeed_LectureCode", "確認", 0x04, "目標コードを継承しますか？"},
      {"MID_BaseScnSize_ValueRange", "エラー", 0x00, "画面ｻｲｽﾞは、４桁までの数字で指定してください。"},
      {"MID_Scn_ToComMan_notExistDetail1", "エラー", 0x30, "コンピュータ管理者へ\n\n内容１が存在しません。 プログラムを終了します。"},
      {"MID_Scn_Stop_donotDispCountry", "エラー", 0x30, "リストボックスに国名の項目が表示できません。プログラムを終了します。"},
      {"MID_Scn_Stop_notExistCountry", "エラー", 0x30, "コンピュータ管理者へ\n\n国名が存在しません。プログラムを終了します。"},
      {"MID_Scn_Stop_notExistSchool", "エラー", 0x30, "コンピュータ管理者へ\n\n学校種が存在しません。"},
      {"MID_Scn_Stop_donotDispSubject", "エラー", 0x30, "リストボックスに教科/科目の項目が表示できません。プログラムを終了します。"},
      {"MID_Scn_Stop_notExistSubject", "エラー", 0x30, "コンピュータ管理者へ\n\n教科/科目が存在しません。プログラムを終了します。"},
      {"MID_Scn_Stop_donotDispGrade", "エラー", 0x30, "リストボックスに学年/分野の項目が表示できません。プログラムを終了します。"},
      {"MID_Scn_Stop_notExistGrade", "エラー", 0x30, "コンピュータ管理者へ\n\n学年/分野が存在しません。プログラムを終了します。"},
      {"MID_ConfirmHandling_badSizeFrm", "エラー", 0x04, "不正なサイズの枠(%s)を検出しました。\n\nこの枠を消去しますか？\n　　※消去しない場合は固定サイズで配置されます。"},
      {"MID_ConfirmHandling_badSizeFrm2", "エラー", 0x04, "不正なサイズの枠を検出しました。\n\nこの枠を消去しますか？\n　　※消去しない場合は固定サイズで配置されます。"},
      {"MID_ConfirmDel_blankAns", "確認", 0x04, "マスク箇所の解除を行います。\n解除された領域の情報はなくなります。\n解除しますか？"},
      // Added by the question-set wizard's writers: a value too large for its field of "frame.scn"
      // (the path, the value in words, the value, the largest value the field holds).
      {"MID_MirnDlg_ScnValueOverLimit", "確認", 0x30, "学習制御ファイル(%s)が作成できません。\n%sが %s です。%s までしか書けません。"},
      // A screen template's reference that names a file outside the template folder, or whose copy
      // would land outside the course (the reference as written).
      {"MID_MirnDlg_RefOutsideFolder", "確認", 0x30, "画面テンプレートの参照ファイル(%s)が画面テンプレートまたは教材のフォルダの外にあるため、コピーできません。"},
};

// The text with each "%s" replaced by the next line of `params` (see ShowMessage).
std::string FillMessagePlaceholders(const std::string& text, const std::string* params) {
  // The text "%sは%s～%s" with the lines A, 0 and 99 becomes "Aは0～99"; with only A and 0 it becomes
  // "Aは0～". Null `params` gives no lines, so each "%s" is taken out.
  StringList lines;
  if (params) SplitLines(*params, lines);
  std::string out = text;
  // Every search starts again at the beginning, so a "%s" brought in by a line takes the next line.
  for (std::size_t n = 0;; ++n) {
    // A line that itself holds "%s" shifts the lines after it: "%s-%s" with the lines "x%s" and
    // "5" goes to "x%s-%s", then "x5-%s", then "x5-". The loop still ends, since the lines run out
    // and from then on each pass only shortens the text.
    int at = FindSubstring(out, "%s");
    if (at < 0) break;
    out.erase(static_cast<std::size_t>(at), 2);
    if (n < lines.size()) out.insert(static_cast<std::size_t>(at), lines[n]);
  }
  return out;
}

}  // namespace

// The language runs the lambda once, even when several threads make the first call together, and
// callers may keep the reference, as the table is not changed afterwards.
const std::vector<MessageRow>& MessageTable() {
  static const std::vector<MessageRow> table = [] {
    std::vector<MessageRow> rows;
    rows.reserve(std::size(kRows));
    for (const SourceRow& row : kRows) {
      // MessageRow has the text before the style and SourceRow after it, so the fields are
      // reordered here. The ids are plain ASCII and need no conversion.
      rows.push_back({row.id, platform::text::Sjis(row.caption), platform::text::Sjis(row.text), row.style});
    }
    return rows;
  }();
  return table;
}

// Judges only the error passed in and does not read LastError, so a caller can hand over one it
// kept from before later file calls.
std::string LinkOutsideNote(const platform::fs::Error& failure) {
  return failure.code == platform::fs::kErrorLinkOutside ? "\n\n" + failure.text : std::string();
}

// Upper-cases both ids and walks the table from the front; the first match fills the text, adds
// the link note where it applies, shows the box and returns from inside the loop.
int ShowMessage(const std::string& id, const std::string* params, platform::ui::OwnerWindow owner) {
  const std::string wanted = ToUpperMb(id);
  for (const MessageRow& row : MessageTable()) {
    if (ToUpperMb(row.id) != wanted) continue;
    // Filled before the note is added, so a "%s" in a link's name is shown as it is and does not
    // use up a line.
    std::string text = FillMessagePlaceholders(row.text, params);
    // A file or folder that could not be made because a link on its way leads out of the course
    // (or another folder the program writes into): the user learns which link, not only which file.
    const platform::fs::Error& failure = platform::fs::LastError();
    // The last error can stem from an earlier, unrelated operation, so its code alone is not
    // enough: `params` must also begin with the link. Without `params` there is no path to
    // compare.
    if (failure.code == platform::fs::kErrorLinkOutside && params != nullptr) {
      // The link is the last line of the error text. When there is no line feed, rfind gives npos,
      // npos + 1 wraps to 0, and the whole text is taken.
      const std::string link = failure.text.substr(failure.text.rfind('\n') + 1);
      // An empty link would match the start of any `params`, hence the first test. The comparison
      // goes byte by byte, so letter case counts, and it looks only at the start of `params`: the
      // path has to be the first line passed.
      if (!link.empty() && params->compare(0, link.size(), link) == 0) text += LinkOutsideNote(failure);
    }
    return platform::ui::CurrentMessageUi().ShowBox(row.caption, text, row.style, owner);
  }
  // An unknown id answers like a cancelled question, so a caller that goes ahead only on IDYES or
  // IDOK does nothing.
  return platform::ui::IDCANCEL;
}
