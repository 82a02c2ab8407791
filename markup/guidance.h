// The curriculum guideline reader the program installs into the settings environment. The
// guidelines are XML files of a guideline folder: the index "Guidance.xml" (countries, their
// schools and subjects) and one file per school and subject with its fields and up to three levels
// of detail. Missing files, unreadable XML and missing elements are never reported: the reader
// gives null, empty texts or an empty list.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/appenv.h"

class MLManagerC;

class GuidanceReaderC : public GuidanceReaderI {
 public:
  GuidanceReaderC();
  ~GuidanceReaderC() override;
  GuidanceReaderC(const GuidanceReaderC&) = delete;
  GuidanceReaderC& operator=(const GuidanceReaderC&) = delete;

  // The index of a guideline folder. An empty folder gives the index loaded last, or loads the one
  // of [SYSTEM] "GuidancePath"; a folder always loads anew. The one cached index is owned here;
  // null when nothing can be loaded.
  MLManagerC* LoadIndex(AppEnvManC& env, const std::string& folder) override;
  // Drops the cached index, so that the next request loads it again.
  void FreeIndex() override;
  // The schools of country "jp" that have a name, in document order.
  void ListSchools(AppEnvManC& env, std::vector<GUIDANCE_SCHOOL>& list, const std::string& folder) override;
  // Loads the subject file of that school and subject number (the configured index names it) into
  // the caller's document and returns its "subject" element there; null when anything is missing.
  TAG_NODE* FindSubject(AppEnvManC& env, MLManagerC* document, const std::string& country,
                        const std::string& school, int subject) override;
  // The names and contents of a subject's field and details; every output empty when not found,
  // the deeper ones empty when a level above has no contents.
  void GetDetails(AppEnvManC& env, const std::string& country, const std::string& school, int subject, int field,
                  int detail, int detail2, int detail3, std::string& school_name, std::string& subject_name,
                  std::string& field_name, std::string& detail_contents, std::string& detail2_contents,
                  std::string& detail3_contents) override;
  // The enforcement date of country "jp" of a guideline, or of its first school of that id (case
  // aside; "" matches every school) that has one; "" when missing.
  std::string GetEnforcement(AppEnvManC& env, const std::string& folder) override;
  std::string GetSchoolEnforcement(AppEnvManC& env, const std::string& folder, const std::string& school) override;

 private:
  std::unique_ptr<MLManagerC> index_;
};
