// The main window's message hub: the view list, broadcasts, lookups by document key and the
// queue of requests for flowcharts that are not open.
#include "mainwnd/msghub.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <tuple>
#include <vector>

#include <filesystem>

#include "core/editprofile.h"
#include "core/screendefaults.h"
#include "platform/text/cp932.h"
#include "tests/support/temp_dir.h"

namespace {

// The defaulted equality lets a whole log be compared as one vector, so an expectation on it
// checks the number and order of the messages as well as their parameters.
struct Received {
  unsigned message;
  std::uintptr_t wparam;
  std::intptr_t lparam;
  bool operator==(const Received&) const = default;
};

// A view that logs what it is sent instead of acting on it. Its key is fixed at construction and
// is what the hub's lookups compare with.
class RecordingView : public ViewTargetI {
 public:
  explicit RecordingView(std::string key) : key_(std::move(key)) {}
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    received.push_back({message, wparam, lparam});
    // Runs inside the hub's own send, after the message is logged, so a callback can change the
    // hub in the middle of a broadcast. The check is needed because calling an empty std::function
    // throws.
    if (onMessage) onMessage();
    return 0;
  }
  std::string GetDocumentKey() override { return key_; }
  bool IsViewType(int) override { return false; }

  std::vector<Received> received;
  std::function<void()> onMessage;

 private:
  std::string key_;
};

// Passes a message through Handle as the window would. The expectation is not fatal: an unhandled
// message is reported by its number and the test goes on, with -1 returned if the hub wrote no
// result.
std::intptr_t Send(MainMessageHubC& hub, unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
  std::intptr_t result = -1;
  EXPECT_TRUE(hub.Handle(message, wparam, lparam, &result)) << message;
  return result;
}

// An lparam of 1 adds the view and 0 removes it. Adding a, b, a and null must give {a, b}: the
// repeat neither duplicates a nor moves it to the end.
TEST(MainMessageHub, RegisterKeepsOneEntryPerViewAndIgnoresStrangers) {
  MainMessageHubC hub;
  RecordingView a("f0000001"), b("d0000002"), stranger("x");
  Send(hub, UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&a), 1);
  Send(hub, UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&b), 1);
  Send(hub, UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&a), 1);
  Send(hub, UM_REGISTER_VIEW, 0, 1);
  EXPECT_EQ(hub.Views(), (std::vector<ViewTargetI*>{&a, &b}));
  Send(hub, UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&stranger), 0);
  EXPECT_EQ(hub.Views(), (std::vector<ViewTargetI*>{&a, &b}));
  Send(hub, UM_REGISTER_VIEW, AsWParam<ViewTargetI>(&a), 0);
  EXPECT_EQ(hub.Views(), (std::vector<ViewTargetI*>{&b}));
}

// The lparam selects the form. With 1 the wparam is the message number itself and goes out with
// both parameters zero; with 0 the wparam points to a record that supplies number and parameters,
// here 7 and 9.
TEST(MainMessageHub, BroadcastByNumberOrRecordReachesEveryViewInOrder) {
  MainMessageHubC hub;
  RecordingView a("f0000001"), b("d0000002");
  hub.RegisterView(&a, true);
  hub.RegisterView(&b, true);
  std::vector<RecordingView*> order;
  // Each view's own log cannot show how the sends interleave, so both callbacks write to one list.
  // The sequence a, b, a, b shows that a message reaches both views before the next one starts.
  a.onMessage = [&] { order.push_back(&a); };
  b.onMessage = [&] { order.push_back(&b); };

  Send(hub, UM_BROADCAST_TO_VIEWS, UM_VIEW_RELOAD_FLOW, 1);
  BROADCAST_RECORD record{UM_VIEW_OBJECT_RENAMED, 7, 9};
  Send(hub, UM_BROADCAST_TO_VIEWS, AsWParam(&record), 0);
  Send(hub, UM_BROADCAST_TO_VIEWS, 0, 1);  // nothing to send

  const std::vector<Received> expected{{UM_VIEW_RELOAD_FLOW, 0, 0}, {UM_VIEW_OBJECT_RENAMED, 7, 9}};
  EXPECT_EQ(a.received, expected);
  EXPECT_EQ(b.received, expected);
  EXPECT_EQ(order, (std::vector<RecordingView*>{&a, &b, &a, &b}));
}

