// The dialogs the screen documents and layouts open, as interfaces: the rename dialog, the
// save-as-template dialog, the stacking-order dialog and the media file chooser, plus the content
// dialogs of the page background and sound. Each dialog is built for one use, loaded with its
// values, run modally and read back only after OK. The window layers fill them in and install a
// maker of them; without one every dialog counts as cancelled, and tests install scripted fakes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "platform/ui/message_ui.h"


// The name entry of a rename: preset with the current name.
class DlgInputNameC {
 public:
  virtual ~DlgInputNameC() = default;
  virtual void SetData(const std::string& name) = 0;
  // IDOK or IDCANCEL.
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual std::string GetData() const = 0;
};

// The save dialog of a screen template: a save-type file dialog (overwrite prompt, no read-only
// box) that also shows the page's text frames and pictures, from which the author picks the
// template's number, item and title frames.
class DlgMirnTemplateTextC {
 public:
  // What the author chose: two texts and three 1-based positions in the numbered frame list
  // (text frames, then pictures, then pictures moved into the page's folder; 0 for none).
  struct Choices {
    std::string number_text;
    std::string item_text;
    int number_frame = 0;
    int item_frame = 0;
    int title_frame = 0;
  };

  virtual ~DlgMirnTemplateTextC() = default;
  // The filter ("name|patterns|...||"), default extension, file name, title and start folder
  // ("" for the dialog's own choice).
  virtual void SetData(const std::string& filter, const std::string& extension, const std::string& file_name,
                       const std::string& title, const std::string& folder) = 0;
  virtual void SetFrameLists(const StringList& texts, const StringList& pictures, const StringList& moved) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  // The full path chosen.
  virtual std::string GetPathName() const = 0;
  virtual Choices GetChoices() const = 0;
  // 1 select, 3 intact, anything else true-or-false.
  virtual int GetMode() const = 0;
};

// The stacking-order dialog: the frames' names bottom first and the current one; after OK the
// new order as the entries' former positions.
class DlgChgLayerC {
 public:
  virtual ~DlgChgLayerC() = default;
  virtual void SetData(const StringList& names, int current) = 0;
  // The window's caption when it lists something other than the frames.
  virtual void SetCaption(const std::string& caption) {}
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual std::vector<int> GetOrder() const = 0;
};

// The open-file dialog of a media file with the box "copy into the screen's folder".
class DlgFileSelectC {
 public:
  virtual ~DlgFileSelectC() = default;
  // The filter, the default extension and the folder it opens in (with a trailing "\").
  virtual void SetData(const std::string& filter, const std::string& extension, const std::string& folder) = 0;
  virtual int DoModal(platform::ui::OwnerWindow owner) = 0;
  virtual std::string GetPathName() const = 0;
  // 1 copy into the screen's folder, 0 into "common", -1 use the file where it is.
  virtual int GetCopyChoice() const = 0;
};

// Makes the dialogs above.
class ScreenDialogsI {
 public:
  virtual ~ScreenDialogsI() = default;
  virtual std::unique_ptr<DlgInputNameC> MakeInputName() = 0;
  virtual std::unique_ptr<DlgMirnTemplateTextC> MakeTemplateSave() = 0;
  virtual std::unique_ptr<DlgChgLayerC> MakeChangeLayer() = 0;
  virtual std::unique_ptr<DlgFileSelectC> MakeFileSelect() = 0;
};

// The screen-template save dialog belongs to the question-set wizard, which the window layer of
// the screens cannot see: the program installs its maker here (empty removes it) and the screens'
// dialog makers hand it on. Returns the maker before.
using TemplateSaveMaker = std::function<std::unique_ptr<DlgMirnTemplateTextC>()>;
TemplateSaveMaker SetTemplateSaveMaker(TemplateSaveMaker maker);
// True while a maker is installed (the start-up check lists it).
bool HasTemplateSaveMaker();
// A new dialog from the installed maker; null without one.
std::unique_ptr<DlgMirnTemplateTextC> MakeInstalledTemplateSave();

// The rename dialog belongs to the learning design dialogs, which the window layer of the screens
// cannot see either: the program installs its maker here (empty removes it) and the screens'
// dialog makers hand it on. Returns the maker before.
using InputNameMaker = std::function<std::unique_ptr<DlgInputNameC>()>;
InputNameMaker SetInputNameMaker(InputNameMaker maker);
bool HasInputNameMaker();
// A new dialog from the installed maker; null without one.
std::unique_ptr<DlgInputNameC> MakeInstalledInputName();

// Installs `dialogs` (not owned; null removes them) and returns the ones before.
ScreenDialogsI* SetScreenDialogs(ScreenDialogsI* dialogs);
// The installed maker; null when none is.
ScreenDialogsI* GetScreenDialogs();
