// The clean-up's confirmation "ｸﾘｰﾝｱｯﾌﾟ削除確認": the titles of the screen groups and screens the
// clean-up is about to delete, with OK to go on and Cancel to keep them. The dialog only shows the
// lines that ListCleanUpTitles (course/courseclean.h) makes; the deletion is the caller's.
// CleanUpHostC is the clean-up's window side in the main window: this dialog, the tree panel's
// screen groups, the code index and the desktop's opener.
#pragma once

#include <functional>
#include <string>

#include <wx/dialog.h>

#include "course/courseclean.h"

class wxListBox;

class DlgCleanUpConfirmC : public wxDialog {
 public:
  enum { kGroupListId = 1807, kScreenListId = 1808 };

  explicit DlgCleanUpConfirmC(wxWindow* parent);

  // Copies the ids of the screen groups and screens to delete; before ShowModal.
  void SetLists(const StringList& groupIds, const StringList& screenIds);

  wxListBox* groupList() const { return groups_; }
  wxListBox* screenList() const { return screens_; }

 private:
  StringList groupIds_;
  StringList screenIds_;
  wxListBox* groups_ = nullptr;
  wxListBox* screens_ = nullptr;
};

class CleanUpHostC : public CourseCleanUpHostI {
 public:
  // `window` owns the dialog and the message boxes; `treeGroups` lists the tree's screen groups
  // (empty: none); `refreshCodeIndex` rewrites the code index (empty: nothing).
  CleanUpHostC(wxWindow* window, std::function<void(StringList&)> treeGroups, std::function<void()> refreshCodeIndex)
      : window_(window), treeGroups_(std::move(treeGroups)), refreshCodeIndex_(std::move(refreshCodeIndex)) {}

  void GetTreeScreenGroups(StringList& ids) override;
  bool ConfirmDeletion(const StringList& groupIds, const StringList& screenIds) override;
  void RefreshCodeIndex() override;
  bool OpenFile(const std::string& path) override;
  platform::ui::OwnerWindow Owner() override { return static_cast<platform::ui::OwnerWindow>(window_); }

 private:
  wxWindow* window_;
  std::function<void(StringList&)> treeGroups_;
  std::function<void()> refreshCodeIndex_;
};
