// The drag of a tool-panel icon under a display: the data object carries exactly the four bytes in
// the one registered format, a view's drawing area gets a drop target once the view is made, the
// target hands the drag to the view (the base refusing, a derived view deciding), and the left
// button starts the drag only in the base. The window system's drag loop is modal, so every test
// here runs with a recording loop in its place.
#include "core/gui/panelicondrag.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/docview.h>
#include <wx/frame.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/gui/plaindoc.h"
#include "core/gui/viewbase.h"
#include "tests/support/wx_session.h"

namespace {

using namespace std::string_literals;

// The format as the rest of the program would make it from its name.
wxDataFormat FormatByName() { return wxDataFormat(wxString::FromUTF8("新YelvoWriterPanelBoxIcon")); }

// Every format the object offers in a direction.
std::vector<wxDataFormat> Formats(const wxDataObject& data, wxDataObject::Direction dir) {
  std::vector<wxDataFormat> formats(data.GetFormatCount(dir));
  if (!formats.empty()) data.GetAllFormats(formats.data(), dir);
  return formats;
}

// The bytes the object gives in a format.
std::string BytesOf(const wxDataObject& data, const wxDataFormat& format) {
  std::string bytes(data.GetDataSize(format), '\0');
  if (!bytes.empty() && !data.GetDataHere(format, bytes.data())) return "<GetDataHere failed>";
  return bytes;
}

// What the replaced drag loop saw of each drag started.
struct StartedDrag {
  wxWindow* source = nullptr;
  int flags = -1;
  std::vector<wxDataFormat> formats;
  std::string bytes;
};
std::vector<StartedDrag> g_drags;

wxDragResult RecordDrag(wxWindow* source, wxDataObject& data, int flags) {
  StartedDrag drag{source, flags, Formats(data, wxDataObject::Get), {}};
  if (drag.formats.size() == 1) drag.bytes = BytesOf(data, drag.formats[0]);
  g_drags.push_back(drag);
  return wxDragCopy;
}

TEST(PanelIconDataObject, OffersTheRegisteredFormatOnlyInBothDirections) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  PanelIconDataObject data(kPanelIconDragValue);
  EXPECT_EQ(PanelIconFormat(), FormatByName());
  EXPECT_EQ(PanelIconFormat().GetType(), wxDF_PRIVATE);
  for (const auto dir : {wxDataObject::Get, wxDataObject::Set}) {
    SCOPED_TRACE(dir);
    const std::vector<wxDataFormat> formats = Formats(data, dir);
    ASSERT_EQ(formats.size(), 1u);
    EXPECT_EQ(formats[0], FormatByName());
  }
  EXPECT_TRUE(data.IsSupported(FormatByName()));
  EXPECT_FALSE(data.IsSupported(wxDataFormat(wxDF_TEXT)));
  EXPECT_FALSE(data.IsSupported(wxDataFormat(wxDF_UNICODETEXT)));
  EXPECT_FALSE(data.IsSupported(wxDataFormat("YelvoWriterPanelBoxIcon")));
}

