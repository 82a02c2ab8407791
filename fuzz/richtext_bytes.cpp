// Feeds arbitrary bytes to the readers of the rich-text byte form, as an undo snapshot, a frame
// record or the editor's clipboard format would bring them, then lays out, edits and writes what
// was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "content/richtext/docmeasure.h"
#include "core/bytearray.h"
#include "core/strutil.h"
#include "core/vcoord.h"
#include "fuzz_measurer.h"

namespace {

void Exercise(DocDataC& doc) {
  ByteArrayC out;
  doc.WriteBytes(out);
  std::string text;
  doc.GetPlainText(text, true);
  DrawObjList objects;
  doc.CollectDrawObjects(true, objects);
  const int total = doc.GetTotal();
  doc.SetCaretAndAnchor(total, total / 2);
  doc.GetSelectedText(text);
  doc.WritePartsBytes(out, false);
  doc.MoveCaret(true, DocDataC::kMoveLeft);
  doc.MoveCaret(false, DocDataC::kMoveUp);
  doc.SelectByPoints(5, 5, 200, 40);
  doc.AddTextAreaFromSelection();
  doc.FindText("a", false, nullptr, true);
  doc.DeleteSelection();
  doc.InsertText("x\r\ny");
  doc.WriteBytes(out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ByteArrayC bytes(data, size);
  VCoordC coord;
  FixedMeasurer measurer;
  {
    DocDataC doc;
    doc.SetCoord(&coord);
    doc.SetMeasurer(&measurer);
    doc.SetInputBoxMode(size % 2);
    std::int64_t cursor = 0;
    if (doc.ReadBytes(cursor, bytes)) Exercise(doc);
  }
  {
    // The same bytes as a clipboard fragment pasted into a text.
    DocDataC doc;
    doc.SetCoord(&coord);
    doc.SetMeasurer(&measurer);
    doc.SetWrapWidth(60);
    doc.InsertText("abc\r\ndef");
    doc.SetCaretAndAnchor(2, -1);
    std::int64_t cursor = 0;
    if (doc.InsertPartsBytes(cursor, bytes)) Exercise(doc);
  }
  return 0;
}
