// Upkeep of a screen's learning-control file: the first file of a new screen, and the renumbering
// of the goal and category numbers its answer columns hold after the course's goals or response
// categories were reordered.
#pragma once

#include <string>
#include <vector>

#include "storage/filemanager.h"

// The screen number a new learning-control file stores for a page id: 0 for a title or end page;
// otherwise the id without its first character read as a whole decimal number, 1 when that is no
// number ("d0000012" gives 12, "dABC" 1).
int ScreenNumberOfId(const std::string& id);

// Writes a new learning-control file "frame.scn" for the page id in the current course: the head
// of a new screen (code "jp000000000000", status '1') and default control settings numbered by
// ScreenNumberOfId. `path_out`, when given, receives the file's full path. The result of the save.
bool CreateScreenControlFile(const std::string& id, std::string* path_out = nullptr);

// A response category's position as an expected answer's first flag writes it: 1-9 as "1"-"9",
// 10 as "0", 11-16 as "a"-"f". CategoryPositionOfFlag gives 0 for any other character,
// CategoryFlagOfPosition 'x' for a position outside 1..16.
int CategoryPositionOfFlag(char flag);
char CategoryFlagOfPosition(int position);

// Renumbers the goals and response categories stored in the answer columns of a screen's cached
// learning-control file. Both orders list the old 1-based numbers in their new order: a goal
// number above 0 becomes its position in `goal_order` (0 when missing), a category flag the
// position of its category in `category_order` ('x' when missing). Marks the object modified;
// the cache saves it. Nothing for a title or end page id or when the file can't be had.
void RenumberGoalsAndCategories(FFileManagerC& cache, const std::string& id, const std::vector<int>& goal_order,
                                const std::vector<int>& category_order);
