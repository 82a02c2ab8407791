// New flow files and the goals that screen groups pass on to their sub screen groups.
#pragma once

#include <string>
#include <vector>

#include "storage/filemanager.h"

// Writes a new flow file for the screen-group id in the current course: one line holding a start
// item, an item of each kind of `extra_kinds` in order (a kind that can't be made is skipped) and
// an end item, titled with the file's title (the id in lower case). `path_out`, when given,
// receives the file's full path. The result of the save.
bool CreateFlowFile(const std::string& flow_id, std::string* path_out = nullptr,
                    const std::vector<int>* extra_kinds = nullptr);

// Replaces the goals and response categories of the target screen group's cached flow by copies
// of the source's; with `save` the target is written at once. Nothing when either id is empty or
// either flow can't be had.
void CopyFlowContent(FFileManagerC& cache, const std::string& target_id, const std::string& source_id, bool save);
