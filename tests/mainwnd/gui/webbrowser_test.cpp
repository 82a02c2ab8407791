// The web-browser host under a display: pages loaded from files in a temporary folder, the body
// look applied after each load, and the mouse over the page reaching the host's parent instead
// of the page.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "mainwnd/gui/webbrowser.h"
#include "tests/support/gtk_pointer.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"
#include "tests/support/wx_session.h"

// The web view's JavaScript engine trips a type check that does not apply to it (see the file).
extern "C" const char* __ubsan_default_options() {
  return "suppressions=" VT_SOURCE_DIR "/tests/support/ubsan_suppressions.txt";
}

namespace {

namespace fs = std::filesystem;

// Pumps events until `done` holds or `ms` pass; whether it held.
bool WaitFor(const std::function<bool()>& done, long ms = 20000) {
  wxStopWatch watch;
  while (!done()) {
    if (watch.Time() > ms) return false;
    wxYield();
    wxMilliSleep(5);
  }
  return true;
}

// Pumps events for `ms`.
void Pump(long ms) {
  wxStopWatch watch;
  while (watch.Time() < ms) {
    wxYield();
    wxMilliSleep(5);
  }
}

// The parent of the host: records every set-cursor and mouse event that reaches it.
class RecordingParent : public wxWindow {
 public:
  struct Record {
    wxEventType type;
    int x, y;
    bool left_down;
  };

  explicit RecordingParent(wxWindow* frame) : wxWindow(frame, wxID_ANY, wxPoint(0, 0), wxSize(480, 360)) {
    Bind(wxEVT_SET_CURSOR, [this](wxSetCursorEvent& e) { records.push_back({e.GetEventType(), e.GetX(), e.GetY(), false}); });
    for (const wxEventTypeTag<wxMouseEvent>& type : {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN,
                             wxEVT_RIGHT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP})
      Bind(type, [this](wxMouseEvent& e) { records.push_back({e.GetEventType(), e.GetX(), e.GetY(), e.LeftIsDown()}); });
  }

  std::vector<Record> records;
};

class WebBrowserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session_.started());
    for (const char* page : {"plain.html", "own_margins.html", "tall.html"})
      fs::copy_file(vt_test::DataFile(fs::path("web") / page), dir_ / page);
    frame_ = new wxFrame(nullptr, wxID_ANY, "web area", wxPoint(0, 0), wxSize(480, 360));
    parent_ = new RecordingParent(frame_);
    host_ = new WebBrowserC;
    ASSERT_TRUE(host_->Create(0, kPlace, parent_, 0x4000));
    frame_->Show();
    ASSERT_TRUE(WaitFor([this] { return host_->IsShownOnScreen(); }));
  }
  void TearDown() override {
    if (frame_) frame_->Destroy();
    Pump(50);
  }

  // Loads a page of the temporary folder by its internal path and waits for the load.
  void Load(const std::string& page) {
    ASSERT_TRUE(host_->Navigate(vt_test::InternalPath(dir_ / page).c_str()));
    ASSERT_TRUE(WaitFor([this] { return host_->IsPageLoaded(); })) << page;
  }

  // The host's web view, made by the engine's module; null when it is some other window.
  wxWebView* WebView() const { return dynamic_cast<wxWebView*>(host_->GetBrowser()); }

  // The value of a script expression on the shown page, as text.
  std::string Eval(const std::string& expression) {
    wxString out;
    if (!WebView() || !WebView()->RunScript(wxString::FromUTF8("String(" + expression + ")"), &out)) return "<failed>";
    return out.utf8_string();
  }
  // Waits until the expression reads `expected` (the host's own scripts run after the load).
  void ExpectEventually(const std::string& expression, const std::string& expected) {
    std::string last;
    WaitFor([&] { return (last = Eval(expression)) == expected; }, 10000);
    EXPECT_EQ(last, expected) << expression;
  }

  static constexpr VRect kPlace{40, 30, 340, 230};

  // WebKitGTK's sandbox cannot start as root under Xvfb: the test turns it off for itself; the
  // program never does.
  vt_test::ScopedEnv sandbox_{"WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS", "1"};
  vt_test::WxSession session_;
  wxEventLoop loop_;
  wxEventLoopActivator activate_{&loop_};
  vt_test::TempDir dir_;
  wxFrame* frame_ = nullptr;
  RecordingParent* parent_ = nullptr;
  WebBrowserC* host_ = nullptr;
};

