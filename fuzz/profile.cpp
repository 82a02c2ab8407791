// The application profile "Veltrin.ini" from arbitrary bytes: the editor profile and the default
// text format, the tool-bar placements and the recent-course list. Whatever was read, written
// back and read again, reads the same; a placement that is read lies in its ranges; the
// recent-course list holds at most four entries, none empty, and takes a new entry at its top.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/appenv.h"
#include "core/appprofile.h"
#include "core/editprofile.h"
#include "core/fontinfo.h"
#include "core/pathutil.h"
#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/fuzz_sandbox.h"
#include "mainwnd/toolbarstate.h"

namespace {

// Everything the editor profile gives out but whether the rectangle was stored, which a save makes
// true.
struct EditValues {
  VRect window{};
  bool bars[5] = {};
  int handle = 0;
  int pen_width = 0, pen_style = 0, brush_style = 0, grid_x = 0, grid_y = 0;
  COLORREF pen_color = 0, brush_color = 0, grid_color = 0;
  bool common_copy = false;
  bool url_view = false;

  explicit EditValues(const EditProfileC& p) {
    p.GetWindowRect(&window);
    p.GetBarFlags(&bars[0], &bars[1], &bars[2], &bars[3], &bars[4]);
    handle = p.GetHandleMode();
    p.GetPenDefaults(&pen_width, &pen_style, &pen_color);
    p.GetBrushDefaults(&brush_style, &brush_color);
    p.GetGrid(&grid_x, &grid_y, &grid_color);
    p.GetCommonCopy(&common_copy);
    url_view = p.GetUrlView();
  }
  bool operator==(const EditValues& o) const {
    return window.left == o.window.left && window.top == o.window.top && window.right == o.window.right &&
           window.bottom == o.window.bottom && std::equal(bars, bars + 5, o.bars) &&
           handle == o.handle && pen_width == o.pen_width && pen_style == o.pen_style &&
           brush_style == o.brush_style && grid_x == o.grid_x && grid_y == o.grid_y && pen_color == o.pen_color &&
           brush_color == o.brush_color && grid_color == o.grid_color && common_copy == o.common_copy &&
           url_view == o.url_view;
  }
};

bool SameFormat(const FONT_INFO& a, const FONT_INFO& b) {
  return a.faceName == b.faceName && a.bold == b.bold && a.italic == b.italic && a.size == b.size &&
         a.textColor == b.textColor && a.backFill == b.backFill && a.backColor == b.backColor &&
         a.vertical == b.vertical;
}

bool SamePlacement(const ToolBarPlacement& a, const ToolBarPlacement& b) {
  return a.visible == b.visible && a.floating == b.floating && a.dock == b.dock && a.row == b.row &&
         a.position == b.position && (!a.floating || (a.x == b.x && a.y == b.y));
}

// The recent-course list as the environment gives it.
std::vector<std::string> RecentCourses() {
  std::vector<std::string> list;
  for (int i = 0; i < 4; ++i) list.push_back(GetAppEnv().GetRecentCourse(i));
  return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static fuzz::QuietUi ui;
  const std::filesystem::path folder = fuzz::Sandbox::Get() / "settings";
  fuzz::FreshFolder(folder);
  fuzz::UseSettings(folder, {}, bytes);

  // The editor profile and the default text format: read, written, read again.
  EditProfileC edit;
  edit.Load();
  const EditValues read(edit);
  Check(read.handle >= 1 && read.handle <= 3);
  Check(read.pen_style >= 1 && read.pen_style <= 5);
  Check(read.brush_style >= 0 && read.brush_style <= 7);
  Check(edit.Save());
  EditProfileC edit_again;
  edit_again.Load();
  Check(EditValues(edit_again) == read);
  // Once saved, the window rectangle is the user's.
  Check(edit_again.HasStoredWindowRect());

  CommFormC form;
  FONT_INFO format;
  form.GetFormat(&format);
  const int gap = form.GetLineGap();
  Check(form.Save());
  CommFormC form_again;
  FONT_INFO format_again;
  form_again.GetFormat(&format_again);
  Check(SameFormat(format, format_again));
  Check(form_again.GetLineGap() == gap);

  // Tool-bar placements of the bars the window has, and of numbers nobody uses.
  for (int number : {-1, 0, 1, 2, 3, 4, 5, 6, 7, 100}) {
    ToolBarPlacement placement;
    placement.row = -7;
    if (!ReadToolBarPlacement(number, &placement)) {
      Check(placement.row == -7);
      continue;
    }
    Check(placement.dock >= 1 && placement.dock <= 4);
    Check(placement.row >= 0 && placement.row <= kMaxBarRow);
    Check(placement.position >= 0 && placement.position <= kMaxBarPosition);
    Check(WriteToolBarPlacement(number, placement));
    ToolBarPlacement again;
    Check(ReadToolBarPlacement(number, &again) && SamePlacement(again, placement));
  }

  // The recent courses, as far as the first empty entry: a new one goes to the top and an equal
  // one (case aside) leaves its old place; pruning keeps only folders that hold a course.
  AppEnvManC& env = GetAppEnv();
  const std::vector<std::string> courses = RecentCourses();
  const std::string added = courses[1].empty() ? "\\courses\\c0000001" : courses[1] + "\\";
  std::vector<std::string> expected{RemoveTrailingSeparator(added)};
  for (const std::string& course : courses) {
    if (course.empty()) break;
    if (!EqualsNoCaseMb(course, expected[0]) && expected.size() < 4) expected.push_back(course);
  }
  env.AddRecentCourse(added);
  const std::vector<std::string> after = RecentCourses();
  Check(std::equal(expected.begin(), expected.end(), after.begin()));
  env.RemoveRecentCourse(0);
  Check(RecentCourses()[3].empty());
  env.PruneRecentCourses();
  for (const std::string& course : RecentCourses()) {
    if (course.empty()) break;
    Check(FileExists(course + "\\course.cap"));
  }

  SetProfilePath("");
  fuzz::RemoveTree(folder);
  return 0;
}
