// The HTML tag of a show-object action's file. Where the file lies in the current course decides
// how the page names it; the course folder comes from the settings environment's course access.
#include <algorithm>
#include <cstdio>

#include "core/appenv.h"
#include "core/clickarea.h"
#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/strutil.h"

namespace {

std::string Pixels(int n) {
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%dpx", n);
  return buffer;
}

}  // namespace

int ClickAreaInfoC::GetObjectMediaKind() const {
  if (option_ != kClickActionShowObject) return kMediaNone;
  return GetMediaKind(object_file_);
}

bool ClickAreaInfoC::BuildObjectTag(int width, int height, std::string& tag_name, DataUnitList& attributes,
                                    const std::string& screen_id) const {
  tag_name.clear();
  attributes.clear();
  const std::string course = GetAppEnv().GetPath(4);
  std::string source;
  switch (ClassifyPathInCourse(GetPathFolder(object_file_), course, screen_id)) {
    case 2: {
      // In the screen's own folder: a name relative to it.
      const std::string folder = screen_id.empty() ? course : course + screen_id + "\\";
      source = object_file_.substr(std::min(folder.size(), object_file_.size()));
      break;
    }
    case 0:
    case 1:
    case 3:
      // Elsewhere in the course: up from the screen folder to the course folder.
      source = BackslashToSlash("..\\" + object_file_.substr(std::min(course.size(), object_file_.size())));
      break;
    default: break;  // outside the course, or no file
  }
  tag_name = "IMG";
  if (GetObjectMediaKind() == kMediaMovie && !EqualsNoCaseMb(GetPathExtension(object_file_), "gif")) {
    tag_name = "EMBED";
  }
  attributes.push_back(DATA_UNIT{"SRC", source});
  attributes.push_back(DATA_UNIT{"WIDTH", Pixels(width)});
  attributes.push_back(DATA_UNIT{"HEIGHT", Pixels(height)});
  return true;
}

void ClickAreaInfoC::DropDefaultTag(const std::string& screen_id) {
  if (tag_.name.empty()) {
    tag_.attributes.clear();
    return;
  }
  std::string name;
  DataUnitList defaults;
  BuildObjectTag(1, 1, name, defaults, screen_id);
  if (tag_.attributes.size() != defaults.size()) return;
  const bool all_present = std::all_of(defaults.begin(), defaults.end(), [&](const DATA_UNIT& wanted) {
    return std::any_of(tag_.attributes.begin(), tag_.attributes.end(),
                       [&](const DATA_UNIT& stored) { return EqualsNoCaseMb(stored.name, wanted.name); });
  });
  if (all_present) tag_ = TAG_UNIT{};
}

bool ClickAreaInfoC::GetObjectTag(int width, int height, std::string& tag_name, DataUnitList& attributes,
                                  const std::string& screen_id) {
  tag_name.clear();
  attributes.clear();
  DropDefaultTag(screen_id);
  if (tag_.name.empty()) return BuildObjectTag(width, height, tag_name, attributes, screen_id);
  tag_name = tag_.name;
  attributes = tag_.attributes;
  for (DATA_UNIT& attribute : attributes) {
    if (EqualsNoCaseMb(attribute.name, "SRC")) {
      attribute.value = GetPathFileName(object_file_, true);
      break;
    }
  }
  return true;
}
