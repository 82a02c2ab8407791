// A course header "course.cap" from arbitrary bytes, in a small course of two screens reached from
// its main screen group (one screen carrying a curriculum code), under the program's hooks and a
// settings folder with two installed guidelines: the course-jump table, the screen size, the
// style table and the checks made before a course opens. Course jumps come in key order, no more
// than counted, each with a bare target; a screen size reads back from its own text; a style
// table written and read again is the same table; a check answers open or do not open.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/appenv.h"
#include "core/inifile.h"
#include "core/strutil.h"
#include "course/course_checks.h"
#include "flowfile/flwobj.h"
#include "flowfile/newflow.h"
#include "fuzz/fontconfig_caches.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "mainwnd/program_hooks.h"
#include "markup/screenfiles/charstyle.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/ui/message_ui.h"
#include "storage/materialman.h"

namespace {

namespace sfs = std::filesystem;

// The guideline index of one enforcement date, country "jp" with one school.
std::string GuidelineIndex(const std::string& date) {
  return "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n<guidance><country id=\"jp\"><enforcement>" + date +
         "</enforcement><school id=\"A1\"><name>A</name><enforcement>" + date +
         "</enforcement></school></country></guidance>\r\n";
}

struct Setup {
  fuzz::QuietUi ui;
  sfs::path pool = fuzz::Sandbox::Get() / "pool";
  sfs::path settings = fuzz::Sandbox::Get() / "settings";
  sfs::path template_course = fuzz::Sandbox::Get() / "template";
  sfs::path course = fuzz::Sandbox::Get() / "course";
  std::unique_ptr<ProgramHooks> hooks;
  int reports_opened = 0;

  Setup() {
    for (const char* year : {"2002", "2008"}) {
      sfs::create_directories(pool / (std::string("courseofyelvo") + year));
      fuzz::WriteBytes(pool / (std::string("courseofyelvo") + year) / "guidance.xml",
                       GuidelineIndex(std::string(year) + "0401"));
    }
    UseSettings();
    hooks = InstallProgramHooks(nullptr);
    SetOpenDocument([this](const std::string&) { ++reports_opened; });
    MakeTemplateCourse();
  }

  // The settings as the program is installed; the checks change GuidancePath, so every run
  // starts from these again.
  void UseSettings() const {
    const std::string default_guideline = fuzz::Internal(pool / "courseofyelvo2002");
    fuzz::UseSettings(settings, {{"ItemPoolSystemPath", fuzz::Internal(pool)},
                                 {"DefaultGuidancePath", default_guideline},
                                 {"GuidancePath", default_guideline}});
  }

