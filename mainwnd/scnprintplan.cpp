/*
 * Plans a screen print as plain data. CollectScreens turns the chosen range into groups of screen
 * ids, PlanPages deals those ids out to numbered slots on pages, and LayoutCells gives the
 * rectangle for each slot. A slot number from PlanPages is an index into the list from
 * LayoutCells, so both have to be given the same screens per page, and the order of that list
 * decides where a screen lands. The remaining functions derive font sizes, file page sizes, file
 * and folder names, and the header and caption texts; printed labels are converted to CP932 before
 * they are joined with course data.
 */
#include "mainwnd/scnprintplan.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/pathutil.h"
#include "core/winmsg.h"
#include "course/coursehub.h"
#include "platform/muldiv.h"
#include "platform/text/cp932.h"

using platform::text::Sjis;

namespace {

std::string FlowId(int number) {
  char id[16];
  std::snprintf(id, sizeof id, "f%07d", number);
  return id;
}

// Empties `groups` as it goes: the ids and keys are moved out, so the caller must not read them
// afterwards. A group without screens is dropped.
std::vector<ScnPrintGroup> FromPageGroups(std::vector<PAGE_GROUP>& groups) {
  std::vector<ScnPrintGroup> out;
  for (PAGE_GROUP& group : groups) {
    if (group.screens.empty()) continue;
    out.push_back({std::move(group.screens), std::move(group.flowKey)});
  }
  return out;
}

}  // namespace

// The request and the result are locals whose addresses travel in the message, so the handler has
// to be finished with them when `send` returns. An empty `send` leaves the result untouched and
// gives no groups.
std::vector<ScnPrintGroup> CollectScreens(ScnPrintOptions& options, const std::string& flowchartKey,
                                          const std::vector<std::string>& selectedIds, const MainWindowSender& send) {
  std::vector<ScnPrintGroup> groups;
  switch (options.rangeKind) {
    case 1: {
      char id[16];
      std::snprintf(id, sizeof id, "d%07d", options.first);
      // The empty group id keeps GroupLine from putting a group line above a single screen.
      groups.push_back({{id}, ""});
      return groups;
    }
    case 0:
      // The whole course is range 3 starting at group 1 with its sub groups, so 1 gives
      // "f0000001". Both values are written back to the caller's options.
      options.first = 1;
      options.includeSubGroups = true;
      [[fallthrough]];
    case 3: {
      const PAGE_COLLECT_REQUEST request{FlowId(options.first), options.includeSubGroups ? 1 : 0};
      std::vector<PAGE_GROUP> found;
      if (send) send(UM_COLLECT_FLOW_PAGES, AsWParam(&request), AsLParam(&found));
      return FromPageGroups(found);
    }
    case 2: {
      const PAGE_COLLECT_REQUEST request{flowchartKey, options.includeSubGroups ? 1 : 0};
      // This one goes both ways: the selected ids travel in and the groups come back in the same
      // object.
      PAGE_SELECTION selection;
      selection.selectedIds = selectedIds;
      if (send) send(UM_COLLECT_BRANCH_PAGES, AsWParam(&request), AsLParam(&selection));
      return FromPageGroups(selection.groups);
    }
    default:
      return groups;
  }
}

// The values stand in the order margin, header gap, inset, column gap, text spacing. From 32
// screens a page the first four are halved; 64 also takes one pixel less around its text.
ScnPrintLayoutValues LayoutValuesFor(int perPage) {
  if (perPage < 32) return {8, 16, 8, 24, 4};
  if (perPage == 32) return {4, 8, 4, 12, 4};
  return {4, 8, 4, 12, 3};
}

// Tenths of a point: with captions allowed, 10 point below 32 screens a page and 7 from there on.
int CaptionFontTenths(int perPage, bool infoAllowed) {
  if (infoAllowed) return perPage < 32 ? 100 : 70;
  return perPage < 32 ? 110 : 80;
}

int HeaderFontTenths(bool infoAllowed) { return infoAllowed ? 100 : 110; }

// The size grows with the page height. For 3507 x 2480, f is 7750 and d 2480, so 80 tenths become
// 250, plus 5 gives 255. A square page takes the portrait divisor.
int FilePageFontTenths(int tenths, int fileWidth, int fileHeight) {
  const int f = static_cast<int>(fileHeight * 3.125);
  // The divisor of a portrait page is kept as the program has always used it.
  const int d = fileWidth > fileHeight ? 2480 : 3708;
  return MulDiv(tenths, f, d) + 5;
}

// The result has at least one entry. Empty entries are kept: "800x600," gives "800x600" and "",
// and FilePageSize turns the latter into its default size.
std::vector<std::string> SplitPrintSizes(const std::string& setting) {
  std::string text;
  for (char c : setting)
    if (c != ' ' && c != '\t') text.push_back(c);
  if (text.empty()) text = "438x310,800x600,1024x768,1280x1028,1753x1240,3507x2480";
  std::vector<std::string> entries;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    entries.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return entries;
}

