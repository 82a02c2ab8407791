// The question-set template editor without its window: the goal sheet, the question sheet and the
// compact view (three FlexGrid grids that the caller owns: the windows' own grids in the program,
// plain grids in tests), the loading and saving of the two template files in the work folder, the
// import, export and new commands, and the editing commands of the sheets (clearing, the clipboard,
// answer columns, copied and deleted rows, the compact view, the cell's context menu and the file
// pickers). The dialog only shows the grids and forwards what the user does.
//
// Texts are CP932; paths are internal. Messages and questions go through platform/ui; what needs a
// window (choosing files and folders, the kind of a new set) is asked of the host. File work goes
// through MirnTemplateFiles, whose calls a test can make fail. A failure is shown and returned, and
// leaves the files and the sheets as they were.
#pragma once

#include <string>
#include <vector>

#include "core/commandids.h"
#include "core/controls/flexgrid.h"
#include "platform/ui/message_ui.h"

// The file operations of the editor; each returns false on failure and tells nothing itself.
class MirnTemplateFiles {
 public:
  enum class Read { kRead, kMissing, kUnreadable };
  virtual ~MirnTemplateFiles() = default;
  // The whole file; kMissing when nothing stands at the path.
  virtual Read ReadFile(const std::string& path, std::string& bytes);
  // Replaces the file whole or leaves the old one (atomic save).
  virtual bool SaveFile(const std::string& path, const std::string& bytes);
  // Copies every file and folder directly under `from` into `to` (overwriting); false also when
  // `from` holds nothing.
  virtual bool CopyEntries(const std::string& from, const std::string& to);
  // Deletes every file and folder directly under `folder`; false when anything is left.
  virtual bool DeleteEntries(const std::string& folder);
  // A new empty folder in the temporary folder.
  virtual bool MakeTempFolder(std::string& path);
  // Deletes the folder with everything in it.
  virtual void RemoveTree(const std::string& path);
  // Copies one file over `to`.
  virtual bool CopyFile(const std::string& from, const std::string& to);
  virtual bool Exists(const std::string& path);
};

// What the editor asks of its window.
class MirnTemplateHostI {
 public:
  virtual ~MirnTemplateHostI() = default;
  // The goal template file of the set to import, chosen starting in `start_folder`; "" for cancel.
  virtual std::string ChooseImportFile(const std::string& start_folder) = 0;
  // The folder to export into (no trailing separator needed); "" for cancel.
  virtual std::string ChooseExportFolder(const std::string& start_folder) = 0;
  // The kind of a new set, preset with `kind`; false for cancel.
  virtual bool ChooseNewKind(int& kind) = 0;
  // A screen template (`screen` true) or an image, chosen starting in `work_folder`; "" for cancel.
  virtual std::string ChooseCellFile(bool screen, const std::string& work_folder) = 0;
};

// One item of a sheet's context menu; id 0 is a separator.
struct MirnMenuItem {
  int id = 0;
  std::string text;
};

class MirnTemplateSheet {
 public:
  // Template kinds: 入力型, 選択肢型, ○×型, アンケート型.
  enum Kind { kInput = 0, kChoice = 1, kTrueFalse = 2, kSurvey = 3 };
  // The sheets, by the ids of their windows.
  enum Sheet { kGoalSheet = 2060, kQuestionSheet = 2061, kCompactView = 2062 };
  // Context-menu commands.
  enum Command {
    kPickScreen = kCommandMirnPickScreen,
    kPickImage = kCommandMirnPickImage,
    kInsertColumn = kCommandMirnInsertAnswer,
    kCut = kCommandMirnCut,
    kCopy = kCommandMirnCopy,
    kPaste = kCommandMirnPaste,
    kClear = kCommandMirnClear,
  };
  // How opening ended.
  enum class Opened { kOk, kNoWorkFolder, kCancelled, kRefused };
  // What a key on a sheet asks of the window.
  enum class KeyAction { kNone, kEditEmpty, kDone };
  // The largest question id a template may use.
  static constexpr int kMaxQuestionId = 9999;
  // Rows of a new question sheet, the header included.
  static constexpr int kQuestionRows = 256;

  // The grids are not owned and must outlive the editor. `files` and `host` may be null: the
  // platform's files, and no host (choosing anything is then cancelled).
  MirnTemplateSheet(CMSFlexGrid& goal, CMSFlexGrid& question, CMSFlexGrid& compact, MirnTemplateHostI* host,
                    MirnTemplateFiles* files = nullptr);

  // Takes the work folder (the DefaultMirnDir setting) and loads both files. An empty setting is
  // shown and gives kNoWorkFolder; a question template that cannot be read and whose retry
  // question is cancelled gives kCancelled; one with an id beyond kMaxQuestionId (or more rows
  // than the grid holds) is shown, naming the line, and gives kRefused. The files stay untouched.
  Opened Open(const std::string& work_folder_setting, const std::string& user_folder);

