// The window side of the course commands for programs that open a course without a window: the
// main window's messages go straight to the hub, the host has no documents and no dialogs, and a
// message box that only tells something counts as a failure of the run.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/winmsg.h"
#include "course/maincoursecommands.h"
#include "mainwnd/msghub.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace vt_test {

// Prints every box on standard error; questions are answered Yes.
class HeadlessUi : public platform::ui::MessageUi {
 public:
  int ShowBox(const std::string&, const std::string& text, std::uint32_t style,
              platform::ui::OwnerWindow) override {
    std::fprintf(stderr, "message box: %s\n", platform::text::ToUtf8Lossy(text).c_str());
    if ((style & platform::ui::MB_TYPEMASK) == platform::ui::MB_OK) {
      ++failures;
      return platform::ui::IDOK;
    }
    return platform::ui::IDYES;
  }
  int failures = 0;
};

// The main window: its messages go to the hub, where the course commands take theirs.
class HubWindow : public MessageTargetI {
 public:
  explicit HubWindow(MainMessageHubC& hub) : hub_(hub) {}
  // What the open posted to this window (the catalogue's rebuild) goes with it.
  ~HubWindow() override { ForgetPostedMessages(this); }
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override {
    std::intptr_t result = 0;
    hub_.Handle(message, wparam, lparam, &result);
    return result;
  }

 private:
  MainMessageHubC& hub_;
};

// No documents and no dialogs; with `tree_panel` the commands build the course tree.
class HeadlessCourseHost : public MainCourseHostI {
 public:
  explicit HeadlessCourseHost(bool tree_panel) : tree_panel_(tree_panel) {}
  bool OpenDocumentFile(const std::string&) override { return false; }
  void SaveAllDocuments() override {}
  void CloseAllDocuments() override {}
  void SendViewCommand(ViewTargetI*, int) override {}
  bool HasTreePanel() override { return tree_panel_; }
  void ListSortedObjects(StringList&, StringList&) override {}
  void ShowApplicationCaption() override {}
  void UpdateMenus() override {}
  void SetBusy(bool) override {}
  void SendCommand(int) override {}
  bool RunNewCourseDialog(NEW_COURSE_INFO&) override { return false; }
  bool RunCourseChooser(const std::string&, std::string&) override { return false; }
  bool RunCourseInfo(const std::string&, const std::string&) override { return false; }
  platform::ui::OwnerWindow Owner() override { return nullptr; }

 private:
  bool tree_panel_;
};

}  // namespace vt_test
