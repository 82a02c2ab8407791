// The in-place string editor without a window system: keys, the input method, mouse, clipboard,
// modes and sizes, against a recording host.
#include "content/richtext/strediter.h"

#include <gtest/gtest.h>

#include "doc_fixtures.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;
using vt_test::DescribeParts;
using vt_test::FixedMeasurer;
using vt_test::FormatRecorder;

namespace {

// Stands in for the window: calls from the editor are recorded in public fields, and the getters
// answer from those same fields. A test can therefore seed a state, such as clipboard text, drive
// the editor, and then read back what it asked the host to do.
class FakeHost : public StrEditorHostC {
 public:
  explicit FakeHost(VRect rect) : rect(rect) {}

  bool CreateCaret(int w, int h) override {
    caret_size = {w, h};
    ++carets_made;
    return true;
  }
  // Visibility is a plain flag where the last call wins. Hides do not add up as they do for the
  // Win32 caret, so one ShowCaret is enough after several HideCaret calls.
  void ShowCaret() override { caret_visible = true; }
  void HideCaret() override { caret_visible = false; }
  void SetCaretPos(int x, int y) override { caret = {x, y}; }
  VRect GetWindowRect() const override { return rect; }
  // The new rectangle is what GetWindowRect returns from then on, so an editor that resizes itself
  // sees its own earlier change.
  void MoveWindow(const VRect& r) override { rect = r; }
  void SetFocus() override {}
  void Redraw(bool) override { ++redraws; }
  // The large, unequal offsets keep screen points from being mistaken for client points or having
  // their axes swapped: client (55, 5) becomes (1055, 2005).
  VPoint ClientToScreen(VPoint p) const override { return {p.x + 1000, p.y + 2000}; }
  bool CreateScrollBar(const VRect& r) override {
    scroll_bar = r;
    return true;
  }
  void SetScrollInfo(int max, int page, int pos) override { scroll = {max, page, pos}; }
  void NotifyAreaDoubleClick(int id, VPoint screen) override { double_clicks.push_back({id, screen}); }
  // Only the submenu index is kept: 0 is asked for with a selection, 1 without one.
  void ShowContextMenu(VPoint, int submenu) override { menus.push_back(submenu); }
  void SetToolTip(const std::string& text) override { tip = text; }
  void SetCompositionWindow(VPoint p, const FONT_INFO&) override { composition = p; }
  // The bytes are copied because the fragment is only lent for the call. A null fragment clears
  // has_fragment but leaves the old bytes in clip_fragment, so the flag has to be checked before
  // they are used.
  void SetClipboard(const std::string& text, const ByteArrayC* fragment) override {
    clip_text = text;
    has_clip_text = true;
    has_fragment = fragment != nullptr;
    if (fragment) clip_fragment = *fragment;
  }
  // Without a fragment the caller's block stays untouched and false is returned, which sends Paste
  // on to the plain text.
  bool GetClipboardFragment(ByteArrayC& block) override {
    if (has_fragment) block = clip_fragment;
    return has_fragment;
  }
  bool GetClipboardText(std::string& text) override {
    if (has_clip_text) text = clip_text;
    return has_clip_text;
  }

