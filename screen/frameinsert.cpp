/*
 * Carries an insert command from the author's choices to a finished frame. The commands check the
 * screen, collect a file, a font or wizard results and put them in a hint, in most cases together
 * with a new page element, which the view then takes over through SetEditMode. InsertFrameFromHint
 * turns a hint and a rectangle into a frame, while password frames and drawings that are not
 * deferred are made at once. A new element is provisional until KeepElement is called after
 * CreateChildFrame succeeds, so a failed step leaves the page without it. Answer frames also need
 * columns in the screen's control object, which are added before the frame and taken back if it
 * cannot be made.
 */
#include "screen/frameinsert.h"

#include <algorithm>
#include <cstdlib>

#include "content/images/dib_image.h"
#include "content/images/metafile.h"
#include "content/images/picture.h"
#include "content/images/png_glue.h"
#include "content/richtext/docdata.h"
#include "core/appenv.h"
#include "core/editprofile.h"
#include "core/layoutcalc.h"
#include "core/message.h"
#include "core/pathutil.h"
#include "core/vcoord.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bitmap.h"
#include "platform/media/media.h"
#include "platform/text/cp932.h"
#include "screen/answerframe.h"
#include "screen/appletframe.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/layoutrules.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnlayout.h"
#include "screen/scnview.h"
#include "screen/webarealayout.h"

using platform::text::Sjis;

namespace {

// Not owned. While it is null, the answer, message, password and applet inserts return false,
// since they have no dialog to ask.
FrameInsertDialogsI* g_insert_dialogs = nullptr;

// Clipboard formats the view may hand to the picture insert.
constexpr int kClipboardBitmap = 2;

// Sub-modes of the view's insert mode.
constexpr int kCreateAtPress = 0;
// Used where the hint carries no size of its own, so the author draws the rectangle. Pictures,
// movies and answer kinds sized by their font use kCreateAtPress instead.
constexpr int kCreateByDrag = 1;

// The highest number of answer columns one screen may have; the message shown on refusal speaks of
// 98 or more.
constexpr int kMaxAnswerColumns = 97;

// The web-area dialog's mode for a new frame.
constexpr int kWebAreaDialogInsert = 0;

// What CopyFolderIntoCourse answers for a missing file and for a copy the author declined.
constexpr int kFolderCopyMissing = -1;
constexpr int kFolderCopyDeclined = 255;

// A null view gives a null owner, which InsertPasswordFrame relies on because it may run without a
// view.
platform::ui::OwnerWindow OwnerOf(VScreenC* view) { return view != nullptr ? view->GetOwnerWindow() : nullptr; }

std::unique_ptr<DlgPropInlineFrmC> MakeInsertWebAreaDialog(const std::string& screen_id) {
  // The maker is installed by the window layer; looking at it puts it straight back.
  WebAreaDialogMaker maker = SetWebAreaDialogMaker({});
  SetWebAreaDialogMaker(maker);
  // Without an installed maker the result is null, and InsertTextFileFrame then gives up before
  // anything is copied.
  return maker ? maker(kWebAreaDialogInsert, screen_id) : nullptr;
}

int CountAnswerColumns(const DScnObjC& control) {
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  // GetAnswers hands out the click answer together with the list, so it has to be received here
  // although only the list is counted.
  control.GetAnswers(list, click);
  return list.GetCount();
}

// Fills the frame's learning-control data with one answer column per expected-answer list for a
// new answer frame of `answer_kind`; false, with the 98-columns message and nothing changed, when
// they would bring the screen above 97. `old_count` gets the count before.
bool AddAnswerColumns(DScnObjC& control, int answer_kind, const std::vector<FDScnExpAnssC>& lists, int& old_count) {
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  // The list is fetched, extended locally and stored back as a whole. The click answer is carried
  // along unchanged because SetAnswers takes both.
  control.GetAnswers(list, click);
  old_count = list.GetCount();
  // The check comes before any change, so a refusal needs no undoing. With 95 columns two lists
  // still fit (97); with 96 they would make 98 and are refused.
  if (static_cast<std::size_t>(old_count) + lists.size() > kMaxAnswerColumns) {
    ShowTooManyAnswerColumns();
    return false;
  }
  for (const FDScnExpAnssC& expected : lists) {
    FDScnAnswerC column;
    // The column stores the file code of the answer kind, not the kind number that hints and
    // frames use.
    column.FormatPtr()->form_code = AnswerKindToFileCode(answer_kind);
    column.SetExpectedList(expected);
    list.AddCopy(&column);
  }
  control.SetAnswers(&list, click.get());
  return true;
}

void RemoveAnswerColumns(DScnObjC& control, int from, int count) {
  FDScnAnssC list;
  std::unique_ptr<FDScnAnswerC> click;
  control.GetAnswers(list, click);
  // Undoes AddAnswerColumns: `from` is the count it reported as `old_count`, so the columns that
  // were there before stay. This holds only while nothing else changes the list between the two
  // calls.
  list.RemoveRange(from, count);
  control.SetAnswers(&list, click.get());
}

int AnswerKindOf(DScnFrameC* frame) {
  // A null frame or one that is no answer frame gives -1, so callers can compare the result with a
  // kind without testing the frame first.
  auto* answer = dynamic_cast<AnswerFrameFacet*>(frame);
  return answer != nullptr ? answer->GetAnswerType() : -1;
}

// Fits the rich text of a new answer frame: the frame's size (for answer kinds sized by their font
// the fitted size, else `width` x `height`) sets the wrap width, and the hint's format becomes
// the document's, taken away from the format units that override it.
void FitNewAnswerText(VScreenC* view, DScnFrameC* frame, const FONT_INFO& font, int width, int height) {
  const int kind = AnswerKindOf(frame);
  // For these kinds the caller's width and height are dropped: the frame is fitted first, and its
  // resulting rectangle gives the size used below.
  if (IsFontSizedAnswerKind(kind)) {
    frame->FitToContent(view);
    const VRect r = frame->GetRect();
    width = r.Width();
    height = r.Height();
  }
  auto* answer = dynamic_cast<DScnFrameAnswerC*>(frame);
  DocDataC* document = answer != nullptr ? answer->GetDocument() : nullptr;
  if (document == nullptr) return;
  // Vertical text runs down the frame, so its lines wrap at the frame's height.
  if (document->GetDefaultFont().vertical != 0) width = height;
  // Radio and check answers give up 20 units of the line: a width of 160 wraps at 140. The test
  // for 21 keeps the result at 1 or more, so a width of 20 is used as it is.
  document->SetWrapWidth((kind == kAnswerRadio || kind == kAnswerCheck) && width >= 21 ? width - 20 : width);
  document->Relayout();
  // Every field but the reserved style flag; units keep their own background.
  constexpr int kHintFontMask = 0x7F7;
  if (document->SetDefaultFont(kHintFontMask, &font)) document->Relayout();
  document->Relayout();
  // Without a usable size the text is laid out first and the content width it reached becomes the
  // wrap width. A pasted answer whose applet size is 0 can come this way.
  if (width < 1) {
    document->SetWrapWidth(document->GetContentWidth());
    document->Relayout();
  }
}

void PostOnce(MessageTargetI* target, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  if (target == nullptr) return;
  // A broadcast carries the message to pass on in `wparam`, so only a waiting broadcast of that
  // same message counts as a duplicate. For other messages the number alone decides. `lparam` is
  // not compared, so the one already waiting keeps its own.
  if (message == UM_BROADCAST_TO_VIEWS ? IsMessageWaiting(target, message, wparam) : IsMessageWaiting(target, message)) {
    return;
  }
  PostToTarget(target, message, wparam, lparam);
}

}  // namespace

