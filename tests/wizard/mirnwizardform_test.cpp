// The question-set wizard's dialog without its window: the control states and the clicks that
// change them, the caption after "参照...", the help text and the variables message byte for byte,
// the input checks in their order, and whole OK runs on a temporary course from the fixture
// template set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "flowfile/flwobj.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "storage/filemanager.h"
#include "template_support.h"
#include "tests/support/scoped_env.h"
#include "tests/support/settings_sandbox.h"
#include "tests/support/temp_dir.h"
#include "wizard/mirnrandom.h"
#include "wizard/mirnwizardform.h"

namespace {

namespace fs = std::filesystem;
using platform::text::Sjis;
using wizard_test::S;

// Brings CP932 results of the form back to UTF-8, so that expectations can be plain literals; `S`
// goes the other way for inputs.
std::string U(const std::string& cp932) { return platform::text::ToUtf8Lossy(cp932); }

// Stands in for the windows the form would open. It answers the folder question from `folder` and
// counts the other calls, so a test can see that the form asked without a window appearing. The
// default empty `folder` plays a cancelled chooser.
class ScriptedHost : public MirnWizardHostI {
 public:
  std::string folder;  // what the chooser answers
  // One entry per question, as "title @ start folder". The title alone is turned into UTF-8; the
  // start folder stays as the form passed it and can be compared with `Templates()` directly.
  std::vector<std::string> asked;
  int editor_runs = 0;
  int raised = 0;
  std::string ChooseTemplateFolder(const std::string& title, const std::string& start) override {
    asked.push_back(U(title) + " @ " + start);
    return folder;
  }
  void RunTemplateEditor() override { ++editor_runs; }
  void BringToFront() override { ++raised; }
};

// The enable and check states as one readable line.
std::string States(const MirnWizardControls& c) {
  // A pair "x/y" is checked/enabled: "all=0/1" is an unchecked option that can be clicked,
  // "all=1/0" one that keeps its check while closed. "name=1:6" is the check followed by the
  // length field's text, which is not yet a number here.
  auto b = [](bool v) { return v ? "1" : "0"; };
  return std::string("title=") + b(c.title_screens) + " eval=" + b(c.evaluation_screens) + " retry=" + b(c.retry) +
         " all=" + b(c.all_questions) + "/" + b(c.all_enabled) + " wrong=" + b(c.wrong_questions_only) + "/" +
         b(c.wrong_enabled) + " noretry=" + b(c.no_retry_after_correction) + "/" + b(c.no_retry_enabled) +
         " name=" + b(c.screen_name_from_question) + ":" + c.screen_name_length + " bynumber=" + b(c.judge_by_number) +
         " edit=" + b(c.edit_enabled) + " caption=" + U(c.caption);
}

// Builds what the caller of the dialog hands over. `templates` must end with a backslash, since
// file names are appended to it as they are. The default and the current templates start out
// equal, and no screen template is given: the form has to fill in that path itself.
MirnWizardRequest RequestFor(const std::string& templates, const std::string& group_path) {
  MirnWizardRequest request;
  request.default_goal_template = request.goal_template = templates + S("目標テンプレート.txt");
  request.default_question_template = request.question_template = templates + S("問題テンプレート.txt");
  request.template_folder = templates;
  request.screen_group_path = group_path;
  return request;
}

// The course as the application environment sees it. `GetCapString` hands back the caller's
// default, so no course-specific caption can change a compared text.
class FolderCourse : public CourseAccessI {
 public:
  std::string folder;
  std::string GetCourseFolderPath() override { return folder; }
  std::string GetCapString(const std::string&, const std::string&, const std::string& def) override { return def; }
};

// The same course for the file manager, which asks through a different interface. `Harness` gives
// both objects one folder; with two folders the run and its file cache would work on different
// courses.
class CacheCourse : public CourseFolderSourceI {
 public:
  std::string folder;
  std::string GetCourseFolderPath() const override { return folder; }
};

// A temporary course, the fixture template set, settings with DefaultMirnDir naming it and the
// program's data files in the per-user overlay, recorded boxes and a form loaded for "f0000001".
struct Harness {
  // The initialisers follow the order in which the members are declared: the environment variables
  // and the settings take their paths from `dir`, and the form needs `host`. `DefaultMirnDir` is
  // written without a closing backslash while `Templates()` has one, so the form must treat the
  // two spellings as one folder to open with the caption "MIRN".
  explicit Harness(const std::string& mirn_type = "1")
      : config("XDG_CONFIG_HOME", (dir / "cfg").string()),
        data_home("XDG_DATA_HOME", (dir / "data").string()),
        settings(std::map<std::string, std::string>{{"MirnType", mirn_type},
                                                    {"DefaultMirnDir", vt_test::InternalPath(dir / "mirn")}}),
        form(host) {
    fs::create_directories(dir / "course");
    // Tests delete and overwrite template files, so they work on a copy and leave the shared
    // fixture as it was.
    fs::copy(vt_test::DataFile("mirnset"), dir / "mirn", fs::copy_options::recursive);
    // The closing screens' files of the program folder, found through the overlay.
    const char* bin = std::getenv("VT_BIN_DIR");
    EXPECT_NE(bin, nullptr) << "VT_BIN_DIR is not set (ctest sets it)";
    std::string overlay_native;
    // The overlay folder comes in the program's own path form and has to be made native before
    // std::filesystem can use it. It is looked up here in the body, after the scoped environment
    // variables have taken effect.
    EXPECT_TRUE(platform::fs::ToNative(platform::fs::ProgramOverlayFolder(), overlay_native));
    fs::create_directories(overlay_native);
    // A failed EXPECT does not leave the constructor, so the null check is still needed: building
    // a path from a null pointer is undefined.
    if (bin != nullptr) {
      for (const char* name : {"frame.scn", "mirnrty.html", "mirnrty.scn", "評価目標画面.html", "評価応答画面.html"})
        fs::copy_file(fs::path(bin) / fs::u8path(name), fs::path(overlay_native) / fs::u8path(name),
                      fs::copy_options::overwrite_existing);
    }
    course.folder = Course();
    // The application environment is global. The former course is kept so that the destructor can
    // put it back.
    previous_course = GetAppEnv().GetCourseAccess();
    GetAppEnv().SetCourseAccess(&course);
    cache_course.folder = Course();
    cache = std::make_unique<FFileManagerC>(&cache_course);
    // The manager creates objects of kind 1 through this factory. It is registered before a test
    // can call `Ok()`, which passes the manager on to the form.
    cache->RegisterKind(1, [] { return std::make_unique<DFlwObjC>(); });
    form.SetData(RequestFor(Templates(), Course() + "f0000001"));
    form.Initialize();
  }
  // Runs before the members are destroyed, so the global environment does not keep a pointer to
  // the dead `course`. Two harnesses in one test must end in reverse order of creation, as locals
  // do: the inner one restores the outer one's course, the outer one the original.
  ~Harness() { GetAppEnv().SetCourseAccess(previous_course); }

