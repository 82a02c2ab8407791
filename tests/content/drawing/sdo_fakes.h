// Recording stand-ins for the screen view and a frame layout, for the tests of the screen design
// objects, drawing shapes and drawings.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/drawing/sdoframe.h"
#include "content/drawing/sdohost.h"
#include "content/drawing/sdotracker.h"
#include "tests/support/gfx_support.h"

namespace vt_test {

// Frame outlines and shapes make fonts: every fixture that has a view takes the project's fonts
// before anything else.
struct ProjectFontsFirst {
  ProjectFontsFirst() { UseProjectFonts(); }
};

// Bases are constructed in the order listed, before the members, so ProjectFontsFirst must stay
// first for the fonts to be in place before the rest of the view. Calls are appended to the public
// vectors and counters, which nothing here resets, and the queries answer from fields a test sets.
// Object pointers in the lists are not owned.
class FakeView : private ProjectFontsFirst, public SDOViewI, public MessageTargetI {
 public:
  void AddToList(SDOSuperC* object, int list) override { added.push_back({object, list}); }
  void RemoveFromList(SDOSuperC* object, int list) override { removed.push_back({object, list}); }
  void InvalidateRect(const VRect& area, bool erase) override { invalidated.push_back(area); }
  // The counter tells a repeated set of the same cursor from no call at all.
  void SetClassCursor(const EditorCursor& c) override { cursor = c; ++cursor_sets; }
  bool IsEditMode(int mode) const override { return mode == edit_mode; }
  // Built on the first call and kept, so later calls return the same tracker. The member is
  // declared last and therefore destroyed first, while the view's other fields still exist.
  SDOTrackerC* GetTracker() override {
    if (!tracker) tracker = std::make_unique<SDOTrackerC>(nullptr, this, nullptr);
    return tracker.get();
  }
  bool IsPrinting() const override { return printing; }
  bool PrintsBackground() const override { return print_background; }
  bool IsShiftDown() const override { return shift; }
  const void* GetEditedDocument() const override { return edited_document; }
  void DrawPageBackground(platform::gfx::Dc& dc, const VRect& rect) override {
    ++page_backgrounds;
    dc.FillSolidRect(rect, page_colour);
  }
  // Only the message number is kept; both parameters are dropped and the result is 0 whatever was
  // sent.
  std::intptr_t SendMessage(unsigned message, std::uintptr_t, std::intptr_t) override {
    messages.push_back(message);
    return 0;
  }

  std::vector<std::pair<SDOSuperC*, int>> added, removed;
  std::vector<VRect> invalidated;
  EditorCursor cursor{EditorCursor::Kind::System, -1};
  int cursor_sets = 0;
  int edit_mode = 0;
  bool printing = false;
  bool print_background = true;
  bool shift = false;
  const void* edited_document = nullptr;
  int page_backgrounds = 0;
  COLORREF page_colour = 0x00FFFF;
  std::vector<unsigned> messages;
  std::unique_ptr<SDOTrackerC> tracker;
};

class FakeLayout : public SDOLayoutI {
 public:
  int GetFrameKind() const override { return frame_kind; }
  int GetAnswerType() const override { return answer_type; }
  VSize GetMinSize() const override { return min_size; }
  VSize GetImageSize() const override { return image_size; }
  std::string GetFileName() const override { return file; }
  int GetFileExists() const override { return file_exists; }
  void SetFileExists(int exists) override { file_exists = exists; }
  void GetBackground(int& transparent, COLORREF& colour) const override {
    transparent = 0;
    colour = 0xFFFFFF;
  }
  // Moves the frame's edges as the real layout does and puts the outline on the new rectangle.
  void ResizeFrameBy(SDOViewI*, int l, int t, int r, int b) override {
    resizes.push_back({l, t, r, b});
    frame = {frame.left - l, frame.top - t, frame.right + r, frame.bottom + b};
    frame.Normalize();
    if (outline) outline->SetRectangle(frame.left, frame.top, frame.right, frame.bottom);
  }
  void OnDoubleClick(SDOViewI*, int x, int y) override { double_clicks.push_back({x, y}); }
  void DrawTextContent(platform::gfx::Dc&) override { ++text_draws; }
  void DrawAnswerContent(platform::gfx::Dc&) override { ++answer_draws; }
  const void* GetFrameDocument() const override { return document; }
  int GetFramePosition() const override { return frame_position; }
  // The argument is ignored, so different objects get the same index until a test changes the
  // field.
  int GetObjectIndex(const SDOSuperC* object) const override { return object_index; }

  int frame_kind = 0;
  int answer_type = -1;
  VSize min_size{SDOTrackerC::kNoMinimum, SDOTrackerC::kNoMinimum};
  VSize image_size;
  std::string file;
  int file_exists = 1;
  VRect frame;
  SDOSuperC* outline = nullptr;
  // Holds the left, top, right and bottom amounts of each resize call, not resulting rectangles.
  std::vector<VRect> resizes;
  std::vector<VPoint> double_clicks;
  int text_draws = 0;
  int answer_draws = 0;
  const void* document = nullptr;
  int frame_position = 0;
  int object_index = 0;
};

}  // namespace vt_test