TEST(PanelIconDataObject, GivesFourLittleEndianBytesAndTakesOnlyFour) {
  vt_test::WxSession wx;
  ASSERT_TRUE(wx.started());
  EXPECT_EQ(BytesOf(PanelIconDataObject(kPanelIconDragValue), FormatByName()), "\x02\x00\x00\x00"s);
  EXPECT_EQ(BytesOf(PanelIconDataObject(-2), FormatByName()), "\xFE\xFF\xFF\xFF"s);
  // An object that waits for a drop has nothing to give.
  EXPECT_EQ(PanelIconDataObject().GetDataSize(FormatByName()), 0u);

  struct Row {
    const char* name;
    std::string bytes;
    bool taken;
  } rows[] = {
      {"the drag value", "\x02\x00\x00\x00"s, true},
      {"another kind", "\x07\x00\x00\x00"s, true},
      {"three bytes", "\x02\x00\x00"s, false},
      {"five bytes", "\x02\x00\x00\x00\x00"s, false},
      {"nothing", ""s, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Each object first holds a value, so a refused drop must also clear it.
    PanelIconDataObject data(5);
    EXPECT_EQ(data.SetData(FormatByName(), row.bytes.size(), row.bytes.data()), row.taken);
    if (!row.taken) {
      EXPECT_FALSE(data.GetValue().has_value());
      EXPECT_EQ(data.GetDataSize(FormatByName()), 0u);
      continue;
    }
    // What was taken is given back byte for byte.
    ASSERT_TRUE(data.GetValue().has_value());
    EXPECT_EQ(BytesOf(data, FormatByName()), row.bytes);
  }
}

// A view that takes drops of kind 7 at points right of x = 100 and records what reaches it.
class DropView : public VViewBaseC {
 public:
  wxDragResult OnDragEnter(VPoint point) override {
    calls.push_back("enter " + Point(point));
    return wxDragCopy;
  }
  wxDragResult OnDragOver(VPoint point) override {
    calls.push_back("over " + Point(point));
    return point.x > 100 ? wxDragCopy : wxDragNone;
  }
  void OnDragLeave() override { calls.push_back("leave"); }
  bool OnDrop(std::int32_t value, VPoint point) override {
    calls.push_back("drop " + std::to_string(value) + " " + Point(point));
    return value == 7 && point.x > 100;
  }
  void OnLButtonDown(unsigned keyFlags, VPoint point) override {
    calls.push_back("button " + std::to_string(keyFlags) + " " + Point(point));
  }
  // The first update comes with the window made and before the drop target is registered.
  void OnUpdate(wxView*, wxObject*) override {
    const bool hasTarget = GetCanvas() && GetCanvas()->GetDropTarget();
    calls.push_back(std::string("update, ") + (GetCanvas() ? "window" : "no window") +
                    (hasTarget ? ", drop target" : ", no drop target"));
  }

  std::vector<std::string> calls;

 private:
  static std::string Point(VPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
  wxDECLARE_DYNAMIC_CLASS(DropView);
};
wxIMPLEMENT_DYNAMIC_CLASS(DropView, VViewBaseC);

// The base as it is.
class PlainView : public VViewBaseC {
 private:
  wxDECLARE_DYNAMIC_CLASS(PlainView);
};
wxIMPLEMENT_DYNAMIC_CLASS(PlainView, VViewBaseC);

class PanelIconViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(wx_.started());
    previousRunner_ = SetPanelIconDragRunner(RecordDrag);
    g_drags.clear();
    top_ = new wxFrame(nullptr, wxID_ANY, "top", wxDefaultPosition, wxSize(400, 300));
    wxTheApp->SetTopWindow(top_);
    manager_ = new wxDocManager;
  }
  void TearDown() override {
    delete manager_;
    if (top_) top_->Destroy();
    if (wxTheApp) wxTheApp->ProcessIdle();
    SetPanelIconDragRunner(previousRunner_);
  }

  // Opens a document whose view is of the given class (one per test).
  template <typename View>
  View* Open() {
    new wxDocTemplate(manager_, "flow", "*.flw", "", "flw", "Flow", "Flow", wxCLASSINFO(PlainDocumentC),
                      wxCLASSINFO(View));
    wxDocument* doc = manager_->CreateDocument("", wxDOC_NEW);
    return doc ? dynamic_cast<View*>(doc->GetFirstView()) : nullptr;
  }

  static PanelIconDropTarget* TargetOf(VViewBaseC* view) {
    return view && view->GetCanvas() ? dynamic_cast<PanelIconDropTarget*>(view->GetCanvas()->GetDropTarget())
                                     : nullptr;
  }

  // Puts dropped bytes into the target's data object, as the window system does before OnData.
  static void Receive(PanelIconDropTarget* target, const std::string& bytes) {
    target->GetDataObject()->SetData(FormatByName(), bytes.size(), bytes.data());
  }

  static void PressLeft(VViewBaseC* view, int x, int y, bool control) {
    wxMouseEvent event(wxEVT_LEFT_DOWN);
    event.SetPosition(wxPoint(x, y));
    event.SetControlDown(control);
    event.SetEventObject(view->GetCanvas());
    view->GetCanvas()->GetEventHandler()->ProcessEvent(event);
  }

  vt_test::WxSession wx_;
  PanelIconDragRunner previousRunner_ = nullptr;
  wxFrame* top_ = nullptr;
  wxDocManager* manager_ = nullptr;
};

TEST_F(PanelIconViewTest, TheDrawingAreaTakesOnlyTheIconFormatOnceTheViewIsMade) {
  PlainView* view = Open<PlainView>();
  ASSERT_NE(view, nullptr);
  PanelIconDropTarget* target = TargetOf(view);
  ASSERT_NE(target, nullptr);
  const std::vector<wxDataFormat> formats = Formats(*target->GetDataObject(), wxDataObject::Set);
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(formats[0], FormatByName());
  // The bars beside the drawing area take no drops.
  EXPECT_EQ(view->GetFrame()->FindWindow(kViewVScrollBarId)->GetDropTarget(), nullptr);
}