void FilePageSize(const std::string& entry, bool portrait, int& width, int& height) {
  const std::size_t x = entry.find_first_of("xX");
  width = std::atoi(entry.substr(0, x).c_str());
  height = x == std::string::npos ? 0 : std::atoi(entry.substr(x + 1).c_str());
  if (width <= 0 || height <= 0) {
    width = 3507;
    height = 2480;
  }
  // Swapping comes after the default is filled in, so a bad entry gives 2480 x 3507 in portrait.
  if (portrait) std::swap(width, height);
}

// These pairs of orientation and count are exactly the ones LayoutCells has a case for; a new
// choice needs a case there too, or it gets no cells.
const std::array<ScnLayoutChoice, 7>& LayoutChoices() {
  static const std::array<ScnLayoutChoice, 7> choices = {{
      {"横：1ページ1画面", 1, true},
      {"横：1ページ4画面", 4, true},
      {"縦：1ページ1画面", 1, false},
      {"縦：1ページ2画面", 2, false},
      {"縦：1ページ8画面", 8, false},
      {"縦：1ページ32画面", 32, false},
      {"横：1ページ64画面", 64, true},
  }};
  return choices;
}

int ClampCopies(int copies) { return std::clamp(copies, 1, 32767); }

namespace {

// A byte that can follow a lead byte as the second half of its character.
bool IsTrailByte(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

// Works on CP932 bytes. The final trimming may look at single bytes because a blank or a dot is
// below 0x40 and so cannot be the second half of a kept character. "A/B." becomes "A_B", and ".."
// becomes empty, which makes SafeFolderName go on to its fallback.
std::string ReduceName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    // Only a whole double-byte character is kept: a lead byte left alone at the end would take the
    // "\" put after the name as its trail byte, and one before a byte that cannot trail it would
    // hide that byte ("/", ":") from the checks below; such a lead byte becomes "_".
    if (platform::text::IsLeadByte(c)) {
      if (i + 1 < name.size() && IsTrailByte(static_cast<unsigned char>(name[i + 1]))) {
        out.push_back(name[i]);
        out.push_back(name[++i]);
      } else {
        out.push_back('_');
      }
      continue;
    }
    const bool unusable = c < 0x20 || c == 0x7F || std::string_view("\\/:*?\"<>|").find(static_cast<char>(c)) !=
                                                       std::string_view::npos;
    out.push_back(unusable ? '_' : static_cast<char>(c));
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}

}  // namespace

std::string SafeFolderName(const std::string& title, const std::string& fallback) {
  std::string name = ReduceName(title);
  if (!name.empty()) return name;
  name = ReduceName(fallback);
  return name.empty() ? std::string("course") : name;
}

std::string CourseFolderNameOf(const std::string& cap) {
  return GetPathFileName(RemoveTrailingSeparator(GetPathFolder(cap)), true);
}

// Decides which old files ScnMetafileOutput deletes, so it has to stay strict: "P0012.EMF"
// matches, "p12.emf" and "page1.emf" do not.
bool IsPageFileName(const std::string& name) {
  if (name.size() != 9 || (name[0] != 'p' && name[0] != 'P')) return false;
  for (int i = 1; i <= 4; ++i)
    if (name[i] < '0' || name[i] > '9') return false;
  std::string ext = name.substr(5);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".emf";
}

std::string PageFileName(int page) {
  char name[32];
  std::snprintf(name, sizeof name, "p%04d.emf", page);
  return name;
}

// Only a final ".svg", in any case, is taken off; another extension stays in the name, so
// "run.txt" gives "run.txtp0001.svg".
std::string SvgPagePath(const std::string& path, int page) {
  std::string stem = path;
  if (stem.size() >= 4) {
    std::string ext = stem.substr(stem.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".svg") stem.resize(stem.size() - 4);
  }
  char name[32];
  std::snprintf(name, sizeof name, "p%04d.svg", page);
  return stem + name;
}