  // The main screen group f0000001 with the screens d0000001 (code of grade 2) and d0000002
  // (no code), each with a page.
  void MakeTemplateCourse() {
    fuzz::FreshFolder(template_course);
    const sfs::path cap = template_course / "course.cap";
    fuzz::WriteBytes(cap, "[COMMON]\r\nVER=2.4\r\nSCREEN=640x480\r\nMAIN=f0000001.flw\r\n");
    Check(GetMaterialMan().SetCourseFolder(fuzz::Internal(cap)));
    Check(CreateFlowFile("f0000001"));
    DFlwObjC flow;
    flow.SetId("f0000001");
    Check(flow.Load());
    const std::uint32_t line = flow.LineMan().GetLineIdAt(0);
    const int last = flow.LineMan().GetMemberCount(line) - 1;
    const std::uint32_t end = flow.LineMan().GetMemberAt(line, 0, last);
    for (const char* id : {"d0000001", "d0000002"}) {
      const std::uint32_t item = flow.DataMan().CreateItem(2, line);
      flow.DataMan().GetItem(item)->SetName(id);
      flow.LineMan().InsertMember(line, item, end);
      sfs::create_directories(template_course / id);
      fuzz::WriteBytes(template_course / id / "text.html",
                       std::string("<HTML><HEAD><TITLE>") + id + "</TITLE></HEAD><BODY></BODY></HTML>\r\n");
      DScnObjC control;
      SCN_HEAD_INFO head;
      head.code = std::string(id) == "d0000001" ? "jp110102000000" : "jp000000000000  ";
      control.SetHeadInfo(head);
      std::string scn;
      Check(control.BuildBytes(scn));
      fuzz::WriteBytes(template_course / id / "frame.scn", scn);
    }
    Check(flow.Save());
    Check(GetMaterialMan().SetCourseFolder(""));
  }
};

struct StyleValues {
  std::string name, face;
  int font = 0, size_on = 0, size = 0, style_on = 0, bold = 0, italic = 0, underline = 0;
  int color_on = 0, back_on = 0, no_back = 0, align_on = 0, align = 0;
  COLORREF color = 0, back = 0;
  explicit StyleValues(const StrStyleInfoC& s) : name(s.GetName()) {
    s.GetFont(&font, &face);
    s.GetSize(&size_on, &size);
    s.GetStyle(&style_on, &bold, &italic, &underline);
    s.GetColor(&color_on, &color);
    s.GetBackColor(&back_on, &no_back, &back);
    s.GetAlign(&align_on, &align);
  }
  bool operator==(const StyleValues&) const = default;
};

std::vector<StyleValues> Values(const StyleTable& table) {
  std::vector<StyleValues> values;
  for (const auto& style : table) values.emplace_back(*style);
  return values;
}

// The width and height of a "SCREEN" value: never negative, and what they read as they read
// again.
void CheckScreenSize(const std::string& value) {
  int width = -1, height = -1;
  ParseScreenSize(value, &width, &height);
  Check(width >= 0 && height >= 0);
  int width_again = -1, height_again = -1;
  ParseScreenSize(std::to_string(width) + "x" + std::to_string(height), &width_again, &height_again);
  Check(width_again == width && height_again == height);
}

void CheckSucceedEntries(const std::string& cap, const std::vector<SUCCEED_INFO>& entries) {
  int previous = -1;
  for (const SUCCEED_INFO& entry : entries) {
    Check(entry.key.size() == 8 && entry.key[0] == 'C');
    const int number = std::stoi(entry.key.substr(1));
    Check(number > previous);
    previous = number;
    Check(MaterialManC::IsBareFolderName(entry.target));
    Check(!entry.variables.empty());
    std::string target, variables;
    MaterialManC::ParseSucceedValue(MaterialManC::FormatSucceedValue(entry.target, entry.variables), target,
                                    variables);
    Check(target == entry.target && variables == entry.variables);
  }
  // No more entries than [succeed] ITEMCOUNT counts (its leading number).
  const std::string count_text = GetIniString("succeed", "ITEMCOUNT", "", cap);
  std::size_t at = count_text.find_first_not_of(" \t");
  long long count = 0;
  if (at != std::string::npos && count_text[at] == '+') ++at;
  for (; at < count_text.size() && count_text[at] >= '0' && count_text[at] <= '9'; ++at)
    count = std::min<long long>(count * 10 + (count_text[at] - '0'), INT_MAX);
  Check(static_cast<long long>(entries.size()) <= count);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  setup.UseSettings();
  fuzz::RemoveTree(setup.course);
  sfs::copy(setup.template_course, setup.course, sfs::copy_options::recursive);
  fuzz::WriteBytes(setup.course / "course.cap", bytes);
  const std::string cap = fuzz::Internal(setup.course / "course.cap");

  std::vector<SUCCEED_INFO> entries;
  Check(ReadSucceedSection(cap, entries));
  CheckSucceedEntries(cap, entries);
  CheckScreenSize(std::string(bytes));
  CheckScreenSize(GetIniString("COMMON", "SCREEN", "800x600", cap));

  AppEnvManC& env = GetAppEnv();
  if (env.OpenCourseFolder(cap)) {
    std::vector<SUCCEED_INFO> held = GetMaterialMan().SucceedEntries();
    Check(held.size() == entries.size());
    int width = -1, height = -1, parsed_width = -2, parsed_height = -2;
    env.GetScreenSize(&width, &height);
    ParseScreenSize(env.GetCapString("COMMON", "SCREEN", "800x600"), &parsed_width, &parsed_height);
    Check(width == parsed_width && height == parsed_height);

    StyleTable styles;
    LoadStyleTable(styles);
    const std::vector<StyleValues> read = Values(styles);
    Check(SaveStyleTable(styles));
    StyleTable again;
    LoadStyleTable(again);
    Check(Values(again) == read);
    Check(env.CloseCourse());
  }

  // The checks before opening, answered from the input.
  setup.ui.AnswerFrom(bytes.substr(bytes.size() / 2));
  const int answer = CheckOldCourseFormat(cap);
  Check(answer == platform::ui::IDYES || answer == platform::ui::IDNO);
  setup.UseSettings();
  // A guideline selected for the course is an installed one of the course's date, and becomes
  // the configured one.
  std::string date;
  if (SelectCourseGuidance(cap, date)) {
    const std::string chosen = env.GetIniString("SYSTEM", "GuidancePath");
    Check(chosen.rfind(fuzz::Internal(setup.pool), 0) == 0);
    Check(EqualsNoCaseMb(env.GetEnforcement(chosen), date));
  }
  IsDefaultCourseGuidance(cap);
  env.FreeGuidance();

  fuzz::RemoveTree(setup.course);
  return 0;
}
