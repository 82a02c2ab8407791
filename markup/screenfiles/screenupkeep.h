// Upkeep of a screen: the first learning-control file of a new screen, the clean-up of its folder,
// and the renumbering of the goal and category numbers its answer columns hold after the course's
// goals or response categories were reordered.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"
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

// Tidies the folder of a screen (page id) of the current course: files the page no longer refers
// to are deleted, referenced files spelled differently in case get the page's spelling, and
// drawings without their rendered picture are dropped. "guidance.txt" is deleted only with
// `guidance` set, for a screen whose learning-control head does not say status '2' (or, when it
// does or cannot be read, whose page has no password form).
// The page is taken from the cache, unsaved edits included; when it was already cached, the page
// as saved on disk counts as well, so that discarding those edits afterwards cannot leave the
// saved page naming deleted files. When the saved page cannot be read, no file is touched, nor
// when the screen folder is a link or leads out of the course (see CleanScreenFolderFiles).
// `other_folders`, when given, receives the course-relative paths (lower case) of the files in
// other folders of the course that the page uses. Objects the clean-up itself loaded into the
// cache are closed again. File errors are passed over one file at a time; nothing is reported.
void CleanScreenFolder(FFileManagerC& cache, const std::string& id, bool guidance, StringList* other_folders = nullptr);
