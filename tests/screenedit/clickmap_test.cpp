// The clickable-map dialog's rules on the clickable-map editor itself, without a window: areas of
// every shape loaded and read back unchanged through several opens, empty ones left out; the
// emphasis value; the answer button on title and ending pages; the names of new areas; the action
// buttons and the double click (which opens the hit area's own dialog, also behind an empty area);
// the question about areas without an action on OK; and the layout at the minimum size and larger.
#include "screenedit/clickmap.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/appenv.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using platform::ui::ScopedRecordingUi;

namespace {

// The right and bottom of r lie one past the part's corners on the picture. By default the area
// sends an answer with an empty text.
ClickAreaInfoC Area(int shape, VRect r, int action = kClickActionSendAnswer, const std::string& target = "") {
  ClickAreaInfoC area(1);
  area.SetShape(shape);
  area.SetRect(r.left, r.top, r.right, r.bottom);
  area.SetOption(action);
  area.SetTarget(target);
  return area;
}

// Records which action dialog ran and with what; answers as set.
class RecordingDialogs : public ContentDialogsI {
 public:
  bool PickTextColor(OwnerWindow, int, int, int, int, bool, COLORREF&, bool&) override { return false; }
  bool EditBackground(OwnerWindow, BACKGROUND_INFO&, const std::string&) override { return false; }
  bool EditMediaPlay(OwnerWindow, MEDIA_PLAY_INFO&) override { return false; }
  // The call is logged before cancel is looked at, so a cancelled dialog still shows up in calls.
  bool EditAnswerText(OwnerWindow, std::string& text) override {
    calls.push_back("answer:" + text);
    if (cancel) return false;
    text = answer;
    return true;
  }
  bool EditUrl(OwnerWindow, UrlValues& values, bool hide) override {
    calls.push_back("url:" + values.url + (hide ? ":hidden" : ":shown"));
    if (cancel) return false;
    values.url = url;
    return true;
  }
  // An OK hands the values back untouched, so the object stays as the area had it.
  bool EditObject(OwnerWindow, ObjectValues& values, bool hide) override {
    calls.push_back("object:" + values.file + (hide ? ":hidden" : ":shown"));
    return !cancel;
  }
  std::vector<std::string> calls;
  std::string answer = "given";
  // Left empty, an OK in the web-page dialog returns no address, which the rules answer with
  // result 2.
  std::string url;  // what the web-page dialog gives back
  bool cancel = false;
};

// An editor over a 160 x 120 picture in a 400 x 300 window, loaded by the map's rules.
struct MapEditor {
  // The areas are loaded first, then the window gets its size. The offset is read last because it
  // depends on both the picture and the window; X and Y are meaningful only after that.
  explicit MapEditor(const std::vector<ClickAreaInfoC>& areas, const StringList& names = {},
                     const std::string& screen = "d0000003", int emphasis = 0)
      : editor(nullptr) {
    map.SetData(screen, "", 160, 120, areas, names, emphasis);
    map.LoadEditor(editor);
    editor.Initialize(400, 300);
    offset = editor.GetCentringOffset();
  }
  // The window point of a picture point.
  int X(int x) const { return x + offset.x; }
  int Y(int y) const { return y + offset.y; }
  // One drag from press to release, in picture points. The tool goes back to selecting so that
  // later clicks do not draw another area. The new area is left as the only selected one, which
  // the action buttons rely on.
  void Draw(int tool, int x0, int y0, int x1, int y1) {
    editor.SetToolMode(tool);
    editor.OnLButtonDown(X(x0), Y(y0));
    editor.OnMouseMove(X(x1), Y(y1));
    editor.OnLButtonUp(X(x1), Y(y1));
    editor.SetToolMode(CtrlCMEditorC::kSelect);
  }
  ClickMapEditC map;
  CtrlCMEditorC editor;
  VPoint offset;
};

}  // namespace

