// The window side of the dialogs that pick a course folder or an archive (the course chooser, and
// the compress and expand dialogs): the location box (control 1630), the up button (1531) and the
// list of the current location's entries (1807), wired to the rules of course/projdialog.h. A
// derived dialog builds its own controls around the row and the list that AddLocationRow and
// AddEntryList make, and hands its rules object over with AttachModel.
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "core/controls/gui/dirslct_window.h"
#include "course/projdialog.h"

class wxSizer;

class DlgProjDialogSuperC : public wxDialog,
                            protected ProjDialogHostI,
                            protected DirSlctOwnerI,
                            protected ListKeyOwnerI {
 public:
  enum { ID_LOCATION = 1630, ID_UP = 1531, ID_LIST = 1807 };

  // `volumes` (not owned) gives the chooser's drives.
  DlgProjDialogSuperC(wxWindow* parent, const wxString& title,
                      platform::fs::VolumeSourceI& volumes = platform::fs::SystemVolumeSource());
  ~DlgProjDialogSuperC() override;

  // The chooser's rules, which the derived rules object is built on.
  DirSlctModelC& chooser_model() { return *chooser_model_; }
  CtrlListC* entry_list() const { return list_; }

  // The user opened row `index` of the list (a double click; Enter in the list), -1 for none.
  void OnListActivated(int index);

 protected:
  // The rules object of the derived dialog (not owned). A derived dialog destroys the child
  // windows in its destructor, before its rules go, since the list's handlers reach them.
  void AttachModel(ProjDialogModelC& model);
  ProjDialogModelC& model() { return *model_; }
  // The location box and the up button, side by side, added to `sizer`.
  void AddLocationRow(wxSizer* sizer);
  // The entry list with the chooser's pictures, added to `sizer`.
  void AddEntryList(wxSizer* sizer, const wxSize& size);
  // A row of the list was selected by the user's click; the course chooser refreshes its
  // information then.
  virtual void OnListClicked() {}

  void ShowList(const std::vector<PROJ_LIST_ITEM>& items, int selected) override;
  void PostOk() override;
  void OnDirSlctPicked(CtrlDirSlctC& chooser) override;
  void OnListKeyUp(CtrlListC& list, const LIST_KEY_NOTIFY& notify) override;
  // What OK does; the dialog posts it to itself when a course is opened from the list.
  virtual void OnOK() = 0;

 private:
  std::unique_ptr<DirSlctModelC> chooser_model_;
  ProjDialogModelC* model_ = nullptr;
  CtrlDirSlctC* location_ = nullptr;
  CtrlListC* list_ = nullptr;
  bool filling_ = false;
};
