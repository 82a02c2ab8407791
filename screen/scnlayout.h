// DScnLayoutC: the editing handle of one frame in the screen view. The view turns its commands
// (insert a frame, edit properties, change the stacking order, ...) into calls of the frame's
// layout; each frame kind has a layout class that replaces the operations it needs, and the base
// gives neutral behaviour (nothing done, false or null returned) for the rest. The layout owns the
// editing objects drawn over the frame; the frame owns its layout.
//
// Every layout gets a handle when it is made, never reused while the program runs: the screen
// undo history names layouts by handle, so a deleted layout is never reached through a step and a
// layout made later, even at the same address, never takes over another's steps.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/drawing/sdohost.h"
#include "core/fontinfo.h"
#include "platform/types.h"

class ByteArrayC;
class ClickAreaInfoC;
class DScnFrameC;
class SDOSuperC;
class VCoordC;
class VScreenC;
struct CLIP_HINT_ANSWER;
struct CLIP_HINT_BASE;
struct FRAME_HINT_BASE;
struct FRAME_HINT_CREANS;

class DScnLayoutC : public SDOLayoutI {
 public:
  using Handle = std::uint64_t;

  // `frame` owns the layout; view and coordinates are not owned. The object list starts empty.
  DScnLayoutC(VScreenC* view, DScnFrameC* frame, VCoordC* coordinates);
  // Removes every editing object (RemoveObjects with the all-flag).
  ~DScnLayoutC() override;
  DScnLayoutC(const DScnLayoutC&) = delete;
  DScnLayoutC& operator=(const DScnLayoutC&) = delete;

  // The layout's handle, and the live layout of a handle (null once it was deleted, and for 0).
  Handle GetHandle() const { return handle_; }
  static DScnLayoutC* FromHandle(Handle handle);

  VScreenC* GetView() const { return view_; }
  void SetView(VScreenC* view) { view_ = view; }
  DScnFrameC* GetFrame() const { return frame_; }
  VCoordC* GetCoordinates() const { return coordinates_; }
  const std::vector<SDOSuperC*>& GetObjects() const { return objects_; }

  // ---- The operation table ---------------------------------------------------------------------

