/*
 * Finds screens and screen groups on disk and keeps the state of a dialog that picks one.
 * CheckPartCode resolves a typed code to a file, while the listing functions turn folder entries
 * into id and title pairs, through the file manager for the current course and by direct loading
 * for another one. ItemPoolModel holds such a list with a selection and, in jump mode, the
 * positions inside the selected group. SetPreset has to come before Start, which fills the list;
 * Select and ChooseOtherCourse change it, and Accept copies the choice into result_.
 */
#include "learning/flowpicks.h"

#include <cstdio>
#include <utility>

#include "core/appenv.h"
#include "core/pathutil.h"
#include "flowfile/flwobj.h"
#include "markup/screenfiles/htmlobj.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/fileacc.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool EndsWithFlw(const std::string& name) {
  // A name that is only ".flw" fails the length test, so the id cut from it is never empty.
  return name.size() > 4 && EqualsNoCaseMb(std::string_view(name).substr(name.size() - 4), ".flw");
}

// The entries of a course folder (with its trailing separator) in name order: files for screen
// groups, folders for screens.
std::vector<platform::fs::DirEntry> FolderEntries(const std::string& folder) {
  std::vector<platform::fs::DirEntry> entries;
  // An empty folder would leave the bare pattern "*", which names no course folder, so it is
  // refused first. A failed listing gives no entries rather than a partial set.
  if (folder.empty() || !platform::fs::ListFolder(folder + "*", entries)) entries.clear();
  return entries;
}

// The object id a listed name stands for ("" when it stands for none).
std::string IdOfEntry(const platform::fs::DirEntry& entry, bool screen_groups) {
  if (screen_groups) {
    if (entry.info.is_directory || !EndsWithFlw(entry.name)) return "";
    return ToLowerMb(entry.name.substr(0, entry.name.size() - 4));
  }
  if (!entry.info.is_directory) return "";
  std::string id = ToLowerMb(entry.name);
  // Ids leave here in lower case, which the exact comparison with the preset id in Start depends
  // on.
  return FFileManagerC::IsScreenId(id) ? id : "";
}

}  // namespace

// ---- The part code ----------------------------------------------------------------------------------

PART_CODE_CHECK CheckPartCode(const std::string& typed) {
  PART_CODE_CHECK check;
  if (typed.empty()) return check;
  std::string code = ToLowerMb(typed);
  // At least one digit must follow the letter, so "d" alone is not a code.
  bool digits = code.size() >= 2;
  for (std::size_t i = 1; i < code.size() && digits; ++i) digits = IsDigit(code[i]);
  if ((code[0] != 'd' && code[0] != 'f') || !digits) {
    check.status = PartCodeStatus::kNotACode;
    return check;
  }
  // Zeros go in after the letter until there are eight characters: "D12" becomes "d12" and then
  // "d0000012".
  if (code.size() < 8) code.insert(1, 8 - code.size(), '0');
  check.code = code;
  check.id = code.substr(0, 8);
  if (code[0] == 'd') {
    // The object serves only to work out the file name from the id; nothing is loaded.
    DHtmlObjC page;
    page.SetId(check.id);
    check.path = page.GetFileName(true);
  } else {
    DFlwObjC flow;
    flow.SetId(check.id);
    check.path = flow.GetFileName(true);
  }
  // An empty path counts as missing, the same as a file that is not there.
  check.status = !check.path.empty() && FileExists(check.path) ? PartCodeStatus::kAccepted : PartCodeStatus::kMissing;
  return check;
}

std::string PartCodeWarning(const PART_CODE_CHECK& check) {
  switch (check.status) {
    case PartCodeStatus::kEmpty: return Sjis("画面コード、画面群コードが入力されていません。");
    case PartCodeStatus::kNotACode: return Sjis("有効な画面、画面群コードではありません。");
    // Quotes the padded lower-case code, not the text as it was typed.
    case PartCodeStatus::kMissing: return FillPlaceholders(Sjis("「%s」はありません。"), {check.code});
    default: return "";
  }
}

// ---- Existing screen groups and screens --------------------------------------------------------------

std::string POOL_ENTRY::Line() const { return id + Sjis("：") + title; }

PoolEntryList ListCourseEntries(bool screen_groups, const std::string& excluded) {
  PoolEntryList out;
  FFileManagerC& cache = GetFileManager();
  for (const platform::fs::DirEntry& entry : FolderEntries(GetAppEnv().GetPath(4))) {
    const std::string id = IdOfEntry(entry, screen_groups);
    // An empty `excluded` leaves nothing out.
    if (id.empty() || (!excluded.empty() && EqualsNoCaseMb(id, excluded))) continue;
    if (screen_groups) {
      // An entry whose object cannot be obtained is skipped, so list indexes need not match the
      // folder's order of files.
      auto flow = cache.GetAs<DFlwObjC>(kFileKindFlow, id);
      if (flow) out.push_back({id, flow->GetTitle()});
    } else {
      auto page = cache.GetAs<DHtmlObjC>(kFileKindPage, id);
      if (page) out.push_back({id, page->GetTitle()});
    }
  }
  return out;
}

