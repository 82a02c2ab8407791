/*
 * Keeps the response-processing page as plain data: Load fills the members from the cached screen
 * objects and the message file, the edit methods change only those members, and Apply writes them
 * back. Decision rows refer to messages by number, not by row or text, so editing a message's text
 * shows up in every decision that names it. Message grid rows go through message_rows_, a list of
 * numbers that must be rebuilt after messages are loaded, added, copied or deleted. Number 0
 * stands for no message throughout. Find and the replace methods work on the same members, and
 * Apply checks and saves the messages before it touches anything else.
 */
#include "learning/ansformlearn.h"

#include <string_view>
#include <tuple>

#include "core/strutil.h"
#include "core/winmsg.h"
#include "learning/condtable.h"
#include "learning/scnexplain.h"
#include "markup/screenfiles/contentops.h"
#include "markup/screenfiles/scnobj.h"
#include "platform/text/cp932.h"
#include "storage/filemanager.h"

namespace {

using platform::text::Sjis;

constexpr const char* kDefaultCode = "jp000000000000";

// Byte offset of the first match of `search` in `text` at or after `start`, at character
// boundaries; npos when none.
std::size_t FindFrom(const std::string& text, const std::string& search, bool case_sensitive, std::size_t start) {
  // An empty search text matches nowhere; without this test the walk would try zero-length matches
  // at each character.
  if (search.empty()) return std::string::npos;
  // The walk begins at 0 even when `start` is larger, because in CP932 a byte can be told apart as
  // lead or trail byte only by stepping through the text from a known boundary.
  std::size_t i = 0;
  while (i < text.size()) {
    // ReplaceAll without an output string serves as the comparison here. The piece has exactly the
    // length of the search text, so with a three-byte search and a ten-byte text the last offset
    // tried is 7.
    if (i >= start && i + search.size() <= text.size() &&
        ReplaceAll(std::string_view(text).substr(i, search.size()), search, case_sensitive)) {
      return i;
    }
    // A lead byte takes its trail byte along, so a trail byte that happens to equal an ASCII
    // character never starts a match. A lead byte at the very end of the text counts as one byte,
    // which keeps the walk from stepping past the end.
    i += platform::text::IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
  }
  return std::string::npos;
}

// Works through a separate output string, so `text` keeps its old value when nothing matches. The
// result tells callers whether they have anything to store.
bool Replace(std::string& text, const FIND_PARAMS& params, bool first_only) {
  std::string out;
  if (!ReplaceAll(text, params.searchText, params.matchCase != 0, &out, &params.replaceText, first_only)) return false;
  text = std::move(out);
  return true;
}

// Reads a number box: empty gives `empty_value`, a number replaces `value`, anything else keeps it.
void ReadNumberBox(const std::string& text, int empty_value, int& value) {
  if (text.empty()) {
    value = empty_value;
    return;
  }
  int parsed = 0;
  // Full-width digits are narrowed before parsing. Text that is not a number leaves `value` as it
  // was, so a typing mistake in a box falls back to the previous setting instead of 0.
  if (ParseFixedPoint(DigitsToHalfWidth(text), parsed, 0)) value = parsed;
}

std::string Decimal(int value) { return std::to_string(value); }

}  // namespace

AnsformLearnC::AnsformLearnC() : code_(kDefaultCode) {}

// Fills the model from two cached objects and the message file. A missing control or page object
// is skipped, and the members it would have filled keep what they had.
void AnsformLearnC::Load(const std::string& screen_id, FFileManagerC& cache) {
  screen_id_ = screen_id;
  if (auto control = cache.GetAs<DScnObjC>(kFileKindControl, screen_id)) {
    SCN_HEAD_INFO head;
    control->GetHeadInfo(head);
    // An empty code in the head keeps the code already set, which after construction is the
    // default one.
    if (!head.code.empty()) code_ = head.code;
    SCN_FRAME_INFO frame;
    control->GetFrameInfo(frame);
    control_ = ControlBriefOf(frame);
    control->GetControlList(decisions_);
  }
  // The free text is edited apart from control_, since search and replace change it before OK;
  // Apply copies it back.
  free_text_ = control_.free_text;
  messages_.SetId(screen_id);
  messages_.Load();
  // Needs the loaded messages: the row list is derived from messages_ and would otherwise describe
  // the old content.
  RebuildRows();
  if (auto page = cache.GetAs<DHtmlObjC>(kFileKindPage, screen_id)) {
    title_ = page->GetTitle();
    page->GetBackground(background_);
    page->GetBgSound(sound_);
  }
  folder_ = ScreenFolderOf(screen_id);
}