  std::string Templates() const { return vt_test::InternalPath(dir / "mirn") + "\\"; }
  std::string Course() const { return vt_test::InternalPath(dir / "course") + "\\"; }
  // Uses the harness's own random source and cache, so a second call in one test goes on with the
  // random sequence and the file manager of the first.
  bool Ok() { return form.OnOk(random, cache.get()); }
  std::string Boxes() const { return wizard_test::Readable(ui.boxes()); }
  // Reads the setting back after an OK. A run that went through leaves "0" here, so an unchanged
  // "1" tells that nothing ran.
  std::string MirnType() { return GetAppEnv().GetIniString("System", "MirnType"); }

  vt_test::TempDir dir;
  vt_test::ScopedEnv config;
  vt_test::ScopedEnv data_home;
  vt_test::SettingsSandbox settings;
  platform::ui::ScopedRecordingUi ui;
  ScriptedHost host;
  MirnWizardForm form;
  FolderCourse course;
  CourseAccessI* previous_course = nullptr;
  CacheCourse cache_course;
  std::unique_ptr<FFileManagerC> cache;
  // A fixed seed makes the generated course the same in each test run.
  MirnSeededRandomSource random{1};
};

}  // namespace

TEST(MirnWizardForm, OpensWithTheDocumentedStates) {
  Harness h;
  const MirnWizardControls& c = h.form.Controls();
  EXPECT_EQ(States(c),
            "title=0 eval=1 retry=1 all=0/1 wrong=1/1 noretry=0/1 name=1:6 bynumber=0 edit=1 caption=MIRN");
  EXPECT_EQ(c.goal_path, h.Templates() + S("目標テンプレート.txt"));
  EXPECT_EQ(c.question_path, h.Templates() + S("問題テンプレート.txt"));
  // The request names no screen template, so this path shows the form's own choice: "text.html" in
  // the template folder.
  EXPECT_EQ(c.screen_path, h.Templates() + "text.html");
  EXPECT_TRUE(h.ui.boxes().empty());
}

