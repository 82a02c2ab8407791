// Test doubles for what the markup engine asks of the rest of the program.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/strutil.h"
#include "markup/markup_services.h"

namespace markup_test {

// Settings by "SECTION/KEY" (compared without case, as INI files do) and message texts by screen.
class FakeMarkupServices : public MarkupServices {
 public:
  void Set(const std::string& section, const std::string& key, const std::string& value) {
    settings_[ToUpperMb(section + "/" + key)] = value;
  }
  void SetMessages(const std::string& screen_id, std::vector<std::string> texts) {
    messages_[screen_id] = std::move(texts);
  }
  std::string GetEditorSetting(const std::string& section, const std::string& key) override {
    ++setting_reads;
    auto it = settings_.find(ToUpperMb(section + "/" + key));
    return it == settings_.end() ? std::string() : it->second;
  }
  bool GetScreenMessages(const std::string& screen_id, std::vector<std::string>& texts) override {
    auto it = messages_.find(screen_id);
    if (it == messages_.end()) return false;
    texts = it->second;
    return true;
  }
  int setting_reads = 0;

 private:
  std::map<std::string, std::string> settings_;
  std::map<std::string, std::vector<std::string>> messages_;
};

// The settings of a movie row: extensions swf and flv, written as a Flash object.
inline void SetFlashRow(FakeMarkupServices& services) {
  services.Set("System", "ObjectTag", "2");
  services.Set("Object1", "NAME", "");  // a numbered section without a name gives no row
  services.Set("Object2", "NAME", "\"FlashObj\"");
  services.Set("Object2", "CLASSID", "clsid:D27CDB6E");
  services.Set("Object2", "TYPE", "application/x-shockwave-flash");
  services.Set("Object2", "src", "movie");
  services.Set("Object2", "Extension", "swf, flv");
}

// Installs the services as the program-wide ones for the lifetime of the object.
class ScopedMarkupServices {
 public:
  explicit ScopedMarkupServices(MarkupServices* services) : previous_(SetDefaultMarkupServices(services)) {}
  ~ScopedMarkupServices() { SetDefaultMarkupServices(previous_); }
  ScopedMarkupServices(const ScopedMarkupServices&) = delete;
  ScopedMarkupServices& operator=(const ScopedMarkupServices&) = delete;

 private:
  MarkupServices* previous_;
};

}  // namespace markup_test
