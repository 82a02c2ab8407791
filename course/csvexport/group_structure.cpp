/*
 * Walks the flow files of a course and writes indented rows for its screens, groups, branches and
 * branch conditions. Constructing a CourseCap reads the head of its flow file for the entry and
 * exit texts. Walk then calls Advance on the innermost walker, which returns a new walker at a sub
 * group and null when its own group is done. The walkers append to one output string and share one
 * set of visited names. Screen rows get further cells from Cframe, which passes the chunk file's
 * elements to SummaryCells.
 */
#include "course/csvexport/group_structure.h"

#include <cstdio>

#include "formats/flowrows.h"
#include "formats/framescn.h"
#include "platform/fs/fs.h"
#include "platform/text/cp932.h"

using csvexport::ApostrophesForQuotes;
using csvexport::Quoted;
using csvexport::UpToNul;
using platform::text::Sjis;

// ---- Summary cells of a chunk file ----

int Cframe::AppendCells(std::string& line) {
  std::string bytes;
  if (!platform::fs::ReadFileBytes(path_, bytes)) {
    stop_offset_ = 0;
    return -1;
  }
  return AppendCellsFromBytes(bytes, line);
}

namespace {

// A goal byte: a digit character stands for its value, any other byte for itself; above 16 is 0.
int GoalValue(unsigned char b) {
  // The character '7' and the byte 7 both give 7, the byte 16 stays 16, and 'A' (65) becomes 0.
  const int value = b >= '0' && b <= '9' ? b - '0' : b;
  return value > 16 ? 0 : value;
}

// Appends a screen's summary cells from the elements of its chunk file.
class SummaryCells : public ScnLooseVisitor {
 public:
  explicit SummaryCells(std::string& line) : line_(line) {}

  void FrameElement(std::string_view code, std::string_view value) override {
    if (code == "BL") {
      const auto b = static_cast<unsigned char>(value[0]);
      const char attribute = static_cast<char>(b < 0x20 ? ' ' : b);
      // The comma at the end separates the PR cell, which brings none of its own.
      line_ += "," + Quoted(Sjis("属:") + attribute) + ",";
    } else if (code == "PR") {
      line_ += Quoted(Sjis("自:") + ApostrophesForQuotes(UpToNul(value)));
    } else if (code == "QN") {
      question_count_ = static_cast<unsigned char>(value[0]);
    }
  }

  void ColumnElement(std::string_view code, std::string_view value) override {
    if (code != "GL") return;
    char goals[32];
    std::snprintf(goals, sizeof goals, ":%d:%d", GoalValue(static_cast<unsigned char>(value[0])),
                  GoalValue(static_cast<unsigned char>(value[1])));
    // The cell opened here after the goals is closed at the end of the column.
    line_ += "," + Quoted(Sjis("目標") + goals) + ",\"" + Sjis("自");
  }

  void ExpectedItem(std::string_view data) override {
    if (data.size() <= 4) return;
    const std::size_t nul = data.find('\0', 4);
    if (nul == std::string_view::npos || nul + 1 >= data.size() || data[nul + 1] != 'C') return;
    // The text starts four bytes after the C: with the NUL at 10, the C is at 11 and the text
    // begins at 15.
    const std::size_t start = nul + 1 + 4;
    line_ += ":" + ApostrophesForQuotes(start < data.size() ? UpToNul(data.substr(start)) : std::string_view());
  }

  void ColumnEnd() override { line_ += "\""; }

  void DecisionRow(std::string_view data) override {
    const std::size_t nul = data.find('\0');
    if (nul == std::string_view::npos) return;
    std::size_t p = nul + 1;
    const auto has = [&](const char* two) { return p + 2 <= data.size() && data.substr(p, 2) == two; };
    // Each optional mark moves p on before the next is tried, so they are recognized only in this
    // order.
    if (has("MS")) p += 3;
    if (has("ME")) p += 3;
    if (has("SY")) p += 2;
    if (p < data.size() && data[p] == 'C') {
      const std::size_t start = p + 4;
      const std::string text =
          ApostrophesForQuotes(start < data.size() ? UpToNul(data.substr(start)) : std::string_view());
      comments_ += ":" + text;
      // A text of one byte or none is collected but does not count: rows "a" and "abc" give the
      // cell "条件:a:abc", while "a" alone gives no cell.
      if (text.size() > 1) counted_ = true;
    }
  }

