/*
 * Reads the curriculum guideline out of XML documents and keeps the state of three selection
 * dialogs without their windows. The catalogue turns child elements into rows of id, text and
 * element pointer; the rules classes hold these rows and pass a chosen row's element back in to
 * fill the next list. Those pointers lead into the index or a subject document, so a list is
 * usable only while its document is loaded. Each rules class expects its Open to run before a
 * choice is made. Most failures give an empty list, and a result that ends the dialog comes with a
 * message where a list turned out empty.
 */
#include "learning/guideline.h"

#include "core/message.h"
#include "core/strutil.h"
#include "course/courselists.h"
#include "markup/mlmanager.h"
#include "platform/text/cp932.h"

namespace {

using NodeList = MLManagerC::NodeList;

// Takes the first such child; a missing child and an empty one both give "".
std::string ChildText(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  return list.empty() ? "" : doc.GetInnerText(list.front());
}

// Unlike ChildText, this tells a missing child from one that is present but empty.
bool HasChild(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  return !list.empty();
}

// Reads the id with no decimal places; the return value says whether it is a number, so callers
// test it before using `number`.
bool NumericId(const std::string& id, int& number) {
  number = 0;
  return ParseFixedPoint(id, number, 0);
}

// The children `tag` of `parent` that have a "name" child: {id, name}; with `numeric` only those
// whose id reads as a number.
void NamedChildren(const MLManagerC& doc, TAG_NODE* parent, const char* tag, bool numeric, LectureEntries& list) {
  // Cleared before the null test, so a null parent yields an empty list and not the rows of an
  // earlier call.
  list.clear();
  if (parent == nullptr) return;
  NodeList children;
  doc.GetChildTags(parent, tag, children);
  for (TAG_NODE* child : children) {
    // Only the presence of "name" counts here: a child with an empty name still becomes a row with
    // empty text.
    if (!HasChild(doc, child, "name")) continue;
    LECTURE_ENTRY entry{doc.GetAttribute(child, "id"), ChildText(doc, child, "name"), child};
    int number = 0;
    if (numeric && !NumericId(entry.id, number)) continue;
    list.push_back(std::move(entry));
  }
}

TAG_NODE* JapanOf(const MLManagerC& doc) {
  NodeList countries;
  doc.GetChildTags(doc.GetRoot(), "country", countries);
  for (TAG_NODE* country : countries)
    if (EqualsNoCaseMb(doc.GetAttribute(country, "id"), "jp")) return country;
  return nullptr;
}

// Replaces the first "%s" by plain text substitution, so a percent sign inside `a` has no effect.
// The search runs on CP932 bytes, where "%" cannot be the second byte of a character. "目標選択(%s)"
// with "A/B" gives "目標選択(A/B)".
std::string Format(const char* utf8, const std::string& a) {
  std::string text = platform::text::Sjis(utf8);
  const std::size_t at = text.find("%s");
  return at == std::string::npos ? text : text.replace(at, 2, a);
}

}  // namespace

// ---- The catalogue ------------------------------------------------------------------------------

MLManagerC* GuidelineCatalogC::Index() { return env_.LoadGuidance(""); }

void GuidelineCatalogC::Countries(LectureEntries& list) {
  list.clear();
  if (MLManagerC* index = Index()) NamedChildren(*index, index->GetRoot(), "country", false, list);
}

void GuidelineCatalogC::Schools(TAG_NODE* country, LectureEntries& list) {
  list.clear();
  if (MLManagerC* index = Index()) NamedChildren(*index, country, "school", false, list);
}

// Numeric ids are required because LectureOrgRulesC keeps the subject as an int; school ids stay
// text and are not filtered this way.
void GuidelineCatalogC::Subjects(TAG_NODE* school, LectureEntries& list) {
  list.clear();
  if (MLManagerC* index = Index()) NamedChildren(*index, school, "subject", true, list);
}

void GuidelineCatalogC::SchoolChoices(LectureEntries& list) {
  list.clear();
  MLManagerC* index = Index();
  if (index == nullptr) return;
  NodeList schools;
  index->GetChildTags(JapanOf(*index), "school", schools);
  for (TAG_NODE* school : schools) {
    const std::string name = ChildText(*index, school, "name");
    // Stricter than Schools: an empty name is dropped here as well as a missing one.
    if (name.empty()) continue;
    const std::string enforcement = ChildText(*index, school, "enforcement");
    std::string text = name;
    if (!enforcement.empty()) text += platform::text::Sjis("　(") + enforcement + ")";
    list.push_back({index->GetAttribute(school, "id"), text, school});
  }
}

