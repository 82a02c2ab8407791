#include "markup/guidance.h"

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/mlmanager.h"
#include "platform/fs/fs.h"

namespace {

using NodeList = MLManagerC::NodeList;

// The first child element of that name, or null.
TAG_NODE* FirstChild(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  return list.empty() ? nullptr : list.front();
}

// The text of the first child element of that name; "" when there is none.
std::string ChildText(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  TAG_NODE* child = FirstChild(doc, node, name);
  return child == nullptr ? "" : doc.GetInnerText(child);
}

// The first child of that name whose "id" equals `id` (case aside when `ignore_case`).
TAG_NODE* ChildWithId(const MLManagerC& doc, const TAG_NODE* node, const char* name, const std::string& id,
                      bool ignore_case) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  for (TAG_NODE* child : list) {
    std::string value = doc.GetAttribute(child, "id");
    if (ignore_case ? EqualsNoCaseMb(value, id) : value == id) return child;
  }
  return nullptr;
}

// The "id" of an element as a number; false when it does not read as one.
bool NumberId(const MLManagerC& doc, const TAG_NODE* node, int& number) {
  return ParseFixedPoint(doc.GetAttribute(node, "id"), number, 0);
}

// The first child of that name whose numeric "id" equals `number`; children whose id does not
// read as a number are passed over.
TAG_NODE* ChildWithNumber(const MLManagerC& doc, const TAG_NODE* node, const char* name, int number) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  for (TAG_NODE* child : list) {
    int id = 0;
    if (NumberId(doc, child, id) && id == number) return child;
  }
  return nullptr;
}

// The school element of a country and school in a guideline document; null when missing (a
// lookup under a missing node finds nothing).
TAG_NODE* FindSchool(const MLManagerC& doc, const std::string& country, const std::string& school) {
  TAG_NODE* country_node = ChildWithId(doc, doc.GetRoot(), "country", country, true);
  return ChildWithId(doc, country_node, "school", school, false);
}

// The Japanese country element of the index; null without an index or such an element.
TAG_NODE* JapanOf(const MLManagerC* index) {
  return index == nullptr ? nullptr : ChildWithId(*index, index->GetRoot(), "country", "jp", true);
}

// Loads a guideline file; a missing one is no event worth a message, so the markup engine (which
// reports files it cannot open) is asked only for files that are there.
bool LoadQuietly(MLManagerC& document, const std::string& path) {
  platform::fs::FileInfo info;
  if (!platform::fs::GetFileInfo(path, info) || info.is_directory) return false;
  return document.Load(path);
}

}  // namespace

GuidanceReaderC::GuidanceReaderC() = default;

GuidanceReaderC::~GuidanceReaderC() = default;

MLManagerC* GuidanceReaderC::LoadIndex(AppEnvManC& env, const std::string& folder) {
  if (index_ && folder.empty()) return index_.get();
  index_.reset();
  std::string from = folder.empty() ? env.GetIniString("SYSTEM", "GuidancePath") : folder;
  if (from.empty()) return nullptr;
  auto document = std::make_unique<MLManagerC>();
  if (!LoadQuietly(*document, RemoveTrailingSeparator(from) + "\\Guidance.xml")) return nullptr;
  index_ = std::move(document);
  return index_.get();
}

void GuidanceReaderC::FreeIndex() { index_.reset(); }

void GuidanceReaderC::ListSchools(AppEnvManC& env, std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder) {
  list.clear();
  MLManagerC* index = LoadIndex(env, folder);
  TAG_NODE* country = JapanOf(index);
  if (country == nullptr) return;
  NodeList schools;
  index->GetChildTags(country, "school", schools);
  for (TAG_NODE* school : schools) {
    std::string name = ChildText(*index, school, "name");
    if (name.empty()) continue;
    list.push_back({index->GetAttribute(school, "id"), name});
  }
}