FrameInsertDialogsI* SetFrameInsertDialogs(FrameInsertDialogsI* dialogs) {
  // The previous pointer goes back to the caller, who can reinstall it later. Nothing is deleted
  // here, so whoever installs an object must keep it alive while it is set.
  FrameInsertDialogsI* previous = g_insert_dialogs;
  g_insert_dialogs = dialogs;
  return previous;
}

FrameInsertDialogsI* GetFrameInsertDialogs() { return g_insert_dialogs; }

void ShowTooManyAnswerColumns() {
  platform::ui::CurrentMessageUi().ShowBox("Veltrin", Sjis("回答領域は1画面に98個以上登録する事はできません。"),
                                           platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, nullptr);
}

bool GiveHintNewElement(FRAME_HINT_BASE& hint, const std::shared_ptr<DHtmlObjC>& page, int form_kind) {
  if (!page) return false;
  auto find_form = [&page, form_kind]() -> TAG_NODE* {
    if (form_kind == kPageFormMessage) return page->FindMessageForm();
    if (form_kind == kPageFormPass) return page->FindPassForm();
    return nullptr;
  };
  // This has to be asked before MakeForm, because afterwards a form made for this element looks
  // the same as one that was already in the page.
  const bool form_existed = find_form() != nullptr;
  TAG_NODE* made = page->MakeForm(form_kind);
  if (made == nullptr) return false;
  // The form is handed over only if it was not there before, so undoing the insert cannot remove a
  // form that was already in the page. For form kinds other than message and pass the lookup gives
  // null, and only the element itself is undone.
  hint.AdoptNewElement(page, made, form_existed ? nullptr : find_form());
  return true;
}

