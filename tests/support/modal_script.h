// Acts on every modal dialog a GUI test runs, once the dialog runs: the dialog is handed to the
// test's action after its own start-up, so the action sees it as a user would.
#pragma once

#include <functional>
#include <utility>

#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace vt_test {

class ModalScript : public wxModalDialogHook {
 public:
  explicit ModalScript(std::function<void(wxDialog*)> act) : ModalScript(1, std::move(act)) {}
  // `deferrals` 2 defers the action once more, behind a dialog's own deferred start (dialogs whose
  // pop-ups take the mouse when they open).
  ModalScript(int deferrals, std::function<void(wxDialog*)> act) : act_(std::move(act)), deferrals_(deferrals) {
    Register();
  }
  ~ModalScript() override { Unregister(); }
  int entered = 0;

 protected:
  int Enter(wxDialog* dialog) override {
    ++entered;
    if (deferrals_ >= 2) {
      dialog->CallAfter([this, dialog] { dialog->CallAfter([this, dialog] { act_(dialog); }); });
    } else {
      dialog->CallAfter([this, dialog] { act_(dialog); });
    }
    return wxID_NONE;
  }
  void Exit(wxDialog*) override {}

 private:
  std::function<void(wxDialog*)> act_;
  int deferrals_;
};

}  // namespace vt_test