// The list shrinks while the hub is still going through it. A closed view may already be
// destroyed, so the hub has to respect the removal before its next send and not work from a stale
// list.
TEST(MainMessageHub, ViewThatClosesDuringABroadcastIsNotSentToAfterwards) {
  MainMessageHubC hub;
  RecordingView a("f0000001"), b("d0000002");
  hub.RegisterView(&a, true);
  hub.RegisterView(&b, true);
  // The first view closes the second one's document while it handles the message.
  a.onMessage = [&] { hub.RegisterView(&b, false); };
  hub.Broadcast(UM_VIEW_RELOAD_FLOW, 0, 0);
  EXPECT_EQ(a.received.size(), 1u);
  EXPECT_TRUE(b.received.empty());
}

TEST(MainMessageHub, FindViewAndOpenDocumentsMatchKeysWithoutRegardToCase) {
  MainMessageHubC hub;
  RecordingView a("f0000001"), b("D0000002");
  hub.RegisterView(&a, true);
  hub.RegisterView(&b, true);
  struct Row {
    const char* key;
    ViewTargetI* view;
  };
  for (const Row& row : {Row{"F0000001", &a}, Row{"d0000002", &b}, Row{"d0000003", nullptr}, Row{"", nullptr}}) {
    SCOPED_TRACE(row.key);
    ViewTargetI* found = &a;  // the hub clears the out pointer first
    // The result comes back through the address in lparam. As found starts non-null, the rows for
    // unknown keys pass only if the hub really writes null.
    Send(hub, UM_FIND_VIEW, AsWParam(row.key), AsLParam(&found));
    EXPECT_EQ(found, row.view);
    EXPECT_EQ(hub.IsDocumentOpen(row.key), row.view != nullptr);
  }
  // Without a key or an out pointer nothing is looked up.
  ViewTargetI* untouched = &b;
  // Unlike an unknown key, a missing key leaves the caller's pointer alone.
  Send(hub, UM_FIND_VIEW, 0, AsLParam(&untouched));
  EXPECT_EQ(untouched, &b);
  Send(hub, UM_FIND_VIEW, AsWParam("f0000001"), 0);
}

TEST(MainMessageHub, NotifyByNameReloadsTheNamedFlowchartsOrAllOfThem) {
  MainMessageHubC hub;
  RecordingView a("f0000001"), b("f0000002"), c("d0000003");
  for (RecordingView* v : {&a, &b, &c}) hub.RegisterView(v, true);
  // The first name differs from b's key only in case and must still match; no registered view has
  // the second, which is skipped.
  const std::vector<std::string> names{"F0000002", "f0000009"};
  Send(hub, UM_NOTIFY_VIEWS_BY_NAME, AsWParam(&names), 0);
  EXPECT_TRUE(a.received.empty());
  EXPECT_EQ(b.received, (std::vector<Received>{{UM_VIEW_RELOAD_FLOW, 0, 0}}));
  EXPECT_TRUE(c.received.empty());
  // A null list means every view, including c with its d key. The totals become 1, 2 and 1 because
  // b was already reloaded once by name.
  Send(hub, UM_NOTIFY_VIEWS_BY_NAME, 0, 0);
  EXPECT_EQ(a.received.size(), 1u);
  EXPECT_EQ(b.received.size(), 2u);
  EXPECT_EQ(c.received.size(), 1u);
}

TEST(MainMessageHub, OtherMessagesAreLeftToTheWindow) {
  MainMessageHubC hub;
  std::intptr_t result = 42;
  // The braces bring the constants to unsigned, since a braced list in a range-for needs one
  // element type. False with the 42 intact tells the caller that the hub took no part.
  for (unsigned message : {unsigned{UM_SET_STATUS_TEXT}, unsigned{UM_SHOW_BAR}, unsigned{UM_IS_BAR_VISIBLE}, VT_WM_USER}) {
    SCOPED_TRACE(message);
    EXPECT_FALSE(hub.Handle(message, 0, 0, &result));
    EXPECT_EQ(result, 42);
  }
}