StringList ParseMovieControlList(const std::string& list) {
  constexpr std::size_t kMaxListBytes = 511;
  StringList items;
  std::string item;
  // The cut is made in bytes before splitting, so an item that crosses byte 511 is kept shortened.
  const std::string text = list.substr(0, std::min(list.size(), kMaxListBytes));
  auto flush = [&] {
    std::string trimmed = item;
    while (!trimmed.empty() && IsBlank(trimmed.front())) trimmed.erase(trimmed.begin());
    while (!trimmed.empty() && IsBlank(trimmed.back())) trimmed.pop_back();
    // Items that are empty after trimming are dropped: " avi, ,mpg " gives "avi" and "mpg".
    if (!trimmed.empty()) items.push_back(trimmed);
    item.clear();
  };
  for (char c : text) {
    if (c == ',') {
      flush();
    } else {
      item += c;
    }
  }
  // The last item has no comma after it and would be lost without this call.
  flush();
  return items;
}

int GetMovieControlBarHeight(const std::string& path) {
  const std::string extension = GetPathExtension(path);
  if (extension.empty()) return 0;
  AppEnvManC& env = GetAppEnv();
  std::string list = env.GetIniString("System", "AviControlOn");
  // An empty setting means the default list, not that no movie has a control bar.
  if (list.empty()) list = "avi,mpg,mpeg";
  bool listed = false;
  for (const std::string& item : ParseMovieControlList(list)) listed = listed || EqualsNoCaseMb(item, extension);
  if (!listed) return 0;
  const std::string height = env.GetIniString("System", "AviControlHeight");
  // Only a blank setting gives the default of 46. Any other text goes through strtol, so "30px"
  // gives 30 and text without leading digits gives 0.
  if (TrimWhite(height).empty()) return 46;
  return static_cast<int>(std::strtol(height.c_str(), nullptr, 10));
}

// ---- The insert commands ----------------------------------------------------------------------------

bool DScnLayoutC::InsertTextFrame(VScreenC* view) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  auto hint = std::make_unique<FRAME_HINT_TEXT>();
  GetAppEnv().GetCommForm().GetFormat(&hint->font);
  // The element enters the page now, before the frame exists. If the hint is destroyed without a
  // frame having taken it, its destructor takes the element out again.
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return false;
  hint->coordinates = coordinates_;
  // Needs the font that GetFormat filled in above, and uses the level the new frame will hang
  // from, because logical units belong to that level.
  hint->logicalSize = coordinates_->PointTenthsToLogical(hint->font.size);
  view->SetEditMode(0, kCreateByDrag, std::move(hint));
  return true;
}

DScnFrameC* DScnLayoutC::InsertIllustFrame(VScreenC* view, bool deferred) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return nullptr;
  const std::string base = GetAppEnv().NewObjectFileBase(frame_->GetScreenName());
  if (base.empty()) return nullptr;
  auto hint = std::make_unique<FRAME_HINT_ILLUST>();
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return nullptr;
  hint->coordinates = coordinates_;
  hint->file = base + ".png";
  // A deferred insert returns null although it succeeded: the frame does not exist yet, and the
  // view now owns the hint.
  if (deferred) {
    view->SetEditMode(0, kCreateByDrag, std::move(hint));
    return nullptr;
  }
  DScnFrameC* made = frame_->CreateChildFrame(view, hint.get());
  if (made == nullptr) return nullptr;
  // Must come before the hint goes out of scope, or its destructor would remove the element the
  // new frame is using.
  hint->KeepElement();
  MoveFrameToViewOrigin(view, made);
  // No rectangle was drawn in this case, so the drawing starts at 320 x 240. The root frame is
  // fitted afterwards, when the child has its place and size.
  made->OnSize(view, 320, 240);
  if (DScnBaseC* screen = frame_->GetScreen()) screen->FitRootFrame(view);
  return made;
}

