#include "markup/screenfiles/krmobj.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/screenfiles/filenotice.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

namespace {

// The byte offset of the first comma that is not the trail byte of a double-byte character.
size_t FindSeparatingComma(std::string_view line) {
  for (size_t i = 0; i < line.size(); i += static_cast<size_t>(CharSizeAt(line, i))) {
    if (line[i] == ',') return i;
  }
  return std::string_view::npos;
}

// Parses one line; false for a line that is not a message.
bool ParseMessageLine(std::string_view line, KRM_MESSAGE& message) {
  const size_t comma = FindSeparatingComma(line);
  if (comma == std::string_view::npos) return false;
  int number = 0;
  if (!ParseFixedPoint(TrimWhite(line.substr(0, comma)), number, 0) || number <= 0) return false;
  message.number = number;
  message.text = TrimWhite(line.substr(comma + 1));
  return true;
}

}  // namespace

KrmLoadResult DKrmObjC::ParseBytes(std::string_view bytes) {
  messages_.clear();
  if (const size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
    return {KrmLoadStatus::kBinary, zero};
  }
  // A lead byte at the very end lost its second byte: the file was cut off.
  size_t pos = 0;
  while (pos < bytes.size()) pos += static_cast<size_t>(CharSizeAt(bytes, pos));
  if (pos > bytes.size()) return {KrmLoadStatus::kBrokenCharacter, bytes.size() - 1};

  size_t first_text_line = std::string_view::npos;
  for (size_t start = 0; start < bytes.size();) {
    size_t end = bytes.find('\n', start);
    const size_t next = end == std::string_view::npos ? bytes.size() : end + 1;
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    KRM_MESSAGE message;
    if (ParseMessageLine(line, message)) {
      messages_.push_back(std::move(message));
    } else if (first_text_line == std::string_view::npos && !TrimWhite(line).empty()) {
      first_text_line = start;
    }
    start = next;
  }
  if (messages_.empty() && first_text_line != std::string_view::npos) {
    return {KrmLoadStatus::kNoMessages, first_text_line};
  }
  return {};
}

bool DKrmObjC::BuildBytes(std::string& out, int* bad_number) const {
  out.clear();
  for (const KRM_MESSAGE& message : messages_) {
    if (message.text.find('\n') != std::string::npos) {
      if (bad_number != nullptr) *bad_number = message.number;
      out.clear();
      return false;
    }
    char number[16];
    std::snprintf(number, sizeof number, "%08d", message.number);
    out += number;
    out += ", ";
    out += RemoveChar(message.text, '\r');  // a CR that is the second byte of a character stays
    out += "\r\n";
  }
  return true;
}

bool DKrmObjC::Load() {
  messages_.clear();
  const std::string path = GetFileName(true);
  if (path.empty()) {
    load_result_ = {KrmLoadStatus::kNoPath, 0};
    return false;
  }
  load_result_ = {};
  if (!Exists()) return true;
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    load_result_ = {KrmLoadStatus::kCannotRead, 0};
    return false;
  }
  load_result_ = ParseBytes(bytes);
  return load_result_.status == KrmLoadStatus::kOk;
}

bool DKrmObjC::Save() {
  SetSaveFailureShown(false);
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  std::string bytes;
  int bad_number = 0;
  if (!BuildBytes(bytes, &bad_number)) {
    // Written as it is, the second line would be read back as a message of its own or dropped.
    ShowFileNotice(platform::text::Sjis("メッセージ ") + std::to_string(bad_number) +
                       platform::text::Sjis(" に改行が含まれているため、メッセージファイルを保存できません。\n"
                                            "改行を取り除いてから保存して下さい。\n") +
                       path,
                   platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    SetSaveFailureShown(true);
    return false;
  }
  if (!platform::fs::SaveFileAtomically(path, bytes)) return false;
  if (EqualsNoCaseMb(GetPathFileName(path, true), "kr.msg") && bytes.size() > kPlayerFileLimit) {
    ShowFileNotice(platform::text::Sjis("メッセージが大き過ぎますので、教材が正しく動作しません。\n"
                                        "メッセージの文字数や数を減らす工夫をして下さい"),
                   platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  }
  return true;
}

int DKrmObjC::GetNumberAt(int index) const {
  if (index < 0 || index >= GetCount()) return 0;
  return messages_[static_cast<size_t>(index)].number;
}

int DKrmObjC::IndexOfNumber(int number) const {
  for (size_t i = 0; i < messages_.size(); ++i) {
    if (messages_[i].number == number) return static_cast<int>(i);
  }
  return -1;
}

std::string DKrmObjC::GetMessage(int number) const {
  const int index = IndexOfNumber(number);
  return index < 0 ? std::string() : messages_[static_cast<size_t>(index)].text;
}

int DKrmObjC::FindNumberByText(const std::string& text) const {
  for (const KRM_MESSAGE& message : messages_) {
    if (message.text == text) return message.number;
  }
  return 0;
}

void DKrmObjC::SetMessage(int number, const std::string& text) {
  const int index = IndexOfNumber(number);
  if (index >= 0) messages_[static_cast<size_t>(index)].text = text;
}

void DKrmObjC::AddMessage(const std::string& text) {
  const int number = NewNumber();
  if (number != 0) messages_.push_back(KRM_MESSAGE{number, text});
}

void DKrmObjC::InsertMessageAfter(int number, const std::string& text) {
  const int new_number = NewNumber();
  if (new_number == 0) return;
  const int index = number == 0 ? -1 : IndexOfNumber(number);
  const size_t position = index < 0 ? messages_.size() : static_cast<size_t>(index) + 1;
  messages_.insert(messages_.begin() + static_cast<std::ptrdiff_t>(position), KRM_MESSAGE{new_number, text});
}

void DKrmObjC::DeleteMessage(int number) {
  const int index = IndexOfNumber(number);
  if (index >= 0) messages_.erase(messages_.begin() + index);
}

int DKrmObjC::NewNumber() const {
  if (messages_.empty()) return 1;
  int largest = 0;
  for (const KRM_MESSAGE& message : messages_) largest = std::max(largest, message.number);
  if (largest < INT_MAX) return largest + 1;
  std::vector<int> used;
  used.reserve(messages_.size());
  for (const KRM_MESSAGE& message : messages_) used.push_back(message.number);
  std::sort(used.begin(), used.end());
  int candidate = 1;
  for (int n : used) {
    if (n < candidate) continue;
    if (n > candidate) return candidate;
    if (candidate == INT_MAX) return 0;
    ++candidate;
  }
  return candidate;
}
