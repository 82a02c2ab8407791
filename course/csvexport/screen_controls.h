// The screen learning-control list (csvinfo.csv): one reader per screen folder takes the screen's
// learning-control chunk file (frame.scn), its page title (text.html) and its messages (kr.msg)
// and writes the screen's rows of the 30-column table.
//
// frame.scn comes from outside (courses arrive in archives, copies and old versions), so every
// length in it is held against the bytes present: a length that does not fit stops the reading
// and the rows show what was read before it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The header row of csvinfo.csv, CP932, with its line end.
std::string ScreenControlsHeader();

// One expected answer of an answer column.
class CPreconception {
 public:
  // The match type text of a match-type byte and the status text of a status byte.
  void SetMatchType(unsigned char type);
  void SetStatus(unsigned char status);

  std::string category;
  std::string match_type;
  std::string status;
  std::string score;
  std::string answer;
  std::string comment;
};

// One answer column of a screen, with its expected answers in file order.
class CQuestionColumn {
 public:
  explicit CQuestionColumn(int number) : number(number) {}
  // The answer kind text of an answer-kind byte (0 to 12; others give no text).
  void SetAnswerKind(unsigned char kind);
  // The blank-processing text of its byte (a blank or a digit character).
  void SetBlankMode(unsigned char mode);

  int number;
  std::string answer_kind;
  std::string goal1;
  std::string goal2;
  int points = 0;
  std::string blank_mode;
  std::vector<CPreconception> answers;
};

// One decision row of a screen and the message texts it names.
class CMessageColumn {
 public:
  // `folder` is the screen folder; its "kr.msg" is the message file.
  explicit CMessageColumn(const std::string& folder);
  // Loads the message file into the number-to-text table: the number of lines read, -1 when the
  // file cannot be opened (the table then empty).
  int Load();
  // The same from the text of a message file as text mode reads it.
  int LoadText(std::string_view text);
  // The text of a message number; empty for 0 and for numbers the file does not hold.
  std::string Lookup(unsigned number) const;
  const std::map<unsigned, std::string>& table() const { return table_; }

  std::string condition;
  std::string first_message;
  std::string repeat;
  std::string second_message;
  std::string comment;

 private:
  std::string path_;
  std::map<unsigned, std::string> table_;
};

// The reader and row writer of one screen folder.
class CFrameDoc {
 public:
  // `folder` is the screen folder's full path, `name` its own name ("d0000001").
  CFrameDoc(const std::string& folder, const std::string& name);

  // Fills the object from frame.scn: 0 when the file was read to its end or to its decision rows,
  // -1 when it is missing, is not a chunk file or ends early (what was read before stays).
  int Read();
  // The same from the bytes of a chunk file; the page title and messages still come from the folder.
  int ReadBytes(std::string_view bytes);
  // Appends the screen's rows, each ending in "\n", to `out`.
  void Write(std::string& out) const;
  // The page title of text.html: the text after "<TITLE>" (any case) up to "</TITLE>" or the end
  // of its line, cut from the line as read; empty when there is none.
  std::string ReadTitle() const;
  // Where the last read stopped, in bytes from the start of the chunk file.
  std::size_t stop_offset() const { return stop_offset_; }

  std::string kind;
  std::string screen_name;
  std::string folder_name;
  std::string content_code;
  std::string reentry;
  std::string attribute;
  std::string prohibition_time;
  std::string waiting_time;
  std::string free_description;
  std::string message_time;
  int tries = 0;
  int question_count = 0;
  std::vector<CQuestionColumn> columns;
  std::vector<CMessageColumn> decisions;

 private:
  std::string folder_;
  std::size_t stop_offset_ = 0;
};