bool DScnLayoutC::InsertPictureFrame(VScreenC* view, void* clipboard_data, int clipboard_format) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  const std::string screen_id = frame_->GetScreenName();
  std::string target;
  std::string chosen;
  if (clipboard_data != nullptr) {
    // Metafile pictures do not exist on this platform's clipboard: a bitmap is all there is.
    if (clipboard_format != kClipboardBitmap) return false;
    // The caller must pass a platform::gfx::Bitmap for this format; the cast cannot check it.
    const auto* bitmap = static_cast<const platform::gfx::Bitmap*>(clipboard_data);
    const std::string base = GetAppEnv().NewObjectFileBase(screen_id);
    if (base.empty()) return false;
    target = base + ".png";
    DibBytes dib;
    if (!DibFromBitmap(dib, *bitmap, 24)) return false;
    PngWriteParams params;
    params.path = target;
    params.dib = dib;
    if (!WritePngFromDIB(params)) return false;
    // A clipboard picture has no source file, so the generated file name stands in as the chosen
    // name.
    chosen = GetPathFileName(target, true);
  } else {
    int copy_choice = 1;
    const std::string source = ChooseObjectFile(3, std::string(), copy_choice);
    if (source.empty()) return false;
    chosen = GetPathFileName(source, true);
    const bool bmp = EqualsNoCaseMb(GetPathExtension(source), "bmp");
    // A BMP is stored as PNG, which every browser shows; only a BMP that cannot be converted is
    // copied as it is.
    const MediaCopyFn convert = [](const std::string& from, const std::string& to) {
      return ConvertBmpFileToPng(from, to) || CopyFileSafe(from, to);
    };
    // The convert function is passed only for a BMP, along with the .png extension. Other files
    // get an empty extension and an empty function. `target` receives the path of the placed file,
    // which may differ from the source.
    if (!PlaceMediaFileAs(source, copy_choice, screen_id, true, bmp ? ".png" : std::string(),
                          bmp ? convert : MediaCopyFn(), target)) {
      return false;
    }
  }
  int width = 0;
  int height = 0;
  CPicture picture;
  // The size is read from the placed file, first through CPicture. Only when that fails is a
  // metafile reported and refused, or the file tried as a DIB image.
  if (picture.Load(target, false)) {
    width = picture.width;
    height = picture.height;
  } else if (HasMetafileExtension(target)) {
    ReportUndrawableMetafile(target);
    return false;
  } else {
    DIBImageC image;
    image.SetFileName(target);
    const VSize size = image.Load();
    width = size.cx;
    height = size.cy;
  }
  // A picture of no size is refused here because InsertFrameFromHint has no fallback size for
  // pictures, unlike movies.
  if (width <= 0 || height <= 0) return false;
  auto hint = std::make_unique<FRAME_HINT_PIC>();
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return false;
  hint->coordinates = coordinates_;
  hint->file = target;
  hint->chosenName = chosen;
  hint->width = width;
  hint->height = height;
  view->SetEditMode(0, kCreateAtPress, std::move(hint));
  return true;
}

bool DScnLayoutC::InsertMovieFrame(VScreenC* view) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  int copy_choice = 1;
  const std::string source = ChooseObjectFile(4, std::string(), copy_choice);
  if (source.empty()) return false;
  std::string target;
  if (!PlaceMediaFile(source, copy_choice, frame_->GetScreenName(), false, target)) return false;
  auto hint = std::make_unique<FRAME_HINT_MOVIE>();
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return false;
  hint->coordinates = coordinates_;
  hint->file = target;
  hint->chosenName = GetPathFileName(source, true);
  // A movie whose size cannot be read is still inserted. It carries 0 x 0, and InsertFrameFromHint
  // makes that 320 x 240 if it is given no usable rectangle either.
  if (!GetMovieSize(target, hint->width, hint->height, true)) {
    hint->width = 0;
    hint->height = 0;
    // The media library is opened on first use; without it no movie's size can be read, which the
    // author is told once per insert instead of finding a frame of no size.
    const std::string problem = platform::media::MediaLibraryProblem();
    if (!problem.empty()) {
      platform::ui::CurrentMessageUi().ShowBox(
          "Veltrin", Sjis("動画の大きさを読むライブラリを開けないため、大きさを読まずに挿入します。\n") + problem,
          platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION, nullptr);
    }
  }
  view->SetEditMode(0, kCreateAtPress, std::move(hint));
  return true;
}

bool DScnLayoutC::GetMovieSize(const std::string& path, int& width, int& height, bool with_control_bar) {
  int frame_width = 0;
  int frame_height = 0;
  // On failure `width` and `height` stay untouched, so the caller has to set its own values.
  if (!platform::media::GetVideoFrameSize(path, frame_width, frame_height)) return false;
  const int bar = with_control_bar ? GetMovieControlBarHeight(path) : 0;
  width = frame_width;
  // With the default settings a 320 x 240 avi file gives 320 x 286, as the control bar adds 46
  // below the picture.
  height = frame_height + bar;
  return true;
}

