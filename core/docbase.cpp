/*
 * Keeps a document's name and display title, sends renames to the main window, and forwards
 * property editing to one callback shared by all documents. A name set here flows through
 * UpdateTitle to the title sink, if there is one.
 */
#include "core/docbase.h"

#include "core/appenv.h"
#include "core/scndialogs.h"
#include "core/screengroups.h"
#include "core/winmsg.h"
#include "platform/text/cp932.h"

namespace {

// A function-local static is built on first use, so an editor can be registered even during static
// initialisation.
DDocBaseC::PropertiesEditor& PropertiesEditorSlot() {
  static DDocBaseC::PropertiesEditor editor;
  return editor;
}

}  // namespace

// For ids starting with t or e the given name is dropped: "t12" looks up the group title of "f12",
// or uses "f12" itself, and adds a start or end suffix.
void DDocBaseC::SetDocName(const std::string& name) {
  name_ = name;
  const std::string id = GetObjectId();
  if (!id.empty() && (id[0] == 't' || id[0] == 'e')) {
    const std::string flow_id = "f" + id.substr(1);
    std::string title;
    ScreenGroupInfoI* groups = GetScreenGroupInfo();
    if (groups == nullptr || !groups->GetScreenGroupTitle(flow_id, title)) title = flow_id;
    name_ = platform::text::Sjis("「") + title + platform::text::Sjis("」の") +
            platform::text::Sjis(id[0] == 't' ? "開始" : "終了");
  }
  UpdateTitle();
}

void DDocBaseC::UpdateTitle() {
  title_ = name_ + " : " + GetObjectId();
  if (title_sink_) title_sink_(title_);
}

// True means only that the request was sent; `name_` is not changed here. A missing view or
// dialog, or a cancel at either prompt, gives false.
bool DDocBaseC::Rename() {
  using namespace platform::ui;
  if (view_ == nullptr) return false;
  const int answer = CurrentMessageUi().ShowBox(
      "Veltrin", platform::text::Sjis("画面名の変更を行うとドキュメントが保存されます。\nよろしいですか？"),
      MB_OKCANCEL | MB_ICONINFORMATION, owner_);
  if (answer != IDOK) return false;
  ScreenDialogsI* dialogs = GetScreenDialogs();
  std::unique_ptr<DlgInputNameC> dialog = dialogs != nullptr ? dialogs->MakeInputName() : nullptr;
  if (!dialog) return false;
  dialog->SetData(name_);
  if (dialog->DoModal(owner_) != IDOK) return false;
  const std::string new_name = dialog->GetData();
  const std::string id = GetObjectId();
  // Both pointers refer to local strings, so they are valid only during this call.
  SendToMainWindow(UM_TREE_RENAME_OBJECT, AsWParam(id.c_str()), AsLParam(new_name.c_str()));
  return true;
}

bool DDocBaseC::CanCreateNew() const { return view_ != nullptr && GetAppEnv().IsCurrentCourse(""); }

// Returns the replaced editor so that a caller can restore it later; an empty one unregisters.
DDocBaseC::PropertiesEditor DDocBaseC::SetPropertiesEditor(PropertiesEditor editor) {
  PropertiesEditor previous = std::move(PropertiesEditorSlot());
  PropertiesEditorSlot() = std::move(editor);
  return previous;
}

bool DDocBaseC::HasPropertiesEditor() { return static_cast<bool>(PropertiesEditorSlot()); }

bool DDocBaseC::EditScreenProperties(void* view, const std::string& key, std::uintptr_t value, bool flag,
                                     int extra) {
  PropertiesEditor& editor = PropertiesEditorSlot();
  // Without a registered editor the answer is false.
  return editor && editor(*this, view, key, value, flag, extra);
}
