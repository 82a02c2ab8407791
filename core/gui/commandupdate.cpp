/*
 * Answers wx update events from the command rules: a handler bound by the functions at the end
 * wraps each event in a WxCommandUpdate on the stack and hands it to UpdateCommandState, ids being
 * translated between wx and program numbers on the way.
 */
#include "core/gui/commandupdate.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include "core/gui/commandid.h"

unsigned WxCommandUpdate::GetCommandId() { return static_cast<unsigned>(CommandOfWxId(event_.GetId())); }

void WxCommandUpdate::SetCheck(int checked) {
  wxObject* source = event_.GetEventObject();
  // The source is any wx object: a checked cast, never a downcast on trust.
  if (auto* menu = dynamic_cast<wxMenu*>(source)) {
    wxMenuItem* item = menu->FindItem(event_.GetId());
    if (!item || !item->IsCheckable()) return;
  } else if (auto* bar = dynamic_cast<wxToolBar*>(source)) {
    wxToolBarToolBase* tool = bar->FindById(event_.GetId());
    if (!tool || !tool->CanBeToggled()) return;
  }
  event_.Check(checked != 0);
}

void OnCommandStateUpdate(wxUpdateUIEvent& event) {
  WxCommandUpdate request(event);
  UpdateCommandState(&request);
}

void BindCommandStateRange(wxEvtHandler& handler, int first, int last) {
  // Each end is shifted separately, so both must lie on the same side of kFirstStandardCommand; a
  // range across it would span wx ids that belong to neither end.
  handler.Bind(wxEVT_UPDATE_UI, &OnCommandStateUpdate, WxIdOfCommand(first), WxIdOfCommand(last));
}

void BindCommandStateList(wxEvtHandler& handler, std::initializer_list<int> commands) {
  for (int command : commands) handler.Bind(wxEVT_UPDATE_UI, &OnCommandStateUpdate, WxIdOfCommand(command));
}