bool DScnLayoutC::InsertAnswerFrame(VScreenC* view) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  std::shared_ptr<DScnObjC> control = frame_->GetControlObject();
  if (!control) return false;
  // Spares the author a wizard run that cannot succeed. It does not replace the check in
  // AddAnswerColumns, since one wizard can bring several columns.
  if (CountAnswerColumns(*control) >= kMaxAnswerColumns) {
    ShowTooManyAnswerColumns();
    return false;
  }
  std::unique_ptr<WizInsansManC> wizard = g_insert_dialogs != nullptr ? g_insert_dialogs->MakeAnswerWizard(view) : nullptr;
  if (!wizard) return false;
  wizard->SetFrame(frame_);
  if (wizard->Run() != 0) return false;
  int kind = 0, rows = 0, columns = 0;
  StringList choices;
  std::string text;
  FONT_INFO font;
  // Only the kind is used here, to choose between a press and a drag. CreateAnswerFromWizard asks
  // the wizard again for all of it, so the wizard travels inside the hint.
  wizard->GetResult(kind, choices, rows, columns, text, font);
  // Ownership moves from the local pointer to the hint. The deleter is passed along because the
  // hint's header only forward-declares the wizard class.
  auto hint = std::make_unique<FRAME_HINT_CREANS>(
      FRAME_HINT_CREANS::WizardPtr(wizard.release(), [](WizInsansManC* made) { delete made; }));
  // This hint gets no page element yet; CreateAnswerFromWizard makes one for its own answer hint.
  hint->coordinates = coordinates_;
  view->SetEditMode(0, IsFontSizedAnswerKind(kind) ? kCreateAtPress : kCreateByDrag, std::move(hint));
  return true;
}

DScnFrameC* DScnLayoutC::CreateAnswerFromWizard(VScreenC* view, FRAME_HINT_CREANS* hint) {
  if (frame_ == nullptr || view == nullptr || hint == nullptr || !hint->wizard) return nullptr;
  std::shared_ptr<DScnObjC> control = frame_->GetControlObject();
  if (!control) return nullptr;
  // The wizard's hint is only a carrier. The frame is built from this local one, which owns the
  // undoing of the new element.
  FRAME_HINT_ANSWER answer;
  if (!GiveHintNewElement(answer, frame_->GetPageObject(), kPageFormAnswer)) return nullptr;
  answer.coordinates = coordinates_;
  const WizInsansManC& wizard = *hint->wizard;
  wizard.GetResult(answer.answerKind, answer.choices, answer.rows, answer.columns, answer.initialText, answer.font);
  DocDataC document;
  wizard.CopyAnswer(document);
  // The answer hint borrows `document` and `applet`, which live only in this function, so the hint
  // must not be used after it returns.
  answer.document = &document;
  APPLET_INFO applet;
  applet.width = 160;
  applet.height = 120;
  answer.applet = &applet;
  std::vector<FDScnExpAnssC> lists;
  wizard.GetExpectedAnswers(lists);
  // Refused here, the answer hint takes its new element out of the page again.
  int old_count = 0;
  if (!AddAnswerColumns(*control, answer.answerKind, lists, old_count)) return nullptr;
  DScnFrameC* made = frame_->CreateChildFrame(view, &answer);
  // The columns were stored before the frame was tried and must go again. The answer hint's
  // destructor deals with the page element.
  if (made == nullptr) {
    RemoveAnswerColumns(*control, old_count, static_cast<int>(lists.size()));
    return nullptr;
  }
  // InsertFrameFromHint calls KeepElement only for kinds other than answers, so it has to happen
  // here, before `answer` is destroyed.
  answer.KeepElement();
  FitNewAnswerText(view, made, answer.font, 160, 120);
  return made;
}

DScnFrameC* DScnLayoutC::PasteAnswerFrame(VScreenC* view, CLIP_HINT_ANSWER* hint) {
  // `hint` may be null because InsertFrameFromHint passes on the result of a dynamic_cast. The
  // test turns a hint of the wrong type into a plain refusal.
  if (frame_ == nullptr || view == nullptr || hint == nullptr) return nullptr;
  std::shared_ptr<DScnObjC> control = frame_->GetControlObject();
  if (!control) return nullptr;
  int old_count = 0;
  // One column is added for each expected-answer list of the pasted frame, under the same limit as
  // for a new one.
  if (!AddAnswerColumns(*control, hint->answerKind, hint->expected, old_count)) return nullptr;
  DScnFrameC* made = frame_->CreateChildFrame(view, hint);
  if (made == nullptr) {
    RemoveAnswerColumns(*control, old_count, static_cast<int>(hint->expected.size()));
    return nullptr;
  }
  hint->KeepElement();
  // The applet size held in the hint serves as the frame size here, except for kinds sized by
  // their font, where the fitted size replaces it.
  FitNewAnswerText(view, made, hint->font, hint->applet.width, hint->applet.height);
  return made;
}

