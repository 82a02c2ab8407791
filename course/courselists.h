// Lists over a course's screen groups: the course objects reachable from the main screen group,
// the objects one screen group refers to, and the course's screens grouped by curriculum code.
// A course is named by the full path of its "course.cap"; the current course's files come from
// the file cache, another course's are read into temporary objects.
#pragma once

#include <string>
#include <vector>

#include "core/strutil.h"
#include "flowfile/goalinfo.h"

// One list of strings among several (a group of screens: its code, then the screen ids).
using StringArrayC = StringList;

// True when a curriculum content code names a grade or field: its characters 7 and 8 read as a
// number above 0 (a code too short to hold them is padded with "0").
bool CheckContentCode(const std::string& code);

// The parts of a curriculum code "jp" + 12 digits, as texts: school (character 3), subject (4-6),
// grade (7-8) and contents 1 to 3 (9-10, 11-12, 13-14). A code shorter than 2 characters reads as
// "jp"; every code is padded with "0" so that each part exists. The country is always "jp".
void SplitCodeText(const std::string& code, std::string& country, std::string& school, std::string& subject,
                   std::string& grade, std::string& content1, std::string& content2, std::string& content3);

// SplitCodeText with subject, grade and contents read as whole numbers (a part that does not read
// gives 0). True when the grade is above 0, that is when the code names a grade or field.
bool SplitCode(const std::string& code, std::string& country, std::string& school, int& subject, int& grade,
               int& content1, int& content2, int& content3);

// Empties `list`; for a screen-group id, appends the names of its screens, sub screen groups and
// course jumps in item order. Nothing when the flow file cannot be read.
void ListFlowReferences(const std::string& course, const std::string& flow_id, StringList& list);

// The main screen group ([COMMON] MAIN of the course.cap, without its extension), then breadth
// first every screen, sub screen group and course jump reachable from it, each once (case aside).
void ListCourseObjectIds(const std::string& course, StringList& list);

// One group per valid curriculum code, in the order the codes are first met: the code, then the
// ids of its screens in course order. Title and end pages, screens without a page or whose
// learning-control file cannot be read, and invalid codes are passed over. "" means the current
// course; nothing without one.
void GroupScreensByCurriculumCode(const std::string& course, std::vector<StringArrayC>& groups);

// The goal sentence shown for a goal in the flow property sheet and the learning dialogs: the
// prefix, the text, then the three brackets with the fixed words "によって" and "事ができる" (the
// same sentence the flow file keeps); "" for null.
std::string FormatGoalText(const GOAL_INFO* goal);
