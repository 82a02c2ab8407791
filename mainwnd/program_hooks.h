// The process-wide hooks of the program, in one place: the lower layers reach what later layers
// implement (the course manager, the guideline reader, the screen files, the flow files, the views'
// shared commands, the desktop's clipboard) only through hooks that someone installs. Start-up
// installs all of them here, exit removes them here, and ListProgramHooks tells which are in place,
// so that a hook the program forgets shows up in its start-up test instead of as a quiet fault.
//
// The list names every process-wide slot through which a lower layer reports or asks: those
// installed here and those the GUI installs around them (its dialogs, the main window's message
// target, progress window and command rules), so that the running program's start-up test sees
// each one filled.
//
// Not here: the message boxes, which the application installs before anything else so that finding
// the settings can report; the wx document machinery (templates, menus, the printing and preview
// flags), which belongs to the GUI application itself; and the replaceable parts that already do
// the program's work when nothing is installed (the flowchart's undo history and test-run page
// opener, the screens' preview opener, the media file opener, the converter's file operations, the
// choosers and the icon drag), which only tests replace.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "screen/pagebackground.h"
#include "screen/webareaframe.h"

class ClipboardI;

// One hook of the program and whether something is installed in it now.
struct ProgramHookState {
  std::string name;
  bool installed = false;
};

// Every hook InstallProgramHooks installs, always in the same order, each with whether it is
// installed at the moment (by whomever).
std::vector<ProgramHookState> ListProgramHooks();

// A slot of a GUI library, which this library cannot see: its name and whether it is filled.
struct GuiHookProbe {
  std::string name;
  std::function<bool()> installed;
};
// The GUI names its libraries' slots once at start-up, before it installs anything; ListProgramHooks
// lists them after its own, so that the running program's start-up test sees each one too.
void SetGuiHookProbes(std::vector<GuiHookProbe> probes);

// What InstallProgramHooks installed, and owns where the hook does not: the course access, the
// guideline reader, the markup services and the views' shared commands. Destroying it removes every
// hook again; a pointer hook that meanwhile holds someone else's object keeps it.
class ProgramHooks {
 public:
  ~ProgramHooks();
  ProgramHooks(const ProgramHooks&) = delete;
  ProgramHooks& operator=(const ProgramHooks&) = delete;

 private:
  friend std::unique_ptr<ProgramHooks> InstallProgramHooks(ClipboardI* clipboard,
                                                           PageBackgroundPainter backgroundPainter,
                                                           WebAreaLiveViewMaker live_views, int desktopDpiY);
  struct Parts;
  ProgramHooks(ClipboardI* clipboard, PageBackgroundPainter backgroundPainter, WebAreaLiveViewMaker live_views,
               int desktopDpiY);
  std::unique_ptr<Parts> parts_;
};

// Installs every hook of ListProgramHooks for the program's course manager and file cache:
// - the settings environment's course access (the course manager and its file cache) and the file
//   cache's course manager;
// - the curriculum guideline reader;
// - the markup services over the editor settings file and the screens' message files, so that the
//   pictures of a screen's messages count as files the screen uses;
// - the file kinds of the cache: flow file, learning-control file, page and message file;
// - the course-jump collector, so that leaving a course prunes the course jumps no screen group
//   holds any more (and none while a screen group cannot be read);
// - the views' shared commands (without dialogs until the program has them);
// - the screen groups' titles, which start and end screens are named after, from the flow files;
// - the rich-text wrapping of the choice labels on the question-set wizard's pages;
// - the clipboard (not owned; the GUI gives the desktop's, null leaves the one in memory);
// - the painter of the screens' page backgrounds (the GUI gives the background dialog's, which
//   needs the display; an empty one leaves the pages without background pictures);
// - the maker of the web-area frames' live views inside the screen view (the GUI gives the hosted
//   browser's; without one web areas show no live page);
// - the question-set template editor of the main window's item, which runs the editor window the
//   GUI installs (SetMirnTemplateWindow, wizard/mirntemplatesheet.h);
// - the question-set wizard of the course tree's dialogs and of the flowchart's "Mirn画面群" (which
//   goes through the main window's question-set insertion to the tree's), running the wizard window
//   the GUI installs (SetMirnWizardWindow, wizard/mirnwizardform.h); the flowchart's dialogs are
//   installed too when nothing else has.
// - the windows of find and replace, which show the dialog and progress window the GUI registers
//   (SetFindWindowsOnScreen, mainwnd/findreplace.h).
// - the text-format sink, through which the rich-text document, its in-place editor and the text
//   and message frames report the format at the caret to the main window's text-format bar
//   (UM_TXFORM_SHOW_FONT);
// - the makers of every frame kind, through which the page reader and the insert commands build a
//   screen's frames (unless they are registered already);
// - the desktop's vertical resolution `desktopDpiY` (the GUI reads it from the display), at which
//   pictures from memory and font sizes are measured; 0 leaves the 96 of a program without one.
// Called once the settings are found: the markup services read the settings file named then.
std::unique_ptr<ProgramHooks> InstallProgramHooks(ClipboardI* clipboard, PageBackgroundPainter backgroundPainter = {},
                                                  WebAreaLiveViewMaker live_views = {}, int desktopDpiY = 0);