  // ---- Files -------------------------------------------------------------------------------
  // Loads the question sheet of `kind`, or of the file's kind when `kind` is -1 (then the file's
  // columns are mapped and its rows loaded). As Open.
  Opened LoadQuestionSheet(int kind);
  // Builds the goal sheet for `kind` and, with `load`, fills it from the goal template; cancelling
  // the retry question of an unreadable file leaves the sheet empty.
  void LoadGoalSheet(int kind, bool load);
  // The two files' texts as saving writes them; false, after the message naming the cell, for a
  // cell the wizard could not read back whole.
  bool BuildFiles(std::string& goal_text, std::string& question_text);
  // Save and close: copies the compact view back, checks the screen templates (a missing one is
  // warned of and its cell selected), writes both files. False, after its message, when nothing
  // or not all was saved; the sheets keep the edits.
  bool Save();
  // The import, export and new commands; false when they stopped (after a message where one is
  // due). A failed import or new leaves the work folder as it was.
  bool Import();
  bool Export();
  bool New();

  // ---- Sheets ------------------------------------------------------------------------------
  int kind() const { return kind_; }
  bool modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  const std::string& work_folder() const { return work_folder_; }
  // 0 goal sheet, 1 question sheet.
  int tab() const { return tab_; }
  void SelectTab(int tab);
  // The grid shown now: the compact view when it is on, else the tab's sheet.
  Sheet VisibleSheet() const;
  CMSFlexGrid& Grid(Sheet sheet);
  // The sheet's column of "画面" and "問題" (-1: none).
  int ScreenColumn(Sheet sheet) const;
  int QuestionColumn(Sheet sheet) const;

  // ---- Editing -----------------------------------------------------------------------------
  // Stores an edited text into the visible sheet's current cell; tabs, CR and LF are removed.
  void StoreEdit(const std::string& text);
  // Key down (Windows key code, shift state 1 shift, 2 ctrl, 4 alt) and key press on a sheet.
  KeyAction KeyDown(int code, int shift);
  // True when the character starts editing with it as the text.
  static bool CharStartsEditing(int character, bool ctrl);
  void ClearSelection();
  void Copy();
  void Cut();
  void Paste();
  // The context menu for a right click at (x, y) pixels in the visible sheet; the clicked cell
  // becomes current (unless it lies in the selection). Empty: no menu.
  std::vector<MirnMenuItem> ContextMenuAt(int x, int y);
  // Carries out a command of the menu built last.
  void RunMenuCommand(int command);
  // The answer group of a question-sheet header ("正答" or "応答カテゴリー" + n), "" for none.
  static std::string AnswerGroupOf(const std::string& header);
  // Adds the next answer column of the group whose first column is `column`; false after
  // "これ以上挿入できません。" when the group has all nine.
  bool InsertAnswerColumn(const std::string& group, int column);
  void CopyInsertRow();
  void DeleteRow();
  void ToggleCompact();
  void BuildCompact();
  void CopyCompactBack();
  // Picks a file for the cell (row, column) of the visible sheet and puts its name there.
  bool PickCellFile(bool screen, int row, int column);

  // The row labels of a goal sheet of `kind`, row 0 included.
  static std::vector<std::string> GoalLabels(int kind);
  // The question sheet's column names of `kind`, column 0 included.
  static std::vector<std::string> QuestionHeaders(int kind);

 private:
  void BuildQuestionSheet(int kind);
  void BuildGoalSheet(int kind);
  int ColumnOfHeader(const std::string& header) const;
  void InsertColumn(CMSFlexGrid& grid, int at, const std::string& header, int width);
  bool QuestionShownInCompact() const;
  CMSFlexGrid* RowSheet();
  bool Reload();
  // Copies the work folder's entries into a new temporary folder (`backed_up` false when there
  // were none); false when that failed.
  bool BackUpWorkFolder(std::string& backup, bool& backed_up);
  // Empties the work folder and puts the backup's entries back.
  void RestoreWorkFolder(const std::string& backup, bool backed_up);
  int Twips(int pixels, bool horizontal) const;
  bool AskRetry(const std::string& text, bool ok_cancel);
  std::string PathOf(const char* utf8_name) const;

  CMSFlexGrid& goal_;
  CMSFlexGrid& question_;
  CMSFlexGrid& compact_;
  MirnTemplateHostI* host_;
  MirnTemplateFiles own_files_;
  MirnTemplateFiles* files_;
  std::string work_folder_;  // without trailing separator
  std::string user_folder_;
  int dpi_x_ = 96;
  int dpi_y_ = 96;
  int kind_ = kInput;
  bool modified_ = false;
  int tab_ = 0;
  bool compact_shown_ = false;
  int screen_col_ = -1;
  int question_col_ = -1;
  int compact_screen_col_ = -1;
  int compact_question_col_ = -1;
  // The last context menu: its cell and, for a header, the group it inserts into.
  int menu_row_ = -1;
  int menu_col_ = -1;
  std::string menu_group_;
};

// The editor's window, which the GUI installs at start-up: runs the dialog modally over `owner`.
using MirnTemplateWindowFn = void (*)(platform::ui::OwnerWindow owner);
// Installs the window (null removes it) and returns the one before.
MirnTemplateWindowFn SetMirnTemplateWindow(MirnTemplateWindowFn window);
// Runs the installed window; false, showing nothing, while there is none.
bool RunMirnTemplateWindow(platform::ui::OwnerWindow owner);
