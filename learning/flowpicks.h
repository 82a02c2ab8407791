// The rules of the flowchart's small editing dialogs that need no window: the check of a typed
// screen or screen-group code and the file it names, the list of existing screen groups or screens
// to pick from (of the open course through the file cache, of another course read from its
// folder), the positions of a screen group a jump or a return can go to, and the name rule of the
// rename dialog. The dialogs in learning/gui only present them.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "flow/flowcommands.h"

// ---- The part code ("パーツの編集") -------------------------------------------------------------------

enum class PartCodeStatus {
  kAccepted,
  kEmpty,     // nothing typed
  kNotACode,  // not "d" or "f" followed by decimal digits only
  kMissing,   // a code, but its file is not in the course
};

struct PART_CODE_CHECK {
  PartCodeStatus status = PartCodeStatus::kEmpty;
  // The code in lower case, zeros inserted after the letter up to 8 characters ("d12" gives
  // "d0000012"); a longer code keeps its length.
  std::string code;
  // The object id the file is named by: the code's first 8 characters.
  std::string id;
  // The full path of the screen's page ("\text.html" in its folder) or of the screen group's flow
  // file in the current course; "" when the text is no code.
  std::string path;
};

// Checks a typed code. Only a letter "d" or "f" (any case) followed by decimal digits is a code, so
// no typed text can name a file outside the course folder; the file must exist.
PART_CODE_CHECK CheckPartCode(const std::string& typed);
// The warning shown for a refused code (CP932); "" for an accepted one.
std::string PartCodeWarning(const PART_CODE_CHECK& check);

// ---- Existing screen groups and screens ("既存画面群の追加", "既存画面の追加", jumps) ---------------------

struct POOL_ENTRY {
  std::string id;
  std::string title;
  // The list's line: id, "：" and title.
  std::string Line() const;
};
using PoolEntryList = std::vector<POOL_ENTRY>;

// The screen groups ("*.flw" files, any letter case) or screens (folders named by a screen id) of
// the open course folder, in name order, through the file cache; the excluded id (any case) and
// what the cache cannot load are left out.
PoolEntryList ListCourseEntries(bool screen_groups, const std::string& excluded);
// The same of another course's folder (with its trailing separator), each object read on its own
// from that folder; unreadable ones are left out.
PoolEntryList ListOtherCourseEntries(const std::string& folder, bool screen_groups);

// The positions a jump into the screen group can go to: its call positions without the first (the
// call position itself), from the file cache; empty when it cannot be loaded.
StringList JumpPositionsOf(const std::string& flow_id);

// The entry to start on in a drop-down list of `count` entries: `index` when it is one of them,
// else the first (-1 when the list is empty).
int StartEntry(int index, int count);

// The course chooser as the pick list runs it: opened at a folder (without trailing separator), the
// chosen folder after OK; false on cancel.
using CourseChooserFn = std::function<bool(const std::string& start, std::string& chosen)>;

// The pick list of existing screen groups or screens, as the dialog shows and returns it.
class ItemPoolModel {
 public:
  // `caption_id` the caption's string (26004, 26005); `excluded` the caller's own screen group;
  // `jump` the jump mode with its position list (else the plain mode with "他の教材").
  ItemPoolModel(int caption_id, bool screen_groups, std::string excluded, bool jump);

  // The entry to select at start (by id) and the 1-based position (0 none).
  void SetPreset(const std::string& id, int position);
  // Lists the open course's entries and selects the preset one (else the first); in jump mode
  // fills the positions of the preset id (else of the selected entry) on the preset position.
  void Start();

  const std::string& Caption() const { return caption_; }
  bool IsJumpMode() const { return jump_; }
  const PoolEntryList& Entries() const { return entries_; }
  int Selected() const { return selected_; }
  // A new selection in the list: in jump mode the positions follow it, on the first.
  void Select(int index);
  const StringList& Positions() const { return positions_; }
  int SelectedPosition() const { return position_; }
  void SelectPosition(int index) { position_ = index >= 0 && index < static_cast<int>(positions_.size()) ? index : -1; }

  // "他の教材": the chooser opens at the settings' default course folder and again at each chosen
  // folder that is no course, until a course is chosen or it is cancelled. A course lists its
  // entries, becomes the result's source (6, its folder stored as the other-course folder) and
  // gives the caption "他教材：" and its title. False when nothing changed.
  bool ChooseOtherCourse(const CourseChooserFn& chooser);

  // OK: false (the dialog stays) when nothing is selected; else the result is taken.
  bool Accept();
  const ITEMPOOL_RESULT& Result() const { return result_; }

 private:
  void FillPositions(const std::string& id);

  std::string caption_;
  bool screen_groups_;
  std::string excluded_;
  bool jump_;
  std::string preset_id_;
  int preset_position_ = 0;
  PoolEntryList entries_;
  int selected_ = -1;
  StringList positions_;
  int position_ = -1;
  ITEMPOOL_RESULT result_;
};

// ---- The rename dialog -------------------------------------------------------------------------------

// The most bytes (CP932, a double-byte character counting two) a name may be typed with.
constexpr std::size_t kNameByteLimit = 57;
// The name as the rename dialog returns it (WidenBlanks, learning/condtable.h): every half-width
// blank as the full-width blank "　"; nothing else is checked (an empty name is a name).