TAG_NODE* GuidanceReaderC::FindSubject(AppEnvManC& env, MLManagerC* document, const std::string& country,
                                       const std::string& school, int subject) {
  if (document == nullptr) return nullptr;
  MLManagerC* index = LoadIndex(env, "");
  if (index == nullptr) return nullptr;
  TAG_NODE* school_node = FindSchool(*index, country, school);
  if (school_node == nullptr) return nullptr;
  // The first subject of that number that names its file; an id that is not a number ends the
  // search.
  std::string file_part;
  NodeList subjects;
  index->GetChildTags(school_node, "subject", subjects);
  for (TAG_NODE* node : subjects) {
    int id = 0;
    if (!NumberId(*index, node, id)) return nullptr;
    if (id != subject) continue;
    file_part = ChildText(*index, node, "name2");
    if (!file_part.empty()) break;
  }
  if (file_part.empty()) return nullptr;

  std::string folder = env.GetIniString("SYSTEM", "GuidancePath");
  if (folder.empty()) return nullptr;
  std::string path = RemoveTrailingSeparator(folder) + "\\" + school + "_" + file_part + ".xml";
  if (!LoadQuietly(*document, path) || document->GetRoot() == nullptr) return nullptr;

  school_node = FindSchool(*document, country, school);
  if (school_node == nullptr) return nullptr;
  document->GetChildTags(school_node, "subject", subjects);
  for (TAG_NODE* node : subjects) {
    int id = 0;
    if (!NumberId(*document, node, id)) return nullptr;
    if (id == subject) return node;
  }
  return nullptr;
}

void GuidanceReaderC::GetDetails(AppEnvManC& env, const std::string& country, const std::string& school, int subject,
                                 int field, int detail, int detail2, int detail3, std::string& school_name,
                                 std::string& subject_name, std::string& field_name, std::string& detail_contents,
                                 std::string& detail2_contents, std::string& detail3_contents) {
  school_name.clear();
  subject_name.clear();
  field_name.clear();
  detail_contents.clear();
  detail2_contents.clear();
  detail3_contents.clear();
  MLManagerC document;
  TAG_NODE* subject_node = FindSubject(env, &document, country, school, subject);
  if (subject_node == nullptr) return;
  TAG_NODE* name = FirstChild(document, document.GetParent(subject_node), "name");
  if (name == nullptr) return;
  school_name = document.GetInnerText(name);
  name = FirstChild(document, subject_node, "name");
  if (name == nullptr) return;
  subject_name = document.GetInnerText(name);

  TAG_NODE* field_node = ChildWithNumber(document, subject_node, "field", field);
  if (field_node == nullptr) return;
  field_name = ChildText(document, field_node, "name");
  TAG_NODE* detail_node = ChildWithNumber(document, field_node, "detail", detail);
  if (detail_node == nullptr) return;
  detail_contents = ChildText(document, detail_node, "contents");
  if (detail_contents.empty()) return;
  TAG_NODE* detail2_node = ChildWithNumber(document, detail_node, "detail2", detail2);
  if (detail2_node == nullptr) return;
  detail2_contents = ChildText(document, detail2_node, "contents");
  if (detail2_contents.empty()) return;
  TAG_NODE* detail3_node = ChildWithNumber(document, detail2_node, "detail3", detail3);
  if (detail3_node == nullptr) return;
  detail3_contents = ChildText(document, detail3_node, "contents");
}

std::string GuidanceReaderC::GetEnforcement(AppEnvManC& env, const std::string& folder) {
  MLManagerC* index = LoadIndex(env, folder);
  TAG_NODE* country = JapanOf(index);
  return country == nullptr ? "" : ChildText(*index, country, "enforcement");
}

std::string GuidanceReaderC::GetSchoolEnforcement(AppEnvManC& env, const std::string& folder,
                                                  const std::string& school) {
  MLManagerC* index = LoadIndex(env, folder);
  TAG_NODE* country = JapanOf(index);
  if (country == nullptr) return "";
  NodeList schools;
  index->GetChildTags(country, "school", schools);
  for (TAG_NODE* node : schools) {
    if (!school.empty() && !EqualsNoCaseMb(index->GetAttribute(node, "id"), school)) continue;
    TAG_NODE* enforcement = FirstChild(*index, node, "enforcement");
    if (enforcement == nullptr) continue;
    return index->GetInnerText(enforcement);
  }
  return "";
}
