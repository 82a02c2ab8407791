// What the markup engine needs from the rest of the program: the editor settings that describe how
// embeds become object elements, and the message texts of a screen (their pictures count as files
// the page uses). The program's start-up installs its implementation (mainwnd/program_hooks.h);
// tests install doubles.
#pragma once

#include <string>
#include <vector>

class MarkupServices {
 public:
  virtual ~MarkupServices() = default;
  // The value of `key` in `section` of the editor settings file "vtnedit.ini"; "" when absent.
  virtual std::string GetEditorSetting(const std::string& section, const std::string& key) = 0;
  // The texts of the message file of screen `screen_id`; false when it cannot be read.
  virtual bool GetScreenMessages(const std::string& screen_id, std::vector<std::string>& texts) = 0;
};

// The services of managers that were given none; null (the start) means no settings and no
// message texts.
MarkupServices* GetDefaultMarkupServices();
// Installs `services` (not owned) and returns the previous ones.
MarkupServices* SetDefaultMarkupServices(MarkupServices* services);
