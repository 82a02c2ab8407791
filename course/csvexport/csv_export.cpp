/*
 * Turns the chosen lists into CSV files in the course folder and reports a failure in a message
 * box. RunCsvExport derives the folder from the course.cap path and calls ExportCsv, which reads
 * the main flow name and then goes through the five lists by index. The structure list streams its
 * rows to disk, while the others are built as one string and saved whole. The paths written so far
 * are kept in the result, since the metadata lists depend on them. The first failed save ends the
 * run.
 */
#include "course/csvexport/csv_export.h"

#include <algorithm>

#include "core/inifile.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "course/csvexport/group_structure.h"
#include "course/csvexport/lom_metadata.h"
#include "course/csvexport/screen_controls.h"
#include "course/csvexport/variable_list.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/cp932.h"

namespace fs = platform::fs;
namespace ui = platform::ui;
using platform::text::Sjis;

const char* const kCsvFileNames[5] = {"csvfldr.csv", "csvinfo.csv", "csvval.csv", "csvlomv.csv", "csvlomh.csv"};

namespace {

constexpr char kCaption[] = "Veltrin";
// [COMMON] MAIN is read into a 16-byte buffer: at most 15 characters survive.
constexpr std::size_t kMainBuffer = 16;

// The structure list goes into `path` as its rows are made: a course of groups however deep never
// holds its whole list in memory. Atomic as every other list: on failure the old file stays.
bool WriteStructureList(const std::string& folder, const std::string& main_flow, const std::string& path) {
  fs::AtomicOutputFile file;
  if (!file.Open(path)) return false;
  bool written = true;
  // After a failed write the flag stays false and later rows are only dropped, so they do not pile
  // up while the walk runs to its end, and the file is not committed. WriteLine calls this after a
  // complete line, so ToTextMode never gets a line cut in two.
  const CourseCap::RowDrain drain = [&](std::string& rows) {
    if (written && !rows.empty()) {
      const std::string bytes = fs::ToTextMode(rows);
      written = file.Write(bytes.data(), bytes.size());
    }
    rows.clear();
  };
  std::string out;
  Cflowstack stack;
  CourseCap walker(folder, main_flow, 0, out, stack);
  walker.SetDrain(&drain);
  // The constructor has already read the flow file's head, so the entry text is known before the
  // walk. Without one an empty line is written instead.
  walker.WriteLine(walker.entry_text().empty() ? std::string() : csvexport::Quoted(Sjis("入:") + walker.entry_text()));
  walker.Walk();
  walker.WriteLine(walker.exit_text().empty() ? std::string() : csvexport::Quoted(Sjis("出:") + walker.exit_text()));
  // WriteLine drains only at a size threshold, so the rows still below it must be written here,
  // before the commit.
  drain(out);
  return written && file.Commit();
}

std::string ScreenList(const std::string& folder) {
  std::string out = ScreenControlsHeader();
  std::vector<fs::DirEntry> entries;
  fs::ListFolder(folder + "\\*.*", entries);
  for (const auto& entry : entries) {
    // Only folders whose name starts with a lower-case d are taken as screens, which also passes
    // over "." and "..".
    if (!entry.info.is_directory || entry.name.empty() || entry.name[0] != 'd') continue;
    CFrameDoc screen(folder + "\\" + entry.name, entry.name);
    screen.Read();
    screen.Write(out);
  }
  return out;
}

std::string VariableList(const std::string& folder) {
  std::string out;
  CGoalCateList list(folder, "f0000001.flw");
  list.Read();
  list.Write(out);
  return out;
}

// The course size the metadata gives counts the lists this run has written so far, never those a
// previous run left, so that exporting again gives the same figure.
std::vector<std::string> ListsNotWrittenYet(const std::string& folder, const std::vector<std::string>& written) {
  std::vector<std::string> names;
  for (const char* name : kCsvFileNames) {
    // Full paths are compared, so the path must be put together exactly as in ExportCsv. With only
    // csvfldr.csv written, the other four names come back, including the metadata file about to be
    // made.
    if (std::find(written.begin(), written.end(), folder + "\\" + name) == written.end()) names.push_back(name);
  }
  return names;
}

std::string Metadata(const std::string& folder, bool vertical, const std::vector<std::string>& written) {
  std::string out;
  CLOMout lom(folder);
  lom.ReadCourse(vertical ? 1 : 0, ListsNotWrittenYet(folder, written));
  if (vertical) {
    lom.WriteVertical(out);
  } else {
    lom.WriteHorizontal(out);
  }
  return out;
}

}  // namespace

CsvExportResult ExportCsv(const std::string& course_folder, const CsvChoices& choices) {
  CsvExportResult result;
  const std::string folder = RemoveTrailingSeparator(course_folder);
  const std::string main_flow =
      ReadPrivateProfileString("COMMON", "MAIN", "Err", folder + "\\course.cap", kMainBuffer);
  // "Err" is the default handed to the read above, so it stands for a value that was not found; a
  // MAIN of exactly that text is treated the same way.
  if (folder.empty() || main_flow == "Err") {
    result.status = CsvExportResult::Status::kNoMainFlow;
    return result;
  }
  // One index serves this array, kCsvFileNames and the switch below, so all three must keep the
  // same order.
  const bool chosen[5] = {choices.structure, choices.screens, choices.variables, choices.lom_vertical,
                          choices.lom_horizontal};
  for (int i = 0; i < 5; ++i) {
    if (!chosen[i]) continue;
    const std::string path = folder + "\\" + kCsvFileNames[i];
    bool saved = false;
    if (i == 0) {
      saved = WriteStructureList(folder, main_flow, path);
    } else {
      std::string text;
      switch (i) {
        case 1: text = ScreenList(folder); break;
        case 2: text = VariableList(folder); break;
        case 3: text = Metadata(folder, true, result.written_files); break;
        default: text = Metadata(folder, false, result.written_files); break;
      }
      saved = fs::SaveFileAtomically(path, fs::ToTextMode(text));
    }
    // Files finished before the failure stay on disk and in written_files.
    if (!saved) {
      result.status = CsvExportResult::Status::kCannotWrite;
      result.failed_file = path;
      return result;
    }
    result.written_files.push_back(path);
    if (choices.open_after) {
      if (choices.open_file) {
        choices.open_file(path);
      } else {
        platform::process::OpenWithAssociatedProgram(path);
      }
    }
  }
  return result;
}

CsvExportResult RunCsvExport(const std::string& course_cap, const CsvChoices& choices, ui::OwnerWindow owner) {
  CsvExportResult result;
  // With an empty path ExportCsv is not called, and the box below shows its text with nothing in
  // the path's place.
  if (course_cap.empty()) {
    result.status = CsvExportResult::Status::kNoMainFlow;
  } else {
    result = ExportCsv(GetPathFolder(course_cap), choices);
  }
  const std::uint32_t style = ui::MB_OK | ui::MB_ICONEXCLAMATION;
  if (result.status == CsvExportResult::Status::kNoMainFlow) {
    const std::string text = FillPlaceholders(
        Sjis("教材から情報を取得できませんでした。\n%s\nが存在しているか確認してください。"), {course_cap});
    ui::CurrentMessageUi().ShowBox(kCaption, text, style, owner);
  } else if (result.status == CsvExportResult::Status::kCannotWrite) {
    ui::CurrentMessageUi().ShowBox(kCaption, Sjis("CSVファイルを作成できません"), style, owner);
  }
  return result;
}

std::string CsvExportCourseTitle(const std::string& course_cap) { return GetIniString("COMMON", "COURSE", "", course_cap); }
