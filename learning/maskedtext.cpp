/*
 * Turns selected text into masks and back, keeps each mask's input size, and edits a mask's
 * candidates. The document owns the attributes, so the size functions change a mask in place
 * through the pointer MaskAttributeOf finds. CandidateListC instead works on its own copy: Load
 * comes first, because the later edits are checked against the correct answer it stores, and
 * GetList hands the edited texts back.
 */
#include "learning/maskedtext.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "content/richtext/textarea.h"
#include "core/message.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"

using platform::text::Sjis;

TXAreaDataC* MaskAttributeOf(const DocDataC& document, int id) {
  auto* data = dynamic_cast<TXAreaDataC*>(document.FindTextArea(id));
  // The cast alone is not enough, since TXAreaDataC also carries a kind; an area of another kind
  // counts as no mask.
  return data != nullptr && data->GetKind() == TXAreaDataC::kMask ? data : nullptr;
}

int CurrentMaskOf(const DocDataC& document) {
  std::vector<int> ids;
  document.GetSelectedAreaIds(ids);
  for (int id : ids) {
    // Selected areas that are no masks are passed over, so a mask behind them is still found.
    if (MaskAttributeOf(document, id) != nullptr) return id;
  }
  return 0;
}

std::string MaskButtonLabel(bool has_current_mask) {
  return has_current_mask ? Sjis("マスク解除") : Sjis("マスク設定");
}

bool ToggleMask(DocDataC& document, int current_mask, bool choice_masks) {
  if (current_mask != 0) {
    if (ShowMessage("MID_ConfirmDel_blankAns") != platform::ui::IDYES) return false;
    document.RemoveTextArea(current_mask, true);
    return true;
  }
  const int id = document.AddTextAreaFromSelection();
  if (id == 0) return false;
  std::string text;
  document.GetRangeText(text, id);
  auto mask = std::make_unique<TXAreaDataC>(TXAreaDataC::kMask);
  mask->SetChoices({text});
  // The size counts bytes, so three full-width characters in CP932 give 6; -1 marks a mask without
  // a size, which ShownMaskSize and ConfirmMaskedText rely on.
  mask->SetInputWidth(choice_masks ? -1 : static_cast<int>(text.size()));
  if (!document.SetTextAreaData(id, std::move(mask))) {
    // The area was already added above, so it has to go again before false may tell the caller
    // that nothing changed.
    document.RemoveTextArea(id, true);
    return false;
  }
  return true;
}

int ShownMaskSize(const TXAreaDataC& mask) {
  // Only -1 falls back to the first string; a size of 0 is a size of its own and is shown as 0.
  if (mask.GetInputWidth() != -1) return mask.GetInputWidth();
  return mask.GetChoices().empty() ? 0 : static_cast<int>(mask.GetChoices().front().size());
}

bool SetMaskSize(DocDataC& document, int mask_id, const std::string& text) {
  TXAreaDataC* mask = MaskAttributeOf(document, mask_id);
  if (mask == nullptr) return false;
  unsigned value = 0;
  for (char c : text) {
    // Reading stops at the first character that is no digit: "12a3" gives 12, and " 5" gives 0
    // because of its leading blank.
    if (c < '0' || c > '9') break;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  mask->SetInputWidth(static_cast<int>(value));
  return true;
}

bool CanConfirmMaskedText(const DocDataC& document) { return !document.areas().entries().empty(); }

bool ConfirmMaskedText(DocDataC& document, bool choice_masks) {
  if (!CanConfirmMaskedText(document)) return false;
  // Chosen masks must leave before the loop: their -1 is below every length, so each would be
  // given a size there.
  if (choice_masks) return true;
  bool raised = false;
  for (const AREA_ENTRY& entry : document.areas().entries()) {
    auto* mask = dynamic_cast<TXAreaDataC*>(entry.attribute.get());
    if (mask == nullptr) continue;
    int longest = 0;
    for (const std::string& text : mask->GetChoices()) longest = std::max(longest, static_cast<int>(text.size()));
    // With strings of 4 and 6 bytes a size of 5 becomes 6, while a size of 8 stays as it is.
    if (mask->GetInputWidth() < longest) {
      mask->SetInputWidth(longest);
      raised = true;
    }
  }
  if (raised) {
    platform::ui::CurrentMessageUi().ShowBox(
        Sjis("回答領域設定"), Sjis("回答欄SIZEが正答文字数より少ないマスクがあります。\n正答文字数で設定します。"),
        platform::ui::MB_OK | platform::ui::MB_ICONINFORMATION, nullptr);
  }
  return true;
}

void CandidateListC::Load(const StringList& candidates, const std::string& correct) {
  correct_ = correct;
  rows_.clear();
  for (const std::string& text : candidates) rows_.push_back({text, text == correct});
}

int CandidateListC::Duplicate(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return -1;
  Row copy{rows_[static_cast<std::size_t>(row)].text, false};
  // An unmarked row must not hold the correct answer's text, which Edit and Append refuse as well;
  // "A" is therefore copied as "~A". Copying "~A" again gives a second "~A", as other duplicates
  // are allowed.
  if (copy.text == correct_) copy.text = "~" + copy.text;
  rows_.insert(rows_.begin() + row + 1, std::move(copy));
  return row + 1;
}

bool CandidateListC::Delete(int row) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (rows_[static_cast<std::size_t>(row)].correct) {
    ShowMessage("MID_Dlg003_cannotDelete");
    return false;
  }
  rows_.erase(rows_.begin() + row);
  return true;
}

bool CandidateListC::Edit(int row, const std::string& text) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  // Tested before the row's mark, so retyping the correct answer on its own row is answered with
  // the "cannotSame" message too.
  if (text == correct_) {
    ShowMessage("MID_Dlg003_cannotSame");
    return false;
  }
  if (rows_[static_cast<std::size_t>(row)].correct) {
    ShowMessage("MID_Dlg003_cannotModify");
    return false;
  }
  // The mark needs no update: the row was unmarked and the new text differs from the correct
  // answer.
  rows_[static_cast<std::size_t>(row)].text = text;
  return true;
}

bool CandidateListC::Append(const std::string& text) {
  if (text == correct_) {
    ShowMessage("MID_Dlg003_cannotSame");
    return false;
  }
  rows_.push_back({text, false});
  return true;
}

bool CandidateListC::MoveUp(int row) {
  if (row <= 0 || row >= static_cast<int>(rows_.size())) return false;
  // Whole rows change places, so the correct answer's mark travels with its text.
  std::swap(rows_[static_cast<std::size_t>(row)], rows_[static_cast<std::size_t>(row - 1)]);
  return true;
}

bool CandidateListC::MoveDown(int row) {
  if (row < 0 || row + 1 >= static_cast<int>(rows_.size())) return false;
  std::swap(rows_[static_cast<std::size_t>(row)], rows_[static_cast<std::size_t>(row + 1)]);
  return true;
}

StringList CandidateListC::GetList() const {
  StringList list;
  for (const Row& row : rows_) list.push_back(row.text);
  return list;
}
