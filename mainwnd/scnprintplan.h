// The screen printing's plan, without windows or devices: which screens are printed (collected
// from the course tree through the main window's messages), the layout values, fonts and page
// size of a run, the header, group and caption texts, where the cells of a page lie and which
// screen goes into which cell of which page. The run (mainwnd/scnprintrun.h) draws what this
// plans; the options dialog (mainwnd/gui/scnprintdlg.h) fills the options.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/types.h"

// What the options dialog hands to the run.
struct ScnPrintOptions {
  VRect page;  // the printable area in device pixels, or 0, 0, file width, file height
  int perPage = 1;  // 1, 2, 4, 8, 32 or 64
  int copies = 1;
  bool includeSubGroups = false;
  bool infoAllowed = false;  // the page is at least B5, or file output
  bool printBackground = false;
  bool noGroupBreak = false;  // no page break per screen group
  bool courseName = false;
  bool screenName = false;
  bool screenCode = false;
  bool renewalDate = false;
  bool author = false;
  bool organisation = false;
  int rangeKind = 0;  // 0 all, 1 current screen, 2 selection, 3 screen group
  int first = 0;
  int last = 0;
  int fileWidth = 0;
  int fileHeight = 0;
  bool landscape = true;
  bool fileOutput = false;
  std::string folder;  // ends with "\"
};

// One group of screens to print: their ids in print order and the screen group's id ("" for the
// single current screen).
struct ScnPrintGroup {
  std::vector<std::string> screens;
  std::string id;
};

// Sends a message to the main window (message, wParam, lParam) and returns its result.
using MainWindowSender = std::function<std::intptr_t(unsigned, std::uintptr_t, std::intptr_t)>;

// The groups of the options' range: the current screen (1); every screen of the course from
// "f0000001" with its sub screen groups (0, which sets first and the include flag in `options`);
// a screen group with or without its sub groups (3); the flowchart selection (2) from the
// flowchart's key and the ids kept when the run started. Empty when the tree gives nothing.
std::vector<ScnPrintGroup> CollectScreens(ScnPrintOptions& options, const std::string& flowchartKey,
                                          const std::vector<std::string>& selectedIds, const MainWindowSender& send);

// The layout values of a run in pixels at 96 dots per inch.
struct ScnPrintLayoutValues {
  int margin = 0;
  int headerGap = 0;
  int inset = 0;
  int columnGap = 0;
  int textSpacing = 0;
};
ScnPrintLayoutValues LayoutValuesFor(int perPage);

// Font sizes in tenths of a point: the caption's and the header's, and a size as it is used for a
// file page of fileWidth x fileHeight pixels.
int CaptionFontTenths(int perPage, bool infoAllowed);
int HeaderFontTenths(bool infoAllowed);
int FilePageFontTenths(int tenths, int fileWidth, int fileHeight);

// The entries of the [System] PrintSize setting: blanks removed, split at ","; the built-in list
// when the setting is empty.
std::vector<std::string> SplitPrintSizes(const std::string& setting);
// The file page size of an entry "<width>x<height>"; 3507 x 2480 when either number is 0 or
// missing; swapped for portrait.
void FilePageSize(const std::string& entry, bool portrait, int& width, int& height);

// The layout radios of the options dialog: screens per page and orientation.
struct ScnLayoutChoice {
  const char* label;  // UTF-8
  int perPage;
  bool landscape;
};
const std::array<ScnLayoutChoice, 7>& LayoutChoices();

// The copies the spin takes: 1 to 32767.
int ClampCopies(int copies);

// The course title reduced to one folder name that stays inside the folder it is put in: path
// separators and characters a file name cannot hold become "_", and so does a lead byte without
// its trail byte; trailing blanks and dots go; an
// empty result, "." or ".." gives `fallback` treated the same way, and "course" when that is
// unusable too.
std::string SafeFolderName(const std::string& title, const std::string& fallback);
// The name of the folder that holds a course's "course.cap" (a trail byte 0x5C is no separator).
std::string CourseFolderNameOf(const std::string& cap);

// Whether a page file name is one a run writes ("p" and four digits, ".emf", any case).
bool IsPageFileName(const std::string& name);
// The page file name of page n (from 1).
std::string PageFileName(int page);
// The file of page `page` (from 1) of a run printed to the SVG file `path`, which holds one page:
// the path less its ".svg" with "p0001.svg", "p0002.svg"… after it, as the metafile pages are
// named ("C:\\out\\run.svg" gives "C:\\out\\runp0001.svg").
std::string SvgPagePath(const std::string& path, int page);

// The cells of a page: the area narrowed by `inset` on the left and right, divided by the
// orientation and screens per page, each cell holding the bitmap scaled by one factor to fit
// above its caption band. Listed column by column. No cells for an unknown combination.
std::vector<VRect> LayoutCells(const VRect& area, bool landscape, int perPage, int inset, int columnGap,
                               int captionBand, int bitmapWidth, int bitmapHeight);

// Whether the page reserves a header band.
bool HeaderBandReserved(const ScnPrintOptions& options);
// The header text from the course's [COMMON] values (`cap` gives one by key; CP932).
std::string BuildHeaderText(const ScnPrintOptions& options, const std::function<std::string(const char*)>& cap);
// The line of a screen group at the head of its pages: "" without page breaks per group or
// without a group id; else "画面群：" (after header text "　画面群："), the id and "：title" when a
// title could be had (`hasTitle`).
std::string GroupLine(const ScnPrintOptions& options, const std::string& groupId, bool hasTitle,
                      const std::string& title, bool headerTextEmpty);
// The caption under a screen (CP932).
std::string ScreenCaption(const ScnPrintOptions& options, const std::string& id, const std::string& name);

// One page of a run: the group line at its head and its cells (cell number and screen id).
struct PlannedCell {
  int cell = 0;
  std::string screenId;
};
struct PlannedPage {
  std::string groupId;  // the group whose line heads the page ("" for none)
  std::vector<PlannedCell> cells;
};
// The pages of a run: screens placed by a running slot counter, a new page per group unless
// `noGroupBreak`, in which case groups run on and no group heads a page.
std::vector<PlannedPage> PlanPages(const std::vector<ScnPrintGroup>& groups, int perPage, bool noGroupBreak);
