/*
 * Brings media files into the open course and carries the user's dialog choices into screen pages,
 * click areas and page elements. The copy functions first check whether the source may stay where
 * it is, and otherwise copy it and hand back the place of the copy. The dialog runners let the
 * passed-in dialogs edit working copies and store them after confirmation, and after any file copy
 * has succeeded, so a cancel changes nothing. The remaining functions list screen folders, read
 * tag attributes and turn a font format into CSS.
 */
#include "markup/screenfiles/contentops.h"

#include <cstdio>

#include "core/fontlist.h"
#include "core/pathutil.h"
#include "core/progress.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "markup/pagestyle.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"

namespace {

// Bytes a file name the player uses may not hold: the lead byte of a double-byte character, a
// blank, and the single-byte kana with their punctuation (0xA1-0xDF). Other punctuation, the "."
// of an extension included, is fine.
bool IsUnsafeNameByte(unsigned char c) { return platform::text::IsLeadByte(c) || c == 0x20 || (c >= 0xA1 && c <= 0xDF); }

// The result may be null, so the dialog runners test it before they show anything.
std::shared_ptr<DHtmlObjC> ScreenPage(const std::string& screen_id) {
  return GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, screen_id);
}

// The screen's folder with its trailing "\"; "" without a course or an id.
std::string ScreenFolder(const std::string& screen_id) {
  // The parts are joined without a separator, so the course path has to end in "\".
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (course.empty() || screen_id.empty()) return std::string();
  return course + screen_id + "\\";
}

// The path as it is spelled on disk (pages name files exactly, and the browser that plays them
// tells case apart); the path as given when it cannot be looked up.
std::string OnDisk(const std::string& path) {
  std::string spelled;
  return platform::fs::GetDiskSpelling(path, spelled) ? spelled : path;
}

// Copies `source` to `target`. With `ask`, an existing target first brings the question whether to
// overwrite it, naming the file and `place` (a screen id or "common"): Yes copies, No keeps the
// file that is there. True when the target is there to be used; false on cancel or a failed copy.
bool CopyAskingFirst(const std::string& source, const std::string& target, bool ask, const std::string& place) {
  // Only the question depends on `ask`; without it an existing target goes straight to
  // CopyFileSafe.
  if (!ask || !FileExists(target)) return CopyFileSafe(source, target);
  using namespace platform::ui;
  const std::string question =
      FillPlaceholders(platform::text::Sjis("既に%sは%sに同じファイル名のファイルがあります。\n上書きしますか？"),
                       {GetPathFileName(target, true), place});
  const int answer = CurrentMessageUi().ShowBox("Veltrin", question, MB_YESNOCANCEL | MB_ICONINFORMATION, nullptr);
  if (answer == IDYES) return CopyFileSafe(source, target);
  return answer == IDNO;
}

bool IsRelativePath(const std::string& path) {
  if (path.empty()) return true;
  // A leading separator means a path from the root of a drive or a network share, so the screen's
  // folder must not be put in front.
  if (path[0] == '\\' || path[0] == '/') return false;
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  // A drive alone is enough: "C:file" counts as not relative.
  return drive.empty();
}

}  // namespace

// ---- Names and copies ---------------------------------------------------------------------------

bool GetSafeMediaFileName(const std::string& screen_id, const std::string& source, std::string& target,
                          std::string& name) {
  // The outputs are filled first, so they are usable when the function returns false. Callers may
  // pass the same string as `source` and `target`, as CopyMediaIntoCourse does; therefore `target`
  // must not change again until the last use of `source` below.
  target = source;
  // This stays the source's own name, even when `target` gets a numbered one.
  name = GetPathFileName(source, true);
  bool unsafe = false;
  // "song-1.mp3" passes, "my song.mp3" fails on its blank. The scan ends at a lead byte, so a
  // trail byte is not judged on its own.
  for (char c : name) {
    if (IsUnsafeNameByte(static_cast<unsigned char>(c))) {
      unsafe = true;
      break;
    }
  }
  if (!unsafe) return false;
  MaterialManC& course = GetMaterialMan();
  std::string base;
  if (!screen_id.empty()) {
    base = course.NewObjectFileBase(screen_id);
  } else {
    // Both folders are normalised first, because the length of one is used to cut the front off
    // the other.
    const std::string course_folder = NormalizePath(course.GetCourseFolderPath());
    const std::string folder = NormalizePath(GetPathFolder(source));
    std::string sub = "common";
    if (!course_folder.empty() && IsPathInsideFolder(folder, course_folder)) {
      // The course folder itself gives "": the numbered name then lies in the course folder.
      sub = folder.size() > course_folder.size() ? RemoveTrailingSeparator(folder.substr(course_folder.size()))
                                                 : std::string();
    }
    base = course.NewObjectFileBase(sub);
  }
  std::string extension;
  SplitPath(source, nullptr, nullptr, nullptr, &extension);
  // An empty base means no new name could be had. `target` is then empty although the result is
  // true, so callers must test it before use. The extension comes from the source, as the base has
  // none.
  target = base.empty() ? std::string() : NormalizePath(base) + extension;
  return true;
}

