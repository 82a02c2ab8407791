/*
 * Turns a chosen file into texts for the Java-applet fields, and the filled form into an
 * APPLET_INFO record. ApplyAppletArchive cuts the common folder off an archive path and
 * AcceptAppletForm puts it back before looking for the file, so both need the same folder text.
 * The checks run one after another and the first failure ends them with the number of the control
 * concerned. The record is built in a local, which is why a failed check leaves the caller's
 * values alone.
 */
#include "screenedit/appletedit.h"

#include <optional>

#include "core/message.h"
#include "core/pathutil.h"
#include "platform/text/cp932.h"
#include "platform/ui/message_ui.h"
#include "screenedit/framerect.h"

using platform::text::Sjis;

namespace {

// The length test comes first because the unsigned subtraction would wrap for a text shorter than
// the ending.
bool EndsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && EqualsNoCaseMb(std::string_view(text).substr(text.size() - end.size()), end);
}

// A leading separator also covers network paths; "lib\a.jar" has neither that nor a drive and
// counts as relative.
bool IsAbsolute(const std::string& path) {
  if (path.empty()) return false;
  if (path[0] == '\\' || path[0] == '/') return true;
  std::string drive;
  SplitPath(path, &drive, nullptr, nullptr, nullptr);
  return !drive.empty();
}

}  // namespace

std::string AppletDialogCaption(int run_before_display) {
  return run_before_display == -1 ? Sjis("JavaApplet回答領域設定") : Sjis("JavaAppletの領域設定");
}

AppletArchiveFieldsC ApplyAppletArchive(const std::string& path, const std::string& common_folder) {
  AppletArchiveFieldsC fields;
  if (path.empty()) return fields;
  if (EndsWithNoCase(path, ".class") || EndsWithNoCase(path, ".dll")) {
    fields.set_main_class = true;
    fields.main_class = GetPathFileName(path, true);
    fields.class_path = path;
    return fields;
  }
  std::string shown = path;
  // The folder is expected with its trailing separator: "C:\course\common\" turns
  // "C:\course\common\lib\a.jar" into "lib\a.jar". Without it the rest would start with "\", and
  // IsAbsolute would take it for a full path at OK.
  if (!common_folder.empty() && path.size() >= common_folder.size() &&
      EqualsNoCaseMb(std::string_view(path).substr(0, common_folder.size()), common_folder))
    shown = path.substr(common_folder.size());
  fields.set_main_class = true;
  // The main class is only a guess from the archive's name: "clock.jar" gives "clock.class".
  fields.main_class = GetPathFileName(path, false) + ".class";
  fields.archive_text = shown;
  fields.archive_ticked = true;
  return fields;
}

StringList AppletVariableRows(const StringList& names) {
  StringList rows;
  for (const std::string& name : names)
    if (name != "null") rows.push_back(name);
  return rows;
}

StringList AppletRowNumbers(int rows) {
  StringList numbers;
  for (int i = 1; i <= rows; ++i) numbers.push_back(std::to_string(i));
  return numbers;
}

std::string AppletDllQuestion() {
  return Sjis(
      "教材を実行するPCに「Microsoft .NET Framework Version 1.1」と「Microsoft J# ブラウザ コントロール "
      "Version 1.1b」\nがインストールされている必要があります。");
}

AppletFormField AcceptAppletForm(const AppletFormC& form, const std::string& common_folder, APPLET_INFO& applet,
                                 int& run_before_display) {
  if (form.main_class.empty()) {
    ShowMessage("MID_Dlg002_ErrData_mainClass");
    return kAppletFieldMainClass;
  }
  if (EqualsNoCaseMb(GetPathExtension(form.main_class), "dll")) {
    const int answer = platform::ui::CurrentMessageUi().ShowBox(
        "Veltrin", AppletDllQuestion(), platform::ui::MB_OKCANCEL | platform::ui::MB_ICONINFORMATION, nullptr);
    if (answer == platform::ui::IDCANCEL) return kAppletFieldMainClass;
  }
  // These defaults stay for a field whose text holds no number, since the loop skips it. Width is
  // checked before height, so with "0" in both only the width message appears.
  int sizes[2] = {1, 1};
  const struct {
    const std::string* text;
    const char* message;
    AppletFormField field;
  } size_fields[2] = {{&form.width, "MID_Dlg002_ErrData_width", kAppletFieldWidth},
                      {&form.height, "MID_Dlg002_ErrData_height", kAppletFieldHeight}};
  for (int i = 0; i < 2; ++i) {
    const std::optional<int> value = ReadWholeNumber(*size_fields[i].text);
    if (!value) continue;
    if (*value < 1) {
      ShowMessage(size_fields[i].message);
      return size_fields[i].field;
    }
    sizes[i] = *value;
  }
  std::string archive;
  if (form.archive_ticked) {
    archive = form.archive_text;
    if (!IsAbsolute(archive)) archive = common_folder + archive;
    // The typed text is tested for emptiness, not the joined path, because an empty text has by
    // now become the common folder itself.
    if (form.archive_text.empty() || !FileExists(archive)) {
      ShowMessage("MID_ExistCheck_notFound", &form.archive_text);
      return kAppletFieldArchive;
    }
  } else if (!form.class_path.empty()) {
    // With the box unticked, a held ".class" or ".dll" path takes the archive's place, without a
    // check that the file exists.
    archive = form.class_path;
  }

  APPLET_INFO result;
  result.code = form.main_class;
  result.archive = archive;
  // This follows the path and not the tick box, so a held class path also gives 1.
  result.useArchive = archive.empty() ? 0 : 1;
  // Left and top have no lower limit here, unlike the sizes; a text without a number gives 0.
  result.left = ReadWholeNumber(form.left).value_or(0);
  result.top = ReadWholeNumber(form.top).value_or(0);
  result.width = sizes[0];
  result.height = sizes[1];
  result.setInputs = form.input_ticked ? 1 : 0;
  result.returnOutputs = form.output_ticked ? 1 : 0;
  for (const DATA_UNIT& row : form.parameters)
    if (!row.name.empty() && !row.value.empty()) result.params.push_back(row);
  result.inputVariables = form.input_rows;
  // AppletVariableRows leaves this marker out again, so it does not appear as a variable in the
  // grid. The output list gets no such marker.
  if (form.input_ticked && form.input_rows.empty()) result.inputVariables = {"null"};
  result.outputVariables = form.output_rows;
  applet = std::move(result);
  run_before_display = form.run_before_display_ticked ? 1 : 0;
  return kAppletFieldNone;
}
