// The learning-object metadata of a course (csvlomv.csv and csvlomh.csv): 96 fixed columns filled
// from course.cap, outline.txt, the size of the course folder and the curriculum codes of
// course.cap, written one column a line or as a line of names and a line of values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CLOMout {
 public:
  static constexpr int kSlots = 100;
  static constexpr int kColumns = 96;
  // The longest outline taken from outline.txt, in bytes.
  static constexpr std::size_t kOutlineBytes = 200;

  // `folder` is the course folder without a trailing separator.
  explicit CLOMout(const std::string& folder);

  // Fills the values; `details` (1 for the vertical file) adds the DETAIL texts to the curriculum.
  // The size leaves out the files of the course folder named in `left_out` (see SumFileSizes).
  void ReadCourse(int details, const std::vector<std::string>& left_out = {});
  void WriteVertical(std::string& out) const;
  void WriteHorizontal(std::string& out) const;
  // The curriculum text of course.cap's YELVO sections; sets the marks of the codes it names.
  std::string BuildCurriculumText(int details);
  // The total size of every file below `folder`, sub-folders whose names hold a "." passed over,
  // and the files directly in `folder` that `left_out` names (case aside). A link to a folder is
  // followed only when it leads inside `folder`, and no folder is counted twice, so links that
  // lead out or round in a circle are passed over.
  static std::uint64_t SumFileSizes(const std::string& folder, const std::vector<std::string>& left_out = {});
  // Cuts an outline to at most kOutlineBytes bytes, never inside a double-byte character, and
  // at its first NUL.
  static std::string CutOutline(const std::string& text);

  const std::string& column_name(int slot) const { return names_[slot]; }
  // The value cell of a column as written.
  std::string ValueCell(int column) const;

  std::string title;
  std::string outline;
  std::string curriculum;
  std::string mime_type;
  std::string language;
  std::string author;
  std::string organisation;
  std::string thumbnail;
  std::string content_unit;
  std::string rights;
  // "t" or empty, by column (only the education-field, target-age and conditions-of-use columns
  // are ever set).
  std::array<std::string, kColumns> marks;
  std::uint64_t total_size = 0;
  int screen_width = 0;
  int screen_height = 0;
  int playing_time = 0;

 private:
  void BuildColumnNames();
  std::string CapPath() const { return folder_ + "\\course.cap"; }

  std::string folder_;
  std::array<std::string, kSlots> names_;
};
