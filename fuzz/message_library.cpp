// The message library's reader on an arbitrary "message.xml": every tab has its messages, none of
// them empty; reading the same bytes again gives the same tabs; the search over a tab's messages
// returns only messages that hold the search text, and all of them for an empty one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"
#include "fuzz/fuzz_check.h"
#include "learning/meslib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<MESLIB_TAB> tabs = ReadMessageLibrary(bytes);
  const std::vector<MESLIB_TAB> again = ReadMessageLibrary(bytes);
  Check(tabs.size() == again.size());
  MesLibChoiceC choice;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    Check(tabs[i].title == again[i].title && tabs[i].messages == again[i].messages);
    for (const std::string& text : tabs[i].messages) Check(!text.empty());
    Check(SearchCourseMessages(tabs[i].messages, "") == tabs[i].messages);
    const std::string search = tabs[i].messages.empty() ? std::string(bytes.substr(0, 2)) : tabs[i].messages[0];
    for (const std::string& found : SearchCourseMessages(tabs[i].messages, search)) {
      Check(FindSubstring(found, search) >= 0);
    }
    choice.ChooseOnTab(static_cast<int>(i), tabs[i].messages);
  }
  choice.ShowTab(0);
  for (std::size_t i = 1; i < tabs.size(); ++i) Check(choice.ChosenOnTab(static_cast<int>(i)).empty());
  return 0;
}
