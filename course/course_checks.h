// The checks a course gets before it is opened: whether it was made by an older or a newer
// version, and whether the curriculum guideline its codes belong to is installed; and the removal
// of a course's curriculum codes with its report "courseofyelvo.txt". Questions and warnings go
// through the message-box interface.
#pragma once

#include <functional>
#include <string>

// Shows a file with the desktop's program for it.
using OpenDocumentFn = std::function<void(const std::string& path)>;

// Sets how the report of removed codes is shown (platform::process::OpenWithAssociatedProgram
// until another is set); an empty function restores that.
void SetOpenDocument(OpenDocumentFn open);

// Decides whether the course of that course.cap may be opened: 6 (IDYES) to open it, 7 (IDNO)
// not. A course of a newer version is refused; one of an older version is converted in place when
// the author agrees; a current one whose curriculum codes belong to a guideline other than the
// default one is opened with it, or has its codes removed, as the author chooses. When codes are
// to be removed and cannot be, a course whose guideline is installed opens with that guideline
// (GUIDANCE as it was); any other stays shut, never opened with codes nothing can read.
int CheckOldCourseFormat(const std::string& cap_path);

// Writes the report of the curriculum codes the course's screens carry into the course folder,
// resets the code of every such screen to the default, empties the course's curriculum entries
// and shows the report. The entries are emptied only when a screen carried a code. False, after a
// message naming the report file, when the report cannot be written: then nothing is changed.
bool RemoveCurriculumCodes(const std::string& cap_path);

// The course's guideline date ([COMMON] GUIDANCE, "20020401" by default) goes to `date`. True when
// an installed guideline folder (ItemPoolSystemPath\courseofyelvo*) has that enforcement date; that
// folder then becomes [SYSTEM] GuidancePath.
bool SelectCourseGuidance(const std::string& cap_path, std::string& date);

// True when the default guideline folder ([SYSTEM] DefaultGuidancePath) holds "guidance.xml" with
// the course's enforcement date.
bool IsDefaultCourseGuidance(const std::string& cap_path);