LEARN_PAGE_BOXES AnsformLearnC::Boxes() const {
  LEARN_PAGE_BOXES boxes;
  boxes.name = title_;
  boxes.resumeForbidden = control_.resume_allowed == 0;
  boxes.attribute = AttributeBoxText(control_.attribute);
  // Attempts show 0 as "0" because an empty box is read back as 1 on OK. The times below can show
  // 0 as empty, since an empty time box is read back as 0.
  boxes.attempts = control_.attempts >= 0 ? Decimal(control_.attempts) : std::string();
  boxes.lockTime = control_.lock_time > 0 ? Decimal(control_.lock_time) : std::string();
  boxes.waitTime = control_.wait_time > 0 ? Decimal(control_.wait_time) : std::string();
  boxes.displayTime = control_.display_time > 0 ? Decimal(control_.display_time) : std::string();
  boxes.freeText = free_text_;
  return boxes;
}

// ---- Messages ------------------------------------------------------------------------------------

void AnsformLearnC::RebuildRows() {
  // Messages numbered 0 get no row, so a row index can be smaller than the message's index in
  // messages_. With numbers 1, 0, 5 in the file the rows hold 1 and 5, and row 1 is the third
  // message.
  message_rows_.clear();
  for (int i = 0; i < messages_.GetCount(); ++i) {
    if (const int number = messages_.GetNumberAt(i); number != 0) message_rows_.push_back(number);
  }
}

// Turns a grid row into a message number. A row outside the grid gives 0, which the edit methods
// test instead of checking the range themselves.
int AnsformLearnC::MessageNumberAt(int row) const {
  return row >= 0 && row < MessageRowCount() ? message_rows_[row] : 0;
}

std::string AnsformLearnC::MessageText(int row) const { return messages_.GetMessage(MessageNumberAt(row)); }

std::string AnsformLearnC::MessageOfNumber(int number) const {
  return number == 0 ? std::string() : messages_.GetMessage(number);
}

int AnsformLearnC::AddMessage(const std::string& text) {
  const int count = messages_.GetCount();
  messages_.AddMessage(text);
  // An unchanged count is how a refused addition is noticed; the row list then needs no rebuild.
  if (messages_.GetCount() == count) return -1;
  RebuildRows();
  return MessageRowCount() - 1;
}

int AnsformLearnC::CopyMessage(int row) {
  const int number = MessageNumberAt(row);
  if (number == 0) return -1;
  const int count = messages_.GetCount();
  // The copy goes directly behind its source in the message object, which is why its row after the
  // rebuild is `row + 1`.
  messages_.InsertMessageAfter(number, messages_.GetMessage(number));
  if (messages_.GetCount() == count) return -1;
  RebuildRows();
  return row + 1;
}

void AnsformLearnC::SetMessageText(int row, const std::string& text) {
  if (const int number = MessageNumberAt(row); number != 0) messages_.SetMessage(number, text);
}

// Looks at both message columns of the decisions, since a message may be named before a retry, as
// the final one, or both.
bool AnsformLearnC::MessageInUse(int row) const {
  const int number = MessageNumberAt(row);
  if (number == 0) return false;
  for (const DECISION_INFO& d : decisions_) {
    if (d.message_before_retry == number || d.final_message == number) return true;
  }
  return false;
}