TEST_F(PanelIconViewTest, TheViewIsUpdatedBeforeItsDropTargetIsRegistered) {
  DropView* view = Open<DropView>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->calls, (std::vector<std::string>{"update, window, no drop target"}));
  EXPECT_NE(TargetOf(view), nullptr);
}

TEST_F(PanelIconViewTest, TheBaseRefusesEveryDrag) {
  PanelIconDropTarget* target = TargetOf(Open<PlainView>());
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->OnEnter(150, 20, wxDragCopy), wxDragNone);
  EXPECT_EQ(target->OnDragOver(150, 20, wxDragCopy), wxDragNone);
  target->OnLeave();
  Receive(target, "\x07\x00\x00\x00"s);
  EXPECT_EQ(target->DeliverData(150, 20, wxDragCopy), wxDragNone);
}

TEST_F(PanelIconViewTest, ADerivedViewDecidesEachStepOfTheDrag) {
  DropView* view = Open<DropView>();
  ASSERT_NE(view, nullptr);
  PanelIconDropTarget* target = TargetOf(view);
  ASSERT_NE(target, nullptr);
  view->calls.clear();

  EXPECT_EQ(target->OnEnter(10, 20, wxDragMove), wxDragCopy);
  EXPECT_EQ(target->OnDragOver(50, 20, wxDragCopy), wxDragNone);
  EXPECT_EQ(target->OnDragOver(150, 25, wxDragCopy), wxDragCopy);
  target->OnLeave();
  EXPECT_EQ(view->calls, (std::vector<std::string>{"enter 10,20", "over 50,20", "over 150,25", "leave"}));
  view->calls.clear();

  struct Row {
    const char* name;
    std::string bytes;
    int x;
    wxDragResult result;
    std::vector<std::string> calls;
  } rows[] = {
      {"taken", "\x07\x00\x00\x00"s, 150, wxDragCopy, {"drop 7 150,40"}},
      {"refused by kind", "\x02\x00\x00\x00"s, 150, wxDragNone, {"drop 2 150,40"}},
      {"refused by place", "\x07\x00\x00\x00"s, 50, wxDragNone, {"drop 7 50,40"}},
      {"unreadable data, view not asked", "\x07\x00\x00"s, 150, wxDragNone, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    view->calls.clear();
    // The data is always wanted: the view decides on the decoded value.
    EXPECT_TRUE(target->OnDrop(row.x, 40));
    Receive(target, row.bytes);
    EXPECT_EQ(target->DeliverData(row.x, 40, wxDragCopy), row.result);
    EXPECT_EQ(view->calls, row.calls);
  }

  // Without a drag of the window system there is no data to fetch, and the view is not asked.
  view->calls.clear();
  EXPECT_EQ(target->OnData(150, 40, wxDragCopy), wxDragNone);
  EXPECT_TRUE(view->calls.empty());
}

TEST_F(PanelIconViewTest, TheBasesLeftButtonDragsTheIconValue) {
  PlainView* view = Open<PlainView>();
  ASSERT_NE(view, nullptr);
  PressLeft(view, 12, 34, false);
  ASSERT_EQ(g_drags.size(), 1u);
  EXPECT_EQ(g_drags[0].source, view->GetCanvas());
  EXPECT_EQ(g_drags[0].flags, wxDrag_AllowMove);
  ASSERT_EQ(g_drags[0].formats.size(), 1u);
  EXPECT_EQ(g_drags[0].formats[0], FormatByName());
  EXPECT_EQ(g_drags[0].bytes, "\x02\x00\x00\x00"s);
}

TEST_F(PanelIconViewTest, ADerivedViewGetsTheLeftButtonInsteadOfADrag) {
  DropView* view = Open<DropView>();
  ASSERT_NE(view, nullptr);
  view->calls.clear();
  PressLeft(view, 12, 34, true);
  PressLeft(view, 5, 6, false);
  EXPECT_TRUE(g_drags.empty());
  EXPECT_EQ(view->calls, (std::vector<std::string>{"button " + std::to_string(MK_LBUTTON | MK_CONTROL) + " 12,34",
                                                   "button " + std::to_string(MK_LBUTTON) + " 5,6"}));
}

}  // namespace
