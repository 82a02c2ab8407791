/*
 * Holds the edited state of one media object and turns the dialog's text and check boxes into a
 * file, a page-relative SRC and a copy target. SetData, SetScreenId and SetCourseFolder supply the
 * state; browsing, the details and the move to "common" then change parts of it, and Accept
 * settles the values that GetData hands back. The stored file and the copy target belong together:
 * ComputeSource follows the target only while the text still names the stored file. The destructor
 * deletes a copy in "common" that Accept has not released.
 */
#include "screenedit/mediaobj.h"

#include <cstdio>

#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "screen/framehints.h"
#include "screen/layoutrules.h"

namespace {

using platform::text::Sjis;

// An empty prefix matches nothing, so without a course folder the course test in ComputeSource
// fails instead of accepting every path.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return !prefix.empty() && StringMatchesAt(text, prefix, true, 0);
}

// The value of the first attribute of the name (case aside); null when there is none.
DATA_UNIT* FindAttribute(DataUnitList& list, const char* name) {
  for (DATA_UNIT& pair : list) {
    if (EqualsNoCaseMb(pair.name, name)) return &pair;
  }
  return nullptr;
}
const DATA_UNIT* FindAttribute(const DataUnitList& list, const char* name) {
  for (const DATA_UNIT& pair : list) {
    if (EqualsNoCaseMb(pair.name, name)) return &pair;
  }
  return nullptr;
}

// Changes an attribute that is already there and adds none; a list without the name stays as it
// was.
void SetFirstAttribute(DataUnitList& list, const char* name, const std::string& value) {
  if (DATA_UNIT* pair = FindAttribute(list, name)) pair->value = value;
}

// Gives the existence test the plain function-pointer form that FindFreeObjectName takes.
bool DiskFileExists(const std::string& path) { return FileExists(path); }

}  // namespace

MediaKindLook GetMediaKindLook(int kind) {
  MediaKindLook look;
  switch (kind) {
    case 1:
      look.caption = Sjis("背景音の設定");
      look.label = Sjis("背景音ﾌｧｲﾙ：");
      look.autostart_shown = false;
      look.details_shown = true;
      look.details_plays = true;
      break;
    case 2:
      look.caption = Sjis("動画の設定");
      look.label = Sjis("ﾌｧｲﾙ：");
      look.autostart_shown = true;
      look.details_shown = true;
      break;
    case 3:
      look.caption = Sjis("画像、写真の設定");
      look.label = Sjis("ﾌｧｲﾙ：");
      look.autostart_shown = false;
      look.details_shown = true;
      break;
    default:
      look.autostart_shown = true;
      look.details_shown = false;
      break;
  }
  return look;
}

void GetMediaBrowseFilter(int kind, std::string& filter, std::string& extension, bool& media_chooser) {
  // The frame kinds whose file filters the media layouts use: sound 6, movie 4, picture 3.
  const int frame_kind = kind == 1 ? kFrameSound : kind == 2 ? kFrameMovie : kind == 3 ? kFramePicture : -1;
  media_chooser = kind == 2 || kind == 3;
  // A kind outside 1 to 3 never reaches the lookup; it gets the all-files filter, as does a frame
  // kind for which the lookup fails.
  if (frame_kind < 0 || !GetMediaFileFilter(frame_kind, filter, extension)) {
    filter = Sjis("ｵﾌﾞｼﾞｪｸﾄ (*.*)|*.*||");
    extension = ".*";
  }
}

// ---- MediaObjectEditC -----------------------------------------------------------------------------

MediaObjectEditC::~MediaObjectEditC() {
  // Accept empties this path, so a copy still named here belongs to a dialog that ended without
  // OK.
  if (!temporaryCopy_.empty() && FileExists(temporaryCopy_)) platform::fs::RemoveFile(temporaryCopy_);
}

void MediaObjectEditC::SetData(const MEDIA_PLAY_INFO& media, const std::string& custom_name,
                               const DataUnitList& custom, const std::string& generated_name,
                               const DataUnitList& generated, int left, int top) {
  media_ = media;
  customName_ = custom_name;
  custom_ = custom;
  generatedName_ = generated_name;
  generated_ = generated;
  left_ = left;
  top_ = top;
}

void MediaObjectEditC::GetData(MEDIA_PLAY_INFO& media, std::string& custom_name, DataUnitList& custom, int& left,
                               int& top) const {
  media = media_;
  custom_name = customName_;
  custom = custom_;
  left = left_;
  top = top_;
}

bool MediaObjectEditC::IsPlayable(const std::string& text) const {
  if (media_.flag == 1) return true;
  if (media_.flag == 2) return IsMovieFile(text);
  return false;
}

bool MediaObjectEditC::PlayModeEnabled(const std::string& text) const {
  if (!IsPlayable(text)) return false;
  // With no stored file the text alone decides. Otherwise the stored file has to be of the
  // object's media too, even when the text already names another file.
  if (!media_.file.empty()) {
    const int kind = GetMediaKind(media_.file);
    if (media_.flag == 1 && kind != kMediaSound) return false;
    if (media_.flag == 2 && kind != kMediaMovie) return false;
  }
  return true;
}

