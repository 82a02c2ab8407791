/*
 * Keeps nothing but the settings path between calls: a screen's messages come from a message
 * object built, loaded and dropped within one call.
 */
#include "markup/screenfiles/editor_services.h"

#include <utility>

#include "core/inifile.h"
#include "markup/screenfiles/krmobj.h"

EditorMarkupServices::EditorMarkupServices(std::string ini_path) : ini_path_(std::move(ini_path)) {}

std::string EditorMarkupServices::GetEditorSetting(const std::string& section, const std::string& key) {
  return ReadPrivateProfileString(section, key, "", ini_path_, 1024);
}

// After a failed load `texts` is empty; otherwise the texts follow the index order of the message
// file.
bool EditorMarkupServices::GetScreenMessages(const std::string& screen_id, std::vector<std::string>& texts) {
  texts.clear();
  DKrmObjC messages;
  messages.SetId(screen_id);
  if (!messages.Load()) return false;
  for (int i = 0; i < messages.GetCount(); ++i) texts.push_back(messages.GetMessage(messages.GetNumberAt(i)));
  return true;
}