  void DecisionsEnd() override {
    if (counted_ && question_count_ != 0) line_ += comments_ + "\"";
  }

 private:
  std::string& line_;
  // Stays 255 when no QN element comes, so the condition cell is still written; only a count of 0
  // suppresses it.
  int question_count_ = 255;
  // Starts with the separator and an opening quote, which DecisionsEnd closes if the cell is used
  // at all.
  std::string comments_ = ",\"" + Sjis("条件");
  bool counted_ = false;
};

}  // namespace

int Cframe::AppendCellsFromBytes(std::string_view bytes, std::string& line) {
  SummaryCells cells(line);
  return WalkScnLoosely(bytes, cells, stop_offset_);
}

// ---- The walker ----

namespace {

constexpr std::string_view kStartPrefix = "       0\tStart";

// The last tab-separated field of a line, line ends made blanks and quotes apostrophes; empty when
// it begins with `word`.
std::string LastFieldUnless(const std::string& line, std::string_view word) {
  const std::size_t tab = line.rfind('\t');
  std::string field = tab == std::string::npos ? line : line.substr(tab + 1);
  // A line without a text of its own ends in the word itself and gives nothing. One ending in a
  // tab, "ABC" and a line feed gives "ABC ", the line feed having become a blank.
  if (field.compare(0, word.size(), word) == 0) return {};
  for (char& c : field) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return ApostrophesForQuotes(field);
}

std::string ItemPrefix(int number) {
  char prefix[32];
  // Number 1 gives seven blanks, "1" and a tab. These nine characters are why Advance looks for an
  // item's kind at index 9.
  std::snprintf(prefix, sizeof prefix, "% 8d\t", number);
  return prefix;
}

const std::string& TokenAt(const std::vector<std::string>& tokens, std::size_t index) {
  static const std::string kEmpty;
  return index < tokens.size() ? tokens[index] : kEmpty;
}

}  // namespace

CourseCap::CourseCap(const std::string& folder, const std::string& flow_name, int depth, std::string& out,
                     Cflowstack& stack)
    : folder_(folder), flow_name_(flow_name), depth_(depth), out_(out), stack_(stack) {
  // The extension is added before the lookup, so "f0000002" and "f0000002.flw" count as the same
  // group.
  if (flow_name_.size() == 8) flow_name_ += ".flw";
  if (stack_.Contains(flow_name_)) return;
  // Pushed before the file is tried, so a group whose file cannot be read is not tried again at
  // its next mention.
  stack_.Push(flow_name_);
  // A flow name comes from a flow file or course.cap: it names a file of the course folder only.
  if (!csvexport::IsBareName(flow_name_)) return;
  std::string text;
  if (!platform::fs::ReadTextFile(folder_ + "\\" + flow_name_, text)) return;
  lines_ = std::make_unique<csvexport::TextLines>(std::move(text));
  ReadHead();
}

void CourseCap::ReadHead() {
  std::size_t start = 0;
  std::string line;
  while (lines_->Next(line)) {
    if (line.compare(0, kStartPrefix.size(), kStartPrefix) == 0) {
      start = lines_->position();
      counter_ = 0;
      entry_ = LastFieldUnless(line, "Start");
    } else if (line.size() >= 12 && line.compare(8, 4, "\tEnd") == 0) {
      exit_ = LastFieldUnless(line, "End");
      // The exit text stands after the items, so the head reading runs past them and then returns
      // to just behind the Start line, where the walk begins.
      lines_->Seek(start);
      return;
    }
  }
  // Without an end line the file stays at its end and the walk finds no items.
}