// Loading moves the right and bottom corners in by one and collecting has to move them back. A
// mistake of one pixel would add up over the rounds, since each round starts from the areas the
// last one returned. Order, object element, copy flag and window size must survive too.
TEST(ClickMap, EveryShapeComesBackUnchangedThroughSeveralOpens) {
  ClickAreaInfoC object = Area(kClickAreaRectangle, {12, 14, 90, 70}, kClickActionShowObject);
  object.SetObjectFile("m.mpg", 0, 0);
  object.SetTagName("EMBED");
  object.AddAttribute("SRC", "m.mpg");
  object.SetCopyFlag(0);
  ClickAreaInfoC url = Area(kClickAreaCircle, {5, 5, 30, 20}, kClickActionOpenUrl);
  url.SetUrl("p.html", 0);
  url.SetWindowSize(640, 480);
  const std::vector<ClickAreaInfoC> areas = {
      Area(kClickAreaWholePicture, {0, 0, 160, 120}, kClickActionSendAnswer, "all"),
      Area(kClickAreaRectangle, {10, 10, 50, 40}, kClickActionSendAnswer, "Image_1"),
      Area(kClickAreaCircle, {60, 60, 100, 100}, kClickActionSendAnswer, "Image_2"),
      url,
      object,
  };
  std::vector<ClickAreaInfoC> current = areas;
  for (int round = 1; round <= 4; ++round) {
    SCOPED_TRACE(round);
    MapEditor map(current);
    ASSERT_TRUE(map.map.Accept(map.editor, false, nullptr));
    int emphasis = -1;
    map.map.GetData(current, emphasis);
    ASSERT_EQ(current.size(), areas.size());
    for (size_t i = 0; i < areas.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(current[i].GetRect(), areas[i].GetRect());
      EXPECT_EQ(current[i], areas[i]);
    }
  }
}

// An area's right and bottom are exclusive and a part's are inclusive, so 50 and 40 become 49 and
// 39. The area at the corner is the exception: {0, 0, 1, 1} stays as it is instead of shrinking to
// {0, 0, 0, 0}. The info kept inside the part is the unshifted area.
TEST(ClickMap, PartsTakeTheirCornersFromTheRectangles) {
  const struct {
    const char* name;
    ClickAreaInfoC area;
    int kind;
    VRect part;
  } rows[] = {
      {"rectangle", Area(kClickAreaRectangle, {10, 10, 50, 40}), CIEPartsVC::kRectangle, {10, 10, 49, 39}},
      {"circle", Area(kClickAreaCircle, {10, 10, 50, 40}), CIEPartsVC::kCircle, {10, 10, 49, 39}},
      {"whole picture", Area(kClickAreaWholePicture, {0, 0, 160, 120}), CIEPartsVC::kWholePicture, {0, 0, 159, 119}},
      {"at the corner", Area(kClickAreaRectangle, {0, 0, 1, 1}), CIEPartsVC::kRectangle, {0, 0, 1, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const auto parts = MakeClickMapParts({row.area});
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0]->GetKind(), row.kind);
    EXPECT_EQ(parts[0]->GetRect(), row.part);
    const auto* area = dynamic_cast<const CIEPartsAreaSuperC*>(parts[0].get());
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->GetInfo(), row.area);
  }
  EXPECT_TRUE(MakeClickMapParts({Area(kClickAreaTextLink, {1, 1, 9, 9})}).empty())
      << "a text link has no part on a picture";
}

// The first rectangle becomes a part from 30 to 30, with no extent. It still loads, so the editor
// counts two parts. CollectClickMapAreas only skips it, and the part is removed when Accept runs.
TEST(ClickMap, EmptyAreasAreLeftOut) {
  MapEditor map({Area(kClickAreaRectangle, {30, 30, 31, 31}, kClickActionSendAnswer, "empty"),
                 Area(kClickAreaRectangle, {10, 10, 50, 40}, kClickActionSendAnswer, "kept")});
  EXPECT_EQ(map.editor.GetAreaCount(), 2);
  const std::vector<ClickAreaInfoC> collected = CollectClickMapAreas(map.editor);
  ASSERT_EQ(collected.size(), 1u);
  EXPECT_EQ(collected[0].GetTarget(), "kept");
  ASSERT_TRUE(map.map.Accept(map.editor, false, nullptr));
  EXPECT_EQ(map.editor.GetAreaCount(), 1) << "OK deletes the empty part";
}

