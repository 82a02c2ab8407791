// The screen view's commands and the private messages it answers, without a window: one table from
// command id to action (the frame commands, the screen commands from the background to the
// stacking order, the drawing tools, the frame inserts, the text-format commands) and the typed
// handling of the messages that the tool bars, the main window, the layouts and the find function
// send to the view. It works on the window-free view controller (screenedit/screenviewctl.h) and
// asks the window layer (ScreenCommandDialogsI) only for the dialogs that need a window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/fontinfo.h"
#include "platform/types.h"
#include "core/winmsg.h"
#include "platform/gfx/bitmap.h"

class ScreenViewControllerC;

// The dialogs of the commands that live in the window layer; without them the commands do nothing.
class ScreenCommandDialogsI {
 public:
  virtual ~ScreenCommandDialogsI() = default;
  // The screen-editor options sheet; true after OK.
  virtual bool RunScreenOptions() { return false; }
  // The ruby dialog over a base text and its ruby (changed after OK); false for Cancel.
  virtual bool EditRuby(const std::string& base, std::string& ruby) { return false; }
  // The picture the clipboard offers; null when it offers none.
  virtual std::unique_ptr<platform::gfx::Bitmap> TakeClipboardPicture() { return nullptr; }
};

class ScreenViewCommandsC : public MessageTargetI {
 public:
  // `view` and `dialogs` (may be null) are not owned and outlive the commands.
  ScreenViewCommandsC(ScreenViewControllerC& view, ScreenCommandDialogsI* dialogs);

  // Whether the command is one of the view's table (the window binds exactly these).
  static bool IsViewCommand(int command);
  // Runs a command of the table; false for a command outside it. Commands without a page layout
  // do nothing.
  bool RunCommand(int command);

  // The properties of the selected frame, or the screen's learning-control properties when the page
  // is selected (the Edit menu's "ﾌﾟﾛﾊﾟﾃｨ").
  void OnEditProperties();
  // The text-format commands (bold to right-aligned).
  void OnTextFormatCommand(int command);
  // Applies the fields of `format` that `mask` names: to the open editor's selection, else to the
  // selected text-like frame as one undo step; the default text format follows.
  void ApplyTextFormat(int mask, const FONT_INFO& format);
  // The line spacing (0 to 4) of the open editor or the selected text-like frame.
  void ApplyLineGap(int gap);

  // Edits a text area of the open editor: the area of `area_kind` (0 click text with the action kind
  // `action_kind`, 1 evaluation-variable display, 3 ruby) at the selection, made from the selection
  // when there is none, or the area `area_id` when it is not 0. `screen_point` (may be null) is
  // where a double click asked for it. A new area that is cancelled is removed again.
  void EditTextArea(int area_kind, int action_kind, int area_id, const VPoint* screen_point);
  // A double click on a text area of the open editor (its id, the screen point).
  void OnAreaDoubleClick(int area_id, VPoint screen_point);

  // Handles a private message of the view; false (result untouched) for any other message.
  bool HandleMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam, std::intptr_t* result);
  // MessageTargetI: HandleMessage with 0 for a message it does not handle.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) override;

  // Find and replace in the screen's text frames: bit 0 of `flags` starts at the first frame,
  // else the search goes on after the one selected frame. True for a hit that ends the search
  // step; replace-all always gives false (the search goes on to the next screen).
  bool FindInScreen(FIND_REQUEST& request, unsigned flags);
  // Find and replace in the screen's learning-control data: answer choices (of a mask answer the
  // strings of its blanks; an input blank's expected answers are searched, never replaced), the
  // targets of answer click areas, the names the learning-control file refers to and the messages of its message
  // file, both read and written through the course-object cache. True for a hit (search) or when
  // anything was replaced (replace-all).
  bool FindInControl(FIND_REQUEST& request, unsigned flags);

  // Set while a find hit opened the screen's properties and the search goes on from there.
  bool FindContinues() const { return find_continues_; }

 private:
  // Delete (32800, the Delete key, and the context menus' 削除): the open editor deletes as for its
  // Delete key; drawing editing deletes the drawing's selected shapes; frame editing deletes the
  // selected frames after one question.
  void DeleteSelection();
  void RunDrawingTool(int tool);
  void RunInsert(int command);
  void RunStacking(int command);
  // Places the pending insert of a text or picture paste by a press and release at the paste place.
  void PlacePaste();
  // The current text format: the open editor's, else the selected text-like frame's, else the
  // default format.
  FONT_INFO CurrentFormat() const;
  bool NamesThisScreen(const char* id) const;

  ScreenViewControllerC& view_;
  ScreenCommandDialogsI* dialogs_;
  bool find_continues_ = false;
};