void CourseCap::WriteLine(const std::string& text) {
  // One run of empty cells, grown as deep as a walk goes, is every walker's indent: a walker deep
  // in a chain of groups holds no copy of its own.
  static thread_local std::string cells;
  const std::size_t width = 3 * static_cast<std::size_t>(depth_);
  while (cells.size() < width) cells += "\"\",";
  // At depth 2 the width is 6, so the line starts with two empty cells, each a pair of quotes and
  // a comma.
  out_.append(cells, 0, width);
  out_ += text;
  out_ += '\n';
  if (drain_ != nullptr && out_.size() >= drain_at_) (*drain_)(out_);
}

std::unique_ptr<CourseCap> CourseCap::Sub(const std::string& flow_name, int depth) {
  // The constructor reads the sub group's head, so callers can put its entry and exit texts in the
  // group's own row before any of its items are walked.
  auto sub = std::make_unique<CourseCap>(folder_, flow_name, depth, out_, stack_);
  sub->drain_ = drain_;
  sub->drain_at_ = drain_at_;
  return sub;
}

void CourseCap::Suspend() {
  if (lines_ && !lines_->released()) lines_->Release();
}

void CourseCap::Resume() {
  if (!lines_ || !lines_->released()) return;
  std::string text;
  if (!platform::fs::ReadTextFile(folder_ + "\\" + flow_name_, text)) {
    // Without lines_ Advance returns null at once, so Walk leaves this group and goes on with the
    // one outside it, if there is one.
    lines_.reset();
    return;
  }
  lines_->Reload(std::move(text));
}

std::string CourseCap::EntryExitCells(const CourseCap& sub) {
  if (sub.entry_.empty() && sub.exit_.empty()) return {};
  return "," + Quoted(Sjis("入:") + sub.entry_) + "," + Quoted(Sjis("出:") + sub.exit_);
}

void CourseCap::AppendScreenCells(const std::string& id, std::string& line) {
  // A screen id names a folder of the course only; anything else has no chunk file to read.
  if (!csvexport::IsBareName(id)) return;
  Cframe frame(folder_ + "\\" + id + "\\frame.scn");
  // The result is not used: when frame.scn is missing or ends early, the row keeps whatever cells
  // it has by then.
  frame.AppendCells(line);
}

int CourseCap::Walk() {
  // The walkers of the groups being expanded, innermost last; this one is below them all.
  std::vector<std::unique_ptr<CourseCap>> expanding;
  CourseCap* current = this;
  for (;;) {
    current->Resume();
    std::unique_ptr<CourseCap> sub = current->Advance();
    if (sub) {
      expanding.push_back(std::move(sub));
      current = expanding.back().get();
      // The walker kKeptTexts further out waits longest of those that keep their text.
      if (expanding.size() == kKeptTexts) {
        // With eight groups being expanded, the walker Walk was called on lets its text go; with
        // nine, expanding[0] does, as 9 - 1 - 8 = 0.
        Suspend();
      } else if (expanding.size() > kKeptTexts) {
        expanding[expanding.size() - 1 - kKeptTexts]->Suspend();
      }
      continue;
    }
    if (expanding.empty()) break;
    expanding.pop_back();
    // The outer walker goes on from its own saved position, counter and prefix, so the rows after
    // a sub group follow that group's rows.
    current = expanding.empty() ? this : expanding.back().get();
  }
  return counter_;
}

