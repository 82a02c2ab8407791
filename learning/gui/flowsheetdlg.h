// The goals and response categories sheet "目標・応答ｶﾃｺﾞﾘｰ・指導要領", which the course information
// sheet opens from its goals button: four pages of 16-row grids (the goals, whose type, level and
// action come from the goal database "GoalDB.dat" of the program folder; the response categories;
// the learners' goals and the learners' categories) and the choice of the course's curriculum
// guideline. The pages only show their grids and hand the texts to the rules in learning/goaldb.h
// and learning/flowsheet.h. The sheet itself writes only the guideline choice (course.cap [COMMON]
// GUIDANCE and the settings' [SYSTEM] GuidancePath); the lists go back to the caller.
#pragma once

#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "core/controls/spsheet.h"
#include "course/course_info.h"
#include "flowfile/goalinfo.h"
#include "learning/flowsheet.h"
#include "learning/goaldb.h"

class SpSheetWindow;
class wxBoxSizer;
class wxButton;
class wxChoice;
class wxNotebook;

// One page of the sheet: a grid of 16 rows (row numbers in column 0) and the row buttons.
class FlowSheetPageC : public wxPanel, protected SpSheetOwnerI {
 public:
  enum { ID_COPY_ROW = 1503, ID_DELETE_ROW = 1504, ID_INSERT_ROW = 1505, ID_COPY_FROM = 1506 };

  SpSheetWindow* Grid() const { return grid_; }
  // Column 1 of `row` once a pending edit is committed; false outside the rows.
  bool RowText(int row, std::string& text);
  // The texts after the row number, row by row, a pending edit committed first.
  SheetRows ReadRows();

 protected:
  // `text_columns` columns follow the row number.
  FlowSheetPageC(wxWindow* parent, int grid_id, int text_columns);

  // Defines the grid and fills its 16 rows; the row buttons show only when editable.
  void Fill(bool read_only, const SheetRows& rows, const std::vector<unsigned>& widths, int row_height);
  void WriteRows(const SheetRows& rows);
  void Renumber();
  // A row operation on the row of the first selected cell (nothing when none is selected).
  void RunRowOperation(int (*operation)(SheetRows&, int, std::vector<unsigned>*, bool*));
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;

  virtual std::vector<unsigned>* PositionMap() { return nullptr; }
  virtual bool* StructureFlag() { return nullptr; }

  SpSheetWindow* grid_ = nullptr;
  wxBoxSizer* buttons_ = nullptr;
  int text_columns_;
  bool read_only_ = false;
};

// The goal page "目標": content, type, level and action, the last three chosen from the database.
class DlgPropFlowGoalPageC : public FlowSheetPageC {
 public:
  enum { ID_GRID = 1703 };

  // Reads "GoalDB.dat" of the program folder, or of the user's overlay of it (a missing one offers
  // nothing).
  explicit DlgPropFlowGoalPageC(wxWindow* parent);
  // Keeps the content column's width in the settings ([State] GoalContentColumnWidth).
  ~DlgPropFlowGoalPageC() override;

  void SetData(bool read_only, const GoalList& goals, const std::vector<unsigned>& map);
  void GetData(GoalList& goals, std::vector<unsigned>& map) const;
  // Takes the grid into the list: 16 goals with their codes.
  void ApplyEdits();
  GoalDatabaseC& Database() { return database_; }

 private:
  int OnSpSheetNotify(CtrlSpSheetC& grid, SPSHEET_NOTIFY& notify) override;
  std::vector<unsigned>* PositionMap() override { return &map_; }
  GoalRowCells ReadRow(int row) const;
  void WriteRow(int row, const GoalRowCells& cells);

  GoalDatabaseC database_;
  GoalList goals_;
  std::vector<unsigned> map_;
  bool defined_ = false;
};

// The category page "応答ｶﾃｺﾞﾘｰ"; its map counts from 0 and its structure flag only rises.
class DlgPropFlowCatePageC : public FlowSheetPageC {
 public:
  enum { ID_GRID = 1704 };