TAG_NODE* GuidelineCatalogC::FindSubject(MLManagerC& document, const std::string& country, const std::string& school,
                                         int subject) {
  return env_.FindGuidanceNode(&document, country, school, subject);
}

// Loads the subject first, then compares ids as numbers; a field whose id is not numeric is passed
// over, and the first match wins.
TAG_NODE* GuidelineCatalogC::FindField(MLManagerC& document, const std::string& country, const std::string& school,
                                       int subject, int grade) {
  TAG_NODE* subject_node = FindSubject(document, country, school, subject);
  if (subject_node == nullptr) return nullptr;
  NodeList fields;
  document.GetChildTags(subject_node, "field", fields);
  for (TAG_NODE* field : fields) {
    int id = 0;
    if (NumericId(document.GetAttribute(field, "id"), id) && id == grade) return field;
  }
  return nullptr;
}

void GuidelineCatalogC::Fields(const MLManagerC& document, TAG_NODE* subject, LectureEntries& list) {
  NamedChildren(document, subject, "field", true, list);
}

// Works like NamedChildren, but takes the text from "contents" and drops a row whose text is
// empty. The id is tested as a number because LectureContentRulesC stores the choice as an int.
void GuidelineCatalogC::Contents(const MLManagerC& document, TAG_NODE* parent, const char* tag,
                                 LectureEntries& list) {
  list.clear();
  if (parent == nullptr) return;
  NodeList children;
  document.GetChildTags(parent, tag, children);
  for (TAG_NODE* child : children) {
    const std::string id = document.GetAttribute(child, "id");
    int number = 0;
    if (!NumericId(id, number)) continue;
    const std::string text = ChildText(document, child, "contents");
    if (text.empty()) continue;
    list.push_back({id, text, child});
  }
}

bool GuidelineCatalogC::CodeNames(const std::string& code, LECTURE_NAMES& names) {
  // Reset before the code is split, so an invalid code cannot leave names from an earlier call.
  names = LECTURE_NAMES{};
  std::string country, school;
  int subject = 0, grade = 0, content1 = 0, content2 = 0, content3 = 0;
  if (!SplitCode(code, country, school, subject, grade, content1, content2, content3)) return false;
  env_.GetGuidanceDetails(country, school, subject, grade, content1, content2, content3, names.school, names.subject,
                          names.field, names.content1, names.content2, names.content3);
  names.enforcement = SchoolEnforcement(school);
  return true;
}

std::string GuidelineCatalogC::SchoolEnforcement(const std::string& school) {
  return env_.GetSchoolEnforcement("", school);
}

// The brackets are added even without an enforcement text: "A" and "B" give "A(B施行)", while "A"
// and "" give "A(施行)".
std::string SchoolHeading(const std::string& name, const std::string& enforcement) {
  return name + "(" + enforcement + platform::text::Sjis("施行)");
}

// The length is in bytes, so 96 bytes are 48 double-byte characters; a text of exactly 96 bytes
// gives "", one of 97 is returned whole.
std::string ContentTooltip(const std::string& text) { return text.size() > 96 ? text : std::string(); }

// ---- The guideline selection -----------------------------------------------------------------------

LectureOrgRulesC::LectureOrgRulesC(AppEnvManC& env) : catalog_(env) {}

LectureOrgRulesC::~LectureOrgRulesC() = default;

void LectureOrgRulesC::SetData(const std::string& country, const std::string& school, int subject, int grade) {
  country_ = country;
  school_ = school;
  subject_ = subject;
  grade_ = grade;
}

void LectureOrgRulesC::GetData(std::string& country, std::string& school, int& subject, int& grade) const {
  country = country_;
  school = school_;
  subject = subject_;
  grade = grade_;
}

