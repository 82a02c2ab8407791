// The message frame (kind 8) and the password frame (kind 9): two frames that carry nothing but a
// text format and a place. The message frame marks where the learning player shows the screen's
// messages (an empty SPAN with the id "yelvomsg" in the "messagecolumn" form) and sizes itself to
// the longest message of the screen's message file; the password frame is a caption and a
// password input in the "pass" form, sized to its caption. Neither has a display name.
//
// Both measure their text on one line through a measurer the tests can replace; by default it is
// the drawing layer's, with the faces of the installed font map.
#pragma once

#include <cstdint>
#include <string>

#include "core/bytearray.h"
#include "core/fontinfo.h"
#include "platform/types.h"
#include "screen/framehints.h"
#include "screen/scnframe.h"

class DHtmlObjC;
class DScnFrameManC;
class VScreenC;

// The caption every new password frame gets: "パスワード".
inline constexpr const char* kPasswordCaption = "\x83\x70\x83\x58\x83\x8F\x81\x5B\x83\x68";

// Measures one line of text in device pixels.
class FrameTextMeasurerI {
 public:
  virtual ~FrameTextMeasurerI() = default;
  // The width and height of `text` on one line in `face` at a character height of `height`
  // pixels; (0, 0) when nothing can be measured.
  virtual VSize MeasureLine(const std::string& text, const std::string& face, int height, bool bold, bool italic,
                            bool underline) const = 0;
};

// Installs the measurer of message and password frames (not owned; null for the drawing layer's)
// and returns the one before.
const FrameTextMeasurerI* SetFrameTextMeasurer(const FrameTextMeasurerI* measurer);

// Font sizes on pages are CSS pixels: tenths of a point at 96 dots per inch.
int FontSizeInPagePixels(int tenths);

class DScnFrameMessC : public DScnFrameC {
 public:
  // The format from a FRAME_HINT_MESS or a CLIP_HINT_MESS; the defaults from any other hint.
  DScnFrameMessC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  ~DScnFrameMessC() override;

  std::string GetDisplayName() const override { return std::string(); }
  // The DIV with its empty message SPAN; false without a page or an element.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameMessage; }
  // The font's size in logical units, both ways.
  VSize GetMinSize() const override;
  // Sizes the frame to the widest message of the screen's message file; (5h, h) for a font h
  // pixels high when there is none. Nothing without a screen id or a readable message file.
  void FitToContent(VScreenC* view) override;
  // Aspect 4: the rectangle; aspects 5 and 6: the base part and the frame record; aspect 8, in
  // place of the base part: the format's record.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  const FONT_INFO& GetFont() const { return font_; }
  // Copies the fields the mask names; true, with the screen marked modified, when it names one.
  // Values are stored without comparing them with the old ones.
  bool SetFontMasked(int mask, const FONT_INFO& font);
  // Replaces the array with the frame record: length, kind, base block, the format's record.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  FONT_INFO font_;
};

class DScnFramePassC : public DScnFrameC {
 public:
  // The format from a FRAME_HINT_PASS (defaults from any other hint) and the standard caption.
  DScnFramePassC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);
  ~DScnFramePassC() override;

  std::string GetDisplayName() const override { return std::string(); }
  // The DIV with the caption SPAN and the password INPUT; false without a page or an element.
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFramePassword; }
  // A handle drag only moves the frame: a change that moves the edges unevenly is ignored.
  void ResizeBy(VScreenC* view, int left, int top, int right, int bottom) override;
  // Does nothing: the size comes from the caption alone.
  void SetSize(VScreenC* view, int width, int height) override {}
  // Sizes the frame to its caption (a blank when it is empty).
  void FitToContent(VScreenC* view) override;
  // Aspects 5 and 6: the base part and the frame record; aspect 8, in place of the base part:
  // the format's record.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  const FONT_INFO& GetFont() const { return font_; }
  const std::string& GetCaption() const { return caption_; }
  void SetCaption(const std::string& caption) { caption_ = caption; }
  // As the message frame's.
  bool SetFontMasked(int mask, const FONT_INFO& font);
  // The frame record kept by undo for a deleted or inserted password frame (the clipboard leaves
  // these frames out): length, kind, base block, the format's record, the caption.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  FONT_INFO font_;
  std::string caption_;
};

// Reads the body of a password frame's record at the cursor: the format into the hint, then the
// caption. False, the hint unchanged and the caption empty, when the format's record is damaged.
bool ReadPasswordRecordBody(std::int64_t& cursor, const ByteArrayC& bytes, FRAME_HINT_PASS& hint,
                            std::string& caption);

// Registers the makers of the message and password frames with the frame factory.
void RegisterMessageFrameKinds();
