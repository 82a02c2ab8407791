// The course jumps a course still holds: what the course manager prunes its course-jump table
// ([succeed] of course.cap) against when the course is left.
#pragma once

#include <string>

#include "core/strutil.h"
#include "storage/filemanager.h"

// Empties `ids`, then appends the upper-cased id of every course-jump item of every screen group
// of the course folder (a trailing "\" expected), one entry per item. A screen group the cache
// holds counts as it stands there, unsaved edits included; every other flow file of the folder
// ("*.flw" with a screen-group id) as saved, read without entering the cache and without touching
// the course manager. False when the list may be short: no folder given, the folder cannot be read,
// or a flow file cannot (the others are still collected); a caller that prunes by the list then
// keeps what it has, since a jump of the unread file would be lost for good.
bool CollectCourseJumpIds(FFileManagerC& cache, const std::string& course_folder, StringList& ids);
