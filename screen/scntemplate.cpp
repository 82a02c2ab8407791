// Saving a screen as a screen template: the saved page is copied, its frames marked for the
// question-set wizard, written where the author chooses, and the files it links to follow it.
#include <algorithm>

#include "core/appenv.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "platform/fs/fs.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/pageskeleton.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "core/scndialogs.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnview.h"
#include "screen/scntemplate.h"

using platform::text::Sjis;

namespace {

void ShowTemplateBox(const std::string& text, std::uint32_t style, VScreenC* view) {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", text, style, view != nullptr ? view->GetOwnerWindow() : nullptr);
}

}  // namespace

// `type` counts only for an answer screen. For one, the extension and file name are set before the
// type is checked, so after false `out` is already partly overwritten and may only be used when
// the result is true.
bool GetTemplateFileChoice(int type, bool answer_screen, TemplateFileChoice& out) {
  if (!answer_screen) {
    out = {Sjis("このまま使用|*.html; *.htm||"), "htm", Sjis("評価目標画面")};
    return true;
  }
  out.extension = "html";
  out.file_name = Sjis("画面");
  // Type 7 is also what SaveAsTemplate passes when an answer screen gives it no answer type to
  // read, so such a screen gets the full choice of filters.
  if ((type >= 0 && type <= 4) || type == 7) {
    out.filter = Sjis("選択肢型|*.html; *.htm|○×orアンケート型|*.html|このまま使用|*.html; *.htm||");
  } else if (type == 5) {
    out.filter = Sjis("入力型|*.html; *.htm||");
  } else if (type == 10) {
    out.filter = Sjis("このまま使用|*.html; *.htm||");
  } else {
    return false;
  }
  return true;
}

// The text is built from three parts: type 1 with mode 1 gives "SELECT=check-t", type 3 with mode
// 3 gives "intact=list". Modes other than 1 and 3 count as "TorF=". A type without a word of its
// own would yield a bare "TorF=-t"; GetTemplateFileChoice refuses those types before this is
// reached.
std::string TemplateKindText(int type, int mode) {
  if (type == 5 || type == 10) return std::string();
  std::string text = mode == 3 ? "intact=" : mode == 1 ? "SELECT=" : "TorF=";
  switch (type) {
    case 0: text += "radio"; break;
    case 1: text += "check"; break;
    case 2: text += "combo"; break;
    case 3:
    case 4: text += "list"; break;
    case 7: text += "click"; break;
    default: break;
  }
  if (mode != 3) text += "-t";
  return text;
}

bool TemplateLinkedFilePaths(const std::string& screen_folder, const std::string& course_folder,
                             const std::string& template_folder, const std::string& name, std::string& source,
                             std::string& target) {
  if (name.empty() || IsUrl(name)) return false;
  const std::string normalized = NormalizePath(name);
  if (!CombinePath(source, screen_folder, normalized) || !IsPathInsideFolder(source, course_folder)) return false;
  // A file of the course's shared folders ("../common/x") lands directly in the template's folder.
  const std::string relative = normalized.rfind("..\\", 0) == 0 ? normalized.substr(3) : normalized;
  // Only one leading "..\" was cut, so "..\common\x.png" goes to "common\x.png" under the
  // template's folder. A name that climbs further still starts with "..\" and has to fail the
  // check on the target.
  if (!CombinePath(target, template_folder, relative)) return false;
  // A name that resolves to the template's folder itself names no file to write, so it is refused
  // as well.
  return IsPathInsideFolder(target, template_folder) && !EqualsNoCaseMb(NormalizePath(target), NormalizePath(template_folder));
}

