/*
 * Connects a text frame's document to the screen view: commands, in-place editing, drawing and
 * searching all reach the rich text through the frame. The format, line-gap, rectangle and replace
 * commands open an undo step before the change, then commit it, or drop it when nothing changed.
 * The wrap width is derived from the view rectangle and the text direction, so UpdateOutline has
 * to run after either changes. An editing session lies between BeginEditText and EndEditText; the
 * second finishes a separate copy of the text before handing it to the frame.
 */
#include "screen/textlayout.h"

#include "content/drawing/sdosuper.h"
#include "content/richtext/docdata.h"
#include "content/richtext/strediter.h"
#include "content/richtext/textarea.h"
#include "core/strutil.h"
#include "markup/screenfiles/contentops.h"
#include "screen/scnbase.h"
#include "screen/scndoc.h"
#include "screen/scnframe.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "screen/textframe.h"
#include "storage/filemanager.h"

namespace {

// The single slot is made on first use, so a maker can be installed during static initialization
// as well.
FrameRectDialogMaker& FrameRectDialogSlot() {
  static FrameRectDialogMaker maker;
  return maker;
}

// Whether `text` holds `search` starting at a character border; case-insensitive comparison
// folds single-byte letters only.
bool ContainsText(const std::string& text, const std::string& search, bool match_case) {
  // An empty search would match at the first position, so it counts as not found.
  if (search.empty() || search.size() > text.size()) return false;
  // Steps by whole characters: in a two-byte character followed by "A", a search for "A" tries
  // positions 0 and 2, never the trail byte at 1.
  for (std::size_t pos = 0; pos + search.size() <= text.size();
       pos += static_cast<std::size_t>(CharSizeAt(text, pos))) {
    const std::string_view window = std::string_view(text).substr(pos, search.size());
    if (match_case ? window == search : EqualsNoCaseMb(window, search)) return true;
  }
  return false;
}

}  // namespace

FrameRectDialogMaker SetFrameRectDialogMaker(FrameRectDialogMaker maker) {
  // The old maker is moved out first; the assignment then gives the moved-from slot a definite
  // value again.
  FrameRectDialogMaker previous = std::move(FrameRectDialogSlot());
  FrameRectDialogSlot() = std::move(maker);
  return previous;
}

std::unique_ptr<DlgEditFrameRectC> MakeFrameRectDialog() {
  // Calling an empty std::function throws, so the slot is tested before the call.
  return FrameRectDialogSlot() ? FrameRectDialogSlot()() : nullptr;
}

DScnLayoutTextC::DScnLayoutTextC(VScreenC* view, DScnFrameTextC* frame, VCoordC* coordinates)
    : DScnLayoutC(view, frame, coordinates) {}

// The cast relies on the constructor, which accepts no other frame type.
DScnFrameTextC* DScnLayoutTextC::TextFrame() const { return static_cast<DScnFrameTextC*>(GetFrame()); }

DocDataC* DScnLayoutTextC::Document() const {
  // GetDocument carries out a deferred layout, so callers that must not trigger one have to go to
  // the frame instead.
  return TextFrame() != nullptr ? TextFrame()->GetDocument() : nullptr;
}

// Lines of vertical text run downwards, so the height limits them: a view rectangle 300 wide and
// 100 high gives 300 for horizontal text and 100 for vertical.
int DScnLayoutTextC::WrapWidthFor(const DocDataC& document) const {
  const VRect rect = GetViewRect();
  return document.GetDefaultFont().vertical != 0 ? rect.Height() : rect.Width();
}

void DScnLayoutTextC::GetFontInfo(FONT_INFO& out) const {
  if (DocDataC* document = Document()) {
    out = document->GetDefaultFont();
  } else {
    DScnLayoutC::GetFontInfo(out);
  }
}

int DScnLayoutTextC::GetLineGap() const {
  DocDataC* document = Document();
  return document != nullptr ? document->GetLineGap() : 0;
}

const void* DScnLayoutTextC::GetFrameDocument() const { return Document(); }