// The steps share one form and build on each other, so their order matters: the third step, for
// instance, expects the 全問 choice made in the first to have outlived the closing of the retry
// options in the second.
TEST(MirnWizardForm, ClicksChangeTheRetryControls) {
  struct Step {
    const char* name;
    void (*act)(MirnWizardForm&);
    const char* states;
    const char* boxes;
  };
  // The part of the state line that clicks on the retry controls must leave alone; it is appended
  // to the expected states of each step.
  const std::string rest = " name=1:6 bynumber=0 edit=1 caption=MIRN";
  const Step steps[] = {
      {"全問 closes 2044", [](MirnWizardForm& f) { f.OnAllQuestions(); },
       "title=0 eval=1 retry=1 all=1/1 wrong=0/1 noretry=0/0", ""},
      {"再トライ off closes 1743, 1744 and 2044",
       [](MirnWizardForm& f) {
         // The window would change the check first and then report the click, so the test sets the
         // flag before it calls the handler.
         f.Controls().retry = false;
         f.OnRetryChanged();
       },
       "title=0 eval=1 retry=0 all=1/0 wrong=0/0 noretry=0/0", ""},
      {"再トライ on with 全問 leaves 2044 closed",
       [](MirnWizardForm& f) {
         f.Controls().retry = true;
         f.OnRetryChanged();
       },
       "title=0 eval=1 retry=1 all=1/1 wrong=0/1 noretry=0/0", ""},
      {"誤問 says so and opens 2044", [](MirnWizardForm& f) { f.OnWrongQuestions(); },
       "title=0 eval=1 retry=1 all=0/1 wrong=1/1 noretry=0/1",
       "[確認 | 誤答再チャレンジは、最大100問を超えた問題は作成しません。 | 64]\n"},
      {"再トライ off and on again with 誤問 opens 2044",
       [](MirnWizardForm& f) {
         // Off and on again in one step, so only the end state is compared. 誤問 keeps its check
         // meanwhile, which is why 2044 opens again, and the 100-question notice does not come
         // back: it belongs to the click on 誤問, not to the state.
         f.Controls().retry = false;
         f.OnRetryChanged();
         f.Controls().retry = true;
         f.OnRetryChanged();
       },
       "title=0 eval=1 retry=1 all=0/1 wrong=1/1 noretry=0/1", ""},
  };
  Harness h;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    // Boxes of earlier steps are dropped, so a step answers only for its own.
    h.ui.Clear();
    step.act(h.form);
    EXPECT_EQ(States(h.form.Controls()), step.states + rest);
    EXPECT_EQ(h.Boxes(), step.boxes);
  }
}

