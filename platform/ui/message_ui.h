// How code that is not GUI code shows a message box or asks a question. The GUI installs its
// implementation at start-up; tests install RecordingMessageUi. Texts are CP932.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace platform::ui {

// Message-box style words, with the values stored in the program's message tables.
enum : std::uint32_t {
  MB_OK = 0x00,
  MB_OKCANCEL = 0x01,
  MB_ABORTRETRYIGNORE = 0x02,
  MB_YESNOCANCEL = 0x03,
  MB_YESNO = 0x04,
  MB_RETRYCANCEL = 0x05,
  MB_ICONSTOP = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_TYPEMASK = 0x0F,
  MB_ICONMASK = 0xF0,
};

// What a message box returns for the button pressed.
enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// An opaque owner window; null means the program's main window (or none during start-up).
using OwnerWindow = void*;

class MessageUi {
 public:
  virtual ~MessageUi() = default;
  // Shows a modal box with `text` under `caption` and the buttons and icon of `style`; returns
  // the ID of the button pressed.
  virtual int ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
                      OwnerWindow owner) = 0;
};

// The box shown by everything that is not GUI code. Never null: until the GUI sets its own, a
// fallback writes the message to standard error and answers as a cancelled box would.
MessageUi& CurrentMessageUi();
// Installs `ui` (not owned) and returns the previous one; null restores the fallback.
MessageUi* SetMessageUi(MessageUi* ui);

// A test double: records every box and answers from a queue (then with a default answer).
class RecordingMessageUi : public MessageUi {
 public:
  struct Box {
    std::string caption;
    std::string text;
    std::uint32_t style = 0;
  };

  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
              OwnerWindow owner) override;

  // The next boxes are answered with these, in order.
  void QueueAnswer(int answer) { answers_.push_back(answer); }
  // The answer once the queue is empty: IDOK for a box with one button, else IDCANCEL.
  void SetDefaultAnswer(int answer) { default_answer_ = answer; }

  const std::vector<Box>& boxes() const { return boxes_; }
  void Clear() { boxes_.clear(); answers_.clear(); }

 private:
  std::vector<Box> boxes_;
  std::deque<int> answers_;
  int default_answer_ = 0;
};

// Installs a recording fake for the lifetime of the object (tests).
class ScopedRecordingUi : public RecordingMessageUi {
 public:
  ScopedRecordingUi() : previous_(SetMessageUi(this)) {}
  ~ScopedRecordingUi() override { SetMessageUi(previous_); }
  ScopedRecordingUi(const ScopedRecordingUi&) = delete;
  ScopedRecordingUi& operator=(const ScopedRecordingUi&) = delete;

 private:
  MessageUi* previous_;
};

}  // namespace platform::ui
