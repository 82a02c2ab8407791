// The question-set template editor that the main window's item "Mirnテンプレートの編集" opens. The
// editor itself belongs to the question-set wizard, which registers it at start-up; until one is
// registered the item stays disabled.
#pragma once

#include "platform/ui/message_ui.h"

class MirnTemplateEditorI {
 public:
  virtual ~MirnTemplateEditorI() = default;
  // Runs the editor modally over `owner`; what it edits it saves itself, nothing is handed back.
  virtual void RunTemplateEditor(platform::ui::OwnerWindow owner) = 0;
};

// Installs the editor (not owned; null removes it) and returns the one before.
MirnTemplateEditorI* SetMirnTemplateEditor(MirnTemplateEditorI* editor);
// The registered editor; null while there is none.
MirnTemplateEditorI* GetMirnTemplateEditor();

// What the menu item asks: true while an editor is registered.
bool IsMirnTemplateEditorAvailable();
// The item's command: runs the registered editor; false (nothing shown) without one.
bool RunMirnTemplateEditor(platform::ui::OwnerWindow owner);