// Works down from index to country to school. The subject and grade from SetData are left as they
// are, but finish_ is false until a field is selected again.
LectureOrgRulesC::OpenResult LectureOrgRulesC::Open(platform::ui::OwnerWindow owner) {
  subjects_.clear();
  fields_.clear();
  finish_ = false;
  MLManagerC* index = catalog_.Index();
  if (index == nullptr) return kShown;  // nothing to show: the lists stay empty
  catalog_.Countries(countries_);
  if (countries_.empty()) {
    ShowMessage("MID_Scn_Stop_notExistCountry", nullptr, owner);
    return kStopped;
  }
  // Points into countries_, so that list must not change while `country` is in use. The first "jp"
  // entry wins, whatever its case.
  const LECTURE_ENTRY* country = nullptr;
  for (const LECTURE_ENTRY& entry : countries_)
    if (country == nullptr && EqualsNoCaseMb(entry.id, "jp")) country = &entry;
  // Replaces the country given to SetData with the id as the index spells it.
  country_ = country != nullptr ? country->id : std::string("jp");
  // Without a "jp" entry the null element leaves schools_ empty, so no school matches and the
  // result is kChooseSchool.
  catalog_.Schools(country != nullptr ? country->node : nullptr, schools_);
  for (const LECTURE_ENTRY& school : schools_)
    if (school.id == school_) return ShowSchool(school, owner) ? kShown : kStopped;
  return kChooseSchool;
}

// Searches the schools_ that Open loaded, so Open must come first. The school is stored and the
// subject and grade are zeroed even when the id is then not found.
bool LectureOrgRulesC::ChooseSchool(const std::string& school, platform::ui::OwnerWindow owner) {
  school_ = school;
  subject_ = 0;
  grade_ = 0;
  subjects_.clear();
  fields_.clear();
  for (const LECTURE_ENTRY& entry : schools_)
    if (entry.id == school_) return ShowSchool(entry, owner);
  return false;
}

// Shared by Open and ChooseSchool: sets caption and heading, then lists the subjects. False means
// the school has no usable subject and the message was already shown.
bool LectureOrgRulesC::ShowSchool(const LECTURE_ENTRY& school, platform::ui::OwnerWindow owner) {
  school_name_ = school.text;
  caption_ = Format("目標選択(%s)", school_name_);
  heading_ = SchoolHeading(school_name_, catalog_.SchoolEnforcement(school.id));
  subjects_.clear();
  fields_.clear();
  finish_ = false;
  catalog_.Subjects(school.node, subjects_);
  if (subjects_.empty()) {
    ShowMessage("MID_Scn_Stop_notExistSubject", nullptr, owner);
    return false;
  }
  return true;
}

bool LectureOrgRulesC::SelectSubject(int index, platform::ui::OwnerWindow owner) {
  // An index outside the list changes nothing and returns true, because false would end the
  // dialog.
  if (index < 0 || index >= static_cast<int>(subjects_.size())) return true;
  int id = 0;
  if (NumericId(subjects_[index].id, id)) subject_ = id;
  subject_name_ = subjects_[index].text;
  caption_ = Format("目標選択(%s)", school_name_ + "/" + subject_name_);
  // The old field belongs to the previous subject, so the grade and finish_ are reset until
  // SelectField is called.
  grade_ = 0;
  fields_.clear();
  finish_ = false;
  // The rows of fields_ point into the previous subject document, so they are cleared above before
  // this assignment destroys it.
  subject_file_ = std::make_unique<MLManagerC>();
  TAG_NODE* subject = catalog_.FindSubject(*subject_file_, country_, school_, subject_);
  // Without the subject file the fields stay empty: nothing to report.
  if (subject == nullptr) return true;
  GuidelineCatalogC::Fields(*subject_file_, subject, fields_);
  if (fields_.empty()) {
    ShowMessage("MID_Scn_Stop_notExistGrade", nullptr, owner);
    return false;
  }
  return true;
}

// A bad index or id leaves the previous choice, caption and finish_ as they were.
void LectureOrgRulesC::SelectField(int index) {
  if (index < 0 || index >= static_cast<int>(fields_.size())) return;
  int id = 0;
  if (!NumericId(fields_[index].id, id)) return;
  grade_ = id;
  // By now the caption holds the full path, such as "目標選択(school/subject/field)".
  caption_ = Format("目標選択(%s)", school_name_ + "/" + subject_name_ + "/" + fields_[index].text);
  finish_ = true;
}

// ---- The school chooser ---------------------------------------------------------------------------

bool LectureSchoolRulesC::Open(const std::string& school, platform::ui::OwnerWindow owner) {
  catalog_.SchoolChoices(rows_);
  // Stays -1 when no row matches; that is no failure, since only an empty list makes Open return
  // false.
  selected_ = -1;
  for (int i = 0; i < static_cast<int>(rows_.size()); ++i)
    if (rows_[i].id == school) selected_ = i;
  if (rows_.empty()) {
    ShowMessage("MID_Scn_Stop_notExistSchool", nullptr, owner);
    return false;
  }
  return true;
}

