/*
 * Keeps one screen's learning-control content in memory as records and moves it between those
 * records and the file's bytes. Loading reads the bytes through the codec and replaces the records
 * only when the whole file was good; saving builds all bytes first and then swaps the file in one
 * step. The dialogs work on copies: they fetch records, change them and hand them back, and the
 * setters mark the object modified. Load and save clear that mark on success only. Content without
 * an answer column is kept in a reduced form, with one attempt, no display time and no decisions.
 */
#include "markup/screenfiles/scnobj.h"

#include <algorithm>

#include "core/message.h"
#include "markup/screenfiles/filenotice.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

// ---- DScnObjC -----------------------------------------------------------------------------------

DScnObjC::DScnObjC() = default;

DScnObjC::~DScnObjC() = default;

// Reads straight into the live records, where Load goes through scratch ones, and leaves the
// modified flag as it was.
ScnLoadResult DScnObjC::ParseBytes(std::string_view bytes) {
  load_result_ = ReadScnFile(bytes, content_);
  return load_result_;
}

bool DScnObjC::BuildBytes(std::string& out, ScnSaveProblem* problem) const {
  if (HasAnswers()) return WriteScnFile(content_, ScnWriteForm::kFull, out, problem);
  // Without a column the file holds no answer settings and no decisions.
  ScnContent content;
  // The method is const, so the reduced form is built in a fresh record set; its decisions are
  // empty from the start and need no clearing.
  content.head = content_.head;
  content.frame = content_.frame;
  content.frame.answer_count = 0;
  content.frame.attempts = 1;
  content.frame.display_time = 0;
  return WriteScnFile(content, ScnWriteForm::kFull, out, problem);
}

bool DScnObjC::Load() {
  const std::string path = GetFileName(true);
  if (path.empty()) {
    // This failure shows no message; the load result alone tells the caller the reason.
    load_result_ = {ScnLoadStatus::kNoPath, 0};
    return false;
  }
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path, bytes)) {
    const std::string shown = platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_cannotOpen", &shown);
    load_result_ = {ScnLoadStatus::kCannotRead, 0};
    return false;
  }
  // Read into scratch records, so that a refused file leaves the previous content.
  ScnContent scratch;
  const ScnLoadResult result = ReadScnFile(bytes, scratch);
  load_result_ = result;
  if (result.status != ScnLoadStatus::kOk) return false;
  content_ = std::move(scratch);
  ClearModified();
  return true;
}

bool DScnObjC::Save() {
  // Cleared first, so that the silent return for an empty path does not leave a flag from an
  // earlier save claiming that a message was shown.
  SetSaveFailureShown(false);
  const std::string path = GetFileName(true);
  if (path.empty()) return false;
  // Applies to the object's own records the reduction BuildBytes makes in its copy, so memory and
  // file agree after the save. It stays applied even when a later step fails.
  if (!HasAnswers()) {
    content_.frame.answer_count = 0;
    content_.frame.attempts = 1;
    content_.frame.display_time = 0;
    content_.decisions.clear();
  }
  std::string bytes;
  ScnSaveProblem problem;
  if (!BuildBytes(bytes, &problem)) {
    std::string text = platform::text::Sjis("学習制御データを保存できません。\n") + problem.what;
    // A limit of 0 or more means a number was too large: value 300 with limit 255 would show both
    // figures. A negative limit selects the text about characters that cannot be stored.
    if (problem.limit >= 0) {
      text += platform::text::Sjis("が ") + std::to_string(problem.value) + platform::text::Sjis(" です。") +
              std::to_string(problem.limit) + platform::text::Sjis(" までしか保存できません。");
    } else {
      text += platform::text::Sjis("に保存できない文字があります。");
    }
    ShowFileNotice(text + "\n" + path, platform::ui::MB_OK | platform::ui::MB_ICONEXCLAMATION);
    SetSaveFailureShown(true);
    return false;
  }
  if (!platform::fs::SaveFileAtomically(path, bytes)) {
    const std::string shown = platform::fs::ToUserPath(path);
    ShowMessage("MID_FileAcc_cannotMake", &shown);
    SetSaveFailureShown(true);
    return false;
  }
  ClearModified();
  // Checked after the write: an oversized file is still saved and Save returns true. A file of
  // exactly the limit gets no warning.
  if (bytes.size() > kPlayerFileLimit) {
    ShowFileNotice(platform::text::Sjis("学習制御データが多き過ぎますので、教材が正しく動作しません。\n"
                                        "回答欄やメッセージの数を減らす等工夫して下さい"),
                   platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION);
  }
  return true;
}

void DScnObjC::SetHeadInfo(const SCN_HEAD_INFO& head) {
  content_.head = head;
  SetModified();
}

void DScnObjC::SetFrameInfo(const SCN_FRAME_INFO& frame) {
  content_.frame = frame;
  SetModified();
}

bool DScnObjC::HasAnswers() const { return content_.answers.GetCount() > 0 || content_.click_answer != nullptr; }

void DScnObjC::GetAnswers(FDScnAnssC& list, std::unique_ptr<FDScnAnswerC>& click) const {
  list = content_.answers;
  click = content_.click_answer ? std::make_unique<FDScnAnswerC>(*content_.click_answer) : nullptr;
}