// A value above 0 loads as checked. Clearing the box gives 0, so 3 is lost; checking it keeps a
// positive value, so 5 stays 5, and turns 0 or -1 into 2.
TEST(ClickMap, EmphasisFollowsItsBox) {
  const struct {
    int value;
    bool starts_checked;
    bool checked;
    int result;
  } rows[] = {{0, false, false, 0}, {3, true, false, 0}, {0, false, true, 2}, {-1, false, true, 2},
              {1, true, true, 1},   {5, true, true, 5}};
  for (const auto& row : rows) {
    SCOPED_TRACE(testing::Message() << row.value << " " << row.checked);
    MapEditor map({}, {}, "d0000003", row.value);
    EXPECT_EQ(map.map.EmphasisChecked(), row.starts_checked);
    ASSERT_TRUE(map.map.Accept(map.editor, row.checked, nullptr));
    std::vector<ClickAreaInfoC> areas;
    int emphasis = -7;
    map.map.GetData(areas, emphasis);
    EXPECT_EQ(emphasis, row.result);
  }
}

// The rows follow the first letter of the screen's name, t or e in either case. An empty name
// counts as an ordinary page and allows answers.
TEST(ClickMap, TitleAndEndingPagesTakeNoAnswers) {
  const struct {
    const char* screen;
    bool allowed;
  } rows[] = {{"d0000003", true}, {"t0000001", false}, {"TITLE", false}, {"title", false},
              {"e0000001", false}, {"E1", false}, {"", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.screen);
    ClickMapEditC map;
    map.SetData(row.screen, "", 10, 10, {}, {}, 0);
    EXPECT_EQ(map.AnswerAllowed(), row.allowed);
  }
}

