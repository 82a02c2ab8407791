// One screen area of a frame: the click area of a picture or drawing frame (kind 2) with its
// action, or one of the kinds the byte form also carries (0 and 1 a value with a list of strings,
// 3 a text). Frames own their lists of areas, copy and scale them and write them into their frame
// records.
#pragma once

#include <string>
#include <vector>

#include "core/bytearray.h"
#include "core/clickarea.h"

// The click-area copy flag of new actions: the editor profile's choice of where chosen object
// files go.
int DefaultClickAreaCopyFlag();

class ScnAreaDataC {
 public:
  // Kinds.
  enum : int { kNone = -1, kList0 = 0, kList1 = 1, kClickArea = 2, kText = 3 };

  ScnAreaDataC();
  virtual ~ScnAreaDataC() = default;

  int GetKind() const { return kind_; }
  // The owners set the kind directly.
  void SetKind(int kind) { kind_ = kind; }
  // The embedded action, changed in place by the owners.
  ClickAreaInfoC& GetClickAreaInfo() { return click_; }
  const ClickAreaInfoC& GetClickAreaInfo() const { return click_; }
  // Copies every field of another action; nothing for null or the embedded action itself.
  void SetClickAreaInfo(const ClickAreaInfoC* info);
  // Sets the list value and appends copies of the strings; the kind stays.
  void SetKindAndList(int value, const std::vector<std::string>& strings);
  int GetListValue() const { return list_value_; }
  const std::vector<std::string>& GetList() const { return list_; }
  void SetText(const std::string& text) { text_ = text; }
  const std::string& GetText() const { return text_; }
  void SetReserved(int first, int second);

  // Replaces the array's contents with the byte form: kind, the two reserved words, then the
  // kind's content.
  void WriteBytes(ByteArrayC& bytes) const;
  // Reads one area at the cursor: kind, reserved words, content. False for a kind outside 0 to 3
  // or when the data ends before the kind; a list count larger than the data is read as far as
  // the data goes.
  bool ReadBytes(std::int64_t& cursor, const ByteArrayC& bytes);

 private:
  int kind_ = kNone;
  int reserved_[2] = {0, 0};
  int list_value_ = 0;
  std::vector<std::string> list_;
  ClickAreaInfoC click_;
  std::string text_;
};
