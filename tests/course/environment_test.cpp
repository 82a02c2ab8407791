// The rules of the environment settings dialog in a settings folder of its own: the per-user
// settings folder "yelvo" of a fresh XDG_CONFIG_HOME, beside a read-only installation whose "bin"
// the program never writes, and a template pool with two control-button templates.
#include "course/environment.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/appprofile.h"
#include "core/inifile.h"
#include "platform/fs/fs.h"
#include "platform/fs/special_folders.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace {

namespace sfs = std::filesystem;
using platform::text::Sjis;
using vt_test::InternalPath;
using vt_test::ReadFileBytes;
using vt_test::WriteFileBytes;

// Checks the choice of a school by itself, then drives EnvironmentSettingsC against real files.
// The tests that save follow one path: write the editor settings, Load, change a copy of values(),
// Save, then compare the settings file, the overlay folder and the recorded message boxes. Load
// has to come first, because Save treats the template as changed by comparing it with the one
// loaded. The profile path and the edit profile are shared by the whole process, so what a test
// changes there is put back.
TEST(EnvironmentRules, TheSchoolIsTheLaterOneNamedInTheOrganisation) {
  const std::vector<GUIDANCE_SCHOOL> schools = {
      {"A1", Sjis("小学校")}, {"B1", Sjis("中学校")}, {"C1", Sjis("高等学校")}};
  // A given id decides alone: "A1" gives 0 although the organisation names 中学校, and "Z9" gives -1
  // with no fallback. Without an id the names decide. "北中学校と南小学校" contains the schools at 0 and 1,
  // and 1 wins by its place in the list, not by its place in the text. If no name fits, the last
  // school is taken, here 2.
  const struct {
    const char* name;
    std::vector<GUIDANCE_SCHOOL> schools;
    std::string id, organisation;
    int index;
  } rows[] = {
      {"two names, the later one in the list", schools, "", Sjis("北中学校と南小学校"), 1},
      {"one name", schools, "", Sjis("市立高等学校"), 2},
      {"no name: the last school", schools, "", "Yelvo", 2},
      {"by id", schools, "A1", Sjis("中学校"), 0},
      {"ids tell case apart", schools, "a1", "", -1},
      {"unknown id", schools, "Z9", "", -1},
      {"no schools", {}, "", Sjis("小学校"), -1},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(SelectSchool(row.schools, row.id, row.organisation), row.index);
  }
}