TEST(MirnWizardForm, CaptionNamesAFolderOtherThanTheDefault) {
  struct Row {
    const char* name;
    std::string folder;
    std::string default_folder;
    std::string caption;
  };
  // The comparison ignores letter case and a closing backslash. A folder that differs is named by
  // its last part: "C:\Mirn\Other\" against "C:\Mirn\Set" gives "Other", and a drive root, having
  // no such part, gives "D:". With an empty default no folder counts as the default, so even the
  // Set folder is named.
  const Row rows[] = {
      {"the default folder", "C:\\Mirn\\Set\\", "C:\\Mirn\\Set", "MIRN"},
      {"the default folder in other case", "c:\\MIRN\\set\\", "C:\\Mirn\\Set\\", "MIRN"},
      {"another folder", "C:\\Mirn\\Other\\", "C:\\Mirn\\Set", "MIRN（Other）"},
      {"a folder with a Japanese name", "C:\\Mirn\\" + S("さんすう") + "\\", "C:\\Mirn\\Set", "MIRN（さんすう）"},
      {"a drive root", "D:\\", "C:\\Mirn\\Set", "MIRN（D:）"},
      {"no default folder", "C:\\Mirn\\Set\\", "", "MIRN（Set）"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(U(MirnWizardForm::CaptionForFolder(row.folder, row.default_folder)), row.caption);
  }
}

TEST(MirnWizardForm, BrowsingChangesTheTemplatesForThisDialogOnly) {
  Harness h;
  fs::create_directories(h.dir / "other");
  const std::string other = vt_test::InternalPath(h.dir / "other") + "\\";

  h.host.folder = "";  // cancelled: nothing changes
  h.form.OnBrowse();
  // An ASSERT, because the next line indexes the list.
  ASSERT_EQ(h.host.asked.size(), 1u);
  EXPECT_EQ(h.host.asked[0], "テンプレートのあるフォルダを選択 @ " + h.Templates());
  // The dialog is brought to the front after a cancelled choice too.
  EXPECT_EQ(h.host.raised, 1);
  EXPECT_EQ(h.form.Controls().goal_path, h.Templates() + S("目標テンプレート.txt"));

  // This folder exists but is empty. The form takes over the paths all the same; missing files are
  // reported at OK, not while browsing.
  h.host.folder = other;
  h.form.OnBrowse();
  EXPECT_EQ(U(h.form.Controls().caption), "MIRN（other）");
  // The editor is closed for a folder chosen here, as the help text tells the user.
  EXPECT_FALSE(h.form.Controls().edit_enabled);
  EXPECT_EQ(h.form.Controls().goal_path, other + S("目標テンプレート.txt"));
  EXPECT_EQ(h.form.Controls().question_path, other + S("問題テンプレート.txt"));
  EXPECT_EQ(h.form.Controls().screen_path, other + "text.html");
  // Browsing replaces the default template in the form's data as well, not just the path on
  // display.
  EXPECT_EQ(h.form.Data().default_goal_template, other + S("目標テンプレート.txt"));

  // The data's default now names the other folder, yet going back is still recognised as a return
  // to the default set, which gives the plain caption and opens the editor again.
  h.host.folder = h.Templates();
  h.form.OnBrowse();
  EXPECT_EQ(h.form.Controls().caption, "MIRN");
  EXPECT_TRUE(h.form.Controls().edit_enabled);
  EXPECT_EQ(h.form.Controls().goal_path, h.Templates() + S("目標テンプレート.txt"));

  h.form.OnEdit();
  EXPECT_EQ(h.host.editor_runs, 1);
}

TEST(MirnWizardForm, HelpTextIsShownWithTheTemplateFolder) {
  // The folder stands in two places of the text, and the test's folder name itself contains "%s".
  // A text that was formatted again after the first insertion would garble it, so both places must
  // show the name unchanged.
  const std::string expected =
      "◆テンプレートファイルについて\n目標、問題、画面、各テンプレートから画面群を自動生成します。\n"
      "・目標テンプレート.txt、問題テンプレート.txtとそこで指定している画面テンプレートファイルや\n"
      "夫々のテンプレートで指定している画像等のファイルを\nC:/t%s/　フォルダ\n"
      "に入れて[教材を自動生成する]を押すとテンプレートの内容の教材が自動生成されます"
      "\n\n◆画面名について\n　□問題の一部を付加する　：\n"
      "　　・問題テンプレートの「画面名」の内容に指定した文字数分問題文の文字を-の後に付けます\n"
      "　□選択肢は番号で判定する：\n　　・選択肢型の場合、選択肢は番号で判定する様に学習制御を作成します"
      "\n\n◆[編集]ボタン\n　　・目標テンプレート、問題テンプレートを編集するためのウィンドウを開きます。\n"
      "　　　問題テンプレートの画面に指定する画面テンプレートは予め「画面テンプレートとして保存」\n"
      "　　　で作成しその中で使われている画像ファイルと共に\n　　　「C:/t%s/」フォルダに入れて下さい"
      "\n\n◆[参照]ボタン\n　　・MIRNテンプレートフォルダを一時的に別のフォルダに変更します。\n"
      "　　　MIRNテンプレートの入っているフォルダがMIRNテンプレート以外にある場合\n"
      "　　　一時的にそのフォルダに変換元フォルダを変更してMIRN画面群を生成します。\n"
      "　　　この機能でMIRNテンプレートフォルダを変更した場合は[編集]はできません。\n"
      "　　　「やめる」でダイアログを閉じるか「教材を自動生成」すると元に戻ります。"
      "\n\n◆付加画面について\n　□タイトル：\n　　・画面群の開始画面、終了画面を自動作成し付加します\n"
      "　□評　価　：\n　　・目標、カテゴリの自己評価画面を自動作成し付加します\n"
      "　□再トライ：\n　　・問題群終了後、再トライ画面を付加します\n"
      "\n◆再トライについて：（再トライにチェックした場合）\n"
      "　○全問：\n　　・正誤関係なく全問再トライする\n"
      "　○誤問：\n　　・間違った問題だけ再トライする（但し100問以内）\n"
      "　□再試行での正解は再トライしない：\n"
      "　　・最初のトライの時に、1回で正解できずﾒｯｾｰｼﾞ表示後に正解した問題は正解として\n"
      "　　　再トライではこの問題をさせない";
  EXPECT_EQ(MirnWizardForm::HelpText("C:/t%s/"), S(expected));

  Harness h;
  h.form.OnHelp();
  ASSERT_EQ(h.ui.boxes().size(), 1u);
  EXPECT_EQ(U(h.ui.boxes()[0].caption), "確認");
  EXPECT_EQ(h.ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  // The box shows the folder in the form meant for users, so the expected part goes through
  // `ToUserPath` instead of being the internal path.
  EXPECT_NE(h.ui.boxes()[0].text.find(platform::fs::ToUserPath(h.Templates())), std::string::npos);
}

TEST(MirnWizardForm, VariablesMessageFollowsTheOptionsAndTheRetryType) {
  // The message is put together from parts: this head, then the wrong-question part if only those
  // are retried, then one of two endings chosen by the retry type.
  const std::string head = "指定された再トライ制御のため、以下の評価変数を設定しました。\n";
  const std::string wrong =
      "\n●誤問の記憶と制御\n　ワークとして使用した変数：D07,D08,I56\n"
      "　画面群の入り口処理で変数の初期化：A(D0708,I56=0)をしています。\n";
  const std::string with_count =
      "\n●再トライ制御\n　再トライの中でU17～U40,I54,I55はワークとして使用します。"
      "\n　MIRNで生成された画面群が終わると得点(SCR)と総配点(ALP)は１回目が終わった時の値に戻ります。"
      "\n　目標は１回目の値が入っています。応答カテゴリーは再トライ中でもカウントします。"
      "\n　I53にトライ回数がカウントされます。";
  const std::string plain =
      "\n●再トライ制御\n　再トライ画面の[Yes]の自由記述で目標、カテゴリー、得点、総配点のクリア："
      "A(C0116,P0116,SCR=0,ALP=0)をしています。";
  struct Row {
    bool wrong_only;
    const char* type;
    std::string expected;
  };
  // Type "1" alone selects the ending with the try counter I53. "0", the empty type and the
  // unknown "2" get the plain ending. So {true, "0"} expects head + wrong + plain, and {false,
  // "1"} expects head + with_count.
  const Row rows[] = {
      {true, "1", head + wrong + with_count}, {false, "1", head + with_count}, {true, "0", head + wrong + plain},
      {false, "0", head + plain},             {false, "", head + plain},       {false, "2", head + plain},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.wrong_only ? "wrong only, type " : "all, type ") + row.type);
    EXPECT_EQ(MirnWizardForm::VariablesMessage(row.wrong_only, row.type), S(row.expected));
  }
}

