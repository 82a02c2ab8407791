// The folder chooser's windows: the location box (CtrlDirSlctC, a bitmap combo box whose entries
// are indented by level) and the owner's entry list (CtrlListC, a list view that reports every key
// released). The rules live in core/controls/dirslct.h; these windows show them and pass the
// user's pick and keys on to their owner through typed calls. The sixteen pictures the chooser
// and its owners show are drawn here.
#pragma once

#include <wx/bitmap.h>
#include <wx/bmpcbox.h>
#include <wx/listctrl.h>

#include "core/controls/dirslct.h"

class wxImageList;
class CtrlDirSlctC;
class CtrlListC;

// The owner of a location box: told after the user picked a location (the box shows it already).
class DirSlctOwnerI {
 public:
  virtual ~DirSlctOwnerI() = default;
  virtual void OnDirSlctPicked(CtrlDirSlctC& chooser) = 0;
};

// A key released in an entry list: the key-up message number (257), the virtual key, and the key
// flags times 65536 plus the repeat count.
struct LIST_KEY_NOTIFY {
  int message = 257;
  int key = 0;
  int flags = 0;
};

class ListKeyOwnerI {
 public:
  virtual ~ListKeyOwnerI() = default;
  virtual void OnListKeyUp(CtrlListC& list, const LIST_KEY_NOTIFY& notify) = 0;
};

// Picture `index` (0 to 15) of the chooser's set: 0 nothing, 1 desktop, 2 my computer, 3 floppy,
// 4 fixed disk, 5 removable disk, 6 optical disc, 7 folder, 8 open folder, 9 my network,
// 10 entire network, 11 network group, 12 server, 13 course, 14 file, 15 zip file. 16 x 16
// pixels on white.
wxBitmap DirSlctPicture(int index);
// The sixteen pictures as an image list (owned by the caller), white as the mask colour.
wxImageList* MakeDirSlctImageList();
// The up button's picture: a folder with an arrow pointing up.
wxBitmap DirSlctUpPicture();

class CtrlDirSlctC : public wxBitmapComboBox, private DirSlctHostI {
 public:
  // `model` is not owned and must outlive the box; `owner` (may be null) hears the user's picks.
  CtrlDirSlctC(wxWindow* parent, wxWindowID id, DirSlctModelC& model, DirSlctOwnerI* owner);
  ~CtrlDirSlctC() override;

  DirSlctModelC& model() { return model_; }
  // The user picked entry `index` (what a choice in the drop-down does).
  void PickEntry(int index);

 private:
  void ShowItems(const std::vector<DIRSLCT_ITEM>& items, int selected) override;
  void LocationPicked() override;

  DirSlctModelC& model_;
  DirSlctOwnerI* owner_;
  bool filling_ = false;
};

class CtrlListC : public wxListCtrl {
 public:
  // A list in list mode with single selection; `owner` (may be null) hears every key released.
  CtrlListC(wxWindow* parent, wxWindowID id, ListKeyOwnerI* owner, const wxSize& size = wxDefaultSize);

  // A key was released (what the key-up handler reports).
  void ReportKeyUp(int key, int flags, int repeat);
  // The window that receives the list's mouse events: the inner window of the generic list (its
  // one child in list mode, which has no header), else the list itself.
  wxWindow* MouseWindow();

 private:
  void OnKeyUp(wxKeyEvent& event);

  ListKeyOwnerI* owner_;
};