bool AnsformLearnC::DeleteMessage(int row, const std::function<bool()>& confirm) {
  const int number = MessageNumberAt(row);
  if (number == 0) return false;
  // An empty `confirm` deletes without asking. The question comes before the first change, so a
  // refusal leaves decisions and messages as they were.
  if (MessageInUse(row) && confirm && !confirm()) return false;
  // The references are cleared along with the message; otherwise a decision would keep a number
  // that no longer has a message behind it, or that a later message might take.
  for (DECISION_INFO& d : decisions_) {
    if (d.message_before_retry == number) d.message_before_retry = 0;
    if (d.final_message == number) d.final_message = 0;
  }
  messages_.DeleteMessage(number);
  RebuildRows();
  return true;
}

// ---- Decision rows -------------------------------------------------------------------------------

std::string AnsformLearnC::DecisionCell(int row, int column) const {
  // A row outside the list shows as empty text, as does an unknown column. The message columns
  // look up the text on each call, so they follow edits of the message.
  if (row < 0 || row >= DecisionCount()) return "";
  const DECISION_INFO& d = decisions_[row];
  switch (column) {
    case kLearnCondition: return d.condition;
    case kLearnBeforeRetry: return MessageOfNumber(d.message_before_retry);
    case kLearnRetry: return d.retry_mark != 0 ? "1" : "0";
    case kLearnFinal: return MessageOfNumber(d.final_message);
    case kLearnNote: return d.comment;
    default: return "";
  }
}

bool AnsformLearnC::CommitNewDecision(const std::vector<std::string>& cells) {
  // A row handed over with fewer than five cells is accepted; the absent ones read as empty.
  const auto cell = [&](int c) { return c < static_cast<int>(cells.size()) ? cells[c] : std::string(); };
  if (cell(kLearnCondition).empty()) return false;
  DECISION_INFO d;
  d.condition = cell(kLearnCondition);
  // The grid hands over the message's text and the row stores a number, so the lookup happens once
  // here. An empty cell means no message and skips the lookup.
  d.message_before_retry = cell(kLearnBeforeRetry).empty() ? 0 : messages_.FindNumberByText(cell(kLearnBeforeRetry));
  d.retry_mark = cell(kLearnRetry) == "1" ? 1 : 0;
  d.final_message = cell(kLearnFinal).empty() ? 0 : messages_.FindNumberByText(cell(kLearnFinal));
  d.comment = cell(kLearnNote);
  decisions_.push_back(std::move(d));
  return true;
}

// Changes one cell in place with the same conversions as CommitNewDecision. The result tells
// whether the value was taken, so the grid knows when to restore the old text.
bool AnsformLearnC::SetDecisionCell(int row, int column, const std::string& text) {
  if (row < 0 || row >= DecisionCount()) return false;
  DECISION_INFO& d = decisions_[row];
  switch (column) {
    case kLearnCondition:
      if (text.empty()) return false;
      d.condition = text;
      return true;
    case kLearnBeforeRetry: d.message_before_retry = text.empty() ? 0 : messages_.FindNumberByText(text); return true;
    case kLearnRetry: d.retry_mark = text == "1" ? 1 : 0; return true;
    case kLearnFinal: d.final_message = text.empty() ? 0 : messages_.FindNumberByText(text); return true;
    case kLearnNote: d.comment = text; return true;
    default: return false;
  }
}

int AnsformLearnC::CopyDecision(int row) {
  if (row < 0 || row >= DecisionCount()) return -1;
  const DECISION_INFO copy = decisions_[row];
  decisions_.insert(decisions_.begin() + row + 1, copy);
  return row + 1;
}

bool AnsformLearnC::DeleteDecision(int row) {
  if (row < 0 || row >= DecisionCount()) return false;
  decisions_.erase(decisions_.begin() + row);
  return true;
}

// Both rows are checked before the swap, so moving the first row up or the last row down gives -1
// and changes nothing.
int AnsformLearnC::MoveDecision(int row, int delta) {
  const int to = row + delta;
  if (row < 0 || row >= DecisionCount() || to < 0 || to >= DecisionCount()) return -1;
  std::swap(decisions_[row], decisions_[to]);
  return to;
}

// ---- Search --------------------------------------------------------------------------------------