void DScnLayoutTextC::UpdateOutline(VScreenC* view) {
  DScnFrameTextC* frame = TextFrame();
  // The format and the wrap width need no layout: a layout left for later stays left.
  DocDataC* document = frame != nullptr ? frame->GetDocumentAsItStands() : nullptr;
  if (document == nullptr || view == nullptr) return;
  DScnLayoutC::UpdateOutline(view);
  const int wrap = WrapWidthFor(*document);
  // Laying out is skipped while the width is unchanged. A deferred document only stores the new
  // width, which its first layout then uses.
  if (wrap != document->GetWrapWidth()) {
    document->SetWrapWidth(wrap);
    if (frame->IsLayoutDeferred()) {
      // The layout made later takes the new width.
    } else {
      document->Relayout();
    }
  }
  // The background colour belongs to the first outline object; with an empty list there is nothing
  // to fill.
  if (!GetObjects().empty()) {
    const FONT_INFO& font = document->GetDefaultFont();
    SDOSuperC* outline = GetObjects().front();
    outline->SetFill(font.backFill, font.backColor);
    outline->Invalidate();
  }
}

void DScnLayoutTextC::OnLButtonDblClk(VScreenC* view, int x, int y) {
  if (view != nullptr) view->BeginTextEdit(this);
}

void DScnLayoutTextC::Activate(VScreenC* view, SDOSuperC* object) {
  if (view == nullptr) return;
  view->BeginTextEdit(this);
  Select();
}

void DScnLayoutTextC::EndEdit(VScreenC* view) {
  if (view == nullptr) return;
  // Document addresses are compared, so a session on another frame's text goes on. The null test
  // keeps a layout without a document from matching a view that edits nothing.
  const void* edited = view->GetEditedDocument();
  if (edited != nullptr && edited == GetFrameDocument()) view->EndTextEdit();
}

bool DScnLayoutTextC::EditProperties(VScreenC* view) { return EditScreenPropertiesOfFrame(view); }

void DScnLayoutTextC::EditDetails(VScreenC* view, SDOSuperC* object) {
  DScnFrameTextC* frame = TextFrame();
  if (frame == nullptr) return;
  ScnEditStepC step(this, kUndoProperties);
  std::unique_ptr<DlgEditFrameRectC> dialog = FrameRectDialogSlot() ? FrameRectDialogSlot()() : nullptr;
  bool accepted = false;
  if (dialog != nullptr) {
    dialog->SetData(GetRect());
    accepted = dialog->DoModal(view != nullptr ? view->GetOwnerWindow() : nullptr) == platform::ui::IDOK;
  }
  // Covers Cancel and a missing dialog alike, so `dialog` is not null from here on.
  if (!accepted) {
    step.Drop();
    return;
  }
  const VRect rect = dialog->GetData();
  frame->SetRect(view, rect.left, rect.top, rect.right, rect.bottom);
  step.Commit();
}

void DScnLayoutTextC::SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) {
  DocDataC* document = Document();
  if (view == nullptr || document == nullptr) return;
  ScnEditStepC step(this, kUndoTextFormat);
  if (!document->SetDefaultFont(mask, &font)) {
    step.Drop();
    return;
  }
  // The new format may change the text direction or the background, and both feed the outline and
  // the wrap width.
  UpdateOutline(view);
  GetFrame()->MarkScreenModified();
  step.Commit();
}

void DScnLayoutTextC::SetLineGap(VScreenC* view, int gap) {
  DocDataC* document = Document();
  if (document == nullptr) return;
  ScnEditStepC step(this, kUndoTextFormat);
  if (!document->SetLineGap(gap)) {
    step.Drop();
    return;
  }
  GetFrame()->MarkScreenModified();
  step.Commit();
}

void DScnLayoutTextC::BeginEditText(VScreenC* view, CtrlStrEditorC& editor) {
  DocDataC* document = Document();
  if (document == nullptr) return;
  const VRect rect = GetViewRect();
  editor.SetDocument(0, CtrlStrEditorC::kInPlace, *document, rect.Width(), rect.Height());
}

