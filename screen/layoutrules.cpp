/*
 * Answers by table how a frame kind's outline is filled and labelled, which context submenu it
 * gets and which files a media dialog offers, and carries out the placing of a chosen media file
 * in the course. Placement runs in stages: PlaceMediaFileAs proposes a target from the copy
 * choice, has its name judged, and lets ResolveMediaPlace settle whether that target is used,
 * refused or still to be copied to. Only the last case reaches the overwrite question and the
 * copy. The installed menus pointer is the one variable that lasts between calls.
 */
#include "screen/layoutrules.h"

#include "core/appenv.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/screenfiles/contentops.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/framehints.h"
#include "storage/materialman.h"

using platform::text::Sjis;

namespace {

LayoutMenusI* g_menus = nullptr;

// Both paths are normalized and compared without regard to case, so that two spellings of one file
// do not lead to copying the file onto itself.
bool SamePath(const std::string& a, const std::string& b) { return EqualsNoCaseMb(NormalizePath(a), NormalizePath(b)); }

}  // namespace

bool GetKindOutlineStyle(int kind, int position, int& fill_on, std::string& label) {
  std::string word;
  std::string numbered;  // what comes before the number, "" when the kind shows no number
  switch (kind) {
    case kFramePicture:
      fill_on = 0;
      word = Sjis("画像");
      numbered = word;
      break;
    case kFrameMovie:
      fill_on = 1;
      word = Sjis("動画");
      numbered = word;
      break;
    case kFrameSound:
      fill_on = 1;
      word = Sjis("音");
      numbered = word;
      break;
    case kFrameApplet:
      fill_on = 0;
      word = Sjis("Javaｱﾌﾟﾚｯﾄ");
      numbered = word;
      break;
    case kFrameWebArea:
      fill_on = -1;
      word = Sjis("Web領域");
      numbered = word + " ";
      break;
    case kFrameMessage:
      fill_on = 0;
      word = Sjis("ﾒｯｾｰｼﾞ領域");
      break;
    case kFramePassword:
      fill_on = 0;
      word = Sjis("ﾊﾟｽﾜｰﾄﾞ領域");
      break;
    default:
      // Neither output has been touched here, so a caller may read them only after true.
      return false;
  }
  // Positions count from 0 and labels from 1: a picture at position 2 reads 画像3, a web area Web領域
  // 3. Message and password areas leave `numbered` empty and so keep the bare word at every
  // position.
  if (position >= 0 && !numbered.empty()) {
    label = numbered + std::to_string(position + 1);
  } else {
    label = word;
  }
  return true;
}

int FrameContextSubmenu(int kind) {
  switch (kind) {
    case kFrameText: return 0;
    case kFrameDrawing: return 1;
    case kFrameAnswer: return 2;
    case kFramePicture: return 3;
    case kFrameMovie: return 4;
    case kFrameMessage: return 5;
    case kFramePassword: return 6;
    case kFrameWebArea: return 8;
    case kFrameApplet: return 9;
    // Sound frames have no case above and land here with the unknown kinds; the value 7 is given
    // to no kind.
    default: return -1;
  }
}

bool GetMediaFileFilter(int media_kind, std::string& filter, std::string& extension) {
  switch (media_kind) {
    case 3:
      filter = Sjis("画像、写真(*.png,*.jpg,*.gif,*.wmf,*.emf)|*.png;*.jpg;*.jpeg;*.gif;*.wmf;*.emf|すべてのﾌｧｲﾙ (*.*)|*.*||");
      extension = ".bmp";
      return true;
    case 4:
      filter = Sjis("動画 (*.avi,*.mpg,*.mov,*.gif,*.eva,*.swf,*.wmv)|*.avi;*.mpg;*.mpeg;*.mov;*.gif;*.eva;*.swf;*.wmv|"
                    "すべてのﾌｧｲﾙ (*.*)|*.*||");
      extension = ".avi";
      return true;
    case 6:
      filter = Sjis("音 (*.wav,*.aiff,*.au,*.snd,*midi,*.ra)|*.wav;*.aif;*.aiff;*.au;*.snd;*.mid;*.midi;*.ra;*.ram;*.rm|"
                    "すべてのﾌｧｲﾙ (*.*)|*.*||");
      extension = ".wav";
      return true;
    default:
      return false;
  }
}