bool DScnLayoutC::InsertTextFileFrame(VScreenC* view) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  const std::string screen_id = frame_->GetScreenName();
  std::unique_ptr<DlgPropInlineFrmC> dialog = MakeInsertWebAreaDialog(screen_id);
  if (!dialog) return false;
  dialog->SetData(std::string(), 0, 0, VRect{});
  if (dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) return false;
  std::string file;
  int border = 0, scroll_bar = 0;
  VRect rect;
  dialog->GetData(file, border, scroll_bar, rect);
  if (file.empty()) return false;
  const int copy = CopyFolderIntoCourse(screen_id, file, true);
  // Only these two results stop the insert; any other goes on to the media copy.
  if (copy == kFolderCopyMissing || copy == kFolderCopyDeclined) return false;
  std::string placed;
  if (!CopyFolderMediaIntoCommon(screen_id, file, placed)) return false;
  auto hint = std::make_unique<FRAME_HINT_TXFILE>();
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return false;
  hint->coordinates = coordinates_;
  // The hint names the placed copy, not the file the author picked in the dialog.
  hint->file = placed;
  hint->border = border;
  hint->scrollBar = scroll_bar;
  view->SetEditMode(0, kCreateByDrag, std::move(hint));
  return true;
}

bool DScnLayoutC::InsertMessageFrame(VScreenC* view) {
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  DScnFrameC* root = frame_->GetRoot();
  // A screen takes one message frame at most, and only if it is an answer screen. The count is
  // taken from the root so that frames on every level are covered.
  if (root == nullptr || root->CountOfKind(kFrameMessage) > 0 || !frame_->IsAnswerScreen()) return false;
  std::unique_ptr<InsertMessageDialogI> dialog =
      g_insert_dialogs != nullptr ? g_insert_dialogs->MakeMessageDialog() : nullptr;
  if (!dialog || dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) return false;
  auto hint = std::make_unique<FRAME_HINT_MESS>();
  // The font is read before the element is made, so a cancelled dialog never touches the page.
  dialog->GetFontInfo(hint->font);
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormMessage)) return false;
  hint->coordinates = coordinates_;
  view->SetEditMode(0, kCreateByDrag, std::move(hint));
  return true;
}

bool DScnLayoutC::InsertPasswordFrame(VScreenC* view) {
  // The frame list asks for a password frame while it settles the screen's kind, with or
  // without a view.
  if (frame_ == nullptr || coordinates_ == nullptr) return false;
  DScnFrameC* root = frame_->GetRoot();
  // The reverse of the message frame's rule: one password frame at most, and only on a screen that
  // is not an answer screen.
  if (root == nullptr || root->CountOfKind(kFramePassword) > 0 || frame_->IsAnswerScreen()) return false;
  std::unique_ptr<InsertMessageDialogI> dialog =
      g_insert_dialogs != nullptr ? g_insert_dialogs->MakeMessageDialog() : nullptr;
  if (!dialog || dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) return false;
  FRAME_HINT_PASS hint;
  dialog->GetFontInfo(hint.font);
  if (!GiveHintNewElement(hint, frame_->GetPageObject(), kPageFormPass)) return false;
  hint.coordinates = coordinates_;
  // The frame is made directly under the root, not under this layout's own frame, and without
  // waiting for a press or a drag.
  DScnFrameC* made = root->CreateChildFrame(view, &hint);
  if (made == nullptr) return false;
  hint.KeepElement();
  // The frame must have its fitted size before its rectangle is read for centring.
  made->FitToContent(view);
  int width = 800;
  int height = 600;
  GetAppEnv().GetScreenSize(&width, &height);
  // The player's window inside the browser: the frame sits in its middle.
  width -= 10;
  height -= 84;
  const VRect r = made->GetRect();
  // `r.left - r.right` is the negative width, so this halves the space left over. On an 800 x 600
  // screen 790 x 516 remain, and a 200 x 100 frame goes to (295, 208).
  made->OnMove(view, (width + r.left - r.right) / 2, (height + r.top - r.bottom) / 2);
  if (view != nullptr && root->GetScreen() != nullptr) root->GetScreen()->FitRootFrame(view);
  return true;
}