void DScnLayoutTextC::EndEditText(VScreenC* view, CtrlStrEditorC& editor) {
  DScnFrameTextC* frame = TextFrame();
  if (frame == nullptr) return;
  DocDataC edited;
  editor.GetDocument(edited);
  // Set before Relayout, so the lines are laid out with the frame's coordinates.
  edited.SetCoord(GetCoordinates());
  // Measured with the edited copy, whose text direction may differ from that of the document still
  // in the frame.
  const int wrap = WrapWidthFor(edited);
  if (wrap != edited.GetWrapWidth()) {
    edited.SetWrapWidth(wrap);
    edited.Relayout();
  }
  if (editor.IsModified()) frame->MarkScreenModified();

  // The object files of the links come into the course the way each link asks for.
  const std::string screen_id = frame->GetScreenName();
  bool has_links = false;
  std::vector<int> ids;
  edited.GetTextAreaIds(ids);
  for (int id : ids) {
    auto* area = dynamic_cast<TXAreaDataC*>(edited.FindTextArea(id));
    if (area == nullptr || area->GetKind() != TXAreaDataC::kClickArea) continue;
    // Set ahead of the tests below, so links without an object file count too.
    has_links = true;
    ClickAreaInfoC& action = area->GetAction();
    if (action.GetOption() != kClickActionShowObject) continue;
    std::string file;
    int underline = 1;
    int external_player = 1;
    action.GetObjectFile(file, underline, external_player);
    if (file.empty()) continue;
    std::string copied;
    // A nonzero copy flag brings the file in under this screen's id; zero puts it into the common
    // files.
    const bool ok = action.GetCopyFlag() != 0 ? CopyMediaIntoCourse(screen_id, file, copied, true, true)
                                              : CopyFileIntoCommon(file, copied, true);
    // A failed copy leaves the link's file name as it was. The underline and player settings go
    // back unchanged with the new name.
    if (ok && !copied.empty() && !EqualsNoCaseMb(copied, file)) action.SetObjectFile(copied, underline, external_player);
  }
  if (has_links) frame->SetHasClickAreas(1);
  // Comes after the links are rewritten and before SyncAnswerData, which has to find the new text
  // in the frame.
  frame->SetDocument(edited, editor.IsModified());
  // Upper case makes the id tests independent of case; title and ending pages take no part in the
  // answer data.
  const std::string key = ToUpperMb(screen_id);
  if (!FFileManagerC::IsTitlePageId(key) && !FFileManagerC::IsEndingPageId(key)) frame->SyncAnswerData();
  UpdateOutline(view);
}

void DScnLayoutTextC::DrawText(platform::gfx::Dc& dc) {
  DocDataC* document = Document();
  if (document == nullptr) return;
  const VRect rect = GetViewRect();
  DrawObjList objects;
  document->CollectDrawObjects(false, objects);
  for (const auto& object : objects) {
    // Each object is given the size of the whole frame, not its own, before it draws.
    object->extent_width = rect.Width();
    object->extent_height = rect.Height();
    object->Draw(dc, DPDrawObjC::kPlain);
  }
}

void DScnLayoutTextC::WriteFrameRecord(ByteArrayC& bytes) const {
  bytes.RemoveAll();
  if (DScnFrameTextC* frame = TextFrame()) frame->WriteFrameBytes(bytes);
}

bool DScnLayoutTextC::FindText(const std::string& search, bool match_case) const {
  DocDataC* document = Document();
  if (document == nullptr) return false;
  std::string text;
  document->GetPlainText(text, true);
  return ContainsText(text, search, match_case);
}

bool DScnLayoutTextC::ReplaceText(const std::string& search, bool match_case, const std::string* replacement,
                                  bool from_caret, VScreenC* view) {
  DocDataC* document = Document();
  if (document == nullptr) return false;
  // A plain search, or a replacement without a view, gets a default-made step, so the Drop and
  // Commit calls below need no test of their own.
  ScnEditStepC step = replacement != nullptr && view != nullptr ? ScnEditStepC(this, kUndoContent) : ScnEditStepC();
  if (!document->FindText(search, match_case, replacement, from_caret)) {
    step.Drop();
    return false;
  }
  // A plain search ends here, before the screen is marked modified.
  if (replacement == nullptr) return true;
  if (view != nullptr) UpdateOutline(view);
  GetFrame()->MarkScreenModified();
  step.Commit();
  return true;
}
