// The new course dialog ("教材の新規作成") and the base screen size dialog ("基本画面ｻｲｽﾞの設定")
// that its size list opens for "その他". The checks live in course/new_course.h; these windows
// show the values and read them back.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <wx/dialog.h>

#include "course/new_course.h"

class wxComboBox;
class wxFont;

class DlgBaseScnSizeC : public wxDialog {
 public:
  enum { ID_WIDTH = 1910, ID_HEIGHT = 1911 };
  explicit DlgBaseScnSizeC(wxWindow* parent);
  // After OK: both between 1 and 9999.
  int width() const { return width_; }
  int height() const { return height_; }
  // The OK button: keeps the dialog open with the size message while a number is out of range.
  void OnOK();

 private:
  int width_ = 0;
  int height_ = 0;
};

class DlgCreateCourseC : public wxDialog {
 public:
  enum {
    ID_NAME = 1900,
    ID_DIRECTORY = 1901,
    ID_FOLDER = 1902,
    ID_TIME = 1903,
    ID_EDITION = 1904,
    ID_SIZE = 1905,
    ID_SUMMARY = 1906,
    ID_AUTHOR = 1907,
    ID_ORGANISATION = 1908,
    ID_ORGANISATION_ID = 1909,
    ID_BROWSE = 1521,
  };
  explicit DlgCreateCourseC(wxWindow* parent);
  ~DlgCreateCourseC() override;

  // Before the dialog runs; every value is copied.
  void SetData(const NEW_COURSE_INFO& info) { info_ = info; }
  // After OK; the directory without a trailing separator.
  const NEW_COURSE_INFO& GetData() const { return info_; }

  // Shows the values in the controls (also run when the dialog starts).
  void OnInitDialog();
  // A choice in the size list.
  void OnSizeChosen(int index);
  // The create button.
  void OnOK();
  // How "その他" asks for a size; unset runs DlgBaseScnSizeC (tests answer for it).
  void SetOtherSizeAsker(AskBaseScreenSizeFn ask) { ask_other_ = std::move(ask); }

 private:
  NEW_COURSE_INFO info_;
  std::unique_ptr<wxFont> summary_font_;
  wxComboBox* size_ = nullptr;
  AskBaseScreenSizeFn ask_other_;
};

// Runs the base screen size dialog over `parent`: true with its size after OK.
bool AskBaseScreenSize(wxWindow* parent, int& width, int& height);

// Runs the new course dialog over `parent` with `info` as its starting values; true after OK, with
// `info` then holding what the author entered.
bool RunNewCourseDialog(wxWindow* parent, NEW_COURSE_INFO& info);
