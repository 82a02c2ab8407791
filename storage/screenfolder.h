// Tidying a screen folder: the files the page no longer refers to are deleted, referenced files
// whose names differ from the page's spelling only in case get the page's spelling (the browser
// that plays a course tells case apart), and drawings whose rendered picture is gone are dropped.
// This part works on names only; the caller gathers what the page refers to.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"

// A file whose name differs from the page's reference to it only in case.
struct RENAME_ITEM {
  std::string found;       // the name as on disk
  std::string referenced;  // the name as the page writes it
};
using RENAME_LIST = std::vector<RENAME_ITEM>;

// What a clean-up does with the files directly in a screen folder.
struct ScreenFolderPlan {
  StringList deletions;  // names of files to delete
  RENAME_LIST renames;
};

// Decides, for each file name of a screen folder (names compared without regard to case):
// "text.html", "frame.scn", "kr.msg" and, with `keep_guidance`, "guidance.txt" stay; drawings
// ("...ils") are left to the drawing pass of CleanScreenFolderFiles; a metafile (".wmf", ".emf")
// stays while its ".png" namesake is referenced; a referenced name stays, with a rename when the
// spelling differs; every other file is deleted.
void PlanScreenFolderCleanup(const StringList& file_names, const StringList& referenced, bool keep_guidance,
                             ScreenFolderPlan& plan);

// Applies the plan for the files of `folder` (ending in "\"), then deletes every drawing "*.ils"
// that has no other file of the same title beside it. A file that cannot be deleted or renamed is
// left as it is and the next one is tried; nothing is reported. Nothing is touched unless `folder`
// is a folder of the course in `course_folder` itself: a screen folder that is a link (to a folder
// outside the course, or to another folder of it), that leads out of the course through a link
// above it, or that is the course folder, holds files that are not the screen's.
void CleanScreenFolderFiles(const std::string& folder, const std::string& course_folder, const StringList& referenced,
                            bool keep_guidance);

// Appends the course-relative paths (lower case, "\" separators) of the files in other folders of
// the same course that the references name: those that begin with one "../" and still hold a
// folder part after it.
void ListOtherFolderReferences(const StringList& referenced, StringList& out);