bool DScnLayoutC::InsertAppletFrame(VScreenC* view) {
  using namespace platform::ui;
  if (frame_ == nullptr || coordinates_ == nullptr || view == nullptr) return false;
  std::string path;
  for (;;) {
    std::unique_ptr<AppletFileDialogI> dialog =
        g_insert_dialogs != nullptr ? g_insert_dialogs->MakeAppletFileDialog() : nullptr;
    if (!dialog) return false;
    dialog->SetData(".jar|.class|.dll||", GetAppEnv().GetPath(5) + "*.jar",
                    Sjis("Jar ﾌｧｲﾙ (*.jar)|*.jar|Class ﾌｧｲﾙ (*.class)|*.class|DLL ﾌｧｲﾙ (*.dll)|*.dll|"
                         "すべてのﾌｧｲﾙ (*.*)|*.*||"));
    if (dialog->DoModal(OwnerOf(view)) != IDOK) return false;
    path = dialog->GetPathName();
    if (path.empty()) return false;
    if (!FileExists(path)) {
      const std::string shown = platform::fs::ToUserPath(path);
      ShowMessage("MID_ExistCheck_notFound", &shown, OwnerOf(view));
      return false;
    }
    // Anything but a DLL leaves the loop at once. For a DLL the author must accept the
    // requirements message; declining it opens a fresh file dialog, while cancelling that dialog
    // ends the insert.
    if (!EqualsNoCaseMb(GetPathExtension(path), "dll")) break;
    const int answer = CurrentMessageUi().ShowBox(
        "Veltrin",
        Sjis("教材を実行するPCに「Microsoft .NET Framework Version 1.1」と「Microsoft J# ブラウザ コントロール "
             "Version 1.1b」\nがインストールされている必要があります。"),
        MB_OKCANCEL | MB_ICONINFORMATION, OwnerOf(view));
    if (answer == IDOK) break;
  }
  auto hint = std::make_unique<FRAME_HINT_APPLET>();
  if (!GiveHintNewElement(*hint, frame_->GetPageObject(), kPageFormAnswer)) return false;
  hint->coordinates = coordinates_;
  // This is still the path the author picked. InsertFrameFromHint brings the archive into the
  // course after the settings dialog is confirmed.
  hint->applet.archive = path;
  hint->applet.useArchive = 1;
  view->SetEditMode(0, kCreateByDrag, std::move(hint));
  return true;
}

// ---- Making the frame of a hint ------------------------------------------------------------------------