// The order of the members matters: home_ and config_ are built from dir_, so dir_ stands before
// them, and they are destroyed before the folder is. Both variables are set by the time SetUp
// runs.
class Environment : public testing::Test {
 protected:
  // The installation's file is written before the write permission is taken from its folder; the
  // other way round it could not be created.
  void SetUp() override {
    WriteFileBytes(dir_ / "inst" / "bin" / "frame.scn", "installed");
    // The picture holds its template's name, so a copy found later tells which template it came
    // from.
    for (const char* name : {"Blue", "標準"}) WriteFileBytes(dir_ / "pool" / "ctrl" / name / "ctrl.gif", name);
    // Blue alone has a subfolder, which shows whether a copy takes folders along as well as files.
    WriteFileBytes(dir_ / "pool" / "ctrl" / "Blue" / "img" / "b.gif", "b");
    // The text is converted so that its bytes agree with the encoding the XML declares. The order
    // of the schools gives the indexes used below: A1 is 0, B1 is 1, C1 is 2.
    WriteFileBytes(dir_ / "guide" / "Guidance.xml",
                   Sjis("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n<guidance><country id=\"jp\">"
                        "<school id=\"A1\"><name>小学校</name></school>"
                        "<school id=\"B1\"><name>中学校</name></school>"
                        "<school id=\"C1\"><name>高等学校</name></school>"
                        "</country></guidance>\n"));
    // Nobody may write the installation's program folder.
    sfs::permissions(dir_ / "inst" / "bin", sfs::perms::owner_write, sfs::perm_options::remove);
    WriteFileBytes(Yelvo() / "Veltrin.ini", "");
    SetProfilePath(InternalPath(Yelvo() / "Veltrin.ini"));
  }
  // The owner gets the write permission back before dir_ is destroyed, since the files in a folder
  // without it cannot be deleted.
  void TearDown() override {
    SetProfilePath("");
    sfs::permissions(dir_ / "inst" / "bin", sfs::perms::owner_all, sfs::perm_options::add);
  }
  sfs::path Yelvo() const { return dir_ / "cfg" / "yelvo"; }
  std::string Pool() const { return InternalPath(dir_ / "pool"); }
  std::string Guide() const { return InternalPath(dir_ / "guide"); }
  // The editor settings with the keys the dialog reads but never writes.
  std::string BaseIni(const std::string& upload) const {
    // The text ends inside [SYSTEM], so keys that a test appends belong to that section until it
    // opens another one. The pool path ends in a backslash here; a later test gives it without
    // one, and both must work.
    return "[SYSTEM]\r\nItemPoolSystemPath=" + Pool() + "\\\r\nDefaultGuidancePath=" + Guide() +
           "\r\nCourseUpload=" + upload + "\r\nORGANName=" + Sjis("北中学校と南小学校") + "\r\n";
  }
  void WriteIni(const std::string& bytes) { WriteFileBytes(Yelvo() / "vtnedit.ini", bytes); }
  std::string Ini() const { return ReadFileBytes(Yelvo() / "vtnedit.ini"); }
  // Spelled differently from the "vtnedit.ini" that WriteIni writes, yet it has to lead to the
  // same file even where the file system tells case apart.
  std::string UserSettings() const { return InternalPath(Yelvo()) + "\\VtnEdit.ini"; }

  // Records the message boxes, so a test can count them and read their text.
  platform::ui::ScopedRecordingUi ui_;
  vt_test::TempDir dir_;
  vt_test::ScopedEnv home_{"HOME", (dir_ / "home").string()};
  vt_test::ScopedEnv config_{"XDG_CONFIG_HOME", (dir_ / "cfg").string()};
};

