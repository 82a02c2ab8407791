/*
 * Decides whether a course may be opened and strips its curriculum codes when they are not to be
 * kept. CheckOldCourseFormat sorts the course by its VER value: a newer one is refused, an older
 * one is converted if the author agrees, and a current one has its guideline looked up among the
 * installed folders. The lookup compares the course's GUIDANCE date with the date of each folder,
 * and a match also switches the editor's GuidancePath, which later steps read. Removing codes
 * writes a report first and only then touches the screens and the entries in course.cap.
 */
#include "course/course_checks.h"

#include "convert/conv_material.h"
#include "core/appenv.h"
#include "core/inifile.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "course/courselists.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::text::Sjis;

namespace {

constexpr char kCaption[] = "Veltrin";
constexpr char kDefaultDate[] = "20020401";
// The code a screen has when it belongs to no curriculum entry: 16 characters.
constexpr char kNoCode[] = "jp000000000000  ";

// Empty until SetOpenDocument fills it. RemoveCurriculumCodes tests it at each use and falls back
// to the associated program, so an empty function restores the default by itself.
OpenDocumentFn open_document;

int Ask(const std::string& text, std::uint32_t style) {
  return ui::CurrentMessageUi().ShowBox(kCaption, text, style, nullptr);
}

std::string CourseFolderOf(const std::string& cap_path) { return GetPathFolder(cap_path); }

std::string CapValue(const std::string& cap_path, const char* section, const char* key, const std::string& def) {
  return GetIniString(section, key, def, cap_path);
}

// "平成１４年４月施行" and "平成２１年４月施行" for the two dates the program knows; others as they are.
std::string DateName(const std::string& date) {
  if (date == "20020401") return Sjis("平成１４年４月施行");
  if (date == "20080401") return Sjis("平成２１年４月施行");
  return date;
}

// Asks whether the author has a backup; a No shows the hint. True for Yes.
bool HasBackup() {
  // CheckOldCourseFormat asks this just before RemoveCurriculumCodes, which overwrites the codes
  // in the screens themselves and deletes the entries that describe them.
  if (Ask(Sjis("選択された教材の指導要領値を削除します。\n\nバックアップはしていますか？"),
          ui::MB_YESNO | ui::MB_ICONEXCLAMATION) == ui::IDYES) {
    return true;
  }
  Ask(Sjis("この教材のバックアップをした後にもう一度トライしてください。"), ui::MB_OK | ui::MB_ICONEXCLAMATION);
  return false;
}

// The course's GUIDANCE and the editor's GuidancePath follow the default guideline.
void UseDefaultGuidance(AppEnvManC& env, const std::string& cap_path) {
  // GuidancePath holds a folder but GUIDANCE holds a date, so GetEnforcement turns the folder into
  // its date before it goes into the course.
  std::string default_path = env.GetIniString("SYSTEM", "DefaultGuidancePath");
  env.WriteIniString("SYSTEM", "GuidancePath", default_path);
  WriteIniString("COMMON", "GUIDANCE", env.GetEnforcement(default_path), cap_path);
}

}  // namespace

void SetOpenDocument(OpenDocumentFn fn) { open_document = std::move(fn); }

bool SelectCourseGuidance(const std::string& cap_path, std::string& date) {
  // Set before the search, so that the caller can name the date in its question even when no
  // folder matches. A course without GUIDANCE counts as one of 20020401.
  date = CapValue(cap_path, "COMMON", "GUIDANCE", kDefaultDate);
  AppEnvManC& env = GetAppEnv();
  std::string pool = RemoveTrailingSeparator(env.GetIniString("SYSTEM", "ItemPoolSystemPath"));
  std::vector<fs::DirEntry> entries;
  if (!fs::ListFolder(pool + "\\courseofyelvo*", entries)) return false;
  for (const fs::DirEntry& e : entries) {
    if (!e.info.is_directory) continue;
    std::string folder = pool + "\\" + e.name;
    if (!FileExists(folder + "\\guidance.xml")) continue;
    if (!EqualsNoCaseMb(env.GetEnforcement(folder), date)) continue;
    // The first match in listing order wins, and only here does the search change GuidancePath:
    // when it returns false the setting keeps its former folder.
    env.WriteIniString("SYSTEM", "GuidancePath", folder);
    return true;
  }
  return false;
}

