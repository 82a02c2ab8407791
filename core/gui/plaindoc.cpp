/*
 * Keys the content-free document by its file name without folder or extension.
 */
#include "core/gui/plaindoc.h"

#include <wx/filename.h>

wxIMPLEMENT_DYNAMIC_CLASS(PlainDocumentC, wxDocument);

std::string PlainDocumentC::GetDocumentKey() {
  return wxFileName(GetFilename()).GetName().ToStdString(wxConvUTF8);
}
