// The clickable-map dialog ("ｸﾘｯｸ領域") as a wx window: the clickable-map editor's window over the
// frame's picture, the tool buttons, the emphasis box, the three action buttons, OK and Cancel,
// laid out again at every size change with a size grip drawn in the corner. The size the author
// gives it is kept in the application profile for the next opening. Its rules are plain code
// (screenedit/clickmap.h); the picture and drawing layouts reach it through
// DlgEditClickableMapImgC (MakeClickableMapDialog).
#pragma once

#include <memory>

#include <wx/dialog.h>

#include "content/clickmap/gui/cmeditor_window.h"
#include "core/winmsg.h"
#include "screen/clickmapdialog.h"
#include "screenedit/clickmap.h"

// The resizable base: places the controls of three groups and a canvas window by LayoutClickMap
// whenever the size changes, and draws the size grip.
class DlgEditClickableMapSuperC : public wxDialog {
 public:
  DlgEditClickableMapSuperC(wxWindow* parent, const wxString& title);
  ~DlgEditClickableMapSuperC() override;

  const ClickMapGroups& groups() const { return groups_; }

 protected:
  // The window that fills the free area (not owned: a child of the dialog).
  void SetCanvas(wxWindow* canvas) { canvas_ = canvas; }
  void SetMargin(int margin) { groups_.margin = margin; }
  // Appends a control to a group with the gap after it; its size is taken now.
  void AddPlaced(int group, int id, int gap);
  // Lays the controls out for the current client size.
  void ArrangeControls();

 private:
  void OnSize(wxSizeEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxWindow* canvas_ = nullptr;
  ClickMapGroups groups_;
};

class DlgClickableMapC : public DlgEditClickableMapSuperC, private MessageTargetI {
 public:
  enum {
    ID_EDITOR = 1811,
    ID_TOOLS_LABEL = 1920,
    ID_SELECT = 1537,
    ID_RECTANGLE = 1524,
    ID_CIRCLE = 1525,
    ID_WHOLE = 1526,
    ID_EMPHASIS = 1617,
    ID_ANSWER = 1527,
    ID_URL = 1528,
    ID_OBJECT = 1529,
  };

  // The dialog over the loaded rules `edit` (not owned; it takes the result on OK). Action dialogs
  // run through the program's content dialogs.
  DlgClickableMapC(wxWindow* parent, ClickMapEditC& edit);
  // Writes the dialog's size to the profile.
  ~DlgClickableMapC() override;

  // Sets the controls up (run when the dialog opens; tests call it on a dialog shown without a
  // loop): the editor loaded, the tool, the buttons, and the size the profile remembers.
  void Open();
  // The tool buttons: -1 select, 0 rectangle, 1 circle, 2 whole picture.
  void SetTool(int tool);
  // The action buttons (kind 1, 2, 3) for the selected area.
  void RunAction(int kind);
  // OK's work: false when the dialog stays open.
  bool Accept();

  CMEditorWindow* editor_window() const { return editorWindow_; }
  CtrlCMEditorC& editor() { return editorWindow_->editor(); }
  int tool() const { return tool_; }

 private:
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;
  void OnCharHook(wxKeyEvent& event);
  void OnEditorDoubleClick(wxMouseEvent& event);
  ContentDialogsI& Dialogs();

  ClickMapEditC& edit_;
  CMEditorWindow* editorWindow_ = nullptr;
  int tool_ = CtrlCMEditorC::kSelect;
  bool opened_ = false;
};

// The clickable-map dialog behind the layouts' interface.
std::unique_ptr<DlgEditClickableMapImgC> MakeClickableMapDialog();