DScnLayoutC* DScnLayoutC::InsertFrameFromHint(VScreenC* view, FRAME_HINT_BASE* hint, int left, int top, int width,
                                              int height, bool follow_up, bool paste_text) {
  // The hint stays the caller's. When null is returned before a frame took the element, the hint's
  // destructor still takes that element out of the page.
  if (view == nullptr || hint == nullptr || frame_ == nullptr) return nullptr;
  DScnBaseC* screen = frame_->GetScreen();
  DScnFrameC* made = nullptr;
  if (hint->kind == kFrameAnswer) {
    // The clipboard flag picks the expected type, and a hint of another type becomes null, which
    // both functions refuse.
    made = hint->fromClipboard != 0 ? PasteAnswerFrame(view, dynamic_cast<CLIP_HINT_ANSWER*>(hint))
                                    : CreateAnswerFromWizard(view, dynamic_cast<FRAME_HINT_CREANS*>(hint));
    if (made == nullptr) return nullptr;
    if (screen != nullptr) screen->UpdateCtrlMode(view, false);
    MessageTargetI* main = GetMainWindowTarget();
    // New columns change what the course tree and the flow views show. Both updates are posted
    // once, so several inserts in a row do not queue several rebuilds.
    PostOnce(main, UM_REBUILD_COURSE_TREE, 0, 0);
    PostOnce(main, UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  } else {
    if (hint->kind == kFrameApplet) {
      auto* created = dynamic_cast<FRAME_HINT_APPLET*>(hint);
      auto* pasted = dynamic_cast<CLIP_HINT_APPLET*>(hint);
      if (created == nullptr && pasted == nullptr) return nullptr;
      // A reference into the hint, so the values set here and in the dialog are the ones
      // CreateChildFrame receives.
      APPLET_INFO& applet = created != nullptr ? created->applet : pasted->applet;
      applet.left = left;
      applet.top = top;
      applet.width = width;
      applet.height = height;
      if (created != nullptr) {
        std::unique_ptr<DlgPropJAppletC> dialog = MakeAppletDialog();
        if (!dialog) {
          view->InvalidateView(false);
          return nullptr;
        }
        APPLET_INFO copy;
        copy.CopyFrom(applet);
        dialog->SetAppletData(copy, created->runBeforeDisplay);
        // The dialog works on a copy, so its edits reach the hint only after OK.
        if (dialog->DoModal(OwnerOf(view)) != platform::ui::IDOK) {
          view->InvalidateView(false);
          return nullptr;
        }
        dialog->GetAppletData(applet, created->runBeforeDisplay);
        // The author can change the rectangle in the dialog, and the locals must follow because
        // they place the frame further down.
        left = applet.left;
        top = applet.top;
        width = applet.width;
        height = applet.height;
        // A program that could not be copied beside the page would leave the page naming nothing
        // it can load: the insert is refused (the copy has said why).
        if (!BringAppletArchiveIntoCourse(frame_->GetScreenName(), applet)) {
          view->InvalidateView(false);
          return nullptr;
        }
      }
    }
    made = frame_->CreateChildFrame(view, hint);
    if (made == nullptr) return nullptr;
    // Answer frames have done this in their own functions; every other kind does it here, as soon
    // as the frame exists.
    hint->KeepElement();
  }

  // One missing side is enough to replace both for most kinds: a text frame drawn 300 x 0 becomes
  // 240 x 160.
  if (width < 1 || height < 1) {
    switch (hint->kind) {
      case kFrameText:
        width = 240;
        height = 160;
        break;
      case kFrameAnswer:
        width = 160;
        height = 120;
        // The fitted size is read back so that OnSetRect below does not stretch the frame to 160 x
        // 120.
        if (IsFontSizedAnswerKind(AnswerKindOf(made))) {
          made->FitToContent(view);
          width = made->GetRect().Width();
          height = made->GetRect().Height();
        }
        break;
      case kFrameMovie: {
        if (auto* created = dynamic_cast<FRAME_HINT_MOVIE*>(hint)) {
          width = created->width;
          height = created->height;
        } else if (auto* pasted = dynamic_cast<CLIP_HINT_MOVIE*>(hint)) {
          width = pasted->width;
          height = pasted->height;
        }
        if (width < 1 || height < 1) {
          width = 320;
          height = 240;
        }
        break;
      }
      case kFramePicture:
        if (auto* created = dynamic_cast<FRAME_HINT_PIC*>(hint)) {
          width = created->width;
          height = created->height;
        } else if (auto* pasted = dynamic_cast<CLIP_HINT_PIC*>(hint)) {
          width = pasted->width;
          height = pasted->height;
        }
        break;
      default: {
        // Here a side that was drawn is kept if it is large enough: 200 x 0 with a least size of
        // 50 x 40 gives 200 x 40.
        const VSize least = made->GetMinSize();
        width = std::max(width, least.cx);
        height = std::max(height, least.cy);
        break;
      }
    }
  }

  // The position arrives in root coordinates and is converted to this layout's level. The width
  // and height are added unconverted.
  const VPoint at = coordinates_ != nullptr ? coordinates_->RootToLocalPoint(left, top) : VPoint{left, top};
  made->OnSetRect(view, at.x, at.y, at.x + width, at.y + height);

  auto* target = dynamic_cast<MessageTargetI*>(view);
  switch (hint->kind) {
    case kFrameText:
      if (follow_up && target != nullptr) {
        // For pasted text the follow-up is sent, so it is handled before this method goes on;
        // otherwise it is posted and waits its turn. The message carries a bare frame pointer, so
        // the frame must still exist when it arrives.
        if (paste_text) {
          target->SendMessage(UM_VIEW_NEW_FRAME_FOLLOW_UP, 0, AsLParam(made));
        } else {
          PostToTarget(target, UM_VIEW_NEW_FRAME_FOLLOW_UP, 0, AsLParam(made));
        }
      }
      break;
    case kFrameDrawing:
      // The 1 tells the receiver that the new frame is a drawing; text frames send 0.
      if (follow_up && target != nullptr) PostToTarget(target, UM_VIEW_NEW_FRAME_FOLLOW_UP, 1, AsLParam(made));
      break;
    case kFrameAnswer: {
      const int kind = AnswerKindOf(made);
      auto* answer = dynamic_cast<DScnFrameAnswerC*>(made);
      // These kinds were wrapped for a provisional size when the frame was made, so their text is
      // wrapped again for the final rectangle, along the height if it is vertical.
      if ((kind == kAnswerMaskChoice || kind == kAnswerMaskInput) && answer != nullptr && answer->GetDocument() != nullptr) {
        DocDataC* document = answer->GetDocument();
        document->SetWrapWidth(document->GetDefaultFont().vertical != 0 ? height : width);
        document->Relayout();
      }
      break;
    }
    case kFrameMessage:
      // Answer frames had this done right after their creation, so among the cases here only the
      // message frame needs it.
      if (screen != nullptr) screen->UpdateCtrlMode(view, false);
      break;
    default:
      break;
  }
  // Runs last because the root can be fitted only once the new frame has its final rectangle.
  if (screen != nullptr) screen->FitRootFrame(view);
  return made->GetLayout();
}
