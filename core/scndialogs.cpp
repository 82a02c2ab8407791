/*
 * Holds three program-wide hooks: an unowned pointer to the set of dialog makers, and two stored
 * callables for the template-save and rename dialogs. Each setter puts its argument in place and
 * returns what was there, so a caller can restore the former hook afterwards.
 */
#include "core/scndialogs.h"

#include <utility>

namespace {

ScreenDialogsI* g_dialogs = nullptr;

TemplateSaveMaker& TemplateSaveSlot() {
  static TemplateSaveMaker maker;
  return maker;
}

InputNameMaker& InputNameSlot() {
  static InputNameMaker maker;
  return maker;
}

}  // namespace

ScreenDialogsI* SetScreenDialogs(ScreenDialogsI* dialogs) {
  ScreenDialogsI* previous = g_dialogs;
  g_dialogs = dialogs;
  return previous;
}

ScreenDialogsI* GetScreenDialogs() { return g_dialogs; }

TemplateSaveMaker SetTemplateSaveMaker(TemplateSaveMaker maker) {
  // The moved-from slot has an unspecified value until the next line assigns it.
  TemplateSaveMaker previous = std::move(TemplateSaveSlot());
  TemplateSaveSlot() = std::move(maker);
  return previous;
}

bool HasTemplateSaveMaker() { return static_cast<bool>(TemplateSaveSlot()); }

std::unique_ptr<DlgMirnTemplateTextC> MakeInstalledTemplateSave() {
  // The first pair of parentheses fetches the maker, the second runs it.
  return TemplateSaveSlot() ? TemplateSaveSlot()() : nullptr;
}

InputNameMaker SetInputNameMaker(InputNameMaker maker) {
  InputNameMaker previous = std::move(InputNameSlot());
  InputNameSlot() = std::move(maker);
  return previous;
}

bool HasInputNameMaker() { return static_cast<bool>(InputNameSlot()); }

std::unique_ptr<DlgInputNameC> MakeInstalledInputName() { return InputNameSlot() ? InputNameSlot()() : nullptr; }
