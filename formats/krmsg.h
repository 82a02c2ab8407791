// The message file "kr.msg": the numbered messages a screen's learning control shows to the
// learner, one per line as "%08d, text" with CR LF line ends. Also the line format of other files
// written the same way. The reader passes over lines that are not messages; the writer refuses a
// text that would come back as two lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One message.
struct KRM_MESSAGE {
  int number = 0;  // greater than 0
  std::string text;  // one line

  friend bool operator==(const KRM_MESSAGE&, const KRM_MESSAGE&) = default;
};

// Why a message file was refused, and at which byte.
enum class KrmLoadStatus {
  kOk,
  kNoPath,           // no id or path was given
  kCannotRead,       // the file exists but cannot be read
  kBinary,           // a zero byte: not a text file
  kBrokenCharacter,  // the file ends inside a double-byte character: it was cut off
  kNoMessages,       // text, but not one line is a message
};

struct KrmLoadResult {
  KrmLoadStatus status = KrmLoadStatus::kOk;
  std::size_t offset = 0;  // where the reading stopped
};

// Replaces `out` by the messages of the file's bytes, in file order: a line is a message when it
// holds a comma (not the second byte of a character) with a number above 0 before it, blanks
// aside; the text is what follows, blanks trimmed. On refusal `out` is empty.
KrmLoadResult ReadKrmMessages(std::string_view bytes, std::vector<KRM_MESSAGE>& out);

// One line without its line end: false when it is no message (as the reader above takes lines).
// For readers that keep going past damage, such as the CSV export.
bool ReadKrmLine(std::string_view line, KRM_MESSAGE& message);

// The line of one message without its line end: the number as eight digits, ", ", the text.
std::string KrmLine(int number, std::string_view text);

// The file's bytes: every message's line with CR LF (a CR in a text that is not the second byte of
// a character is dropped). False, `out` empty, when a text holds a line feed, `bad_number` then
// naming its message.
bool WriteKrmMessages(const std::vector<KRM_MESSAGE>& messages, std::string& out, int* bad_number = nullptr);
