// Clicks for GUI tests: a button pressed, a check box ticked, a choice's item chosen, a window
// clicked at a point, a list row clicked or double-clicked, sent as the events wx sends for them, so that the window under
// test runs what follows a real click.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/event.h>
#include <wx/listctrl.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <string>

namespace vt_test {

// Where Click delivers the press.
enum class ClickRoute {
  // Straight to the handlers of the window given to Click, with the button (null when there is
  // none of that id) as the event's object: for dialogs that handle their buttons themselves.
  kToWindow,
  // To the button's own handlers first and from there up through its parents, as a real click
  // goes; the button must exist and be a wxButton.
  kThroughButton,
};

// Presses button `id` inside `window`: a wxEVT_BUTTON of that id.
inline void Click(wxWindow* window, int id, ClickRoute route = ClickRoute::kToWindow) {
  ASSERT_NE(window, nullptr);
  wxWindow* target = window->FindWindow(id);
  wxCommandEvent press(wxEVT_BUTTON, id);
  press.SetEventObject(target);
  if (route == ClickRoute::kToWindow) {
    window->ProcessWindowEvent(press);
    return;
  }
  auto* button = wxDynamicCast(target, wxButton);
  ASSERT_NE(button, nullptr) << id;
  button->GetEventHandler()->ProcessEvent(press);
}

// Sets check box `id` inside `window` and sends the box's wxEVT_CHECKBOX to its own handlers, from
// where it goes up through its parents as a real click's does.
inline void Tick(wxWindow* window, int id, bool on) {
  ASSERT_NE(window, nullptr);
  auto* box = dynamic_cast<wxCheckBox*>(window->FindWindow(id));
  ASSERT_NE(box, nullptr) << id;
  box->SetValue(on);
  wxCommandEvent changed(wxEVT_CHECKBOX, id);
  changed.SetEventObject(box);
  changed.SetInt(on ? 1 : 0);
  box->GetEventHandler()->ProcessEvent(changed);
}

// Chooses the item whose text is `utf8` in choice `id` inside `window` and sends the choice's
// wxEVT_CHOICE to its own handlers, as a pick from its list does.
inline void ChooseItem(wxWindow* window, int id, const std::string& utf8) {
  ASSERT_NE(window, nullptr);
  auto* choice = dynamic_cast<wxChoice*>(window->FindWindow(id));
  ASSERT_NE(choice, nullptr) << id;
  const int index = choice->FindString(wxString::FromUTF8(utf8), true);
  ASSERT_NE(index, wxNOT_FOUND) << utf8;
  choice->SetSelection(index);
  wxCommandEvent event(wxEVT_CHOICE, id);
  event.SetInt(index);
  event.SetEventObject(choice);
  choice->GetEventHandler()->ProcessEvent(event);
}

// A left click at `at` (client coordinates of `window`): the button goes down there and comes up
// again, with Ctrl held when `control`, each event sent to the window's own handlers.
inline void ClickAt(wxWindow* window, wxPoint at, bool control = false) {
  ASSERT_NE(window, nullptr);
  for (const wxEventType type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP}) {
    wxMouseEvent event(type);
    event.SetPosition(at);
    event.SetControlDown(control);
    event.SetLeftDown(type == wxEVT_LEFT_DOWN);
    event.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(event);
  }
}

// Clicks row `index` of a list: the row is selected and focused, the list reports the selection,
// then the button comes up over the window that takes the list's mouse (the generic list's inner
// window, its one child in list mode; else the list itself), and the toolkit runs what follows.
inline void ClickRow(wxListCtrl* list, int index) {
  ASSERT_NE(list, nullptr);
  list->SetItemState(index, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
  wxListEvent selected(wxEVT_LIST_ITEM_SELECTED, list->GetId());
  selected.m_itemIndex = index;
  selected.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(selected);
  const wxWindowList& children = list->GetChildren();
  wxWindow* mouse = children.empty() ? static_cast<wxWindow*>(list) : children.front();
  wxMouseEvent up(wxEVT_LEFT_UP);
  up.SetEventObject(mouse);
  mouse->GetEventHandler()->ProcessEvent(up);
  wxYield();
}

// Double-clicks row `index`: the click, then the list reports the row activated.
inline void DoubleClickRow(wxListCtrl* list, int index) {
  ClickRow(list, index);
  if (list == nullptr) return;
  wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, list->GetId());
  activated.m_itemIndex = index;
  activated.SetEventObject(list);
  list->GetEventHandler()->ProcessEvent(activated);
  wxYield();
}

}  // namespace vt_test
