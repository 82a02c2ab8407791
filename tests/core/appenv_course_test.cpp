// The settings environment's course and guideline operations over the interfaces the later layers
// install: nothing installed, a stand-in that knows only a folder, and recording fakes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "core/clickarea.h"
#include "platform/ui/message_ui.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::ui::ScopedRecordingUi;

// Every course operation, called with fixed arguments; the result as text ("" for none, "0"/"1"
// for a flag), so that one table can name what each answers.
struct CourseCall {
  const char* name;
  std::function<std::string(AppEnvManC&)> call;
};

std::string Flag(bool value) { return value ? "1" : "0"; }

const std::vector<CourseCall>& CourseCalls() {
  static const std::vector<CourseCall> calls = {
      {"CreateCourseFolder", [](AppEnvManC& env) { return env.CreateCourseFolder("\\root"); }},
      {"OpenCourseFolder", [](AppEnvManC& env) { return Flag(env.OpenCourseFolder("\\c\\course.cap")); }},
      {"GetCourseTitle", [](AppEnvManC& env) { return env.GetCourseTitle("\\c\\course.cap"); }},
      {"GetCourseFolderName", [](AppEnvManC& env) { return env.GetCourseFolderName(); }},
      {"IsCurrentCourse", [](AppEnvManC& env) { return Flag(env.IsCurrentCourse("\\C\\COURSE.CAP")); }},
      {"NewObjectId", [](AppEnvManC& env) { return env.NewObjectId(2); }},
      {"NewObjectFileBase", [](AppEnvManC& env) { return env.NewObjectFileBase("d0000001"); }},
      {"GetCapString", [](AppEnvManC& env) { return env.GetCapString("COMMON", "COURSE", "def"); }},
      {"WriteCapString",
       [](AppEnvManC& env) {
         env.WriteCapString("COMMON", "MAIN", "f0000001.flw");
         return std::string();
       }},
      {"SetCourseDirty",
       [](AppEnvManC& env) {
         env.SetCourseDirty();
         return std::string();
       }},
      {"IsCourseDirty", [](AppEnvManC& env) { return Flag(env.IsCourseDirty()); }},
      {"CopySucceedEntry", [](AppEnvManC& env) { return Flag(env.CopySucceedEntry("C0000000", "C0000001")); }},
      {"SetSucceedValue1", [](AppEnvManC& env) { return Flag(env.SetSucceedValue1("C0000001", "c0000002")); }},
      {"GetSucceedValues",
       [](AppEnvManC& env) {
         std::string target = "old", variables = "old";
         env.GetSucceedValues("C0000001", &target, &variables);
         env.GetSucceedValues("C0000001", nullptr, nullptr);  // outputs may be left out
         return target + "|" + variables;
       }},
      {"WriteSucceedEntries",
       [](AppEnvManC& env) { return std::to_string(env.WriteSucceedEntries({"C0000001", "C0000002"})); }},
      {"CloseCourse", [](AppEnvManC& env) { return Flag(env.CloseCourse()); }},
  };
  return calls;
}

// What every call answers when no course is open.
std::string NoCourseAnswer(const std::string& name) {
  if (name == "GetSucceedValues") return "|";
  if (name == "WriteSucceedEntries") return "0";
  if (name == "OpenCourseFolder" || name == "IsCurrentCourse" || name == "IsCourseDirty" ||
      name == "CopySucceedEntry" || name == "SetSucceedValue1" || name == "CloseCourse")
    return "0";
  return "";
}

// A course manager stand-in that knows only its folder and values, as the interface allows.
class FolderOnlyCourse : public CourseAccessI {
 public:
  std::string GetCourseFolderPath() override { return "\\c\\"; }
  std::string GetCapString(const std::string&, const std::string&, const std::string&) override { return ""; }
};

// Records every operation that reaches it with its arguments and answers with values no default
// gives.
class RecordingCourse : public CourseAccessI {
 public:
  std::vector<std::string> calls;