PoolEntryList ListOtherCourseEntries(const std::string& folder, bool screen_groups) {
  PoolEntryList out;
  for (const platform::fs::DirEntry& entry : FolderEntries(folder)) {
    const std::string id = IdOfEntry(entry, screen_groups);
    if (id.empty()) continue;
    if (screen_groups) {
      DFlwObjC flow;
      // Loaded by full path because an id alone does not say which course it belongs to; a file
      // that fails to load is left out.
      flow.SetFullPath(folder + entry.name);
      if (flow.Load()) out.push_back({id, flow.GetTitle()});
    } else {
      DHtmlObjC page;
      page.SetId(id);
      page.SetFullPath(folder + entry.name + "\\text.html");
      if (page.Load()) out.push_back({id, page.GetTitle()});
    }
  }
  return out;
}

StringList JumpPositionsOf(const std::string& flow_id) {
  StringList positions;
  if (flow_id.empty()) return positions;
  auto flow = GetFileManager().GetAs<DFlwObjC>(kFileKindFlow, flow_id);
  if (!flow) return positions;
  flow->ListCallPositions(positions);
  // With the first position dropped, list index 0 is the second call position. Accept adds 1 to
  // the index, so the number it returns is the place in the full list counted from 0.
  if (!positions.empty()) positions.erase(positions.begin());
  return positions;
}

// Gives -1 for an empty list and 0 for an index out of range, so a non-empty list always has a
// valid start.
int StartEntry(int index, int count) {
  if (count <= 0) return -1;
  return index >= 0 && index < count ? index : 0;
}

// ---- The pick list -----------------------------------------------------------------------------------

ItemPoolModel::ItemPoolModel(int caption_id, bool screen_groups, std::string excluded, bool jump)
    : caption_(LoadResString(static_cast<unsigned>(caption_id))),
      screen_groups_(screen_groups),
      excluded_(std::move(excluded)),
      jump_(jump) {}

void ItemPoolModel::SetPreset(const std::string& id, int position) {
  preset_id_ = id;
  preset_position_ = position;
}

void ItemPoolModel::Start() {
  entries_ = ListCourseEntries(screen_groups_, excluded_);
  selected_ = entries_.empty() ? -1 : 0;
  // A preset id that is not listed leaves the first entry selected.
  if (!preset_id_.empty()) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (entries_[i].id == preset_id_) selected_ = static_cast<int>(i);
    }
  }
  if (!jump_) return;
  FillPositions(!preset_id_.empty() ? preset_id_ : selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)].id : "");
  // Replaces the start that FillPositions has just set. Preset position 3 means index 2; with only
  // two positions it falls back to 0.
  position_ = StartEntry(preset_position_ - 1, static_cast<int>(positions_.size()));
}

void ItemPoolModel::FillPositions(const std::string& id) {
  positions_ = JumpPositionsOf(id);
  position_ = StartEntry(0, static_cast<int>(positions_.size()));
}

void ItemPoolModel::Select(int index) {
  // An index out of range clears the selection, and in jump mode the empty id then clears the
  // positions as well.
  selected_ = index >= 0 && index < static_cast<int>(entries_.size()) ? index : -1;
  if (jump_) FillPositions(selected_ >= 0 ? entries_[static_cast<std::size_t>(selected_)].id : "");
}

bool ItemPoolModel::ChooseOtherCourse(const CourseChooserFn& chooser) {
  if (!chooser) return false;
  AppEnvManC& env = GetAppEnv();
  std::string start = RemoveTrailingSeparator(AddTrailingSeparator(env.GetIniString("SYSTEM", "DefaultCourseDir")));
  std::string folder;
  // Asks again until the chosen folder holds course.cap, each time starting from the folder just
  // refused. Cancelling returns before the list, caption or result has been changed.
  for (;;) {
    std::string chosen;
    if (!chooser(start, chosen) || chosen.empty()) return false;
    folder = AddTrailingSeparator(chosen);
    if (folder.empty()) return false;
    if (FileExists(folder + "course.cap")) break;
    start = RemoveTrailingSeparator(folder);
  }
  const std::string title = env.GetCourseTitle(folder + "course.cap");
  env.SetOtherCourseFolder(folder);
  // Accept does not set the source, so this value stays in the result through later selections.
  result_.source = 6;
  entries_ = ListOtherCourseEntries(folder, screen_groups_);
  selected_ = entries_.empty() ? -1 : 0;
  caption_ = Sjis("他教材：") + title;
  return true;
}

bool ItemPoolModel::Accept() {
  // Without a valid selection the result is left as it was.
  if (selected_ < 0 || selected_ >= static_cast<int>(entries_.size())) return false;
  const POOL_ENTRY& entry = entries_[static_cast<std::size_t>(selected_)];
  result_.id = entry.id;
  result_.title = entry.title;
  // Index 2 gives number 3; a group without positions gives 1.
  if (jump_) result_.number = position_ >= 0 ? position_ + 1 : 1;
  return true;
}