  virtual void Invalidate();
  // The frame's text format; the defaults of FONT_INFO here.
  virtual void GetFontInfo(FONT_INFO& out) const;
  virtual int GetLineGap() const { return 0; }
  // The frame's rectangle in its parent's units.
  virtual VRect GetRect() const;
  // The frame's rectangle at its own origin, in device pixels.
  virtual VRect GetViewRect() const;
  // Takes every editing object out of the view's lists (each once); deletes none.
  virtual void InvalidateObjects();
  // Rebuilds the frame's outline in the view.
  virtual void UpdateOutline(VScreenC* view);
  // Deletes the editing objects after the outline (with `all`, the outline too).
  virtual void RemoveObjects(bool all);
  virtual void CancelMode(VScreenC* view, int flag) {}
  // The insert commands (screen/frameinsert.cpp). Each asks the author what the kind needs,
  // brings files into the course and hands a creation hint to the view (SetEditMode with mode 0
  // and the sub-mode of the kind); false or null, with nothing handed over, when the layout has
  // no frame, coordinates or view, or the author cancels or something cannot be had.
  // A text frame in the course's default format (sub-mode 1).
  virtual bool InsertTextFrame(VScreenC* view);
  // A drawing frame with a new "obj%05d.png": deferred, handed over (sub-mode 1) and null; else
  // made at once, 320 x 240 at the view's origin, and returned.
  virtual DScnFrameC* InsertIllustFrame(VScreenC* view, bool deferred);
  // A picture frame: a clipboard bitmap (format 2, `clipboard_data` a platform::gfx::Bitmap*)
  // becomes a new "obj%05d.png"; without clipboard data the author picks a file, a ".bmp" being
  // stored as ".png". The picture must be measurable. Sub-mode 0.
  virtual bool InsertPictureFrame(VScreenC* view, void* clipboard_data, int clipboard_format);
  // A movie frame of a file the author picks, sized by GetMovieSize (0 x 0 when it cannot be
  // measured). Sub-mode 0.
  virtual bool InsertMovieFrame(VScreenC* view);
  // Runs the answer-area wizard; refused with the 98-columns message when the screen already has
  // 97 answer columns. Sub-mode 0 for answer kinds sized by their font, else 1.
  virtual bool InsertAnswerFrame(VScreenC* view);
  // A web-area frame of the file the web-area dialog gives, its folder brought into the course.
  virtual bool InsertTextFileFrame(VScreenC* view);
  // A message frame in the message dialog's format; refused without a word when the screen
  // has one or has neither an answer frame nor click areas.
  virtual bool InsertMessageFrame(VScreenC* view);
  // A password frame made at once, centred on the course's screen; refused without a word when
  // the screen has one, an answer frame or click areas.
  virtual bool InsertPasswordFrame(VScreenC* view);
  virtual void OnLButtonDown(VScreenC* view, int key_flags, int x, int y) {}
  virtual void OnMouseMove(VScreenC* view, int x, int y) {}
  virtual void OnLButtonUp(VScreenC* view, int x, int y) {}
  virtual void OnLButtonDblClk(VScreenC* view, int x, int y) {}
  virtual void DeleteSelection() {}
  virtual bool EditProperties(VScreenC* view) { return false; }
  virtual bool EditClickAreas(VScreenC* view) { return false; }
  // Lets the author pick a media file of kind 3 (picture), 4 (movie) or 6 (sound) in the media
  // dialog, which opens in the settings' DefaultObjDir; the chosen file's folder becomes the new
  // DefaultObjDir. The chosen path with its copy choice (1 the screen's folder, 0 "common", -1 where
  // it is); "" for another kind or a cancelled dialog.
  virtual std::string ChooseObjectFile(int media_kind, const std::string& initial, int& copy_choice);
  // Passes the request up to the screen's stacking-order dialog.
  virtual bool ShowOrderList(VScreenC* view, SDOSuperC* object);
  // The stacking commands on the layout's frame, in the layout's view.
  virtual bool BringToFront(SDOSuperC* object);
  virtual bool SendToBack(SDOSuperC* object);
  virtual bool BringForward(SDOSuperC* object);
  virtual bool SendBackward(SDOSuperC* object);
  virtual void Activate(VScreenC* view, SDOSuperC* object) {}
  virtual void EditDetails(VScreenC* view, SDOSuperC* object) {}
  virtual void SetFontInfo(VScreenC* view, int mask, const FONT_INFO& font) {}
  virtual void SetLineGap(VScreenC* view, int gap) {}
  virtual void EndEdit(VScreenC* view) {}
  // Asks the view to select the outline when it is registered.
  virtual void Select();
  virtual void SelectAll() {}
  virtual void Copy(VScreenC* view) {}
  virtual void Cut(VScreenC* view) {}
  virtual void Paste(VScreenC* view, int x, int y) {}

  // ---- Frame insertion and frame records (screen/frameinsert.cpp, screen/clipframe.cpp) --------

  // The Java-applet command: the author picks an archive or class file (a ".dll" only after the
  // framework notice); sub-mode 1.
  bool InsertAppletFrame(VScreenC* view);
  // Makes the frame of a creation or clipboard hint at (left, top) in root logical units, with
  // width and height below 1 asking for the kind's own size; starts the kind's follow-up
  // (`follow_up`; `paste_text` sends the text follow-up at once) and fits the root. The hint stays
  // the caller's. The new frame's layout; null when it could not be made.
  DScnLayoutC* InsertFrameFromHint(VScreenC* view, FRAME_HINT_BASE* hint, int left, int top, int width, int height,
                                   bool follow_up, bool paste_text);
  // The answer frame of a finished wizard: its answer columns are added first; refused with the
  // 98-columns message when they would bring the screen above 97. Null when refused.
  DScnFrameC* CreateAnswerFromWizard(VScreenC* view, FRAME_HINT_CREANS* hint);
  // The answer frame of a pasted record, as CreateAnswerFromWizard.
  DScnFrameC* PasteAnswerFrame(VScreenC* view, CLIP_HINT_ANSWER* hint);
  // The pixel size of a movie, with the control bar's height (GetMovieControlBarHeight) added
  // when `with_control_bar`. False, the outputs untouched, when it cannot be measured.
  static bool GetMovieSize(const std::string& path, int& width, int& height, bool with_control_bar);
  // Reads the frame record at the front of `bytes` into a new clipboard hint for this layout's
  // screen, bringing the files it names into the screen. False, `hint` then null, for a record
  // that is damaged, of a kind without records, or names files that cannot be brought in.
  bool ReadClipFrame(const ByteArrayC& bytes, std::unique_ptr<CLIP_HINT_BASE>& hint);
  // The picture of a picture frame as a packed DIB for the clipboard: 8, or 255 when there is
  // nothing to offer. A metafile is offered as its rendering.
  int GetClipboardPicture(std::vector<std::uint8_t>& dib) const;