// ---- The contents -----------------------------------------------------------------------------------

namespace {

// Indexed by level, so level 0 reads "detail" and level 2 reads "detail3".
constexpr const char* kContentTags[3] = {"detail", "detail2", "detail3"};

}  // namespace

LectureContentRulesC::LectureContentRulesC(AppEnvManC& env)
    : catalog_(env), document_(std::make_unique<MLManagerC>()) {}

LectureContentRulesC::~LectureContentRulesC() = default;

void LectureContentRulesC::SetData(const std::string& country, const std::string& school, int subject, int grade,
                                   int content1, int content2, int content3) {
  country_ = country;
  school_ = school;
  subject_ = subject;
  grade_ = grade;
  contents_[0] = content1;
  contents_[1] = content2;
  contents_[2] = content3;
}

void LectureContentRulesC::GetData(int& content1, int& content2, int& content3) const {
  content1 = contents_[0];
  content2 = contents_[1];
  content3 = contents_[2];
}

// Fills one level from the element chosen above it and finds the row whose id equals the stored
// number. With ids 1, 2, 3 and a stored 3, row 2 is selected. A null parent gives an empty,
// disabled level. A stored number that matches no row is kept, so GetData still returns it until a
// selection replaces it.
void LectureContentRulesC::Load(int level, TAG_NODE* parent) {
  GuidelineCatalogC::Contents(*document_, parent, kContentTags[level], levels_[level]);
  selected_[level] = -1;
  for (int i = 0; i < static_cast<int>(levels_[level].size()); ++i) {
    int id = 0;
    if (NumericId(levels_[level][i].id, id) && id == contents_[level]) selected_[level] = i;
  }
  // Level 0 has no level above it that could disable it, so its enabled state is not touched.
  if (level == 0) return;
  enabled_[level] = !levels_[level].empty();
  // With nothing to choose at level 1, level 2 can have no parent, so it is disabled too.
  if (level == 1 && levels_[1].empty()) enabled_[2] = false;
}

void LectureContentRulesC::Open(platform::ui::OwnerWindow owner) {
  for (int level = 0; level < 3; ++level) {
    levels_[level].clear();
    selected_[level] = -1;
    tooltips_[level].clear();
  }
  enabled_[1] = enabled_[2] = false;
  TAG_NODE* field = catalog_.FindField(*document_, country_, school_, subject_, grade_);
  // Without the field, all three lists stay empty and no message is shown.
  if (field == nullptr) return;
  Load(0, field);
  if (levels_[0].empty()) ShowMessage("MID_Scn_ToComMan_notExistDetail1", nullptr, owner);
  // Goes down only as far as numbers were given. Stored values 2, 0, 0 load level 1 under content
  // 2 and stop there, leaving level 2 empty and disabled.
  for (int level = 0; level < 2; ++level) {
    if (contents_[level] <= 0) return;
    const int at = selected_[level];
    // A stored number that is not in the list gives a null parent, which makes the next level
    // empty.
    TAG_NODE* parent = at >= 0 ? levels_[level][at].node : nullptr;
    if (at >= 0) tooltips_[level] = levels_[level][at].text;
    Load(level + 1, parent);
  }
  if (contents_[2] > 0 && selected_[2] >= 0) tooltips_[2] = levels_[2][selected_[2]].text;
}

// Choosing the row with id 4 at level 0 turns the stored values into 4, 0, 0, loads level 1 and
// leaves level 2 empty until level 1 is chosen.
void LectureContentRulesC::Select(int level, int index) {
  if (level < 0 || level > 2 || index < 0 || index >= static_cast<int>(levels_[level].size())) return;
  // The reference stays valid to the end, because the loop clears only the lists below this level.
  const LECTURE_ENTRY& entry = levels_[level][index];
  int id = 0;
  NumericId(entry.id, id);
  contents_[level] = id;
  selected_[level] = index;
  tooltips_[level] = ContentTooltip(entry.text);
  for (int below = level + 1; below < 3; ++below) {
    // Zeroed before the next Load, so a number chosen under the old parent is not looked up in the
    // new list.
    contents_[below] = 0;
    levels_[below].clear();
    selected_[below] = -1;
    tooltips_[below].clear();
    enabled_[below] = false;
  }
  if (level < 2) Load(level + 1, entry.node);
}
