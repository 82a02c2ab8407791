// The markup engine's services over the program's own files, installed at start-up.
#pragma once

#include <string>
#include <vector>

#include "markup/markup_services.h"

// The services over the program's files: settings from the editor settings file at `ini_path`,
// each value cut to 1023 bytes as the object table has always read them; message texts from the
// message file of the screen in the current course.
class EditorMarkupServices : public MarkupServices {
 public:
  explicit EditorMarkupServices(std::string ini_path);
  std::string GetEditorSetting(const std::string& section, const std::string& key) override;
  bool GetScreenMessages(const std::string& screen_id, std::vector<std::string>& texts) override;

 private:
  std::string ini_path_;
};
