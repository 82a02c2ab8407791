// The curriculum guideline reader on an arbitrary index "Guidance.xml" and subject file: the input
// is the index, then, after a line "<!--subject file-->", the file of school A1 and subject file
// name "sansu". Lists hold only named schools; a cached index answers as the file it was read
// from; a found subject is a "subject" element; a detail level without contents has none below it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/appenv.h"
#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "markup/guidance.h"
#include "markup/mlmanager.h"

namespace {

constexpr std::string_view kSubjectMarker = "<!--subject file-->\n";

struct Setup {
  fuzz::QuietUi ui;
  GuidanceReaderC reader;
  std::filesystem::path folder = fuzz::Sandbox::Get() / "guidance";
  std::string internal;
  Setup() {
    fuzz::FreshFolder(folder);
    internal = fuzz::Internal(folder);
    fuzz::UseSettings(fuzz::Sandbox::Get() / "settings", {{"GuidancePath", internal}});
    SetGuidanceReader(&reader);
  }
};

// The subject, field and detail numbers asked for: those of the seeds, and some from the input.
struct Query {
  int subject, field, detail, detail2, detail3;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = bytes.find(kSubjectMarker);
  const std::string_view index = bytes.substr(0, marker);
  fuzz::FreshFolder(setup.folder);
  fuzz::WriteBytes(setup.folder / "Guidance.xml", index);
  if (marker != std::string_view::npos)
    fuzz::WriteBytes(setup.folder / "A1_sansu.xml", bytes.substr(marker + kSubjectMarker.size()));

  AppEnvManC& env = GetAppEnv();
  env.FreeGuidance();
  const std::string enforcement = env.GetEnforcement(setup.internal);
  MLManagerC* cached = env.LoadGuidance("");
  Check(env.LoadGuidance("") == cached);
  Check(env.GetEnforcement("") == enforcement);
  const std::string school_enforcement = env.GetSchoolEnforcement("", "");
  env.FreeGuidance();
  Check(env.GetSchoolEnforcement("", "") == school_enforcement);
  Check(env.GetEnforcement("") == enforcement);

  std::vector<GUIDANCE_SCHOOL> schools;
  env.ListGuidanceSchools(schools, "");
  std::vector<std::string> ids{"A1", "a1"};
  for (const GUIDANCE_SCHOOL& school : schools) {
    Check(!school.name.empty());
    if (ids.size() < 5) ids.push_back(school.id);
    env.GetSchoolEnforcement("", school.id);
  }

  std::vector<Query> queries{{3, 2, 1, 1, 5}, {3, 2, 2, 1, 1}, {3, 3, 1, 1, 1}, {1, 1, 1, 1, 1}};
  if (size >= 5) {
    const auto at = [&](std::size_t k) { return static_cast<int>(data[size - 1 - k] % 8); };
    queries.push_back({at(0), at(1), at(2), at(3), at(4)});
  }
  for (const std::string& id : ids) {
    for (const Query& q : queries) {
      for (const char* country : {"jp", "JP"}) {
        MLManagerC document;
        if (TAG_NODE* subject = env.FindGuidanceNode(&document, country, id, q.subject))
          Check(EqualsNoCaseMb(document.GetName(subject), "subject"));
        std::string school_name, subject_name, field_name, detail, detail2, detail3;
        env.GetGuidanceDetails(country, id, q.subject, q.field, q.detail, q.detail2, q.detail3, school_name,
                               subject_name, field_name, detail, detail2, detail3);
        if (detail.empty()) Check(detail2.empty() && detail3.empty());
        if (detail2.empty()) Check(detail3.empty());
      }
    }
  }
  Check(env.FindGuidanceNode(nullptr, "jp", "A1", 3) == nullptr);
  env.FreeGuidance();
  return 0;
}
