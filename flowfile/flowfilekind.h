// Plugs the flow file into the course-object file cache.
#pragma once

#include "core/strutil.h"
#include "storage/filemanager.h"

class DFlwObjC;

// The curriculum codes of a screen group: the distinct non-empty codes (compared ignoring case) of
// the learning-control files of its screens, in item order, without the default code
// "jp000000000000" in any case. The screen `skip_id` (compared ignoring case; "" skips none) is
// left out. The learning-control files are taken from the cache (loaded when needed).
StringList CollectFlowContentCodes(FFileManagerC& cache, const DFlwObjC& flow, const std::string& skip_id = "");

// Registers the flow file (kind 1) with the cache; before each save of a flow its curriculum codes
// are collected afresh. The program does this once at start-up.
void RegisterFlowFileKind(FFileManagerC& cache);
