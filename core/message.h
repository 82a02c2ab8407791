// The program's fixed failure messages, warnings and questions, named by message id ("MID_" area
// "_" case) and shown from one constant table through platform/ui.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/ui/message_ui.h"

// One row of the message table. Caption and text are CP932; the text may hold line feeds and any
// number of "%s" placeholders. `style` is the message-box style word, passed on unchanged.
struct MessageRow {
  std::string id;
  std::string caption;
  std::string text;
  std::uint32_t style = 0;
};

// The table, in its fixed order (the first row with an id wins). Built once on first use.
const std::vector<MessageRow>& MessageTable();

// Shows the message `id` (compared with the table's ids without regard to letter case; nothing is
// trimmed) over `owner`. Each "%s" of the text, searched again from the start every time, is
// replaced by the next line of `params` (lines end at CR, LF or CR LF) or removed when no line is
// left; nothing else in the text is special. Returns the button pressed (IDOK, IDCANCEL, IDYES,
// IDNO), or IDCANCEL (2) without showing anything when the id is not in the table.
int ShowMessage(const std::string& id, const std::string* params = nullptr,
                platform::ui::OwnerWindow owner = nullptr);

// What to add to a failure message when the file system refused the write because a link on its
// way leads out of the folder written into (the course, or another folder the program writes
// into): two line feeds and the file system's words naming the link; "" for any other failure.
// ShowMessage adds it by itself to a message whose path lies at or below that link.
std::string LinkOutsideNote(const platform::fs::Error& failure);
