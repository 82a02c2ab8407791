// The picture frame (kind 3) and what it shares with the movie frame: a media file placed on a
// screen at a displayed size, written into the page as an absolutely positioned DIV holding one
// element (IMG for pictures), with the file referred to relative to the screen's folder.
//
// The displayed size follows every size change of the frame. A picture may keep the attributes
// its page element was read with (its own tag name and attribute list); they are written back
// with the values the frame owns (source, size, border) refreshed. Metafile pictures (".wmf",
// ".emf") are rendered into a PNG beside them at every page write, and a PNG that has a metafile
// of the same name beside it is edited as that metafile. GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "screen/framehints.h"
#include "screen/scnframe.h"

// No transparent colour.
inline constexpr COLORREF kNoTransparentColor = 0xFF000000;

// How a media file is written into a page of the screen `screen_id` of the current course. A URL
// stays as it is; a file of the screen's own folder (or a folder below it) by its path relative to
// that folder; any other file of the course as "../" and its path below the course folder with
// "/" separators. Pictures keep the "\" of a path inside the screen's folder and give "" for a
// file outside the course; movies and sounds use "/" there and give the bare file name for a file
// outside the course. "" for an empty name.
enum class MediaReferenceForm { kPicture, kMovie };
std::string MakeMediaReference(const std::string& file, const std::string& screen_id, MediaReferenceForm form);

// The name part of a file with its extension, every single-byte "." and blank removed (double-byte
// characters kept whole), in lower case: the element id of a media frame.
std::string MediaObjectName(const std::string& file);

// An attribute with a value, quoted only when the value holds a blank, "'", ":", ";" or a control
// character.
ATTR_PAIR MakeMediaAttribute(const std::string& name, const std::string& value);

// Makes the frame's page element an empty DIV (a DIV keeps its other attributes and style
// declarations; an element of another name becomes a new empty DIV) with the frame's unique id and its absolute position in
// device pixels. Null without a page or an element.
TAG_NODE* PrepareMediaElement(DScnFrameC& frame, DHtmlObjC* page);

// Replaces the pairs of `target` by copies of the pairs of `source` (nothing when they are the
// same list).
void CopyStringPairList(std::vector<STRING_PAIR>& target, const std::vector<STRING_PAIR>& source);

// True when `attributes` carry more than the standard attributes `standard` name: a different
// count, or a name (case aside) that is not among the standard names. False for an empty list.
bool HasOwnMediaAttributes(const std::vector<ATTR_PAIR>& attributes, const std::vector<ATTR_PAIR>& standard);

// What the picture and the movie frame share: the file, the name the author chose it under, the
// displayed size and the element's own attributes.
class DScnMediaFrameC : public DScnFrameC {
 public:
  DScnMediaFrameC(DScnFrameManC* parent, FRAME_HINT_BASE* hint) : DScnFrameC(parent, hint) {}

  // The base operation, then the displayed size = the absolute size of the new rectangle.
  void ResizeBy(VScreenC* view, int left, int top, int right, int bottom) override;
  void SetSize(VScreenC* view, int width, int height) override;
  void SetRect(VScreenC* view, int left, int top, int right, int bottom) override;
  std::string GetFileName() const override { return fileName_; }
  // MediaObjectName of the file.
  std::string GetObjectName() const override;

  int GetImageWidth() const { return imgWidth_; }
  int GetImageHeight() const { return imgHeight_; }
  std::string GetChosenName() const { return chosenName_; }
  // Copies of the own tag name and attributes; the replacement marks the screen modified.
  void GetTagAttributes(std::string& tag_name, std::vector<STRING_PAIR>& attributes) const;
  void SetTagAttributes(const std::string& tag_name, const std::vector<STRING_PAIR>& attributes);

 protected:
  // ORG when the chosen name is set and differs (case aside) from the file's name.
  void AddOriginalName(std::vector<ATTR_PAIR>& attributes) const;
  // Writes the own attributes onto `element`: WIDTH, HEIGHT and SRC (and for pictures border)
  // refreshed from the standard list, every other value kept.
  void WriteOwnAttributes(DHtmlObjC* page, TAG_NODE* element, const std::vector<ATTR_PAIR>& standard) const;
  // The aspect-4 fields after the rectangle: written and read in the order of the undo bytes.
  void WriteNamesAndAttributes(ByteArrayC& bytes) const;
  void ReadNamesAndAttributes(std::int64_t& cursor, const ByteArrayC& bytes);
  // The own attributes of a pasted frame, with SRC recomputed for the target screen.
  void TakeClipboardAttributes(const std::string& tag_name, const std::vector<STRING_PAIR>& attributes);

  std::string fileName_;
  std::string chosenName_;
  int imgWidth_ = 0;
  int imgHeight_ = 0;
  std::string tagName_;
  std::vector<STRING_PAIR> tagAttributes_;

 private:
  void TrackSize();
};

class DScnFrameBmpC : public DScnMediaFrameC {
 public:
  // From a creation hint (FRAME_HINT_PIC) or a clipboard hint (CLIP_HINT_PIC); makes the layout.
  DScnFrameBmpC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);

  // "画像・写真 %d" with the position among the parent's pictures; the bare word without a list.
  std::string GetDisplayName() const override;
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFramePicture; }
  // Sets the file, forgets the natural size and marks the screen modified.
  void SetFileName(const std::string& name) override;
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // The standard image element: tag "IMG", SRC, ORG (when needed), WIDTH, HEIGHT, border. With
  // `convert` (page writing) a metafile is rendered into its PNG and a PNG's transparent colour
  // taken; without it only names and values are made.
  void BuildImgAttributes(std::string& tag_name, std::vector<ATTR_PAIR>& attributes, bool convert);
  // HasOwnMediaAttributes against the standard image attributes.
  bool HasOwnAttributes(const std::vector<ATTR_PAIR>& attributes);
  // The size of the file itself, measured at the first call after the file changed.
  VSize GetNaturalSize();
  int GetBorder() const { return border_; }
  void SetBorder(int border) { border_ = border; }
  // The frame record: length, kind, base block, then the picture's body.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  void BuildFromCreationHint(FRAME_HINT_PIC& hint);

  int naturalWidth_ = 0;
  int naturalHeight_ = 0;
  int border_ = 0;
  COLORREF transparentColor_ = kNoTransparentColor;
};

// Registers the makers of the picture frame with the frame factory.
void RegisterPictureFrameKind();
