// The action of one clickable area of a picture or of a text area: what happens when the learner
// clicks it (send an answer text, open a web page, show or play a media file), with its byte form
// (type 8) for the clipboard, undo snapshots and frame records.
#pragma once

#include <cstdint>
#include <string>

#include "core/bytearray.h"
#include "core/byterecords.h"
#include "platform/types.h"

// The shape of a clickable area, kept in the first field of its record.
enum ClickAreaShape : int {
  kClickAreaRectangle = 0,
  kClickAreaCircle = 1,
  kClickAreaTextLink = 2,
  kClickAreaWholePicture = 3,
};

// What a click does.
enum ClickAreaAction : int {
  kClickActionSendAnswer = 1,
  kClickActionOpenUrl = 2,
  kClickActionShowObject = 3,
};

class ClickAreaInfoC {
 public:
  // Creates an action with every field at its default. `default_copy_flag` is the editor
  // profile's choice of where a chosen object file is copied to; Reset and ReadFrom restore it.
  explicit ClickAreaInfoC(int default_copy_flag);

  // Gives every field its default and empties the tag.
  void Reset();

  // Replaces `out` with the type-8 record (the copy flag is not part of it).
  void WriteTo(ByteArrayC& out) const;
  // Resets the object, then reads a type-8 record at the cursor. True only when the record and
  // its tag were read whole; on failure the fields read so far stay set and the cursor ends at
  // the record's end (which may lie beyond the data), or stays when it was not inside the data.
  bool ReadFrom(std::int64_t& cursor, const ByteArrayC& data);

  int GetShape() const { return shape_; }
  void SetShape(int shape) { shape_ = shape; }

  int GetOption() const { return option_; }
  void SetOption(int action_kind) { option_ = action_kind; }

  const std::string& GetTarget() const { return target_; }
  void SetTarget(const std::string& text) { target_ = text; }

  void SetUrl(const std::string& url, int underline);
  void GetUrl(std::string& url, int& underline) const;

  void SetObjectFile(const std::string& file, int underline, int external_player);
  void GetObjectFile(std::string& file, int& underline, int& external_player) const;

  void SetRect(int left, int top, int right, int bottom);
  VRect GetRect() const { return rect_; }

  // The size of the window a page opens in; 0 means not given.
  void SetWindowSize(int width, int height);
  int GetWindowWidth() const { return width_; }
  int GetWindowHeight() const { return height_; }

  int GetCopyFlag() const { return copy_flag_; }
  void SetCopyFlag(int copy_flag) { copy_flag_ = copy_flag; }

  // The stored HTML tag of the object file.
  const TAG_UNIT& GetTag() const { return tag_; }
  void SetTagName(const std::string& name) { tag_.name = name; }
  // Empties the tag's name and its attributes.
  void ClearAttributes();
  // Appends a copy of a name/value pair to the tag's attributes.
  void AddAttribute(const std::string& name, const std::string& value);

  // ---- The HTML tag of a show-object action's file (clickareatag.cpp); the course folder is the
  // current course of the settings environment (none without an installed course access) ----
  // The media kind of the object file (1 sound, 2 movie or plug-in, 3 image); 0 for other actions.
  int GetObjectMediaKind() const;
  // The default tag of the object file as seen from the page of `screen_id`: "IMG", or "EMBED" for
  // a movie or plug-in that is not a ".gif", with SRC (relative to the screen folder, "" outside
  // the course), WIDTH and HEIGHT ("%dpx"). The outputs are emptied first. Always true.
  bool BuildObjectTag(int width, int height, std::string& tag_name, DataUnitList& attributes,
                      const std::string& screen_id) const;
  // The tag the object file is written with: after DropDefaultTag, the stored tag with its SRC set
  // to the file's name, or else the default tag. The outputs are emptied first. True.
  bool GetObjectTag(int width, int height, std::string& tag_name, DataUnitList& attributes,
                    const std::string& screen_id);
  // Clears a stored tag that is only the default one: as many attributes as the default tag, with
  // every default attribute name among them (case aside). A tag without a name loses its attributes.
  void DropDefaultTag(const std::string& screen_id);

  friend bool operator==(const ClickAreaInfoC&, const ClickAreaInfoC&) = default;

 private:
  int shape_ = kClickAreaTextLink;
  std::string target_;
  std::string url_;
  std::string object_file_;
  int url_underline_ = 1;
  int object_underline_ = 1;
  int external_player_ = 1;
  int option_ = kClickActionSendAnswer;
  VRect rect_;
  TAG_UNIT tag_;
  int copy_flag_ = 1;
  int width_ = 0;
  int height_ = 0;
  int default_copy_flag_ = 1;
};
