// The response-processing page ("応答処理") of the answer-area sheet without a window: the
// screen's message list (its "kr.msg"), the decision rows that say under which condition which
// message is shown, the screen's control values, name and background, the texts the sheet's
// search reaches and how they are replaced, and what OK stores. The wx page in learning/gui
// presents this model in two grids and boxes and forwards every edit to it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "formats/framescn.h"
#include "learning/ansformsheet.h"
#include "markup/screenfiles/htmlobj.h"
#include "markup/screenfiles/krmobj.h"

class FFileManagerC;
class MessageTargetI;

// The boxes of the page as texts (CP932), as shown and as read back on OK.
struct LEARN_PAGE_BOXES {
  std::string name;
  bool resumeForbidden = false;
  std::string attribute;
  std::string attempts;
  std::string lockTime;
  std::string waitTime;
  std::string displayTime;
  std::string freeText;
};

// The columns of the decision grid.
enum LearnDecisionColumn { kLearnCondition = 0, kLearnBeforeRetry = 1, kLearnRetry = 2, kLearnFinal = 3, kLearnNote = 4 };

// A place the search reached: a cell of the message grid, the free-text box (`offset` is the byte
// where the match starts, `length` its size) or a cell of the decision grid.
struct LEARN_TEXT_PLACE {
  enum Area { kNone, kMessages, kFreeText, kDecisions };
  Area area = kNone;
  int row = 0;
  int column = 0;
  std::size_t offset = 0;
  std::size_t length = 0;
};

// What a replacement at the search position did.
enum class LearnReplaceResult { kReplaced, kNoMatch, kNotEditable };

// The most decision rows, and the largest message number a decision row can name: the
// learning-control file keeps each in one byte.
constexpr int kMaxDecisionRows = 255;
constexpr int kMaxDecisionMessage = 255;

class AnsformLearnC {
 public:
  AnsformLearnC();

  // Loads the page from the course: the learning-control object and the page object of the
  // screen from `cache` (missing ones leave the defaults) and the screen's "kr.msg" from disk
  // into the page's own message object.
  void Load(const std::string& screen_id, FFileManagerC& cache);
  const std::string& ScreenId() const { return screen_id_; }
  void SetBranchFollows(bool follows) { branch_follows_ = follows; }
  bool BranchFollows() const { return branch_follows_; }

  // ---- Values ------------------------------------------------------------------------------------
  // The boxes as the page shows them: attempts and times as decimals (attempts also when 0, so
  // confirming again keeps it), the attribute unless blank.
  LEARN_PAGE_BOXES Boxes() const;
  const SCN_CTRL_BRIEF& Control() const { return control_; }
  const std::string& Code() const { return code_; }
  void SetCode(const std::string& code) { code_ = code; }
  const std::string& Title() const { return title_; }
  const std::string& Folder() const { return folder_; }
  BACKGROUND_INFO& Background() { return background_; }
  MEDIA_PLAY_INFO& Sound() { return sound_; }
  // The free text as edited (the search and its replacements work on it).
  const std::string& FreeText() const { return free_text_; }
  void SetFreeText(const std::string& text) { free_text_ = text; }

  // ---- Messages (the rows of the message grid: the messages with a number, in file order) ------
  int MessageRowCount() const { return static_cast<int>(message_rows_.size()); }
  int MessageNumberAt(int row) const;
  std::string MessageText(int row) const;
  const DKrmObjC& Messages() const { return messages_; }
  // Appends a message with the largest number + 1; its row.
  int AddMessage(const std::string& text);
  // A copy of the row's message right after it, with a new number; its row, or -1.
  int CopyMessage(int row);
  void SetMessageText(int row, const std::string& text);
  // True when a decision row names the row's message.
  bool MessageInUse(int row) const;
  // Deletes the row's message; when decision rows name it, `confirm` is asked once first and
  // false keeps everything. Every decision row naming it then names no message there.
  bool DeleteMessage(int row, const std::function<bool()>& confirm);

  // ---- Decision rows ----------------------------------------------------------------------------
  int DecisionCount() const { return static_cast<int>(decisions_.size()); }
  const DECISION_INFO& Decision(int row) const { return decisions_[row]; }
  // The cell as the grid shows it; column 2 is "1" or "0".
  std::string DecisionCell(int row, int column) const;
  // The new-entry row committed with its five cells: a row is added only for a condition that is
  // not empty (false: the grid removes the row). The message cells name the first message of
  // that text.
  bool CommitNewDecision(const std::vector<std::string>& cells);
  // A cell of an existing row changed. An empty condition is refused (false): the grid shows the
  // old one again.
  bool SetDecisionCell(int row, int column, const std::string& text);
  // A copy of the row right below it; its row or -1.
  int CopyDecision(int row);
  bool DeleteDecision(int row);
  // Swaps the row with the one `delta` (-1 or 1) away; the new row or -1.
  int MoveDecision(int row, int delta);

  // ---- Search -----------------------------------------------------------------------------------
  // The first match from `from` in the order: message rows, the free text, then the decision
  // rows (columns 0 and 4, and 1 and 3 for find). `position` is the search position (kNone: the
  // start).
  bool Find(const FIND_PARAMS& params, LearnSearchFrom from, const LEARN_TEXT_PLACE& position,
            LEARN_TEXT_PLACE& found) const;
  // Replaces every occurrence in the messages, the free text, the conditions and the decision
  // rows' free texts; true when anything changed.
  bool ReplaceEverywhere(const FIND_PARAMS& params);
  // Replaces the first occurrence in the cell at `place` (the free text: the selection
  // `place.offset`/`place.length` when it equals the search text). Columns 1 and 3 cannot be
  // edited there.
  LearnReplaceResult ReplaceAt(const FIND_PARAMS& params, const LEARN_TEXT_PLACE& place);

  // ---- OK ---------------------------------------------------------------------------------------
  // Why OK cannot store the page; "" when it can: too many decision rows, or a row naming a
  // message the learning-control file cannot hold.
  std::string CheckLimits() const;
  // Stores the page: checks the limits (false with `problem` and nothing written), writes the
  // messages into "kr.msg" (false when that fails, nothing else changed; `problem` names the file
  // unless the message object has told the user already) and reads a cached message object of the screen again from
  // it, then stores the control values, content code and decision rows into the cached
  // learning-control object, the
  // background and sound copied into the course, name, background and sound into the cached
  // page object, and the main window (`window`, may be null) told the new name.
  bool Apply(const LEARN_PAGE_BOXES& boxes, FFileManagerC& cache, MessageTargetI* window, std::string& problem);

 private:
  void RebuildRows();
  std::string MessageOfNumber(int number) const;
  bool ReplaceInDecisionCell(int row, int column, const FIND_PARAMS& params, bool first_only);

  std::string screen_id_;
  std::string code_;
  SCN_CTRL_BRIEF control_;
  std::string free_text_;
  std::vector<DECISION_INFO> decisions_;
  DKrmObjC messages_;
  std::vector<int> message_rows_;  // message numbers of the rows
  std::string title_;
  std::string folder_;
  BACKGROUND_INFO background_;
  MEDIA_PLAY_INFO sound_;
  bool branch_follows_ = false;
};