  // ---- Non-virtual services --------------------------------------------------------------------

  // The object's index: for a drawing frame a shape of the drawing counts after the layout's own
  // objects; else its position in the layout's list. -1 when absent or null.
  int IndexOfObject(const SDOSuperC* object) const;
  // Moves the frame to the top-left corner of the visible part of the screen.
  void MoveFrameToViewOrigin(VScreenC* view, DScnFrameC* frame);
  // The background-sound dialog of the frame's screen; marks the screen modified after a change.
  bool EditBackgroundSound(VScreenC* view);
  // The context menu of the frame's kind at a screen point (while the view edits a drawing, the
  // drawing menu); false when the kind has none or no menus are installed.
  bool ShowContextMenu(VScreenC* view, int x, int y);
  // The menu of drawing editing, its paste item only while the clipboard holds shapes.
  bool ShowDrawingContextMenu(int x, int y);
  // Brings the object files of the click-area actions (kind 3) into the course by the placement
  // rule and gives the frame the new actions; all or nothing: a Cancel or a failed copy leaves the
  // frame's actions as they were (false).
  bool ImportClickAreaFiles(VScreenC* view, DScnFrameC* frame, const std::vector<ClickAreaInfoC>& actions);
  // The size a text of several lines ("\n" between them) takes in the font at the layout's
  // coordinate level: the widest line and the sum of the line heights, in logical units; 0 x 0
  // for an empty text or when nothing can be measured.
  VSize MeasureShapeText(const std::string& text, const FONT_INFO& font) const;
  // Restyles the outline of a picture, movie, sound, applet, web-area, message or password frame:
  // its fill and its label (with the frame's number among its kind).
  void StyleKindOutline();
  // The screen's property sheet over the frame's screen, as a double-click on a text, drawing,
  // picture or applet frame opens it: with the frame when it carries answer click areas, so that
  // the sheet shows its answers, else on its first page. False without a view, frame or document.
  bool EditScreenPropertiesOfFrame(VScreenC* view);
  bool HasFrameBackground() const;
  COLORREF GetFrameBackColor() const;
  // The frame's MoveToLayer: the parent list moves it to that stacking position.
  bool MoveFrameToLayer(VScreenC* view, int index);

  // ---- SDOLayoutI ------------------------------------------------------------------------------

  int GetFrameKind() const override;
  int GetAnswerType() const override { return -1; }
  VSize GetMinSize() const override;
  VSize GetImageSize() const override { return {}; }
  std::string GetFileName() const override;
  int GetFileExists() const override { return file_exists_; }
  void SetFileExists(int exists) override { file_exists_ = exists; }
  void GetBackground(int& transparent, COLORREF& colour) const override;
  // The frame's ResizeBy, then the screen fits its root frame.
  void ResizeFrameBy(SDOViewI* view, int left, int top, int right, int bottom) override;
  void OnDoubleClick(SDOViewI* view, int x, int y) override;
  void DrawTextContent(platform::gfx::Dc& dc) override {}
  void DrawAnswerContent(platform::gfx::Dc& dc) override {}
  const void* GetFrameDocument() const override { return nullptr; }
  int GetFramePosition() const override;
  int GetObjectIndex(const SDOSuperC* object) const override { return IndexOfObject(object); }

 private:
  VScreenC* view_;
  DScnFrameC* frame_;
  VCoordC* coordinates_;
  std::vector<SDOSuperC*> objects_;  // owned; element 0 is the outline
  Handle handle_;
  int file_exists_ = 1;
};
