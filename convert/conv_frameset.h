// Carrying a course's own FRAMESET over into the player's two frameset pages.
#pragma once

#include <string>
#include <string_view>

// Appends the FRAMESET part of the course folder's frame.html to its yelvo.html and iyelvo.html.
// Both pages are written whole or not at all: when the second can't be written the first is put
// back as it was.
class CConvFrameset {
 public:
  explicit CConvFrameset(const std::string& course_folder);
  virtual ~CConvFrameset() = default;
  CConvFrameset(const CConvFrameset&) = delete;
  CConvFrameset& operator=(const CConvFrameset&) = delete;

  // 0, also when iyelvo.html or frame.html is missing (nothing is appended); -1 when yelvo.html
  // is missing or the pages could not be written.
  int Run();
  // The page Run could not read or write ("" after a successful Run).
  const std::string& failed_page() const { return failed_page_; }

  // The lines of a frame.html from the first one that holds "<FRAMESET ROWS=" on, the course
  // frame line given its fixed form (LF line ends; "" without a FRAMESET line).
  static std::string FramesetPart(std::string_view frame_html);

 private:
  std::string folder_;
  std::string failed_page_;
};
