// What the screen tests share: a course folder with one screen whose page and learning-control
// file the cache loads, a stand-in screen object, recording fakes of the screen view and of the
// web-area live views, and stand-in frame kinds registered with the frame factory.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/vcoord.h"
#include "markup/screenfiles/filekinds.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/ui/message_ui.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnbase.h"
#include "screen/scnframe.h"
#include "screen/scnframeman.h"
#include "screen/scnlayout.h"
#include "screen/scnundo.h"
#include "screen/scnview.h"
#include "storage/filemanager.h"
#include "storage/materialman.h"
#include "tests/markup/screenfiles/hex_fixture.h"
#include "tests/support/temp_dir.h"

namespace screen_test {

// The learning-control file of a new screen d0000001, as its format's tables give it.
inline const char* const kNewScreenScnHex = R"(
"QCAI" 00 00 00 15              # head chunk, 21 bytes
  00                            # kind
  "jp000000000000" 20 20        # code, padded with blanks to 16 bytes
  00 00 00                      # packed values, value 3, value 4
  "1"                           # status of a new screen
"FRME" 00 00 00 21              # control settings, 33 bytes
  00 01                         # head value: the screen number 1
  "BL" 20                       # no attribute
  "QN" 00                       # no answer column
  "CN" 01                       # one attempt
  "PO" 00 00                    # lock time
  "WT" 00 00                    # wait time
  "TM" 00                       # display time
  "PR" 00 01 00                 # empty free text
  "LV" 00 00                    # levels
  "PD"
)";

// A page with HEAD, TITLE and BODY, nothing else.
inline const char* const kPlainPage =
    "<HTML>\r\n<HEAD>\r\n<TITLE>\r\nt\r\n</TITLE>\r\n</HEAD>\r\n<BODY>\r\n</BODY>\r\n</HTML>\r\n";

// A course folder made the current course, with the screen files registered in the program's
// cache, for the lifetime of the object.
class TempCourse {
 public:
  TempCourse() {
    vt_test::WriteFileBytes(dir_ / "c0000001" / "course.cap", "[COMMON]\r\nCOURSE=test\r\n");
    EXPECT_TRUE(GetMaterialMan().SetCourseFolder(vt_test::InternalPath(dir_ / "c0000001" / "course.cap")));
    RegisterScreenFileKinds(GetFileManager());
  }
  ~TempCourse() {
    GetFileManager().DiscardAll();
    GetMaterialMan().SetCourseFolder("");
  }
  TempCourse(const TempCourse&) = delete;
  TempCourse& operator=(const TempCourse&) = delete;

  // Writes a screen's page and (unless empty) its learning-control file, from hex fixture text.
  void WriteScreen(const std::string& id, const std::string& page, const std::string& scn_hex) {
    vt_test::WriteFileBytes(dir_ / "c0000001" / id / "text.html", page);
    if (!scn_hex.empty()) vt_test::WriteFileBytes(dir_ / "c0000001" / id / "frame.scn", vt_test::DecodeHexFixture(scn_hex));
  }
  std::shared_ptr<DHtmlObjC> Page(const std::string& id) { return GetFileManager().GetAs<DHtmlObjC>(kFileKindPage, id); }
  std::shared_ptr<DScnObjC> Control(const std::string& id) {
    return GetFileManager().GetAs<DScnObjC>(kFileKindControl, id);
  }
  std::string Folder() const { return vt_test::InternalPath(dir_ / "c0000001") + "\\"; }
  std::filesystem::path NativeFolder() const { return dir_ / "c0000001"; }

  platform::ui::ScopedRecordingUi ui;

 private:
  vt_test::TempDir dir_;
};

// The screen object of one screen.
class StandInScreen : public DScnBaseC {
 public:
  explicit StandInScreen(std::string id) : id_(std::move(id)) {}
  std::string GetScreenId() const override { return id_; }
  void MarkModified() override { ++modified; }
  VSize GetPageSize() const override { return {800, 600}; }
  void FitRootFrame(VScreenC*) override { ++fitted; }
  bool ShowOrderDialog(VScreenC*, DScnLayoutC* layout) override {
    order_dialog_layouts.push_back(layout);
    return false;
  }
  DScnUndoRedoC* GetUndoRedo() override { return &undo; }
  int TakeFrameSerial() override { return ++serial_; }

  int modified = 0;
  int fitted = 0;
  std::vector<DScnLayoutC*> order_dialog_layouts;
  DScnUndoRedoC undo;

 private:
  std::string id_;
  int serial_ = 0;
};

