/*
 * Holds the decisions of the question-set wizard's dialog and keeps the window itself behind a
 * host interface and an installed function pointer. The caller's request is copied into data_, and
 * the control states in controls_ are derived from it and changed by the clicks. OK checks the
 * paths in controls_, builds a fresh run state from both, generates, and then reports the retry
 * variables. SetData has to come before Initialize, because Initialize fills the path controls
 * from data_. The functions at the end let callers start the wizard through whichever window was
 * installed.
 */
#include "wizard/mirnwizardform.h"

#include <climits>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "wizard/mirngenerate.h"

namespace {

using platform::text::Sjis;
namespace ui = platform::ui;

std::string Caption() { return Sjis("確認"); }

void ShowInformation(const std::string& text, ui::OwnerWindow owner) {
  ui::CurrentMessageUi().ShowBox(Caption(), text, ui::MB_OK | ui::MB_ICONINFORMATION, owner);
}

// A folder path shown to the author.
std::string UserFolder(const std::string& folder) { return platform::fs::ToUserPath(folder); }

// Null until SetMirnWizardWindow installs a window; while it is null, RunMirnWizardWindow returns
// false.
MirnWizardWindowFn g_window = nullptr;

}  // namespace

MirnWizardForm::MirnWizardForm(MirnWizardHostI& host, ui::OwnerWindow owner) : host_(host), owner_(owner) {}

// Leaves controls_ untouched, so the path controls show the new request only after Initialize has
// run. Later folder changes affect this copy, not the caller's request.
void MirnWizardForm::SetData(const MirnWizardRequest& request) { data_ = request; }

void MirnWizardForm::Initialize() {
  // Starting from a fresh struct also resets what is not set below: the other enable flags go back
  // to true, and the remaining ticks to false.
  controls_ = MirnWizardControls{};
  controls_.caption = "MIRN";
  controls_.title_screens = false;
  controls_.evaluation_screens = true;
  controls_.retry = true;
  controls_.wrong_questions_only = true;
  controls_.all_questions = false;
  controls_.screen_name_from_question = true;
  // Kept as text like the control's content; LeadingNumber turns it into the number 6 when the run
  // options are read.
  controls_.screen_name_length = "6";
  controls_.no_retry_enabled = true;
  RefreshPaths();
}

// CheckInputs tests these copies while ReadOptions takes the paths from data_, so this must run
// after each change to the paths in data_, or the checks would cover other files than the run
// uses.
void MirnWizardForm::RefreshPaths() {
  controls_.goal_path = data_.goal_template;
  controls_.question_path = data_.question_template;
  // Plain concatenation, so template_folder must already end with a separator.
  controls_.screen_path = data_.template_folder + "text.html";
}

void MirnWizardForm::OnAllQuestions() {
  controls_.wrong_questions_only = false;
  controls_.all_questions = true;
  // Only the enable state changes; a tick already set in no_retry_after_correction stays and is
  // still copied by ReadOptions.
  controls_.no_retry_enabled = false;
}

void MirnWizardForm::OnWrongQuestions() {
  controls_.wrong_questions_only = true;
  controls_.all_questions = false;
  ShowInformation(Sjis("誤答再チャレンジは、最大100問を超えた問題は作成しません。"), owner_);
  controls_.no_retry_enabled = true;
}

// The two choices follow the retry tick, while the third option also needs the wrong-questions
// choice. With retry on and all questions chosen, for example, the choices are enabled and the
// third option is not. The chosen values are kept, so switching retry off and on again restores
// the same selection.
void MirnWizardForm::OnRetryChanged() {
  controls_.all_enabled = controls_.retry;
  controls_.wrong_enabled = controls_.retry;
  controls_.no_retry_enabled = controls_.retry && controls_.wrong_questions_only;
}

void MirnWizardForm::OnHelp() { ShowInformation(HelpText(UserFolder(data_.template_folder)), owner_); }

void MirnWizardForm::OnEdit() { host_.RunTemplateEditor(); }

void MirnWizardForm::OnBrowse() {
  const std::string chosen =
      host_.ChooseTemplateFolder(Sjis("テンプレートのあるフォルダを選択"), data_.template_folder);
  // Done before the cancel check, so the dialog comes to the front after a cancelled choice too.
  host_.BringToFront();
  if (chosen.empty()) return;
  // Removing a trailing separator and adding one gives the same form whether or not the chooser
  // returned one; the file names and RefreshPaths rely on it.
  const std::string folder = RemoveTrailingSeparator(chosen) + "\\";
  data_.default_goal_template = data_.goal_template = folder + Sjis("目標テンプレート.txt");
  data_.default_question_template = data_.question_template = folder + Sjis("問題テンプレート.txt");
  data_.template_folder = folder;
  const std::string default_folder = GetAppEnv().GetIniString("SYSTEM", "DefaultMirnDir");
  controls_.caption = CaptionForFolder(folder, default_folder);
  // CaptionForFolder returns the bare "MIRN" only for the default folder, so this comparison
  // allows editing there and nowhere else.
  controls_.edit_enabled = controls_.caption == "MIRN";
  RefreshPaths();
}

