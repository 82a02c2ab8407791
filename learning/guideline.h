// The curriculum guideline as the code dialogs present it: the countries, schools and subjects of
// the index "Guidance.xml", the fields and three levels of contents of a subject file, the names
// of a code's parts and the texts built from them. The window-free rules of the guideline
// selection, the school chooser and the contents dialog sit here too: each loads its lists, tells
// its window what to show and decides when the dialog ends as cancelled. The stops that end a
// dialog are shown through ShowMessage (core/message.h); tests record them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "platform/ui/message_ui.h"

class MLManagerC;
struct TAG_NODE;

// One row of a list of the dialogs: the element's id, the text shown and the element.
struct LECTURE_ENTRY {
  std::string id;
  std::string text;
  TAG_NODE* node = nullptr;
};
using LectureEntries = std::vector<LECTURE_ENTRY>;

// The names of the parts of a code.
struct LECTURE_NAMES {
  std::string school;
  std::string subject;
  std::string field;
  std::string content1;
  std::string content2;
  std::string content3;
  std::string enforcement;  // the school's enforcement text
};

class GuidelineCatalogC {
 public:
  explicit GuidelineCatalogC(AppEnvManC& env) : env_(env) {}

  // The shared index document (AppEnvManC::LoadGuidance); null when it cannot be loaded.
  MLManagerC* Index();
  // The countries that have a name.
  void Countries(LectureEntries& list);
  // The schools of a country element of the index that have a name.
  void Schools(TAG_NODE* country, LectureEntries& list);
  // The subjects of a school element of the index that have a name and a numeric id.
  void Subjects(TAG_NODE* school, LectureEntries& list);
  // The school chooser's rows: the schools of country "jp" with a non-empty name, shown as the
  // name followed by "　(" enforcement ")" when the enforcement text is not empty.
  void SchoolChoices(LectureEntries& list);
  // The "subject" element of the subject file loaded into `document`; null when missing.
  TAG_NODE* FindSubject(MLManagerC& document, const std::string& country, const std::string& school, int subject);
  // Its "field" whose id reads as `grade`; null when missing.
  TAG_NODE* FindField(MLManagerC& document, const std::string& country, const std::string& school, int subject,
                      int grade);
  // The fields of a subject element that have a name and a numeric id.
  static void Fields(const MLManagerC& document, TAG_NODE* subject, LectureEntries& list);
  // The children `tag` ("detail", "detail2", "detail3") of `parent`: id and the text of the first
  // "contents" child; children without a numeric id or with an empty text are passed over.
  static void Contents(const MLManagerC& document, TAG_NODE* parent, const char* tag, LectureEntries& list);
  // The names of a valid code's parts and its school's enforcement text; false (names empty) for
  // an invalid code.
  bool CodeNames(const std::string& code, LECTURE_NAMES& names);
  // The school's enforcement text in the index; "" when missing.
  std::string SchoolEnforcement(const std::string& school);

 private:
  AppEnvManC& env_;
};

// The school's name, "(", its enforcement text and "施行)": the heading of the guideline selection.
std::string SchoolHeading(const std::string& name, const std::string& enforcement);
// A content text as a tooltip: the text itself when it is longer than 96 bytes, else "".
std::string ContentTooltip(const std::string& text);

// The guideline selection (step A) without its window: school, subject and field.
class LectureOrgRulesC {
 public:
  enum OpenResult { kShown, kChooseSchool, kStopped };
  explicit LectureOrgRulesC(AppEnvManC& env);
  ~LectureOrgRulesC();

  void SetData(const std::string& country, const std::string& school, int subject, int grade);
  void GetData(std::string& country, std::string& school, int& subject, int& grade) const;

  // Loads the countries and the schools of the country. kShown: the school is shown and its
  // subjects listed; kChooseSchool: the current school is not in the guideline, the school chooser
  // follows (then ChooseSchool); kStopped: a message was shown and the dialog ends as cancelled.
  OpenResult Open(platform::ui::OwnerWindow owner);
  // The school chooser's answer: the school, no subject and field; false when the dialog ends as
  // cancelled (the school is not in the guideline, or its subjects stop it).
  bool ChooseSchool(const std::string& school, platform::ui::OwnerWindow owner);
  // A subject chosen in the list: its fields are listed, the grade is 0. False when the dialog
  // ends as cancelled.
  bool SelectSubject(int index, platform::ui::OwnerWindow owner);
  // A field chosen in the list.
  void SelectField(int index);

  const std::string& Caption() const { return caption_; }
  const std::string& Heading() const { return heading_; }
  const LectureEntries& CountryList() const { return countries_; }
  const LectureEntries& SubjectList() const { return subjects_; }
  const LectureEntries& FieldList() const { return fields_; }
  // Whether "次へ" may be pressed: a field was chosen.
  bool CanFinish() const { return finish_; }

 private:
  bool ShowSchool(const LECTURE_ENTRY& school, platform::ui::OwnerWindow owner);

  GuidelineCatalogC catalog_;
  std::unique_ptr<MLManagerC> subject_file_;
  std::string country_ = "jp";
  std::string school_ = "0";
  int subject_ = 1;
  int grade_ = 1;
  LectureEntries countries_, schools_, subjects_, fields_;
  std::string school_name_, subject_name_;
  std::string caption_, heading_;
  bool finish_ = false;
};

// The school chooser without its window.
class LectureSchoolRulesC {
 public:
  explicit LectureSchoolRulesC(AppEnvManC& env) : catalog_(env) {}
  // Loads the rows; the selected row is the last whose id is `school` (-1 when none). False when
  // there is none: the message was shown and the dialog ends as cancelled.
  bool Open(const std::string& school, platform::ui::OwnerWindow owner);
  const LectureEntries& Rows() const { return rows_; }
  int Selected() const { return selected_; }

 private:
  GuidelineCatalogC catalog_;
  LectureEntries rows_;
  int selected_ = -1;
};

// The contents dialog (step B) without its window: three levels, each list filled from the
// selection above it.
class LectureContentRulesC {
 public:
  explicit LectureContentRulesC(AppEnvManC& env);
  ~LectureContentRulesC();

  void SetData(const std::string& country, const std::string& school, int subject, int grade, int content1,
               int content2, int content3);
  void GetData(int& content1, int& content2, int& content3) const;

  // Loads the levels for the values given; a field without contents shows
  // "MID_Scn_ToComMan_notExistDetail1" and the dialog stays open.
  void Open(platform::ui::OwnerWindow owner);
  // A row chosen at `level` (0, 1, 2): the levels below are emptied and the next one loaded.
  void Select(int level, int index);

  const LectureEntries& Level(int level) const { return levels_[level]; }
  int Selected(int level) const { return selected_[level]; }
  bool Enabled(int level) const { return enabled_[level]; }
  const std::string& Tooltip(int level) const { return tooltips_[level]; }

 private:
  void Load(int level, TAG_NODE* parent);

  GuidelineCatalogC catalog_;
  std::unique_ptr<MLManagerC> document_;
  std::string country_ = "jp";
  std::string school_;
  int subject_ = 1;
  int grade_ = 1;
  int contents_[3] = {0, 0, 0};
  LectureEntries levels_[3];
  int selected_[3] = {-1, -1, -1};
  bool enabled_[3] = {true, true, true};
  std::string tooltips_[3];
};