// Reads the date with the same default as SelectCourseGuidance, so both judge a course without
// GUIDANCE alike, but changes no setting.
bool IsDefaultCourseGuidance(const std::string& cap_path) {
  std::string date = CapValue(cap_path, "COMMON", "GUIDANCE", kDefaultDate);
  AppEnvManC& env = GetAppEnv();
  std::string folder = RemoveTrailingSeparator(env.GetIniString("SYSTEM", "DefaultGuidancePath"));
  if (folder.empty() || !FileExists(folder + "\\guidance.xml")) return false;
  return EqualsNoCaseMb(env.GetEnforcement(folder), date);
}

bool RemoveCurriculumCodes(const std::string& cap_path) {
  std::vector<StringArrayC> groups;
  // Each group holds a code at index 0 and the ids of the screens that carry it from index 1 on.
  GroupScreensByCurriculumCode(cap_path, groups);
  const std::string folder = CourseFolderOf(cap_path);
  const std::string report_path = folder + "courseofyelvo.txt";
  // Entries are numbered from 1: a YELVONUM of 2 means the sections YELVO1 and YELVO2. The count
  // is kept here because the key is set to 0 further down.
  const int count = ReadPrivateProfileInt("COMMON", "YELVONUM", 0, cap_path);

  // The report is written whole before anything is changed, so that a report that cannot be
  // written leaves the course as it was.
  std::string text;
  for (const StringArrayC& group : groups) {
    const std::string& code = group[0];
    for (int i = 1; i <= count; ++i) {
      const std::string section = "YELVO" + std::to_string(i);
      // The first entry with the group's code gives the heading line, and the break keeps a
      // duplicate entry from adding a second one. A code without an entry gets no heading, but its
      // screens are still listed.
      if (!EqualsNoCaseMb(ReadPrivateProfileString(section, "CODE", "", cap_path, 256), code)) continue;
      const char* keys[] = {"CODE", "SCHOOL", "SUBJECT", "GRADE", "DETAIL1", "DETAIL2", "DETAIL3"};
      for (int k = 0; k < 7; ++k) {
        if (k > 0) text += '\t';
        text += ReadPrivateProfileString(section, keys[k], "", cap_path, 256);
      }
      text += "\r\n";
      break;
    }
    for (std::size_t s = 1; s < group.size(); ++s) {
      const std::string& id = group[s];
      // The leading tab sets a screen apart from its heading line, whose first field starts at the
      // left edge.
      text += "\t" + id + Sjis("\t【") + ReadPageTitle(folder + id) + Sjis("】←（展開メニュー→パーツの編集→「") + id +
              Sjis("」を入力後[ok]で画面を直接開く事ができます。）") + "\r\n";
    }
  }
  if (!fs::SaveFileAtomically(report_path, text)) {
    std::string shown = fs::ToUserPath(report_path);
    ShowMessage("MID_FileAcc_cannotMake", &shown);
    return false;
  }
  // No screen carries a code: the empty report has been written, but it is not shown, and the
  // YELVO sections and YELVONUM stay as they are.
  if (groups.empty()) return true;

  CConvMaterial converter;
  for (const StringArrayC& group : groups) {
    for (std::size_t s = 1; s < group.size(); ++s) converter.RewriteScnCode(folder + group[s], kNoCode);
  }
  // Screens are reset before their entries go. With YELVONUM at 0, a later CheckOldCourseFormat
  // finds no entries to look up and gives the course the default guideline.
  for (int i = 1; i <= count; ++i) DeletePrivateProfileSection("YELVO" + std::to_string(i), cap_path);
  WriteIniString("COMMON", "YELVONUM", "0", cap_path);
  Ask(Sjis("削除した指導要領値が指定してあった画面情報を開きます。"), ui::MB_OK | ui::MB_ICONEXCLAMATION);
  if (open_document) {
    open_document(report_path);
  } else {
    platform::process::OpenWithAssociatedProgram(report_path);
  }
  return true;
}