TEST(MirnWizardForm, InputChecksStopOkInTheirOrder) {
  struct Row {
    const char* name;
    void (*spoil)(Harness&);
    std::string message;  // with the template folder for "{T}"
  };
  // Rows with two faults fix the order of the checks: goal template before question template, and
  // question template before screen template. In each row one box is expected, that of the first
  // fault, which also shows that checking stops there.
  const Row rows[] = {
      {"no goal template", [](Harness& h) { h.form.Controls().goal_path.clear(); }, "目標テンプレートを入力してください"},
      {"no goal template before no question template",
       [](Harness& h) {
         h.form.Controls().goal_path.clear();
         h.form.Controls().question_path.clear();
       },
       "目標テンプレートを入力してください"},
      {"missing goal template", [](Harness& h) { fs::remove(h.dir / "mirn" / "目標テンプレート.txt"); },
       "目標テンプレート.txtが「{T}」にありません"},
      {"no question template", [](Harness& h) { h.form.Controls().question_path.clear(); },
       "問題テンプレートを入力してください"},
      {"missing question template before a missing screen folder",
       [](Harness& h) {
         // The question file is removed and the screen folder is wrong at the same time; the box
         // must speak of the question file.
         fs::remove(h.dir / "mirn" / "問題テンプレート.txt");
         h.form.Controls().screen_path = "Q:\\nowhere\\text.html";
       },
       "問題テンプレート.txtが「{T}」にありません"},
      {"no screen template", [](Harness& h) { h.form.Controls().screen_path.clear(); },
       "画面テンプレートを入力してください"},
      {"missing screen template folder",
       [](Harness& h) { h.form.Controls().screen_path = h.Templates() + "gone\\text.html"; },
       "{G}フォルダは存在しません"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new harness for each row, because `spoil` deletes files and changes controls that the next
    // row needs intact. It runs after the form was initialised, so the faults are met at OK and
    // not at opening.
    Harness h;
    row.spoil(h);
    EXPECT_FALSE(h.Ok());
    std::string message = row.message;
    const std::string folder = U(platform::fs::ToUserPath(h.Templates()));
    const std::string gone = U(platform::fs::ToUserPath(h.Templates() + "gone"));
    // The temporary folder's name is known only at run time, so the markers are filled in here.
    // "{T}" becomes the folder with its closing separator, "{G}" the missing folder without one.
    if (auto at = message.find("{T}"); at != std::string::npos) message.replace(at, 3, folder);
    if (auto at = message.find("{G}"); at != std::string::npos) message.replace(at, 3, gone);
    EXPECT_EQ(h.Boxes(), "[確認 | " + message + " | 0]\n");
    // A refused input must leave no trace: no flow file in the course and the retry type as it
    // was.
    EXPECT_FALSE(fs::exists(h.dir / "course" / "f0000001.flw"));
    EXPECT_EQ(h.MirnType(), "1");  // nothing ran
  }
}

TEST(MirnWizardForm, OkGeneratesWithTheChosenOptionsAndTellsTheRetryVariables) {
  Harness h("1");
  h.form.Controls().title_screens = true;
  // Only the leading digits count, so "3x" must arrive in the run as 3.
  h.form.Controls().screen_name_length = "3x";
  ASSERT_TRUE(h.Ok()) << h.Boxes();
  // The run itself changes the type from "1" to "0". The message compared below is the one for
  // "0", so it has to be built from the setting after the run and not from the value at opening.
  EXPECT_EQ(h.MirnType(), "0");
  const MirnWizardState& run = h.form.LastRun();
  EXPECT_EQ(run.course_folder, h.Course());
  // The flow file takes its name from the last part of the group path, "f0000001", with ".flw"
  // added.
  EXPECT_EQ(run.flow_file_name, "f0000001.flw");
  EXPECT_TRUE(run.title_screens);
  EXPECT_TRUE(run.wrong_questions_only);
  EXPECT_EQ(run.screen_name_length, 3);
  const std::string flow = U(vt_test::ReadFileBytes(h.dir / "course" / "f0000001.flw"));
  EXPECT_NE(flow.find("METHOD"), std::string::npos);
  EXPECT_TRUE(fs::exists(h.dir / "course" / "mirntemplate" / "f0000001"));
  ASSERT_EQ(h.ui.boxes().size(), 1u) << h.Boxes();
  EXPECT_EQ(h.ui.boxes()[0].text,
            MirnWizardForm::VariablesMessage(true, "0"));
  EXPECT_EQ(h.ui.boxes()[0].style, platform::ui::MB_OK);

  // Without retry there is nothing to tell.
  Harness quiet("0");
  // With retry off no retry variables are set, so this OK must end without a box.
  quiet.form.Controls().retry = false;
  quiet.form.OnRetryChanged();
  ASSERT_TRUE(quiet.Ok()) << quiet.Boxes();
  EXPECT_EQ(quiet.Boxes(), "");
}

TEST(MirnWizardForm, OkAfterAFailedRunGeneratesOnACleanCourse) {
  Harness h;
  const fs::path questions = h.dir / "mirn" / "問題テンプレート.txt";
  // The good file is kept as bytes, so it can be put back exactly for the second run.
  const std::string good = vt_test::ReadFileBytes(questions);
  // The row names a screen file that is not in the template folder. The file itself exists and
  // passes the input checks, so the failure comes later, during generation.
  vt_test::WriteFileBytes(questions, S("id\t画面\t問題\t画面名\t回答待ち時間\t正答\r\n1\tmissing.html\tx\t\t\t1\r\n"));
  EXPECT_FALSE(h.Ok());
  EXPECT_FALSE(h.ui.boxes().empty());
  EXPECT_FALSE(fs::exists(h.dir / "course" / "f0000001.flw"));
  // A failed run has to take back what it wrote. Anything left here could shift the ids the next
  // run picks.
  EXPECT_TRUE(fs::is_empty(h.dir / "course"));

  vt_test::WriteFileBytes(questions, good);
  h.ui.Clear();
  // The same form runs again, without `SetData` or `Initialize` in between, so values changed by
  // the failed run must not carry over.
  ASSERT_TRUE(h.Ok()) << h.Boxes();
  EXPECT_TRUE(fs::exists(h.dir / "course" / "f0000001.flw"));
  // The second run started from the caller's values again: its screens are the first free ids.
  EXPECT_TRUE(fs::exists(h.dir / "course" / "d0000001"));
}

TEST(MirnWizardForm, LeadingNumberReadsOnlyLeadingDigits) {
  // Reading stops at the first character that is not a digit, so "12ab" gives 12. A leading letter
  // or blank gives 0 at once, as does an empty text. Too large a number stops at the highest int,
  // 2147483647, instead of wrapping round.
  const std::pair<const char*, int> rows[] = {{"6", 6}, {"12ab", 12}, {"", 0}, {"x3", 0}, {" 4", 0},
                                              {"99999999999", 2147483647}};
  for (const auto& [text, value] : rows) {
    SCOPED_TRACE(text);
    EXPECT_EQ(MirnWizardForm::LeadingNumber(text), value);
  }
}
