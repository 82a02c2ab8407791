// The course information sheet: the basic page ("基本") with the course header, template, record
// menu choice and summary, and one detail page per curriculum code used in the course. The rules
// live in course/course_info.h (CourseInfoPageC); these windows show them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "course/course_info.h"
#include "course/new_course.h"

class wxComboBox;
class wxFont;
class wxMenu;
class wxTextCtrl;
class wxNotebook;

// Makes the curriculum information panel of a detail page for `code` as a child of `page`; the
// learning-design editors install it. Without one the detail pages stay empty.
using LectureInfoPanelFactory = std::function<wxWindow*(wxWindow* page, const std::string& code)>;
void SetLectureInfoPanelFactory(LectureInfoPanelFactory factory);
bool HasLectureInfoPanelFactory();

class DlgCourseInfoBasicC : public wxPanel {
 public:
  enum {
    ID_COURSE = 1806,
    ID_TIME = 1800,
    ID_EDITION = 1801,
    ID_GOALS = 1516,
    ID_SIZE_LABEL = 1920,
    ID_SIZE = 1905,
    ID_ORGANISATION = 1908,
    ID_ORGANISATION_ID = 1909,
    ID_AUTHOR = 1907,
    ID_CREATED = 1921,
    ID_RENEWED = 1922,
    ID_TEMPLATE = 2055,
    ID_VIEW_GROUP = 2100,
    ID_VIEW_FIRST = 2036,  // 2036, 2037, 2038
    ID_SUMMARY = 1906,
    // The summary's context menu.
    ID_SUMMARY_CUT = wxID_CUT,
    ID_SUMMARY_COPY = wxID_COPY,
    ID_SUMMARY_PASTE = wxID_PASTE,
    ID_SUMMARY_CLEAR = wxID_CLEAR,
    ID_SUMMARY_SELECT_ALL = wxID_SELECTALL,
  };
  explicit DlgCourseInfoBasicC(wxWindow* parent);
  ~DlgCourseInfoBasicC() override;

  // Reads the course and shows it.
  void SetData(bool read_only, const std::string& cap);
  // A choice in the size list.
  void OnSizeChosen(int index);
  // The sheet's OK: false keeps the sheet open.
  bool Save();
  CourseInfoPageC& page() { return page_; }
  void SetOtherSizeAsker(AskBaseScreenSizeFn ask) { ask_other_ = std::move(ask); }
  // The summary's context menu ("教材基本情報-概要"), its items enabled for the summary's present
  // selection and the clipboard; and what a chosen item does to the summary.
  std::unique_ptr<wxMenu> MakeSummaryMenu() const;
  void RunSummaryCommand(int id);

 private:
  CourseInfoPageC page_;
  std::unique_ptr<wxFont> summary_font_;
  wxComboBox* size_ = nullptr;
  wxTextCtrl* summary_ = nullptr;
  AskBaseScreenSizeFn ask_other_;
};

class DlgCourseInfoDetailC : public wxPanel {
 public:
  enum { ID_FRAME = 1890 };
  DlgCourseInfoDetailC(wxWindow* parent, const std::string& code);
  const std::string& code() const { return code_; }

 private:
  std::string code_;
};

class DlgCourseInfoC : public wxDialog {
 public:
  // `read_only` 1 shows a course without saving anything (OK hidden, Cancel reads "戻る"); `cap` is
  // the course's course.cap; `title` the window title.
  DlgCourseInfoC(bool read_only, const std::string& cap, const std::string& title, wxWindow* parent);

  DlgCourseInfoBasicC* basic() const { return basic_; }
  const std::vector<DlgCourseInfoDetailC*>& details() const { return details_; }
  wxNotebook* notebook() const { return notebook_; }
  // The OK ("登録"): the basic page writes; the sheet stays open when it could not.
  void OnOK();

 private:
  wxNotebook* notebook_ = nullptr;
  DlgCourseInfoBasicC* basic_ = nullptr;
  std::vector<DlgCourseInfoDetailC*> details_;
};

// The title of the sheet for a course: "教材基本情報 [" + course folder + "]".
std::string CourseInfoTitle(const std::string& cap);

// Runs the sheet over `parent` for the course of `cap`; true after OK (editable mode only).
bool RunCourseInfoSheet(wxWindow* parent, bool read_only, const std::string& cap);
