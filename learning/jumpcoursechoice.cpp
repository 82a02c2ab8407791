/*
 * Leads the author from the course chooser to a jump target that lies in the same folder as the
 * course being edited. Run loops over the chooser until a usable course.cap turns up, then applies
 * the refusals in order, and copies the course only when it lies elsewhere and the author agrees.
 * The checks come before the copy because the cleanup after a failure deletes the whole target
 * folder. The course check, the copy and the busy cursor are function members, called through Run.
 */
#include "learning/jumpcoursechoice.h"

#include "core/inifile.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "course/course_checks.h"
#include "platform/text/cp932.h"

namespace {

namespace ui = platform::ui;
using platform::text::Sjis;

const char kCaption[] = "Veltrin";
const char kNameTaken[] = "既に同じ名前の教材フォルダが存在するためコピーできません。";
// The first placeholder takes the title of the chosen course, the second that of the edited one;
// Format fills them in this order.
const char kCopyQuestion[] =
    "編集中の教材と同一フォルダにある教材しかジャンプできません。\n"
    "選択された教材『%s』を編集中の『%s』と同じフォルダにコピーしますか？";
const char kCopying[] = "『%s』のコピー中...";
const char kCopyFailed[] = "選択された教材『%s』のコピーに失敗しました。";
const char kHoldsCurrent[] = "選択された教材『%s』のフォルダの中に編集中の教材があるため、コピーできません。";
const char kColonInName[] = "教材フォルダの名前『%s』に「:」が含まれているため、ジャンプ先にできません。";

// The template is converted to CP932 before the values go in, so the values must already be CP932.
// It stops when no placeholder is left, which is why templates with one placeholder can leave out
// the second value.
std::string Format(const char* utf8, const std::string& first, const std::string& second = "") {
  std::string text = Sjis(utf8);
  for (const std::string* value : {&first, &second}) {
    const std::size_t at = text.find("%s");
    if (at == std::string::npos) break;
    text.replace(at, 2, *value);
  }
  return text;
}

// The last name of a folder path (no trailing separator); a trail byte 0x5C is no separator.
std::string LastFolderName(const std::string& folder) {
  // The index advances by whole characters, so a two-byte character is stepped over at once.
  // "C:\courses\abc" ends with start at 11 and gives "abc".
  std::size_t start = 0;
  for (std::size_t i = 0; i < folder.size(); i += static_cast<std::size_t>(CharSizeAt(folder, i)))
    if (folder[i] == '\\') start = i + 1;
  return folder.substr(start);
}

}  // namespace

// Run calls GetParentFolder with a trailing separator as well, so that the two results can be
// compared.
std::string JumpHomeFolder(const std::string& course_folder) {
  return GetParentFolder(AddTrailingSeparator(course_folder));
}

std::string CourseTitleIn(const std::string& folder) {
  return GetIniString("COMMON", "COURSE", "", RemoveTrailingSeparator(folder) + "\\course.cap");
}

// Run calls check_ and copy_ without testing them, so their setters must not be given an empty
// function, which would throw when called. busy_ starts empty and is tested before each call.
JumpCourseChoiceC::JumpCourseChoiceC(JumpCourseChooserI& chooser, ui::OwnerWindow owner)
    : chooser_(chooser),
      owner_(owner),
      check_([](const std::string& cap) { return CheckOldCourseFormat(cap); }),
      copy_(
          [](const std::string& source, const std::string& target, const ProgressStepFn& step, TreeCopyReport& report) {
            return CopyFolderTree(source, target, nullptr, 0, nullptr, false, step, &report);
          }) {}

int JumpCourseChoiceC::Show(const std::string& text, std::uint32_t style) {
  return ui::CurrentMessageUi().ShowBox(kCaption, text, style, owner_);
}

bool JumpCourseChoiceC::Run(const std::string& course_folder, const std::string& course_title,
                            JUMP_COURSE_TARGET& target) {
  const std::string home = JumpHomeFolder(course_folder);
  std::string start = home;
  std::string chosen;
  for (;;) {
    if (!chooser_.ChooseCourse(RemoveTrailingSeparator(start), chosen)) return false;
    chosen = RemoveTrailingSeparator(chosen);
    const std::string cap = chosen + "\\course.cap";
    if (FileExists(cap)) {
      // An answer of IDNO leaves start as it is, so the chooser opens where it did before; other
      // answers accept the course.
      if (check_(cap) != ui::IDNO) break;
      continue;
    }
    // No course: the chooser comes back in the folder opened.
    start = chosen;
  }

  const std::string title = CourseTitleIn(chosen);
  const std::string name = LastFolderName(chosen);
  // The course file keeps a jump as "folder:inheritance": a ":" in the name would end it early.
  if (name.find(':') != std::string::npos) {
    Show(Format(kColonInName, name), ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  // The course already lies beside the current one: no copy is needed, and the folder name alone
  // identifies it.
  if (EqualsNoCaseMb(GetParentFolder(chosen + "\\"), home)) {
    target = {title, name};
    return true;
  }
  const std::string copy = home + name;
  if (FileExists(copy)) {
    Show(Sjis(kNameTaken), ui::MB_OK | ui::MB_ICONINFORMATION);
    return false;
  }
  // With the chosen course "C:\a" and the home folder "C:\a\b\", the copy "C:\a\b\a" would lie
  // inside its own source.
  if (IsPathInsideFolder(home, chosen)) {
    Show(Format(kHoldsCurrent, title), ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  if (Show(Format(kCopyQuestion, title, course_title), ui::MB_YESNO | ui::MB_ICONINFORMATION) != ui::IDYES)
    return false;

  if (busy_) busy_(true);
  ProgressWindowI& progress = CurrentProgressWindow();
  progress.Begin(1024, Format(kCopying, title));
  // The entry count sets the number of steps in the band, and the copy steps once per entry. The
  // band ends at 99, leaving 100 to be set after success.
  progress.SetBand(0, 99, CountFolderEntries(chosen, true));
  TreeCopyReport report;
  const bool copied = copy_(
      chosen + "\\*.*", copy, [&progress] { progress.StepInBand(1); }, report);
  // Reset before the result is looked at, so that success and failure both end the busy state
  // ahead of their messages.
  if (busy_) busy_(false);
  if (!copied) {
    progress.End();
    // The folder was made by this copy (the name was free before): nothing half-copied stays to
    // block the next attempt.
    DeleteFolderTree(copy + "\\");
    std::string text = Format(kCopyFailed, title);
    const std::string details = report.Describe();
    if (!details.empty()) text += "\n\n" + details;
    Show(text, ui::MB_OK | ui::MB_ICONEXCLAMATION);
    return false;
  }
  progress.SetPercent(100);
  progress.End();
  // Links and special files are left out of a course copy; the author hears which.
  if (report.skipped > 0) Show(report.Describe(), ui::MB_OK | ui::MB_ICONINFORMATION);
  // The target is assigned on the success paths alone; the refusals leave the caller's value
  // untouched.
  target = {title, name};
  return true;
}
