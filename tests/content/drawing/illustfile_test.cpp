/*
 * Checks the text form of a drawing, an svg-like document: it is compared byte for byte with a
 * hand-written example, read back, fed with odd or damaged elements and compared with the
 * clipboard and byte forms, and the drawing is rendered to a PNG. Shapes are built by the same
 * steps the mouse takes, then written with BuildFileText or Save and read with LoadFromText or
 * Load. Many tests write the loaded drawing again, since the text or bytes must then match the
 * first ones. Strings are measured, so a fake view that brings the fonts has to exist before them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <string>
#include <vector>

#include "content/drawing/illustcore.h"
#include "content/images/png_glue.h"
#include "content/richtext/textmeasure.h"
#include "core/appenv.h"
#include "platform/text/cp932.h"
#include "tests/content/drawing/sdo_fakes.h"
#include "tests/support/temp_dir.h"

namespace {

using platform::text::Sjis;

struct Drawing {
  // No layout and no view are set, only the coordinates. The constructor body runs after the
  // members are built, so the fonts and coordinates declared at the bottom are ready by now.
  Drawing() { drawing.SetContext(nullptr, nullptr, &coord); }
  // At least two points are needed, as the first two are used for any kind. The defaults give a
  // solid black pen of width 1, no fill, white colours and an opaque background.
  SDORubberC* Add(int kind, std::vector<VPoint> points, int pen_style = 1, int pen_width = 1,
                  COLORREF pen_colour = 0, int brush_style = 0, COLORREF brush_colour = 0xFFFFFF,
                  COLORREF back = 0xFFFFFF, int transparent = 0) {
    SDORubberC* s = drawing.NewShape();
    drawing.SetShapeStyle(s, kind, pen_style, pen_width, pen_colour, brush_style, brush_colour, back,
                          transparent);
    // As the mouse makes them: each further click fixes the vertex under the pointer and the
    // pointer moves on to the next one.
    drawing.StartShapePoints(s, points[0].x, points[0].y);
    drawing.MoveLastShapePoint(s, points[1].x, points[1].y);
    // For points A, B and C the shape starts at A with its last point moved to B. The loop then
    // fixes B, which adds another point, and moves that one to C. With two points it does not run.
    for (size_t i = 2; i < points.size(); ++i) {
      drawing.AddShapeVertex(s, points[i - 1].x, points[i - 1].y);
      drawing.MoveLastShapePoint(s, points[i].x, points[i].y);
    }
    drawing.FinishOpenShape();
    return s;
  }
  // A string placed as the drawing layout places one: its measured box right of and below the
  // point, or for vertical writing left of and below it with the text's height as its width.
  SDORubberC* AddText(VPoint at, const std::string& text, int line_height, FONT_INFO font = {}) {
    SDORubberC* s = drawing.NewShape();
    drawing.SetShapeStyle(s, SDORubberC::kString, 0, 0, font.textColor, font.backFill ? 1 : 0,
                          font.backColor, font.backColor, 1);
    ILLUST_TEXT_INFO info;
    info.font = font;
    info.lineHeight = line_height;
    info.text = text;
    drawing.SetShapeTextInfo(s, &info);
    drawing.StartShapePoints(s, at.x, at.y);
    VSize size;
    MeasureText(size, coord, text, line_height, font);
    // The measured cx runs along the text and cy across the lines, so vertical writing swaps them.
    // A size of 60 by 18 at (350, 150) gives a box from 332 to 350 across and from 150 to 210
    // down.
    if (font.vertical)
      drawing.SetShapeGeometry(s, at.x - size.cy, at.y, at.x, at.y + size.cx);
    else
      drawing.SetShapeGeometry(s, at.x, at.y, at.x + size.cx, at.y + size.cy);
    drawing.FinishOpenShape();
    return s;
  }
  std::string Text(int w = 400, int h = 300) const {
    std::string text;
    drawing.BuildFileText(w, h, text);
    return text;
  }
  vt_test::FakeView fonts_first;  // the project's fonts before any measuring
  VCoordC coord;
  DIllustCoreC drawing;
};

// The example drawing of the file format, written out by hand in data/drawing_example.ils: a
// line, a dashed rectangle with the blue grid hatch on white, and a string with a line height
// of 18.
void BuildExample(Drawing& d) {
  // The shapes are written in this order, and the result is compared with the data file byte for
  // byte. A change to any value here needs the same change there.
  d.Add(SDORubberC::kLine, {{10, 10}, {120, 60}});
  d.Add(SDORubberC::kRectangle, {{20, 80}, {120, 130}}, 2, 2, 0, 3, RGB(0, 0, 255), 0xFFFFFF, 0);
  d.AddText({30, 150}, Sjis("図の説明"), 18);
}

TEST(IllustFileTest, TheExampleIsWrittenByteForByte) {
  Drawing d;
  BuildExample(d);
  vt_test::TempDir dir;
  // The mixed case of the name is the point of the test: saving must not fold it, or the file
  // would turn up under another name.
  const std::string path = vt_test::InternalPath(dir / "Example.ILS");
  d.drawing.SetPath(path);
  ASSERT_TRUE(d.drawing.Save(400, 300));
  const std::string golden = vt_test::ReadFileBytes(vt_test::DataFile("drawing_example.ils"));
  // If the data file could not be read, an empty string might otherwise match an equally empty
  // result.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(vt_test::ReadFileBytes(dir / "Example.ILS"), golden) << "saved at the path as given";
  EXPECT_FALSE(std::filesystem::exists(dir / "example.ils")) << "never at a lower-cased path";
  EXPECT_EQ(d.drawing.GetPath(), path);
  EXPECT_EQ(d.Text(), golden);
}

TEST(IllustFileTest, TheExampleReadsBackToTheSameDrawing) {
  Drawing d;
  d.drawing.SetPath(vt_test::InternalPath(vt_test::DataFile("drawing_example.ils")));
  ASSERT_TRUE(d.drawing.Load());
  ASSERT_EQ(d.drawing.GetShapeCount(), 3);
  Drawing original;
  BuildExample(original);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SDORubberC* a = d.drawing.GetShape(i);
    const SDORubberC* b = original.drawing.GetShape(i);
    EXPECT_EQ(a->GetGeometryPoints(), b->GetGeometryPoints());
    int ka, kb, sa[5], sb[5];
    COLORREF ca[3], cb[3];
    // The integers come back as pen style, pen width, brush style and transparency, the colours as
    // pen, brush and background. Only four of the five integers are filled, which is why the
    // comparison stops at sa + 4.
    d.drawing.GetShapeStyle(a, &ka, &sa[0], &sa[1], &ca[0], &sa[2], &ca[1], &ca[2], &sa[3]);
    original.drawing.GetShapeStyle(b, &kb, &sb[0], &sb[1], &cb[0], &sb[2], &cb[1], &cb[2], &sb[3]);
    EXPECT_EQ(ka, kb);
    EXPECT_EQ(std::vector<int>(sa, sa + 4), std::vector<int>(sb, sb + 4));
    EXPECT_EQ(std::vector<COLORREF>(ca, ca + 3), std::vector<COLORREF>(cb, cb + 3));
    EXPECT_EQ(a->GetText(), b->GetText());
  }
  EXPECT_EQ(d.Text(), vt_test::ReadFileBytes(vt_test::DataFile("drawing_example.ils")));
}

TEST(IllustFileTest, FontSizeIsWrittenAtOneHundredPerCent) {
  Drawing d;
  d.coord.SetZoom(200);
  d.coord.SetDevice(VCoordC::kDisplay, VCoordC::kUnitPixels, 120, 120);
  d.AddText({0, 20}, "abc", 18);
  // A size of 105 is 10.5 points, or 10.5 * 96 / 72 = 14 pixels at 96 dots per inch. Neither the
  // zoom of 200 nor the 120 dots per inch of the device may find its way into the file.
  EXPECT_NE(d.Text().find("font-size:14;"), std::string::npos);
  DIllustCoreC read;
  ASSERT_TRUE(read.LoadFromText(d.Text()));
  EXPECT_EQ(read.GetShape(0)->GetText().font.size, 105);
}

TEST(IllustFileTest, EmptyDrawingAndFailures) {
  Drawing d;
  EXPECT_EQ(d.Text(100, 50),
            "<?xml version=\"1.0\" standalone=\"yes\" ?>\r\n<!DOCTYPE svg>\r\n"
            "<svg width=\"100\" height=\"50\" viewBox=\"0 0 100 50\">\r\n</svg>\r\n");
  DIllustCoreC read;
  // A document without shapes is a valid drawing, so loading succeeds and leaves the list empty.
  // That differs from the failures below, such as a document with no svg element.
  EXPECT_TRUE(read.LoadFromText(d.Text(100, 50)));
  EXPECT_EQ(read.GetShapeCount(), 0);

  DIllustCoreC none;
  EXPECT_FALSE(none.Save(10, 10)) << "no path";
  EXPECT_FALSE(none.Load());
  // The path names a folder that is not there, so the load has to fail cleanly through its return
  // value.
  none.SetPath("\\no\\such\\folder\\x.ils");
  EXPECT_FALSE(none.Load());
  EXPECT_FALSE(none.LoadFromText("<html><body><p>x</p></body></html>"));
}

// Reads one element inside an svg document.
DIllustCoreC* ReadOne(DIllustCoreC& d, const std::string& element) {
  // The load itself must succeed whatever the element is. A bad element is left out and does not
  // spoil the document around it.
  const std::string text = "<svg width=\"10\" height=\"10\">\r\n" + element + "\r\n</svg>\r\n";
  EXPECT_TRUE(d.LoadFromText(text));
  return &d;
}

TEST(IllustFileTest, ReadingElementsByTable) {
  struct Case {
    const char* name;
    std::string element;
    // Both angles are needed for a pie, and without a fill that becomes an arc; with only one of
    // them the shape stays an ellipse. A polyline with a fill colour, or with its sequence line
    // turned off, becomes a polygon. An element that lacks a needed number, or has one that cannot
    // be read, is dropped.
    int kind;  // -1: skipped
    // 0 is no fill, 1 solid and 3 the grid hatch. A pattern with an unknown name or unreadable
    // colours falls back to solid. In the pattern name the background colour comes first and the
    // hatch colour second.
    int brush_style;
    // For a rectangle, fill:none gives 0 while a missing fill gives 1, so the two must not be
    // treated alike. A line gets 0 even with no fill given.
    int transparent;
    // The pen style comes from the dash list: 7,7 gives dashes and 2,5 dots, so the numbers need
    // not equal those of a standard list. No list, or one of three numbers, gives a solid line,
    // and stroke:none gives 0.
    int pen_style;
  } cases[] = {
      {"pie without a fill reads as an arc",
       "<ellipse cx=\"50\" cy=\"50\" rx=\"20\" ry=\"10\" bgnangle=\"50,40\" endangle=\"70,50\" style=\"stroke:#000000; stroke-width:1; fill:none\" />",
       SDORubberC::kArc, 0, 0, 1},
      {"pie with a fill", "<ellipse cx=\"50\" cy=\"50\" rx=\"20\" ry=\"10\" bgnangle=\"50,40\" endangle=\"70,50\" style=\"fill:#00FF00\" />",
       SDORubberC::kPie, 1, 0, 1},
      {"ellipse with one angle only", "<ellipse cx=\"5\" cy=\"5\" rx=\"2\" ry=\"2\" bgnangle=\"5,4\" style=\"fill:none\" />",
       SDORubberC::kEllipse, 0, 0, 1},
      {"polyline with a fill colour reads as a polygon",
       "<polyline points=\"0,0 10,0 10,10\" style=\"stroke:#000000; fill:#FF0000\" />", SDORubberC::kPolygon, 1, 0, 1},
      {"polyline with sequenceline false", "<polyline points=\"0,0 10,0\" style=\"fill:none; sequenceline:FALSE\" />",
       SDORubberC::kPolygon, 0, 0, 1},
      {"polyline with one good point", "<polyline points=\"0,0 x,1\" style=\"\" />", -1, 0, 0, 0},
      {"rect with rx but no ry", "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" rx=\"2\" style=\"fill:none\" />",
       SDORubberC::kRectangle, 0, 0, 1},
      {"rect without a fill", "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" style=\"stroke:none\" />",
       SDORubberC::kRectangle, 0, 1, 0},
      {"rect with only a tran declaration", "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" style=\"tran:#00FF00\" />",
       SDORubberC::kRectangle, 1, 1, 1},
      {"rect with a hatch named in lower case",
       "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" style=\"fill:url(#fillpat_grid_FFFFFF0000FF)\" />",
       SDORubberC::kRectangle, 3, 0, 1},
      {"rect with an unknown pattern",
       "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" style=\"fill:url(#FILLPAT_DOTS_FFFFFF0000FF)\" />",
       SDORubberC::kRectangle, 1, 0, 1},
      {"rect with a hatch of bad colours",
       "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" style=\"fill:url(#FILLPAT_GRID_FFFFFF00QQFF)\" />",
       SDORubberC::kRectangle, 1, 0, 1},
      {"rect whose width is not a number", "<rect x=\"0\" y=\"0\" width=\"wide\" height=\"5\" />", -1, 0, 0, 0},
      {"line never transparent", "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" />", SDORubberC::kLine, 0, 0, 1},
      {"line without y2", "<line x1=\"0\" y1=\"0\" x2=\"9\" />", -1, 0, 0, 0},
      {"dash list 2, 5 is dots", "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" style=\"stroke:#000000; stroke-dasharray:2,5\" />",
       SDORubberC::kLine, 0, 0, 3},
      {"dash list 7, 7 is dashes", "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" style=\"stroke-dasharray:7,7\" />",
       SDORubberC::kLine, 0, 0, 2},
      {"three dash numbers are solid", "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" style=\"stroke-dasharray:1,2,3\" />",
       SDORubberC::kLine, 0, 0, 1},
      {"six dash numbers", "<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"9\" style=\"stroke-dasharray:7,4,2,4,2,4\" />",
       SDORubberC::kLine, 0, 0, 5},
      {"text with fill none", "<text x=\"0\" y=\"20\" style=\"fill:none\">a</text>", -1, 0, 0, 0},
      {"text without a fill", "<text x=\"0\" y=\"20\" style=\"font-size:14\">a</text>", -1, 0, 0, 0},
      {"text filled with a pattern",
       "<text x=\"0\" y=\"20\" style=\"fill:url(#FILLPAT_HORZ_FFFFFF000000)\">a</text>", -1, 0, 0, 0},
      {"text without a string", "<text x=\"0\" y=\"20\" style=\"fill:#000000\"></text>", -1, 0, 0, 0},
      {"text", "<text x=\"0\" y=\"20\" style=\"fill:#000000\">a</text>", SDORubberC::kString, 0, 1, 0},
      {"unknown element", "<circle cx=\"1\" cy=\"1\" r=\"1\" />", -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vt_test::FakeView fonts_first;
    DIllustCoreC d;
    ReadOne(d, c.element);
    // The document was still accepted, as ReadOne checks, so an empty list means that only this
    // element was skipped.
    if (c.kind < 0) {
      EXPECT_EQ(d.GetShapeCount(), 0);
      continue;
    }
    ASSERT_EQ(d.GetShapeCount(), 1);
    int kind, pen_style, brush_style, transparent;
    d.GetShapeStyle(d.GetShape(0), &kind, &pen_style, nullptr, nullptr, &brush_style, nullptr, nullptr,
                    &transparent);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(brush_style, c.brush_style);
    EXPECT_EQ(transparent, c.transparent);
    EXPECT_EQ(pen_style, c.pen_style);
  }
}

TEST(IllustFileTest, PolygonsPiesAndPatternsRoundTrip) {
  Drawing d;
  // The first polygon is open and the second repeats its first point at the end. Both are written
  // closed, with that point once at the end, and both read back as three corners without it.
  d.Add(SDORubberC::kPolygon, {{0, 0}, {40, 0}, {40, 30}}, 1, 1, 0, 1, RGB(255, 0, 0));
  d.Add(SDORubberC::kPolygon, {{0, 50}, {40, 50}, {40, 80}, {0, 50}}, 1, 1, 0, 1, RGB(255, 0, 0));
  SDORubberC* pie = d.Add(SDORubberC::kPie, {{100, 100}, {200, 160}}, 4, 3, RGB(1, 2, 3), 5, RGB(0, 0, 255), RGB(0, 255, 0), 1);
  d.drawing.SetShapeArcPercents(pie, 20, 0, 100, 70);
  SDORubberC* round = d.Add(SDORubberC::kRoundRect, {{10, 200}, {90, 260}}, 1, 1, 0, 5, RGB(0, 0, 255), RGB(0, 255, 0));
  d.drawing.SetShapeRoundness(round, 12, 8);
  d.Add(SDORubberC::kEllipse, {{300, 10}, {360, 50}}, 0, 0, 0, 5, RGB(0, 0, 255), 0xFFFFFF);
  d.Add(SDORubberC::kPolyline, {{300, 100}, {320, 140}, {340, 100}});
  d.Add(SDORubberC::kArc, {{300, 200}, {360, 260}}, 3, 1);
  const std::string text = d.Text();
  EXPECT_NE(text.find("points=\"0,0 40,0 40,30 0,0\""), std::string::npos) << "closed on writing";
  EXPECT_NE(text.find("points=\"0,50 40,50 40,80 0,50\""), std::string::npos) << "already closed";
  EXPECT_NE(text.find("tran:url(#FILLPAT_SLASHRD_00FF000000FF)"), std::string::npos);
  // The pie and the rounded rectangle share one pattern; the ellipse's other background gives a
  // second one.
  EXPECT_NE(text.find("<pattern id=\"FILLPAT_SLASHRD_FFFFFF0000FF\""), std::string::npos);
  std::size_t patterns = 0;
  // The shapes with a hatch are the pie, the rounded rectangle and the ellipse, but each pair of
  // colours is defined only once. Blue on green serves the first two and blue on white the
  // ellipse, so two definitions are expected.
  for (std::size_t at = text.find("<pattern "); at != std::string::npos; at = text.find("<pattern ", at + 1))
    ++patterns;
  EXPECT_EQ(patterns, 2u);

  DIllustCoreC read;
  ASSERT_TRUE(read.LoadFromText(text));
  ASSERT_EQ(read.GetShapeCount(), d.drawing.GetShapeCount());
  std::vector<VPoint> points;
  read.GetShapePoints(read.GetShape(0), points);
  EXPECT_EQ(points, (std::vector<VPoint>{{0, 0}, {40, 0}, {40, 30}}));
  read.GetShapePoints(read.GetShape(1), points);
  EXPECT_EQ(points, (std::vector<VPoint>{{0, 50}, {40, 50}, {40, 80}}));
  // The file holds the arc handles as points; the percentages follow from them.
  VPoint start, end, written_start, written_end;
  read.GetShape(2)->GetArcPoints(start, end);
  pie->GetArcPoints(written_start, written_end);
  EXPECT_EQ(start, written_start);
  EXPECT_EQ(end, written_end);
  EXPECT_EQ(read.GetShapeRoundness(read.GetShape(3)), (VPoint{12, 8}));
  std::string again;
  read.BuildFileText(400, 300, again);
  // Writing the loaded drawing again must give the same text, which also covers the properties
  // that are not compared one by one above.
  EXPECT_EQ(again, text);
}

// The example drawing and one shape of every other kind. Solid fills keep their colour as the
// background too, and the arc handles sit at whole edges, because that is what a drawing file
// can hold (it stores the handles as points, not as percentages).
void BuildEveryKind(Drawing& d) {
  BuildExample(d);
  d.Add(SDORubberC::kPolygon, {{150, 10}, {190, 10}, {170, 40}}, 1, 1, 0, 1, RGB(255, 0, 0), RGB(255, 0, 0));
  d.Add(SDORubberC::kPolyline, {{200, 10}, {220, 40}, {240, 10}}, 1, 3, RGB(0, 128, 0));
  SDORubberC* round = d.Add(SDORubberC::kRoundRect, {{150, 60}, {230, 110}}, 1, 1, 0, 1,
                            RGB(255, 255, 0), RGB(255, 255, 0));
  d.drawing.SetShapeRoundness(round, 10, 10);
  d.Add(SDORubberC::kEllipse, {{250, 60}, {330, 110}}, 5, 1, 0, 4, RGB(0, 0, 255));
  SDORubberC* pie = d.Add(SDORubberC::kPie, {{150, 150}, {230, 230}}, 1, 1, 0, 1, RGB(0, 255, 255),
                          RGB(0, 255, 255), 1);
  // 0 and 100 per cent fall on the edges of the box, so turning the handles into points for the
  // file and back into percentages loses nothing. Values in between could be rounded on the way,
  // and the records would then differ.
  d.drawing.SetShapeArcPercents(pie, 100, 0, 0, 100);
  SDORubberC* arc = d.Add(SDORubberC::kArc, {{250, 150}, {330, 230}}, 1, 2, RGB(255, 0, 255));
  d.drawing.SetShapeArcPercents(arc, 0, 0, 100, 100);
  FONT_INFO font;
  font.size = 120;
  font.bold = 1;
  // Vertical writing takes the other branch of AddText, with the box to the left of the point, and
  // so tests that form through file, clipboard and rendering.
  font.vertical = 1;
  font.textColor = RGB(0, 0, 128);
  font.backFill = 0;
  d.AddText({350, 150}, Sjis("縦書き"), 16, font);
}

TEST(IllustFileTest, EveryKindSavesLoadsAndCopiesToTheSameDrawing) {
  Drawing d;
  BuildEveryKind(d);
  // Three shapes come from the example and seven are added: polygon, polyline, rounded rectangle,
  // ellipse, pie, arc and string.
  ASSERT_EQ(d.drawing.GetShapeCount(), 10);
  ByteArrayC model;
  d.drawing.SaveToBytes(model);

  vt_test::TempDir dir;
  d.drawing.SetPath(vt_test::InternalPath(dir / "all.ils"));
  ASSERT_TRUE(d.drawing.Save(400, 300));
  Drawing read;
  read.drawing.SetPath(vt_test::InternalPath(dir / "all.ils"));
  // The view is set as the receiver before the load and its list is cleared, so a message sent
  // while loading would be caught.
  read.drawing.SetNotify(&read.fonts_first, UM_DRAWING_CHANGED);
  read.fonts_first.messages.clear();
  ASSERT_TRUE(read.drawing.Load());
  EXPECT_TRUE(read.fonts_first.messages.empty()) << "loading does not notify";
  ASSERT_EQ(read.drawing.GetShapeCount(), d.drawing.GetShapeCount());
  for (int i = 0; i < read.drawing.GetShapeCount(); ++i) {
    SCOPED_TRACE(i);
    SDORubberC* loaded = read.drawing.GetShape(i);
    SDORubberC* made = d.drawing.GetShape(i);
    EXPECT_TRUE(loaded->IsFinished());
    if (loaded->GetKind() == SDORubberC::kString) {
      // The file holds a string's box only: the points it was started from are not stored, and
      // once the string is finished nothing uses them. Everything else must match.
      EXPECT_EQ(loaded->GetGeometryPoints(), made->GetGeometryPoints());
      EXPECT_EQ(loaded->GetText(), made->GetText());
      loaded->SetFirstPoint(0, 0);
      made->SetFirstPoint(0, 0);
    }
    ByteArrayC a, b;
    loaded->WriteBytes(a);
    made->WriteBytes(b);
    EXPECT_EQ(a.ToBytes(), b.ToBytes()) << "the record of the shape";
  }
  ByteArrayC loaded_model;
  // The model is taken again because the loop has reset the first point of the string on both
  // sides. SaveToBytes must replace what the array held, or the old bytes would still be in front.
  d.drawing.SaveToBytes(model);
  read.drawing.SaveToBytes(loaded_model);
  EXPECT_EQ(loaded_model, model);

  // The same shapes through the clipboard, pasted where they were.
  MemoryClipboardC clipboard;
  SetProgramClipboard(&clipboard);
  d.drawing.SelectAll();
  ASSERT_TRUE(d.drawing.CopySelection());
  ByteArrayC copied;
  ASSERT_TRUE(clipboard.GetData(kIllustClipboardFormat, copied));
  std::int64_t cursor = 0;
  std::int32_t left = 0, top = 0;
  copied.GetBigEndian(4, cursor, left);
  copied.GetBigEndian(4, cursor, top);
  // The corner is the smallest left and the smallest top of the selection. The line from (10, 10)
  // supplies both.
  EXPECT_EQ((VPoint{left, top}), (VPoint{10, 10}));
  Drawing pasted;
  // Pasting at the corner stored in the block makes the shift zero, so the new drawing must match
  // the model exactly, positions included.
  ASSERT_TRUE(pasted.drawing.PasteAt(left, top));
  ByteArrayC pasted_model;
  pasted.drawing.SaveToBytes(pasted_model);
  // The model was saved before anything was selected, while pasted shapes arrive selected. Equal
  // bytes therefore also require that the selection is not part of the byte form.
  EXPECT_EQ(pasted_model, model);
  pasted.drawing.SelectAll();
  ASSERT_TRUE(pasted.drawing.CopySelection());
  ByteArrayC copied_again;
  ASSERT_TRUE(clipboard.GetData(kIllustClipboardFormat, copied_again));
  EXPECT_EQ(copied_again, copied);
  SetProgramClipboard(nullptr);
}

TEST(IllustFileTest, FontSizesAreReadToTheTenthOfAPoint) {
  // The file gives pixels at 96 to the inch and the font holds tenths of a point, so the factor is
  // 7.5: 14 gives 105, 16 gives 120, and 15 gives 112.5, rounded to 113. Going back, 113 / 7.5 =
  // 15.07 is written as 15 again. A missing or unreadable size counts as 14, and the line height
  // follows the font size unless it is given.
  struct Case {
    const char* style;
    int size;         // tenths of a point
    int line_height;  // logical units
    const char* written;
  } cases[] = {
      {"fill:#000000; font-size:14", 105, 14, "font-size:14;"},
      {"fill:#000000; font-size:16; line-height:30", 120, 30, "font-size:16;"},
      {"fill:#000000; font-size:15", 113, 15, "font-size:15;"},
      {"fill:#000000", 105, 14, "font-size:14;"},
      {"fill:#000000; font-size:large", 105, 14, "font-size:14;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    vt_test::FakeView fonts_first;
    DIllustCoreC d;
    ReadOne(d, std::string("<text x=\"0\" y=\"20\" style=\"") + c.style + "\">a</text>");
    ASSERT_EQ(d.GetShapeCount(), 1);
    EXPECT_EQ(d.GetShape(0)->GetText().font.size, c.size);
    EXPECT_EQ(d.GetShape(0)->GetText().lineHeight, c.line_height);
    std::string text;
    d.BuildFileText(10, 10, text);
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
  }
}

TEST(IllustFileTest, StringsWithADamagedSizeStayInPlace) {
  // Both directions are tried because the box lies on different sides of the point, and a bad size
  // could push the string either way.
  for (const char* writing : {"", "; writing-mode:tb-rl"}) {
    SCOPED_TRACE(writing);
    vt_test::FakeView fonts_first;
    DIllustCoreC d;
    ReadOne(d, std::string("<text x=\"40\" y=\"60\" style=\"fill:#000000; font-size:-30") + writing +
                   "\">abc</text>");
    ASSERT_EQ(d.GetShapeCount(), 1);
    std::string first, second;
    d.BuildFileText(100, 100, first);
    // What the reader makes of the size -30 is left open. What counts is that the point is written
    // back unchanged, and that loading and saving once more changes nothing, so the string cannot
    // drift with each save.
    EXPECT_NE(first.find("<text x=\"40\" y=\"60\""), std::string::npos) << first;
    DIllustCoreC again;
    ASSERT_TRUE(again.LoadFromText(first));
    again.BuildFileText(100, 100, second);
    EXPECT_EQ(second, first);
  }
}

TEST(IllustFileTest, StringsKeepMarkupCharactersAndLineBreaks) {
  Drawing d;
  d.AddText({10, 10}, "  <a & b>\r\n" + Sjis("二行目") + "  ", 18);
  const std::string text = d.Text();
  // The raw characters would be taken for a tag on reading, so they may not appear in the file as
  // typed.
  EXPECT_EQ(text.find("<a & b>"), std::string::npos) << "markup characters are written as entities";
  DIllustCoreC read;
  ASSERT_TRUE(read.LoadFromText(text));
  ASSERT_EQ(read.GetShapeCount(), 1);
  EXPECT_EQ(read.GetShape(0)->GetText().text, "  <a & b>\n" + Sjis("二行目") + "  ")
      << "a single line feed between the lines; blanks are written as entities and so survive";
}

TEST(IllustFileTest, EveryKindRendersToPng) {
  Drawing d;
  BuildEveryKind(d);
  vt_test::TempDir dir;
  std::vector<std::uint8_t> dib;
  ASSERT_TRUE(RenderDrawingDib(d.drawing, 400, 300, dib));
  PngWriteParams params;
  params.path = vt_test::InternalPath(dir / "example.png");
  params.dib = dib;
  ASSERT_TRUE(WritePngFromDIB(params));
  PngDib png;
  ASSERT_TRUE(ReadPngToDIB(params.path, png));
  EXPECT_EQ(png.size, (VSize{400, 300}));
  auto pixel = [&](int x, int y) {
    // The picture is 400 pixels wide with 4 bytes each and the top row first. The bytes run blue,
    // green, red, so they are turned round for RGB.
    const std::uint8_t* p = &png.bits[(static_cast<size_t>(y) * 400 + x) * 4];
    return RGB(p[2], p[1], p[0]);
  };
  EXPECT_EQ(pixel(170, 20), RGB(255, 0, 0)) << "the filled polygon";
  EXPECT_EQ(pixel(190, 85), RGB(255, 255, 0)) << "the rounded rectangle";
  EXPECT_EQ(pixel(190, 140), 0xFFFFFFu) << "the white picture between shapes";
  // This is the rectangle's top left corner, where its outline begins. A black pixel shows that
  // the dash pattern starts with a dash and not with a gap.
  EXPECT_EQ(pixel(20, 80), 0u) << "the rectangle's dashed outline starts with a dash";
  int blue = 0;
  // The area keeps 5 pixels away from the outline and holds 90 * 40 = 3600 pixels. The bound of
  // 300 asks for a good share of hatch lines without fixing their spacing.
  for (int y = 85; y < 125; ++y)
    for (int x = 25; x < 115; ++x) blue += pixel(x, y) == RGB(0, 0, 255);
  EXPECT_GT(blue, 300) << "the grid hatch in blue";
}

}  // namespace