// Both folders are brought to one trailing separator before the comparison, so a missing one makes
// no difference. With another folder as default, "C:\Sets\Unit1\" gives Unit1 as the name between
// the brackets.
std::string MirnWizardForm::CaptionForFolder(const std::string& folder, const std::string& default_folder) {
  const std::string chosen = RemoveTrailingSeparator(folder) + "\\";
  if (EqualsNoCaseMb(chosen, RemoveTrailingSeparator(default_folder) + "\\")) return "MIRN";
  StringList parts;
  SplitPathComponents(RemoveTrailingSeparator(folder), parts);
  // The drive comes first and is always there; a root has nothing after it.
  std::string name;
  // Searches from the end for the last component that is not empty; for a drive root this arrives
  // at the drive.
  for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
    if (!it->empty()) {
      name = *it;
      break;
    }
  }
  return Sjis("MIRN（") + name + Sjis("）");
}

// Stops at the first byte that is not an ASCII digit: "12ab" gives 12, while "", "-5" and
// full-width digits give 0. As screen_name_length, 0 means the whole question text.
int MirnWizardForm::LeadingNumber(const std::string& text) {
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Tested after each digit, so value is at most INT_MAX before the next multiplication and
    // cannot overflow long long; larger numbers are capped.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

// Goes through the goal template, the question template and the screen folder in that order, and
// stops at the first failure so that one message is shown. An empty path is reported separately
// from a file that does not exist.
bool MirnWizardForm::CheckInputs() {
  const std::string folder = UserFolder(data_.template_folder);
  struct PathCheck {
    const std::string& path;
    const char* empty_id;
    const char* missing_id;
  };
  for (const PathCheck& check : {PathCheck{controls_.goal_path, "MID_MirnDlg_InpGoalTemp", "MID_MirnDlg_notExistGoalTemp"},
                                 PathCheck{controls_.question_path, "MID_MirnDlg_InpQuestionTemp",
                                           "MID_MirnDlg_notExistQuestionTemp"}}) {
    if (check.path.empty()) {
      ShowMessage(check.empty_id, nullptr, owner_);
      return false;
    }
    if (!FileExists(check.path)) {
      ShowMessage(check.missing_id, &folder, owner_);
      return false;
    }
  }
  if (controls_.screen_path.empty()) {
    ShowMessage("MID_MirnDlg_InpScreenTemp", nullptr, owner_);
    return false;
  }
  // Only the folder of the screen path has to exist; text.html itself is not looked for.
  const std::string screen_folder = RemoveTrailingSeparator(GetPathFolder(controls_.screen_path));
  if (!FolderExists(screen_folder)) {
    const std::string shown = UserFolder(screen_folder);
    ShowMessage("MID_MirnDlg_notExistScnTempDir", &shown, owner_);
    return false;
  }
  return true;
}

void MirnWizardForm::ReadOptions(MirnWizardState& state) const {
  SetMirnRunData(state, data_.goal_template, data_.question_template, data_.template_folder,
                 data_.screen_group_path, data_.goals, data_.categories, data_.goal_labels, data_.category_labels);
  // These two lines rework what SetMirnRunData has just stored, so they must stay after that call.
  state.template_folder = GetPathFolder(state.template_folder);
  state.course_folder = GetPathFolder(state.course_folder);
  state.title_screens = controls_.title_screens;
  state.retry = controls_.retry;
  state.evaluation_screens = controls_.evaluation_screens;
  state.wrong_questions_only = controls_.wrong_questions_only;
  state.no_retry_after_correction = controls_.no_retry_after_correction;
  state.screen_name_from_question = controls_.screen_name_from_question;
  state.screen_name_length = LeadingNumber(controls_.screen_name_length);
  state.judge_by_number = controls_.judge_by_number;
}

bool MirnWizardForm::OnOk(MirnRandomSource& random, FFileManagerC* cache) {
  if (!CheckInputs()) return false;
  // Every run starts from the caller's values: a failed run before left nothing in the course,
  // and the generators change the options they are given.
  last_run_ = MirnWizardState{};
  ReadOptions(last_run_);
  AppEnvManC& env = GetAppEnv();
  // Written before the generation and read again after it, so the message follows the value the
  // settings hold at that point.
  env.WriteIniString("System", "MirnType", "0");
  if (!GenerateFromTemplates(last_run_, random, cache)) return false;
  // Reads the run's state, not the control: the generators switch retry off for a questionnaire,
  // and then no message appears.
  if (last_run_.retry) {
    ui::CurrentMessageUi().ShowBox(
        Caption(), VariablesMessage(last_run_.wrong_questions_only, env.GetIniString("System", "MirnType")), ui::MB_OK,
        owner_);
  }
  return true;
}

// Only the literals go through Sjis; the folder is joined to the converted text as the caller
// passed it. It appears twice, once in the opening section and once in the section on the edit
// button.
std::string MirnWizardForm::HelpText(const std::string& template_folder) {
  const std::string folder_line =
      Sjis("　　　「") + template_folder + Sjis("」フォルダに入れて下さい");
  std::string text = Sjis(
      "◆テンプレートファイルについて\n目標、問題、画面、各テンプレートから画面群を自動生成します。\n"
      "・目標テンプレート.txt、問題テンプレート.txtとそこで指定している画面テンプレートファイルや\n"
      "夫々のテンプレートで指定している画像等のファイルを\n");
  // The folder is inserted as it is: a "%" in its name is no placeholder.
  text += template_folder;
  text += Sjis("　フォルダ\nに入れて[教材を自動生成する]を押すとテンプレートの内容の教材が自動生成されます");
  for (const char* piece : {
           "\n\n◆画面名について\n",
           "　□問題の一部を付加する　：\n",
           "　　・問題テンプレートの「画面名」の内容に指定した文字数分問題文の文字を-の後に付けます\n",
           "　□選択肢は番号で判定する：\n",
           "　　・選択肢型の場合、選択肢は番号で判定する様に学習制御を作成します",
           "\n\n◆[編集]ボタン\n",
           "　　・目標テンプレート、問題テンプレートを編集するためのウィンドウを開きます。\n",
           "　　　問題テンプレートの画面に指定する画面テンプレートは予め「画面テンプレートとして保存」\n",
           "　　　で作成しその中で使われている画像ファイルと共に\n",
       }) {
    text += Sjis(piece);
  }
  text += folder_line;
  for (const char* piece : {
           "\n\n◆[参照]ボタン\n",
           "　　・MIRNテンプレートフォルダを一時的に別のフォルダに変更します。\n",
           "　　　MIRNテンプレートの入っているフォルダがMIRNテンプレート以外にある場合\n",
           "　　　一時的にそのフォルダに変換元フォルダを変更してMIRN画面群を生成します。\n",
           "　　　この機能でMIRNテンプレートフォルダを変更した場合は[編集]はできません。\n",
           "　　　「やめる」でダイアログを閉じるか「教材を自動生成」すると元に戻ります。",
           "\n\n◆付加画面について\n",
           "　□タイトル：\n　　・画面群の開始画面、終了画面を自動作成し付加します\n",
           "　□評　価　：\n　　・目標、カテゴリの自己評価画面を自動作成し付加します\n",
           "　□再トライ：\n　　・問題群終了後、再トライ画面を付加します\n",
           "\n◆再トライについて：（再トライにチェックした場合）\n",
           "　○全問：\n　　・正誤関係なく全問再トライする\n",
           "　○誤問：\n　　・間違った問題だけ再トライする（但し100問以内）\n",
           "　□再試行での正解は再トライしない：\n",
           "　　・最初のトライの時に、1回で正解できずﾒｯｾｰｼﾞ表示後に正解した問題は正解として\n",
           "　　　再トライではこの問題をさせない",
       }) {
    text += Sjis(piece);
  }
  return text;
}

// The block on wrong questions is added only for that choice, whereas one of the two retry-control
// texts is always added. Exactly "1" selects the first of them; any other value, including an
// empty one, selects the second.
std::string MirnWizardForm::VariablesMessage(bool wrong_questions_only, const std::string& mirn_type) {
  std::string text = Sjis("指定された再トライ制御のため、以下の評価変数を設定しました。\n");
  if (wrong_questions_only) {
    text += Sjis(
        "\n●誤問の記憶と制御\n　ワークとして使用した変数：D07,D08,I56\n"
        "　画面群の入り口処理で変数の初期化：A(D0708,I56=0)をしています。\n");
  }
  if (mirn_type == "1") {
    text += Sjis("\n●再トライ制御\n　再トライの中でU17～U40,I54,I55はワークとして使用します。");
    text += Sjis("\n　MIRNで生成された画面群が終わると得点(SCR)と総配点(ALP)は１回目が終わった時の値に戻ります。");
    text += Sjis("\n　目標は１回目の値が入っています。応答カテゴリーは再トライ中でもカウントします。");
    text += Sjis("\n　I53にトライ回数がカウントされます。");
  } else {
    text += Sjis(
        "\n●再トライ制御\n　再トライ画面の[Yes]の自由記述で目標、カテゴリー、得点、総配点のクリア："
        "A(C0116,P0116,SCR=0,ALP=0)をしています。");
  }
  return text;
}

// Returning the previous pointer lets a caller install a window for a while and put the old one
// back afterwards.
MirnWizardWindowFn SetMirnWizardWindow(MirnWizardWindowFn window) {
  const MirnWizardWindowFn previous = g_window;
  g_window = window;
  return previous;
}

bool HasMirnWizardWindow() { return g_window != nullptr; }

bool RunMirnWizardWindow(ui::OwnerWindow owner, const MirnWizardRequest& request) {
  // The null test comes first, so the pointer is called only when a window is installed. False
  // therefore means either no window or a wizard that did not end with OK; HasMirnWizardWindow
  // tells the two apart.
  return g_window != nullptr && g_window(owner, request);
}