bool AnsformLearnC::Find(const FIND_PARAMS& params, LearnSearchFrom from, const LEARN_TEXT_PLACE& position,
                         LEARN_TEXT_PLACE& found) const {
  // Tries the areas in their fixed order and returns at the first match that `from` allows.
  // `found` is written only on success, so a failed search leaves the caller's place intact.
  const bool case_sensitive = params.matchCase != 0;
  // Places in search order; `after` and `before` compare against the search position.
  const auto order = [](const LEARN_TEXT_PLACE& p) {
    const int area = p.area == LEARN_TEXT_PLACE::kMessages ? 0 : p.area == LEARN_TEXT_PLACE::kFreeText ? 1 : 2;
    return std::tuple(area, p.row, p.column, p.offset);
  };
  // Without a search position the whole page is searched, whatever `from` says.
  const bool has_position = position.area != LEARN_TEXT_PLACE::kNone;
  const auto wanted = [&](const LEARN_TEXT_PLACE& p) {
    if (!has_position || from == LearnSearchFrom::kStart) return true;
    if (from == LearnSearchFrom::kAfterPosition) {
      if (p.area == LEARN_TEXT_PLACE::kFreeText && position.area == LEARN_TEXT_PLACE::kFreeText)
        return p.offset >= position.offset + position.length;
      return order(p) > order(position);
    }
    return order(p) < order(position);
  };
  const auto try_cell = [&](LEARN_TEXT_PLACE::Area area, int row, int column, const std::string& text) {
    // A cell counts as one place with offset 0, wherever in its text the match lies. Searching on
    // after a cell therefore goes to the next cell, even when the same cell holds a second match.
    LEARN_TEXT_PLACE p{area, row, column, 0, params.searchText.size()};
    if (FindFrom(text, params.searchText, case_sensitive, 0) == std::string::npos || !wanted(p)) return false;
    found = p;
    return true;
  };
  for (int r = 0; r < MessageRowCount(); ++r) {
    if (try_cell(LEARN_TEXT_PLACE::kMessages, r, 0, MessageText(r))) return true;
  }
  std::size_t start = 0;
  if (has_position && from == LearnSearchFrom::kAfterPosition && position.area == LEARN_TEXT_PLACE::kFreeText)
    start = position.offset + position.length;
  // After a position in the decision grid the free text already lies behind, so it is left out.
  if (!(has_position && from == LearnSearchFrom::kAfterPosition && position.area == LEARN_TEXT_PLACE::kDecisions)) {
    const std::size_t at = FindFrom(free_text_, params.searchText, case_sensitive, start);
    // When searching up to the position, a match must end at or before it. With a position at
    // offset 10 and a four-byte search, a match at 6 passes because 6 + 4 is 10, and one at 7 is
    // refused. A position in the decision rows lies behind the whole text, one in the messages
    // lies before it.
    const bool before_limit = !(has_position && from == LearnSearchFrom::kBeforePosition) ||
                              position.area == LEARN_TEXT_PLACE::kDecisions ||
                              (position.area == LEARN_TEXT_PLACE::kFreeText && at != std::string::npos &&
                               at + params.searchText.size() <= position.offset);
    if (at != std::string::npos && before_limit) {
      found = {LEARN_TEXT_PLACE::kFreeText, 0, 0, at, params.searchText.size()};
      return true;
    }
  }
  const bool find = params.mode != 2;
  for (int r = 0; r < DecisionCount(); ++r) {
    for (int c : {0, 1, 3, 4}) {
      // The message columns only repeat texts owned by the message rows, so replace-all must not
      // report them as places it can change.
      if ((c == kLearnBeforeRetry || c == kLearnFinal) && !find) continue;
      if (try_cell(LEARN_TEXT_PLACE::kDecisions, r, c, DecisionCell(r, c))) return true;
    }
  }
  return false;
}

