// The screen view's clipboard headless: the frame stream's bytes against the format's table, the
// reader's bounds on blocks any program can offer, the paste plan's placement and limits, and copy,
// cut and paste on a controller over a screen of the real frame kinds and a clipboard in memory.
#include "screenedit/screenviewclip.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/drawing/sdotracker.h"
#include "content/richtext/strediter.h"
#include "core/appenv.h"
#include "core/clipboard.h"
#include "core/commandids.h"
#include "core/winmsg.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screen/appletframe.h"
#include "screen/framekinds.h"
#include "screen/illustframe.h"
#include "screen/movieframe.h"
#include "screen/messageframe.h"
#include "screen/pictureframe.h"
#include "screen/scnframeman.h"
#include "screen/scnundo.h"
#include "screen/textframe.h"
#include "screenedit/screenviewcmds.h"
#include "screenedit/screenviewctl.h"
#include "storage/course_access.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/screen/media_support.h"
#include "tests/screen/screen_support.h"
#include "tests/screenedit/screen_view_support.h"
#include "tests/support/avi_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

// The stream's numbers are big-endian. A negative offset goes in as its two's complement, so -3
// becomes FF FF FF FD.
std::string Be32(std::uint32_t v) {
  return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

// The length is passed along because the streams contain zero bytes, at which a plain C string
// would end.
std::string Bytes(const ByteArrayC& bytes) {
  return std::string(reinterpret_cast<const char*>(bytes.GetData()), static_cast<std::size_t>(bytes.GetSize()));
}

// A record of `kind` with a 40 x 30 base block and the body.
std::string Record(std::uint32_t kind, const std::string& body) {
  // The base block is 4 + 4 + 1 + 4 + 4 = 17 bytes. The record's length counts itself and the kind
  // too, which are the 8 added below: with the body "abc" it is 8 + 17 + 3 = 28.
  const std::string base = Be32(40) + Be32(30) + std::string(1, '\0') + Be32(0xFFFFFF) + Be32(0);
  return Be32(static_cast<std::uint32_t>(8 + base.size() + body.size())) + Be32(kind) + base + body;
}

// The body is a default font written by the program's own Write, so the record is one that the
// paste can turn into a frame.
std::string MessageRecord() {
  ByteArrayC font;
  FONT_INFO().Write(font);
  return Record(kFrameMessage, Bytes(font));
}

// ---- The stream ---------------------------------------------------------------------------------------------

TEST(FrameStream, EntriesAreReadBackAsWritten) {
  // A block is a length N and then the entries, each a record followed by its x and y. N does not
  // count its own four bytes: the records of 28 and 27 bytes with 8 bytes of offsets each give 28
  // + 27 + 16 = 71.
  std::vector<FrameStreamEntry> entries(2);
  entries[0].record = ByteArrayC(Record(0, "abc"));
  entries[0].x = 12;
  // A negative offset checks that the sign survives the unsigned form in the stream.
  entries[0].y = -3;
  entries[1].record = ByteArrayC(Record(8, "de"));
  entries[1].x = 0;
  entries[1].y = 70;
  const ByteArrayC block = WriteFrameStream(entries);
  const std::string expected = Be32(static_cast<std::uint32_t>(Record(0, "abc").size() + Record(8, "de").size() + 16)) +
                               Record(0, "abc") + Be32(12) + Be32(static_cast<std::uint32_t>(-3)) + Record(8, "de") +
                               Be32(0) + Be32(70);
  EXPECT_EQ(Bytes(block), expected);
  const FrameStreamRead read = ReadFrameStream(block);
  EXPECT_FALSE(read.damaged());
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(Bytes(read.entries[0].record), Record(0, "abc"));
  EXPECT_EQ(read.entries[0].x, 12);
  EXPECT_EQ(read.entries[0].y, -3);
  EXPECT_EQ(Bytes(read.entries[1].record), Record(8, "de"));
  EXPECT_EQ(read.entries[1].y, 70);
}

// Damage costs the entries from that point on, not those already read. `offset` tells where
// reading stopped, counted from the block's start: after N and one good entry of 28 + 8 = 36 bytes
// it is 40. It is 0 when N itself cannot be used.
TEST(FrameStream, TheReaderStopsAtTheFirstEntryThatDoesNotFit) {
  const std::string good = Record(0, "abc") + Be32(1) + Be32(2);
  const std::uint32_t good_size = static_cast<std::uint32_t>(good.size());
  struct Row {
    const char* name;
    std::string block;
    std::size_t entries;
    FrameStreamStop stop;
    std::int64_t offset;
  };
  // With R = 9 and 16 bytes left, the record and its offsets need 17, one too many. R = 0xFFFFFFF8
  // plus 8 would wrap to 0 in 32 bits, so that sum must not be made there. Eight bytes left over
  // are too few for an entry and count as the end, and bytes after N are not looked at.
  const Row rows[] = {
      {"empty block", "", 0, FrameStreamStop::kNoLength, 0},
      {"three bytes", std::string(3, '\0'), 0, FrameStreamStop::kNoLength, 0},
      {"N past the block", Be32(good_size + 1) + good, 0, FrameStreamStop::kLengthPastBlock, 0},
      {"N huge", Be32(0xFFFFFFFFu) + good, 0, FrameStreamStop::kLengthPastBlock, 0},
      {"R below 8 after a good entry", Be32(good_size + 12) + good + Be32(7) + Be32(0) + Be32(0), 1,
       FrameStreamStop::kRecordTooShort, 4 + good_size},
      {"R zero", Be32(12) + Be32(0) + Be32(0) + Be32(0), 0, FrameStreamStop::kRecordTooShort, 4},
      {"R past the end after a good entry", Be32(good_size + 16) + good + Be32(9) + Be32(0) + Be32(0) + Be32(0), 1,
       FrameStreamStop::kRecordPastEnd, 4 + good_size},
      {"R huge", Be32(16) + Be32(0xFFFFFFF8u) + Be32(0) + Be32(0) + Be32(0), 0, FrameStreamStop::kRecordPastEnd, 4},
      {"offsets missing", Be32(good_size - 4) + good.substr(0, good.size() - 4), 0, FrameStreamStop::kRecordPastEnd, 4},
      {"eight bytes left over", Be32(good_size + 8) + good + std::string(8, '\x7F'), 1, FrameStreamStop::kEnd,
       4 + good_size},
      {"bytes after N ignored", Be32(good_size) + good + Be32(3) + "junk", 1, FrameStreamStop::kEnd, 4 + good_size},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const FrameStreamRead read = ReadFrameStream(ByteArrayC(row.block));
    EXPECT_EQ(read.entries.size(), row.entries);
    EXPECT_EQ(read.stop, row.stop);
    EXPECT_EQ(read.offset, row.offset);
    // Where an entry was read, it has to be whole whatever the damage behind it.
    if (!read.entries.empty()) {
      EXPECT_EQ(Bytes(read.entries[0].record), Record(0, "abc"));
    }
  }
}

// ---- The plan -------------------------------------------------------------------------------------------------

TEST(FramePastePlan, ConsecutivePastesStepBy16AndWrapAfterSixteen) {
  // The counter lives outside the plan: each paste is given the old value and hands back the next.
  // Paste number n goes to 16 * n on both axes, up to 256 for the sixteenth.
  int counter = 0;
  std::vector<VPoint> origins;
  for (int paste = 0; paste < 17; ++paste) {
    // The arguments are the screen's answer columns, whether it has answer frames, the paste
    // counter, and the context menu's point or null.
    FramePastePlanC plan(0, false, counter, nullptr);
    origins.push_back(plan.Origin());
    // An entry's place is the plan's origin plus the offset from the stream, so the first paste
    // puts this one at 26, 16.
    const FramePastePlanC::Decision text = plan.Take(kFrameText, 0, {10, 0});
    EXPECT_EQ(text.step, FramePastePlanC::Step::kCreate);
    EXPECT_EQ(text.place, (VPoint{plan.Origin().x + 10, plan.Origin().y}));
    counter = plan.NextCounter();
  }
  EXPECT_EQ(origins[0], (VPoint{16, 16}));
  EXPECT_EQ(origins[1], (VPoint{32, 32}));
  EXPECT_EQ(origins[15], (VPoint{256, 256}));
  EXPECT_EQ(origins[16], (VPoint{16, 16})) << "the seventeenth paste starts over";

  // The context menu's point: the copy's corner goes there and the counter stays.
  const VPoint point{300, 120};
  // Counter 4 would give 80, 80 without the point. With it the offsets are added to the point
  // itself: 300 + 5 = 305 and 120 + 7 = 127.
  FramePastePlanC at_point(0, false, 4, &point);
  EXPECT_EQ(at_point.Origin(), point);
  EXPECT_EQ(at_point.Take(kFramePicture, 0, {5, 7}).place, (VPoint{305, 127}));
  EXPECT_EQ(at_point.NextCounter(), 4);

  // Offsets of a foreign stream cannot carry a frame out of the page's reach (nor overflow).
  FramePastePlanC far(0, false, 15, nullptr);
  // Counter 15 makes the origin 256, and 0x7FFFFFF0 + 256 does not fit in an int, so the limit has
  // to hold without that sum overflowing.
  EXPECT_EQ(far.Take(kFrameText, 0, {0x7FFFFFF0, -0x7FFFFFF0}).place, (VPoint{kPastePlaceLimit, -kPastePlaceLimit}));
  // This sum is exactly the limit, which is still allowed.
  EXPECT_EQ(far.Take(kFrameText, 0, {kPastePlaceLimit - 256, 0}).place, (VPoint{kPastePlaceLimit, 256}));
}

TEST(FramePastePlan, AnswerColumnsAndMessageFramesKeepToTheScreensLimits) {
  using Step = FramePastePlanC::Step;
  // `inputs` is the number of answer columns the frame would add to the screen.
  struct Entry {
    int kind;
    int inputs;
    bool made;  // whether the caller makes it when told to
  };
  struct Row {
    const char* name;
    int columns;
    bool answer_frames;
    std::vector<Entry> entries;
    std::vector<Step> steps;
    bool held_made;
    int columns_after;
  };
  // The limit is 97 columns: 96 + 2 is refused, 96 + 1 is taken, and the next one is refused
  // again. A count of -1 refuses answer columns and stays -1. Frames of other kinds are placed
  // whatever the count.
  const Row rows[] = {
      {"97 columns: no answer column, the text still placed", 97, true,
       {{kFrameAnswer, 1, true}, {kFrameText, 0, true}}, {Step::kSkip, Step::kCreate}, false, 97},
      {"96 columns take one input, not two", 96, true,
       {{kFrameAnswer, 2, true}, {kFrameAnswer, 1, true}, {kFrameAnswer, 1, true}},
       {Step::kSkip, Step::kCreate, Step::kSkip}, false, 97},
      {"unreadable count: no answer column", -1, false, {{kFrameAnswer, 1, true}, {kFrameText, 0, true}},
       {Step::kSkip, Step::kCreate}, false, -1},
      {"a message alone waits and is dropped", 0, false, {{kFrameMessage, 0, true}}, {Step::kHold}, false, 0},
      {"a message with an answer frame: both", 0, false, {{kFrameMessage, 0, true}, {kFrameAnswer, 1, true}},
       {Step::kHold, Step::kCreate}, true, 1},
      {"a refused answer frame leaves the message waiting in vain", 0, false,
       {{kFrameMessage, 0, true}, {kFrameAnswer, 1, false}}, {Step::kHold, Step::kCreate}, false, 1},
      {"answer frames on the screen: the message at once", 3, true, {{kFrameMessage, 0, true}}, {Step::kCreate},
       false, 3},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FramePastePlanC plan(row.columns, row.answer_frames, 0, nullptr);
    std::vector<Step> steps;
    for (const Entry& entry : row.entries) {
      const FramePastePlanC::Decision decision = plan.Take(entry.kind, entry.inputs, {0, 0});
      steps.push_back(decision.step);
      // The plan learns from Made alone that a frame came into being. Take has already counted the
      // column, so the refused answer frame leaves 1 column behind but does not release the
      // waiting message.
      if (decision.step == Step::kCreate && entry.made) plan.Made(entry.kind);
    }
    EXPECT_EQ(steps, row.steps);
    // This can be asked after the last entry only, because the answer frame a message waits for
    // may follow it in the stream.
    EXPECT_EQ(plan.MakesHeldMessage(), row.held_made);
    EXPECT_EQ(plan.AnswerColumns(), row.columns_after);
  }
}

// A screen keeps one message frame, so the second takes the first one's place while both wait.
// dropHeld tells the caller to give up what it kept for the first. The place is the second one's:
// 16 + 9 = 25.
TEST(FramePastePlan, OfTwoWaitingMessagesOnlyTheSecondStays) {
  FramePastePlanC plan(0, false, 0, nullptr);
  const FramePastePlanC::Decision first = plan.Take(kFrameMessage, 0, {1, 1});
  EXPECT_FALSE(first.dropHeld);
  const FramePastePlanC::Decision second = plan.Take(kFrameMessage, 0, {9, 9});
  EXPECT_TRUE(second.dropHeld);
  EXPECT_EQ(second.step, FramePastePlanC::Step::kHold);
  plan.Take(kFrameAnswer, 1, {0, 0});
  plan.Made(kFrameAnswer);
  ASSERT_TRUE(plan.MakesHeldMessage());
  EXPECT_EQ(plan.HeldPlace(), (VPoint{25, 25}));
}

// ---- Commands on a controller -------------------------------------------------------------------------------

class FakeWindow : public ScreenViewWindowI {
 public:
  VSize GetClientSize() override { return {800, 600}; }
  // The command is recorded and not run, so a test can see both which command arrived and whether
  // it arrived before or after the posted messages were delivered.
  void RunViewCommand(int command) override { commands.push_back(command); }
  // The delete test counts these to see that the cursor is set again once the frame under the
  // mouse is gone.
  void SetViewCursor(const EditorCursor& cursor) override { cursors.push_back(cursor); }
  std::vector<int> commands;
  std::vector<EditorCursor> cursors;
};

// Screen d0000001 of a temporary course edited by a controller at 96 dpi (client pixels are the
// page's logical units), with the real frame kinds, except answer frames, which stand in.
class ScreenClipboard : public screen_view_test::OpenScreenTest<FakeWindow> {
 protected:
  ScreenClipboard() {
    RegisterFrameKinds();
    DScnFrameManC::SetKindMaker(kFrameAnswer, [](VScreenC* v, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
      auto frame = std::make_unique<screen_test::StandInFrame>(kFrameAnswer, list, hint);
      // The frame needs a layout at once, because the outline, the record and the deletion are all
      // reached through GetLayout().
      frame->SetLayout(std::make_unique<DScnLayoutC>(v, frame.get(), frame->GetCoordinates()));
      return std::unique_ptr<DScnFrameC>(std::move(frame));
    });
    SetProgramClipboard(&clipboard);
  }
  // This body runs before the clipboard member is destroyed, so the program does not keep a
  // pointer to it.
  ~ScreenClipboard() override { SetProgramClipboard(nullptr); }

  // This hides the base fixture's Place and lets the caller choose the page form, which password
  // and message frames need. KeepElement is called only when a frame was made from the hint.
  DScnFrameC* Place(FRAME_HINT_BASE& hint, VRect rect, int form = kPageFormAnswer) {
    hint.coordinates = screen.GetCoordinates();
    hint.element = page->MakeForm(form);
    DScnFrameC* frame = screen.GetRoot()->CreateChildFrame(&view, &hint);
    if (frame != nullptr) frame->SetRect(&view, rect.left, rect.top, rect.right, rect.bottom);
    if (frame != nullptr) hint.KeepElement();
    return frame;
  }
  DScnFrameC* Text(VRect rect) {
    FRAME_HINT_TEXT hint;
    return Place(hint, rect);
  }
  // The file is written into the screen's own folder before the frame is made, because the hint
  // refers to it by path.
  DScnFrameC* Picture(VRect rect) {
    EXPECT_TRUE(media_test::WritePng(course.Folder() + "d0000001\\pic.png", 6, 4));
    FRAME_HINT_PIC hint;
    hint.file = course.Folder() + "d0000001\\pic.png";
    return Place(hint, rect);
  }
  DScnFrameC* Password(VRect rect) {
    FRAME_HINT_PASS hint;
    return Place(hint, rect, kPageFormPass);
  }
  DScnFrameC* Answer(VRect rect) {
    FRAME_HINT_BASE hint(kFrameAnswer);
    return Place(hint, rect);
  }
  // The order given here matters: the copied stream has its entries in the order of the selection,
  // not in that of creation.
  void SelectAll(const std::vector<DScnFrameC*>& frames) {
    std::vector<SDOSuperC*> outlines;
    for (DScnFrameC* frame : frames) outlines.push_back(Outline(frame));
    view.SetMultiSelection(true, outlines);
  }
  // The list is collected anew on each call. Frame pointers from before a cut, an undo or a redo
  // should not be used again; take them from here. Pasted frames come at the end.
  std::vector<DScnFrameC*> Frames() {
    std::vector<DScnFrameC*> frames;
    screen.CollectFrames(frames);
    return frames;
  }
  std::vector<int> Kinds() {
    std::vector<int> found;
    for (DScnFrameC* frame : Frames()) found.push_back(frame->GetKind());
    return found;
  }
  // The length in front always matches the entries, so a test that needs a wrong N has to build
  // its block by hand.
  void OfferStream(const std::string& entries) {
    clipboard.SetData(kScreenFrameClipboardFormat,
                      ByteArrayC(Be32(static_cast<std::uint32_t>(entries.size())) + entries));
  }

  MemoryClipboardC clipboard;
};

TEST_F(ScreenClipboard, CopyWritesTheStreamOfTheTableAndPasteMakesTheFramesAgain) {
  DScnFrameC* text = Text({40, 50, 140, 90});
  DScnFrameC* picture = Picture({30, 70, 90, 110});
  DScnFrameC* password = Password({200, 10, 300, 40});
  ASSERT_NE(text, nullptr);
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(password, nullptr);
  view.GetTracker();
  SelectAll({picture, text, password});
  // The records are taken before the copy, as the reference for the stream and for the frames made
  // from it.
  const ByteArrayC text_record = FrameRecordOf(*text->GetLayout());
  const ByteArrayC picture_record = FrameRecordOf(*picture->GetLayout());
  // The length and the kind alone are 8 bytes, so more than 8 means that there is real content.
  ASSERT_GT(text_record.GetSize(), 8);
  ASSERT_GT(picture_record.GetSize(), 8);
  EXPECT_EQ(FrameRecordOf(*password->GetLayout()).GetSize(), 0) << "a password frame has no record";

  // The last argument is false for a copy and true for a cut.
  ScreenViewCopy(view, clipboard, false);
  // The copy's corner is (30, 10): the smallest left and top, the password frame's top included.
  const std::string entries = Bytes(picture_record) + Be32(0) + Be32(60) + Bytes(text_record) + Be32(10) + Be32(40);
  ByteArrayC block;
  ASSERT_TRUE(clipboard.GetData(kScreenFrameClipboardFormat, block));
  // The password frame gives no entry, yet it moves the common corner: the picture at 30, 70 gets
  // the offsets 0 and 60, the text at 40, 50 gets 10 and 40.
  EXPECT_EQ(Bytes(block), Be32(static_cast<std::uint32_t>(entries.size())) + entries);
  // The kind follows N and the record's length, four bytes each.
  EXPECT_EQ(Bytes(block).substr(4 + 4, 4), Be32(kFramePicture));
  EXPECT_TRUE(clipboard.IsOffered(kClipboardBitmapFormat)) << "the first frame is a picture";
  EXPECT_EQ(Kinds().size(), 3u) << "a copy deletes nothing";

  view.SetMultiSelection(false, {});
  const int steps = screen.undo.GetStepCount();
  ScreenViewPaste(view, clipboard);
  const std::vector<DScnFrameC*> frames = Frames();
  ASSERT_EQ(frames.size(), 5u);
  EXPECT_EQ(frames[3]->GetKind(), kFramePicture);
  EXPECT_EQ(frames[4]->GetKind(), kFrameText);
  // The first paste starts at 16, 16: the picture's offsets 0, 60 give 16, 76 and the text's 10,
  // 40 give 26, 56. Their sizes stay 60 x 40 and 100 x 40.
  EXPECT_EQ(frames[3]->GetRect(), (VRect{16, 76, 76, 116}));
  EXPECT_EQ(frames[4]->GetRect(), (VRect{26, 56, 126, 96}));
  // The frame has moved and its record is still the same, so a text record does not contain the
  // place.
  EXPECT_EQ(Bytes(FrameRecordOf(*frames[4]->GetLayout())), Bytes(text_record));
  ASSERT_EQ(screen.undo.GetStepCount(), steps + 1) << "a frame paste is one step";
  // Steps are numbered from 0, so the old count is the index of the new step.
  EXPECT_EQ(screen.undo.GetStep(steps)->aspect, kUndoInserted);
  EXPECT_EQ(screen.undo.GetStep(steps)->before.size(), 2u) << "both frames in the one step";
  EXPECT_EQ(view.GetMultiSelection().size(), 2u) << "the pasted frames are selected together";
  EXPECT_FALSE(view.IsPastePending());
  // Undo takes both back, redo brings both again.
  view.OnEditUndo();
  // The three originals stay; undo removes just what the paste added.
  EXPECT_EQ(Frames().size(), 3u);
  view.OnEditRedo();
  ASSERT_EQ(Frames().size(), 5u);
  EXPECT_EQ(Frames()[3]->GetKind(), kFramePicture);
  EXPECT_EQ(Bytes(FrameRecordOf(*Frames()[4]->GetLayout())), Bytes(text_record));

  // The second paste goes to 32, 32.
  view.SetMultiSelection(false, {});
  ScreenViewPaste(view, clipboard);
  ASSERT_EQ(Frames().size(), 7u);
  EXPECT_EQ(Frames()[5]->GetRect().left, 32);
  // The picture's offset of 60 is added to the second origin: 32 + 60 = 92.
  EXPECT_EQ(Frames()[5]->GetRect().top, 92);
}

// Every kind of frame that has a record goes through the clipboard: a copy records nothing, a cut
// and a paste are one step each, and undo and redo walk them back and forth; the pasted frame's
// record equals the copied one. (Answer frames stand in here; the main window's tests take a real
// one through the same steps.)
TEST_F(ScreenClipboard, EveryFrameKindIsCutAndPastedInOneUndoStepEach) {
  // The picture and movie hints name these files, so they must exist before the first row is made.
  ASSERT_TRUE(media_test::WritePng(course.Folder() + "d0000001\\pic.png", 6, 4));
  vt_test::WriteFileBytes(std::filesystem::path(course.NativeFolder()) / "d0000001" / "clip.avi", vt_test::SmallAvi(8, 6));
  // A message frame is pasted only beside an answer frame.
  ASSERT_NE(Answer({400, 300, 450, 320}), nullptr);
  // A row holds a function that makes the hint, since each kind has its own hint type and the file
  // paths depend on the running fixture.
  struct Row {
    const char* name;
    std::function<std::unique_ptr<FRAME_HINT_BASE>()> hint;
  };
  const Row rows[] = {
      {"text",
       [] {
         auto hint = std::make_unique<FRAME_HINT_TEXT>();
         hint->text = "abc";
         return hint;
       }},
      {"drawing", [] { return std::make_unique<FRAME_HINT_ILLUST>(); }},
      {"picture",
       [this] {
         auto hint = std::make_unique<FRAME_HINT_PIC>();
         hint->file = course.Folder() + "d0000001\\pic.png";
         return hint;
       }},
      {"movie",
       [this] {
         auto hint = std::make_unique<FRAME_HINT_MOVIE>();
         hint->file = course.Folder() + "d0000001\\clip.avi";
         return hint;
       }},
      {"message", [] { return std::make_unique<FRAME_HINT_MESS>(); }},
      {"applet",
       [] {
         auto hint = std::make_unique<FRAME_HINT_APPLET>();
         hint->applet.code = "A.class";
         return hint;
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::unique_ptr<FRAME_HINT_BASE> hint = row.hint();
    const int kind = hint->kind;
    const int width = 100;
    // Frames of the row's kind are counted and not the whole screen, so the answer frame does not
    // disturb the numbers.
    const auto count = [&] {
      int n = 0;
      for (int k : Kinds()) n += k == kind;
      return n;
    };
    const int before = count();
    // A message frame stands on its own page form; the other kinds here use the answer form.
    DScnFrameC* original = Place(*hint, {40, 50, 140, 90}, kind == kFrameMessage ? kPageFormMessage : kPageFormAnswer);
    ASSERT_NE(original, nullptr);
    const ByteArrayC record = FrameRecordOf(*original->GetLayout());
    ASSERT_GT(record.GetSize(), 8);
    view.GetTracker();
    SelectAll({original});
    const int steps = screen.undo.GetStepCount();

    ScreenViewCopy(view, clipboard, false);
    ASSERT_TRUE(clipboard.IsOffered(kScreenFrameClipboardFormat));
    EXPECT_EQ(screen.undo.GetStepCount(), steps) << "a copy changes nothing";
    // The cut writes the stream again and then deletes the frame. The paste below therefore works
    // from the stream alone, with the original gone from the screen.
    ScreenViewCopy(view, clipboard, true);
    EXPECT_EQ(count(), before) << "the cut took the frame";
    ASSERT_EQ(screen.undo.GetStepCount(), steps + 1);
    EXPECT_EQ(screen.undo.GetStep(steps)->aspect, kUndoDeleted);
    ScreenViewPaste(view, clipboard);
    ASSERT_EQ(count(), before + 1) << "the paste brought it back";
    ASSERT_EQ(screen.undo.GetStepCount(), steps + 2);
    // The cut's step is at index `steps` and the paste's right after it.
    EXPECT_EQ(screen.undo.GetStep(steps + 1)->aspect, kUndoInserted);
    // An applet's record carries its place, which the paste changed.
    if (kind != kFrameApplet) {
      EXPECT_EQ(Bytes(FrameRecordOf(*Frames().back()->GetLayout())), Bytes(record));
    }
    EXPECT_EQ(Frames().back()->GetRect().Width(), width);

    // The count walks through the history: the paste undone gives `before`, the cut undone as well
    // gives one more, the cut redone takes it away, and the paste redone brings it back.
    view.OnEditUndo();
    EXPECT_EQ(count(), before) << "undo of the paste";
    view.OnEditUndo();
    EXPECT_EQ(count(), before + 1) << "undo of the cut";
    view.OnEditRedo();
    EXPECT_EQ(count(), before) << "redo of the cut";
    view.OnEditRedo();
    EXPECT_EQ(count(), before + 1) << "redo of the paste";

    // The next row starts on the same screen, without this row's steps.
    view.SetMultiSelection(false, {});
    // Frames() returns a list of its own, so deleting from the screen does not disturb the loop.
    for (DScnFrameC* frame : Frames()) {
      if (frame->GetKind() == kind && frame->GetRect().left != 400) screen.DeleteFrame(frame->GetLayout());
    }
    screen.undo.RemoveSteps(0, -1, true);
  }
}

TEST_F(ScreenClipboard, TheContextMenuPastesAtItsPointWithoutMovingTheCounter) {
  DScnFrameC* text = Text({40, 50, 140, 90});
  view.GetTracker();
  SelectAll({text});
  ScreenViewCopy(view, clipboard, false);
  view.SetMultiSelection(false, {});
  // A right click on the empty page remembers the point where the menu opened.
  view.OnRButtonDown(0, {300, 200});
  // A single frame is its own corner and has the offsets 0, 0, so it lands on the point itself.
  ScreenViewPasteAtMenuPoint(view, clipboard);
  ASSERT_EQ(Frames().size(), 2u);
  EXPECT_EQ(Frames()[1]->GetRect().left, 300);
  EXPECT_EQ(Frames()[1]->GetRect().top, 200);
  ScreenViewPaste(view, clipboard);
  ASSERT_EQ(Frames().size(), 3u);
  // Had the menu's paste counted, this one would start at 32.
  EXPECT_EQ(Frames()[2]->GetRect().left, 16) << "the menu's paste left the counter at 0";
}

TEST_F(ScreenClipboard, ADamagedStreamKeepsTheFramesBeforeTheDamage) {
  ByteArrayC text_record;
  {
    DScnFrameC* text = Text({40, 50, 140, 90});
    text_record = FrameRecordOf(*text->GetLayout());
    view.GetTracker();
    SelectAll({text});
    // The cut empties the screen as well, so that the rows count pasted frames alone. The record
    // was saved before, because the frame is gone afterwards.
    ASSERT_TRUE(CopyScreenFrames(view, clipboard, true));
  }
  ASSERT_TRUE(Frames().empty());
  const std::string good = Bytes(text_record) + Be32(0) + Be32(0);
  struct Row {
    const char* name;
    std::string entries;
    std::size_t made;
  };
  // The first two rows break the stream's own structure. In the third the entry is well formed and
  // its length fits, but no frame can be made from the record. Either way the good entry before it
  // is still pasted. With a wrong N nothing can be read.
  const Row rows[] = {
      {"R below 8", good + Be32(4) + Be32(0) + Be32(0), 1},
      {"R past the end", good + Be32(400) + Be32(0) + Be32(0), 1},
      {"an unreadable record", good + Record(5, "") + Be32(0) + Be32(0), 1},
      {"N past the block", "", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (DScnFrameC* frame : Frames()) screen.DeleteFrame(frame->GetLayout());
    // An empty `entries` marks the row whose N must be wrong, which OfferStream cannot write.
    if (row.entries.empty()) {
      clipboard.SetData(kScreenFrameClipboardFormat, ByteArrayC(Be32(100) + good));
    } else {
      OfferStream(row.entries);
    }
    ScreenViewPaste(view, clipboard);
    EXPECT_EQ(Frames().size(), row.made);
    EXPECT_FALSE(view.IsPastePending());
    // A broken paste leaves the counter: the next whole paste still goes to 16, 16.
  }
  for (DScnFrameC* frame : Frames()) screen.DeleteFrame(frame->GetLayout());
  OfferStream(good);
  ScreenViewPaste(view, clipboard);
  ASSERT_EQ(Frames().size(), 1u);
  // Four damaged pastes came before, three of which did make a frame. Had they counted, this one
  // would start further on.
  EXPECT_EQ(Frames()[0]->GetRect().left, 16);
}

TEST_F(ScreenClipboard, MessageFramesNeedAnAnswerFrameAndOnlyTheLastStays) {
  const std::string message = MessageRecord() + Be32(0) + Be32(0);
  // Alone on a screen without answer frames: nothing.
  OfferStream(message);
  // The message waits for an answer frame that neither the stream nor the screen has, and is
  // dropped at the end of the paste.
  ScreenViewPaste(view, clipboard);
  EXPECT_TRUE(Frames().empty());

  // With answer frames on the screen, two pasted messages leave one, and the history is emptied.
  DScnFrameC* text = Text({0, 0, 50, 20});
  ASSERT_NE(Answer({100, 100, 150, 120}), nullptr);
  view.GetTracker();
  SelectAll({text});
  ScreenViewCopy(view, clipboard, true);  // a cut: one step in the history
  // The history must hold a step here, or its being empty after the paste would prove nothing.
  ASSERT_GT(screen.undo.GetStepCount(), 0);
  // The two messages differ in x, 0 and 50, so the left edge tells which one stayed: 32 + 50 = 82
  // is the second.
  OfferStream(message + MessageRecord() + Be32(50) + Be32(0));
  ScreenViewPaste(view, clipboard);
  EXPECT_EQ(Kinds(), (std::vector<int>{kFrameAnswer, kFrameMessage}));
  // The first paste, which made nothing, still moved the counter on: this one starts at 32, 32.
  EXPECT_EQ(Frames()[1]->GetRect().left, 32 + 50) << "the second message stays";
  EXPECT_EQ(screen.undo.GetStepCount(), 0);
}

// A password frame has no record, but a cut still deletes it when another selected frame could be
// copied. The stream has one entry and the undo step two, so undo brings back more than a paste
// could.
TEST_F(ScreenClipboard, ACutOfTextAndPasswordDeletesBothInOneStepThatUndoRestores) {
  DScnFrameC* text = Text({40, 50, 140, 90});
  DScnFrameC* password = Password({200, 10, 300, 40});
  ASSERT_NE(password, nullptr);
  // The caption shows whether undo restores the frame's content and not just an empty frame at its
  // place.
  static_cast<DScnFramePassC*>(password)->SetCaption("PW");
  // The rectangle is copied because the cut deletes the frame.
  const VRect password_rect = password->GetRect();
  view.GetTracker();
  SelectAll({password, text});
  ScreenViewCopy(view, clipboard, true);
  EXPECT_TRUE(Frames().empty());
  EXPECT_TRUE(view.GetMultiSelection().empty());
  ASSERT_EQ(screen.undo.GetStepCount(), 1);
  EXPECT_EQ(screen.undo.GetStep(0)->aspect, kUndoDeleted);
  EXPECT_EQ(screen.undo.GetStep(0)->before.size(), 2u);
  // Only the text went to the clipboard.
  ByteArrayC block;
  ASSERT_TRUE(clipboard.GetData(kScreenFrameClipboardFormat, block));
  EXPECT_EQ(ReadFrameStream(block).entries.size(), 1u);

  view.OnEditUndo();
  // The frames return in their old order on the screen, the text first, although the password
  // frame was selected first.
  ASSERT_EQ(Kinds(), (std::vector<int>{kFrameText, kFramePassword}));
  auto* restored = dynamic_cast<DScnFramePassC*>(Frames()[1]);
  ASSERT_NE(restored, nullptr);
  EXPECT_EQ(restored->GetCaption(), "PW");
  EXPECT_EQ(restored->GetRect().left, password_rect.left);
  EXPECT_EQ(restored->GetRect().top, password_rect.top);
  EXPECT_EQ(Frames()[0]->GetRect(), (VRect{40, 50, 140, 90}));
}

// Delete takes its frames from the multiple selection or, without one, from the tracker. Both ways
// ask the same question and record a step.
TEST_F(ScreenClipboard, DeleteAsksOnceAndDeletesTheSelectedFramesInOneStepThatUndoRestores) {
  DScnFrameC* first = Text({40, 50, 140, 90});
  DScnFrameC* password = Password({200, 10, 300, 40});
  DScnFrameC* last = Text({300, 200, 400, 260});
  ASSERT_NE(last, nullptr);
  view.GetTracker();
  ScreenViewCommandsC commands(view, nullptr);
  platform::ui::ScopedRecordingUi ui;
  const std::string question = platform::text::Sjis("削除してもよろしいですか？");

  // No keeps everything.
  SelectAll({password, first});
  // The answer has to be queued before the command runs, because the command shows its box and
  // reads the answer within the call.
  ui.QueueAnswer(platform::ui::IDNO);
  // The command counts as handled even when the user says no.
  EXPECT_TRUE(commands.RunCommand(kCommandDelete));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, question);
  // The low four bits of the style hold the set of buttons; the mask leaves out the icon and the
  // other flags.
  EXPECT_EQ(ui.boxes()[0].style & 0xF, platform::ui::MB_YESNO);
  EXPECT_EQ(Frames().size(), 3u);
  EXPECT_EQ(screen.undo.GetStepCount(), 0);

  // Yes (here through the context menus' 削除) deletes both members in one step, after one question.
  ui.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(commands.RunCommand(kCommandClear));
  EXPECT_EQ(ui.boxes().size(), 2u);
  // The pointers are compared, so the frame that was not selected must be the same object as
  // before and not one made again.
  EXPECT_EQ(Frames(), std::vector<DScnFrameC*>{last});
  EXPECT_TRUE(view.GetMultiSelection().empty());
  ASSERT_EQ(screen.undo.GetStepCount(), 1);
  EXPECT_EQ(screen.undo.GetStep(0)->aspect, kUndoDeleted);
  EXPECT_EQ(screen.undo.GetStep(0)->before.size(), 2u);

  // With nothing selected nothing is asked.
  EXPECT_TRUE(commands.RunCommand(kCommandDelete));
  // The count of 2 is unchanged, so no box was shown, and the command still returned true.
  EXPECT_EQ(ui.boxes().size(), 2u);

  // The tracker's one frame.
  view.OnLButtonDown(0, {350, 230});
  view.OnLButtonUp(0, {350, 230});
  // A plain click inside the frame's 300 to 400 by 200 to 260 puts the tracker on it; there is no
  // multiple selection now.
  ASSERT_EQ(view.GetTrackerLayout(), last->GetLayout());
  view.OnMouseMove(0, {350, 230});
  // The mouse has just been placed over the frame, and cursors set by that move are counted here,
  // so a higher count later comes from the deletion.
  const size_t cursors = window.cursors.size();
  ui.QueueAnswer(platform::ui::IDYES);
  EXPECT_TRUE(commands.RunCommand(kCommandDelete));
  EXPECT_EQ(ui.boxes().size(), 3u);
  EXPECT_TRUE(Frames().empty());
  EXPECT_GT(window.cursors.size(), cursors) << "the cursor follows what is under the mouse now";
  EXPECT_EQ(screen.undo.GetStepCount(), 2);

  // The first undo brings back the tracker's frame, the second the pair. The kinds then stand in
  // their original order.
  view.OnEditUndo();
  view.OnEditUndo();
  EXPECT_EQ(Kinds(), (std::vector<int>{kFrameText, kFramePassword, kFrameText}));
}

// The screen documents' own copy and paste of frames (the view interface) go through the program's
// clipboard like the Edit menu's.
TEST_F(ScreenClipboard, TheViewInterfacesCopyAndPasteUseTheProgramsClipboard) {
  DScnFrameC* text = Text({40, 50, 140, 90});
  view.GetTracker();
  SelectAll({text});
  // Called through the base type, these methods take no clipboard, so the stream can reach this
  // one only by way of SetProgramClipboard in the fixture.
  VScreenC& screen_view = view;
  screen_view.CopyFrames();
  ByteArrayC block;
  ASSERT_TRUE(clipboard.GetData(kScreenFrameClipboardFormat, block));
  EXPECT_EQ(ReadFrameStream(block).entries.size(), 1u);
  screen_view.PasteFrames();
  EXPECT_EQ(Kinds(), (std::vector<int>{kFrameText, kFrameText}));
}

TEST_F(ScreenClipboard, OnlySoundAndPasswordFramesLeaveTheClipboardAndTheScreenAlone) {
  DScnFrameC* password = Password({200, 10, 300, 40});
  view.GetTracker();
  SelectAll({password});
  // The text lies there first, so a cut that cleared or replaced the clipboard would lose it.
  clipboard.SetText("kept");
  // With no record to write, the cut must not delete either, or the frame would be gone without a
  // copy.
  ScreenViewCopy(view, clipboard, true);
  EXPECT_EQ(Kinds(), (std::vector<int>{kFramePassword}));
  EXPECT_EQ(screen.undo.GetStepCount(), 0);
  std::string text;
  EXPECT_TRUE(clipboard.GetText(text));
  EXPECT_EQ(text, "kept");
}

TEST_F(ScreenClipboard, TextAndBitmapsLeaveThePendingKindAndPostTheInsertCommand) {
  struct Row {
    const char* name;
    std::vector<ClipboardItem> offer;
    int posted;  // 0: a frame paste, nothing posted
  };
  // A lone message frame: the frame paste runs and makes nothing on a screen without answers.
  const std::string frames = MessageRecord() + Be32(0) + Be32(0);
  // Frames go before text, and text before a bitmap. The mixed rows offer the weaker format first,
  // so that the order of the offer cannot be what decides.
  const Row rows[] = {
      {"plain text", {{kClipboardTextFormat, ByteArrayC(std::string("abc"))}}, kCommandInsertTextFrame},
      {"rich text before a bitmap",
       {{kClipboardBitmapFormat, ByteArrayC(std::string(40, '\0'))}, {kDocTextClipboardFormat, ByteArrayC()}},
       kCommandInsertTextFrame},
      {"a bitmap", {{kClipboardBitmapFormat, ByteArrayC(std::string(40, '\0'))}}, kCommandInsertPictureFrame},
      {"frames before text",
       {{kClipboardTextFormat, ByteArrayC(std::string("abc"))},
        {kScreenFrameClipboardFormat, ByteArrayC(Be32(static_cast<std::uint32_t>(frames.size())) + frames)}},
       0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    window.commands.clear();
    ASSERT_TRUE(clipboard.SetDataSet(row.offer));
    ScreenViewPaste(view, clipboard);
    if (row.posted == 0) {
      // Frames are pasted within the call, so nothing waits afterwards, even though text was
      // offered too.
      EXPECT_FALSE(IsMessageWaiting(&view, kViewPostedCommandMessage));
      EXPECT_FALSE(view.IsPastePending());
      continue;
    }
    EXPECT_TRUE(view.IsPastePending());
    EXPECT_TRUE(IsMessageWaiting(&view, kViewPostedCommandMessage, static_cast<std::uintptr_t>(row.posted)));
    EXPECT_TRUE(window.commands.empty()) << "the command runs after the paste returned";
    // The command reaches the window when the posted messages are delivered, not from within the
    // paste.
    DrainPostedMessages();
    EXPECT_EQ(window.commands, std::vector<int>{row.posted});
  }
  // An empty clipboard: nothing at all.
  window.commands.clear();
  ASSERT_TRUE(clipboard.SetDataSet({}));
  ScreenViewPaste(view, clipboard);
  EXPECT_FALSE(view.IsPastePending());
  EXPECT_FALSE(IsMessageWaiting(&view, kViewPostedCommandMessage));
}

TEST_F(ScreenClipboard, AViewThatGoesTakesItsPostedCommandsWithIt) {
  clipboard.SetText("abc");
  {
    // A second controller on the same screen and window posts its command and is destroyed at the
    // end of the block, before delivery. A message left behind would be sent to an object that no
    // longer exists.
    ScreenViewControllerC other(nullptr, &coords, &window);
    other.SetScreen(&screen);
    ScreenViewPaste(other, clipboard);
    EXPECT_TRUE(IsMessageWaiting(&other, kViewPostedCommandMessage));
  }
  // The window is shared with the fixture's own view, so it is cleared first; a command found
  // after delivery could then come from the destroyed controller alone.
  window.commands.clear();
  DrainPostedMessages();
  EXPECT_TRUE(window.commands.empty());
  EXPECT_FALSE(IsMessageWaiting(nullptr, kViewPostedCommandMessage));
}

}  // namespace