bool MediaObjectEditC::PlayButtonEnabled(const std::string& text) const { return media_.flag == 1 && !text.empty(); }

bool MediaObjectEditC::MoveToCommonShown(const std::string& text) const {
  return (media_.flag == 2 || media_.flag == 3) && IsInScreenFolder(text);
}

// The prefix tests compare with "/" on both sides, so a path typed with either separator matches.
std::string MediaObjectEditC::CourseSlash() const { return BackslashToSlash(course_); }

bool MediaObjectEditC::IsInScreenFolder(const std::string& path) const {
  if (course_.empty() || screenId_.empty() || path.empty()) return false;
  // The closing "/" keeps similar names apart: screen "s1" must not claim a file in the folder
  // "s10".
  const std::string prefix = CourseSlash() + screenId_ + "/";
  return StartsWithNoCase(BackslashToSlash(path), prefix) && FileExists(path);
}

std::string MediaObjectEditC::BrowseStartPath(const std::string& text, const std::string& default_folder) const {
  if (text.empty() || IsUrl(text)) {
    // A trail byte 0x5C ends "表", not the folder: only a separator of its own counts.
    return default_folder.empty() ? std::string("\\") : AddTrailingSeparator(default_folder);
  }
  return text;
}

void MediaObjectEditC::TakeChosenFile(const std::string& path, bool from_media_chooser, int check) {
  media_.file = path;
  // The plain chooser has no copy box, so `check` is ignored and the earlier target stays.
  if (from_media_chooser) copyTarget_ = check;
}

// Works in two cases. While the text names the stored file, the copy target already chosen decides
// the source. Any other text was not taken from the chooser, so the target is derived again from
// where the file lies and kept for copy_target().
std::string MediaObjectEditC::ComputeSource(const std::string& text) {
  // A web address is its own source and is used where it is.
  if (IsUrl(text)) return text;
  const std::string edit = BackslashToSlash(text);
  const std::string course = CourseSlash();
  const std::string screen_prefix = course + screenId_ + "/";
  const std::string name = GetPathFileName(text, true);
  // A file inside the course, named from the page's folder.
  auto inside_source = [&]() -> std::string {
    if (!screenId_.empty() && StartsWithNoCase(edit, screen_prefix)) return edit.substr(screen_prefix.size());
    if (StartsWithNoCase(edit, course)) return "../" + edit.substr(course.size());
    return name;
  };
  // Asked before the course test, so that a target set by the copy box is not replaced by a
  // derived one.
  if (EqualsNoCaseMb(text, media_.file)) {
    switch (copyTarget_) {
      case kCopyNone:
        return inside_source();
      case kCopyCommon:
        return "../common/" + name;
      default:
        return name;
    }
  }
  if (StartsWithNoCase(edit, course)) {
    copyTarget_ = kCopyNone;
    return inside_source();
  }
  // A file outside the course is to be copied beside the page, so its bare name is the source.
  copyTarget_ = kCopyScreen;
  return name;
}

void MediaObjectEditC::UpdateSourceAndFlags(const std::string& text, bool autostart_checked) {
  const std::string source = BackslashToSlash(ComputeSource(text));
  // An empty source leaves the SRC values of both lists as they are.
  if (!source.empty()) {
    SetFirstAttribute(generated_, "SRC", source);
    SetFirstAttribute(custom_, "SRC", source);
  }
  const std::string autostart = media_.flag == 2 && autostart_checked ? "TRUE" : "FALSE";
  SetFirstAttribute(generated_, "AUTOSTART", autostart);
  const bool had_autostart = FindAttribute(custom_, "AUTOSTART") != nullptr;
  SetFirstAttribute(custom_, "AUTOSTART", autostart);
  // An empty custom list stays empty, and a missing attribute is not added for FALSE.
  if (!custom_.empty() && !had_autostart && autostart == "TRUE") custom_.push_back(DATA_UNIT{"AUTOSTART", "TRUE"});
}

std::string MediaObjectEditC::GeneratedSource() const {
  const DATA_UNIT* src = FindAttribute(generated_, "SRC");
  return src != nullptr ? src->value : std::string();
}