  VRect rect;
  VSize caret_size;
  VPoint caret;
  bool caret_visible = false;
  int carets_made = 0;
  int redraws = 0;
  VRect scroll_bar;
  struct Scroll {
    int max, page, pos;
  } scroll{};
  struct DoubleClick {
    int id;
    VPoint screen;
  };
  std::vector<DoubleClick> double_clicks;
  std::vector<int> menus;
  // Starts as a word the editor would not set, so an empty tip proves that SetToolTip was called
  // with an empty string.
  std::string tip = "unset";
  VPoint composition{-1, -1};
  std::string clip_text;
  bool has_clip_text = false;
  ByteArrayC clip_fragment;
  bool has_fragment = false;
};

// An editor over a copy of `source` in `mode`, 200 x 100, created on a fake host.
struct Editor {
  // The window sits at (50, 60) rather than at the origin, so mixing up client and parent
  // coordinates shows in the results. For the default size the rectangle is {50, 60, 250, 160}.
  Editor(int mode, const DocDataC& source, int width = 200, int height = 100) : host({50, 60, 50 + width, 60 + height}) {
    editor.SetDocument(7, mode, source, width, height);
    editor.document().SetMeasurer(&measurer);
    editor.document().SetWrapWidth(width);
    // Creation comes last because it already reports the format at the caret and places things
    // through the host, so document, measurer and wrap width must be in place. At 96 dots per inch
    // a 12-point line is 16 pixels high.
    editor.Create(&host, 96, 96);
  }
  explicit Editor(int mode = CtrlStrEditorC::kInPlace) : Editor(mode, DocDataC()) {}

  std::string Text() const {
    std::string text;
    editor.document().GetPlainText(text, true);
    return text;
  }
  // Feeds one byte at a time, the way character messages arrive. A line break goes in as the
  // Return key, not as a character. The cast keeps bytes above 0x7F from turning negative where
  // char is signed.
  void Type(const std::string& keys) {
    for (char c : keys) {
      if (c == '\n') {
        editor.OnKeyDown(VK_RETURN, false, false);
      } else {
        editor.OnChar(static_cast<unsigned char>(c));
      }
    }
  }

  // Members are destroyed in reverse order, so the editor goes first, while the measurer and the
  // host it holds pointers to still exist. Keep the editor declared last.
  FixedMeasurer measurer;
  FakeHost host;
  CtrlStrEditorC editor;
};

}  // namespace

TEST(StrEditor, TypingEnterAndBackspace) {
  Editor e;
  e.Type("a\nb");
  EXPECT_EQ(DescribeParts(e.editor.document()), "T(a) B T(b)");
  // A line break counts as one caret position although the plain text shows it as two characters:
  // a, break, b gives 3.
  EXPECT_EQ(e.editor.document().GetCaret(), 3);
  EXPECT_TRUE(e.editor.IsModified());
  // Tab and other control characters arrive as keys and insert nothing.
  e.editor.OnChar('\t');
  e.editor.OnKeyDown(0x09, false, false);
  EXPECT_EQ(e.Text(), "a\r\nb");
  e.editor.OnKeyDown(VK_BACK, false, false);
  // The first Backspace removes "b", the second the whole break, so no half of a CR LF pair is
  // left behind.
  e.editor.OnKeyDown(VK_BACK, false, false);
  EXPECT_EQ(e.Text(), "a");
  // The caret sits behind the text, on the first line.
  EXPECT_EQ(e.host.caret.x, 10);
  EXPECT_EQ(e.host.caret.y, 0);
}

TEST(StrEditor, SelectAllThenRightDropsTheSelection) {
  Editor e;
  e.Type("abc");
  e.editor.OnKeyDown(VK_HOME, false, false);
  e.editor.OnKeyDown('A', true, false);
  EXPECT_EQ(e.editor.document().GetAnchor(), 0);
  EXPECT_EQ(e.editor.document().GetCaret(), 3);
  // The caret already stands at the end of the selection, so Right only collapses it and the
  // position stays 3.
  e.editor.OnKeyDown(VK_RIGHT, false, false);
  EXPECT_EQ(e.editor.document().GetCaret(), 3);
  EXPECT_FALSE(e.editor.document().HasSelection());
  // Shift extends.
  e.editor.OnKeyDown(VK_LEFT, false, true);
  // The first shifted step sets the anchor at the old caret, 3; the second moves only the caret,
  // from 2 to 1.
  e.editor.OnKeyDown(VK_LEFT, false, true);
  EXPECT_EQ(e.editor.document().GetAnchor(), 3);
  EXPECT_EQ(e.editor.document().GetCaret(), 1);
}

