// Text areas: marked ranges of a rich text with an attribute (a click area with its action, the
// display of an evaluation variable, a mask the learner fills in, or a ruby reading). A document
// keeps them in an AreaManC; the markers that delimit an area in the document's parts carry the
// same id, handed out by the list's id pool.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/idpool.h"
#include "core/bytearray.h"
#include "core/clickarea.h"
#include "core/strutil.h"

// The abstract attribute of a text area.
class AMODataVC {
 public:
  virtual ~AMODataVC() = default;
  // A new deep copy.
  virtual std::unique_ptr<AMODataVC> Clone() const = 0;
  // Replaces the array's contents with the attribute's record.
  virtual void Serialize(ByteArrayC& bytes) const = 0;
};

// The attribute of a text area.
class TXAreaDataC : public AMODataVC {
 public:
  // Type of the attribute's tagged byte record.
  static constexpr std::uint32_t kRecordType = 5;

  // Kinds of text area.
  enum : int {
    kClickArea = 0,
    kVariable = 1,  // shows an evaluation variable's value
    kMask = 2,      // an input of the learner
    kRuby = 3,
  };

  // A new attribute of `kind` with a fresh action (opening a web page), no value name, no
  // choices, no ruby text and input width -1 (a choice list).
  explicit TXAreaDataC(int kind);

  std::unique_ptr<AMODataVC> Clone() const override;
  // Replaces the array's contents with the type-5 record: kind (low byte), the action's type-8
  // record, value name, choice count (2 bytes), the choices, ruby text, input width (4 bytes).
  void Serialize(ByteArrayC& bytes) const override;
  // Reads a type-5 record at the cursor. Every field must lie whole inside the record, and the
  // record inside the data; the choice count can claim no more choices than the record holds.
  // On success the fields are replaced and the cursor stands behind the record; on failure the
  // attribute is unchanged and false is returned (the cursor moved behind the record when its
  // header was whole, else left alone).
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);

  int GetKind() const { return kind_; }
  // Copies every field of another action into the own one; nothing for null or the own action.
  void SetAction(const ClickAreaInfoC* action);
  const ClickAreaInfoC& GetAction() const { return action_; }
  ClickAreaInfoC& GetAction() { return action_; }
  // Both setters ignore an empty text.
  void SetValueName(const std::string& name);
  const std::string& GetValueName() const { return value_name_; }
  void SetRuby(const std::string& ruby);
  const std::string& GetRuby() const { return ruby_; }
  // The text shown when the pointer rests on the area: a click area's target text, URL or
  // object file by its action kind (nothing for other kinds), a variable's name with ":" and
  // its display name from `display_name` (empty without one), "マスク" for a mask, and
  // "ﾙﾋﾞ:\"" with the reading and a closing quote for a ruby.
  std::string GetTipText(const std::function<std::string(const std::string&)>& display_name = {}) const;
  // The expected answer or the choice strings of a mask area.
  const StringList& GetChoices() const { return choices_; }
  void SetChoices(const StringList& choices) { choices_ = choices; }
  // The width of a mask area's input field in characters; -1 for a choice list.
  int GetInputWidth() const { return input_width_; }
  void SetInputWidth(int width) { input_width_ = width; }

 private:
  int kind_;
  ClickAreaInfoC action_;
  std::string value_name_;
  StringList choices_;
  std::string ruby_;
  int input_width_ = -1;
};

// One text area of a document: its id, its character range and its attribute (may be null).
struct AREA_ENTRY {
  int id = 0;
  int start = 0;
  int length = 0;
  std::unique_ptr<AMODataVC> attribute;

  // start + length, held to the range of int.
  int end() const;
};

// The text areas of one document, in creation order (not sorted by position), with the pool of
// their ids (1 to 100000). Areas of one document never overlap.
class AreaManC {
 public:
  AreaManC();
  // Deep copy: the pool's range and ids, and the entries with cloned attributes.
  AreaManC(const AreaManC& other);
  AreaManC& operator=(const AreaManC& other);
  virtual ~AreaManC();

  // Appends an entry with the pool's next id over [min(a, b), max(a, b)) and no attribute, and
  // returns the id: 0 when the pool is exhausted, in which case the entry is appended all the
  // same with id 0.
  int AddArea(int a, int b);
  // Gives the id back to the pool and deletes the first entry with that id.
  void RemoveArea(int id);
  // Replaces the attribute of the entry with that id; false (the new attribute dropped) when no
  // entry has the id.
  bool SetAreaData(int id, std::unique_ptr<AMODataVC> attribute);
  // The attribute of the entry with that id, or null.
  AMODataVC* FindAreaData(int id) const;
  // [start, end) of the entry; false with 0 and 0 for an unknown id.
  bool GetAreaRange(int id, int& start, int& end) const;
  // Sets the range of the entry with that id (layout keeps it in step with the markers).
  void SetAreaRange(int id, int start, int end);
  // The ids of the entries inside [a, b] (a and b in either order), in list order: wholly
  // inside with `inside_only`, else every entry that shares a character with the range (for an
  // empty range, those that hold it strictly inside).
  void GetAreasInRange(int a, int b, std::vector<int>& ids, bool inside_only) const;
  // The stretches of [a, b] that the areas touching it leave uncovered, as (start, end) pairs;
  // see the source for how areas met in list order cut the range.
  void GetUncoveredRanges(int a, int b, std::vector<std::pair<int, int>>& ranges) const;
  // Deletes every entry and releases every id.
  void RemoveAll();

  // Replaces the array's contents with the list bytes: the entry count, then per entry id,
  // start, length (4 bytes each) and an attribute byte (1, followed by the attribute's record,
  // or 0).
  void WriteBytes(ByteArrayC& bytes) const;
  // Reads list bytes at the cursor and replaces the entries with them, registering their ids in
  // the pool so that a new area never takes an id that a restored one bears. False, with the
  // list and the pool unchanged, when the data ends before any field, the count promises more
  // entries than the bytes can hold, a range is negative or ends beyond the range of int, an
  // attribute cannot be read, or an id occurs twice.
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);

  const std::vector<AREA_ENTRY>& entries() const { return entries_; }
  const IDObjC& pool() const { return pool_; }

 private:
  AREA_ENTRY* Find(int id);
  const AREA_ENTRY* Find(int id) const;

  IDObjC pool_;
  std::vector<AREA_ENTRY> entries_;
};
