/*
 * Keeps the numbered messages of one file in a list and moves them between list and file through
 * the codec. Load and Save deal with the path, the status and the notices, and leave the line
 * format to ParseBytes and BuildBytes. The editing methods find a message through IndexOfNumber,
 * so the first of several equal numbers is the one affected, and their changes reach the file only
 * with Save. New messages take their number from NewNumber, where 0 means that nothing is added.
 */
#include "markup/screenfiles/krmobj.h"

#include <algorithm>
#include <climits>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "markup/screenfiles/filenotice.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

KrmLoadResult DKrmObjC::ParseBytes(std::string_view bytes) { return ReadKrmMessages(bytes, messages_); }

bool DKrmObjC::BuildBytes(std::string& out, int* bad_number) const {
  return WriteKrmMessages(messages_, out, bad_number);
}

bool DKrmObjC::Load() {
  // Emptied before the first check, so no early return leaves the messages of an earlier load
  // behind.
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
  // Set again only after the line-break notice below; a missing path or a failed write returns
  // false with the flag cleared.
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
  // The file is already written here, so a message list that is too large still counts as saved.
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
  // With the numbers 5, 9, 7, inserting after 9 finds index 1 and position 2, so the new message
  // 10 lands between 9 and 7.
  const int index = number == 0 ? -1 : IndexOfNumber(number);
  const size_t position = index < 0 ? messages_.size() : static_cast<size_t>(index) + 1;
  messages_.insert(messages_.begin() + static_cast<std::ptrdiff_t>(position), KRM_MESSAGE{new_number, text});
}

void DKrmObjC::DeleteMessage(int number) {
  // The other messages keep their numbers, and a deleted one can come back: without its 7, the
  // list 1, 6, 7 gives 7 to the next new message.
  const int index = IndexOfNumber(number);
  if (index >= 0) messages_.erase(messages_.begin() + index);
}

int DKrmObjC::NewNumber() const {
  if (messages_.empty()) return 1;
  int largest = 0;
  for (const KRM_MESSAGE& message : messages_) largest = std::max(largest, message.number);
  if (largest < INT_MAX) return largest + 1;
  // The largest int is taken, so the sorted numbers are walked for the first gap from 1 up: 1, 2,
  // 2, 4 moves the candidate to 3, skips the second 2 and returns 3 at 4.
  std::vector<int> used;
  used.reserve(messages_.size());
  for (const KRM_MESSAGE& message : messages_) used.push_back(message.number);
  std::sort(used.begin(), used.end());
  int candidate = 1;
  for (int n : used) {
    if (n < candidate) continue;
    if (n > candidate) return candidate;
    // Tested before the increment, which would overflow.
    if (candidate == INT_MAX) return 0;
    ++candidate;
  }
  return candidate;
}
