// Acts on every modal dialog a GUI test runs. ModalHook is the one hook on wx's modal loop the
// tests use: it hands each dialog to the test's callbacks as the dialog starts and as it ends.
// ModalScript runs one action on every dialog and ModalSteps a queue of steps, one per dialog; both
// hand the dialog over after its own start-up, so the action sees it as a user would.
#pragma once

#include <deque>
#include <functional>
#include <utility>

#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>

namespace vt_test {

// Calls `enter` on every modal dialog before it runs and `exit` (when given) after it ended, for
// the hook's lifetime. What `enter` returns decides: wxID_NONE lets the dialog run as usual, any
// other id ends ShowModal at once with that id, the dialog never shown.
class ModalHook : public wxModalDialogHook {
 public:
  explicit ModalHook(std::function<int(wxDialog*)> enter, std::function<void(wxDialog*)> exit = {})
      : enter_(std::move(enter)), exit_(std::move(exit)) {
    Register();
  }
  ~ModalHook() override { Unregister(); }

 protected:
  int Enter(wxDialog* dialog) override { return enter_ ? enter_(dialog) : wxID_NONE; }
  void Exit(wxDialog* dialog) override {
    if (exit_) exit_(dialog);
  }

 private:
  std::function<int(wxDialog*)> enter_;
  std::function<void(wxDialog*)> exit_;
};

// Runs one action on every modal dialog once it runs.
class ModalScript {
 public:
  explicit ModalScript(std::function<void(wxDialog*)> act) : ModalScript(1, std::move(act)) {}
  // `deferrals` 2 defers the action once more, behind a dialog's own deferred start (dialogs whose
  // pop-ups take the mouse when they open).
  ModalScript(int deferrals, std::function<void(wxDialog*)> act) : act_(std::move(act)), deferrals_(deferrals) {}
  ModalScript(const ModalScript&) = delete;
  ModalScript& operator=(const ModalScript&) = delete;
  // How many dialogs started.
  int entered = 0;

 private:
  int Enter(wxDialog* dialog) {
    ++entered;
    if (deferrals_ >= 2) {
      dialog->CallAfter([this, dialog] { dialog->CallAfter([this, dialog] { act_(dialog); }); });
    } else {
      dialog->CallAfter([this, dialog] { act_(dialog); });
    }
    return wxID_NONE;
  }

  std::function<void(wxDialog*)> act_;
  int deferrals_;
  ModalHook hook_{[this](wxDialog* dialog) { return Enter(dialog); }};
};

// Runs the next step of a queue on every modal dialog once it runs, nested dialogs included. A
// dialog with no step left is a failure and is cancelled; a step that leaves its dialog open is a
// failure and the dialog is ended with wxID_ABORT, so that the test never hangs. A dialog that
// reports its start twice before it ends (the desktop's file dialog: its own and the dialog
// base's) takes one step.
class ModalSteps {
 public:
  ModalSteps() = default;
  ModalSteps(const ModalSteps&) = delete;
  ModalSteps& operator=(const ModalSteps&) = delete;
  ModalSteps& Then(std::function<void(wxDialog*)> step) {
    steps_.push_back(std::move(step));
    return *this;
  }
  // True once every step was taken.
  bool done() const { return steps_.empty(); }

 private:
  int Enter(wxDialog* dialog) {
    if (dialog == current_) return wxID_NONE;
    current_ = dialog;
    dialog->CallAfter([this, dialog] {
      if (steps_.empty()) {
        ADD_FAILURE() << "a dialog nobody expected: " << dialog->GetClassInfo()->GetClassName() << " "
                      << dialog->GetTitle().utf8_string();
        dialog->EndModal(wxID_CANCEL);
        return;
      }
      auto step = std::move(steps_.front());
      steps_.pop_front();
      step(dialog);
      if (dialog->IsModal()) {
        ADD_FAILURE() << "the step left its dialog open";
        dialog->EndModal(wxID_ABORT);
      }
    });
    return wxID_NONE;
  }
  void Exit(wxDialog* dialog) {
    if (dialog == current_) current_ = nullptr;
  }

  std::deque<std::function<void(wxDialog*)>> steps_;
  wxDialog* current_ = nullptr;
  ModalHook hook_{[this](wxDialog* dialog) { return Enter(dialog); },
                  [this](wxDialog* dialog) { Exit(dialog); }};
};

}  // namespace vt_test
