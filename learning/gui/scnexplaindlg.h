// The screen learning-control dialog "学習制御" of a screen without answer columns: the screen's
// name and curriculum content code, resume and attribute, the call for the teacher with the
// teacher's guidance memo, the forbidden and waiting times before the next screen, a free text,
// the page background and the background sound. It keeps copies of everything and writes no course
// file itself, except that "背景" stores the chosen background into the screen's page at once and
// "指導メモ" may create an empty memo. The rules it follows are in learning/scnexplain.h and
// learning/lecturecode.h.
#pragma once

#include <string>

#include <wx/dialog.h>

#include "learning/lecturecode.h"
#include "screen/scnpropdialogs.h"

class wxButton;
class wxWindow;

class DlgPropScnExplainWxC : public wxDialog {
 public:
  enum {
    ID_NAME = 1040,
    ID_PLACE = 1041,
    ID_ATTRIBUTE = 1042,
    ID_BLOCK_TIME = 1043,
    ID_WAIT_TIME = 1044,
    ID_FREE_TEXT = 1045,
    ID_GUIDELINE = 1516,
    ID_CODE = 1517,
    ID_BACKGROUND = 1518,
    ID_SOUND = 1519,
    ID_NO_RESUME = 1600,
    ID_CALL_TEACHER = 1601,
    ID_LOOP = 1603,
    ID_SAMPLE = 1811,
    ID_MEMO = 2049,
  };

  // Loaded from `data`; the screen's folder is found from its id in the current course.
  DlgPropScnExplainWxC(wxWindow* parent, const SCN_EXPLAIN_DATA& data);

  // The values after OK (the screen id stays as given).
  void GetData(SCN_EXPLAIN_DATA& data) const;
  const std::string& ScreenFolder() const { return folder_; }

 private:
  void OnOk();
  void OnGuideline();
  void OnCodeDisplay();
  void OnMemo();
  void OnBackground();
  void OnSound();
  void RefreshCode();
  void ApplySoundRule();
  void PaintSample();
  std::string NameText() const;

  SCN_EXPLAIN_DATA data_;
  DlgPropScnCommonC common_;
  std::string folder_;
  wxButton* code_button_ = nullptr;
};

// The dialog behind the screen-property editing's interface: built, run and read back per use.
class ScnExplainDialogC : public DlgPropScnExplainC {
 public:
  void SetData(const SCN_EXPLAIN_DATA& data) override { data_ = data; }
  int DoModal(platform::ui::OwnerWindow owner) override;
  void GetData(SCN_EXPLAIN_DATA& data) const override { data = data_; }

 private:
  SCN_EXPLAIN_DATA data_;
};