  std::string GetCourseFolderPath() override { return "\\c\\"; }
  std::string GetCapString(const std::string& section, const std::string& key, const std::string& def) override {
    calls.push_back("GetCapString " + section + " " + key + " " + def);
    return "Fractions";
  }
  std::string CreateCourseFolder(const std::string& root) override {
    calls.push_back("CreateCourseFolder " + root);
    return root + "\\c0000001";
  }
  bool OpenCourse(const std::string& capPath) override {
    calls.push_back("OpenCourse " + capPath);
    return true;
  }
  std::string GetCourseTitle(const std::string& capPath) override {
    calls.push_back("GetCourseTitle " + capPath);
    return "Decimals";
  }
  std::string GetCourseCapPath() override {
    calls.push_back("GetCourseCapPath");
    return "\\c\\course.cap";
  }
  std::string NewObjectId(int kind) override {
    calls.push_back("NewObjectId " + std::to_string(kind));
    return "B0000004";
  }
  std::string NewObjectFileBase(const std::string& screenId) override {
    calls.push_back("NewObjectFileBase " + screenId);
    return "\\c\\" + screenId + "\\obj00003";
  }
  bool WriteCapString(const std::string& section, const std::string& key, const std::string& value) override {
    calls.push_back("WriteCapString " + section + " " + key + " " + value);
    return true;
  }
  void SetCourseChanged(bool changed) override { calls.push_back("SetCourseChanged " + Flag(changed)); }
  bool IsCourseChanged() override {
    calls.push_back("IsCourseChanged");
    return true;
  }
  bool CopySucceedEntry(const std::string& fromId, const std::string& toId) override {
    calls.push_back("CopySucceedEntry " + fromId + " " + toId);
    return true;
  }
  bool SetSucceedValue1(const std::string& id, const std::string& value) override {
    calls.push_back("SetSucceedValue1 " + id + " " + value);
    return true;
  }
  void GetSucceedValues(const std::string& id, std::string* value1, std::string* value2) override {
    calls.push_back("GetSucceedValues " + id);
    if (value1 != nullptr) *value1 = "c0000002";
    if (value2 != nullptr) *value2 = "Q01";
  }
  int WriteSucceedEntries(const std::vector<std::string>& ids) override {
    calls.push_back("WriteSucceedEntries " + std::to_string(ids.size()));
    return 7;
  }
  bool CloseCourse() override {
    calls.push_back("CloseCourse");
    return true;
  }
};

}  // namespace

// Without a course manager every operation answers as when no course is open and nothing is
// created or written; a stand-in that implements only the folder and the values answers the same
// for every operation it does not know.
TEST(AppEnvCourse, WithoutACourseManagerEveryOperationAnswersNoCourse) {
  vt_test::TempDir dir;
  ScopedRecordingUi ui;
  AppEnvManC bare;
  AppEnvManC with_stand_in;
  FolderOnlyCourse stand_in;
  with_stand_in.SetCourseAccess(&stand_in);
  for (const CourseCall& call : CourseCalls()) {
    SCOPED_TRACE(call.name);
    EXPECT_EQ(call.call(bare), NoCourseAnswer(call.name));
    EXPECT_EQ(call.call(with_stand_in), NoCourseAnswer(call.name));
  }
  // The stand-in's folder makes a course open, yet no course.cap is the current one.
  EXPECT_TRUE(with_stand_in.IsCurrentCourse(""));
  EXPECT_FALSE(bare.IsCurrentCourse(""));
  EXPECT_EQ(bare.CreateCourseFolder(vt_test::InternalPath(dir.path())), "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  EXPECT_TRUE(ui.boxes().empty());
}

// Each operation reaches the installed course access once, with its arguments, and returns what it
// answers.
TEST(AppEnvCourse, EveryOperationReachesTheInstalledCourseAccess) {
  struct Row {
    const char* name;
    std::string answer;
    std::vector<std::string> calls;
  };
  const Row rows[] = {
      {"CreateCourseFolder", "\\root\\c0000001", {"CreateCourseFolder \\root"}},
      {"OpenCourseFolder", "1", {"OpenCourse \\c\\course.cap"}},
      {"GetCourseTitle", "Decimals", {"GetCourseTitle \\c\\course.cap"}},
      {"GetCourseFolderName", "\\c\\course.cap", {"GetCourseCapPath"}},
      {"IsCurrentCourse", "1", {"GetCourseCapPath"}},  // case aside
      {"NewObjectId", "B0000004", {"NewObjectId 2"}},
      {"NewObjectFileBase", "\\c\\d0000001\\obj00003", {"NewObjectFileBase d0000001"}},
      {"GetCapString", "Fractions", {"GetCapString COMMON COURSE def"}},
      {"WriteCapString", "", {"WriteCapString COMMON MAIN f0000001.flw"}},
      {"SetCourseDirty", "", {"SetCourseChanged 1"}},
      {"IsCourseDirty", "1", {"IsCourseChanged"}},
      {"CopySucceedEntry", "1", {"CopySucceedEntry C0000000 C0000001"}},
      {"SetSucceedValue1", "1", {"SetSucceedValue1 C0000001 c0000002"}},
      {"GetSucceedValues", "c0000002|Q01", {"GetSucceedValues C0000001", "GetSucceedValues C0000001"}},
      {"WriteSucceedEntries", "7", {"WriteSucceedEntries 2"}},
      {"CloseCourse", "1", {"CloseCourse"}},
  };
  ASSERT_EQ(std::size(rows), CourseCalls().size());
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    SCOPED_TRACE(row.name);
    ASSERT_EQ(std::string(CourseCalls()[i].name), row.name);
    AppEnvManC env;
    RecordingCourse course;
    env.SetCourseAccess(&course);
    EXPECT_EQ(env.GetCourseAccess(), &course);
    EXPECT_EQ(CourseCalls()[i].call(env), row.answer);
    EXPECT_EQ(course.calls, row.calls);
  }
}