std::unique_ptr<PENDING_DOC_REQUEST> Request(const std::string& key, const std::string& object, int item) {
  auto request = std::make_unique<PENDING_DOC_REQUEST>();
  request->key = key;
  request->kind = 1;
  request->objectId = object;
  request->flowItem = item;
  return request;
}

// Taking marks requests and leaves them in the queue. Of three requests, the first and third match
// f0000001 whatever the case and come back in the order added; a second take finds none, yet the
// count stays 3 until the drop leaves 1. The null request is never counted.
TEST(MainMessageHub, PendingRequestsAreTakenOnceAndStayUntilDropped) {
  MainMessageHubC hub;
  hub.AddPendingRequest(Request("f0000001", "d0000005", 3));
  hub.AddPendingRequest(Request("f0000002", "", 4));
  hub.AddPendingRequest(Request("F0000001", "d0000006", 5));
  hub.AddPendingRequest(nullptr);

  std::vector<PENDING_DOC_REQUEST*> taken = hub.TakePendingRequests("f0000001");
  ASSERT_EQ(taken.size(), 2u);
  EXPECT_EQ(taken[0]->objectId, "d0000005");
  EXPECT_EQ(taken[1]->flowItem, 5);
  EXPECT_EQ(taken[0]->taken, 1);
  EXPECT_TRUE(hub.TakePendingRequests("F0000001").empty());
  EXPECT_EQ(hub.PendingCount(), 3u);

  // The pointers in taken refer to dropped requests from here on, so the vector is refilled before
  // it is read again.
  hub.DropPendingRequests("F0000001");
  EXPECT_EQ(hub.PendingCount(), 1u);
  taken = hub.TakePendingRequests("f0000002");
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]->flowItem, 4);
}

// Documents reach the queue through the shared interface that start-up installs.
TEST(MainMessageHub, PendingRequestsThroughTheInstalledInterface) {
  MainMessageHubC hub;
  hub.AddPendingRequest(Request("f0000001", "d0000005", 3));
  // The installed pointer outlives this test while the hub is a local, so the previous one is kept
  // and put back at the end.
  PendingRequestsI* previous = SetPendingRequests(&hub);
  PendingRequestsI* requests = GetPendingRequests();
  ASSERT_EQ(requests, &hub);
  const std::vector<PENDING_DOC_REQUEST*> taken = requests->TakePendingRequests("F0000001");
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0]->objectId, "d0000005");
  requests->DropPendingRequests("f0000001");
  SetPendingRequests(previous);
  EXPECT_EQ(hub.PendingCount(), 0u);
}