bool CopyMediaIntoCourse(const std::string& screen_id, const std::string& source, std::string& target, bool keep_name,
                         bool ask) {
  if (IsUrl(source)) {
    target = source;
    return true;
  }
  if (!FileExists(source)) return false;
  const std::string folder = ScreenFolder(screen_id);
  if (folder.empty()) return false;
  // A file already in the screen's own folder is used in place, with no renaming and no question.
  if (EqualsNoCaseMb(GetPathFolder(source), folder)) {
    target = OnDisk(source);
    return true;
  }
  std::string candidate = folder + GetPathFileName(source, true);
  std::string name;
  // The check runs on the planned path in the screen's folder, not on the source, since it is the
  // copy that the page will name.
  GetSafeMediaFileName(screen_id, candidate, candidate, name);
  if (candidate.empty()) return false;
  // With `keep_name` a file of the same name is left for CopyAskingFirst to deal with. Without it
  // the copy moves to a fresh numbered name, so the existing file is not replaced.
  if (!keep_name && FileExists(candidate)) {
    const std::string base = GetMaterialMan().NewObjectFileBase(screen_id);
    if (base.empty()) return false;
    candidate = base + ".html";
  }
  // The file gets a lower-case name; the folders keep their spelling.
  candidate = GetPathFolder(candidate) + ToLowerMb(GetPathFileName(candidate, true));
  if (!CopyAskingFirst(source, candidate, ask, screen_id)) return false;
  // Looked up after the copy, because a file that was there before may keep its old upper or lower
  // case on disk, and the page has to name it that way.
  target = OnDisk(candidate);
  return true;
}

bool CopyFileIntoCommon(const std::string& source, std::string& target, bool ask) {
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (course.empty()) return false;
  const std::string common = course + "common\\";
  // The folder is made before the source is checked, so it exists afterwards even when the source
  // does not.
  if (!MakeFolder(RemoveTrailingSeparator(common))) return false;
  if (!FileExists(source)) return false;
  // The trailing "\" in `common` keeps a neighbour such as "common2\" from matching, while files
  // in subfolders of the common folder do match and stay where they are.
  if (StringMatchesAt(source, common, true, 0)) {
    target = source;
    return true;
  }
  // The name is taken over as it is, neither numbered nor put in lower case as CopyMediaIntoCourse
  // does.
  const std::string candidate = common + GetPathFileName(source, true);
  if (!CopyAskingFirst(source, candidate, ask, "common")) return false;
  target = OnDisk(candidate);
  return true;
}

std::string FolderSizeText(std::uint64_t size) {
  char text[64];
  // The steps are decimal, not 1024: 1000 gives "1000", 1001 gives "1.00K", 1500000 gives "1.50M"
  // and 250000000 gives "250M".
  if (size <= 1000) {
    std::snprintf(text, sizeof text, "%d", static_cast<int>(size));
  } else if (size <= 1000000) {
    std::snprintf(text, sizeof text, "%.2fK", static_cast<double>(size) * 0.001);
  } else if (size <= 99999999) {
    std::snprintf(text, sizeof text, "%.2fM", static_cast<double>(size) * 0.000001);
  } else {
    // 100,000,000 itself takes the form of the larger sizes.
    std::snprintf(text, sizeof text, "%lluM", static_cast<unsigned long long>(size / 1000000));
  }
  return text;
}