namespace {

// Records what reaches it; answers with a document and node of its own.
class RecordingReader : public GuidanceReaderI {
 public:
  std::vector<std::string> calls;
  std::vector<AppEnvManC*> envs;
  MLManagerC* index = reinterpret_cast<MLManagerC*>(&index_storage);
  TAG_NODE* node = reinterpret_cast<TAG_NODE*>(&node_storage);

  MLManagerC* LoadIndex(AppEnvManC& env, const std::string& folder) override {
    Note(env, "LoadIndex " + folder);
    return index;
  }
  void FreeIndex() override { calls.push_back("FreeIndex"); }
  void ListSchools(AppEnvManC& env, std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder) override {
    Note(env, "ListSchools " + folder + " " + std::to_string(list.size()));
    list.push_back({"es", "school"});
  }
  TAG_NODE* FindSubject(AppEnvManC& env, MLManagerC* document, const std::string& country, const std::string& school,
                        int subject) override {
    Note(env, "FindSubject " + Flag(document == index) + " " + country + " " + school + " " + std::to_string(subject));
    return node;
  }
  void GetDetails(AppEnvManC& env, const std::string& country, const std::string& school, int subject, int field,
                  int detail, int detail2, int detail3, std::string& school_name, std::string& subject_name,
                  std::string& field_name, std::string& detail_contents, std::string& detail2_contents,
                  std::string& detail3_contents) override {
    Note(env, "GetDetails " + country + " " + school + " " + std::to_string(subject) + std::to_string(field) +
                  std::to_string(detail) + std::to_string(detail2) + std::to_string(detail3) + " " + school_name +
                  subject_name + field_name + detail_contents + detail2_contents + detail3_contents);
    school_name = "1";
    subject_name = "2";
    field_name = "3";
    detail_contents = "4";
    detail2_contents = "5";
    detail3_contents = "6";
  }
  std::string GetEnforcement(AppEnvManC& env, const std::string& folder) override {
    Note(env, "GetEnforcement " + folder);
    return "20020401";
  }
  std::string GetSchoolEnforcement(AppEnvManC& env, const std::string& folder, const std::string& school) override {
    Note(env, "GetSchoolEnforcement " + folder + " " + school);
    return "20080401";
  }

 private:
  void Note(AppEnvManC& env, const std::string& call) {
    calls.push_back(call);
    envs.push_back(&env);
  }
  int index_storage = 0;
  int node_storage = 0;
};

// Installs a reader for the lifetime of the object and puts the one before back.
class ScopedReader {
 public:
  explicit ScopedReader(GuidanceReaderI* reader) : previous_(SetGuidanceReader(reader)) {}
  ~ScopedReader() { SetGuidanceReader(previous_); }

 private:
  GuidanceReaderI* previous_;
};

}  // namespace

// Without a reader nothing is loaded, every output is emptied, and the settings are not even read
// (a missing settings file would otherwise show its box).
TEST(AppEnvGuidance, WithoutAReaderNothingIsLoaded) {
  ScopedReader none(nullptr);
  ScopedRecordingUi ui;
  AppEnvManC env;
  EXPECT_EQ(env.LoadGuidance(""), nullptr);
  env.FreeGuidance();
  std::vector<GUIDANCE_SCHOOL> schools{{"old", "entry"}};
  env.ListGuidanceSchools(schools, "");
  EXPECT_TRUE(schools.empty());
  int document = 0;
  EXPECT_EQ(env.FindGuidanceNode(reinterpret_cast<MLManagerC*>(&document), "jp", "es", 1), nullptr);
  std::string out[6] = {"a", "b", "c", "d", "e", "f"};
  env.GetGuidanceDetails("jp", "es", 1, 1, 1, 1, 1, out[0], out[1], out[2], out[3], out[4], out[5]);
  for (const std::string& text : out) EXPECT_EQ(text, "");
  EXPECT_EQ(env.GetEnforcement(""), "");
  EXPECT_EQ(env.GetSchoolEnforcement("", "es"), "");
  EXPECT_TRUE(ui.boxes().empty());
}

