// DScreenC: the document of one screen (a page of the course, a folder named by its id holding
// "text.html", "frame.scn" and "kr.msg"). It owns the screen object (built when the view attaches)
// and the screen's undo history (built on the first open), opens a page of the current course by
// path, saves, closes with the save question, previews the page and carries the page extent.
// Plain C++: the window layer's document class wraps it and hands the view over.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/docbase.h"

class DScnBaseC;
class DScnFrameC;
class DScnLayoutC;
class DScnUndoRedoC;
class VScreenC;

class DScreenC : public DDocBaseC {
 public:
  // Opens a file with the desktop's program for it; false when it cannot be started.
  using PageOpener = std::function<bool(const std::string& path)>;

  DScreenC();
  ~DScreenC() override;

  // ---- The document base's operations ----------------------------------------------------------

  // Stores the view, builds the screen object and its root with the screen view (when the view
  // is one; SetScreenView).
  void AttachView(void* view) override;
  int GetModifiedRaw() override { return modified_; }
  // The name of the folder that holds the page: the screen's object id.
  std::string GetObjectId() override;
  void ClearContents() override;
  VRect GetPageRect() override;
  // Has the main window save the course, then opens the page in the desktop's browser.
  void Preview(const std::string& text) override;
  void SetDocModified() override;
  void ClearDocModified() override;
  bool SaveDocument() override { return SaveScreen(); }

  // ---- Opening and closing ---------------------------------------------------------------------

  // Opens the page at `path` (".html" or ".htm" inside the current course folder). A wrong
  // extension shows "MID_FileAcc_cannotOpen"; a path outside the course fails silently.
  bool OnOpenDocument(const std::string& path);
  // Ends the text editing and settles unsaved changes (the save question, or a save without one
  // while the course is being closed or there is no main window). True when the document may
  // close; false when it stays open (Cancel, or a failed save).
  bool OnCloseDocument();
  // The new-document rule of the document base.
  bool OnNewDocument() { return CanCreateNew(); }

  // ---- The screen ------------------------------------------------------------------------------

  // Ends the view's text editing and saves the screen; true without a screen object.
  bool SaveScreen();
  // Sizes the root frame to cover the view's visible area and the page.
  void FitRootFrame();
  // Enters drawing editing: the frame when it is a drawing, else the first drawing frame, else a
  // new one; its layout is selected.
  void ActivateIllustFrame(DScnFrameC* frame);
  bool EditBackground();
  // Command kCommandSaveAsScreenTemplate: the screen as a screen template.
  void SaveAsTemplate();

  // The document's own flag, kept equal to the screen object's.
  void SetModifiedRaw(int flag) { modified_ = flag; }
  DScnUndoRedoC* GetUndoRedo() const { return undo_.get(); }
  DScnBaseC* GetScreen() const { return screen_.get(); }
  VScreenC* GetScreenView() const { return screen_view_; }
  // The screen view behind the attached view (null while the view is another kind).
  void SetScreenView(VScreenC* view) { screen_view_ = view; }
  int GetPageWidth() const { return page_width_; }
  int GetPageHeight() const { return page_height_; }

  // The opener of previewed pages (the desktop's by default); returns the one before.
  static PageOpener SetPageOpener(PageOpener opener);

 private:
  int modified_ = 0;
  int page_width_ = 800;
  int page_height_ = 600;
  std::unique_ptr<DScnBaseC> screen_;
  std::unique_ptr<DScnUndoRedoC> undo_;
  VScreenC* screen_view_ = nullptr;
};