int CopyFolderIntoCourse(const std::string& subfolder, const std::string& referenced, bool ask) {
  // This function only decides and asks; it copies nothing itself. It returns 1 when the folder is
  // to be copied, 0 when no copy is needed, -1 when the file does not exist and 255 when the user
  // declines.
  if (IsUrl(referenced)) return 0;
  std::string path = SlashToBackslash(referenced);
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  bool absolute = !drive.empty() || (!path.empty() && path[0] == '\\');
  if (!absolute) {
    std::string base = GetMaterialMan().GetCourseFolderPath() + subfolder + "\\";
    // Each leading "..\" takes one folder off the base: "..\common\a.swf" seen from subfolder "S1"
    // becomes "common\a.swf" in the course folder. The join below adds no separator, so the base
    // must still end in "\" after each step.
    while (path.compare(0, 3, "..\\") == 0) {
      base = GetParentFolder(base);
      path.erase(0, 3);
    }
    path = base + path;
  }
  if (!FileExists(path)) return -1;
  std::string folder = GetPathFolder(path);
  int where = ClassifyCoursePath(folder, subfolder);
  if (where == 1 || where == 2 || where == 3) return 0;
  if (ask) {
    std::uint64_t size = GetFolderSize(folder);
    // A folder whose size comes back as 0 is accepted without a question.
    if (size > 0) {
      const std::string question =
          FillPlaceholders(platform::text::Sjis("指定されたファイルのある %s フォルダ以下全て（%s Byte）を教材にコピーします。\n良いですか？"),
                           {platform::fs::ToUserPath(folder), FolderSizeText(size)});
      using namespace platform::ui;
      return CurrentMessageUi().ShowBox("Veltrin", question, MB_YESNO | MB_ICONINFORMATION, nullptr) == IDYES ? 1 : 255;
    }
  }
  return 1;
}

bool CopyFolderMediaIntoCommon(const std::string& screen_id, const std::string& source, std::string& target) {
  if (IsUrl(source)) {
    target = source;
    return true;
  }
  const std::string course = GetMaterialMan().GetCourseFolderPath();
  if (course.empty()) return false;
  std::string path = SlashToBackslash(source);
  // An empty source counts as relative too and so becomes the screen's folder itself, which then
  // has to pass the FileExists test.
  if (IsRelativePath(path)) {
    // Relative to the screen's folder; every leading "..\" climbs one folder.
    std::string folder = RemoveTrailingSeparator(course + screen_id);
    while (path.compare(0, 3, "..\\") == 0) {
      // The separator is removed after each climb, because GetPathFolder would otherwise return
      // the same folder again.
      folder = RemoveTrailingSeparator(GetPathFolder(folder));
      path.erase(0, 3);
    }
    path = folder + "\\" + path;
  }
  path = NormalizePath(path);
  if (!FileExists(path)) return false;
  const std::string source_folder = GetPathFolder(path);
  const int where = ClassifyCoursePath(source_folder, screen_id);
  // The file can stay where it is; the caller gets its full path here, not the "../" form built at
  // the end.
  if (where == 1 || where == 2 || where == 3) {
    target = path;
    return true;
  }
  const std::string common = course + "common\\";
  if (!MakeFolder(RemoveTrailingSeparator(common))) return false;
  // The copy is named after the source's own folder: the files beside "D:\lessons\clip\a.swf" go
  // to "common\clip". Source folders of the same name therefore share one target.
  const std::string folder_name = GetPathFileName(RemoveTrailingSeparator(source_folder), true);
  if (folder_name.empty()) return false;
  std::string copy_folder = common + folder_name;
  std::string ignored;
  // The folder name has to meet the same rules as a file name. With no screen id the substitute is
  // looked for in the folder that holds `copy_folder`, which is the common folder.
  GetSafeMediaFileName("", copy_folder, copy_folder, ignored);
  if (copy_folder.empty() || !MakeFolder(copy_folder)) return false;

  ProgressWindowI& progress = CurrentProgressWindow();
  // The total is counted before copying starts, so that the steps reported by the copy can be
  // measured against it.
  progress.Begin(CountFolderEntries(source_folder, true), platform::text::Sjis("コピー中..."));
  const ProgressStepFn step = [&progress] { progress.Step(); };
  const bool copied = CopyFolderTree(source_folder + "*.*", copy_folder, nullptr, 0, nullptr, false, step);
  // Ended before the result is tested, so the progress window is closed after a failed copy as
  // well.
  progress.End();
  if (!copied) return false;

  std::string relative = copy_folder;
  const std::string normal_course = NormalizePath(course);
  if (StringMatchesAt(relative, normal_course, true, 0)) relative.erase(0, normal_course.size());
  // A page lies one folder below the course, hence the single "../". When the course part has been
  // cut off and "common\clip" is left, the file a.swf gives "../common/clip/a.swf".
  target = "../" + BackslashToSlash(relative) + "/" + GetPathFileName(path, true);
  return true;
}

// ---- The program's dialogs ---------------------------------------------------------------------

