// The message library's contents without a window: the common messages of "krm\message.xml" in the
// system folder, arranged in tabs, and the messages the screens of the current course already use,
// with the search over them and the rule of which page's selection the library returns. The
// library only reads; the sheet in learning/gui presents it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/strutil.h"

// One tab of the common messages: its title and its messages in document order.
struct MESLIB_TAB {
  std::string title;
  StringList messages;
};

// The tabs of a message document's bytes (CP932 markup). The document element may have any name;
// under it the first "common", under that the first "all", and each element below "all" is a tab
// in document order. A tab's title is the direct text of its first "item" child when that is not
// empty, else the element's name; its messages are the direct texts of its "message" children,
// empty ones left out. Names compare without regard to case. Anything missing gives no tabs.
std::vector<MESLIB_TAB> ReadMessageLibrary(std::string_view bytes);
// The same for a file; a missing or unreadable file gives no tabs.
std::vector<MESLIB_TAB> LoadMessageLibrary(const std::string& path);
// "krm\message.xml" in the installation's system folder; "" when that folder is unknown.
std::string MessageLibraryPath();

// The messages of the screens `screen_ids`, in that order, each text once: a screen's messages
// in file order, empty texts left out, a text already taken (from any screen) left out; the list
// is then sorted ascending without regard to case. A screen whose "kr.msg" cannot be read adds
// nothing.
StringList CollectCourseMessages(const StringList& screen_ids);
// The messages of `all` that contain `search` (byte for byte, double-byte characters kept whole),
// in the order of `all`; every message for an empty search.
StringList SearchCourseMessages(const StringList& all, const std::string& search);

// Which texts the library returns: each page keeps its own chosen texts, and the one shown when
// OK is pressed gives them. Only one tab's selection of the common page survives a tab change.
class MesLibChoiceC {
 public:
  enum Page { kCommon = 0, kCourse = 1 };
  // Sets the chosen texts of a tab of the common page.
  void ChooseOnTab(int tab, const StringList& texts);
  // The common page showed `tab`: every other tab's choice is forgotten.
  void ShowTab(int tab);
  const StringList& ChosenOnTab(int tab) const;
  void ChooseOnCourse(const StringList& texts) { course_ = texts; }
  // The texts OK returns with `active` the page shown: the shown tab's choice or the course
  // page's.
  StringList Result(Page active) const;

 private:
  std::vector<StringList> tabs_;
  StringList course_;
  int shown_tab_ = 0;
};
