// Feeds arbitrary bytes to the text frame as the body of a pasted frame record and as its undo
// snapshots of content, text format and rectangle. The frame built from them writes itself into a
// page and into a frame record; the record's body builds a second frame, whose record builds a
// third, and the second and third show the same text in the same format. A snapshot the frame
// takes of itself after a restore must restore: the rectangle and format snapshots come out the
// same, the content snapshot shows the same document again.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "fontconfig_caches.h"
#include "fuzz_check.h"
#include "fuzz_measurer.h"
#include "markup/screenfiles/htmlobj.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/textframe.h"

namespace {

const char kPage[] = "<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY></BODY></HTML>";

// A text frame pasted from `body` under `root`, at a fixed place.
DScnFrameTextC* Paste(DScnFrameC& root, VCoordC& coords, const ByteArrayC& body, TAG_NODE* element,
                      const FixedMeasurer& measurer) {
  CLIP_HINT_TEXT hint;
  hint.coordinates = &coords;
  hint.element = element;
  hint.body = body;
  auto* frame = static_cast<DScnFrameTextC*>(root.CreateChildFrame(nullptr, &hint));
  Check(frame != nullptr);
  frame->SetRect(nullptr, 0, 0, 200, 100);
  frame->GetDocument()->SetMeasurer(&measurer);
  frame->GetDocument()->Relayout();
  return frame;
}

// The body of a frame record: everything behind the record header and the base block.
ByteArrayC BodyOf(const ByteArrayC& record) {
  CLIP_HINT_TEXT hint;
  std::int64_t cursor = 8;
  Check(ReadFrameBaseBlock(cursor, record, hint));
  ByteArrayC body;
  for (std::int64_t i = cursor; i < record.GetSize(); ++i) body.Add(record.GetData()[i]);
  return body;
}

// What a reader sees of a document: its text and the format at every position.
std::string Shown(const DocDataC& document) {
  std::string shown;
  document.GetPlainText(shown, true);
  for (int pos = 0; pos <= document.GetTotal(); ++pos) {
    ByteArrayC font;
    document.GetFontAtPos(pos).Write(font);
    shown.append(reinterpret_cast<const char*>(font.GetData()), static_cast<std::size_t>(font.GetSize()));
  }
  return shown;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = (RegisterTextFrameKind(), true);
  (void)registered;
  const ByteArrayC bytes(data, size);
  FixedMeasurer measurer;
  DHtmlObjC page;
  Check(page.GetML()->Parse(kPage, ""));
  page.GetML()->BuildTree();
  DScnBaseC screen;
  VCoordC coords;
  FRAME_HINT_BASE root_hint(kFramePage);
  root_hint.coordinates = &coords;
  DScnFrameC root(nullptr, &screen, &root_hint);

  DScnFrameTextC* frame = Paste(root, coords, bytes, page.MakeForm(0), measurer);
  frame->SetHasClickAreas(1);
  frame->WriteHtml(&page);
  StringList names;
  frame->ListVariableNames(names);
  std::vector<ClickAreaInfoC> answers, others;
  frame->SplitClickAreas(answers, others);

  ByteArrayC first;
  frame->WriteFrameBytes(first);
  std::int64_t cursor = 0;
  std::uint32_t length = 0, kind = 1;
  first.GetBigEndian(4, cursor, length);
  first.GetBigEndian(4, cursor, kind);
  Check(length == first.GetSize() && kind == 0);
  DScnFrameTextC* second = Paste(root, coords, BodyOf(first), nullptr, measurer);
  ByteArrayC second_record;
  second->WriteFrameBytes(second_record);
  DScnFrameTextC* third = Paste(root, coords, BodyOf(second_record), nullptr, measurer);
  ByteArrayC third_record;
  third->WriteFrameBytes(third_record);
  // A paste inserts the parts, so a format unit may merge with its neighbour and the fields its
  // mask leaves out may take the format before it: the records may differ, what the text shows
  // may not.
  Check(Shown(*third->GetDocument()) == Shown(*second->GetDocument()));

  // The rectangle goes last: its values may be anything, and nothing measures it afterwards.
  for (int aspect : {kUndoContent, kUndoTextFormat, kUndoProperties}) {
    frame->RestoreState(nullptr, aspect, bytes);
    ByteArrayC saved;
    frame->SaveState(aspect, saved);
    Check(frame->RestoreState(nullptr, aspect, saved) == 1);
    ByteArrayC again;
    frame->SaveState(aspect, again);
    if (aspect != kUndoContent) {
      Check(again == saved);
      continue;
    }
    // A restored document takes its parts the way a paste does: the format unit that keeps the
    // text behind the insertion may merge into the last unit and narrow its mask to what that
    // unit changes. The bytes may differ; what the document shows may not.
    const std::string shown = Shown(*frame->GetDocument());
    Check(frame->RestoreState(nullptr, aspect, again) == 1);
    Check(Shown(*frame->GetDocument()) == shown);
  }
  return 0;
}