namespace {
// Not owned: whoever sets it must keep the object alive until it is replaced. SetContentDialogs
// returns the previous pointer so that it can be put back. The runners below do not read it; they
// use the dialogs passed to them.
ContentDialogsI* g_content_dialogs = nullptr;
}  // namespace

ContentDialogsI* SetContentDialogs(ContentDialogsI* dialogs) {
  ContentDialogsI* previous = g_content_dialogs;
  g_content_dialogs = dialogs;
  return previous;
}

ContentDialogsI* GetContentDialogs() { return g_content_dialogs; }

// ---- Dialog runners -----------------------------------------------------------------------------

bool RunTextColorDialog(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, int x, int y, int x2, int y2,
                        bool none_choice, COLORREF& color, bool& none) {
  // The dialog works on locals, so a cancel leaves both outputs untouched. The "none" choice
  // starts as false whatever the caller's value was.
  COLORREF chosen = color;
  bool chosen_none = false;
  if (!dialogs.PickTextColor(parent, x, y, x2, y2, none_choice, chosen, chosen_none)) return false;
  color = chosen;
  none = chosen_none;
  return true;
}

bool EditScreenBackground(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, const std::string& screen_id,
                          BACKGROUND_INFO& background, bool copy_image, bool page_flag) {
  std::shared_ptr<DHtmlObjC> page = ScreenPage(screen_id);
  // The page is needed even without `page_flag`, since the dialog is given its folder.
  if (!page) return false;
  BACKGROUND_INFO work = background;
  // With `page_flag` the page's current background is what gets edited, not the values the caller
  // passed in.
  if (page_flag) page->GetBackground(work);
  if (!dialogs.EditBackground(parent, work, page->GetPageFolder())) return false;
  if (copy_image && work.kind == 2) {
    if (work.image.empty()) {
      // An image background without an image is stored as kind 0 instead of pointing at nothing.
      work.kind = 0;
    } else {
      std::string copied;
      if (!CopyMediaIntoCourse(screen_id, work.image, copied, true, false)) return false;
      work.image = copied;
    }
  }
  // Reached only after the copy has succeeded, so the caller's values and the page change together
  // or not at all.
  background = work;
  if (page_flag) page->SetBackground(work);
  return true;
}

bool EditScreenBgSound(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, const std::string& screen_id) {
  std::shared_ptr<DHtmlObjC> page = ScreenPage(screen_id);
  if (!page) return false;
  MEDIA_PLAY_INFO sound;
  page->GetBgSound(sound);
  if (!dialogs.EditMediaPlay(parent, sound)) return false;
  // An empty file name skips the copy but is still stored below, which is how a sound is taken off
  // the page. A URL passes through CopyMediaIntoCourse unchanged.
  if (!sound.file.empty()) {
    std::string copied;
    if (!CopyMediaIntoCourse(screen_id, sound.file, copied, true, false)) return false;
    sound.file = copied;
  }
  page->SetBgSound(sound);
  return true;
}

int EditClickAreaAction(ContentDialogsI& dialogs, platform::ui::OwnerWindow parent, int kind, ClickAreaInfoC* area,
                        int width, int height, bool hide_underline, const std::string& screen_id) {
  // Returns 1 when nothing was changed (no area, a cancelled dialog, an unknown kind), 0 when the
  // values were stored, and 2 when they were stored but the main text is empty. The caller has to
  // tell 2 from 1, because the area has already been changed.
  if (area == nullptr) return 1;
  std::string main_text;
  switch (kind) {
    case kClickActionSendAnswer: {
      std::string text = area->GetTarget();
      if (!dialogs.EditAnswerText(parent, text)) return 1;
      area->SetOption(kClickActionSendAnswer);
      area->SetTarget(text);
      main_text = text;
      break;
    }
    case kClickActionOpenUrl: {
      ContentDialogsI::UrlValues values;
      area->GetUrl(values.url, values.underline);
      // Both sides must be at least 1 to count as a given size; otherwise the dialog opens with
      // 320 x 240 as a proposal.
      if (area->GetWindowWidth() >= 1 && area->GetWindowHeight() >= 1) {
        values.size_given = 1;
        values.width = area->GetWindowWidth();
        values.height = area->GetWindowHeight();
      } else {
        values.size_given = 0;
        values.width = 320;
        values.height = 240;
      }
      if (!dialogs.EditUrl(parent, values, hide_underline)) return 1;
      area->SetOption(kClickActionOpenUrl);
      area->SetUrl(values.url, values.underline);
      if (values.size_given) {
        area->SetWindowSize(values.width, values.height);
      } else {
        // Zero by zero is the stored form of "no size given", and the test above reads it that way
        // next time.
        area->SetWindowSize(0, 0);
      }
      main_text = values.url;
      break;
    }
    case kClickActionShowObject: {
      ContentDialogsI::ObjectValues values;
      area->GetObjectFile(values.file, values.underline, values.external_player);
      // The dialog receives the default tag as well as the current one, each in fields of its own.
      area->BuildObjectTag(width, height, values.default_tag_name, values.default_attributes, screen_id);
      area->GetObjectTag(width, height, values.tag_name, values.attributes, screen_id);
      values.screen_id = screen_id;
      values.copy_flag = area->GetCopyFlag();
      if (!dialogs.EditObject(parent, values, hide_underline)) return 1;
      area->SetCopyFlag(values.copy_flag);
      area->SetOption(kClickActionShowObject);
      area->SetObjectFile(values.file, values.underline, values.external_player);
      // The old attributes go first; otherwise those removed in the dialog would remain beside the
      // new ones.
      area->ClearAttributes();
      area->SetTagName(values.tag_name);
      for (const DATA_UNIT& attribute : values.attributes) area->AddAttribute(attribute.name, attribute.value);
      main_text = values.file;
      break;
    }
    default:
      return 1;
  }
  return main_text.empty() ? 2 : 0;
}

