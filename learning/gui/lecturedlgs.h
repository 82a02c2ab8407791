// The curriculum-code dialogs: the guideline selection "指導要領コード指定" (school type, subject,
// grade or field) with its school chooser "学校種選択", the contents dialog "ｺｰﾄﾞ設定" (three levels),
// the panel that shows a code with the names of its parts, the detail dialog "指導要領" around it
// and the selection sheet that lets the author pick one of several codes. The lists and the stops
// come from the window-free rules of learning/guideline.h; these windows show them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <wx/dialog.h>
#include <wx/panel.h>

#include "core/strutil.h"
#include "learning/guideline.h"
#include "learning/lecturecode.h"

class wxNotebook;

// Step A. Runs the guideline selection over `parent`: a school that is not in the guideline opens
// the school chooser first. True after "次へ" with the choice; false on cancel and after a stop.
bool RunGuidelineDialog(wxWindow* parent, std::string& country, std::string& school, int& subject, int& grade);
// The school chooser; true after "選択" with a school.
bool RunSchoolChooser(wxWindow* parent, std::string& school);
// Step B; true after OK with the three contents.
bool RunContentDialog(wxWindow* parent, const std::string& country, const std::string& school, int subject,
                      int grade, int& content1, int& content2, int& content3);

class DlgLectureOrgC : public wxDialog {
 public:
  enum { ID_SCHOOL_BUTTON = 1094, ID_HEADING = 2123, ID_SUBJECTS = 1091, ID_FIELDS = 1092, ID_COUNTRIES = 1093 };
  // `rules` is opened already and outlives the dialog.
  DlgLectureOrgC(wxWindow* parent, LectureOrgRulesC& rules);

 private:
  void ShowSchool();
  void OnSubject();
  void OnField();
  void OnSchoolButton();
  LectureOrgRulesC& rules_;
};

class DlgLectureSlctSchoolC : public wxDialog {
 public:
  enum { ID_LIST = 1090 };
  DlgLectureSlctSchoolC(wxWindow* parent, const LectureSchoolRulesC& rules);
  const std::string& GetSchool() const { return school_; }

 private:
  const LectureSchoolRulesC& rules_;
  std::string school_;
};

class DlgLectureCodeC : public wxDialog {
 public:
  enum { ID_LEVEL1 = 1095, ID_LEVEL2 = 1096, ID_LEVEL3 = 1097 };
  // `rules` is opened already and outlives the dialog.
  DlgLectureCodeC(wxWindow* parent, LectureContentRulesC& rules);

 private:
  void ShowLevels();
  LectureContentRulesC& rules_;
};

// The panel that shows a code: the code, the school, subject, field and contents names and the
// school's enforcement year.
class DlgLectureInfoC : public wxPanel {
 public:
  enum {
    ID_CODE = 1880,
    ID_SCHOOL_LABEL = 1881,
    ID_SCHOOL = 1882,
    ID_SUBJECT_LABEL = 1883,
    ID_SUBJECT = 1884,
    ID_FIELD_LABEL = 1885,
    ID_FIELD = 1886,
    ID_CONTENT1 = 1887,
    ID_CONTENT2 = 1888,
    ID_CONTENT3 = 1889,
    ID_YEAR = 1890,
  };
  explicit DlgLectureInfoC(wxWindow* parent);
  void SetCode(const std::string& code) { common_.SetCode(code); }
  const std::string& GetCode() const { return common_.GetCode(); }
  void ShowCode();
  // Lets the author choose another code; true when one was chosen (and is shown).
  bool EditCode();

 private:
  void SetItemText(int id, const std::string& text);
  void PaintLines();
  DlgPropScnCommonC common_;
};

// "指導要領": a code with its names; "削除" empties it, "変更" chooses another, "確認" closes.
class DlgLectureDetailC : public wxDialog {
 public:
  enum { ID_DELETE = 1511, ID_CHANGE = 1512 };
  DlgLectureDetailC(wxWindow* parent, const std::string& code);
  std::string GetCode() const { return panel_->GetCode(); }
  DlgLectureInfoC* Panel() const { return panel_; }

 private:
  DlgLectureInfoC* panel_ = nullptr;
};

// One code per tab "1", "2", ...; mode 0 chooses one ("登録"), mode 1 only shows them ("確認").
class DlgLectureSelectSheetC : public wxDialog {
 public:
  DlgLectureSelectSheetC(const std::string& caption, wxWindow* parent, int mode, const std::string& current,
                         const StringList& codes);
  // The code of the tab that was shown when "登録" was pressed.
  void GetData(std::string& code) const { code = chosen_; }
  wxNotebook* Notebook() const { return notebook_; }

 private:
  wxNotebook* notebook_ = nullptr;
  std::vector<DlgLectureInfoC*> panels_;
  std::string chosen_;
};

// The wx dialogs of a choice of code (installed by the program's learning dialogs).
class WxLectureDialogsC : public LectureDialogsI {
 public:
  bool ChooseGuideline(platform::ui::OwnerWindow parent, std::string& country, std::string& school, int& subject,
                       int& grade) override;
  bool ChooseContents(platform::ui::OwnerWindow parent, const std::string& country, const std::string& school,
                      int subject, int grade, int& content1, int& content2, int& content3) override;
  bool PickCode(platform::ui::OwnerWindow parent, const std::string& caption, const std::string& current,
                const StringList& codes, std::string& chosen) override;
  bool ShowCodeDetail(platform::ui::OwnerWindow parent, std::string& code) override;
};
