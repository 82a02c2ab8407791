// The screen group structure list (csvfldr.csv): the course's learning flow as an indented outline.
// A walker per screen group reads its flow file line by line; screens carry a short summary of
// their learning control taken from frame.scn; sub screen groups are expanded below their line,
// each at most once per export.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "course/csvexport/csv_text.h"

// The flow file names already walked during one export, shared by all its walkers: it keeps a
// screen group from being expanded twice and a group that calls itself from recursing forever.
class Cflowstack {
 public:
  void Push(const std::string& name) { names_.insert(name); }
  // Exact, case-sensitive comparison.
  bool Contains(const std::string& name) const { return names_.count(name) != 0; }

 private:
  std::unordered_set<std::string> names_;
};

// Appends the summary cells of one screen's chunk file to a line of the outline.
class Cframe {
 public:
  // `path` is the chunk file's full path; it is read when the cells are asked for.
  explicit Cframe(const std::string& path) : path_(path) {}
  // Appends the cells: 0, or -1 when the file is missing, is not a chunk file or ends early (the
  // cells of what was read before stay appended).
  int AppendCells(std::string& line);
  // The same from the bytes of a chunk file.
  int AppendCellsFromBytes(std::string_view bytes, std::string& line);
  // Where the last read stopped, in bytes from the start of the chunk file.
  std::size_t stop_offset() const { return stop_offset_; }

 private:
  std::string path_;
  std::size_t stop_offset_ = 0;
};

// The walker of one screen group: its flow file, its indent and its entry and exit texts.
class CourseCap {
 public:
  // `folder` is the course folder without a trailing separator; a flow name of exactly 8
  // characters gets ".flw". A name the stack holds already gives a walker without a file (and
  // without entry and exit texts); otherwise the name is pushed and the file's head is read.
  // `out` receives the lines; `stack` is shared by every walker of the export.
  CourseCap(const std::string& folder, const std::string& flow_name, int depth, std::string& out,
            Cflowstack& stack);

  // Takes the lines written so far out of `out` (and empties it). Set on the first walker, it
  // is called whenever `out` holds `at_bytes` or more, by every walker of the export, so that the
  // rows go on as they are made.
  using RowDrain = std::function<void(std::string& out)>;
  void SetDrain(const RowDrain* drain, std::size_t at_bytes = kDrainBytes) {
    drain_ = drain;
    drain_at_ = at_bytes;
  }
  static constexpr std::size_t kDrainBytes = 64 * 1024;

  // Writes the lines of the screen group's items, each sub screen group's lines below its own;
  // returns the number of the last item consumed. The walkers of the groups being expanded are
  // kept on a stack of their own, so a chain of groups however deep cannot exhaust the thread's,
  // and only the innermost kKeptTexts of them keep their flow file's text: one further out lets
  // it go while it waits and reads it again when its turn comes, so that the memory a walk holds
  // does not grow with the depth of the groups.
  int Walk();
  static constexpr std::size_t kKeptTexts = 8;
  // Writes indent + text + line end.
  void WriteLine(const std::string& text);

  const std::string& entry_text() const { return entry_; }
  const std::string& exit_text() const { return exit_; }
  bool has_file() const { return lines_ != nullptr; }

 private:
  void ReadHead();
  // The walker's sub walker takes its drain; a sub walker made here goes on from `this`.
  std::unique_ptr<CourseCap> Sub(const std::string& flow_name, int depth);
  // Lets the flow file's text go while the walker waits; Resume reads it again (a file that
  // cannot be read again ends this group's walk).
  void Suspend();
  void Resume();
  // Walks on until a sub screen group is met, whose line is written and whose walker, not yet
  // walked, is returned; null when this group's items are done.
  std::unique_ptr<CourseCap> Advance();
  // One branch-condition line; a sub screen group it names is returned as Advance does.
  std::unique_ptr<CourseCap> DecisionLine(const std::string& line);
  // After the last branch-condition line: a branch item counts as consumed.
  void EndDecisions();
  // The summary cells of the screen folder `id`, appended to `line`.
  void AppendScreenCells(const std::string& id, std::string& line);
  // The cells of a sub walker's entry and exit texts, when it has either.
  static std::string EntryExitCells(const CourseCap& sub);

  std::string folder_;
  std::string flow_name_;
  int depth_;
  std::string& out_;
  Cflowstack& stack_;
  const RowDrain* drain_ = nullptr;
  std::size_t drain_at_ = kDrainBytes;
  std::unique_ptr<csvexport::TextLines> lines_;
  std::string entry_;
  std::string exit_;
  int counter_ = 0;
  // Where the walk stands: the item line expected next, the branch-condition lines still to be
  // read, and whether they belong to a branch item (which counts once they are read).
  std::string prefix_;
  int decisions_left_ = 0;
  bool decisions_of_item_ = false;
};