// ---- Course content -----------------------------------------------------------------------------

void ListScreenFolders(const std::string& path, StringList& list, bool screens_only) {
  // Emptied before the search, so a failed search leaves an empty list and not the earlier names.
  list.clear();
  StringList names;
  if (!FindEntryNames(GetPathFolder(path) + "*", 0x10, names)) return;
  for (const std::string& name : names) {
    // A folder without a page is left out even when its name has the form of a screen id.
    if (!FFileManagerC::PageExists(path, name)) continue;
    if (screens_only && !FFileManagerC::IsScreenId(name)) continue;
    list.push_back(name);
  }
}

void CollectTagAttributes(const MLManagerC* ml, const TAG_NODE* node, std::vector<MLManagerC::TAG_ATTR>& list) {
  // Cleared before the null test, so a missing node gives an empty list too.
  list.clear();
  if (ml == nullptr || node == nullptr) return;
  const int count = ml->GetAttributeCount(node);
  for (int i = 0; i < count; ++i) {
    MLManagerC::TAG_ATTR attribute;
    attribute.value = ml->GetAttributeAt(node, i, attribute.name, &attribute.has_value, &attribute.quoted);
    list.push_back(attribute);
  }
}

void ApplyFormatStyle(const VCoordC* coord, DHtmlObjC* page, TAG_NODE* element, const FONT_INFO* format, int mask) {
  if (coord == nullptr || page == nullptr || element == nullptr || format == nullptr || mask == 0) return;
  if (mask & FONT_FACE) {
    const std::string default_face = FontListC::Instance().GetDefaultFace();
    std::string family = format->faceName;
    if (family.empty()) {
      family = default_face;
    } else if (family != default_face) {
      // The default face follows as a fallback: "Foo" becomes "Foo, " and the default.
      // FindInstalledFontFamily takes the first installed name, so it still finds "Foo" where that
      // face exists.
      family += ", " + default_face;
    }
    page->SetStyle(element, "font-family", family);
  }
  if (mask & FONT_COLOR) page->SetStyle(element, "color", HtmlColorFromRGB(format->textColor));
  if (mask & FONT_UNDERLINE) page->SetStyle(element, "text-decoration", format->underline ? "underline" : "none");
  if (mask & FONT_SIZE) {
    char size[32];
    // The format holds tenths of a point, which go through logical units to device pixels, so the
    // number written depends on the `coord` passed in.
    std::snprintf(size, sizeof size, "%dpx", coord->LPtoDPLength(coord->PointTenthsToLogical(format->size)));
    page->SetStyle(element, "font-size", size);
  }
  // Switching off writes "normal" instead of removing the property, because an explicit value also
  // overrides bold inherited from a parent element.
  if (mask & FONT_BOLD) page->SetStyle(element, "font-weight", format->bold ? "bold" : "normal");
  if (mask & FONT_ITALIC) page->SetStyle(element, "font-style", format->italic ? "italic" : "normal");
  if (mask & FONT_BACK) {
    if (format->backFill) {
      page->SetStyle(element, "background-color", HtmlColorFromRGB(format->backColor));
    } else {
      // No fill means the element has no background colour of its own, so the old declaration has
      // to go.
      page->RemoveStyle(element, "background-color");
    }
  }
}