// The screen view: records what the model asks of it.
class FakeView : public VScreenC {
 public:
  void AddToList(SDOSuperC*, int) override {}
  void RemoveFromList(SDOSuperC*, int) override {}
  void InvalidateRect(const VRect&, bool) override {}
  void SetClassCursor(const EditorCursor&) override {}
  bool IsEditMode(int mode) const override { return mode == 0; }
  SDOTrackerC* GetTracker() override { return nullptr; }
  bool IsPrinting() const override { return false; }
  bool PrintsBackground() const override { return false; }
  bool IsShiftDown() const override { return false; }
  const void* GetEditedDocument() const override { return nullptr; }
  void DrawPageBackground(platform::gfx::Dc&, const VRect&) override {}
  void SetEditMode(int, int, std::unique_ptr<FRAME_HINT_BASE>) override {}
  int GetDrawTool() const override { return 0; }
  void SetDrawTool(int) override {}
  void ResetDragState() override {}
  void EndMouseCapture() override {}
  void SelectObject(SDOSuperC*) override {}
  void BeginTextEdit(DScnLayoutC*) override {}
  void EndTextEdit() override {}
  void FinishTextEdit() override {}
  void RemoveLayout(DScnLayoutC* layout) override {
    removed.push_back(layout);
    if (remove) remove(layout);
  }
  DScnLayoutC* RecreateLayoutFromBytes(const ByteArrayC& bytes) override {
    recreated.push_back(bytes.ToBytes());
    return recreate ? recreate(bytes) : nullptr;
  }
  void CopyFrames() override {}
  void PasteFrames() override {}
  void InvalidateView(bool erase) override { log.push_back(erase ? "invalidate erase" : "invalidate"); }
  void UpdateScrollSizes() override {}

  std::vector<DScnLayoutC*> removed;
  std::vector<std::string> recreated;
  std::vector<std::string> log;
  // What the view does for RemoveLayout and RecreateLayoutFromBytes (nothing more when empty).
  std::function<void(DScnLayoutC*)> remove;
  std::function<DScnLayoutC*(const ByteArrayC&)> recreate;
};

// The live view of a web area: records into a shared log.
class FakeLiveView : public WebAreaLiveViewI {
 public:
  FakeLiveView(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  bool Navigate(const std::string& address) override {
    log_->push_back(name_ + " navigate " + address);
    return true;
  }
  void SetBodyStyle(int scroll, int border) override { log_->push_back(name_ + " style"); }
  void ClearBodyMargins() override { log_->push_back(name_ + " margins"); }
  void RaiseToTop() override { log_->push_back(name_ + " top"); }
  void Place(const VRect& r) override {
    log_->push_back(name_ + " place " + std::to_string(r.left) + "," + std::to_string(r.top) + "," +
                    std::to_string(r.right) + "," + std::to_string(r.bottom));
  }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

// A frame of any kind that answers the kinds' questions from fields the test sets.
class StandInFrame : public DScnFrameC,
                     public TextFrameFacet,
                     public AnswerFrameFacet,
                     public AppletFrameFacet,
                     public WebAreaFrameFacet {
 public:
  StandInFrame(int kind, DScnFrameManC* list, FRAME_HINT_BASE* hint) : DScnFrameC(list, hint), kind_(kind) {}
  int GetKind() const override { return kind_; }
  // File-based kinds name their element after their file.
  std::string GetObjectName() const override { return object_name.empty() ? DScnFrameC::GetObjectName() : object_name; }
  void ListVariableNames(StringList& names) const override { names.insert(names.end(), variables.begin(), variables.end()); }
  int GetInputCount() const override { return inputs; }
  int GetAnswerType() const override { return answer_type; }
  std::string GetInputName() const override {
    return "m_" + std::to_string(AnswerKindToFileCode(answer_type)) + "_" + std::to_string(GetIndex() + 1);
  }
  APPLET_INFO* GetAppletInfo() override { return &applet; }
  int GetPreInitialise() const override { return pre_initialise; }
  WebAreaLiveViewI* GetLiveView() const override { return live_view; }
  // Answer and drawing frames can fail to write themselves.
  bool WriteHtml(DHtmlObjC* page) override { return DScnFrameC::WriteHtml(page) && !fails_to_write; }
  // For inserts and deletes a frame record follows the base part: length, kind, base block.
  void SaveState(int aspect, ByteArrayC& bytes) const override {
    DScnFrameC::SaveState(aspect, bytes);
    if (aspect == kUndoInserted || aspect == kUndoDeleted) {
      ByteArrayC block;
      WriteFrameBytes(block);
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(8 + block.GetSize()));
      bytes.AddBigEndian(4, static_cast<std::uint32_t>(kind_));
      bytes.Append(block);
    }
  }

  std::string object_name;
  StringList variables;
  int inputs = 1;
  int answer_type = 0;
  APPLET_INFO applet;
  int pre_initialise = 0;
  WebAreaLiveViewI* live_view = nullptr;
  bool fails_to_write = false;

 private:
  int kind_;
};

// Registers a stand-in maker for every frame kind for the lifetime of the object; the made
// frames hang under the hint's coordinates with a plain layout.
class StandInKinds {
 public:
  StandInKinds() {
    for (int kind : kKinds) {
      DScnFrameManC::SetKindMaker(kind, [kind](VScreenC* view, DScnFrameManC* list, FRAME_HINT_BASE* hint) {
        auto frame = std::make_unique<StandInFrame>(kind, list, hint);
        frame->SetLayout(std::make_unique<DScnLayoutC>(view, frame.get(), frame->GetCoordinates()));
        return std::unique_ptr<DScnFrameC>(std::move(frame));
      });
    }
  }
  ~StandInKinds() {
    for (int kind : kKinds) DScnFrameManC::SetKindMaker(kind, {});
  }
  StandInKinds(const StandInKinds&) = delete;
  StandInKinds& operator=(const StandInKinds&) = delete;

