// Text files of a course read line by line, and the title of a screen page, from arbitrary bytes
// on disk. The lines joined again give the file back (in binary mode) or its text (in text mode);
// written out and read again they stay the same lines, without their CR bytes; a title is a piece
// of one line, and a page without "<TITLE>" in any case has none.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/pathutil.h"
#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "platform/fs/fs.h"

namespace {

// The lines joined with LF; a text that ended in LF gets it back, since no empty last line is read.
std::string Joined(const StringList& lines, std::string_view original) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) text += '\n';
    text += lines[i];
  }
  if (!original.empty() && original.back() == '\n') text += '\n';
  return text;
}

std::string AsciiLower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  });
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path folder = fuzz::Sandbox::Get() / "d0000001";
  fuzz::FreshFolder(folder);
  fuzz::WriteBytes(folder / "text.html", bytes);
  const std::string page = fuzz::Internal(folder / "text.html");

  StringList lines{"left over"};
  Check(ReadTextLines(page, lines, true) == 0);
  Check(Joined(lines, bytes) == bytes);

  const std::string text = platform::fs::FromTextMode(bytes);
  Check(ReadTextLines(page, lines, false) == 0);
  Check(Joined(lines, text) == text);

  // Lines carry their own line ends when written.
  StringList with_ends;
  for (const std::string& line : lines) with_ends.push_back(line + "\n");
  const std::string copy = fuzz::Internal(folder / "copy.txt");
  Check(WriteTextLines(copy, with_ends) == 0);
  StringList again;
  Check(ReadTextLines(copy, again, false) == 0);
  Check(again.size() == lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) Check(again[i] == RemoveCarriageReturns(lines[i]));

  const std::string title = ReadPageTitle(fuzz::Internal(folder));
  Check(title.find('\n') == std::string::npos);
  Check(text.find(title) != std::string::npos);
  if (AsciiLower(text).find("<title>") == std::string::npos) Check(title.empty());
  Check(ReadPageTitle(fuzz::Internal(folder / "missing")) == "\xFF");
  Check(ReadTextLines(fuzz::Internal(folder / "missing.txt"), lines, false) == -1 && lines.empty());

  fuzz::RemoveTree(folder);
  return 0;
}
