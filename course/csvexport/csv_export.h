// The export of course information as CSV files: the driver that writes the chosen files one after
// the other into the course folder, and the command behind the export dialog's create button,
// which reads the course's main flow and reports failures through the message boxes.
//
// Every file is CP932 exactly as read, without a byte-order mark, with CR LF line ends, and is
// written to a temporary name that is renamed over the old file, so a failure leaves the old file.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/message_ui.h"

// The files the author chose, and whether each is shown once written.
struct CsvChoices {
  bool structure = false;        // csvfldr.csv, the screen group structure list
  bool screens = false;          // csvinfo.csv, the screen learning-control list
  bool variables = false;        // csvval.csv, the evaluation variable list
  bool lom_vertical = false;     // csvlomv.csv, the metadata one column a line
  bool lom_horizontal = false;   // csvlomh.csv, the metadata as two lines
  bool open_after = false;       // show each file with its associated program once written
  // How a written file is shown; empty means the desktop's associated program.
  std::function<void(const std::string& path)> open_file;
};

struct CsvExportResult {
  enum class Status {
    kOk,
    kNoMainFlow,    // course.cap is missing or has no [COMMON] MAIN: nothing was written
    kCannotWrite,   // `failed_file` could not be written; later files were not attempted
  };
  Status status = Status::kOk;
  std::string failed_file;               // full path of the file that could not be written
  std::vector<std::string> written_files;  // full paths, in the order written
};

// The fixed file names, in the order in which they are written.
extern const char* const kCsvFileNames[5];

// Writes the chosen files into `course_folder` (no trailing separator needed) in the fixed order
// csvfldr, csvinfo, csvval, csvlomv, csvlomh. The main flow is [COMMON] MAIN of the folder's
// course.cap as a 16-byte buffer reads it (at most 15 characters). Shows nothing.
CsvExportResult ExportCsv(const std::string& course_folder, const CsvChoices& choices);

// The create button: exports the course of `course_cap` (the full path of its course.cap; empty
// when no course is open) and shows a warning box over `owner` when the course's main flow cannot
// be read ("教材から情報を取得できませんでした。..." with the path) or a file cannot be written
// ("CSVファイルを作成できません", once). Returns what ExportCsv returned.
CsvExportResult RunCsvExport(const std::string& course_cap, const CsvChoices& choices,
                             platform::ui::OwnerWindow owner);

// The text of [COMMON] COURSE of course.cap, shown as the course title in the dialog.
std::string CsvExportCourseTitle(const std::string& course_cap);
