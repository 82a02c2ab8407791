// The rules of the masked correct-answer page and of its candidate editor, without windows. The
// author types the correct sentence and marks parts of it as masks (text areas of the mask kind);
// each mask later becomes one answer column. Masks the learner types into carry an input size in
// CP932 bytes (a full-width character counts 2); masks the learner chooses from carry a candidate
// list whose first entry is the correct answer.
//
// The page's window keeps the document in its in-place editor and calls these rules on it; every
// question and refusal goes through the message interface.
#pragma once

#include <string>
#include <vector>

#include "content/richtext/docdata.h"
#include "core/strutil.h"

class TXAreaDataC;

// The mask attribute of a text area; null when the area is no mask.
TXAreaDataC* MaskAttributeOf(const DocDataC& document, int id);
// The first mask lying wholly inside the selection; 0 without a selection or without one.
int CurrentMaskOf(const DocDataC& document);

// The mask button's text: "マスク解除" with a current mask, "マスク設定" without (CP932).
std::string MaskButtonLabel(bool has_current_mask);

// The mask button. With a current mask: asks "MID_ConfirmDel_blankAns"; on Yes the mask goes (its
// text stays). Without one: the selection becomes a mask whose candidate list is its own text and
// whose size is the text's byte length for typed masks, -1 (none) for chosen ones; nothing when the
// selection cannot become a text area. True when the document changed.
bool ToggleMask(DocDataC& document, int current_mask, bool choice_masks);

// The size a typed mask shows: its own, or without one the byte length of its first string (0
// when it has none).
int ShownMaskSize(const TXAreaDataC& mask);
// Takes a typed size: the digits of `text` as an unsigned number (0 without digits). False for an
// area that is no mask.
bool SetMaskSize(DocDataC& document, int mask_id, const std::string& text);

// "次へ" and "OK" need at least one text area.
bool CanConfirmMaskedText(const DocDataC& document);
// The confirmation: false (nothing done) without a text area. For typed masks every size below the
// longest string of its list is raised to that length, with one information box however many were
// raised.
bool ConfirmMaskedText(DocDataC& document, bool choice_masks);

// The candidate list of one chosen mask as its editor shows it: the correct answer's row is marked
// (and shown red) and can be neither deleted, changed nor duplicated as itself. Refusals show
// "MID_Dlg003_cannotDelete", "MID_Dlg003_cannotModify" or "MID_Dlg003_cannotSame".
class CandidateListC {
 public:
  struct Row {
    std::string text;
    bool correct = false;
  };

  // Every candidate becomes a row; rows equal to `correct` (byte for byte) are marked.
  void Load(const StringList& candidates, const std::string& correct);
  const std::vector<Row>& rows() const { return rows_; }
  const std::string& correct() const { return correct_; }

  // A copy below the row, selected afterwards: the correct answer is copied as "~" and its text,
  // unmarked. The new row's index; -1 for a row outside the list.
  int Duplicate(int row);
  // False, with a message for the correct answer's row, when the row was not deleted.
  bool Delete(int row);
  // A typed change: refused (false, with a message) for the correct answer's text and on the
  // correct answer's row.
  bool Edit(int row, const std::string& text);
  // A new row at the end: refused (false, with a message) for the correct answer's text.
  bool Append(const std::string& text);
  // Exchange with the row above or below; false at the ends.
  bool MoveUp(int row);
  bool MoveDown(int row);
  // The rows' texts in order.
  StringList GetList() const;

 private:
  std::vector<Row> rows_;
  std::string correct_;
};