// Coordinates are padded to four characters, so 12 gives two blanks and the number, while 10000
// takes five and widens the text. INT_MAX in either coordinate empties the whole text. Without the
// grid, blanks follow the position.
TEST(MainMessageHub, StatusPositionTextWithAndWithoutGrid) {
  struct Row {
    int x, y;
    bool grid;
    const char* text;
  };
  const Row rows[] = {
      {12, 345, true, "X:  12 Y: 345 G: 8x16"},
      {12, 345, false, "X:  12 Y: 345      "},
      {-5, 10000, false, "X:  -5 Y:10000      "},
      {INT_MAX, 3, true, ""},
      {3, INT_MAX, false, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(StatusPositionText(row.x, row.y, row.grid, 8, 16), row.text);
  }
}

// The folder name is the last directory of the cap path, so \courses\c0000001\course.cap gives
// c0000001. Each unknown part disappears together with its separator.
TEST(MainMessageHub, CaptionNamesCourseAndFolderWhenKnown) {
  struct Row {
    const char* title;
    const char* cap;
    const char* caption;
  };
  const Row rows[] = {
      {"Fractions", "\\courses\\c0000001\\course.cap", "Fractions : c0000001 - Veltrin"},
      {"", "\\courses\\c0000001\\course.cap", "c0000001 - Veltrin"},
      {"Fractions", "", "Fractions : Veltrin"},
      {"", "", "Veltrin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    EXPECT_EQ(MainWindowCaption(row.title, row.cap, "Veltrin"), row.caption);
  }
}

}  // namespace

namespace {

// The fallback to the folder name depends on course.cap being absent, not on the title being
// absent: c0000002 has the file without a COURSE line and gets an empty label, c0000003 has no
// file and gets its name. A trailing backslash makes no difference.
TEST(MainMessageHub, RecentCourseLabelIsTheCourseTitleOrTheFolderName) {
  vt_test::TempDir dir;
  const std::string root = vt_test::InternalPath(dir.path());
  vt_test::WriteFileBytes(dir.path() / "c0000001" / "course.cap", "[COMMON]\r\nCOURSE=" + platform::text::Sjis("分数のたし算") + "\r\n");
  vt_test::WriteFileBytes(dir.path() / "c0000002" / "course.cap", "[COMMON]\r\nSCREEN=800x600\r\n");
  std::filesystem::create_directories(dir.path() / "c0000003");
  struct Row {
    std::string folder;
    std::string label;
  };
  const Row rows[] = {
      {root + "\\c0000001", platform::text::Sjis("分数のたし算")},
      {root + "\\c0000001\\", platform::text::Sjis("分数のたし算")},
      {root + "\\c0000002", ""},  // a course without a title shows an empty title
      {root + "\\c0000003", "c0000003"},
      {root + "\\gone\\c0000004\\", "c0000004"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.folder);
    EXPECT_EQ(RecentCourseLabel(row.folder), row.label);
  }
}

}  // namespace

namespace {

// The first argument selects pen (0) or brush (1). A choice must reach both stores: the profile
// keeps the colour value, the property manager its table index. Pen width and style survive the
// change.
TEST(MainMessageHub, ChosenDrawingColoursBecomeTheDefaults) {
  const COLORREF red = RGB(255, 0, 0);
  const int redIndex = ScnPropManC::FindColorIndex(red);
  ASSERT_GE(redIndex, 0);

  EditProfileC profile;
  ScnPropManC props;
  profile.SetPenDefaults(3, 2, RGB(0, 0, 0));
  ASSERT_TRUE(ChooseDrawingColor(0, red, profile, props));
  // The starting values differ from the expected ones, so a getter that writes nothing cannot
  // pass.
  int width = 0, style = 0, index = -1;
  COLORREF color = 0;
  profile.GetPenDefaults(&width, &style, &color);
  EXPECT_EQ(width, 3);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(color, red);
  props.GetPenDefaults(nullptr, &style, &index);
  EXPECT_EQ(style, 2);
  EXPECT_EQ(index, redIndex);

  struct Row {
    int styleBefore;
    int styleAfter;
  };
  // Brush style 0 turns into 1 when a colour is chosen; styles 1 and 4 are kept.
  for (const Row& row : {Row{0, 1}, Row{1, 1}, Row{4, 4}}) {
    SCOPED_TRACE(row.styleBefore);
    // Back to black each round, so the red read below comes from this round's call.
    profile.SetBrushDefaults(row.styleBefore, RGB(0, 0, 0));
    ASSERT_TRUE(ChooseDrawingColor(1, red, profile, props));
    profile.GetBrushDefaults(&style, &color);
    EXPECT_EQ(style, row.styleAfter);
    EXPECT_EQ(color, red);
    int second = -1, index2 = -1;
    props.GetBrushDefaults(&style, &second, &index, &index2);
    EXPECT_EQ(style, row.styleAfter);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(index, redIndex);
    EXPECT_EQ(index2, redIndex);
  }

  // Any other choice changes nothing.
  profile.SetPenDefaults(1, 0, RGB(0, 0, 0));
  // The pen was just set to black, so a refused choice that still stored red would show up in the
  // colour read back.
  EXPECT_FALSE(ChooseDrawingColor(2, red, profile, props));
  profile.GetPenDefaults(&width, &style, &color);
  EXPECT_EQ(color, RGB(0, 0, 0));
}

}  // namespace
