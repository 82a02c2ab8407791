/*
 * Moves the settings of two click actions, opening a web page and playing an object, between
 * stored values and dialog controls. In both classes SetData copies the values in, Load derives a
 * form from them and Accept writes the controls back for values() to return. For an object,
 * PrepareDetails and TakeDetails go around the tag details dialog; SetCourseFolder must run before
 * PrepareDetails, which computes the source from that folder.
 */
#include "screenedit/clickaction.h"

#include <climits>

#include "core/mediakind.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "platform/text/cp932.h"

namespace {

using platform::text::Sjis;

// A list without a SRC entry stays as it is, none being added; a second SRC keeps its value.
void SetFirstSource(DataUnitList& list, const std::string& value) {
  for (DATA_UNIT& pair : list) {
    if (EqualsNoCaseMb(pair.name, "SRC")) {
      pair.value = value;
      return;
    }
  }
}

}  // namespace

int ReadUnsignedField(const std::string& text) {
  long long value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + (c - '0');
    // Checked after each digit, so the long long cannot overflow however long the text is:
    // "2147483647" is returned, "2147483648" gives 0.
    if (value > INT_MAX) return 0;
  }
  return static_cast<int>(value);
}

const std::string& ClickUrlSizeMessage() {
  static const std::string text = Sjis("[ｻｲｽﾞ指定] には 1以上 の値を入力して下さい。");
  return text;
}

const std::string& ClickActionCaption() {
  static const std::string text = "Veltrin";
  return text;
}

// ---- Web page -----------------------------------------------------------------------------------

void ClickUrlEditC::SetData(const ContentDialogsI::UrlValues& values, bool hide_underline) {
  values_ = values;
  hideUnderline_ = hide_underline;
}

ClickUrlForm ClickUrlEditC::Load() const {
  ClickUrlForm form;
  form.url = values_.url;
  form.no_underline = values_.underline == 0;
  form.underline_shown = !hideUnderline_;
  form.size_given = values_.size_given != 0;
  form.width = std::to_string(values_.width);
  form.height = std::to_string(values_.height);
  return form;
}

bool ClickUrlEditC::Accept(const ClickUrlForm& form, platform::ui::OwnerWindow owner) {
  const int width = ReadUnsignedField(form.width);
  const int height = ReadUnsignedField(form.height);
  // Stored ahead of the check: after a refusal values_ already holds the new size fields, but
  // still the earlier URL and underline.
  values_.size_given = form.size_given ? 1 : 0;
  values_.width = width;
  values_.height = height;
  if (form.size_given && (width <= 0 || height <= 0)) {
    platform::ui::CurrentMessageUi().ShowBox(ClickActionCaption(), ClickUrlSizeMessage(),
                                             platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, owner);
    return false;
  }
  values_.url = form.url;
  values_.underline = form.no_underline ? 0 : 1;
  return true;
}

// ---- Object -------------------------------------------------------------------------------------

void ClickObjectEditC::SetData(const ContentDialogsI::ObjectValues& values, bool hide_underline) {
  values_ = values;
  hideUnderline_ = hide_underline;
}

ClickObjectForm ClickObjectEditC::Load() const {
  ClickObjectForm form;
  form.file = values_.file;
  form.no_underline = values_.underline == 0;
  form.underline_shown = !hideUnderline_;
  form.play_in_page = values_.external_player == 0;
  return form;
}

bool ClickObjectEditC::PlaysInPage(const std::string& file_text, bool play_in_page_checked) {
  if (!play_in_page_checked) return false;
  const int kind = GetMediaKind(file_text);
  return kind == kMediaMovie || kind == kMediaImage;
}

std::string ClickObjectEditC::BrowseStartPath(const std::string& file_text, const std::string& default_folder) {
  if (!file_text.empty()) return file_text;
  // A folder given with its separator keeps one; a trail byte 0x5C ("表") is none.
  return default_folder.empty() ? std::string("\\") : AddTrailingSeparator(default_folder);
}

void ClickObjectEditC::TakeChosenFile(const std::string& path, int check) {
  // Accept later overwrites the file from the form, so this path must also be in the file edit by
  // then to survive.
  values_.file = path;
  values_.copy_flag = check;
}

// With course folder "C:\c\" and screen "s1", "C:/c/s1/img/a.png" gives "img/a.png" and
// "C:\c\obj\b.gif" gives "../obj/b.gif". The source is cleared first, so it is empty whenever the
// result is false.
bool ClickObjectEditC::ComputeSource(const std::string& file_text, const std::string& course_folder,
                                     const std::string& screen_id, std::string& source) {
  source.clear();
  const std::string path = SlashToBackslash(file_text);
  const int where = ClassifyPathInCourse(GetPathFolder(path), course_folder, screen_id);
  if (where < 0) return false;
  // Without a screen every folder of the course counts as the page's own; the file is then named
  // from the course folder like any other.
  const std::string own_folder = course_folder + screen_id + "\\";
  if (where == 2 && !screen_id.empty() && StringMatchesAt(path, own_folder, true, 0)) {
    source = BackslashToSlash(path.substr(own_folder.size()));
  } else {
    // The cut goes by length alone: it relies on the classification above and on the course folder
    // ending in its separator.
    source = "../" + BackslashToSlash(path.substr(course_folder.size()));
  }
  return true;
}

void ClickObjectEditC::PrepareDetails(const std::string& file_text) {
  std::string source;
  // For a file without a source both lists keep the SRC they had.
  if (!ComputeSource(file_text, course_, values_.screen_id, source)) return;
  SetFirstSource(values_.default_attributes, source);
  SetFirstSource(values_.attributes, source);
}

void ClickObjectEditC::TakeDetails(const std::string& tag_name, const DataUnitList& attributes) {
  values_.tag_name = tag_name;
  values_.attributes = attributes;
}

void ClickObjectEditC::Accept(const ClickObjectForm& form) {
  // The copy flag, tag name and attributes stay as the earlier steps left them.
  values_.file = form.file;
  values_.underline = form.no_underline ? 0 : 1;
  values_.external_player = form.play_in_page ? 0 : 1;
}
