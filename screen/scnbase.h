// DScnBaseC: the screen object, the glue between a screen document and the screen's data. It
// holds the screen's id, the root frame (the page itself, owner of the frame tree), the
// coordinate level of the frames, and the page object and learning-control object it borrows
// from the course-object file cache. It opens, saves and releases the screen, and answers what
// the frame tree asks of its screen (the id, the modified mark, the page size, fitting the root to
// the view, the stacking-order dialog, the undo history and the numbering of new frames).
//
// The cache may drop the borrowed objects behind the screen's back (course closed, objects
// discarded): every use asks the cache first (IsPageObjectValid, IsCtrlObjectValid) and forgets
// an object the cache no longer holds. The property editing builds a screen object without a
// document; tests derive stand-ins that answer the frame tree's questions themselves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

class DHtmlObjC;
class DScnFrameC;
class DScnLayoutC;
class DScnObjC;
class DScnUndoRedoC;
class DScreenC;
class VCoordC;
class VScreenC;

class DScnBaseC {
 public:
  // The screen object of `document` (not owned; null without a document). Without a root until
  // CreateRoot.
  explicit DScnBaseC(DScreenC* document = nullptr);
  // Deletes the root frame and the coordinates when they are its own.
  virtual ~DScnBaseC();
  DScnBaseC(const DScnBaseC&) = delete;
  DScnBaseC& operator=(const DScnBaseC&) = delete;

  // ---- What the frame tree asks ------------------------------------------------------------------

  // A copy of the screen's object id.
  virtual std::string GetScreenId() const { return id_; }
  // Marks the screen, its page and its document modified.
  virtual void MarkModified();
  // The smallest page extent: the document's page width and height (800 x 600 by default).
  virtual VSize GetPageSize() const;
  // Sizes the root frame to cover the view's visible area and the page.
  virtual void FitRootFrame(VScreenC* view);
  // Runs the stacking-order dialog for the layout's frame; true when the order changed.
  virtual bool ShowOrderDialog(VScreenC* view, DScnLayoutC* layout);
  // The screen's undo history; null before the screen was opened.
  virtual DScnUndoRedoC* GetUndoRedo();
  // The next frame number: 1, 2, ... in creation order, never reused while the screen is open.
  virtual int TakeFrameSerial() { return ++serial_; }
  // The screen's own flag, or either borrowed object's.
  virtual bool IsModified();

  // ---- The screen ----------------------------------------------------------------------------

  // The coordinates (the view's, else a level of its own at 96 dpi) and the root frame. False when
  // there is neither a view's level nor a level of its own.
  bool CreateRoot(VScreenC* view);
  // Borrows the screen's objects from the cache and builds the frames from the page; the page's
  // title goes to `title`. False (and the id emptied) when the page, its BODY or, for an ordinary
  // screen, the learning-control file cannot be had.
  bool Open(const std::string& id, VScreenC* view, std::string& title);
  // `drop` false forgets the borrowed objects. Otherwise drops the unsaved objects from the cache
  // and borrows fresh ones read from disk.
  void ReleaseObjects(bool drop);
  // Writes the frames into the page and saves it, trims the answer list to the answer frames'
  // inputs, asks about an unset trial count, saves the learning-control file and tidies the
  // screen's folder; a failed write asks whether to retry. False when the author gives up (the
  // screen stays modified).
  bool Save();
  // Saves the screen's page as a screen template in a place the author picks.
  void SaveAsTemplate(VScreenC* view);
  void ClearRoot();
  // A new drawing frame from the root's layout; null when none could be made.
  DScnFrameC* InsertIllustFrame(VScreenC* view);
  void SetRootSize(VScreenC* view, int width, int height);
  // The root's page rectangle; empty without a root.
  VRect GetPageRect() const;
  void DeleteFrame(DScnLayoutC* layout);
  // Empties the list and fills it with the root's children in stacking order.
  void CollectFrames(std::vector<DScnFrameC*>& list) const;
  // True when a child frame is an answer frame or has click areas.
  bool HasAnswerFrame() const;
  // The page background dialog; true when the background changed.
  bool EditBackground(VScreenC* view);
  // Brings the learning-control data in line with the frames; false without a page or root.
  bool UpdateCtrlMode(VScreenC* view, bool flag);
  // Whether the cache still holds the borrowed object; forgets it when not.
  bool IsPageObjectValid();
  bool IsCtrlObjectValid();
  // Clears the screen's flag, both objects' flags and the document's.
  void ClearScreenModified();

  DScreenC* GetDocument() const { return document_; }
  DScnFrameC* GetRoot() const { return root_.get(); }
  VCoordC* GetCoordinates() const { return coordinates_; }
  int GetModifiedFlag() const { return modified_; }
  const std::shared_ptr<DHtmlObjC>& GetPageObject() const { return page_; }
  const std::shared_ptr<DScnObjC>& GetCtrlObject() const { return control_; }

 private:
  // Writes the frames and saves the page until it is written or the author gives up.
  bool SavePage();
  bool SaveControl();
  // Brings the answer list down to the answer frames' inputs and settles the trial count; false
  // when the author refuses a trial count of 1.
  bool SettleAnswers();

  DScreenC* document_;
  std::string id_;
  int modified_ = 0;
  bool owns_coordinates_ = false;
  VCoordC* coordinates_ = nullptr;
  std::unique_ptr<DScnFrameC> root_;
  std::shared_ptr<DHtmlObjC> page_;
  std::shared_ptr<DScnObjC> control_;
  int serial_ = 0;
};

// The retry question of a failed save; true for Yes.
bool AskRetrySave();
