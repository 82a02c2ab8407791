/*
 * One process-wide pointer holds the registered editor, and the menu item's enabled state and its
 * command both read it.
 */
#include "mainwnd/templateeditor.h"

namespace {
MirnTemplateEditorI* g_editor = nullptr;
}  // namespace

// The returned pointer lets a caller reinstall the earlier editor later.
MirnTemplateEditorI* SetMirnTemplateEditor(MirnTemplateEditorI* editor) {
  MirnTemplateEditorI* previous = g_editor;
  g_editor = editor;
  return previous;
}

MirnTemplateEditorI* GetMirnTemplateEditor() { return g_editor; }

bool IsMirnTemplateEditorAvailable() { return g_editor != nullptr; }

bool RunMirnTemplateEditor(platform::ui::OwnerWindow owner) {
  if (!g_editor) return false;
  g_editor->RunTemplateEditor(owner);
  return true;
}