MediaPlacing ResolveMediaPlace(const std::string& source, int where, bool unsafe, const std::string& safe,
                               std::string& target) {
  using namespace platform::ui;
  if (where >= 1 && where <= 3) {
    target = source;
    if (unsafe) {
      CurrentMessageUi().ShowBox(
          "Veltrin",
          Sjis("日本語のファイル名では正しく表示されない場合があります。\n"
               "半角英数のファイル名に変えるか、半角英数名のファイルを指定してください。"),
          MB_OK | MB_ICONINFORMATION, nullptr);
    }
    return MediaPlacing::kUseTarget;
  }
  if (unsafe) {
    // The safe name replaces the target before the comparison below, so a source already at the
    // proposed place but with an unsafe name still goes on to be copied to the safe path.
    if (safe.empty()) return MediaPlacing::kRefused;
    target = safe;
  }
  // The source is already where it is to be used: nothing to copy, nothing to ask.
  if (SamePath(source, target)) {
    target = source;
    return MediaPlacing::kUseTarget;
  }
  return MediaPlacing::kCopyToTarget;
}

bool PlaceMediaFile(const std::string& source, int copy_choice, const std::string& screen_id, bool make_folder,
                    std::string& target) {
  return PlaceMediaFileAs(source, copy_choice, screen_id, make_folder, std::string(), MediaCopyFn(), target);
}

bool PlaceMediaFileAs(const std::string& source, int copy_choice, const std::string& screen_id, bool make_folder,
                      const std::string& target_extension, const MediaCopyFn& copy_fn, std::string& target) {
  using namespace platform::ui;
  if (source.empty()) return false;
  // With the target extension ".png" a source a.wmf gets the name a.png; with an empty one it
  // keeps its own name.
  const std::string name =
      target_extension.empty() ? GetPathFileName(source, true) : GetPathFileName(source, false) + target_extension;
  auto copy = [&copy_fn](const std::string& from, const std::string& to) {
    return copy_fn ? copy_fn(from, to) : CopyFileSafe(from, to);
  };
  const std::string course = GetAppEnv().GetPath(4);
  const int where = ClassifyCoursePath(source, screen_id);
  // A screen never refers into another screen's folder, whose clean-up would delete the file.
  const int choice = where == 0 && copy_choice == -1 ? 1 : copy_choice;
  if (choice == 0) {
    target = course + "common\\" + name;
  } else if (choice == -1) {
    target = source;
  } else {
    target = course + screen_id + "\\" + name;
  }
  std::string safe;
  std::string chosen_name;
  const bool unsafe = GetSafeMediaFileName(choice == 1 ? screen_id : std::string(), target, safe, chosen_name);
  const MediaPlacing placing = ResolveMediaPlace(source, where, unsafe, safe, target);
  if (placing != MediaPlacing::kCopyToTarget) return placing == MediaPlacing::kUseTarget;
  if (FileExists(target)) {
    const std::string question = FillPlaceholders(
        Sjis("既に%sは%sに同じファイル名のファイルがあります。\n上書きしますか？"),
        {name, choice == 1 ? screen_id : std::string("common")});
    const int answer = CurrentMessageUi().ShowBox("Veltrin", question, MB_YESNOCANCEL | MB_ICONINFORMATION, nullptr);
    if (answer == IDYES) return copy(source, target);
    // No counts as success because the file already at the target is the one to use. After Cancel
    // `target` still holds the proposed path, so only the result tells the two apart.
    return answer == IDNO;
  }
  // Reached only when the target does not exist yet; an existing one shows that its folder is
  // there.
  if (make_folder) MakeFolder(GetPathFolder(target));
  return copy(source, target);
}

LayoutMenusI* SetLayoutMenus(LayoutMenusI* menus) {
  LayoutMenusI* previous = g_menus;
  g_menus = menus;
  return previous;
}

LayoutMenusI* GetLayoutMenus() { return g_menus; }