void DScnObjC::SetAnswers(const FDScnAnssC* list, const FDScnAnswerC* click) {
  if (list == nullptr) return;
  content_.answers = *list;
  if (click != nullptr) {
    if (!content_.click_answer) {
      content_.click_answer = std::make_unique<FDScnAnswerC>();
      content_.click_answer->FormatPtr()->form_code = AnswerKindToFileCode(kClickAnswerKind);
    }
    *content_.click_answer = *click;
  } else {
    content_.click_answer.reset();
  }
  // The click-answer column counts as one more: three listed columns and a click answer give 4.
  content_.frame.answer_count = content_.answers.GetCount() + (content_.click_answer ? 1 : 0);
  if (content_.frame.answer_count == 0) {
    content_.frame.attempts = 1;
    content_.frame.display_time = 0;
    content_.decisions.clear();
  }
  SetModified();
}

void DScnObjC::SetControlList(const std::vector<DECISION_INFO>& list) {
  content_.decisions = list;
  SetModified();
}

void DScnObjC::MoveAnswerGroup(int from, int to, const std::vector<int>& group_sizes) {
  const int groups = static_cast<int>(group_sizes.size());
  if (from < 0 || from >= groups || to < 0 || to >= groups || from == to) return;
  // The sizes must cover the list exactly: {2, 1, 3} is accepted only for six columns, otherwise
  // nothing moves. The wide sum keeps large sizes from overflowing.
  long long total = 0;
  for (int size : group_sizes) total += size;
  if (total != content_.answers.GetCount()) return;
  content_.answers.MoveGroup(from, to, group_sizes);
  SetModified();
}

void DScnObjC::CopyAnswers(int start, int count, FDScnAnssC* out) const {
  if (out == nullptr) return;
  const int columns = content_.answers.GetCount();
  // An empty list is handled apart because clamp needs an upper bound not below the lower one.
  // With five columns, start 3 and count 10 copy columns 3 and 4, while start 9 becomes 4.
  start = columns == 0 ? 0 : std::clamp(start, 0, columns - 1);
  count = std::clamp(count, 0, columns - start);
  out->RemoveAll();
  for (int i = start; i < start + count; ++i) out->AddCopy(content_.answers.GetAt(i));
}

void DScnObjC::DeleteAnswers(int start, int count) {
  const int columns = content_.answers.GetCount();
  // Unlike CopyAnswers, a start outside the list is refused, not clamped, so a wrong index deletes
  // nothing.
  if (start < 0 || start >= columns || count < 0) return;
  content_.answers.RemoveRange(start, std::min(count, columns - start));
  SetModified();
}

void DScnObjC::InsertAnswers(int position, const FDScnAnssC* list) {
  if (position < 0 || list == nullptr) return;
  position = std::min(position, content_.answers.GetCount());
  const FDScnAnssC copies = *list;  // the list may be our own
  // The position advances with each copy; a fixed one would insert the columns in reverse order.
  for (int i = 0; i < copies.GetCount(); ++i) content_.answers.InsertCopy(position + i, copies.GetAt(i));
  if (copies.GetCount() > 0) SetModified();
}

void DScnObjC::ListReferencedNames(StringList& out) const {
  out.clear();
  if (!content_.frame.free_text.empty()) out.push_back(content_.frame.free_text);
  for (const DECISION_INFO& row : content_.decisions) {
    if (!row.condition.empty()) out.push_back(row.condition);
    if (!row.comment.empty()) out.push_back(row.comment);
  }
  for (int i = 0; i < content_.answers.GetCount(); ++i) {
    const FDScnExpAnssC& expected = *content_.answers.GetAt(i)->GetExpectedList();
    for (int j = 0; j < expected.GetCount(); ++j) {
      EXPANS_ITEM item;
      expected.GetAt(j, &item);
      // Both texts go in even when empty, unlike those above, so each expected answer adds two
      // entries. Duplicates are kept.
      out.push_back(item.text1);
      out.push_back(item.text2);
    }
  }
}

bool DScnObjC::ReplaceText(const std::string* search, bool case_sensitive, const std::string* replacement,
                           int spared_kind) {
  // Columns store the file's code, not the answer kind, so the kind is converted once before
  // comparing.
  const int spared_code = spared_kind >= 0 ? AnswerKindToFileCode(spared_kind) : -1;
  if (search == nullptr || replacement == nullptr || search->empty()) return false;
  bool changed = false;
  const auto replace = [&](std::string& text) {
    if (text.empty()) return false;
    std::string output;
    if (!ReplaceAll(text, *search, case_sensitive, &output, replacement)) return false;
    text = std::move(output);
    changed = true;
    return true;
  };
  replace(content_.frame.free_text);
  for (DECISION_INFO& row : content_.decisions) {
    replace(row.condition);
    replace(row.comment);
  }
  for (int i = 0; i < content_.answers.GetCount(); ++i) {
    if (spared_kind >= 0 && content_.answers.GetAt(i)->FormatPtr()->form_code == spared_code) continue;
    FDScnExpAnssC& expected = *content_.answers.GetAt(i)->GetExpectedList();
    for (int j = 0; j < expected.GetCount(); ++j) {
      EXPANS_ITEM item;
      expected.GetAt(j, &item);
      // Two separate calls, since joining them with || would skip the second text whenever the
      // first changed.
      const bool first = replace(item.text1);
      const bool second = replace(item.text2);
      // The item is a local copy, so a change reaches the list only by being set back.
      if (first || second) expected.SetAt(j, item);
    }
  }
  return changed;
}
