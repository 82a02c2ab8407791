#include "platform/ui/message_ui.h"

#include <cstdio>

#include "platform/text/cp932.h"

namespace platform::ui {
namespace {

// Used before the GUI installs its own boxes (and by programs without a GUI): the message goes to
// standard error and questions are answered as if cancelled, so nothing is done unasked.
class StderrMessageUi : public MessageUi {
 public:
  int ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
              OwnerWindow) override {
    std::fprintf(stderr, "[%s] %s\n", text::ToUtf8Lossy(caption).c_str(), text::ToUtf8Lossy(text).c_str());
    return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
  }
};

StderrMessageUi g_fallback;
MessageUi* g_current = nullptr;

}  // namespace

MessageUi& CurrentMessageUi() { return g_current ? *g_current : g_fallback; }

MessageUi* SetMessageUi(MessageUi* ui) {
  MessageUi* previous = g_current;
  g_current = ui;
  return previous;
}

int RecordingMessageUi::ShowBox(const std::string& caption, const std::string& text, std::uint32_t style,
                                OwnerWindow) {
  boxes_.push_back({caption, text, style});
  if (!answers_.empty()) {
    int a = answers_.front();
    answers_.pop_front();
    return a;
  }
  if (default_answer_ != 0) return default_answer_;
  return (style & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
}

}  // namespace platform::ui