TEST(StrEditor, ArrowKeysInVerticalWriting) {
  Editor e;
  e.Type("ab\ncd");
  EXPECT_EQ(e.editor.GetCursorIndex(), 12);  // the I-beam
  FONT_INFO vertical;
  vertical.vertical = 1;
  // The first argument asks for the selection only, yet the default font changes: writing
  // direction belongs to the whole text, like alignment.
  e.editor.SetFormat(false, FONT_VERTICAL, vertical);
  ASSERT_EQ(e.editor.document().GetDefaultFont().vertical, 1);
  EXPECT_EQ(e.editor.GetCursorIndex(), 13);  // its vertical-writing form
  // Lines now run down the editing height.
  EXPECT_EQ(e.editor.document().GetWrapWidth(), 100);
  e.editor.document().SetCaretAndAnchor(0, -1);
  // The rows form a chain, each starting at the caret the previous one left, so their order
  // matters. In "ab", break, "cd" the second line starts at 3: Down goes 0 to 1, Left to the same
  // place one line on, 3 + 1 = 4, Up to 3, and Right back to 0.
  struct Row {
    int key;
    int caret;
  } rows[] = {
      {VK_DOWN, 1},   // the next character
      {VK_LEFT, 4},   // the next line, at the same place
      {VK_UP, 3},     // the previous character
      {VK_RIGHT, 0},  // the previous line
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    e.editor.OnKeyDown(row.key, false, false);
    EXPECT_EQ(e.editor.document().GetCaret(), row.caret);
  }
}

TEST(StrEditor, TheInputMethodInsertsAWordOnce) {
  Editor e;
  e.Type("ab");
  e.editor.OnKeyDown(VK_LEFT, false, false);
  e.editor.OnImeStartComposition();
  EXPECT_FALSE(e.host.caret_visible);
  // The finished word arrives in one piece as CP932 bytes. The caret counts characters, not bytes:
  // 1 for "a" plus 3 gives 4, although the word takes six bytes.
  e.editor.OnImeResult(Sjis("日本語"));
  e.editor.OnImeEndComposition();
  EXPECT_TRUE(e.host.caret_visible);
  EXPECT_EQ(e.Text(), Sjis("a日本語b"));
  EXPECT_EQ(e.editor.document().GetCaret(), 4);
  // The composition window follows the caret: behind "a" and three 20-unit characters.
  EXPECT_EQ(e.host.composition.x, 70);
}

TEST(StrEditor, CopyAndPaste) {
  DocDataC source;
  {
    vt_test::TestDoc t;
    t.doc.InsertText("abcdef");
    // The caret is the first argument and the anchor the second; an anchor of -1 means no
    // selection. Here positions 1 to 5 are selected, so the area covers "bcde".
    t.doc.SetCaretAndAnchor(5, 1);
    t.doc.AddTextAreaFromSelection();
    source.CopyFrom(t.doc);
    // The source outlives the fixture it was copied from, so its coordinate pointer is cleared
    // before the block ends.
    source.SetCoord(nullptr);
  }
  Editor e(CtrlStrEditorC::kInPlace, source);
  // Without a selection the clipboard stays as it was.
  e.editor.document().SetCaretAndAnchor(2, -1);
  e.editor.Copy();
  EXPECT_FALSE(e.host.has_clip_text);

  // A selection inside the area: text and a fragment without markers.
  e.editor.document().SetCaretAndAnchor(4, 2);
  e.editor.Copy();
  EXPECT_EQ(e.host.clip_text, "cd");
  ASSERT_TRUE(e.host.has_fragment);
  DocPartList parts;
  std::int64_t cursor = 0;
  ASSERT_TRUE(DocDataC::ReadPartsRecord(cursor, e.host.clip_fragment, parts));
  for (const auto& p : parts) EXPECT_NE(p->GetKind(), DocPartsSuperC::kAreaMarker);

  // Pasting the fragment behind the text: no new area, the caret stays before the paste.
  e.editor.document().SetCaretAndAnchor(6, -1);
  // The host now offers both text and a fragment, and the fragment wins. After a fragment the
  // caret stays at 6, in front of the pasted letters; after plain text it moves behind them.
  e.editor.Paste();
  EXPECT_EQ(e.Text(), "abcdefcd");
  EXPECT_EQ(e.editor.document().GetCaret(), 6);
  EXPECT_EQ(e.editor.document().areas().entries().size(), 1u);

  // Plain text with a line break: the caret ends behind it.
  e.host.has_fragment = false;
  // The explicit length of 9 keeps the embedded zero byte and the letters after it; without it the
  // string would end at "y". Paste takes the text only up to that zero.
  e.host.clip_text = std::string("x\r\ny\0junk", 9);
  e.editor.document().SetCaretAndAnchor(0, -1);
  e.editor.Paste();
  EXPECT_EQ(e.Text(), "x\r\nyabcdefcd");
  EXPECT_EQ(e.editor.document().GetCaret(), 3);

  // Cut takes the selection away.
  e.editor.document().SetCaretAndAnchor(3, 0);
  e.editor.Cut();
  // Cut fills the clipboard before the selection is gone. The three positions removed read as four
  // characters, since the break is written as CR LF.
  EXPECT_EQ(e.host.clip_text, "x\r\ny");
  EXPECT_EQ(e.Text(), "abcdefcd");
}

