// Find and replace as the main window runs it, with stand-in windows: the refusals, the
// not-found message, the kept settings, the one-search-at-a-time rule, the result that sends the
// search on to a view, the find-next command and the program's windows without a screen.
#include "mainwnd/findreplace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

using platform::text::Sjis;

// Windows that press a search button when the dialog runs (when told to) and run the step at once
// in the progress window, ending with `progressResult`.
class FakeWindows : public FindWindowsI {
 public:
  int RunFindDialog(FindReplaceC& find) override {
    ++dialogs;
    autoStarted = find.TakeAutoStart();
    if (press) return press(find) ? 1 : 2;
    return 2;
  }
  int RunProgress(FIND_REQUEST& request, const std::function<void()>& step) override {
    ++progresses;
    step();
    if (cancelDuringStep) request.cancel = 1;
    return request.cancel ? 2 : 1;
  }
  std::function<bool(FindReplaceC&)> press;
  int dialogs = 0;
  int progresses = 0;
  bool autoStarted = false;
  bool cancelDuringStep = false;
};

// The main window as the find-next command reaches it.
class FakeMainWindow : public MessageTargetI {
 public:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    messages.push_back({message, wparam, lparam});
    if (message == UM_OPEN_SCREEN) opened.push_back(FromParam<const char>(wparam));
    if (message == UM_FIND_VIEW && view) *FromParam<ViewTargetI*>(lparam) = view;
    return 0;
  }
  struct Sent {
    unsigned message;
    std::uintptr_t wparam;
    std::intptr_t lparam;
  };
  std::vector<Sent> messages;
  std::vector<std::string> opened;
  ViewTargetI* view = nullptr;
};

FIND_DIALOG_VALUES Values(const std::string& text, bool names = true, bool data = true, bool control = true) {
  FIND_DIALOG_VALUES values;
  values.searchText = text;
  values.screenNames = names;
  values.screenData = data;
  values.learningControl = control;
  return values;
}

class FindReplaceTest : public ::testing::Test {
 protected:
  FindReplaceTest() : find(&windows) {
    previousUi = platform::ui::SetMessageUi(&ui);
    find.SetSearchCallback(
        [this](FIND_REQUEST& request) {
          requests.push_back(request);
          request.found = found;
          request.resultKey = resultKey;
          request.continueInView = resultKey.empty() ? 0 : 1;
          if (duringStep) duringStep();
        },
        &mainWindow);
  }
  ~FindReplaceTest() override { platform::ui::SetMessageUi(previousUi); }

  FakeWindows windows;
  FakeMainWindow mainWindow;
  FindReplaceC find;
  platform::ui::RecordingMessageUi ui;
  platform::ui::MessageUi* previousUi = nullptr;
  std::vector<FIND_REQUEST> requests;
  int found = 0;
  std::string resultKey;
  std::function<void()> duringStep;
};

TEST_F(FindReplaceTest, AnEmptyTextOrNoTargetIsRefusedWithAWarning) {
  struct Row {
    const char* name;
    FIND_DIALOG_VALUES values;
    const char* warning;
  };
  const std::vector<Row> rows = {
      {"empty text", Values(""), "検索する値が入力されていません。"},
      {"no target", Values("abc", false, false, false), "検索対象が指定されていません。"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ui.Clear();
    EXPECT_FALSE(find.Search(0, row.values));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, Sjis(row.warning));
    EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    EXPECT_EQ(windows.progresses, 0);
    EXPECT_TRUE(requests.empty());
  }
}

TEST_F(FindReplaceTest, AMissIsToldWithTheSearchText) {
  EXPECT_FALSE(find.Search(0, Values(Sjis("りんご"))));
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("\"りんご\"が見つかりません。"));
  EXPECT_EQ(ui.boxes()[0].style, platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  // Find next without the dialog tells the same.
  ui.Clear();
  EXPECT_FALSE(find.SearchNext());
  ASSERT_EQ(ui.boxes().size(), 1u);
  EXPECT_EQ(ui.boxes()[0].text, Sjis("\"りんご\"が見つかりません。"));
}

TEST_F(FindReplaceTest, ACancelledSearchTellsNothing) {
  windows.cancelDuringStep = true;
  EXPECT_FALSE(find.Search(0, Values("abc")));
  EXPECT_TRUE(ui.boxes().empty());
  EXPECT_FALSE(find.IsBusy());
}

// The request carries the mode of the button and the dialog's values; outside replace mode the
// kept replacement stays.
TEST_F(FindReplaceTest, TheRequestCarriesTheButtonsModeAndTheKeptValues) {
  found = 1;
  windows.press = [](FindReplaceC& f) {
    FIND_DIALOG_VALUES values = Values("abc", true, false, true);
    values.replaceText = "xyz";
    values.matchCase = 1;
    return f.Search(2, values);
  };
  EXPECT_EQ(find.Run(true, false), 2) << "a hit shown in the tree keeps the dialog open";
  ASSERT_EQ(requests.size(), 1u);
  const FIND_REQUEST& request = requests[0];
  EXPECT_EQ(request.searchText, "abc");
  EXPECT_EQ(request.replaceText, "xyz");
  EXPECT_EQ(request.mode, 2);
  EXPECT_EQ(request.screenNames, 1);
  EXPECT_EQ(request.screenData, 0);
  EXPECT_EQ(request.learningControl, 1);
  EXPECT_EQ(request.matchCase, 1);
  EXPECT_EQ(request.mainWindow, &mainWindow);
  EXPECT_EQ(find.LastCommand(), 2);
  EXPECT_TRUE(ui.boxes().empty()) << "a hit tells nothing";

  windows.press = [](FindReplaceC& f) { return f.Search(0, Values("def")); };
  find.Run(false, false);
  EXPECT_EQ(requests.back().replaceText, "xyz");
  const FIND_SETTINGS settings = find.CurrentSettings();
  EXPECT_EQ(settings.searchText, "def");
  EXPECT_EQ(settings.replaceText, "xyz");
  EXPECT_EQ(settings.mode, 0);
}

