// The web-area frame (kind 7, "Web領域"): a rectangle that shows another web page or file, written
// into the page as an IFRAME. It keeps the file twice: as the page refers to it (a URL, a path
// relative to the screen's folder with "..\" steps for other places in the course, or the full
// path of a file outside the course) and as the full path the editor shows.
//
// Inside the screen editor the frame can show its page live, in a window of the screen view made
// by an installed maker (the hosted browser of the window layer). With the per-user setting
// "UrlView" off, or without a maker, there is no live view and the frame works the same.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/bytearray.h"
#include "screen/framefacets.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"
#include "screen/scnview.h"

class DHtmlObjC;
class DScnFrameManC;

// The child-window id of a live view in the screen view.
inline constexpr int kWebAreaLiveViewId = 0x4000;

// Makes the live view of a web area as a visible child of the screen view with the given child id
// and an empty rectangle; null when the window or its control cannot be made.
using WebAreaLiveViewMaker = std::function<std::unique_ptr<WebAreaLiveViewI>(VScreenC* view, int child_id)>;
// Installs the maker (an empty function removes it) and returns the one before.
WebAreaLiveViewMaker SetWebAreaLiveViewMaker(WebAreaLiveViewMaker maker);
// Whether a maker is installed.
bool HasWebAreaLiveViewMaker();

// The file as the page of screen `screen_id` refers to it, from a name as the author or a record
// gives it ("/" or "\" separators), and the full path. A URL stays as it is. A relative name is
// taken from the screen's folder. A full path (a drive-letter path of an old course is first
// mapped by the file layer's drive rule) inside the course gets one "..\" for every folder it
// climbs from the screen's folder; one outside the course, or any path while no course is open,
// stays full. Both empty for an empty name.
void ResolveWebAreaFile(const std::string& name, const std::string& screen_id, std::string& file_name,
                        std::string& full_path);

class DScnFrameTxFileC : public DScnFrameC, public WebAreaFrameFacet {
 public:
  // From a FRAME_HINT_TXFILE or a CLIP_HINT_TXFILE: the file and both flags. Makes the live view
  // when the settings allow it and a maker is installed.
  DScnFrameTxFileC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  ~DScnFrameTxFileC() override;

  // "Web領域 %d" with the 1-based position among the web areas (0 when not found); "Web領域"
  // without a parent list.
  std::string GetDisplayName() const override;
  // The IFRAME; false without a page or an element.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameWebArea; }
  VSize GetMinSize() const override { return {8, 8}; }
  // The base operations, then the live view follows the rectangle.
  void ResizeBy(VScreenC* view, int left, int top, int right, int bottom) override;
  void MoveTo(VScreenC* view, int x, int y) override;
  void SetSize(VScreenC* view, int width, int height) override;
  void SetRect(VScreenC* view, int left, int top, int right, int bottom) override;
  // The full path (or the URL).
  std::string GetFileName() const override { return fullPath_; }
  // Sets both forms of the file (ResolveWebAreaFile) and shows it in the live view.
  void SetFileName(const std::string& name) override;
  // Aspect 4: the rectangle, the full path and both flags; aspects 5 and 6: the base part and the
  // frame record.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // WebAreaFrameFacet.
  WebAreaLiveViewI* GetLiveView() const override { return live_.get(); }

  // The file as the page refers to it.
  const std::string& GetPageFileName() const { return fileName_; }
  int GetBorder() const { return hasBorder_; }
  int GetScrollBar() const { return hasScrollBar_; }
  // When the path differs from the frame's file (case aside) or a flag differs: sets the file,
  // stores the flags, applies them to the live view and marks the screen modified (true).
  // False, nothing changed, otherwise.
  bool SetFileAndOptions(const std::string& path, int border, int scroll_bar);
  // Keeps the live view over the frame's rectangle, shifted by the view's scroll position, one
  // pixel smaller each way. Nothing without a live view.
  void PlaceBrowser(VScreenC* view);
  // Replaces the array with the frame record: length, kind, base block, the file as a full path,
  // the border and scroll-bar flag bytes.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  VScreenC* view_;
  std::string fileName_;
  int hasBorder_ = 0;
  int hasScrollBar_ = 0;
  std::string fullPath_;
  std::unique_ptr<WebAreaLiveViewI> live_;
};

// Registers the web-area frame's maker with the frame factory.
void RegisterWebAreaFrameKind();