bool AnsformLearnC::ReplaceInDecisionCell(int row, int column, const FIND_PARAMS& params, bool first_only) {
  // Callers must pass a valid row and either the condition or the note column; the row is not
  // checked here, and any column other than the condition is taken as the note.
  DECISION_INFO& d = decisions_[row];
  std::string& text = column == kLearnCondition ? d.condition : d.comment;
  std::string changed = text;
  if (!Replace(changed, params, first_only)) return false;
  // A condition never becomes empty: the cell would refuse it.
  if (column == kLearnCondition && changed.empty()) return false;
  text = std::move(changed);
  return true;
}

bool AnsformLearnC::ReplaceEverywhere(const FIND_PARAMS& params) {
  bool any = false;
  for (int r = 0; r < MessageRowCount(); ++r) {
    std::string text = MessageText(r);
    if (Replace(text, params, false)) {
      SetMessageText(r, text);
      any = true;
    }
  }
  any |= Replace(free_text_, params, false);
  for (int r = 0; r < DecisionCount(); ++r) {
    // The `|=` form runs each replacement even after an earlier one succeeded; a short-circuiting
    // `||` would stop at the first change.
    any |= ReplaceInDecisionCell(r, kLearnCondition, params, false);
    any |= ReplaceInDecisionCell(r, kLearnNote, params, false);
  }
  return any;
}

LearnReplaceResult AnsformLearnC::ReplaceAt(const FIND_PARAMS& params, const LEARN_TEXT_PLACE& place) {
  switch (place.area) {
    case LEARN_TEXT_PLACE::kMessages: {
      if (place.row < 0 || place.row >= MessageRowCount()) return LearnReplaceResult::kNoMatch;
      std::string text = MessageText(place.row);
      if (!Replace(text, params, true)) return LearnReplaceResult::kNoMatch;
      SetMessageText(place.row, text);
      return LearnReplaceResult::kReplaced;
    }
    case LEARN_TEXT_PLACE::kFreeText: {
      // The range test must come before substr, which throws when the offset lies past the end.
      // The length test refuses a selection that was made for another search text.
      if (place.offset + place.length > free_text_.size() || place.length != params.searchText.size())
        return LearnReplaceResult::kNoMatch;
      const std::string selected = free_text_.substr(place.offset, place.length);
      // The selection is compared again because the text may have changed since the search. A
      // match at offset 0 with equal length means the whole selection is the search text.
      if (!ReplaceAll(selected, params.searchText, params.matchCase != 0) ||
          FindFrom(selected, params.searchText, params.matchCase != 0, 0) != 0)
        return LearnReplaceResult::kNoMatch;
      free_text_.replace(place.offset, place.length, params.replaceText);
      return LearnReplaceResult::kReplaced;
    }
    case LEARN_TEXT_PLACE::kDecisions:
      if (place.row < 0 || place.row >= DecisionCount()) return LearnReplaceResult::kNoMatch;
      // These cells show the text of a message, so the replacement has to be made in the message
      // row itself.
      if (place.column == kLearnBeforeRetry || place.column == kLearnFinal) return LearnReplaceResult::kNotEditable;
      if (place.column != kLearnCondition && place.column != kLearnNote) return LearnReplaceResult::kNoMatch;
      return ReplaceInDecisionCell(place.row, place.column, params, true) ? LearnReplaceResult::kReplaced
                                                                          : LearnReplaceResult::kNoMatch;
    default:
      return LearnReplaceResult::kNoMatch;
  }
}

// ---- OK ------------------------------------------------------------------------------------------

std::string AnsformLearnC::CheckLimits() const {
  if (DecisionCount() > kMaxDecisionRows) {
    return FillPlaceholders(Sjis("表示条件は%s行までです。行を減らしてください。"), {Decimal(kMaxDecisionRows)});
  }
  for (int r = 0; r < DecisionCount(); ++r) {
    const DECISION_INFO& d = decisions_[r];
    // Both message columns have the same limit. A decision in row index 2 naming message 300 is
    // reported as row 3, since the author counts from 1.
    for (int number : {d.message_before_retry, d.final_message}) {
      if (number > kMaxDecisionMessage) {
        return FillPlaceholders(Sjis("表示条件の%s行目が番号%sのメッセージを使っています。\n"
                                     "表示条件に使えるメッセージは番号%sまでです。"),
                                {Decimal(r + 1), Decimal(number), Decimal(kMaxDecisionMessage)});
      }
    }
  }
  return "";
}