MediaObjectEditC::DetailsOutcome MediaObjectEditC::TakeDetails(const std::string& old_source,
                                                               const std::string& custom_name,
                                                               const DataUnitList& custom, int left, int top,
                                                               const std::string& text) {
  DetailsOutcome outcome;
  customName_ = custom_name;
  custom_ = custom;
  left_ = left;
  top_ = top;
  // The generated list follows a non-empty custom one, so the next GeneratedSource returns the SRC
  // just edited.
  if (!custom_.empty()) generated_ = custom_;
  const DATA_UNIT* src = FindAttribute(custom_, "SRC");
  // Without an old SRC there is nothing to compare with, so the file text is left alone.
  if (!old_source.empty() && src != nullptr) {
    if (!EqualsNoCaseMb(src->value, old_source)) {
      std::string relative = SlashToBackslash(src->value);
      const std::string common_prefix = "..\\common\\";
      if (StartsWithNoCase(relative, common_prefix)) relative = relative.substr(common_prefix.size());
      // With C:\crs\common\a.avi stored, the new SRC "../common/b.avi" is cut to "b.avi" and gives
      // C:\crs\common\b.avi, target kCopyCommon. With C:\crs\s1\a.avi stored, "b.avi" gives
      // C:\crs\s1\b.avi, target kCopyScreen.
      const std::string path = GetPathFolder(media_.file) + relative;
      copyTarget_ = StartsWithNoCase(path, course_ + "common\\") ? kCopyCommon : kCopyScreen;
      outcome.set_text = true;
      outcome.text = path;
    } else if (text != media_.file) {
      outcome.set_text = true;
      outcome.text = media_.file;
    }
  }
  // Without this attribute the outcome leaves the check box as it is.
  if (const DATA_UNIT* autostart = FindAttribute(custom_, "AUTOSTART")) {
    outcome.set_autostart = true;
    outcome.autostart = EqualsNoCaseMb(autostart->value, "TRUE");
  }
  return outcome;
}

MoveToCommonResult MediaObjectEditC::MoveToCommon(const std::string& text, std::string& new_text) {
  if ((media_.flag != 2 && media_.flag != 3) || !IsInScreenFolder(text)) return MoveToCommonResult::kNotHere;
  const std::string common = course_ + "common\\";
  std::string target = common + GetPathFileName(text, true);
  bool copy = true;
  if (FileExists(target)) {
    if (FilesHaveSameBytes(text, target)) {
      copy = false;
    } else {
      // Never over a file already there: it may be another screen's.
      const std::string extension = GetPathExtension(text);
      // The extension comes without its dot, which is put back here: "a.avi" becomes
      // "obj00000.avi" if that name is free.
      target = FindFreeObjectName(common, extension.empty() ? std::string() : "." + extension, DiskFileExists);
      if (target.empty()) return MoveToCommonResult::kNoName;
    }
  }
  // Every step that can refuse or fail comes before the assignments below, so on failure the
  // stored file, `new_text` and the earlier temporary copy are untouched. A reused file skips both
  // the folder and the copy step.
  if (copy && (!CreateFolderPath(target, false) || !CopyFileSafe(text, target))) return MoveToCommonResult::kFailed;
  new_text = target;
  media_.file = target;
  if (!temporaryCopy_.empty() && FileExists(temporaryCopy_)) platform::fs::RemoveFile(temporaryCopy_);
  // A reused file is not recorded, so the destructor does not delete a file that this call did not
  // create.
  temporaryCopy_ = copy ? target : std::string();
  return copy ? MoveToCommonResult::kCopied : MoveToCommonResult::kReused;
}

bool MediaObjectEditC::FileAcceptable(const std::string& text) {
  return text.empty() || IsUrl(text) || FileExists(text);
}

void MediaObjectEditC::Accept(const std::string& text, bool continuous_checked, bool autostart_checked) {
  // Has to run before the stored file is replaced: ComputeSource compares the text with the old
  // one. Afterwards the two would be equal, and a newly typed path would get the old copy target.
  UpdateSourceAndFlags(text, autostart_checked);
  media_.file = text;
  media_.play_once = continuous_checked ? 0 : 1;
  media_.autostart = autostart_checked ? 1 : 0;
  // Forgetting the path is what keeps the copy, since the destructor then has nothing to delete.
  temporaryCopy_.clear();
}

// ---- Free rules -------------------------------------------------------------------------------------

std::string FindFreeObjectName(const std::string& folder, const std::string& extension,
                               bool (*exists)(const std::string& path)) {
  // Room for "obj", five digits and the terminator; the loop's limit of 99999 keeps the number to
  // five digits.
  char number[16];
  for (int n = 0; n <= 99999; ++n) {
    std::snprintf(number, sizeof number, "obj%05d", n);
    std::string candidate = folder + number + extension;
    // The first gap wins: with obj00000 and obj00002 taken, the result is obj00001.
    if (!exists(candidate)) return candidate;
  }
  return std::string();
}

bool FilesHaveSameBytes(const std::string& a, const std::string& b) {
  std::string bytes_a, bytes_b;
  if (!platform::fs::ReadFileBytes(a, bytes_a) || !platform::fs::ReadFileBytes(b, bytes_b)) return false;
  // Two empty files would compare equal below, so they are ruled out here; MoveToCommon then takes
  // a numbered name instead of reusing the file.
  if (bytes_a.empty() || bytes_b.empty()) return false;
  return bytes_a == bytes_b;
}

bool ChooserCopyBoxEnabled(const std::string& folder, const std::string& course_folder,
                           const std::string& screen_id) {
  return ClassifyPathInCourse(folder, course_folder, screen_id) < 1;
}

int ChooserCheckValue(bool enabled, bool checked) {
  // The tick of a disabled box does not count, so this is asked first.
  if (!enabled) return kCopyNone;
  return checked ? kCopyScreen : kCopyCommon;
}