// A hit in a view's learning control ends the dialog with OK and names the view's key.
TEST_F(FindReplaceTest, AHitThatGoesOnInAViewEndsTheDialogWithOk) {
  found = 1;
  resultKey = "d0000003";
  windows.press = [](FindReplaceC& f) { return f.Search(0, Values("abc")); };
  EXPECT_TRUE(find.RunFindDialog(false, true));
  EXPECT_TRUE(windows.autoStarted);
  EXPECT_TRUE(find.ContinueInView());
  EXPECT_EQ(find.ResultKey(), "d0000003");
}

TEST_F(FindReplaceTest, OnlyOneSearchRunsAtATime) {
  int nested = -1;
  bool nestedSearch = true;
  duringStep = [&] {
    EXPECT_TRUE(find.IsBusy());
    nested = find.Run(false, false);
    nestedSearch = find.Search(0, Values("x"));
  };
  find.Search(0, Values("abc"));
  EXPECT_EQ(nested, 2);
  EXPECT_FALSE(nestedSearch);
  EXPECT_EQ(windows.dialogs, 0) << "nothing shown while busy";
  EXPECT_EQ(requests.size(), 1u);
  EXPECT_FALSE(find.IsBusy());
}

TEST_F(FindReplaceTest, WithoutACallbackOrWindowsNoDialogRuns) {
  FindReplaceC bare(&windows);
  EXPECT_EQ(bare.Run(false, false), 3);
  EXPECT_FALSE(bare.SearchNext());
  FindWindowsI* before = SetFindWindows(nullptr);
  FindReplaceC noWindows;
  noWindows.SetSearchCallback([](FIND_REQUEST&) {}, nullptr);
  EXPECT_EQ(noWindows.Run(false, false), 3);
  SetFindWindows(before);
  EXPECT_EQ(windows.dialogs, 0);
}

// F3: with no search text yet the dialog opens as find does; with one the search runs at once,
// and a hit in a view's learning control opens the screen and hands the view the settings.
TEST_F(FindReplaceTest, FindNextOpensTheDialogWithoutATextAndSearchesWithOne) {
  find.RunFindNextCommand(mainWindow, nullptr);
  ASSERT_EQ(mainWindow.messages.size(), 1u);
  EXPECT_EQ(mainWindow.messages[0].message, UM_FIND_NEXT);
  EXPECT_EQ(mainWindow.messages[0].wparam, 0u);
  EXPECT_EQ(mainWindow.messages[0].lparam, 0);
  EXPECT_TRUE(requests.empty());

  windows.press = [](FindReplaceC& f) { return f.Search(0, Values("abc")); };
  find.Run(false, false);
  requests.clear();
  mainWindow.messages.clear();
  ui.Clear();
  found = 1;
  find.RunFindNextCommand(mainWindow, nullptr);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].mode, 0);
  EXPECT_TRUE(mainWindow.messages.empty()) << "a hit in the tree needs no view";

  // The hit goes on in a view that never appears: four tries, the loop run between them.
  resultKey = "d0000001";
  int loops = 0;
  find.RunFindNextCommand(mainWindow, [&loops](int milliseconds) {
    EXPECT_EQ(milliseconds, 1024);
    ++loops;
  });
  ASSERT_FALSE(mainWindow.messages.empty());
  EXPECT_EQ(mainWindow.messages[0].message, UM_OPEN_SCREEN);
  EXPECT_EQ(mainWindow.opened, (std::vector<std::string>{"d0000001"}));
  int queries = 0;
  for (const auto& sent : mainWindow.messages) queries += sent.message == UM_FIND_VIEW;
  EXPECT_EQ(queries, 4);
  EXPECT_EQ(loops, 3);
}

TEST(ProgramFindWindows, WithoutWindowsOnScreenTheStepRunsAndNoDialogOpens) {
  FindWindowsI* before = SetFindWindowsOnScreen(nullptr);
  ProgramFindWindowsC windows;
  FindReplaceC find(&windows);
  EXPECT_EQ(windows.RunFindDialog(find), 2);
  FIND_REQUEST request;
  int steps = 0;
  EXPECT_EQ(windows.RunProgress(request, [&] { ++steps; }), 1);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(windows.RunProgress(request, [&] { request.cancel = 1; }), 2);

  FakeWindows onScreen;
  SetFindWindowsOnScreen(&onScreen);
  windows.RunFindDialog(find);
  EXPECT_EQ(onScreen.dialogs, 1);
  SetFindWindowsOnScreen(before);
}

}  // namespace