int CheckOldCourseFormat(const std::string& cap_path) {
  AppEnvManC& env = GetAppEnv();
  const std::string version = CapValue(cap_path, "COMMON", "VER", "0");
  const int against_24 = CompareNoCaseMb(version, "2.4");
  // The versions are compared as text. "2.3" and "2.4" pass as current, "2.2" or a missing VER
  // (read as "0") is older, and "2.5" is newer. A value between the two, such as "2.35", is
  // refused like a newer one.
  const int against_23 = against_24 < 0 ? CompareNoCaseMb(version, "2.3") : 1;
  if (against_24 > 0 || (against_24 < 0 && against_23 > 0)) {
    Ask(Sjis("このライターより新しいライターで作成された教材ですので、このライターでは編集できません。"),
        ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return ui::IDNO;
  }
  const std::string entries = CapValue(cap_path, "COMMON", "YELVONUM", "0");

  if (against_24 < 0 && against_23 < 0) {
    // An older course: converted in place when the author agrees.
    std::string date;
    // Without entries there is no guideline to miss, so the search is skipped and date stays
    // empty. Otherwise the search fills date, which the second question shows.
    bool installed = entries == "0" || SelectCourseGuidance(cap_path, date);
    std::string question;
    if (installed) {
      question = Sjis("旧タイプの教材です。このままでは編集できません。\nデータコンバートしてから読込みますか？\n"
                      "（コンバートする場合は必ずバックアップしてから編集してください）");
    } else {
      question = Sjis("旧タイプの教材です。このままでは編集できません。\n\nデータコンバートしてから読込みますか？\n"
                      "但し、このライターにはインストールされていない指導要領「") +
                 date +
                 Sjis("」が指定されていますので、\nデータコンバートで指定された指導要領値を削除します。\n"
                      "（コンバートする場合は必ずバックアップしてから編集してください）\n\nバックアップはしていますか？");
    }
    int answer = Ask(question, ui::MB_YESNO | ui::MB_ICONINFORMATION);
    if (answer == ui::IDYES) {
      CConvMaterial converter;
      // Conversion comes before the removal of codes, and a failure of either keeps the course
      // shut. A course converted here returns without passing the checks for a current course
      // below.
      if (!converter.ConvertMaterial(cap_path)) return ui::IDNO;
      if (!installed && !RemoveCurriculumCodes(cap_path)) return ui::IDNO;
    }
    return answer == ui::IDYES ? ui::IDYES : ui::IDNO;
  }

  // A current course: its curriculum codes must belong to an installed guideline.
  int result = ui::IDYES;
  std::string default_path = env.GetIniString("SYSTEM", "DefaultGuidancePath");
  std::string default_name = env.GetSchoolEnforcement(default_path, "") + Sjis("施行");
  std::string date;
  if (entries == "0") {
    UseDefaultGuidance(env, cap_path);
  } else if (SelectCourseGuidance(cap_path, date)) {
    // SelectCourseGuidance has just pointed GuidancePath at the course's own guideline, so the
    // name read from that setting below is the course's, not the default's.
    if (!IsDefaultCourseGuidance(cap_path)) {
      std::string course_name = env.GetSchoolEnforcement(env.GetIniString("SYSTEM", "GuidancePath"), "") + Sjis("施行");
      std::string question =
          Sjis("選択した教材は、標準の指導要領「") + default_name + Sjis("」ではなく「") + course_name +
          Sjis("」が指定されています。\n\nこの教材の指導要領値を削除して指導要領「") + default_name +
          Sjis("」として編集しますか？\n\n[  は い ]：指定された指導要領値を削除して編集する（バックアップして下さい）\n\n"
               "[ いいえ ]：指導要領を「") +
          course_name + Sjis("」のまま編集する\n\n[ｷｬﾝｾﾙ]：編集をやめる");
      // Cancel keeps the course shut. No leaves the result at IDYES with the course's guideline
      // selected. Yes goes on to the backup question, and a No there also keeps the course shut.
      int answer = Ask(question, ui::MB_YESNOCANCEL | ui::MB_ICONEXCLAMATION);
      if (answer == ui::IDCANCEL) {
        result = ui::IDNO;
      } else if (answer == ui::IDYES) {
        if (!HasBackup()) {
          result = ui::IDNO;
        } else if (RemoveCurriculumCodes(cap_path)) {
          UseDefaultGuidance(env, cap_path);
        }
        // When the codes could not be removed, the course goes on with its own guideline.
      }
    }
  } else {
    // No installed folder can supply a name here, so the name is made from the date. The tests
    // below stop at the first refusal: codes are removed only after OK and a Yes to the backup
    // question.
    std::string question = Sjis("選択した教材は、このライターにはインストールされていない指導要領「") + DateName(date) +
                           Sjis("」が指定されています。\n\n教材の指導要領値を削除して指導要領「") + default_name +
                           Sjis("」として編集しますか？\n\n[   OK   ]：指定された指導要領値を削除して編集する"
                                "（バックアップして下さい）\n\n[ｷｬﾝｾﾙ]：編集をやめる");
    // Codes of a guideline that is not installed and cannot be removed keep the course shut.
    if (Ask(question, ui::MB_OKCANCEL | ui::MB_ICONEXCLAMATION) != ui::IDOK || !HasBackup() ||
        !RemoveCurriculumCodes(cap_path)) {
      result = ui::IDNO;
    }
  }
  env.FreeGuidance();
  return result;
}
