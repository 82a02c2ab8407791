// The movie frame (kind 4) and the sound frame (kind 6). A movie is written into the page as an
// absolutely positioned DIV holding an EMBED element (an IMG for a ".gif", which plays like a
// movie) with the playing options of ".avi", ".mpg" and ".mpeg" files; it shares the picture
// frame's file, size tracking and own-attribute handling. A sound is written as a link that opens
// the file in a new window, labelled with the frame's number among the screen's sounds. Neither
// copies files: bringing a chosen file into the course is the layouts' work. GUI thread only.
#pragma once

#include <string>
#include <vector>

#include "screen/pictureframe.h"

class DScnFrameAviC : public DScnMediaFrameC {
 public:
  // From a creation hint (FRAME_HINT_MOVIE) or a clipboard hint (CLIP_HINT_MOVIE); makes the layout.
  DScnFrameAviC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);

  // "動画 %d" with the position among the parent's movies; the bare word without a list.
  std::string GetDisplayName() const override;
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameMovie; }
  void SetFileName(const std::string& name) override;
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // "IMG" for a ".gif" file (case aside), else "EMBED".
  std::string GetStandardTagName() const;
  // The standard media element: SRC, ORG (when needed), WIDTH, HEIGHT, and for movie files
  // REPEAT, LOOP and AUTOSTART.
  void BuildEmbedAttributes(std::string& tag_name, std::vector<ATTR_PAIR>& attributes) const;
  // HasOwnMediaAttributes against the standard movie attributes.
  bool HasOwnAttributes(const std::vector<ATTR_PAIR>& attributes) const;
  int GetPlayOnce() const { return playOnce_; }
  int GetAutoStart() const { return autoStart_; }
  // Marks the screen modified.
  void SetPlayOptions(int play_once, int auto_start);
  // The frame record: length, kind, base block, then the movie's body.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  int playOnce_ = 1;
  int autoStart_ = 0;
};

class DScnFrameSoundC : public DScnFrameC {
 public:
  // From a sound creation hint (FRAME_HINT_SOUND); makes the layout.
  DScnFrameSoundC(VScreenC* view, DScnFrameManC* parent, FRAME_HINT_BASE* hint);

  // "音 %d" with the position among the parent's sounds; the bare word without a list.
  std::string GetDisplayName() const override;
  bool WriteHtml(DHtmlObjC* page) override;
  int GetKind() const override { return kFrameSound; }
  std::string GetFileName() const override { return fileName_; }
  void SetFileName(const std::string& name) override;
  std::string GetObjectName() const override;
  // Aspect 4 carries the file; inserts and deletes carry a frame record whose body is the file.
  void SaveState(int aspect, ByteArrayC& bytes) const override;
  int RestoreState(VScreenC* view, int aspect, const ByteArrayC& bytes) override;

  // The record the undo history keeps of an inserted or deleted sound: length, kind, base block,
  // the file. Sounds are never put on the clipboard.
  void WriteFrameBytes(ByteArrayC& bytes) const;
  void WriteUndoRecord(ByteArrayC& bytes) const override { WriteFrameBytes(bytes); }

 private:
  std::string fileName_;
};

// Reads the body of a sound's frame record (its file) at the cursor; false when the cursor is not
// inside the data.
bool ReadSoundRecordBody(std::int64_t& cursor, const ByteArrayC& bytes, FRAME_HINT_SOUND& hint);

// Registers the makers of the movie and the sound frame with the frame factory.
void RegisterMovieFrameKinds();
