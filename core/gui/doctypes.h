// The two document types of the editor: index 0 the flowchart, index 1 the screen. Their
// document and view classes are installed by the subsystems that build them (before start-up);
// the start-up registers one document template per type in this order, and the views ask here for
// the menu bar of their child frames, which the main window builds.
#pragma once

#include <functional>

class wxClassInfo;
class wxDocTemplate;
class wxMenuBar;

inline constexpr int kFlowchartDocType = 0;
inline constexpr int kScreenDocType = 1;
inline constexpr int kDocTypeCount = 2;

// The classes of a type; until installed, the plain document (core/gui/plaindoc.h) with the bare
// view base.
void SetDocumentClasses(int index, wxClassInfo* document, wxClassInfo* view);
wxClassInfo* GetDocumentClass(int index);
wxClassInfo* GetViewClass(int index);

// The template registered for a type (not owned; null when none) and the type of a template (-1
// for none of them).
void SetDocumentTemplate(int index, wxDocTemplate* docTemplate);
wxDocTemplate* GetDocumentTemplate(int index);
int DocumentTypeOf(const wxDocTemplate* docTemplate);

// Who builds the menu bar of a child frame of a type (the main window); null without one.
void SetDocumentMenuFactory(std::function<wxMenuBar*(int index)> factory);
bool HasDocumentMenuFactory();
wxMenuBar* CreateDocumentMenuBar(int index);
