// A screen's message file "kr.msg" as a course object (kind 4): the numbered messages that its
// learning control shows to the learner, read and written through the file's codec
// (formats/krmsg.h); also used with an explicit path for other files of the same line format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "formats/krmsg.h"
#include "storage/fileacc.h"

class DKrmObjC : public DFileAccC {
 public:
  DKrmObjC() = default;

  int GetKind() const override { return kFileKindMessage; }
  // Reads the file named by the full path. A missing file is an empty list (true). False, the
  // list empty, when there is no path, the file cannot be read, or it is not a message file
  // (GetLoadResult tells why); lines that are not messages are passed over. The modified flag is
  // not touched.
  bool Load() override;
  // Writes every message as its line with CR LF (formats/krmsg.h), through a temporary file, so a failed write
  // leaves the old file whole. A text with a line feed (which would come back as two lines) is
  // refused with a message naming it, and nothing is written. After writing a "kr.msg" larger than
  // the player's limit, a warning is shown. The modified flag is not touched.
  bool Save() override;

  // Replaces the messages by those of the file's bytes, as Load does. On refusal the list is empty.
  KrmLoadResult ParseBytes(std::string_view bytes);
  // The file's bytes; false (out empty) when a text holds a line feed, `bad_number` then naming
  // its message.
  bool BuildBytes(std::string& out, int* bad_number = nullptr) const;
  const KrmLoadResult& GetLoadResult() const { return load_result_; }

  int GetCount() const { return static_cast<int>(messages_.size()); }
  // The number at a list position; 0 outside the list.
  int GetNumberAt(int index) const;
  // Position of the first message with that number; -1 when none.
  int IndexOfNumber(int number) const;
  // Text of the first message with that number; "" when none.
  std::string GetMessage(int number) const;
  // Number of the first message whose text equals `text` byte for byte; 0 when none.
  int FindNumberByText(const std::string& text) const;
  // Replaces the text of the first message with that number; nothing when none.
  void SetMessage(int number, const std::string& text);
  // Appends a message with a new number; nothing when there is no free number.
  void AddMessage(const std::string& text);
  // Inserts a message with a new number after the first message with `number`; at the end when
  // the number is 0 or not found; nothing when there is no free number.
  void InsertMessageAfter(int number, const std::string& text);
  // Deletes the first message with that number.
  void DeleteMessage(int number);
  // One above the largest number in use, or the smallest free number once the largest int is in
  // use; 1 for an empty list; 0 when every number is in use.
  int NewNumber() const;

 private:
  std::vector<KRM_MESSAGE> messages_;
  KrmLoadResult load_result_;
};