// Works on the page as stored on disk: settles unsaved changes, finds the answer type, loads a
// second page object, lets the dialog choose path and marks, then marks, saves and copies the
// linked files. Leaving at any point before the copy is saved writes no template.
void DScnBaseC::SaveAsTemplate(VScreenC* view) {
  using namespace platform::ui;
  if (!root_ || !IsPageObjectValid() || !IsCtrlObjectValid()) return;
  if (IsModified()) {
    if (ShowMessage("MID_ChkSave_doc_doOrNothing", nullptr, view != nullptr ? view->GetOwnerWindow() : nullptr) != IDYES) {
      return;
    }
    // A template is built from the page on disk: after a failed save that page is stale.
    if (!Save()) return;
  }
  std::vector<DScnFrameC*> answers;
  root_->CollectAnswerFrames(answers);
  // The first answer frame decides the type for the whole screen; 7 stands when that frame has no
  // AnswerFrameFacet or the list is empty although HasAnswerFrame says yes.
  int type = 7;
  if (!answers.empty()) {
    if (const auto* facet = dynamic_cast<const AnswerFrameFacet*>(answers.front())) type = facet->GetAnswerType();
  }
  const bool answer_screen = !answers.empty() || HasAnswerFrame();
  // Type 10 makes TemplateKindText return an empty text, so a screen without answers passes no
  // kind to the marking.
  if (!answer_screen) type = 10;
  TemplateFileChoice choice;
  if (!GetTemplateFileChoice(type, answer_screen, choice)) {
    ShowTemplateBox(Sjis("画面テンプレートにできません"), MB_OK | MB_ICONINFORMATION, view);
    return;
  }

  // The marks go into this separate object, not into the page of the open screen.
  DHtmlObjC copy;
  copy.SetId(id_);
  if (!copy.Load()) return;
  DHtmlObjC::NodeList text_nodes, image_nodes, moved_nodes;
  StringList texts, pictures, moved;
  copy.ListFrameDivs(text_nodes, texts, false);
  DHtmlObjC::NodeList all_images;
  StringList all_sources;
  copy.ListFrameImages(all_images, all_sources);
  const std::string page_folder = GetPathFolder(copy.GetFileName(true));
  for (std::size_t i = 0; i < all_images.size() && i < all_sources.size(); ++i) {
    const std::string& source = all_sources[i];
    // A plain name such as "a.gif" that exists beside the page counts as the page's own file; a
    // name with a folder in it, an empty one or a missing file goes to the pictures.
    const bool own_file = source.find('/') == std::string::npos && source.find('\\') == std::string::npos &&
                          !source.empty() && FileExists(page_folder + source);
    if (own_file) {
      moved_nodes.push_back(all_images[i]);
      moved.push_back(source);
    } else {
      image_nodes.push_back(all_images[i]);
      pictures.push_back(source);
    }
  }
  // The order texts, pictures, moved must match the lists given to SetFrameLists, because the
  // dialog answers with one position counted through all three. With 2 texts and 3 pictures,
  // position 4 is the second picture, frames[3].
  DHtmlObjC::NodeList frames = text_nodes;
  frames.insert(frames.end(), image_nodes.begin(), image_nodes.end());
  frames.insert(frames.end(), moved_nodes.begin(), moved_nodes.end());

  ScreenDialogsI* dialogs = GetScreenDialogs();
  std::unique_ptr<DlgMirnTemplateTextC> dialog = dialogs != nullptr ? dialogs->MakeTemplateSave() : nullptr;
  if (!dialog) return;
  dialog->SetData(choice.filter, choice.extension, choice.file_name, Sjis("画面テンプレートとして保存"),
                  GetAppEnv().GetIniString("SYSTEM", "DefaultMirnDir"));
  dialog->SetFrameLists(texts, pictures, moved);
  if (dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) != IDOK) return;

  const DlgMirnTemplateTextC::Choices chosen = dialog->GetChoices();
  const int mode = dialog->GetMode();
  // Positions count from 1; 0 or one past the end gives null, and that mark is left out.
  auto frame_at = [&frames](int position) -> TAG_NODE* {
    return position >= 1 && position <= static_cast<int>(frames.size()) ? frames[position - 1] : nullptr;
  };
  if (TAG_NODE* node = frame_at(chosen.number_frame)) copy.MarkMirnElement(node, "NUM" + chosen.number_text);
  if (TAG_NODE* node = frame_at(chosen.item_frame)) {
    // The item's text is appended only for a text frame; a picture or moved file is marked with
    // the bare "ITEM".
    const bool beyond_texts = chosen.item_frame > static_cast<int>(text_nodes.size());
    copy.MarkMirnElement(node, beyond_texts ? std::string("ITEM") : "ITEM" + chosen.item_text);
  }
  if (TAG_NODE* node = frame_at(chosen.title_frame)) copy.MarkMirnElement(node, "TITLE");

  const std::string kind_text = TemplateKindText(type, mode);
  const std::string template_path = dialog->GetPathName();
  // Comes before the path is changed and the page saved, so a failure here leaves the disk as it
  // was.
  if (!copy.MarkAnswerControls(type, kind_text)) {
    ShowTemplateBox(Sjis("保存に失敗しました"), MB_OK | MB_ICONEXCLAMATION, view);
    return;
  }
  // A question made from the template is played: the template carries the player's library.
  AddPlayerScript(&copy);
  // Must precede Save, which would otherwise still have the path of the screen's own page.
  copy.SetFullPath(template_path);
  if (!copy.Save()) {
    ShowTemplateBox(Sjis("保存に失敗しました"), MB_OK | MB_ICONEXCLAMATION, view);
    return;
  }

  StringList linked;
  copy.ListLinkedFiles(linked);
  const std::string screen_folder = GetAppEnv().GetCourseSubFolder(id_);
  const std::string course_folder = GetAppEnv().GetPath(4);
  const std::string template_folder = GetPathFolder(template_path);
  for (const std::string& name : linked) {
    std::string source, target;
    if (!TemplateLinkedFilePaths(screen_folder, course_folder, template_folder, name, source, target)) continue;
    // A file that leads out of the course through a link is not the course's to hand on.
    if (!FileExists(source) || !platform::fs::LiesInsideFolder(source, course_folder)) continue;
    // A linked name may contain subfolders the template's folder lacks, so they are made before
    // the copy.
    CreateFolderPath(target, false);
    CopyFileSafe(source, target);
  }
}