  static constexpr int kKinds[] = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10};
};

// One screen's frame tree: the screen object, the view's coordinates, the root and a fake view.
// Frames made with Add get a page element from the page (when one is given).
class ScreenTree {
 public:
  explicit ScreenTree(const std::string& id = "d0000001", DHtmlObjC* page = nullptr)
      : screen(id), page_(page) {
    FRAME_HINT_BASE hint(kFramePage);
    hint.coordinates = &coords;
    hint.element = page != nullptr ? page->GetBodyNode() : nullptr;
    root = std::make_unique<DScnFrameC>(&view, &screen, &hint);
  }
  ~ScreenTree() { root.reset(); }

  // The view's undo and redo commands: lock, replay, step, unlock.
  void UndoCommand() {
    DScnUndoRedoC& undo = screen.undo;
    undo.SetLock(true);
    undo.Undo(&view);
    undo.StepBack();
    undo.SetLock(false);
  }
  void RedoCommand() {
    DScnUndoRedoC& undo = screen.undo;
    undo.SetLock(true);
    undo.StepForward();
    undo.Redo(&view);
    undo.SetLock(false);
  }

  // A new frame of a kind at a rectangle; its element is a new DIV in the form of its kind.
  StandInFrame* Add(int kind, VRect rect = {10, 10, 50, 50}) {
    FRAME_HINT_BASE hint(kind);
    hint.coordinates = &coords;
    if (page_ != nullptr) {
      hint.element = page_->MakeForm(kind == kFrameMessage ? kPageFormMessage : kind == kFramePassword ? kPageFormPass : kPageFormAnswer);
    }
    auto* frame = static_cast<StandInFrame*>(root->CreateChildFrame(&view, &hint));
    if (frame != nullptr) frame->SetRect(nullptr, rect.left, rect.top, rect.right, rect.bottom);
    return frame;
  }
  DScnFrameManC& list() { return *root->GetChildren(); }
  std::vector<DScnFrameC*> Frames() {
    std::vector<DScnFrameC*> frames;
    list().CollectFrames(frames);
    return frames;
  }

  VCoordC coords;
  StandInScreen screen;
  FakeView view;
  std::unique_ptr<DScnFrameC> root;

 private:
  DHtmlObjC* page_;
};

// What the screen view does with an insert or delete snapshot: a frame of the record's kind at
// its old place and stacking position. Its layout; null when the bytes cannot be read.
inline DScnLayoutC* RecreateFromSnapshot(ScreenTree& tree, const ByteArrayC& bytes) {
  std::int64_t cursor = 0;
  std::int32_t index = 0, left = 0, top = 0, length = 0, kind = 0;
  for (std::int32_t* value : {&index, &left, &top, &length, &kind}) {
    if (!bytes.GetBigEndian(4, cursor, *value)) return nullptr;
  }
  CLIP_HINT_BASE hint(kind);
  hint.coordinates = &tree.coords;
  if (!ReadFrameBaseBlock(cursor, bytes, hint)) return nullptr;
  DScnFrameC* frame = tree.root->CreateChildFrame(&tree.view, &hint);
  if (frame == nullptr) return nullptr;
  frame->SetRect(&tree.view, left, top, left + hint.width, top + hint.height);
  tree.list().MoveFrameTo(&tree.view, frame, index);
  if (kind == kFrameMessage) tree.list().RemoveExtraMessageFrames();
  return frame->GetLayout();
}

// A fake view that removes and re-creates frames of the tree as the screen view does.
inline void ActLikeTheScreenView(ScreenTree& tree) {
  tree.view.remove = [&tree](DScnLayoutC* layout) { tree.root->DeleteChildFrame(layout); };
  tree.view.recreate = [&tree](const ByteArrayC& bytes) { return RecreateFromSnapshot(tree, bytes); };
}

}  // namespace screen_test
