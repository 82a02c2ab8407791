// Helpers of the template reader and question-row tests: CP932 texts from UTF-8 literals, template
// lines and rows built in memory, and the recorded message boxes compared in readable form.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/strutil.h"
#include "markup/screenfiles/pageskeleton.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "wizard/mirntemplate.h"

namespace wizard_test {

inline std::string S(const std::string& utf8) { return platform::text::Sjis(utf8); }

inline StringList SList(const std::vector<std::string>& utf8) {
  StringList out;
  for (const std::string& s : utf8) out.push_back(S(s));
  return out;
}

// A message box as a test expects it: caption, text (UTF-8) and style word.
struct Box {
  std::string caption;
  std::string text;
  std::uint32_t style = 0;
};

inline std::string Readable(const std::vector<platform::ui::RecordingMessageUi::Box>& boxes) {
  std::string out;
  for (const auto& b : boxes) {
    out += "[" + platform::text::ToUtf8Lossy(b.caption) + " | " + platform::text::ToUtf8Lossy(b.text) + " | " +
           std::to_string(b.style) + "]\n";
  }
  return out;
}

inline std::string Readable(const std::vector<Box>& boxes) {
  std::string out;
  for (const Box& b : boxes) out += "[" + b.caption + " | " + b.text + " | " + std::to_string(b.style) + "]\n";
  return out;
}

// The boxes shown, in order, against the expected ones.
inline void ExpectBoxes(const platform::ui::RecordingMessageUi& ui, const std::vector<Box>& expected) {
  EXPECT_EQ(Readable(ui.boxes()), Readable(expected));
}

// The cells of `list` joined with "|", as UTF-8.
inline std::string Joined(const StringList& list) {
  std::string out;
  for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "|" : "") + platform::text::ToUtf8Lossy(list[i]);
  return out;
}

// The page a writer of generated pages makes of `page`: its templates here lack the player's script
// library, which the writer puts into the head (where, the page skeleton's own tests show).
inline std::string Played(std::string page) {
  AddPlayerScriptText(page);
  return page;
}

// Question rows read from template lines (UTF-8, cells separated by tabs); fails the test when
// the reader refuses them.
inline MirnQuestionRows RowsOf(const std::vector<std::string>& utf8_lines, MirnTemplateKind* kind = nullptr) {
  MirnQuestionRows rows;
  MirnTemplateKind k = MirnTemplateKind::kPlain;
  EXPECT_TRUE(ReadQuestionTemplateLines(SList(utf8_lines), rows, k));
  if (kind != nullptr) *kind = k;
  return rows;
}

}  // namespace wizard_test