// Names come from two places, the list handed to SetData and the answer texts of the areas in the
// editor, and are compared without regard to case. The lowest free number wins: with 2 and 3 taken
// the result is Image_1. The match is on the whole name, so "Image_01" does not block Image_1.
TEST(ClickMap, NewAreasTakeTheFirstFreeImageName) {
  const struct {
    const char* name;
    StringList in_use;
    std::vector<std::string> answers;
    const char* expected;
  } rows[] = {
      {"none in use", {}, {}, "Image_1"},
      {"two names in use", {"Image_1", "Image_2"}, {}, "Image_3"},
      {"in use in another case", {"image_1", "IMAGE_2"}, {}, "Image_3"},
      {"as answer strings", {}, {"Image_1", "iMaGe_2"}, "Image_3"},
      {"one of each", {"Image_2"}, {"Image_1"}, "Image_3"},
      {"a gap is taken", {"Image_2"}, {"Image_3"}, "Image_1"},
      {"other names do not count", {"Image_01", "Image_1 "}, {"Picture_1"}, "Image_1"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<ClickAreaInfoC> areas;
    for (const std::string& answer : row.answers)
      areas.push_back(Area(kClickAreaRectangle, {1, 1, 20, 20}, kClickActionSendAnswer, answer));
    MapEditor map(areas, row.in_use);
    EXPECT_EQ(map.map.NewAreaName(map.editor), row.expected);
  }

  StringList all;
  // The numbers end at 100000. With all of them taken the result is an empty name, which a caller
  // must expect; freeing the last one makes Image_100000 available again.
  for (int n = 1; n <= 100000; ++n) all.push_back("Image_" + std::to_string(n));
  MapEditor full({}, all);
  EXPECT_EQ(full.map.NewAreaName(full.editor), "");
  all.pop_back();
  MapEditor last({}, all);
  EXPECT_EQ(last.map.NewAreaName(last.editor), "Image_100000");
}

// RunAction returns -1 before opening a dialog unless exactly one area is selected. Otherwise it
// returns the dialog's result: 0 stored, 1 cancelled, 2 emptied.
TEST(ClickMap, ActionButtonsActOnTheOneSelectedArea) {
  RecordingDialogs dialogs;
  MapEditor map({Area(kClickAreaRectangle, {10, 10, 50, 40}, kClickActionSendAnswer, "a"),
                 Area(kClickAreaRectangle, {60, 60, 100, 100}, kClickActionSendAnswer, "b")});
  EXPECT_EQ(map.map.RunAction(map.editor, 1, dialogs, nullptr), -1) << "nothing selected";
  map.editor.SelectAll();
  EXPECT_EQ(map.map.RunAction(map.editor, 1, dialogs, nullptr), -1) << "two selected";
  EXPECT_TRUE(dialogs.calls.empty());

  // A drawn area is not set until its dialog gives a value.
  map.Draw(CtrlCMEditorC::kRectangleTool, 110, 10, 150, 50);
  ASSERT_EQ(map.editor.GetAreaCount(), 3);
  const auto* drawn = dynamic_cast<CIEPartsAreaSuperC*>(map.editor.GetArea(2));
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(map.editor.IsAreaMarked(&drawn->GetInfo()), 0);
  dialogs.cancel = true;
  EXPECT_EQ(map.map.RunAction(map.editor, 1, dialogs, nullptr), 1);
  EXPECT_EQ(map.editor.IsAreaMarked(&drawn->GetInfo()), 0);
  dialogs.cancel = false;
  // The recording dialog's url is still empty, so its OK returns no address. Result 2 deletes the
  // selected part, and the drawn pointer must not be used after this line.
  EXPECT_EQ(map.map.RunAction(map.editor, 2, dialogs, nullptr), 2) << "an empty URL";
  EXPECT_EQ(map.editor.GetAreaCount(), 2) << "is deleted";
  EXPECT_EQ(dialogs.calls.back(), "url:http://:hidden") << "a new area proposes an empty address";

  map.Draw(CtrlCMEditorC::kRectangleTool, 110, 10, 150, 50);
  // Fetched again because the earlier part is gone and this one is a new object at the same index.
  drawn = dynamic_cast<CIEPartsAreaSuperC*>(map.editor.GetArea(2));
  ASSERT_NE(drawn, nullptr);
  EXPECT_EQ(map.map.RunAction(map.editor, 1, dialogs, nullptr), 0);
  EXPECT_EQ(map.editor.IsAreaMarked(&drawn->GetInfo()), 1);
  EXPECT_EQ(drawn->GetInfo().GetTarget(), "given");
}

// The editor holds the empty part at index 0, first at 1 and second at 2, while the collected list
// has first at 0 and second at 1. An index from one used in the other would open the wrong dialog
// or run past the end, so the hit part itself must decide.
TEST(ClickMap, ADoubleClickOpensTheHitAreasOwnDialog) {
  ClickAreaInfoC first = Area(kClickAreaRectangle, {10, 10, 50, 40}, kClickActionOpenUrl);
  first.SetUrl("first.html", 1);
  ClickAreaInfoC second = Area(kClickAreaCircle, {60, 60, 100, 100}, kClickActionShowObject);
  second.SetObjectFile("second.wav", 1, 1);
  // An empty area before them leaves the list of areas with a rectangle one shorter than the
  // editor's parts.
  MapEditor map({Area(kClickAreaRectangle, {130, 5, 131, 6}, kClickActionSendAnswer, "empty"), first, second});
  RecordingDialogs dialogs;
  // The same address goes back, because an empty one would delete the area that the selection
  // check below needs.
  dialogs.url = "first.html";
  EXPECT_EQ(map.map.DoubleClick(map.editor, map.X(80), map.Y(80), dialogs, nullptr), 0);
  EXPECT_EQ(dialogs.calls, (std::vector<std::string>{"object:second.wav:hidden"}));
  EXPECT_EQ(map.map.DoubleClick(map.editor, map.X(20), map.Y(20), dialogs, nullptr), 0);
  EXPECT_EQ(dialogs.calls.back(), "url:first.html:hidden");
  ClickAreaInfoC* selected = nullptr;
  EXPECT_EQ(map.editor.GetSelectedAreaInfo(&selected), 1);
  ASSERT_NE(selected, nullptr);
  EXPECT_EQ(selected->GetOption(), kClickActionOpenUrl);
  // Nothing there, or an area without one of the three actions: no dialog.
  EXPECT_EQ(map.map.DoubleClick(map.editor, map.X(150), map.Y(110), dialogs, nullptr), -1);
  map.Draw(CtrlCMEditorC::kRectangleTool, 110, 60, 150, 100);
  auto* drawn = dynamic_cast<CIEPartsAreaSuperC*>(map.editor.GetArea(3));
  ASSERT_NE(drawn, nullptr);
  // Option 0 is none of the three actions, so the hit is found but no dialog opens and the count
  // of calls stays at two.
  drawn->GetInfo().SetOption(0);
  EXPECT_EQ(map.map.DoubleClick(map.editor, map.X(130), map.Y(80), dialogs, nullptr), -1);
  EXPECT_EQ(dialogs.calls.size(), 2u);
}

TEST(ClickMap, OkAsksAboutAreasWithoutAnAction) {
  ScopedRecordingUi ui;
  MapEditor map({Area(kClickAreaRectangle, {10, 10, 50, 40}, kClickActionSendAnswer, "set")});
  map.Draw(CtrlCMEditorC::kRectangleTool, 60, 60, 100, 100);
  ASSERT_EQ(map.editor.GetAreaCount(), 2);

  // The answer is queued before Accept, which shows its question and reads the reply within the
  // call.
  ui.QueueAnswer(platform::ui::IDNO);
  EXPECT_FALSE(map.map.Accept(map.editor, false, nullptr));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("設定が行われていない領域があります。\nすべての未設定の領域を消去しますか？"));
  // The mask leaves only the button set, so an icon in the style does not affect the comparison.
  EXPECT_EQ(ui.boxes()[0].style & platform::ui::MB_TYPEMASK, platform::ui::MB_YESNO);
  EXPECT_EQ(map.editor.GetAreaCount(), 2) << "No keeps the dialog and the area";

  ui.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(map.map.Accept(map.editor, false, nullptr));
  EXPECT_EQ(ui.boxes().size(), 2u);
  EXPECT_EQ(map.editor.GetAreaCount(), 1) << "Yes deletes it";
  std::vector<ClickAreaInfoC> areas;
  int emphasis = 0;
  map.map.GetData(areas, emphasis);
  ASSERT_EQ(areas.size(), 1u);
  EXPECT_EQ(areas[0].GetTarget(), "set");

  // Every area set: no question.
  MapEditor quiet({Area(kClickAreaRectangle, {10, 10, 50, 40})});
  EXPECT_TRUE(quiet.map.Accept(quiet.editor, false, nullptr));
  EXPECT_EQ(ui.boxes().size(), 2u);
}

