// The mouse pointers of the editors' cursor table as window cursors.
#pragma once

#include <wx/cursor.h>
#include <wx/image.h>

#include "core/gdicache.h"

// The program's own picture of a cursor resource (32 by 32, masked, with its hot spot set), or
// an invalid image for a resource not drawn here.
wxImage ProgramCursorImage(int resource);

// The cursor of a table entry: the system shape it names, or the program's own picture.
// A null entry (no table yet) or a program picture not drawn here gives the arrow.
wxCursor CursorOf(const EditorCursor* cursor);

// The cursor of an index of the editors' cursor table (GdiObjCacheC::GetCursor).
wxCursor CursorOfIndex(int index);