// One reader serves every environment of the process; each operation reaches it once with the
// asking environment and its arguments, and the outputs are emptied before it fills them.
TEST(AppEnvGuidance, EveryOperationReachesTheInstalledReader) {
  RecordingReader reader;
  ScopedReader installed(&reader);
  EXPECT_EQ(GetGuidanceReader(), &reader);
  AppEnvManC env;
  AppEnvManC other;

  EXPECT_EQ(env.LoadGuidance("\\g"), reader.index);
  env.FreeGuidance();
  std::vector<GUIDANCE_SCHOOL> schools{{"old", "entry"}};
  other.ListGuidanceSchools(schools, "\\g");
  ASSERT_EQ(schools.size(), 1u);
  EXPECT_EQ(schools[0].id, "es");
  EXPECT_EQ(env.FindGuidanceNode(reader.index, "jp", "es", 3), reader.node);
  std::string out[6] = {"a", "b", "c", "d", "e", "f"};
  env.GetGuidanceDetails("jp", "es", 3, 4, 5, 6, 7, out[0], out[1], out[2], out[3], out[4], out[5]);
  EXPECT_EQ(out[0] + out[1] + out[2] + out[3] + out[4] + out[5], "123456");
  EXPECT_EQ(env.GetEnforcement("\\g"), "20020401");
  EXPECT_EQ(other.GetSchoolEnforcement("\\g", "es"), "20080401");

  EXPECT_EQ(reader.calls, (std::vector<std::string>{"LoadIndex \\g", "FreeIndex", "ListSchools \\g 0",
                                                    "FindSubject 1 jp es 3", "GetDetails jp es 34567 ",
                                                    "GetEnforcement \\g", "GetSchoolEnforcement \\g es"}));
  EXPECT_EQ(reader.envs, (std::vector<AppEnvManC*>{&env, &other, &env, &env, &env, &other}));
  EXPECT_EQ(SetGuidanceReader(&reader), &reader) << "the previous reader comes back";
}

// The default tag of a show-object action names the file as seen from the screen's page; where the
// file lies comes from the installed course access, and without one nothing is in a course.
TEST(ClickAreaTagCourse, PlacesComeFromTheInstalledCourseAccess) {
  class Course : public CourseAccessI {
   public:
    std::string GetCourseFolderPath() override { return "\\courses\\c0000001\\"; }
    std::string GetCapString(const std::string&, const std::string&, const std::string&) override { return ""; }
  } course;
  struct Row {
    std::string file;
    const char* with_course;
    const char* without;
  } rows[] = {
      {"\\courses\\c0000001\\d0000001\\obj00002.png", "obj00002.png", ""},
      {"\\COURSES\\C0000001\\D0000001\\sub\\a.png", "sub\\a.png", ""},
      {"\\courses\\c0000001\\common\\pic.gif", "../common/pic.gif", ""},
      {"\\courses\\c0000001\\top.jpg", "../top.jpg", ""},
      {"\\elsewhere\\a.png", "", ""},
  };
  AppEnvManC& env = GetAppEnv();
  CourseAccessI* previous = env.GetCourseAccess();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.file);
    ClickAreaInfoC area(1);
    area.SetOption(kClickActionShowObject);
    area.SetObjectFile(row.file, 1, 1);
    std::string tag;
    DataUnitList attributes;
    env.SetCourseAccess(&course);
    area.BuildObjectTag(10, 20, tag, attributes, "d0000001");
    EXPECT_EQ(attributes, (DataUnitList{{"SRC", row.with_course}, {"WIDTH", "10px"}, {"HEIGHT", "20px"}}));
    env.SetCourseAccess(nullptr);
    area.BuildObjectTag(10, 20, tag, attributes, "d0000001");
    EXPECT_EQ(attributes, (DataUnitList{{"SRC", row.without}, {"WIDTH", "10px"}, {"HEIGHT", "20px"}}));
  }
  env.SetCourseAccess(previous);
}