// Each axis is raised to its minimum on its own, so 800 x 60 is laid out as 800 x 102. At 600 x
// 400 the right column starts at 600 - 5 - 40 = 555 and the bottom row at 400 - 5 - 20 = 375; the
// canvas stops 5 before each, at 550 and 370.
TEST(ClickMap, TheLayoutKeepsItsMinimumAndGrowsWithTheDialog) {
  ClickMapGroups groups;
  // Each entry is id, width, height and the gap to the next control. This group runs down the
  // right side: 1920 ends at 15 with no gap, so 1537 fills 15 to 35, and its gap of 1 puts 1524 at
  // 36.
  groups.groups[0] = {{1920, 40, 10, 0}, {1537, 40, 20, 1}, {1524, 40, 20, 1},
                      {1525, 40, 20, 1}, {1526, 40, 20, 1}, {1617, 40, 12, 0}};
  groups.groups[1] = {{1527, 80, 20, 1}, {1528, 80, 20, 1}, {1529, 80, 20, 0}};
  // This group is placed from the right edge leftwards: at the minimum width 2 fills 322 to 382,
  // and its gap of 5 makes 1 end at 317.
  groups.groups[2] = {{2, 60, 20, 5}, {1, 60, 20, 0}};
  // Minimum: 2 x 5 + (81 + 81 + 80) + 10 + (65 + 60) wide, 2 x 5 + (21 + 21 + 20) + 10 + 20 high.
  const VSize minimum{387, 102};
  const struct {
    const char* name;
    int width, height;
    VSize used;
    VRect canvas;
    std::vector<std::pair<int, VRect>> controls;
  } rows[] = {
      {"below the minimum", 100, 50, minimum, {5, 5, 337, 72},
       {{1920, {342, 5, 382, 15}}, {1537, {342, 15, 382, 35}}, {1524, {342, 36, 382, 56}},
        {1525, {342, 57, 382, 77}}, {1526, {342, 78, 382, 98}}, {1617, {342, 99, 382, 111}},
        {1527, {5, 77, 85, 97}}, {1528, {86, 77, 166, 97}}, {1529, {167, 77, 247, 97}},
        {2, {322, 77, 382, 97}}, {1, {257, 77, 317, 97}}}},
      {"at the minimum", 387, 102, minimum, {5, 5, 337, 72}, {{2, {322, 77, 382, 97}}, {1, {257, 77, 317, 97}}}},
      {"larger", 600, 400, {600, 400}, {5, 5, 550, 370},
       {{1920, {555, 5, 595, 15}}, {1617, {555, 99, 595, 111}}, {1527, {5, 375, 85, 395}},
        {1529, {167, 375, 247, 395}}, {2, {535, 375, 595, 395}}, {1, {470, 375, 530, 395}}}},
      {"wider only", 800, 60, {800, 102}, {5, 5, 750, 72}, {{2, {735, 77, 795, 97}}, {1527, {5, 77, 85, 97}}}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const ClickMapLayout layout = LayoutClickMap(groups, row.width, row.height);
    EXPECT_EQ(layout.minimum, minimum);
    EXPECT_EQ(layout.used, row.used);
    EXPECT_EQ(layout.canvas, row.canvas);
    ASSERT_EQ(layout.controls.size(), 11u);
    // Rows list only some of the 11 controls and look them up by id, so the order in the layout
    // does not matter.
    for (const auto& [id, rect] : row.controls) {
      SCOPED_TRACE(id);
      bool found = false;
      for (const auto& [placed, placed_rect] : layout.controls) {
        if (placed != id) continue;
        found = true;
        EXPECT_EQ(placed_rect, rect);
      }
      EXPECT_TRUE(found);
    }
  }
}

// Each pair runs from the bottom edge to the right edge, 3 further from the corner than the last,
// with the light line one pixel outside the dark one. For k = 2 the dark line goes from (194, 100)
// to (200, 94) and the light one from (193, 100) to (200, 93).
TEST(ClickMap, TheSizeGripIsFourPairsOfLines) {
  const std::vector<ClickMapGripLine> lines = ClickMapGripLines(200, 100);
  // Stops here on a wrong count, since the loop reads up to index 7.
  ASSERT_EQ(lines.size(), 8u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const ClickMapGripLine& dark = lines[2 * k];
    const ClickMapGripLine& light = lines[2 * k + 1];
    EXPECT_EQ(dark.from, (VPoint{200 - 3 * k, 100}));
    EXPECT_EQ(dark.to, (VPoint{200, 100 - 3 * k}));
    EXPECT_EQ(dark.color, RGB(0x40, 0x40, 0x40));
    EXPECT_EQ(light.from, (VPoint{200 - 3 * k - 1, 100}));
    EXPECT_EQ(light.to, (VPoint{200, 100 - 3 * k - 1}));
    EXPECT_EQ(light.color, RGB(0xFF, 0xFF, 0xFF));
  }
}
