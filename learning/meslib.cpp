/*
 * Gathers message texts from a markup document's tabs and from the screens of a course, and
 * remembers which were chosen. LoadMessageLibrary only fetches the bytes and leaves the reading to
 * ReadMessageLibrary. MesLibChoiceC holds copies of chosen texts, independent of those lists;
 * ShowTab sets the tab that Result reads for the common page.
 */
#include "learning/meslib.h"

#include "core/appenv.h"
#include "markup/mlmanager.h"
#include "markup/screenfiles/krmobj.h"
#include "platform/fs/fs.h"

namespace {

using NodeList = MLManagerC::NodeList;

TAG_NODE* FirstChild(const MLManagerC& doc, const TAG_NODE* node, const char* name) {
  NodeList list;
  doc.GetChildTags(node, name, list);
  return list.empty() ? nullptr : list.front();
}

}  // namespace

std::vector<MESLIB_TAB> ReadMessageLibrary(std::string_view bytes) {
  std::vector<MESLIB_TAB> tabs;
  MLManagerC doc;
  doc.Parse(bytes, "");
  doc.BuildTree();
  TAG_NODE* all = FirstChild(doc, FirstChild(doc, doc.GetRoot(), "common"), "all");
  if (all == nullptr) return tabs;
  NodeList children;
  // Without a name the list also holds nodes that are no tags, which the loop has to skip.
  doc.GetChildTags(all, nullptr, children);
  for (TAG_NODE* child : children) {
    if (!doc.IsTag(child)) continue;  // text between the tabs
    MESLIB_TAB tab;
    tab.title = doc.GetName(child);
    if (TAG_NODE* item = FirstChild(doc, child, "item")) {
      std::string title = doc.GetInnerText(item);
      if (!title.empty()) tab.title = std::move(title);
    }
    NodeList messages;
    doc.GetChildTags(child, "message", messages);
    for (TAG_NODE* message : messages) {
      std::string text = doc.GetInnerText(message);
      if (!text.empty()) tab.messages.push_back(std::move(text));
    }
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

std::vector<MESLIB_TAB> LoadMessageLibrary(const std::string& path) {
  std::string bytes;
  if (path.empty() || !platform::fs::ReadFileBytes(path, bytes)) return {};
  return ReadMessageLibrary(bytes);
}

std::string MessageLibraryPath() {
  const std::string system = GetAppEnv().GetPath(1);
  return system.empty() ? std::string() : system + "krm\\message.xml";
}

StringList CollectCourseMessages(const StringList& screen_ids) {
  StringList all;
  for (const std::string& id : screen_ids) {
    DKrmObjC messages;
    messages.SetId(id);
    if (!messages.Load()) continue;
    StringList own;
    for (int i = 0; i < messages.GetCount(); ++i) {
      // GetMessage wants a message's number, not its position, so the position is translated
      // first.
      std::string text = messages.GetMessage(messages.GetNumberAt(i));
      if (text.empty() || FindStringInArray(own, text, false) >= 0) continue;
      own.push_back(std::move(text));
    }
    // The screen's own repeats are gone by now; this step drops what an earlier screen already
    // gave.
    for (const std::string& text : own) AddStringUnique(all, text, false);
  }
  SortStringArray(all);
  return all;
}

StringList SearchCourseMessages(const StringList& all, const std::string& search) {
  if (search.empty()) return all;
  StringList found;
  for (const std::string& text : all) {
    if (FindSubstring(text, search) >= 0) found.push_back(text);
  }
  return found;
}

void MesLibChoiceC::ChooseOnTab(int tab, const StringList& texts) {
  if (tab < 0) return;
  // Tabs skipped over get empty choices: choosing on tab 3 first makes four entries, of which 0 to
  // 2 are empty.
  if (static_cast<std::size_t>(tab) >= tabs_.size()) tabs_.resize(tab + 1);
  tabs_[tab] = texts;
}

void MesLibChoiceC::ShowTab(int tab) {
  for (std::size_t i = 0; i < tabs_.size(); ++i) {
    if (static_cast<int>(i) != tab) tabs_[i].clear();
  }
  // The tab may lie beyond the stored choices, when nothing was chosen on it yet; ChosenOnTab
  // answers that with an empty list.
  shown_tab_ = tab;
}

const StringList& MesLibChoiceC::ChosenOnTab(int tab) const {
  // Static, because the method returns a reference that must outlive the call.
  static const StringList kNone;
  return tab >= 0 && static_cast<std::size_t>(tab) < tabs_.size() ? tabs_[tab] : kNone;
}

StringList MesLibChoiceC::Result(Page active) const {
  return active == kCourse ? course_ : ChosenOnTab(shown_tab_);
}
