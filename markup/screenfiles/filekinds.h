// Plugs the screen files of this layer into the course-object file cache.
#pragma once

#include "storage/filemanager.h"

// Registers the learning-control file (kind 2), the page (kind 3) and the message file (kind 4)
// with the cache. The
// program does this once at start-up, before the first course is opened.
void RegisterScreenFileKinds(FFileManagerC& cache);