std::unique_ptr<CourseCap> CourseCap::Advance() {
  if (!lines_) return nullptr;
  if (prefix_.empty()) prefix_ = ItemPrefix(counter_ + 1);
  std::string line;
  while (lines_) {
    if (decisions_left_ > 0) {
      if (!lines_->Next(line)) {
        decisions_left_ = 0;
        EndDecisions();
        return nullptr;
      }
      --decisions_left_;
      std::unique_ptr<CourseCap> sub = DecisionLine(line);
      // Must come before the return below: the next Advance has only the members to go on from,
      // and a finished branch has to be counted by then.
      if (decisions_left_ == 0) EndDecisions();
      if (sub) return sub;
      continue;
    }
    if (!lines_->Next(line)) return nullptr;
    const std::vector<std::string> tokens = SplitFlowTokens(line);
    // Items are taken strictly in number order; a line with another number is passed over unless
    // it opens a Decision block. The match also ensures at least nine characters, without which
    // the compare at index 9 could throw.
    if (line.compare(0, prefix_.size(), prefix_) == 0) {
      if (line.compare(9, 3, "End") == 0) {
        // The End line carries a number too: after items 1 and 2 it is 3, and the counter ends at
        // 3.
        ++counter_;
        lines_.reset();
        return nullptr;
      }
      const char kind = line.size() > 9 ? line[9] : '\0';
      std::unique_ptr<CourseCap> sub;
      if (kind == 'd') {
        std::string text = Quoted(TokenAt(tokens, 2)) + "," + Quoted(TokenAt(tokens, 1)) + ",";
        AppendScreenCells(TokenAt(tokens, 1), text);
        WriteLine(text);
      } else if (kind == 'f') {
        // The walker is made first because the row below needs its entry and exit texts; its items
        // are walked only after that row is written.
        sub = Sub(TokenAt(tokens, 1), depth_ + 1);
        WriteLine(Quoted(TokenAt(tokens, 2)) + "," + Quoted(TokenAt(tokens, 1)) + EntryExitCells(*sub));
      } else if (kind == 'B') {
        std::string text = Quoted(Sjis("分岐"));
        if (tokens.size() > 3) text += "," + Quoted(tokens[3]);
        WriteLine(text);
        decisions_left_ = csvexport::LeadingInt(TokenAt(tokens, 2));
        // The branch is counted once its condition lines are read, so this path skips the counter
        // step below and leaves it to EndDecisions.
        decisions_of_item_ = true;
        if (decisions_left_ <= 0) EndDecisions();
        continue;
      }
      // An item of a kind not handled above is counted too, without a row; otherwise the walk
      // would wait for its number and pass over the items after it.
      ++counter_;
      prefix_ = ItemPrefix(counter_ + 1);
      if (sub) return sub;
    } else if (TokenAt(tokens, 0) == "Decision") {
      decisions_left_ = csvexport::LeadingInt(TokenAt(tokens, 1));
      // These condition lines get rows like those of a branch but use up no item number, so the
      // expected prefix stays as it is.
      decisions_of_item_ = false;
      if (decisions_left_ <= 0) EndDecisions();
    }
  }
  return nullptr;
}

void CourseCap::EndDecisions() {
  decisions_left_ = 0;
  if (!decisions_of_item_) return;
  decisions_of_item_ = false;
  ++counter_;
  prefix_ = ItemPrefix(counter_ + 1);
}

std::unique_ptr<CourseCap> CourseCap::DecisionLine(const std::string& line) {
  const std::vector<std::string> tokens = SplitFlowTokens(line);
  // The empty first cell sets a condition one column in from its branch.
  std::string text = Quoted("") + "," + Quoted(TokenAt(tokens, 0));
  const std::string& target = TokenAt(tokens, 2);
  if (tokens.size() >= 3 && !target.empty() && target[0] == 'd') {
    text += "," + Quoted(TokenAt(tokens, 3)) + "," + Quoted(target);
    AppendScreenCells(target, text);
    WriteLine(text);
  } else if (tokens.size() >= 3 && !target.empty() && target[0] == 'f') {
    // Two levels deeper because the condition already stands one column in: in a group at depth 0
    // its text is in the second column and the sub group's rows start in the third.
    auto sub = Sub(target, depth_ + 2);
    WriteLine(text + "," + Quoted(TokenAt(tokens, 3)) + "," + Quoted(target) + EntryExitCells(*sub));
    return sub;
  } else {
    WriteLine(text);
  }
  return nullptr;
}
