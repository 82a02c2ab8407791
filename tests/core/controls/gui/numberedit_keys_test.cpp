// The signed-number edit under real key presses from the display server: the editing and
// clipboard keys reach the text field itself, which a filter that dropped every control character
// used to prevent.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <chrono>
#include <functional>
#include <thread>

#include "core/controls/gui/smallcontrols.h"

namespace {

// Lets the display server's events arrive until `done` holds or a second has passed.
bool WaitFor(const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (std::chrono::steady_clock::now() < until) {
    wxTheApp->Yield(true);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return done();
}

std::string ClipboardText() {
  std::string text;
  if (wxTheClipboard->Open()) {
    wxTextDataObject data;
    if (wxTheClipboard->GetData(data)) text = data.GetText().utf8_string();
    wxTheClipboard->Close();
  }
  return text;
}

TEST(NumberEditKeys, BackspaceDeleteAndTheClipboardKeysWork) {
  // In the screen's bottom-right corner, away from the windows of other tests on the display.
  const wxRect screen = wxDisplay(0u).GetGeometry();
  auto* frame = new wxFrame(nullptr, wxID_ANY, "keys", wxPoint(screen.GetRight() - 320, screen.GetBottom() - 140),
                            wxSize(300, 120), wxBORDER_NONE);
  auto* edit = new CtrSignedlNumberEditC();
  ASSERT_TRUE(edit->Create(frame, wxID_ANY, {10, 10, 200, 40}));
  frame->Show();
  frame->Raise();
  ASSERT_TRUE(WaitFor([&] { return edit->IsShownOnScreen(); }));
  wxUIActionSimulator sim;
  // Without a window manager the keyboard follows the pointer.
  sim.MouseMove(edit->GetScreenRect().GetLeft() + 20, edit->GetScreenRect().GetTop() + 10);
  edit->SetFocus();
  ASSERT_TRUE(WaitFor([&] { return edit->HasFocus(); }));

  struct Step {
    const char* name;
    const char* start;
    long from, to;
    int key;
    int modifiers;
    const char* put;        // the clipboard's text before the key
    const char* text;
    const char* clipboard;  // null: not looked at
  } steps[] = {
      {"Backspace removes the character before the caret", "123", 2, 2, WXK_BACK, wxMOD_NONE, "x", "13", nullptr},
      {"Delete removes the character after the caret", "123", 0, 0, WXK_DELETE, wxMOD_NONE, "x", "23", nullptr},
      {"Ctrl+C copies the selection", "-456", 1, 3, 'C', wxMOD_CONTROL, "x", "-456", "45"},
      {"Ctrl+X cuts the selection", "-456", 0, 2, 'X', wxMOD_CONTROL, "x", "56", "-4"},
      {"Ctrl+V pastes what typing would take", "", 0, 0, 'V', wxMOD_CONTROL, "a-1b2", "-12", nullptr},
      {"Ctrl+V drops a minus after a digit", "3", 1, 1, 'V', wxMOD_CONTROL, "-5", "35", nullptr},
      {"a letter is refused", "12", 2, 2, 'A', wxMOD_NONE, "x", "12", nullptr},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // The keyboard goes to the window that has the display's input focus.
    frame->Raise();
    edit->SetFocus();
    edit->ChangeValue(s.start);
    edit->SetSelection(s.from, s.to);
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(s.put));
    wxTheClipboard->Close();
    ASSERT_TRUE(sim.Char(s.key, s.modifiers));
    WaitFor([&] { return edit->GetValue() == s.text && (!s.clipboard || ClipboardText() == s.clipboard); });
    EXPECT_EQ(edit->GetValue().utf8_string(), s.text);
    if (s.clipboard) {
      EXPECT_EQ(ClipboardText(), s.clipboard);
    }
  }
  frame->Destroy();
  wxTheApp->ProcessPendingEvents();
}

}  // namespace