// Runs in two stages: checks and the message file first, where a failure returns false with the
// page's values untouched, then the values and cached objects. After the message file is saved no
// step returns false.
bool AnsformLearnC::Apply(const LEARN_PAGE_BOXES& boxes, FFileManagerC& cache, MessageTargetI* window,
                          std::string& problem) {
  problem = CheckLimits();
  if (!problem.empty()) return false;
  // A message that cannot be written (a line break in it) is refused before anything changes.
  std::string bytes;
  int bad_number = 0;
  // A trial run: the bytes are thrown away and only the verdict and the offending number are used.
  if (!messages_.BuildBytes(bytes, &bad_number)) {
    problem = FillPlaceholders(Sjis("メッセージ%sに改行が含まれています。\n改行を取り除いてください。"),
                               {Decimal(bad_number)});
    return false;
  }

  // The messages go first: when they cannot be written nothing else changes and the page stays
  // open, with the reason told once (by the message object when it has told it).
  if (!messages_.Save()) {
    if (!messages_.SaveFailureShown()) {
      problem = Sjis("メッセージファイルを保存できませんでした。\n") + messages_.GetFileName(true);
    }
    return false;
  }
  // The cache may hold this screen's messages too: read it again so that no later save of the
  // cache writes the old messages back over the new file.
  if (auto cached = cache.Find(kFileKindMessage, screen_id_)) {
    cached->Load();
    // The object now equals the file, so it must not count as changed.
    cached->ClearModified();
  }

  title_ = WidenBlanks(boxes.name);
  control_.resume_allowed = boxes.resumeForbidden ? 0 : 1;
  const char attribute = ReadAttributeBox(boxes.attribute);
  // An attribute box that gives no character is stored as a blank.
  control_.attribute = attribute == 0 ? ' ' : attribute;
  ReadNumberBox(boxes.attempts, 1, control_.attempts);
  ReadNumberBox(boxes.lockTime, 0, control_.lock_time);
  ReadNumberBox(boxes.waitTime, 0, control_.wait_time);
  ReadNumberBox(boxes.displayTime, 0, control_.display_time);
  free_text_ = boxes.freeText;
  control_.free_text = free_text_;

  if (auto control = cache.GetAs<DScnObjC>(kFileKindControl, screen_id_)) {
    SCN_HEAD_INFO head;
    // Head and frame are read, changed and written back, so that fields this page does not edit
    // survive.
    control->GetHeadInfo(head);
    head.code = code_;
    head.status = '0';
    control->SetHeadInfo(head);
    SCN_FRAME_INFO frame;
    control->GetFrameInfo(frame);
    SetControlBrief(frame, control_);
    control->SetFrameInfo(frame);
    control->SetControlList(decisions_);
  }

  if (background_.kind == 2) {
    // An image background without an image name becomes kind 0, so the page object never receives
    // kind 2 with nothing to show.
    if (background_.image.empty()) {
      background_.kind = 0;
    } else {
      std::string target;
      // When the copy fails the old name stays. This must run before SetBackground below, which
      // hands the final name to the page object.
      if (CopyMediaIntoCourse(screen_id_, background_.image, target, false, false)) background_.image = target;
    }
  }
  if (!sound_.file.empty()) {
    std::string target;
    if (CopyMediaIntoCourse(screen_id_, sound_.file, target, false, false)) sound_.file = target;
  }
  if (auto page = cache.GetAs<DHtmlObjC>(kFileKindPage, screen_id_)) {
    page->SetTitle(title_);
    page->SetBackground(background_);
    page->SetBgSound(sound_);
  }
  if (window != nullptr) {
    // The pointers refer to members of this object, so they stay valid for the duration of the
    // call.
    window->SendMessage(UM_TREE_RENAME_OBJECT, AsWParam(screen_id_.c_str()), AsLParam(title_.c_str()));
  }
  return true;
}