  explicit DlgPropFlowCatePageC(wxWindow* parent) : FlowSheetPageC(parent, ID_GRID, 1) {}
  void SetData(bool read_only, const StringList& categories, const std::vector<unsigned>& map);
  void GetData(StringList& categories, std::vector<unsigned>& map) const;
  void ApplyEdits();
  bool StructureChanged() const { return structure_changed_; }

 private:
  std::vector<unsigned>* PositionMap() override { return &map_; }
  bool* StructureFlag() override { return &structure_changed_; }

  StringList categories_;
  std::vector<unsigned> map_;
  bool structure_changed_ = false;
};

class DlgPropFlowSheetC;

// The learner pages "学習者目標" (mode 1) and "学習者応答ｶﾃｺﾞﾘｰ" (mode 0), with "目標から複写" or
// "応答ｶﾃｺﾞﾘｰから複写", which copies the text of the same row of the goal or category page.
class DlgPropFlowLearnerPageC : public FlowSheetPageC {
 public:
  enum { ID_GRID = 1705 };

  DlgPropFlowLearnerPageC(wxWindow* parent, DlgPropFlowSheetC* sheet, int mode);
  void SetData(bool read_only, const StringList& texts);
  const StringList& GetData() const { return texts_; }
  // Takes the grid into the list, single-byte commas made "、".
  void ApplyEdits();

 private:
  void OnCopyFromSheet();

  DlgPropFlowSheetC* sheet_;
  int mode_;
  wxButton* copy_from_ = nullptr;
  StringList texts_;
};

class DlgPropFlowSheetC : public wxDialog {
 public:
  enum { ID_SHOW_CODES = 1701, ID_TABS = 1702, ID_GUIDELINES = 2121 };
  // The smallest size the author can give the sheet.
  static constexpr int kMinWidth = 480;
  static constexpr int kMinHeight = 320;

  explicit DlgPropFlowSheetC(wxWindow* parent);

  // The values to edit (copied); the maps are the goal map (from 1) and the category map (from 0).
  // Call once before ShowModal.
  void SetData(bool read_only, const std::string& course_title, const std::string& caption_suffix,
               const GoalList& goals, const StringList& categories, const StringList& codes_in_use,
               const std::vector<unsigned>& goal_map, const std::vector<unsigned>& category_map,
               const StringList& learner_goals, const StringList& learner_categories);
  // What OK collected: 16 entries in each list.
  void GetData(GoalList& goals, StringList& categories, std::vector<unsigned>& goal_map,
               std::vector<unsigned>& category_map, StringList& learner_goals, StringList& learner_categories) const;

  // Column 1 of `row` of the goal page (`goal_page`) or of the category page.
  bool PageRowText(bool goal_page, int row, std::string& text);

  wxNotebook* Tabs() const { return tabs_; }
  DlgPropFlowGoalPageC* GoalPage() const { return goal_page_; }
  DlgPropFlowCatePageC* CategoryPage() const { return category_page_; }
  DlgPropFlowLearnerPageC* LearnerPage(int mode) const { return mode == 1 ? learner_goals_ : learner_categories_; }

 private:
  void FillGuidelineList();
  void OnShowCodes();
  void OnOk();

  bool read_only_ = false;
  std::string course_title_;
  StringList codes_;
  GUIDELINE_CHOICES guidelines_;
  wxNotebook* tabs_ = nullptr;
  wxChoice* guideline_list_ = nullptr;
  wxButton* show_codes_ = nullptr;
  DlgPropFlowGoalPageC* goal_page_ = nullptr;
  DlgPropFlowCatePageC* category_page_ = nullptr;
  DlgPropFlowLearnerPageC* learner_goals_ = nullptr;
  DlgPropFlowLearnerPageC* learner_categories_ = nullptr;
};

// The course information sheet's goals button runs this sheet over its data; the category map it
// keeps counts from 1 like the goal map.
class FlowSheetDesignDialogsC : public CourseInfoDesignDialogsI {
 public:
  bool RunFlowSheet(FLOW_SHEET_DATA& data) override;
};

// Installs the sheet into the course information sheet (SetCourseInfoDesignDialogs) once; Remove
// takes it out again unless someone else's dialogs were installed meanwhile.
void InstallFlowSheetDialogs();
void RemoveFlowSheetDialogs();