// Example: area 0, 0, 1000, 800, landscape, 4 screens, inset 8, gap 24, caption band 20, bitmap
// 640 x 480. Cells are (984 - 24) / 2 = 480 wide and rows 400 high, leaving 380 above the caption.
// The factors are 0.75 and about 0.79, so 0.75 is used and the image is 480 x 360. The first cell
// is 8, 10, 488, 370, and the second column starts at x 512.
std::vector<VRect> LayoutCells(const VRect& area, bool landscape, int perPage, int inset, int columnGap,
                               int captionBand, int bitmapWidth, int bitmapHeight) {
  const int left = area.left + inset;
  const int w = area.right - inset - left;
  const int h = area.bottom - area.top;
  const int g = columnGap;
  int columns = 0, rows = 0, cellWidth = 0, rowHeight = 0;
  if (landscape) {
    switch (perPage) {
      case 1: columns = 1, rows = 1, cellWidth = w, rowHeight = h; break;
      case 4: columns = 2, rows = 2, cellWidth = (w - g) / 2, rowHeight = h / 2; break;
      case 64: columns = 8, rows = 8, cellWidth = (w - 7 * g) / 8, rowHeight = h / 8; break;
      default: break;
    }
  } else {
    switch (perPage) {
      // One screen on a portrait page takes the upper half, as two would each.
      case 1: columns = 1, rows = 1, cellWidth = w, rowHeight = h / 2; break;
      case 2: columns = 1, rows = 2, cellWidth = w, rowHeight = h / 2; break;
      case 8: columns = 2, rows = 4, cellWidth = (w - g) / 2, rowHeight = h / 4; break;
      case 32: columns = 4, rows = 8, cellWidth = (w - 3 * g) / 4, rowHeight = h / 8; break;
      default: break;
    }
  }
  std::vector<VRect> cells;
  // Returning here also keeps the divisions below from meeting a zero bitmap size.
  // ScnPrintRunC::Prepare takes the missing cells as a failure.
  if (columns == 0 || bitmapWidth <= 0 || bitmapHeight <= 0) return cells;
  const double space = rowHeight - captionBand;
  const double byWidth = static_cast<double>(cellWidth) / bitmapWidth;
  const double byHeight = space / bitmapHeight;
  double scale = std::max(byWidth, byHeight);
  if (bitmapWidth * scale > cellWidth || bitmapHeight * scale > space) scale = std::min(byWidth, byHeight);
  const int imageWidth = static_cast<int>(bitmapWidth * scale);
  const int imageHeight = static_cast<int>(bitmapHeight * scale);
  // Columns are the outer loop, so slot 1 of a 2 x 2 page lies below slot 0, not beside it.
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const int x = left + (cellWidth - imageWidth) / 2 + i * (cellWidth + g);
      // Image and caption band are centred in the row as one block, which keeps the band free
      // directly under the image.
      const int y = area.top + j * rowHeight + (rowHeight - imageHeight - captionBand) / 2;
      cells.push_back({x, y, x + imageWidth, y + imageHeight});
    }
  }
  return cells;
}

// Decided from the options alone, before texts are known, so the band stays reserved even if the
// course values turn out empty.
bool HeaderBandReserved(const ScnPrintOptions& o) {
  if (!o.infoAllowed) return false;
  if (!o.noGroupBreak && (o.rangeKind == 0 || o.rangeKind == 3)) return true;
  return o.courseName || o.organisation || o.author || o.renewalDate;
}

// The later labels begin with a full-width space that separates them from the part before; which
// form is used depends on whether text is already there, not on the position in the table.
std::string BuildHeaderText(const ScnPrintOptions& o, const std::function<std::string(const char*)>& cap) {
  struct Part {
    bool asked;
    const char* first;
    const char* later;
    const char* key;
  };
  const Part parts[] = {
      {o.courseName, "教材名：", "教材名：", "COURSE"},
      {o.organisation, "作成機関：", "　作成機関：", "ORGANNAME"},
      {o.author, "作成者：", "　作成者：", "AUTHOR"},
      {o.renewalDate, "更新日：", "　更新日：", "RENEWALDAY"},
  };
  std::string text;
  for (const Part& part : parts) {
    if (!part.asked) continue;
    text += Sjis(text.empty() ? part.first : part.later);
    if (cap) text += cap(part.key);
  }
  return text;
}

// DrawPage appends this directly to the header text, so the separating space has to come from
// here.
std::string GroupLine(const ScnPrintOptions& o, const std::string& groupId, bool hasTitle, const std::string& title,
                      bool headerTextEmpty) {
  if (o.noGroupBreak || groupId.empty()) return "";
  std::string line = Sjis(headerTextEmpty ? "画面群：" : "　画面群：") + groupId;
  if (hasTitle) line += Sjis("：") + title;
  return line;
}

// Below 4 screens a page there is room for labels; from 4 on it is just "id：name", or the one part
// asked for.
std::string ScreenCaption(const ScnPrintOptions& o, const std::string& id, const std::string& name) {
  if (!o.infoAllowed) return "";
  std::string caption;
  if (o.perPage < 4) {
    if (o.screenCode) caption = Sjis("画面コード：") + id;
    if (o.screenName) caption += Sjis(caption.empty() ? "画面名：" : "　画面名：") + name;
    return caption;
  }
  if (o.screenCode) caption = id;
  if (o.screenName) caption += (caption.empty() ? std::string() : Sjis("：")) + name;
  return caption;
}

// Example with 4 a page and groups of 5 and 2 screens: with group breaks there are three pages
// holding 4, 1 and 2 screens; without them two pages holding 4 and 3.
std::vector<PlannedPage> PlanPages(const std::vector<ScnPrintGroup>& groups, int perPage, bool noGroupBreak) {
  std::vector<PlannedPage> pages;
  if (perPage <= 0) return pages;
  int k = 0;
  for (const ScnPrintGroup& group : groups) {
    k = noGroupBreak ? k % perPage : 0;
    for (const std::string& id : group.screens) {
      const int c = k % perPage;
      // The counter starts at 0, so the very first screen opens a page and pages.back() exists
      // below. A group larger than a page repeats its id on each page it opens.
      if (c == 0) pages.push_back({noGroupBreak ? std::string() : group.id, {}});
      pages.back().cells.push_back({c, id});
      ++k;
    }
  }
  return pages;
}
