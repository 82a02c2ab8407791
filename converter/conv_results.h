// The texts Tralmet shows, the result list's order, what the window does when a run ends, and how
// the command line starts the program. Plain C++, shared by the window and the tests.
#pragma once

#include <string>
#include <vector>

namespace conv_texts {

// All texts are CP932.
std::string Caption();            // the program's name: the caption of its message boxes
std::string DialogCaption();      // the main window's caption
std::string Note();               // the first text of the status line
std::string AboutMenuText();      // the label of the button that opens the About box
std::string NoPath();             // an empty path box
std::string NoMaterial();         // a run that converted nothing
std::string AbortNotice();        // shown when the user asks to stop
std::string AbortedLine();        // the first result line after an aborted run
std::string BrowseTitle();        // the title of the folder chooser
// The command line named no folder there is: the path as given ("" when it has no CP932 form).
std::string NoSuchFolder(const std::string& path_text);

// "残りあと、%d教材です。" while materials remain, else "最後の教材です。".
std::string RemainingText(int remaining);
// The result lines; `name` is the material folder in the user's form.
std::string ConvertedLine(const std::string& name);
std::string DoneLine(const std::string& name);
// A failed material: its folder and the file (or folder) that could not be read or written.
std::string FailedLine(const std::string& name, const std::string& file);
// A folder of the walk that could not be read whole, so materials in it may be left unconverted.
std::string UnreadFolderLine(const std::string& folder);
// A material made by a newer version, with its "VER=" value.
std::string NewerLine(const std::string& name, const std::string& version);
// The prefix of every failed line.
std::string FailedPrefix();
// "%d　個教材を変換しました。", with "ユーザの指示で中断しました。" after an aborted run.
std::string Summary(int converted, bool aborted);

}  // namespace conv_texts

// The result list: lines inserted at the top or in sorted place, as a sorted list box places them.
class ConvResultList {
 public:
  // Compares two lines byte by byte, ASCII letters without regard to case: <0, 0 or >0.
  static int Compare(const std::string& a, const std::string& b);
  // Where a sorted insertion puts `line`: before the first line from the top that compares
  // greater, else at the end.
  static std::size_t SortedPlace(const std::vector<std::string>& lines, const std::string& line);

  std::size_t InsertTop(const std::string& line);
  std::size_t InsertSorted(const std::string& line);
  void Clear() { lines_.clear(); }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

// What the window does when a run has ended.
struct ConvRunEnd {
  enum class Box { kNone, kNoMaterial, kSummary };
  std::string summary;      // for the status line and the counter
  bool aborted_line = false;  // insert AbortedLine() at the top of the result list
  Box box = Box::kNone;
  bool close = false;       // close the window after the box
  int exit_status = 0;      // the program's exit status after an automatic run
};
// `converted` materials converted now; `aborted` the user stopped the run; `automatic` the run
// started from the command line; `any_failed` a material was refused or failed.
ConvRunEnd DecideRunEnd(int converted, bool aborted, bool automatic, bool any_failed);

// How the command line starts the program.
struct ConvStart {
  std::string path_text;  // for the path box (CP932, the user's form); "" when it has no CP932 form
  std::string folder;     // the folder to convert at once (internal path); "" for no automatic run
  bool named = false;     // the command line named a path
  bool automatic() const { return !folder.empty(); }
  // The command line named something that is not a folder to convert: the program says so and
  // ends with a failure instead of waiting for a user who may not be there.
  bool refused() const { return named && folder.empty(); }
};
// `args` are the arguments after the program's name, as native bytes. They are joined by single
// blanks into one path, so an unquoted path with blanks names its folder; an existing folder
// starts the automatic run.
ConvStart ReadCommandLine(const std::vector<std::string>& args);