TEST_F(Environment, LoadReadsTheSettingsTheSchoolsAndTheTemplates) {
  // The upload switch is "on" in small letters here and "ON" in other tests; both show the upload
  // field.
  WriteIni(BaseIni("on") + "DefaultCourseDir=\\courses\r\nDefaultObjDir=\\objects\r\nORGANID=X9\r\n"
           "BackupCourse=on\r\nBackupCourseDir=\\backup\r\nZipCourseDir=\\zip\r\nDefaultMirnDir=\\mirn\r\n"
           "DefaultMirnUser=\\user\r\ncontrol=blue\r\nUploadURL=http://server/teach\r\nAviControlHeight=52\r\n");
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  const ENVIRONMENT_VALUES& v = settings.values();
  EXPECT_EQ(v.course_dir, "\\courses");
  EXPECT_EQ(v.object_dir, "\\objects");
  EXPECT_EQ(v.organisation, Sjis("北中学校と南小学校"));
  EXPECT_EQ(v.organisation_id, "X9");
  EXPECT_TRUE(v.backup);
  EXPECT_EQ(v.backup_dir, "\\backup");
  EXPECT_EQ(v.zip_dir, "\\zip");
  EXPECT_EQ(v.mirn_dir, "\\mirn");
  EXPECT_EQ(v.mirn_user, "\\user");
  EXPECT_EQ(v.control, "blue");
  EXPECT_TRUE(settings.shows_upload());
  EXPECT_EQ(v.upload_url, "http://server/teach");
  // The per-user settings file "VtnEdit.ini" of the settings folder is the editor settings file.
  EXPECT_EQ(v.movie_height, "52");
  ASSERT_EQ(settings.schools().size(), 3u);
  EXPECT_EQ(v.school, 1) << "the later school named in the organisation";
  // The folder names on disk are UTF-8, the list gives them in CP932.
  EXPECT_EQ(settings.templates(), (StringList{"Blue", Sjis("標準")}));
  // "blue" finds the folder "Blue", so case does not count, while values().control above keeps the
  // spelling of the file.
  EXPECT_EQ(settings.template_index(), 0);
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(Environment, DefaultsWithoutUploadHeightOrSchool) {
  // Upload is off although an address is set, and the school id is one that the guidance file does
  // not have.
  WriteIni(BaseIni("OFF") + "UploadURL=http://server/teach\r\n[CODE]\r\nSCHOOL=Z9\r\n");
  EnvironmentSettingsC settings;
  settings.Load("");
  EXPECT_FALSE(settings.shows_upload());
  // With upload off the address is not even loaded, so the dialog has nothing to show for it.
  EXPECT_EQ(settings.values().upload_url, "");
  EXPECT_EQ(settings.values().movie_height, "46");
  EXPECT_EQ(settings.values().school, -1) << "an id of no school selects none";
  EXPECT_FALSE(settings.values().backup);
  EXPECT_EQ(settings.template_index(), 1) << "no template set: the standard one";
  // The same object is loaded a second time, now with the per-user file named; 46 must come from
  // the default again.
  settings.Load(UserSettings());
  EXPECT_EQ(settings.values().movie_height, "46") << "the file has no such key";
}

TEST_F(Environment, OkWritesInTheDialogsOrderAndCopiesTheTemplateIntoTheOverlay) {
  WriteIni(BaseIni("ON") + "control=" + Sjis("標準") + "\r\nBackupCourseDir=\\old\r\nDefaultMirnUser=\\user\r\n");
  const std::string installed_before = ReadFileBytes(dir_ / "inst" / "bin" / "frame.scn");
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  // Starts from the loaded values, so a field not set below, such as the organisation, goes back
  // as it was read.
  ENVIRONMENT_VALUES shown = settings.values();
  // The closing backslash is cut on saving: "\\courses\\" is written as \courses.
  shown.course_dir = "\\courses\\";
  shown.object_dir = "\\objects\\";
  shown.organisation_id = "X9";
  shown.backup = false;
  // With the backup off this folder is not written, and the old BackupCourseDir line stays in the
  // file.
  shown.backup_dir = "\\ignored";
  shown.url_view = false;
  // An empty height is written as 0, unlike the empty user folder below, which removes its key.
  shown.movie_height = "";
  shown.zip_dir = "\\zip";
  shown.mirn_dir = "\\mirn";
  shown.mirn_user = "";
  shown.school = -1;  // none selected: the last one
  shown.control = "Blue";
  shown.upload_url = "http://server/teach";
  settings.Save(shown);
  EXPECT_TRUE(ui_.boxes().empty());
  // Keys already in the file keep their place and spelling, as "control" does; new ones follow at
  // the end of [SYSTEM] in capitals, in the order of saving. DefaultMirnUser is gone from the
  // middle because its value was empty. The section [CODE] did not exist and is added last, with
  // C1 for the school index -1.
  EXPECT_EQ(Ini(), BaseIni("ON") +
                       "control=Blue\r\nBackupCourseDir=\\old\r\n"
                       "DEFAULTCOURSEDIR=\\courses\r\nDEFAULTOBJDIR=\\objects\r\nORGANID=X9\r\nBACKUPCOURSE=OFF\r\n"
                       "URLVIEW=OFF\r\nAVICONTROLHEIGHT=0\r\nZIPCOURSEDIR=\\zip\r\nDEFAULTMIRNDIR=\\mirn\r\n"
                       "UPLOADURL=http://server/teach\r\n[CODE]\r\nSCHOOL=C1\r\n");
  EXPECT_FALSE(GetAppEnv().GetEditProfile()->GetUrlView()) << "the flag in memory follows";
  // The profile outlives this test. Left at false, the flag could reach later tests, one of which
  // expects URLVIEW=ON without setting it.
  GetAppEnv().GetEditProfile()->SetUrlView(true);
  // The template's files and folders, into the overlay; the installation stays as it was.
  EXPECT_EQ(ReadFileBytes(Yelvo() / "bin" / "ctrl.gif"), "Blue");
  EXPECT_EQ(ReadFileBytes(Yelvo() / "bin" / "img" / "b.gif"), "b");
  // Had the template gone to the installation, it would show here; the folder's permission alone
  // does not stop every user.
  EXPECT_FALSE(sfs::exists(dir_ / "inst" / "bin" / "ctrl.gif"));
  EXPECT_EQ(ReadFileBytes(dir_ / "inst" / "bin" / "frame.scn"), installed_before);
  // What the overlay holds is read from there from now on.
  EXPECT_EQ(platform::fs::ProgramDataFile("ctrl.gif", InternalPath(dir_ / "inst" / "bin")),
            InternalPath(Yelvo() / "bin" / "ctrl.gif"));
}

TEST_F(Environment, TickedBackupWritesItsFolderAndAKnownSchoolIsKept) {
  // The stored id A1 gives index 0, although the organisation's name by itself would give 1.
  WriteIni(BaseIni("OFF") + "[CODE]\r\nSCHOOL=A1\r\n");
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  ENVIRONMENT_VALUES shown = settings.values();
  EXPECT_EQ(shown.school, 0);
  shown.backup = true;
  shown.backup_dir = "\\backup";
  shown.movie_height = "60";
  shown.control = "";  // nothing chosen: nothing copied, "control" untouched
  shown.upload_url = "http://not/written";
  settings.Save(shown);
  // The folders left empty add no lines, and with upload off the address typed above is not
  // written either.
  EXPECT_EQ(Ini(), BaseIni("OFF") +
                       // Empty values remove their keys: there were none.
                       "BACKUPCOURSE=ON\r\nBACKUPCOURSEDIR=\\backup\r\nURLVIEW=ON\r\n"
                       "AVICONTROLHEIGHT=60\r\n[CODE]\r\nSCHOOL=A1\r\n");
  // With no template chosen the overlay folder is not even created.
  EXPECT_FALSE(sfs::exists(Yelvo() / "bin"));
  // The height written on OK is the one the per-user settings give back.
  EnvironmentSettingsC again;
  again.Load(UserSettings());
  EXPECT_EQ(again.values().movie_height, "60");
}

TEST_F(Environment, TheSameTemplateCopiesNothingAndNoSchoolsWriteNoSchool) {
  // No guidance path is set, so there is no school list, and the pool path comes without its
  // closing backslash.
  WriteIni("[SYSTEM]\r\nItemPoolSystemPath=" + Pool() + "\r\ncontrol=blue\r\n");
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  EXPECT_TRUE(settings.schools().empty());
  ENVIRONMENT_VALUES shown = settings.values();
  // Differs from the loaded "blue" in case alone, which counts as the same template: nothing is
  // copied and the file keeps "blue".
  shown.control = "Blue";
  settings.Save(shown);
  EXPECT_FALSE(sfs::exists(Yelvo() / "bin"));
  // Neither the key nor an empty value for it may appear when there is no school to choose from.
  EXPECT_EQ(Ini().find("SCHOOL"), std::string::npos);
  EXPECT_NE(Ini().find("control=blue\r\n"), std::string::npos);
  EXPECT_TRUE(ui_.boxes().empty());
}

TEST_F(Environment, AnOverlayThatCannotBeWrittenIsReportedAndTheTemplateKept) {
  WriteIni(BaseIni("OFF") + "control=" + Sjis("標準") + "\r\n");
  // A plain file takes the name of the overlay folder, so the folder cannot be created and the
  // copy fails, whatever permissions the user has.
  WriteFileBytes(Yelvo() / "bin", "a file where the overlay belongs");
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  ENVIRONMENT_VALUES shown = settings.values();
  shown.control = "Blue";
  settings.Save(shown);
  ASSERT_EQ(ui_.boxes().size(), 1u);
  // The box names the folder in the form the user knows, not in the internal form with
  // backslashes.
  EXPECT_EQ(ui_.boxes()[0].text, Sjis("コントロールボタンのテンプレートをフォルダ(") +
                                     platform::fs::ToUserPath(InternalPath(Yelvo() / "bin")) +
                                     Sjis(")にコピーできませんでした。"));
  // The key is left alone when the copy fails; otherwise the settings would name a template whose
  // files are not in the overlay.
  EXPECT_NE(Ini().find("control=" + Sjis("標準") + "\r\n"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(Yelvo() / "bin"), "a file where the overlay belongs");
}

// The settings folder refuses every write (each save's rename into place fails): OK reports that
// once, naming the settings file, and writes no further key nor the template; the file stays as it
// was. Then, with the folder writable again, OK writes everything.
namespace refused_writes {
// The guard is a plain function and can carry no state, so its two values stand here. Both must be
// set before the guard is installed: an empty prefix matches any path and would refuse every
// write.
std::string g_refused;
platform::fs::testing::WriteGuard g_previous = nullptr;
// False refuses the write. The prefix ends in "/", so the contents of "yelvo" are refused but not
// those of a folder such as "yelvo2". Other paths go to the guard that was installed before, if
// there was one.
bool RefuseTheSettingsFolder(const std::string& native) {
  if (native.compare(0, g_refused.size(), g_refused) == 0) return false;
  return g_previous == nullptr || g_previous(native);
}
}  // namespace refused_writes

TEST_F(Environment, OkReportsASettingsFileThatCannotBeWrittenOnce) {
  WriteIni(BaseIni("ON") + "control=" + Sjis("標準") + "\r\n");
  const std::string before = Ini();
  EnvironmentSettingsC settings;
  settings.Load(UserSettings());
  ENVIRONMENT_VALUES shown = settings.values();
  shown.course_dir = "\\courses";
  shown.object_dir = "\\objects";
  shown.organisation_id = "X9";
  shown.backup = true;
  shown.backup_dir = "\\backup";
  shown.zip_dir = "\\zip";
  shown.mirn_dir = "\\mirn";
  shown.mirn_user = "\\user";
  shown.control = "Blue";
  shown.upload_url = "http://server/teach";
  refused_writes::g_refused = Yelvo().string() + "/";
  refused_writes::g_previous = platform::fs::testing::GetWriteGuard();
  platform::fs::testing::SetWriteGuard(refused_writes::RefuseTheSettingsFolder);
  settings.Save(shown);
  // Put back before the first check, since a failing ASSERT leaves the test at once and the guard
  // would stay in place for the tests after it.
  platform::fs::testing::SetWriteGuard(refused_writes::g_previous);
  // Many keys differ from the file, so a report for each refused key would give more than one box.
  ASSERT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(ui_.boxes()[0].text.find(platform::fs::ToUserPath(InternalPath(Yelvo() / "vtnedit.ini"))),
            std::string::npos)
      << ui_.boxes()[0].text;
  EXPECT_EQ(Ini(), before);
  EXPECT_FALSE(sfs::exists(Yelvo() / "bin")) << "no template copied";

  // The same object saves the same values again. It must still see Blue as a change, so the
  // refused attempt may not have been noted as done. The box count is not cleared, so 1 means that
  // no new box came.
  settings.Save(shown);
  EXPECT_EQ(ui_.boxes().size(), 1u);
  EXPECT_NE(Ini().find("DEFAULTMIRNUSER=\\user\r\n"), std::string::npos) << Ini();
  EXPECT_NE(Ini().find("control=Blue\r\n"), std::string::npos) << Ini();
}

}  // namespace