constexpr const char kMargins[] =
    "['top','right','bottom','left'].map(function(s){return getComputedStyle(document.body)"
    ".getPropertyValue('margin-'+s);}).join(' ')";

TEST_F(WebBrowserTest, TakesAwayTheDefaultMarginsAndKeepsThePagesOwn) {
  const struct {
    const char* page;
    const char* margins;  // top right bottom left after the load
  } cases[] = {
      {"plain.html", "0px 0px 0px 0px"},
      {"own_margins.html", "20px 12px 0px 15px"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    Load(c.page);
    ExpectEventually(kMargins, c.margins);
  }
  Load("plain.html");
  ExpectEventually("document.getElementById('box').getBoundingClientRect().left", "0");
}

TEST_F(WebBrowserTest, BodyStyleSetBeforeTheLoadTakesEffectWhenItCompletes) {
  host_->SetBodyStyle(0, 1);
  EXPECT_EQ(host_->GetScrollFlag(), 0);
  EXPECT_EQ(host_->GetBorderFlag(), 1);
  Load("tall.html");
  ExpectEventually("document.body.getAttribute('scroll')", "no");
  ExpectEventually("document.body.style.borderWidth", "2px");
  ExpectEventually("getComputedStyle(document.documentElement).overflow", "hidden");

  // Changed on a loaded page: at once.
  host_->SetBodyStyle(1, 0);
  ExpectEventually("document.body.getAttribute('scroll')", "yes");
  ExpectEventually("document.body.style.borderWidth", "0px");
  ExpectEventually("getComputedStyle(document.documentElement).overflow", "visible");

  // And again after the next load.
  Load("plain.html");
  ExpectEventually("document.body.getAttribute('scroll')", "yes");
  ExpectEventually("document.body.style.borderWidth", "0px");
}

TEST_F(WebBrowserTest, TheHostMayGoWhileItsScriptsRun) {
  Load("plain.html");
  for (int i = 0; i < 20; ++i) host_->SetBodyStyle(i % 2, i % 2);
  host_->Destroy();  // a child window goes at once
  host_ = nullptr;
  Pump(1000);  // the scripts end after the view has gone: nothing may report to it
  EXPECT_TRUE(parent_->GetChildren().empty()) << "the host has gone";
}

TEST_F(WebBrowserTest, RefusesWhatItCannotShow) {
  EXPECT_FALSE(host_->Navigate(nullptr));
  EXPECT_FALSE(host_->Navigate(""));
  EXPECT_FALSE(host_->Navigate("\x81")) << "a broken double-byte character";
  WebBrowserC orphan;
  EXPECT_FALSE(orphan.Create(0, kPlace, nullptr, 1)) << "no parent";
  EXPECT_FALSE(orphan.Navigate("about:blank")) << "never created";
  orphan.SetBodyStyle(1, 1);  // nothing loaded: only the flags
  EXPECT_EQ(orphan.GetScrollFlag(), 1);
}

TEST_F(WebBrowserTest, TheWebViewComesFromTheEngineModuleOpenedOnFirstUse) {
  EXPECT_EQ(WebBrowserC::WebEngineProblem(), "");
  ASSERT_NE(WebView(), nullptr) << "the module makes a wxWebView as the host's one child";
  EXPECT_EQ(WebView()->GetParent(), host_);
  EXPECT_NE(WebView()->GetNativeBackend(), nullptr);
}

TEST_F(WebBrowserTest, PlaceAndRaiseMoveTheHostAmongItsSiblings) {
  wxWindow* sibling = new wxWindow(parent_, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
  host_->Place(VRect{10, 20, 210, 170});
  EXPECT_EQ(host_->GetPosition(), wxPoint(10, 20));
  EXPECT_EQ(host_->GetSize(), wxSize(200, 150));
  Pump(50);
  EXPECT_EQ(host_->GetBrowser()->GetSize(), host_->GetClientSize()) << "the web view fills the host";
  host_->Raise();
  sibling->Destroy();
}

TEST_F(WebBrowserTest, TheMouseOverThePageReachesTheParentAndNotThePage) {
  Load("plain.html");
  ExpectEventually("window.mouseEvents", "0");
  Pump(200);
  parent_->records.clear();

  // A click and drag over the page, then a double click, sent into the web view's widget as the
  // window system delivers them (GTK's order for a double click: press, release, press, double
  // press, release).
  using vt_test::GtkPointerKind;
  ASSERT_NE(WebView(), nullptr);
  void* widget = WebView()->GetNativeBackend();
  const wxPoint press(60, 40), middle(100, 70), release(150, 110);  // host client coordinates
  const struct {
    GtkPointerKind kind;
    int button;
    wxPoint at;
  } steps[] = {
      {GtkPointerKind::kMove, 0, press},         {GtkPointerKind::kPress, 1, press},
      {GtkPointerKind::kMove, 1, middle},        {GtkPointerKind::kMove, 1, release},
      {GtkPointerKind::kRelease, 1, release},
  };
  for (const auto& step : steps) {
    EXPECT_TRUE(vt_test::SendGtkPointer(widget, step.kind, step.button, step.at.x, step.at.y));
    Pump(30);
  }
  Pump(200);
  const size_t afterDrag = parent_->records.size();
  for (GtkPointerKind kind : {GtkPointerKind::kPress, GtkPointerKind::kRelease, GtkPointerKind::kPress,
                              GtkPointerKind::kDoubleClick, GtkPointerKind::kRelease}) {
    EXPECT_TRUE(vt_test::SendGtkPointer(widget, kind, 1, release.x, release.y));
    Pump(30);
  }
  Pump(300);

  const auto& records = parent_->records;
  ASSERT_FALSE(records.empty()) << "nothing reached the parent";
  // Every mouse event comes right after a set-cursor event at the same point. (wx sends the parent
  // set-cursor events of its own as well, while the pointer is over it.)
  std::vector<RecordingParent::Record> mouseEvents;
  std::vector<size_t> positions;  // of the mouse events in `records`
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].type == wxEVT_SET_CURSOR) continue;
    SCOPED_TRACE(i);
    ASSERT_GT(i, 0u);
    EXPECT_EQ(records[i - 1].type, wxEVT_SET_CURSOR);
    EXPECT_EQ(wxPoint(records[i - 1].x, records[i - 1].y), wxPoint(records[i].x, records[i].y));
    mouseEvents.push_back(records[i]);
    positions.push_back(i);
  }
  // The mouse events alone, in the parent's coordinates: press, moves with the button down,
  // release.
  std::vector<RecordingParent::Record> drag;
  for (size_t k = 0; k < mouseEvents.size(); ++k)
    if (positions[k] < afterDrag) drag.push_back(mouseEvents[k]);
  const wxPoint offset(kPlace.left, kPlace.top);
  size_t down = drag.size(), up = drag.size();
  for (size_t i = 0; i < drag.size(); ++i) {
    if (drag[i].type == wxEVT_LEFT_DOWN && down == drag.size()) down = i;
    if (drag[i].type == wxEVT_LEFT_UP) up = i;
  }
  ASSERT_LT(down, drag.size()) << "no press";
  ASSERT_LT(up, drag.size()) << "no release";
  ASSERT_LT(down, up);
  EXPECT_EQ(wxPoint(drag[down].x, drag[down].y), press + offset);
  EXPECT_TRUE(drag[down].left_down);
  EXPECT_EQ(wxPoint(drag[up].x, drag[up].y), release + offset);
  EXPECT_FALSE(drag[up].left_down);
  int moves = 0;
  for (size_t i = down + 1; i < up; ++i) {
    EXPECT_EQ(drag[i].type, wxEVT_MOTION);
    EXPECT_TRUE(drag[i].left_down);
    ++moves;
  }
  EXPECT_GE(moves, 1);
  EXPECT_EQ(wxPoint(drag[up - 1].x, drag[up - 1].y), release + offset) << "the last move ends where the release is";

  bool doubleClick = false;
  for (size_t k = 0; k < mouseEvents.size(); ++k)
    if (positions[k] >= afterDrag && mouseEvents[k].type == wxEVT_LEFT_DCLICK) {
      doubleClick = true;
      EXPECT_EQ(wxPoint(mouseEvents[k].x, mouseEvents[k].y), release + offset);
    }
  EXPECT_TRUE(doubleClick) << "the double click reaches the parent";

  EXPECT_EQ(Eval("window.mouseEvents"), "0") << "the page saw the mouse";
}

}  // namespace