// Every clipboard key of a text field does its command on "abcdef" with "cd" selected and "XY" on
// the clipboard, and says it did, so that no character follows; Delete alone and Ctrl+Shift+V
// are no clipboard keys.
TEST(StrEditor, EveryClipboardKeyOfATextFieldWorks) {
  // The command column is the expected return value of OnKeyDown. Plain Delete still removes the
  // selection but returns false, so the return value does not tell whether the text changed.
  const struct {
    const char* name;
    int key;
    bool ctrl, shift;
    bool command;
    const char* text;   // afterwards
    const char* clip;   // on the clipboard afterwards
  } rows[] = {
      {"Ctrl+C", 'C', true, false, true, "abcdef", "cd"},
      {"Ctrl+c", 'c', true, false, true, "abcdef", "cd"},
      {"Ctrl+Insert", VK_INSERT, true, false, true, "abcdef", "cd"},
      {"Ctrl+X", 'X', true, false, true, "abef", "cd"},
      {"Shift+Delete", VK_DELETE, false, true, true, "abef", "cd"},
      {"Ctrl+V", 'V', true, false, true, "abXYef", "XY"},
      {"Shift+Insert", VK_INSERT, false, true, true, "abXYef", "XY"},
      {"Ctrl+A", 'A', true, false, true, "abcdef", "XY"},
      {"Delete", VK_DELETE, false, false, false, "abef", "XY"},
      {"Insert", VK_INSERT, false, false, false, "abcdef", "XY"},
      {"Ctrl+Shift+V", 'V', true, true, false, "abcdef", "XY"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Editor e;
    e.Type("abcdef");
    e.editor.document().SetCaretAndAnchor(4, 2);
    e.host.has_clip_text = true;
    // Only text is seeded and has_fragment stays false, so the paste rows have to take the
    // plain-text path.
    e.host.clip_text = "XY";
    EXPECT_EQ(e.editor.OnKeyDown(row.key, row.ctrl, row.shift), row.command);
    EXPECT_EQ(e.Text(), row.text);
    EXPECT_EQ(e.host.clip_text, row.clip);
    // Copy and Cut hand over a fragment together with the text, so a row whose clipboard still
    // reads "XY" must not have gained one.
    EXPECT_FALSE(e.host.has_fragment && std::string(row.clip) == "XY") << "no copy was made";
  }
}

// Takes a real block written by the document and damages it in one way per row. A block that is
// refused must leave the text and the modified flag alone, and must not make Paste fall back to
// the plain text beside it.
TEST(StrEditor, PastedBlocksMustHoldWhatTheirHeaderSays) {
  vt_test::TestDoc t;
  t.doc.InsertText("XY");
  t.doc.SetCaretAndAnchor(2, 0);
  ByteArrayC fragment;
  t.doc.WritePartsBytes(fragment, false);
  const std::string good = fragment.ToBytes();
  struct Row {
    const char* name;
    std::string block;
    std::string text;
  } rows[] = {
      {"whole", good, "XYab"},
      {"trailing bytes are not part of it", good + "trailing", "XYab"},
      {"shorter than its length", good.substr(0, good.size() - 1), "ab"},
      {"only a header", good.substr(0, 8), "ab"},
      {"header cut", good.substr(0, 5), "ab"},
      {"another type", std::string("\0\0\0\x02", 4) + good.substr(4), "ab"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    vt_test::TestDoc ab;
    ab.doc.InsertText("ab");
    ab.doc.SetCaretAndAnchor(0, -1);
    ab.doc.SetCoord(nullptr);
    Editor e(CtrlStrEditorC::kInPlace, ab.doc);
    ASSERT_FALSE(e.editor.IsModified());
    e.host.has_fragment = true;
    e.host.clip_fragment = ByteArrayC(row.block);
    e.host.has_clip_text = true;
    e.host.clip_text = "text that must not be used";
    e.editor.Paste();
    EXPECT_EQ(e.Text(), row.text);
    // Loading a document does not count as a change; the flag may rise only in the rows where the
    // paste really inserted something.
    EXPECT_EQ(e.editor.IsModified(), row.text != "ab");
  }
}

TEST(StrEditor, TheBoxedModeUsesTwelvePointsAndHorizontalWriting) {
  vt_test::TestDoc t;
  FONT_INFO f;
  // Sizes are in tenths of a point, so 300 is 30 points and the 120 expected below is 12.
  f.size = 300;
  f.vertical = 1;
  t.doc.SetDefaultFont(FONT_SIZE | FONT_VERTICAL, &f);
  t.doc.InsertText("abc");
  DocDataC source;
  source.CopyFrom(t.doc);
  Editor e(CtrlStrEditorC::kBoxed, source, 200, 100);
  EXPECT_EQ(e.editor.document().GetDefaultFont().size, 120);
  EXPECT_EQ(e.editor.document().GetDefaultFont().vertical, 0);
  // The bar takes the right-hand 16 pixels of the 200, which leaves 184 for text. The click at x =
  // 190 further down lands in that strip and must neither move the caret nor start a drag.
  EXPECT_EQ(e.host.scroll_bar, (VRect{184, 0, 200, 100}));
  EXPECT_EQ(e.editor.GetEditWidth(), 184);
  EXPECT_EQ(e.editor.GetPaintRect(), (VRect{0, 0, 184, 100}));
  // A click on the scroll bar's strip is the scroll bar's.
  e.editor.document().SetCaretAndAnchor(3, -1);
  e.editor.OnLButtonDown(190, 5);
  EXPECT_EQ(e.editor.document().GetCaret(), 3);
  EXPECT_FALSE(e.editor.IsDragging());
}

TEST(StrEditor, TheBoxedModeScrollsToTheCaret) {
  Editor e(CtrlStrEditorC::kBoxed, DocDataC(), 200, 40);
  e.Type("1\n2\n3\n4\n5\n6");
  // Six lines of 12 points (16 pixels and a gap): the last one is below a 40-pixel box.
  const int content = e.editor.document().GetContentHeight();
  // The largest offset must be at least 56, or the line and page steps in the table would be cut
  // off at the end and prove nothing.
  ASSERT_GE(content - 40, 56);
  EXPECT_EQ(e.editor.GetScrollOffset(), content - 40);
  EXPECT_EQ(e.host.scroll.max, content);
  EXPECT_EQ(e.host.scroll.page, 40);
  EXPECT_EQ(e.host.scroll.pos, content - 40);
  // Each row continues from the offset the last one left: 0, a line of 16, plus a page of 40 gives
  // 56, minus a line gives 40, minus a page gives 0. Thumb positions outside the range are held to
  // 0 and content - 40.
  struct Row {
    int code;
    int position;
    int offset;
  } rows[] = {
      {SB_TOP, 0, 0},
      {SB_LINEDOWN, 0, 16},
      {SB_PAGEDOWN, 0, 56},
      {SB_LINEUP, 0, 40},
      {SB_PAGEUP, 0, 0},
      {SB_THUMBTRACK, 9999, content - 40},
      {SB_THUMBTRACK, -5, 0},
      {SB_BOTTOM, 0, content - 40},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.code);
    e.editor.OnVScroll(row.code, row.position);
    EXPECT_EQ(e.editor.GetScrollOffset(), row.offset);
    EXPECT_EQ(e.host.scroll.pos, row.offset);
  }
}

TEST(StrEditor, TheInPlaceModeGrowsWithItsText) {
  // Must be made before the editor, since creation itself sends the first report.
  FormatRecorder recorder;
  Editor e(CtrlStrEditorC::kInPlace, DocDataC(), 200, 20);
  // Creation shows the format at the caret.
  ASSERT_FALSE(recorder.reports.empty());
  EXPECT_EQ(recorder.reports[0].mask, FONT_FULL);
  e.Type("a\nb\nc");
  const int content = e.editor.document().GetContentHeight();
  ASSERT_GT(content, 20);
  // Only the bottom edge moves; the top left corner and the width stay. With the text deleted, the
  // height falls back to the 20 it was created with, 60 + 20 = 80.
  EXPECT_EQ(e.host.rect, (VRect{50, 60, 250, 60 + content}));
  e.editor.OnKeyDown('A', true, false);
  e.editor.OnKeyDown(VK_DELETE, false, false);
  // Never below the editing height.
  EXPECT_EQ(e.host.rect, (VRect{50, 60, 250, 80}));
}

TEST(StrEditor, MouseSelectionAndAreas) {
  Editor e;
  e.Type("abcdefgh");
  e.editor.document().SetCaretAndAnchor(7, 5);
  const int id = e.editor.AddTextArea();
  // Area ids start at 1, which leaves 0 free to mean that there is no area.
  ASSERT_EQ(id, 1);
  e.editor.document().SetCaretAndAnchor(0, -1);

  // A click goes to the nearest gap between letters, which are 10 wide: 14 falls to position 1,
  // and 36 in the drag below rises to 4. The button press sets the anchor, the move carries the
  // caret.
  e.editor.OnLButtonDown(14, 5);
  EXPECT_EQ(e.editor.document().GetCaret(), 1);
  EXPECT_TRUE(e.editor.IsDragging());
  e.editor.OnMouseMove(36, 5);
  e.editor.OnLButtonUp(36, 5);
  EXPECT_FALSE(e.editor.IsDragging());
  EXPECT_EQ(e.editor.document().GetAnchor(), 1);
  EXPECT_EQ(e.editor.document().GetCaret(), 4);

  // A double click on the area tells the owner once; on plain text nothing.
  e.editor.OnLButtonDblClk(55, 5);
  // The area covers positions 5 to 7, so x from 50 to 70: the click at 55 hits it and the one at
  // 14 does not.
  e.editor.OnLButtonDblClk(14, 5);
  ASSERT_EQ(e.host.double_clicks.size(), 1u);
  EXPECT_EQ(e.host.double_clicks[0].id, id);
  EXPECT_EQ(e.host.double_clicks[0].screen, (VPoint{1055, 2005}));

  // The context menu depends on the selection.
  e.editor.OnRButtonDown(5, 5);
  e.editor.document().SetCaretAndAnchor(2, -1);
  e.editor.OnRButtonDown(5, 5);
  EXPECT_EQ(e.host.menus, (std::vector<int>{0, 1}));

  // Tool tips: the area's own tip text, a variable's with the name the learning control lists
  // for it (the code alone when it lists none); nothing over plain text.
  e.editor.SetTextAreaData(id, std::make_unique<TXAreaDataC>(TXAreaDataC::kMask));
  e.editor.OnMouseMove(55, 5);
  EXPECT_EQ(e.host.tip, platform::text::Sjis("マスク"));
  e.editor.OnMouseMove(5, 5);
  EXPECT_EQ(e.host.tip, "");
  // The name is looked up without regard to case, but the tip shows the code as it was written. An
  // unlisted code keeps its colon with nothing after it.
  const struct {
    const char* code;
    std::string tip;
  } variables[] = {
      {"TIM", "TIM:" + platform::text::Sjis("累計時間")},
      {"tim", "tim:" + platform::text::Sjis("累計時間")},
      {"XYZ", "XYZ:"},
  };
  for (const auto& row : variables) {
    SCOPED_TRACE(row.code);
    auto variable = std::make_unique<TXAreaDataC>(TXAreaDataC::kVariable);
    variable->SetValueName(row.code);
    // Ownership passes to the editor and the area's earlier data is replaced, so the pointer is
    // empty afterwards and the name has to be set before this call.
    e.editor.SetTextAreaData(id, std::move(variable));
    e.editor.OnMouseMove(55, 5);
    EXPECT_EQ(e.host.tip, row.tip);
    // Leaving the area clears the tip, so the next row cannot pass on text left over from this
    // one.
    e.editor.OnMouseMove(5, 5);
    EXPECT_EQ(e.host.tip, "");
  }
}

TEST(StrEditor, CurrentTextAreaByKind) {
  Editor e;
  e.Type("abcdefgh");
  e.editor.document().SetCaretAndAnchor(2, 1);
  const int first = e.editor.AddTextArea();
  e.editor.document().SetCaretAndAnchor(5, 4);
  const int second = e.editor.AddTextArea();
  e.editor.SetTextAreaData(first, std::make_unique<TXAreaDataC>(TXAreaDataC::kRuby));
  e.editor.SetTextAreaData(second, std::make_unique<TXAreaDataC>(TXAreaDataC::kMask));
  // Id 0 names no area, so the call reports failure instead of attaching the data.
  EXPECT_FALSE(e.editor.SetTextAreaData(0, std::make_unique<TXAreaDataC>(TXAreaDataC::kMask)));
  // The search runs from anchor to caret over the areas on "b" (1 to 2) and "e" (4 to 5).
  // Selecting from 0 to 8 therefore finds the first, from 8 to 0 the second. A kind of -1 accepts
  // any area, and 0 is returned when nothing fits.
  struct Row {
    const char* name;
    int anchor, caret, kind, id;
  } rows[] = {
      {"forwards, any kind", 0, 8, -1, first},
      {"backwards, any kind", 8, 0, -1, second},
      {"forwards, masks", 0, 8, TXAreaDataC::kMask, second},
      {"no such kind", 0, 8, TXAreaDataC::kVariable, 0},
      {"partly covered areas do not count", 2, 8, TXAreaDataC::kRuby, 0},
      {"no selection", -1, 3, -1, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    e.editor.document().SetCaretAndAnchor(row.caret, row.anchor);
    EXPECT_EQ(e.editor.GetCurrentTextAreaId(row.kind), row.id);
  }
  std::string text;
  e.editor.GetTextAreaText(text, second);
  EXPECT_EQ(text, "e");
  // Removing an area takes away only the area; the letters it covered stay in the text.
  e.editor.RemoveTextArea(second);
  EXPECT_EQ(e.editor.FindTextArea(second), nullptr);
  EXPECT_EQ(e.Text(), "abcdefgh");
}

TEST(StrEditor, FindReplaceAndFormatCommands) {
  DocDataC unattached;
  CtrlStrEditorC lonely;
  lonely.SetDocument(0, CtrlStrEditorC::kInPlace, unattached, 10, 10);
  EXPECT_FALSE(lonely.FindText("a", true, nullptr, false));

  Editor e;
  e.Type("one two one");
  e.editor.document().SetCaretAndAnchor(0, -1);
  EXPECT_TRUE(e.editor.FindText("one", true, nullptr, true));
  EXPECT_EQ(e.editor.document().GetAnchor(), 0);
  // The first match is still selected, so the repeated search goes on behind it and finds the
  // "one" at position 8. That match stays selected and is what the replacement below changes.
  EXPECT_TRUE(e.editor.FindText("one", true, nullptr, true));
  EXPECT_EQ(e.editor.document().GetAnchor(), 8);
  EXPECT_TRUE(e.editor.ReplaceSelection("one", true, "1"));
  EXPECT_EQ(e.Text(), "one two 1");

  FONT_INFO f;
  f.bold = 1;
  f.align = 2;
  e.editor.document().SetCaretAndAnchor(3, 0);
  // The mask picks which fields of the font are applied, so the alignment also set in f is ignored
  // here. Bold reaches the selected letters only, and the default font keeps 0.
  e.editor.SetFormat(false, FONT_BOLD, f);
  EXPECT_EQ(e.editor.document().GetFontAt(1).bold, 1);
  EXPECT_EQ(e.editor.document().GetDefaultFont().bold, 0);
  // Alignment always belongs to the whole text.
  e.editor.SetFormat(false, FONT_ALIGN, f);
  EXPECT_EQ(e.editor.document().GetDefaultFont().align, 2);
  e.editor.SetFormat(true, FONT_BOLD, f);
  EXPECT_EQ(e.editor.document().GetDefaultFont().bold, 1);
  FONT_INFO font;
  e.editor.GetFontInfo(true, font);
  EXPECT_EQ(font.bold, 1);

  const int carets = e.host.carets_made;
  e.editor.SetLineGap(4);
  EXPECT_EQ(e.editor.document().GetLineGap(), 4);
  // The caret's height depends on the line gap, so a new gap means a new caret. Its 28 pixels are
  // 21 points at 96 dots per inch: 21 * 96 / 72.
  EXPECT_EQ(e.host.carets_made, carets + 1);
  EXPECT_EQ(e.host.caret_size.cy, 28);  // 10.5 points and a whole line of gap, 210 tenths

  DocDataC out;
  e.editor.GetDocument(out);
  EXPECT_EQ(out.GetLineGap(), 4);
  EXPECT_EQ(out.GetDefaultFont().align, 2);
}

TEST(StrEditor, SetDocumentCopiesAndClearsTheModifiedFlag) {
  vt_test::TestDoc t;
  t.doc.SetInputBoxMode(1);
  t.doc.InsertText("abc");
  t.doc.SetCaretAndAnchor(2, 1);
  CtrlStrEditorC editor;
  EXPECT_EQ(editor.GetMode(), CtrlStrEditorC::kBoxed);
  // The caret and anchor are copied along with the text, but the input box mode is reset from 1 to
  // 0 in the copy.
  editor.SetDocument(42, CtrlStrEditorC::kInPlace, t.doc, 300, 50);
  EXPECT_EQ(editor.GetOwnerValue(), 42);
  EXPECT_EQ(editor.document().GetCaret(), 2);
  EXPECT_EQ(editor.document().GetAnchor(), 1);
  EXPECT_EQ(editor.document().GetInputBoxMode(), 0);
  EXPECT_FALSE(editor.IsModified());
  // This editor was not created on a host, so the copy gets a measurer by hand before text is
  // inserted into it. The insertion must not show in the source document.
  editor.document().SetMeasurer(&t.measurer);
  editor.document().InsertText("z");
  std::string original;
  t.doc.GetPlainText(original, true);
  EXPECT_EQ(original, "abc");
}
