/*
 * Keeps one table slot per document type, holding its installed classes and registered template,
 * and beside the table one factory for menu bars. Setters drop an index outside the table and
 * class and template getters answer it with null. The state is global to the program and has no
 * locking.
 */
#include "core/gui/doctypes.h"

#include <wx/docview.h>

#include "core/gui/plaindoc.h"
#include "core/gui/viewbase.h"

namespace {

struct DocType {
  wxClassInfo* document = nullptr;
  wxClassInfo* view = nullptr;
  wxDocTemplate* docTemplate = nullptr;
};

DocType g_types[kDocTypeCount];
std::function<wxMenuBar*(int)> g_menuFactory;

bool Valid(int index) { return index >= 0 && index < kDocTypeCount; }

}  // namespace

void SetDocumentClasses(int index, wxClassInfo* document, wxClassInfo* view) {
  if (!Valid(index)) return;
  g_types[index].document = document;
  g_types[index].view = view;
}

wxClassInfo* GetDocumentClass(int index) {
  if (!Valid(index)) return nullptr;
  // The fallback is chosen at each call and separately for document and view, so classes installed
  // later still take effect.
  return g_types[index].document ? g_types[index].document : wxCLASSINFO(PlainDocumentC);
}

wxClassInfo* GetViewClass(int index) {
  if (!Valid(index)) return nullptr;
  return g_types[index].view ? g_types[index].view : wxCLASSINFO(VViewBaseC);
}

void SetDocumentTemplate(int index, wxDocTemplate* docTemplate) {
  if (Valid(index)) g_types[index].docTemplate = docTemplate;
}

wxDocTemplate* GetDocumentTemplate(int index) { return Valid(index) ? g_types[index].docTemplate : nullptr; }

int DocumentTypeOf(const wxDocTemplate* docTemplate) {
  // An unregistered slot also holds null, so without this test a null template would match the
  // first empty slot.
  if (!docTemplate) return -1;
  for (int i = 0; i < kDocTypeCount; ++i)
    if (g_types[i].docTemplate == docTemplate) return i;
  return -1;
}

void SetDocumentMenuFactory(std::function<wxMenuBar*(int index)> factory) { g_menuFactory = std::move(factory); }
bool HasDocumentMenuFactory() { return static_cast<bool>(g_menuFactory); }

// The index goes to the factory unchecked.
wxMenuBar* CreateDocumentMenuBar(int index) { return g_menuFactory ? g_menuFactory(index) : nullptr; }
