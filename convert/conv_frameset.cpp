/*
 * Carries the frameset of frame.html into the two player pages beside it. Run reads all three
 * files before it writes any, so a missing or unreadable one leaves both pages untouched.
 * FramesetPart picks the lines in memory, and the page bytes as first read serve to undo the first
 * write.
 */
#include "convert/conv_frameset.h"

#include "convert/conv_files.h"
#include "convert/conv_text.h"
#include "platform/fs/fs.h"

namespace {

constexpr std::string_view kCourseFrame = "<FRAME SRC=\"start.html\" NAME=\"course\"";
// Has no line end: the next line of frame.html follows it directly.
constexpr std::string_view kCourseFrameFixed =
    "<FRAME SRC=\"start.html\" NAME=\"course\" SCROLLING=\"no\" NORESIZE>";

}  // namespace

CConvFrameset::CConvFrameset(const std::string& course_folder) : folder_(course_folder) {}

std::string CConvFrameset::FramesetPart(std::string_view frame_html) {
  std::string part;
  bool copying = false;
  for (std::string_view line : conv_text::SplitLinesKeepEnds(frame_html)) {
    if (!copying) {
      if (!conv_text::Contains(line, "<FRAMESET ROWS=")) continue;
      copying = true;
      part += line;
      continue;
    }
    // The whole line is swapped, so whatever attributes followed NAME="course" are dropped. The
    // opening FRAMESET line is copied above without this check.
    part += conv_text::Contains(line, kCourseFrame) ? kCourseFrameFixed : line;
  }
  return part;
}

int CConvFrameset::Run() {
  ConvFileOps& ops = CurrentConvFileOps();
  const std::string yelvo = folder_ + "\\yelvo.html";
  const std::string iyelvo = folder_ + "\\iyelvo.html";
  std::string yelvo_bytes, iyelvo_bytes, frame_bytes;
  failed_page_.clear();
  if (!ops.FileExists(yelvo) || !ops.ReadFile(yelvo, yelvo_bytes)) {
    failed_page_ = yelvo;
    return -1;
  }
  if (!ops.FileExists(iyelvo) || !ops.ReadFile(iyelvo, iyelvo_bytes)) return 0;
  if (!ops.FileExists(folder_ + "\\frame.html") || !ops.ReadFile(folder_ + "\\frame.html", frame_bytes)) {
    return 0;
  }
  // Only the appended part passes through text mode; the bytes of both pages go back exactly as
  // read.
  const std::string part = platform::fs::ToTextMode(FramesetPart(platform::fs::FromTextMode(frame_bytes)));
  if (part.empty()) return 0;
  if (!ops.WriteFile(yelvo, yelvo_bytes + part)) {
    failed_page_ = yelvo;
    return -1;
  }
  if (!ops.WriteFile(iyelvo, iyelvo_bytes + part)) {
    failed_page_ = iyelvo;
    // The failed write left iyelvo.html unchanged, so only yelvo.html, already extended, needs its
    // former bytes.
    ops.WriteFile(yelvo, yelvo_bytes);
    return -1;
  }
  return 0;
}
